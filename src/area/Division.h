// Area division of modes 49 (a dividing line of fixed direction) and 50 (a
// dividing line through a fixed point on a boundary edge): the parcel is cut
// into the 用地 of the required area and the 残地, the rest. The panel Frame12
// names the parcel, the base points 測１ and 測２, 境界 (mode 49: the point
// that decides the side of the 用地; mode 50: the distance of the fixed point
// from 測１), the area and the new names; the inputs and results live in
// Area_State.h.
//
// A preview (register 0) computes and draws the cut on the plan; register 1
// also registers the new points and writes the two parcel files, after the
// two parcel names and the overwriting of existing files are settled.
#pragma once

#include <QString>

#include "core/Main_Screen.h"
#include "core/Types.h"
#include "core/Work_Mode_Handler.h"

namespace brolvex {

// Mode 49: the dividing line parallel to DivisionAngle swept from the side of
// the 境界 point by bisection on its offset. True when a cut of the required
// area was found and drawn (and, with register 1, stored).
bool Divide_Kakuti_Direction(int register_flag, Main_Screen& form);
// Mode 50: the dividing line from the fixed point F on 測１-測２ to the point
// P of the boundary where the fan from F reaches the required area. True
// when the cut was found, stays inside the parcel and was drawn.
bool Divide_Kakuti_Point(int register_flag, Main_Screen& form);

// The area family's record of a division mode: what the screen forwards to
// it, and the mode's method as Run_Kakuti_Division takes it (5 fixed
// direction, 4 fixed point).
struct Division_Mode_Handler {
  Work_Mode_Handler screen;
  int division_kind;
};
// Installs the records of modes 49 and 50 (in place of any installed before).
void Install_Area_Mode_Handlers();
// The record installed for the current work mode when it is one of the
// division records; nullptr otherwise.
const Division_Mode_Handler* Current_Division_Mode();

// The division step of the panel: the parcel named in txtBKakuti loaded when
// none is selected, its outline and area shown, then the method of the work
// mode's record run on the panel's inputs (none outside the division
// modes). Always 0.
Integer Calc_Kakuti_Division(Main_Screen& form, int no_redraw, int register_flag);
// Reads and checks the panel, fills the division inputs and runs the method
// (kind 5 fixed direction, 4 fixed point). `parcel_area` is the area of the
// current parcel, which the required area must stay below.
void Run_Kakuti_Division(int register_flag, Main_Screen& form, int kind, Double parcel_area);

}  // namespace brolvex
