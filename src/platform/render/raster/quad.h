// Drawing one textured affine quad in software: the unit quad [-0.5,0.5]^2 mapped to pixels,
// filled by scanline spans. Pixels whose centre lies inside are drawn. Art drawn at its own
// pixel size, unturned, is copied texel for texel; anything else is sampled bilinearly.
#pragma once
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

}  // namespace rt::raster
