// The PNG reader on any bytes, at the art's size and shrunk: an image or an error.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/render/raster/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (float scale : {1.0f, 0.37f}) {
    rt::raster::Image img;
    std::string error;
    if (rt::raster::decodePngBytes(data, size, "fuzz.png", scale, img, error)) {
      if (img.width <= 0 || img.height <= 0 ||
          img.data.size() != static_cast<size_t>(img.stride()) * static_cast<size_t>(img.height + 2))
        std::abort();
    } else if (error.empty()) {
      std::abort();
    }
  }
  return 0;
}
