// The anchor the window benches are measured against: a bare SDL2 program that opens a
// 1280x720 window and presents its own software surface, with nothing of the game in it.
//   sdl_anchor --first-frame FD   present one frame, write its instant (steady clock, seconds,
//                                 a double) to FD, leave
//   sdl_anchor                    present a moving bar over the whole surface at 60 Hz until
//                                 killed, as a game that redraws every frame would
#include <SDL.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double nowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  const bool once = argc == 3 && std::strcmp(argv[1], "--first-frame") == 0;
  // As the game's software path: the window's own surface, no renderer behind it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sdl_anchor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) {
    std::fprintf(stderr, "sdl_anchor: %s\n", SDL_GetError());
    return 1;
  }
  const Uint32 back = SDL_MapRGB(surface->format, 240, 226, 200);
  const Uint32 bar = SDL_MapRGB(surface->format, 200, 90, 40);
  for (Uint64 frame = 0;; ++frame) {
    const double start = nowSeconds();
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) return 0;
    SDL_FillRect(surface, nullptr, back);
    SDL_Rect r{static_cast<int>(frame * 8 % 1280), 0, 64, 720};
    SDL_FillRect(surface, &r, bar);
    SDL_UpdateWindowSurface(window);
    if (once) {
      const double t = nowSeconds();
      const int fd = std::atoi(argv[2]);
      if (write(fd, &t, sizeof t) != sizeof t) std::perror("sdl_anchor: report");
      break;
    }
    const double left = 1.0 / 60 - (nowSeconds() - start);
    if (left > 0) SDL_Delay(static_cast<Uint32>(left * 1000));
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
