#include "platform/sdl/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/load/assets.h"
#include "platform/render/raster/image.h"
#include "platform/render/render_list.h"
#include "platform/sdl/sdl_calls.h"  // last: SDL's functions from the opened library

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

// Straight-alpha RGBA8 `px` (w x h) shrunk by `scale`, through premultiplied alpha the way the
// software path resizes art, so edges keep their colour.
void shrink(std::vector<unsigned char>& px, int& w, int& h, float scale) {
  const raster::Image img = raster::makeImage(px.data(), w, h, scale);
  std::vector<unsigned char> out(static_cast<size_t>(img.width) * img.height * 4, 0);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const uint32_t v = *img.at(x, y);
      const uint32_t a = v >> 24;
      unsigned char* o = &out[(static_cast<size_t>(y) * img.width + x) * 4];
      o[3] = static_cast<unsigned char>(a);
      if (a == 0) continue;
      for (int c = 0; c < 3; ++c) {
        const uint32_t pm = (v >> (16 - 8 * c)) & 0xff;
        o[c] = static_cast<unsigned char>(std::min<uint32_t>(255, (pm * 255 + a / 2) / a));
      }
    }
  }
  w = img.width;
  h = img.height;
  px.swap(out);
}

// Decode a PNG into straight-alpha RGBA8 at `scale` (at most 1), with the colour of opaque
// edges spread one pixel into the transparent surround so linear filtering does not pull in
// a dark fringe.
bool loadPngRgba(const std::string& path, float scale, std::vector<unsigned char>& pixels, int& w, int& h,
                 std::string& error) {
  if (!raster::decodePngRgba(path, pixels, w, h, error)) return false;
  // Art that keeps its size is uploaded as decoded.
  if (std::lround(w * scale) < w || std::lround(h * scale) < h) shrink(pixels, w, h, scale);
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

void TextureCache::drop(Entry& e) {
  if (e.tex) SDL_DestroyTexture(e.tex);
  e = Entry{};
}

void TextureCache::setScale(float scale) {
  const float s = std::min(scale, 1.0f);
  if (!(s > 0) || std::abs(s - scale_) < 1e-4f) return;
  scale_ = s;
  for (Entry& e : entries_)
    if (e.state == State::Loaded) drop(e);
}

void TextureCache::prepare(const RenderList& list) {
  if (list.scene == scene_) return;
  scene_ = list.scene;
  const std::vector<bool> keep = imagesInUse(list, entries_.size());
  // A failed image stays failed: it was reported once and is not read again.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].state == State::Loaded && !keep[i]) drop(entries_[i]);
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
  if (!loadPngRgba(path.string(), scale_, px, w, h, err)) {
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
