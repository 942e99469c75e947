// Installs the services rows the plan's forms supply: the drawing palette,
// the memo pad and phrase picker, the background-picture placement and its
// geo-reference dialog, and the drawing-parts dialog. Called once at start,
// after Install_Plan_Services.
#pragma once

namespace brolvex {

void Install_Plan_Form_Services();

}  // namespace brolvex
