// frmMain: the measuring side of the screen. The serial receive event routes
// received text by work mode; the link's host routines (the measurement
// handler, the radial point, the register keys) and the key bar F5 to F8
// and F12 run the measuring flow; the layouts and Enter cases of the
// radial traverse, field book, inverse radial traverse, resection and
// boundary-point modes.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>
#include <QFontMetrics>
#include <algorithm>

#include "core/Genba.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "geodesy/CogoModes.h"
#include "geodesy/CogoState.h"
#include "geodesy/GpsLink.h"
#include "geodesy/frmGPS.h"
#include "instruments/Gpt800_OneMan.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "instruments/Srx.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Receive.h"
#include "instruments/Ts_Models.h"
#include "instruments/Upload.h"
#include "measurement/Key_Map.h"
#include "measurement/Measure_Flow.h"
#include "measurement/Measure_Models.h"
#include "measurement/Measure_State.h"
#include "observation/Observation_State.h"
#include "observation/Result_Grids_gui.h"
#include "core/Widget_Control_gui.h"
#include "core/Work_Modes.h"
#include "observation/frmMain.h"

#include "platform/Flex_Grid_gui.h"
#include "platform/Messages.h"
#include "platform/Twips.h"

namespace brolvex {

namespace {

// The two check boxes of the radial traverse ("結線", "標高") beside the
// kinds list on the panel's last row: each as wide as its caption and kept
// inside the panel. When the row is too narrow the list moves left, as far as
// the field before it allows, so that it still shows its entries whole; only
// past that it gives up the rest of its width.
void Fit_Radial_Checks(QWidget* trv, QWidget* kakuti) {
  QWidget* panel = trv->parentWidget();
  trv->resize(trv->sizeHint().width(), trv->height());
  kakuti->resize(kakuti->sizeHint().width(), kakuti->height());
  kakuti->move(trv->geometry().right() + 2, trv->y());
  const int right_limit = panel->width() - 3;
  if (kakuti->geometry().right() <= right_limit) return;
  QWidget* kinds = panel->findChild<QWidget*>(QStringLiteral("CobTSSet"));
  if (!kinds) return;
  // The nearest control before the list on its row.
  int free_left = 0;
  for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w == kinds || w == trv || w == kakuti || w->isHidden()) continue;
    const QRect g = w->geometry();
    if (g.bottom() >= kinds->y() && g.top() <= kinds->geometry().bottom() && g.right() < kinds->x())
      free_left = std::max(free_left, g.right() + 2);
  }
  const int row_width = kinds->sizeHint().width() + 2 + trv->width() + 2 + kakuti->width();
  const int list_left = std::min(kinds->x(), std::max(free_left, right_limit + 1 - row_width));
  trv->move(right_limit + 1 - kakuti->width() - 2 - trv->width(), trv->y());
  kakuti->move(trv->geometry().right() + 2, trv->y());
  kinds->setGeometry(list_left, kinds->y(), std::max(0, trv->x() - 2 - list_left), kinds->height());
}

}  // namespace


using widget::ButtonFace;

// ---- Wiring -------------------------------------------------------------------------------

void frmMain::Wire_Measurement() {
  measurement_facet_ = std::make_unique<Measurement_Facet>(*this);
  // The receive event runs from the event loop, as the control's does, not
  // inside the port's own signal: so what comes while a reply is processed
  // is announced at once (and held by On_Comm), rather than after the
  // processing, whose end empties the port.
  connect(&comm_, &SerialPort::OnComm, this, [this] { On_Comm(); }, Qt::QueuedConnection);
  auto click = [this](const char* name, auto handler) {
    if (auto* b = Ctl<QAbstractButton>(name)) connect(b, &QAbstractButton::clicked, this, handler);
  };
  click("cmdTouroku", [this] { cmdTouroku_Click(); });
  click("cmdSetuzoku", [this] { cmdSetuzoku_Click(); });
  click("CmdTourokuTs", [this] { CmdTourokuTs_Click(); });
  click("CmdMemo", [this] { CmdMemo_Main(*this); });
  click("CmdSave", [] { Save_Genba_Notify(0); });
  Wire_Keys();
  qApp->installEventFilter(this);
}

Screen_Measurement& frmMain::Measurement() { return *measurement_facet_; }

// The form sees every key before the focused control (key preview): the
// function keys click their buttons. The GPS panel beside the screen has no
// function keys of its own: those pressed while it holds the keyboard are
// the screen's too.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose && watched == static_cast<QObject*>(windowHandle())) {
    Place_Once_Framed();
    // The GPS panel of a screen that opened in a GPS mode waits for it.
    if (frmGPS* gps = Loaded_frmGPS(); gps && gps->isHidden()) Show_frmGPS(this);
  }
  if (event->type() == QEvent::KeyPress) {
    auto* w = qobject_cast<QWidget*>(watched);
    const bool in_gps_panel = w && Loaded_frmGPS() && w->window() == Loaded_frmGPS();
    if (w && (((w == this || isAncestorOf(w)) && w->window() == this) || in_gps_panel)) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12 && !key->isAutoRepeat()) {
        Function_Key(112 + (key->key() - Qt::Key_F1));
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void frmMain::Function_Key(int key_code) {
  if (const char* button = Function_Key_Target(*this, key_code)) {
    if (auto* b = Ctl<QAbstractButton>(button)) b->click();
    Function_Key_Done(*this, key_code);
  }
}

// ---- Reception ----------------------------------------------------------------------------

void frmMain::On_Comm() {
  // The event comes through the event loop: by the time it runs the port
  // may be closed, its threshold set to 0, or a routine may be reading it
  // itself (the bytes are that routine's; the port announces what it
  // leaves once it is done). The instrument or receiver gone is told.
  if (comm_.Device_Lost()) {
    if (CommLinkKind == 3) On_Gps_Comm(comm_, *this, static_cast<Gps_Panel*>(Loaded_frmGPS()));
    else Take_Ts_Port_Lost(*this);
    return;
  }
  if (!comm_.PortOpen() || comm_.RThreshold() == 0 || comm_.Reading_Directly()) return;
  // A reply that arrives while one is processed (a wait inside lets events
  // run) waits until that processing has returned, and is then processed on
  // its own. Only the events that the receive threshold lets through are
  // held: while a measurement is processed with the threshold at 0, what
  // comes is left in the port, which the processing empties at its end. A
  // port closed meanwhile drops them. A processing that waits on the user
  // (a box opened since it began) would keep the reply until someone closes
  // the box, while the routine that asked for it (the partner's shot over
  // the link) runs out of time: that reply is processed at once, the held
  // text first.
  if (receiving_ && User_Wait_Depth() <= receiving_waits_) {
    held_text_ += comm_.Input();
    return;
  }
  QByteArray text = held_text_ + comm_.Input();
  held_text_.clear();
  if (text.isEmpty()) return;   // taken already by the event before
  const bool outer_receiving = receiving_;
  const int outer_waits = receiving_waits_;
  receiving_ = true;
  receiving_waits_ = User_Wait_Depth();
  for (;;) {
    Route_Ts_Text(*this, text);
    if (!comm_.PortOpen()) held_text_.clear();
    if (held_text_.isEmpty()) break;
    text = held_text_;
    held_text_.clear();
  }
  receiving_ = outer_receiving;
  receiving_waits_ = outer_waits;
}

// GPS text on the instrument port goes to the GPS panel (batter boards
// with RTK take fixes without it).
void frmMain::Receive_Gps_Text(const QByteArray& text) {
  Receive_Nmea_Data(*this, static_cast<Gps_Panel*>(Loaded_frmGPS()), text);
}

void frmMain::Ts_Reply_Processed() {
  if (!Nonprism_Search_Continues()) return;
  if (measure_model::Nonprism_Notice()) Show_Message(QStringLiteral("ノンプリ測定を開始します。"));
  Start_Ts_Measurement(*this);
}

// ---- The link's host routines ---------------------------------------------------------------

void frmMain::Get_Rs232cTS2(const Ts_Reading& reading) {
  Byte action = ReplyAction;
  brolvex::Get_Rs232cTS2(*this, reading, action);
  ReplyAction = action;
}

void frmMain::cmdTouroku_Click() { cmdTouroku_Main(*this); }
void frmMain::CmdTourokuTs_Click() {
  if (!Register_Key_Calc()) CmdTourokuTs_Main(*this);
}
void frmMain::cmdSetuzoku_Click() {
  cmdSetuzoku_Main(*this, Connect_Key_Setting());
}
// The observation row of the fields into the selected row of the field
// book (the whole row whatever part is asked), the inverse radial list, and
// the inserted field-book row.
void frmMain::Write_Obs_Grid_Row(int) { brolvex::Write_Obs_Row(this); }
void frmMain::Fill_Inverse_Radial_Grid() { brolvex::Fill_Inverse_Radial_Grid(this); }
void frmMain::Insert_Grid_Row() { brolvex::Insert_Grid_Row(this); }
void frmMain::Calc_Radial_Point(int flag) { brolvex::Calc_Radial_Point(*this, flag); }
void frmMain::Calc_Radial_Point_Gpt800() { brolvex::Calc_Radial_Point_Gpt800(*this); }

// ---- Layouts ---------------------------------------------------------------------------------

namespace {
bool Motor_Model_For_Turn() { return Is_Motorised_Model(TsModel); }
}  // namespace

void frmMain::Layout_Radial() {
  const bool book = WorkMode == ModeFieldBook;
  Gpt800Step = 0;
  Caption_Of("CmdTourokuTs", QStringLiteral("登録(F7)"));
  if (!book && (measure_model::One_Man() || measure_model::Own_Key()))
    Caption_Of("cmdSetuzoku", QStringLiteral("開始(F6)"));
  else if (book && measure_model::Own_Key()) Caption_Of("cmdTouroku", QStringLiteral("開始(F5)"));
  else Caption_Of("cmdSetuzoku", QStringLiteral("ＢＳ(F6)"));
  for (const char* k : {"cmdSetuzoku", "cmdTouroku", "CmdTourokuTs"}) Enable(k, false);
  if (!book) {
    if (Motor_Model_For_Turn()) {
      Show("CmdMemo", true);
      Caption_Of("CmdMemo", QStringLiteral("振向(F8)"));
    }
    Show_Line_Button(0);
  } else {
    Caption_Of("Label3", QStringLiteral("斜距"));
  }
  Caption_Of("Label1", QStringLiteral("水平"));
  Caption_Of("Label2", QStringLiteral("鉛直"));
  Caption_Of("Label5", QStringLiteral("視準"));
  Caption_Of("Label7", QStringLiteral("器械"));
  Back("Label5", ColorActiveKey);
  if (book) {
    Show("CmdMemo", true);
    Caption_Of("CmdMemo", QStringLiteral("INS(F8)"));
    Caption_Of("Label8", QStringLiteral("路名"));
    Show("cmdLine", true);
    Caption_Of("cmdLine", QStringLiteral("DEL(F9)"));
    Caption_Of("cmdF10", QStringLiteral("対回(F10)"));
    Enable("cmdF10", true);
    Show("cmdZoom", true);
    Caption_Of("cmdZoom", QStringLiteral("保存(F1)"));
    for (const char* k : {"cmdZentai", "cmdIn", "cmdSetuzoku"}) Show(k, false);
    Caption_Of("cmDout", QStringLiteral("ﾘｽﾄ(F4)"));
    Layout_Field_Book_Grid();
    BacksightDone = 1;
    Enable("cmdTouroku", true);
    Enable("CmdTourokuTs", true);
    Fill_Mode_List();
  } else {
    Caption_Of("Label8", QStringLiteral("後視"));
    QWidget* trv = W("CheckTrv");
    Show("CheckTrv", true);
    widget::Set_Value(trv, 0);
    Caption_Of("CheckTrv", QStringLiteral("結線"));
    if (measure_model::One_Man()) widget::Set_Left(trv, widget::Left(trv) + 80);
    widget::Set_List_Index(W("CobTSSet"), 1);
    Set_Input_Labels();
    QWidget* kakuti = W("chkKakuti");
    Caption_Of("chkKakuti", QStringLiteral("標高"));
    Show("chkKakuti", true);
    widget::Set_Value(kakuti, 1);
    widget::Set_Top(kakuti, widget::Top(trv));
    widget::Set_Left(kakuti, widget::Left(trv) + widget::Width(trv) + 10);
    Fit_Radial_Checks(trv, kakuti);
  }
  Show("CobTSSet", true);
  PickedPointIndex = 0;
  Restore_Kept_Setup();
  Caption_Of("txtIH", QStringLiteral("0.000"));
  Caption_Of("txtFH", QStringLiteral("0.000"));
  if (!book && StationIndex > 0 && BacksightIndex > 0) Enable("cmdSetuzoku", true);
  Suggest_Result_Name();
  Services().Disable_Lan_Display_Buttons();
  if (BigButtons == 1) {
    Show("LSokutei", true);
    Back("LSokutei", MeasureButtonColor);
    Show("LTouroku", true);
    Back("LTouroku", RegisterButtonColor);
  }
  if (!book) {
    if (BigLineButton == 1) {
      Show("LLine", true);
      Back("LLine", LineButtonColor);
    }
    Show("CmdF11", true);
    Enable("CmdF11", true);
    Caption_Of("CmdF11", QStringLiteral(" TIN (F11)"));
    Show("cmdF10", true);
    Enable("cmdF10", true);
    Caption_Of("cmdF10", QStringLiteral("除外(F10)"));
  }
}

void frmMain::Layout_Field_Book_Grid() {
  Show("PicMain", false);
  Flex_Grid& g = *grid1_;
  g.show();
  g.Set_Cols(14);
  g.Set_Rows(2);
  g.Set_Selection_Mode(1);
  g.Set_Scroll_Bars(3);
  const int widths[8] = {10, 1200, 1200, 1000, 1000, 900, 600, 600};
  for (int c = 0; c < 8; ++c) g.Set_Col_Width(c, widths[c]);
  // Column 8 holds a station's tag ("*" date, start and end time) on its
  // first row: at least as wide as a tag in the grid's font, with the
  // margins a cell keeps either side.
  const int tag_px = QFontMetrics(g.font()).horizontalAdvance(QStringLiteral("*88/88/88 88:88_88:88")) + 8;
  g.Set_Col_Width(8, std::max(g.Col_Width(8), Pixels_To_Twips(tag_px)));
  g.Clear();
  g.Set_Row(0);
  g.Set_Row_Height(-1, 300);
  g.Set_Redraw(false);
  const char* headers[14] = {"", "器械", "視準", "水平", "鉛直", "斜距離", "IH", "FH",
                             "日付/点名", "S1", "S2", "S3", "S4", "メモ"};
  for (int c = 1; c < 14; ++c) {
    g.Set_Col(c);
    if (c <= 7) {
      g.Set_Cell_Alignment(4);
      g.Set_Cell_Font_Bold(true);
      g.Set_Cell_Font_Size(10);
    }
    g.Set_Text_Matrix(0, c, QString::fromUtf8(headers[c]));
  }
  // The open row takes the observation row's format, as the rows added later.
  Format_Grid_Row(this, 1, false);
  g.Set_Col(0);
  g.Set_Row(g.Rows() - 1);
  GridVisibleRows = Grid_Visible_Rows(&g);
  g.Set_Redraw(true);
}

void frmMain::Restore_Kept_Setup() {
  if (KeptStationIndex >= 1 && KeptStationIndex <= PointCount) {
    StationIndex = KeptStationIndex;
    Caption_Of("txtKikai", PointName[StationIndex]);
  }
  if (KeptBacksightIndex >= 1 && KeptBacksightIndex <= PointCount) {
    BacksightIndex = KeptBacksightIndex;
    Caption_Of("txtBs", PointName[BacksightIndex]);
  }
}

void frmMain::Layout_Inverse_Radial() {
  for (const char* l : {"Label1", "Label3", "Label5"}) Caption_Of(l, QStringLiteral("視準"));
  Caption_Of("Label7", QStringLiteral("器械"));
  Caption_Of("Label8", QStringLiteral("後視"));
  for (const char* c : {"Label4", "Label6", "Label9", "Label2", "txtIH", "txtFH", "txtdh", "txtVerti"}) Show(c, false);
  Back("txtSuihei", 0xE0E0E0);
  Back("txtKyori", 0xE0E0E0);
  Caption_Of("cmdTouroku", QStringLiteral("戻る(F5)"));
  Caption_Of("CmdTourokuTs", QStringLiteral("消去(F7)"));
  Caption_Of("cmdSetuzoku", QStringLiteral("計算(F6)"));
  PickedPointIndex = 0;
  if (KeptStationIndex > 0 && KeptStationIndex <= PointCount) {
    StationIndex = KeptStationIndex;
    Caption_Of("txtKikai", PointName[StationIndex]);
  }
  if (KeptBacksightIndex > 0 && KeptBacksightIndex <= PointCount) {
    BacksightIndex = KeptBacksightIndex;
    Caption_Of("txtBs", PointName[BacksightIndex]);
  }
}

void frmMain::Layout_Resection() {
  Show("CmdTourokuTs", true);
  Caption_Of("CmdTourokuTs", QStringLiteral("登録(F7)"));
  Caption_Of("cmdSetuzoku", QStringLiteral("点Ｂ(F6)"));
  Caption_Of("cmdTouroku", QStringLiteral("点Ａ(F5)"));
  for (const char* k : {"CmdTourokuTs", "cmdSetuzoku", "cmdTouroku"}) Enable(k, false);
  Caption_Of("Label7", QStringLiteral("点Ａ"));
  Caption_Of("Label8", QStringLiteral("点Ｂ"));
  Caption_Of("Label1", QStringLiteral("P-A"));
  Caption_Of("Label2", QStringLiteral("P-B"));
  Caption_Of("Label3", QStringLiteral("夾角"));
  Caption_Of("Label5", QStringLiteral("求点"));
  Back("Label5", ColorActiveKey);
  Show("Label9", true);
  Caption_Of("Label9", QStringLiteral("誤差"));
  Show("txtdh", true);
  Back("txtdh", 0xE0E0E0);
  for (const char* c : {"Label4", "Label6", "txtIH", "txtFH"}) Show(c, true);
  HeightFromPointA = HeightFromPointB = CurPointH = NoHeight;
  Suggest_Result_Name();
  Show("CobTSSet", true);
  widget::Set_Left(W("CobTSSet"), 3800);
  // Right of the error field the list reaches past the panel's edge: the
  // panel grows to hold it.
  QWidget* panel = W("Frame8");
  panel->resize(std::max(panel->width(), Twips_To_Pixels(3800 + 1100 + 60)), panel->height());
}

void frmMain::Layout_Boundary() {
  Show("CmdTourokuTs", true);
  Caption_Of("CmdTourokuTs", QStringLiteral("登録(F7)"));
  Caption_Of("cmdSetuzoku", QStringLiteral("点Ｂ(F6)"));
  Caption_Of("cmdTouroku", QStringLiteral("点Ａ(F5)"));
  Caption_Of("Label7", QStringLiteral("点Ａ"));
  Caption_Of("Label8", QStringLiteral("点Ｂ"));
  Caption_Of("Label1", QStringLiteral("計算"));
  Caption_Of("Label2", QStringLiteral("水平"));
  Caption_Of("Label3", QStringLiteral("平面"));
  Caption_Of("Label5", QStringLiteral("較差"));
  for (const char* c : {"Label4", "Label6", "txtIH", "txtFH"}) Show(c, true);
  Show("CheckTrv", true);
  widget::Set_Value(W("CheckTrv"), 0);
  Caption_Of("CheckTrv", QStringLiteral("直接"));
  Caption_Of("Label4", QStringLiteral("FH"));
  ObsSlopeDist = 0;
  Obs2SlopeDist = 0;
  for (const char* k : {"cmdSetuzoku", "cmdTouroku", "CmdTourokuTs"}) Enable(k, false);
  if (Motor_Model_For_Turn()) {
    Show("CmdMemo", true);
    Caption_Of("CmdMemo", QStringLiteral("振向(F8)"));
  }
  Show("CobTSSet", true);
}

// ---- Enter cases ---------------------------------------------------------------------------

void frmMain::New_Radial_Setup(Integer code) {
  Close_Instrument_Link(*this);
  Enable("cmdSetuzoku", true);
  Enable("cmdTouroku", false);
  Enable("CmdTourokuTs", false);
  BacksightDone = 0;
  if (measure_model::One_Man() || measure_model::Own_Key()) {
    Caption_Of("cmdSetuzoku", QStringLiteral("開始(F6)"));
    Gpt800Step = 0;
  } else {
    Caption_Of("cmdSetuzoku", QStringLiteral("ＢＳ(F6)"));
    widget::Set_List_Index(W("CobTSSet"), 1);
  }
  Resolve_Point_Fields(code);
  brolvex::Calc_Radial_Point(*this, 0);
  const char* field = code == 1 ? "txtKikai" : "txtBs";
  Add_Kikai_Name(Text_Of(field));
  Peer_Send(code == 1 ? 2 : 3, Text_Of(field));
}

QString frmMain::Text_Of(const char* name) const { return widget::Text(W(name)); }

// The instrument and target heights: 3 decimals, and the partner told.
void frmMain::Enter_Height_Field(Integer code) {
  const char* field = code == 6 ? "txtIH" : "txtFH";
  Rewrite_Decimals(field, 3);
  Peer_Send(code == 6 ? 4 : 5, Text_Of(field));
}

void frmMain::Enter_Radial(Integer code) {
  switch (code) {
    case 1:
    case 2: New_Radial_Setup(code); break;
    case 3: {
      const QString t = Text_Of("txtSuihei");
      const Double v = Parse_Double(t);
      if (!t.trimmed().isEmpty()) Caption_Of("txtSuihei", Format_Decimals(v, 4));
      if (v != 0) brolvex::Calc_Radial_Point(*this, 0);
      break;
    }
    case 4:
      Rewrite_Decimals("txtVerti", 4);
      brolvex::Calc_Radial_Point(*this, 0);
      break;
    case 5: {
      Rewrite_Decimals("txtKyori", 3);
      // A typed distance is the observation's slope distance.
      ObsSlopeDist = Parse_Double(Text_Of("txtKyori"));
      if (ObsSlopeDist != 0) brolvex::Calc_Radial_Point(*this, 0);
      Enable("CmdTourokuTs", true);
      break;
    }
    case 6:
    case 7: Enter_Height_Field(code); break;
    case 8:
      brolvex::Calc_Radial_Point(*this, 0);
      Peer_Send(6, Text_Of("txtTen"));
      break;
    default: break;
  }
}

void frmMain::Enter_Field_Book(Integer code) {
  switch (code) {
    case 1:
      if (grid1_->Rows() > 2) {
        Caption_Of("txtTen", grid1_->Text_Matrix(grid1_->Rows() - 2, 2).trimmed());
        grid1_->Set_Row(grid1_->Rows() - 1);
      }
      Peer_Send(2, Text_Of("txtKikai"));
      break;
    case 2: Peer_Send(3, Text_Of("txtBs")); break;
    case 3: {
      const QString t = Text_Of("txtSuihei");
      if (!t.trimmed().isEmpty()) Caption_Of("txtSuihei", Format_Decimals(Parse_Double(t), 4));
      break;
    }
    case 4: Rewrite_Decimals("txtVerti", 4); break;
    case 5:
      Rewrite_Decimals("txtKyori", 3);
      Enable("CmdTourokuTs", true);
      break;
    case 6:
    case 7: Enter_Height_Field(code); break;
    case 8: Peer_Send(6, Text_Of("txtTen")); break;
    default: break;
  }
}

void frmMain::Enter_Inverse_Radial(Integer code) {
  switch (code) {
    case 1:
    case 2:
      Resolve_Point_Fields(code);
      Services().Draw_Station_Lines(0);
      Add_Kikai_Name(Text_Of(code == 1 ? "txtKikai" : "txtBs"));
      break;
    case 8: {
      const Long index = PickedPointIndex > 0 ? PickedPointIndex : Find_Point_By_Name(Text_Of("txtTen"), 0);
      if (index <= 0) break;
      ++SelectedCount;
      if (SelectedCount >= Long(SelectedPoint.size())) SelectedPoint.resize(SelectedCount + 1);
      SelectedPoint[SelectedCount] = index;
      Show_Picked_Point_Names(*this, 1);
      Services().Draw_Station_Lines(1);
      break;
    }
    default: break;
  }
}

void frmMain::Enter_Resection(Integer code) {
  const bool radial = WorkMode == ModeResectionRadial;
  switch (code) {
    case 1:
    case 2:
      Enable("cmdSetuzoku", false);
      Enable("cmdTouroku", true);
      Enable("CmdTourokuTs", true);
      Resolve_Point_Fields(code);
      Calc_Resection(*this, 0, 1);
      Add_Kikai_Name(Text_Of(code == 1 ? "txtKikai" : "txtBs"));
      if (radial) Peer_Send(code == 1 ? 2 : 3, Text_Of(code == 1 ? "txtKikai" : "txtBs"));
      break;
    case 3:
      Rewrite_Decimals("txtSuihei", 3);
      Calc_Resection(*this, 0, 0);
      break;
    case 4:
      Rewrite_Decimals("txtVerti", 3);
      Calc_Resection(*this, 0, 0);
      break;
    case 5:
      Rewrite_Decimals("txtKyori", 4);
      Calc_Resection(*this, 0, 0);
      break;
    case 6:
    case 7:
      Rewrite_Decimals(code == 6 ? "txtIH" : "txtFH", 3);
      if (radial) Peer_Send(code == 6 ? 4 : 5, Text_Of(code == 6 ? "txtIH" : "txtFH"));
      break;
    case 8:
      Calc_Resection(*this, 0, 0);
      if (radial) Peer_Send(6, Text_Of("txtTen"));
      break;
    default: break;
  }
}

void frmMain::Enter_Boundary(Integer code) {
  const bool direct = widget::Value(W("CheckTrv")) == 1;
  switch (code) {
    case 1:
      if (!direct) {
        Enable("cmdSetuzoku", false);
        Enable("cmdTouroku", true);
        Enable("CmdTourokuTs", true);
      }
      if (ManualCalcDistance != 1) {
        Resolve_Point_Fields(1);
        if (StationIndex > 0) StakeTargetH = PointH[StationIndex];
      }
      Calc_Boundary_Check(*this, 0, 1);
      break;
    case 2:
      if (direct) {
        Enable("cmdSetuzoku", true);
        Enable("cmdTouroku", false);
        Enable("CmdTourokuTs", true);
      }
      if (ManualCalcDistance != 1) Resolve_Point_Fields(2);
      Calc_Boundary_Check(*this, 0, 1);
      break;
    case 3:
      if (ManualCalcDistance == 1) Calc_Boundary_Check(*this, 1, 1);
      break;
    case 4: Calc_Boundary_Check(*this, 1, 1); break;
    case 6:
    case 7: Rewrite_Decimals(code == 6 ? "txtIH" : "txtFH", 3); break;
    default: break;
  }
}

}  // namespace brolvex
