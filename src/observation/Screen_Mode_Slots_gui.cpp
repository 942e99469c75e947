/*
 * Connects the work modes to the routines of the observation screen. Small templates turn a
 * frmMain member into a plain function taking a Main_Screen, Install gathers such functions into
 * constant records, and Add_Work_Mode_Slots ties each record to a mode. When an event arrives, the
 * screen looks up the current mode's record and calls the slot if it is set, as Grid1_MouseUp
 * does; the wrapper then casts back to frmMain and runs the member. A slot not named in a record
 * stays null.
 */
#include "observation/Screen_Mode_Slots.h"

#include "core/Services.h"
#include "core/State.h"
#include "core/Work_Mode_Handler.h"
#include "observation/frmMain.h"
#include "plan/PlanState.h"

namespace brolvex {

// The member is a template argument, not a stored value, so every wrapper is an ordinary static
// function whose address fits a constant record.
struct Screen_Mode_Slots {
  // A member routine of the screen as a record's routine; a screen that is
  // not the observation screen (a test's) is left alone.
  template <void (frmMain::*Member)()>
  static void Call(Main_Screen& s) {
    if (auto* f = dynamic_cast<frmMain*>(&s)) (f->*Member)();
  }
  // The variants differ only in what the slot passes on: nothing, an Enter code, a tick state or a
  // grid row. The code is converted to Integer, the type the Enter members take.
  template <void (frmMain::*Member)(Integer)>
  static void Call_Code(Main_Screen& s, int code) {
    if (auto* f = dynamic_cast<frmMain*>(&s)) (f->*Member)(code);
  }
  template <void (frmMain::*Member)(bool)>
  static void Call_Ticked(Main_Screen& s, bool ticked) {
    if (auto* f = dynamic_cast<frmMain*>(&s)) (f->*Member)(ticked);
  }
  template <void (frmMain::*Member)(int)>
  static void Call_Row(Main_Screen& s, int row) {
    if (auto* f = dynamic_cast<frmMain*>(&s)) (f->*Member)(row);
  }
  // F11 of the modes that print their document, after the question.
  template <Service_Row<void()> Service_Table::*Print>
  static void Print_After_Asking(Main_Screen& s) {
    // The order counts: first the cast, then the question, then the print, so a refusal prints
    // nothing. The row of the services table is read at the time of the call, so a service
    // installed after this record still works.
    if (auto* f = dynamic_cast<frmMain*>(&s); f && f->Ask_Print()) (Services().*Print)();
  }
  // The row is tested here although Grid_Up_Highlight tests it too, because PickTargetField must
  // not change when the heading is clicked.
  static void Grid_Up_Helmert(Main_Screen& s, int row) {
    auto* f = dynamic_cast<frmMain*>(&s);
    if (!f || !f->Grid_Row_Taken(row)) return;
    f->Grid_Up_Highlight(row);
    PickTargetField = 0;
  }

  static void Install();
};

// The records are static because only their addresses are handed on; as plain locals they would be
// gone when this routine returns. A new mode needs both a record and its Add_Work_Mode_Slots line.
void Screen_Mode_Slots::Install() {
  using F = frmMain;
  // The calculation modes of geodesy.
  static constexpr Work_Mode_Handler Extension_Offset = {.layout = Call<&F::Layout_Extension_Offset>};
  // A record with a layout alone adds no Enter, function key or grid routine for its mode.
  static constexpr Work_Mode_Handler Intersection = {.layout = Call<&F::Layout_Intersection>};
  static constexpr Work_Mode_Handler Parallel_Line = {.layout = Call<&F::Layout_Parallel_Line>};
  static constexpr Work_Mode_Handler Perpendicular = {.layout = Call<&F::Layout_Perpendicular>};
  static constexpr Work_Mode_Handler Coord_Area = {.layout = Call<&F::Layout_Coord_Area>,
                                                   .enter = Call_Code<&F::Enter_Coord_Area>,
                                                   .f9 = Call<&F::Earthwork_Volume>,
                                                   .f11 = Call<&F::F11_Coord_Area>,
                                                   .check_trv = Call_Ticked<&F::Trv_Coord_Area>};
  // Shares Enter_Distance_St with St_Calc while the layouts differ, so a change to that routine
  // reaches both modes.
  static constexpr Work_Mode_Handler Distance_Direction = {.layout = Call<&F::Layout_Distance_Direction>,
                                                           .enter = Call_Code<&F::Enter_Distance_St>};
  static constexpr Work_Mode_Handler St_Calc = {.layout = Call<&F::Layout_St_Calc>,
                                                .enter = Call_Code<&F::Enter_Distance_St>};
  static constexpr Work_Mode_Handler Corner_Cut = {.layout = Call<&F::Layout_Corner_Cut>,
                                                   .enter = Call_Code<&F::Enter_Corner_Cut>};
  // The mouse-up and leave-cell slots belong together: one colours the clicked cell, the other
  // restores it. With only the first, coloured cells would pile up.
  static constexpr Work_Mode_Handler Center_Intersection = {.layout = Call<&F::Layout_Pair_Grid>,
                                                            .grid_mouse_up = Call_Row<&F::Grid_Up_Highlight>,
                                                            .grid_leave_cell = Call<&F::Grid_Leave_Highlight>};
  // Same layout and leave-cell as the record above, but the click goes through Grid_Up_Helmert,
  // which also resets PickTargetField.
  static constexpr Work_Mode_Handler Helmert = {.layout = Call<&F::Layout_Pair_Grid>,
                                                .enter = Call_Code<&F::Enter_Helmert>,
                                                .grid_mouse_up = Grid_Up_Helmert,
                                                .grid_leave_cell = Call<&F::Grid_Leave_Highlight>};
  Add_Work_Mode_Slots(ModeExtensionOffset, &Extension_Offset);
  Add_Work_Mode_Slots(ModeIntersection, &Intersection);
  Add_Work_Mode_Slots(ModeParallelLine, &Parallel_Line);
  Add_Work_Mode_Slots(ModePerpendicular, &Perpendicular);
  Add_Work_Mode_Slots(ModeCoordArea, &Coord_Area);
  Add_Work_Mode_Slots(ModeDistanceDirection, &Distance_Direction);
  Add_Work_Mode_Slots(ModeStCalc, &St_Calc);
  Add_Work_Mode_Slots(ModeCornerCut, &Corner_Cut);
  Add_Work_Mode_Slots(ModeCenterIntersection, &Center_Intersection);
  Add_Work_Mode_Slots(ModeHelmert, &Helmert);

  // The measured modes.
  static constexpr Work_Mode_Handler Radial = {.layout = Call<&F::Layout_Radial>,
                                               .enter = Call_Code<&F::Enter_Radial>,
                                               .f9 = Call<&F::F9_Radial>,
                                               .f11 = Call<&F::F11_Radial>};
  // Uses the radial layout with its own Enter and F9. Its click copies the row into the fields and
  // colours nothing, so no leave-cell slot is needed.
  static constexpr Work_Mode_Handler Field_Book = {.layout = Call<&F::Layout_Radial>,
                                                   .enter = Call_Code<&F::Enter_Field_Book>,
                                                   .f9 = Call<&F::F9_Field_Book>,
                                                   .grid_mouse_up = Call_Row<&F::Grid_Up_Field_Book>};
  // A click here depends on the table from Fill_Inverse_Radial_Grid, where the row number is the
  // index of the picked point.
  static constexpr Work_Mode_Handler Inverse_Radial = {
      .layout = Call<&F::Layout_Inverse_Radial>,
      .enter = Call_Code<&F::Enter_Inverse_Radial>,
      .f11 = Print_After_Asking<&Service_Table::Print_Radial_Inverse>,
      .grid_mouse_up = Call_Row<&F::Grid_Up_Inverse_Radial>};
  // One record serves both resection modes, so any difference between them has to be made inside
  // the two routines.
  static constexpr Work_Mode_Handler Resection = {.layout = Call<&F::Layout_Resection>,
                                                  .enter = Call_Code<&F::Enter_Resection>};
  static constexpr Work_Mode_Handler Boundary = {.layout = Call<&F::Layout_Boundary>,
                                                 .enter = Call_Code<&F::Enter_Boundary>,
                                                 .check_trv = Call_Ticked<&F::Trv_Boundary>};
  static constexpr Work_Mode_Handler Stake = {.layout = Call<&F::Layout_Stake>,
                                              .enter = Call_Code<&F::Enter_Stake>,
                                              .f9 = Call<&F::F9_Stake>,
                                              .f11 = Call<&F::F11_Stake>};
  static constexpr Work_Mode_Handler Batter = {.layout = Call<&F::Layout_Batter>,
                                               .enter = Call_Code<&F::Enter_Batter>};
  // Clicks load a row into the fields as in the field book, though this record sets no Enter
  // routine.
  static constexpr Work_Mode_Handler Syubo_Print = {.layout = Call<&F::Layout_Syubo_Print>,
                                                    .grid_mouse_up = Call_Row<&F::Grid_Up_Field_Book>};
  Add_Work_Mode_Slots(ModeRadial, &Radial);
  Add_Work_Mode_Slots(ModeFieldBook, &Field_Book);
  Add_Work_Mode_Slots(ModeInverseRadial, &Inverse_Radial);
  Add_Work_Mode_Slots(ModeResectionCircles, &Resection);
  Add_Work_Mode_Slots(ModeResectionRadial, &Resection);
  Add_Work_Mode_Slots(ModeBoundary, &Boundary);
  Add_Work_Mode_Slots(ModeStake, &Stake);
  Add_Work_Mode_Slots(ModeBatter, &Batter);
  Add_Work_Mode_Slots(ModeSyuboPrint, &Syubo_Print);

  // The screen's point modes.
  static constexpr Work_Mode_Handler Point_Record = {.layout = Call<&F::Layout_Point_Record>,
                                                     .enter = Call_Code<&F::Enter_Point_Record>,
                                                     .chk_kakuti = Call_Ticked<&F::Kakuti_Point_Record>,
                                                     .grid_mouse_up = Call_Row<&F::Grid_Up_Point_Record>,
                                                     .grid_leave_cell = Call<&F::Grid_Leave_Highlight>};
  // Coordinate input and rename/delete share this record. Its click routine colours the cell
  // itself, hence the leave-cell slot.
  Add_Work_Mode_Slots(ModeCoordInput, &Point_Record);
  Add_Work_Mode_Slots(ModeRenameDelete, &Point_Record);

  // The traverse: the field-book grid; ChkKakuti does nothing but in the
  // radial traverse.
  static constexpr Work_Mode_Handler Traverse_Radial = {.layout = Call<&F::Layout_Traverse>,
                                                        .enter = Call_Code<&F::Enter_Traverse>};
  // An empty routine is not the same as an unset slot: it is called and does nothing, whereas
  // Traverse_Radial leaves the slot null. A lambda without captures converts to the plain function
  // pointer the record needs.
  static constexpr Work_Mode_Handler Traverse = {.layout = Call<&F::Layout_Traverse>,
                                                 .enter = Call_Code<&F::Enter_Traverse>,
                                                 .chk_kakuti = [](Main_Screen&, bool) {}};
  Add_Work_Mode_Slots(ModeTraverseRadial, &Traverse_Radial);
  // The five modes point to the same record, so a slot added to it takes effect in each of them.
  for (Integer mode : {ModeTraverseOpen, ModeTraverseLink, ModeTraverseTwoPoint, ModeTraverseClosed,
                       ModeTraverseThreePoint})
    Add_Work_Mode_Slots(mode, &Traverse);

  // Levelling and the longitudinal levelling: the clicked cell highlighted.
  static constexpr Work_Mode_Handler Level_Lists = {.grid_mouse_up = Call_Row<&F::Grid_Up_Highlight>,
                                                    .grid_leave_cell = Call<&F::Grid_Leave_Highlight>};
  // Only the two grid slots are added here; this record brings no layout or Enter routine for the
  // levelling modes.
  Add_Work_Mode_Slots(ModeSuijyun, &Level_Lists);
  Add_Work_Mode_Slots(ModeJyudanLevel, &Level_Lists);

  // The route: the inverse width's cross-section list, the sheets.
  static constexpr Work_Mode_Handler Rosen_Inverse_Width = {.f9 = Call<&F::F9_Rosen_Inverse_Width>,
                                                            .f11 = Call<&F::F11_Rosen_Inverse_Width>,
                                                            .check_trv = Call_Ticked<&F::Trv_Rosen_Inverse_Width>};
  // F11 writes the sheet at once, without the question that Print_After_Asking puts first for the
  // center sheet below.
  static constexpr Work_Mode_Handler Rosen_Ip = {.f11 = [](Main_Screen&) { Services().Write_Main_Point_Sheet(); }};
  static constexpr Work_Mode_Handler Rosen_Center_Width = {
      .f11 = Print_After_Asking<&Service_Table::Write_Center_Sheet>};
  Add_Work_Mode_Slots(ModeRosenInverseWidth, &Rosen_Inverse_Width);
  Add_Work_Mode_Slots(ModeRosenIp, &Rosen_Ip);
  Add_Work_Mode_Slots(ModeRosenCenterWidth, &Rosen_Center_Width);

  // Data exchange: the coordinate list to send from.
  static constexpr Work_Mode_Handler Coord_Send = {.layout = Call<&F::Layout_Transfer>,
                                                   .f11 = Print_After_Asking<&Service_Table::Print_Point_List>,
                                                   // A pick on the list waits for the next point.
                                                   .grid_mouse_up = [](Main_Screen&, int) { PickTargetField = 103; }};
  // Shares the layout of the sending mode but adds neither printing nor a pick on the list.
  static constexpr Work_Mode_Handler Coord_Receive = {.layout = Call<&F::Layout_Transfer>};
  Add_Work_Mode_Slots(ModeCoordSend, &Coord_Send);
  Add_Work_Mode_Slots(ModeCoordReceive, &Coord_Receive);
}

// The one entry point, which keeps the struct and frmMain out of the header. Until it has run,
// these slots are not registered for their modes.
void Install_Screen_Mode_Slots() { Screen_Mode_Slots::Install(); }

}  // namespace brolvex
