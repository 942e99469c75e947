#include "setobs/frmTuikai.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>

#include "core/Geometry.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/SiteFilesFormat.h"
#include "core/State.h"
#include "core/Sound.h"
#include "core/Text.h"
#include "core/Widget_Control_gui.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Srx.h"
#include "instruments/Link_State.h"
#include "instruments/frmSerch.h"
#include "instruments/Serial_Link.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "plan/PlanState.h"
#include "plan/PlanView.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "setobs/Seido_Table.h"
#include "setobs/Tuikai_Auto.h"
#include "setobs/Tuikai_Convert.h"
#include "setobs/Tuikai_Files.h"
#include "setobs/Tuikai_Flow.h"
#include "setobs/Tuikai_Progress.h"
#include "setobs/Tuikai_Voice.h"
#include "setobs/frmTuikai_Plan_gui.h"
#include "observation/Keypads_gui.h"
#include "observation/Observation_State.h"
#include "platform/Key_Filter.h"
#include "platform/Mouse_Events_gui.h"
#include "platform/Text_Box_Events_gui.h"
#include "platform/Twips.h"

namespace brolvex {
namespace {

const QString CrLf = QStringLiteral("\r\n");

const char* const TypeCaptions[] = {"図根三角測量", "図根多角測量", "多角・細部", "放射・細部", "放射・一筆", "基準点測量"};
const char* const ClassCaptions[] = {"甲１", "甲２", "甲３", "乙１", "乙２", "乙３", "なし"};
const char* const MeasureButtons[] = {"cmdKansokuTS", "LSokutei", "CmdTourokuTs", "cmdKanTouroku", "LTouroku"};

// Frames are 4800 twips wide, placed at the top right.
constexpr int FrameW = 4800, FrameH = 5400;

QString Time_Text() { return Clock().Now().toString(QStringLiteral("hh:mm")); }

}  // namespace

frmTuikai::frmTuikai(QWidget* parent) : Form_Dialog(QStringLiteral("frmTuikai"), QStringLiteral("対回観測"), parent) {
  Build();
  QObject::connect(&comm_, &SerialPort::OnComm, this, [this] { Comm_OnComm(); });
  timer_.setObjectName(QStringLiteral("Timer1"));
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

frmTuikai::~frmTuikai() {
  if (comm_.PortOpen()) comm_.Set_PortOpen(false);
}

QWidget* frmTuikai::W(const char* name) const { return controls_.Find(QString::fromLatin1(name)); }
QString frmTuikai::T(const char* name) const { return widget::Text(W(name)).trimmed(); }
void frmTuikai::Set_T(const char* name, const QString& text) { widget::Set_Text(W(name), text); }
bool frmTuikai::Checked(const char* name) const { return widget::Value(W(name)) == 1; }
void frmTuikai::Show_Frame(const char* name, bool on) {
  if (QWidget* w = W(name)) w->setVisible(on);
}
int frmTuikai::Option_Index(const char* prefix, int count) const {
  for (int i = 0; i < count; ++i)
    if (widget::Value(W(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(i).toLatin1().constData())) == 1)
      return i;
  return -1;
}

void frmTuikai::Build() {
  resize(1024, 700);
  const int fl = 1024 * 15 - FrameW - 150;
  auto frame = [&](const char* name, const char* caption) {
    QGroupBox* f = Add_Frame(this, QLatin1String(name), QString::fromUtf8(caption), fl, 0, FrameW, FrameH);
    f->setVisible(false);
    return f;
  };
  auto label = [](QWidget* p, const char* name, const char* caption, int l, int t, int w) {
    return Add_Label(p, QLatin1String(name), QString::fromUtf8(caption), l, t, w, 270);
  };
  auto text = [](QWidget* p, const char* name, int l, int t, int w) { return Add_Text(p, QLatin1String(name), 0, l, t, w, 315); };
  auto button = [](QWidget* p, const char* name, const char* caption, int l, int t, int w = 1100) {
    return Add_Button(p, QLatin1String(name), QString::fromUtf8(caption), l, t, w, 420);
  };
  auto check = [](QWidget* p, const char* name, const char* caption, int l, int t, int w = 3000) {
    return Add_Check(p, QLatin1String(name), QString::fromUtf8(caption), l, t, w, 270);
  };

  // 1. Observation type.
  QGroupBox* f7 = frame("Frame7", "観測タイプ");
  f7->setVisible(true);
  for (int i = 0; i < 6; ++i)
    Add_Option(f7, QStringLiteral("Option4_%1").arg(i), QString::fromUtf8(TypeCaptions[i]), 120 + (i % 2) * 2300,
               300 + (i / 2) * 300, 2200, 270);
  brolvex::Control<QRadioButton>(this, QStringLiteral("Option4_5"))->setChecked(true);
  QGroupBox* auto_box = Add_Frame(f7, QStringLiteral("Frame6"), QStringLiteral("自動／手動"), 120, 1250, 4500, 1050);
  const char* const modes[] = {"全自動対回", "手動対回", "半自動対回"};
  for (int i = 0; i < 3; ++i)
    Add_Option(auto_box, QStringLiteral("Option3_%1").arg(i), QString::fromUtf8(modes[i]), 60 + i * 1450, 300, 1400, 270);
  brolvex::Control<QRadioButton>(this, QStringLiteral("Option3_1"))->setChecked(true);
  check(auto_box, "Check3", "1対回目の正も自動視準を使用", 60, 600, 4300);
  check(auto_box, "Check4", "ﾌﾟﾘｽﾞﾑ定数を設定する", 60, 840, 4300);
  QGroupBox* settings_box = Add_Frame(f7, QStringLiteral("Frame9"), QStringLiteral("設定"), 120, 2400, 4500, 1950);
  check(settings_box, "CheckRinaku", "輪郭を自動設定する", 60, 330);
  check(settings_box, "CheckSokTou", "測定ボタンを使う", 60, 630);
  check(settings_box, "Check5", "BS測距なし", 60, 930);
  check(settings_box, "Check2", "音声ｶﾞｲﾄﾞを使用する", 60, 1230);
  check(settings_box, "CheckMemo", "メモを入力", 60, 1530);
  button(f7, "cmdOK1", "Ｏ　Ｋ", 2300, 4600);
  button(f7, "CmdCancel5", "ｷｬﾝｾﾙ", 3500, 4600);

  // 2. Route.
  QGroupBox* f13 = frame("Frame13", "路線");
  label(f13, "Label1", "路線名", 120, 330, 800);
  text(f13, "TxtRosen", 950, 300, 3600);
  Add_List(f13, QStringLiteral("List4"), 120, 700, 4500, 3700, true);
  button(f13, "CmdKakunin2", "確認", 1100, 4600);
  button(f13, "CmdOK3", "ＯＫ", 2300, 4600);
  button(f13, "CmdCancel3", "キャンセル", 3500, 4600);

  // 3. Class.
  QGroupBox* f2 = frame("Frame2", "精度区分");
  QGroupBox* f12 = Add_Frame(f2, QStringLiteral("Frame12"), QStringLiteral("精度区分"), 120, 240, 2200, 2400);
  for (int i = 0; i < 7; ++i)
    Add_Option(f12, QStringLiteral("Option7_%1").arg(i), QString::fromUtf8(ClassCaptions[i]), 120, 270 + i * 300, 1800, 270);
  QGroupBox* f11 = Add_Frame(f2, QStringLiteral("Frame11"), QStringLiteral("精度区分なし"), 2450, 240, 2200, 1400);
  const char* const free_sets[] = {"半対回", "１対回", "２対回", "３対回"};
  for (int i = 0; i < 4; ++i)
    Add_Option(f11, QStringLiteral("Option6_%1").arg(i), QString::fromUtf8(free_sets[i]), 120, 270 + i * 270, 1800, 255);
  QGroupBox* f10 = Add_Frame(f2, QStringLiteral("Frame10"), QStringLiteral("角度精度"), 2450, 1700, 2200, 900);
  Add_Option(f10, QStringLiteral("Option5_0"), QStringLiteral("10秒以上"), 120, 270, 1800, 255)->setChecked(true);
  Add_Option(f10, QStringLiteral("Option5_1"), QStringLiteral("20秒以上"), 120, 560, 1800, 255);
  QGroupBox* f4 = Add_Frame(f2, QStringLiteral("Frame4"), QStringLiteral("TS"), 2450, 2650, 2200, 900);
  Add_Option(f4, QStringLiteral("Option2_0"), QStringLiteral("１級TS"), 120, 270, 1800, 255)->setChecked(true);
  Add_Option(f4, QStringLiteral("Option2_1"), QStringLiteral("２級TS"), 120, 560, 1800, 255);
  QGroupBox* f3 = Add_Frame(f2, QStringLiteral("Frame3"), QStringLiteral("基準点測量"), 120, 2700, 2200, 1400);
  const char* const kijun[] = {"１級基準点", "２級基準点", "３級基準点", "４級基準点"};
  for (int i = 0; i < 4; ++i)
    Add_Option(f3, QStringLiteral("Option1_%1").arg(i), QString::fromUtf8(kijun[i]), 120, 270 + i * 270, 1900, 255);
  brolvex::Control<QRadioButton>(this, QStringLiteral("Option1_0"))->setChecked(true);
  brolvex::Control<QRadioButton>(this, QStringLiteral("Option7_0"))->setChecked(true);
  brolvex::Control<QRadioButton>(this, QStringLiteral("Option6_2"))->setChecked(true);
  button(f2, "cmdKakunin", "確認", 2300, 4600);
  button(f2, "cmdOK", "ＯＫ", 3500, 4600);
  for (int i = 0; i < 7; ++i)
    QObject::connect(brolvex::Control<QRadioButton>(this, QStringLiteral("Option7_%1").arg(i)), &QRadioButton::clicked, this,
                     [this] { Option7_Click(); });
  for (int i = 0; i < 3; ++i)
    QObject::connect(brolvex::Control<QRadioButton>(this, QStringLiteral("Option3_%1").arg(i)), &QRadioButton::clicked, this,
                     [this, i] { Option3_Click(i); });
  // Only ２級基準点 has a TS grade to choose.
  for (int i = 0; i < 4; ++i)
    QObject::connect(brolvex::Control<QRadioButton>(this, QStringLiteral("Option1_%1").arg(i)), &QRadioButton::clicked, this,
                     [this, i] { Show_Frame("Frame4", i == 1); });

  // 4. Instrument and weather.
  QGroupBox* f5 = frame("Frame5", "器械・気象");
  const struct {
    const char *label, *caption, *box;
  } rows[] = {{"Label2", "器械名", "TexTsName"}, {"Label3", "器械番号", "TxtTsNo"}, {"Label4", "観測者", "TxtTsMan"},
              {"Label5", "観測日", "TxtDate"},   {"Label6", "気温", "txtKion"},      {"Label7", "気圧", "txtKiatu"},
              {"Label8", "PPM", "txtPPm"}};
  for (int i = 0; i < 7; ++i) {
    label(f5, rows[i].label, rows[i].caption, 120, 330 + i * 380, 1000);
    text(f5, rows[i].box, 1200, 300 + i * 380, 2000);
  }
  label(f5, "Label9", "天候", 120, 3030, 1000);
  Add_Combo(f5, QStringLiteral("cmdtenkou"), 1200, 3000, 2000, 315);
  label(f5, "Label11", "風", 120, 3410, 1000);
  Add_Combo(f5, QStringLiteral("cmbkaze"), 1200, 3380, 2000, 315);
  check(f5, "ChkSeihan", "正反反正観測", 120, 3800);
  button(f5, "cmdOK4", "ＯＫ", 2300, 4600);
  button(f5, "CmdCancel4", "キャンセル", 3500, 4600);

  // 5. Observation of one station.
  QGroupBox* f1 = frame("Frame1", "観測");
  label(f1, "Label12", "器械点", 120, 330, 800);
  text(f1, "txtKikai", 950, 300, 1500);
  label(f1, "Label13", "IH", 2550, 330, 500);
  text(f1, "txtIH", 3100, 300, 1000);
  label(f1, "Label14", "視準点", 120, 710, 800);
  text(f1, "txtTen", 950, 680, 1500);
  label(f1, "Label15", "FH", 2550, 710, 500);
  text(f1, "txtFH", 3100, 680, 1000);
  label(f1, "Label16", "水平：", 120, 1090, 800);
  text(f1, "txtSuihei", 950, 1060, 1500);
  label(f1, "Label19", "鉛直：", 120, 1470, 800);
  text(f1, "txtVerti", 950, 1440, 1500);
  label(f1, "Label20_0", "距離１：", 120, 1850, 800);
  text(f1, "txtKyori1", 950, 1820, 1500);
  label(f1, "Label20_1", "距離２：", 120, 2230, 800);
  text(f1, "txtKyori2", 950, 2200, 1500);
  check(f1, "Check1", "測距なし", 2550, 1090, 1500);
  label(f1, "Label17", "ﾌﾟﾘｽﾞﾑ", 2550, 1470, 800);
  Add_Combo(f1, QStringLiteral("ComboPrizum"), 3300, 1440, 1300, 315);
  text(f1, "TextPrz", 3300, 1820, 1300);
  Set_T("TextPrz", QStringLiteral("0"));
  brolvex::Control<QLineEdit>(this, QStringLiteral("TextPrz"))->setAlignment(Qt::AlignRight);
  Add_List(f1, QStringLiteral("List2"), 120, 2650, 4500, 1800, true);
  button(f1, "cmdBS", "BS", 120, 4600, 850);
  button(f1, "cmdKansokuTS", "測定", 120, 4600, 850);
  button(f1, "cmdKanTouroku", "登録", 1000, 4600, 850);
  button(f1, "CmdTourokuTs", "登録", 120, 4600, 850);
  button(f1, "cmdTuikai", "半対回終了", 1900, 4600, 1400);
  button(f1, "cmdCancel9", "終 了", 3400, 4600, 1200);
  for (const char* b : {"cmdBS", "cmdTuikai", "cmdKanTouroku"}) W(b)->setVisible(false);

  // 6. Station result.
  QGroupBox* f14 = frame("Frame14", "観測結果");
  label(f14, "Label27", "", 120, 300, 4500);
  Grid2 = new Flex_Grid(f14, QStringLiteral("Grid2"));
  Grid2->setGeometry(8, 40, 304, 200);
  label(f14, "Label26", "高度定数差 ： ", 120, 3800, 1500);
  label(f14, "Label23", "", 1650, 3800, 1000);
  label(f14, "Label10", "", 2700, 3800, 1900);
  button(f14, "CmdRouroku", "登録", 2300, 4600);
  button(f14, "CmdEnd3", "終了", 3500, 4600);

  // Beside the frames: the grid of observations, the plan and its buttons.
  Grid1 = new Flex_Grid(this, QStringLiteral("Grid1"));
  Grid1->setGeometry(5, 0, fl / 15 - 10, FrameH / 15);
  grid1_ = std::make_unique<Flex_Grid_Facet>(Grid1);
  PicMain = new Tuikai_Plan(this);
  PicMain->setGeometry(5, FrameH / 15 + 5, 1024 - 15, 700 - FrameH / 15 - 10);
  PicMain->on_tap = [this](Double x, Double y, int px, int py) { Pick_Tuikai_Plan(x, y, px, py); };
  PicMain->on_redraw = [this] { Draw_Targets_Tuikai(); };
  auto* list1 = new QListWidget(PicMain);
  list1->setObjectName(QStringLiteral("List1"));
  list1->setGeometry(60, 40, 150, 80);
  list1->setVisible(false);
  QObject::connect(list1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
  QObject::connect(brolvex::Control<QListWidget>(this, QStringLiteral("List4")), &QListWidget::itemClicked, this,
                   [this] { List4_Click(); });
  const char* const plan_buttons[][2] = {{"cmdZoom", "拡大(F1)"}, {"cmdZentai", "全体(F2)"}, {"cmdIn", "In(F3)"},
                                         {"cmDout", "Out(F4)"}, {"cmdFurimuki", "振向(F8)"}};
  for (int i = 0; i < 5; ++i) {
    QPushButton* b = Add_Button(PicMain, QLatin1String(plan_buttons[i][0]), QString::fromUtf8(plan_buttons[i][1]),
                                75 + i * 1250, 75, 1200, 390);
    Set_Back_Color(b, ColorButtonFace);
  }
  for (const char* b : {"LSokutei", "LTouroku"}) {
    QPushButton* f = Add_Button(this, QLatin1String(b), QString::fromUtf8(b[1] == 'S' ? "測定" : "登録"), 0, 0, 1500, 900);
    f->setVisible(false);
  }
  label(this, "Label21", "", fl, FrameH + 30, 2000)->setVisible(false);
  On_Click(W("Label21"), [this] { Label21_Click(); });

  // Commands.
  const std::pair<const char*, void (frmTuikai::*)()> commands[] = {
      {"cmdOK1", &frmTuikai::cmdOK1_Click},           {"CmdOK3", &frmTuikai::CmdOK3_Click},
      {"CmdKakunin2", &frmTuikai::CmdKakunin2_Click}, {"CmdCancel3", &frmTuikai::CmdCancel3_Click},
      {"cmdKakunin", &frmTuikai::cmdKakunin_Click},   {"cmdOK", &frmTuikai::cmdOK_Click},
      {"cmdOK4", &frmTuikai::cmdOK4_Click},           {"CmdCancel4", &frmTuikai::CmdCancel4_Click},
      {"CmdCancel5", &frmTuikai::CmdCancel5_Click},   {"cmdKansokuTS", &frmTuikai::cmdKansokuTS_Click},
      {"CmdTourokuTs", &frmTuikai::CmdTourokuTs_Click},
      {"cmdKanTouroku", &frmTuikai::cmdKanTouroku_Click}, {"cmdTuikai", &frmTuikai::cmdTuikai_Click},
      {"cmdCancel9", &frmTuikai::cmdCancel9_Click},   {"CmdRouroku", &frmTuikai::CmdRouroku_Click},
      {"CmdEnd3", &frmTuikai::CmdEnd3_Click},         {"cmdZoom", &frmTuikai::cmdZoom_Click},
      {"cmdZentai", &frmTuikai::cmdZentai_Click},     {"cmdIn", &frmTuikai::cmdIn_Click},
      {"cmDout", &frmTuikai::cmDout_Click},           {"cmdFurimuki", &frmTuikai::cmdFurimuki_Click},
      {"cmdBS", &frmTuikai::cmdBS_Click},
  };
  for (const auto& [name, handler] : commands)
    QObject::connect(brolvex::Control<QPushButton>(this, QLatin1String(name)), &QPushButton::clicked, this,
                     [this, h = handler] { (this->*h)(); });
  Build_Keys();
  QObject::connect(brolvex::Control<QCheckBox>(this, QStringLiteral("Check2")), &QCheckBox::toggled, this,
                   [](bool on) { TuikaiVoiceGuide = on ? 1 : 0; });
}

void frmTuikai::Enter_Stage(Tuikai_Stage stage) {
  stage_ = stage;
  for (const char* f : Tuikai_Stage_Frames) Show_Frame(f, false);
  Show_Frame(Tuikai_Stage_Frame(stage), true);
  st.DialogStage = Tuikai_Auto_Set_State(stage);
}

void frmTuikai::Go(Tuikai_Step step) { Enter_Stage(Next_Tuikai_Stage(stage_, step)); }

void frmTuikai::Floating_Click(const char* const* targets, int count) {
  ButtonDragState = 0;
  for (int i = 0; i < count; ++i)
    if (QWidget* b = W(targets[i]); b && b->isVisible() && b->isEnabled()) {
      if (auto* button = qobject_cast<QPushButton*>(b)) button->click();
      return;
    }
  PlayBeep(2);
}

void frmTuikai::Build_Keys() {
  // The on-screen keypads and the fields that open them.
  for (const char* g : {"GridKeyNum", "GridKeyStr"}) (new Flex_Grid(this, QLatin1String(g)))->setVisible(false);
  Wire_Keypads(this, {&ButtonDragState, &ButtonDownX, &ButtonDownY});
  const struct {
    const char* box;
    Byte field;
    bool numeric, on_double_click;
    int key_class;  // 0 every key
    const char* next;  // focus after Enter
  } fields[] = {
      {"txtIH", 1, true, false, 4, "txtTen"},  {"txtFH", 2, true, false, 4, nullptr},
      {"txtKikai", 3, false, true, 0, "txtTen"}, {"txtTen", 4, false, true, 0, "txtFH"},
      {"TextPrz", 5, true, false, 3, nullptr}, {"TxtRosen", 34, false, true, 0, nullptr},
  };
  for (const auto& f : fields) {
    auto open = [this, f] {
      KeypadTarget = W(f.box);
      KeypadField = f.field;
      Show_Keypad(this, f.numeric ? 1 : 0);
    };
    Text_Box_Handlers h;
    (f.on_double_click ? h.dbl_click : h.click) = open;
    h.key_press = [this, f](int& key) {
      if (key == 13) {
        key = 0;
        if (f.next) widget::Set_Focus(W(f.next));
        return;
      }
      if (f.key_class != 0 && !Is_Key_Allowed(key, f.key_class)) key = 0;
    };
    h.got_focus = [this, f, open] {
      if (f.field == 3) PickTargetField = 1;
      if (f.field == 4) PickTargetField = 2;
      if (KeypadShown != 0 && f.field != 3 && f.field != 34) open();
    };
    Install_Text_Box_Events(W(f.box), h);
  }
  for (const char* box : {"txtKyori1", "txtKyori2", "txtSuihei", "txtVerti"}) {
    Text_Box_Handlers h;
    h.key_press = [](int& key) { key = 0; };
    Install_Text_Box_Events(W(box), h);
  }

  // The floating buttons: a click runs the first live button of its list,
  // a drag moves the button and keeps its place.
  static const char* const measure[] = {"cmdKansokuTS"};
  static const char* const reg[] = {"cmdKanTouroku", "CmdTourokuTs"};
  const struct {
    const char* name;
    const char* const* targets;
    int count;
    Single *left, *top;
  } floats[] = {{"LSokutei", measure, 1, &SubMeasureButtonLeft, &SubMeasureButtonTop},
                {"LTouroku", reg, 2, &SubRegisterButtonLeft, &SubRegisterButtonTop}};
  for (const auto& fb : floats) {
    QWidget* b = W(fb.name);
    Mouse_Handlers h;
    h.down = [this](int, int, int x, int y) { ButtonDragState = 1, ButtonDownX = Single(x), ButtonDownY = Single(y); };
    h.move = [this](int, int, int, int) {
      if (ButtonDragState == 1) ButtonDragState = 2;
    };
    h.up = [this, b, fb](int, int, int x, int y) {
      if (ButtonDragState != 2) return;
      ButtonDragState = 0;
      *fb.left = Single((x - ButtonDownX) / TwipsPerPixel + b->x());
      *fb.top = Single((y - ButtonDownY) / TwipsPerPixel + b->y());
      b->move(int(std::lround(*fb.left)), int(std::lround(*fb.top)));
    };
    h.click = [this, fb] { Floating_Click(fb.targets, fb.count); };
    Install_Mouse_Events(b, h);
  }
}

void frmTuikai::List1_Click() {
  auto* list = brolvex::Control<QListWidget>(this, QStringLiteral("List1"));
  const int i = list->currentRow();
  list->setVisible(false);
  if (PickListTarget == 4 && i >= 0 && i < PickCount) {
    PickedPointIndex = PickPoint[i + 1];
    Set_Tuikai_Pick();
  }
  list->clear();
  PickListTarget = 0;
}

void frmTuikai::List4_Click() {
  // A line is the route name (padded to 16 characters), " -", its class and date.
  QWidget* list = W("List4");
  const QString line = Trim_At_Nul(widget::List(list, widget::List_Index(list)));
  const qsizetype p = line.indexOf(QStringLiteral(" -"));
  if (p < 0) return;
  Set_T("TxtRosen", line.left(p + 1).trimmed());
}

void frmTuikai::done(int result) {
  // Unloading: the port closes and the field-book mode comes back.
  if (comm_.PortOpen()) comm_.Set_PortOpen(false);
  st.CommOpen = false;
  TsWaitAbandoned = false;
  BacksightReading = 0;
  WorkMode = ModeFieldBook;
  Form_Dialog::done(result);
}

void frmTuikai::SetEnterTuikai() {
  switch (KeypadField) {
    case 1:
    case 3: return widget::Set_Focus(W("txtTen"));
    case 4: return widget::Set_Focus(W("txtFH"));
    default: return;
  }
}

// ---- Loading and activation.

void frmTuikai::Form_Load() {
  Load_Prizumu_List();
  Init_Kansoku_Grid();
  st.DialogStage = 1;
  TuikaiVoiceGuide = Checked("Check2") ? 1 : 0;
  // The automatic modes only for the motorised models that have them.
  const bool motorised = Current_Auto_Record() != nullptr;
  W("Frame6")->setEnabled(motorised);
  widget::Set_Value(W("Option3_1"), 1);
  // Choosing 手動対回 runs its click, as an option chosen by the program does.
  Option3_Click(1);
  for (int i = 0; i < 3; ++i) W(QStringLiteral("Option3_%1").arg(i).toLatin1().constData())->setEnabled(motorised);
  if (motorised) {
    // Check3 and Check4 stay hidden (手動対回) until an automatic mode is chosen.
    widget::Set_Value(W("CheckRinaku"), 1);
  } else {
    W("CheckRinaku")->setEnabled(true);
    W("CheckSokTou")->setEnabled(true);
    // The models whose circle the link cannot set.
    const Ts_Angle_Set angle_set = Current_Ts_Model().angle_set;
    if (angle_set == Ts_Angle_Set::None || angle_set == Ts_Angle_Set::Fixed_01030) {
      widget::Set_Value(W("CheckRinaku"), 0);
      W("CheckRinaku")->setEnabled(false);
    }
  }
  BacksightReading = 0;
  st.StationPointNo = 0;
  st.SightPointCount = 0;
  // Station, heights and target from the observation screen.
  if (Main_Screen* screen = Current_Main_Screen()) {
    const QString station = screen->txtKikai().Text().trimmed();
    Set_T("txtKikai", station.isEmpty() ? QStringLiteral("301") : station);
    const QString ih = screen->txtIH().Text(), fh = screen->txtFH().Text();
    Set_T("txtIH", Parse_Double(ih) != 0 ? ih : QStringLiteral("1.500"));
    Set_T("txtFH", Parse_Double(fh) != 0 ? fh : QStringLiteral("1.500"));
    const QString target = screen->txtTen().Text();
    if (target.trimmed().isEmpty()) screen->txtTen().Set_Text(QStringLiteral("T1"));
    else Set_T("txtTen", target);
  } else {
    Set_T("txtKikai", QStringLiteral("301"));
    Set_T("txtIH", QStringLiteral("1.500"));
    Set_T("txtFH", QStringLiteral("1.500"));
  }
}

void frmTuikai::Form_Activate() {
  ZoomBoxState = 0;
  Enter_Stage(Tuikai_Stage::Type);
  Set_Check_Value(brolvex::Control<QCheckBox>(this, QStringLiteral("CheckMemo")), TuikaiMemoInput);
  Set_Check_Value(brolvex::Control<QCheckBox>(this, QStringLiteral("CheckSokTou")), TuikaiMeasureButton);
  Set_Check_Value(brolvex::Control<QCheckBox>(this, QStringLiteral("CheckRinaku")), TuikaiAutoCircle);
  Set_Check_Value(brolvex::Control<QCheckBox>(this, QStringLiteral("Check5")), TuikaiNoBsDistance);
  st.RouteExists = 0;
  st.SetFolder = Tuikai_Set_Folder();
  QDir().mkpath(st.SetFolder);
  Zoom_All_Tuikai();
}

void frmTuikai::Load_Prizumu_List() {
  QWidget* combo = W("ComboPrizum");
  widget::Clear_List(combo);
  const QString path = Resolve_Path_No_Case(AppFolder + QStringLiteral("TXT/Prizumu.txt"));
  if (!File_Exists(path)) return;
  for (const QString& line : Read_Cp932_Lines(path).value_or(QStringList())) widget::Add_Item(combo, line);
}

void frmTuikai::Init_Kansoku_Grid() {
  Grid1->setVisible(true);
  Grid1->Set_Cols(10);
  Grid1->Set_Rows(2);
  Grid1->Set_Selection_Mode(1);
  Grid1->Set_Scroll_Bars(3);
  const int widths[] = {10, 800, 1200, 1000, 1000, 900, 900, 600, 600, 1200};
  for (int c = 0; c < 10; ++c) Grid1->Set_Col_Width(c, widths[c]);
  for (int c = 0; c < 10; ++c) Grid1->Set_Text_Matrix(1, c, QString());
  Grid1->Set_Row_Height(-1, 300);
  Grid1->Set_Redraw(false);
  const char* const heads[] = {"ＮＯ", "視準", "水平", "鉛直", "S1", "S2", "IH", "FH", "メモ"};
  for (int c = 1; c <= 9; ++c) {
    Grid1->Set_Row(0);
    Grid1->Set_Col(c);
    if (c <= 8) {
      Grid1->Set_Cell_Alignment(4);
      Grid1->Set_Cell_Font_Bold(true);
      Grid1->Set_Cell_Font_Size(10);
      Grid1->Set_Cell_Font_Name(QStringLiteral("ＭＳ　ゴシック"));
    }
    Grid1->Set_Text_Matrix(0, c, QString::fromUtf8(heads[c - 1]));
  }
  Format_Grid_Row(*grid1_, 1, false);
  Grid1->Set_Row(1);
  Grid1->Set_Col(0);
  Grid1->Set_Redraw(true);
}

// ---- Caption, class data and conditions.

void frmTuikai::Show_Class_Regulation(int mode) {
  // Flag 1 shows the regulation; any other flag (0 and 2) only loads it.
  const Seido_Load loaded = Load_Seido_Table(st);
  if (mode != 1) return;
  if (loaded != Seido_Load::Loaded)
    Show_Message(loaded == Seido_Load::Uncovered ? UncoveredProgramMessage : NoSeidoTableMessage);
  Show_Message(Class_Regulation_Text(st));
}

void frmTuikai::Disp_Tuikai_Caption(int mode) {
  QString type_text, class_text;
  if (st.KansokuType == TypeKijunten) {
    type_text = QStringLiteral("基準点測量");
    if (st.SetClass >= 8 && st.SetClass <= 11) class_text = Rosen_Class_Text(st.SetClass);
  } else {
    if (st.KansokuType >= 3 && st.KansokuType <= 8) type_text = QString::fromUtf8(TypeCaptions[st.KansokuType - 3]);
    if (st.SetClass == ClassSankaku) class_text = QStringLiteral("三角");
    else if (st.SetClass >= 1 && st.SetClass <= 7) class_text = QString::fromUtf8(ClassCaptions[st.SetClass - 1]);
  }
  Show_Class_Regulation(mode);
  QString caption = type_text + QStringLiteral("  ") + class_text + QStringLiteral("  ") +
                    General_Number_Text(st.HSetCount) + QStringLiteral("対回");
  if (st.SeihanMode == 1 && st.KansokuType == TypeHoushaIppitsu)
    caption = type_text + QStringLiteral("  ") + class_text + QStringLiteral("  放射正反  1対回");
  setWindowTitle(caption);
}

void frmTuikai::Init_Instrument_Frame() {
  for (const char* b : {"LSokutei", "LTouroku"}) W(b)->setVisible(false);
  Set_T("TexTsName", TsName);
  Set_T("TxtTsNo", InstrumentNumber);
  Set_T("TxtTsMan", ObsObserver);
  ObsDate = Clock().Now().toString(QStringLiteral("yy/MM/dd"));
  Set_T("TxtDate", ObsDate);
  QWidget* weather = W("cmdtenkou");
  QWidget* wind = W("cmbkaze");
  if (widget::List_Count(weather) == 0)
    for (const char* w : {"晴れ", "曇り", "雨・小雨", "雪"}) widget::Add_Item(weather, QString::fromUtf8(w));
  if (widget::List_Count(wind) == 0)
    for (const char* w : {"無風", "軟風", "和風", "疾風", "強風"}) widget::Add_Item(wind, QString::fromUtf8(w));
  widget::Set_List_Index(weather, ObsWeather < 4 ? ObsWeather : 0);
  widget::Set_List_Index(wind, ObsWind < 5 ? ObsWind : 0);
  if (ObsTemperature.isEmpty()) ObsTemperature = QStringLiteral("15");
  if (ObsPressure.isEmpty()) ObsPressure = QStringLiteral("1024");
  if (ObsPpm.isEmpty()) ObsPpm = QStringLiteral("0");
  Set_T("txtKion", ObsTemperature);
  Set_T("txtKiatu", ObsPressure);
  Set_T("txtPPm", ObsPpm);
  const bool half = st.SetProgram == HalfSetProgram;
  W("ChkSeihan")->setVisible(half);
  if (!half) widget::Set_Value(W("ChkSeihan"), 0);
  st.DialogStage = 0;
}

void frmTuikai::Read_Class_Choice() {
  if (st.KansokuType == TypeKijunten) {
    // The grade of ２級基準点 is the one its visible TS frame shows.
    const int cls = Option_Index("Option1", 4);
    if (cls >= 0) st.SetClass = Byte(8 + cls);
    st.TsGradeChoice = st.SetClass == 9 ? Byte(std::max(0, Option_Index("Option2", 2))) : 0;
  } else if (st.KansokuType == TypeZukonSankaku) {
    st.SetClass = ClassSankaku;
  } else {
    st.SetClass = Byte(std::max(0, Option_Index("Option7", 7)) + 1);
    if (st.SetClass == ClassNone) st.FreeSetChoice = Byte(std::max(0, Option_Index("Option6", 4)) + 1);
    st.AngleGradeChoice = Byte(std::max(0, Option_Index("Option5", 2)));
  }
}

void frmTuikai::Set_Class_Options() {
  const int cls = Option_Index("Option7", 7) + 1;
  QWidget* o10 = W("Option5_0");
  QWidget* o20 = W("Option5_1");
  auto choose = [&](bool ten) { widget::Set_Value(ten ? o10 : o20, 1); };
  switch (st.KansokuType) {
    case TypeZukonTakaku:
      if (cls == 1 || cls == 2) o10->setVisible(true), o20->setVisible(false), choose(true);
      else if (cls == 3 || cls == 4) o10->setVisible(true), o20->setVisible(true), choose(true);
      else if (cls == 5 || cls == 6) o10->setVisible(false), o20->setVisible(true), choose(false);
      break;
    case TypeTakakuSaibu: o10->setVisible(false), choose(false); break;
    case TypeHoushaSaibu:
      if (cls == 5 || cls == 6) o10->setVisible(false), choose(false);
      else o10->setVisible(true), o20->setVisible(true), choose(true);
      break;
    case TypeHoushaIppitsu:
      if (cls >= 3 && cls <= 6) o10->setVisible(false), choose(false);
      else o10->setVisible(true), o20->setVisible(true), choose(true);
      break;
    default: break;
  }
  const bool cadastral_none =
      st.KansokuType != TypeZukonSankaku && st.KansokuType != TypeKijunten && cls == ClassNone;
  Show_Frame("Frame11", cadastral_none);
  Show_Frame("Frame12", st.KansokuType != TypeKijunten && st.KansokuType != TypeZukonSankaku);
  Show_Frame("Frame3", st.KansokuType == TypeKijunten);
  // The instrument grade belongs to ２級基準点 alone.
  Show_Frame("Frame4", st.KansokuType == TypeKijunten && Option_Index("Option1", 4) == 1);
}

void frmTuikai::Option7_Click() { Set_Class_Options(); }

// ---- Frames 1 to 4.

void frmTuikai::cmdOK1_Click() {
  st.KansokuType = Byte(3 + std::max(0, Option_Index("Option4", 6)));
  TuikaiMeasureButton = Checked("CheckSokTou") ? 1 : 0;
  TuikaiAutoCircle = Checked("CheckRinaku") ? 1 : 0;
  TuikaiMemoInput = Checked("CheckMemo") ? 1 : 0;
  TuikaiNoBsDistance = Checked("Check5") ? 1 : 0;
  Go(Tuikai_Step::Type_Ok);
  QWidget* list = W("List4");
  widget::Clear_List(list);
  for (const QString& line : Disp_Rosen(1, st)) widget::Add_Item(list, line);
}

bool frmTuikai::Is_Listed_Route(const QString& route) const {
  // The route list shows the routes of this survey type; a name is compared
  // with the whole folder name, not with the list's 16 characters.
  if (route.isEmpty() || !File_Exists(Route_Folder(st, route) + QStringLiteral("RosenKanri.txt"))) return false;
  Byte type = 0, set_class = 0;
  QString date;
  Load_Rosen_Kanri2(type, route, date, set_class, st);
  return type == st.KansokuType;
}

void frmTuikai::CmdKakunin2_Click() {
  const QString route = T("TxtRosen");
  if (!Is_Listed_Route(route)) {
    PlayBeep_Note(2, 0);
    return;
  }
  Byte type = 0;
  QString date;
  Load_Rosen_Kanri(type, route, date, st);
  Show_Class_Regulation(1);
}

void frmTuikai::CmdOK3_Click() {
  const QString route = Tuikai_File_Name(T("TxtRosen"));
  if (route.isEmpty()) {
    PlayBeep_Note(2, 0);
    return;
  }
  if (Is_Listed_Route(route)) {
    st.RouteName = route;
    st.RouteExists = 1;
    Byte type = 0;
    QString date;
    Load_Rosen_Kanri(type, route, date, st);
    // The class options as the route was confirmed.
    auto tick = [this](const char* prefix, int index) {
      if (QWidget* w = W(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(index).toLatin1().constData()))
        widget::Set_Value(w, 1);
    };
    if (st.SetClass >= 8 && st.SetClass <= 11) tick("Option1", st.SetClass - 8);
    if (st.SetClass >= 1 && st.SetClass <= 7) tick("Option7", st.SetClass - 1);
    if (st.FreeSetChoice >= 1 && st.FreeSetChoice <= 4) tick("Option6", st.FreeSetChoice - 1);
    if (st.KansokuType == TypeKijunten) tick("Option2", st.TsGradeChoice);
    else tick("Option5", st.AngleGradeChoice);
    Disp_Tuikai_Caption(2);
    Init_Instrument_Frame();
    Go(Tuikai_Step::Existing_Route);
    return;
  }
  if (File_Exists(Route_Folder(st, route) + QStringLiteral("RosenKanri.txt"))) {
    Show_Message(QStringLiteral("別の観測タイプで使用済みです。変更してください。"));
    return;
  }
  st.RouteName = route;
  st.RouteExists = 0;
  QDir().mkpath(Route_Folder(st, route));
  Go(Tuikai_Step::New_Route);
  Prepare_Class_Frame();
}

void frmTuikai::Prepare_Class_Frame() {
  auto tick = [this](const char* prefix, int index) {
    widget::Set_Value(W(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(index).toLatin1().constData()), 1);
  };
  for (const char* o : {"Option5_0", "Option5_1"}) W(o)->setVisible(true);
  if (st.KansokuType == TypeKijunten) {
    for (const char* f : {"Frame10", "Frame11", "Frame12", "Frame4"}) Show_Frame(f, false);
    Show_Frame("Frame3", true);
    // The grade of the route's class; any other class is ４級基準点.
    if (st.SetClass < 8 || st.SetClass > 10) st.SetClass = 11;
    const int grade = st.SetClass - 8;
    tick("Option1", grade);
    Show_Frame("Frame4", grade == 1);
    if (grade != 1) st.TsGradeChoice = 0;
    tick("Option5", std::min<int>(st.TsGradeChoice, 1));
    return;
  }
  Show_Frame("Frame3", false);
  Show_Frame("Frame4", false);
  Show_Frame("Frame10", true);
  // 甲３ preselected, with its angle precision.
  st.SetClass = 3;
  tick("Option7", 2);
  Set_Class_Options();
  if (st.KansokuType == TypeZukonSankaku) {
    Show_Frame("Frame12", false);
    Show_Frame("Frame11", false);
    st.AngleGradeChoice = 0;
    tick("Option5", 0);
  }
}

void frmTuikai::CmdCancel3_Click() {
  Go(Tuikai_Step::Route_Cancel);
}

void frmTuikai::cmdKakunin_Click() {
  Read_Class_Choice();
  Disp_Tuikai_Caption(1);
}

void frmTuikai::cmdOK_Click() {
  Read_Class_Choice();
  Disp_Tuikai_Caption(2);
  // A class whose set counts name no programme cannot be observed.
  if (Load_Seido_Table(st) == Seido_Load::Uncovered) {
    Show_Message(UncoveredProgramMessage);
    return;
  }
  if (!st.SeidoLoaded) Show_Message(NoSeidoTableMessage);
  Save_Rosen_Kanri(st);
  Save_Ts_Kanri(st);
  Init_Instrument_Frame();
  Go(Tuikai_Step::Class_Ok);
}

bool frmTuikai::Is_Automatic_Mode() const {
  // The motorised models with an automatic set sequence: the GPT9000, the
  // SRX command set and the TPS1100.
  const Ts_Motor motor = Current_Ts_Motor();
  const bool motorised = motor == Ts_Motor::Topcon_Aim || motor == Ts_Motor::Srx || motor == Ts_Motor::Tps1100;
  const int mode = Option_Index("Option3", 3);
  return motorised && (mode == 0 || mode == 2);
}

bool frmTuikai::Is_Semi_Automatic() const { return Option_Index("Option3", 3) == 2; }

void frmTuikai::cmdOK4_Click() {
  for (const char* b : {"LSokutei", "LTouroku"}) W(b)->setVisible(false);
  const QDate date = QDate::fromString(T("TxtDate"), QStringLiteral("yy/MM/dd"));
  ObsDate = date.isValid() ? date.toString(QStringLiteral("yy/MM/dd")) : T("TxtDate");
  ObsWeather = Byte(std::max(0, widget::List_Index(W("cmdtenkou"))));
  ObsWind = Byte(std::max(0, widget::List_Index(W("cmbkaze"))));
  TsName = T("TexTsName");
  InstrumentNumber = T("TxtTsNo");
  ObsObserver = T("TxtTsMan");
  ObsTemperature = T("txtKion");
  ObsPressure = T("txtKiatu");
  ObsPpm = T("txtPPm");
  const int bs_left = W("cmdBS")->x();
  for (const char* b : {"cmdKansokuTS", "cmdKanTouroku", "CmdTourokuTs"}) W(b)->move(bs_left, W(b)->y());
  // 半対回終了 keeps its own place, right of 測定 and 登録 on the same row:
  // on top of 測定 a click meant to measure would end the half-set.
  W("cmdTuikai")->move(std::max(W("cmdTuikai")->x(), bs_left + Twips_To_Pixels(1780)), W("cmdTuikai")->y());
  W("cmdTuikai")->setEnabled(true);
  for (const char* b : {"TextPrz", "Label17", "ComboPrizum"}) W(b)->setVisible(false);
  widget::Set_Value(W("Check1"), TuikaiNoBsDistance);
  if (!Is_Automatic_Mode()) {
    Set_T("cmdTuikai", QStringLiteral("半対回終了"));
    if (TuikaiMeasureButton == 1) {
      W("cmdKansokuTS")->setVisible(true), W("cmdKansokuTS")->setEnabled(true);
      W("cmdKanTouroku")->setVisible(true);
      W("CmdTourokuTs")->setVisible(false);
    } else {
      W("cmdKansokuTS")->setVisible(false), W("cmdKanTouroku")->setVisible(false);
      W("CmdTourokuTs")->setVisible(true), W("CmdTourokuTs")->setEnabled(true);
    }
    W("cmdTuikai")->setVisible(false), W("cmdBS")->setVisible(false);
    W("cmdKanTouroku")->setEnabled(false);
  } else {
    if (st.HSetCount < 1) {
      Show_Message(QStringLiteral("半対回では、自動対回はできません。"));
      return;
    }
    if (!st.SeidoLoaded) {
      Show_Message(NoSeidoTableMessage);
      return;
    }
    Set_T("Label21", Option_Index("Option3", 3) == 0 ? QStringLiteral("全自動対回") : QStringLiteral("半自動対回"));
    W("Label21")->setVisible(true);
    for (const char* b : {"cmdKansokuTS", "LSokutei", "cmdKanTouroku", "LTouroku", "cmdTuikai", "CmdTourokuTs"})
      W(b)->setVisible(false);
    if (TuikaiMeasureButton == 1) {
      W("cmdBS")->setVisible(true);
    } else {
      W("CmdTourokuTs")->setVisible(true), W("CmdTourokuTs")->setEnabled(true);
      W("cmdBS")->setVisible(false);
    }
    W("cmdBS")->setEnabled(true);
    W("cmdKanTouroku")->setVisible(true), W("cmdKanTouroku")->setEnabled(false);
    W("LTouroku")->setEnabled(false);
    Set_T("cmdTuikai", QStringLiteral("自動対回　開始"));
  }
  // Side by side from the left edge: the measure (or backsight, or large
  // register) button, the register button, then the half-set end.
  W("cmdKanTouroku")->move(bs_left + Twips_To_Pixels(880), W("cmdKanTouroku")->y());
  Go(Is_Automatic_Mode() ? Tuikai_Step::Automatic_Start : Tuikai_Step::Manual_Start);
  Init_Kansoku_Grid();

  st.SeihanMode = Checked("ChkSeihan") ? 1 : 0;
  st.Start_Station();
  for (const char* w : {"Label20_0", "txtKyori1", "Label20_1", "txtKyori2", "Check1", "Label19", "txtVerti"})
    W(w)->setVisible(true);
  W("cmdTuikai")->setVisible(false);
  widget::Clear_List(W("List2"));
  TsReplyCount = 0;
  if (st.DSetCount < 1) W("Label20_1")->setVisible(false), W("txtKyori2")->setVisible(false);
  Disp_Tuikai_Caption(2);

  QString target;
  if (!st.NextTargetName.isEmpty()) target = st.NextTargetName;
  else if (CurPointName.isEmpty()) target = QStringLiteral("001");
  else if (st.SetProgram == HalfSetProgram) target = Get_Next_Point_Name(CurPointName);
  else target = CurPointName;
  Set_T("txtTen", target);
  for (const char* b : {"txtSuihei", "txtVerti", "txtKyori1", "txtKyori2"}) Set_T(b, QString());
  Close_Station_Link();
  Set_T("txtKikai", st.NextStationName.isEmpty() ? QStringLiteral("301") : st.NextStationName);
  widget::Set_Focus(W("txtKikai"));
  PicMain->Redraw();
  if (Is_Automatic_Mode()) return;
  QWidget* m = W("LSokutei");
  QWidget* r = W("LTouroku");
  m->move(int(SubMeasureButtonLeft), int(SubMeasureButtonTop));
  r->move(int(SubRegisterButtonLeft), int(SubRegisterButtonTop));
  if (BigButtons != 1) {
    m->setVisible(false), r->setVisible(false);
  } else if (TuikaiMeasureButton == 1) {
    m->setVisible(true), m->setEnabled(true), r->setVisible(true), r->setEnabled(false);
  } else {
    r->setVisible(true), r->setEnabled(true), m->setVisible(false);
  }
  Set_Back_Color(m, MeasureButtonColor);
  Set_Back_Color(r, RegisterButtonColor);
}

void frmTuikai::CmdCancel4_Click() {
  W("Label21")->setVisible(false);
  Go(Tuikai_Step::Instrument_Cancel);
  // The pending directions of an abandoned station go; nothing else in the set folder.
  if (File_Exists(Dummy_Path(st))) New_File_Open(st);
}

void frmTuikai::CmdCancel5_Click() { reject(); }

// ---- The link.

bool frmTuikai::Open_Tuikai_Port() {
  if (Open_Ts_Link(*this, comm_, 0) != 0) return true;
  Show_Message(QStringLiteral("ポートOpen 失敗。"));
  return false;
}

void frmTuikai::Close_Station_Link() {
  Close_Instrument_Link(*this);
  if (comm_.PortOpen()) comm_.Set_PortOpen(false);
  st.CommOpen = false;
}

void frmTuikai::Enable_Measure_Buttons(bool on) {
  for (const char* b : MeasureButtons) W(b)->setEnabled(on);
}

void frmTuikai::Request_Tuikai_Measurement() {
  if (!st.CommOpen) {
    Show_Message(QStringLiteral("SVH_out Ts_Online=False。"));
    return;
  }
  // A model the dialog has no request for is refused: the buttons stay on.
  const Ts_Model_Row& model = Current_Ts_Model();
  if (model.set_request().empty()) {
    PlayBeep_Note(2, 0);
    Show_Message(QStringLiteral("現在のＴＳでは使用できません。"));
    return;
  }
  // The P-in dial-up link has lost its carrier.
  if (CommLinkKind == 1 && PinEnabled == 1 && PinCarrierLost == 1) {
    if (Ask_Message(QStringLiteral("P-in システムが切断しています。") + CrLf + QStringLiteral("再接続しますか。"),
                    MsgYesNo) != AnsYes)
      return;
    if (Open_Ts_Link(*this, comm_, 0) == 0) {
      InstrumentOnline = 0;
      return;
    }
  }
  if (InstrumentOnline == 0 && !comm_.PortOpen()) {
    if (!Open_Tuikai_Port()) {
      Show_Message(QStringLiteral("ポート　NotOpen_SVH。"));
      return;
    }
  }
  InstrumentOnline = 1;
  Flush_Ts_Input(comm_);
  comm_.Set_RThreshold(1);
  CommRxBuffer.clear();
  // The circle of a station's first sight.
  if (st.DirectionCount == 0 && st.SetNo == 1 && st.FaceNo == 0 && st.SetCircle == -1 && st.SetPhase == 0) {
    Set_Circle_Preset(0, 0);
    st.SetPhase = 1;
    // The preset reads its answer with receive events off: on again for the
    // measurement's reply.
    comm_.Set_RThreshold(1);
  }
  if (TsReplyCount == 0) PlayBeep_Note(19, 0);
  // Off before anything waits, so no second request starts meanwhile.
  Enable_Measure_Buttons(false);
  Wait_Ms(TsWaitMs);
  st.NoDistanceThisSight = Checked("Check1") ? 1 : 0;
  st.ReplyWaiting = st.NoDistanceThisSight == 1 || st.NoDistanceFromNow == 1 ? 0 : 1;
  if (st.ReplyWaiting == 0) {
    // Angles only: the model's first request, which times itself.
    comm_.Set_RThreshold(0);
    Send_Ts_Initial_Request(*this);
  } else {
    TsSendTime = Tick_Ms();
    if (!Run_Ts_Steps(*this, model.set_request())) {
      // The instrument refused the distance mode: nothing is pending.
      st.ReplyWaiting = 0;
      Enable_Measure_Buttons(true);
      return;
    }
    if (model.request_state.changes) {
      TsWaitState = model.request_state.wait_state;
      timer_facet_.Set_Interval(model.request_state.topcon_interval ? TopconTimerInterval : 1000);
      if (model.request_state.sets_measure_requested) TsMeasureRequested = 1;
    }
  }
  // Every request is timed: the reply timer ends a request nothing answers.
  TsWaitRetries = 0;
  TsSendTime = Tick_Ms();
  timer_facet_.Set_Enabled(true);
}

void frmTuikai::Stop_Tuikai_Measurement() { Run_Ts_Steps(*this, Current_Ts_Model().set_stop()); }

void frmTuikai::Start_Sokutei(Byte mode) {
  if (!W("Frame1")->isVisible()) return;
  if (T("txtTen").isEmpty()) {
    PlayBeep_Note(2, 0);
    Show_Message(QStringLiteral("視準点名を入力してください。"));
    return;
  }
  if (!st.CommOpen) {
    if (!Open_Tuikai_Port()) return;
    st.CommOpen = true;
  }
  st.TsRegisterMode = mode;
  TsReplyCount = 0;
  st.SecondDistanceAsked = 0;
  for (const char* b : {"txtSuihei", "txtVerti", "txtKyori1", "txtKyori2"}) Set_T(b, QString());
  if (const Tuikai_Auto_Record* f = Current_Auto_Record(); f && Is_Automatic_Mode()) Start_Auto_Sets(*this, *f);
}

void frmTuikai::cmdBS_Click() { Start_Sokutei(2); }

void frmTuikai::Comm_OnComm() {
  // The automatic sets read the port themselves.
  if (!comm_.PortOpen() || Is_Automatic_Mode()) return;
  const QByteArray received = comm_.Input();
  if (!received.isEmpty()) Get_Rs232c_Tuikai(*this, received);
}

void frmTuikai::Timer1_Timer() {
  timer_facet_.Set_Enabled(false);
  st.ReplyWaiting = 0;
  TsTimeoutSeconds = TsTimeoutIndex + 4;
  int reason = 0;
  // A Topcon hand-shake step: a tick counted, the send time taken afresh
  // after the first few, given up above TsMaxRetries.
  auto topcon_tick = [&](int why, int refresh_above) {
    ++TsWaitRetries;
    if (TsWaitRetries > TsMaxRetries) reason = why;
    else if (TsWaitRetries > refresh_above) TsSendTime = Tick_Ms();
  };
  switch (TsWaitState) {
    case 1: topcon_tick(1, 2); break;
    case 2: topcon_tick(2, 2); break;
    case 3: topcon_tick(3, 3); break;
    case 0:
      if (Tick_Ms() - TsSendTime >= TsTimeoutSeconds * 1000LL) {
        Stop_Ts_Measurement(*this);
        reason = 4;
      }
      break;
    default: break;
  }
  if (reason == 0) {
    timer_facet_.Set_Enabled(true);
    return;
  }
  TsWaitRetries = 0;
  TsWaitState = 0;
  TsRequestState = 0;
  PlayBeep_Note(25, 0);
  Show_Message(QStringLiteral("タイムアウトエラーです。 ") + QString::number(reason));
  for (const char* b : {"cmdKansokuTS", "LSokutei", "CmdTourokuTs"}) W(b)->setEnabled(true);
  for (const char* b : {"cmdKanTouroku", "LTouroku"}) W(b)->setEnabled(false);
  if (comm_.PortOpen()) Flush_Ts_Input(comm_);
}

void frmTuikai::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_F1: return cmdZoom_Click();
    case Qt::Key_F2: return cmdZentai_Click();
    case Qt::Key_F3: return cmdIn_Click();
    case Qt::Key_F4: return cmDout_Click();
    case Qt::Key_F8:
      if (st.DialogStage != -1) cmdFurimuki_Click();
      return;
    case Qt::Key_Escape:
      if (st.DialogStage == -1) Abort_Auto_Run(*this);
      return;
    case Qt::Key_Space:
      // In the set-up frames and during a run no field takes a blank; only
      // a run switches between 全自動対回 and 半自動対回.
      if (st.DialogStage == 0) break;
      if (st.DialogStage == -1) Switch_Automatic_Mode(true);
      return;
    default: Form_Dialog::keyPressEvent(e);
  }
}

void frmTuikai::Switch_Automatic_Mode(bool send) {
  const int mode = Option_Index("Option3", 3);
  if (mode != 0 && mode != 2) return;
  const bool to_semi = mode == 0;
  widget::Set_Value(W(to_semi ? "Option3_2" : "Option3_0"), 1);
  Set_T("Label21", to_semi ? QStringLiteral("半自動対回") : QStringLiteral("全自動対回"));
  // The instrument's automatic collimation follows, on an open port only.
  if (!send || !comm_.PortOpen()) return;
  const Ts_Motor motor = Current_Ts_Motor();
  if (motor == Ts_Motor::Tps1100) Send_Leica_Gsi_Command(*this, to_semi ? 13 : 14, QString());
  else if (motor == Ts_Motor::Srx) Send_Srx_Command(*this, to_semi ? 28 : 52);
}

void frmTuikai::Option3_Click(int index) {
  // Only in the first frames; the check boxes of the mode and the model.
  if (st.DialogStage != 1) return;
  QWidget* rinaku = W("CheckRinaku");
  QWidget* check3 = W("Check3");
  QWidget* check4 = W("Check4");
  W("CheckSokTou")->setEnabled(true);
  const Ts_Motor motor = Current_Ts_Motor();
  if (index == 1) {
    rinaku->setEnabled(true);
    check3->setVisible(false);
    check4->setVisible(false), widget::Set_Value(check4, 0);
  } else {
    widget::Set_Value(rinaku, 1), rinaku->setEnabled(false);
    const bool full = index == 0;
    check3->setEnabled(full);
    if (motor == Ts_Motor::Srx) {
      check3->setVisible(full);
      check4->setVisible(false);
      if (!full) widget::Set_Value(check4, 0);
    } else if (motor == Ts_Motor::Tps1100) {
      check3->setVisible(true);
      check4->setVisible(true), widget::Set_Value(check4, 0), check4->setEnabled(false);
    } else if (motor == Ts_Motor::Topcon_Aim || !full) {
      check3->setVisible(true);
      check4->setVisible(true);
    }
  }
  widget::Set_Value(check3, 0);
}

void frmTuikai::Label21_Click() {
  if (st.DialogStage != -1) Switch_Automatic_Mode(false);
}

void frmTuikai::reject() {
  if (st.DialogStage == -1) return Abort_Auto_Run(*this);
  Form_Dialog::reject();
}

void frmTuikai::Set_Circle_Preset(Integer circle, Byte quiet) {
  st.SetCircle = circle;
  const Circle_Texts t = Circle_Preset_Texts(circle);
  // Instruments whose circle the link cannot set are set by hand.
  const Ts_Angle_Set angle_set = Current_Ts_Model().angle_set;
  if (angle_set == Ts_Angle_Set::None || angle_set == Ts_Angle_Set::Fixed_01030 || TuikaiAutoCircle == 0) {
    Show_Message(QStringLiteral("水平角を　") + t.dashed + QStringLiteral("　に設定してください。") + CrLf);
    return;
  }
  if (quiet == 0) {
    PlayBeep_Note(55, 1);
    PlayBeep_Note(68, 0);
    Show_Message(QStringLiteral("水平角を設定します。") + CrLf + QStringLiteral("視準が確定後、OKボタンを") + CrLf +
                 QStringLiteral("押してください。"));
  }
  Pump_Events();
  comm_.Set_RThreshold(0);
  Set_Ts_Suihei(*this, t.signed_text, t.dotted, t.digits);
  if (comm_.PortOpen() && Current_Ts_Model().family != &Topcon_Family) {
    QByteArray answer;
    for (int i = 0; i < 10 && !answer.contains('\r'); ++i) {
      Wait_Ms(100);
      answer += comm_.Input();
    }
  }
  CommRxBuffer.clear();
  if (comm_.PortOpen()) {
    comm_.Set_InBufferCount(0);
    comm_.Set_OutBufferCount(0);
  }
  Wait_Ms(TsWaitMs);
  if (comm_.PortOpen()) comm_.Input();
}

// ---- Measuring and registering.

void frmTuikai::cmdKansokuTS_Click() {
  if (!W("Frame1")->isVisible()) {
    Show_Message(QStringLiteral("Frame1が未表示。"));
    return;
  }
  if (T("txtTen").isEmpty()) {
    PlayBeep_Note(2, 0);
    Show_Message(QStringLiteral("視準点名を入力してください。"));
    return;
  }
  if (!st.CommOpen && !Open_Tuikai_Port()) {
    Show_Message(QStringLiteral("ポート　NotOpen。"));
    return;
  }
  st.CommOpen = true;
  st.TsRegisterMode = 2;
  TsReplyCount = 0;
  st.SecondDistanceAsked = 0;
  for (const char* b : {"txtSuihei", "txtVerti", "txtKyori1", "txtKyori2"}) Set_T(b, QString());
  if (const Tuikai_Auto_Record* f = Current_Auto_Record(); f && Is_Automatic_Mode()) {
    st.AbortRequested = false;
    TsWaitAbandoned = false;
    Measure_First_Half(*this, *f);
    return;
  }
  if (Current_Ts_Motor() == Ts_Motor::Tps1100) {
    Send_Leica_Gsi_Command(*this, 10, QString());
    Wait_Ms(TsWaitMs);
    Send_Leica_Gsi_Command(*this, 15, QString());
    Wait_Ms(TsWaitMs);
    Send_Leica_Gsi_Command(*this, 13, QString());
  }
  Request_Tuikai_Measurement();
}

void frmTuikai::CmdTourokuTs_Click() {
  if (!W("Frame1")->isVisible()) return;
  if (T("txtTen").isEmpty()) {
    PlayBeep_Note(2, 0);
    Show_Message(QStringLiteral("視準点名を入力してください。"));
    return;
  }
  if (!st.CommOpen && Open_Ts_Link(*this, comm_, 0) == 0) return;
  st.CommOpen = true;
  st.TsRegisterMode = 1;
  TsReplyCount = 0;
  st.SecondDistanceAsked = 0;
  if (!Is_Automatic_Mode()) Request_Tuikai_Measurement();
  else if (st.DirectionCount != 0) cmdKansokuTS_Click();
  else Start_Sokutei(1);
  // A reply that completes the sight registers it on arrival.
}

void frmTuikai::cmdKanTouroku_Click() {
  if (!W("Frame1")->isVisible()) return;
  if (T("txtTen").isEmpty()) {
    PlayBeep_Note(2, 0);
    Show_Message(QStringLiteral("視準点名を入力してください。"));
    return;
  }
  st.TsRegisterMode = 1;
  Touroku_Kansoku();
  W("cmdKanTouroku")->setEnabled(false), W("LTouroku")->setEnabled(false);
  W("cmdKansokuTS")->setEnabled(true), W("LSokutei")->setEnabled(true);
  st.TsRegisterMode = 0;
  if (Is_Automatic_Mode()) W("cmdKansokuTS")->setVisible(true), W("cmdBS")->setVisible(false);
}

void frmTuikai::Update_Set_Items(Byte new_set) {
  brolvex::Update_Set_Items(st, new_set);
  if (st.NoDistanceFromNow == 1) {
    for (const char* w : {"Label20_0", "txtKyori1", "Label20_1", "txtKyori2", "Check1"}) W(w)->setVisible(false);
    widget::Set_Value(W("Check1"), 1);
  }
  if (st.NoVerticalFromNow == 1) W("Label19")->setVisible(false), W("txtVerti")->setVisible(false);
}

bool frmTuikai::Next_Half_Set(int flag) {
  Set_T("txtSuihei", QString());
  return brolvex::Next_Half_Set(st, flag, [this](Integer circle) { Set_Circle_Preset(circle, 0); });
}

void frmTuikai::Touroku_Kansoku() {
  const QString station = T("txtKikai");
  const QString target = T("txtTen");
  if (station.isEmpty() || target.isEmpty()) {
    PlayBeep_Note(2, 0);
    return;
  }
  // Names go into comma records: a comma or control character is refused.
  if (!Check_Record_Text(station) || !Check_Record_Text(target)) return;
  if (st.SetNo == 1 && st.FaceNo == 0) CurPointName = target;
  if (T("txtSuihei").isEmpty()) {
    PlayBeep_Note(2, 0);
    return;
  }
  if (TuikaiAutoCircle == 1 && st.SetPhase > 0 && !Is_Circle_Reading_Ok(st, Parse_Double(T("txtSuihei")))) {
    PlayBeep_Note(13, 0);
    Show_Message(QStringLiteral("水平角が不正です。"));
    return;
  }
  st.SetPhase = 0;
  Enable_Measure_Buttons(false);
  st.EndTime = Time_Text();
  const int n = st.DirectionCount;
  bool done = false;
  if (st.SetNo == 1 && st.FaceNo == 0 && W("cmdTuikai")->isVisible() &&
      Is_Face_Turned(st, Parse_Double(T("txtVerti")))) {
    st.DirectionNo = Byte(n);
    st.FaceNo = 1;
    W("cmdTuikai")->setVisible(false);
    Update_Set_Items(0);
    Set_T("txtTen", st.DirTargetName[n]);
    Set_T("txtFH", Format_Decimals(st.DirTargetHeight[n], 3));
    widget::Set_Value(W("Check1"), st.DirNoDistance[n]);
    CurPointName = T("txtTen");
    st.SetCircle = Is_Two_Set_Program(st.SetProgram) ? 90 : 60;
  }
  if (st.SetNo == 1 && st.FaceNo == 0) {
    st.Add_Direction(T("txtTen"), Single(Parse_Double(T("txtFH"))), Checked("Check1") ? 1 : 0);
    if (st.DirectionCount == 1) {
      st.StartTime = st.EndTime;
      New_File_Open(st);
      st.SetCircle = 0;
      widget::Set_Value(W("Check1"), 0);
    }
    st.LastVerticalSei = Convert_Dms_To_Rad(Parse_Double(T("txtVerti")));
    Write_Kansoku();
    if (st.DirectionCount == 2 && st.HSetCount > 0.5) W("cmdTuikai")->setVisible(true);
  } else if (st.SetNo == 1 && st.FaceNo == 1) {
    Write_Kansoku();
    if (--st.DirectionNo == 0) {
      if (st.HSetCount > 1 && !Check_First_Set()) return;
      done = Next_Half_Set(1);
      Update_Set_Items(1);
      st.DirectionNo = 1;
    }
  } else if ((st.SetNo == 2 && st.FaceNo == 1) || (st.SetNo == 3 && st.FaceNo == 0)) {
    Write_Kansoku();
    if (++st.DirectionNo == n + 1) {
      done = Next_Half_Set(1);
      Update_Set_Items(0);
      st.DirectionNo = Byte(n);
    }
  } else if (st.SetNo == 2 && st.FaceNo == 0) {
    Write_Kansoku();
    if (--st.DirectionNo == 0) {
      done = Next_Half_Set(1);
      Update_Set_Items(1);
      st.DirectionNo = 1;
    }
  } else if (st.SetNo == 3 && st.FaceNo == 1) {
    Write_Kansoku();
    if (--st.DirectionNo == 0) done = Next_Half_Set(1);
  }
  if (done) {
    Finish_Station();
  } else {
    Save_Now_Kansoku(st, T("txtKikai"), W("cmdTuikai")->isVisible());
    Next_Target();
    PlayBeep_Note(1, 0);
  }
  Set_T("txtSuihei", QString());
}

void frmTuikai::Finish_Station() {
  PlayBeep_Note(67, 1);
  Show_Message(QStringLiteral("対回観測が終了しました。"));
  Show_Station_Result();
}

void frmTuikai::Show_Station_Result() {
  Go(Tuikai_Step::Sets_Done);
  QString station = T("txtKikai"), source = Dummy_Path(st), target;
  Make_DummyFile(st, station, Parse_Double(T("txtIH")), source, target, QStringLiteral(".kvt"));
  st.ObsFilePath = target;
  Set_T("CmdEnd3", QStringLiteral("破　棄"));
  W("CmdRouroku")->setVisible(true);
  Pump_Events();
  Seido_kakunin(st.ObsFilePath);
  Set_T("Label27", QStringLiteral("器械点　： ") + T("txtKikai"));
  Close_Station_Link();
}

bool frmTuikai::Check_First_Set() {
  PlayBeep_Note(81, 1);
  QString station = T("txtKikai"), source = Dummy_Path(st), target;
  Make_DummyFile(st, station, Parse_Double(T("txtIH")), source, target, QStringLiteral(".qvn"));
  QString koudo, dist;
  Seido_kakunin2(koudo, dist, target);
  QFile::remove(target);
  const int answer = Ask_Message(QStringLiteral("高度定数差：") + koudo + CrLf + dist + CrLf + CrLf +
                                     QStringLiteral("継続しますか。"),
                                 MsgYesNo);
  if (answer == AnsYes) return true;
  Go(Tuikai_Step::Back_To_Instrument);
  Close_Station_Link();
  Init_Instrument_Frame();
  return false;
}

void frmTuikai::Next_Target() {
  for (const char* b : {"txtSuihei", "txtVerti", "txtKyori1", "txtKyori2"}) Set_T(b, QString());
  if (st.SetProgram == HalfSetProgram || (st.SetNo == 1 && st.FaceNo == 0)) {
    if (st.SeihanMode == 1) {
      widget::Set_Value(W("Check1"), st.DirectionCount == 1 ? st.DirNoDistance[1] : 0);
      if (st.DirectionCount % 2 == 1) return widget::Set_Focus(W("txtTen"));
    }
    QString next = Get_Next_Point_Name(T("txtTen"));
    if (next == T("txtKikai")) next = Get_Next_Point_Name(next);
    Set_T("txtTen", next);
  } else if (st.DirectionNo >= 1 && st.DirectionNo < st.DirTargetName.size()) {
    Set_T("txtTen", st.DirTargetName[st.DirectionNo]);
    Set_T("txtFH", Format_Decimals(st.DirTargetHeight[st.DirectionNo], 3));
    widget::Set_Value(W("Check1"), st.DirNoDistance[st.DirectionNo]);
  }
  widget::Set_Focus(W("txtTen"));
}

void frmTuikai::Memo_In_Note() {
  CurrentMemo.clear();
  if (TuikaiMemoInput == 1) Services().Show_frmMemo2();
  // A memo goes into a comma record.
  if (!Is_Record_Text_Safe(CurrentMemo)) {
    Check_Record_Text(CurrentMemo);
    CurrentMemo.clear();
  }
}

void frmTuikai::Write_Kansoku() {
  const bool no_distance = st.NoDistanceThisSight == 1 || st.NoDistanceFromNow == 1 || Checked("Check1");
  const QString h = T("txtSuihei");
  const QString s1 = no_distance ? QString() : T("txtKyori1");
  const QString s2 = no_distance ? QString() : T("txtKyori2");
  const QString v = st.NoVerticalFromNow == 1 ? QString() : T("txtVerti");
  QString name = T("txtTen");
  CurrentMemo.clear();
  if (st.FaceNo == 0 && st.SetNo <= 1 && st.SetCircle <= 0 && Parse_Double(v) < 180) Memo_In_Note();
  if (no_distance) Set_T("txtKyori1", QString()), Set_T("txtKyori2", QString());
  if (st.NoVerticalFromNow == 1) Set_T("txtVerti", QString());
  Append_Dummy_F_Line(st, name, CurrentMemo, Parse_Double(s1), Parse_Double(s2), Parse_Double(v), Parse_Double(h),
                      Parse_Double(T("txtFH")));
  const QString label = Make_Kansoku_Label(st, v);
  Add_Kansoku_Row(label);
  Pump_Events();
  QWidget* list = W("List2");
  widget::Add_Item(list, label + QStringLiteral("  ") + T("txtTen"));
  widget::Set_List_Index(list, widget::List_Count(list) - 1);
}

void frmTuikai::Add_Kansoku_Row(const QString& label) {
  Grid1->Set_Redraw(false);
  const int r = Grid1->Row_Sel();
  auto number = [](const QString& text, int decimals) {
    const Double x = Parse_Double(text);
    return text.trimmed().isEmpty() || x == 0 ? QString() : Format_Decimals(x, decimals);
  };
  Grid1->Set_Text_Matrix(r, 1, label);
  Grid1->Set_Text_Matrix(r, 2, T("txtTen"));
  Grid1->Set_Text_Matrix(r, 3, Format_Decimals(Parse_Double(T("txtSuihei")), 4));
  Grid1->Set_Text_Matrix(r, 4, T("txtVerti").isEmpty() ? QString() : Format_Decimals(Parse_Double(T("txtVerti")), 4));
  Grid1->Set_Text_Matrix(r, 5, number(T("txtKyori1"), 3));
  Grid1->Set_Text_Matrix(r, 6, number(T("txtKyori2"), 3));
  Grid1->Set_Text_Matrix(r, 7, T("txtIH"));
  Grid1->Set_Text_Matrix(r, 8, T("txtFH"));
  Grid1->Set_Text_Matrix(r, 9, CurrentMemo);
  Format_Grid_Row(*grid1_, Grid1->Rows() - 1, false);
  Grid1->Set_Col(0);
  Grid1->Set_Rows(Grid1->Rows() + 1);
  Grid1->Set_Row(Grid1->Rows() - 1);
  Grid1->Set_Redraw(true);
  const int visible = int(std::lround(Grid1->height() * 15.0 / 300 - 2));
  if (Grid1->Rows() > visible && visible > 0) Grid1->Set_Top_Row(Grid1->Rows() - visible);
  Add_Sight_Line();
}

void frmTuikai::cmdTuikai_Click() {
  const Tuikai_Auto_Record* f = Current_Auto_Record();
  if (f && Is_Automatic_Mode()) {
    PlayBeep_Note(60, 1);
    st.DialogStage = -1;
    for (const char* b : {"CmdTourokuTs", "cmdCancel9", "cmdKanTouroku", "LTouroku", "cmdKansokuTS", "LSokutei", "cmdTuikai"})
      W(b)->setEnabled(false);
    Update_Set_Items(0);
    const Integer result = Run_Auto_Sets(*this, *f);
    if (result == -1 && f == &Leica_Auto_Record) Send_Leica_Gsi_Command(*this, 13, QString());
    W("cmdCancel9")->setEnabled(true);
    st.DialogStage = 0;
    st.AbortRequested = false;
    TsWaitAbandoned = false;
    if (result != -1) {
      // Stopped, failed or ended after set 1: back to the instrument frame.
      Go(Tuikai_Step::Back_To_Instrument);
      Close_Station_Link();
      Init_Instrument_Frame();
      return;
    }
    for (const char* b : {"cmdKanTouroku", "LTouroku", "cmdKansokuTS", "LSokutei", "cmdTuikai"}) W(b)->setEnabled(false);
    Show_Station_Result();
    return;
  }
  {
    st.DirectionNo = st.DirectionCount;
    W("cmdTuikai")->setVisible(false);
    Update_Set_Items(0);
    Next_Half_Set(0);
    st.SetCircle = Is_Two_Set_Program(st.SetProgram) ? 90 : 60;
    Next_Target();
  }
}

// ---- Judgement.

bool frmTuikai::Seido_kakunin(const QString& path) {
  Set_Hourglass(11);
  Set_T("Label23", QString());
  Set_T("Label10", QString());
  if (!Calc_Data_Note(0, path, note_)) {
    Grid2->Set_Rows(1);
    Grid2->Set_Text_Matrix(0, 1, QString());
    Set_Hourglass(0);
    PlayBeep_Note(2, 0);
    Show_Message(QStringLiteral("計算エラーです。"));
    return false;
  }
  const Station_Judgement j = Judge_Station(st, note_);
  Grid2->Set_Cols(6);
  Grid2->Set_Rows(1);
  Grid2->Set_Selection_Mode(0);
  Grid2->Set_Scroll_Bars(3);
  Grid2->Set_Redraw(false);
  const int widths[] = {5, 500, 1200, 700, 700, 1100};
  for (int c = 0; c < 6; ++c) Grid2->Set_Col_Width(c, widths[c]);
  auto style = [&](int row) {
    for (int c = 1; c <= 5; ++c) {
      Grid2->Set_Row(row);
      Grid2->Set_Col(c);
      Grid2->Set_Cell_Alignment(4);
      Grid2->Set_Cell_Font_Bold(true);
      Grid2->Set_Cell_Font_Size(10);
      if (row == 0) Grid2->Set_Cell_Font_Name(QStringLiteral("ＭＳ　ゴシック"));
    }
  };
  style(0);
  for (int c = 0; c < 6; ++c) Grid2->Set_Text_Matrix(0, c, j.headings.value(c));
  for (const Judged_Row& row : j.rows) {
    const int r = Grid2->Rows();
    Grid2->Set_Rows(r + 1);
    style(r);
    Grid2->Set_Text_Matrix(r, 1, row.mark);
    Grid2->Set_Text_Matrix(r, 2, row.name);
    Grid2->Set_Text_Matrix(r, 3, row.kousa);
    Grid2->Set_Text_Matrix(r, 4, row.baikaku);
    Grid2->Set_Text_Matrix(r, 5, row.kyori);
  }
  Grid2->Set_Row(0);
  Grid2->Set_Col(0);
  Grid2->Set_Redraw(true);
  Set_T("Label10", st.SeidoLoaded ? j.koudo_verdict : NoSeidoTableMessage);
  widget::Set_Fore_Color(W("Label10"), st.SeidoLoaded ? j.koudo_colour : ColorBlack);
  Set_T("Label23", j.koudo_text);
  Play_Judgement_Prompts(j.prompts, j.last_prompt);
  Set_Hourglass(0);
  return true;
}

void frmTuikai::Seido_kakunin2(QString& koudo_text, QString& dist_text, const QString& path) {
  Set_Note note;
  if (!Calc_Data_Note(1, path, note)) {
    PlayBeep_Note(2, 0);
    Show_Message(QStringLiteral("計算エラーです。"));
    return;
  }
  const First_Set_Check c = Judge_First_Set(st, note);
  koudo_text = c.koudo_text;
  dist_text = c.dist_text;
  Play_Judgement_Prompts(c.prompts, c.last_prompt);
}

// ---- Ending a station.

void frmTuikai::Back_To_Conditions() {
  Go(Tuikai_Step::Back_To_Instrument);
  Close_Station_Link();
  Init_Instrument_Frame();
}

void frmTuikai::cmdCancel9_Click() {
  if (st.SetProgram == HalfSetProgram) {
    PlayBeep_Note(63, 0);
    if (Ask_Message(QStringLiteral("観測を終了しますか。") + CrLf + CrLf + QStringLiteral("データは保存されます。"),
                    MsgYesNo) != AnsYes)
      return;
    QString station = T("txtKikai");
    if (station.isEmpty()) {
      Show_Message(QStringLiteral("器械点名を入力してください。"));
      return;
    }
    QString source = Dummy_Path(st), target;
    const bool written = Make_DummyFile(st, station, Parse_Double(T("txtIH")), source, target, QStringLiteral(".kvt"));
    st.ObsFilePath = target;
    if (written && st.SeihanMode == 1) {
      st.NextTargetName.clear();
      const QString converted = Convert_Seihan_Kvt(target);
      st.ObsFilePath = converted;
      Go(Tuikai_Step::Sets_Done);
      Set_T("CmdEnd3", QStringLiteral("破　棄"));
      W("CmdRouroku")->setVisible(true);
      Pump_Events();
      const bool judged = !converted.isEmpty() && Seido_kakunin(converted);
      if (!converted.isEmpty()) QFile::remove(target);
      if (judged) return;
      return Back_To_Conditions();
    }
    if (written) CmdRouroku_Click();
    else Back_To_Conditions();
    return;
  }
  PlayBeep_Note(62, 0);
  const int answer = Ask_Message(QStringLiteral("対回観測を終了しますか。") + CrLf + QStringLiteral("データは失われます。") +
                                     CrLf + QStringLiteral("「いいえ」で強制保存します。"),
                                 MsgYesNoCancel);
  if (answer == AnsYes) return Back_To_Conditions();
  if (answer != AnsNo) return;
  QString station = T("txtKikai");
  if (station.isEmpty()) {
    Show_Message(QStringLiteral("器械点名を入力してください。"));
    return;
  }
  QString source = Dummy_Path(st), target;
  if (Make_DummyFile(st, station, Parse_Double(T("txtIH")), source, target, QStringLiteral(".kvt"))) {
    st.ObsFilePath = target;
    CmdRouroku_Click();
  } else {
    Back_To_Conditions();
  }
}

void frmTuikai::CmdRouroku_Click() {
  if (File_Exists(st.ObsFilePath)) Register_In_Route(st, st.ObsFilePath);
  Back_To_Conditions();
}

void frmTuikai::CmdEnd3_Click() {
  PlayBeep_Note(64, 0);
  if (Ask_Message(QStringLiteral("データは消去されます。") + CrLf + CrLf + QStringLiteral("宜しいですか。？"), MsgYesNo) !=
      AnsYes)
    return;
  QFile::remove(st.ObsFilePath);
  Back_To_Conditions();
}

// ---- Plan.

void frmTuikai::Draw_Plan_Tuikai(int redraw) {
  (void)redraw;
  PicMain->Redraw();
}

void frmTuikai::Draw_Targets_Tuikai() {
  if (st.StationPointNo > 0 && st.SightPointCount > 0) {
    const Double sx = PointX[st.StationPointNo], sy = PointY[st.StationPointNo];
    PicMain->Draw_Line_Clipped(sx, sy, st.SightPointX[1], st.SightPointY[1], ColorRed, 2, StyleSolid);
    for (int i = 2; i <= st.SightPointCount; ++i) {
      PicMain->Draw_Line_Clipped(sx, sy, st.SightPointX[i], st.SightPointY[i], ColorMagenta, 1, StyleSolid);
      PicMain->Draw_Point_Circle(st.SightPointX[i], st.SightPointY[i], ColorMagenta);
      PicMain->Draw_Text_At_Point(st.SightPointX[i], st.SightPointY[i], st.SightPointName[i], ColorBlue);
    }
  }
}

void frmTuikai::Zoom_Previous_Tuikai() { PicMain->Zoom_Previous(); }

void frmTuikai::Zoom_All_Tuikai() {
  PicMain->Zoom_All();
}

void frmTuikai::Pick_Tuikai_Plan(Double x, Double y, int px, int py) {
  if (ZoomBoxState == 10) {
    DragX1 = DragX2 = x, DragY1 = DragY2 = y;
    ZoomBoxState = 11;
    st.ZoomStartPx = px, st.ZoomStartPy = py;
    PicMain->Set_Down(px, py);
    return;
  }
  if (ZoomBoxState == 11) {
    DragX2 = x, DragY2 = y;
    PicMain->Set_Window(DragX1, DragY1, DragX2, DragY2);
    Set_Back_Color(W("cmdZoom"), ColorButtonFace);
    ZoomBoxState = 0;
    return;
  }
  if (ZoomBoxState != 0) return;
  PickedPointIndex = Find_Nearest_Point(x, y);
  if (PickedPointIndex <= 0) return;
  if (PickCount < 2) return Set_Tuikai_Pick();
  auto* list = findChild<QListWidget*>(QStringLiteral("List1"));
  list->clear();
  for (int i = 1; i <= PickCount; ++i) list->addItem(PointName[PickPoint[i]]);
  list->setVisible(true);
  list->raise();
  PickListTarget = 4;
}

void frmTuikai::Set_Tuikai_Pick() {
  if (PickedPointIndex <= 0 || PickedPointIndex > PointCount) return;
  const QString name = Trim_At_Nul(PointName[PickedPointIndex]);
  if (PickTargetField == 1) {
    Set_T("txtKikai", name);
    st.StationPointNo = Integer(PickedPointIndex);
    widget::Set_Focus(W("txtTen"));
  } else if (PickTargetField == 2) {
    Set_T("txtTen", name);
    if (st.StationPointNo <= 0) return;
    const Double sx = PointX[st.StationPointNo], sy = PointY[st.StationPointNo];
    const Double px = PointX[PickedPointIndex], py = PointY[PickedPointIndex];
    if (Grid1->Rows() == 2) {
      PicMain->Draw_Line_Clipped(sx, sy, px, py, ColorRed, 2, StyleSolid);
      st.SightPointCount = 1;
      st.SightPointX = {0, px, 0}, st.SightPointY = {0, py, 0}, st.SightPointName = {QString(), name, QString()};
    } else {
      PicMain->Draw_Line_Clipped(sx, sy, px, py, ColorBlue, 1, StyleDashed);
    }
  }
}

void frmTuikai::Add_Sight_Line() {
  if (Grid1->Rows() == 3) {
    st.StationPointNo = Integer(Find_Point_By_Name(T("txtKikai"), 0));
    if (st.StationPointNo == 0) return;
    const Long target = Find_Point_By_Name(T("txtTen"), 0);
    if (target == 0) {
      st.StationPointNo = 0;
      return;
    }
    Draw_Plan_Tuikai(0);
    st.FirstAzimuth = Calc_Direction_Angle(PointX[st.StationPointNo], PointY[st.StationPointNo], PointX[target],
                                           PointY[target]);
    BacksightReading = Convert_Dms_To_Rad(Parse_Double(T("txtSuihei")));
    return;
  }
  if (st.StationPointNo == 0 || st.SetNo != 1 || st.FaceNo != 0 || st.SetCircle > 0) return;
  const Double h = Parse_Double(T("txtSuihei")), v = Parse_Double(T("txtVerti")), s = Parse_Double(T("txtKyori1"));
  const Double a = Normalize_Angle(Convert_Dms_To_Rad(h) - BacksightReading + st.FirstAzimuth);
  const Double d = std::fabs(std::sin(Convert_Dms_To_Rad(v)) * s);
  CurPointX = PointX[st.StationPointNo] + std::cos(a) * d;
  CurPointY = PointY[st.StationPointNo] + std::sin(a) * d;
  ++st.SightPointCount;
  st.SightPointX.resize(st.SightPointCount + 2);
  st.SightPointY.resize(st.SightPointCount + 2);
  st.SightPointName.resize(st.SightPointCount + 2);
  st.SightPointX[st.SightPointCount] = CurPointX;
  st.SightPointY[st.SightPointCount] = CurPointY;
  st.SightPointName[st.SightPointCount] = T("txtTen");
  Draw_Plan_Tuikai(0);
}

void frmTuikai::cmdZoom_Click() {
  QWidget* b = W("cmdZoom");
  if (Back_Color(b) == ColorButtonFace) {
    Set_Back_Color(b, ColorActiveKey);
    PlayBeep_Note(1, 0);
    ZoomBoxState = 10;
  } else {
    Set_Back_Color(b, ColorButtonFace);
    ZoomBoxState = 0;
  }
}
void frmTuikai::cmdZentai_Click() {
  Zoom_All_Tuikai();
  PlayBeep_Note(1, 0);
}
void frmTuikai::cmdIn_Click() {
  PicMain->Zoom(1);
}
void frmTuikai::cmDout_Click() {
  PicMain->Zoom(2);
}
void frmTuikai::cmdFurimuki_Click() { Turn_To_Target(); }

void frmTuikai::Turn_To_Target() {
  const Ts_Motor motor = Current_Ts_Motor();
  if (motor != Ts_Motor::Topcon_Aim && motor != Ts_Motor::Topcon_Tracking && motor != Ts_Motor::Srx &&
      motor != Ts_Motor::Tps1100) {
    Show_Message(QStringLiteral("現在のＴＳでは使用できません。"));
    return;
  }
  Main_Screen* screen = Current_Main_Screen();
  if (!screen) return;
  if (!screen->Comm().PortOpen() && Open_Ts_Link(*screen, screen->Comm(), 0) == 0) return;
  if (motor == Ts_Motor::Tps1100) {
    Send_Leica_Gsi_Command(*screen, 13, QString());
    Wait_Ms(TsWaitMs);
    Send_Leica_Gsi_Command(*screen, 15, QString());
    Wait_Ms(TsWaitMs);
    Send_Leica_Gsi_Command(*screen, 7, QString());
  }
  PlayBeep(1);
  Show_frmSerch(*screen);
  Set_Tps1100_Mode(*screen, screen->Comm(), 0);
  InstrumentOnline = 0;
}

void Show_frmTuikai() {
  Main_Screen* screen = Current_Main_Screen();
  frmTuikai form(screen ? screen->Form() : nullptr);
  Run_Modal(form);
}

}  // namespace brolvex
