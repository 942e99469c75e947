#include "route/Route_Foot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "geodesy/CogoMath.h"
#include "route/Chainage_Text.h"
#include "route/Clothoid.h"
#include "route/Route_Normal.h"
#include "route/Route_State.h"

namespace brolvex {
namespace {

constexpr int MaxFootSteps = 150;

const MainPointRec& Mp(Integer k) { return MainPoint[std::size_t(k)]; }

// While the nearest element is searched only the size of each offset
// counts: its side (a normal at the foot, a search of its own) and the
// chainage text are left to the element chosen, whose foot is computed
// again in full.
bool searching = false;

InverseWidthRec& Record(int i) {
  if (InverseWidth.size() <= std::size_t(i)) InverseWidth.resize(std::size_t(i) + 1);
  return InverseWidth[std::size_t(i)];
}

// The offset's sign by the route's left normal at the foot: a point on the
// left side lies nearer than 10000 m to the point 10000 m out on the normal.
Double Signed_Offset(const InverseWidthRec& r, Double distance) {
  if (searching) return distance;
  Calc_Route_Normal(r.Chainage, 1000, -1);
  const Double n = RouteNormalDirection;
  const Double qx = r.FootX + 10000 * std::cos(n), qy = r.FootY + 10000 * std::sin(n);
  Double offset = Calc_Distance(qx, qy, r.X, r.Y) < 10000 ? -distance : distance;
  if (RosenIsRiver == 1) offset = -offset;
  return offset;
}

bool Finish(InverseWidthRec& r, Double fx, Double fy, Double chainage, Double offset) {
  if (!std::isfinite(fx) || !std::isfinite(fy) || !std::isfinite(chainage) || !std::isfinite(offset)) return false;
  r.FootX = fx;
  r.FootY = fy;
  r.Chainage = chainage;
  r.Offset = offset;
  if (!searching) r.ChainageText = Format_Break_Chainage(chainage).left(16);
  return true;
}

Double Sign_Of(Double v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

bool Calc_Straight_Foot(int i, Integer j) {
  InverseWidthRec& r = Record(i);
  const MainPointRec &a = Mp(j), &b = Mp(j + 1);
  const Double kept_x = CurPointX, kept_y = CurPointY;
  const Double d = Calc_Foot_Point(r.X, r.Y, a.X, a.Y, b.X, b.Y);
  const Double fx = CurPointX, fy = CurPointY;
  CurPointX = kept_x;
  CurPointY = kept_y;
  if (d == NoFootDistance) return false;
  Double offset = Calc_Included_Angle(b.X, b.Y, a.X, a.Y, r.X, r.Y) > Pi ? -d : d;
  if (RosenIsRiver == 1) offset = -offset;
  r.FootX = fx;
  r.FootY = fy;
  return Finish(r, fx, fy, a.Chainage + Calc_Distance(a.X, a.Y, fx, fy), offset);
}

bool Calc_Arc_Foot(int i, Integer j) {
  InverseWidthRec& r = Record(i);
  const MainPointRec& bc = Mp(j);
  Integer e = 0;
  for (Integer k = j + 1; k <= MainPointCount && e == 0; ++k)
    if (Mp(k).Kind == MpEc) e = k;
  if (e == 0 || !(bc.Radius > 0)) return false;
  const MainPointRec& ec = Mp(e);
  const Double rad = bc.Radius;
  const Double cx = bc.X + rad * std::cos(bc.Direction), cy = bc.Y + rad * std::sin(bc.Direction);
  Double f1x = 0, f1y = 0, f2x = 0, f2y = 0;
  if (Calc_Line_Circle_Cross(r.X, r.Y, cx, cy, cx, cy, rad, f1x, f1y)) return false;
  if (Calc_Line_Circle_Cross(r.X, r.Y, cx, cy, cx, cy, -rad, f2x, f2y)) return false;
  const bool right = bc.Turn == 1;
  auto angle_to = [&](Double x, Double y) {
    return right ? Calc_Included_Angle(bc.X, bc.Y, cx, cy, x, y) : Calc_Included_Angle(ec.X, ec.Y, cx, cy, x, y);
  };
  const Double v = angle_to(right ? ec.X : bc.X, right ? ec.Y : bc.Y);
  const Double u1 = angle_to(f1x, f1y), u2 = angle_to(f2x, f2y);
  Double fx = 0, fy = 0, u = 0;
  if (u1 <= v) {
    fx = f1x, fy = f1y, u = u1;
  } else if (u2 <= v) {
    fx = f2x, fy = f2y, u = u2;
  } else {
    return false;
  }
  r.Chainage = bc.Chainage + (right ? rad * u : rad * (v - u));
  r.FootX = fx;
  r.FootY = fy;
  return Finish(r, fx, fy, r.Chainage, Signed_Offset(r, Calc_Distance(r.X, r.Y, fx, fy)));
}

bool Calc_Clothoid_Element_Point(int mode, Double reference, Integer origin, Double c, Double& x, Double& y) {
  const MainPointRec& o = Mp(origin);
  const Double l = mode == 1 ? c - reference : o.Length + reference - c;
  return Calc_Clothoid_Point(l, o.X, o.Y, x, y, o.Direction, o.Parameter, o.Turn);
}

bool Calc_Clothoid_Foot(int mode, int i, Integer j) {
  InverseWidthRec& r = Record(i);
  const Integer origin = mode == 1 ? j : j + 1;
  if (origin > MainPointCount) return false;
  const MainPointRec& o = Mp(origin);
  const Double a = o.Parameter, lc = o.Length, t = Sign_Of(Double(o.Turn)), t0 = o.Direction;
  if (!(a > 0) || !(lc > 0)) return false;
  const Double ref = Mp(j).Chainage;
  auto chainage_at = [&](Double s) { return mode == 1 ? s + ref : lc + ref - s; };
  Double s = lc / 2, previous = 1e9;
  for (int step = 1;; ++step) {
    if (step > MaxFootSteps) return false;
    Double kx = 0, ky = 0;
    if (!Calc_Clothoid_Element_Point(mode, ref, origin, chainage_at(s), kx, ky)) return false;
    const Double d = Calc_Distance(r.X, r.Y, kx, ky);
    const bool same = Round_Decimals(kx, 6) == Round_Decimals(r.X, 6) && Round_Decimals(ky, 6) == Round_Decimals(r.Y, 6);
    const Double to_p = same ? 0 : Calc_Direction_Angle(kx, ky, r.X, r.Y);
    if (s == 0) s = 0.000001;
    const Double radius = a * a / s;
    const Double tau = s / (2 * radius);
    const Double tangent = t0 + t * tau;
    Double delta = d * std::cos(Normalize_Angle(tangent - to_p));
    const bool flipped = Sign_Of(delta) != Sign_Of(previous);
    if (flipped && step > 1) delta /= 2;
    if (!std::isfinite(delta)) return false;
    if (Round_Decimals(delta, 6) == 0) break;
    if (flipped || std::fabs(previous) > std::fabs(delta)) {
      s += delta;
      if (s < 0) s = 0.0000001;
      if (s > lc) s = lc;
      previous = delta;
    } else {
      return false;
    }
  }
  const Double c = chainage_at(s);
  Double fx = 0, fy = 0;
  if (!Calc_Clothoid_Element_Point(mode, ref, origin, c, fx, fy)) return false;
  r.Chainage = c;
  r.FootX = fx;
  r.FootY = fy;
  return Finish(r, fx, fy, c, Signed_Offset(r, Calc_Distance(r.X, r.Y, fx, fy)));
}

bool Calc_Element_Foot(int i, Integer j) {
  if (j < 1 || j > MainPointCount) return false;
  switch (Mp(j).Kind) {
    case MpBp:
    case MpEc:
    case MpKe1:
    case MpKa2:
    case MpBend: return j < MainPointCount && Mp(j).Chainage < Mp(j + 1).Chainage && Calc_Straight_Foot(i, j);
    case MpBc: return Calc_Arc_Foot(i, j);
    case MpKa1: return Calc_Clothoid_Foot(1, i, j);
    case MpKe2: return Calc_Clothoid_Foot(2, i, j);
    default: return false;
  }
}

namespace {

// A distance no foot on the element beginning at j comes nearer to (x, y)
// than: a straight lies within half its length of its middle, a clothoid
// within its length of its origin, a curve on its circle; minus infinity
// for a main point that begins no element.
Double Least_Offset_Bound(Integer j, Double x, Double y) {
  constexpr Double none = -std::numeric_limits<Double>::infinity();
  const MainPointRec& a = Mp(j);
  Double bound = none;
  switch (a.Kind) {
    case MpBp:
    case MpEc:
    case MpKe1:
    case MpKa2:
    case MpBend: {
      if (j >= MainPointCount) return none;
      const MainPointRec& b = Mp(j + 1);
      bound = Calc_Distance(x, y, (a.X + b.X) / 2, (a.Y + b.Y) / 2) - Calc_Distance(a.X, a.Y, b.X, b.Y) / 2;
      break;
    }
    case MpBc:
      if (!(a.Radius > 0)) return none;
      bound = std::fabs(Calc_Distance(x, y, a.X + a.Radius * std::cos(a.Direction),
                                      a.Y + a.Radius * std::sin(a.Direction)) -
                        a.Radius);
      break;
    case MpKa1: bound = Calc_Distance(x, y, a.X, a.Y) - a.Length; break;
    case MpKe2:
      if (j >= MainPointCount) return none;
      bound = Calc_Distance(x, y, Mp(j + 1).X, Mp(j + 1).Y) - Mp(j + 1).Length;
      break;
    default: return none;
  }
  return std::isfinite(bound) ? bound : none;
}

// A margin for the rounding of the clothoid series in the bound.
constexpr Double BoundMargin = 0.001;

}  // namespace

Integer Find_Nearest_Element(int i) {
  // The elements nearest first; once no element left can come nearer than
  // the best found, the rest are not tried. The least offset wins and, of
  // equal ones, the earlier element, as in a search of every element in turn.
  struct Candidate {
    Double bound;
    Integer j;
  };
  std::vector<Candidate> order;
  order.reserve(std::size_t(std::max<Integer>(MainPointCount, 0)));
  const Double x = Record(i).X, y = Record(i).Y;
  for (Integer j = 1; j <= MainPointCount; ++j) order.push_back({Least_Offset_Bound(j, x, y), j});
  std::stable_sort(order.begin(), order.end(),
                   [](const Candidate& a, const Candidate& b) { return a.bound < b.bound; });
  Integer best = 0;
  Double least = 1000000;
  searching = true;
  for (const Candidate& c : order) {
    if (c.bound > least + BoundMargin) break;
    if (!Calc_Element_Foot(i, c.j)) continue;
    const Double offset = std::fabs(Record(i).Offset);
    if (offset < least || (offset == least && best != 0 && c.j < best)) {
      least = offset;
      best = c.j;
    }
  }
  searching = false;
  return best;
}

bool Calc_Route_Foot(const QString& name, Double x, Double y) {
  if (RosenStationPitch == 0 || MainPointCount < 2 || !std::isfinite(x) || !std::isfinite(y)) return false;
  InverseWidthRec& r = Record(1);
  r = InverseWidthRec{};
  r.Name = name.left(16);
  r.X = x;
  r.Y = y;
  const Integer j = Find_Nearest_Element(1);
  if (j == 0) {
    InverseWidthRec empty;
    empty.Name = r.Name, empty.X = x, empty.Y = y;
    r = empty;
    return false;
  }
  return Calc_Element_Foot(1, j);
}

}  // namespace brolvex
