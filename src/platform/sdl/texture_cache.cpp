#include "platform/sdl/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/load/assets.h"
#include "platform/render/raster/image.h"
#include "platform/render/render_list.h"
#include "platform/sdl/sdl_calls.h"  // last: SDL's functions from the opened library

namespace rt {

namespace {

// Give fully transparent pixels the average colour of their visible neighbours (alpha stays 0).
// In place: only clear pixels change, they stay clear, and only visible ones are read.
void bleedEdges(std::vector<uint32_t>& px, int w, int h) {
  bool anyClear = false;
  for (size_t i = 0; i < px.size() && !anyClear; ++i) anyClear = (px[i] >> 24) == 0;
  if (!anyClear) return;  // backgrounds: nothing to spread into
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t& p = px[static_cast<size_t>(y) * w + x];
      if ((p >> 24) != 0) continue;
      uint32_t sum[3] = {0, 0, 0}, n = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const uint32_t q = px[static_cast<size_t>(ny) * w + nx];
          if ((q >> 24) == 0) continue;
          for (int c = 0; c < 3; ++c) sum[c] += (q >> (8 * c)) & 0xff;
          ++n;
        }
      }
      if (n == 0) continue;
      p = sum[2] / n << 16 | sum[1] / n << 8 | sum[0] / n;
    }
  }
}

// Art shrunk by `scale` as the software path resizes it (through premultiplied alpha, so edges
// keep their colour), decoded straight to its drawn size, back to straight alpha in the
// image's own words with the rows closed up.
bool shrunkPixels(const std::string& path, float scale, TexturePixels& out, std::string& error) {
  raster::Image img;
  if (!raster::decodePng(path, scale, img, error)) return false;
  const int w = img.width, h = img.height;
  uint32_t* d = img.data.data();
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = img.at(0, y);
    // Row y moves down to y * w, never past where it is read from.
    uint32_t* o = d + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      const uint32_t v = row[x];
      const uint32_t a = v >> 24;
      uint32_t s = 0;
      if (a != 0) {
        s = a << 24;
        for (int c = 0; c < 3; ++c) {
          const uint32_t pm = (v >> (16 - 8 * c)) & 0xff;
          s |= std::min<uint32_t>(255, (pm * 255 + a / 2) / a) << (16 - 8 * c);
        }
      }
      o[x] = s;
    }
  }
  img.data.resize(static_cast<size_t>(w) * h);
  out.px = std::move(img.data);
  out.w = w;
  out.h = h;
  return true;
}

// Art drawn at its own size, uploaded as decoded.
bool naturalPixels(const std::string& path, TexturePixels& out, std::string& error) {
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  if (!raster::decodePngRgba(path, rgba, w, h, error)) return false;
  out.px.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < out.px.size(); ++i) {
    const unsigned char* p = &rgba[i * 4];
    out.px[i] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  }
  out.w = w;
  out.h = h;
  return true;
}

}  // namespace

bool texturePixels(const ImageInfo& image, float scale, TexturePixels& out, std::string& error) {
  out = TexturePixels{};
  const int w = image.width, h = image.height;
  // Only art that shrinks goes through premultiplied alpha; the rest keeps its exact colours.
  const bool shrinks = std::lround(w * scale) < w || std::lround(h * scale) < h;
  if (!(shrinks ? shrunkPixels(image.path, scale, out, error) : naturalPixels(image.path, out, error))) return false;
  bleedEdges(out.px, out.w, out.h);
  out.opaque = std::all_of(out.px.begin(), out.px.end(), [](uint32_t v) { return (v >> 24) == 255; });
  return true;
}

TextureCache::TextureCache(SDL_Renderer* renderer, const AssetCatalog& assets, int idleMaxPixels)
    : renderer_(renderer), assets_(assets), idleMaxPixels_(idleMaxPixels) {}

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

void TextureCache::prepare(const RenderList& list, double now) {
  now_ = now;
  if (list.scene == scene_) return;
  scene_ = list.scene;
  const std::vector<bool> keep = imagesInUse(list, entries_.size());
  // A failed image stays failed: it was reported once and is not read again.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].state == State::Loaded && !keep[i]) drop(entries_[i]);
}

void TextureCache::releaseIdle() {
  for (Entry& e : entries_)
    if (e.state == State::Loaded && !e.lasting && now_ - e.drawn >= kIdleSeconds) drop(e);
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
    e.tex = load(index, e);
    e.state = e.tex ? State::Loaded : State::Failed;
  }
  e.drawn = now_;
  return e.tex;
}

bool TextureCache::opaque(int index) const {
  return index >= 0 && static_cast<size_t>(index) < entries_.size() && entries_[index].opaque;
}

SDL_Texture* TextureCache::load(int index, Entry& e) {
  const ImageInfo* info = assets_.imageByIndex(index);
  if (!info) {
    fail("draw: image index " + std::to_string(index) + " has no catalogue entry");
    return nullptr;
  }
  const std::string& path = info->path;
  TexturePixels px;
  std::string err;
  if (!texturePixels(*info, scale_, px, err)) {
    fail("draw: " + err + "; the sprite will not be drawn");
    return nullptr;
  }
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, px.w, px.h);
  if (!tex || SDL_UpdateTexture(tex, nullptr, px.px.data(), px.w * 4) != 0) {
    fail("draw: cannot make a texture of '" + path + "' (" + std::to_string(px.w) + "x" + std::to_string(px.h) +
         "): " + SDL_GetError());
    if (tex) SDL_DestroyTexture(tex);
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  e.opaque = px.opaque;
  e.lasting = static_cast<int64_t>(px.w) * px.h > idleMaxPixels_;
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

}  // namespace rt
