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
// Bumps with each group load and lazy image, so the answers of a dropped one are dropped.
int gGeneration = 0;

constexpr int kPadding = 2;
constexpr int kWhiteSide = 4;

}  // namespace

// The browser decodes straight into premultiplied alpha, which the drawing blends with; the
// bitmap goes onto its page at once and is freed. The packages keep the art as blobs; a file
// is read where one is not there. Once the game is on screen, a few decodes run at once (each
// one in flight holds its decoded pixels in the page's process until its upload), and on
// WebGL 2 a bitmap goes up in strips, each sent on at once: the buffer the browser copies
// uploads through grows while uploads queue up in it, and is slow to shrink again. Before
// that the first scene's pictures go up whole and all at once, which a slow phone draws sooner;
// most of them were decoded by the page while the game started (packages.js).
EM_JS(void, cook_decode_image, (int generation, int index, const char* path, unsigned texture, int x, int y, int w, int h), {
  var D = Module.cookDecode;
  if (!D) {
    D = Module.cookDecode = {waiting: [], running: 0, MAX: 4, STRIP_BYTES: 1 << 20};
    D.next = function() {
      // Until the first frame of the game is up its pictures go as fast as they can.
      var starting = !(Module.cookgameMarks && 'gameFrame' in Module.cookgameMarks);
      while ((starting || D.running < D.MAX) && D.waiting.length) {
        var job = D.waiting.shift();
        // One whose pages went meanwhile is not decoded at all.
        if (!Module._cookgame_image_wanted(job.generation, job.index)) continue;
        D.running++;
        var done = function() {
          D.running--;
          D.next();
        };
        job.run().then(done, done);
      }
    };
  }
  var name = UTF8ToString(path);
  var upload = function(bitmap) {
    var gl = GLctx;
    if (!Module._cookgame_image_wanted(generation, index) || !gl || gl.isContextLost()) {
      bitmap.close();
      return;
    }
    gl.bindTexture(gl.TEXTURE_2D, GL.textures[texture]);
    var starting = !(Module.cookgameMarks && 'gameFrame' in Module.cookgameMarks);
    if (!starting && typeof WebGL2RenderingContext !== 'undefined' && gl instanceof WebGL2RenderingContext) {
      var rows = Math.max(1, Math.floor(D.STRIP_BYTES / (4 * w)));
      for (var top = 0; top < h; top += rows) {
        gl.pixelStorei(gl.UNPACK_SKIP_ROWS, top);
        gl.texSubImage2D(gl.TEXTURE_2D, 0, x, y + top, w, Math.min(rows, h - top), gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
        gl.flush();
      }
      gl.pixelStorei(gl.UNPACK_SKIP_ROWS, 0);
    } else {
      gl.texSubImage2D(gl.TEXTURE_2D, 0, x, y, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
    }
    bitmap.close();
    Module._cookgame_image_landed(generation, index, 1);
  };
  var failed = function(e) {
    console.error('image ' + name + ': ' + e);
    Module._cookgame_image_landed(generation, index, 0);
  };
  var decodeHere = function() {
    var blob = Module.cookPackages && Module.cookPackages.images[name];
    if (!blob) {
      try {
        blob = new Blob([FS.readFile(name)], {type : 'image/png'});
      } catch (e) {
        Module._cookgame_image_landed(generation, index, 0);
        return Promise.resolve();
      }
    }
    return createImageBitmap(blob,
                             {premultiplyAlpha : 'premultiply', colorSpaceConversion : 'none', resizeWidth : w,
                              resizeHeight : h, resizeQuality : 'high'})
        .then(upload)
        .catch(failed);
  };
  // The page may have decoded it already (packages.js): one that is here goes up at once, so
  // the frame that asked for it can draw it.
  var run = function() {
    var job = Module.cookPackages && Module.cookPackages.takeHeadStart && Module.cookPackages.takeHeadStart(name, w, h);
    if (!job) return decodeHere();
    var ready = function(job) {
      if (!job.bitmap) return decodeHere();
      var now = function() {
        try {
          upload(job.bitmap);
        } catch (e) {
          failed(e);
        }
      };
      var S = Module.cookStaged;
      if (!S || !S.holding) {
        now();
        return Promise.resolve();
      }
      // Held until the frame that draws it asks for it, or the first frame is up.
      return new Promise(function(resolve) {
        S.jobs[generation + ':' + index] = function() {
          now();
          resolve();
        };
      });
    };
    if (job.answered) return ready(job);
    return new Promise(function(resolve) { job.whenAnswered(function(j) { resolve(ready(j)); }); });
  };
  D.waiting.push({generation: generation, index: index, run: run});
  D.next();
});

// While the first frame is still to come, the pictures the page decoded ahead are held instead
// of going up at once: the first frame sends up those it draws (cook_atlas_hurry), and the rest
// follow once it is on screen (cook_atlas_release), one a task, between the next frames.
EM_JS(void, cook_atlas_hold, (), {
  // Those held for pages gone (a lost context) are let go: their pages no longer want them.
  var old = Module.cookStaged;
  Module.cookStaged = {holding: true, jobs: {}};
  if (old) Object.keys(old.jobs).forEach(function(k) { old.jobs[k](); });
});
EM_JS(void, cook_atlas_hurry, (int generation, int index), {
  var S = Module.cookStaged;
  var key = generation + ':' + index;
  var go = S && S.jobs[key];
  if (!go) return;
  delete S.jobs[key];
  go();
});
EM_JS(void, cook_atlas_release, (), {
  var S = Module.cookStaged;
  if (!S || !S.holding) return;
  S.holding = false;
  var step = function() {
    var keys = Object.keys(S.jobs);
    if (!keys.length) return;
    var go = S.jobs[keys[0]];
    delete S.jobs[keys[0]];
    go();
    setTimeout(step, 0);
  };
  setTimeout(step, 0);
});

extern "C" EMSCRIPTEN_KEEPALIVE int cookgame_image_wanted(int generation, int index) {
  return gAtlas && gAtlas->wants(generation, index) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void cookgame_image_landed(int generation, int index, int ok) {
  if (gAtlas) gAtlas->landed(generation, index, ok != 0);
}

namespace rt {

namespace {

unsigned makePage(int width, int height) {
  unsigned t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  return t;
}

// Half a texel in from each edge: linear filtering then never reaches the padding.
TextureAtlas::Region regionOf(unsigned texture, int x, int y, int w, int h, int pageW, int pageH) {
  const float pw = static_cast<float>(pageW), ph = static_cast<float>(pageH);
  return {texture, (x + 0.5f) / pw, (y + 0.5f) / ph, (x + w - 0.5f) / pw, (y + h - 0.5f) / ph};
}

}  // namespace

TextureAtlas::~TextureAtlas() {
  if (gAtlas == this) gAtlas = nullptr;
  for (size_t g = 0; g < groups_.size(); ++g) drop(static_cast<int>(g));
  dropLazy();
}

void TextureAtlas::setup(const AssetCatalog& assets, std::vector<int> groupOf, int groups, int lazyGroup, int maxPage,
                         float scale) {
  scale = std::clamp(scale, 0.01f, 1.0f);
  const int n = static_cast<int>(assets.imageCount());
  groupOf.resize(n, 0);
  for (int& g : groupOf)
    if (g < 0 || g >= groups) g = 0;
  groupOf_ = std::move(groupOf);
  groups_.assign(std::max(groups, 1), {});
  lazyGroup_ = lazyGroup;
  maxPage_ = maxPage;
  width_.assign(n, 0);
  height_.assign(n, 0);
  paths_.assign(n, {});
  for (int i = 0; i < n; ++i) {
    if (const ImageInfo* info = assets.imageByIndex(i)) {
      width_[i] = std::max(1, static_cast<int>(std::ceil(info->width * scale)));
      height_[i] = std::max(1, static_cast<int>(std::ceil(info->height * scale)));
      paths_[i] = info->path;
    }
  }
  regions_.assign(n, {});
  loaded_.assign(n, false);
  settled_.assign(n, false);
  lazyTexture_.assign(n, 0);
  lazyGeneration_.assign(n, 0);
  gAtlas = this;
}

void TextureAtlas::decode(int index, unsigned texture, int x, int y) {
  cook_decode_image(gGeneration, index, paths_[index].c_str(), texture, x, y, width_[index], height_[index]);
}

void TextureAtlas::load(int group) {
  if (group < 0 || group >= static_cast<int>(groups_.size()) || group == lazyGroup_ || made(group)) return;
  Group& g = groups_[group];
  std::vector<int> members;
  for (int i = 0; i < static_cast<int>(groupOf_.size()); ++i)
    if (groupOf_[i] == group && width_[i] > 0) members.push_back(i);
  // The shell's pages hold the white block too.
  const bool white = group == 0;
  std::vector<AtlasSize> sizes;
  for (int i : members) sizes.push_back({width_[i], height_[i]});
  if (white) sizes.push_back({kWhiteSide, kWhiteSide});
  const AtlasLayout layout = layoutAtlas(sizes, maxPage_, kPadding);

  // A shared page is cut down to what its images cover: a group of a few images needs no
  // full-size page.
  std::vector<AtlasPage> pages = layout.pages;
  std::vector<bool> shared(pages.size(), false);
  std::vector<AtlasPage> used(pages.size());
  for (size_t k = 0; k < sizes.size(); ++k) {
    const AtlasPlace& at = layout.places[k];
    if (at.page < 0) continue;
    if (at.x != 0 || at.y != 0 || pages[at.page].width != sizes[k].width || pages[at.page].height != sizes[k].height)
      shared[at.page] = true;
    used[at.page].width = std::max(used[at.page].width, at.x + sizes[k].width + kPadding);
    used[at.page].height = std::max(used[at.page].height, at.y + sizes[k].height + kPadding);
  }
  for (size_t p = 0; p < pages.size(); ++p)
    if (shared[p]) pages[p] = {std::min(pages[p].width, used[p].width), std::min(pages[p].height, used[p].height)};

  g.textures.clear();
  g.pixels.clear();
  for (const AtlasPage& page : pages) {
    g.textures.push_back(makePage(page.width, page.height));
    g.pixels.push_back(static_cast<long long>(page.width) * page.height);
  }
  g.generation = ++gGeneration;
  g.pending = 0;
  for (size_t k = 0; k < members.size(); ++k) {
    const int i = members[k];
    const AtlasPlace& at = layout.places[k];
    if (at.page < 0) {
      settled_[i] = true;  // no room: it draws nothing, and holds up no frame
      continue;
    }
    regions_[i] = regionOf(g.textures[at.page], at.x, at.y, width_[i], height_[i], pages[at.page].width,
                           pages[at.page].height);
    loaded_[i] = false;
    settled_[i] = false;
    ++g.pending;
    decode(i, g.textures[at.page], at.x, at.y);
  }
  if (white) {
    const AtlasPlace& w = layout.places.back();
    const std::vector<unsigned char> whitePixels(kWhiteSide * kWhiteSide * 4, 255);
    glBindTexture(GL_TEXTURE_2D, g.textures[w.page]);
    glTexSubImage2D(GL_TEXTURE_2D, 0, w.x, w.y, kWhiteSide, kWhiteSide, GL_RGBA, GL_UNSIGNED_BYTE, whitePixels.data());
    const Region wr =
        regionOf(g.textures[w.page], w.x, w.y, kWhiteSide, kWhiteSide, pages[w.page].width, pages[w.page].height);
    const float cu = (wr.u0 + wr.u1) / 2, cv = (wr.v0 + wr.v1) / 2;
    white_ = {wr.texture, cu, cv, cu, cv};
  }
}

void TextureAtlas::drop(int group) {
  if (group < 0 || group >= static_cast<int>(groups_.size())) return;
  Group& g = groups_[group];
  if (!g.textures.empty()) glDeleteTextures(static_cast<GLsizei>(g.textures.size()), g.textures.data());
  g = {};
  for (size_t i = 0; i < groupOf_.size(); ++i)
    if (groupOf_[i] == group) loaded_[i] = settled_[i] = false;
  if (group == 0) white_ = {};
}

bool TextureAtlas::made(int group) const {
  return group >= 0 && group < static_cast<int>(groups_.size()) && groups_[group].generation != 0;
}

bool TextureAtlas::ready(int group) const { return made(group) && groups_[group].pending == 0; }

void TextureAtlas::holdAhead() { cook_atlas_hold(); }

void TextureAtlas::releaseAhead() { cook_atlas_release(); }

bool TextureAtlas::waitsFor(int index) const {
  if (index < 0 || index >= static_cast<int>(settled_.size()) || settled_[index]) return false;
  const int group = groupOf_[index];
  return group != lazyGroup_ && made(group);
}

void TextureAtlas::hurry(int index) {
  if (waitsFor(index)) cook_atlas_hurry(groups_[groupOf_[index]].generation, index);
}

void TextureAtlas::makeLazy(int index) {
  if (lazyGeneration_[index] != 0 || width_[index] <= 0) return;
  lazyTexture_[index] = makePage(width_[index], height_[index]);
  regions_[index] = regionOf(lazyTexture_[index], 0, 0, width_[index], height_[index], width_[index], height_[index]);
  lazyGeneration_[index] = ++gGeneration;
  decode(index, lazyTexture_[index], 0, 0);
}

void TextureAtlas::loadAsked(const std::function<bool(int index)>& here) {
  std::vector<int> asked;
  asked.swap(asked_);
  for (int i : asked) {
    if (here(i)) makeLazy(i);
    else asked_.push_back(i);  // its file is still on its way
  }
}

void TextureAtlas::dropLazy() {
  asked_.clear();
  for (size_t i = 0; i < lazyTexture_.size(); ++i) {
    if (lazyTexture_[i]) glDeleteTextures(1, &lazyTexture_[i]);
    lazyTexture_[i] = 0;
    if (lazyGeneration_[i]) loaded_[i] = false;
    lazyGeneration_[i] = 0;
  }
}

const TextureAtlas::Region* TextureAtlas::region(int index) const {
  if (index < 0 || index >= static_cast<int>(regions_.size())) return nullptr;
  if (loaded_[index]) return &regions_[index];
  if (groupOf_[index] == lazyGroup_ && lazyGeneration_[index] == 0 &&
      std::find(asked_.begin(), asked_.end(), index) == asked_.end())
    asked_.push_back(index);
  return nullptr;
}

int TextureAtlas::pageCount() const {
  size_t n = 0;
  for (const Group& g : groups_) n += g.textures.size();
  for (unsigned t : lazyTexture_) n += t != 0;
  return static_cast<int>(n);
}

long long TextureAtlas::pagePixels() const {
  long long n = 0;
  for (const Group& g : groups_)
    for (long long p : g.pixels) n += p;
  for (size_t i = 0; i < lazyTexture_.size(); ++i)
    if (lazyTexture_[i]) n += static_cast<long long>(width_[i]) * height_[i];
  return n;
}

void TextureAtlas::forgetContext() {
  for (Group& g : groups_) g = {};
  std::fill(lazyTexture_.begin(), lazyTexture_.end(), 0u);
  std::fill(lazyGeneration_.begin(), lazyGeneration_.end(), 0);
  std::fill(loaded_.begin(), loaded_.end(), false);
  std::fill(settled_.begin(), settled_.end(), false);
  white_ = {};
}

bool TextureAtlas::wants(int generation, int index) const {
  if (index < 0 || index >= static_cast<int>(loaded_.size()) || generation == 0) return false;
  const int group = groupOf_[index];
  return group == lazyGroup_ ? lazyGeneration_[index] == generation : groups_[group].generation == generation;
}

void TextureAtlas::landed(int generation, int index, bool ok) {
  if (!wants(generation, index)) return;
  const int group = groupOf_[index];
  const bool lazy = group == lazyGroup_;
  // An image that does not decode draws nothing; the game goes on.
  if (!ok) std::fprintf(stderr, "image %s did not load\n", paths_[index].c_str());
  loaded_[index] = ok;
  settled_[index] = true;
  if (!lazy) --groups_[group].pending;
}

}  // namespace rt
