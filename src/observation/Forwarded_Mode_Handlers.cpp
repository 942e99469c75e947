#include "observation/Forwarded_Mode_Handlers.h"

#include "core/Main_Screen.h"
#include "core/Services.h"
#include "core/Work_Mode_Handler.h"

namespace brolvex {
namespace {

template <Service_Row<void(int)> Service_Table::*Row>
constexpr Work_Mode_Handler Drawn_By = {.plan_overlay = [](Main_Screen&) { (Services().*Row)(1); }};

template <Service_Row<void()> Service_Table::*Row>
constexpr auto F6_Calls = [](Main_Screen&, Integer) { (Services().*Row)(); };

// F6 of the traverse opens its set-up.
constexpr Work_Mode_Handler Traverse = {
    .plan_overlay = [](Main_Screen&) { Services().Draw_Traverse_From_Grid(1); },
    .f6 = F6_Calls<&Service_Table::Open_Kvt_Setup>};
// The chosen points of the sending mode 59 are marked on every redraw; F6
// sends, or receives in mode 60.
constexpr Work_Mode_Handler Coord_Send = {
    .plan_overlay = [](Main_Screen& s) { s.Plan().Draw_Point_Selection(); },
    .f6 = F6_Calls<&Service_Table::Send_Coordinates>};
constexpr Work_Mode_Handler Coord_Receive = {.f6 = F6_Calls<&Service_Table::Receive_Coordinates>};
// Modes whose screen work is all in their subsystem's rows (keys, fields).
constexpr Work_Mode_Handler Rows_Only = {};

}  // namespace

void Install_Forwarded_Mode_Handlers() {
  // Set observation: its form opens from the field book's F10.
  Install_Work_Mode_Handler(ModeTuikai, &Rows_Only);
  // Traverse: the traverse of the field-book grid.
  for (Integer mode : {ModeTraverseRadial, ModeTraverseOpen, ModeTraverseLink, ModeTraverseTwoPoint,
                       ModeTraverseClosed, ModeTraverseThreePoint})
    Install_Work_Mode_Handler(mode, &Traverse);
  // Areas: the division figure.
  Install_Work_Mode_Handler(ModeDivideDirection, &Drawn_By<&Service_Table::Calc_Kakuti_Division>);
  Install_Work_Mode_Handler(ModeDividePoint, &Drawn_By<&Service_Table::Calc_Kakuti_Division>);
  // Cross sections and levelling: their work is in the levelling form.
  for (Integer mode : {ModeSuijyun, ModeJyudanLevel, ModeOudan}) Install_Work_Mode_Handler(mode, &Rows_Only);
  // Data exchange.
  Install_Work_Mode_Handler(ModeCoordSend, &Coord_Send);
  Install_Work_Mode_Handler(ModeCoordReceive, &Coord_Receive);
}

}  // namespace brolvex
