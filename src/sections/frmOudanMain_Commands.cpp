// The commands of frmOudanMain: the total-station and level replies, the
// function keys of both mode families, the levelling row insertion, the grid
// cell editor and the menu's field book and SIMA file.
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPaintEvent>
#include <cmath>

#include "core/Refusal_Words.h"
#include "core/Files.h"
#include "core/Main_Screen.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/Services.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/Work_Mode_Constants.h"
#include "core/frmGenba.h"
#include "core/frmKansoku.h"
#include "instruments/Level_Link.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "instruments/Ts_Receive.h"
#include "observation/Keypads_gui.h"
#include "observation/Observation_State.h"
#include "plan/PlanState.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Flex_Grid_gui.h"
#include "platform/Key_Filter.h"
#include "platform/Key_Filter_gui.h"
#include "platform/Messages.h"
#include "platform/Mouse_Events_gui.h"
#include "platform/Paths.h"
#include "platform/Twips.h"
#include "route/Chainage_Text.h"
#include "sections/Level_Book.h"
#include "sections/Level_Replies.h"
#include "sections/Oudan_Books.h"
#include "sections/Oudan_File.h"
#include "sections/Section_Profile.h"
#include "sections/frmOudanMain.h"

#include "sections/frmOudanMain_Helpers.h"

namespace brolvex {
namespace {

using oudan_form::F3;
using oudan_form::Trimmed;

}  // namespace

// ---------------------------------------------------------------- replies

bool frmOudanMain::Take_Section_Ts_Reply(const QByteArray& received) {
  // Replies can arrive in pieces, so the bytes are collected here until a frame end is found. The
  // result is true when this call applied at least one shot.
  CommRxBuffer += received;
  // The oldest bytes go first: a buffer 5 bytes over the cap loses its first 5. Noise without a
  // frame end therefore cannot grow the buffer without limit.
  if (CommRxBuffer.size() > Rx_Buffer_Cap) CommRxBuffer.remove(0, CommRxBuffer.size() - Rx_Buffer_Cap);
  const Ts_Model_Row& model = Current_Ts_Model();
  // For this family nothing is parsed until the marker and a CR LF after it have come in. The
  // search for CR LF starts two bytes on, just past the marker. Until then the bytes stay in the
  // buffer for the next call.
  if (model.family->waits_5600dr_marker) {
    const qsizetype marker = CommRxBuffer.indexOf(TsPendingCommand == 4 ? "8=" : "9=");
    if (marker < 0 || CommRxBuffer.indexOf("\r\n", marker + 2) < 0) return false;
  }
  bool applied = false;
  while (!CommRxBuffer.isEmpty()) {
    const int end = Find_Ts_Frame_End(CommRxBuffer);
    if (end < 0) break;
    const Ts_Reading reading = Parse_Ts_Reply(*this, CommRxBuffer, end, 0);
    // Result 0 ends the loop, while flag 1 goes on to the next frame without making a row. That
    // path removes nothing from the buffer itself, so it relies on the parser having taken the
    // frame out.
    if (reading.result == 0) break;
    if (reading.flag == 1) continue;
    // The request is answered, so the reply timer must stop before its tick ends the reading as
    // unanswered.
    timer_.stop();
    brolvex::Control<QWidget>(this, QStringLiteral("LblMax"))->hide();
    // The shot is handed over in these three shared texts, so they must be set before
    // Apply_Ts_Shot. F6 uses the same way with empty texts.
    TsHorizontalText = reading.horizontal_text;
    TsVerticalText = reading.vertical_text;
    TsSlopeDistText = reading.distance_text;
    Apply_Ts_Shot();
    QComboBox* memo = brolvex::Control<QComboBox>(this, QStringLiteral("cmbOudanMemo"));
    // The memo goes back to its first entry only after the shot is applied, so the user's choice
    // still stands while the row is made.
    if (memo->count() > 0) memo->setCurrentIndex(0);
    Flush_Ts_Input(comm_);
    applied = true;
  }
  return applied;
}

void frmOudanMain::Take_Section_Level_Reply(const QByteArray& received) {
  Host_Level_Port port(*this);
  // With Check1 off, the distance typed in txtLvlKyori replaces the one that came with the
  // reading. The step was stored by Request_Section_Level; a step outside 1 to 3 makes no row, but
  // LblMax is hidden all the same.
  Take_Section_Level_Lines(port, received, [this](Double distance, Double reading) {
    if (!Checked("Check1")) distance = Parse_Double(Text("txtLvlKyori"));
    if (level_step_ >= 1 && level_step_ <= 3) Apply_Section_Level_Reading(distance, reading);
    brolvex::Control<QWidget>(this, QStringLiteral("LblMax"))->hide();
  });
}

// ---------------------------------------------------------------- commands

bool frmOudanMain::Open_Section_Link() {
  // The level is opened on its own port, with its start, by its request.
  if (measure_method_ == 3) return true;
  // This comes before the test of InstrumentOnline below, so that the test sees the state it
  // leaves.
  Forget_Lost_Link(comm_);
  // A port the level opened has the level's settings, not the instrument's.
  if ((InstrumentOnline == 0 || Level_Port_Open(comm_)) && Open_Ts_Port(comm_, 2) == 0) return false;
  return true;
}

bool frmOudanMain::Request_Section_Level(int step) {
  // The reply comes later and is sorted by this member, so it is set before the request. Steps 2
  // and 3 both ask for a foresight and differ only in the value kept here.
  level_step_ = step;
  // The backsight (1), or a point or turning point read as a foresight.
  return Ask_Level_Reading(*this, step == 1 ? Asked_Request::Level_Backsight : Asked_Request::Level_Foresight, 101);
}

void frmOudanMain::Request_Ts_Shot() { Request_Ts_Measurement(*this); }

// Goes back from the measuring panel to the section header, the reverse of the switch cmdOK_Click
// makes. GridDataChanged is left as it is here; cmdOK_Click sets it to 0 once the next section is
// open.
void frmOudanMain::F1_Click() {
  if (!sections_) return;
  if (GridDataChanged == 1 && Ask_Message(QStringLiteral("データを保存しますか。"), MsgYesNo) == AnsYes)
    Save_Oudan_File();
  pic_->hide();
  KeypadShown = 0;
  Hide_Keypads(this);
  brolvex::Control<QWidget>(this, QStringLiteral("Frame10"))->hide();
  brolvex::Control<QWidget>(this, QStringLiteral("Frame4"))->hide();
  brolvex::Control<QWidget>(this, QStringLiteral("Frame12"))->show();
  Set_Text("txtOudanTen", QString());
  Enable({"cmdF5", "cmdF7", "CmdF8", "CmdF9"}, false);
  Button("cmdIn")->setText(QStringLiteral("ｸﾞﾗ(F3)"));
  Button("cmDout")->setText(QStringLiteral("左(F4)"));
  Side_Grid(current_side_)->show();
  mnu_file_->menuAction()->setVisible(true);
}

void frmOudanMain::F2_Click() {
  if (GridDataChanged == 1 && Ask_Message(QStringLiteral("データを保存しますか。"), MsgYesNo) == AnsYes) {
    if (sections_) Save_Oudan_File();
    else Calc_Suijyun_Syubo(1);
  }
  // The dialog kind is a shared variable, so it has to be set before the dialog is opened.
  GenbaDialogKind = sections_ ? 13 : 8;
  Show_frmGenba(this);
  grid_->show();
}

// Toggles between the current side's grid and the profile. The key's caption names what the next
// press brings.
void frmOudanMain::F3_Click() {
  if (!sections_) return;
  if (Profile_Showing()) {
    Button("cmdIn")->setText(QStringLiteral("ｸﾞﾗ(F3)"));
    Side_Grid(current_side_)->show();
    pic_->hide();
    return;
  }
  pic_->setGeometry(grid_->geometry());
  Side_Grid(current_side_)->hide();
  pic_->show();
  pic_->raise();
  Button("cmdIn")->setText(QStringLiteral("入力(F3)"));
  // The extents are reset once and both sides are computed before the drawing, so that neither
  // side is drawn from an earlier computation.
  calc_.Reset_Extents();
  Calc_Side(0, 1);
  Calc_Side(1, 1);
  Draw_Oudan_Profile();
}

void frmOudanMain::F4_Click() {
  if (!sections_) return;
  // The key's caption serves as the state: while it contains 左 the press goes to the right side,
  // otherwise back to the left. Changing the caption's wording would break the toggle.
  if (!Button("cmDout")->text().contains(QStringLiteral("左"))) {
    current_side_ = 0;
    Button("cmDout")->setText(QStringLiteral("左(F4)"));
    grid2_->hide();
    brolvex::Control<QRadioButton>(this, QStringLiteral("Option1"))->setChecked(true);
    Show_Side(1, grid_, grid2_);
  } else {
    current_side_ = 1;
    Button("cmDout")->setText(QStringLiteral("右(F4)"));
    grid_->hide();
    brolvex::Control<QRadioButton>(this, QStringLiteral("Option2"))->setChecked(true);
    Show_Side(2, grid2_, grid_);
  }
  // With the profile up, F3_Click takes its closing branch, so the change of side also puts the
  // picture away.
  if (Profile_Showing()) F3_Click();
  else PlayBeep(1);
}

void frmOudanMain::F5_Click() {
  if (!sections_) {
    Request_Level_Reading(4);
    return;
  }
  if (!Open_Section_Link()) return;
  // The kind is kept for the reply, which arrives after this method has returned. 1 is a point,
  // and step 2 is its counterpart for the level.
  shot_kind_ = 1;
  if (measure_method_ == 3) Request_Section_Level(2);
  else Request_Ts_Shot();
}

void frmOudanMain::F6_Click() {
  if (!sections_) {
    Request_Level_Reading(3);
    GridDataChanged = 1;
    return;
  }
  if (!Open_Section_Link()) return;
  shot_kind_ = 4;
  // With method 1 the backsight needs no shot: the row is made at once from empty texts. Method 2
  // measures, and method 3 asks the level for step 1.
  if (measure_method_ == 1) {
    TsHorizontalText.clear();
    TsVerticalText.clear();
    TsSlopeDistText.clear();
    Apply_Ts_Shot();
    QComboBox* memo = brolvex::Control<QComboBox>(this, QStringLiteral("cmbOudanMemo"));
    if (memo->count() > 0) memo->setCurrentIndex(0);
  } else if (measure_method_ == 3) {
    if (!Request_Section_Level(1)) return;
  } else if (InstrumentOnline != 1) {
    Tell_Refusal(Instrument_Not_Connected_Text);
    return;
  } else {
    Request_Ts_Shot();
  }
  // Reached only when a row was made or a request was passed on; the refusals above return first.
  GridDataChanged = 1;
}

void frmOudanMain::F7_Click() {
  if (!sections_) {
    Calc_Suijyun_Syubo(1);
    return;
  }
  if (!Open_Section_Link()) return;
  shot_kind_ = 2;
  if (measure_method_ == 3) Request_Section_Level(3);
  else Request_Ts_Shot();
}

void frmOudanMain::F8_Click() {
  if (!sections_) {
    Insert_Level_Row();
    return;
  }
  QWidget* pole = brolvex::Control<QWidget>(this, QStringLiteral("Frame3"));
  pole->move(0, 0);
  // These eight names and their order must match the list in cmdPolOK_Click, because the saved
  // states are matched by index. cmdZentai, cmdZoom and CmdF8 are not saved; OK simply turns them
  // on.
  const char* kept[] = {"cmdF5", "cmdF6", "cmdIn", "cmdF7", "CmdF9", "CmdF11", "cmdSave", "cmDout"};
  for (size_t i = 0; i < pole_saved_keys_.size(); ++i) {
    pole_saved_keys_[i] = Button(kept[i])->isEnabled();
    Button(kept[i])->setEnabled(false);
  }
  Enable({"cmdZentai", "cmdZoom", "CmdF8"}, false);
  pole->show();
  pole->raise();
  Focus("txtPolS");
}

void frmOudanMain::cmdPolOK_Click() {
  // The distance parameter is a non-const reference, so a variable is needed even for a plain 0.
  // Kind 3 marks a pole row.
  Double none = 0;
  Compute_Section_Row(3, none, 0);
  brolvex::Control<QWidget>(this, QStringLiteral("Frame3"))->hide();
  Hide_Keypads(this);
  const char* kept[] = {"cmdF5", "cmdF6", "cmdIn", "cmdF7", "CmdF9", "CmdF11", "cmdSave", "cmDout"};
  // Puts back the state each key had before the panel opened, so a key that was off then stays
  // off.
  for (size_t i = 0; i < pole_saved_keys_.size(); ++i) Button(kept[i])->setEnabled(pole_saved_keys_[i]);
  Enable({"cmdZentai", "cmdZoom", "CmdF8"}, true);
}

void frmOudanMain::F9_Click() {
  if (sections_) Delete_Section_Row(Side_Grid(current_side_));
  else Delete_Level_Row();
}

void frmOudanMain::F10_Click() {
  QLineEdit* edit = brolvex::Control<QLineEdit>(this, QStringLiteral("edittxt"));
  if (edit_mode_ == 1) {
    // Leaving the edit mode closes the box without Write_Back_Cell, so text not yet confirmed with
    // Enter is dropped.
    edit_mode_ = 0;
    Button("cmdF10")->setStyleSheet(QString());
    edit->hide();
    edit_cell_open_ = false;
  } else {
    edit_mode_ = 1;
    Set_Back_Color(Button("cmdF10"), 0x80FFFF);
  }
  Hide_Keypads(this);
  press_state_ = 0;
  KeypadShown = 0;
}

void frmOudanMain::F12_Click() {
  if (sections_) Save_Oudan_File();
  else Calc_Suijyun_Syubo(1);
}

void frmOudanMain::Insert_Level_Row() {
  Flex_Grid& g = *grid_;
  const int r = g.Row();
  // Row 0 holds the headings, so nothing is inserted there.
  if (r <= 0) return;
  g.Set_Redraw(false);
  g.Set_Rows(g.Rows() + 1);
  // The copy runs from the bottom up, so no row is overwritten before it has been moved. With 5
  // rows and r = 2 the grid grows to 6: row 5 takes row 4, 4 takes 3, 3 takes 2, and row 2 is then
  // emptied. Column 0 is not moved.
  for (int i = g.Rows() - 1; i > r; --i)
    for (int c = 1; c < LevelCols; ++c) g.Set_Text_Matrix(i, c, g.Text_Matrix(i - 1, c));
  for (int c = 1; c < LevelCols; ++c) g.Set_Text_Matrix(r, c, QString());
  g.Set_Row_Height(-1, 300);
  g.Set_Row(r);
  g.Set_Col(3);
  g.Set_Redraw(true);
  GridDataChanged = 1;
}

// ---------------------------------------------------------------- cell editor

bool frmOudanMain::Is_Text_Column(int col) const {
  // && binds before ?:, so the range test gives true and any other column is compared with the
  // memo column. The answer picks the keypad, the key class and the way Write_Back_Cell stores the
  // entry.
  if (sections_) return col >= OudanColDirection && col <= OudanColName ? true : col == OudanColMemo;
  return col == 1 || col == LevelColMemo;
}

bool frmOudanMain::Is_Computed_Column(int col) const {
  return sections_ && (col == OudanColOffset || col == OudanColElevation);
}

void frmOudanMain::Grid_Mouse_Up(Flex_Grid* g, int button) {
  if (edit_mode_ != 1 || button != 1) return;
  if (!sections_ && g != grid_) return;
  // A cell still open is written before edit_row_ and edit_col_ move to the new one, so a click
  // elsewhere also confirms the entry.
  if (edit_cell_open_) Write_Back_Cell();
  const int row = g->Row(), col = g->Col();
  // Offsets and elevations of a section are written by its computation.
  if (row < 1 || col < 1) {
    Tell_Refusal(QStringLiteral("入力するセルを選んでください。"));
    return;
  }
  if (Is_Computed_Column(col)) {
    Tell_Refusal(QStringLiteral("追加距離と標高は計算で求めるため、入力できません。"));
    return;
  }
  edit_cell_open_ = true;
  edit_grid_ = g;
  edit_row_ = row;
  edit_col_ = col;
  QLineEdit* edit = brolvex::Control<QLineEdit>(this, QStringLiteral("edittxt"));
  const QRect cell = g->visualRect(g->model()->index(row, col));
  // The cell's rectangle is relative to the grid's viewport while the box is placed in client_, so
  // the corner is mapped across. The box is at least 20 pixels high, even over a lower row.
  const QPoint at = g->viewport()->mapTo(client_, cell.topLeft());
  edit->setGeometry(at.x(), at.y(), cell.width(), std::max(cell.height(), 20));
  edit->setText(g->Text_Matrix(row, col));
  edit->show();
  edit->raise();
  edit->setFocus();
  KeypadTarget = edit;
  // Field 22 leads the keypad's Enter through SetEnterOudan to Write_Back_Cell.
  focus_field_ = 22;
  Show_Keypad(this, Is_Text_Column(col) ? 0 : 1);
}

void frmOudanMain::Write_Back_Cell() {
  if (!edit_cell_open_ || !edit_grid_) return;
  Flex_Grid* g = edit_grid_;
  // The grid may have lost rows since the cell was opened; a row past the end is left alone.
  if (edit_row_ >= g->Rows()) return;
  const QString t = Text("edittxt");
  if (Is_Text_Column(edit_col_)) {
    // Text that would break the stored record is refused and the cell keeps its old value. The
    // message names the column by its heading, without the full-width spaces.
    if (Breaks_Record(t)) {
      Tell_Refusal(Breaks_Record_Message(Trimmed(g->Text_Matrix(0, edit_col_)).remove(QChar(0x3000))));
      return;
    }
    g->Set_Text_Matrix(edit_row_, edit_col_, t);
  } else {
    // A blank entry stays blank instead of becoming a zero; \"1.5\" is stored as \"1.500\".
    g->Set_Text_Matrix(edit_row_, edit_col_, Trimmed(t).isEmpty() ? QString() : F3(Parse_Double(t)));
  }
  GridDataChanged = 1;
  // The edited row changes what follows it.
  if (sections_) {
    const int side = g == grid_ ? 0 : 1;
    calc_.Reset_Extents();
    // The other side is computed first and the edited side last, both after one reset of the
    // extents.
    Calc_Side(1 - side, 1);
    Calc_Side(side, 1);
    Show_Max_Offset(side);
    if (Profile_Showing()) Draw_Oudan_Profile();
  } else if (edit_col_ == LevelColBs || edit_col_ == LevelColFs) {
    // Only a changed backsight or foresight recomputes the heights here, and flag 0 does so
    // without the save.
    Calc_Suijyun_Syubo(0);
  }
}

// ---------------------------------------------------------------- menu

void frmOudanMain::Show_Field_Book() {
  // The preview goes to the user's own work file, never into the program folder.
  const QString path = Settings_File(QStringLiteral("Dummy.txt"));
  // WorkFilePath is changed only after the book was written, so a failure leaves it as it was and
  // opens no viewer.
  if (!Make_Oudan_Syubo(path)) return;
  WorkFilePath = path;
  Services().Show_frmText();
}

void frmOudanMain::Save_Sima_File() {
  QString path;
  if (Show_File_Dialog(2, QStringLiteral("*.sim|*.SIM"), path, QString())) Save_Oudan_Sima(path);
}

}  // namespace brolvex
