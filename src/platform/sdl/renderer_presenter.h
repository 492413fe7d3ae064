// Renderer presenter: frames drawn by SDL's accelerated renderer, for machines with a GPU. A
// renderer's back buffer is undefined after a present, so a frame that changed anything is
// redrawn and presented whole; one that changed nothing is not presented at all.
#pragma once
#include <SDL.h>

#include "platform/render/damage.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/texture_cache.h"

namespace rt {

class AssetCatalog;

class RendererPresenter final : public Presenter {
 public:
  RendererPresenter(SDL_Window* window, SDL_Renderer* renderer, const AssetCatalog& assets)
      : window_(window), renderer_(renderer), textures_(renderer, assets) {}

  Letterbox letterbox() const override;
  int64_t present(const RenderList& list) override;
  void invalidate() override { damage_.invalidate(); }

 private:
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  TextureCache textures_;
  DamageTracker damage_;
};

}  // namespace rt
