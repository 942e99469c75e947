// The perpendicular foot of a point on the route: the perpendicular is
// dropped on every element that can take it (a straight exactly, a circular
// arc through the crossing of the line point-centre with the circle, a
// clothoid by a bounded search along it, at most 150 corrections, converged
// to 6 decimals) and the element with the least offset is kept. The record
// gets the foot, its chainage and chainage text and the signed offset:
// negative left of the route, positive right, reversed for a river.
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

// The main point that begins the element with the least absolute offset of
// InverseWidth(i)'s point (the earlier on a tie), 0 when no element gives a foot.
// Only the sizes of the offsets are worked out: the record is left for
// Calc_Element_Foot on the element found.
Integer Find_Nearest_Element(int i);
// The foot on the element that begins at main point j into InverseWidth(i);
// false when that element gives none.
bool Calc_Element_Foot(int i, Integer j);
bool Calc_Straight_Foot(int i, Integer j);
bool Calc_Arc_Foot(int i, Integer j);
// Mode 1: the entering clothoid from KA-1 at j; mode 2: the leaving one
// ending at KA-2 at j + 1.
bool Calc_Clothoid_Foot(int mode, int i, Integer j);
// The point at chainage c of the clothoid of origin record `origin`
// (reference chainage: KA-1's in mode 1, KE-2's in mode 2).
bool Calc_Clothoid_Element_Point(int mode, Double reference, Integer origin, Double c, Double& x, Double& y);
// The foot of the point (x, y) named `name` into InverseWidth(1); false
// without a computed route or when no element gives a foot.
bool Calc_Route_Foot(const QString& name, Double x, Double y);

}  // namespace brolvex
