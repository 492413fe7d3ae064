#include "platform/render/render_list.h"

#include <algorithm>

#include "platform/scene/active_walk.h"
#include "platform/load/assets.h"
#include "platform/scene/world.h"

namespace rt {

namespace {
Affine scaleBy(Vec2 s) { return Affine{s.x, 0, 0, s.y, 0, 0}; }

Vec2 spriteSize(const Sprite& s, const ImageInfo& img) {
  if (s.size.x != 0 || s.size.y != 0) return s.size;
  return {img.width / AssetCatalog::kPixelsPerUnit, img.height / AssetCatalog::kPixelsPerUnit};
}

// Back to front by layer, then order; the caller adds items in scene order and ties keep it.
uint64_t sortKey(int rank, int order) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(rank)) << 32) |
         (static_cast<uint32_t>(order) ^ 0x80000000u);
}

void push(RenderScratch& s, uint64_t key, const DrawItem& d) {
  s.keys.push_back(key);
  s.items.push_back(d);
}

// Items into `out` by key, ties in scene order. A scene has few distinct keys (layers times
// orders), so the items are counted into one bucket per key; many keys take a sort instead.
void sortInto(RenderScratch& s, std::vector<DrawItem>& out) {
  constexpr size_t kMaxBuckets = 64;
  const size_t n = s.items.size();
  // Often already in order (one layer and order for all): the items change hands, uncopied,
  // and `out`'s old storage is the next frame's.
  if (std::is_sorted(s.keys.begin(), s.keys.end())) {
    out.swap(s.items);
    return;
  }
  s.buckets.clear();
  bool fits = true;
  for (size_t i = 0; i < n && fits; ++i) {
    if (i > 0 && s.keys[i] == s.keys[i - 1]) continue;
    const auto it = std::lower_bound(s.buckets.begin(), s.buckets.end(), s.keys[i]);
    if (it != s.buckets.end() && *it == s.keys[i]) continue;
    if (s.buckets.size() == kMaxBuckets) fits = false;
    else s.buckets.insert(it, s.keys[i]);
  }
  if (!fits) {
    s.sorted.clear();
    for (size_t i = 0; i < n; ++i) s.sorted.push_back({s.keys[i], static_cast<uint32_t>(i)});
    // Keys and indices together are unique, so this order is the stable one.
    std::sort(s.sorted.begin(), s.sorted.end(), [](const RenderScratch::Keyed& a, const RenderScratch::Keyed& b) {
      return a.key != b.key ? a.key < b.key : a.index < b.index;
    });
    out.reserve(n);
    for (const RenderScratch::Keyed& k : s.sorted) out.push_back(s.items[k.index]);
    return;
  }
  s.bucketOf.resize(n);
  s.starts.assign(s.buckets.size(), 0);
  uint32_t b = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i == 0 || s.keys[i] != s.keys[i - 1])
      b = static_cast<uint32_t>(std::lower_bound(s.buckets.begin(), s.buckets.end(), s.keys[i]) - s.buckets.begin());
    s.bucketOf[i] = b;
    ++s.starts[b];
  }
  uint32_t at = 0;
  for (uint32_t& c : s.starts) {
    const uint32_t count = c;
    c = at;
    at += count;
  }
  out.resize(n);
  for (size_t i = 0; i < n; ++i) out[s.starts[s.bucketOf[i]]++] = s.items[i];
}

void addParticles(const ParticleEffect& fx, const AssetCatalog& assets, RenderScratch& s) {
  if (fx.live.empty()) return;
  const ImageInfo* img = assets.image(fx.cfg.image);
  const uint64_t key = sortKey(layerRank(fx.cfg.layer), fx.cfg.order);
  for (const Particle& p : fx.live) {
    const float k = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
    const float size = lerp(fx.cfg.sizeStart, fx.cfg.sizeEnd, k);
    DrawItem d;
    d.image = img ? img->index : -1;
    d.xf = Affine::trs(p.pos, p.rot, {size, size});
    d.color = lerp(fx.cfg.colorStart, fx.cfg.colorEnd, k);
    push(s, key, d);
  }
}

// The sprite's image and layer rank, looked up by name only when they changed.
const RenderScratch::Looked& lookUp(RenderScratch& s, const AssetCatalog& assets, uint32_t slot,
                                    const Sprite& sprite) {
  if (slot >= s.looked.size()) s.looked.resize(slot + 1);
  RenderScratch::Looked& l = s.looked[slot];
  if (!l.valid || l.image != sprite.image) {
    l.image = sprite.image;
    l.info = assets.image(sprite.image);
  }
  if (!l.valid || l.layer != sprite.layer) {
    l.layer = sprite.layer;
    l.rank = layerRank(sprite.layer);
  }
  l.valid = true;
  return l;
}

void addUi(World& world, const AssetCatalog& assets, const GameObject& g, RenderList& out) {
  const ImageInfo* img = assets.image(g.ui->image);
  if (!img) return;
  const UiPlacement p = uiPlacement(world, g);
  DrawItem d;
  d.image = img->index;
  d.xf = Affine{g.ui->size.x * p.scale.x, 0, 0, g.ui->size.y * p.scale.y, p.pos.x, p.pos.y};
  d.color = g.ui->color;
  if (g.ui->button && !g.ui->button->interactable) {
    // A button that cannot be pressed is shown dimmed.
    d.color.r *= 0.6f;
    d.color.g *= 0.6f;
    d.color.b *= 0.6f;
  }
  out.ui.push_back(d);
}
}  // namespace

void buildRenderList(World& world, const AssetCatalog& assets, RenderList& out) {
  RenderScratch scratch;
  buildRenderList(world, assets, out, scratch);
}

void buildRenderList(World& world, const AssetCatalog& assets, RenderList& out, RenderScratch& scratch) {
  out.world.clear();
  out.ui.clear();
  const CameraView view = mainCameraView(world);
  out.clear = view.background;
  out.cameraPos = view.pos;
  out.cameraSize = view.size;

  if (scratch.assets != &assets || scratch.assetsVersion != assets.version()) {
    scratch.looked.clear();
    scratch.assets = &assets;
    scratch.assetsVersion = assets.version();
  }
  scratch.keys.clear();
  scratch.items.clear();
  // One walk: world items with their matrices, and the UI in hierarchy order.
  forEachActiveWithMatrix(world, [&](ObjectId id, const GameObject& g, const WalkMatrix& m) {
    if (g.sprite && !g.sprite->image.empty()) {
      const RenderScratch::Looked& l = lookUp(scratch, assets, id.index, *g.sprite);
      if (const ImageInfo* img = l.info) {
        Vec2 size = spriteSize(*g.sprite, *img);
        if (g.sprite->flipX) size.x = -size.x;
        DrawItem d;
        d.image = img->index;
        d.xf = m.get() * scaleBy(size);
        d.color = g.sprite->color;
        push(scratch, sortKey(l.rank, g.sprite->order), d);
      }
    }
    if (g.particles) addParticles(*g.particles, assets, scratch);
    if (g.ui && !g.ui->image.empty()) addUi(world, assets, g, out);
  }, [](const GameObject& g) {
    if (g.sprite) {
      // Every line it spans: its names and order are compared each frame.
      const char* p = reinterpret_cast<const char*>(&*g.sprite);
      for (size_t at = 0; at < sizeof(Sprite); at += 64) __builtin_prefetch(p + at);
      __builtin_prefetch(p + sizeof(Sprite) - 1);
    }
  });
  sortInto(scratch, out.world);
}

std::vector<bool> imagesInUse(const RenderList& list, size_t count) {
  std::vector<bool> keep(count);
  auto mark = [&keep](int index) {
    if (index >= 0 && static_cast<size_t>(index) < keep.size()) keep[index] = true;
  };
  for (int index : list.sceneImages) mark(index);
  for (const auto* items : {&list.world, &list.ui})
    for (const DrawItem& item : *items) mark(item.image);
  return keep;
}

}  // namespace rt
