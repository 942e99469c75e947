// One-pixel lines in the plan's dash patterns, circles and arcs, written
// straight into the pixels of the rows a drawing may write.
#include "plan/PlanRaster.h"
#include "plan/PlanRasterInternals.h"

#include <algorithm>
#include <cmath>

#include "plan/PlanDraw.h"

namespace brolvex {
namespace raster {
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

}  // namespace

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

}  // namespace raster

using namespace raster;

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

}  // namespace brolvex
