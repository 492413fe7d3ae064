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

// Where both axes sample for a w x h picture drawn nw x nh.
struct Samples {
  std::vector<int> xi, yi;
  std::vector<uint32_t> xf, yf;
  Samples(int w, int h, int nw, int nh) {
    sampleTable(w, nw, xi, xf);
    sampleTable(h, nh, yi, yf);
  }
  // Source rows output row y reads: yi[y], and the one after it when it has weight.
  int lastRow(int y) const { return yi[y] + (yf[y] ? 1 : 0); }
};

// Output row y of a bilinear resample from source rows r0 (yi[y]) and r1 (the next, or r0).
void resampleRow(const uint32_t* r0, const uint32_t* r1, const Samples& t, int y, uint32_t* out, int nw) {
  const uint32_t fy = t.yf[y];
  if (!fy) r1 = r0;
  for (int x = 0; x < nw; ++x) {
    const int i = t.xi[x], j = t.xf[x] ? i + 1 : i;
    out[x] = lerpPixel(lerpPixel(r0[i], r0[j], t.xf[x]), lerpPixel(r1[i], r1[j], t.xf[x]), fy);
  }
}

// Bilinear resample of w x h pixels into the art area of `img` (for factors above 1/2). Edges
// repeat, as the border makes them when drawn.
void resampleInto(const uint32_t* src, int w, int h, Image& img) {
  const Samples t(w, h, img.width, img.height);
  for (int y = 0; y < img.height; ++y) {
    const uint32_t* r0 = src + static_cast<size_t>(t.yi[y]) * w;
    resampleRow(r0, r0 + w, t, y, const_cast<uint32_t*>(img.at(0, y)), img.width);
  }
}

// Worked out once here, so drawing can skip the clear margins of each row.
void findInkedSpans(Image& img) {
  const int stride = img.stride(), rows = img.height + 2;
  img.inked.assign(static_cast<size_t>(rows), 0);
  for (int y = 0; y < rows; ++y) {
    const uint32_t* p = img.data.data() + static_cast<size_t>(y) * stride;
    int x0 = 0, x1 = stride;
    while (x0 < x1 && p[x0] >> 24 == 0) ++x0;
    while (x1 > x0 && p[x1 - 1] >> 24 == 0) --x1;
    img.inked[static_cast<size_t>(y)] = x0 == x1 ? 0 : static_cast<uint32_t>(x0) | static_cast<uint32_t>(x1) << 16;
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
  findInkedSpans(img);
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

namespace {

// The size art of w x h pixels is kept at for `scale`.
void targetSize(int w, int h, float scale, int& nw, int& nh) {
  nw = w;
  nh = h;
  // Enlarged art stays within the size any decoded art may have.
  if (scale > 1) scale = std::max(1.0f, std::min(scale, static_cast<float>(kMaxSide) / std::max(w, h)));
  if (scale > 0 && scale != 1) {
    nw = std::max(1, static_cast<int>(std::lround(w * scale)));
    nh = std::max(1, static_cast<int>(std::lround(h * scale)));
  }
}

bool needsHalving(int w, int h, int nw, int nh) { return nw * 2 <= w && nh * 2 <= h; }

Image blankImage(int nw, int nh) {
  Image img;
  img.width = nw;
  img.height = nh;
  img.data.resize(static_cast<size_t>(img.stride()) * (nh + 2));
  return img;
}

// Premultiplied w x h pixels -> an image of nw x nh.
Image resized(const uint32_t* px, int w, int h, int nw, int nh, bool opaque) {
  // Halving first keeps every source pixel counted when the factor is small.
  std::vector<uint32_t> halved;
  const uint32_t* src = px;
  while (needsHalving(w, h, nw, nh)) {
    halved = halve(src, w, h);
    src = halved.data();
  }
  Image img = blankImage(nw, nh);
  img.opaque = opaque;
  if (nw == w && nh == h) {
    for (int y = 0; y < h; ++y)
      std::copy(src + static_cast<size_t>(y) * w, src + static_cast<size_t>(y + 1) * w, const_cast<uint32_t*>(img.at(0, y)));
  } else {
    resampleInto(src, w, h, img);
  }
  fillBorder(img);
  return img;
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
  int nw = 0, nh = 0;
  targetSize(w, h, scale, nw, nh);
  return resized(px, w, h, nw, nh, opaque);
}

namespace {

uint32_t be32(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// A palette PNG, the kind our art is shipped as, read a row at a time: only the compressed
// data and its inflated rows (a byte a pixel or less) are held besides the image being made,
// not the whole picture at four bytes a pixel. Anything else is left to the general decoder.
struct PaletteArt {
  int w = 0, h = 0, depth = 0;
  uint32_t colors[256] = {};  // premultiplied; indices past the palette are transparent
  bool opaque[256] = {};
  std::string packed;         // the IDAT chunks' bytes, in order

  // Whether `p` is a non-interlaced palette PNG of 1, 2, 4 or 8 bits within bounds.
  bool read(const unsigned char* p, size_t size) {
    unsigned char rgba[256][4] = {};
    int paletteSize = 0;
    bool header = false;
    for (size_t at = 8; at + 12 <= size;) {
      const size_t length = be32(p + at);
      const unsigned char* type = p + at + 4;
      const unsigned char* d = p + at + 8;
      if (length > size - at - 12) return false;
      if (!header) {
        if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return false;
        const uint32_t w32 = be32(d), h32 = be32(d + 4);
        if (w32 == 0 || h32 == 0 || w32 > kMaxSide || h32 > kMaxSide) return false;
        w = static_cast<int>(w32);
        h = static_cast<int>(h32);
        depth = d[8];
        if (d[9] != 3 || d[10] != 0 || d[11] != 0 || d[12] != 0) return false;
        if (depth != 1 && depth != 2 && depth != 4 && depth != 8) return false;
        header = true;
      } else if (std::memcmp(type, "PLTE", 4) == 0) {
        if (paletteSize || !packed.empty() || length == 0 || length % 3 || length > 768) return false;
        paletteSize = static_cast<int>(length / 3);
        for (int i = 0; i < paletteSize; ++i) {
          std::memcpy(rgba[i], d + 3 * i, 3);
          rgba[i][3] = 255;
        }
      } else if (std::memcmp(type, "tRNS", 4) == 0) {
        if (!paletteSize || !packed.empty() || length > static_cast<size_t>(paletteSize)) return false;
        for (size_t i = 0; i < length; ++i) rgba[i][3] = d[i];
      } else if (std::memcmp(type, "IDAT", 4) == 0) {
        if (!paletteSize) return false;
        packed.append(reinterpret_cast<const char*>(d), length);
      } else if (std::memcmp(type, "IEND", 4) == 0) {
        if (!paletteSize || packed.empty()) return false;
        for (int i = 0; i < 256; ++i) {
          colors[i] = premultiply(rgba[i]);
          opaque[i] = rgba[i][3] == 255;
        }
        return true;
      } else if (!(type[0] & 0x20)) {
        return false;  // a critical chunk we do not know
      }
      at += 12 + length;
    }
    return false;
  }

  size_t rowBytes() const { return (static_cast<size_t>(w) * depth + 7) / 8; }

  // Inflate and unfilter the rows, handing each to `take(y, row)` as premultiplied pixels in
  // `row` (w words, the caller's). False on data that is damaged or of the wrong length.
  template <class Take>
  bool rows(Take&& take, bool& allOpaque) const {
    const size_t stride = rowBytes();
    const size_t total = (stride + 1) * static_cast<size_t>(h);
    if (total > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        packed.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
      return false;
    std::vector<unsigned char> raw(total);
    const int got = stbi_zlib_decode_buffer(reinterpret_cast<char*>(raw.data()), static_cast<int>(total),
                                            packed.data(), static_cast<int>(packed.size()));
    if (got != static_cast<int>(total)) return false;
    allOpaque = true;
    const std::vector<unsigned char> zero(stride);
    const unsigned char* prior = zero.data();
    for (int y = 0; y < h; ++y) {
      unsigned char* line = raw.data() + static_cast<size_t>(y) * (stride + 1);
      if (!unfilter(line[0], line + 1, prior, stride)) return false;
      prior = line + 1;
      uint32_t* out = take(y);
      const unsigned char* b = line + 1;
      if (depth == 8) {
        // A byte a pixel, as all our art is: no unpacking.
        bool rowOpaque = true;
        for (int x = 0; x < w; ++x) {
          rowOpaque &= opaque[b[x]];
          out[x] = colors[b[x]];
        }
        allOpaque = allOpaque && rowOpaque;
      } else {
        const int perByte = 8 / depth, mask = (1 << depth) - 1;
        for (int x = 0; x < w; ++x) {
          const int shift = 8 - depth * (x % perByte + 1);
          const int index = (b[x / perByte] >> shift) & mask;
          allOpaque = allOpaque && opaque[index];
          out[x] = colors[index];
        }
      }
      take.done(y);
    }
    return true;
  }

  // Undo one row's filter in place; bytes left of the row and the prior row of the first are 0.
  static bool unfilter(unsigned char filter, unsigned char* row, const unsigned char* prior, size_t n) {
    switch (filter) {
      case 0: return true;
      case 1:
        for (size_t i = 1; i < n; ++i) row[i] = static_cast<unsigned char>(row[i] + row[i - 1]);
        return true;
      case 2:
        for (size_t i = 0; i < n; ++i) row[i] = static_cast<unsigned char>(row[i] + prior[i]);
        return true;
      case 3:
        for (size_t i = 0; i < n; ++i)
          row[i] = static_cast<unsigned char>(row[i] + (((i ? row[i - 1] : 0) + prior[i]) >> 1));
        return true;
      case 4:
        for (size_t i = 0; i < n; ++i) {
          const int a = i ? row[i - 1] : 0, b = prior[i], c = i ? prior[i - 1] : 0;
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          row[i] = static_cast<unsigned char>(row[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
        }
        return true;
      default: return false;
    }
  }
};

// Decode palette art straight into its image at the size `scale` asks for: rows go into the
// image itself at their own size, through a window of two rows when resampled, and only a
// factor below one half (a small screen) gathers the whole picture first.
bool decodePaletteArt(const PaletteArt& art, float scale, Image& out) {
  const int w = art.w, h = art.h;
  int nw = 0, nh = 0;
  targetSize(w, h, scale, nw, nh);
  bool opaque = true;
  if (needsHalving(w, h, nw, nh)) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    struct Gather {
      std::vector<uint32_t>& px;
      int w;
      uint32_t* operator()(int y) { return px.data() + static_cast<size_t>(y) * w; }
      void done(int) {}
    } gather{px, w};
    if (!art.rows(gather, opaque)) return false;
    out = resized(px.data(), w, h, nw, nh, opaque);
    return true;
  }
  Image img = blankImage(nw, nh);
  if (nw == w && nh == h) {
    struct Direct {
      Image& img;
      uint32_t* operator()(int y) { return const_cast<uint32_t*>(img.at(0, y)); }
      void done(int) {}
    } direct{img};
    if (!art.rows(direct, opaque)) return false;
  } else {
    // Output rows are made as soon as the source rows they read have come; those are never
    // more than the last two, as each output row reads rows yi and yi + 1 and yi only grows.
    struct Window {
      Image& img;
      Samples t;
      std::vector<uint32_t> two[2];
      int next = 0;
      uint32_t* operator()(int y) { return two[y & 1].data(); }
      void done(int y) {
        for (; next < img.height && t.lastRow(next) <= y; ++next) {
          const int r = t.yi[next];
          resampleRow(two[r & 1].data(), two[(r + 1) & 1].data(), t, next, const_cast<uint32_t*>(img.at(0, next)),
                      img.width);
        }
      }
    } window{img, Samples(w, h, nw, nh), {std::vector<uint32_t>(w), std::vector<uint32_t>(w)}};
    if (!art.rows(window, opaque)) return false;
  }
  img.opaque = opaque;
  fillBorder(img);
  out = std::move(img);
  return true;
}

}  // namespace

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
  if (size <= static_cast<size_t>(std::numeric_limits<int>::max()) && chunksFit(bytes, size)) {
    PaletteArt art;
    if (art.read(bytes, size) && decodePaletteArt(art, scale, out)) return true;
  }
  // Other kinds of PNG, and damaged ones, which the general decoder reports on.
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
