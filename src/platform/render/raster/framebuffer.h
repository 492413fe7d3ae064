// Framebuffer: the pixels the software rasterizer draws into, 32-bit 0xAARRGGBB words (the
// byte order SDL calls ARGB8888), rows packed with no padding; or, wrapped round memory of
// someone else's (a window's surface), rows as far apart as that memory has them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt::raster {

struct Framebuffer {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // empty while wrapped
  uint32_t* wrapped = nullptr;
  int pitch = 0;  // words from one wrapped row to the next

  void resize(int w, int h) {
    width = w;
    height = h;
    wrapped = nullptr;
    pitch = 0;
    pixels.assign(static_cast<std::size_t>(w) * h, 0xFF000000u);
  }
  // Draw into `memory` (w x h, rows `rowWords` apart) from now on, as it is.
  void wrap(uint32_t* memory, int w, int h, int rowWords) {
    width = w;
    height = h;
    wrapped = memory;
    pitch = rowWords;
    pixels = {};
  }
  uint32_t* row(int y) {
    return wrapped ? wrapped + static_cast<std::size_t>(y) * pitch : pixels.data() + static_cast<std::size_t>(y) * width;
  }
  const uint32_t* row(int y) const {
    return wrapped ? wrapped + static_cast<std::size_t>(y) * pitch : pixels.data() + static_cast<std::size_t>(y) * width;
  }
};

// A pixel rectangle [x0,x1) x [y0,y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

}  // namespace rt::raster
