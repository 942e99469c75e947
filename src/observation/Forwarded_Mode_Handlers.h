// Handler records of the modes whose calculation lives in a subsystem that
// answers the screen through the services table (route, traverse, areas,
// data exchange). Each forwards to that subsystem's rows; a subsystem that
// installs a record of its own for a mode replaces the one installed here.
#pragma once

namespace brolvex {

void Install_Forwarded_Mode_Handlers();

}  // namespace brolvex
