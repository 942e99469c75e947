/*
 * Works out plane geometry on plain coordinate values, with x as north and angles turning
 * clockwise. Distance and direction angle are the base that the other angles, the circle crossing
 * and the arc centre build on; the arc centre also runs through the ray crossing. Results come
 * back by value or reference, except that Calc_Foot_Point leaves its foot in the shared CurPointX
 * and CurPointY. The rounding flags and the local grid's anchor points and rotation are read from
 * shared settings at each call, so a change there alters later results.
 */
#include "core/Geometry.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "platform/Messages.h"

namespace brolvex {
namespace {

// The run time's descriptions of a failed division: a number by zero, and
// zero by zero (which it reports as an overflow).
const QString DivideByZeroText = QStringLiteral("0 で除算しました。");
const QString OverflowText = QStringLiteral("オーバーフローしました。");

// Rounding to 7 decimals, ties to even, for comparing directions.
Double Round7(Double x) { return std::nearbyint(x * 1e7) / 1e7; }

}  // namespace

// CoordFullDigits wins over CoordTruncate. For 12.3456 the cut gives 12.345 and the rounding
// 12.346.
Double Policy_Coordinate(Double v) {
  if (CoordFullDigits != 0) return v;
  if (CoordTruncate == 1) return Parse_Double(Format_Decimals_Trunc(v, 3));
  return Round_Decimals(v, 3);
}

Double Calc_Distance(Double x1, Double y1, Double x2, Double y2) {
  return std::sqrt((y1 - y2) * (y1 - y2) + (x1 - x2) * (x1 - x2));
}

// The two zero tests come first because atan(dx / dy) cannot tell a direction from its opposite
// and fails at dy = 0. The sign of dy then picks the half turn: (0,0) to (1,1) gives pi/2 - pi/4 =
// pi/4, and (0,0) to (-1,-1) gives 3pi/2 - pi/4 = 5pi/4.
Double Calc_Direction_Angle(Double x1, Double y1, Double x2, Double y2) {
  const Double dx = x2 - x1, dy = y2 - y1;
  if (dy == 0) return dx >= 0 ? 0 : Pi;
  if (dx == 0) return dy > 0 ? HalfPi : ThreeHalfPi;
  const Double a = std::atan(dx / dy);
  return dy > 0 ? HalfPi - a : ThreeHalfPi - a;
}

Double Calc_Draw_Angle(Double x1, Double y1, Double x2, Double y2) {
  if (x1 == x2 && y1 == y2) return 0;
  // 450 degrees is 90 plus a full turn, which keeps the difference positive: north (0) becomes
  // 450, so 90, and east (90) becomes 360, so 0.
  return Normalize_Angle(450.0 / 180.0 * Pi - Calc_Direction_Angle(x1, y1, x2, y2));
}

Double Calc_Included_Angle(Double x1, Double y1, Double x0, Double y0, Double x2, Double y2) {
  return Normalize_Angle(Calc_Direction_Angle(x0, y0, x2, y2) - Calc_Direction_Angle(x0, y0, x1, y1));
}

// The ends are answered before the formula, whose square root would be 0 at 1 or -1 and not a
// number beyond them. The last term, 2 * atan(1), is pi/2.
Double Arc_Cos(Double x) {
  if (std::isnan(x)) return 0;
  if (x >= 1) return 0;
  if (x <= -1) return Pi;
  return std::atan(-x / std::sqrt(1 - x * x)) + 2 * std::atan(1.0);
}

Double Arc_Sin(Double x) {
  if (std::isnan(x)) return 0;
  if (x >= 1) return HalfPi;
  if (x <= -1) return -HalfPi;
  return std::atan(x / std::sqrt(1 - x * x));
}

int Calc_Circle_Intersection(Double x1, Double y1, Double r1, Double x2, Double y2, Double r2,
                             Double& x, Double& y) {
  const Double d = Calc_Distance(x1, y1, x2, y2);
  const Double r = std::fabs(r1);
  // Refuses lengths that round to 0.000 before d and r are used as divisors.
  if (Round_Decimals(d, 3) == 0 || Round_Decimals(r, 3) == 0) return -1;
  // Cosine of the angle at P1 between P1->P2 and P1->point.
  const Double c = (r1 * r1 - r2 * r2 + d * d) / (2 * d) / r;
  if (c < -1 || c > 1 || r + r2 < d) return -1;
  const Double a = Arc_Cos(c);
  const Double base = Calc_Direction_Angle(x1, y1, x2, y2);
  // Angles run clockwise, so subtracting turns left. With P1 (0,0), P2 (6,0) and both radii 5, c
  // is 0.6 and the point is (3,-4); r1 = -5 gives (3,4).
  const Double g = r1 >= 0 ? base - a : base + a;
  x = std::cos(g) * r + x1;
  y = std::sin(g) * r + y1;
  return 0;
}

int Calc_Ray_Intersection(Double x1, Double y1, Double dir1, Double x2, Double y2, Double dir2,
                          Double& x, Double& y) {
  Double back2 = dir2 + Pi;
  if (back2 >= 2 * Pi) back2 -= 2 * Pi;
  const Double r1 = Round7(dir1);
  const int result = (r1 == Round7(dir2) || r1 == Round7(back2)) ? -1 : 0;
  const Double num = (y2 - y1) * std::cos(dir2) - (x2 - x1) * std::sin(dir2);
  const Double den = std::sin(dir1 - dir2);
  // Equal directions give exactly 0 here. Opposite ones leave a tiny sine, so they pass on to the
  // division and still answer -1 through result.
  if (den == 0) {
    Show_Message(QStringLiteral("KOUTEN ") + (num == 0 ? OverflowText : DivideByZeroText));
    return -1;
  }
  // t may be negative, so the crossing can lie behind a starting point. Calc_Arc_Centre needs
  // this, since its bisectors are whole lines.
  const Double t = num / den;
  x = x1 + t * std::cos(dir1);
  y = y1 + t * std::sin(dir1);
  return result;
}

int Calc_Arc_Centre(Double x1, Double y1, Double x2, Double y2, Double x3, Double y3,
                    Double& radius, Double& cx, Double& cy) {
  // The centre is where the perpendicular bisectors of P1P2 and P1P3 meet.
  const Double dir12 = Calc_Direction_Angle(x1, y1, x2, y2) + Pi / 2;
  const Double dir13 = Calc_Direction_Angle(x1, y1, x3, y3) + Pi / 2;
  Double x = 0, y = 0;
  if (Calc_Ray_Intersection((x1 + x2) / 2, (y1 + y2) / 2, dir12, (x1 + x3) / 2, (y1 + y3) / 2,
                            dir13, x, y) == -1) {
    return -1;
  }
  // The limit is on the centre's coordinates, not on the radius; beyond it the outputs stay
  // untouched.
  if (x < -9999.999 || x > 9999.999 || y < -9999.999 || y > 9999.999) return -1;
  cx = x;
  cy = y;
  radius = Calc_Distance(x1, y1, x, y);
  // For (0,0), (1,1), (2,0) the angle at P1 is 0 - 45, so 315 degrees: the arc turns left and the
  // radius is -1 about (1,0).
  if (Calc_Included_Angle(x2, y2, x1, y1, x3, y3) > Pi) radius = -radius;
  return 0;
}

bool Is_Outside_Segment_Box(Double x1, Double y1, Double x2, Double y2, Double xp, Double yp) {
  constexpr Double Slack = 0.00001;
  return xp < std::min(x1, x2) - Slack || xp > std::max(x1, x2) + Slack ||
         yp < std::min(y1, y2) - Slack || yp > std::max(y1, y2) + Slack;
}

bool Calc_Line_Intersection(int test, Double x1, Double y1, Double x2, Double y2, Double x3,
                            Double y3, Double x4, Double y4, Double& x, Double& y) {
  const Double den = (y4 - y3) * (x2 - x1) - (y2 - y1) * (x4 - x3);
  // Parallel, coincident or degenerate: the cross product of the two
  // directions is negligible against their lengths. No crossing point.
  const Double scale = Calc_Distance(x1, y1, x2, y2) * Calc_Distance(x3, y3, x4, y4);
  // The comparison includes equality so that a segment of zero length, where both sides are 0,
  // stops here before the division by den.
  if (std::fabs(den) <= 1e-12 * scale) {
    x = x2;
    y = y2;
    return true;
  }
  const Double t = ((y4 - y3) * (x3 - x1) - (y3 - y1) * (x4 - x3)) / den;
  const Double px = x1 + t * (x2 - x1);
  const Double py = y1 + t * (y2 - y1);
  if (test != 0 && (Is_Outside_Segment_Box(x1, y1, x2, y2, px, py) ||
                    Is_Outside_Segment_Box(x3, y3, x4, y4, px, py))) {
    x = x2;
    y = y2;
    return true;
  }
  x = px;
  y = py;
  return false;
}

Double Calc_Foot_Point(Double xp, Double yp, Double x1, Double y1, Double x2, Double y2) {
  const Double len = Calc_Distance(x1, y1, x2, y2);
  if (len == 0) {
    // No line through one point: its nearest point is P1, and there is no foot.
    CurPointX = x1;
    CurPointY = y1;
    return NoFootDistance;
  }
  const Double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
  const Double s = (xp - x1) * ux + (yp - y1) * uy;
  const Double fx = x1 + s * ux, fy = y1 + s * uy;
  // The foot is stored before the segment test, so it is set even when NoFootDistance is returned.
  // The next call overwrites it.
  CurPointX = fx;
  CurPointY = fy;
  const Double l = Round_Decimals(len, 4);
  const Double d1 = Round_Decimals(Calc_Distance(fx, fy, x1, y1), 4);
  const Double d2 = Round_Decimals(Calc_Distance(fx, fy, x2, y2), 4);
  // A foot on the line is within the segment when neither end is farther away than the segment's
  // length: with length 10, a foot at 12 has d1 = 12 and fails. Rounding to 4 decimals keeps a
  // foot at an end from failing on noise.
  if (d1 <= l && d2 <= l) return Calc_Distance(fx, fy, xp, yp);
  return NoFootDistance;
}

Double Calc_Distance_Rounded(Double x1, Double y1, Double x2, Double y2) {
  return Calc_Distance(Policy_Coordinate(x1), Policy_Coordinate(y1), Policy_Coordinate(x2),
                       Policy_Coordinate(y2));
}

// The inputs are rounded, not the result: 1.0006 and 1.0004 differ by 0.001 when rounding is on.
Double Calc_Diff_Rounded(Double a, Double b) { return Policy_Coordinate(a) - Policy_Coordinate(b); }

void Convert_Public_To_Local(Double x, Double y, Double& local_x, Double& local_y) {
  const Double dx = x - PublicX1, dy = y - PublicY1, r = LocalRotation;
  local_x = LocalX1 + dx * std::cos(r) + dy * std::sin(r);
  local_y = LocalY1 + dy * std::cos(r) - dx * std::sin(r);
}

// Exact inverse of Convert_Public_To_Local: the anchors swap roles and the rotation changes sign.
// Both must change together or a round trip no longer returns the same point.
void Convert_Local_To_Public(Double local_x, Double local_y, Double& x, Double& y) {
  const Double dx = local_x - LocalX1, dy = local_y - LocalY1, r = -LocalRotation;
  x = PublicX1 + dx * std::cos(r) + dy * std::sin(r);
  y = PublicY1 + dy * std::cos(r) - dx * std::sin(r);
}

namespace {
Double Distance_To_Segment(Double x, Double y, const Polygon_Edge& e) {
  const Double dx = e.x2 - e.x1, dy = e.y2 - e.y1;
  const Double len2 = dx * dx + dy * dy;
  Double t = len2 > 0 ? ((x - e.x1) * dx + (y - e.y1) * dy) / len2 : 0;
  // Clamping moves a foot beyond either end to that end, so the result is the distance to the
  // segment and not to its endless line.
  t = std::clamp(t, 0.0, 1.0);
  return Calc_Distance(x, y, e.x1 + t * dx, e.y1 + t * dy);
}
}  // namespace

bool Is_Outside_Edges(Double x, Double y, const std::vector<Polygon_Edge>& edges, bool boundary_outside) {
  bool inside = false;
  for (const Polygon_Edge& e : edges) {
    if (Distance_To_Segment(x, y, e) <= PolygonBoundaryTolerance) return boundary_outside;
    // Half-open in X: the edge spans the ray's X when exactly one end lies at
    // or above it.
    if ((e.x1 >= x) == (e.x2 >= x)) continue;
    // The ends lie on different sides of x here, so the divisor is not 0. For the square (0,0) to
    // (2,2) and the point (1,1), only the side at y = 2 is crossed, which makes the point inside.
    const Double cross_y = e.y1 + (x - e.x1) * (e.y2 - e.y1) / (e.x2 - e.x1);
    if (cross_y > y) inside = !inside;
  }
  // An empty edge list leaves inside false, so the point counts as outside.
  return !inside;
}

}  // namespace brolvex
