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
// them at width 1, and the pixels of one round of each.
struct Pattern {
  int n;
  int steps[6];
  int period;
};
constexpr Pattern Patterns[] = {
    {2, {4, 2}, 6},                 // 2 dashed
    {2, {1, 2}, 3},                 // 3 dotted
    {4, {4, 2, 1, 2}, 9},           // 4 dash-dot
    {6, {4, 2, 1, 2, 1, 2}, 12},    // 5 dash-dot-dot
};

// A line's end pixels once clipped to the image extended by a pixel (so a
// walk between them writes only the columns -1 to width and rows -1 to
// height, and huge coordinates cost nothing).
struct Line_Ends {
  int x0, y0, x1, y1;
};

// The walk of Walk_Line from its first pixel on the rows (x, y, the error
// term and the pixels before it), solid or dashed.
template <bool Dashed>
void Walk_From(const Raster_Target& t, Rows rows, const Line_Ends& e, QRgb colour, const Pattern* pattern) {
  const int dx = std::abs(e.x1 - e.x0), dy = -std::abs(e.y1 - e.y0);
  const int sx = e.x0 < e.x1 ? 1 : -1, sy = e.y0 < e.y1 ? 1 : -1;
  int x = e.x0, y = e.y0, err = dx + dy;
  Long before = 0;   // pixels walked before (x, y)
  // The rows from the first end to the first on `rows` are not walked: the
  // walk's state on the first pixel of row j past the first end is known.
  // Each step of a steep line (|dy| >= dx) moves a row, of a flat one a
  // column; a steep line has moved round(j dx / |dy|) columns (halves up)
  // when it enters the row, a flat one ceil((2j - 1) dx / 2|dy|), and the
  // error term is dx (j + 1) + dy (columns + 1) there.
  int j = 0;
  if (sy > 0 && y < rows.top) j = rows.top - y;
  if (sy < 0 && y >= rows.bottom) j = y - (rows.bottom - 1);
  if (j > 0) {
    const Long h = -Long(dy), w = dx;
    const Long columns = h >= w ? (2 * w * j + h) / (2 * h) : ((2 * Long(j) - 1) * w + 2 * h - 1) / (2 * h);
    x += sx * int(columns);
    y += sy * j;
    err = int(w * (j + 1) - h * (columns + 1));
    before = h >= w ? j : columns;
  }
  int step = 0, left = 0;
  if constexpr (Dashed) {
    int phase = int(before % pattern->period);
    while (phase >= pattern->steps[step]) phase -= pattern->steps[step++];
    left = pattern->steps[step] - phase;
  }
  // From here every row walked is on `rows` and in the image; only the
  // columns -1 and width are off it.
  const int stop = sy > 0 ? rows.bottom : rows.top - 1;
  const qsizetype row_step = sy * t.stride;
  uchar* row = t.bits + y * t.stride;
  const unsigned width = unsigned(t.width);
  for (;;) {
    if (!Dashed || step % 2 == 0) {
      if (unsigned(x) < width) reinterpret_cast<QRgb*>(row)[x] = colour;
    }
    if constexpr (Dashed) {
      if (--left == 0) {
        step = step + 1 == pattern->n ? 0 : step + 1;
        left = pattern->steps[step];
      }
    }
    if (x == e.x1 && y == e.y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
      if (y == stop) break;
      row += row_step;
    }
  }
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

// The end pixels of the line between (x0, y0) and (x1, y1); false when it
// misses the image or an end is not a number.
bool Line_Ends_Of(const Raster_Target& t, Double x0, Double y0, Double x1, Double y1, Line_Ends& out) {
  const Double w = t.width, h = t.height;
  if (x0 >= -1 && x0 <= w && y0 >= -1 && y0 <= h && x1 >= -1 && x1 <= w && y1 >= -1 && y1 <= h) {
    // Both ends on the widened image, as nearly every line is: the clip
    // keeps the whole line and gives its ends as (x0 + 0 (x1 - x0), ...)
    // and (x0 + 1 (x1 - x0), ...), which these are to the last bit.
    x1 = x0 + (x1 - x0);
    y1 = y0 + (y1 - y0);
  } else {
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) return false;
    if (!Clip_To_Image(t, x0, y0, x1, y1)) return false;
  }
  // The ends lie from -1 to the image's size: the floor is the truncation,
  // less one below a negative one.
  auto floor = [](Double v) {
    const int i = int(v);
    return i - int(Double(i) > v);
  };
  out = {floor(x0), floor(y0), floor(x1), floor(y1)};
  return true;
}

// A one-pixel line walked from its first end; only the pixels on `rows` are
// written, and the walk starts on the first of them it reaches and stops
// once it has left them.
void Walk_Line(const Raster_Target& t, Rows rows, const Line_Ends& e, QRgb colour, int style) {
  if (std::max(e.y0, e.y1) < rows.top || std::min(e.y0, e.y1) >= rows.bottom) return;
  if (style >= 2 && style <= 5) {
    Walk_From<true>(t, rows, e, colour, &Patterns[style - 2]);
  } else {
    Walk_From<false>(t, rows, e, colour, nullptr);
  }
}

}  // namespace

void Draw_Line(const Raster_Target& t, Rows rows, Double x0, Double y0, Double x1, Double y1, QRgb colour,
               int style) {
  Line_Ends e;
  if (Line_Ends_Of(t, x0, y0, x1, y1, e)) Walk_Line(t, rows, e, colour, style);
}

namespace {

// The half widths of a filled circle's rows: row dy from the centre of one
// of radius r is filled from half columns left of the centre to half right.
int Fill_Half(int r, int dy) { return int(std::floor(std::sqrt(Double(r * r - dy * dy)) - 0.5)); }

// Those of the small radii, which points are drawn with.
struct Fill_Halves {
  static constexpr int Radii = 33;
  int half[Radii][Radii];
  Fill_Halves() {
    for (int r = 0; r < Radii; ++r)
      for (int dy = 0; dy < Radii; ++dy) half[r][dy] = dy < r ? Fill_Half(r, dy) : 0;
  }
  int operator()(int r, int dy) const { return r < Radii ? half[r][std::abs(dy)] : Fill_Half(r, dy); }
};
const Fill_Halves Halves;

// The midpoint circle of radius r: pixel(x, y) for each place of its first
// octant, from (r, 0) to the diagonal; the other seven are its mirrors.
template <class Pixel>
inline void For_Circle_Octant(int r, Pixel pixel) {
  int x = r, y = 0, err = 1 - r;
  while (x >= y) {
    pixel(x, y);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

}  // namespace

void Draw_Circle(const Raster_Target& t, Rows rows, Double cx, Double cy, Double radius, QRgb colour, bool fill,
                 QRgb fill_colour) {
  // A centre that is not a number, or lies a world away (a view fitted to
  // wild coordinates), draws nothing.
  if (!(std::fabs(cx) < 1e9 && std::fabs(cy) < 1e9)) return;
  const int x0 = int(std::floor(cx)), y0 = int(std::floor(cy));
  const int r = int(std::lround(radius));
  if (r <= 0) {
    Put(t, rows, x0, y0, colour);
    return;
  }
  if (x0 + r < 0 || y0 + r < rows.top || x0 - r >= t.width || y0 - r >= rows.bottom) return;
  if (x0 - r >= 0 && x0 + r < t.width && y0 - r >= rows.top && y0 + r < rows.bottom) {
    // Wholly on the rows and in the image: no pixel needs a look.
    QRgb* const centre = t.Row(y0) + x0;
    const qsizetype s = t.stride / qsizetype(sizeof(QRgb));
    if (fill) {
      for (int dy = -r + 1; dy <= r - 1; ++dy) {
        const int half = Halves(r, dy);
        std::fill(centre + dy * s - half, centre + dy * s + half + 1, fill_colour);
      }
    }
    For_Circle_Octant(r, [&](int x, int y) {
      centre[y * s + x] = colour;
      centre[x * s + y] = colour;
      centre[x * s - y] = colour;
      centre[y * s - x] = colour;
      centre[-y * s - x] = colour;
      centre[-x * s - y] = colour;
      centre[-x * s + y] = colour;
      centre[-y * s + x] = colour;
    });
    return;
  }
  if (fill) {
    for (int dy = -r + 1; dy <= r - 1; ++dy) {
      const int y = y0 + dy;
      if (y < rows.top || y >= rows.bottom) continue;
      const int half = Halves(r, dy);
      const int a = std::max(x0 - half, 0), b = std::min(x0 + half, t.width - 1);
      QRgb* row = t.Row(y);
      for (int x = a; x <= b; ++x) row[x] = fill_colour;
    }
  }
  For_Circle_Octant(r, [&](int x, int y) {
    Put(t, rows, x0 + x, y0 + y, colour);
    Put(t, rows, x0 + y, y0 + x, colour);
    Put(t, rows, x0 - y, y0 + x, colour);
    Put(t, rows, x0 - x, y0 + y, colour);
    Put(t, rows, x0 - x, y0 - y, colour);
    Put(t, rows, x0 - y, y0 - x, colour);
    Put(t, rows, x0 + y, y0 - x, colour);
    Put(t, rows, x0 + x, y0 - y, colour);
  });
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
