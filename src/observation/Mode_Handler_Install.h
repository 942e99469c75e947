// The handler records of the mode families the observation screen is built
// on: the coordinate geometry and GPS modes (geodesy), the measured modes
// (measurement), line editing (plan), the screen's own point modes, and the
// forwarding records of the modes of later subsystems.
#pragma once

namespace brolvex {

void Install_Work_Mode_Handlers();

}  // namespace brolvex
