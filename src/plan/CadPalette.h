// What the plan's CAD tools read of the drawing palette beside the plan
// (Frame6 of the observation screen) and of the line-editing panel frmLine:
// the colour and line type of a new line, the snap option, the typed
// distance and the text options. Read through the observation screen's
// controls by name; without a screen the defaults (black, solid, point
// snap, 0) hold.
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

// The colour and line type chosen in frmLine while the instrument line tool
// runs in line editing (kept by that panel), -1 when it is not shown.
inline int LinePanelColorIndex = -1, LinePanelKindIndex = -1;

// Colour and line type of a new CAD line: frmLine's lists for tool 27 in
// line editing, else the palette's IroCombo2 and CmbKind2 (type = index + 1).
// A colour index outside 0 to 6 leaves `colour` as it was.
void Get_Cad_Line_Attr(Long& colour, Byte& kind);
// The palette colour alone (black when none is chosen).
Long Cad_Line_Colour();

// The snap option on: 1 OptCad1 (point), 2 OptCad2 (line end), 3 OptCad3
// (free), 4 OptCad4 (middle / typed distance), 0 none.
int Cad_Snap_Option();
// The number in TxtCadKyori (bad text 0).
Double Cad_Typed_Distance();
// The number at the start of txtMSize (0 when none).
Single Text_Size_Setting();
// The text of ComboMoji, and the rotation box chkKaiten.
QString Text_Template_Setting();
bool Text_Rotation_Checked();

}  // namespace brolvex
