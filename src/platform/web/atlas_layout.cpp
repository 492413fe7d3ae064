/*
 * Packs images greedily onto shared pages, in falling order of height. Each image goes to the
 * first shelf with width left, searching pages in the order they were opened, else onto a new
 * shelf below, else onto a new page. Results are written by input index, so sorting doesn't
 * disturb the caller's order.
 */
#include "platform/web/atlas_layout.h"

#include <algorithm>
#include <numeric>

namespace rt {

namespace {

struct Shelf {
  int y = 0, height = 0, used = 0;  // used: width taken so far, padding included
};

// Oversized images add pages that are never opened here, so index can differ from the position in
// the open list.
struct OpenPage {
  int index = 0;
  int bottom = 0;  // first free row below the shelves
  std::vector<Shelf> shelves;
};

}  // namespace

AtlasLayout layoutAtlas(const std::vector<AtlasSize>& sizes, int pageSize, int padding) {
  AtlasLayout out;
  out.places.resize(sizes.size());
  const int room = pageSize - 2 * padding;

  // Tallest first: shelves then waste little height.
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
    return sizes[a].width > sizes[b].width;
  });

  std::vector<OpenPage> open;
  // With pageSize 100 and padding 2, a 40x30 image lands at (2, 2) and leaves used at 44; a 20x10
  // one follows at (44, 2).
  auto place = [&](size_t i) {
    const int w = sizes[i].width + padding, h = sizes[i].height + padding;
    for (OpenPage& p : open) {
      for (Shelf& s : p.shelves) {
        if (h <= s.height && s.used + w <= pageSize - padding) {
          out.places[i] = {p.index, s.used, s.y};
          s.used += w;
          return;
        }
      }
      if (p.bottom + h <= pageSize - padding) {
        p.shelves.push_back({p.bottom, h, padding + w});
        out.places[i] = {p.index, padding, p.bottom};
        p.bottom += h;
        return;
      }
    }
    // No fit check is needed: the caller has already diverted anything larger than room.
    OpenPage p;
    p.index = static_cast<int>(out.pages.size());
    out.pages.push_back({pageSize, pageSize});
    p.shelves.push_back({padding, h, padding + w});
    out.places[i] = {p.index, padding, padding};
    p.bottom = padding + h;
    open.push_back(std::move(p));
  };

  for (size_t i : order) {
    const AtlasSize& s = sizes[i];
    if (s.width <= 0 || s.height <= 0) continue;
    if (s.width > room || s.height > room) {
      out.places[i] = {static_cast<int>(out.pages.size()), 0, 0};
      out.pages.push_back({s.width, s.height});
      continue;
    }
    place(i);
  }
  return out;
}

}  // namespace rt
