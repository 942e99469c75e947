// State of the observation screen that other routines read: the busy guard
// of the form, the pick targets, the keypad state, the grid's visible rows
// and the plan picture's scale rectangle kept by the relayout.
#pragma once

#include <initializer_list>

#include "core/Types.h"

namespace brolvex {

// True when the work mode (or code) is one of the set.
inline bool In(Integer v, std::initializer_list<Integer> set) {
  for (Integer x : set)
    if (x == v) return true;
  return false;
}

// 0 idle, 1 while frmMain loads or after it began to close, 2 while it resizes.
inline Byte MainFormBusy = 0;
// The field a point picked on the plan fills, and the field a choice in List1 fills.
inline Byte PickTargetField = 0;
inline Byte PickListTarget = 0;
// The point just picked on the plan (0 none); lives for one Enter.
inline Long PickedPointIndex = 0;
// The point the plan marks as current (0 none).
inline Long CurrentPointIndex = 0;
// The rubber-band zoom's state.
inline Byte ZoomBoxState = 0;
// 0 no keypad, 1 the character pad, 2 the numeric pad.
inline Byte KeypadShown = 0;
// The record book's entry counter of the current command.
inline Integer KirokuboCallCount = 0;
// 1 when the field-book grid holds rows not yet saved.
inline Byte GridDataChanged = 0;
// The rows of 300 twips that fit in Grid1, minus 2 (list modes only).
inline Integer GridVisibleRows = 0;
// PicMain's place and size after the relayout, in pixels.
inline Double PlanPicLeft = 0, PlanPicTop = 0, PlanPicWidth = 0, PlanPicHeight = 0;
// The measuring-setting index of the last completed station set-up.
inline Byte KeptTsSetIndex = 0;
// The batter-board point chosen by picking (field code 32).
inline Integer BatterPointIndex = 0;
// The field-book grid row holding the tag of the current station (0 none).
inline Integer ObsGridRow = 0;

}  // namespace brolvex
