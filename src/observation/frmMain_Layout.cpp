// frmMain: the mode layout engine (common reset, the arrangements, the
// standard panel, the instrument marking and the modes' own steps) and the
// small routines the layouts and the measurement flow share.
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>

#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/SiteFiles.h"
#include "core/Services.h"
#include "core/State.h"
#include "geodesy/GpsLink.h"
#include "geodesy/GpsState.h"
#include "geodesy/frmGPS.h"
#include "instruments/Gpt800_OneMan.h"
#include "instruments/Link_State.h"
#include "observation/Observation_State.h"
#include "core/Widget_Control_gui.h"
#include "core/Work_Modes.h"
#include "core/Work_Mode_Handler.h"
#include "core/Plan_Tools.h"
#include "observation/frmMain.h"
#include "platform/Flex_Grid_gui.h"
#include "platform/Twips.h"

namespace brolvex {

namespace {

// Colours hold blue in the high byte, then green, then red: 0xFF0000 is pure blue, and 0x80FFFF is
// full red and green with half blue, a pale yellow.
constexpr Long InstrumentYellow = 0x80FFFF;
constexpr Long ReadOnlyGrey = 0xE0E0E0;
constexpr Long ResultBlue = 0xFF0000;
using widget::ButtonFace;
using widget::WindowBack;
using widget::WindowText;

// Shows a side panel at the height of the one it stands in for, in front.
void Show_In_Place_Of(QWidget* panel, const QWidget* replaced) {
  // The callers hide the replaced panel first; a hidden widget keeps its geometry, so its y still
  // holds. Both y() and move() count from the parent, so the heights match only for panels of one
  // parent.
  panel->move(0, replaced->y());
  panel->show();
  panel->raise();
}

}  // namespace

// Shorthands on controls by name.
QWidget* frmMain::W(const char* name) const { return Ctl<QWidget>(name); }
// In this and the next four helpers the result of W is used without a check, so the name must be
// that of an existing control.
void frmMain::Show(const char* name, bool on) { W(name)->setVisible(on); }
void frmMain::Enable(const char* name, bool on) { W(name)->setEnabled(on); }
void frmMain::Caption_Of(const char* name, const QString& text) { widget::Set_Text(W(name), text); }
void frmMain::Back(const char* name, Long colour) { widget::Set_Back_Color(W(name), colour); }
void frmMain::Fore(const char* name, Long colour) { widget::Set_Fore_Color(W(name), colour); }

// Resets what the modes share, then builds the arrangement from the mode's table row. The reset
// has to come first: it hides and recaptions controls that the arrangement then shows or renames.
void frmMain::Layout_Mode_Screen(int previous_mode) {
  Common_Reset(previous_mode);
  const Work_Mode_Row* row = Find_Work_Mode(WorkMode);
  // A mode without a table row falls back to Standard; Mode_Step then returns at once, leaving the
  // plain standard panel.
  const Mode_Arrangement arrangement = row ? row->arrangement : Mode_Arrangement::Standard;
  switch (arrangement) {
    case Mode_Arrangement::Gps: Gps_Arrangement(); break;
    case Mode_Arrangement::BlXy: BlXy_Arrangement(); break;
    case Mode_Arrangement::LineEdit: Line_Edit_Arrangement(); break;
    case Mode_Arrangement::Division: Division_Arrangement(); break;
    // The order counts: Standard_Panel empties the fields and restores the captions, so marking
    // and the mode's own layout must follow it or their changes would be lost.
    case Mode_Arrangement::Standard:
      Standard_Panel();
      Instrument_Marking();
      Mode_Step();
      break;
  }
  // Standard modes get their key captions inside Mode_Step. The other arrangements get them here,
  // last, so the table row wins: an empty caption hides a key that Gps_Panel_Layout has just
  // shown.
  if (row && arrangement != Mode_Arrangement::Standard) Apply_Mode_Keys(*row);
}

// Brings the link, the tool states, the grid and the key bar to a neutral start. Apart from the
// text colours after mode 1 nothing depends on the mode being left, so a layout needs to state
// only its own differences.
void frmMain::Common_Reset(Integer previous_mode) {
  Services().Unhide_Tin();
  Back("cmdF10", ButtonFace);
  if (GpsReplayRunning == 1) GpsReplayRunning = 0;
  TrackingPaused = -1;
  Close_Link();
  // A GPS fix shown came over the link just closed: no longer current.
  Empty_Gps_Fix_Display(*this, Loaded_frmGPS());
  PlanTool = ToolNone;
  StationIndex = 0;
  Gpt800Step = 0;
  TsRequestState = 0;
  Fore("txtTen", WindowText);
  // The grid goes behind, hidden and cut to one row. A mode that uses it has to raise, size and
  // show it again, as Start_Heading_Grid and Layout_Pair_Grid do between them.
  grid1_->lower();
  grid1_->hide();
  grid1_->Clear();
  grid1_->Set_Rows(1);
  Show("ChkKakuti", false);
  for (const char* k : {"cmdZoom", "cmdZentai", "cmdIn", "cmDout"}) Show(k, true);
  Show("cmdLine", false);
  Show("CmdMemo", true);
  for (const char* k : {"CmdTourokuTs", "cmdTouroku", "cmdLine", "cmdZoom", "CmdMemo", "cmdSetuzoku"})
    Back(k, ButtonFace);
  Caption_Of("cmdF10", QStringLiteral("手書(F10)"));
  // With DirectHandwriting at 0 the key stays off unless a later step enables it; in ModeRadial
  // and ModeCoordArea cmdF10_Click then uses it for the leave-out tool.
  Enable("cmdF10", DirectHandwriting != 0);
  Show("ctlList1", false);
  QWidget* kakuti = W("ChkKakuti");
  // Layout_Pair_Grid moves this box up to the row of CheckTrv, so its own place is set again on
  // each mode change.
  widget::Set_Top(kakuti, 660);
  widget::Set_Left(kakuti, 2340);
  Show("CobTSSet", false);
  widget::Set_Left(W("CobTSSet"), 2040);
  widget::Set_Width(W("CobTSSet"), 1100);
  // The input panel at its own width (modes 9 and 10 widen it).
  W("Frame8")->resize(Twips_To_Pixels(4200), W("Frame8")->height());
  Show("CheckTrv", false);
  widget::Set_Left(W("CheckTrv"), 3160);
  widget::Set_Width(W("CheckTrv"), 900);
  // Layout_Pair_Grid narrows this box to the gap before CheckTrv: with the lefts set here, 3160 -
  // 2340 = 820. The full 900 returns here.
  widget::Set_Width(W("ChkKakuti"), 900);
  // The tick chooses the branch in Earthwork_Volume and in the F11 handlers, so one left over from
  // the previous mode would steer the new one.
  widget::Set_Value(W("CheckTrv"), 0);
  for (const char* l : {"Label4", "Label9", "Label5", "Label3"}) Back(l, ButtonFace);
  Enable("txtKyori", true);
  Back("Label1", ButtonFace);
  Caption_Of("CmdMemo", QStringLiteral("ﾒﾓ(F8)"));
  // Only the bare key name; Show_Line_Button later puts the chosen function in front of it.
  Caption_Of("cmdLine", QStringLiteral("(F9)"));
  Caption_Of("cmDout", QStringLiteral("Out(F4)"));
  Caption_Of("cmdZoom", QStringLiteral("拡大(F1)"));
  Enable("cmdZoom", true);
  Show("Frame10", true);
  Caption_Of("CmdF11", QStringLiteral("(F11)"));
  Enable("CmdF11", false);
  Show("picGtr", false);
  pic_main_->show();
  Show("CmdTourokuTs", true);
  Show("CheckLP", false);
  // Set_Input_Labels can turn these three fields blue; on leaving mode 1 they return to the normal
  // text colour.
  if (previous_mode == 1)
    for (const char* f : {"txtSuihei", "txtVerti", "txtKyori"}) Fore(f, WindowText);
  Show("LblPower", false);
  Show("LblPower2", false);
  widget::Set_Width(W("TxtGUD"), widget::Width(W("TxtGRL")));
  for (const char* b : {"LSokutei", "LTouroku", "LLine"}) Show(b, false);
}

// Rebuilds the whole input panel whatever the last mode did to it: fields enabled, white, shown
// and emptied, labels visible, widths restored. The mode layouts run afterwards and rely on this
// state.
void frmMain::Standard_Panel() {
  for (const char* f : {"txtKikai", "txtTen", "txtIH", "txtFH"}) Enable(f, true);
  for (const char* f : {"txtKikai", "txtVerti", "txtKyori", "txtSuihei", "txtTen", "txtdh", "txtBs", "txtIH", "txtFH"})
    Back(f, WindowBack);
  for (const char* k : {"cmdTouroku", "cmdSetuzoku", "CmdTourokuTs"}) {
    Show(k, true);
    Enable(k, true);
  }
  Enable("txtdh", true);
  widget::Set_Width(W("txtKikai"), 1360);
  for (const char* f : {"txtSuihei", "txtKyori", "txtTen"}) widget::Set_Width(W(f), 1360);
  widget::Set_Width(W("txtIH"), 680);
  Show("Frame1", false);
  Show("Frame3", false);
  Show("Frame8", true);
  Show("Frame11", false);
  Show("Frame12", false);
  for (const char* l : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8"}) Show(l, true);
  Show("Label9", false);
  widget::Set_Width(W("Label7"), 375);
  for (const char* f : {"txtSuihei", "txtVerti", "txtKyori", "txtIH", "txtTen", "txtFH", "txtKikai", "txtBs"})
    Show(f, true);
  Show("txtdh", false);
  for (const char* f : {"txtKikai", "txtBs", "txtSuihei", "txtVerti", "txtKyori", "txtTen", "txtdh"})
    Caption_Of(f, QString());
  Caption_Of("cmdTouroku", QStringLiteral("測定(F5)"));
  Caption_Of("Label4", QStringLiteral("IH"));
  Caption_Of("Label6", QStringLiteral("FH"));
  // The two heights are not emptied with the other fields but start from DefaultHeight. Layouts
  // that use these fields for shifts or distances must overwrite them.
  Caption_Of("txtIH", Format_Decimals(DefaultHeight, 3));
  Caption_Of("txtFH", Format_Decimals(DefaultHeight, 3));
  Back("Label5", ButtonFace);
  // A previous mode that moved the fields: back onto the standard grid.
  QWidget* kikai = W("txtKikai");
  QWidget* kyori = W("txtKyori");
  // The left edge of txtKyori stands for the whole move: a mode that shifts any of these fields
  // must shift txtKyori too, or this block is skipped.
  if (widget::Left(kikai) != widget::Left(kyori)) {
    widget::Set_Left(kyori, widget::Left(kikai));
    widget::Set_Left(W("txtVerti"), widget::Left(W("txtBs")));
    widget::Set_Top(W("txtVerti"), widget::Top(W("txtSuihei")));
    widget::Set_Left(W("Label2"), widget::Left(W("Label8")));
    widget::Set_Top(W("Label2"), widget::Top(W("Label1")));
    widget::Set_Left(W("Label3"), widget::Left(W("Label1")));
    // txtKyori keeps its top and is the anchor of its row: both height fields align with it, and
    // their labels sit 60 lower.
    widget::Set_Top(W("txtIH"), widget::Top(kyori));
    widget::Set_Top(W("txtFH"), widget::Top(kyori));
    widget::Set_Top(W("Label4"), widget::Top(kyori) + 60);
    widget::Set_Top(W("Label6"), widget::Top(kyori) + 60);
  }
}

void frmMain::Instrument_Marking() {
  const Work_Mode_Row* row = Find_Work_Mode(WorkMode);
  if (row && row->instrument_mode) {
    Back("Label7", InstrumentYellow);
    Back("Label8", InstrumentYellow);
    Fill_Mode_List();
    // Comes after Fill_Mode_List, so the combo stays off whatever that call leaves showing; a
    // layout that needs it shows it again, as Fill_Kinds does.
    Show("CobTSSet", false);
  } else {
    Back("Label7", ButtonFace);
    Back("Label8", ButtonFace);
  }
  Show("LblYajiUP", false);
  Show("LblYajiDoun", false);
}

// Each caption of the row has three meanings: null leaves the key as it is, an empty string hides
// it, and text captions and shows it. Whether the key is enabled is not touched.
void frmMain::Apply_Mode_Keys(const Work_Mode_Row& row) {
  const std::pair<const char*, const char*> keys[] = {
      {"cmdTouroku", row.f5}, {"cmdSetuzoku", row.f6}, {"CmdTourokuTs", row.f7}};
  for (const auto& [name, caption] : keys) {
    if (!caption) continue;
    if (*caption == '\0') {
      Show(name, false);
    } else {
      Caption_Of(name, QString::fromUtf8(caption));
      Show(name, true);
    }
  }
  // The record-book key of modes 28 and 29 shows only with the record book on.
  if (In(WorkMode, {ModeDistanceDirection, ModeStCalc}) && SaveKirokubo != 1) Show("CmdTourokuTs", false);
}

// Applies the table's keys first and the mode's layout second, so the layout has the last word on
// a key.
void frmMain::Mode_Step() {
  const Work_Mode_Row* row = Find_Work_Mode(WorkMode);
  // Separator rows and the listed modes stop here: they get neither table captions nor a layout
  // and keep the standard panel.
  if (!row || row->separator ||
      In(WorkMode, {ModeSuijyun, ModeJyudanLevel, ModeViewRangeSave, ModeViewRangeClear, ModeOudan, ModeTuikai}))
    return;
  Apply_Mode_Keys(*row);
  // The mode's own fields, captions and keys.
  if (const auto layout = Current_Mode_Handler().layout) layout(*this);
}

// ---- Panel arrangements --------------------------------------------------------------

void frmMain::BlXy_Arrangement() {
  // Frame11 is left out of the list because it is shown next, in the place of Frame8.
  for (const char* f : {"Frame1", "Frame3", "Frame8", "Frame12"}) Show(f, false);
  Show_In_Place_Of(W("Frame11"), W("Frame8"));
  Enter_BL_XY_Layout();
}

// Standard_Panel does not run for this arrangement, so no step here empties the hidden input
// fields; the next standard mode does that.
void frmMain::Gps_Arrangement() {
  for (const char* f : {"Frame1", "Frame3", "Frame8", "Frame11", "Frame12"}) Show(f, false);
  Gps_Panel_Layout();
}

void frmMain::Line_Edit_Arrangement() {
  for (const char* f : {"Frame1", "Frame3", "Frame8", "Frame11", "Frame12"}) Show(f, false);
  Line_Edit_Layout();
}

void frmMain::Division_Arrangement() {
  for (const char* f : {"Frame1", "Frame3", "Frame8", "Frame11"}) Show(f, false);
  Show_In_Place_Of(W("Frame12"), W("Frame8"));
  Division_Layout();
}

// ---- Modes' own steps ------------------------------------------------------------------

void frmMain::Suggest_Result_Name() {
  // A name already held is offered again unchanged. Otherwise the search must run first, because
  // the next name is formed from CurPointName as it stands after that call.
  if (CurPointName.isEmpty()) {
    Find_Greatest_Point_Name();
    CurPointName = Get_Next_Point_Name(CurPointName);
  }
  Caption_Of("txtTen", CurPointName);
}

void frmMain::Fill_Kinds(const QStringList& kinds) {
  QWidget* combo = W("CobTSSet");
  widget::Clear_List(combo);
  for (const QString& k : kinds) widget::Add_Item(combo, k);
  combo->show();
  // The first kind can be selected only once the list is filled, and the order of the entries
  // passed in decides which kind each index means.
  widget::Set_List_Index(combo, 0);
}

void frmMain::Layout_Extension_Offset() {
  Caption_Of("Label7", QStringLiteral("点Ａ"));
  Caption_Of("Label8", QStringLiteral("点Ｂ"));
  Caption_Of("Label1", QStringLiteral("距離"));
  Caption_Of("Label2", QStringLiteral("夾角"));
  Show("ChkKakuti", false);
  Fill_Kinds({QStringLiteral("距離"), QStringLiteral("方向"), QStringLiteral("夾角"), QStringLiteral("３Ｄ")});
  Show("Label2", false);
  Caption_Of("Label3", QStringLiteral("比高"));
  Caption_Of("Label5", QStringLiteral("求点"));
  Back("Label5", InstrumentYellow);
  Show("Label4", true);
  Show("Label6", true);
  Caption_Of("Label4", QStringLiteral("左"));
  Caption_Of("Label6", QStringLiteral("右"));
  // The two height fields serve here as left and right amounts, so the default height from
  // Standard_Panel has to go.
  Caption_Of("txtIH", QStringLiteral("0.000"));
  Caption_Of("txtFH", QStringLiteral("0.000"));
  Show("txtdh", false);
  Show("CheckTrv", true);
  Caption_Of("CheckTrv", QStringLiteral("A点"));
  Suggest_Result_Name();
}

void frmMain::Layout_Intersection() {
  Caption_Of("Label7", QStringLiteral("点Ａ"));
  Caption_Of("Label8", QStringLiteral("点Ｂ"));
  Caption_Of("Label1", QStringLiteral("点Ｃ"));
  Caption_Of("Label2", QStringLiteral("点Ｄ"));
  // Points A to D take the fields of Label7, Label8, Label1 and Label2. That leaves Label3 and its
  // field txtKyori over, so both are hidden.
  Show("Label3", false);
  Caption_Of("Label5", QStringLiteral("求点"));
  Back("Label5", InstrumentYellow);
  Caption_Of("Label4", QStringLiteral("D1"));
  Caption_Of("Label6", QStringLiteral("D2"));
  Caption_Of("txtIH", QStringLiteral("0.000"));
  Caption_Of("txtFH", QStringLiteral("0.000"));
  Fill_Kinds({QStringLiteral("４点"), QStringLiteral("3点1方向角"), QStringLiteral("2点2方向角"),
              QStringLiteral("直線と円"), QStringLiteral("1点－円")});
  Show("txtdh", false);
  Show("txtKyori", false);
  Suggest_Result_Name();
}

void frmMain::Layout_Parallel_Line() {
  Caption_Of("Label7", QStringLiteral("点Ａ"));
  Caption_Of("Label8", QStringLiteral("点Ｂ"));
  for (const char* c : {"Label1", "Label2", "txtSuihei", "txtVerti"}) Show(c, false);
  Caption_Of("Label3", QStringLiteral("求Ａ"));
  Caption_Of("Label5", QStringLiteral("求Ｂ"));
  Show("Label4", true);
  Show("Label6", true);
  Caption_Of("Label4", QStringLiteral("左"));
  Caption_Of("Label6", QStringLiteral("右"));
  // Both shifts start at 0: a default height left in txtIH would be taken as a left shift.
  Caption_Of("txtIH", QStringLiteral("0.000"));
  Caption_Of("txtFH", QStringLiteral("0.000"));
  Show("txtdh", false);
  // Two result points need two names, so Suggest_Result_Name, which fills only txtTen, is not
  // enough. The first name goes to txtKyori and its successor to txtTen, while CurPointName stays
  // at the first.
  if (CurPointName.isEmpty()) {
    Find_Greatest_Point_Name();
    CurPointName = Get_Next_Point_Name(CurPointName);
  }
  Caption_Of("txtKyori", CurPointName);
  Caption_Of("txtTen", Get_Next_Point_Name(CurPointName));
}

void frmMain::Layout_Perpendicular() {
  Caption_Of("Label7", QStringLiteral("点Ａ"));
  Caption_Of("Label8", QStringLiteral("点Ｂ"));
  Caption_Of("Label1", QStringLiteral("点Ｃ"));
  Caption_Of("Label2", QStringLiteral("A-P"));
  Caption_Of("Label3", QStringLiteral("C-P"));
  Caption_Of("Label5", QStringLiteral("求点"));
  Back("Label5", InstrumentYellow);
  for (const char* c : {"Label4", "Label6", "txtIH", "txtFH", "txtdh"}) Show(c, false);
  // A-P and C-P are results, and the grey sets them apart from input; Standard_Panel turns both
  // fields white again for the next standard mode.
  Back("txtVerti", ReadOnlyGrey);
  Back("txtKyori", ReadOnlyGrey);
  Suggest_Result_Name();
}

// Prepares an empty grid of one heading row and one data row, with one column per width given. It
// returns with redrawing off and the current cell in the heading: the caller fills the headings,
// turns redrawing on, moves the current cell and shows the grid.
Flex_Grid& frmMain::Start_Heading_Grid(std::initializer_list<int> widths) {
  Flex_Grid& g = *grid1_;
  g.Set_Cols(static_cast<int>(widths.size()));
  g.Set_Rows(2);
  g.Set_Selection_Mode(0);
  g.Set_Scroll_Bars(2);
  g.raise();
  g.Set_Redraw(false);
  int c = 0;
  for (int w : widths) g.Set_Col_Width(c++, w);
  g.Clear();
  g.Set_Row(0);
  g.Set_Row_Height(-1, 270);
  // The cell settings act on the current cell, so row 0 is selected before the loop and each
  // column inside it. Just columns 1 and 2 are formatted as headings.
  for (c = 1; c <= 2; ++c) {
    g.Set_Col(c);
    g.Set_Cell_Alignment(4);
    g.Set_Cell_Font_Bold(true);
    g.Set_Cell_Font_Size(10);
    g.Set_Cell_Font_Name(QStringLiteral("ＭＳ　ゴシック"));
  }
  return g;
}

void frmMain::Layout_Pair_Grid() {
  // Of the five columns only 1 and 2 are wide enough to read; the others, 10 wide, are mere
  // slivers.
  Flex_Grid& g = Start_Heading_Grid({10, 1660, 1660, 10, 10});
  if (WorkMode == ModeCenterIntersection) {
    g.Set_Text_Matrix(0, 1, QStringLiteral("左"));
    g.Set_Text_Matrix(0, 2, QStringLiteral("右"));
    Show("CmdMemo", true);
    Caption_Of("CmdMemo", QStringLiteral("ﾘｽﾄ(F8)"));
    Caption_Of("Label5", QStringLiteral("求点"));
    Back("Label5", InstrumentYellow);
    Suggest_Result_Name();
  } else {
    g.Set_Text_Matrix(0, 1, QStringLiteral("Ａ"));
    g.Set_Text_Matrix(0, 2, QStringLiteral("Ａ’"));
    Caption_Of("Label5", QStringLiteral("変換"));
    // This mode suggests no result name. With the name cleared, the next Suggest_Result_Name
    // searches for the greatest name afresh.
    CurPointName.clear();
    Caption_Of("txtTen", QString());
    Show("CheckTrv", true);
    widget::Set_Value(W("CheckTrv"), 0);
    Caption_Of("CheckTrv", QStringLiteral("全て"));
    Caption_Of("ChkKakuti", QStringLiteral("比1.0"));
    Show("ChkKakuti", true);
    widget::Set_Value(W("ChkKakuti"), 1);
    widget::Set_Top(W("ChkKakuti"), widget::Top(W("CheckTrv")));
    // Beside CheckTrv on its row, it ends where CheckTrv begins.
    widget::Set_Width(W("ChkKakuti"), widget::Left(W("CheckTrv")) - widget::Left(W("ChkKakuti")));
  }
  // Ends the pause begun in Start_Heading_Grid. The current cell then leaves the heading: with 2
  // rows, Rows() - 1 is 1, the first data row.
  g.Set_Redraw(true);
  g.Set_Col(0);
  g.Set_Row(g.Rows() - 1);
  g.show();
}

// ---- Shared small routines -------------------------------------------------------------

void frmMain::Set_Input_Labels() {
  // Each call also drops the last reading, so a caller that still needs the angles or the distance
  // must take them before.
  ObsHorizontalText = QStringLiteral("0");
  ObsVerticalText = QStringLiteral("90");
  ObsSlopeDist = 0;
  switch (RadialDisplay) {
    case 0: {
      Caption_Of("Label1", QStringLiteral("水平"));
      Caption_Of("Label2", QStringLiteral("鉛直"));
      QString l3 = QStringLiteral("斜距");
      // Slope distance is the default label. With RadialHorizDist at 1 it becomes 平面 if
      // TraverseDistCorrect is 1, and 水距 otherwise.
      if (RadialHorizDist == 1) l3 = TraverseDistCorrect == 1 ? QStringLiteral("平面") : QStringLiteral("水距");
      Caption_Of("Label3", l3);
      break;
    }
    case 1:
      Caption_Of("Label1", QStringLiteral("Ｘ"));
      Caption_Of("Label2", QStringLiteral("Ｙ"));
      Caption_Of("Label3", QStringLiteral("Ｈ"));
      break;
    case 2:
      Caption_Of("Label1", QStringLiteral("ＮＯ"));
      Caption_Of("Label2", QStringLiteral("幅"));
      Caption_Of("Label3", QStringLiteral("Ｈ"));
      break;
    default: break;
  }
  // Black is kept for display 0, the angles and distance; every other value of RadialDisplay gives
  // blue, even one that leaves the labels unchanged.
  const Long colour = RadialDisplay == 0 ? WindowText : ResultBlue;
  for (const char* f : {"txtSuihei", "txtVerti", "txtKyori"}) Fore(f, colour);
}

void frmMain::Focus_First_Field() {
  const char* field = WorkMode == ModeRadial                                 ? "txtTen"
                      : (WorkMode == ModeStake || WorkMode == ModeFieldBook) ? "txtSuihei"
                      : WorkMode == ModeBatter                               ? "txtKyori"
                                                                             : nullptr;
  // In the remaining modes the focus stays where it is, so cmdZoom_Click can call this in any
  // mode.
  if (field) widget::Set_Focus(W(field));
}

void frmMain::Show_Line_Button(Integer enable_flag) {
  if (WorkMode != ModeRadial && WorkMode != ModeStake) return;
  QWidget* line = W("cmdLine");
  line->show();
  // A flag of 0 disables the key, 2 leaves its state as it was, and any other value enables it.
  if (enable_flag == 0) line->setEnabled(false);
  else if (enable_flag != 2) line->setEnabled(true);
  Caption_Of("cmdLine", (WorkMode == ModeRadial ? RadialF9Caption : StakeF9Caption) + QStringLiteral("(F9)"));
}

void frmMain::Move_Cursor_To_Register() {
  QWidget* reg = W("LTouroku");
  // Common_Reset hides this button, so the cursor moves only in modes that have shown it again and
  // with the setting at 1.
  if (CursorToRegister != 1 || !widget::Visible(reg)) return;
  const QPoint origin = frameGeometry().topLeft();
  const int x = int(std::lround(origin.x() + reg->x() + 0.5 * reg->width()));
  // The origin is the corner of the window frame, title bar included, while reg->y() does not
  // count that bar; the factor 1.5 instead of 0.5 makes up for it. With the frame at 100, y 600
  // and height 40 the cursor goes to 760; under a 30 pixel bar a button placed directly in the
  // window spans 730 to 770.
  const int y = int(std::lround(origin.y() + reg->y() + 1.5 * reg->height()));
  QCursor::setPos(x, y);
}

}  // namespace brolvex
