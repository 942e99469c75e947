// frmMain: the layout of the coordinate send and receive modes: a one-column
// point grid over the input panel and the transfer format in CobTSSet.
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "observation/Observation_State.h"
#include "core/Widget_Control_gui.h"
#include "observation/frmMain.h"
#include "platform/Flex_Grid_gui.h"

namespace brolvex {

namespace {
constexpr Long ChoiceYellow = 0x80FFFF;
}  // namespace

void frmMain::Layout_Transfer() {
  Flex_Grid& g = Start_Heading_Grid({10, 1660, 10, 10});
  g.Set_Text_Matrix(0, 1, QStringLiteral("測点"));
  g.Set_Redraw(true);
  g.Set_Col(0);
  g.Set_Row(g.Rows() - 1);
  g.show();
  if (WorkMode == ModeCoordSend) {
    Caption_Of("cmdTouroku", QStringLiteral("範囲(F5)"));
    Back("cmdTouroku", ChoiceYellow);
    Caption_Of("CmdTourokuTs", QStringLiteral("保存 (F7)"));
    Caption_Of("cmdSetuzoku", QStringLiteral("送信(F6)"));
    Caption_Of("CmdF11", QStringLiteral("印刷(F11)"));
    Enable("CmdF11", true);
  } else {
    Caption_Of("cmdSetuzoku", QStringLiteral("開始(F6)"));
    Show("cmdTouroku", false);
    Caption_Of("CmdTourokuTs", QStringLiteral("読込 (F7)"));
  }
  Show("txtTen", false);
  Show("Label5", false);
  QWidget* format = W("CobTSSet");
  widget::Clear_List(format);
  for (const char* f : {"KVT", "CRD", "SIMA"}) widget::Add_Item(format, QString::fromLatin1(f));
  format->show();
  widget::Set_List_Index(format, 0);
  SelectedCount = 0;
}

}  // namespace brolvex
