// The cross-section side of frmOudanMain (mode 55): the profile picture's
// widget, the section controls (header, measuring and pole panels, input
// boxes), their Enter chain, the form's layout per method and the section
// header with its list.
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPaintEvent>
#include <cmath>

#include "core/Files.h"
#include "core/Genba.h"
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
#include "instruments/Level_Models.h"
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

// Runs `on_focus` whenever the box takes the focus.
class Focus_Follower final : public QObject {
 public:
  // The box is the parent object, so the follower is deleted together with it and needs no owner
  // of its own.
  Focus_Follower(QWidget* box, std::function<void()> on_focus) : QObject(box), on_focus_(std::move(on_focus)) {
    box->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) on_focus_();
    // False lets the box handle the event as usual; true would swallow it.
    return false;
  }

 private:
  std::function<void()> on_focus_;
};

}  // namespace

// ---------------------------------------------------------------- picture

Profile_Picture::Profile_Picture(QWidget* parent, const QString& name) : QWidget(parent) {
  setObjectName(name);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

void Profile_Picture::Clear() {
  // At least 1 by 1 pixel, because a QImage with a zero side is null and cannot be drawn on.
  image_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  image_.fill(Qt::white);
}

void Profile_Picture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  // Before the first Clear the image is null, and only the white ground is painted.
  if (!image_.isNull()) painter.drawImage(0, 0, image_);
}

// ---------------------------------------------------------------- controls

void frmOudanMain::Build_Section_Controls(QWidget* client) {
  // The section header.
  QGroupBox* head = Add_Frame(client, QStringLiteral("Frame12"), QString(), 60, 0, 11800, 1300);
  Add_Label(head, QStringLiteral("Label1"), QStringLiteral("測点"), 60, 180, 500, 300);
  QComboBox* name = Add_Combo(head, QStringLiteral("cmBName"), 560, 120, 1800, 400);
  name->setEditable(true);
  struct Box { const char* label_name; const char* label; const char* box; int left; int top; };
  const Box header_boxes[] = {{"Label2", "追加", "txtTuika", 2500, 120},  {"Label3", "杭高", "txtKuitaka", 4500, 120},
                              {"Label5", "地盤", "txtJiban", 6500, 120},  {"Label6", "逃げ", "txtLnige", 2500, 700},
                              {"Label9", "杭高", "txtLbm", 4500, 700}};
  // The box stands 520 to the right of its label, and the label 60 lower than the box. For
  // txtTuika that gives the label at 2500, 180 and the box at 3020, 120.
  for (const Box& b : header_boxes) {
    Add_Label(head, QLatin1String(b.label_name), QString::fromUtf8(b.label), b.left, b.top + 60, 500, 300);
    Add_Text(head, QLatin1String(b.box), 0, b.left + 520, b.top, 1300, 400);
  }
  // Each set of options is given its own frame, because radio buttons exclude one another within
  // one parent. Without the frames, choosing a side would clear the method.
  QGroupBox* escape = Add_Frame(head, QStringLiteral("Frame5"), QStringLiteral("逃げ"), 60, 580, 2300, 640);
  Add_Option(escape, QStringLiteral("Option6"), QStringLiteral("左"), 100, 260, 650, 300);
  Add_Option(escape, QStringLiteral("Option7"), QStringLiteral("右"), 800, 260, 650, 300);
  Add_Option(escape, QStringLiteral("Option8"), QStringLiteral("無し"), 1500, 260, 750, 300)->setChecked(true);
  Add_Button(head, QStringLiteral("cmdList"), QStringLiteral("リスト"), 8500, 120, 1500, 460);
  Add_Button(head, QStringLiteral("cmdSetei"), QStringLiteral("設定"), 10100, 120, 1500, 460);
  Add_Button(head, QStringLiteral("cmdOK"), QStringLiteral("ＯＫ"), 8500, 700, 1500, 460);
  Add_Button(head, QStringLiteral("Cmdcancel"), QStringLiteral("ｷｬﾝｾﾙ"), 10100, 700, 1500, 460);
  head->hide();

  // The measuring panel.
  QGroupBox* measure = Add_Frame(client, QStringLiteral("Frame4"), QString(), 60, 0, 11800, 1300);
  QGroupBox* direction = Add_Frame(measure, QStringLiteral("Frame1"), QString(), 60, 60, 1500, 560);
  Add_Option(direction, QStringLiteral("Option1"), QStringLiteral("左"), 80, 160, 650, 300)->setChecked(true);
  Add_Option(direction, QStringLiteral("Option2"), QStringLiteral("右"), 760, 160, 650, 300);
  QGroupBox* method = Add_Frame(measure, QStringLiteral("Frame2"), QString(), 60, 660, 2400, 560);
  // Checked here before the toggled signal is connected further down, so building the form does
  // not run Method_Option_Click.
  Add_Option(method, QStringLiteral("Option4"), QStringLiteral("TS"), 80, 160, 650, 300)->setChecked(true);
  Add_Option(method, QStringLiteral("Option5"), QStringLiteral("対"), 760, 160, 650, 300);
  Add_Option(method, QStringLiteral("Option3"), QStringLiteral("ﾚﾍﾞﾙ"), 1440, 160, 900, 300);
  Add_Label(measure, QStringLiteral("Label7"), QStringLiteral("IH"), 2600, 180, 400, 300);
  Add_Text(measure, QStringLiteral("txtIH"), 0, 3000, 120, 1000, 400);
  Add_Label(measure, QStringLiteral("Label8"), QStringLiteral("FH"), 2600, 780, 400, 300);
  Add_Text(measure, QStringLiteral("txtFH"), 0, 3000, 720, 1000, 400);
  // Label4, txtLvlKyori and Check1 start hidden because they belong to the level;
  // Set_Method_Labels shows them for method 3 and hides CobTSSet instead.
  Add_Label(measure, QStringLiteral("Label4"), QStringLiteral("距離"), 4150, 780, 500, 300)->hide();
  Add_Text(measure, QStringLiteral("txtLvlKyori"), 0, 4650, 720, 1000, 400)->hide();
  Add_Label(measure, QStringLiteral("Label10"), QStringLiteral("メモ"), 4150, 180, 500, 300);
  QComboBox* memo = Add_Combo(measure, QStringLiteral("cmbOudanMemo"), 4650, 120, 2000, 400);
  memo->setEditable(true);
  Add_Label(measure, QStringLiteral("Label11"), QStringLiteral("測点"), 6800, 180, 500, 300);
  Add_Text(measure, QStringLiteral("txtOudanTen"), 0, 7300, 120, 1200, 400);
  Add_Check(measure, QStringLiteral("Check1"), QStringLiteral("距離"), 5800, 780, 900, 300)->hide();
  Add_Combo(measure, QStringLiteral("CobTSSet"), 6800, 720, 2200, 400);
  Add_Label(measure, QStringLiteral("lblkyori"), QString(), 8700, 180, 1200, 300);
  measure->hide();

  // The pole panel.
  QGroupBox* pole = Add_Frame(client, QStringLiteral("Frame3"), QStringLiteral("ポール横断"), 0, 0, 6000, 1300);
  Add_Label(pole, QStringLiteral("Label12"), QStringLiteral("距離差："), 100, 380, 1000, 300);
  Add_Text(pole, QStringLiteral("txtPolS"), 0, 1100, 320, 1200, 400);
  Add_Label(pole, QStringLiteral("Label13"), QStringLiteral("高低差："), 100, 860, 1000, 300);
  Add_Text(pole, QStringLiteral("txtPolDh"), 0, 1100, 800, 1200, 400);
  Add_Button(pole, QStringLiteral("cmdPolOK"), QStringLiteral("ＯＫ"), 2600, 560, 1200, 480);
  pole->hide();

  QListWidget* list = Add_List(client, QStringLiteral("List1"), 60, 780, 3000, 3000);
  list->hide();
  QLineEdit* edit = Add_Text(client, QStringLiteral("edittxt"), 0, 0, 0, 1000, 300);
  edit->hide();
  // The keypads' grids are created before Wire_Keypads is called. That call is given the addresses
  // of the press variables, which the floating buttons below use too, so they have to be members
  // rather than locals.
  for (const char* g : {"GridKeyNum", "GridKeyStr"}) (new Flex_Grid(client, QLatin1String(g)))->hide();
  Wire_Keypads(this, {&press_state_, &press_x_, &press_y_});
  for (const auto& [name_, caption] : {std::pair{"LSokutei", "ＢＳ 測定"}, std::pair{"LTouroku", "ＦＳ 測定"}}) {
    QLabel* b = Add_Label(client, QLatin1String(name_), QString::fromUtf8(caption), 9000, 6000, 1500, 700);
    b->setAlignment(Qt::AlignCenter);
    b->setAutoFillBackground(true);
    b->hide();
    const bool measure = std::string_view(name_) == "LSokutei";
    const char* panel_button = measure ? "CmdDLVBs" : "CmdDLVFs";
    // A press runs the panel's measure button; a drag moves the button to a
    // place kept in the settings, and does not press it.
    Mouse_Handlers h;
    // The press goes through states: 1 when the button goes down, 2 once the pointer moves, 0 when
    // it ends. Clearing dropped_ here keeps an earlier drag from swallowing this press.
    h.down = [this](int, int, int x, int y) {
      press_state_ = 1;
      press_x_ = Single(x);
      press_y_ = Single(y);
      dropped_ = false;
    };
    h.move = [this](int, int, int, int) {
      if (press_state_ == 1) press_state_ = 2;
    };
    h.up = [this, b, measure](int, int, int x, int y) {
      // Only a drag is handled here; a plain press is still in state 1 and is left to the click
      // handler.
      if (press_state_ != 2) return;
      press_state_ = 0;
      dropped_ = true;
      // The new place is the old one plus the way from press to release. A press at x = 150 and a
      // release at x = 450 give 300 twips, which are turned into pixels and added to b->x().
      const Single left = Single(Twips_To_Pixels(int(x - press_x_)) + b->x());
      const Single top = Single(Twips_To_Pixels(int(y - press_y_)) + b->y());
      (measure ? SubMeasureButtonLeft : SubRegisterButtonLeft) = left;
      (measure ? SubMeasureButtonTop : SubRegisterButtonTop) = top;
      b->move(int(left), int(top));
    };
    h.click = [this, panel_button] {
      press_state_ = 0;
      // std::exchange reads the mark and clears it in one step: the click that ends a drag does
      // nothing, and the next one works again.
      if (std::exchange(dropped_, false)) return;
      // The panel's own button is clicked, so both ways of measuring run the same code. When it is
      // disabled, the message tells a level that was not chosen from a reading in progress.
      if (Button(panel_button)->isEnabled()) Button(panel_button)->click();
      else Tell_Refusal(!Level_Model_Chosen(LevelModel) ? QStringLiteral("レベルの機種が設定されていません。")
                                        : QStringLiteral("測定中です。読み取りが終わるまでお待ちください。"));
    };
    Install_Mouse_Events(b, h);
  }

  // The activated signal comes from a choice by the user, not from setCurrentIndex. That is why
  // Fill_Section_List has to call cmBName_Click itself.
  connect(name, qOverload<int>(&QComboBox::activated), this, [this] { cmBName_Click(); });
  connect(Button("cmdOK"), &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(Button("cmdList"), &QPushButton::clicked, this, [this] { cmdList_Click(); });
  connect(Button("cmdSetei"), &QPushButton::clicked, this, [this] { Show_frmKansoku(this); });
  connect(Button("Cmdcancel"), &QPushButton::clicked, this, [this] { close(); });
  connect(Button("cmdPolOK"), &QPushButton::clicked, this, [this] { cmdPolOK_Click(); });
  // The chosen memo goes into the selected row of the current side, and the selection then returns
  // to the last row. The resets to the first entry after a shot use setCurrentIndex, which does
  // not raise this signal, so they write no cell.
  connect(memo, qOverload<int>(&QComboBox::activated), this, [this, memo] {
    Flex_Grid* g = Side_Grid(current_side_);
    Enter_Cell(g, g->Row(), OudanColMemo, memo->currentText());
    g->Set_Row(g->Rows() - 1);
  });
  const std::pair<const char*, int> methods[] = {{"Option4", 1}, {"Option5", 2}, {"Option3", 3}};
  for (const auto& [option, m] : methods) {
    connect(brolvex::Control<QRadioButton>(this, QLatin1String(option)), &QRadioButton::toggled, this,
            [this, m = m](bool on) {
              // The signal is raised both by the option that goes off and by the one that goes on,
              // and only the second counts. It is also raised when code changes the option, which
              // is what the flags in Allow_Method_Change are for.
              if (on) Method_Option_Click(m);
            });
  }
  connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem* item) {
    press_state_ = 0;
    const QString t = item->text();
    // The separator is the one List_disp_Suijyun puts between name and height, 6 characters long.
    // In \"BM1   H= 12.345\" it starts at p = 3, so left(3) gives \"BM1\" and mid(9) gives
    // \"12.345\". The two places must be changed together.
    const int p = int(t.indexOf(QLatin1String("   H= ")));
    switch (PickListTarget) {
      case 1:
        if (p >= 0) {
          Set_Text("TxtDLvBm1", t.mid(p + 6));
          Set_Text("TxtDLvName", t.left(p));
        }
        // After a pick the form goes on as if Enter had been pressed in the box, so a picked value
        // and a typed one follow the same path.
        focus_field_ = 15;
        SetEnterOudan();
        break;
      case 2:
        if (p >= 0) Set_Text("TxtDLvBm2", t.mid(p + 6));
        focus_field_ = 16;
        SetEnterOudan();
        break;
      case 3:
        // For target 3 the entries are bare names without a height, so the whole text is taken.
        Set_Text("TxtDLvName", t);
        focus_field_ = 17;
        SetEnterOudan();
        break;
      default: break;
    }
    PickListTarget = 0;
    list->hide();
  });
  for (const auto& [label, target] : {std::pair{"Label23", 1}, std::pair{"Label20", 2}, std::pair{"Label21", 3}}) {
    On_Click(brolvex::Control<QWidget>(this, QLatin1String(label)), [this, target = target] {
      if (PointCount < 1) {
        Tell_Refusal(QStringLiteral("点が登録されていません。"));
        return;
      }
      // The target is set before the list is filled, because it decides which points are listed
      // and where the list stands.
      PickListTarget = Byte(target);
      List_disp_Suijyun();
    });
  }
  for (Flex_Grid* g : {grid_, grid2_})
    connect(g, &Flex_Grid::Mouse_Up, this, [this, g](int button, int, int, int) { Grid_Mouse_Up(g, button); });
}

void frmOudanMain::List_disp_Suijyun() {
  Hide_Keypads(this);
  press_state_ = 0;
  KeypadShown = 0;
  QListWidget* list = brolvex::Control<QListWidget>(this, QStringLiteral("List1"));
  list->clear();
  list->raise();
  for (Long i = 1; i <= PointCount; ++i) {
    if (PointKind[i] == 99) continue;
    // A height of 0 counts as missing, just as -9999 does.
    const bool has_height = PointH[i] != 0 && PointH[i] != -9999;
    // Target 3 offers the points without a height, and targets 1 and 2 those that have one. A
    // point at 12.345 is thus offered for the benchmarks but not for the name box.
    if (PickListTarget == 3) {
      if (!has_height) list->addItem(PointName[i]);
    } else if (has_height) {
      list->addItem(PointName[i] + QStringLiteral("   H= ") + F3(PointH[i]));
    }
  }
  switch (PickListTarget) {
    case 1: list->move(4, 32); break;
    case 2: list->move(120, 32); break;
    case 3: list->move(4, 52); break;
    default: break;
  }
  list->show();
}

// The boxes: their key classes, keypads and Enter actions.
void frmOudanMain::Wire_Boxes() {
  // The field number is the key shared by SetEnterOudan, Oudan_Enter_Next and the keypad; a new
  // box needs the same number in all of them.
  struct Box_Row { const char* name; int field; int key_class; bool numeric; };
  static const Box_Row rows[] = {
      {"txtTuika", 2, KeyNumber, true},     {"txtKuitaka", 3, KeyNumber, true}, {"txtJiban", 4, KeyNumber, true},
      {"txtLnige", 5, KeyDecimal, true},    {"txtLbm", 6, KeyNumber, true},     {"txtIH", 9, KeyNumber, true},
      {"txtFH", 10, KeyNumber, true},       {"txtOudanTen", 11, KeyNumber, false},
      {"txtPolS", 12, KeyNumber, true},     {"txtPolDh", 13, KeyNumber, true},
      {"txtLvlKyori", 14, KeyNumber, true}, {"TxtDLvBm1", 15, KeyNumber, true}, {"TxtDLvBm2", 16, KeyNumber, true},
      {"TxtDLvName", 17, KeyAny, false},    {"TxtDLvBmRname", 18, KeyAny, false},
      {"TxtDLvBS", 19, KeyNumber, true},    {"TxtDLvFS", 20, KeyNumber, true},  {"TxtDLvD", 21, KeyNumber, true},
  };
  for (const Box_Row& r : rows) {
    QLineEdit* box = brolvex::Control<QLineEdit>(this, QLatin1String(r.name));
    const int field = r.field;
    // The number is captured by value, because the handler runs long after this loop has ended.
    auto enter = [this, field] {
      focus_field_ = field;
      SetEnterOudan();
    };
    Install_Key_Filter(box, r.key_class, enter);
    connect(box, &QLineEdit::returnPressed, this, enter);
    Keypad_Box(box, field, r.numeric);
  }
  // The cell editor takes any text in the text columns, else numbers and blanks.
  QLineEdit* edit = brolvex::Control<QLineEdit>(this, QStringLiteral("edittxt"));
  auto edit_enter = [this] {
    focus_field_ = 22;
    SetEnterOudan();
  };
  // The key class is passed as a function, not a value: one box serves all the cells, so the class
  // has to be asked for the column being edited at that moment.
  Install_Key_Filter(
      edit, [this] { return Is_Text_Column(edit_col_) ? int(KeyAny) : int(KeyNumber); }, edit_enter);
  connect(edit, &QLineEdit::returnPressed, this, edit_enter);
  QComboBox* name = brolvex::Control<QComboBox>(this, QStringLiteral("cmBName"));
  // The name is a combo box rather than a line edit, so its Enter is wired apart from the table,
  // as field 1.
  On_Enter_Key(name, [this] { Oudan_Enter_Next(1); });
}

void frmOudanMain::Keypad_Box(QWidget* box, int field, bool numeric) {
  // Target and field are set before the pad is shown, so the pad's Enter goes to this box. Pad 1
  // is for numbers, 0 for text.
  auto show = [this, box, field, numeric] {
    KeypadTarget = box;
    focus_field_ = field;
    Show_Keypad(this, numeric ? 1 : 0);
  };
  // A pad that is up follows the focus.
  new Focus_Follower(box, [show] {
    // Focus alone opens no pad; it only moves one that is already up to the newly focused box.
    if (KeypadShown != 0) show();
  });
  // The levelling boxes and the point name call the pad up on a double click.
  const bool on_double = field == 11 || field >= 15;
  if (on_double) On_Double_Click(box, show);
  // The point name box has just the double click, so a single click is left for placing the
  // cursor.
  if (field == 11) return;
  On_Click(box, [this, box, field, show, on_double] {
    // A click into one of these boxes means the user will type, so an open pick list is put away.
    // The name box then stops here, and its pad comes up on a double click only.
    if (field == 15 || field == 16 || field == 17) {
      if (QWidget* list = brolvex::Control<QWidget>(this, QStringLiteral("List1")); list->isVisible()) {
        list->hide();
        PickListTarget = 0;
      }
      if (field == 17) return;
    }
    (void)box;
    (void)on_double;
    show();
  });
}

// ---------------------------------------------------------------- Enter

void frmOudanMain::SetEnterOudan() {
  const auto number_of = [this](const char* box) { return Parse_Double(Text(box)); };
  Flex_Grid* side = Side_Grid(current_side_);
  switch (focus_field_) {
    // These fields have nothing to record and go straight to the chain. Fields 11 and 13 have no
    // entry there, so Enter in them moves nothing.
    case 2: case 3: case 4: case 5: case 6: case 11: case 12: case 13:
      Oudan_Enter_Next(focus_field_);
      break;
    case 9: {
      const Double ih = number_of("txtIH");
      Set_Text("txtIH", F3(ih));
      // For the total-station methods the height is a setting: it is kept in KeptIH, from which
      // Set_Method_Labels and cmdOK_Click fill the box again.
      if (measure_method_ != 3) {
        KeptIH = ih;
        Focus("txtFH");
        break;
      }
      // A typed backsight is read as F6 reads one.
      shot_kind_ = 4;
      level_step_ = 1;
      side->Set_Text_Matrix(side->Row(), OudanColIh, F3(ih));
      Apply_Section_Level_Reading(0, ih);
      Oudan_Enter_Next(9);
      // Emptied last, because Oudan_Enter_Next(9) rewrites the box with 3 decimals and would put a
      // number back into a box cleared earlier.
      Set_Text("txtIH", QString());
      break;
    }
    case 10: {
      const Double fh = number_of("txtFH");
      const Double distance = number_of("txtLvlKyori");
      Set_Text("txtFH", F3(fh));
      // As with IH, the total-station methods just keep the value; no row is made and the focus
      // stays.
      if (measure_method_ != 3) {
        KeptFH = fh;
        break;
      }
      // A typed foresight counts as a point: step 2 and kind 1, the pair F5 sets for the level. A
      // turning point is not entered this way.
      level_step_ = 2;
      shot_kind_ = 1;
      side->Set_Text_Matrix(side->Row(), OudanColFh, F3(fh));
      Apply_Section_Level_Reading(distance, fh);
      Oudan_Enter_Next(10);
      Set_Text("txtFH", QString());
      break;
    }
    case 14:
      // The typed distance goes into the slope column of the selected row, and the focus moves on
      // to the foresight.
      Enter_Cell(side, side->Row(), OudanColSlope, F3(number_of("txtLvlKyori")));
      Oudan_Enter_Next(14);
      break;
    case 15: case 16: case 18:
      Oudan_Enter_Next(focus_field_);
      break;
    case 17: {
      const int r = grid_->Row_Sel();
      Enter_Cell(grid_, r, 1, Text("TxtDLvName"));
      // The last row is the one being entered, and there a name that reads as a chainage also
      // fills the distance box. A result below -9000 means it did not read as one, and the box is
      // emptied. After correcting an earlier row, the name box goes back to the prefix, except in
      // ModeSuijyun.
      if (r == grid_->Rows() - 1 && grid_->Rows() > 1) {
        const Double d = Parse_Break_Chainage(Text("TxtDLvName"));
        Set_Text("TxtDLvD", d >= -9000 ? Format_Decimals(d, 2) : QString());
      } else if (WorkMode != ModeSuijyun) {
        Set_Text("TxtDLvName", StationPrefix);
      }
      // Two rows mean the headings and one row, so entry starts with a backsight. From then on the
      // chain leads to the foresight.
      if (grid_->Rows() == 2) Focus("TxtDLvBS");
      else Oudan_Enter_Next(17);
      break;
    }
    case 19: Reading_Enter(LevelColBs); break;
    case 20: Reading_Enter(LevelColFs); break;
    case 21: {
      const int r = grid_->Row_Sel();
      const QString t = Text("TxtDLvD");
      // A blank distance leaves the cell blank; otherwise it is written with 2 decimals, \"12.5\"
      // as \"12.50\".
      Enter_Cell(grid_, r, LevelColDistance, Trimmed(t).isEmpty() ? QString() : Format_Decimals(Parse_Double(t), 2));
      if (r == grid_->Rows() - 1 && grid_->Rows() > 1) {
        const QString name = Trimmed(Text("TxtDLvName"));
        // The name is made from the distance only when the box is blank or holds just the prefix,
        // so a name the user typed is not overwritten.
        if (name.isEmpty() || name == Trimmed(StationPrefix)) {
          Double d = Parse_Double(t);
          const QString chainage = Format_Chainage_Text(d);
          Set_Text("TxtDLvName", chainage);
          Enter_Cell(grid_, r, 1, chainage);
        }
      } else if (WorkMode != ModeSuijyun) {
        Set_Text("TxtDLvD", QString());
      }
      Oudan_Enter_Next(17);
      break;
    }
    case 22: Write_Back_Cell(); break;
    default: break;
  }
}

// Moves the focus to the box that follows `field` and tidies the one being left. A field without
// an entry does nothing.
void frmOudanMain::Oudan_Enter_Next(int field) {
  // field, box to tidy to 3 decimals (section mode only), box to focus next.
  struct Chain { int field; const char* tidy; const char* next; bool sections_only; };
  static const Chain chain[] = {
      {1, nullptr, "txtTuika", true},          {2, "txtTuika", "txtKuitaka", true},
      {3, "txtKuitaka", "txtJiban", true},     {4, "txtJiban", "txtLnige", true},
      {5, "txtLnige", "txtLbm", true},         {6, "txtLbm", nullptr, true},
      {9, "txtIH", "txtFH", true},             {10, "txtFH", "txtOudanTen", true},
      {12, nullptr, "txtPolDh", true},         {14, nullptr, "txtFH", true},
      {15, nullptr, "TxtDLvBm2", false},       {16, nullptr, "TxtDLvName", false},
      {17, nullptr, "TxtDLvFS", false},        {18, nullptr, "TxtDLvBS", false},
      {19, nullptr, "TxtDLvFS", false},
  };
  // Field 20 is handled apart from the table because its next box depends on the mode.
  if (field == 20) {
    Focus(WorkMode == ModeSuijyun ? "TxtDLvFS" : "TxtDLvName");
    return;
  }
  for (const Chain& c : chain) {
    if (c.field != field) continue;
    if (c.sections_only && WorkMode != ModeOudan) return;
    // The value is parsed and written back, so \"12.3\" becomes \"12.300\" before the focus moves
    // on. Field 6 ends the header: it is tidied, but no box follows.
    if (c.tidy) Set_Text(c.tidy, F3(Parse_Double(Text(c.tidy))));
    if (c.next) Focus(c.next);
    return;
  }
}

// ---------------------------------------------------------------- layout

void frmOudanMain::Layout_Section_Form() {
  current_side_ = 0;
  measure_method_ = 1;
  QWidget* measure = brolvex::Control<QWidget>(this, QStringLiteral("Frame4"));
  measure->move(4, 0);
  measure->hide();
  QWidget* keys = brolvex::Control<QWidget>(this, QStringLiteral("Frame10"));
  // The keys are placed directly under the measuring panel, so the panel has to be moved first.
  keys->move(0, measure->y() + measure->height());
  keys->hide();
  brolvex::Control<QWidget>(this, QStringLiteral("Frame6"))->hide();
  brolvex::Control<QWidget>(this, QStringLiteral("Frame12"))->show();
  brolvex::Control<QComboBox>(this, QStringLiteral("cmbOudanMemo"))->clear();
  struct Caption { const char* key; const char* text; bool on; };
  static const Caption captions[] = {
      {"cmdZoom", "新規(F1)", true},  {"cmdZentai", " ﾘｽﾄ (F2)", true}, {"cmdIn", "ｸﾞﾗ(F3)", true},
      {"cmDout", "左(F4)", true},     {"cmdF5", "測定(F5)", false},     {"cmdF6", "BS(F6)", true},
      {"cmdF7", "TP(F7)", true},      {"CmdF8", " ﾎﾟｰﾙ (F8)", false},  {"CmdF9", "削除(F9)", false},
      {"cmdF10", "編集(F10)", true},  {"CmdF11", "(F11)", false},       {"cmdSave", "保存(F12)", true}};
  // Gives the shared function keys their section captions and first states. F5, F8 and F9 start
  // disabled, and F1_Click turns F5, F7, F8 and F9 off when it returns to the header.
  for (const Caption& c : captions) {
    Button(c.key)->setText(QString::fromUtf8(c.text));
    Button(c.key)->setEnabled(c.on);
  }
  Set_Back_Color(Button("cmDout"), 0x80FFFF);
  // This also picks the first entry and fills the header boxes from it, so it runs after the
  // panels have been put in place.
  Fill_Section_List();
  Setup_Side_Grid(0);
  Site_Make_Folder(GenbaFolder, QStringLiteral("横断"));
  setWindowTitle(QStringLiteral("横断測量"));
  Set_Method_Labels(1);
}

void frmOudanMain::Set_Method_Labels(int method) {
  // An unknown method changes nothing, so the labels stay as they were.
  if (method < 1 || method > 3) return;
  const bool level = method == 3;
  brolvex::Control<QWidget>(this, QStringLiteral("Label4"))->setVisible(level);
  brolvex::Control<QWidget>(this, QStringLiteral("txtLvlKyori"))->setVisible(level);
  Set_Text("Label7", level ? QStringLiteral("BS") : QStringLiteral("IH"));
  Set_Text("Label8", level ? QStringLiteral("FS") : QStringLiteral("FH"));
  Button("cmdF5")->setText(level ? QStringLiteral("FS(F5)") : QStringLiteral("測定(F5)"));
  // The level uses these boxes for single readings, so they start empty; the other methods get
  // their kept heights back.
  Set_Text("txtIH", level ? QString() : F3(KeptIH));
  Set_Text("txtFH", level ? QString() : F3(KeptFH));
  brolvex::Control<QWidget>(this, QStringLiteral("Check1"))->setVisible(level);
  brolvex::Control<QWidget>(this, QStringLiteral("CobTSSet"))->setVisible(!level);
}

bool frmOudanMain::Allow_Method_Change() {
  // A change made by code passes without the check of the rows. The flag is used up here, so it
  // covers one change only.
  if (option_set_by_code_) {
    option_set_by_code_ = false;
    return true;
  }
  // Putting the old option back raises toggled again and leads here a second time. Returning false
  // keeps Method_Option_Click from treating that as a new choice.
  if (option_reverting_) return false;
  option_reverting_ = true;
  const Flex_Grid* g = Side_Grid(current_side_);
  bool yes = true;
  if (g->Rows() > 2) {
    // The last row is still open, so the one before it is the last recorded. With 4 rows the
    // headings are row 0 and the kind is read from row 2; the method may change only if it is TP
    // or TB. With 2 rows, row 1 must have no kind yet, and a grid with headings only allows the
    // change.
    const QString kind = Trimmed(g->Text_Matrix(g->Rows() - 2, OudanColKind));
    yes = kind == QLatin1String("TP") || kind == QLatin1String("TB");
  } else if (g->Rows() == 2) {
    yes = Trimmed(g->Text_Matrix(1, OudanColKind)).isEmpty();
  }
  // measure_method_ still holds the old method, because Method_Option_Click sets it only after
  // this check has passed.
  if (!yes) Select_Method_Option(measure_method_);
  option_reverting_ = false;
  return yes;
}

void frmOudanMain::Select_Method_Option(int method) {
  // The option numbers do not follow the method numbers: 1 is Option4, 2 is Option5 and 3 is
  // Option3. The table in Build_Section_Controls holds the same pairs and must agree.
  const char* option = method == 1 ? "Option4" : method == 2 ? "Option5" : "Option3";
  brolvex::Control<QRadioButton>(this, QLatin1String(option))->setChecked(true);
}

void frmOudanMain::Method_Option_Click(int method) {
  if (!Allow_Method_Change()) return;
  measure_method_ = method;
  Set_Method_Labels(method);
}

// ---------------------------------------------------------------- header

void frmOudanMain::Fill_Section_List() {
  QComboBox* name = brolvex::Control<QComboBox>(this, QStringLiteral("cmBName"));
  name->clear();
  const QString folder = GenbaFolder + QStringLiteral("横断/");
  for (Long i = 1; i <= PointCount; ++i) {
    // Only points of kinds 5 and 6 are offered, and of these only the ones that have no section
    // file yet.
    if (PointKind[i] != 5 && PointKind[i] != 6) continue;
    if (!File_Exists(folder + Oudan_File_Name(Trimmed(PointName[i])))) name->addItem(PointName[i]);
  }
  if (name->count() > 0) {
    name->setCurrentIndex(0);
    cmBName_Click();
  }
}

void frmOudanMain::cmBName_Click() {
  const QString name = Trimmed(Text("cmBName"));
  // The rows of the section shown before are dropped first, and its name is forgotten, so a name
  // without a file starts with empty grids.
  for (Flex_Grid* g : {grid_, grid2_}) g->Set_Rows(1);
  picked_section_.clear();
  const QString path = GenbaFolder + QStringLiteral("横断/") + Oudan_File_Name(name);
  if (File_Exists(path)) {
    Load_Oudan_File(1, path);
    // Set only after the file was read; cmdOK_Click compares it with the box to see whose rows the
    // grids hold.
    picked_section_ = name;
    grid_->show();
    return;
  }
  // Without a file the header comes from the point list. A name that is not found leaves these
  // three boxes as they are, while the two boxes below are reset in either case.
  if (const Long i = Find_Point_By_Name(name, 0); i > 0) {
    Set_Text("txtTuika", Format_Decimals(PointChainage[i], 4));
    Set_Text("txtJiban", PointH[i] == -9999 ? QStringLiteral("0.000") : F3(PointH[i]));
    const Double stake = PointStakeHeight[i];
    // A missing stake height, or one of 0 beside a ground height that is not 0, is replaced by the
    // ground height. Ground 12.345 with stake 0 gives \"12.345\" in both boxes; with ground 0 the
    // stake stays \"0.000\". txtJiban is copied, so it has to be filled first.
    if (stake == -9999 || (stake == 0 && PointH[i] != 0)) Set_Text("txtKuitaka", Text("txtJiban"));
    else Set_Text("txtKuitaka", F3(stake));
  }
  Set_Text("txtLnige", QStringLiteral("0.000"));
  Set_Text("txtLbm", QString());
}

void frmOudanMain::cmdList_Click() {
  GenbaDialogKind = 12;
  Show_frmGenba(this);
  grid_->show();
}

void frmOudanMain::cmdOK_Click() {
  const QString typed = Trimmed(Text("cmBName"));
  // The check for characters that break the record looks at the untrimmed text, so it covers the
  // ends as well.
  if (typed.isEmpty() || Breaks_Record(Text("cmBName"))) {
    Tell_Refusal(typed.isEmpty() ? NoSectionNameMessage : Breaks_Record_Message(QStringLiteral("測点")));
    Focus("cmBName");
    return;
  }
  QString name = typed;
  // Only the copy used for the path and the title is changed; the typed name is kept for the
  // comparison with picked_section_.
  Sanitize_File_Name(name);
  const QString path = GenbaFolder + QStringLiteral("横断/") + name + QStringLiteral(".odn");
  if (File_Exists(path)) {
    // A section typed rather than picked reads its own rows, so that no other
    // rows are saved under its name.
    Load_Oudan_File(picked_section_ == typed ? 0 : 1, path);
    // Needed only for rows that were read just now. For a picked section the call above ran with
    // flag 0 and left the rows alone.
    if (picked_section_ != typed) oudan_addset(grid_, 1);
  } else {
    for (Flex_Grid* g : {grid_, grid2_}) g->Set_Rows(1);
    // The new section starts with the total station, and the flag lets this change through. It is
    // cleared by hand afterwards because no signal comes when Option4 was already checked; left
    // set, it would let the user's next change pass unchecked.
    option_set_by_code_ = true;
    Select_Method_Option(1);
    option_set_by_code_ = false;
    measure_method_ = 1;
    Set_Method_Labels(1);
  }
  picked_section_ = typed;
  setWindowTitle(QStringLiteral("横断測量　『 ") + name + QStringLiteral(" 』"));
  Hide_Keypads(this);
  brolvex::Control<QWidget>(this, QStringLiteral("Frame12"))->hide();
  brolvex::Control<QWidget>(this, QStringLiteral("Frame4"))->show();
  brolvex::Control<QWidget>(this, QStringLiteral("Frame10"))->show();
  Enable({"cmdF6"}, true);
  QComboBox* memo = brolvex::Control<QComboBox>(this, QStringLiteral("cmbOudanMemo"));
  // Loaded only while the list is empty, so opening further sections does not add the entries
  // again.
  if (memo->count() == 0) Load_Level_Memo(*memo);
  Set_Text("txtIH", F3(KeptIH));
  Set_Text("txtFH", F3(KeptFH));
  Set_Text("lblkyori", QString());
  calc_.Reset_Extents();
  Calc_Side(0, 1);
  Calc_Side(1, 1);
  current_side_ = 0;
  // Cleared after the computation, so merely opening a section does not lead to the question about
  // saving.
  GridDataChanged = 0;
  // With no rows beyond the headings the left grid is set up for a new start; otherwise the rows
  // that were read are shown.
  if (grid_->Rows() <= 1) Setup_Side_Grid(0);
  else Show_Side(1, grid_, grid2_);
  mnu_file_->menuAction()->setVisible(false);
  // The file may have set the method to the level, whose boxes hold single readings, so the
  // heights filled in above are taken out again.
  if (Checked("Option3")) {
    Set_Text("txtIH", QString());
    Set_Text("txtFH", QString());
  }
}

}  // namespace brolvex
