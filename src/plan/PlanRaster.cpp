#include "plan/PlanRaster.h"

#include "plan/PlanDraw.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#include <QThread>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace brolvex {
namespace {

// Dash patterns in pixels, on and off in turn, as the painter's styles draw
// them at width 1.
struct Pattern {
  int n;
  int steps[6];
};
constexpr Pattern Patterns[] = {
    {2, {4, 2}},                 // 2 dashed
    {2, {1, 2}},                 // 3 dotted
    {4, {4, 2, 1, 2}},           // 4 dash-dot
    {6, {4, 2, 1, 2, 1, 2}},     // 5 dash-dot-dot
};

// The rows [top, bottom) of the image a drawing writes: all of them, or one
// band of them when a batch is drawn in bands.
struct Rows {
  int top, bottom;
};

inline Rows All_Rows(const Raster_Target& t) { return {0, t.height}; }

inline void Put(const Raster_Target& t, Rows rows, int x, int y, QRgb c) {
  if (unsigned(x) < unsigned(t.width) && y >= rows.top && y < rows.bottom) t.Row(y)[x] = c;
}

// Clips the line to the image (extended by a pixel) so that huge
// coordinates cost nothing; false when it misses.
bool Clip_To_Image(const Raster_Target& t, Double& x0, Double& y0, Double& x1, Double& y1) {
  const auto c = Clip_Segment_To_View(x0, y0, x1, y1, -1, -1, t.width, t.height);
  if (!c) return false;
  x0 = c->x1;
  y0 = c->y1;
  x1 = c->x2;
  y1 = c->y2;
  return true;
}

// A rendered character: its coverage trimmed to the inked box, placed by
// (dx, dy) from the pen position at the top of the line.
// Each row of coverage is `stride` bytes, a multiple of 16, zero past w, so
// that a text's rows are put together sixteen bytes at a time.
struct Glyph {
  std::vector<uchar> alpha;   // h rows of `stride` coverage values
  int w = 0, h = 0, dx = 0, dy = 0, stride = 0;
  Double advance = 0;
};

// A text's glyphs put together into one coverage mask. Each pixel takes its
// first glyph's coverage; where a later glyph's ink meets it in the same
// pixel (neighbours share an edge column), the later coverage is kept in
// `seconds`, to be blended over it afterwards, in the glyphs' order. So the
// pixels are those of blending the glyphs one after the other.
struct Text_Mask {
  struct Second {
    int row, column;   // in the mask
    uchar alpha;       // the later glyph's coverage
    uchar earlier;     // the mask's before it
  };
  std::vector<int> lefts;   // each inked glyph's first column, from the first's
  int x0 = 0, y0 = 0;       // the mask's corner from the first glyph's column and the text's top
  int width = 0, height = 0, stride = 0;
  std::vector<uchar> mask;   // height rows of stride bytes
  std::vector<Second> seconds;
};

struct Glyph_Cache {
  QFont font;
  // Node-based, so that a glyph stays where it is while others are added.
  std::unordered_map<char16_t, Glyph> glyphs;
  // The ASCII characters, which nearly every label is made of, by code.
  std::vector<Glyph> ascii = std::vector<Glyph>(128);
  std::vector<bool> ascii_made = std::vector<bool>(128, false);
  Double ascent = 0;
  int cell_height = 0;
};

// The glyphs of the last few fonts used.
constexpr std::size_t CachedFonts = 9;

std::vector<Glyph_Cache>& Caches() {
  static std::vector<Glyph_Cache> caches;
  return caches;
}

// True when the font is new and its cache would put out the oldest.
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
    if (c.font == font) return c;
  if (caches.size() >= CachedFonts) caches.erase(caches.begin());
  Glyph_Cache c;
  c.font = font;
  const QFontMetricsF fm(font);
  c.ascent = fm.ascent();
  c.cell_height = int(std::ceil(fm.height())) + 2;
  caches.push_back(std::move(c));
  return caches.back();
}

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
  }
  return g;
}

const Glyph& Glyph_Of(Glyph_Cache& cache, char16_t ch) {
  if (ch < 128) {
    if (!cache.ascii_made[ch]) {
      cache.ascii[ch] = Render_Glyph(cache, ch);
      cache.ascii_made[ch] = true;
    }
    return cache.ascii[ch];
  }
  auto it = cache.glyphs.find(ch);
  if (it != cache.glyphs.end()) return it->second;
  return cache.glyphs.emplace(ch, Render_Glyph(cache, ch)).first->second;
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

#if defined(__x86_64__) && defined(__GNUC__)
#define BROLVEX_RASTER_AVX2 1
bool Detect_Avx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
const bool HaveAvx2 = Detect_Avx2();
const bool HaveAvx512 = HaveAvx2 && __builtin_cpu_supports("avx512bw");

// (src a + d (255 - a) + 128) / 255 in 16-bit lanes, as in Blend().
[[gnu::target("avx2")]] inline __m256i Mix_Avx2(__m256i src, __m256i d16, __m256i a16) {
  const __m256i c255 = _mm256_set1_epi16(255), c128 = _mm256_set1_epi16(128);
  __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(src, a16), _mm256_mullo_epi16(d16, _mm256_sub_epi16(c255, a16)));
  v = _mm256_add_epi16(v, c128);
  return _mm256_srli_epi16(_mm256_add_epi16(v, _mm256_srli_epi16(v, 8)), 8);
}

// GCC's own headers leave a lane "undefined" on purpose in the conversions.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
[[gnu::target("avx512bw")]] inline __m512i Mix_Avx512(__m512i src, __m512i d16, __m512i a16) {
  const __m512i c255 = _mm512_set1_epi16(255), c128 = _mm512_set1_epi16(128);
  __m512i v = _mm512_add_epi16(_mm512_mullo_epi16(src, a16), _mm512_mullo_epi16(d16, _mm512_sub_epi16(c255, a16)));
  v = _mm512_add_epi16(v, c128);
  return _mm512_srli_epi16(_mm512_add_epi16(v, _mm512_srli_epi16(v, 8)), 8);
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

#pragma GCC diagnostic pop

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
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  const __m128i src = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour)), zero);
  auto mix = [&](__m128i d16, __m128i a16) {
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(src, a16), _mm_mullo_epi16(d16, _mm_sub_epi16(c255, a16)));
    v = _mm_add_epi16(v, c128);
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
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

// A glyph of a text at its place: `left` the image column of its first
// coverage column.
struct Placed_Glyph {
  const Glyph* g;
  int left;
};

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
#if defined(__SSE2__)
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
#if defined(__SSE2__)
  for (int k = 0; k < bytes; k += 16) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + k));
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), _mm_or_si128(d, a));
  }
#else
  for (int k = 0; k < bytes; ++k) dst[k] |= src[k];
#endif
}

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

// std::lround without the library call, for the pixel places a picture has
// (the same result: the fraction x - trunc(x) is exact below 2^52).
inline int Round_Pixel(Double x) {
  if (!(std::fabs(x) < 1e9)) return int(std::lround(x));
  int t = int(x);
  const Double f = x - Double(t);
  if (f >= 0.5) {
    ++t;
  } else if (f <= -0.5) {
    --t;
  }
  return t;
}

// Lays the text out from (x, y) (top-left corner) into `placed`, the glyphs
// with ink; false when the text cannot be drawn from the cache.
bool Place_Text(const Raster_Target& t, Double x, const QString& text, Glyph_Cache& cache,
                std::vector<Placed_Glyph>& placed) {
  placed.clear();
  if (!t.bits) return false;
  for (const QChar c : text)
    if (c.isSurrogate()) return false;
  Double pen = x;
  for (const QChar c : text) {
    const Glyph& g = Glyph_Of(cache, c.unicode());
    if (g.w > 0) placed.push_back({&g, Round_Pixel(pen) + g.dx});
    pen += g.advance;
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


// A one-pixel line walked from its first end; only the pixels on `rows` are
// written, and the walk stops once it has left them for good.
void Draw_Line(const Raster_Target& t, Rows rows, Double x0, Double y0, Double x1, Double y1, QRgb colour,
               int style) {
  if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) return;
  if (!Clip_To_Image(t, x0, y0, x1, y1)) return;
  int ix0 = int(std::floor(x0)), iy0 = int(std::floor(y0));
  const int ix1 = int(std::floor(x1)), iy1 = int(std::floor(y1));
  if (std::max(iy0, iy1) < rows.top || std::min(iy0, iy1) >= rows.bottom) return;
  const int dx = std::abs(ix1 - ix0), dy = -std::abs(iy1 - iy0);
  const int sx = ix0 < ix1 ? 1 : -1, sy = iy0 < iy1 ? 1 : -1;
  int err = dx + dy;
  const Pattern* pattern = (style >= 2 && style <= 5) ? &Patterns[style - 2] : nullptr;
  int step = 0, left = pattern ? pattern->steps[0] : 0;
  for (;;) {
    if (!pattern || step % 2 == 0) Put(t, rows, ix0, iy0, colour);
    if (pattern && --left == 0) {
      step = (step + 1) % pattern->n;
      left = pattern->steps[step];
    }
    if (ix0 == ix1 && iy0 == iy1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      ix0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      iy0 += sy;
      if (sy > 0 ? iy0 >= rows.bottom : iy0 < rows.top) break;
    }
  }
}

void Draw_Circle(const Raster_Target& t, Rows rows, Double cx, Double cy, Double radius, QRgb colour, bool fill,
                 QRgb fill_colour) {
  const int x0 = int(std::floor(cx)), y0 = int(std::floor(cy));
  const int r = int(std::lround(radius));
  if (r <= 0) {
    Put(t, rows, x0, y0, colour);
    return;
  }
  if (x0 + r < 0 || y0 + r < rows.top || x0 - r >= t.width || y0 - r >= rows.bottom) return;
  if (fill) {
    for (int dy = -r + 1; dy <= r - 1; ++dy) {
      const int y = y0 + dy;
      if (y < rows.top || y >= rows.bottom) continue;
      const int half = int(std::floor(std::sqrt(Double(r * r - dy * dy)) - 0.5));
      const int a = std::max(x0 - half, 0), b = std::min(x0 + half, t.width - 1);
      QRgb* row = t.Row(y);
      for (int x = a; x <= b; ++x) row[x] = fill_colour;
    }
  }
  // Midpoint circle: the eight octants from one.
  int x = r, y = 0, err = 1 - r;
  while (x >= y) {
    Put(t, rows, x0 + x, y0 + y, colour);
    Put(t, rows, x0 + y, y0 + x, colour);
    Put(t, rows, x0 - y, y0 + x, colour);
    Put(t, rows, x0 - x, y0 + y, colour);
    Put(t, rows, x0 - x, y0 - y, colour);
    Put(t, rows, x0 - y, y0 - x, colour);
    Put(t, rows, x0 + y, y0 - x, colour);
    Put(t, rows, x0 + x, y0 - y, colour);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

void Draw_Arc_Lines(const Raster_Target& t, Rows rows, Double cx, Double cy, Double r, Double a, Double sweep,
                    QRgb colour) {
  bool first = true;
  Double px = 0, py = 0;
  For_Arc_Vertices(cx, cy, r, a, sweep, [&](Double x, Double y) {
    if (!first) Draw_Line(t, rows, px, py, x, y, colour, 1);
    first = false;
    px = x;
    py = y;
  });
}

// The box of the placed glyphs' ink, the text's top at row `top`.
struct Ink_Box {
  int left, right, top, bottom;   // right and bottom past the last
};

Ink_Box Ink_Box_Of(const Placed_Glyph* placed, std::size_t count, int top) {
  Ink_Box b{placed[0].left, placed[0].left + placed[0].g->w, top + placed[0].g->dy,
            top + placed[0].g->dy + placed[0].g->h};
  for (std::size_t i = 1; i < count; ++i) {
    const Glyph& g = *placed[i].g;
    b.left = std::min(b.left, placed[i].left);
    b.right = std::max(b.right, placed[i].left + g.w);
    b.top = std::min(b.top, top + g.dy);
    b.bottom = std::max(b.bottom, top + g.dy + g.h);
  }
  return b;
}

}  // namespace

// The figures of a batch in the order recorded, in blocks that stay where
// they are, so that the bands draw the blocks already filled while later
// ones are being recorded. A text is kept laid out: its glyphs (from the
// cache, which keeps them where they are while a batch holds them) and
// their columns, all in one block of glyphs.
struct Raster_Batch_Store_Figure {
  enum Kind : uchar { Line, Circle, Arc, Text } kind;
  uchar style;   // a line's style; a circle's fill
  QRgb colour, fill;
  int top;             // a text's top row
  int first, count;    // a text's glyphs
  // A line's ends; a circle's centre and radius; an arc's centre, radius,
  // first angle and sweep.
  Double a, b, c, d, e;
};

struct Raster_Batch_Store {
  using Figure = Raster_Batch_Store_Figure;
  static constexpr std::size_t BlockSize = 1024, GlyphBlockSize = 4096, Blocks = 4096;
  // A batch smaller than this (a millisecond's drawing or so) is drawn by
  // the recording thread alone: waking the others would cost more, and on
  // a busy machine a woken thread may hold its band for a while.
  static constexpr std::size_t StartThreadsAt = 16 * BlockSize;
  struct Block {
    Figure figures[BlockSize];
  };
  struct Glyph_Block {
    Placed_Glyph glyphs[GlyphBlockSize];
  };
  std::unique_ptr<Block> blocks[Blocks];
  std::unique_ptr<Glyph_Block> glyph_blocks[Blocks];
  std::size_t count = 0;         // figures recorded
  std::size_t glyph_count = 0;   // glyph places taken
  // The figures the bands may draw, with Closed when no more will come.
  static constexpr std::uint64_t Closed = std::uint64_t(1) << 63;
  alignas(64) std::atomic<std::uint64_t> shown{0};
  // Odd while the bands of a drawing may be taken by the helping threads;
  // one more when it ends. A thread that wakes late for a drawing finds
  // its number passed and leaves the bands alone.
  std::atomic<std::uint64_t> drawing_number{0};
  alignas(64) bool held = false, drawing = false, started = false;
  // The bands: a thread takes a band that is free, draws the figures shown
  // to it since its last turn, and puts it back, so that a thread held up
  // by the machine delays its one band while the others go on. Each band
  // lists the figures that reach it as they are recorded (by the rows each
  // may write, first and last, widened a little), so that it reads only
  // its own; with one band it draws the figures themselves.
  static constexpr std::size_t ListBlockSize = 4096, ListBlocks = BlockSize * Blocks / ListBlockSize;
  struct List_Block {
    std::uint32_t figures[ListBlockSize];
  };
  // What the threads share and what only the recording thread writes lie
  // on lines of their own, so that the recording does not wait on them.
  struct Band {
    alignas(64) std::atomic<bool> taken{false};
    std::atomic<std::size_t> next{0};     // the figures drawn on it so far
    std::atomic<std::size_t> listed{0};   // the figures shown to it
    Rows rows{0, 0};
    alignas(64) std::size_t count = 0;    // the figures listed (by the recording thread)
    alignas(64) std::unique_ptr<List_Block> lists[ListBlocks];
    void List(std::size_t figure) {
      std::unique_ptr<List_Block>& block = lists[count / ListBlockSize];
      if (!block) block = std::make_unique<List_Block>();
      block->figures[count % ListBlockSize] = std::uint32_t(figure);
      ++count;
    }
    std::size_t Listed(std::size_t k) const { return lists[k / ListBlockSize]->figures[k % ListBlockSize]; }
  };
  // Shared with the helping threads, which may still hold the list of an
  // earlier drawing when a batch with more bands makes a new one.
  std::shared_ptr<Band[]> band_list;
  int bands = 1, band_room = 0;
  int height = 0;   // the target's rows
  std::vector<int> band_of_row;

  const Figure& At(std::size_t i) const { return blocks[i / BlockSize]->figures[i % BlockSize]; }

  // Lists figure i on the bands the rows it may write reach: those whose
  // rows [top, bottom) have last >= top and first < bottom (an end that is
  // not a number reaches every band that way).
  void List_On_Bands(std::size_t i, float first_row, float last_row) {
    if (bands == 1) return;
    // Band rows are whole numbers: a row r >= 0 is below the bottom of the
    // band holding row floor(r) and of those after it, and at or past the
    // top of that band and of those before it.
    int first = 0, last = bands - 1;
    if (first_row >= 0) first = first_row < float(height) ? band_of_row[std::size_t(first_row)] : bands;
    if (last_row < float(height)) last = last_row >= 0 ? band_of_row[std::size_t(last_row)] : -1;
    for (int k = first; k <= last; ++k) band_list[k].List(i);
  }
  // What the bands have listed is shown to them.
  void Show_Lists() {
    if (bands == 1) return;
    for (int k = 0; k < bands; ++k) band_list[k].listed.store(band_list[k].count, std::memory_order_release);
  }
};

namespace {

Raster_Batch_Store& Batch_Store() {
  static Raster_Batch_Store store;
  return store;
}

// One figure on the band's rows.
void Draw_Figure(const Raster_Target& t, Rows rows, const Raster_Batch_Store& s,
                 const Raster_Batch_Store::Figure& f, Text_Mask& mask) {
  switch (f.kind) {
    case Raster_Batch_Store::Figure::Line: Draw_Line(t, rows, f.a, f.b, f.c, f.d, f.colour, f.style); break;
    case Raster_Batch_Store::Figure::Circle:
      Draw_Circle(t, rows, f.a, f.b, f.c, f.colour, f.style != 0, f.fill);
      break;
    case Raster_Batch_Store::Figure::Arc: Draw_Arc_Lines(t, rows, f.a, f.b, f.c, f.d, f.e, f.colour); break;
    case Raster_Batch_Store::Figure::Text: {
      const Placed_Glyph* placed =
          s.glyph_blocks[std::size_t(f.first) / s.GlyphBlockSize]->glyphs + std::size_t(f.first) % s.GlyphBlockSize;
      Compose_Text_Mask(placed, std::size_t(f.count), mask);
      Blend_Text_Mask(t, rows, mask, placed[0].left, f.top, f.colour);
      break;
    }
  }
}

// One drawing as a helping thread sees it.
struct Drawing {
  Raster_Target target;
  std::shared_ptr<Raster_Batch_Store::Band[]> band_list;
  int bands = 1;
  std::uint64_t number = 0;
};

// Draws band b's figures from `next` to those shown to it (the caller
// holds the band).
void Draw_Band(const Raster_Target& t, const Raster_Batch_Store& s, Raster_Batch_Store::Band& b, int bands,
               std::size_t n, Text_Mask& mask) {
  const std::size_t to = bands == 1 ? n : b.listed.load(std::memory_order_acquire);
  const std::size_t from = b.next.load(std::memory_order_relaxed);
  if (bands == 1) {
    for (std::size_t i = from; i < to; ++i) Draw_Figure(t, b.rows, s, s.At(i), mask);
  } else {
    for (std::size_t k = from; k < to; ++k) Draw_Figure(t, b.rows, s, s.At(b.Listed(k)), mask);
  }
  b.next.store(std::max(from, to), std::memory_order_relaxed);
}

void Put_Back(Raster_Batch_Store::Band& b) {
  b.taken.store(false, std::memory_order_release);
  b.taken.notify_all();
}

// Draws in bands, taking those with figures left to draw, as they are
// shown, until the batch is closed and no free band has figures left
// (a band another thread holds, that thread finishes), or the drawing is
// over. `first` is the band to try first.
void Help_Draw(const Drawing& d, Raster_Batch_Store& s, int first) {
  thread_local Text_Mask mask;
  Raster_Batch_Store::Band* const list = d.band_list.get();
  for (;;) {
    if (s.drawing_number.load() != d.number) return;
    const std::uint64_t shown = s.shown.load(std::memory_order_acquire);
    const std::size_t n = std::size_t(shown & ~Raster_Batch_Store::Closed);
    bool drew = false;
    for (int j = 0; j < d.bands; ++j) {
      Raster_Batch_Store::Band& b = list[(first + j) % d.bands];
      const std::size_t to = d.bands == 1 ? n : b.listed.load(std::memory_order_acquire);
      if (b.next.load(std::memory_order_relaxed) >= to || b.taken.exchange(true)) continue;
      // Taken: unless the drawing ended meanwhile, the band is this thread's.
      if (s.drawing_number.load() != d.number) {
        Put_Back(b);
        return;
      }
      Draw_Band(d.target, s, b, d.bands, n, mask);
      Put_Back(b);
      drew = true;
    }
    if (drew) continue;
    if (shown & Raster_Batch_Store::Closed) return;
    s.shown.wait(shown, std::memory_order_acquire);
  }
}

// A few threads kept to help draw the bands of a batch: Start sets them
// going on a drawing. Each takes part in it from whenever it wakes up until
// the drawing ends; one that wakes after the end does nothing, so the
// recording thread never waits for a thread to wake, only for a band a
// thread is drawing.
class Band_Pool {
 public:
  explicit Band_Pool(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i] { Work(i); });
  }
  int Threads() const { return int(threads_.size()); }

  void Start(const Drawing& d) {
    {
      std::lock_guard lock(mutex_);
      drawing_ = d;
    }
    start_.notify_all();
  }

 private:
  void Work(int index) {
    std::uint64_t seen = 0;
    Raster_Batch_Store& s = Batch_Store();
    for (;;) {
      Drawing d;
      {
        std::unique_lock lock(mutex_);
        start_.wait(lock, [&] { return drawing_.number != seen; });
        d = drawing_;
        seen = d.number;
      }
      Help_Draw(d, s, index * d.bands / Threads());
    }
  }

  std::mutex mutex_;
  std::condition_variable start_;
  std::vector<std::thread> threads_;
  Drawing drawing_;
};

// The pool of this process: a thread for each processor but the one
// recording, up to four, none on a one-processor machine. A child forked
// from the program has none of its parent's threads and starts its own
// pool. The pool lives as long as the process (its threads wait in it to
// the end).
Band_Pool& Pool() {
  static Band_Pool* pool = nullptr;
  static pid_t owner = 0;
  if (!pool || owner != getpid()) {
    pool = new Band_Pool(std::clamp(QThread::idealThreadCount() - 1, 0, 4));
    owner = getpid();
  }
  return *pool;
}

}  // namespace

Raster_Batch::Raster_Batch(const Raster_Target& t, int bands) : target_(t) {
  Raster_Batch_Store& s = Batch_Store();
  if (s.held || !t.bits) return;
  s.held = true;
  s.bands = std::clamp(bands > 0 ? bands : std::max(3 * Pool().Threads(), 1), 1, std::max(t.height, 1));
  if (s.bands > s.band_room) {
    s.band_list = std::shared_ptr<Raster_Batch_Store::Band[]>(new Raster_Batch_Store::Band[std::size_t(s.bands)]);
    s.band_room = s.bands;
  }
  for (int k = 0; k < s.bands; ++k) {
    s.band_list[k].rows = {int(Long(t.height) * k / s.bands), int(Long(t.height) * (k + 1) / s.bands)};
    s.band_list[k].count = 0;
  }
  s.height = t.height;
  s.band_of_row.resize(std::size_t(std::max(t.height, 0)));
  for (int k = 0; k < s.bands; ++k)
    for (int row = s.band_list[k].rows.top; row < s.band_list[k].rows.bottom; ++row) s.band_of_row[std::size_t(row)] = k;
  store_ = &s;
}

Raster_Batch::~Raster_Batch() {
  if (!store_) return;
  Draw();
  store_->held = false;
}

// A place for one more figure, which may write the rows `extent` (first
// and last), the bands set going with the first.
Raster_Batch_Store_Figure* Raster_Batch::Next(std::pair<float, float> extent) {
  Raster_Batch_Store& s = *store_;
  if (s.count == s.BlockSize * s.Blocks) Draw();
  s.drawing = true;
  std::unique_ptr<Raster_Batch_Store::Block>& block = s.blocks[s.count / s.BlockSize];
  if (!block) block = std::make_unique<Raster_Batch_Store::Block>();
  s.List_On_Bands(s.count, extent.first, extent.second);
  return &block->figures[s.count % s.BlockSize];
}

// The figure just written counts; the bands are shown a block at a time,
// set going once StartThreadsAt figures are recorded (fewer are drawn at
// the end by the recording thread alone).
void Raster_Batch::Recorded() {
  Raster_Batch_Store& s = *store_;
  ++s.count;
  if (s.count % s.BlockSize != 0) return;
  if (!s.started && s.count < s.StartThreadsAt) return;
  if (!s.started) {
    s.started = true;
    s.shown.store(0);
    for (int k = 0; k < s.bands; ++k) {
      s.band_list[k].next.store(0);
      s.band_list[k].listed.store(0);
    }
    const std::uint64_t number = s.drawing_number.load() + 1;
    s.drawing_number.store(number);
    Pool().Start(Drawing{target_, s.band_list, s.bands, number});
  }
  s.Show_Lists();
  s.shown.store(s.count, std::memory_order_release);
  s.shown.notify_all();
}

void Raster_Batch::Line(Double x0, Double y0, Double x1, Double y1, QRgb colour, int style) {
  if (!store_) {
    Raster_Line(target_, x0, y0, x1, y1, colour, style);
    return;
  }
  *Next({float(std::min(y0, y1)) - 2, float(std::max(y0, y1)) + 2}) = {
      Raster_Batch_Store::Figure::Line, uchar(std::clamp(style, 0, 255)), colour, 0, 0, 0, 0, x0, y0, x1, y1, 0};
  Recorded();
}

void Raster_Batch::Circle(Double cx, Double cy, Double radius, QRgb colour, bool fill, QRgb fill_colour) {
  if (!store_) {
    Raster_Circle(target_, cx, cy, radius, colour, fill, fill_colour);
    return;
  }
  const Double r = std::fabs(radius) + 2;
  *Next({float(cy - r), float(cy + r)}) = {
      Raster_Batch_Store::Figure::Circle, uchar(fill), colour, fill_colour, 0, 0, 0, cx, cy, radius, 0, 0};
  Recorded();
}

void Raster_Batch::Arc(Double cx, Double cy, Double r, Double a, Double sweep, QRgb colour) {
  if (!store_) {
    Raster_Arc(target_, cx, cy, r, a, sweep, colour);
    return;
  }
  const Double reach = std::fabs(r) + 2;
  *Next({float(cy - reach), float(cy + reach)}) = {
      Raster_Batch_Store::Figure::Arc, 1, colour, 0, 0, 0, 0, cx, cy, r, a, sweep};
  Recorded();
}

bool Raster_Batch::Text(Double x, Double y, const QString& text, QRgb colour, const QFont& font) {
  if (!store_) return Raster_Text(target_, x, y, text, colour, font);
  Raster_Batch_Store& s = *store_;
  // A font new to a full cache puts out the oldest font's glyphs, which
  // recorded texts may use: those are drawn first.
  if (Cache_Would_Put_Out(font)) Draw();
  static std::vector<Placed_Glyph> placed;
  Glyph_Cache& cache = Cache_For(font);
  if (!Place_Text(target_, x, text, cache, placed)) return false;
  if (placed.empty()) return true;
  const int top = Round_Pixel(y);
  // A text wholly off the image is done with here.
  const Ink_Box box = Ink_Box_Of(placed.data(), placed.size(), top);
  if (box.right <= 0 || box.left >= target_.width || box.bottom <= 0 || box.top >= target_.height) return true;
  if (placed.size() > s.GlyphBlockSize) {
    // Longer than a block holds: drawn on its own, after the others.
    Draw();
    return Raster_Text(target_, x, y, text, colour, font);
  }
  // A text's glyphs stay in one block.
  std::size_t first = s.glyph_count;
  if (first % s.GlyphBlockSize + placed.size() > s.GlyphBlockSize) first = (first / s.GlyphBlockSize + 1) * s.GlyphBlockSize;
  if (first / s.GlyphBlockSize >= s.Blocks) {
    Draw();
    first = 0;
  }
  Raster_Batch_Store::Figure* f = Next({float(box.top), float(box.bottom - 1)});
  std::unique_ptr<Raster_Batch_Store::Glyph_Block>& block = s.glyph_blocks[first / s.GlyphBlockSize];
  if (!block) block = std::make_unique<Raster_Batch_Store::Glyph_Block>();
  std::copy(placed.begin(), placed.end(), block->glyphs + first % s.GlyphBlockSize);
  s.glyph_count = first + placed.size();
  *f = {Raster_Batch_Store::Figure::Text, 0, colour, 0, top, int(first), int(placed.size()), 0, 0, 0, 0, 0};
  Recorded();
  return true;
}

void Raster_Batch::Draw() {
  if (!store_ || !store_->drawing) return;
  Raster_Batch_Store& s = *store_;
  if (s.started) {
    s.Show_Lists();
    s.shown.store(s.count | Raster_Batch_Store::Closed, std::memory_order_release);
    s.shown.notify_all();
    const Drawing d{target_, s.band_list, s.bands, s.drawing_number.load()};
    Help_Draw(d, s, 0);
    // The drawing ends: no thread takes a band from here on. What the
    // threads still draw they finish; what is left the recording thread
    // draws.
    s.drawing_number.store(d.number + 1);
    thread_local Text_Mask mask;
    for (int k = 0; k < s.bands; ++k) {
      Raster_Batch_Store::Band& b = s.band_list[k];
      while (b.taken.exchange(true)) b.taken.wait(true);
      Draw_Band(target_, s, b, s.bands, s.count, mask);
      Put_Back(b);
    }
    s.started = false;
  } else {
    thread_local Text_Mask mask;
    for (std::size_t i = 0; i < s.count; ++i) Draw_Figure(target_, All_Rows(target_), s, s.At(i), mask);
  }
  s.drawing = false;
  s.count = 0;
  s.glyph_count = 0;
  for (int k = 0; k < s.bands; ++k) s.band_list[k].count = 0;
}

Raster_Target Raster_Of(QImage& image) {
  Raster_Target t;
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32) return t;
  t.bits = image.bits();
  t.stride = image.bytesPerLine();
  t.width = image.width();
  t.height = image.height();
  return t;
}

void Raster_Line(const Raster_Target& t, Double x0, Double y0, Double x1, Double y1, QRgb colour,
                 int style) {
  if (t.bits) Draw_Line(t, All_Rows(t), x0, y0, x1, y1, colour, style);
}

void Raster_Circle(const Raster_Target& t, Double cx, Double cy, Double radius, QRgb colour,
                   bool fill, QRgb fill_colour) {
  if (t.bits) Draw_Circle(t, All_Rows(t), cx, cy, radius, colour, fill, fill_colour);
}

void Raster_Arc(const Raster_Target& t, Double cx, Double cy, Double r, Double a, Double sweep, QRgb colour) {
  if (t.bits) Draw_Arc_Lines(t, All_Rows(t), cx, cy, r, a, sweep, colour);
}

bool Raster_Text(const Raster_Target& t, Double x, Double y, const QString& text, QRgb colour,
                 const QFont& font) {
  static std::vector<Placed_Glyph> placed;
  static Text_Mask mask;
  Glyph_Cache& cache = Cache_For(font);
  if (!Place_Text(t, x, text, cache, placed)) return false;
  const int top = int(std::lround(y));
  if (placed.empty() || top >= t.height || top + cache.cell_height <= 0) return true;
  Compose_Text_Mask(placed.data(), placed.size(), mask);
  Blend_Text_Mask(t, All_Rows(t), mask, placed.front().left, top, colour);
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
