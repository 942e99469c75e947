#include "plan/PlanRaster.h"

#include "plan/PlanDraw.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <algorithm>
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

const Glyph& Glyph_Of(Glyph_Cache& cache, char16_t ch) {
  auto it = cache.glyphs.find(ch);
  if (it != cache.glyphs.end()) return *it;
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
  return *cache.glyphs.insert(ch, g);
}

inline QRgb Blend(QRgb dst, QRgb src, int a) {
  const int ia = 255 - a;
  const int r = (qRed(src) * a + qRed(dst) * ia + 127) / 255;
  const int g = (qGreen(src) * a + qGreen(dst) * ia + 127) / 255;
  const int b = (qBlue(src) * a + qBlue(dst) * ia + 127) / 255;
  return qRgb(r, g, b);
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
        for (int gx = gx0; gx < gx1; ++gx) {
          const int alpha = a[gx];
          if (alpha == 0) continue;
          row[gx] = alpha == 255 ? colour : Blend(row[gx], colour, alpha);
        }
      }
    }
    pen += g.advance;
  }
  return true;
}

}  // namespace brolvex
