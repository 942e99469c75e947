// Division through a fixed point: F lies on the boundary edge 測１-測２ at the
// 境界 distance from 測１; the fan of polygons from F along the boundary
// (F, 測２, the next points, ...) grows edge by edge, and on the first edge
// where its area reaches the target the far end P of the dividing line is
// interpolated linearly: the area swept from F by a point moving along an
// edge is proportional to the distance moved, so no iteration is needed.
// With coordinates to mm, F and P are then placed on the millimetre the
// parcel files keep (P at the millimetre point near its edge whose 用地
// meets the target, Division_Parts), so that the area filed is the area of
// the points filed.
#include <cmath>

#include "area/Area_State.h"
#include "area/Division.h"
#include "area/Division_Parts.h"
#include "area/Polygon.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "geodesy/CogoMath.h"

namespace brolvex {

namespace {

struct Fan_Cut {
  int code = 0;   // 0 none, 1 P is entry i, 2 P is entry i + 1, 3 P inside edge i
  int edge = 0;
  Double x = 0, y = 0;
};

// Signed area of the fan polygon of entries 1..count, closed back to entry 1.
Double Fan_Area(const Division_Outline& chain, int count) {
  std::vector<Double> x(chain.x.begin(), chain.x.begin() + count + 1), y(chain.y.begin(), chain.y.begin() + count + 1);
  x.push_back(x[1]), y.push_back(y[1]);
  return Polygon_Double_Area(count, x, y) * 0.5;
}

Fan_Cut Search_Fan_Cut(const Division_Outline& chain, Double target) {
  const int c = chain.Count();
  Fan_Cut cut;
  if (c < 4) return cut;
  auto between = [&](int i, Double t, int edge) {
    cut.x = chain.x[i] + t * (chain.x[i + 1] - chain.x[i]);
    cut.y = chain.y[i] + t * (chain.y[i + 1] - chain.y[i]);
    cut.edge = edge;
    cut.code = 3;
  };
  for (int i = 3; i <= c - 1; ++i) {
    const Double ai = Fan_Area(chain, i), aj = Fan_Area(chain, i + 1);
    Double lo, hi;
    if ((ai < 0) == (aj < 0) && (ai == 0) == (aj == 0)) {
      lo = std::fabs(ai), hi = std::fabs(aj);
    } else {
      lo = ai, hi = aj;
      if (aj < ai) lo = -lo, hi = -hi;
    }
    if (std::fabs(ai) < target && target < std::fabs(aj) && hi - lo > 0) {
      between(i, (target - lo) / (hi - lo), i);
      return cut;
    }
    if (i == 3 && std::fabs(ai) > target) {
      between(2, target / std::fabs(ai), 2);
      return cut;
    }
    if (std::fabs(ai) == target) {
      cut = {1, i, chain.x[i], chain.y[i]};
      return cut;
    }
    if (std::fabs(aj) == target) {
      cut = {2, i, chain.x[i + 1], chain.y[i + 1]};
      return cut;
    }
  }
  return cut;
}

}  // namespace

bool Divide_Kakuti_Point(int register_flag, Main_Screen& form) {
  DivisionAreaMissed = false;
  const Long n = SelectedCount;
  Integer order = 0;
  if (n < 3 || !Find_Kakuti_Edge(DivisionTen1Index, DivisionTen2Index, order)) return false;
  Screen_Plan& plan = form.Plan();
  const Long ten1 = DivisionTen1Index, ten2 = DivisionTen2Index;
  const Double d = DivisionKyoukaiDistance;
  Long pos1 = 0;
  for (Long i = 1; i <= n && pos1 == 0; ++i)
    if (SelectedPoint[i] == ten1) pos1 = i;

  Double fx = PointX[ten1], fy = PointY[ten1];
  if (d > 0) {
    const Double th = Calc_Direction_Angle(PointX[ten1], PointY[ten1], PointX[ten2], PointY[ten2]);
    fx += d * std::cos(th), fy += d * std::sin(th);
    DivisionKyuten1X = fx, DivisionKyuten1Y = fy;
  }
  // The chain: F, 測２, then on away from 測１ up to 測１ (d > 0) or the point before it.
  std::vector<Long> entries{0, 0, ten2};
  auto wrap = [n](Long pos) { return ((pos - 1) % n + n) % n + 1; };
  for (Long pos = wrap(pos1 + 2 * order); pos != pos1; pos = wrap(pos + order)) entries.push_back(SelectedPoint[pos]);
  if (d > 0) entries.push_back(ten1);
  Division_Outline chain;
  chain.Add(fx, fy);
  for (std::size_t k = 2; k < entries.size(); ++k) chain.Add(PointX[entries[k]], PointY[entries[k]]);
  chain = Policy_Outline(chain);

  plan.Set_Plan_Fore_Color(ColorMagenta);
  plan.Draw_Point_Circle(fx, fy, 5, ColorMagenta);
  Fan_Cut cut = Search_Fan_Cut(chain, DivisionTargetArea);
  if (cut.code == 0) return false;
  plan.Draw_Line_Clipped(fx, fy, cut.x, cut.y, ColorMagenta, 1, StyleSolid);

  // The dividing line must stay inside the parcel: it crosses no boundary
  // edge between its ends, and its midpoint is not outside (a midpoint on the
  // boundary means the line runs along it).
  const Double phi = Calc_Direction_Angle(fx, fy, cut.x, cut.y);
  const Double tx1 = fx + 0.01 * std::cos(phi), ty1 = fy + 0.01 * std::sin(phi);
  const Double tx2 = cut.x - 0.01 * std::cos(phi), ty2 = cut.y - 0.01 * std::sin(phi);
  std::vector<Polygon_Edge> edges;
  for (Long i = 1; i <= n; ++i) {
    const Long a = SelectedPoint[i], b = SelectedPoint[i == n ? 1 : i + 1];
    edges.push_back({PointX[a], PointY[a], PointX[b], PointY[b]});
    Double ox = 0, oy = 0;
    if (!Calc_Line_Intersection(1, PointX[a], PointY[a], PointX[b], PointY[b], tx1, ty1, tx2, ty2, ox, oy))
      return false;
  }
  if (Is_Outside_Edges((fx + cut.x) * 0.5, (fy + cut.y) * 0.5, edges, true)) return false;

  Division_Outline outline;
  outline.Add(chain.x[1], chain.y[1]);
  outline.Add(chain.x[2], chain.y[2]);
  for (int k = 3; k <= cut.edge; ++k) outline.Add(PointX[entries[k]], PointY[entries[k]]);
  outline.Add(cut.x, cut.y);
  // With coordinates to mm the new points lie on the millimetre the parcel
  // files keep: F where the chain took it, P inside its edge at the
  // millimetre point whose 用地 meets the target nearest the edge.
  const bool full = CoordFullDigits != 0;
  if (!full) {
    fx = chain.x[1], fy = chain.y[1];
    if (cut.code == 3) {
      const Division_Side base{PointX[ten1], PointY[ten1], PointX[ten2], PointY[ten2]};
      const Division_Side side{chain.x[cut.edge], chain.y[cut.edge], chain.x[cut.edge + 1], chain.y[cut.edge + 1]};
      const int last = outline.Count();
      const Millimetre_Pair pair = Choose_Millimetre_Pair(
          {{fx, fy}}, base, {fx, fy}, Millimetre_Points_Near(cut.x, cut.y, side, MmAlong, MmAcross), side,
          {cut.x, cut.y},
          [&](const Mm_Point&, const Mm_Point& p) {
            Division_Outline taken = Policy_Outline(outline);
            taken.x[last] = p.first, taken.y[last] = p.second;
            return Outline_Area(taken);
          },
          DivisionTargetArea, 0.001);
      cut.x = pair.p2.first, cut.y = pair.p2.second;
      outline.x[last] = cut.x, outline.y[last] = cut.y;
      DivisionAreaMissed = !pair.meets;
    }
    if (d > 0) DivisionKyuten1X = fx, DivisionKyuten1Y = fy;
  }
  Mark_New_Point(form, fx, fy, d > 0 ? DivisionKyuten1Name : QString());
  Mark_New_Point(form, cut.x, cut.y, DivisionKyuten2Name);
  plan.Draw_Line_Clipped(fx, fy, cut.x, cut.y, ColorMagenta, 1, StyleSolid);
  const Division_Outline cut_outline = Policy_Outline(outline);
  Draw_Division_Part(form, outline, cut_outline, Outline_Area(cut_outline));
  DivisionArea = Outline_Area(cut_outline);
  DivisionKyuten2X = cut.x, DivisionKyuten2Y = cut.y;
  if (register_flag != 1) return true;

  const QString first_name = d > 0 ? DivisionKyuten1Name : PointName[ten1];
  std::vector<New_Point> points;
  if (d > 0) points.push_back({DivisionKyuten1Name, fx, fy});
  QStringList youti{first_name, PointName[ten2]};
  const int last_kept = cut.code == 2 ? cut.edge + 1 : cut.edge;
  for (int k = 3; k <= last_kept; ++k) youti << PointName[entries[k]];
  QStringList zanti;
  if (cut.code != 1) {
    youti << DivisionKyuten2Name;
    zanti << DivisionKyuten2Name;
    points.push_back({DivisionKyuten2Name, cut.x, cut.y});
  }
  const int rest_from = cut.code == 1 ? cut.edge : cut.code == 3 ? cut.edge + 1 : cut.edge + 2;
  for (int k = rest_from; k < int(entries.size()); ++k) zanti << PointName[entries[k]];
  // With d > 0 the chain ends with 測１ itself, which the 残地 passes on the way to F.
  zanti << first_name;
  // A refused registration has said why; nothing was stored to tell about.
  if (!Register_Division(points, youti, zanti)) DivisionAreaMissed = false;
  return true;
}

}  // namespace brolvex
