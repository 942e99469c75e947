// frmMain: what a mouse-up on Grid1 does in each work mode (the level panel
// from the inverse radial table, the highlighted cell of the pair tables, a
// field-book row back into the fields, a point of the coordinate list), and
// the leave-cell that undoes the highlight.
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/State.h"
#include "core/Work_Mode_Handler.h"
#include "instruments/Link_State.h"
#include "observation/Observation_State.h"
#include "core/Widget_Control_gui.h"
#include "observation/frmMain.h"
#include "platform/Flex_Grid_gui.h"

namespace brolvex {

namespace {

constexpr Long HighlightBack = 0xFF0000, HighlightFore = 0xFFFFFF;
constexpr Long PlainBack = 0xFFFFFF, PlainFore = 0x000000;

}  // namespace

void frmMain::Grid1_MouseUp() {
  if (const auto up = Current_Mode_Handler().grid_mouse_up) up(*this, grid1_->Row_Sel());
}

void frmMain::Grid1_LeaveCell() {
  if (const auto leave = Current_Mode_Handler().grid_leave_cell) leave(*this);
}

bool frmMain::Grid_Row_Taken(int r) const { return r > 0 && r < grid1_->Rows(); }

// Mode 3: the level panel from the picked point of the row. Only rows of
// picked points: a row past them does nothing.
void frmMain::Grid_Up_Inverse_Radial(int r) {
  if (!Grid_Row_Taken(r) || SelectedCount <= 0 || r > SelectedCount) return;
  Flex_Grid& g = *grid1_;
  const Long a = SelectedPoint[r];
  Caption_Of("TxtLVTen", PointName[a].trimmed());
  Caption_Of("TxtLVH1", Format_Decimals(PointH[a], 3));
  for (const char* box : {"TxtLVH2", "TxtLVFs", "TxtLvDh"}) Caption_Of(box, QString());
  Caption_Of("txtVerti", g.Text_Matrix(r, 2));
  Caption_Of("txtdh", g.Text_Matrix(r, 3));
  if (!widget::Text(W("txtLvBs")).isEmpty()) Process_Field_Enter(13);
}

// The pair tables and the levelling lists: the clicked cell highlighted.
void frmMain::Grid_Up_Highlight(int r) {
  if (!Grid_Row_Taken(r)) return;
  grid1_->Set_Cell_Back_Color(HighlightBack);
  grid1_->Set_Cell_Fore_Color(HighlightFore);
}

void frmMain::Grid_Leave_Highlight() {
  grid1_->Set_Cell_Back_Color(PlainBack);
  grid1_->Set_Cell_Fore_Color(PlainFore);
}

// The field book: the row back into the fields (the last row: the sight only).
void frmMain::Grid_Up_Field_Book(int r) {
  if (!Grid_Row_Taken(r)) return;
  Flex_Grid& g = *grid1_;
  g.Set_Redraw(false);
  auto cell = [&](int c) { return g.Text_Matrix(r, c).trimmed(); };
  auto sight = [&] {
    Caption_Of("txtTen", cell(2));
    Caption_Of("txtSuihei", cell(3));
    Caption_Of("txtVerti", cell(4));
    Caption_Of("txtKyori", cell(5));
  };
  if (r == g.Rows() - 1) {
    sight();
    ObsRowState = 0;
  } else {
    if (!cell(1).isEmpty()) {
      Caption_Of("txtKikai", cell(1));
      ObsRowState = 2;
    } else {
      ObsRowState = 0;
    }
    sight();
    if (!cell(6).isEmpty()) Caption_Of("txtIH", cell(6));
    if (!cell(7).isEmpty()) Caption_Of("txtFH", cell(7));
    DistReadingsTaken = 0;
    for (int k = 1; k <= 4; ++k) {
      DistReadings[k] = Parse_Double(g.Text_Matrix(r, 8 + k));
      if (DistReadings[k] != 0) ++DistReadingsTaken;
    }
  }
  Enable("CmdTourokuTs", true);
  g.Set_Col(0);
  g.Set_Redraw(true);
}

// Modes 25 and 26: the point of the row into the fields, highlighted.
void frmMain::Grid_Up_Point_Record(int r) {
  if (!Grid_Row_Taken(r)) return;
  Flex_Grid& g = *grid1_;
  g.Set_Row(r);
  g.Set_Redraw(false);
  const Long t = Parse_Integer(g.Text_Matrix(r, 5));
  // A row left empty by deleted points names no point: nothing happens.
  if (t < 1 || t > PointCount) {
    g.Set_Redraw(true);
    return;
  }
  Caption_Of("txtSuihei", Format_Decimals(PointX[t], 6));
  Caption_Of("txtKyori", Format_Decimals(PointY[t], 6));
  Caption_Of("txtTen", Format_Decimals(PointH[t], 6));
  Caption_Of("txtVerti", PointMemo[t]);
  g.Set_Col(1);
  Caption_Of("txtKikai", g.Text_Matrix(r, 1).trimmed());
  g.Set_Redraw(true);
  CurrentPointIndex = t;
  Services().Highlight_Selected_Point();
  g.Set_Cell_Back_Color(HighlightBack);
  g.Set_Cell_Fore_Color(HighlightFore);
}

}  // namespace brolvex
