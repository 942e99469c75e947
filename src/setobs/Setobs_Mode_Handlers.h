// The set-observation mode (64) on the observation screen. Its work is all in
// the set-observation form, which F10 of the field book opens; the screen has
// nothing of its own to do in it.
#pragma once

namespace brolvex {

void Install_Setobs_Mode_Handlers();

}  // namespace brolvex
