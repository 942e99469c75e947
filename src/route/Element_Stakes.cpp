/*
 * Computes stake positions on a single straight, arc or clothoid, and the text that names a stake.
 * Each routine first finds the centre-line point for a distance from the start, then sets the
 * width off along the normal there. Directions are angles that grow to the right, so adding a
 * quarter turn to the direction of travel points to the right side. Nothing is kept between calls.
 */
#include "route/Element_Stakes.h"

#include <cmath>

#include "core/Geometry.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "route/Clothoid.h"
#include "route/Curve_Formulas.h"

namespace brolvex {

Element_Stake Line_Stake(Double x1, Double y1, Double x2, Double y2, Double s0, Double s, Double ih, Double fh) {
  const Double theta = Calc_Direction_Angle(x1, y1, x2, y2);
  const Double d = s - s0;
  Element_Stake e;
  e.x = e.stake_x = x1 + d * std::cos(theta);
  e.y = e.stake_y = y1 + d * std::sin(theta);
  const Double w = ih > 0 ? ih : fh;
  if (std::fabs(w) > 0) {
    // Heading along x, an IH of 3 turns to -90° and puts the stake at y - 3. A negative FH lands
    // on the left as well.
    const Double n = ih > 0 ? theta - HalfPi : theta + HalfPi;
    e.stake_x = e.x + w * std::cos(n);
    e.stake_y = e.y + w * std::sin(n);
  }
  return e;
}

Double Curve_Length_Of_Chord(Double x1, Double y1, Double x2, Double y2, Double r) {
  // The chord must not exceed the diameter, or the arc cosine leaves its range. A chord of 100 on
  // radius 100 gives 30° and a length of 104.72.
  const Double alpha = HalfPi - Arc_Cos(Calc_Distance(x1, y1, x2, y2) / (2 * std::fabs(r)));
  return Calc_Curve_Length(2 * alpha, std::fabs(r));
}

std::optional<Element_Stake> Curve_Stake(bool through_ec, Double x1, Double y1, Double x2, Double y2, Double r,
                                         Double s0, Double s, Double ih, Double fh) {
  const Double rr = std::fabs(r);
  if (rr == 0 || (x1 == x2 && y1 == y2)) return std::nullopt;
  const Double chord_dir = Calc_Direction_Angle(x1, y1, x2, y2);
  Double beta = 0;
  if (through_ec) {
    const Double c = Calc_Distance(x1, y1, x2, y2);
    if (c > 2 * rr) return std::nullopt;
    const Double a = Arc_Cos(c / (2 * rr));
    // Beta points from BC to the centre. The triangle of BC, EC and centre has two sides of length
    // |r|, which fixes its angle at BC.
    beta = r >= 0 ? chord_dir + a : chord_dir - a;
  } else {
    beta = r >= 0 ? chord_dir + HalfPi : chord_dir - HalfPi;
  }
  beta = Normalize_Angle(beta);
  const Double w = std::fabs(ih) > 0 ? -std::fabs(ih) : std::fabs(fh);
  const Double phi = (s - s0) / rr;
  Element_Stake e;
  e.centre_x = x1 + rr * std::cos(beta);
  e.centre_y = y1 + rr * std::sin(beta);
  // Beta + pi looks from the centre back to BC, and phi moves on from there in the direction of
  // the turn.
  const Double gamma = Normalize_Angle(r >= 0 ? beta + Pi + phi : beta + Pi - phi);
  e.x = e.centre_x + rr * std::cos(gamma);
  e.y = e.centre_y + rr * std::sin(gamma);
  // The centre lies on the inner side, so a right width shortens the distance to it on a right
  // curve: on radius 100 a width of 5 gives 95, but 105 on a left curve.
  const Double q = r >= 0 ? rr - w : rr + w;
  e.stake_x = w == 0 ? e.x : e.centre_x + q * std::cos(gamma);
  e.stake_y = w == 0 ? e.y : e.centre_y + q * std::sin(gamma);
  return e;
}

std::optional<Element_Stake> Calc_Clothoid_Chord_Point(Integer turn, Double r, Double l, Double theta, Double w,
                                                  Double x0, Double y0) {
  const Double tau = l / (2 * r);
  if (!(tau > 0) || tau > Pi) return std::nullopt;
  Double x = 0, y = 0;
  Calc_Clothoid_XY(l, r, x, y);
  const Double sigma = std::atan(y / x);
  const Double c = y / std::sin(sigma);
  const Double g = Normalize_Angle(turn == 1 ? theta + sigma : theta - sigma);
  Element_Stake e;
  e.x = x0 + c * std::cos(g);
  e.y = y0 + c * std::sin(g);
  // K is the angle between chord and normal. Both cases reduce to the tangent direction plus a
  // quarter turn, so a positive w is on the right for either turn.
  const Double k = HalfPi - tau + sigma;
  const Double n = Normalize_Angle(turn == 1 ? g + Pi - k : g + k);
  e.stake_x = e.x + w * std::cos(n);
  e.stake_y = e.y + w * std::sin(n);
  if (!std::isfinite(e.stake_x) || !std::isfinite(e.stake_y)) return std::nullopt;
  return e;
}

QString Stake_Name(Double d, Double ih, Double fh) {
  const Double pitch = StationPitch;
  long long n = pitch != 0 ? static_cast<long long>(Round_Decimals(d / pitch, 0)) : 0;
  // Rounding may have gone one pitch too far: 57.5 on a pitch of 20 gives 3, and as 60 is beyond
  // 57.5 it drops to 2 with 17.5 left over. Comparing at 4 decimals stops a tiny error in d from
  // costing a pitch.
  if (Round_Decimals(Double(n) * pitch, 4) > Round_Decimals(d, 4)) --n;
  const int decimals = ChainageDecimals + 2;
  const Double rest = Round_Decimals(d - Double(n) * pitch, decimals);
  Double a = ih, b = fh;
  const bool river = RosenIsRiver == 1;
  // The letters still follow the sides after the swap; what changes is that FH, not IH, is tried
  // first.
  if (river) std::swap(a, b);
  QString width;
  if (a > 0) width = (river ? u'R' : u'L') + Format_Decimals(a, WidthDecimals + 2);
  else if (b != 0) width = (river ? u'L' : u'R') + Format_Decimals(b, WidthDecimals + 2);
  return QString::number(n) + (rest == 0 ? QStringLiteral("+0") : u'+' + Format_Decimals(rest, decimals)) + width;
}

}  // namespace brolvex
