// The handler record of the line-editing mode 37.
#pragma once

namespace brolvex {

void Install_Line_Edit_Mode_Handler();

}  // namespace brolvex
