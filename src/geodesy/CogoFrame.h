// Steps shared by the coordinate-geometry mode routines: the given points,
// the redraw, the given line, the naming of the result and the texts of
// distances and angles.
#pragma once

#include <QString>

#include "core/State.h"
#include "core/Main_Screen.h"
#include "geodesy/CogoMath.h"

namespace brolvex::cogo {

// An index names a point of the list (0 or less: no point given).
inline bool Has_Point(Long index) { return index > 0 && index <= PointCount && index < PointSlots; }
inline Xy Point_At(Long index) { return {PointX[index], PointY[index]}; }

// The trimmed text of a field.
QString Field_Text(Main_Screen& form, QStringView c);
// True when the field is empty after trimming.
bool Field_Empty(Main_Screen& form, QStringView c);
// The number in a field (bad or empty text: 0).
Double Field_Value(Main_Screen& form, QStringView c);

// Redraws the plan without a mode figure unless no_redraw is set.
void Redraw_Unless(Main_Screen& form, int no_redraw);
// A segment of the figure: given lines red, results blue, width 2, solid.
void Draw_Segment(Main_Screen& form, Xy a, Xy b, Long colour, int width = 2, int style = StyleSolid);
// The start of the modes given by a line from the station to the backsight:
// false when either point is missing; otherwise the given distance shown,
// the plan redrawn (unless no_redraw) and the line drawn red, with its ends
// in a and b.
bool Begin_Given_Line(Main_Screen& form, int no_redraw, int show_given, Xy& a, Xy& b);
// The line from `start` in `direction`, to 100 pixels beyond the point `past`.
void Draw_Direction_Line(Main_Screen& form, Xy start, Double direction, Xy past, Long colour);

// The name step: CurPointName from txtTen (and CurPointH no height unless
// keep_height); an empty name plays sound 17 and gives false, otherwise the
// point is marked in red.
bool Name_Result(Main_Screen& form, bool keep_height);

// A distance as the calculation conditions want it: 3 decimals, cut when
// DistTruncate is set, rounded otherwise.
QString Distance_Text(Double d);
// A direction or angle in radians as ddd.mmss with 4 decimals, rounded to
// whole seconds (a full circle shows as 0).
QString Angle_Text(Double radians);
// Draws the scratch text just placed (edit index 9999 while it draws, so no
// text is skipped, then 0 again).
void Draw_Placed_Text(Main_Screen& form);

}  // namespace brolvex::cogo
