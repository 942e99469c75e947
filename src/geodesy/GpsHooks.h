// Calls from the GPS path into routines of the observation screen and the
// measurement code, which are built on top of it. Each hook carries the name
// of the routine it stands for and stays empty until the observation screen
// installs it; an empty hook does nothing. CAD lines between GPS points go
// through hooks::Add_Cad_Line of core/SiteHooks.h.
#pragma once

#include <QString>
#include <functional>

#include "core/Types.h"

namespace brolvex::hooks {

// Memo_In(memo, point name): keeps the memo for the next registered point
// and, with the memo option on, opens the memo window.
inline std::function<void(const QString& memo, const QString& name)> Memo_In;

// Draw_Stake_Guide(frmMain, picGtr, front/back, left/right): clears the
// guidance picture and draws the stake-out guidance at the step PlotSize.
// Front/back below 0: move forward; left/right above 0: move left.
inline std::function<void(Double front_back, Double left_right)> Draw_Stake_Guide;

// Guide_Batter_Measure(frmMain, "", "", ""): the batter-board guidance with
// the GPS position (GpsX, GpsY, GpsH) as the measured point.
inline std::function<void()> Guide_Batter_Measure;

// Disp_Last_Name(target code): the recent point-name list; code 10 fills
// txtGpsname of the GPS panel.
inline std::function<void(int target_code)> Disp_Last_Name;

// Show_Keypad for the GPS panel's boxes: field code 27 (txtGpsname, the
// character keypad, flag 0) or 28 (txtGpsAnt, the numeric keypad, flag 1);
// the screen sets KeypadTarget and KeypadField from the code.
inline std::function<void(int field_code, int keypad_flag)> Show_Keypad;

// Focus_Next_Field(field code): after code 28 the focus goes to the plan PicMain.
inline std::function<void(int field_code)> Focus_Next_Field;

}  // namespace brolvex::hooks
