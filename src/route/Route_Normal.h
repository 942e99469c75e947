// The normal of the route at a chainage: the element of the main-point table
// that begins at or before the chainage (an element of no length is never
// chosen; before BP and from EP on, the last straight) is evaluated as a
// straight, a circular arc, a clothoid (series of Clothoid.h) or a bend point
// (the bisector when the chainage is the bend's to 6 decimals). The result is
// left in RouteNormalDirection: with side -1 the left-hand normal for travel
// towards rising chainage.
#pragma once

#include "core/Types.h"

namespace brolvex {

// RouteNormalDirection at the chainage towards the side (-1 left, 1 right);
// `offset` is the distance of the offset point a clothoid element leaves in
// CurClothoid. Nothing without a computed route or on an element that gives
// nothing; false then.
bool Calc_Route_Normal(Double chainage, Double offset, Integer side);
// The forward direction of the route at the chainage.
Double Calc_Tangent_Direction(Double chainage);

void Calc_Straight_Normal(Double direction, Integer side);
void Calc_Arc_Normal(Double bc_chainage, Double to_centre, Double r, Integer turn, Double bc_x, Double bc_y,
                     Double chainage);
// Mode 1: the entering clothoid from its origin KA-1; mode 2: the leaving
// clothoid described backwards from its origin KA-2.
bool Calc_Clothoid_Normal(int mode, Double origin_chainage, Double origin_x, Double origin_y,
                          Double origin_direction, Double a, Integer turn, Double chainage, Double offset,
                          Integer side);
void Calc_Bend_Normal(Double direction, Double included_angle);

}  // namespace brolvex
