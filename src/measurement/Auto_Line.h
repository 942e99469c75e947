// The automatic CAD line of a registered radial point: from the point
// registered before it, with an optional parallel offset line whose
// consecutive pieces meet.
#pragma once

#include "core/Types.h"

namespace brolvex {

class Main_Screen;

// After point `index` was stored: the line from LinePrevEnd when CheckTrv
// ("結線") is ticked, the offset line of the width in ctlText (left with
// ctlOption1), and LinePrevEnd = index.
void Draw_Auto_Line(Main_Screen& s, Long index);
// LinePrevEnd, LineCurEnd: the ends the next automatic line continues from.
Integer Auto_Line_Previous_End();
void Reset_Auto_Line();

}  // namespace brolvex
