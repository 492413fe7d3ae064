// Pixel arithmetic on premultiplied 0xAARRGGBB words, two channels per multiply.
#pragma once
#include <cstdint>

namespace rt::raster {

// p + (q - p) * f / 256, f in [0, 256].
inline uint32_t lerpPixel(uint32_t p, uint32_t q, uint32_t f) {
  const uint32_t g = 256 - f;
  const uint32_t rb = (((p & 0xFF00FFu) * g + (q & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
  const uint32_t ag = (((p >> 8) & 0xFF00FFu) * g + ((q >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

// Every channel times k / 256, k in [0, 256].
inline uint32_t scalePixel(uint32_t p, uint32_t k) {
  const uint32_t rb = (((p & 0xFF00FFu) * k) >> 8) & 0xFF00FFu;
  const uint32_t ag = (((p >> 8) & 0xFF00FFu) * k) & 0xFF00FF00u;
  return rb | ag;
}

// Source over an opaque destination. Channels never exceed alpha, so nothing carries over.
inline uint32_t blendOver(uint32_t src, uint32_t dst) {
  const uint32_t a = src >> 24;
  return (src + scalePixel(dst, 256 - a - (a >> 7))) | 0xFF000000u;
}

}  // namespace rt::raster
