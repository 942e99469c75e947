// Division by a dividing line of fixed direction: the line sweeps the parcel
// from its outermost vertex on the side of the 境界 point towards the far
// side, and a bisection on its offset finds where the part behind it has the
// required area; with coordinates to mm the two new points are then placed
// on the millimetre so that the parcel file, which takes every corner to mm,
// holds that area, and so that the points lie as near their sides as the
// millimetre allows: the 用地 and the 残地 then add up to the lot but for
// the slivers between the new points and their sides. The tolerance is
// 0.000001 m² with full coordinate digits; with coordinates cut to mm,
// 0.001 m², or an area that shows as the target to 2 decimals and lies
// within 0.004 m² of it to 3 decimals. The base and cut lines are 20 km
// segments that stand for the infinite lines.
#include <algorithm>
#include <cmath>

#include "area/Area_State.h"
#include "area/Division.h"
#include "area/Division_Parts.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "geodesy/CogoMath.h"

namespace brolvex {

namespace {

constexpr Double HalfLine = 10000;
constexpr int MaxIterations = 100;

// Distance of a point from the line through (x0, y0) in the direction angle a.
Double Line_Distance(Double x, Double y, Double x0, Double y0, Double a) {
  return std::fabs((x - x0) * std::sin(a) - (y - y0) * std::cos(a));
}

// The index among the selection farthest from the line (the first of equal ones).
Long Farthest_From(Double x0, Double y0, Double a, Double& distance) {
  Double best = -999999;
  Long found = 0;
  for (Long i = 1; i <= SelectedCount; ++i) {
    const Long p = SelectedPoint[i];
    const Double d = Line_Distance(PointX[p], PointY[p], x0, y0, a);
    if (d > best) best = d, found = p;
  }
  distance = best;
  return found;
}

// One position of the cut line and what the search found there.
struct Direction_Cut {
  int crossings = 0;
  int edge1 = 0, edge2 = 0;
  Double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Division_Outline outline;   // the 用地, its corners at full precision
  Double area = 0;            // of the 用地 as the search takes it
};

// What the search ends with: the last evaluated cut (or the remembered best
// one), the iterations made and whether the cut met the required area.
struct Direction_Search {
  Direction_Cut cut;
  int iterations = 0;
  bool settled = false;
  bool missed = false;   // no millimetre points meet the required area
};

// The 用地's area from its corners as the area calculations take them (cut
// or rounded to mm unless CoordFullDigits) and the two crossing points as
// given.
Double Cut_Area(const Direction_Cut& cut, Double x1, Double y1, Double x2, Double y2) {
  Division_Outline taken = Policy_Outline(cut.outline);
  const int first = cut.edge1 + 1;   // the two crossing points follow ring entries 1..edge1
  taken.x[first] = x1, taken.y[first] = y1;
  taken.x[first + 1] = x2, taken.y[first + 1] = y2;
  return Outline_Area(taken);
}

// The cut line at offset d from the base line (b1-b2) along the sweep: its
// crossings with the ring rx, ry (1..n+1, closed), the 用地's outline and its
// area with the crossing points at full precision, so that the area follows
// the offset smoothly for the bisection.
Direction_Cut Cut_At(Double d, Long n, const std::vector<Double>& rx, const std::vector<Double>& ry, Double cs,
                     Double ss, Double bx1, Double by1, Double bx2, Double by2) {
  const Double cx1 = bx1 + d * cs, cy1 = by1 + d * ss, cx2 = bx2 + d * cs, cy2 = by2 + d * ss;
  Direction_Cut cut;
  for (Long k = 1; k <= n; ++k) {
    Double ox = 0, oy = 0;
    if (Calc_Line_Intersection(1, cx1, cy1, cx2, cy2, rx[k], ry[k], rx[k + 1], ry[k + 1], ox, oy)) continue;
    ++cut.crossings;
    if (cut.crossings == 1) cut.edge1 = int(k), cut.x1 = ox, cut.y1 = oy;
    if (cut.crossings == 2) cut.edge2 = int(k), cut.x2 = ox, cut.y2 = oy;
  }
  if (cut.crossings >= 2) {
    for (int k = 1; k <= cut.edge1; ++k) cut.outline.Add(rx[k], ry[k]);
    cut.outline.Add(cut.x1, cut.y1);
    cut.outline.Add(cut.x2, cut.y2);
    for (Long k = cut.edge2 + 1; k <= n; ++k) cut.outline.Add(rx[k], ry[k]);
  }
  if (cut.crossings == 2) cut.area = Cut_Area(cut, cut.x1, cut.y1, cut.x2, cut.y2);
  return cut;
}

// The two new points as the parcel files will hold them (Division_Parts):
// of the millimetre points near each crossing point, the pair whose area
// meets the target nearest its sides, else the pair nearest the target, and
// the search says it missed. The cut then holds those points and their
// area, which the 用地 file gives again.
bool Store_Cut_Points(Direction_Cut& cut, const std::vector<Double>& rx, const std::vector<Double>& ry,
                      Double target, Double tolerance) {
  const Division_Side side1{rx[cut.edge1], ry[cut.edge1], rx[cut.edge1 + 1], ry[cut.edge1 + 1]};
  const Division_Side side2{rx[cut.edge2], ry[cut.edge2], rx[cut.edge2 + 1], ry[cut.edge2 + 1]};
  const Millimetre_Pair pair = Choose_Millimetre_Pair(
      Millimetre_Points_Near(cut.x1, cut.y1, side1, MmAlong, MmAcross), side1, {cut.x1, cut.y1},
      Millimetre_Points_Near(cut.x2, cut.y2, side2, MmAlong, MmAcross), side2, {cut.x2, cut.y2},
      [&](const Mm_Point& a, const Mm_Point& b) { return Cut_Area(cut, a.first, a.second, b.first, b.second); },
      target, tolerance);
  cut.x1 = pair.p1.first, cut.y1 = pair.p1.second, cut.x2 = pair.p2.first, cut.y2 = pair.p2.second;
  const int first = cut.edge1 + 1;
  cut.outline.x[first] = cut.x1, cut.outline.y[first] = cut.y1;
  cut.outline.x[first + 1] = cut.x2, cut.outline.y[first + 1] = cut.y2;
  cut.area = pair.area;
  return pair.meets;
}

// The bisection on the offset d of the cut line from the base line (b1-b2)
// between 0 and the sweep width, along the sweep direction: the ring rx, ry
// (1..n+1, closed). With coordinates to mm the two crossing points of the
// result are then stored to the millimetre (Store_Cut_Points). They go to
// DivisionKyuten1X/Y and DivisionKyuten2X/Y.
Direction_Search Search_Direction_Cut(Long n, const std::vector<Double>& rx, const std::vector<Double>& ry,
                                      Double width, Double sweep, Double bx1, Double by1, Double bx2,
                                      Double by2, Double parcel_area) {
  const Double cs = std::cos(sweep), ss = std::sin(sweep);
  const bool full = CoordFullDigits != 0;
  const Double tolerance = full ? 0.000001 : 0.001;
  const Double target = DivisionTargetArea;
  Double lower = 0, upper = width, d = width * 0.5, best = 9999;
  int last_move = 0;   // -1 down, +1 up
  Double error = std::fabs(parcel_area);
  Direction_Search s;
  Direction_Cut kept;
  Direction_Cut& cut = s.cut;
  for (int iteration = 1; error > tolerance; ++iteration) {
    s.iterations = iteration;
    cut = Cut_At(d, n, rx, ry, cs, ss, bx1, by1, bx2, by2);
    if (cut.crossings == 2) {
      const Double area = cut.area;
      error = std::fabs(area - target);
      const Cut_Judgement j = Judge_Cut_Area(area, target, tolerance, full);
      if (j.shown && error < best) kept = cut, best = error;
      if (j.met) {
        error = 0;
        s.settled = true;
      }
      if (area > target) {
        upper = d, last_move = -1;
        d -= (d - lower) * 0.5;
      } else {
        lower = d, last_move = 1;
        d += (upper - d) * 0.5;
      }
    } else if (cut.crossings > 2) {
      // Through a re-entrant part or a vertex: back half a step the way it came.
      if (last_move == -1) d += (upper - d) * 0.5;
      else d -= (d - lower) * 0.5;
    }
    if (iteration >= MaxIterations) {
      error = 0;
      if (best != 9999) {
        cut = kept;
        s.settled = true;
      }
    }
  }
  if (s.settled && !full && cut.crossings == 2) s.missed = !Store_Cut_Points(cut, rx, ry, target, tolerance);
  DivisionKyuten1X = cut.x1, DivisionKyuten1Y = cut.y1;
  DivisionKyuten2X = cut.x2, DivisionKyuten2Y = cut.y2;
  return s;
}

}  // namespace

bool Divide_Kakuti_Direction(int register_flag, Main_Screen& form) {
  DivisionAreaMissed = false;
  const Long n = SelectedCount;
  if (n < 3 || DivisionKyoukaiIndex <= 0) return false;
  Screen_Plan& plan = form.Plan();
  plan.Set_Plan_Fore_Color(ColorMagenta);
  const Double a = DivisionAngle;
  const Double ca = std::cos(a), sa = std::sin(a);

  Double ignored = 0, width = 0;
  const Long far = Farthest_From(PointX[DivisionKyoukaiIndex], PointY[DivisionKyoukaiIndex], a, ignored);
  const Long start = Farthest_From(PointX[far], PointY[far], a, width);
  if (far == 0 || start == 0 || !(width > 0)) return false;
  const Double bx1 = PointX[start] + HalfLine * ca, by1 = PointY[start] + HalfLine * sa;
  const Double bx2 = PointX[start] - HalfLine * ca, by2 = PointY[start] - HalfLine * sa;
  // Foot of the far vertex on the base line, and the sweep from there to it.
  const Double t = (PointX[far] - PointX[start]) * ca + (PointY[far] - PointY[start]) * sa;
  const Double sweep = Calc_Direction_Angle(PointX[start] + t * ca, PointY[start] + t * sa, PointX[far], PointY[far]);

  // The ring from the start vertex, counter-clockwise, closed by repeating it.
  std::vector<Double> bxs(n + 2), bys(n + 2);
  Long start_pos = 0;
  for (Long i = 1; i <= n; ++i) {
    bxs[i] = PointX[SelectedPoint[i]], bys[i] = PointY[SelectedPoint[i]];
    if (start_pos == 0 && SelectedPoint[i] == start) start_pos = i;
  }
  bxs[n + 1] = bxs[1], bys[n + 1] = bys[1];
  const Double signed_area = Polygon_Double_Area(int(n), bxs, bys) * 0.5;
  const int step = signed_area > 0 ? 1 : -1;
  std::vector<Long> ring(n + 2);
  for (Long k = 0; k < n; ++k) ring[k + 1] = SelectedPoint[((start_pos - 1 + step * k) % n + n) % n + 1];
  ring[n + 1] = ring[1];
  std::vector<Double> rx(n + 2), ry(n + 2);
  for (Long k = 1; k <= n + 1; ++k) rx[k] = PointX[ring[k]], ry[k] = PointY[ring[k]];

  const Direction_Search search = Search_Direction_Cut(n, rx, ry, width, sweep, bx1, by1, bx2, by2, signed_area);
  const Direction_Cut& cut = search.cut;
  // A cut that did not reach the required area within the tolerance is no division.
  if (!search.settled || cut.crossings != 2 || cut.edge1 == 0 || cut.edge2 == 0) return false;

  Mark_New_Point(form, cut.x1, cut.y1, DivisionKyuten1Name);
  Mark_New_Point(form, cut.x2, cut.y2, DivisionKyuten2Name);
  plan.Draw_Line_Clipped(cut.x1, cut.y1, cut.x2, cut.y2, ColorMagenta, 1, StyleSolid);
  DivisionArea = Draw_Division_Part(form, cut.outline, Policy_Outline(cut.outline), cut.area);
  DivisionAreaMissed = search.missed;
  if (register_flag != 1) return true;

  auto name_of = [&](Long k) { return PointName[ring[k]]; };
  QStringList youti, zanti;
  for (int k = 1; k <= cut.edge1; ++k) youti << name_of(k);
  youti << DivisionKyuten1Name << DivisionKyuten2Name;
  for (Long k = cut.edge2 + 1; k <= n; ++k) youti << name_of(k);
  zanti << DivisionKyuten1Name;
  for (int k = cut.edge1 + 1; k <= cut.edge2; ++k) zanti << name_of(k);
  zanti << DivisionKyuten2Name;
  // A refused registration has said why; nothing was stored to tell about.
  if (!Register_Division({{DivisionKyuten1Name, cut.x1, cut.y1}, {DivisionKyuten2Name, cut.x2, cut.y2}}, youti, zanti))
    DivisionAreaMissed = false;
  return true;
}

}  // namespace brolvex
