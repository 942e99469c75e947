#include "books/Books_Mode_Slots_gui.h"

#include "books/Text_Print_gui.h"
#include "core/Work_Mode_Handler.h"

namespace brolvex {
namespace {

// The field book prints as the observation book, the route's IP list and the
// cross-section list as plain text, the centre and width stakes on their sheet.
constexpr Work_Mode_Handler Field_Book_Print = {.text_print = Print_Shubo_File};
constexpr Work_Mode_Handler Plain_Print = {.text_print = Print_Plain_File};
constexpr Work_Mode_Handler Center_Sheet_Print = {.text_print = Print_Center_Sheet_File};

}  // namespace

void Install_Books_Mode_Slots() {
  Add_Work_Mode_Slots(ModeSyuboPrint, &Field_Book_Print);
  Add_Work_Mode_Slots(ModeRosenIp, &Plain_Print);
  Add_Work_Mode_Slots(ModeOudan, &Plain_Print);
  Add_Work_Mode_Slots(ModeRosenCenterWidth, &Center_Sheet_Print);
}

}  // namespace brolvex
