// Installs what the plan view supplies to the subsystems below it: the
// services rows of the plan, the CAD layer's site-file routines and the fit
// command behind Redraw_Plan. Called once at start.
#pragma once

namespace brolvex {

void Install_Plan_Services();

}  // namespace brolvex
