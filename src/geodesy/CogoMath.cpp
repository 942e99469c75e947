/*
 * Works out each result from its arguments and returns it, leaving the drawing and the current
 * point to the callers. Polar_Point turns the distances and directions found by the core helpers
 * back into coordinates for the circle crossing, the slope extension and the radial station. Where
 * there is no solution the crossing returns true, the slope and the centroid an empty optional.
 */
#include "geodesy/CogoMath.h"

#include <cmath>

#include "core/Geometry.h"
#include "core/Numbers.h"

namespace brolvex {

Double Distance_Between(Xy a, Xy b) { return Calc_Distance(a.x, a.y, b.x, b.y); }

Double Direction_Between(Xy a, Xy b) { return Calc_Direction_Angle(a.x, a.y, b.x, b.y); }

Xy Polar_Point(Xy from, Double distance, Double direction) {
  return {from.x + distance * std::cos(direction), from.y + distance * std::sin(direction)};
}

Double Corner_Angle(Xy a, Xy b, Xy c) {
  Double t = Calc_Included_Angle(a.x, a.y, b.x, b.y, c.x, c.y);
  if (t > Pi) t = TwoPi - t;
  return t;
}

Double Corner_Cut_Distance(Double cut_length, Double corner_angle) {
  return (cut_length * 0.5) / std::sin(corner_angle * 0.5);
}

// The negated test also catches NaN, whose comparisons are false, so a failed calculation counts
// as out of range.
bool Check_Coordinate_Range(Double x, Double y) {
  constexpr Double Limit = 999999.999999;
  return !(std::fabs(x) <= Limit && std::fabs(y) <= Limit);
}

// For the line from (0, 0) to (10, 0), the centre (5, 3) and radius 5, h is 3 and p1 and p2 are
// (1, 0) and (9, 0): r = 5 takes the first, r = -5 the second.
bool Calc_Line_Circle_Cross(Double x1, Double y1, Double x2, Double y2, Double xc, Double yc,
                            Double r, Double& x, Double& y) {
  const Double radius = std::fabs(r);
  if (r == 0) return true;
  const Double a = Calc_Direction_Angle(x1, y1, x2, y2);
  // Signed distance of the centre from the line, positive to its right.
  const Double h = std::sin(Calc_Direction_Angle(x1, y1, xc, yc) - a) * Calc_Distance(x1, y1, xc, yc);
  // Keeps h / radius within -1 to 1 for Arc_Cos; a tangent line passes and both points coincide.
  if (std::fabs(h) > radius) return true;
  const Double m = Arc_Cos(h / radius);
  const Xy c{xc, yc};
  const Xy p1 = Polar_Point(c, radius, a - HalfPi - m);
  const Xy p2 = Polar_Point(c, radius, a - HalfPi + m);
  const Double d1 = Calc_Distance(x1, y1, p1.x, p1.y);
  const Double d2 = Calc_Distance(x1, y1, p2.x, p2.y);
  const Xy p = r >= 0 ? (d2 < d1 ? p2 : p1) : (d2 > d1 ? p2 : p1);
  if (Check_Coordinate_Range(p.x, p.y)) return true;
  x = p.x;
  y = p.y;
  return false;
}

std::optional<Xyh> Extend_Slope_Line(Xy a, Double ha, Xy b, Double hb, Double s) {
  if (s == 0) return Xyh{b, hb};
  const Double h = Calc_Distance(a.x, a.y, b.x, b.y);
  const Double dh = hb - ha;
  // With B 4 m from A and 3 m higher, slope is 5, so s = 5 lands 4 m beyond B and another 3 m up.
  const Double slope = std::sqrt(h * h + dh * dh);
  if (slope == 0) return std::nullopt;
  const Double a_b = Calc_Direction_Angle(a.x, a.y, b.x, b.y);
  return Xyh{Polar_Point(b, h * s / slope, a_b), hb + s * dh / slope};
}

Double Resection_Side(Double d_a, Double d_b, Double angle) {
  return std::sqrt(d_a * d_a + d_b * d_b - 2 * std::fabs(d_a * d_b) * std::cos(angle));
}

// Calc_Resection passes the measured side as c, so the station keeps d_a from A and any misfit
// with the coordinates goes into its distance to B.
Xy Resection_Radial_Station(Xy a, Xy b, Double d_a, Double d_b, Double c, Double w) {
  const Double da = std::fabs(d_a);
  // The angle at A of the triangle station-A-B.
  const Double alpha = Arc_Cos((da * da + c * c - d_b * d_b) / (2 * da * c));
  Double t = Calc_Direction_Angle(a.x, a.y, b.x, b.y);
  t = w < Pi ? t + alpha : t - alpha;
  return Polar_Point(a, da, Normalize_Angle(t));
}

namespace {

// Tolerance rows by terrain: the fixed tolerance up to 20 m, and the divisor
// of the distance beyond.
struct Tolerance_Row {
  int terrain;
  Double near_tolerance;
  Double divisor;
};
constexpr Tolerance_Row ToleranceTable[] = {
    {0, 0.01, 2000},   // flat land, "平地"
    {1, 0.02, 1000},   // mountainous land, "山地"
};
constexpr Double NearLimit = 20;

}  // namespace

// A terrain found in neither row counts as flat. On flat land 35.5 m gives 0.01775, cut to 0.017.
Double Boundary_Tolerance(Double length, int terrain) {
  const Tolerance_Row* row = &ToleranceTable[0];
  for (const auto& r : ToleranceTable)
    if (r.terrain == terrain) row = &r;
  if (length <= NearLimit) return row->near_tolerance;
  return Parse_Double(Format_Decimals_Trunc(length / row->divisor, 3));
}

Double Two_Sight_Distance(Double d1, Double d2, Double t) {
  return std::sqrt(d2 * d2 + d1 * d1 - 2 * std::fabs(d2 * d1) * std::cos(t));
}

Double Polygon_Double_Area(int n, const std::vector<Double>& x, const std::vector<Double>& y) {
  // Vertices start at index 1, so each vector needs at least n + 1 entries.
  if (n < 3 || static_cast<int>(x.size()) <= n || static_cast<int>(y.size()) <= n) return 0;
  Double s = 0;
  for (int i = 1; i <= n; ++i) {
    const int j = i == n ? 1 : i + 1;
    s += y[i] * (x[i] - x[j]) + (x[i] - x[j]) * (y[j] - y[i]) * 0.5;
  }
  return -(s) * 2;
}

std::optional<Xy> Polygon_Centroid(int n, const std::vector<Double>& x, const std::vector<Double>& y) {
  if (n <= 2 || static_cast<int>(x.size()) <= n || static_cast<int>(y.size()) <= n) return std::nullopt;
  const Double x1 = x[1], y1 = y[1];
  Double s = 0, sx = 0, sy = 0;
  // A triangle turning the other way has negative area, so a concave corner is subtracted; the
  // polygon's own sense cancels in the division.
  for (int k = 2; k <= n - 1; ++k) {
    const Double a = ((x[k + 1] - x1) * (y[k] - y1) - (y[k + 1] - y1) * (x[k] - x1)) / 2;
    const Double gx = (x[k] + x1 + x[k + 1]) / 3;
    const Double gy = (y[k] + y1 + y[k + 1]) / 3;
    s += a;
    sx += a * gx;
    sy += gy * a;
  }
  if (s == 0) return std::nullopt;
  return Xy{sx / s, sy / s};
}

}  // namespace brolvex
