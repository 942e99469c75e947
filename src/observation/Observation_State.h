// State of the observation screen that other routines read: the keypad
// state, the grid's visible rows and the plan picture's scale rectangle kept
// by the relayout.
#pragma once

#include "core/Types.h"
// In(WorkMode, {...}) is core's.
#include "core/Work_Mode_Constants.h"
// The busy guard MainFormBusy, the marked point CurrentPointIndex and the
// pick state (PickTargetField, PickListTarget, PickedPointIndex,
// ZoomBoxState) are the plan's.
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"
// The kept set-up index and the batter-board picks are the measuring flow's.
#include "measurement/Measure_State.h"

namespace brolvex {

// 0 no keypad, 1 the character pad, 2 the numeric pad.
inline Byte KeypadShown = 0;
// 1 when the field-book grid holds rows not yet saved.
inline Byte GridDataChanged = 0;
// The rows of 300 twips that fit in Grid1, minus 2 (list modes only).
inline Integer GridVisibleRows = 0;
// PicMain's place and size after the relayout, in pixels.
inline Double PlanPicLeft = 0, PlanPicTop = 0, PlanPicWidth = 0, PlanPicHeight = 0;
// The 1-based position picked in List2 (a routine waiting for a pick polls it).
inline Integer ListPickIndex = 0;
// Which box of the level panel (mode 3) the next digital-level reading
// fills: 1 txtLvBs, 2 TxtLVFs; 0 until a measure button is pressed.
inline Byte LvNextReading = 0;

}  // namespace brolvex
