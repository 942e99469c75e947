// frmMain: the layouts and Enter cases of the traverse modes (radial, open,
// link, two-point, closed and three-point traverse) and the layout of the
// traverse field-book mode. The traverse is computed from the observation
// file KvtFilePath shown in txtTen; the known points are typed by name, and
// any Enter in a known-point box voids the computed traverse in Grid1.
#include <QLineEdit>

#include "core/Main_Screen.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "observation/Observation_State.h"
#include "core/Widget_Control_gui.h"
#include "core/Work_Modes.h"
#include "observation/frmMain.h"
#include "platform/Flex_Grid_gui.h"

namespace brolvex {

namespace {
constexpr Long ReadOnlyGrey = 0xE0E0E0;
}  // namespace

bool Is_Traverse_Mode(Integer mode) { return Work_Mode_Traits(mode).Has(Mode_Trait::Traverse); }

void frmMain::Layout_Traverse() {
  const Integer m = WorkMode;
  const bool station_modes = In(m, {ModeTraverseRadial, ModeTraverseOpen});
  Caption_Of("cmdTouroku", QStringLiteral("計算(F5)"));
  Caption_Of("CmdTourokuTs", QStringLiteral("登録(F7)"));
  Caption_Of("cmdSetuzoku", QStringLiteral("ﾘｽﾄ(F6)"));
  if (station_modes) {
    Caption_Of("Label7", QStringLiteral("器械"));
    Caption_Of("Label8", QStringLiteral("後視"));
    for (const char* l : {"Label1", "Label2", "Label3"}) Show(l, false);
    Caption_Of("Label5", QStringLiteral("路名"));
    Show("Label4", false);
    Show("Label6", false);
    for (const char* f : {"txtIH", "txtFH", "txtdh", "txtKyori", "txtSuihei", "txtVerti"}) Show(f, false);
    Back("txtTen", ReadOnlyGrey);
    Enable("CmdTourokuTs", false);
    Enable("txtTen", false);
    if (m == ModeTraverseOpen) {
      Caption_Of("chkKakuti", QStringLiteral("放射点"));
      Show("chkKakuti", true);
      widget::Set_Value(W("chkKakuti"), 1);
    }
  } else {
    Caption_Of("Label7", QStringLiteral("始点"));
    if (m == ModeTraverseTwoPoint) {
      Show("Label8", false);
      Show("txtBs", false);
    } else {
      Caption_Of("Label8", QStringLiteral("後視"));
    }
    Caption_Of("Label1", QStringLiteral("終点"));
    if (m == ModeTraverseLink) {
      Caption_Of("Label2", QStringLiteral("前視"));
    } else {
      Show("Label2", false);
      Show("txtVerti", false);
    }
    Show("Label3", false);
    Caption_Of("Label5", QStringLiteral("路名"));
    Show("Label4", false);
    Show("Label6", false);
    for (const char* f : {"txtIH", "txtFH", "txtdh", "txtKyori"}) Show(f, false);
    Back("txtTen", ReadOnlyGrey);
    for (const char* c : {"cmdTouroku", "CmdTourokuTs", "txtTen"}) Enable(c, false);
    Caption_Of("chkKakuti", QStringLiteral("放射点"));
    Show("chkKakuti", true);
    widget::Set_Value(W("chkKakuti"), 1);
  }
  // The file chosen before: F5 computes from it at once.
  if (!KvtFilePath.isEmpty()) {
    Caption_Of("txtTen", KvtFilePath);
    Enable("cmdTouroku", true);
  } else {
    Enable("cmdTouroku", false);
  }
}

void frmMain::Clear_Result_Grid() {
  grid1_->Set_Rows(1);
  Enable("CmdTourokuTs", false);
}

void frmMain::Enter_Traverse(Integer code) {
  const Integer m = WorkMode;
  switch (code) {
    case 1:
      Clear_Result_Grid();
      Resolve_Point_Fields(1);
      return;
    case 2:
      // The two-point traverse has no backsight box; the three-point
      // traverse takes its backsight from the file, and the box's Enter
      // leaves the computed result as it is.
      if (m == ModeTraverseTwoPoint || m == ModeTraverseThreePoint) return;
      Clear_Result_Grid();
      Resolve_Point_Fields(2);
      return;
    case 3:
      if (In(m, {ModeTraverseRadial, ModeTraverseOpen})) return;
      Clear_Result_Grid();
      if (m != ModeTraverseClosed) Resolve_Point_Fields(3);   // the closed traverse keeps the name as typed
      return;
    case 4:
      if (m != ModeTraverseLink) return;
      Clear_Result_Grid();
      Resolve_Point_Fields(4);
      return;
    default: return;
  }
}

void frmMain::Layout_Syubo_Print() {
  Show("CmdTourokuTs", true);
  Caption_Of("CmdTourokuTs", QStringLiteral("手簿(F7)"));
  Enable("CmdTourokuTs", true);
  Show("cmdSetuzoku", false);
  Show("cmdTouroku", false);
  Caption_Of("Label3", QStringLiteral("斜距"));
  Caption_Of("Label1", QStringLiteral("水平"));
  Caption_Of("Label2", QStringLiteral("鉛直"));
  Caption_Of("Label5", QStringLiteral("視準"));
  Caption_Of("Label7", QStringLiteral("器械"));
  Caption_Of("Label8", QStringLiteral("路名"));
  for (const char* k : {"CmdMemo", "cmdLine", "cmdZoom", "cmdZentai", "cmdIn"}) Show(k, false);
  Caption_Of("cmDout", QStringLiteral("ﾘｽﾄ(F4)"));
  Layout_Field_Book_Grid();
  // The listing has no memo column heading; its first row is an
  // observation row in plain type.
  grid1_->Set_Text_Matrix(0, 13, QString());
  Format_Grid_Row(Grid1(), 1, false);
  grid1_->Set_Col(0);
  grid1_->Set_Row(grid1_->Rows() - 1);
  Enable("cmdF10", false);
}

}  // namespace brolvex
