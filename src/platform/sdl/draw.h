// Drawing a render list on an SDL renderer with a GPU. Windows without one, and screenshots,
// draw through the software rasterizer instead.
#pragma once

struct SDL_Renderer;

namespace rt {

struct RenderList;
class Letterbox;
class TextureCache;

// Bars in the bar colour, the design space cleared to the list's colour, then the world items
// through the list's camera and the UI items on top, all clipped to the design space.
void drawRenderList(SDL_Renderer* renderer, const RenderList& list, TextureCache& textures,
                    const Letterbox& box);

}  // namespace rt
