// Calls from shared helpers into forms that install themselves later: the
// plan view installs its full redraw, the main menu its button enabling.
// Without a handler the call does nothing.
#pragma once

#include <functional>

namespace brolvex {

// Redraws the plan of the observation screen: the recorded view range when
// one is kept, else the extents of all data (under the hourglass).
void Redraw_Plan();
void Set_Redraw_Plan_Handler(std::function<void()> handler);

// Enables the main menu's CmdKansoku and CmdSima buttons once a site is open.
void Enable_Menu_Buttons();
void Set_Enable_Menu_Buttons_Handler(std::function<void()> handler);

}  // namespace brolvex
