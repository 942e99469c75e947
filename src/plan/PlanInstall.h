// Installs what the plan view supplies to the subsystems below it: the
// services rows of the plan and the CAD layer's site-file routines. Called
// once at start.
#pragma once

namespace brolvex {

void Install_Plan_Services();

}  // namespace brolvex
