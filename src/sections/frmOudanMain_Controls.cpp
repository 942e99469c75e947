// The cross-section side of frmOudanMain (mode 55): the section header, the
// measuring and pole panels, the side grids with their row computation, the
// profile picture, the total-station and level replies, the commands of the
// function keys in both mode families, the input boxes with their Enter
// chain, the levelling pick list and the grid cell editor.
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPaintEvent>
#include <cmath>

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

namespace brolvex {
namespace {

struct Side_Heading { const char* text; int width; };
const Side_Heading SideHeadings[OudanCols] = {
    {"", 1},          {"RL", 450},       {"K", 450},   {"M", 450},   {"測　点", 1000},
    {"水　平", 1000}, {"鉛　直", 900},   {"斜距離", 800}, {"IH", 800}, {"FH", 800},
    {"メ　モ", 1000}, {"追加距離", 1000}, {"標　高", 1000}};

const QString OudanNotSavedMessage = QStringLiteral("横断データを保存できませんでした。");

QString Trimmed(const QString& t) { return Trim_Blanks(t); }
QString F3(Double v) { return Format_Decimals(v, 3); }

// Runs `on_focus` whenever the box takes the focus.
class Focus_Follower final : public QObject {
 public:
  Focus_Follower(QWidget* box, std::function<void()> on_focus) : QObject(box), on_focus_(std::move(on_focus)) {
    box->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) on_focus_();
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
  image_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  image_.fill(Qt::white);
}

void Profile_Picture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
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
  for (const Box& b : header_boxes) {
    Add_Label(head, QLatin1String(b.label_name), QString::fromUtf8(b.label), b.left, b.top + 60, 500, 300);
    Add_Text(head, QLatin1String(b.box), 0, b.left + 520, b.top, 1300, 400);
  }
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
  Add_Option(method, QStringLiteral("Option4"), QStringLiteral("TS"), 80, 160, 650, 300)->setChecked(true);
  Add_Option(method, QStringLiteral("Option5"), QStringLiteral("対"), 760, 160, 650, 300);
  Add_Option(method, QStringLiteral("Option3"), QStringLiteral("ﾚﾍﾞﾙ"), 1440, 160, 900, 300);
  Add_Label(measure, QStringLiteral("Label7"), QStringLiteral("IH"), 2600, 180, 400, 300);
  Add_Text(measure, QStringLiteral("txtIH"), 0, 3000, 120, 1000, 400);
  Add_Label(measure, QStringLiteral("Label8"), QStringLiteral("FH"), 2600, 780, 400, 300);
  Add_Text(measure, QStringLiteral("txtFH"), 0, 3000, 720, 1000, 400);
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
      if (press_state_ != 2) return;
      press_state_ = 0;
      dropped_ = true;
      const Single left = Single(Twips_To_Pixels(int(x - press_x_)) + b->x());
      const Single top = Single(Twips_To_Pixels(int(y - press_y_)) + b->y());
      (measure ? SubMeasureButtonLeft : SubRegisterButtonLeft) = left;
      (measure ? SubMeasureButtonTop : SubRegisterButtonTop) = top;
      b->move(int(left), int(top));
    };
    h.click = [this, panel_button] {
      press_state_ = 0;
      if (std::exchange(dropped_, false)) return;
      if (Button(panel_button)->isEnabled()) Button(panel_button)->click();
      else PlayBeep(2);
    };
    Install_Mouse_Events(b, h);
  }

  connect(name, qOverload<int>(&QComboBox::activated), this, [this] { cmBName_Click(); });
  connect(Button("cmdOK"), &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(Button("cmdList"), &QPushButton::clicked, this, [this] { cmdList_Click(); });
  connect(Button("cmdSetei"), &QPushButton::clicked, this, [this] { Show_frmKansoku(this); });
  connect(Button("Cmdcancel"), &QPushButton::clicked, this, [this] { close(); });
  connect(Button("cmdPolOK"), &QPushButton::clicked, this, [this] { cmdPolOK_Click(); });
  connect(memo, qOverload<int>(&QComboBox::activated), this, [this, memo] {
    Flex_Grid* g = Side_Grid(current_side_);
    if (g->Row() >= 1) g->Set_Text_Matrix(g->Row(), OudanColMemo, memo->currentText());
    g->Set_Row(g->Rows() - 1);
  });
  const std::pair<const char*, int> methods[] = {{"Option4", 1}, {"Option5", 2}, {"Option3", 3}};
  for (const auto& [option, m] : methods) {
    connect(brolvex::Control<QRadioButton>(this, QLatin1String(option)), &QRadioButton::toggled, this,
            [this, m = m](bool on) {
              if (on) Method_Option_Click(m);
            });
  }
  connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem* item) {
    press_state_ = 0;
    const QString t = item->text();
    const int p = int(t.indexOf(QLatin1String("   H= ")));
    switch (PickListTarget) {
      case 1:
        if (p >= 0) {
          Set_Text("TxtDLvBm1", t.mid(p + 6));
          Set_Text("TxtDLvName", t.left(p));
        }
        focus_field_ = 15;
        SetEnterOudan();
        break;
      case 2:
        if (p >= 0) Set_Text("TxtDLvBm2", t.mid(p + 6));
        focus_field_ = 16;
        SetEnterOudan();
        break;
      case 3:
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
        PlayBeep(2);
        return;
      }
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
    const bool has_height = PointH[i] != 0 && PointH[i] != -9999;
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
  Install_Key_Filter(
      edit, [this] { return Is_Text_Column(edit_col_) ? int(KeyAny) : int(KeyNumber); }, edit_enter);
  connect(edit, &QLineEdit::returnPressed, this, edit_enter);
  QComboBox* name = brolvex::Control<QComboBox>(this, QStringLiteral("cmBName"));
  On_Enter_Key(name, [this] { Oudan_Enter_Next(1); });
}

void frmOudanMain::Keypad_Box(QWidget* box, int field, bool numeric) {
  auto show = [this, box, field, numeric] {
    KeypadTarget = box;
    focus_field_ = field;
    Show_Keypad(this, numeric ? 1 : 0);
  };
  // A pad that is up follows the focus.
  new Focus_Follower(box, [show] {
    if (KeypadShown != 0) show();
  });
  // The levelling boxes and the point name call the pad up on a double click.
  const bool on_double = field == 11 || field >= 15;
  if (on_double) On_Double_Click(box, show);
  if (field == 11) return;
  On_Click(box, [this, box, field, show, on_double] {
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
    case 2: case 3: case 4: case 5: case 6: case 11: case 12: case 13:
      Oudan_Enter_Next(focus_field_);
      break;
    case 9: {
      const Double ih = number_of("txtIH");
      Set_Text("txtIH", F3(ih));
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
      Set_Text("txtIH", QString());
      break;
    }
    case 10: {
      const Double fh = number_of("txtFH");
      const Double distance = number_of("txtLvlKyori");
      Set_Text("txtFH", F3(fh));
      if (measure_method_ != 3) {
        KeptFH = fh;
        break;
      }
      level_step_ = 2;
      shot_kind_ = 1;
      side->Set_Text_Matrix(side->Row(), OudanColFh, F3(fh));
      Apply_Section_Level_Reading(distance, fh);
      Oudan_Enter_Next(10);
      Set_Text("txtFH", QString());
      break;
    }
    case 14:
      side->Set_Text_Matrix(side->Row(), OudanColSlope, F3(number_of("txtLvlKyori")));
      Oudan_Enter_Next(14);
      break;
    case 15: case 16: case 18:
      Oudan_Enter_Next(focus_field_);
      break;
    case 17: {
      const int r = grid_->Row_Sel();
      grid_->Set_Text_Matrix(r, 1, Text("TxtDLvName"));
      if (r == grid_->Rows() - 1 && grid_->Rows() > 1) {
        const Double d = Parse_Break_Chainage(Text("TxtDLvName"));
        Set_Text("TxtDLvD", d >= -9000 ? Format_Decimals(d, 2) : QString());
      } else if (WorkMode != ModeSuijyun) {
        Set_Text("TxtDLvName", StationPrefix);
      }
      if (grid_->Rows() == 2) Focus("TxtDLvBS");
      else Oudan_Enter_Next(17);
      break;
    }
    case 19: Reading_Enter(LevelColBs); break;
    case 20: Reading_Enter(LevelColFs); break;
    case 21: {
      const int r = grid_->Row_Sel();
      const QString t = Text("TxtDLvD");
      if (Trimmed(t).isEmpty()) grid_->Set_Text_Matrix(r, LevelColDistance, QString());
      else grid_->Set_Text_Matrix(r, LevelColDistance, Format_Decimals(Parse_Double(t), 2));
      if (r == grid_->Rows() - 1 && grid_->Rows() > 1) {
        const QString name = Trimmed(Text("TxtDLvName"));
        if (name.isEmpty() || name == Trimmed(StationPrefix)) {
          Double d = Parse_Double(t);
          const QString chainage = Format_Chainage_Text(d);
          Set_Text("TxtDLvName", chainage);
          grid_->Set_Text_Matrix(r, 1, chainage);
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
  if (field == 20) {
    Focus(WorkMode == ModeSuijyun ? "TxtDLvFS" : "TxtDLvName");
    return;
  }
  for (const Chain& c : chain) {
    if (c.field != field) continue;
    if (c.sections_only && WorkMode != ModeOudan) return;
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
  for (const Caption& c : captions) {
    Button(c.key)->setText(QString::fromUtf8(c.text));
    Button(c.key)->setEnabled(c.on);
  }
  Set_Back_Color(Button("cmDout"), 0x80FFFF);
  Fill_Section_List();
  Setup_Side_Grid(0);
  QDir().mkpath(GenbaFolder + QStringLiteral("横断"));
  setWindowTitle(QStringLiteral("横断測量"));
  Set_Method_Labels(1);
}

void frmOudanMain::Set_Method_Labels(int method) {
  if (method < 1 || method > 3) return;
  const bool level = method == 3;
  brolvex::Control<QWidget>(this, QStringLiteral("Label4"))->setVisible(level);
  brolvex::Control<QWidget>(this, QStringLiteral("txtLvlKyori"))->setVisible(level);
  Set_Text("Label7", level ? QStringLiteral("BS") : QStringLiteral("IH"));
  Set_Text("Label8", level ? QStringLiteral("FS") : QStringLiteral("FH"));
  Button("cmdF5")->setText(level ? QStringLiteral("FS(F5)") : QStringLiteral("測定(F5)"));
  Set_Text("txtIH", level ? QString() : F3(KeptIH));
  Set_Text("txtFH", level ? QString() : F3(KeptFH));
  brolvex::Control<QWidget>(this, QStringLiteral("Check1"))->setVisible(level);
  brolvex::Control<QWidget>(this, QStringLiteral("CobTSSet"))->setVisible(!level);
}

bool frmOudanMain::Allow_Method_Change() {
  if (option_set_by_code_) {
    option_set_by_code_ = false;
    return true;
  }
  if (option_reverting_) return false;
  option_reverting_ = true;
  const Flex_Grid* g = Side_Grid(current_side_);
  bool yes = true;
  if (g->Rows() > 2) {
    const QString kind = Trimmed(g->Text_Matrix(g->Rows() - 2, OudanColKind));
    yes = kind == QLatin1String("TP") || kind == QLatin1String("TB");
  } else if (g->Rows() == 2) {
    yes = Trimmed(g->Text_Matrix(1, OudanColKind)).isEmpty();
  }
  if (!yes) Select_Method_Option(measure_method_);
  option_reverting_ = false;
  return yes;
}

void frmOudanMain::Select_Method_Option(int method) {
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
  for (Flex_Grid* g : {grid_, grid2_}) g->Set_Rows(1);
  picked_section_.clear();
  const QString path = GenbaFolder + QStringLiteral("横断/") + Oudan_File_Name(name);
  if (File_Exists(path)) {
    Load_Oudan_File(1, path);
    picked_section_ = name;
    grid_->show();
    return;
  }
  if (const Long i = Find_Point_By_Name(name, 0); i > 0) {
    Set_Text("txtTuika", Format_Decimals(PointChainage[i], 4));
    Set_Text("txtJiban", PointH[i] == -9999 ? QStringLiteral("0.000") : F3(PointH[i]));
    const Double stake = PointStakeHeight[i];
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
  if (typed.isEmpty() || Breaks_Record(Text("cmBName"))) {
    PlayBeep(2);
    Focus("cmBName");
    return;
  }
  QString name = typed;
  Sanitize_File_Name(name);
  const QString path = GenbaFolder + QStringLiteral("横断/") + name + QStringLiteral(".odn");
  if (File_Exists(path)) {
    // A section typed rather than picked reads its own rows, so that no other
    // rows are saved under its name.
    Load_Oudan_File(picked_section_ == typed ? 0 : 1, path);
    if (picked_section_ != typed) oudan_addset(grid_, 1);
  } else {
    for (Flex_Grid* g : {grid_, grid2_}) g->Set_Rows(1);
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
  if (memo->count() == 0) Load_Level_Memo(*memo);
  Set_Text("txtIH", F3(KeptIH));
  Set_Text("txtFH", F3(KeptFH));
  Set_Text("lblkyori", QString());
  calc_.Reset_Extents();
  Calc_Side(0, 1);
  Calc_Side(1, 1);
  current_side_ = 0;
  GridDataChanged = 0;
  if (grid_->Rows() <= 1) Setup_Side_Grid(0);
  else Show_Side(1, grid_, grid2_);
  mnu_file_->menuAction()->setVisible(false);
  if (Checked("Option3")) {
    Set_Text("txtIH", QString());
    Set_Text("txtFH", QString());
  }
}

// ---------------------------------------------------------------- grids

void frmOudanMain::Format_Oudan_Row(Flex_Grid* g, int row, int alignment) {
  if (row < 0 || row >= g->Rows()) return;
  const int keep_row = g->Row(), keep_col = g->Col();
  for (int c = 1; c < OudanCols && c < g->Cols(); ++c) {
    g->Set_Row(row);
    g->Set_Col(c);
    g->Set_Cell_Alignment(alignment);
    g->Set_Cell_Font_Bold(true);
    g->Set_Cell_Font_Size(10);
    g->Set_Cell_Font_Name(QStringLiteral("ＭＳ　ゴシック"));
  }
  g->Set_Row_Height(-1, 300);
  g->Set_Row(keep_row);
  g->Set_Col(keep_col);
}

void frmOudanMain::Setup_Oudan_Grid(Flex_Grid* g, int side, bool visible) {
  g->setVisible(visible);
  g->raise();
  const QString first = side == 0 ? QStringLiteral("L1") : QStringLiteral("R1");
  if (g->Rows() > 2) {
    for (int r = g->Rows() - 2; r >= 1; --r) {
      const QString name = Trimmed(g->Text_Matrix(r, OudanColName));
      if (name.isEmpty()) continue;
      Set_Text("txtOudanTen", Get_Next_Point_Name(name));
      return;
    }
    Set_Text("txtOudanTen", first);
    return;
  }
  g->Set_Redraw(false);
  g->Set_Rows(1);
  g->Clear();
  QWidget* keys = brolvex::Control<QWidget>(this, QStringLiteral("Frame10"));
  const int top = keys->y() + keys->height() + 1;
  g->setGeometry(2, top, std::max(100, client_->width() - 10), std::max(100, client_->height() - top - 30));
  g->Set_Cols(OudanCols);
  g->Set_Rows(2);
  g->Set_Fixed_Rows(1);
  g->Set_Selection_Mode(1);
  g->Set_Scroll_Bars(3);
  for (int c = 0; c < OudanCols; ++c) {
    g->Set_Col_Width(c, SideHeadings[c].width);
    g->Set_Text_Matrix(0, c, QString::fromUtf8(SideHeadings[c].text));
  }
  Format_Oudan_Row(g, 0, 4);
  Format_Oudan_Row(g, 1, 7);
  g->Set_Row(1);
  g->Set_Col(0);
  Set_Text("txtOudanTen", first);
  g->Set_Redraw(true);
}

void frmOudanMain::Setup_Side_Grid(int side) { Setup_Oudan_Grid(Side_Grid(side), side, true); }

Text_Grid frmOudanMain::Side_Texts(const Flex_Grid* g) const {
  Text_Grid t(OudanCols, g->Rows());
  for (int r = 0; r < g->Rows(); ++r)
    for (int c = 0; c < OudanCols; ++c) t.Set_Text(r, c, g->Text_Matrix(r, c));
  return t;
}

Oudan_Reference_Input frmOudanMain::Reference_Input() const {
  Oudan_Reference_Input in;
  in.escape_distance = Text("txtLnige");
  in.escape_height = Text("txtLbm");
  in.stake_height = Text("txtKuitaka");
  in.escape_side = Checked("Option8") ? EscapeNone : Checked("Option6") ? EscapeLeft
                                                   : Checked("Option7") ? EscapeRight
                                                                        : EscapeNone;
  return in;
}

void frmOudanMain::Calc_Side(int side, int start_row) {
  Flex_Grid* g = Side_Grid(side);
  if (g->Rows() < 2) return;
  Text_Grid t = Side_Texts(g);
  Calc_Oudan_Points(t, side, start_row, Reference_Input(), calc_);
  for (int r = std::max(1, start_row); r < t.Rows(); ++r) {
    for (int c : {OudanColOffset, OudanColElevation})
      if (g->Text_Matrix(r, c) != t.Text(r, c)) g->Set_Text_Matrix(r, c, t.Text(r, c));
  }
}

void frmOudanMain::Show_Max_Offset(int side) {
  Set_Text("lblkyori", F3(side == 0 ? calc_.MaxLeftOffset : calc_.MaxRightOffset));
}

void frmOudanMain::Show_Side(int flag, Flex_Grid* g, Flex_Grid* other) {
  Setup_Oudan_Grid(g, current_side_, true);
  if (g->Rows() < 3 && Trimmed(g->Text_Matrix(1, OudanColDirection)).isEmpty() &&
      !Trimmed(other->Text_Matrix(1, OudanColDirection)).isEmpty())
    Copy_First_Row(flag, g, other);
  oudan_addset(g, flag);
  g->Set_Row(g->Rows() - 1);
}

void frmOudanMain::Copy_First_Row(int flag, Flex_Grid* g, Flex_Grid* other) {
  TsHorizontalText.clear();
  TsVerticalText.clear();
  TsSlopeDistText.clear();
  for (int c = 1; c < OudanCols; ++c) g->Set_Text_Matrix(1, c, other->Text_Matrix(1, c));
  g->Set_Text_Matrix(1, OudanColDirection, flag == 1 ? QStringLiteral("L") : QStringLiteral("R"));
  g->Set_Rows(g->Rows() + 1);
  g->Set_Row(g->Rows() - 1);
  Format_Oudan_Row(g, g->Rows() - 1, 7);
  Enable({"cmdF5", "cmdF7", "CmdF8", "CmdF9"}, true);
  Enable({"cmdF6"}, false);
}

void frmOudanMain::oudan_addset(Flex_Grid* g, int flag) {
  if (g->Rows() < 3) {
    Enable({"cmdF5", "cmdF7", "CmdF8", "CmdF9"}, false);
    Enable({"cmdF6"}, true);
    return;
  }
  Enable({"cmdF5", "cmdF7", "CmdF8", "CmdF9"}, true);
  const QString last = g->Text_Matrix(g->Rows() - 1, OudanColKind);
  const QString before = g->Text_Matrix(g->Rows() - 2, OudanColKind);
  if (last == QLatin1String("TP") || before == QLatin1String("TP")) {
    Enable({"cmdF6"}, true);
    Enable({"cmdF5", "cmdF7"}, false);
  } else {
    Enable({"cmdF6"}, false);
  }
  Calc_Side(current_side_, 1);
  Show_Max_Offset(flag == 1 ? 0 : 1);
  const QString method = g->Text_Matrix(g->Rows() - 2, OudanColMethod);
  const int m = method == QLatin1String("TS") ? 1 : method == QLatin1String("LV") ? 3
                                                  : method == QLatin1String("DS") ? 2
                                                                                  : 0;
  if (m != 0) {
    option_set_by_code_ = true;
    Select_Method_Option(m);
  }
  option_set_by_code_ = false;
}

void frmOudanMain::Compute_Section_Row(int kind, Double& distance, Double reading) {
  Flex_Grid* g = Side_Grid(current_side_);
  if (Breaks_Record(Text("txtOudanTen")) || Breaks_Record(Text("cmbOudanMemo"))) {
    PlayBeep(2);
    return;
  }
  g->Set_Redraw(false);
  const int row = std::max(1, g->Row());
  g->Set_Text_Matrix(row, OudanColDirection, Checked("Option1") ? QStringLiteral("L") : QStringLiteral("R"));
  if (kind != 2 && shot_kind_ != 4) g->Set_Text_Matrix(row, OudanColName, Trimmed(Text("txtOudanTen")));
  QComboBox* memo = brolvex::Control<QComboBox>(this, QStringLiteral("cmbOudanMemo"));
  const QString memo_text = memo->currentText();
  if (memo->count() > 0) memo->setCurrentIndex(0);
  g->Set_Text_Matrix(row, OudanColMemo, memo_text);
  static const char* const method_codes[] = {"", "TS", "DS", "LV"};
  g->Set_Text_Matrix(row, OudanColMethod, QLatin1String(method_codes[std::clamp(measure_method_, 0, 3)]));
  const auto set = [&](int col, const QString& t) { g->Set_Text_Matrix(row, col, t); };
  if (kind == 3) {
    set(OudanColKind, QStringLiteral("P"));
    set(OudanColIh, F3(Parse_Double(Text("txtPolS"))));
    set(OudanColFh, F3(Parse_Double(Text("txtPolDh"))));
  } else if (measure_method_ == 3) {
    const bool with_distance = Checked("Check1");
    switch (level_step_) {
      case 1:
        set(OudanColIh, F3(reading));
        if (with_distance) {
          distance += Parse_Double(g->Text_Matrix(row, OudanColSlope));
          set(OudanColSlope, F3(distance));
        } else {
          set(OudanColSlope, QString());
        }
        set(OudanColKind, row == 1 ? QStringLiteral("BS") : QStringLiteral("TB"));
        break;
      case 2:
        set(OudanColFh, F3(reading));
        set(OudanColSlope, F3(distance));
        set(OudanColKind, QString());
        break;
      case 3:
        set(OudanColFh, F3(reading));
        set(OudanColSlope, with_distance ? F3(distance) : QString());
        set(OudanColKind, QStringLiteral("TP"));
        break;
      default: break;
    }
  } else {
    set(OudanColHorizontal, TsHorizontalText);
    set(OudanColVertical, TsVerticalText);
    set(OudanColSlope, TsSlopeDistText);
    set(OudanColIh, F3(Parse_Double(Text("txtIH"))));
    if (!(kind == 4 && measure_method_ == 1)) set(OudanColFh, F3(Parse_Double(Text("txtFH"))));
    set(OudanColKind, kind == 2 ? QStringLiteral("TP") : kind == 4 ? QStringLiteral("BS") : QString());
    KeptIH = Parse_Double(Text("txtIH"));
    KeptFH = Parse_Double(Text("txtFH"));
  }
  Calc_Side(current_side_, row);
  Show_Max_Offset(current_side_);
  if (!(measure_method_ == 3 && level_step_ == 3) && g->Rows() == row + 1) g->Set_Rows(g->Rows() + 1);
  if (kind != 2 && shot_kind_ != 4) Set_Text("txtOudanTen", Get_Next_Point_Name(Trimmed(Text("txtOudanTen"))));
  g->Set_Row(g->Rows() - 1);
  Format_Oudan_Row(g, g->Rows() - 1, 7);
  Format_Oudan_Row(g, row, 7);
  g->Set_Col(0);
  if (Profile_Showing()) Draw_Oudan_Profile();
  g->Set_Redraw(true);
  GridDataChanged = 1;
}

void frmOudanMain::Apply_Ts_Shot() {
  Double none = 0;
  Compute_Section_Row(shot_kind_, none, 0);
  if (shot_kind_ == 4) {
    Enable({"cmdF5", "cmdF7", "CmdF8", "CmdF9"}, true);
    Enable({"cmdF6"}, false);
  } else if (shot_kind_ == 2) {
    Enable({"cmdF6"}, true);
    Enable({"cmdF5"}, false);
  }
  shot_kind_ = 1;
}

void frmOudanMain::Apply_Section_Level_Reading(Double distance, Double reading) {
  Compute_Section_Row(shot_kind_, distance, reading);
  if (level_step_ == 1) {
    level_step_ = 2;
    Enable({"cmdF5", "cmdF7", "CmdF8", "CmdF9"}, true);
    Enable({"cmdF6"}, false);
  } else if (level_step_ == 3) {
    level_step_ = 1;
    Enable({"cmdF6"}, true);
    Enable({"cmdF5", "cmdF7"}, false);
  }
}

void frmOudanMain::Delete_Section_Row(Flex_Grid* g) {
  g->Set_Redraw(false);
  const int r = g->Row();
  const auto empty_row = [g](int row) {
    for (int c = 1; c < OudanCols; ++c) g->Set_Text_Matrix(row, c, QString());
  };
  if (g->Rows() == 2 && r == 1) {
    empty_row(1);
  } else if (r == g->Rows() - 1) {
    empty_row(r);
  } else if (g->Rows() > 1 && r >= 1) {
    for (int i = r; i < g->Rows() - 1; ++i)
      for (int c = 1; c < OudanCols; ++c) g->Set_Text_Matrix(i, c, g->Text_Matrix(i + 1, c));
    g->Set_Rows(g->Rows() - 1);
    g->Set_Row(g->Rows() - 1);
    g->Set_Col(0);
  }
  Calc_Side(current_side_, 1);
  Show_Max_Offset(current_side_);
  if (g->Rows() == 2) {
    Enable({"cmdF6"}, true);
    Enable({"cmdF5", "cmdF7", "CmdF8"}, false);
  }
  g->Set_Redraw(true);
  g->Set_Row(g->Rows() - 1);
  GridDataChanged = 1;
}

// ---------------------------------------------------------------- file

void frmOudanMain::Load_Oudan_File(int flag, const QString& path) {
  if (!File_Exists(path)) return;
  if (flag != 0)
    for (Flex_Grid* g : {grid_, grid2_}) g->Set_Rows(1);
  Setup_Oudan_Grid(grid_, 0, false);
  Setup_Oudan_Grid(grid2_, 1, false);
  if (flag == 0) {
    Format_Oudan_Row(grid_, 1, 7);
    Format_Oudan_Row(grid2_, 1, 7);
    GridDataChanged = 0;
    return;
  }
  const auto data = Read_Oudan_File(path);
  if (!data) {
    Show_Message(QStringLiteral("ファイルを開けません。\n") + path);
    return;
  }
  if (data->obs) {
    const Oudan_Observation_Header& a = *data->obs;
    QDate date = QDate::fromString(a.date, QStringLiteral("yyyy/MM/dd"));
    if (!date.isValid()) date = QDate::fromString(a.date, QStringLiteral("yy/MM/dd"));
    ObsDate = date.isValid() ? date.toString(QStringLiteral("yy/MM/dd")) : a.date;
    ObsWeather = a.weather;
    ObsWind = a.wind;
    LevelInstrument = a.instrument;
    OdnHeaderField5 = a.number;
    ObsObserver = a.observer;
  }
  if (data->section) {
    const Oudan_Section_Header& b = *data->section;
    Set_Text("cmBName", b.name);
    Set_Text("txtTuika", b.chainage);
    Set_Text("txtKuitaka", b.stake_height);
    Set_Text("txtJiban", b.ground_height);
    Set_Text("txtLnige", b.escape_distance);
    Set_Text("txtLbm", b.escape_height);
    const char* option = b.escape_side == EscapeNone ? "Option8" : b.escape_side == EscapeLeft ? "Option6"
                                                               : b.escape_side == EscapeRight ? "Option7"
                                                                                              : nullptr;
    if (option) brolvex::Control<QRadioButton>(this, QLatin1String(option))->setChecked(true);
  }
  const auto fill = [this](Flex_Grid* g, const std::vector<QStringList>& rows, bool ends_in_tp) {
    g->Set_Redraw(false);
    g->Set_Rows(int(rows.size()) + 2);
    for (int i = 0; i < int(rows.size()); ++i) {
      for (int c = 1; c < OudanCols; ++c) g->Set_Text_Matrix(i + 1, c, rows[i].value(c));
      Format_Oudan_Row(g, i + 1, 7);
    }
    if (ends_in_tp && !rows.empty()) g->Set_Rows(g->Rows() - 1);
    Format_Oudan_Row(g, g->Rows() - 1, 7);
    g->Set_Row(g->Rows() - 1);
    g->Set_Row_Height(-1, 300);
    g->Set_Redraw(true);
  };
  fill(grid_, data->left, data->left_ends_in_level_tp);
  fill(grid2_, data->right, data->right_ends_in_level_tp);
  GridDataChanged = 0;
}

bool frmOudanMain::Save_Oudan_File() {
  const QString typed = Trimmed(Text("cmBName"));
  if (typed.isEmpty()) {
    PlayBeep(2);
    return false;
  }
  const QString path = GenbaFolder + QStringLiteral("横断/") + Oudan_File_Name(typed);
  // Another name that makes the same file, or a file that could not be read
  // whole, is only replaced when the user agrees.
  if (File_Exists(path)) {
    const auto old = Read_Oudan_File(path);
    const bool other_name = old && old->section && Trimmed(old->section->name) != typed;
    if ((!old || !old->whole || other_name) &&
        Ask_Message(QStringLiteral("上書きしますか？。"), MsgYesNo) != AnsYes)
      return false;
  }
  Oudan_Observation_Header obs{ObsDate, ObsWeather, ObsWind, LevelInstrument, OdnHeaderField5, ObsObserver};
  const Oudan_Section_Header section{Text("cmBName"),    Text("txtTuika"), Text("txtKuitaka"),
                                     Text("txtJiban"),   Text("txtLnige"), Text("txtLbm"),
                                     Reference_Input().escape_side};
  QDir().mkpath(GenbaFolder + QStringLiteral("横断"));
  if (!Save_Cp932_Lines(path, Oudan_File_Lines(obs, section, Side_Texts(grid_), Side_Texts(grid2_)))) {
    Show_Message(OudanNotSavedMessage);
    return false;
  }
  GridDataChanged = 0;
  return true;
}

// ---------------------------------------------------------------- profile

bool frmOudanMain::Profile_Showing() const { return Button("cmdIn")->text() == QStringLiteral("入力(F3)"); }

void frmOudanMain::Draw_Oudan_Profile() {
  pic_->Clear();
  QImage& image = pic_->Image();
  const int w = image.width(), h = image.height();
  const Double stake = Parse_Double(Text("txtKuitaka"));
  const Double e1 = calc_.MinElevation, e2 = calc_.MaxElevation;
  const Double o1 = -calc_.MaxLeftOffset, o2 = calc_.MaxRightOffset;
  const Double scale = Profile_Scale(e1, o1, e2, o2, w, h);
  const Double centre_x = (e1 + e2) / 2, centre_y = (o1 + o2) / 2;
  const Double x_min = centre_x - h / 2.0 * scale, x_max = centre_x + h / 2.0 * scale;
  const Double y_min = centre_y - w / 2.0 * scale;
  // Elevation up the picture, offset to the right.
  const auto pixel = [&](Double x, Double y) { return QPointF((y - y_min) / scale, h - (x - x_min) / scale); };
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  QFont font = Gothic_Font(LabelFontSize > 0 ? LabelFontSize : 9);
  p.setFont(font);
  p.setPen(QPen(QColor(255, 0, 0), 1));
  p.drawLine(pixel(x_min + 10 * scale, 0), pixel(x_max - 10 * scale, 0));
  const std::vector<Offset_Point> points = Profile_Points(Side_Texts(grid_), Side_Texts(grid2_), stake);
  for (size_t i = 0; i < points.size(); ++i) {
    const QPointF at = pixel(points[i].elevation, points[i].distance);
    p.setPen(QPen(QColor(255, 0, 0), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at, 4, 4);
    if (!Trimmed(points[i].name).isEmpty()) {
      p.setPen(QColor(255, 0, 255));
      p.drawText(at + QPointF(5, -(font.pointSizeF() + 5) + font.pointSizeF()), Trimmed(points[i].name));
    }
    if (i + 1 < points.size()) {
      p.setPen(QPen(QColor(0, 0, 255), 1));
      p.drawLine(at, pixel(points[i + 1].elevation, points[i + 1].distance));
    }
  }
  p.end();
  pic_->update();
}

// ---------------------------------------------------------------- replies

bool frmOudanMain::Take_Section_Ts_Reply(const QByteArray& received) {
  CommRxBuffer += received;
  if (CommRxBuffer.size() > Rx_Buffer_Cap) CommRxBuffer.remove(0, CommRxBuffer.size() - Rx_Buffer_Cap);
  const Ts_Model_Row& model = Current_Ts_Model();
  if (model.family->waits_5600dr_marker) {
    const qsizetype marker = CommRxBuffer.indexOf(TsPendingCommand == 4 ? "8=" : "9=");
    if (marker < 0 || CommRxBuffer.indexOf("\r\n", marker + 2) < 0) return false;
  }
  bool applied = false;
  while (!CommRxBuffer.isEmpty()) {
    const int end = Find_Ts_Frame_End(CommRxBuffer);
    if (end < 0) break;
    const Ts_Reading reading = Parse_Ts_Reply(*this, CommRxBuffer, end, 0);
    if (reading.result == 0) break;
    if (reading.flag == 1) continue;
    timer_.stop();
    brolvex::Control<QWidget>(this, QStringLiteral("LblMax"))->hide();
    TsHorizontalText = reading.horizontal_text;
    TsVerticalText = reading.vertical_text;
    TsSlopeDistText = reading.distance_text;
    Apply_Ts_Shot();
    QComboBox* memo = brolvex::Control<QComboBox>(this, QStringLiteral("cmbOudanMemo"));
    if (memo->count() > 0) memo->setCurrentIndex(0);
    Flush_Ts_Input(comm_);
    applied = true;
  }
  return applied;
}

void frmOudanMain::Take_Section_Level_Reply(const QByteArray& received) {
  Host_Level_Port port(*this);
  Take_Section_Level_Lines(port, received, [this](Double distance, Double reading) {
    if (!Checked("Check1")) distance = Parse_Double(Text("txtLvlKyori"));
    if (level_step_ >= 1 && level_step_ <= 3) Apply_Section_Level_Reading(distance, reading);
    brolvex::Control<QWidget>(this, QStringLiteral("LblMax"))->hide();
  });
}

// ---------------------------------------------------------------- commands

bool frmOudanMain::Open_Section_Link() {
  if (InstrumentOnline == 0 && Open_Ts_Port(comm_, 2) == 0) return false;
  return true;
}

void frmOudanMain::Request_Section_Level(int step) {
  level_step_ = step;
  Request_Level_Measurement(comm_);
  TsWaitState = 101;
  BacksightDone = 0;
  TsSendTime = Tick_Ms();
  timer_.setInterval(1000);
  timer_.start();
}

void frmOudanMain::Request_Ts_Shot() { Request_Ts_Measurement(*this); }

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
  GenbaDialogKind = sections_ ? 13 : 8;
  Show_frmGenba(this);
  grid_->show();
}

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
  calc_.Reset_Extents();
  Calc_Side(0, 1);
  Calc_Side(1, 1);
  Draw_Oudan_Profile();
}

void frmOudanMain::F4_Click() {
  if (!sections_) return;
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
  if (Profile_Showing()) F3_Click();
  else PlayBeep(1);
}

void frmOudanMain::F5_Click() {
  if (!sections_) {
    Request_Level_Reading(4);
    return;
  }
  if (!Open_Section_Link()) return;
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
  if (measure_method_ == 1) {
    TsHorizontalText.clear();
    TsVerticalText.clear();
    TsSlopeDistText.clear();
    Apply_Ts_Shot();
    QComboBox* memo = brolvex::Control<QComboBox>(this, QStringLiteral("cmbOudanMemo"));
    if (memo->count() > 0) memo->setCurrentIndex(0);
  } else if (InstrumentOnline != 1) {
    PlayBeep(2);
    return;
  } else if (measure_method_ == 3) {
    Request_Section_Level(1);
  } else {
    Request_Ts_Shot();
  }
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
  Double none = 0;
  Compute_Section_Row(3, none, 0);
  brolvex::Control<QWidget>(this, QStringLiteral("Frame3"))->hide();
  Hide_Keypads(this);
  const char* kept[] = {"cmdF5", "cmdF6", "cmdIn", "cmdF7", "CmdF9", "CmdF11", "cmdSave", "cmDout"};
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
  if (r <= 0) return;
  g.Set_Redraw(false);
  g.Set_Rows(g.Rows() + 1);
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
  if (sections_) return col >= OudanColDirection && col <= OudanColName ? true : col == OudanColMemo;
  return col == 1 || col == LevelColMemo;
}

bool frmOudanMain::Is_Computed_Column(int col) const {
  return sections_ && (col == OudanColOffset || col == OudanColElevation);
}

void frmOudanMain::Grid_Mouse_Up(Flex_Grid* g, int button) {
  if (edit_mode_ != 1 || button != 1) return;
  if (!sections_ && g != grid_) return;
  if (edit_cell_open_) Write_Back_Cell();
  const int row = g->Row(), col = g->Col();
  // Offsets and elevations of a section are written by its computation.
  if (row < 1 || col < 1 || Is_Computed_Column(col)) {
    PlayBeep(2);
    return;
  }
  edit_cell_open_ = true;
  edit_grid_ = g;
  edit_row_ = row;
  edit_col_ = col;
  QLineEdit* edit = brolvex::Control<QLineEdit>(this, QStringLiteral("edittxt"));
  const QRect cell = g->visualRect(g->model()->index(row, col));
  const QPoint at = g->viewport()->mapTo(client_, cell.topLeft());
  edit->setGeometry(at.x(), at.y(), cell.width(), std::max(cell.height(), 20));
  edit->setText(g->Text_Matrix(row, col));
  edit->show();
  edit->raise();
  edit->setFocus();
  KeypadTarget = edit;
  focus_field_ = 22;
  Show_Keypad(this, Is_Text_Column(col) ? 0 : 1);
}

void frmOudanMain::Write_Back_Cell() {
  if (!edit_cell_open_ || !edit_grid_) return;
  Flex_Grid* g = edit_grid_;
  if (edit_row_ >= g->Rows()) return;
  const QString t = Text("edittxt");
  if (Is_Text_Column(edit_col_)) {
    if (Breaks_Record(t)) {
      PlayBeep(2);
      return;
    }
    g->Set_Text_Matrix(edit_row_, edit_col_, t);
  } else {
    g->Set_Text_Matrix(edit_row_, edit_col_, Trimmed(t).isEmpty() ? QString() : F3(Parse_Double(t)));
  }
  GridDataChanged = 1;
  // The edited row changes what follows it.
  if (sections_) {
    const int side = g == grid_ ? 0 : 1;
    calc_.Reset_Extents();
    Calc_Side(1 - side, 1);
    Calc_Side(side, 1);
    Show_Max_Offset(side);
    if (Profile_Showing()) Draw_Oudan_Profile();
  } else if (edit_col_ == LevelColBs || edit_col_ == LevelColFs) {
    Calc_Suijyun_Syubo(0);
  }
}

// ---------------------------------------------------------------- menu

void frmOudanMain::Show_Field_Book() {
  // The preview goes to the user's own work file, never into the program folder.
  const QString path = Settings_File(QStringLiteral("Dummy.txt"));
  if (!Make_Oudan_Syubo(path)) return;
  WorkFilePath = path;
  Services().Show_frmText();
}

void frmOudanMain::Save_Sima_File() {
  QString path;
  if (Show_File_Dialog(2, QStringLiteral("*.sim|*.SIM"), path, QString())) Save_Oudan_Sima(path);
}

}  // namespace brolvex
