#include "platform/render/raster/image.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/base/bounded_file.h"
#include "platform/render/raster/pixel_ops.h"

namespace rt::raster {

namespace {

// Far above any art we draw for a 1080-pixel screen; far below what would exhaust memory.
constexpr int kMaxSide = 8192;
constexpr size_t kMaxPngBytes = size_t{64} << 20;

uint32_t premultiply(const unsigned char* p) {
  const uint32_t a = p[3];
  if (a == 255) return 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  if (a == 0) return 0;
  // round(c * a / 255), exact for 8-bit values, without a division.
  auto mul = [a](uint32_t c) { const uint32_t t = c * a + 128; return (t + (t >> 8)) >> 8; };
  return a << 24 | mul(p[0]) << 16 | mul(p[1]) << 8 | mul(p[2]);
}

// Average 2x2 blocks (an odd last row or column is dropped).
std::vector<uint32_t> halve(const uint32_t* src, int& w, int& h) {
  const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
  std::vector<uint32_t> out(static_cast<size_t>(nw) * nh);
  for (int y = 0; y < nh; ++y) {
    const uint32_t* r0 = src + static_cast<size_t>(std::min(2 * y, h - 1)) * w;
    const uint32_t* r1 = src + static_cast<size_t>(std::min(2 * y + 1, h - 1)) * w;
    for (int x = 0; x < nw; ++x) {
      const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      out[static_cast<size_t>(y) * nw + x] =
          lerpPixel(lerpPixel(r0[x0], r0[x1], 128), lerpPixel(r1[x0], r1[x1], 128), 128);
    }
  }
  w = nw;
  h = nh;
  return out;
}

// Where output column (or row) i samples: the source index below and the weight of the next.
void sampleTable(int from, int to, std::vector<int>& index, std::vector<uint32_t>& weight) {
  index.resize(to);
  weight.resize(to);
  const float k = static_cast<float>(from) / to;
  for (int i = 0; i < to; ++i) {
    const float s = std::clamp((i + 0.5f) * k - 0.5f, 0.0f, from - 1.0f);
    index[i] = std::min(static_cast<int>(s), from - 1);
    weight[i] = index[i] + 1 < from ? static_cast<uint32_t>((s - index[i]) * 256) : 0;
  }
}

// Bilinear resample of w x h pixels into the art area of `img` (for factors above 1/2). Edges
// repeat, as the border makes them when drawn.
void resampleInto(const uint32_t* src, int w, int h, Image& img) {
  std::vector<int> xi, yi;
  std::vector<uint32_t> xf, yf;
  sampleTable(w, img.width, xi, xf);
  sampleTable(h, img.height, yi, yf);
  for (int y = 0; y < img.height; ++y) {
    const uint32_t* r0 = src + static_cast<size_t>(yi[y]) * w;
    const uint32_t* r1 = r0 + (yf[y] ? w : 0);
    uint32_t* out = const_cast<uint32_t*>(img.at(0, y));
    for (int x = 0; x < img.width; ++x) {
      const int i = xi[x], j = xf[x] ? i + 1 : i;
      out[x] = lerpPixel(lerpPixel(r0[i], r0[j], xf[x]), lerpPixel(r1[i], r1[j], xf[x]), yf[y]);
    }
  }
}

// Copy the art's edge pixels into the border around it.
void fillBorder(Image& img) {
  const int w = img.width, h = img.height, stride = img.stride();
  uint32_t* d = img.data.data();
  for (int y = 1; y <= h; ++y) {
    d[y * stride] = d[y * stride + 1];
    d[y * stride + w + 1] = d[y * stride + w];
  }
  std::copy(d + stride, d + 2 * stride, d);
  std::copy(d + h * stride, d + (h + 1) * stride, d + (h + 1) * stride);
}

// A PNG whose every chunk lies inside the file. The decoder would otherwise trust a chunk's
// stated length and reserve gigabytes for a few bytes of data.
bool chunksFit(const unsigned char* p, size_t size) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 8 || std::memcmp(p, kSignature, 8) != 0) return false;
  size_t at = 8;
  while (at + 12 <= size) {
    const size_t length = size_t{p[at]} << 24 | size_t{p[at + 1]} << 16 | size_t{p[at + 2]} << 8 | p[at + 3];
    if (length > size - at - 12) return false;
    if (std::memcmp(p + at + 4, "IEND", 4) == 0) return true;
    at += 12 + length;
  }
  return false;
}

}  // namespace

Image makeImage(unsigned char* rgba, int w, int h, float scale) {
  // Premultiplied words in place of the bytes they came from.
  auto* px = reinterpret_cast<uint32_t*>(rgba);
  bool opaque = true;
  for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
    opaque = opaque && rgba[4 * i + 3] == 255;
    const uint32_t v = premultiply(rgba + 4 * i);
    std::memcpy(px + i, &v, 4);
  }
  int nw = w, nh = h;
  // Enlarged art stays within the size any decoded art may have.
  if (scale > 1) scale = std::max(1.0f, std::min(scale, static_cast<float>(kMaxSide) / std::max(w, h)));
  if (scale > 0 && scale != 1) {
    nw = std::max(1, static_cast<int>(std::lround(w * scale)));
    nh = std::max(1, static_cast<int>(std::lround(h * scale)));
  }
  // Halving first keeps every source pixel counted when the factor is small.
  std::vector<uint32_t> halved;
  const uint32_t* src = px;
  while (nw * 2 <= w && nh * 2 <= h) {
    halved = halve(src, w, h);
    src = halved.data();
  }
  Image img;
  img.width = nw;
  img.height = nh;
  img.opaque = opaque;
  img.data.resize(static_cast<size_t>(img.stride()) * (nh + 2));
  if (nw == w && nh == h) {
    for (int y = 0; y < h; ++y)
      std::copy(src + static_cast<size_t>(y) * w, src + static_cast<size_t>(y + 1) * w, const_cast<uint32_t*>(img.at(0, y)));
  } else {
    resampleInto(src, w, h, img);
  }
  fillBorder(img);
  return img;
}

namespace {

// The checked decode every caller shares: a whole PNG of bounded size, its header read first,
// since a small file may claim a picture that would take gigabytes. Free the pixels with
// stbi_image_free.
unsigned char* decodeChecked(const unsigned char* bytes, size_t size, const std::string& label, int& w, int& h,
                             std::string& error) {
  int channels = 0;
  if (size > static_cast<size_t>(std::numeric_limits<int>::max())) {
    error = "cannot load image '" + label + "': too large a file";
    return nullptr;
  }
  if (!chunksFit(bytes, size)) {
    error = "cannot load image '" + label + "': not a whole PNG file (damaged or cut short?)";
    return nullptr;
  }
  const int n = static_cast<int>(size);
  if (stbi_info_from_memory(bytes, n, &w, &h, &channels) && (w > kMaxSide || h > kMaxSide)) {
    error = "cannot load image '" + label + "': " + std::to_string(w) + "x" + std::to_string(h) +
            " pixels is too large; at most " + std::to_string(kMaxSide) + " a side";
    return nullptr;
  }
  unsigned char* data = stbi_load_from_memory(bytes, n, &w, &h, &channels, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    error = "cannot load image '" + label + "': " + (why ? why : "unknown error");
  }
  return data;
}

bool readPngFile(const std::string& path, std::string& bytes, std::string& error) {
  std::string why;
  if (readBoundedFile(path, kMaxPngBytes, bytes, why) == FileRead::Ok) return true;
  error = "cannot load image '" + path + "': " + (why.empty() ? "no such file" : why);
  return false;
}

}  // namespace

bool decodePng(const std::string& path, float scale, Image& out, std::string& error) {
  std::string bytes;
  if (!readPngFile(path, bytes, error)) return false;
  return decodePngBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), path, scale, out, error);
}

bool decodePngBytes(const unsigned char* bytes, size_t size, const std::string& label, float scale, Image& out,
                    std::string& error) {
  int w = 0, h = 0;
  unsigned char* data = decodeChecked(bytes, size, label, w, h, error);
  if (!data) return false;
  out = makeImage(data, w, h, scale);
  stbi_image_free(data);
  return true;
}

bool decodePngRgba(const std::string& path, std::vector<unsigned char>& rgba, int& w, int& h,
                   std::string& error) {
  std::string bytes;
  if (!readPngFile(path, bytes, error)) return false;
  unsigned char* data =
      decodeChecked(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), path, w, h, error);
  if (!data) return false;
  rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace rt::raster
