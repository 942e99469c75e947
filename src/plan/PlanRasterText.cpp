// Texts from a cache of rendered characters: each glyph blended straight
// into the pixels, eight at a time, where the processor has AVX2 or
// AVX-512; else the glyphs of a text put together into one coverage mask
// and blended into the pixels, four at a time where the processor can.
#include "plan/PlanRaster.h"
#include "plan/PlanRasterInternals.h"
#include "platform/Vector_Paths.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstring>
#if BROLVEX_SSE2
#include <emmintrin.h>
#endif
#if BROLVEX_X86_EXTENSIONS
#include <immintrin.h>
#endif

namespace brolvex {
namespace raster {
namespace {

// The glyphs of the last few fonts used.
constexpr std::size_t CachedFonts = 9;

std::vector<Glyph_Cache>& Caches() {
  static std::vector<Glyph_Cache> caches;
  return caches;
}

}  // namespace

bool Cache_Would_Put_Out(const QFont& font) {
  const std::vector<Glyph_Cache>& caches = Caches();
  if (caches.size() < CachedFonts) return false;
  for (const Glyph_Cache& c : caches)
    if (c.font.isCopyOf(font) || c.font == font) return false;
  return true;
}

Glyph_Cache& Cache_For(const QFont& font) {
  std::vector<Glyph_Cache>& caches = Caches();
  // The painter's font is handed in text after text: a copy of the one the
  // cache keeps is that font without comparing.
  for (Glyph_Cache& c : caches)
    if (c.font.isCopyOf(font)) return c;
  for (Glyph_Cache& c : caches)
    if (c.font == font) {
      // The font handed in from here on is likely this one again.
      c.font = font;
      return c;
    }
  if (caches.size() >= CachedFonts) caches.erase(caches.begin());
  Glyph_Cache c;
  c.font = font;
  const QFontMetricsF fm(font);
  c.ascent = fm.ascent();
  c.cell_height = int(std::ceil(fm.height())) + 2;
  c.ink_top = c.cell_height;
  caches.push_back(std::move(c));
  return caches.back();
}

namespace {

Glyph Render_Glyph(const Glyph_Cache& cache, char16_t ch) {
  const QFontMetricsF fm(cache.font);
  const QString s(QChar{ch});
  Glyph g;
  g.advance = fm.horizontalAdvance(s);
  const QRectF box = fm.boundingRect(s);
  const int lead = int(std::ceil(std::max<Double>(0, -box.left()))) + 1;
  const int w = int(std::ceil(std::max(box.right(), g.advance))) + lead + 2;
  QImage img(std::max(w, 1), cache.cell_height, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    p.setFont(cache.font);
    p.setPen(Qt::white);
    p.drawText(QPointF(lead, cache.ascent), s);
  }
  const QImage a = img.convertToFormat(QImage::Format_Alpha8);
  int x0 = a.width(), x1 = -1, y0 = a.height(), y1 = -1;
  for (int y = 0; y < a.height(); ++y) {
    const uchar* line = a.constScanLine(y);
    for (int x = 0; x < a.width(); ++x) {
      if (!line[x]) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 >= x0) {
    g.w = x1 - x0 + 1;
    g.h = y1 - y0 + 1;
    g.dx = x0 - lead;
    g.dy = y0;
    g.stride = (g.w + 15) / 16 * 16;
    g.alpha.assign(std::size_t(g.stride) * g.h, 0);
    for (int y = 0; y < g.h; ++y)
      std::copy_n(a.constScanLine(y0 + y) + x0, g.w, g.alpha.data() + std::size_t(y) * g.stride);
    g.eights = (g.w + 7) / 8;
    g.quads.assign(std::size_t(g.h) * g.eights * 32, 0);
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x)
        std::fill_n(g.quads.data() + (std::size_t(y) * g.eights + std::size_t(x / 8)) * 32 + (x % 8) * 4, 4,
                    g.alpha[std::size_t(y) * g.stride + x]);
    g.weights.assign(std::size_t(g.h) * g.eights * 2, Weight_Run{});
    for (int e = 0; e < g.eights; ++e)
      for (int y = 0; y < g.h; ++y)
        for (int half = 0; half < 2; ++half) {   // columns 0 1 4 5, then 2 3 6 7
          Weight_Run& run = g.weights[(std::size_t(e) * g.h + std::size_t(y)) * 2 + std::size_t(half)];
          for (int k = 0; k < 16; ++k) {
            const int x = e * 8 + k / 8 * 4 + half * 2 + k % 8 / 4;
            const int a = x < g.w ? g.alpha[std::size_t(y) * g.stride + std::size_t(x)] : 0;
            const int colour = k % 4 == 3 ? (a != 0 ? 255 : 0) : a;
            run.pair[k][0] = uchar(255 - colour);
            run.pair[k][1] = uchar(colour);
          }
        }
  }
  return g;
}

// A glyph rendered into the cache widens the rows its ink takes.
const Glyph& Add_Ink_Rows(Glyph_Cache& cache, const Glyph& g) {
  if (g.w > 0) {
    cache.ink_top = std::min(cache.ink_top, g.dy);
    cache.ink_bottom = std::max(cache.ink_bottom, g.dy + g.h);
  }
  return g;
}

[[gnu::noinline]] const Glyph& Glyph_Of(Glyph_Cache& cache, char16_t ch) {
  if (ch < 128) {
    if (!cache.ascii[ch].made) {
      cache.ascii[ch] = Render_Glyph(cache, ch);
      cache.ascii[ch].made = true;
      Add_Ink_Rows(cache, cache.ascii[ch]);
    }
    return cache.ascii[ch];
  }
  auto it = cache.glyphs.find(ch);
  if (it != cache.glyphs.end()) return it->second;
  return Add_Ink_Rows(cache, cache.glyphs.emplace(ch, Render_Glyph(cache, ch)).first->second);
}

// (src a + dst (255 - a)) / 255 rounded, per channel, opaque. Red and blue
// are blended together in the two halves of one word; (t + (t >> 8)) >> 8
// with t = v + 128 is v / 255 rounded for every v up to 255 x 255.
inline QRgb Blend(QRgb dst, QRgb src, int a) {
  const quint32 ia = 255 - a;
  quint32 rb = (src & 0xFF00FFu) * quint32(a) + (dst & 0xFF00FFu) * ia + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  quint32 g = ((src >> 8) & 0xFFu) * quint32(a) + ((dst >> 8) & 0xFFu) * ia + 0x80u;
  g = (g + (g >> 8)) >> 8;
  return 0xFF000000u | rb | (g << 8);
}

#if defined(BROLVEX_RASTER_AVX2)
const bool HaveAvx2 = Processor_Has_Avx2();
const bool HaveAvx512 = HaveAvx2 && __builtin_cpu_supports("avx512bw");
const bool HaveAvx512Vl = HaveAvx512 && __builtin_cpu_supports("avx512vl");

// (src a + d (255 - a)) / 255 rounded in 16-bit lanes, as in Blend(): with
// t = v + 128, (t 257) >> 16 is the same as (t + (t >> 8)) >> 8 for every v
// up to 255 x 255.
[[gnu::target("avx2")]] inline __m256i Mix_Avx2(__m256i src, __m256i d16, __m256i a16) {
  const __m256i c255 = _mm256_set1_epi16(255), c128 = _mm256_set1_epi16(128);
  __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(src, a16), _mm256_mullo_epi16(d16, _mm256_sub_epi16(c255, a16)));
  return _mm256_mulhi_epu16(_mm256_add_epi16(v, c128), _mm256_set1_epi16(257));
}

// GCC's own headers leave a lane "undefined" on purpose in the conversions
// (clang has no such warning to quiet).
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
[[gnu::target("avx512bw")]] inline __m512i Mix_Avx512(__m512i src, __m512i d16, __m512i a16) {
  const __m512i c255 = _mm512_set1_epi16(255), c128 = _mm512_set1_epi16(128);
  __m512i v = _mm512_add_epi16(_mm512_mullo_epi16(src, a16), _mm512_mullo_epi16(d16, _mm512_sub_epi16(c255, a16)));
  return _mm512_mulhi_epu16(_mm512_add_epi16(v, c128), _mm512_set1_epi16(257));
}

// The same sixteen pixels at a time; returns how many it did.
[[gnu::target("avx512bw")]] int Blend_Run_Avx512(QRgb* row, const uchar* alpha, int n, QRgb colour) {
  const __m512i opaque = _mm512_set1_epi32(int(0xFF000000u));
  const __m512i src = _mm512_cvtepu8_epi16(_mm256_set1_epi32(int(colour)));
  // In each 128-bit quarter, its four pixels' coverage into their bytes.
  const __m512i spread = _mm512_set_epi8(15, 15, 15, 15, 14, 14, 14, 14, 13, 13, 13, 13, 12, 12, 12, 12,
                                         11, 11, 11, 11, 10, 10, 10, 10, 9, 9, 9, 9, 8, 8, 8, 8,
                                         7, 7, 7, 7, 6, 6, 6, 6, 5, 5, 5, 5, 4, 4, 4, 4,
                                         3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0);
  const __m512i order = _mm512_set_epi64(7, 5, 3, 1, 6, 4, 2, 0);
  int k = 0;
  for (; k + 16 <= n; k += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + k));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_setzero_si128())) == 0xFFFF) continue;
    const __m512i a32 = _mm512_shuffle_epi8(_mm512_broadcast_i32x4(a), spread);
    const __m512i d = _mm512_loadu_si512(row + k);
    const __m512i lo = Mix_Avx512(src, _mm512_cvtepu8_epi16(_mm512_castsi512_si256(d)),
                                  _mm512_cvtepu8_epi16(_mm512_castsi512_si256(a32)));
    const __m512i hi = Mix_Avx512(src, _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(d, 1)),
                                  _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(a32, 1)));
    // The pack works within quarters: pixel pairs put back in order.
    const __m512i blended =
        _mm512_or_si512(_mm512_permutexvar_epi64(order, _mm512_packus_epi16(lo, hi)), opaque);
    const __mmask16 keep = _mm512_cmpeq_epi32_mask(a32, _mm512_setzero_si512());
    _mm512_storeu_si512(row + k, _mm512_mask_blend_epi32(keep, blended, d));
  }
  return k;
}

// The rows [gy0, gy1) and columns [gx0, gx1) of a placed glyph that lie on
// the rows [row_top, row_bottom) and inside the image; its top row y0.
struct Glyph_Clip {
  const Glyph& g;
  int left, y0, gy0, gy1, gx0, gx1;
};
inline Glyph_Clip Clip_Glyph(const Raster_Target& t, int row_top, int row_bottom, const Placed_Glyph& p, int top) {
  const Glyph& g = *p.g;
  const int y0 = top + g.dy;
  return {g, p.left, y0, std::max(0, row_top - y0), std::min(g.h, row_bottom - y0), std::max(0, -p.left),
          std::min(g.w, t.width - p.left)};
}

// Each glyph of a text blended straight into the pixels, one glyph after
// the other as Blend_Glyphs does, on `rows` and clipped to the image: eight
// pixels of a glyph row at a time in 16-bit lanes, read and written under
// the mask of the columns inked and inside the image (a masked-off pixel is
// neither read nor written). The sums are those of Blend().
[[gnu::target("avx512bw,avx512vl")]] void Blend_Glyphs_Avx512(const Raster_Target& t, Rows rows,
                                                              const Placed_Glyph* placed, std::size_t count,
                                                              int top, QRgb colour) {
  const __m512i src = _mm512_cvtepu8_epi16(_mm256_set1_epi32(int(colour)));
  const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
  const int row_top = std::max(rows.top, 0), row_bottom = std::min(rows.bottom, t.height);
  for (std::size_t i = 0; i < count; ++i) {
    const Glyph_Clip c = Clip_Glyph(t, row_top, row_bottom, placed[i], top);
    if (c.gy0 >= c.gy1 || c.gx0 >= c.gx1) continue;
    const Glyph& g = c.g;
    const int left = c.left, y0 = c.y0, gy0 = c.gy0, gy1 = c.gy1, gx0 = c.gx0, gx1 = c.gx1;
    for (int c0 = 0; c0 < gx1; c0 += 8) {
      if (c0 + 8 <= gx0) continue;
      // The columns of these eight inside the image.
      unsigned inside = 0xFFu;
      if (gx0 > c0) inside &= 0xFFu << (gx0 - c0);
      if (gx1 - c0 < 8) inside &= (1u << (gx1 - c0)) - 1;
      const std::size_t step = std::size_t(g.eights) * 32;
      const uchar* q = g.quads.data() + std::size_t(gy0) * step + std::size_t(c0 / 8) * 32;
      for (int gy = gy0; gy < gy1; ++gy, q += step) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
        const __mmask8 m = __mmask8(_mm256_test_epi32_mask(a, a) & inside);
        if (m == 0) continue;
        // The address of the glyph's column c0, which may lie outside the
        // row: only the columns inside are touched.
        QRgb* px = reinterpret_cast<QRgb*>(t.bits + (y0 + gy) * t.stride +
                                           (std::ptrdiff_t(left) + c0) * std::ptrdiff_t(sizeof(QRgb)));
        const __m256i d = _mm256_maskz_loadu_epi32(m, px);
        const __m512i v = Mix_Avx512(src, _mm512_cvtepu8_epi16(d), _mm512_cvtepu8_epi16(a));
        _mm256_mask_storeu_epi32(px, m, _mm256_or_si256(_mm512_cvtepi16_epi8(v), opaque));
      }
    }
  }
}

#pragma GCC diagnostic pop

// Eight pixels of the image, `d`, blended with the colour by a glyph's
// weights (Glyph::weights): `src` the colour's bytes, made opaque, less 128.
// A byte of the image less 128 and the colour's are interleaved and each
// pair multiplied by its weights and summed in one step: with the weights
// adding up to 255 the sum is that of Blend() less 255 x 128, within 16
// bits signed; 32768 more is the sum with its 128 for rounding, unsigned.
[[gnu::target("avx2")]] inline __m256i Blend_Eight_Avx2(__m256i d, const Weight_Run* w, __m256i src) {
  const __m256i dx = _mm256_xor_si256(d, _mm256_set1_epi8(char(0x80)));
  const __m256i half = _mm256_set1_epi16(short(0x8000)), c257 = _mm256_set1_epi16(257);
  // Within each half the unpacks take columns 0 1 (4 5) and 2 3 (6 7), and
  // the pack puts them back in order.
  const __m256i lo = _mm256_maddubs_epi16(_mm256_load_si256(reinterpret_cast<const __m256i*>(w)),
                                          _mm256_unpacklo_epi8(dx, src));
  const __m256i hi = _mm256_maddubs_epi16(_mm256_load_si256(reinterpret_cast<const __m256i*>(w + 1)),
                                          _mm256_unpackhi_epi8(dx, src));
  return _mm256_packus_epi16(_mm256_mulhi_epu16(_mm256_add_epi16(lo, half), c257),
                             _mm256_mulhi_epu16(_mm256_add_epi16(hi, half), c257));
}

// Eight pixels wholly inside the image row on each of n rows from px, by
// the weights of those rows from w.
[[gnu::target("avx2")]] inline void Blend_Eights_Avx2(uchar* px, std::ptrdiff_t stride, std::ptrdiff_t n,
                                                      const Weight_Run* w, __m256i src) {
  for (std::ptrdiff_t r = 0; r < n; ++r, w += 2, px += stride) {
    __m256i* p = reinterpret_cast<__m256i*>(px);
    _mm256_storeu_si256(p, Blend_Eight_Avx2(_mm256_loadu_si256(p), w, src));
  }
}

// The same as Blend_Glyphs_Avx512 with AVX2 alone, from the glyphs'
// weights. Eight pixels wholly inside the image row are read and written
// whole, those without ink of the glyph written back as they were (a row
// is drawn by one thread); at the image's sides they are read and written
// under the mask of the columns inside.
[[gnu::target("avx2")]] void Blend_Glyphs_Avx2(const Raster_Target& t, Rows rows, const Placed_Glyph* placed,
                                               std::size_t count, int top, QRgb colour) {
  const __m256i src = _mm256_set1_epi32(int((colour | 0xFF000000u) ^ 0x80808080u));
  const __m256i column = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const int row_top = std::max(rows.top, 0), row_bottom = std::min(rows.bottom, t.height);
  uchar* const bits = t.bits;
  const std::ptrdiff_t stride = t.stride;
  const int width = t.width;
  for (std::size_t i = 0; i < count; ++i) {
    const Glyph_Clip c = Clip_Glyph(t, row_top, row_bottom, placed[i], top);
    if (c.gy0 >= c.gy1 || c.gx0 >= c.gx1) continue;
    const Glyph& g = c.g;
    const int left = c.left, y0 = c.y0, gy0 = c.gy0, gx0 = c.gx0, gx1 = c.gx1;
    const std::ptrdiff_t h = g.h, n = c.gy1 - gy0;
    const Weight_Run* w = g.weights.data() + gy0 * 2;
    // The address of the glyph's first column, which may lie outside the
    // row: only the columns inside are touched.
    uchar* px = bits + (y0 + gy0) * stride + std::ptrdiff_t(left) * std::ptrdiff_t(sizeof(QRgb));
    if (left >= 0 && left + 8 * g.eights <= width) {
      // Each eight columns of the glyph's rows, one after the other.
      for (int e = 0; e < g.eights; ++e, w += h * 2, px += 8 * sizeof(QRgb)) Blend_Eights_Avx2(px, stride, n, w, src);
      continue;
    }
    for (int c0 = 0; c0 < gx1; c0 += 8) {
      if (c0 + 8 <= gx0) continue;
      const Weight_Run* we = w + c0 / 8 * h * 2;
      uchar* pe = px + c0 * std::ptrdiff_t(sizeof(QRgb));
      if (left + c0 >= 0 && left + c0 + 8 <= width) {
        Blend_Eights_Avx2(pe, stride, n, we, src);
      } else {
        // The columns of these eight inside the image, as lanes of all ones.
        const __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(column, _mm256_set1_epi32(gx0 - c0 - 1)),
                                                _mm256_cmpgt_epi32(_mm256_set1_epi32(gx1 - c0), column));
        for (std::ptrdiff_t r = 0; r < n; ++r, we += 2, pe += stride) {
          int* p = reinterpret_cast<int*>(pe);
          _mm256_maskstore_epi32(p, inside, Blend_Eight_Avx2(_mm256_maskload_epi32(p, inside), we, src));
        }
      }
    }
  }
}

// Blend() eight pixels at a time in 16-bit lanes (the sums of Blend_Run
// below); returns how many pixels it did, a multiple of eight.
[[gnu::target("avx2")]] int Blend_Run_Avx2(QRgb* row, const uchar* alpha, int n, QRgb colour) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
  const __m256i src = _mm256_cvtepu8_epi16(_mm_set1_epi32(int(colour)));
  // Each of four pixels' coverage into that pixel's four bytes.
  const __m128i spread_lo = _mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
  const __m128i spread_hi = _mm_setr_epi8(4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    long long a8;
    std::memcpy(&a8, alpha + k, 8);
    if (a8 == 0) continue;
    const __m128i a = _mm_cvtsi64_si128(a8);
    const __m128i alo = _mm_shuffle_epi8(a, spread_lo), ahi = _mm_shuffle_epi8(a, spread_hi);
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + k));
    const __m256i lo = Mix_Avx2(src, _mm256_cvtepu8_epi16(_mm256_castsi256_si128(d)), _mm256_cvtepu8_epi16(alo));
    const __m256i hi = Mix_Avx2(src, _mm256_cvtepu8_epi16(_mm256_extracti128_si256(d, 1)), _mm256_cvtepu8_epi16(ahi));
    // The pack works within halves: pixels 0 1 4 5 | 2 3 6 7, put in order.
    const __m256i blended =
        _mm256_or_si256(_mm256_permute4x64_epi64(_mm256_packus_epi16(lo, hi), 0xD8), opaque);
    const __m256i keep = _mm256_cmpeq_epi32(_mm256_set_m128i(ahi, alo), zero);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + k), _mm256_blendv_epi8(blended, d, keep));
  }
  return k;
}
#endif

// Blend() over a run of pixels: eight at a time where the processor can, four at a time in 16-bit lanes where the
// processor has them (the same sums, which stay below 2^16), then one at a
// time; a pixel of coverage 0 is left as it is.
[[gnu::always_inline]] inline void Blend_Run(QRgb* row, const uchar* alpha, int n, QRgb colour) {
  int k = 0;
#if defined(BROLVEX_RASTER_AVX2)
  if (HaveAvx512 && n >= 16) k = Blend_Run_Avx512(row, alpha, n, colour);
  if (HaveAvx2 && n - k >= 8) k += Blend_Run_Avx2(row + k, alpha + k, n - k, colour);
#endif
#if BROLVEX_SSE2
  const __m128i zero = _mm_setzero_si128();
  const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128), c257 = _mm_set1_epi16(257);
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  const __m128i src = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour)), zero);
  auto mix = [&](__m128i d16, __m128i a16) {
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(src, a16), _mm_mullo_epi16(d16, _mm_sub_epi16(c255, a16)));
    return _mm_mulhi_epu16(_mm_add_epi16(v, c128), c257);
  };
  for (; k + 4 <= n; k += 4) {
    quint32 a4;
    std::memcpy(&a4, alpha + k, 4);
    if (a4 == 0) continue;
    __m128i a = _mm_cvtsi32_si128(int(a4));
    a = _mm_unpacklo_epi8(a, a);
    a = _mm_unpacklo_epi16(a, a);   // each pixel's coverage in its four bytes
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k));
    const __m128i lo = mix(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(a, zero));
    const __m128i hi = mix(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(a, zero));
    const __m128i blended = _mm_or_si128(_mm_packus_epi16(lo, hi), opaque);
    const __m128i keep = _mm_cmpeq_epi32(a, zero);
    const __m128i out = _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, blended));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + k), out);
  }
#endif
  for (; k < n; ++k) {
    const int a = alpha[k];
    if (a == 0) continue;
    row[k] = a == 255 ? colour : Blend(row[k], colour, a);
  }
}


// The glyphs blended one after the other, each clipped to the image.
void Blend_Glyphs(const Raster_Target& t, int top, const std::vector<Placed_Glyph>& placed, QRgb colour) {
  for (const Placed_Glyph& p : placed) {
    const Glyph& g = *p.g;
    if (p.left >= t.width || p.left + g.w <= 0) continue;
    const int gx0 = std::max(0, -p.left), gx1 = std::min(g.w, t.width - p.left);
    for (int gy = 0; gy < g.h; ++gy) {
      const int py = top + g.dy + gy;
      if (unsigned(py) >= unsigned(t.height)) continue;
      const uchar* a = g.alpha.data() + std::size_t(gy) * g.stride;
      Blend_Run(t.Row(py) + p.left + gx0, a + gx0, gx1 - gx0, colour);
    }
  }
}

// The columns among the first n (at most 16) where both rows are inked, as bits.
inline unsigned Both_Inked(const uchar* m, const uchar* a, int n) {
#if BROLVEX_SSE2
  const __m128i zero = _mm_setzero_si128();
  const __m128i m_zero = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m)), zero);
  const __m128i a_zero = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)), zero);
  return ~unsigned(_mm_movemask_epi8(_mm_or_si128(m_zero, a_zero))) & ((1u << n) - 1);
#else
  unsigned bits = 0;
  for (int k = 0; k < n; ++k)
    if (m[k] != 0 && a[k] != 0) bits |= 1u << k;
  return bits;
#endif
}

// Ors sixteen coverage bytes at a time from src into dst.
inline void Or_Row(uchar* dst, const uchar* src, int bytes) {
#if BROLVEX_SSE2
  for (int k = 0; k < bytes; k += 16) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + k));
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), _mm_or_si128(d, a));
  }
#else
  for (int k = 0; k < bytes; ++k) dst[k] |= src[k];
#endif
}

}  // namespace

// The mask of the placed glyphs (at least one).
void Compose_Text_Mask(const Placed_Glyph* placed, std::size_t count, Text_Mask& out) {
  const int base = placed[0].left;
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  out.lefts.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const Placed_Glyph& p = placed[i];
    const Glyph& g = *p.g;
    const int left = p.left - base;
    if (out.lefts.empty()) {
      x0 = left;
      x1 = left + g.w;
      y0 = g.dy;
      y1 = g.dy + g.h;
    } else {
      x0 = std::min(x0, left);
      x1 = std::max(x1, left + g.w);
      y0 = std::min(y0, g.dy);
      y1 = std::max(y1, g.dy + g.h);
    }
    out.lefts.push_back(left);
  }
  out.x0 = x0;
  out.y0 = y0;
  out.width = x1 - x0;
  out.height = y1 - y0;
  // Sixteen bytes to spare at the right, for the rows put in sixteen at a time.
  out.stride = (out.width + 15) / 16 * 16 + 16;
  out.mask.assign(std::size_t(out.stride) * out.height, 0);
  out.seconds.clear();
  int right = x0;   // the columns left of it hold ink of earlier glyphs
  for (std::size_t i = 0; i < count; ++i) {
    const Glyph& g = *placed[i].g;
    const int column = out.lefts[i] - x0, shared = std::min(right, out.lefts[i] + g.w) - out.lefts[i];
    int row = g.dy - y0;
    uchar* m = out.mask.data() + std::size_t(row) * out.stride + column;
    const uchar* a = g.alpha.data();
    for (int gy = 0; gy < g.h; ++gy, ++row, m += out.stride, a += g.stride) {
      const std::size_t first = out.seconds.size();
      if (shared > 0) {
        for (unsigned b = Both_Inked(m, a, std::min(shared, 16)); b != 0; b &= b - 1) {
          const int k = __builtin_ctz(b);
          out.seconds.push_back({row, column + k, a[k], m[k]});
        }
        for (int k = 16; k < shared; ++k)   // glyphs wider than sixteen columns
          if (m[k] != 0 && a[k] != 0) out.seconds.push_back({row, column + k, a[k], m[k]});
      }
      Or_Row(m, a, g.stride);
      for (std::size_t k = first; k < out.seconds.size(); ++k)
        m[out.seconds[k].column - column] = out.seconds[k].earlier;
    }
    right = std::max(right, out.lefts[i] + g.w);
  }
}

// The pen moves from x by each glyph's advance; an inked glyph's first
// column is the pen's, rounded, and the glyph's offset.
bool Place_Text(const Raster_Target& t, Double x, const QString& text, Glyph_Cache& cache,
                std::vector<Placed_Glyph>& placed, Ink_Box* ink) {
  if (!t.bits) {
    placed.clear();
    return false;
  }
  const QChar* const chars = text.constData();
  const std::size_t n = std::size_t(text.size());
  // Room for every character, the glyphs written in place and the rest cut
  // off at the end: the loop calls nothing but for a glyph not yet made.
  if (placed.size() < n) placed.resize(n);
  Placed_Glyph* const first = placed.data();
  Placed_Glyph* out = first;
  const Glyph* const ascii = cache.ascii.data();
  Double pen = x;
  for (std::size_t k = 0; k < n; ++k) {
    const char16_t ch = chars[k].unicode();
    const Glyph* g;
    if (ch < 128 && ascii[ch].made) [[likely]] {
      g = &ascii[ch];
    } else if (QChar::isSurrogate(ch)) {
      placed.clear();
      return false;
    } else {
      g = &Glyph_Of(cache, ch);
    }
    if (g->w > 0) *out++ = {g, Round_Pixel(pen) + g->dx};
    pen += g->advance;
  }
  placed.resize(std::size_t(out - first));
  if (ink) {
    Ink_Box box{INT_MAX, INT_MIN, INT_MAX, INT_MIN};
    for (const Placed_Glyph& p : placed) {
      box.left = std::min(box.left, p.left);
      box.right = std::max(box.right, p.left + p.g->w);
      box.top = std::min(box.top, p.g->dy);
      box.bottom = std::max(box.bottom, p.g->dy + p.g->h);
    }
    *ink = box;
  }
  return true;
}

bool Look_Up_Glyphs(Glyph_Cache& cache, const QChar* chars, std::size_t n, const Glyph** out) {
  const Glyph* const ascii = cache.ascii.data();
  for (std::size_t k = 0; k < n; ++k) {
    const char16_t ch = chars[k].unicode();
    if (ch < 128 && ascii[ch].made) [[likely]] {
      out[k] = &ascii[ch];
    } else if (QChar::isSurrogate(ch)) {
      return false;
    } else {
      out[k] = &Glyph_Of(cache, ch);
    }
  }
  return true;
}

// Blends the mask of a text whose first inked glyph starts at column `left`
// and whose top is row `top`.
void Blend_Text_Mask(const Raster_Target& t, Rows rows, const Text_Mask& m, int left, int top, QRgb colour) {
  const int x0 = left + m.x0, y0 = top + m.y0;
  const int cx0 = std::max(x0, 0), cx1 = std::min(x0 + m.width, t.width);
  const int ry0 = std::max(y0, rows.top), ry1 = std::min(y0 + m.height, rows.bottom);
  if (cx0 >= cx1 || ry0 >= ry1) return;
  // The run goes on over the mask's spare zero columns to a multiple of
  // sixteen where the image allows: those pixels are kept as they are.
  const int run = std::min((cx1 - cx0 + 15) / 16 * 16, std::min(t.width - cx0, m.stride - (cx0 - x0)));
  for (int py = ry0; py < ry1; ++py)
    Blend_Run(t.Row(py) + cx0, m.mask.data() + std::size_t(py - y0) * m.stride + (cx0 - x0), run, colour);
  for (const Text_Mask::Second& s : m.seconds) {
    const int px = x0 + s.column, py = y0 + s.row;
    if (px < cx0 || px >= cx1 || py < ry0 || py >= ry1) continue;
    QRgb& d = t.Row(py)[px];
    d = s.alpha == 255 ? colour : Blend(d, colour, s.alpha);
  }
}


bool Can_Blend_Text(Text_Blend way) {
#if defined(BROLVEX_RASTER_AVX2)
  if (way == Text_Blend::Glyphs_Avx512) return HaveAvx512Vl;
  if (way == Text_Blend::Glyphs_Avx2) return HaveAvx2;
#endif
  return way == Text_Blend::Mask;
}

void Blend_Text(const Raster_Target& t, Rows rows, const Placed_Glyph* placed, std::size_t count, int top,
                QRgb colour, Text_Mask& mask, [[maybe_unused]] Text_Blend widest) {
#if defined(BROLVEX_RASTER_AVX2)
  if (widest == Text_Blend::Glyphs_Avx512 && HaveAvx512Vl) {
    Blend_Glyphs_Avx512(t, rows, placed, count, top, colour);
    return;
  }
  if (widest != Text_Blend::Mask && HaveAvx2) {
    Blend_Glyphs_Avx2(t, rows, placed, count, top, colour);
    return;
  }
#endif
  Compose_Text_Mask(placed, count, mask);
  Blend_Text_Mask(t, rows, mask, placed[0].left, top, colour);
}


}  // namespace raster

using namespace raster;

bool Raster_Text(const Raster_Target& t, Double x, Double y, const QString& text, QRgb colour,
                 const QFont& font) {
  static std::vector<Placed_Glyph> placed;
  static Text_Mask mask;
  Glyph_Cache& cache = Cache_For(font);
  if (!Place_Text(t, x, text, cache, placed)) return false;
  const int top = int(std::lround(y));
  if (placed.empty() || top >= t.height || top + cache.cell_height <= 0) return true;
  Blend_Text(t, All_Rows(t), placed.data(), placed.size(), top, colour, mask);
  return true;
}

void Raster_Blend_Run(QRgb* row, const uchar* coverage, int n, QRgb colour) {
  if (n > 0) Blend_Run(row, coverage, n, colour);
}

bool Raster_Text_By_Glyph(const Raster_Target& t, Double x, Double y, const QString& text, QRgb colour,
                          const QFont& font) {
  static std::vector<Placed_Glyph> placed;
  Glyph_Cache& cache = Cache_For(font);
  if (!Place_Text(t, x, text, cache, placed)) return false;
  const int top = int(std::lround(y));
  if (top >= t.height || top + cache.cell_height <= 0) return true;
  Blend_Glyphs(t, top, placed, colour);
  return true;
}

}  // namespace brolvex
