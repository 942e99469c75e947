// The handler records of the mode families the observation screen is built
// on: the coordinate geometry and GPS modes (geodesy), the measured modes
// (measurement), line editing (plan) and the screen's own point modes. The
// later subsystems install the records of their modes in their own
// Install_<X>_Services.
#pragma once

namespace brolvex {

void Install_Work_Mode_Handlers();

}  // namespace brolvex
