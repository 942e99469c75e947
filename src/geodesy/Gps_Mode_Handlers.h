// The handler record of the GPS modes 31 (measuring) and 32 (replaying a log),
// and the fields of the batter board (61) that show the RTK receiver's fix.
#pragma once

namespace brolvex {

void Install_Gps_Mode_Handlers();

}  // namespace brolvex
