// The GPS position on the plan and GPS stake-out: a red mark at the current
// position with small marks at the nine before it, automatic centring, the
// zoom on a chosen target with the guide line and the azimuth, distance and
// height difference to it, the stake-out guidance picture fed with the
// offsets from a reference line, and the reduced display that feeds the
// batter-board guidance in mode 61.
//
// Marks are drawn in red with the not-XOR pen, so drawing one again erases
// it; a full redraw of the plan removes them all (XorShown 0).
#pragma once

#include "core/Types.h"

namespace brolvex {

class Main_Screen;
class Gps_Panel;

// The steps of Show_Gps_Position after its registration step: re-zoom on
// the target, centring, the mark and track, the stake-out line and values,
// and in guidance mode the guidance picture.
void Show_Gps_Marks(Main_Screen& screen, Gps_Panel& panel, bool guidance);

// Draws (or, drawn again, erases) a 2-pixel circle at each track entry.
void Draw_Gps_Track(Main_Screen& screen);

// Offsets of P from the reference line O -> T: `along` below 0 while the
// target still lies ahead, `side` above 0 when P lies right of the line.
struct Gps_Guide_Offsets {
  Double along = 0;
  Double side = 0;
};
Gps_Guide_Offsets Calc_Gps_Guide_Offsets(Double px, Double py, Double ox, Double oy, Double tx, Double ty);
// Scale step of the guidance picture for a distance r to the target:
// r in tenths of a metre (halves to even) plus one tenth; 0.1 below 0.1 m,
// 0.05 below 0.05 m.
Double Gps_Guide_Plot_Size(Double r);

// Shows the guidance picture in place of the plan for the current fix.
void Show_Gps_Stake_Guide(Main_Screen& screen);

// A fix in work mode 61 with the RTK option: status on Label7, centring, the
// mark, and the batter-board guidance for a fix of accepted quality.
void Show_Gps_Batter_Position(Main_Screen& screen);

// The point picked on the plan becomes the stake-out target.
void Set_Gps_Target(Main_Screen& screen, Gps_Panel& panel, Long index);
// F7 with a target: clears it and brings the plan back.
void Clear_Gps_Target(Main_Screen& screen, Gps_Panel& panel);
// Hides the message label, shows the plan in place of the guidance picture
// and the two check boxes again.
void Show_Gps_Plan(Main_Screen& screen, Gps_Panel& panel);
// A click on the message label: the reference line starts at the current
// position, and the guidance picture and the plan change places.
void Toggle_Gps_Guidance(Main_Screen& screen, Gps_Panel& panel);

}  // namespace brolvex
