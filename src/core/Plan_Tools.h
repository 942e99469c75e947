// The tools of the plan: the values PlanTool (and SavedPlanTool) take. A tap,
// a drag, the palette and the keys compare PlanTool with these, never with
// bare numbers. Some tools come in steps whose codes follow one another (a
// pick, then the tool the pick leads to).
#pragma once

#include "core/Types.h"

namespace brolvex {

inline constexpr Integer ToolNone = 0;
// A tap opens the handwritten memo pad on the nearest picture memo or point (F8).
inline constexpr Integer ToolHandMemo = 15;
// Lines: the first point, then each next point from the last one.
inline constexpr Integer ToolLineStart = 16;
inline constexpr Integer ToolLineNext = 17;
// Deletes the tapped line.
inline constexpr Integer ToolLineDelete = 18;
// A parallel: pick the line, then place its parallel through the tap; the
// joined steps pick the next line and join its parallel to the previous one.
inline constexpr Integer ToolParallelPick = 19;
inline constexpr Integer ToolParallelPlace = 20;
inline constexpr Integer ToolParallelNextPick = 21;
inline constexpr Integer ToolParallelJoin = 22;
// Right angle (直角): pick a line's end, then draw from it the line at a
// right angle to the picked one, or straight on along it, towards the tap
// (the typed distance long when one is given).
inline constexpr Integer ToolPerpendicularPick = 23;
inline constexpr Integer ToolPerpendicularPlace = 24;
// Joining two lines: pick the first, then the second.
inline constexpr Integer ToolConnectPick = 25;
inline constexpr Integer ToolConnectSecond = 26;
// The guide line from the station of the line-editing panel.
inline constexpr Integer ToolInstrumentLine = 27;
// Voice memos: play, or delete, the nearest one.
inline constexpr Integer ToolVoiceMemoPlay = 28;
inline constexpr Integer ToolVoiceMemoDelete = 29;
// Handwriting on the plan (F10), drawing or erasing.
inline constexpr Integer ToolHandwriting = 30;
// Turns the motorised instrument towards the tapped position.
inline constexpr Integer ToolTurnTs = 31;
// The reference points of the DXF background, first to last.
inline constexpr Integer ToolDxfRefFirst = 32;
inline constexpr Integer ToolDxfRefLast = 35;
// Gives the tapped line the palette's colour and line kind.
inline constexpr Integer ToolLineRecolor = 36;
// Texts: place a new one, turn it, delete one, pick one to move, put it down.
inline constexpr Integer ToolTextPlace = 37;
inline constexpr Integer ToolTextTurn = 38;
inline constexpr Integer ToolTextDelete = 39;
inline constexpr Integer ToolTextMovePick = 40;
inline constexpr Integer ToolTextMovePut = 41;
// The third and fourth corner of a four-point symbol figure.
inline constexpr Integer ToolSymbolCorner3 = 42;
inline constexpr Integer ToolSymbolCorner4 = 43;
// A drawing part: its base point, then its direction.
inline constexpr Integer ToolPartBase = 44;
inline constexpr Integer ToolPartDirection = 45;
// Leaves the tapped triangle out of the terrain model (F10 of modes 1 and 12).
inline constexpr Integer ToolTinLeaveOut = 46;
// The map image's first and second reference point.
inline constexpr Integer ToolMapImagePoint1 = 51;
inline constexpr Integer ToolMapImagePoint2 = 52;
// The geo-reference dialog's first and second point.
inline constexpr Integer ToolMapRefPoint1 = 53;
inline constexpr Integer ToolMapRefPoint2 = 54;
// Deletes the nearest two-point length label (mode 28).
inline constexpr Integer ToolLengthLabelDelete = 55;

}  // namespace brolvex
