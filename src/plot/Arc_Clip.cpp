/*
 * Finds where an arc of the plot list meets the outline of a mark. The crossings are first sought
 * on the arc's whole circle, by mark type: circle against circle, or each side of a triangle or
 * box against the circle. The clip then uses the arc's end angles to choose between two crossings.
 * Lines and marks are read from the shared plot list by index from 1, and the returned status or
 * count tells which outputs hold a crossing.
 */
#include "core/Geometry.h"
#include "core/PlotList.h"
#include "geodesy/CogoMath.h"
#include "plot/Marks.h"

namespace brolvex {
namespace {

constexpr Double Sqrt3 = 1.7320508075;

bool Valid(Integer line, Integer mark) {
  return line >= 1 && line <= PlotLineCount && mark >= 1 && mark <= PlotMarkCount;
}

// Each side gives at most one crossing with the arc's circle; the count of
// sides that gave one, the first two handed back.
template <std::size_t N>
int Side_Crossings(Integer line, const Double (&sides)[N][4], Double& x1, Double& y1, Double& x2, Double& y2) {
  const PlotLineRec& a = PlotLine[line];
  int n = 0;
  for (const auto& s : sides) {
    Double x = 0, y = 0;
    if (Calc_Segment_Circle_Cross(s[0], s[1], s[2], s[3], a.X1, a.Y1, a.Size, x, y) != 0) continue;
    ++n;
    if (n == 1) x1 = x, y1 = y;
    else if (n == 2) x2 = x, y2 = y;
  }
  return n;
}

}  // namespace

int Clip_Arc_At_Plot_Mark(Integer line, Integer mark, Double& out_x, Double& out_y) {
  if (!Valid(line, mark)) return -1;
  Double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  const int n = Calc_Arc_Mark_Crossings(line, mark, x1, y1, x2, y2);
  if (n == 0) return -1;
  const Integer type = PlotMark[mark].MarkType;
  // A single crossing counts only for types 5 to 7, where it is the mark's own position; for the
  // others the clip fails.
  if (n == 1) {
    if (type < 5 || type > 7) return -1;
    out_x = x1, out_y = y1;
    return 0;
  }
  const PlotLineRec& a = PlotLine[line];
  // An end tied to a mark takes its angle from that mark's position; otherwise the line's X2 and
  // Y2 serve as end angles, not coordinates.
  auto end_angle = [&](Integer m, Double stored) {
    return m > 0 && m <= PlotMarkCount ? Calc_Draw_Angle(a.X1, a.Y1, PlotMark[m].X, PlotMark[m].Y) : stored;
  };
  const Double s = end_angle(a.StartMark, a.X2), e = end_angle(a.EndMark, a.Y2);
  // Only the first crossing is tested; the second is taken whenever the first lies outside the
  // sweep.
  if (!Is_Angle_Outside_Sector(s, Calc_Draw_Angle(a.X1, a.Y1, x1, y1), e)) out_x = x1, out_y = y1;
  else out_x = x2, out_y = y2;
  return 0;
}

int Calc_Arc_Mark_Crossings(Integer line, Integer mark, Double& x1, Double& y1, Double& x2, Double& y2) {
  if (!Valid(line, mark)) return 0;
  const PlotLineRec& a = PlotLine[line];
  const PlotMarkRec& m = PlotMark[mark];
  switch (m.MarkType) {
    case 1:
    case 8: {
      const Double h = m.Size / 2.0;
      if (Calc_Circle_Intersection(a.X1, a.Y1, a.Size, m.X, m.Y, h, x1, y1) != 0) return 0;
      // The radius's sign selects which of the two intersections comes back.
      return Calc_Circle_Intersection(a.X1, a.Y1, -a.Size, m.X, m.Y, h, x2, y2) == 0 ? 2 : 1;
    }
    case 2:
    case 3: return Calc_Arc_Triangle_Crossings(line, mark, x1, y1, x2, y2);
    case 4: return Calc_Arc_Box_Crossings(line, mark, x1, y1, x2, y2);
    case 5:
    case 6:
    case 7:
      x1 = m.X, y1 = m.Y;
      return 1;
    default: return 0;
  }
}

int Calc_Arc_Triangle_Crossings(Integer line, Integer mark, Double& x1, Double& y1, Double& x2, Double& y2) {
  if (!Valid(line, mark)) return 0;
  const PlotMarkRec& m = PlotMark[mark];
  const Double s = m.Size, h = s / 2;
  const bool up = m.MarkType == 2;
  // Equilateral with its centroid on the mark: for size 3 the apex lies 1.732 away along X, the
  // base 0.866 the other way.
  const Double apex = up ? m.X + s / Sqrt3 : m.X - s / Sqrt3;
  const Double base = up ? m.X - h / Sqrt3 : m.X + h / Sqrt3;
  const Double sides[3][4] = {{base, m.Y - h, apex, m.Y}, {base, m.Y - h, base, m.Y + h}, {base, m.Y + h, apex, m.Y}};
  return Side_Crossings(line, sides, x1, y1, x2, y2);
}

int Calc_Arc_Box_Crossings(Integer line, Integer mark, Double& x1, Double& y1, Double& x2, Double& y2) {
  if (!Valid(line, mark)) return 0;
  const PlotMarkRec& m = PlotMark[mark];
  const Double a = m.ExtentX / 2.0, b = m.ExtentY / 2.0;
  const Double sides[4][4] = {{m.X + a, m.Y - b, m.X - a, m.Y - b},
                              {m.X - a, m.Y - b, m.X - a, m.Y + b},
                              {m.X + a, m.Y - b, m.X + a, m.Y + b},
                              {m.X + a, m.Y + b, m.X - a, m.Y + b}};
  return Side_Crossings(line, sides, x1, y1, x2, y2);
}

int Calc_Segment_Circle_Cross(Double x1, Double y1, Double x2, Double y2, Double xc, Double yc, Double r,
                              Double& out_x, Double& out_y) {
  if (!(r > 0)) return -1;
  Double nx = 0, ny = 0, fx = 0, fy = 0;
  if (Calc_Line_Circle_Cross(x1, y1, x2, y2, xc, yc, r, nx, ny)) return -1;
  if (Calc_Line_Circle_Cross(x1, y1, x2, y2, xc, yc, -r, fx, fy)) return -1;
  // Where both crossings lie on the segment, the one for the positive radius wins.
  if (!Is_Outside_Segment_Box(x1, y1, x2, y2, nx, ny)) {
    out_x = nx, out_y = ny;
    return 0;
  }
  if (!Is_Outside_Segment_Box(x1, y1, x2, y2, fx, fy)) {
    out_x = fx, out_y = fy;
    return 0;
  }
  return -1;
}

// Angles before the start gain a turn: start 6, angle 0.2, end 1 become 6, 6.483 and 7.283, so the
// angle is inside. Either end itself counts as outside.
bool Is_Angle_Outside_Sector(Double start, Double angle, Double end) {
  const Double e = start > end ? end + TwoPi : end;
  const Double a = start > angle ? angle + TwoPi : angle;
  return start >= a || a >= e;
}

}  // namespace brolvex
