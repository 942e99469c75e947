// Polygon routines: the point-in-polygon test of a parcel, the area of the
// current parcel with its outline, the neighbour test of two parcel points
// and the filling of a part on the plan. Lists are numbered from 1; X is
// north, Y east, metres.
#pragma once

#include <vector>

#include "core/Geometry.h"
#include "core/Main_Screen.h"
#include "core/Types.h"

namespace brolvex {

// Whether a point lies outside a polygon, by the program's one test
// (Is_Outside_Edges, core/Geometry.h): a point on the boundary is inside.
//
// The polygon is y(1..n), x(1..n), closed by entry n repeating entry 1; the
// edges join entry i to i + 1. Mode 1 tests the point at entry 1 of the test
// lists; any other mode tests entries 1 and 2 and gives false only when both
// lie inside.
bool Is_Outside_Polygon(int n, const std::vector<Double>& test_x, const std::vector<Double>& test_y, int mode,
                        const std::vector<Double>& poly_y, const std::vector<Double>& poly_x);

// The area of the current parcel SelectedPoint(1..SelectedCount) under the
// area coordinate policy (the double area rounded to 6 decimals, halved), its
// outline drawn in red, width 2, closing side included; the plan is redrawn
// first (without its mode figure) when no_redraw is 0. 0 for fewer than 2 points.
Double Calc_Kakuti_Area(Main_Screen& form, int no_redraw);

// True when points a and b follow each other on the current parcel's
// boundary, closed back to its first point: direction +1 when a comes
// before b, -1 when b before a (the first matching edge decides).
bool Find_Kakuti_Edge(Long a, Long b, Integer& direction);

// Fills the polygon x(1..n), y(1..n) on the plan in the fill style
// (FillSolid ... FillDiagonalCross; the division marks its part with
// FillUpwardDiagonal) and colour, outlined in the plan's fore colour; the
// plan's figures after it stay unfilled. redraw_flag 1 redraws the plan with
// its mode figure first.
void Fill_Polygon(Main_Screen& form, int redraw_flag, int n, const std::vector<Double>& x,
                  const std::vector<Double>& y, int fill_style, Long colour);

}  // namespace brolvex
