// The arithmetic of the coordinate-geometry modes on plain values: points
// set out by distance and direction, the corner cut, the crossing of a line
// with a circle, the slope extension, the resection triangle, the boundary
// tolerance and the polygon area and centroid. X is north, Y east, metres;
// directions are radians clockwise from north. The mode routines read the
// screen, call these and draw the result.
#pragma once

#include <optional>
#include <vector>

#include "core/Types.h"

namespace brolvex {

struct Xy {
  Double x = 0;
  Double y = 0;
};

Double Distance_Between(Xy a, Xy b);
// Direction angle of a->b.
Double Direction_Between(Xy a, Xy b);
// The point at `distance` from `from` in `direction`.
Xy Polar_Point(Xy from, Double distance, Double direction);

// Corner angle at B between B->A and B->C, folded into [0, pi].
Double Corner_Angle(Xy a, Xy b, Xy c);
// Distance from the corner to each cut point for a cut line of length L at
// the corner angle t: (L / 2) / sin(t / 2).
Double Corner_Cut_Distance(Double cut_length, Double corner_angle);

// True when the point lies outside -999999.999999 to 999999.999999 in X or Y.
bool Check_Coordinate_Range(Double x, Double y);

// The line through P1 towards P2 with the circle of radius |r| about C: the
// crossing nearer to P1 for r >= 0 (the first on a tie), the farther one for
// r < 0. True is failure (r = 0, a line that misses the circle, or a result
// beyond +-999999.999999), the out point then untouched.
bool Calc_Line_Circle_Cross(Double x1, Double y1, Double x2, Double y2, Double xc, Double yc,
                            Double r, Double& x, Double& y);

// A point and its height.
struct Xyh {
  Xy p;
  Double h = NoHeight;
};
// The point on the slope line A->B produced beyond B by the slope distance s,
// with its height; B itself for s = 0. Nothing when A and B coincide in
// position and height.
std::optional<Xyh> Extend_Slope_Line(Xy a, Double ha, Xy b, Double hb, Double s);

// Side A-B of the triangle station-A-B from the distances to A and B and the
// angle at the station between them.
Double Resection_Side(Double d_a, Double d_b, Double angle);
// The station from A, B, the distance to A, the side c and the angle w at
// the station (radians, above 0): right of A->B for w < pi, left otherwise.
Xy Resection_Radial_Station(Xy a, Xy b, Double d_a, Double d_b, Double c, Double w);

// Tolerance of a boundary distance L: flat land (terrain 0) 0.01 up to 20 m,
// L / 2000 above; mountainous land (1) 0.02 and L / 1000; cut to mm.
Double Boundary_Tolerance(Double length, int terrain);
// Distance between two points sighted at horizontal distances d1 and d2 with
// the angle t between the sights.
Double Two_Sight_Distance(Double d1, Double d2, Double t);

// Twice the signed area of the polygon x(1..n), y(1..n), closed back to
// vertex 1: positive anticlockwise on the plan. 0 for n < 3.
Double Polygon_Double_Area(int n, const std::vector<Double>& x, const std::vector<Double>& y);
// Centroid of the polygon by the fan of triangles from vertex 1; nothing for
// n < 3 or a polygon of zero fan area.
std::optional<Xy> Polygon_Centroid(int n, const std::vector<Double>& x, const std::vector<Double>& y);

}  // namespace brolvex
