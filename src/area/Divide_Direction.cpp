// Division by a dividing line of fixed direction: the line sweeps the parcel
// from its outermost vertex on the side of the 境界 point towards the far
// side, and a bisection on its offset finds where the part behind it has the
// required area. The tolerance is 0.000001 m² with full coordinate digits;
// with coordinates cut to mm, 0.001 m², or an area that shows as the target
// to 2 decimals and lies within 0.004 m² of it to 3 decimals. The base and
// cut lines are 20 km segments that stand for the infinite lines.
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
  Division_Outline outline;   // the 用地, full precision
  Double area = 0;            // of the 用地 as the search takes it
};

// What the search ends with: the last evaluated cut (or the remembered best
// one), the iterations made and whether the cut met the required area.
struct Direction_Search {
  Direction_Cut cut;
  int iterations = 0;
  bool settled = false;
};

// The 用地's area at a cut: with CoordFullDigits off the ring's vertices are
// cut or rounded to mm as every area takes them, while the two crossing
// points keep their full precision, so that the area follows the offset
// smoothly and the bisection can meet the target; only the points and
// parcels the division stores are rounded, by their writers.
Double Cut_Area(const Direction_Cut& cut) {
  Division_Outline taken = Policy_Outline(cut.outline);
  const int first = cut.edge1 + 1;   // the two crossing points follow ring entries 1..edge1
  taken.x[first] = cut.x1, taken.y[first] = cut.y1;
  taken.x[first + 1] = cut.x2, taken.y[first + 1] = cut.y2;
  return Outline_Area(taken);
}

// The bisection on the offset d of the cut line from the base line (b1-b2)
// between 0 and the sweep width, along the sweep direction: the ring rx, ry
// (1..n+1, closed). The crossing points of the result go to DivisionKyuten1X/Y
// and DivisionKyuten2X/Y.
Direction_Search Search_Direction_Cut(Long n, const std::vector<Double>& rx, const std::vector<Double>& ry,
                                      Double width, Double sweep, Double bx1, Double by1, Double bx2,
                                      Double by2, Double parcel_area) {
  const Double cs = std::cos(sweep), ss = std::sin(sweep);
  const bool full = CoordFullDigits != 0;
  const Double tolerance = full ? 0.000001 : 0.001;
  const Double target = DivisionTargetArea;
  const Double t3 = Round_Decimals(target, 3);
  Double lower = 0, upper = width, d = width * 0.5, best = 9999;
  int last_move = 0;   // -1 down, +1 up
  Double error = std::fabs(parcel_area);
  Direction_Search s;
  Direction_Cut kept;
  Direction_Cut& cut = s.cut;
  for (int iteration = 1; error > tolerance; ++iteration) {
    s.iterations = iteration;
    const Double cx1 = bx1 + d * cs, cy1 = by1 + d * ss, cx2 = bx2 + d * cs, cy2 = by2 + d * ss;
    cut = Direction_Cut{};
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
    if (cut.crossings == 2) {
      const Double area = Cut_Area(cut);
      cut.area = area;
      error = std::fabs(area - target);
      if (error <= tolerance) s.settled = true;
      if (!full && Round_Decimals(Parse_Double(Format_Decimals_Trunc(area, 2)), 2) == Round_Decimals(t3, 2)) {
        if (error < best) {
          kept = cut;
          best = error;
        }
        if (std::fabs(Round_Decimals(t3, 2) - Parse_Double(Format_Decimals_Trunc(area, 3))) < 0.004) {
          error = 0;
          s.settled = true;
        }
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
  DivisionKyuten1X = cut.x1, DivisionKyuten1Y = cut.y1;
  DivisionKyuten2X = cut.x2, DivisionKyuten2Y = cut.y2;
  return s;
}

}  // namespace

bool Divide_Kakuti_Direction(int register_flag, Main_Screen& form) {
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
  if (register_flag != 1) return true;

  auto name_of = [&](Long k) { return PointName[ring[k]]; };
  QStringList youti, zanti;
  for (int k = 1; k <= cut.edge1; ++k) youti << name_of(k);
  youti << DivisionKyuten1Name << DivisionKyuten2Name;
  for (Long k = cut.edge2 + 1; k <= n; ++k) youti << name_of(k);
  zanti << DivisionKyuten1Name;
  for (int k = cut.edge1 + 1; k <= cut.edge2; ++k) zanti << name_of(k);
  zanti << DivisionKyuten2Name;
  Register_Division({{DivisionKyuten1Name, cut.x1, cut.y1}, {DivisionKyuten2Name, cut.x2, cut.y2}}, youti, zanti);
  return true;
}

}  // namespace brolvex
