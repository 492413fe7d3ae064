// Drawing one textured affine quad in software: the unit quad [-0.5,0.5]^2 mapped to pixels,
// filled by scanline spans. Pixels whose centre lies inside are drawn. Art drawn at its own
// pixel size, unturned, is copied texel for texel; anything else is sampled bilinearly.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/raster/framebuffer.h"

namespace rt::raster {

struct Image;

// `image` nullptr draws a solid quad of `color`; otherwise the image is tinted by `color`
// (straight alpha, multiplied into every channel). Only pixels inside `clip` change.
void drawQuad(Framebuffer& fb, const PixelRect& clip, const Image* image, const Affine& toPixels,
              Color color);

// Spans are drawn with vector instructions where the target has them, else pixel by pixel;
// both make the same pixels. Off draws pixel by pixel everywhere, for comparing the two (not
// to be changed while a drawing runs).
void useVectorSpans(bool on);

// True when drawQuad of these arguments would set every pixel of `rect` without looking at
// what was there: whatever was drawn there before it cannot show.
bool coversRect(const PixelRect& rect, const Image* image, const Affine& toPixels, Color color);

// A sampled quad's pixels as sampling makes them before tint and blending: drawing them is a
// copy, and puts down exactly the pixels drawQuad would. For art redrawn where it was, frame
// after frame, at a size that is not its own.
struct SampledQuad {
  struct Span {
    int x0 = 0, x1 = 0;  // pixels [x0, x1) of the row
    size_t at = 0;       // where they start in `pixels`
  };
  PixelRect clip;          // sampled inside this
  int y0 = 0;              // the row of spans[0]; one span a row from there
  std::vector<Span> spans;
  std::vector<uint32_t> pixels;
  bool opaqueArt = false;
};

// True when drawQuad draws `image` through `toPixels` by sampling it (not a copy, not nothing).
bool samplesArt(const Image* image, const Affine& toPixels);
// The quad's sampled pixels inside `clip` (within the target drawn on later).
void sampleQuad(const Image& image, const Affine& toPixels, const PixelRect& clip, SampledQuad& out);
// drawQuad of the quad `q` was sampled from, with `color`, for a clip inside the one it was
// sampled in.
void drawSampled(Framebuffer& fb, const PixelRect& clip, const SampledQuad& q, Color color);

}  // namespace rt::raster
