/*
 * Finds where a line leaves a mark's outline, so that lines stop at the symbol instead of running
 * to its centre. Clip_Line_At_Plot_Mark picks the outline by mark type; triangles and boxes are
 * cut side by side through First_Side_Crossing. A result of 0 means the output point is usable,
 * and -1 tells the caller to keep its own end.
 */
#include <cmath>

#include "core/Geometry.h"
#include "core/PlotList.h"
#include "geodesy/CogoMath.h"
#include "plot/Marks.h"

namespace brolvex {
namespace {

constexpr Double Sqrt3 = 1.7320508075;

// Mark indexes start at 1, and a Deleted value of -1 rules a mark out. Callers test this before
// reading the record.
bool Live_Mark(Integer mark) { return mark >= 1 && mark <= PlotMarkCount && PlotMark[mark].Deleted != -1; }

// The first of the sides (corner pairs, in order) that the segment meets.
template <std::size_t N>
int First_Side_Crossing(const Double (&sides)[N][4], Double x1, Double y1, Double x2, Double y2, Double& out_x,
                        Double& out_y) {
  // Takes the first hit in array order, not the nearest. A segment from the mark's centre outwards
  // leaves through one side, so the order matters just at a shared corner. Without a hit the
  // outputs stay untouched.
  for (const auto& s : sides) {
    Double x = 0, y = 0;
    // Restricted to both segments: false means a crossing inside both.
    if (!Calc_Line_Intersection(1, x1, y1, x2, y2, s[0], s[1], s[2], s[3], x, y)) {
      out_x = x;
      out_y = y;
      return 0;
    }
  }
  return -1;
}

}  // namespace

int Clip_Line_At_Plot_Mark(Integer mark, Double x1, Double y1, Double x2, Double y2, Double& out_x,
                           Double& out_y) {
  // A deleted or out-of-range mark gets type -1 and falls to the default case, which returns the
  // start point as a success, so the line stays whole.
  const Integer type = Live_Mark(mark) ? PlotMark[mark].MarkType : Integer(-1);
  switch (type) {
    case 1:
    case 8: {
      const PlotMarkRec& m = PlotMark[mark];
      // The crossing nearer to the far end (x2, y2).
      return Calc_Line_Circle_Cross(x2, y2, x1, y1, m.X, m.Y, m.Size / 2.0, out_x, out_y) ? -1 : 0;
    }
    case 2:
    case 3: return Clip_Line_At_Triangle_Mark(mark, x1, y1, x2, y2, out_x, out_y);
    case 4: return Clip_Line_At_Box_Mark(mark, x1, y1, x2, y2, out_x, out_y);
    default:
      out_x = x1;
      out_y = y1;
      return 0;
  }
}

int Clip_Line_At_Triangle_Mark(Integer mark, Double x1, Double y1, Double x2, Double y2, Double& out_x,
                               Double& out_y) {
  if (!Live_Mark(mark)) return -1;
  const PlotMarkRec& m = PlotMark[mark];
  const Double s = m.Size, h = s / 2;
  const bool up = m.MarkType == 2;
  // The triangle is equilateral with its centroid on the mark: for size 3 the apex lies 1.732 from
  // the centre, the base 0.866 on the other side, and the base ends 1.5 to either side. Type 2
  // points towards larger x, type 3 the other way.
  const Double apex = up ? m.X + s / Sqrt3 : m.X - s / Sqrt3;
  const Double base = up ? m.X - h / Sqrt3 : m.X + h / Sqrt3;
  const Double sides[3][4] = {{apex, m.Y, base, m.Y - h}, {apex, m.Y, base, m.Y + h}, {base, m.Y - h, base, m.Y + h}};
  return First_Side_Crossing(sides, x1, y1, x2, y2, out_x, out_y);
}

int Clip_Line_At_Box_Mark(Integer mark, Double x1, Double y1, Double x2, Double y2, Double& out_x,
                          Double& out_y) {
  if (!Live_Mark(mark)) return -1;
  const PlotMarkRec& m = PlotMark[mark];
  // The extents are full side lengths, so half of each reaches from centre to side.
  const Double a = m.ExtentX / 2.0, b = m.ExtentY / 2.0;
  const Double c[4][2] = {{m.X - a, m.Y - b}, {m.X + a, m.Y - b}, {m.X + a, m.Y + b}, {m.X - a, m.Y + b}};
  const Double sides[4][4] = {{c[0][0], c[0][1], c[1][0], c[1][1]},
                              {c[1][0], c[1][1], c[2][0], c[2][1]},
                              {c[2][0], c[2][1], c[3][0], c[3][1]},
                              {c[3][0], c[3][1], c[0][0], c[0][1]}};
  return First_Side_Crossing(sides, x1, y1, x2, y2, out_x, out_y);
}

// The angle is in degrees, and the second end lies opposite at a + 180. An index out of range
// leaves all four outputs unchanged, so callers need values in them beforehand.
void Get_Plot_Mark_Diameter(Integer mark, Double a, Double& xa, Double& ya, Double& xb, Double& yb) {
  if (mark < 1 || mark > PlotMarkCount) return;
  const PlotMarkRec& m = PlotMark[mark];
  const Double r = m.Size / 2.0, t = a * Pi / 180, u = (a + 180) * Pi / 180;
  xa = m.X + r * std::cos(t);
  ya = m.Y + r * std::sin(t);
  xb = m.X + r * std::cos(u);
  yb = m.Y + r * std::sin(u);
}

}  // namespace brolvex
