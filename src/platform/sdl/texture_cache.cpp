#include "platform/sdl/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/load/assets.h"
#include "platform/render/raster/image.h"

namespace rt {

namespace {

// Give fully transparent pixels the average colour of their visible neighbours (alpha stays 0).
void bleedEdges(std::vector<unsigned char>& px, int w, int h) {
  bool anyClear = false;
  for (size_t i = 3; i < px.size() && !anyClear; i += 4) anyClear = px[i] == 0;
  if (!anyClear) return;  // backgrounds: nothing to spread into
  const std::vector<unsigned char> src = px;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      if (p[3] != 0) continue;
      int sum[3] = {0, 0, 0}, n = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const unsigned char* q = &src[(static_cast<size_t>(ny) * w + nx) * 4];
          if (q[3] == 0) continue;
          sum[0] += q[0], sum[1] += q[1], sum[2] += q[2], ++n;
        }
      }
      if (n == 0) continue;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>(sum[c] / n);
    }
  }
}

// Decode a PNG into straight-alpha RGBA8, with the colour of opaque edges spread one pixel into
// the transparent surround so linear filtering does not pull in a dark fringe.
bool loadPngRgba(const std::string& path, std::vector<unsigned char>& pixels, int& w, int& h,
                 std::string& error) {
  if (!raster::decodePngRgba(path, pixels, w, h, error)) return false;
  bleedEdges(pixels, w, h);
  return true;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, const AssetCatalog& assets)
    : renderer_(renderer), assets_(assets) {}

TextureCache::~TextureCache() {
  for (Entry& e : entries_)
    if (e.tex) SDL_DestroyTexture(e.tex);
}

void TextureCache::fail(std::string message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  errors_.push_back(std::move(message));
}

SDL_Texture* TextureCache::texture(int index) {
  if (index < 0 || static_cast<size_t>(index) >= assets_.imageCount()) {
    // A list built against another catalogue: say so once per index, draw nothing.
    if (std::find(badIndices_.begin(), badIndices_.end(), index) == badIndices_.end()) {
      badIndices_.push_back(index);
      fail("draw: image index " + std::to_string(index) + " is not in the asset catalogue (" +
           std::to_string(assets_.imageCount()) + " images)");
    }
    return nullptr;
  }
  if (entries_.size() < assets_.imageCount()) entries_.resize(assets_.imageCount());
  Entry& e = entries_[index];
  if (e.state == State::Unloaded) {
    e.tex = load(index, e.opaque);
    e.state = e.tex ? State::Loaded : State::Failed;
  }
  return e.tex;
}

bool TextureCache::opaque(int index) const {
  return index >= 0 && static_cast<size_t>(index) < entries_.size() && entries_[index].opaque;
}

SDL_Texture* TextureCache::load(int index, bool& opaque) {
  const ImageInfo* info = assets_.imageByIndex(index);
  if (!info) {
    fail("draw: image index " + std::to_string(index) + " has no catalogue entry");
    return nullptr;
  }
  const std::filesystem::path path(info->path);
  std::vector<unsigned char> px;
  int w = 0, h = 0;
  std::string err;
  if (!loadPngRgba(path.string(), px, w, h, err)) {
    fail("draw: " + err + "; the sprite will not be drawn");
    return nullptr;
  }
  SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!tex || SDL_UpdateTexture(tex, nullptr, px.data(), w * 4) != 0) {
    fail("draw: cannot make a texture of '" + path.string() + "' (" + std::to_string(w) + "x" +
         std::to_string(h) + "): " + SDL_GetError());
    if (tex) SDL_DestroyTexture(tex);
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  opaque = true;
  for (size_t i = 3; i < px.size() && opaque; i += 4) opaque = px[i] == 255;
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

}  // namespace rt
