// Shared state of the coordinate-geometry modes: the station heights of a
// resection (set by the measurement handler after each sight and by the
// boundary-point check) and the closure type of the last area calculation.
// Module-level variables for the whole process.
#pragma once

#include "core/Types.h"

namespace brolvex {

// Station elevation from the sight to point A and to point B of a resection;
// in the boundary-point mode the height difference A to B and the height of
// the sight to B. NoHeight when that sight was not measured.
inline Double HeightFromPointA = NoHeight;
inline Double HeightFromPointB = NoHeight;

// Closure of the area polygon: 1 closed ("閉合型" ticked), 2 open.
inline Byte KakutiType = 1;

}  // namespace brolvex
