#include "platform/render/raster/sample_cache.h"

#include <algorithm>
#include <cstring>

#include "platform/render/raster/image.h"

namespace rt::raster {

bool SampleCache::Key::operator==(const Key& o) const {
  // Bytewise: the same bits sample the same pixels.
  return image == o.image && std::memcmp(&toPixels, &o.toPixels, sizeof toPixels) == 0;
}

void SampleCache::begin(const PixelRect& view) {
  if (view.x0 != view_.x0 || view.y0 != view_.y0 || view.x1 != view_.x1 || view.y1 != view_.y1) {
    clear();
    view_ = view;
  }
  ++drawing_;
  seenBefore_.swap(seen_);
  seen_.clear();
  for (size_t k = 0; k < entries_.size();) {
    if (drawing_ - entries_[k].used > kKeepDrawings) {
      pixels_ -= entries_[k].quad->pixels.size();
      entries_[k] = std::move(entries_.back());
      entries_.pop_back();
    } else {
      ++k;
    }
  }
}

const SampledQuad* SampleCache::find(const Image& image, const Affine& toPixels, const PixelRect& bounds) {
  const Key key{&image, toPixels};
  for (Entry& e : entries_)
    if (e.key == key) {
      e.used = drawing_;
      return e.quad.get();
    }
  // Sampled in two drawings running, it is likely to stay; otherwise (or while there is no
  // room for it) it is a candidate for the next drawing.
  const bool again = std::find(seenBefore_.begin(), seenBefore_.end(), key) != seenBefore_.end();
  // The quad's samples lie inside its bounds.
  const PixelRect clip{std::max(bounds.x0, view_.x0), std::max(bounds.y0, view_.y0), std::min(bounds.x1, view_.x1),
                       std::min(bounds.y1, view_.y1)};
  if (clip.empty()) return nullptr;
  const size_t estimate = static_cast<size_t>(clip.x1 - clip.x0) * static_cast<size_t>(clip.y1 - clip.y0);
  if (!again || !makeRoom(estimate)) {
    if (std::find(seen_.begin(), seen_.end(), key) == seen_.end()) seen_.push_back(key);
    return nullptr;
  }
  auto quad = std::make_unique<SampledQuad>();
  sampleQuad(image, toPixels, view_, *quad);
  quad->pixels.shrink_to_fit();
  pixels_ += quad->pixels.size();
  entries_.push_back({key, drawing_, std::move(quad)});
  return entries_.back().quad.get();
}

// Lets go of the quads used longest ago (none this drawing has handed out) until `pixels`
// more fit.
bool SampleCache::makeRoom(size_t pixels) {
  if (pixels > kMaxPixels) return false;
  while (pixels_ + pixels > kMaxPixels) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.used < b.used; });
    if (oldest == entries_.end() || oldest->used == drawing_) return false;
    pixels_ -= oldest->quad->pixels.size();
    *oldest = std::move(entries_.back());
    entries_.pop_back();
  }
  return true;
}

void SampleCache::clear() {
  entries_.clear();
  seen_.clear();
  seenBefore_.clear();
  pixels_ = 0;
}

}  // namespace rt::raster
