// The observation screen's level panel (Frame3, work mode 3): the height at
// the staff from a benchmark, a backsight and a foresight, and how far the
// staff foot lies below or above the chosen point's planned height.
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

#include "core/Types.h"

namespace brolvex {

class Main_Screen;

struct Level_Stake_Result {
  Double height = 0;                 // BM + BS - FS
  std::optional<Double> difference;  // planned - height; none without a planned height
};

Level_Stake_Result Level_Stake_Values(Double bm, Double bs, Double fs, const QString& planned_height);

// Calc_Level_Stake on the screen's panel: tidies txtLvBs and TxtLVFs to 3
// decimals and fills TxtLVH2, TxtLvDh and LblLv ("上へ" / "下へ"). Without a
// planned height in TxtLVH1 the difference and the direction stay empty.
void Calc_Level_Stake(Main_Screen& screen);

// One fragment of a digital level's reply for the panel: a complete reading
// fills the box LvNextReading names (1 txtLvBs, then 2 TxtLVFs) and presses
// Enter there, re-enabling the two measure buttons.
void Set_Level_Reading(Main_Screen& screen, const QByteArray& text);

}  // namespace brolvex
