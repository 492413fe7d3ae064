/*
 * Turns a world's active objects into two draw lists, world items and UI items, each in drawing
 * order. Sprites and particles are gathered with sort keys, sorted, then stripped to plain draw
 * items. UI elements take a second pass over the same object list and keep its order. The camera
 * fields hold defaults unless a main camera replaces them.
 */
#include "platform/render_list.h"

#include <algorithm>

#include "platform/assets.h"
#include "platform/world.h"

namespace rt {

namespace {
struct Keyed {
  int rank, order;
  size_t seq;  // depth-first scene order of the object
  DrawItem item;
};

Affine scaleBy(Vec2 s) { return Affine{s.x, 0, 0, s.y, 0, 0}; }

Vec2 spriteSize(const Sprite& s, const ImageInfo& img) {
  // One non-zero component is enough to use the sprite's own size; only {0, 0} falls back to the
  // image's.
  if (s.size.x != 0 || s.size.y != 0) return s.size;
  return {img.width / AssetCatalog::kPixelsPerUnit, img.height / AssetCatalog::kPixelsPerUnit};
}

void addParticles(const ParticleEffect& fx, const AssetCatalog& assets, size_t seq, std::vector<Keyed>& out) {
  const ImageInfo* img = assets.image(fx.cfg.image);
  const int rank = layerRank(fx.cfg.layer);
  for (const Particle& p : fx.live) {
    // Fraction of life spent: age 1 of life 4 gives 0.25. A life of zero or less counts as fully
    // spent, which also avoids dividing by zero.
    const float k = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
    const float size = lerp(fx.cfg.sizeStart, fx.cfg.sizeEnd, k);
    DrawItem d;
    // Without an image the particle is still drawn, as a solid quad, whereas a sprite is skipped.
    d.image = img ? img->index : -1;
    d.xf = Affine::trs(p.pos, p.rot, {size, size});
    d.color = lerp(fx.cfg.colorStart, fx.cfg.colorEnd, k);
    out.push_back({rank, fx.cfg.order, seq, d});
  }
}
}  // namespace

void buildRenderList(World& world, const AssetCatalog& assets, RenderList& out) {
  out.world.clear();
  out.ui.clear();
  out.clear = Color{0, 0, 0, 1};
  out.cameraPos = {};
  out.cameraSize = Camera{}.size;
  if (Obj cam = world.mainCamera()) {
    out.cameraPos = cam.position().xy();
    if (const GameObject* g = world.get(cam.id()); g->camera) {
      out.cameraSize = g->camera->size;
      out.clear = g->camera->background;
    }
  }

  std::vector<Keyed> items;
  size_t seq = 0;
  const std::vector<Obj> objects = world.all();
  for (const Obj& o : objects) {
    ++seq;
    const GameObject* g = world.get(o.id());
    if (!world.activeInHierarchy(o.id())) continue;
    if (g->sprite && !g->sprite->image.empty()) {
      if (const ImageInfo* img = assets.image(g->sprite->image)) {
        Vec2 size = spriteSize(*g->sprite, *img);
        // A negative width mirrors the quad about its own centre, so the position is unchanged.
        if (g->sprite->flipX) size.x = -size.x;
        DrawItem d;
        d.image = img->index;
        d.xf = world.worldMatrix(o.id()) * scaleBy(size);
        d.color = g->sprite->color;
        items.push_back({layerRank(g->sprite->layer), g->sprite->order, seq, d});
      }
    }
    if (g->particles) addParticles(*g->particles, assets, seq, items);
  }
  // Particles of one object share rank, order and seq, so only a stable sort keeps them in their
  // live order.
  std::stable_sort(items.begin(), items.end(), [](const Keyed& a, const Keyed& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.order != b.order) return a.order < b.order;
    return a.seq < b.seq;
  });
  out.world.reserve(items.size());
  for (const Keyed& k : items) out.world.push_back(k.item);

  // UI: hierarchy order, design pixels with the origin at the centre and y up.
  for (const Obj& o : objects) {
    const GameObject* g = world.get(o.id());
    if (!g->ui || g->ui->image.empty() || !world.activeInHierarchy(o.id())) continue;
    const ImageInfo* img = assets.image(g->ui->image);
    if (!img) continue;
    Vec2 pos{0, 0}, scale{1, 1};
    // Climbs from the element through its parents, stopping at the first without ui. An element at
    // x 10 under a parent at 100 with scale 2 lands at 100 + 10 * 2 = 120.
    for (const GameObject* a = g; a && a->ui; a = world.get(a->parent)) {
      pos = Vec2{a->localPos.x + pos.x * a->localScale.x, a->localPos.y + pos.y * a->localScale.y};
      scale = Vec2{scale.x * a->localScale.x, scale.y * a->localScale.y};
    }
    DrawItem d;
    d.image = img->index;
    d.xf = Affine{g->ui->size.x * scale.x, 0, 0, g->ui->size.y * scale.y, pos.x, pos.y};
    d.color = g->ui->color;
    if (g->ui->button && !g->ui->button->interactable) {
      // A button that cannot be pressed is shown dimmed.
      d.color.r *= 0.6f;
      d.color.g *= 0.6f;
      d.color.b *= 0.6f;
    }
    out.ui.push_back(d);
  }
}

}  // namespace rt
