/*
 * Computes the centre point and offset stake at a chainage from the main-point table.
 * Calc_Stake_Point has Calc_Center_Point fill record 1 of StakeResult, then, when a side is asked
 * for, has Calc_Width_Stake add that side's coordinates to the same record, and sets the current
 * point last. Both searches find the main point that begins the element and branch on its Kind to
 * a straight, arc or clothoid helper. A helper writes to the record only once its result has
 * passed the checks, and answers false otherwise. The clothoid width helper also overwrites the
 * shared CurClothoid.
 */
#include "route/Route_Stakes.h"

#include <cmath>

#include "core/Geometry.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/State.h"
#include "route/Chainage_Text.h"
#include "route/Clothoid.h"
#include "route/Route_State.h"

namespace brolvex {
namespace {

const MainPointRec& Mp(Integer k) { return MainPoint[std::size_t(k)]; }

bool Finite(Double x, Double y) { return std::isfinite(x) && std::isfinite(y); }

void Put_Centre(StakeResultRec& rec, Double x, Double y, Double d) {
  rec.X = x;
  rec.Y = y;
  rec.Chainage = d;
  rec.Name = Format_Break_Chainage(d).left(16);
  rec.ChainageText = rec.Name;
}

bool Calc_Stake_On_Straight(Double c0, Double t, Double x0, Double y0, Double d, StakeResultRec& rec) {
  const Double x = x0 + (d - c0) * std::cos(t), y = y0 + (d - c0) * std::sin(t);
  if (!Finite(x, y)) return false;
  Put_Centre(rec, x, y, d);
  return true;
}

// The point at chainage d on the arc that begins at BC (bc_c, to_centre, r, turn).
bool Arc_Point(Double bc_c, Double to_centre, Double r, Integer turn, Double bx, Double by, Double d, Double& cx,
               Double& cy, Double& x, Double& y) {
  if (!(r > 0)) return false;
  cx = bx + r * std::cos(to_centre);
  cy = by + r * std::sin(to_centre);
  // Adding Pi to the direction from BC to the centre gives the ray from the centre back to BC; the
  // swept angle is added for a right turn and subtracted for a left one. With R = 100, BC at (0,
  // 0), to_centre = Pi/2 and turn 1 the centre is (0, 100); 157.08 m further on a is 2 Pi and the
  // point (100, 100).
  const Double a = to_centre + Pi + turn * (d - bc_c) / r;
  x = cx + r * std::cos(a);
  y = cy + r * std::sin(a);
  return Finite(x, y);
}

bool Calc_Stake_On_Arc(const MainPointRec& bc, Double d, StakeResultRec& rec) {
  Double cx = 0, cy = 0, x = 0, y = 0;
  if (!Arc_Point(bc.Chainage, bc.Direction, bc.Radius, bc.Turn, bc.X, bc.Y, d, cx, cy, x, y)) return false;
  Put_Centre(rec, x, y, d);
  return true;
}

// Mode 1: the entering clothoid from KA-1 at c0; mode 2: the leaving one,
// c0 the chainage of KE-2, the origin KA-2 (length l_total).
bool Calc_Stake_On_Clothoid(int mode, Double c0, const MainPointRec& origin, Double l_total, Double d,
                       StakeResultRec& rec) {
  // The leaving clothoid is measured back from KA-2, so l falls from l_total at KE-2 to 0 at KA-2:
  // c0 = 200, l_total = 50 and d = 230 give l = 20.
  const Double l = mode == 1 ? d - c0 : l_total + c0 - d;
  Double x = 0, y = 0;
  if (!Calc_Clothoid_Point(l, origin.X, origin.Y, x, y, origin.Direction, origin.Parameter, origin.Turn)) return false;
  Put_Centre(rec, x, y, d);
  return true;
}

void Put_Stake(StakeResultRec& rec, Integer side, Double x, Double y) {
  if (side == -1) {
    rec.LeftX = x;
    rec.LeftY = y;
  } else {
    rec.RightX = x;
    rec.RightY = y;
  }
}

bool Calc_Width_On_Straight(const MainPointRec& m, Double t, Double d, Double w, Integer side, StakeResultRec& rec) {
  const Double px = m.X + (d - m.Chainage) * std::cos(t), py = m.Y + (d - m.Chainage) * std::sin(t);
  const Double n = Normalize_Angle(t + side * HalfPi);
  const Double x = px + w * std::cos(n), y = py + w * std::sin(n);
  if (!Finite(x, y)) return false;
  Put_Stake(rec, side, x, y);
  return true;
}

bool Calc_Width_On_Arc(const MainPointRec& bc, Double d, Double w, Integer side, StakeResultRec& rec) {
  Double cx = 0, cy = 0, px = 0, py = 0;
  if (!Arc_Point(bc.Chainage, bc.Direction, bc.Radius, bc.Turn, bc.X, bc.Y, d, cx, cy, px, py)) return false;
  const Double u = Calc_Direction_Angle(cx, cy, px, py);
  // f is -1 on the side facing the centre, so R = 100 and w = 5 give a radius of 95 there and 105
  // on the far side.
  const Double f = ((bc.Turn == -1 && side == -1) || (bc.Turn != -1 && side != -1)) ? -1 : 1;
  const Double x = cx + (bc.Radius + f * w) * std::cos(u), y = cy + (bc.Radius + f * w) * std::sin(u);
  if (!Finite(x, y)) return false;
  Put_Stake(rec, side, x, y);
  return true;
}

bool Calc_Width_On_Clothoid(int mode, const MainPointRec& origin, Double d, Double w, Integer side, StakeResultRec& rec) {
  Double l = mode == 1 ? d - origin.Chainage : origin.Chainage - d;
  // At the origin itself the radius A * A / l would divide by zero, so a tiny length takes the
  // place of 0.
  if (l == 0) l = 1e-8;
  if (origin.Parameter == 0) return false;
  CurClothoid.L = l;
  CurClothoid.A = origin.Parameter;
  CurClothoid.R = origin.Parameter * origin.Parameter / l;
  // Seen from KA-2 the curve runs against rising chainage, which swaps left and right, so mode 2
  // reverses the sign of the offset.
  CurClothoid.W = mode == 1 ? side * w : -side * w;
  CurClothoid.Turn = origin.Turn;
  CurClothoid.StartDirection = origin.Direction;
  CurClothoid.StartX = origin.X;
  CurClothoid.StartY = origin.Y;
  if (!Calc_Clothoid_End()) return false;
  Put_Stake(rec, side, CurClothoid.OffsetX, CurClothoid.OffsetY);
  return true;
}

bool Calc_Width_At_Bend(const MainPointRec& m, Double t, Double w, Integer side, StakeResultRec& rec) {
  // Turning back from the onward direction by half the included angle gives the bisector on the
  // left. For a straight run, t = Pi and Direction 0 give 3 Pi/2, square to the left; the right
  // side takes the opposite ray.
  Double v = Normalize_Angle(m.Direction - t / 2);
  if (side != -1) v = Normalize_Angle(v + Pi);
  const Double x = m.X + w * std::cos(v), y = m.Y + w * std::sin(v);
  if (!Finite(x, y)) return false;
  Put_Stake(rec, side, x, y);
  return true;
}

// Reads record k + 1, so k must be below MainPointCount; the EP case of Calc_Width_Stake therefore
// does not ask it.
bool Has_Length(Integer k) { return Mp(k).Chainage < Mp(k + 1).Chainage; }

}  // namespace

bool Calc_Center_Point(Double chainage) {
  if (RosenStationPitch == 0 || MainPointCount < 2 || !std::isfinite(chainage)) return false;
  const Double d = Round_Decimals(chainage, 4);
  Integer i = 0;
  for (Integer k = 1; k <= MainPointCount - 1; ++k)
    if (Round_Decimals(Mp(k).Chainage, 4) <= d && d <= Round_Decimals(Mp(k + 1).Chainage, 4)) {
      i = k;
      break;
    }
  StakeResultCount = 1;
  if (StakeResult.size() < 2) StakeResult.resize(2);
  StakeResultRec& rec = StakeResult[1];
  // Cleared before the search result is tested: a chainage outside the route leaves a record with
  // only Chainage set, and StakeResultCount at 1.
  rec = StakeResultRec{};
  rec.Chainage = d;
  if (i == 0) return false;
  const MainPointRec& m = Mp(i);
  switch (m.Kind) {
    case MpBp:
    case MpEc:
    case MpKe1:
    case MpBend: return Has_Length(i) && Calc_Stake_On_Straight(m.Chainage, m.Direction, m.X, m.Y, d, rec);
    case MpKa2: return Has_Length(i) && Calc_Stake_On_Straight(m.Chainage, m.NextDirection, m.X, m.Y, d, rec);
    case MpBc: return Calc_Stake_On_Arc(m, d, rec);
    // SP lies on the arc begun by the record before it, so the sweep is taken from BC over the
    // whole distance since BC.
    case MpSp: return Calc_Stake_On_Arc(Mp(i - 1), d, rec);
    case MpKa1: return Calc_Stake_On_Clothoid(1, m.Chainage, m, m.Length, d, rec);
    // The leaving clothoid's origin, direction, parameter and length stand in the KA-2 record that
    // follows, not in KE-2.
    case MpKe2: return Calc_Stake_On_Clothoid(2, m.Chainage, Mp(i + 1), Mp(i + 1).Length, d, rec);
    default: return false;
  }
}

// Writes just the asked side's two coordinates; the centre point already in the record stays, and
// Calc_Stake_Point needs it for the red line.
bool Calc_Width_Stake(int record, Double chainage, Double width, Integer side) {
  if (Round_Decimals(width, 4) == 0) return false;
  if (RosenStationPitch == 0 || MainPointCount < 2 || record < 1 || !std::isfinite(chainage)) return false;
  if (StakeResult.size() <= std::size_t(record)) StakeResult.resize(std::size_t(record) + 1);
  StakeResultRec& rec = StakeResult[std::size_t(record)];
  const Double d = Round_Decimals(chainage, 4);
  Integer j = MainPointCount;
  // With elements 100-150 and 150-200, d = 150 takes the second here but the first in
  // Calc_Center_Point. Elements of no rounded length can't match, and at EP nothing matches, so j
  // stays on the last record.
  for (Integer k = 1; k <= MainPointCount - 1; ++k)
    if (Round_Decimals(Mp(k).Chainage, 4) <= d && d < Round_Decimals(Mp(k + 1).Chainage, 4)) {
      j = k;
      break;
    }
  const MainPointRec& m = Mp(j);
  switch (m.Kind) {
    case MpBp:
    case MpEc:
    case MpKe1: return Has_Length(j) && Calc_Width_On_Straight(m, m.Direction, d, width, side, rec);
    case MpKa2: return Has_Length(j) && Calc_Width_On_Straight(m, m.NextDirection, d, width, side, rec);
    case MpBc: return Calc_Width_On_Arc(m, d, width, side, rec);
    case MpSp: return Calc_Width_On_Arc(Mp(j - 1), d, width, side, rec);
    case MpKa1: return Calc_Width_On_Clothoid(1, m, d, width, side, rec);
    case MpKe2: return Calc_Width_On_Clothoid(2, Mp(j + 1), d, width, side, rec);
    case MpBend: {
      if (!Has_Length(j)) return false;
      for (Integer k = 1; k <= MainPointCount - 1; ++k)
        if (d == Round_Decimals(Mp(k).Chainage, 4)) {
          const MainPointRec &p = Mp(j - 1), &n = Mp(j + 1);
          return Calc_Width_At_Bend(m, Calc_Included_Angle(p.X, p.Y, m.X, m.Y, n.X, n.Y), width, side, rec);
        }
      return Calc_Width_On_Straight(m, m.Direction, d, width, side, rec);
    }
    case MpEp: return Calc_Width_On_Straight(m, m.Direction, d, width, side, rec);
    default: return false;
  }
}

bool Calc_Stake_Point(Main_Screen* form, Double chainage, Double left_width, Double right_width, Double width) {
  StakeResultCount = 0;
  if (!Calc_Center_Point(chainage)) return false;
  const StakeResultRec& rec = StakeResult[1];
  // left_width and right_width only choose the side; the distance staked is `width`.
  if (left_width > 0 || right_width > 0) {
    const Integer side = left_width > 0 ? -1 : 1;
    if (!Calc_Width_Stake(1, chainage, width, side)) return false;
    const StakeResultRec& r = StakeResult[1];
    CurPointX = side == -1 ? r.LeftX : r.RightX;
    CurPointY = side == -1 ? r.LeftY : r.RightY;
    CurPointH = NoHeight;
    if (form) form->Plan().Draw_Line_Clipped(r.X, r.Y, CurPointX, CurPointY, ColorRed, 1, StyleSolid);
    return true;
  }
  CurPointX = rec.X;
  CurPointY = rec.Y;
  CurPointH = NoHeight;
  return true;
}

}  // namespace brolvex
