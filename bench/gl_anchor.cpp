// The floor of the GPU path: a bare SDL2 program that opens a 1280x720 window with SDL's GL
// renderer (no depth buffer, as the game asks) and draws one blended, linearly filtered
// texture through SDL_RenderGeometry at 60 Hz until killed. Whatever the GL driver costs a
// program that draws anything at all shows here; what the game peaks at above it is its own.
//   gl_anchor [--size N]   the texture is N x N pixels (default 256)
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double nowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  int size = 256;
  if (argc == 3 && std::strcmp(argv[1], "--size") == 0) size = std::max(1, std::atoi(argv[2]));
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "gl_anchor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_Window* window = SDL_CreateWindow("gl anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                           : nullptr;
  SDL_Texture* tex = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size)
                       : nullptr;
  if (!tex) {
    std::fprintf(stderr, "gl_anchor: %s\n", SDL_GetError());
    return 1;
  }
  {
    std::vector<Uint32> px(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        px[static_cast<size_t>(y) * size + x] = (x + y) % 64 < 32 ? 0xffc85a28u : 0x80f0e2c8u;
    SDL_UpdateTexture(tex, nullptr, px.data(), size * 4);
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  for (Uint64 frame = 0;; ++frame) {
    const double start = nowSeconds();
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) return 0;
    SDL_SetRenderDrawColor(r, 240, 226, 200, 255);
    SDL_RenderClear(r);
    const float x = static_cast<float>(frame * 8 % 1280);
    SDL_Vertex v[4];
    const SDL_FPoint corners[4] = {{x, 0}, {x + 256, 0}, {x + 256, 720}, {x, 720}};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) v[i] = {corners[i], {255, 255, 255, 255}, uv[i]};
    SDL_RenderGeometry(r, tex, v, 4, indices, 6);
    SDL_RenderPresent(r);
    const double left = 1.0 / 60 - (nowSeconds() - start);
    if (left > 0) SDL_Delay(static_cast<Uint32>(left * 1000));
  }
}
