/*
 * Works out the numbers and strokes of a printed plot without touching a painter or printer.
 * Sizes, pen widths, dash pieces and chord counts are plain calculations on their arguments. The
 * mark routines read a PlotMark entry and hand each stroke to a callback, which decides where it
 * is drawn.
 */
#include "plot/Plot_Print.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "core/PlotList.h"
#include "plot/Marks.h"

namespace brolvex {

// Both indices of a pair give one code, so the code says nothing of orientation; that has to come
// from the paper's height and width.
int Printer_Paper_Code(Integer paper_index) {
  switch (paper_index) {
    case 0:
    case 1: return 9;
    case 2:
    case 3: return 8;
    case 10:
    case 11: return 13;
    case 12:
    case 13: return 12;
    default: return 256;
  }
}

// A sheet of 297 by 210 mm gives a height of 16840 (from 16839.9) and a width of 11907, whichever
// way round it is passed.
void Printer_Sheet_Twips(Single paper_height, Single paper_width, Long& height, Long& width) {
  const Double longer = std::max(paper_height, paper_width), shorter = std::min(paper_height, paper_width);
  height = Long(std::nearbyint(longer * 56.7));
  width = Long(std::nearbyint(shorter * 56.7));
}

// The factor stays 1 up to 240 dpi. At 600 dpi it is 2.5, so width class 1 gives 2 pixels and
// class 3 gives 8 (from 7.5).
Single Line_Width_Factor(int dpi) { return std::max(1.0f, Single(dpi / 96.0 * 0.4)); }

int Pen_Width_Pixels(Integer width, int dpi) {
  return std::max(1, int(std::nearbyint(width * Line_Width_Factor(dpi))));
}

std::vector<std::pair<Double, Double>> Styled_Line_Dashes(Integer type, Double u, Double length) {
  // Dash, gap, dash ... of one repeat, in units.
  static const std::vector<Double> patterns[5] = {
      {}, {1, 1, 1}, {0.5, 1, 0.5}, {2.5, 1, 1, 1, 2.5}, {2.5, 1, 1, 1, 1, 1, 2.5}};
  // A unit that is not above 0 must stop here, since the repeat length is divided by below.
  if (type < 1 || type > 4 || !(u > 0)) return {{0, length}};
  const auto& p = patterns[type];
  Double repeat = 0;
  for (Double v : p) repeat += v;
  repeat *= u;
  // Rounds to the nearest count of repeats, so only a segment under half a repeat stays solid.
  // Type 1 with u 1 and length 10 has a repeat of 3, so n is 3 and the step 1.111; the dashes are
  // 0-1.11, 2.22-4.44, 5.56-7.78 and 8.89-10.
  const int n = int(std::floor(length / repeat + 0.5));
  if (n == 0) return {{0, length}};
  const Double step = u * length / (repeat * n);
  std::vector<std::pair<Double, Double>> dashes;
  Double at = 0;
  for (int k = 0; k < n; ++k) {
    for (std::size_t j = 0; j < p.size(); ++j) {
      const Double end = at + p[j] * step;
      if (j % 2 == 0) {
        // Repeats join: a dash that starts where the last one ended continues it.
        if (!dashes.empty() && std::fabs(dashes.back().second - at) < 1e-9) dashes.back().second = end;
        else dashes.emplace_back(at, end);
      }
      at = end;
    }
  }
  return dashes;
}

Double Arc_Sweep(Double start, Double end) {
  // One turn is added at most once, so the angles must lie within a turn of each other. From 350
  // to 10 degrees gives -340 + 360 = 20.
  Double w = end - start;
  if (w <= 0) w += TwoPi;
  return w;
}

int Print_Arc_Chord_Count(Double radius, Double start, Double end) {
  const Double length = std::fabs(radius) * Arc_Sweep(start, end);
  const Double mm = std::nearbyint(length);
  return std::max(1, int(std::nearbyint(mm / 5)));
}

void Draw_Triangle_Mark(Integer mark, const Mark_Line& line) {
  const PlotMarkRec& m = PlotMark[mark];
  const Double x = m.X, y = m.Y, s = m.Size;
  const Double r3 = 1.7320508075, up = m.MarkType == 2 ? 1 : -1;
  // The apex lies twice as far from the centre as the base, which keeps the centroid on the point.
  // For size 3 that is 1.73 and 0.87 mm.
  const Double apex = x + up * s / r3, base = x - up * (s / 2) / r3;
  line(apex, y, base, y - s / 2);
  line(apex, y, base, y + s / 2);
  line(base, y - s / 2, base, y + s / 2);
}

void Draw_Plus_Mark(Integer mark, const Mark_Line& line) {
  const PlotMarkRec& m = PlotMark[mark];
  const Double x = m.X, y = m.Y, s = m.Size;
  line(x - s / 2, y, x + s / 2, y);
  line(x, y - s / 2, x, y + s / 2);
}

void Draw_Cross_Mark(Integer mark, const Mark_Line& line) {
  for (Double degrees : {45.0, 135.0}) {
    Double xa, ya, xb, yb;
    Get_Plot_Mark_Diameter(mark, degrees, xa, ya, xb, yb);
    line(xa, ya, xb, yb);
  }
}

}  // namespace brolvex
