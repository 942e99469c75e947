// The routines of the books added to the records of the modes whose text
// the viewer frmText prints otherwise than as a sheet.
#pragma once

namespace brolvex {

void Install_Books_Mode_Slots();

}  // namespace brolvex
