// The clothoid (Euler spiral) A^2 = R L: its local coordinates by the series
//   x = L (1 - L^2/40R^2 + L^4/3456R^4 - L^6/599040R^6)
//   y = L^2/6R (1 - L^2/56R^2 + L^4/7040R^4 - L^6/1612800R^6),
// the first four terms of the expansion in tau = L/2R, kept exactly as the
// stored route data were computed: about 1e-6 m per 100 m of clothoid up to
// a tangent angle of 0.5 rad, growing with tau^5 beyond. A point at an arc
// length is placed from the clothoid's origin along the chord at the polar
// angle sigma = atan(y/x).
#pragma once

#include "core/Types.h"
#include "route/Route_State.h"

namespace brolvex {

// Local coordinates of the point at arc length L where the radius is R.
void Calc_Clothoid_XY(Double l, Double r, Double& x, Double& y);
// The point at arc length l from the origin (x0, y0) whose start direction is
// t0, on the clothoid of parameter A turning `turn`. The origin itself for an
// arc length of (practically) 0. False, the outputs untouched, when the
// tangent angle exceeds pi or the parameter is 0.
bool Calc_Clothoid_Point(Double l, Double x0, Double y0, Double& x, Double& y, Double t0, Double a,
                         Integer turn);
// The point at arc length l of a clothoid record, evaluated with rec.R as the
// radius from rec.StartX, StartY along rec.StartDirection (l = rec.L: KE).
void Calc_Clothoid_End_Point(Double l, Double& x, Double& y, const ClothoidRec& rec);
// Evaluates CurClothoid from its Turn, R, L, StartX, StartY, StartDirection
// and W: the point (EndX, EndY), the right-hand normal for travel away from
// the origin, RouteNormalDirection towards the offset's side and the offset
// point. False, nothing changed, when tau is 0, above pi, or a result would
// not be finite.
bool Calc_Clothoid_End();

}  // namespace brolvex
