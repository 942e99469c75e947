/*
 * Computes points on a clothoid from its series. Local coordinates become a chord and a polar
 * angle, which are turned by the start direction and added to the start point; turn 1 adds the
 * angle, any other value subtracts it. Calc_Clothoid_End does this for the shared CurClothoid and
 * also sets RouteNormalDirection.
 */
#include "route/Clothoid.h"

#include <cmath>

#include "core/Geometry.h"
#include "core/Numbers.h"

namespace brolvex {
namespace {

// Below this arc length a point is the origin (the radius A^2/l overflows).
constexpr Double OriginLength = 1e-12;

// Chord and polar angle of the point (x, y) seen from the origin.
void Chord_Of(Double x, Double y, Double& sigma, Double& chord) {
  sigma = std::atan(y / x);
  // On the axis y / sin(sigma) would be 0/0, so x itself is the chord.
  chord = sigma == 0 ? x : y / std::sin(sigma);
}

}  // namespace

void Calc_Clothoid_XY(Double l, Double r, Double& x, Double& y) {
  const Double l2 = l * l, l4 = l2 * l2, l6 = l4 * l2;
  const Double r2 = r * r, r4 = r2 * r2, r6 = r4 * r2;
  x = l * (1 - l2 / (40 * r2) + l4 / (3456 * r4) - l6 / (599040 * r6));
  y = (l2 / (6 * r)) * (1 - l2 / (56 * r2) + l4 / (7040 * r4) - l6 / (1612800 * r6));
}

bool Calc_Clothoid_Point(Double l, Double x0, Double y0, Double& x, Double& y, Double t0, Double a,
                         Integer turn) {
  if (a == 0) return false;
  if (std::fabs(l) < OriginLength) {
    x = x0;
    y = y0;
    return true;
  }
  const Double r = a * a / l;
  // Equals l^2 / 2A^2, so it is positive for a negative l too: A = 100 and l = 50 give r = 200 and
  // tau = 0.125.
  const Double tau = l / (2 * r);
  if (tau > Pi) return false;
  Double lx = 0, ly = 0, sigma = 0, chord = 0;
  Calc_Clothoid_XY(l, r, lx, ly);
  Chord_Of(lx, ly, sigma, chord);
  const Double t = Normalize_Angle(turn == 1 ? t0 + sigma : t0 - sigma);
  const Double px = x0 + chord * std::cos(t), py = y0 + chord * std::sin(t);
  if (!std::isfinite(px) || !std::isfinite(py)) return false;
  x = px;
  y = py;
  return true;
}

// Makes no checks: l and rec.R must not be 0, or the angle becomes 0/0.
void Calc_Clothoid_End_Point(Double l, Double& x, Double& y, const ClothoidRec& rec) {
  Double lx = 0, ly = 0, sigma = 0, chord = 0;
  Calc_Clothoid_XY(l, rec.R, lx, ly);
  Chord_Of(lx, ly, sigma, chord);
  const Double t = Normalize_Angle(rec.Turn == 1 ? rec.StartDirection + sigma : rec.StartDirection - sigma);
  x = rec.StartX + chord * std::cos(t);
  y = rec.StartY + chord * std::sin(t);
}

bool Calc_Clothoid_End() {
  // All work is done on a copy, so a failure leaves the shared record whole.
  ClothoidRec c = CurClothoid;
  c.Tau = c.L / (2 * c.R);
  // Written as a negation so that a NaN is refused as well.
  if (!(c.Tau > 0) || c.Tau > Pi) return false;
  Calc_Clothoid_XY(c.L, c.R, c.X, c.Y);
  c.TK = c.Y / std::sin(c.Tau);
  c.TL = c.X - c.Y / std::tan(c.Tau);
  Chord_Of(c.X, c.Y, c.Sigma, c.So);
  const Double chord_dir = Normalize_Angle(c.Turn == 1 ? c.StartDirection + c.Sigma : c.StartDirection - c.Sigma);
  c.EndX = c.StartX + c.So * std::cos(chord_dir);
  c.EndY = c.StartY + c.So * std::sin(chord_dir);
  c.ArcAngle = HalfPi - c.Tau + c.Sigma;
  // Both cases come to the end tangent plus 90 degrees: the start direction plus tau for turn 1,
  // minus tau otherwise.
  const Double n = Normalize_Angle(c.Turn == 1 ? chord_dir + Pi - c.ArcAngle : c.ArcAngle + chord_dir);
  // A negative W already moves the offset point to the other side of n, so the direction is
  // reversed to match.
  const Double towards = c.W >= 0 ? n : Normalize_Angle(n + Pi);
  c.OffsetX = c.EndX + c.W * std::cos(n);
  c.OffsetY = c.EndY + c.W * std::sin(n);
  c.OffsetDistance = Calc_Distance(c.StartX, c.StartY, c.OffsetX, c.OffsetY);
  c.OffsetAngle = Normalize_Angle(Calc_Direction_Angle(c.StartX, c.StartY, c.OffsetX, c.OffsetY) - c.StartDirection);
  for (Double v : {c.EndX, c.EndY, c.OffsetX, c.OffsetY, towards})
    if (!std::isfinite(v)) return false;
  CurClothoid = c;
  RouteNormalDirection = towards;
  return true;
}

}  // namespace brolvex
