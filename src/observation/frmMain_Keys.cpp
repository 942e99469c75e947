// frmMain: the view keys F1 to F4 (zoom box, whole site, in, out; the
// field-book file meanings in the field-book modes), F9 (earthwork volume,
// preset measurement setting, row take-back and delete), F10 (leave-out
// tool, set observation, handwriting) and F11 (terrain model, register with
// name, centroid or triangle list, section export, sheets and printing).
#include <QAbstractButton>
#include <QApplication>

#include "core/Files.h"
#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "geodesy/CogoModes.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "core/Work_Mode_Handler.h"
#include "core/frmGenba.h"
#include "instruments/Link_State.h"
#include "measurement/Field_Book_Keys_gui.h"
#include "measurement/Measure_Flow.h"
#include "measurement/Measure_State.h"
#include "observation/Observation_State.h"
#include "observation/Result_Grids.h"
#include "observation/Result_Grids_gui.h"
#include "observation/Volume_Report.h"
#include "core/Widget_Control_gui.h"
#include "core/Plan_Tools.h"
#include "observation/frmMain.h"
#include "plan/PlanState.h"
#include "plan/PlanView.h"
#include "platform/FileSave.h"
#include "platform/Flex_Grid_gui.h"
#include "platform/Messages.h"

namespace brolvex {

namespace {
constexpr Long ToolYellow = 0x80FFFF;   // a key whose tool is on
constexpr Long LeaveOutYellow = 0x00FFFF;
constexpr Long EraseRed = 0x0000FF;
using widget::ButtonFace;
}  // namespace

void frmMain::Wire_Keys() {
  const std::pair<const char*, void (frmMain::*)()> keys[] = {
      {"cmdZoom", &frmMain::cmdZoom_Click}, {"cmdZentai", &frmMain::cmdZentai_Click},
      {"cmdIn", &frmMain::cmdIn_Click},     {"cmDout", &frmMain::cmDout_Click},
      {"cmdLine", &frmMain::cmdLine_Click}, {"cmdF10", &frmMain::cmdF10_Click},
      {"CmdF11", &frmMain::CmdF11_Click}};
  for (const auto& [name, handler] : keys)
    if (auto* b = Ctl<QAbstractButton>(name)) connect(b, &QAbstractButton::clicked, this, handler);
}

// ---- F1 to F4 ------------------------------------------------------------------------

// The field-book modes give F1, F3 and F4 their file meanings; elsewhere
// (and after F3 of the field book has loaded a file) the keys work the view.
void frmMain::cmdZoom_Click() {
  if (!Field_Book_View_Key(*this, 1)) {
    if (widget::Back_Color(W("cmdZoom")) == ButtonFace) {
      Back("cmdZoom", ToolYellow);
      PlayBeep(1);
      ZoomBoxState = 10;
    } else {
      Back("cmdZoom", ButtonFace);
      ZoomBoxState = 0;
    }
  }
  Focus_First_Field();
}

void frmMain::cmdZentai_Click() {
  Plan_Redraw();
  PlayBeep(1);
}

bool frmMain::Guidance_Shown() const {
  return WorkMode == ModeStake && widget::Visible(W("picGtr"));
}

void frmMain::cmdIn_Click() {
  if (Field_Book_View_Key(*this, 3)) return;
  if (!Guidance_Shown()) Zoom_View(1, 1, 0, 0);
  PlayBeep(1);
}

void frmMain::cmDout_Click() {
  if (Field_Book_View_Key(*this, 4)) return;
  if (!Guidance_Shown()) Zoom_View(2, 1, 0, 0);
  PlayBeep(1);
}

// ---- F9 ------------------------------------------------------------------------------

void frmMain::cmdLine_Click() {
  if (const auto f9 = Current_Mode_Handler().f9) f9(*this);
}

// Mode 2: the measurement setting preset for F9.
void frmMain::F9_Radial() { widget::Set_List_Index(W("CobTSSet"), RadialF9Mode); }

// The stake-out: the list entry preset for F9.
void frmMain::F9_Stake() {
  QWidget* list = W("ctlList1");
  if (StakeF9Mode >= 3 && StakeF9Mode - 3 < widget::List_Count(list)) widget::Set_List_Index(list, StakeF9Mode - 3);
}

// The route's inverse width: the last row of the cross-section list taken back.
void frmMain::F9_Rosen_Inverse_Width() {
  Flex_Grid& g = *grid1_;
  if (!g.isVisible() || g.Rows() < 3) return;
  g.Set_Rows(g.Rows() - 1);
  g.Set_Row(g.Rows() - 1);
  for (int c = 1; c <= 5; ++c) g.Set_Text_Matrix(g.Row(), c, QString());
  g.Set_Col(1);
  g.Set_Cell_Back_Color(0x000000);
}

// The field book: the selected row deleted, after the question.
void frmMain::F9_Field_Book() {
  PlayBeep(26);
  if (Ask_Message(QStringLiteral("削除しますか。"), MsgYesNo, QStringLiteral("BrolvexPC  ")) != AnsYes) return;
  Flex_Grid& g = *grid1_;
  g.Set_Redraw(false);
  const int sel = g.Row_Sel();
  if (sel == 1 && g.Rows() == 2) {
    for (int c = 1; c <= 12; ++c) g.Set_Text_Matrix(1, c, QString());
  } else if (sel != g.Rows() - 1) {
    if (sel > 1) {
      // The rows below move up by one over the removed row.
      for (int r = sel; r < g.Rows() - 1; ++r)
        for (int c = 0; c < g.Cols(); ++c) g.Set_Text_Matrix(r, c, g.Text_Matrix(r + 1, c));
      g.Set_Rows(g.Rows() - 1);
    }
    g.Set_Row(g.Rows() - 1);
    g.Set_Col(0);
  }
  Caption_Of("txtSuihei", QString());
  g.Set_Redraw(true);
}

void frmMain::Earthwork_Volume() {
  Plan_Draw(-1);
  // The boundary is closed: a point twice in a row, or a last point that is
  // the first again, would give the model an edge of no length.
  if (Drop_Selected_Repeats(1)) {
    Show_Message(Repeated_Boundary_Points_Text());
    Show_Picked_Point_Names(*this, 0);
  }
  if (SelectedCount < 3) {
    Tell_Refusal(QStringLiteral("境界点を３点以上指示してください。"));
    return;
  }
  const std::vector<Long> boundary(SelectedPoint.begin() + 1, SelectedPoint.begin() + 1 + SelectedCount);
  // A boundary point without height would become the reference elevation
  // (-9999) and give a volume of the whole parcel against it.
  if (const Long p = Boundary_Point_Without_Height(boundary); p > 0) {
    Tell_Refusal(QStringLiteral("標高のない境界点があります。\r\n") + PointName[p]);
    return;
  }
  const QString name = Volume_Report_Name(widget::Text(W("txtBs")));
  if (name.isEmpty()) {
    Show_Message(QStringLiteral("地番名を入力してください。"));
    return;
  }
  const Volume_Boundary b = Boundary_Heights(boundary);
  Volume_Model outer, whole;
  bool files_written = true;
  auto take = [&files_written](Volume_Model& m, Tin_Volume_Result&& r) {
    files_written = files_written && r.files_written;
    m.volume = r.volume;
    m.area = r.area;
    m.count = r.count;
    m.triangles = std::move(r.triangles);
    return std::move(r.refusal);
  };
  QString refusal = take(outer, Services().Calc_Tin_Volume(b.reference, 1));
  const QString folder = GenbaFolder + QStringLiteral("体積");
  Site_Make_Folder(GenbaFolder, folder);
  if (refusal.isEmpty()) refusal = take(whole, Services().Calc_Tin_Volume(b.reference, 0));
  Plan_Draw(-1);
  if (!refusal.isEmpty()) {
    Tell_Refusal(refusal);
    return;
  }
  Show_Message(Volume_Message(b, outer, whole));
  const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".csv");
  if (!Site_Save_Lines(GenbaFolder, path, Volume_Report_Lines(b, outer, whole)) && !Tell_Refused_Site_Files())
    Show_Message(QStringLiteral("土量計算書を保存できませんでした。\r\n") + path);
  if (widget::Value(W("CheckTrv")) == 1) {
    Services().Set_Tin_Hidden();
    Services().Calc_Auto_Sansya();
  } else if (files_written) {
    Services().Show_FormWireframe();
  } else {
    // The 3-D view draws what the model's files hold: without them it would
    // open empty.
    Show_Message(QStringLiteral("TINファイルを保存できませんでした。\r\nTINファイルがないため3D表示は開きません。"));
  }
}

// ---- F10 -----------------------------------------------------------------------------

void frmMain::cmdF10_Click() {
  Services().Toggle_Cad_Tool(-1);
  QWidget* f10 = W("cmdF10");
  if (In(WorkMode, {ModeRadial, ModeCoordArea}) && DirectHandwriting == 0) {
    if (PlanTool == ToolTinLeaveOut) {
      Back("cmdF10", ButtonFace);
      PlanTool = ToolNone;
    } else {
      ZoomBoxState = 0;
      PickTargetField = 0;
      PlanTool = ToolTinLeaveOut;
      Back("cmdF10", LeaveOutYellow);
    }
    Plan_Refresh_View();
    return;
  }
  if (WorkMode == ModeFieldBook) {
    Close_Link();
    const Integer kept = WorkMode;
    WorkMode = ModeTuikai;
    Services().Show_frmTuikai();
    if (WorkMode == ModeTuikai) WorkMode = kept;
    resize_cmd();
    Plan_Redraw();
    return;
  }
  if (widget::Back_Color(W("CmdMemo")) != ButtonFace) Back("CmdMemo", ButtonFace);
  if (widget::Back_Color(f10) == ButtonFace) {
    Back("cmdF10", ToolYellow);
    PlanTool = ToolHandwriting;
    PlayBeep(1);
    Caption_Of("cmdF10", QStringLiteral("手書(F10)"));
    return;
  }
  if (widget::Text(f10) != QStringLiteral("手書(F10)") || widget::Back_Color(f10) != ToolYellow) {
    Caption_Of("cmdF10", QStringLiteral("手書(F10)"));
    Back("cmdF10", ButtonFace);
    PlanTool = ToolNone;
  } else {
    PlanTool = ToolHandwriting;
    Caption_Of("cmdF10", QStringLiteral("消去(F10)"));
    Back("cmdF10", EraseRed);
  }
  LinePrevEnd = 0;
}

// ---- F11 -----------------------------------------------------------------------------

void frmMain::CmdF11_Click() {
  if (const auto f11 = Current_Mode_Handler().f11) {
    f11(*this);
    return;
  }
  Ask_Message(QStringLiteral("印刷しますか。"), MsgYesNo);
}

bool frmMain::Ask_Print() { return Ask_Message(QStringLiteral("印刷しますか。"), MsgYesNo) == AnsYes; }

// Mode 2: the terrain model of the points.
void frmMain::F11_Radial() {
  Services().Hide_Tin();
  Plan_Draw(0);
  const Tin_Build_Result built = Services().Make_Tin();
  QString text = QStringLiteral("三角形数： ") + QString::number(built.triangles);
  if (built.left_out > 0) text += QStringLiteral("\r\n標高のない点 %1 点は除きました。").arg(built.left_out);
  // The 3-D view draws what the model's files hold: without them it would
  // open empty, so it is not opened and the message says why.
  if (!built.files_written)
    text += QStringLiteral("\r\nTINファイルを保存できませんでした。\r\nTINファイルがないため3D表示は開きません。");
  Show_Message(text);
  if (built.files_written) Services().Show_FormWireframe();
}

// The stake-out: the reading registered under a name asked for.
void frmMain::F11_Stake() {
  if (InstrumentOnline == 0 || BacksightDone == 0 || KvtRecord.isEmpty()) {
    PlayBeep(1);
    return;
  }
  StakeAskName = 1;
  if (TsTrackMode == 0) {
    CmdTourokuTs_Click();
  } else {
    TrackingPaused = -1;
    comm_.Set_RThreshold(0);
    CmdTourokuTs_Click();
    TrackingPaused = 0;
    comm_.Set_RThreshold(1);
    comm_.Set_InBufferCount(0);
  }
}

// Mode 12: the triangle table saved as CSV, or the centroid registered.
void frmMain::F11_Coord_Area() {
  if (widget::Value(W("CheckTrv")) == 1) {
    if (SansyaDone == 0) Show_Message(QStringLiteral("自動三斜が実行されていません。"));
    else if (widget::Text(W("txtBs")).trimmed().isEmpty()) Show_Message(QStringLiteral("地番名を入力してください。"));
    else Services().Save_Tin_Csv();
  } else if (PointKind[0] == 98) {
    Memo_In(*this, QString(), PointName[0].trimmed());
    Long index = 0;
    Register_Point(3, index);
    Plan_Draw(-1);
  }
}

// The route's inverse width: the cross-section list saved to a file chosen.
void frmMain::F11_Rosen_Inverse_Width() {
  if (widget::Value(W("CheckTrv")) != 1 || grid1_->Rows() < 4) {
    Tell_Refusal(QStringLiteral("横断の点が足りません。「断面」にチェックを付けて点を入力してください。"));
    return;
  }
  QString file;
  if (!Show_File_Dialog(2, QStringLiteral("SIMA|*.SIM|CSV|*.CSV"), file, QString())) return;
  KvtFilePath = file;
  Services().Save_Oudan_Data();
}

}  // namespace brolvex
