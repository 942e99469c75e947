/*
 * Finds the direction of the route's normal by choosing one record of the MainPoint table and
 * evaluating the element that starts there. Straights, arcs and bends write RouteNormalDirection
 * themselves; a clothoid loads CurClothoid and leaves the rest to Calc_Clothoid_End. The table
 * must be computed beforehand, since nothing here rebuilds it, and a caller has to use these
 * globals before the next call replaces them.
 */
#include "route/Route_Normal.h"

#include <cmath>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "route/Clothoid.h"
#include "route/Route_State.h"

namespace brolvex {
namespace {

const MainPointRec& Mp(Integer k) { return MainPoint[std::size_t(k)]; }

// The last record has no successor; testing k first keeps Mp(k + 1) inside the table.
bool Has_Length(Integer k) { return k < MainPointCount && Mp(k).Chainage < Mp(k + 1).Chainage; }

}  // namespace

void Calc_Straight_Normal(Double direction, Integer side) {
  RouteNormalDirection = Normalize_Angle(direction + side * HalfPi);
}

void Calc_Arc_Normal(Double bc_chainage, Double to_centre, Double r, Integer turn, Double bc_x, Double bc_y,
                     Double chainage) {
  if (r == 0) return;
  const Double cx = bc_x + r * std::cos(to_centre), cy = bc_y + r * std::sin(to_centre);
  // Seen from the centre, BC lies at to_centre + Pi; the arc travelled turns that angle by length
  // / r, so 50 on a radius of 100 is 0.5 rad.
  const Double a = to_centre + Pi + turn * (chainage - bc_chainage) / r;
  const Double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
  // Swapping the two ends for a turn of -1 keeps the normal on the same hand of travel for both
  // curve directions.
  RouteNormalDirection = turn == -1 ? Calc_Direction_Angle(px, py, cx, cy) : Calc_Direction_Angle(cx, cy, px, py);
}

bool Calc_Clothoid_Normal(int mode, Double origin_chainage, Double origin_x, Double origin_y,
                          Double origin_direction, Double a, Integer turn, Double chainage, Double offset,
                          Integer side) {
  Double l = mode == 1 ? chainage - origin_chainage : origin_chainage - chainage;
  // A length of 0 at the origin would divide by zero in the radius below.
  if (l == 0) l = 1e-8;
  CurClothoid.L = l;
  // Mode 2 runs against the travel, so left and right change places and the offset changes sign.
  CurClothoid.W = mode == 1 ? side * offset : -side * offset;
  CurClothoid.A = a;
  CurClothoid.R = a * a / l;
  CurClothoid.Turn = turn;
  CurClothoid.StartDirection = origin_direction;
  CurClothoid.StartX = origin_x;
  CurClothoid.StartY = origin_y;
  return Calc_Clothoid_End();
}

void Calc_Bend_Normal(Double direction, Double included_angle) {
  // An included angle of Pi, no bend at all, gives direction - HalfPi, the same as a straight with
  // side -1.
  RouteNormalDirection = Normalize_Angle(direction - included_angle / 2);
}

bool Calc_Route_Normal(Double chainage, Double offset, Integer side) {
  if (RosenStationPitch == 0 || MainPointCount < 2) return false;
  // Stays on the last record when no interval holds the chainage. The intervals are half open, so
  // a chainage shared by two elements belongs to the later one.
  Integer k = MainPointCount;
  for (Integer i = 1; i <= MainPointCount - 1; ++i)
    if (Mp(i).Chainage <= chainage && chainage < Mp(i + 1).Chainage) {
      k = i;
      break;
    }
  const MainPointRec& m = Mp(k);
  switch (m.Kind) {
    case MpBp:
    case MpEc:
    case MpKe1:
      if (!Has_Length(k)) return false;
      Calc_Straight_Normal(m.Direction, side);
      return true;
    case MpKa2:
      if (!Has_Length(k)) return false;
      // Direction of a KA-2 serves the clothoid traced back from it; the straight beyond takes
      // NextDirection.
      Calc_Straight_Normal(m.NextDirection, side);
      return true;
    case MpBc: Calc_Arc_Normal(m.Chainage, m.Direction, m.Radius, m.Turn, m.X, m.Y, chainage); return m.Radius != 0;
    case MpSp: {
      const MainPointRec& bc = Mp(k - 1);
      // The second part of the arc is still measured from BC, so the record before SP must be that
      // BC.
      Calc_Arc_Normal(bc.Chainage, bc.Direction, bc.Radius, bc.Turn, bc.X, bc.Y, chainage);
      return bc.Radius != 0;
    }
    case MpKa1: return Calc_Clothoid_Normal(1, m.Chainage, m.X, m.Y, m.Direction, m.Parameter, m.Turn, chainage, offset, side);
    case MpKe2: {
      const MainPointRec& ka = Mp(k + 1);
      return Calc_Clothoid_Normal(2, ka.Chainage, ka.X, ka.Y, ka.Direction, ka.Parameter, ka.Turn, chainage, offset, side);
    }
    case MpBend: {
      if (!Has_Length(k)) return false;
      bool at_bend = false;
      for (Integer j = 1; j <= MainPointCount - 1 && !at_bend; ++j)
        at_bend = Round_Decimals(Mp(j).Chainage, 6) == Round_Decimals(chainage, 6);
      if (!at_bend) {
        Calc_Straight_Normal(m.Direction, side);
      } else {
        const MainPointRec &p = Mp(k - 1), &n = Mp(k + 1);
        Calc_Bend_Normal(m.Direction, Calc_Included_Angle(p.X, p.Y, m.X, m.Y, n.X, n.Y));
      }
      return true;
    }
    case MpEp: Calc_Straight_Normal(m.Direction, side); return true;
    default: return false;
  }
}

Double Calc_Tangent_Direction(Double chainage) {
  // Side -1 gives the normal a quarter turn behind the travel, which the next line adds back.
  Calc_Route_Normal(chainage, 1000, -1);
  return Normalize_Angle(RouteNormalDirection + HalfPi);
}

}  // namespace brolvex
