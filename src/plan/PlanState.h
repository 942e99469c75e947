// State of the pointer on the plan and of the picks a tap makes, shared by
// the plan's mouse handling, its tap dispatcher, the observation screen
// (which resets it when it opens a mode) and the tools of later Parts.
#pragma once

#include <vector>

#include "core/Types.h"

namespace brolvex {

// ---- The mouse on the plan (form state of the observation screen).
struct Plan_Mouse_State {
  Double PlanPressX = 0, PlanPressY = 0;   // pixels of the last left press (moved on by pans)
  Integer PlanPressState = 0;   // 0 idle, 1 left down not moved, 2 panning, 3 right drag
  Integer PlanDragCount = 0;    // 2 once a right drag's start is recorded
  Integer PenDown = 0;          // -1 while the handwriting pen is down
  Double PenLastX = 0, PenLastY = 0;       // world, previous point of the stroke
  Double LastTapX = 0, LastTapY = 0;       // world, the last tap (a double click re-uses it)
  Double ToolAnchorX = 0, ToolAnchorY = 0; // world, first point of a two-tap tool
  Double RubberX = 0, RubberY = 0;         // world, free end of the rubber band
  Double PartPreviewX = 0, PartPreviewY = 0;
};
inline Plan_Mouse_State PlanMouse;

// The ends of the line being drawn by the line tools; LinePrevEnd is also the
// point registered last, from which registration draws its automatic line.
inline Integer LinePrevEnd = 0, LineCurEnd = 0, LineNewEnd = 0;

// ---- The zoom window: 0 none, 10 waiting for the first corner, 11 first corner taken.
inline Byte ZoomBoxState = 0;

// ---- Picks made by a tap without a tool.
// The input field a tapped point fills (0 none; 1 txtKikai, 2 txtBs,
// 3 txtSuihei, 4 txtVerti, 5 txtKyori, ...; 22, 23 frmLine; 70 txtBKakuti).
inline Byte PickTargetField = 0;
inline Byte PickTargetSaved = 0;
// The point the last tap picked; valid during the tap only.
inline Long PickedPointIndex = 0;
// What a click in List1 fills: 4 a candidate of a plan tap, 6 a candidate of
// the line tool's point snap, 0 nothing.
inline Byte PickListTarget = 0;
// Range polygon of modes 26 and 59, vertices 1 to SelectedCount.
inline std::vector<Double> PolygonX(2), PolygonY(2);
// 1 after the automatic triangle division of the current parcel.
inline Byte SansyaDone = 0;

// ---- Map-image reference points tapped on the plan (tools 51, 52).
inline Double MapPick1X = 0, MapPick1Y = 0, MapPick2X = 0, MapPick2Y = 0;
inline Byte MapPickDone[2] = {0, 0};

// ---- Tool and option state read by the tap (set by the palette and dialogs).
inline Integer EditTextIndex = 0;

// Colours of the key bar: a button whose tool is on, and the erasing F10.
inline constexpr Long ToolOnBackColor = 0x80FFFF;
inline constexpr Long EraseBackColor = 0x0000FF;

}  // namespace brolvex
