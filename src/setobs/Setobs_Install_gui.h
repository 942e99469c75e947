// The set-observation rows of the services table: the dialog frmTuikai (F10
// of the field-book mode) and the TSS conversion of the menu command
// mnuTrvTss; and the handler record of its mode.
#pragma once

namespace brolvex {

void Install_Setobs_Services();

}  // namespace brolvex
