#include "observation/Point_Mode_Handlers.h"

#include "core/Main_Screen.h"
#include "core/State.h"
#include "core/Work_Mode_Handler.h"
#include "plan/PlanState.h"

namespace brolvex {
namespace {

// CheckTrv ("端点") empties the end point.
constexpr Work_Mode_Handler Coord_Input = {
    .check_trv = [](Main_Screen& s, bool) { s.txtKikai().Set_Text(QString()); }};
// While the range key F6 is on, the redraw shows the points of the range.
// F6 switches the range on and off and starts an empty range.
constexpr Work_Mode_Handler Rename_Delete = {
    .plan_overlay = [](Main_Screen& s) {
      if (s.Control(u"cmdSetuzoku").BackColor() == ToolOnBackColor) s.Plan().Draw_Point_Selection();
    },
    .f6 = [](Main_Screen& s, Integer) {
      Screen_Control& f6 = s.cmdSetuzoku();
      f6.Set_BackColor(f6.BackColor() == ColorActiveKey ? ColorButtonFace : ColorActiveKey);
      SelectedCount = 0;
      s.Plan().Draw_Plan(0);
    }};

}  // namespace

void Install_Point_Mode_Handlers() {
  Install_Work_Mode_Handler(ModeCoordInput, &Coord_Input);
  Install_Work_Mode_Handler(ModeRenameDelete, &Rename_Delete);
}

}  // namespace brolvex
