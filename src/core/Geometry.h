// Plane geometry of the coordinate calculations: distance and direction angle,
// the drawing angle, included angles, arc cosine and sine, intersections of
// circles, rays and lines, the centre of an arc through three points, the foot
// of a perpendicular, distances under the area rounding policy and the local
// grid. X is north, Y east, metres; direction angles run clockwise from north
// in radians; drawing angles counter-clockwise from east.
#pragma once

#include <vector>

#include "core/Types.h"

namespace brolvex {

Double Calc_Distance(Double x1, Double y1, Double x2, Double y2);
// Direction angle of P1->P2 in [0, 2pi); 0 for two equal points.
Double Calc_Direction_Angle(Double x1, Double y1, Double x2, Double y2);
// Drawing angle of P1->P2 (counter-clockwise from east) in [0, 2pi).
Double Calc_Draw_Angle(Double x1, Double y1, Double x2, Double y2);
// Angle at P0 from the leg to P1 clockwise to the leg to P2, in [0, 2pi).
Double Calc_Included_Angle(Double x1, Double y1, Double x0, Double y0, Double x2, Double y2);
// Arguments outside [-1, 1] are taken as -1 or 1.
Double Arc_Cos(Double x);
Double Arc_Sin(Double x);

// A point |R1| from P1 and R2 from P2: left of P1->P2 for R1 >= 0, right for
// R1 < 0. 0 found, -1 none (outputs untouched).
int Calc_Circle_Intersection(Double x1, Double y1, Double r1, Double x2, Double y2, Double r2,
                             Double& x, Double& y);
// Intersection of two rays given by point and direction angle. -1 when
// parallel (the outputs then mean nothing), else 0. An exact zero divisor
// shows "KOUTEN " and the failure and leaves the outputs untouched.
int Calc_Ray_Intersection(Double x1, Double y1, Double dir1, Double x2, Double y2, Double dir2,
                          Double& x, Double& y);
// Centre and signed radius (negative when the arc turns left) of the arc
// through P1, P2, P3. 0 found, -1 none.
int Calc_Arc_Centre(Double x1, Double y1, Double x2, Double y2, Double x3, Double y3,
                    Double& radius, Double& cx, Double& cy);
// True when P lies outside the box of segment P1P2 widened by 0.00001.
bool Is_Outside_Segment_Box(Double x1, Double y1, Double x2, Double y2, Double xp, Double yp);
// Line P1P2 with line P3P4. True (outputs P2) for parallel lines and, with
// `test` not 0, for a crossing outside either segment; otherwise False.
bool Calc_Line_Intersection(int test, Double x1, Double y1, Double x2, Double y2, Double x3,
                            Double y3, Double x4, Double y4, Double& x, Double& y);
// Foot of the perpendicular from P to the line P1P2, left in CurPointX/Y.
// Distance from P to the foot, or NoFootDistance when the foot is off the
// segment or P1 = P2.
inline constexpr Double NoFootDistance = 99999999;
Double Calc_Foot_Point(Double xp, Double yp, Double x1, Double y1, Double x2, Double y2);
// A coordinate as the area calculations take it: unchanged with
// CoordFullDigits, else cut (CoordTruncate 1) or rounded to 3 decimals.
Double Policy_Coordinate(Double v);
// Distance and difference after cutting or rounding the inputs to 3 decimals,
// unless CoordFullDigits is set.
Double Calc_Distance_Rounded(Double x1, Double y1, Double x2, Double y2);
Double Calc_Diff_Rounded(Double a, Double b);

// The program's one point-in-polygon test, for parcels and drawing sheets
// alike. How far from an edge (metres) a point still lies on it:
inline constexpr Double PolygonBoundaryTolerance = 1e-6;
// One polygon edge in coordinates.
struct Polygon_Edge {
  Double x1, y1, x2, y2;
};
// Whether a point lies outside a closed ring of edges, by the even-odd count
// of the edges an unbounded ray from the point towards the east crosses. Each
// edge is taken half-open (its end of larger X belongs to it, the other not),
// so a ray through a vertex counts once where the boundary passes through and
// not at all where it only touches; edges of zero length or along the ray
// count never. A point on the boundary (within PolygonBoundaryTolerance) is
// outside when `boundary_outside` is set, else inside.
bool Is_Outside_Edges(Double x, Double y, const std::vector<Polygon_Edge>& edges, bool boundary_outside);

// Between public plane coordinates and the site's local grid (PublicX1,
// PublicY1 <-> LocalX1, LocalY1, turned by LocalRotation).
void Convert_Public_To_Local(Double x, Double y, Double& local_x, Double& local_y);
void Convert_Local_To_Public(Double local_x, Double local_y, Double& x, Double& y);

}  // namespace brolvex
