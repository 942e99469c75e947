// Stake-out and batter boards on the observation screen's interface: the
// stake-out set-up from the fields, the guidance of a reading written into
// the guidance panel (or drawn as the guidance picture), the turn of a
// motorised instrument to the target, the batter-board line and its
// guidance, and the handlers of the guidance panel's controls. The
// computations are those of Stake_Guide.h and Stake_Picture.h.
#pragma once

#include <QString>

#include "core/Main_Screen.h"
#include "core/Types.h"

namespace brolvex {

// 1 when the set-up is complete (station and backsight known; the target
// shown when one is set), 0 when it was refused or is incomplete.
Integer Set_Stake_Target(Main_Screen& s, int no_redraw);
// rescale 1 recomputes the picture's scale step; turn mode 0 re-displays the
// last reading, 1 guides a new reading, 2 the register key's reading.
// The reading's numbers are guided to; its texts are kept as the latest.
// A motorised instrument turns to the target after a new reading, and after
// a re-display against a target that has just changed (target_changed).
// True when the reading was guided: the shot point is then in CurPointX/Y.
bool Guide_Stake(Main_Screen& s, const Ts_Reading& reading, int rescale, int turn_mode,
                 bool target_changed = false);
// What the stake-out set-up lacks for a staked shot (station, backsight,
// target), in words; empty when complete.
QString Stake_Setup_Missing(Main_Screen& s);
// Turns a motorised instrument to the stake-out target, as its model turns.
void Turn_Ts_To_Stake(Main_Screen& s, int call_code, int turn_mode);
// Draws the guidance picture into picGtr for the prism at (f, l) from the
// target (tx, ty).
void Draw_Stake_Guide(Main_Screen& s, Double f, Double l, Double tx, Double ty);

void Show_Batter_Line(Main_Screen& s, int no_redraw);
// What the batter-board set-up lacks for a guided position (the station and
// backsight without RTK, A and B with their heights), in words; empty when
// complete.
QString Batter_Setup_Missing(Main_Screen& s);
// Each is true when it guided: the position is then in CurPointX/Y/H. A
// set-up that lacks something empties the guidance panel, so that no earlier
// guidance is shown as current.
bool Guide_Batter_Measure(Main_Screen& s, const Ts_Reading& reading);
bool Guide_Batter_Point(Main_Screen& s);
bool Guide_Batter(Main_Screen& s, Byte from_point, Double x, Double y, Double h);

// ---- The guidance panel's controls.
void CheckLP_Click(Main_Screen& s);
void ChkSenkei_Click(Main_Screen& s);
void ChkSyousai_Click(Main_Screen& s);
void ChkMirror_Click(Main_Screen& s);
void lblGhh_Click(Main_Screen& s);
// A release on the guidance picture at (x, y) pixels of a picture `width` wide.
void picGtr_MouseUp(Main_Screen& s, Double x, Double y, Double width);

}  // namespace brolvex
