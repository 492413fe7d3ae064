#include "platform/render/raster/quad.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/render/raster/image.h"
#include "platform/render/raster/pixel_ops.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define RASTER_SSE2 1
#endif
// Four pixels at a time where the processor has AVX2, chosen when the program starts.
#if RASTER_SSE2 && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define RASTER_AVX2 1
#endif

namespace rt::raster {

namespace {

bool vectorSpans = true;

// A straight-alpha colour as premultiplied channel factors out of 256.
struct Tint {
  uint32_t a, r, g, b;
  enum class Kind { None, Alpha, Full } kind;
};

Tint makeTint(Color c) {
  auto k = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256)); };
  const float a = std::clamp(c.a, 0.0f, 1.0f);
  Tint t{k(a), k(c.r * a), k(c.g * a), k(c.b * a), Tint::Kind::Full};
  if (t.r == t.a && t.g == t.a && t.b == t.a) t.kind = t.a == 256 ? Tint::Kind::None : Tint::Kind::Alpha;
  return t;
}

template <Tint::Kind K>
inline uint32_t applyTint(uint32_t p, const Tint& t) {
  if constexpr (K == Tint::Kind::None) {
    return p;
  } else if constexpr (K == Tint::Kind::Alpha) {
    return scalePixel(p, t.a);
  } else {
    return ((p >> 24) * t.a >> 8) << 24 | (((p >> 16) & 255) * t.r >> 8) << 16 |
           (((p >> 8) & 255) * t.g >> 8) << 8 | ((p & 255) * t.b >> 8);
  }
}

// Write a premultiplied pixel over the destination; `Opaque` when it is known to cover.
template <bool Opaque>
inline void put(uint32_t& d, uint32_t p) {
  if constexpr (Opaque) {
    d = p | 0xFF000000u;
  } else {
    const uint32_t a = p >> 24;
    if (a == 255) d = p;
    else if (a != 0) d = blendOver(p, d);
  }
}

#if RASTER_SSE2
// Two pixels at a time, their channels widened to 16 bits (lanes b g r a b g r a). Every step
// is the scalar one lane by lane: products stay below 65536 and are floored alike, so the
// pixels come out bit for bit the same.
inline __m128i widen(__m128i twoPixels) { return _mm_unpacklo_epi8(twoPixels, _mm_setzero_si128()); }

inline __m128i tintFactors(const Tint& t) {
  return _mm_set_epi16(static_cast<short>(t.a), static_cast<short>(t.r), static_cast<short>(t.g),
                       static_cast<short>(t.b), static_cast<short>(t.a), static_cast<short>(t.r),
                       static_cast<short>(t.g), static_cast<short>(t.b));
}

template <Tint::Kind K>
inline __m128i applyTint2(__m128i v, __m128i factors) {
  if constexpr (K == Tint::Kind::None) return v;
  else return _mm_srli_epi16(_mm_mullo_epi16(v, factors), 8);
}

// Two widened premultiplied pixels over d[0], d[1].
template <bool Opaque>
inline void put2(uint32_t* d, __m128i v) {
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  if constexpr (!Opaque) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
    const __m128i k = _mm_sub_epi16(_mm_sub_epi16(_mm_set1_epi16(256), a), _mm_srli_epi16(a, 7));
    const __m128i dst = widen(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d)));
    v = _mm_add_epi16(v, _mm_srli_epi16(_mm_mullo_epi16(dst, k), 8));
  }
  _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_or_si128(_mm_packus_epi16(v, v), alpha));
}

// Bytes 3, 7, 11 and 15 of a movemask: the alphas of four pixels.
constexpr int kAlphaBits = 0x8888;
#endif

// Pixels x (centres x + 0.5) with 0 <= v0 + dv * x < limit, as [lo, hi).
void solveSpan(double v0, double dv, double limit, double& lo, double& hi) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  if (std::abs(dv) < 1e-12) {
    const bool inside = v0 >= 0 && v0 < limit;
    lo = inside ? -kInf : kInf;
    hi = inside ? kInf : -kInf;
    return;
  }
  const double p = -v0 / dv, q = (limit - v0) / dv;
  lo = std::min(p, q);
  hi = std::max(p, q);
}

// Where a row samples is reckoned from the start of its whole span, not from where the clip
// cuts it, so a pixel gets the same value whichever rectangle it is redrawn in.
struct Row {
  int y, x0, x1;     // pixels [x0, x1) of row y
  int xa;            // the first pixel of the row's span before clipping
  double s, t;       // texel coordinates at the centre of pixel xa
};

struct Setup {
  double ga, gb, gc, gd, gtx, gty;  // pixel centre -> texel coordinates
  double w, h;
};

constexpr double kFarPixels = 1 << 20;

// Visit every row of the quad inside `clip` with its span.
template <class F>
void forEachRow(const Setup& g, const Affine& m, const PixelRect& clip, F&& f) {
  float minY = std::numeric_limits<float>::max(), maxY = std::numeric_limits<float>::lowest();
  for (Vec2 c : {Vec2{-0.5f, -0.5f}, Vec2{0.5f, -0.5f}, Vec2{0.5f, 0.5f}, Vec2{-0.5f, 0.5f}}) {
    const float y = m.apply(c).y;
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  // Clamped to the clip before the conversion: a quad may reach far past any int.
  const float lo = static_cast<float>(clip.y0), hi = static_cast<float>(clip.y1);
  const int y0 = std::max(clip.y0, static_cast<int>(std::floor(std::clamp(minY, lo, hi))));
  const int y1 = std::min(clip.y1, static_cast<int>(std::ceil(std::clamp(maxY, lo, hi))) + 1);
  for (int y = y0; y < y1; ++y) {
    const double yc = y + 0.5;
    const double s0 = g.ga * 0.5 + g.gc * yc + g.gtx, t0 = g.gb * 0.5 + g.gd * yc + g.gty;
    double slo, shi, tlo, thi;
    solveSpan(s0, g.ga, g.w, slo, shi);
    solveSpan(t0, g.gb, g.h, tlo, thi);
    const double spanLo = std::max(slo, tlo);
    const double lo = std::max(spanLo, static_cast<double>(clip.x0));
    const double hi = std::min({shi, thi, static_cast<double>(clip.x1)});
    if (!(lo < hi)) continue;
    const int x0 = static_cast<int>(std::ceil(lo)), x1 = static_cast<int>(std::ceil(hi));
    if (x0 >= x1) continue;
    // Bounded, for spans that run almost along a texel edge far off the target.
    const int xa = static_cast<int>(std::ceil(std::clamp(spanLo, -kFarPixels, kFarPixels)));
    f(Row{y, x0, x1, xa, s0 + g.ga * xa, t0 + g.gb * xa});
  }
}

// The inked columns [c0, c1) of row `row` of the image's `data` (empty for a clear row);
// false when the image does not know them.
inline bool inkedColumns(const Image& img, int row, int& c0, int& c1) {
  if (img.inked.size() != static_cast<size_t>(img.height) + 2) return false;
  const uint32_t span = img.inked[static_cast<size_t>(row)];
  c0 = static_cast<int>(span & 0xFFFFu);
  c1 = static_cast<int>(span >> 16);
  return true;
}

template <bool Opaque, Tint::Kind K>
void fillSolid(Framebuffer& fb, const Row& r, uint32_t src) {
  uint32_t* d = fb.row(r.y);
  if constexpr (Opaque) {
    std::fill(d + r.x0, d + r.x1, src | 0xFF000000u);
  } else {
    for (int x = r.x0; x < r.x1; ++x) d[x] = blendOver(src, d[x]);
  }
}

#if RASTER_AVX2
// Asked in a static initializer, which may run before the compiler's own one for these.
const bool hasAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

// Art rows are short and many, too short for the processor to see the next one coming: the
// row the next row of pixels reads is fetched while this one is drawn.
inline void prefetch(const uint32_t* p) { _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0); }

// Four widened pixels (two to a 128-bit half) tinted and put over d[0..3], as put2 does.
template <bool Opaque, Tint::Kind K>
__attribute__((target("avx2"))) inline __m256i blend4(const uint32_t* d, __m256i v, __m256i factors) {
  if constexpr (K != Tint::Kind::None) v = _mm256_srli_epi16(_mm256_mullo_epi16(v, factors), 8);
  if constexpr (!Opaque) {
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF);
    const __m256i k = _mm256_sub_epi16(_mm256_sub_epi16(_mm256_set1_epi16(256), a), _mm256_srli_epi16(a, 7));
    const __m256i dst = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d)));
    v = _mm256_add_epi16(v, _mm256_srli_epi16(_mm256_mullo_epi16(dst, k), 8));
  }
  return v;
}

// Eight texels at a time of a copied row; returns how many pixels it drew.
template <bool Opaque, Tint::Kind K>
__attribute__((target("avx2"))) int copySpanAvx2(uint32_t* d, const uint32_t* src, int count, int step,
                                                const Tint& tint, const uint32_t* next) {
  const __m256i factors = _mm256_broadcastsi128_si256(tintFactors(tint));
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i reverse = _mm256_set_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    if (next && (i & 8) == 0) prefetch(next + step * i);
    const __m256i px =
        step == 1 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i))
                  : _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src - i - 7)), reverse);
    if constexpr (!Opaque && K == Tint::Kind::None) {
      const __m256i a = _mm256_and_si256(px, alpha);
      if (_mm256_testz_si256(a, a)) continue;
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, alpha)) == -1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), px);
        continue;
      }
    }
    const __m256i lo = blend4<Opaque, K>(d + i, _mm256_cvtepu8_epi16(_mm256_castsi256_si128(px)), factors);
    const __m256i hi = blend4<Opaque, K>(d + i + 4, _mm256_cvtepu8_epi16(_mm256_extracti128_si256(px, 1)), factors);
    // Packing interleaves the halves: pixels 0-1, 4-5, 2-3, 6-7.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(lo, hi), _MM_SHUFFLE(3, 1, 2, 0));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_or_si256(packed, alpha));
  }
  return i;
}
#endif

template <bool Opaque, Tint::Kind K>
void blendSpan(uint32_t* d, const uint32_t* src, int count, int step, const Tint& tint,
               const uint32_t* next = nullptr);

// Texel for texel: `step` is +1 or -1 along the row.
template <bool Opaque, Tint::Kind K>
void copyRow(Framebuffer& fb, const Row& r, const Image& img, int step, const Tint& tint) {
  const int ty = std::clamp(static_cast<int>(std::floor(r.t)), -1, img.height);
  // Pixel x shows texel ta + step * (x - xa). Rounding may put an end a texel outside the
  // art; the border holds one texel each side, and pixels beyond it are left alone.
  const int ta = static_cast<int>(std::floor(r.s));
  int x0 = r.x0, x1 = r.x1;
  if (step == 1) {
    x0 = std::max(x0, r.xa - 1 - ta);
    x1 = std::min(x1, r.xa + img.width - ta + 1);
  } else {
    x0 = std::max(x0, r.xa + ta - img.width);
    x1 = std::min(x1, r.xa + ta + 2);
  }
  // Clear texels change nothing: only the row's inked columns [c0, c1) of `data` are put down
  // (pixel x shows column ta + step * (x - xa) + 1).
  if (int c0, c1; inkedColumns(img, ty + 1, c0, c1)) {
    if (step == 1) {
      x0 = std::max(x0, r.xa + c0 - 1 - ta);
      x1 = std::min(x1, r.xa + c1 - 1 - ta);
    } else {
      x0 = std::max(x0, r.xa + ta + 2 - c1);
      x1 = std::min(x1, r.xa + ta + 2 - c0);
    }
  }
  if (x0 >= x1) return;
  const uint32_t* src = img.at(ta + step * (x0 - r.xa), ty);
  // The next art row is read by the next row of pixels.
  blendSpan<Opaque, K>(fb.row(r.y) + x0, src, x1 - x0, step, tint, ty < img.height ? src + img.stride() : nullptr);
}

// `count` pixels of src (premultiplied, walked by `step`) tinted and put over d. `next`, when
// given, is where the next row's copy will read: fetched ahead.
template <bool Opaque, Tint::Kind K>
void blendSpan(uint32_t* d, const uint32_t* src, int count, int step, const Tint& tint,
               [[maybe_unused]] const uint32_t* next) {
  if constexpr (Opaque && K == Tint::Kind::None) {
    if (step == 1) {
      std::memcpy(d, src, static_cast<size_t>(count) * 4);
      return;
    }
  }
  int i = 0;
#if RASTER_SSE2
  if (vectorSpans) {
#if RASTER_AVX2
    if (hasAvx2) i = copySpanAvx2<Opaque, K>(d, src, count, step, tint, next);
#endif
    const __m128i factors = tintFactors(tint);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
      const __m128i px = step == 1 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i))
                                   : _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src - i - 3)),
                                                       _MM_SHUFFLE(0, 1, 2, 3));
      if constexpr (!Opaque && K == Tint::Kind::None) {
        // Most of a sprite is either solid or clear.
        const __m128i a = _mm_and_si128(px, alpha);
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(a, alpha)) & kAlphaBits) == kAlphaBits) {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), px);
          continue;
        }
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_setzero_si128())) & kAlphaBits) == kAlphaBits) continue;
      }
      put2<Opaque>(d + i, applyTint2<K>(widen(px), factors));
      put2<Opaque>(d + i + 2, applyTint2<K>(widen(_mm_srli_si128(px, 8)), factors));
    }
  }
#endif
  for (src += step * i; i < count; ++i, src += step) put<Opaque>(d[i], applyTint<K>(*src, tint));
}

#if RASTER_SSE2
// Wrapping on purpose: past the span's end a position may leave int range, unused there.
inline int32_t advance(int32_t v, int32_t step, uint32_t times) {
  return static_cast<int32_t>(static_cast<uint32_t>(v) + times * static_cast<uint32_t>(step));
}
#endif

#if RASTER_AVX2
// The alphas of four widened pixels in a movemask: bytes 6-7 of every eight.
constexpr int kSolidBits = static_cast<int>(0xC0C0C0C0u);

__attribute__((target("avx2"))) inline __m256i join(__m128i lo, __m128i hi) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// Texels q[0] and q[0] + 1 of four pixels, each pair of pixels as one 128-bit half lays them.
__attribute__((target("avx2"))) inline __m256i texelPairs(const uint32_t* const q[4], int offset) {
  auto pair = [](const uint32_t* a, const uint32_t* b) {
    return _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
  };
  return join(pair(q[0] + offset, q[1] + offset), pair(q[2] + offset, q[3] + offset));
}

// The two-pixel span below on each 128-bit half: pixels x, x + 1 in the low half, x + 2, x + 3
// in the high one. Returns where it stopped; s and t follow.
template <bool Opaque, Tint::Kind K>
__attribute__((target("avx2"))) int sampleSpanAvx2(uint32_t* d, int x, int x1, int32_t& s, int32_t& t, int32_t ds,
                                                  int32_t dt, const uint32_t* base, int stride, int width,
                                                  const Tint& tint, const uint32_t* ahead) {
  const __m256i factors = _mm256_broadcastsi128_si256(tintFactors(tint));
  const __m256i k256 = _mm256_set1_epi16(256), low = _mm256_set1_epi32(255), zero = _mm256_setzero_si256();
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  __m256i st = _mm256_set_epi32(advance(t, dt, 3), advance(t, dt, 2), advance(s, ds, 3), advance(s, ds, 2),
                                advance(t, dt, 1), t, advance(s, ds, 1), s);
  const __m256i step4 = _mm256_set_epi32(advance(0, dt, 4), advance(0, dt, 4), advance(0, ds, 4), advance(0, ds, 4),
                                         advance(0, dt, 4), advance(0, dt, 4), advance(0, ds, 4), advance(0, ds, 4));
  // An unturned span at most 2 texels a pixel, either way along the row, reads four pixels'
  // texels from eight in a row, from the leftmost pixel's on; near the row's end (the border
  // included) it gathers them one by one.
  const bool alongRow = dt == 0 && ds >= -0x20000 && ds <= 0x20000;
  const int lastRun = width - 7;
  const uint32_t* rowTop = base + (t >> 16) * stride;
  const __m256i nextTexel = _mm256_set_epi32(1, 1, 0, 0, 1, 1, 0, 0);
  for (const int x0 = x; x + 4 <= x1; x += 4) {
    if (ahead && ((x - x0) & 4) == 0) prefetch(ahead + (s >> 16));
    __m256i tp, bp;
    if (const int ix0 = (ds > 0 ? s : advance(s, ds, 3)) >> 16; alongRow && ix0 <= lastRun) {
      // The four pixels' texels lie within eight of one art row: two loads and a shuffle.
      const __m256i rel = _mm256_sub_epi32(_mm256_srai_epi32(st, 16), _mm256_set1_epi32(ix0));
      const __m256i pick = _mm256_add_epi32(_mm256_shuffle_epi32(rel, _MM_SHUFFLE(1, 0, 1, 0)), nextTexel);
      tp = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rowTop + ix0)), pick);
      bp = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rowTop + stride + ix0)),
                                       pick);
    } else {
      const uint32_t* q[4];
      for (uint32_t k = 0; k < 4; ++k) q[k] = base + (advance(t, dt, k) >> 16) * stride + (advance(s, ds, k) >> 16);
      tp = texelPairs(q, 0);
      bp = texelPairs(q, stride);
    }
    const __m256i f = _mm256_and_si256(_mm256_srli_epi32(st, 8), low);
    const __m256i wx = _mm256_shufflelo_epi16(f, _MM_SHUFFLE(2, 2, 0, 0));
    const __m256i wy = _mm256_shufflehi_epi16(f, _MM_SHUFFLE(2, 2, 0, 0));
    const __m256i fx = _mm256_unpacklo_epi32(wx, wx), fy = _mm256_unpackhi_epi32(wy, wy);
    const __m256i gx = _mm256_sub_epi16(k256, fx), gy = _mm256_sub_epi16(k256, fy);
    if constexpr (!Opaque) {
      // Around a sprite most texels are clear, and clear texels leave what lies beneath.
      const __m256i any = _mm256_and_si256(_mm256_or_si256(tp, bp), alpha);
      if (_mm256_testz_si256(any, any)) {
        st = _mm256_add_epi32(st, step4);
        s = advance(s, ds, 4);
        t = advance(t, dt, 4);
        continue;
      }
    }
    const __m256i top = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(tp, zero), gx),
                                                           _mm256_mullo_epi16(_mm256_unpackhi_epi8(tp, zero), fx)), 8);
    const __m256i bottom = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(bp, zero), gx),
                                                              _mm256_mullo_epi16(_mm256_unpackhi_epi8(bp, zero), fx)), 8);
    __m256i v = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(top, gy), _mm256_mullo_epi16(bottom, fy)), 8);
    if constexpr (K != Tint::Kind::None) v = _mm256_srli_epi16(_mm256_mullo_epi16(v, factors), 8);
    // Inside a sprite the four are often solid: nothing beneath shows, so it is not read.
    const bool solid = !Opaque && K == Tint::Kind::None &&
                       (_mm256_movemask_epi8(_mm256_cmpeq_epi16(v, _mm256_set1_epi16(255))) & kSolidBits) == kSolidBits;
    if (!Opaque && !solid) {
      const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF);
      const __m256i k = _mm256_sub_epi16(_mm256_sub_epi16(k256, a), _mm256_srli_epi16(a, 7));
      const __m256i dst = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x)));
      v = _mm256_add_epi16(v, _mm256_srli_epi16(_mm256_mullo_epi16(dst, k), 8));
    }
    const __m256i packed = _mm256_or_si256(_mm256_packus_epi16(v, v), alpha);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                     _mm256_castsi256_si128(_mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0))));
    st = _mm256_add_epi32(st, step4);
    s = advance(s, ds, 4);
    t = advance(t, dt, 4);
  }
  return x;
}
#endif

// Floor and ceiling of a / b for b > 0.
inline int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); }
inline int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

// Where a sampled row starts: pixels [x0, x1), the first at texel position s, t (16.16,
// shifted to texel centres), each next one ds, dt on.
struct SampledSpan {
  int x0, x1;
  int32_t s, t, ds, dt;
};

bool sampledSpan(const Row& r, const Image& img, const Setup& g, SampledSpan& out) {
  constexpr double kOne = 65536;
  // Sample positions are texel centres: shift by half a texel, then 16.16 fixed point.
  const int32_t ds = static_cast<int32_t>(std::lround(g.ga * kOne));
  const int32_t dt = static_cast<int32_t>(std::lround(g.gb * kOne));
  const int64_t sa = std::llround((r.s - 0.5) * kOne), ta = std::llround((r.t - 0.5) * kOne);
  int x0 = r.x0, x1 = r.x1;
  // Keep both ends (and so, the span being straight, every pixel) on texels or the border.
  const int64_t sMin = -65536, sMax = int64_t{img.width} * 65536 - 1;
  const int64_t tMin = -65536, tMax = int64_t{img.height} * 65536 - 1;
  auto inside = [&](int x) {
    const int64_t ss = sa + int64_t{ds} * (x - r.xa), tt = ta + int64_t{dt} * (x - r.xa);
    return ss >= sMin && ss <= sMax && tt >= tMin && tt <= tMax;
  };
  while (x0 < x1 && !inside(x0)) ++x0;
  while (x1 > x0 && !inside(x1 - 1)) --x1;
  if (x0 >= x1) return false;
  // Along an art row (t the same all the way), a pixel mixes columns ix + 1 and ix + 2 of rows
  // iy + 1 and iy + 2 of `data`; where all four are clear it mixes to nothing and changes
  // nothing. Only pixels with ix in [c0 - 2, c1 - 2] of the two rows' inked columns are kept.
  if (int c0a, c1a, c0b, c1b; dt == 0 && inkedColumns(img, static_cast<int>(ta >> 16) + 1, c0a, c1a) &&
                              inkedColumns(img, static_cast<int>(ta >> 16) + 2, c0b, c1b)) {
    const bool clearA = c0a == c1a, clearB = c0b == c1b;
    if (clearA && clearB) return false;
    const int c0 = clearA ? c0b : clearB ? c0a : std::min(c0a, c0b);
    const int c1 = clearA ? c1b : clearB ? c1a : std::max(c1a, c1b);
    const int64_t lo = int64_t{c0 - 2} * 65536, hi = int64_t{c1 - 2} * 65536 + 65535;
    const int64_t s0 = sa + int64_t{ds} * (x0 - r.xa);
    int64_t a = x0, b = x1;
    if (ds > 0) {
      a = std::max(a, x0 + ceilDiv(lo - s0, ds));
      b = std::min(b, x0 + floorDiv(hi - s0, ds) + 1);
    } else if (ds < 0) {
      a = std::max(a, x0 + ceilDiv(s0 - hi, -int64_t{ds}));
      b = std::min(b, x0 + floorDiv(s0 - lo, -int64_t{ds}) + 1);
    } else if (s0 < lo || s0 > hi) {
      return false;
    }
    if (a >= b) return false;
    x0 = static_cast<int>(a);
    x1 = static_cast<int>(b);
  }
  out = {x0, x1, static_cast<int32_t>(sa + int64_t{ds} * (x0 - r.xa)),
         static_cast<int32_t>(ta + int64_t{dt} * (x0 - r.xa)), ds, dt};
  return true;
}

// Texel position (16.16, at texel centres) -> the bilinear mix of the four texels round it.
inline uint32_t bilinear(const uint32_t* base, int stride, int32_t s, int32_t t) {
  const int ix = s >> 16, iy = t >> 16;  // arithmetic shift: floor, also for -1
  const uint32_t fx = (static_cast<uint32_t>(s) >> 8) & 255, fy = (static_cast<uint32_t>(t) >> 8) & 255;
  const uint32_t* p = base + iy * stride + ix;
  const uint32_t top = lerpPixel(p[0], p[1], fx), bottom = lerpPixel(p[stride], p[stride + 1], fx);
  return lerpPixel(top, bottom, fy);
}

template <bool Opaque, Tint::Kind K>
void sampleRow(Framebuffer& fb, const Row& r, const Image& img, const Setup& g, const Tint& tint) {
  SampledSpan span;
  if (!sampledSpan(r, img, g, span)) return;
  const int x0 = span.x0, x1 = span.x1;
  const int32_t ds = span.ds, dt = span.dt;
  int32_t s = span.s, t = span.t;
  uint32_t* d = fb.row(r.y);
  const int stride = img.stride();
  const uint32_t* base = img.at(0, 0);
  int x = x0;
#if RASTER_SSE2
  if (vectorSpans) {
#if RASTER_AVX2
    if (hasAvx2) {
      // Along an art row, the next row of pixels reads the art row below the two read here.
      const uint32_t* ahead = dt == 0 ? img.at(0, std::min((t >> 16) + 2, img.height)) : nullptr;
      x = sampleSpanAvx2<Opaque, K>(d, x, x1, s, t, ds, dt, base, stride, img.width, tint, ahead);
    }
#endif
    const __m128i factors = tintFactors(tint);
    const __m128i k256 = _mm_set1_epi16(256), low = _mm_set1_epi32(255);
    // Lanes: s and t of this pixel and the next.
    __m128i st = _mm_set_epi32(advance(t, dt, 1), t, advance(s, ds, 1), s);
    const __m128i step2 = _mm_set_epi32(advance(0, dt, 2), advance(0, dt, 2), advance(0, ds, 2), advance(0, ds, 2));
    for (; x + 2 <= x1; x += 2) {
      const int s1 = advance(s, ds, 1), t1 = advance(t, dt, 1);
      const uint32_t* p0 = base + (t >> 16) * stride + (s >> 16);
      const uint32_t* p1 = base + (t1 >> 16) * stride + (s1 >> 16);
      // fx0 fx1 fy0 fy1, then each spread over its pixel's four lanes.
      const __m128i f = _mm_and_si128(_mm_srli_epi32(st, 8), low);
      const __m128i wx = _mm_shufflelo_epi16(f, _MM_SHUFFLE(2, 2, 0, 0));
      const __m128i wy = _mm_shufflehi_epi16(f, _MM_SHUFFLE(2, 2, 0, 0));
      const __m128i fx = _mm_unpacklo_epi32(wx, wx), fy = _mm_unpackhi_epi32(wy, wy);
      const __m128i gx = _mm_sub_epi16(k256, fx), gy = _mm_sub_epi16(k256, fy);
      auto across = [&](const uint32_t* q0, const uint32_t* q1) {
        // Left texels of both pixels in one half, right texels in the other.
        const __m128i pair = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q0)),
                                                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q1)));
        const __m128i left = _mm_unpacklo_epi8(pair, _mm_setzero_si128());
        const __m128i right = _mm_unpackhi_epi8(pair, _mm_setzero_si128());
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, gx), _mm_mullo_epi16(right, fx)), 8);
      };
      const __m128i top = across(p0, p1), bottom = across(p0 + stride, p1 + stride);
      const __m128i v = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, gy), _mm_mullo_epi16(bottom, fy)), 8);
      put2<Opaque>(d + x, applyTint2<K>(v, factors));
      st = _mm_add_epi32(st, step2);
      s = advance(s, ds, 2);
      t = advance(t, dt, 2);
    }
  }
#endif
  for (; x < x1; ++x, s += ds, t += dt) put<Opaque>(d[x], applyTint<K>(bilinear(base, stride, s, t), tint));
}

// Unturned at the art's own size (to half a texel over its whole width): texels are copied.
bool straight(const Setup& g) {
  return g.gb == 0 && g.gc == 0 && std::abs(std::abs(g.ga) - 1) * g.w < 0.5 &&
         std::abs(std::abs(g.gd) - 1) * g.h < 0.5;
}

template <Tint::Kind K>
void drawRows(Framebuffer& fb, const PixelRect& clip, const Image* img, const Affine& m,
              const Setup& g, const Tint& tint) {
  const bool covers = tint.a == 256 && (!img || img->opaque);
  if (!img) {
    const uint32_t src = applyTint<K>(0xFFFFFFFFu, tint);
    forEachRow(g, m, clip, [&](const Row& r) {
      covers ? fillSolid<true, K>(fb, r, src) : fillSolid<false, K>(fb, r, src);
    });
    return;
  }
  if (straight(g)) {
    const int step = g.ga > 0 ? 1 : -1;
    forEachRow(g, m, clip, [&](const Row& r) {
      covers ? copyRow<true, K>(fb, r, *img, step, tint) : copyRow<false, K>(fb, r, *img, step, tint);
    });
    return;
  }
  forEachRow(g, m, clip, [&](const Row& r) {
    covers ? sampleRow<true, K>(fb, r, *img, g, tint) : sampleRow<false, K>(fb, r, *img, g, tint);
  });
}

// Pixel centre -> texel coordinates of the quad; false for a quad that draws nothing (thinner
// than a pixel, degenerate, or not finite).
bool makeSetup(const Image* img, const Affine& m, Setup& g) {
  const double det = static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c;
  if (!(std::abs(det) > 1e-12)) return false;  // degenerate, or not a number
  // Pixel -> unit quad, then unit quad -> texels (top row of the art at y = +0.5).
  const double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
  const double itx = -(ia * m.tx + ic * m.ty), ity = -(ib * m.tx + id * m.ty);
  const double w = img ? img->width : 1, h = img ? img->height : 1;
  g = Setup{w * ia, -h * ib, w * ic, -h * id, w * itx + w / 2, -h * ity + h / 2, w, h};
  // Texel steps beyond 16.16 fixed point belong to a quad far thinner than a pixel, or to a
  // transform that is not finite: nothing to draw.
  constexpr double kMaxStep = 16384;
  for (double v : {g.ga, g.gb, g.gc, g.gd})
    if (!(std::abs(v) < kMaxStep)) return false;
  return std::isfinite(g.gtx) && std::isfinite(g.gty);
}

}  // namespace

void useVectorSpans(bool on) { vectorSpans = on; }

bool coversRect(const PixelRect& rect, const Image* img, const Affine& m, Color color) {
  if (rect.empty() || makeTint(color).a != 256 || (img && !img->opaque)) return false;
  Setup g;
  if (!makeSetup(img, m, g)) return false;
  // Solid fills and copies write every pixel whose centre is inside, and nothing else decides.
  // Sampled rows trim in fixed point only what lies half a texel outside, and drift from the
  // span's start by a texel step's rounding a pixel: unturned spans short enough to keep that
  // far below half a texel count too.
  if (img && !straight(g) && (g.gb != 0 || g.gc != 0 || !(g.w < std::abs(g.ga) * 16384))) return false;
  // The quad is convex, so the four outermost pixel centres inside (with a little room for
  // rounding) put every centre of the rectangle inside.
  constexpr double kRoom = 1e-3;
  for (double x : {rect.x0 + 0.5, rect.x1 - 0.5})
    for (double y : {rect.y0 + 0.5, rect.y1 - 0.5}) {
      const double s = g.ga * x + g.gc * y + g.gtx, t = g.gb * x + g.gd * y + g.gty;
      if (!(s >= kRoom && s <= g.w - kRoom && t >= kRoom && t <= g.h - kRoom)) return false;
    }
  return true;
}

bool samplesArt(const Image* img, const Affine& m) {
  Setup g;
  return img && makeSetup(img, m, g) && !straight(g);
}

void sampleQuad(const Image& img, const Affine& m, const PixelRect& clip, SampledQuad& out) {
  out.clip = clip;
  out.opaqueArt = img.opaque;
  out.spans.clear();
  out.pixels.clear();
  out.y0 = clip.y0;
  Setup g;
  if (clip.empty() || !makeSetup(&img, m, g)) return;
  const int stride = img.stride();
  const uint32_t* base = img.at(0, 0);
  forEachRow(g, m, clip, [&](const Row& r) {
    SampledSpan span;
    if (!sampledSpan(r, img, g, span)) return;
    if (out.spans.empty()) out.y0 = r.y;
    out.spans.resize(static_cast<size_t>(r.y - out.y0), SampledQuad::Span{0, 0, out.pixels.size()});
    out.spans.push_back({span.x0, span.x1, out.pixels.size()});
    int32_t s = span.s, t = span.t;
    for (int x = span.x0; x < span.x1; ++x, s += span.ds, t += span.dt) out.pixels.push_back(bilinear(base, stride, s, t));
  });
}

namespace {

template <Tint::Kind K>
void drawSampledRows(Framebuffer& fb, const PixelRect& c, const SampledQuad& q, const Tint& tint) {
  const bool covers = tint.a == 256 && q.opaqueArt;
  const int y1 = std::min(c.y1, q.y0 + static_cast<int>(q.spans.size()));
  for (int y = std::max(c.y0, q.y0); y < y1; ++y) {
    const SampledQuad::Span& span = q.spans[static_cast<size_t>(y - q.y0)];
    const int x0 = std::max(span.x0, c.x0), x1 = std::min(span.x1, c.x1);
    if (x0 >= x1) continue;
    uint32_t* d = fb.row(y) + x0;
    const uint32_t* src = q.pixels.data() + span.at + (x0 - span.x0);
    covers ? blendSpan<true, K>(d, src, x1 - x0, 1, tint) : blendSpan<false, K>(d, src, x1 - x0, 1, tint);
  }
}

}  // namespace

void drawSampled(Framebuffer& fb, const PixelRect& clip, const SampledQuad& q, Color color) {
  const PixelRect c{std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, fb.width),
                    std::min(clip.y1, fb.height)};
  if (c.empty()) return;
  const Tint tint = makeTint(color);
  if (tint.a == 0) return;
  switch (tint.kind) {
    case Tint::Kind::None: drawSampledRows<Tint::Kind::None>(fb, c, q, tint); break;
    case Tint::Kind::Alpha: drawSampledRows<Tint::Kind::Alpha>(fb, c, q, tint); break;
    case Tint::Kind::Full: drawSampledRows<Tint::Kind::Full>(fb, c, q, tint); break;
  }
}

void drawQuad(Framebuffer& fb, const PixelRect& clip, const Image* img, const Affine& m, Color color) {
  const PixelRect c{std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, fb.width),
                    std::min(clip.y1, fb.height)};
  if (c.empty()) return;
  const Tint tint = makeTint(color);
  if (tint.a == 0) return;
  Setup g;
  if (!makeSetup(img, m, g)) return;
  switch (tint.kind) {
    case Tint::Kind::None: drawRows<Tint::Kind::None>(fb, c, img, m, g, tint); break;
    case Tint::Kind::Alpha: drawRows<Tint::Kind::Alpha>(fb, c, img, m, g, tint); break;
    case Tint::Kind::Full: drawRows<Tint::Kind::Full>(fb, c, img, m, g, tint); break;
  }
}

}  // namespace rt::raster
