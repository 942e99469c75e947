/*
 * Evaluates the closed trigonometric formulas of circular curves and plane triangles, without
 * shared state.
 */
#include "route/Curve_Formulas.h"

#include <cmath>

#include "core/Geometry.h"

namespace brolvex {

Double Calc_Curve_SL(Double i, Double r) { return (1 / std::cos(i * 0.5) - 1) * r; }
Double Calc_Curve_Length(Double i, Double r) { return i * r; }
Double Calc_Curve_TL(Double i, Double r) { return std::tan(i * 0.5) * r; }
Double Calc_Curve_Chord(Double i, Double r) { return 2 * r * std::sin(i * 0.5); }
Double Calc_Curve_M(Double i, Double r) { return r - r * std::cos(i * 0.5); }

Double Calc_Deflection_Angle(Double r, Double s) { return r == 0 ? 0 : s / (2 * r); }

Double Calc_Triangle_Side(Double a, Double b, Double g) {
  // With sides 3 and 4 at a right angle q is 25; rounding in a flat triangle can push q below 0,
  // where the root would be NaN.
  const Double q = a * a + b * b - std::fabs(a * b) * 2 * std::cos(g);
  return q > 0 ? std::sqrt(q) : 0;
}

Double Calc_Triangle_Angle(Double a, Double beta, Double c) {
  if (c == 0) return 0;
  const Double s = std::sin(beta) * a / c;
  return std::fabs(s) >= 1 ? 0 : Arc_Sin(s);
}

}  // namespace brolvex
