// The handler record of the GPS modes 31 (measuring) and 32 (replaying a log).
#pragma once

namespace brolvex {

void Install_Gps_Mode_Handlers();

}  // namespace brolvex
