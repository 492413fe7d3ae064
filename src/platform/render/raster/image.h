// Raster image: decoded art as premultiplied 0xAARRGGBB with a one-pixel border copied from its
// edge, so bilinear sampling needs no per-pixel clamping and never pulls in a dark fringe.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rt::raster {

struct Image {
  int width = 0, height = 0;   // the art's own pixels, without the border
  bool opaque = false;         // every pixel has alpha 255
  std::vector<uint32_t> data;  // (width + 2) x (height + 2), the border included
  // Each row of `data` (the border included): the columns of `data` [x0, x1) that hold all
  // its pixels with any alpha, packed x0 | x1 << 16 (x0 == x1 for a clear row). Drawing skips
  // what lies outside: clear pixels change nothing. Empty when not worked out.
  std::vector<uint32_t> inked;

  int stride() const { return width + 2; }
  // Pixel (x, y) of the art; -1 and width (or height) are the border.
  const uint32_t* at(int x, int y) const { return data.data() + (y + 1) * stride() + (x + 1); }
};

// Decode a PNG and resize it by `scale` (shrunk below 1, enlarged bilinearly above). False
// with `error` naming the file.
bool decodePng(const std::string& path, float scale, Image& out, std::string& error);
// The same from bytes in memory; `label` names them in errors. Art larger than 8192 pixels a
// side is turned away before it is decoded.
bool decodePngBytes(const unsigned char* bytes, size_t size, const std::string& label, float scale, Image& out,
                    std::string& error);

// A PNG file as straight-alpha RGBA8 bytes, with the same checks (for back ends that upload
// the art themselves).
bool decodePngRgba(const std::string& path, std::vector<unsigned char>& rgba, int& w, int& h,
                   std::string& error);

// Straight-alpha RGBA8 bytes -> an image, resized by `scale`. The bytes are used as
// scratch space (a decoded image is large; a second copy would only cost memory).
Image makeImage(unsigned char* rgba, int w, int h, float scale);

}  // namespace rt::raster
