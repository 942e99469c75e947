#include "plan/Line_Edit_Mode_Handler.h"

#include "core/Main_Screen.h"
#include "core/Work_Mode_Handler.h"
#include "geodesy/CogoModes.h"

namespace brolvex {
namespace {

// The redraw shows the angle between the two picked lines again.
constexpr Work_Mode_Handler Line_Edit = {.plan_overlay = [](Main_Screen& s) { Calc_Line_Edit_Angle(s, 1); }};

}  // namespace

void Install_Line_Edit_Mode_Handler() { Install_Work_Mode_Handler(ModeLineEdit, &Line_Edit); }

}  // namespace brolvex
