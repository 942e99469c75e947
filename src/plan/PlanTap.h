// The one place where a tap on the plan takes effect. In this order: the
// zoom window, the paper frame, turning the instrument (tool 31), the DXF
// reference points (32 to 35), the waiting input field or the picks of modes
// 13, 25, 26, 56 and 59 (no tool), continuing a line from the point
// registered last, then the tool in PlanTool.
#pragma once

#include "core/Types.h"

namespace brolvex {

// x, y the world position (a tool may snap it); column, row the pixel (0, 0
// from a double click).
void Plan_Tap(Double& x, Double& y, Long column, Long row);

// The nearest end of a live straight CAD line; x, y become it. False when
// there is no straight line.
bool Snap_To_Line_End(Double& x, Double& y);

// The mark of a reference point of the background picture: a circle of 6
// pixels, blue outline filled red.
void Mark_Reference_Point(Double x, Double y);

}  // namespace brolvex
