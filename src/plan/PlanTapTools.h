// The taps of the palette's tools on the plan: CAD lines point by point
// (with the square and the parallelogram by tapping the last point again),
// deleting, parallels chained into an outline, right angles, connecting two
// lines, recolouring, the instrument line of line editing; placing, turning,
// moving and deleting texts and length texts; placing drawing parts; and the
// memo marks. Plan_Tap hands its tool here; the mouse's move hands the
// previews of the text and part tools here.
#pragma once

#include "core/Types.h"

namespace brolvex {

// The polyline of the line tool: 1 after its first point, 2 after its first
// line, 3 after its second; entry 0 the last line, 1 to 3 its first ends.
inline Byte PolyStep = 0;
inline Integer PolyEnds[4] = {};
inline Integer PickedCadLine = 0;
// 1 while an instrument point waits for the next tap to become a line.
inline Byte TsCadPending = 0;

// The memo nearest to (x, y) of the kind the plan tool works on (voice memos
// for tools 28 and 29, picture memos otherwise), named and within 10 pixels
// at ViewScale; 0 when none (and always 0 with no scale yet). Sound 1 when
// found; `kind` receives its kind.
Long Find_Nearest_Memo(Double x, Double y, Byte& kind);

// True when the tool is one of these taps (it was carried out).
bool Plan_Tool_Tap(Integer tool, Double& x, Double& y);
// The preview of the text and part tools at the pointer.
void Plan_Tool_Preview(Double x, Double y);

}  // namespace brolvex
