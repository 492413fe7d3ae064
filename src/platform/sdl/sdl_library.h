// SDL is opened on first use instead of being linked: it brings some fifty libraries (X11,
// Wayland, PulseAudio, their codecs), and loading them would cost every run without a window
// (headless runs, screenshots, tools) a good part of its start-up. Only the window, its
// presenters, the audio device and the present-path look use it, and they reach it through
// the table below (sdl_calls.h names each entry as the SDL function it stands for).
#pragma once
#include <SDL.h>

#include <string>

namespace rt::sdl {

#define COOK_SDL_FUNCTIONS(X)                                                                          \
  X(SDL_CloseAudioDevice) X(SDL_ConvertPixels) X(SDL_CreateRenderer) X(SDL_CreateTexture)              \
  X(SDL_CreateWindow) X(SDL_Delay) X(SDL_DestroyRenderer) X(SDL_DestroyTexture) X(SDL_DestroyWindow)   \
  X(SDL_DisableScreenSaver) X(SDL_EnableScreenSaver) X(SDL_GL_CreateContext) X(SDL_GL_GetProcAddress)  \
  X(SDL_GL_SetAttribute)                                                                               \
  X(SDL_GetError) X(SDL_GetPerformanceCounter) X(SDL_GetPerformanceFrequency) X(SDL_GetRendererInfo)   \
  X(SDL_GetRendererOutputSize) X(SDL_GetWindowFlags) X(SDL_GetWindowSize) X(SDL_GetWindowSurface)      \
  X(SDL_Init) X(SDL_InitSubSystem) X(SDL_LockSurface) X(SDL_OpenAudioDevice) X(SDL_PauseAudioDevice)   \
  X(SDL_PollEvent) X(SDL_QuitSubSystem) X(SDL_RenderClear) X(SDL_RenderFillRect) X(SDL_RenderGeometry) \
  X(SDL_RenderPresent) X(SDL_RenderSetClipRect) X(SDL_SetHint) X(SDL_SetRenderDrawBlendMode)           \
  X(SDL_SetRenderDrawColor) X(SDL_SetTextureBlendMode) X(SDL_SetTextureScaleMode)                      \
  X(SDL_SetWindowFullscreen) X(SDL_UnlockSurface) X(SDL_UpdateTexture) X(SDL_UpdateWindowSurface)      \
  X(SDL_UpdateWindowSurfaceRects) X(SDL_WaitEventTimeout) X(SDL_WasInit)

struct Library {
#define COOK_SDL_POINTER(name) decltype(&::name) name = nullptr;
  COOK_SDL_FUNCTIONS(COOK_SDL_POINTER)
#undef COOK_SDL_POINTER
  bool ok = false;    // every entry is filled
  std::string error;  // why not, when not
};

// Opened on the first call (from any thread), kept for the life of the process.
const Library& library();

}  // namespace rt::sdl
