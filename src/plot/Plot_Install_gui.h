// Installs what the drawing output supplies to the subsystems below it: its
// rows of the services table and the symbol-line site file. Called once at start.
#pragma once

namespace brolvex {

void Install_Plot_Services();

}  // namespace brolvex
