// The mouse on the plan: the coordinate read-out, panning by dragging with
// the left button (a press and release within 5 pixels is a tap instead),
// the zoom window's rubber band, the right-button drag gesture (recorded
// once the pointer is 30 pixels away), rubber bands and previews of the
// two-tap tools, handwriting, the paper frame being placed, and on release
// the tap handed to Plan_Tap. Transient figures go on the picture's overlay.
//
// Buttons are 1 left and 2 right, as a bit set for the buttons held at the
// moment of the event; positions are pixels of the plan picture.
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

inline constexpr int PlanLeftButton = 1;
inline constexpr int PlanRightButton = 2;
// Movement in pixels up to which a left press and release is a tap.
inline constexpr Double TapSlopPixels = 5;
// Distance in pixels a right drag must go before its start is recorded.
inline constexpr Double RightDragPixels = 30;
// Distance in pixels the zoom window's corner must move before the box follows.
inline constexpr Double ZoomBoxPixels = 3;

void Plan_Mouse_Down(int button, int buttons_down, Double x, Double y);
void Plan_Mouse_Move(int buttons_down, Double x, Double y);
void Plan_Mouse_Up(int button, Double x, Double y);
void Plan_Double_Click();
// Ends the polyline or symbol line being drawn, as a right-button release
// does; the line tool waits for a new first point.
void Finish_Line_Figure();
// A wheel turn: positive away from the user. Zooms about the pointer when
// the wheel option is on.
void Plan_Wheel(int delta);

// The read-out "X= ... Y= ..." (and " H= ..." on a shown terrain model).
QString Plan_Readout(Double x, Double y);

}  // namespace brolvex
