// Lines and arcs stopped at the outline of the point marks they end at, the
// diameters of a mark, and the angular sector test of arcs. Paper mm;
// angles in radians counter-clockwise from the paper's +Y axis.
#pragma once

#include "core/Types.h"

namespace brolvex {

// For a segment whose first end lies at `mark`, the point where it meets
// the mark's outline goes to (out_x, out_y) and the result is 0; non-zero
// leaves the end where it is. A mark without an outline (or a free slot)
// gives the first end and 0. For the second end give the ends exchanged.
int Clip_Line_At_Plot_Mark(Integer mark, Double x1, Double y1, Double x2, Double y2, Double& out_x,
                           Double& out_y);
int Clip_Line_At_Triangle_Mark(Integer mark, Double x1, Double y1, Double x2, Double y2, Double& out_x,
                               Double& out_y);
int Clip_Line_At_Box_Mark(Integer mark, Double x1, Double y1, Double x2, Double y2, Double& out_x,
                          Double& out_y);
// The ends of the mark's diameter at `a` degrees.
void Get_Plot_Mark_Diameter(Integer mark, Double a, Double& xa, Double& ya, Double& xb, Double& yb);

// The end of arc record `line` at `mark`: 0 with the point, -1 to keep the end.
int Clip_Arc_At_Plot_Mark(Integer line, Integer mark, Double& out_x, Double& out_y);
// Crossings of the arc's whole circle with the mark's outline (count; the
// first two given back).
int Calc_Arc_Mark_Crossings(Integer line, Integer mark, Double& x1, Double& y1, Double& x2, Double& y2);
int Calc_Arc_Triangle_Crossings(Integer line, Integer mark, Double& x1, Double& y1, Double& x2, Double& y2);
int Calc_Arc_Box_Crossings(Integer line, Integer mark, Double& x1, Double& y1, Double& x2, Double& y2);
// A point where the segment P-Q meets the circle: 0, or -1 when none.
int Calc_Segment_Circle_Cross(Double x1, Double y1, Double x2, Double y2, Double xc, Double yc, Double r,
                              Double& out_x, Double& out_y);
// False when `angle` lies strictly inside the counter-clockwise sweep from
// start to end; equal start and end make an empty sector.
bool Is_Angle_Outside_Sector(Double start, Double angle, Double end);

}  // namespace brolvex
