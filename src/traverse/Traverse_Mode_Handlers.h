// The six traverse modes (43 to 47 and 65) on the observation screen: one
// handler record for the family. F5 makes the field book of the chosen
// observation file and computes the traverse of the mode's kind (F7 is
// enabled when it was computed), F7 registers its results, and every plan
// redraw draws the traverse again.
#pragma once

namespace brolvex {

void Install_Traverse_Mode_Handlers();

}  // namespace brolvex
