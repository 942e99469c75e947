/*
 * Runs the form that takes over from the observation screen for levelling and for cross sections.
 * The constructor builds the controls of both uses, and Form_Load shows one set according to
 * WorkMode and keeps the choice in sections_, which later routes serial replies and saving. In
 * levelling, a reading passes through Reading_Enter into the grid; Calc_Suijyun_Syubo then copies
 * the cells to a Text_Grid, computes there and puts the results back. GridDataChanged marks rows
 * not yet saved, and done() asks about them before the form closes.
 */
#include "sections/frmOudanMain.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/PointNames.h"
#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/Text.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Level_Link.h"
#include "instruments/Level_Models.h"
#include "instruments/Link_State.h"
#include "instruments/Mode_Lists.h"
#include "instruments/Serial_Link.h"
#include "instruments/Ts_Cycle.h"
#include "observation/Keypads_gui.h"
#include "observation/Observation_State.h"
#include "observation/Result_Grids.h"
#include "observation/Result_Grids_gui.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Flex_Grid_gui.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "platform/Window_gui.h"
#include "sections/Level_Book.h"
#include "sections/Level_Replies.h"
#include "sections/Level_Save.h"

namespace brolvex {
namespace {

// Points at the form on the stack of Show_frmOudanMain and owns nothing. It is null whenever no
// form is running, so users of Open_Oudan_Form must test it.
frmOudanMain* OpenForm = nullptr;

struct Level_Heading { const char* text; int width; int alignment; };
// The alignment belongs to the data cells under a heading, as Load_Suijyun_File applies it; the
// headings themselves share one alignment. Column 0 is a narrow strip without data, which is why
// loops over the cells often start at 1.
const Level_Heading LevelHeadings[LevelCols] = {
    {"", 10, 1},        {"点名", 1200, 1}, {"後視", 900, 7},  {"前視", 900, 7},  {"補", 500, 4},
    {"標高", 1400, 7},  {"追加", 1400, 7}, {"摘要", 2000, 1}, {"BS_D", 900, 7}, {"FS_D", 900, 7}};

// The cell setters act on the grid's current cell, so this moves the selection. A caller has to
// set row and column again once it has finished styling.
void Style_Cell(Flex_Grid& g, int row, int col, int alignment) {
  g.Set_Row(row);
  g.Set_Col(col);
  g.Set_Cell_Alignment(alignment);
  g.Set_Cell_Font_Bold(true);
  g.Set_Cell_Font_Size(10);
}

}  // namespace

frmOudanMain* Open_Oudan_Form() { return OpenForm; }

// Controls are found later by object name through Text, Set_Text, Button and Focus. The names must
// match letter for letter, including the mixed case of cmDout, cmdF5 and CmdF8.
frmOudanMain::frmOudanMain(QWidget* parent)
    : Form_Dialog(QStringLiteral("frmOudanMain"), QStringLiteral("横断測量"), parent) {
  resize(Twips_To_Pixels(12000), Twips_To_Pixels(9000));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* menu_bar = new QMenuBar(this);
  mnu_file_ = menu_bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
  mnu_file_->setObjectName(QStringLiteral("mnuFile"));
  mnu_syubo_ = mnu_file_->addAction(QStringLiteral("横断測量手簿(&P)..."));
  mnu_syubo_->setObjectName(QStringLiteral("mnuFileSyubo"));
  mnu_sima_ = mnu_file_->addAction(QStringLiteral("横断SIMA保存(&S)..."));
  mnu_sima_->setObjectName(QStringLiteral("mnuFileSima"));
  bar1_ = mnu_file_->addSeparator();
  bar1_->setObjectName(QStringLiteral("bar1"));
  mnu_file_->addSeparator()->setObjectName(QStringLiteral("bar2"));
  QAction* end = mnu_file_->addAction(QStringLiteral("終了(&E)"));
  end->setObjectName(QStringLiteral("mnuFileEnd"));
  connect(mnu_syubo_, &QAction::triggered, this, [this] { Show_Field_Book(); });
  connect(mnu_sima_, &QAction::triggered, this, [this] { Save_Sima_File(); });
  connect(end, &QAction::triggered, this, [this] { close(); });
  // Handing the menu bar to the layout keeps it out of client_, so positions inside client_ count
  // from below the menu.
  layout->setMenuBar(menu_bar);
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("client"));
  layout->addWidget(client_);

  QGroupBox* panel = Add_Frame(client_, QStringLiteral("Frame6"), QString(), 60, 0, 11800, 1300);
  struct Box { const char* label_name; const char* label; const char* name; int left; int top; int width; };
  // Each box starts 580 to the right of its label's left edge. TxtDLvBm2, with left 1900, runs
  // from 2480 to 3680 and so ends just before the next label at 3740.
  const Box boxes[] = {
      {"Label23", "固 1", "TxtDLvBm1", 60, 120, 1200},   {"Label20", "固 2", "TxtDLvBm2", 1900, 120, 1200},
      {"Label21", "測点", "TxtDLvName", 3740, 120, 1200}, {"Label18", "追距", "TxtDLvD", 5580, 120, 1000},
      {"Label22", "路名", "TxtDLvBmRname", 60, 660, 3040}, {"Label24", "BS", "TxtDLvBS", 3740, 660, 1200},
      {"Label25", "FS", "TxtDLvFS", 5580, 660, 1000},
  };
  for (const Box& b : boxes) {
    Add_Label(panel, QLatin1String(b.label_name), QString::fromUtf8(b.label), b.left, b.top + 60, 560, 300);
    Add_Text(panel, QLatin1String(b.name), 0, b.left + 580, b.top, b.width, 400);
  }
  Add_Label(panel, QStringLiteral("Label19"), QStringLiteral("摘要"), 7400, 180, 560, 300);
  Add_Combo(panel, QStringLiteral("cmbDLvMemo"), 7980, 120, 2000, 400);
  Add_Button(panel, QStringLiteral("CmdDLVBs"), QStringLiteral("BS測定"), 7400, 660, 1200, 480);
  Add_Button(panel, QStringLiteral("CmdDLVFs"), QStringLiteral("FS測定"), 8780, 660, 1200, 480);
  // Why the last Enter in BS or FS was refused, beside the beep.
  QLabel* refused = Add_Label(panel, QStringLiteral("LblDLvError"), QString(), 10060, 120, 1700, 1100);
  refused->setWordWrap(true);
  refused->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  refused->setStyleSheet(QStringLiteral("color: #FF0000"));
  panel->hide();

  QGroupBox* keys = Add_Frame(client_, QStringLiteral("Frame10"), QString(), 0, 1300, 11900, 560);
  struct Key { const char* name; const char* caption; };
  const Key key_row[] = {{"cmdZoom", "(F1)"},   {"cmdZentai", " ﾘｽﾄ (F2)"}, {"cmdIn", "(F3)"},
                         {"cmDout", "(F4)"},    {"cmdF5", "FS(F5)"},       {"cmdF6", "BS(F6)"},
                         {"cmdF7", "計算(F7)"}, {"CmdF8", "挿入(F8)"},     {"CmdF9", "削除(F9)"},
                         {"cmdF10", "編集(F10)"}, {"CmdF11", "(F11)"},    {"cmdSave", "保存(F12)"}};
  int left = 30;
  // Twelve keys of width 960 at a step of 985 start at 30; the last begins at 10865 and ends at
  // 11825, inside the frame's 11900. Without focus of their own, they leave the cursor in the box
  // being typed in when clicked.
  for (const Key& k : key_row) {
    QPushButton* b = Add_Button(keys, QLatin1String(k.name), QString::fromUtf8(k.caption), left, 60, 960, 460);
    b->setEnabled(false);
    b->setFocusPolicy(Qt::NoFocus);
    left += 985;
  }
  grid_ = new Flex_Grid(client_, QStringLiteral("Grid1"));
  grid2_ = new Flex_Grid(client_, QStringLiteral("Grid2"));
  grid2_->hide();
  pic_ = new Profile_Picture(client_, QStringLiteral("PicMain"));
  pic_->hide();
  Build_Section_Controls(client_);
  QLabel* busy = Add_Label(client_, QStringLiteral("LblMax"), QStringLiteral("　測　定　中"), 4000, 4000, 3000, 600);
  busy->hide();
  // Shown, it comes in front of the grids, which are raised as they fill.
  Raise_On_Show(busy);
  comm_.setObjectName(QStringLiteral("Comm"));
  timer_.setObjectName(QStringLiteral("Timer1"));
  // One port serves several reply formats, and the state at the moment of arrival picks the
  // reader. sections_ is tested first because measure_method_ matters only for cross sections.
  QObject::connect(&comm_, &SerialPort::OnComm, this, [this] {
    if (!comm_.PortOpen()) return;
    const QByteArray received = comm_.Input();
    if (!sections_) Take_Level_Reading(received);
    else if (measure_method_ == 3) Take_Section_Level_Reply(received);
    else Take_Section_Ts_Reply(received);
  });
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Timer1_Timer(); });

  auto click = [this](const char* name, auto f) { connect(Button(name), &QPushButton::clicked, this, f); };
  click("cmdZoom", [this] { F1_Click(); });
  click("cmdZentai", [this] { F2_Click(); });
  click("cmdIn", [this] { F3_Click(); });
  click("cmDout", [this] { F4_Click(); });
  click("cmdF5", [this] { F5_Click(); });
  click("cmdF6", [this] { F6_Click(); });
  click("cmdF7", [this] { F7_Click(); });
  click("CmdF8", [this] { F8_Click(); });
  click("CmdF9", [this] { F9_Click(); });
  click("cmdF10", [this] { F10_Click(); });
  click("cmdSave", [this] { F12_Click(); });
  // The numbers are the values of level_step_: 3 asks for a backsight and 4 for a foresight.
  click("CmdDLVBs", [this] { Request_Level_Reading(3); });
  click("CmdDLVFs", [this] { Request_Level_Reading(4); });
  Wire_Boxes();
}

// A name that matches neither a text box nor a combo box reads as empty text, the same as a blank
// box.
QString frmOudanMain::Text(const char* name) const {
  if (auto* box = brolvex::Control<QLineEdit>(this, QLatin1String(name))) return box->text();
  if (auto* combo = brolvex::Control<QComboBox>(this, QLatin1String(name))) return combo->currentText();
  return {};
}

// For a combo box the text is set through its edit line, so it takes effect only on an editable
// one, as Init_Level_Grid makes cmbDLvMemo.
void frmOudanMain::Set_Text(const char* name, const QString& text) {
  if (auto* box = brolvex::Control<QLineEdit>(this, QLatin1String(name))) box->setText(text);
  else if (auto* combo = brolvex::Control<QComboBox>(this, QLatin1String(name))) combo->setEditText(text);
  else if (auto* label = brolvex::Control<QLabel>(this, QLatin1String(name))) label->setText(text);
}

QPushButton* frmOudanMain::Button(const char* name) const {
  return brolvex::Control<QPushButton>(this, QLatin1String(name));
}

// Every name passed must be that of an existing push button, since the result of Button is used
// directly.
void frmOudanMain::Enable(std::initializer_list<const char*> keys, bool on) {
  for (const char* k : keys) Button(k)->setEnabled(on);
}

bool frmOudanMain::Checked(const char* option) const {
  const auto* w = brolvex::Control<QAbstractButton>(this, QLatin1String(option));
  return w && w->isChecked();
}

void frmOudanMain::Focus(const char* name) {
  if (QWidget* w = findChild<QWidget*>(QLatin1String(name))) w->setFocus();
}

void frmOudanMain::Form_Load() {
  // The form takes the observation screen's place, never smaller than its
  // own panels need, its frame on the screen.
  if (QWidget* main = Current_Main_Screen() ? Current_Main_Screen()->Form() : nullptr) {
    // Width and height are each the larger of the two windows: a 1024 by 560 screen and an 800 by
    // 600 form give 1024 by 600.
    if (main->isVisible())
      brolvex::Fit_On_Screen(this, QRect(main->geometry().topLeft(), main->size().expandedTo(size())), main);
  }
  // The layout is applied now, before the form is shown, because Init_Level_Grid sizes the grid
  // from the width and height of client_.
  layout()->activate();
  Set_Text("txtLnige", QStringLiteral("0.000"));
  Fill_Ts_Mode_List(*this);
  if (QComboBox* modes = brolvex::Control<QComboBox>(this, QStringLiteral("CobTSSet")); modes && modes->count() > 3)
    modes->setCurrentIndex(3);
  GridDataChanged = 0;
  sections_ = WorkMode == ModeOudan;
  if (sections_) {
    Layout_Section_Form();
  } else {
    setWindowTitle(WorkMode == ModeSuijyun ? QStringLiteral("簡易水準測量(器高式)")
                                           : QStringLiteral("縦断測量(レベル器高式)"));
    for (QAction* a : {mnu_syubo_, mnu_sima_, bar1_}) a->setVisible(false);
    brolvex::Control<QWidget>(this, QStringLiteral("Frame12"))->hide();
    brolvex::Control<QWidget>(this, QStringLiteral("Frame6"))->show();
    // Keys not listed stay disabled, as the constructor left them. This must come before
    // Init_Level_Grid, which decides F5 and F6 again from the level model.
    for (const char* k : {"cmdZentai", "cmdF5", "cmdF6", "cmdF7", "CmdF8", "CmdF9", "cmdF10", "cmdSave"})
      Button(k)->setEnabled(true);
    Init_Level_Grid();
    // The floating buttons are placed after Init_Level_Grid because that raises the grid; raised
    // later, they lie in front of it.
    if (BigButtons == 1) {
      struct Floating { const char* name; Single left; Single top; Long colour; };
      for (const Floating f : {Floating{"LSokutei", SubMeasureButtonLeft, SubMeasureButtonTop, MeasureButtonColor},
                               {"LTouroku", SubRegisterButtonLeft, SubRegisterButtonTop, RegisterButtonColor}}) {
        QWidget* b = brolvex::Control<QWidget>(this, QLatin1String(f.name));
        b->move(int(f.left), int(f.top));
        Set_Back_Color(b, f.colour);
        b->show();
        b->raise();
      }
    }
  }
  // No form is set for the wheel while this one is open; done() gives it back to the observation
  // screen.
  WheelForm = nullptr;
}

void frmOudanMain::Init_Level_Grid() {
  Flex_Grid& g = *grid_;
  g.show();
  g.raise();
  QWidget* keys = brolvex::Control<QWidget>(this, QStringLiteral("Frame10"));
  // The grid fills the space under the key row but keeps at least 100 in height: with a client
  // height of 200 and top at 125, the 45 left over becomes 100.
  const int top = keys->y() + keys->height() + 1;
  g.setGeometry(2, top, client_->width() - 10, std::max(100, client_->height() - top - 30));
  GridVisibleRows = Grid_Visible_Rows(&g);
  g.Set_Redraw(false);
  g.Set_Cols(LevelCols);
  // Row 0 is the heading and row 1 the open row. The last row plays that part later too:
  // Load_Suijyun_File appends a blank one and Delete_Level_Row refuses to remove it.
  g.Set_Rows(2);
  g.Set_Fixed_Rows(1);
  g.Set_Selection_Mode(0);
  g.Set_Scroll_Bars(3);
  for (int c = 0; c < LevelCols; ++c) {
    g.Set_Col_Width(c, LevelHeadings[c].width);
    Style_Cell(g, 0, c, 4);
    g.Set_Cell_Font_Name(QStringLiteral("ＭＳ　ゴシック"));
    g.Set_Text_Matrix(0, c, QString::fromUtf8(LevelHeadings[c].text));
  }
  g.Set_Row_Height(-1, 300);
  g.Set_Redraw(true);
  g.Set_Row(1);
  g.Set_Col(0);
  Set_Text("TxtDLvBm1", QStringLiteral("0.000"));
  for (const char* b : {"TxtDLvBmRname", "TxtDLvBm2", "TxtDLvBS", "TxtDLvFS"}) Set_Text(b, QString());
  // With no level model chosen there is no instrument to ask, so the measuring buttons and their
  // two keys are switched off.
  for (const char* b : {"CmdDLVBs", "CmdDLVFs", "cmdF5", "cmdF6"})
    brolvex::Control<QPushButton>(this, QLatin1String(b))->setEnabled(Level_Model_Chosen(LevelModel));
  // The names a levelling route is made of, offered among the recent station names.
  for (const char* name : {"TP", "BM", "NO.", "STA."}) Add_Kikai_Name(QLatin1String(name));
  QComboBox* memo = brolvex::Control<QComboBox>(this, QStringLiteral("cmbDLvMemo"));
  // The test for an empty list keeps a second call from loading the memos and connecting Enter
  // again. setEditable has to come first, because a combo box that is not editable has no
  // lineEdit() to connect to.
  if (memo->count() == 0) {
    memo->setEditable(true);
    Load_Level_Memo(*memo);
    // Enter in the memo writes it into the selected row.
    connect(memo->lineEdit(), &QLineEdit::returnPressed, this, [this, memo] {
      Enter_Cell(grid_, grid_->Row(), LevelColMemo, memo->currentText());
      Oudan_Enter_Next(17);
    });
  }
  // The simple mode works without the distance box and starts its point names at 1, while the
  // longitudinal mode starts at BM.
  const bool simple = WorkMode == ModeSuijyun;
  brolvex::Control<QWidget>(this, QStringLiteral("Label18"))->setVisible(!simple);
  brolvex::Control<QWidget>(this, QStringLiteral("TxtDLvD"))->setVisible(!simple);
  Set_Text("TxtDLvD", QString());
  Set_Text("TxtDLvName", simple ? QStringLiteral("1") : QStringLiteral("BM"));
  for (const char* l : {"Label21", "Label23", "Label20"})
    brolvex::Control<QWidget>(this, QLatin1String(l))->setStyleSheet(QStringLiteral("background-color: #FFFF80"));
}

// The heading row is copied as well, so a row number means the same row in the copy and in the
// grid.
Text_Grid frmOudanMain::Grid_Texts() const {
  Text_Grid t(LevelCols, grid_->Rows());
  for (int r = 0; r < grid_->Rows(); ++r)
    for (int c = 0; c < LevelCols; ++c) t.Set_Text(r, c, grid_->Text_Matrix(r, c));
  return t;
}

// Only the correction and height columns come back; whatever a routine changes in other columns or
// in added rows of the copy does not reach the grid. Cells with equal text are skipped, which
// spares restyling the whole grid after each reading.
void frmOudanMain::Put_Grid_Texts(const Text_Grid& t) {
  for (int r = 1; r < t.Rows() && r < grid_->Rows(); ++r) {
    for (int c : {LevelColCorrection, LevelColHeight}) {
      if (grid_->Text_Matrix(r, c) == t.Text(r, c)) continue;
      Style_Cell(*grid_, r, c, c == LevelColCorrection ? 4 : 7);
      grid_->Set_Text_Matrix(r, c, t.Text(r, c));
    }
  }
}

void frmOudanMain::Load_Suijyun_File(const QString& path, const QString& route_name) {
  Flex_Grid& g = *grid_;
  g.Set_Redraw(false);
  // Shrinking to one row drops all the old data and keeps the heading.
  g.Set_Rows(1);
  Set_Text("TxtDLvBmRname", route_name);
  if (const auto data = Read_Level_File(path)) {
    if (data->has_header) {
      Set_Text("TxtDLvBm1", data->start_height);
      Set_Text("TxtDLvBm2", data->closing_height);
    }
    for (const QStringList& row : data->rows) {
      g.Set_Rows(g.Rows() + 1);
      const int r = g.Rows() - 1;
      for (int c = 1; c < LevelCols; ++c) {
        Style_Cell(g, r, c, LevelHeadings[c].alignment);
        // Item 0 of a file row goes to column 1. value() gives empty text past the end of the
        // list, so a row of four items fills columns 1 to 4 and leaves the rest blank.
        g.Set_Text_Matrix(r, c, row.value(c - 1));
      }
    }
  } else {
    Show_Message(QStringLiteral("ファイルを開けません。\n") + path);
  }
  // The open row is added even when the file could not be read, so the grid is ready for entry in
  // both cases.
  g.Set_Rows(g.Rows() + 1);
  g.Set_Row(g.Rows() - 1);
  g.Set_Col(0);
  g.Set_Row_Height(-1, 300);
  g.Set_Redraw(true);
  // Scrolls to the end, where entry goes on: with 30 rows and 12 visible, the top row becomes 18.
  if (g.Rows() > GridVisibleRows && GridVisibleRows > 0) g.Set_Top_Row(g.Rows() - GridVisibleRows);
  GridDataChanged = 0;
}

// Flag 1 computes and saves; any other value only recomputes. A grid with nothing but its heading
// is left alone.
void frmOudanMain::Calc_Suijyun_Syubo(int flag) {
  if (grid_->Rows() < 2) return;
  Text_Grid t = Grid_Texts();
  grid_->Set_Redraw(false);
  if (flag == 1) {
    // A completed save clears the mark for unsaved rows, and a failed write is kept in
    // write_failed_ for done(). When the outcome reports neither, GridDataChanged stays as it was.
    const auto outcome = Run_Level_Book_Save(
        t, {Text("TxtDLvBm1"), Text("TxtDLvBm2"), Text("TxtDLvBmRname"), WorkMode}, GenbaFolder,
        Clock().Now().date());
    if (outcome.saved) GridDataChanged = 0;
    write_failed_ = outcome.write_failed;
  } else {
    Calc_Level_Book(t, Text("TxtDLvBm1"), Text("TxtDLvBm2"), false);
  }
  Put_Grid_Texts(t);
  grid_->Set_Row(grid_->Rows() - 1);
  grid_->Set_Col(0);
  grid_->Set_Col(3);
  grid_->Set_Row_Height(-1, 300);
  grid_->Set_Redraw(true);
  Pump_Events();
}

// The request's end gives the level keys back (Check_Ts_Timeout).
void frmOudanMain::Timer1_Timer() { Check_Ts_Timeout(*this); }

frmOudanMain::~frmOudanMain() {
  // The timer stops first so that it cannot fire while the port is being closed. InstrumentOnline
  // is cleared only if this form's own port was open.
  timer_.stop();
  if (comm_.PortOpen()) {
    comm_.Set_PortOpen(false);
    InstrumentOnline = 0;
  }
}

// The step is noted before asking because Take_Level_Reading uses it to choose between the BS and
// FS boxes. A request that could not be made returns with its button still enabled.
void frmOudanMain::Request_Level_Reading(int step) {
  level_step_ = step;
  if (!Ask_Level_Reading(*this, step == 3 ? Asked_Request::Level_Backsight : Asked_Request::Level_Foresight, 100))
    return;
  GridDataChanged = 1;
  brolvex::Control<QPushButton>(this, QLatin1String(step == 3 ? "CmdDLVBs" : "CmdDLVFs"))->setEnabled(false);
}

void frmOudanMain::Take_Level_Reading(const QByteArray& received) {
  Host_Level_Port port(*this);
  Double distance = 0, reading = 0;
  // A result of 0 means there is no reading to book: the buttons stay as they are and the
  // measuring notice remains.
  if (Parse_Level_Reply(port, received, distance, reading) == 0) return;
  for (const char* b : {"CmdDLVBs", "CmdDLVFs"}) brolvex::Control<QPushButton>(this, QLatin1String(b))->setEnabled(true);
  LevelDistance = distance;
  if (level_step_ == 3) {
    // The reading goes through the text box, so it meets the same checks as any other entry: 1.5
    // is put in as 1.500. If the name or memo is refused, it stays in the box.
    Set_Text("TxtDLvBS", Format_Decimals(reading, 3));
    Reading_Enter(LevelColBs);
    // After a backsight the step moves to foresight, so a further reading that arrives without a
    // new request is booked as FS.
    level_step_ = 4;
  } else {
    Set_Text("TxtDLvFS", Format_Decimals(reading, 3));
    Reading_Enter(LevelColFs);
  }
  brolvex::Control<QWidget>(this, QStringLiteral("LblMax"))->hide();
}

namespace {

// What is wrong with a reading entered in the box named `box` (BS or FS), with
// the point name and memo it is booked with; empty when it can be booked.
QString Level_Entry_Fault(const QString& box, const QString& reading, const QString& name, const QString& memo) {
  // The checks stop at the first fault. If both the name and the memo hold a comma, the message
  // names only 測点.
  if (!Parse_Single(Trim_Blanks(reading)))
    return box + QStringLiteral("の読み「") + Trim_Blanks(reading) + QStringLiteral("」は数値ではありません。");
  if (Breaks_Record(name)) return Breaks_Record_Message(QStringLiteral("測点"));
  if (Breaks_Record(memo)) return Breaks_Record_Message(QStringLiteral("摘要"));
  return QString();
}

}  // namespace

// The heading and rows outside the grid are refused. Writing the text a cell already holds does
// not mark the data as changed, so Enter on an untouched memo causes no question at closing.
void frmOudanMain::Enter_Cell(Flex_Grid* g, int row, int col, const QString& text) {
  if (row < 1 || row >= g->Rows()) return;
  if (g->Text_Matrix(row, col) != text) GridDataChanged = 1;
  g->Set_Text_Matrix(row, col, text);
}

void frmOudanMain::Reading_Enter(int column) {
  const char* box = column == LevelColBs ? "TxtDLvBS" : "TxtDLvFS";
  if (Trim_Blanks(Text(box)).isEmpty()) return;
  QLabel* refused = brolvex::Control<QLabel>(this, QStringLiteral("LblDLvError"));
  const QString fault = Level_Entry_Fault(column == LevelColBs ? QStringLiteral("BS") : QStringLiteral("FS"), Text(box),
                                          Text("TxtDLvName"), Text("cmbDLvMemo"));
  // Set even when there is no fault, which wipes the message of an earlier refusal. A refused
  // reading returns below with its text still in the box, ready to be corrected.
  refused->setText(fault);
  if (!fault.isEmpty()) {
    PlayBeep(2);
    return;
  }
  Write_Level_Row(this, column);
  Set_Text(box, QString());
  Calc_Suijyun_Syubo(0);
  Oudan_Enter_Next(column == LevelColBs ? 19 : 20);
}

void frmOudanMain::Delete_Level_Row() {
  Flex_Grid& g = *grid_;
  const int r = g.Row();
  // Row 1, the starting benchmark, keeps its place: only its selected cell empties.
  if (r == 1) {
    if (g.Col() > 0) g.Set_Text_Matrix(1, g.Col(), QString());
    GridDataChanged = 1;
    return;
  }
  // The last row is the open one and cannot be deleted.
  if (r < 2 || r >= g.Rows() - 1) return;
  g.Set_Redraw(false);
  // The rows below move up by one and the surplus last row is cut off. With six rows and row 3
  // selected, row 4 goes to 3 and 5 to 4, then five rows remain and the open row is again the
  // last.
  for (int i = r; i < g.Rows() - 1; ++i)
    for (int c = 1; c < LevelCols; ++c) g.Set_Text_Matrix(i, c, g.Text_Matrix(i + 1, c));
  g.Set_Rows(g.Rows() - 1);
  GridDataChanged = 1;
  Calc_Suijyun_Syubo(0);
}

void frmOudanMain::keyPressEvent(QKeyEvent* event) {
  // The function keys press their buttons while these are shown and enabled.
  struct Key_Button { int key; const char* button; };
  static const Key_Button keys[] = {{Qt::Key_F1, "cmdZoom"}, {Qt::Key_F2, "cmdZentai"}, {Qt::Key_F4, "cmDout"},
                                    {Qt::Key_F5, "cmdF5"},   {Qt::Key_F6, "cmdF6"},     {Qt::Key_F7, "cmdF7"},
                                    {Qt::Key_F8, "CmdF8"},   {Qt::Key_F9, "CmdF9"},     {Qt::Key_F12, "cmdSave"}};
  for (const Key_Button& k : keys) {
    if (event->key() != k.key) continue;
    QPushButton* b = Button(k.button);
    // The key is used up even when its button is disabled or hidden, so the base class sees only
    // keys outside the table.
    if (b->isEnabled() && b->isVisibleTo(this)) b->click();
    return;
  }
  Form_Dialog::keyPressEvent(event);
}

// Every way out (the close box, ｷｬﾝｾﾙ, 終了) ends here.
void frmOudanMain::done(int result) {
  // Any request is given up before the question below, because timer and port events go on while a
  // message box is open.
  TsRequestState = 0;
  if (GridDataChanged == 1) {
    if (Ask_Message(QStringLiteral("データを保存しますか。"), MsgYesNo) == AnsYes) {
      // Reset first, since an earlier save with the form open may have left it set, and that would
      // hold the form open after a good save.
      write_failed_ = false;
      if (sections_) Save_Oudan_File();
      else Calc_Suijyun_Syubo(1);
      // The form closes whatever the user answered to the save's own
      // questions; only files that could not be written keep it open with
      // its rows, after the failure was reported.
      if (write_failed_) return;
    }
  }
  // Reached after a yes as well as a no. The mark is shared by the whole program, so it must not
  // outlive the rows it speaks of.
  GridDataChanged = 0;
  KeypadShown = 0;
  if (Main_Screen* screen = Current_Main_Screen()) {
    screen->Plan().Redraw_Plan();
    WheelForm = screen->Form();
  }
  Form_Dialog::done(result);
}

void Show_frmOudanMain(QWidget* parent) {
  frmOudanMain form(parent);
  OpenForm = &form;
  Run_Modal(form);
  // Cleared before the local form is destroyed, so that Open_Oudan_Form does not hand out a
  // dangling pointer.
  OpenForm = nullptr;
}

}  // namespace brolvex
