#include "platform/web/texture_atlas.h"

#include <GLES2/gl2.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/load/assets.h"
#include "platform/web/atlas_layout.h"

namespace {

rt::TextureAtlas* gAtlas = nullptr;  // the one being filled; decodes answer through it
int gGeneration = 0;                  // bumps with each atlas, so a replaced one's answers are dropped

constexpr int kPadding = 2;
constexpr int kWhiteSide = 4;

}  // namespace

// The browser decodes straight into premultiplied alpha, which the drawing blends with; the
// bitmap goes onto its page at once and is freed.
EM_JS(void, cook_decode_image, (int generation, int index, const char* path, unsigned texture, int x, int y, int w, int h), {
  var bytes;
  try {
    bytes = FS.readFile(UTF8ToString(path));
  } catch (e) {
    Module._cookgame_image_landed(generation, index, 0);
    return;
  }
  createImageBitmap(new Blob([bytes], {type : 'image/png'}),
                    {premultiplyAlpha : 'premultiply', colorSpaceConversion : 'none', resizeWidth : w, resizeHeight : h,
                     resizeQuality : 'high'})
      .then(function(bitmap) {
        var gl = GLctx;
        if (!Module._cookgame_image_wanted(generation) || !gl || gl.isContextLost()) {
          bitmap.close();
          return;
        }
        gl.bindTexture(gl.TEXTURE_2D, GL.textures[texture]);
        gl.texSubImage2D(gl.TEXTURE_2D, 0, x, y, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
        bitmap.close();
        Module._cookgame_image_landed(generation, index, 1);
      })
      .catch(function(e) {
        console.error('image ' + UTF8ToString(path) + ': ' + e);
        Module._cookgame_image_landed(generation, index, 0);
      });
});

extern "C" EMSCRIPTEN_KEEPALIVE int cookgame_image_wanted(int generation) {
  return gAtlas && generation == gGeneration ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void cookgame_image_landed(int generation, int index, int ok) {
  if (gAtlas && generation == gGeneration) gAtlas->landed(index, ok != 0);
}

namespace rt {

TextureAtlas::~TextureAtlas() {
  if (gAtlas == this) gAtlas = nullptr;
  if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
}

void TextureAtlas::start(const AssetCatalog& assets, int maxPage, float scale) {
  scale = std::clamp(scale, 0.01f, 1.0f);
  const int n = static_cast<int>(assets.imageCount());
  std::vector<AtlasSize> sizes(n + 1);
  paths_.assign(n, {});
  for (int i = 0; i < n; ++i) {
    if (const ImageInfo* info = assets.imageByIndex(i)) {
      sizes[i] = {std::max(1, static_cast<int>(std::ceil(info->width * scale))),
                  std::max(1, static_cast<int>(std::ceil(info->height * scale)))};
      paths_[i] = info->path;
    }
  }
  sizes[n] = {kWhiteSide, kWhiteSide};
  const AtlasLayout layout = layoutAtlas(sizes, maxPage, kPadding);

  textures_.resize(layout.pages.size());
  glGenTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
  for (size_t p = 0; p < layout.pages.size(); ++p) {
    glBindTexture(GL_TEXTURE_2D, textures_[p]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, layout.pages[p].width, layout.pages[p].height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    pagePixels_ += static_cast<long long>(layout.pages[p].width) * layout.pages[p].height;
  }

  // Half a texel in from each edge: linear filtering then never reaches the padding.
  regions_.assign(n + 1, {});
  for (int i = 0; i <= n; ++i) {
    const AtlasPlace& at = layout.places[i];
    if (at.page < 0) continue;
    const float pw = static_cast<float>(layout.pages[at.page].width);
    const float ph = static_cast<float>(layout.pages[at.page].height);
    regions_[i] = {textures_[at.page], (at.x + 0.5f) / pw, (at.y + 0.5f) / ph,
                   (at.x + sizes[i].width - 0.5f) / pw, (at.y + sizes[i].height - 0.5f) / ph};
  }

  const AtlasPlace& w = layout.places[n];
  const std::vector<unsigned char> whitePixels(kWhiteSide * kWhiteSide * 4, 255);
  glBindTexture(GL_TEXTURE_2D, textures_[w.page]);
  glTexSubImage2D(GL_TEXTURE_2D, 0, w.x, w.y, kWhiteSide, kWhiteSide, GL_RGBA, GL_UNSIGNED_BYTE,
                  whitePixels.data());
  const Region& wr = regions_[n];
  const float cu = (wr.u0 + wr.u1) / 2, cv = (wr.v0 + wr.v1) / 2;
  white_ = {wr.texture, cu, cv, cu, cv};
  regions_.resize(n);

  loaded_.assign(n, false);
  gAtlas = this;
  ++gGeneration;
  pending_ = 0;
  for (int i = 0; i < n; ++i) {
    if (layout.places[i].page < 0) continue;
    ++pending_;
    cook_decode_image(gGeneration, i, paths_[i].c_str(), regions_[i].texture, layout.places[i].x, layout.places[i].y,
                      sizes[i].width, sizes[i].height);
  }
}

const TextureAtlas::Region* TextureAtlas::region(int index) const {
  if (index < 0 || index >= static_cast<int>(regions_.size()) || !loaded_[index]) return nullptr;
  return &regions_[index];
}

void TextureAtlas::landed(int index, bool ok) {
  if (index < 0 || index >= static_cast<int>(loaded_.size())) return;
  // An image that does not decode draws nothing; the game goes on.
  if (!ok) std::fprintf(stderr, "image %s did not load\n", paths_[index].c_str());
  loaded_[index] = ok;
  --pending_;
}

}  // namespace rt
