#include "plan/PlanRaster.h"

#include "plan/PlanDraw.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cmath>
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

inline void Put(const Raster_Target& t, int x, int y, QRgb c) {
  if (unsigned(x) < unsigned(t.width) && unsigned(y) < unsigned(t.height)) t.Row(y)[x] = c;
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
struct Glyph {
  std::vector<uchar> alpha;   // w x h coverage values
  int w = 0, h = 0, dx = 0, dy = 0;
  Double advance = 0;
};

struct Glyph_Cache {
  QFont font;
  QHash<char16_t, Glyph> glyphs;
  // The ASCII characters, which nearly every label is made of, by code.
  std::vector<Glyph> ascii = std::vector<Glyph>(128);
  std::vector<bool> ascii_made = std::vector<bool>(128, false);
  Double ascent = 0;
  int cell_height = 0;
};

Glyph_Cache& Cache_For(const QFont& font) {
  static std::vector<Glyph_Cache> caches;
  for (Glyph_Cache& c : caches)
    if (c.font == font) return c;
  if (caches.size() > 8) caches.erase(caches.begin());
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
    g.alpha.resize(std::size_t(g.w) * g.h);
    for (int y = 0; y < g.h; ++y)
      std::copy_n(a.constScanLine(y0 + y) + x0, g.w, g.alpha.data() + std::size_t(y) * g.w);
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
  if (it != cache.glyphs.end()) return *it;
  return *cache.glyphs.insert(ch, Render_Glyph(cache, ch));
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

// Blend() over a run of pixels: four at a time in 16-bit lanes where the
// processor has them (the same sums, which stay below 2^16), then one at a
// time; a pixel of coverage 0 is left as it is.
[[gnu::always_inline]] inline void Blend_Run(QRgb* row, const uchar* alpha, int n, QRgb colour) {
  int k = 0;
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

}  // namespace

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
  if (!t.bits) return;
  if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) return;
  if (!Clip_To_Image(t, x0, y0, x1, y1)) return;
  int ix0 = int(std::floor(x0)), iy0 = int(std::floor(y0));
  const int ix1 = int(std::floor(x1)), iy1 = int(std::floor(y1));
  const int dx = std::abs(ix1 - ix0), dy = -std::abs(iy1 - iy0);
  const int sx = ix0 < ix1 ? 1 : -1, sy = iy0 < iy1 ? 1 : -1;
  int err = dx + dy;
  const Pattern* pattern = (style >= 2 && style <= 5) ? &Patterns[style - 2] : nullptr;
  int step = 0, left = pattern ? pattern->steps[0] : 0;
  for (;;) {
    if (!pattern || step % 2 == 0) Put(t, ix0, iy0, colour);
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
    }
  }
}

void Raster_Circle(const Raster_Target& t, Double cx, Double cy, Double radius, QRgb colour,
                   bool fill, QRgb fill_colour) {
  if (!t.bits) return;
  const int x0 = int(std::floor(cx)), y0 = int(std::floor(cy));
  const int r = int(std::lround(radius));
  if (r <= 0) {
    Put(t, x0, y0, colour);
    return;
  }
  if (x0 + r < 0 || y0 + r < 0 || x0 - r >= t.width || y0 - r >= t.height) return;
  if (fill) {
    for (int dy = -r + 1; dy <= r - 1; ++dy) {
      const int y = y0 + dy;
      if (unsigned(y) >= unsigned(t.height)) continue;
      const int half = int(std::floor(std::sqrt(Double(r * r - dy * dy)) - 0.5));
      const int a = std::max(x0 - half, 0), b = std::min(x0 + half, t.width - 1);
      QRgb* row = t.Row(y);
      for (int x = a; x <= b; ++x) row[x] = fill_colour;
    }
  }
  // Midpoint circle: the eight octants from one.
  int x = r, y = 0, err = 1 - r;
  while (x >= y) {
    Put(t, x0 + x, y0 + y, colour);
    Put(t, x0 + y, y0 + x, colour);
    Put(t, x0 - y, y0 + x, colour);
    Put(t, x0 - x, y0 + y, colour);
    Put(t, x0 - x, y0 - y, colour);
    Put(t, x0 - y, y0 - x, colour);
    Put(t, x0 + y, y0 - x, colour);
    Put(t, x0 + x, y0 - y, colour);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

bool Raster_Text(const Raster_Target& t, Double x, Double y, const QString& text, QRgb colour,
                 const QFont& font) {
  if (!t.bits) return false;
  for (const QChar c : text)
    if (c.isSurrogate()) return false;
  Glyph_Cache& cache = Cache_For(font);
  Double pen = x;
  const int top = int(std::lround(y));
  if (top >= t.height || top + cache.cell_height <= 0) return true;
  for (const QChar c : text) {
    const Glyph& g = Glyph_Of(cache, c.unicode());
    const int left = int(std::lround(pen)) + g.dx;
    if (g.w > 0 && left < t.width && left + g.w > 0) {
      const int gx0 = std::max(0, -left), gx1 = std::min(g.w, t.width - left);
      for (int gy = 0; gy < g.h; ++gy) {
        const int py = top + g.dy + gy;
        if (unsigned(py) >= unsigned(t.height)) continue;
        const uchar* a = g.alpha.data() + std::size_t(gy) * g.w;
        QRgb* row = t.Row(py) + left;
        Blend_Run(row + gx0, a + gx0, gx1 - gx0, colour);
      }
    }
    pen += g.advance;
  }
  return true;
}

}  // namespace brolvex
