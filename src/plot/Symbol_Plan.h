// Symbol lines drawn on a plan picture, and the parallel CAD line.
#pragma once

#include "core/Types.h"

namespace brolvex {

class Plan_Picture;

// The symbol lines in use on the picture (PicMain or the set-observation plan).
void Draw_Symbol_Lines(Plan_Picture& picture);
// The current line symbol along one segment (the rubber band of a new line).
void Draw_Symbol_Segment(Double x1, Double y1, Double x2, Double y2, Long colour, Double scale, Double offset);
// A CAD line `offset` metres to the right of line `line` (negative: left),
// drawn on the plan; its index, 0 when refused.
Long Add_Parallel_Cad_Line(Long line, Double offset, Long colour, Integer kind);

}  // namespace brolvex
