/*
 * Turns an image file into premultiplied 32-bit pixels at the size they will be drawn. decodePng
 * has stb_image produce RGBA bytes and hands them to makeImage, which premultiplies, shrinks when
 * the scale is below 1, and copies the result into a bordered buffer. Premultiplying comes before
 * shrinking, so the colour of transparent pixels does not bleed into their neighbours when they
 * are averaged.
 */
#include "platform/raster/image.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>

#include "platform/raster/pixel_ops.h"

namespace rt::raster {

namespace {

uint32_t premultiply(const unsigned char* p) {
  const uint32_t a = p[3];
  // Adding 127 rounds to nearest: colour 200 at alpha 128 gives 25727 / 255 = 100.
  auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
  return a << 24 | mul(p[0]) << 16 | mul(p[1]) << 8 | mul(p[2]);
}

// Average 2x2 blocks (an odd last row or column is kept as it is).
std::vector<uint32_t> halve(const std::vector<uint32_t>& src, int& w, int& h) {
  const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
  std::vector<uint32_t> out(static_cast<size_t>(nw) * nh);
  for (int y = 0; y < nh; ++y)
    for (int x = 0; x < nw; ++x) {
      const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      const uint32_t top = lerpPixel(src[y0 * w + x0], src[y0 * w + x1], 128);
      const uint32_t bottom = lerpPixel(src[y1 * w + x0], src[y1 * w + x1], 128);
      out[static_cast<size_t>(y) * nw + x] = lerpPixel(top, bottom, 128);
    }
  w = nw;
  h = nh;
  return out;
}

// Bilinear resample to nw x nh (used for factors between 1/2 and 1).
std::vector<uint32_t> resample(const std::vector<uint32_t>& src, int w, int h, int nw, int nh) {
  std::vector<uint32_t> out(static_cast<size_t>(nw) * nh);
  const float kx = static_cast<float>(w) / nw, ky = static_cast<float>(h) / nh;
  for (int y = 0; y < nh; ++y) {
    // Pixel centres are mapped, not corners: going from 3 rows to 2, row 0 samples at 0.25 and row
    // 1 at 1.75. The clamp keeps y0 inside the source.
    const float sy = std::clamp((y + 0.5f) * ky - 0.5f, 0.0f, h - 1.0f);
    const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, h - 1);
    const uint32_t fy = static_cast<uint32_t>((sy - y0) * 256);
    for (int x = 0; x < nw; ++x) {
      const float sx = std::clamp((x + 0.5f) * kx - 0.5f, 0.0f, w - 1.0f);
      const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, w - 1);
      const uint32_t fx = static_cast<uint32_t>((sx - x0) * 256);
      const uint32_t top = lerpPixel(src[y0 * w + x0], src[y0 * w + x1], fx);
      const uint32_t bottom = lerpPixel(src[y1 * w + x0], src[y1 * w + x1], fx);
      out[static_cast<size_t>(y) * nw + x] = lerpPixel(top, bottom, fy);
    }
  }
  return out;
}

}  // namespace

// Needs w and h of at least 1 and 4 * w * h bytes in rgba. A scale of 1 or more, or of 0 or less,
// keeps the size.
Image makeImage(const unsigned char* rgba, int w, int h, float scale) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  bool opaque = true;
  for (size_t i = 0; i < px.size(); ++i) {
    px[i] = premultiply(rgba + 4 * i);
    opaque = opaque && rgba[4 * i + 3] == 255;
  }
  if (scale > 0 && scale < 1) {
    const int nw = std::max(1, static_cast<int>(std::lround(w * scale)));
    const int nh = std::max(1, static_cast<int>(std::lround(h * scale)));
    // Halving first keeps every source pixel counted when the factor is small.
    while (nw * 2 <= w && nh * 2 <= h) px = halve(px, w, h);
    // A 100x100 image at scale 0.3 aims for 30x30: one halving gives 50x50, and this step does the
    // rest.
    if (nw != w || nh != h) {
      px = resample(px, w, h, nw, nh);
      w = nw;
      h = nh;
    }
  }
  Image img;
  img.width = w;
  img.height = h;
  img.opaque = opaque;
  // A one-pixel border repeats the edges, so pixel (x, y) lies at (y + 1) * stride + x + 1.
  const int stride = w + 2;
  img.data.resize(static_cast<size_t>(stride) * (h + 2));
  for (int y = -1; y <= h; ++y) {
    const uint32_t* src = &px[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w];
    uint32_t* dst = &img.data[static_cast<size_t>(y + 1) * stride];
    dst[0] = src[0];
    std::copy(src, src + w, dst + 1);
    dst[w + 1] = src[w - 1];
  }
  return img;
}

bool decodePng(const std::string& path, float scale, Image& out, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The 4 forces RGBA output whatever the file holds; channels only receives the file's own count.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    error = "cannot load image '" + path + "': " + (why ? why : "unknown error");
    return false;
  }
  out = makeImage(data, w, h, scale);
  stbi_image_free(data);
  return true;
}

}  // namespace rt::raster
