/*
 * Solves a curve over a chord from either its radius or its middle ordinate into an Offset_Curve,
 * whose centre distance Offset_At then needs at each distance listed.
 */
#include "route/Offset_Curve.h"

#include <cmath>

#include "core/Numbers.h"
#include "core/Types.h"

namespace brolvex {

std::optional<Offset_Curve> Offset_Curve_From_Radius(Double chord, Double radius, bool& bad_radius) {
  const Double half = chord / 2;
  bad_radius = radius == 0 || half > radius;
  if (bad_radius) return std::nullopt;
  Offset_Curve o;
  o.chord = chord;
  o.radius = radius;
  o.centre_distance = std::sqrt(radius * radius - half * half);
  o.ordinate = radius - o.centre_distance;
  if (chord == 0 || half == 0 || o.ordinate == 0) return std::nullopt;
  return o;
}

std::optional<Offset_Curve> Offset_Curve_From_Ordinate(Double chord, Double ordinate) {
  const Double half = chord / 2;
  if (chord == 0 || half == 0 || ordinate == 0) return std::nullopt;
  const Double a = std::atan(half / ordinate);
  // The cosine of e is half the chord over the radius. A chord of 60 with ordinate 10 gives radius
  // 50 and centre distance 40.
  const Double e = 2 * a - HalfPi;
  Offset_Curve o;
  o.chord = chord;
  o.ordinate = ordinate;
  o.radius = half / std::cos(e);
  o.centre_distance = o.radius * std::sin(e);
  return o;
}

Double Offset_At(const Offset_Curve& o, Double x) {
  const Double u = std::fabs(x - o.chord / 2);
  return std::sqrt(o.radius * o.radius - u * u) - o.centre_distance;
}

std::vector<Double> Offset_Curve_Distances(const Offset_Curve& o, Double t) {
  std::vector<Double> out;
  if (t == 0) return out;
  const Double pitch = std::fabs(t);
  // The two extra steps cover the start at 0 and the far end. A chord of 20 with t = -7 takes five
  // steps: 0, 7, 14, 21 (passed over) and finally 20.
  const long n = t > 0 ? 1 : long(std::nearbyint(o.chord / pitch)) + 2;
  Double x0 = t > 0 ? 0 : -pitch;
  for (long k = 1; k <= n && k <= 100000; ++k) {
    Double x = Round_Decimals(x0 + pitch, 3);
    x0 = x;
    if (n > 1 && k == n) x = o.chord;
    if (x > o.chord + 0.0000001) continue;
    out.push_back(x);
  }
  return out;
}

}  // namespace brolvex
