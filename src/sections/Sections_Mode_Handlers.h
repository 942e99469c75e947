// The levelling and cross-section modes (21, 22 and 55) on the observation
// screen. Their work is in the levelling form frmOudanMain; the screen has
// nothing of its own to do in them.
#pragma once

namespace brolvex {

void Install_Sections_Mode_Handlers();

}  // namespace brolvex
