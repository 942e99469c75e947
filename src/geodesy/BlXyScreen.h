// The BL/XY conversion panel (Frame11) of the observation screen: work mode
// 34 converts a typed latitude/longitude (ddd.mmss) to plane X/Y of the
// site's zone, mode 35 typed or picked plane X/Y to latitude/longitude, each
// with the point scale factor and the meridian convergence. With the site's
// local grid in use the plane side is in local coordinates.
#pragma once

#include <QString>

#include "core/Types.h"
#include "core/Work_Mode_Constants.h"

namespace brolvex {

class Main_Screen;

// Converts the two inputs TextBL1, TextBL2 for the current work mode, shows
// the result in TextXY1, TextXY2, lblm and lblr, leaves the plane point
// (local when the local grid is in use) in CurPointX, CurPointY and marks it
// on the plan. No-redraw 0 redraws the plan first. True when both inputs
// read as typed coordinates and the conversion ran; false (nothing changed)
// otherwise, also when the site datum is damaged or the arithmetic fails.
// `why` receives the words for an input that is empty, unreadable or too
// large ("緯度を数値で入力してください。").
bool Calc_BL_XY_Convert(Main_Screen& screen, int no_redraw, QString* why = nullptr);

// The panel as the mode is entered: row captions ("緯度", "経度", "Ｘ座",
// "Ｙ座" in mode 34; "Ｘ座", "Ｙ座", "緯度", "経度" in mode 35), the point
// name and outputs emptied, "m=" and "r=", the register button "登録(F5)"
// shown and the instrument buttons hidden, grey outputs.
void Enter_BL_XY_Panel(Main_Screen& screen, Integer mode);

// Enter in the point-name field in mode 35: the point of that name fills
// TextBL1, TextBL2 (6 decimals) and txtBLxy (trimmed name). True when a point
// was found; the caller then runs the Enter processing and the focus move for
// field code 26. False, with every field kept, when no point bears the name.
bool BL_XY_Name_Enter(Main_Screen& screen);

// A point tapped on the plan while the point-name field waits for one
// (mode 35): the same filling as BL_XY_Name_Enter for point `index`.
void Put_BL_XY_Picked_Point(Main_Screen& screen, Long index);

}  // namespace brolvex
