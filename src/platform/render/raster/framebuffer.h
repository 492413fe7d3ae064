// Framebuffer: the pixels the software rasterizer draws into, 32-bit 0xAARRGGBB words (the
// byte order SDL calls ARGB8888), rows packed with no padding.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt::raster {

struct Framebuffer {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;

  void resize(int w, int h) {
    width = w;
    height = h;
    pixels.assign(static_cast<std::size_t>(w) * h, 0xFF000000u);
  }
  uint32_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
  const uint32_t* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
};

// A pixel rectangle [x0,x1) x [y0,y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

}  // namespace rt::raster
