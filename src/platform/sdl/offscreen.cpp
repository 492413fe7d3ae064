/*
 * Draws render lists into a framebuffer in memory and saves the result as a PNG. A target whose
 * size is not positive keeps an error text, and drawing, pixel reads and saving all check for it
 * first. Saving reorders the packed pixels into bytes, encodes them in memory, then writes the
 * file in one checked pass.
 */
#include "platform/sdl/offscreen.h"

#include <fcntl.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/base/letterbox.h"
#include "platform/render/raster/draw_list.h"
#include "platform/render/raster/image_cache.h"
#include "platform/sdl/backend.h"

namespace rt {

namespace {

// The whole of `bytes` at `path`, every write checked: a full disk or a file size limit is a
// failed screenshot, never a cut-off file reported as written. What was cut off is removed.
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal arrived before anything was written, so the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    // A write may take only part: if 4096 of 10000 bytes go out, the next round starts at 4096
    // with 5904 left.
    if (n < 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  // Read errno before close and unlink, which may overwrite it.
  if (!ok) why = std::strerror(errno);
  // Some file systems report a failed write only on close. An earlier reason is kept, since it is
  // the first cause.
  if (::close(fd) != 0 && ok) ok = false, why = std::strerror(errno);
  if (!ok) ::unlink(path.c_str());
  return ok;
}

}  // namespace

OffscreenTarget::OffscreenTarget(const AssetCatalog& assets, int width, int height)
    : width_(width), height_(height), images_(std::make_unique<raster::ImageCache>(assets)) {
  // Checked before the resize, so the framebuffer never gets a zero or negative size.
  if (width <= 0 || height <= 0) {
    error_ = "offscreen size " + std::to_string(width) + "x" + std::to_string(height) + " is empty";
    return;
  }
  frame_.resize(width, height);
}

OffscreenTarget::~OffscreenTarget() = default;

void OffscreenTarget::draw(const RenderList& list) {
  if (!ok()) return;
  raster::drawRenderList(frame_, list, *images_, Letterbox(width_, height_, width_, height_),
                         &workers_);
}

OffscreenTarget::Rgba OffscreenTarget::pixel(int x, int y) const {
  // Outside the frame, or on a failed target, the answer is transparent black rather than a read
  // out of bounds.
  if (!ok() || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  // Pixels are packed with alpha in the top byte, then red, green and blue: 0xFF102030 gives r 16,
  // g 32, b 48, a 255.
  const uint32_t v = frame_.row(y)[x];
  return {static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
          static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 24)};
}

bool OffscreenTarget::writePng(const std::string& path, std::string& error) const {
  if (!ok()) {
    error = error_;
    return false;
  }
  // The encoder wants bytes in the order R, G, B, A, so each packed pixel is spread over four.
  std::vector<unsigned char> rgba(frame_.pixels.size() * 4);
  for (size_t i = 0; i < frame_.pixels.size(); ++i) {
    const uint32_t v = frame_.pixels[i];
    rgba[4 * i] = static_cast<unsigned char>(v >> 16);
    rgba[4 * i + 1] = static_cast<unsigned char>(v >> 8);
    rgba[4 * i + 2] = static_cast<unsigned char>(v);
    rgba[4 * i + 3] = static_cast<unsigned char>(v >> 24);
  }
  // Encoded in memory and written by us: the library's own file writer does not check its writes.
  std::string png;
  // Appends rather than assigns, so the output stays whole even if it comes in several pieces.
  auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  std::string why;
  if (!stbi_write_png_to_func(append, &png, width_, height_, 4, rgba.data(), width_ * 4)) {
    error = "cannot encode '" + path + "'";
    return false;
  }
  if (!writeWholeFile(path, png, why)) {
    error = "cannot write '" + path + "' (" + why + ")";
    return false;
  }
  return true;
}

bool renderToPng(const RenderList& list, const AssetCatalog& assets, int width, int height,
                 const std::string& pngPath, std::string& error) {
  OffscreenTarget target(assets, width, height);
  if (!target.ok()) {
    error = target.error();
    return false;
  }
  target.draw(list);
  return target.writePng(pngPath, error);
}

}  // namespace rt
