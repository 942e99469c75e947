// The observation screen's own routines of the modes (their layouts, their
// Enter cases, F9 and F11, the check boxes and Grid1), added to the records
// of the modes' families, whose subsystems cannot call the screen.
#pragma once

namespace brolvex {

void Install_Screen_Mode_Slots();

}  // namespace brolvex
