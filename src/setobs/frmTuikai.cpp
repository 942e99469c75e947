// The set-observation dialog: its controls and frames as the dialog lays them
// out, its floating buttons and keypads, the lists, loading and activation,
// the observation grid, and the keys. Its pages, flows and plan are in
// frmTuikai_Pages, frmTuikai_Sights, frmTuikai_Motor and frmTuikai_Plan.

#include "setobs/frmTuikai.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <iterator>

#include "core/Genba.h"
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
#include "platform/FileSave.h"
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
#include "platform/Window_gui.h"


namespace brolvex {
namespace {

// The position here is the index of the Option4 button, and the survey type is that index plus 3:
// 基準点測量 at index 5 is TypeKijunten, 8. Reordering the captions would part the buttons from the
// Type constants.
const char* const TypeCaptions[] = {"図根三角測量", "図根多角測量", "多角・細部", "放射・細部", "放射・一筆", "基準点測量"};
const char* const ClassCaptions[] = {"甲１", "甲２", "甲３", "乙１", "乙２", "乙３", "なし"};

// Frames are 4800 twips wide, placed at the top right.
constexpr int FrameW = 4800, FrameH = 5400;

}  // namespace

frmTuikai::frmTuikai(QWidget* parent) : Form_Dialog(QStringLiteral("frmTuikai"), QStringLiteral("対回観測"), parent) {
  Build();
  // Every key of the dialog passes Preview_Key before the control that has
  // the focus: a text box or the grid would take Space for itself.
  qApp->installEventFilter(this);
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
// Gives the index of the chosen button among prefix_0, prefix_1 and so on, or -1 when none is
// chosen, so a caller has to deal with -1 before using it as an index. The byte array from
// toLatin1 lives until the end of the whole condition, which keeps the pointer valid during the
// lookup.
int frmTuikai::Option_Index(const char* prefix, int count) const {
  for (int i = 0; i < count; ++i)
    if (widget::Value(W(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(i).toLatin1().constData())) == 1)
      return i;
  return -1;
}

void frmTuikai::Build() {
  resize(1024, 700);
  // Controls are placed in twips, 15 to the pixel, while resize and setGeometry take pixels. The
  // frames' left edge is 1024 * 15 - 4800 - 150 = 10410 twips, or 694 pixels; being 320 pixels
  // wide, they end 10 pixels before the right edge.
  const int fl = 1024 * 15 - FrameW - 150;
  // The stage frames lie on top of one another and start hidden; Enter_Stage shows one at a time.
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
  // Two options to a row: i = 3 lands in column 1 and row 1, at 120 + 2300 = 2420 and 300 + 300 =
  // 600.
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
  label(f13, "Label1", "路線名：", 120, 330, 800);
  text(f13, "TxtRosen", 950, 300, 3600);
  Add_List(f13, QStringLiteral("List4"), 120, 700, 4500, 3700, true);
  button(f13, "CmdKakunin2", "確認", 1100, 4600);
  button(f13, "CmdOK3", "Ｏ　Ｋ", 2300, 4600);
  button(f13, "CmdCancel3", "ｷｬﾝｾﾙ", 3500, 4600);

  // 3. Class. The options start below their frames' borders, which run
  // under the captions.
  QGroupBox* f2 = frame("Frame2", "精度区分");
  QGroupBox* f12 = Add_Frame(f2, QStringLiteral("Frame12"), QStringLiteral("精度区分"), 120, 240, 2200, 2400);
  for (int i = 0; i < 7; ++i)
    Add_Option(f12, QStringLiteral("Option7_%1").arg(i), QString::fromUtf8(ClassCaptions[i]), 120, 330 + i * 290, 1800, 270);
  QGroupBox* f11 = Add_Frame(f2, QStringLiteral("Frame11"), QStringLiteral("精度区分なし"), 2450, 240, 2200, 1400);
  const char* const free_sets[] = {"半対回", "１対回", "２対回", "３対回"};
  for (int i = 0; i < 4; ++i)
    Add_Option(f11, QStringLiteral("Option6_%1").arg(i), QString::fromUtf8(free_sets[i]), 120, 330 + i * 260, 1800, 255);
  QGroupBox* f10 = Add_Frame(f2, QStringLiteral("Frame10"), QStringLiteral("角度精度"), 2450, 1700, 2200, 900);
  Add_Option(f10, QStringLiteral("Option5_0"), QStringLiteral("10秒以上"), 120, 330, 1800, 255)->setChecked(true);
  Add_Option(f10, QStringLiteral("Option5_1"), QStringLiteral("20秒以上"), 120, 600, 1800, 255);
  QGroupBox* f4 = Add_Frame(f2, QStringLiteral("Frame4"), QStringLiteral("TS"), 2450, 2650, 2200, 900);
  Add_Option(f4, QStringLiteral("Option2_0"), QStringLiteral("１級TS"), 120, 330, 1800, 255)->setChecked(true);
  Add_Option(f4, QStringLiteral("Option2_1"), QStringLiteral("２級TS"), 120, 600, 1800, 255);
  QGroupBox* f3 = Add_Frame(f2, QStringLiteral("Frame3"), QStringLiteral("基準点測量"), 120, 2700, 2200, 1400);
  const char* const kijun[] = {"１級基準点", "２級基準点", "３級基準点", "４級基準点"};
  for (int i = 0; i < 4; ++i)
    Add_Option(f3, QStringLiteral("Option1_%1").arg(i), QString::fromUtf8(kijun[i]), 120, 330 + i * 260, 1900, 255);
  brolvex::Control<QRadioButton>(this, QStringLiteral("Option1_0"))->setChecked(true);
  brolvex::Control<QRadioButton>(this, QStringLiteral("Option7_0"))->setChecked(true);
  brolvex::Control<QRadioButton>(this, QStringLiteral("Option6_2"))->setChecked(true);
  button(f2, "cmdKakunin", "確 認", 2300, 4600);
  button(f2, "cmdOK", "Ｏ　Ｋ", 3500, 4600);
  for (int i = 0; i < 7; ++i)
    QObject::connect(brolvex::Control<QRadioButton>(this, QStringLiteral("Option7_%1").arg(i)), &QRadioButton::clicked, this,
                     [this] { Option7_Click(); });
  // Qt emits clicked for a press or click(), not for a state set with setChecked, so the defaults
  // chosen above run no handler. Form_Load therefore calls Option3_Click itself.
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
    int max_length;  // characters
  } rows[] = {{"Label2", "測器：", "TexTsName", 12}, {"Label3", "NO：", "TxtTsNo", 12},
              {"Label4", "観測者：", "TxtTsMan", 12}, {"Label5", "年月日：", "TxtDate", 12},
              {"Label6", "気温：", "txtKion", 5},     {"Label7", "気圧：", "txtKiatu", 5},
              {"Label8", "PPm：", "txtPPm", 5}};
  // Row i is 380 twips below the one before: row 4, the temperature, has its label at 330 + 4 *
  // 380 = 1850. The ℃ and hPa labels below repeat the row numbers 4 and 5, so a change in the
  // order of the rows has to reach them too.
  for (int i = 0; i < 7; ++i) {
    label(f5, rows[i].label, rows[i].caption, 120, 330 + i * 380, 1000);
    text(f5, rows[i].box, 1200, 300 + i * 380, 2000)->setMaxLength(rows[i].max_length);
  }
  label(f5, "Label24", "℃", 3300, 330 + 4 * 380, 600);
  label(f5, "Label25", "hPa", 3300, 330 + 5 * 380, 600);
  label(f5, "Label9", "天候：", 120, 3030, 1000);
  Add_Combo(f5, QStringLiteral("cmdtenkou"), 1200, 3000, 2000, 315);
  label(f5, "Label11", "風：", 120, 3410, 1000);
  Add_Combo(f5, QStringLiteral("cmbkaze"), 1200, 3380, 2000, 315);
  check(f5, "ChkSeihan", "正反反正観測", 120, 3800);
  button(f5, "cmdOK4", "ＯＫ", 2300, 4600);
  button(f5, "CmdCancel4", "ｷｬﾝｾﾙ", 3500, 4600);

  // 5. Observation of one station.
  QGroupBox* f1 = frame("Frame1", "観測");
  label(f1, "Label12", "器械：", 120, 330, 800);
  text(f1, "txtKikai", 950, 300, 1500);
  label(f1, "Label13", "IH：", 2550, 330, 500);
  text(f1, "txtIH", 3100, 300, 1000);
  label(f1, "Label14", "視準：", 120, 710, 800);
  text(f1, "txtTen", 950, 680, 1500);
  label(f1, "Label15", "FH：", 2550, 710, 500);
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
  label(f1, "Label17", "ﾌﾟﾘｽﾞﾑ：", 2550, 1470, 800);
  Add_Combo(f1, QStringLiteral("ComboPrizum"), 3300, 1440, 1300, 315);
  text(f1, "TextPrz", 3300, 1820, 1300);
  Set_T("TextPrz", QStringLiteral("0"));
  brolvex::Control<QLineEdit>(this, QStringLiteral("TextPrz"))->setAlignment(Qt::AlignRight);
  Add_List(f1, QStringLiteral("List2"), 120, 2650, 4500, 1800, true);
  button(f1, "cmdBS", "後視観測", 120, 4600, 850);
  // cmdBS, this button and CmdTourokuTs have the same position and size, so their visibility
  // decides which one can be pressed. Showing one of them means hiding the other two.
  button(f1, "cmdKansokuTS", "測　定", 120, 4600, 850);
  button(f1, "cmdKanTouroku", "登　録", 1000, 4600, 850);
  button(f1, "CmdTourokuTs", "登　録", 120, 4600, 850);
  button(f1, "cmdTuikai", "半対回終了", 1900, 4600, 1400);
  button(f1, "cmdCancel9", "終 了", 3400, 4600, 1200);
  for (const char* b : {"cmdBS", "cmdTuikai", "cmdKanTouroku"}) W(b)->setVisible(false);

  // 6. Station result.
  QGroupBox* f14 = frame("Frame14", "観測結果");
  label(f14, "Label27", "器械点：", 120, 300, 4500);
  Grid2 = new Flex_Grid(f14, QStringLiteral("Grid2"));
  Grid2->setGeometry(8, 40, 304, 200);
  label(f14, "Label26", "高度定数差 ： ", 120, 3800, 1500);
  label(f14, "Label23", "", 1650, 3800, 1000);
  label(f14, "Label10", "", 2700, 3800, 1900);
  button(f14, "CmdSyubo", "手簿計算", 1100, 4600);
  button(f14, "CmdRouroku", "登録", 2300, 4600);
  button(f14, "CmdEnd3", "終了", 3500, 4600);

  // Beside the frames: the grid of observations, the plan and its buttons.
  Grid1 = new Flex_Grid(this, QStringLiteral("Grid1"));
  // Laid out in pixels: the grid takes 10410 / 15 - 10 = 684 by 5400 / 15 = 360 to the left of the
  // frames, and the plan starts 5 pixels below it with 1009 by 330.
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
  // The floating buttons belong to the dialog and not to a frame, so they can be dragged across
  // the window and do not vanish with a stage's frame. The second letter of the name picks the
  // caption: S for LSokutei, T for LTouroku.
  for (const char* b : {"LSokutei", "LTouroku"}) {
    QPushButton* f = Add_Button(this, QLatin1String(b), QString::fromUtf8(b[1] == 'S' ? "測　定" : "登　録"), 0, 0, 1500, 900);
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
      {"CmdEnd3", &frmTuikai::CmdEnd3_Click},         {"CmdSyubo", &frmTuikai::CmdSyubo_Click},
      {"cmdZoom", &frmTuikai::cmdZoom_Click},
      {"cmdZentai", &frmTuikai::cmdZentai_Click},     {"cmdIn", &frmTuikai::cmdIn_Click},
      {"cmDout", &frmTuikai::cmDout_Click},           {"cmdFurimuki", &frmTuikai::cmdFurimuki_Click},
      {"cmdBS", &frmTuikai::cmdBS_Click},
  };
  // The handler is copied into h because C++17 does not let a lambda capture a structured binding
  // by name. The table's names have to match buttons created above, since they are looked up here.
  for (const auto& [name, handler] : commands)
    QObject::connect(brolvex::Control<QPushButton>(this, QLatin1String(name)), &QPushButton::clicked, this,
                     [this, h = handler] { (this->*h)(); });
  Build_Keys();
  QObject::connect(brolvex::Control<QCheckBox>(this, QStringLiteral("Check2")), &QCheckBox::toggled, this,
                   [](bool on) { TuikaiVoiceGuide = on ? 1 : 0; });
}

// Hides the stage frames before showing the one wanted, so nothing of the previous stage stays
// visible. DialogStage is overwritten too: entering a stage replaces the -1 of a run, and
// Preview_Key then treats Space, Escape and F8 differently.
void frmTuikai::Enter_Stage(Tuikai_Stage stage) {
  stage_ = stage;
  for (const char* f : Tuikai_Stage_Frames) Show_Frame(f, false);
  Show_Frame(Tuikai_Stage_Frame(stage), true);
  st.DialogStage = Tuikai_Auto_Set_State(stage);
}

void frmTuikai::Go(Tuikai_Step step) { Enter_Stage(Next_Tuikai_Stage(stage_, step)); }

// Stands in for a press on one of the listed buttons. It takes the first that is visible and
// enabled and calls click(), so the button's own handler does the work and its enabled state also
// governs the floating button. LTouroku, for example, tries cmdKanTouroku and then CmdTourokuTs.
// If none can be pressed, the user gets the refusal text.
void frmTuikai::Floating_Click(const char* const* targets, int count, const QString& refusal) {
  // Clears the 1 left by the button's down event, as its up event resets the state only after a
  // drag.
  ButtonDragState = 0;
  for (int i = 0; i < count; ++i)
    if (QWidget* b = W(targets[i]); b && b->isVisible() && b->isEnabled()) {
      if (auto* button = qobject_cast<QPushButton*>(b)) button->click();
      return;
    }
  Tell_Refusal(refusal);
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
  // The lambdas take f by value, since the table is local to this method and the handlers live on
  // after it. A click, or a double click where on_double_click is set, records the box as the
  // keypad's target and opens the keypad.
  for (const auto& f : fields) {
    auto open = [this, f] {
      KeypadTarget = W(f.box);
      KeypadField = f.field;
      Show_Keypad(this, f.numeric ? 1 : 0);
    };
    Text_Box_Handlers h;
    (f.on_double_click ? h.dbl_click : h.click) = open;
    // Setting key to 0 swallows the key. Enter is swallowed in all these boxes and moves the focus
    // only where next is given. Key class 0 lets the other keys through; the other classes drop
    // what Is_Key_Allowed refuses.
    h.key_press = [this, f](int& key) {
      if (key == 13) {
        key = 0;
        if (f.next) widget::Set_Focus(W(f.next));
        return;
      }
      if (f.key_class != 0 && !Is_Key_Allowed(key, f.key_class)) key = 0;
    };
    // Entering the station or target box records 1 or 2 in PickTargetField. A keypad that is
    // already shown is opened again for the newly entered box, except for the station (3) and the
    // route (34).
    h.got_focus = [f, open] {
      if (f.field == 3) PickTargetField = 1;
      if (f.field == 4) PickTargetField = 2;
      if (KeypadShown != 0 && f.field != 3 && f.field != 34) open();
    };
    Install_Text_Box_Events(W(f.box), h);
  }
  // The weather boxes, whose texts go into the station file's C record as
  // they stand: numbers only, the text selected on entry, Enter on to the
  // next box (the last keeps the focus).
  const struct {
    const char *box, *next;
  } weather[] = {{"txtKion", "txtKiatu"}, {"txtKiatu", "txtPPm"}, {"txtPPm", nullptr}};
  for (const auto& b : weather) {
    Text_Box_Handlers h;
    h.key_press = [this, b](int& key) {
      if (key == KeyEnter) {
        key = 0;
        if (b.next) widget::Set_Focus(W(b.next));
        return;
      }
      Filter_KeyPress(KeyNumber, key);
    };
    h.got_focus = [this, b] { Select_All_Text(brolvex::Control<QLineEdit>(this, QLatin1String(b.box))); };
    // Pasted text keeps the characters a key would: no "," reaches the record.
    h.change = [this, b] {
      auto* box = brolvex::Control<QLineEdit>(this, QLatin1String(b.box));
      // setText raises the change event again, but the filter then finds nothing more to remove,
      // so the second pass stops there.
      if (const QString kept = Filter_Text(KeyNumber, box->text()); kept != box->text()) box->setText(kept);
    };
    Install_Text_Box_Events(W(b.box), h);
  }
  for (const char* box : {"txtKyori1", "txtKyori2", "txtSuihei", "txtVerti"}) {
    Text_Box_Handlers h;
    h.key_press = [](int& key) { key = 0; };
    Install_Text_Box_Events(W(box), h);
  }

  // The floating buttons: a click runs the first live button of its list,
  // a drag moves the button and keeps its place.
  static const char* const measure[] = {"cmdKansokuTS"};
  // These lists are static because the click handlers keep pointers to them after this method has
  // returned. Their order is the order in which Floating_Click tries the buttons.
  static const char* const reg[] = {"cmdKanTouroku", "CmdTourokuTs"};
  const struct {
    const char* name;
    const char* const* targets;
    int count;
    Single *left, *top;
    const char* refusal;  // when none of its targets can be pressed now
  } floats[] = {{"LSokutei", measure, int(std::size(measure)), &SubMeasureButtonLeft, &SubMeasureButtonTop,
                 "今は測定できません。"},
                {"LTouroku", reg, int(std::size(reg)), &SubRegisterButtonLeft, &SubRegisterButtonTop,
                 "今は登録できる観測がありません。"}};
  for (const auto& fb : floats) {
    QWidget* b = W(fb.name);
    Mouse_Handlers h;
    h.down = [this](int, int, int x, int y) { ButtonDragState = 1, ButtonDownX = Single(x), ButtonDownY = Single(y); };
    h.move = [this](int, int, int, int) {
      if (ButtonDragState == 1) ButtonDragState = 2;
    };
    // A release without movement leaves the state at 1 for the click handler. After a drag the
    // offset is turned from twips into pixels and added to the button's present place: with 15
    // twips to the pixel, a button at 600 that is pressed at x = 150 and released at 450 goes to
    // 600 + 300 / 15 = 620.
    h.up = [this, b, fb](int, int, int x, int y) {
      if (ButtonDragState != 2) return;
      ButtonDragState = 0;
      *fb.left = Single((x - ButtonDownX) / TwipsPerPixel + b->x());
      *fb.top = Single((y - ButtonDownY) / TwipsPerPixel + b->y());
      b->move(int(std::lround(*fb.left)), int(std::lround(*fb.top)));
    };
    h.click = [this, fb] { Floating_Click(fb.targets, fb.count, QString::fromUtf8(fb.refusal)); };
    Install_Mouse_Events(b, h);
  }
}

// PickPoint counts from 1 and the list from 0, so row 0 takes PickPoint[1]. The row is read before
// the list is emptied, and the range check drops -1, no row. The choice counts only while
// PickListTarget is 4, but the list is hidden and reset in either case.
void frmTuikai::List1_Click() {
  auto* list = brolvex::Control<QListWidget>(this, QStringLiteral("List1"));
  const int i = list->currentRow();
  list->setVisible(false);
  if (PickListTarget == 4 && i >= 0 && i < PickCount) {
    PickedPointIndex = PickPoint[i + 1];
    Put_Picked_Point_Tuikai();
  }
  list->clear();
  PickListTarget = 0;
}

void frmTuikai::List4_Click() {
  // A line is the route name (padded to 16 characters), " -", its class and date.
  QWidget* list = W("List4");
  const QString line = Trim_At_Nul(widget::List(list, widget::List_Index(list)));
  // For the name R1 padded to 16 characters the mark is found at index 16; left(17) takes the
  // padding along and trimmed leaves R1. A line without the mark leaves TxtRosen as it was.
  const qsizetype p = line.indexOf(QStringLiteral(" -"));
  if (p < 0) return;
  Set_T("TxtRosen", line.left(p + 1).trimmed());
}

// Qt's accept() and reject() both end in done(), so the clean-up belongs here and not in a button
// handler. CommOpen is cleared along with the port, so the state does not report an open link
// afterwards.
void frmTuikai::done(int result) {
  // Unloading: the port closes and the field-book mode comes back.
  if (comm_.PortOpen()) comm_.Set_PortOpen(false);
  st.CommOpen = false;
  BacksightReading = 0;
  WorkMode = ModeFieldBook;
  Form_Dialog::done(result);
}

// Chooses the box that follows the keypad's field, by the numbers Build_Keys gave KeypadField:
// fields 1 and 3 lead to the target, field 4 leads to its height, and others keep the focus. The
// steps match the next column of the table there, so both need the same change.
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
  // Where a window manager frames the windows, the form with its frame on
  // the screen: a screen as narrow as the form narrows it.
  if (const QWidget* main = parentWidget(); main && main->frameGeometry() != main->geometry())
    brolvex::Fit_On_Screen(this, geometry(), main);
  // The stored options first; the instrument's rules below may overrule them.
  Set_Check_Value(brolvex::Control<QCheckBox>(this, QStringLiteral("CheckMemo")), TuikaiMemoInput);
  Set_Check_Value(brolvex::Control<QCheckBox>(this, QStringLiteral("CheckSokTou")), TuikaiMeasureButton);
  Set_Check_Value(brolvex::Control<QCheckBox>(this, QStringLiteral("CheckRinaku")), TuikaiAutoCircle);
  Set_Check_Value(brolvex::Control<QCheckBox>(this, QStringLiteral("Check5")), TuikaiNoBsDistance);
  Set_Check_Value(brolvex::Control<QCheckBox>(this, QStringLiteral("Check2")), VoiceGuideOn);
  Load_Prizumu_List();
  Init_Kansoku_Grid();
  st.DialogStage = 1;
  // toggled fires only when the box changes. TuikaiVoiceGuide outlives the dialog, so without this
  // line a box that starts and stays unticked would leave it at the 1 of an earlier opening.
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
    // The models whose circle the dialog cannot set.
    if (Is_Ts_Group(Ts_Model_Code(), Group_Hand_Set_Circle)) {
      // Overrules the stored TuikaiAutoCircle loaded above; the box is then locked so that it
      // cannot be ticked again by hand.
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
    opening_station_ = station.isEmpty() ? QStringLiteral("301") : station;
    Set_T("txtKikai", opening_station_);
    const QString ih = screen->txtIH().Text(), fh = screen->txtFH().Text();
    // A height that parses to 0 is replaced by 1.500; other text is taken over as written.
    Set_T("txtIH", Parse_Double(ih) != 0 ? ih : QStringLiteral("1.500"));
    Set_T("txtFH", Parse_Double(fh) != 0 ? fh : QStringLiteral("1.500"));
    const QString target = screen->txtTen().Text();
    if (target.trimmed().isEmpty()) screen->txtTen().Set_Text(QStringLiteral("T1"));
    else Set_T("txtTen", target);
  } else {
    opening_station_ = QStringLiteral("301");
    Set_T("txtKikai", opening_station_);
    Set_T("txtIH", QStringLiteral("1.500"));
    Set_T("txtFH", QStringLiteral("1.500"));
  }
}

// Puts the dialog at its starting point: stage Type, no existing route and the whole plan in view.
// The set folder is requested here, ahead of the later stages, and a refusal is told to the user
// without stopping the dialog.
void frmTuikai::Form_Activate() {
  ZoomBoxState = 0;
  Enter_Stage(Tuikai_Stage::Type);
  Set_Check_Value(brolvex::Control<QCheckBox>(this, QStringLiteral("CheckMemo")), TuikaiMemoInput);
  st.RouteExists = 0;
  st.SetFolder = Tuikai_Set_Folder();
  Tell_If_Refused(Site_Make_Folder(GenbaFolder, st.SetFolder));
  Zoom_All_Tuikai();
}

void frmTuikai::Load_Prizumu_List() {
  QWidget* combo = W("ComboPrizum");
  // Clearing first keeps a second load from doubling the entries. A missing file, or one that
  // gives no lines, leaves the list empty without a message.
  widget::Clear_List(combo);
  const QString path = Resolve_Path_No_Case(AppFolder + QStringLiteral("TXT/Prizumu.txt"));
  if (!File_Exists(path)) return;
  for (const QString& line : Read_Cp932_Lines(path).value_or(QStringList())) widget::Add_Item(combo, line);
}

// Sets up ten columns and two rows, the headings and one empty row. Column 0 is a strip of 10
// twips without a heading. The widths add up to 8210 twips, about 547 pixels, which fits into the
// grid's 684. Redraw is off while the cells are filled and has to be switched on again at the end.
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
  // Set_Row and Set_Col choose the cell that the Set_Cell calls format, so they come first. Column
  // c takes heads[c - 1]: column 1 gets ＮＯ and column 9 gets メモ, which keeps the default format.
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

// True means the key is used up and the control with the focus does not get it. F8 is swallowed
// during a run, when DialogStage is -1, but does nothing then. Escape is passed on even after
// aborting a run, and keyPressEvent drops it. With DialogStage 0 Space goes through, so text typed
// there may contain blanks.
bool frmTuikai::Preview_Key(const QKeyEvent& e) {
  switch (e.key()) {
    case Qt::Key_F1: cmdZoom_Click(); return true;
    case Qt::Key_F2: cmdZentai_Click(); return true;
    case Qt::Key_F3: cmdIn_Click(); return true;
    case Qt::Key_F4: cmDout_Click(); return true;
    case Qt::Key_F8:
      if (st.DialogStage != -1) cmdFurimuki_Click();
      return true;
    case Qt::Key_Escape:
      if (st.DialogStage == -1) Abort_Auto_Run(*this);
      return false;
    case Qt::Key_Space:
      // In the set-up frames and during a run no field takes a blank; only
      // a run switches between 全自動対回 and 半自動対回.
      if (st.DialogStage == 0) return false;
      if (st.DialogStage == -1) Switch_Automatic_Mode(true);
      return true;
    default: return false;
  }
}

bool frmTuikai::eventFilter(QObject* watched, QEvent* event) {
  // The application's filter: keys of this dialog's own widgets only, not
  // those of a message box or keypad window it opens.
  if (event->type() == QEvent::KeyPress) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && w->window() == this && Preview_Key(*static_cast<QKeyEvent*>(event))) return true;
  }
  return Form_Dialog::eventFilter(watched, event);
}

// QDialog's own handler turns Escape into reject(), so the key has to stop here before the base
// class gets it.
void frmTuikai::keyPressEvent(QKeyEvent* e) {
  // Escape never closes the dialog (Preview_Key has seen it).
  if (e->key() == Qt::Key_Escape) return;
  Form_Dialog::keyPressEvent(e);
}

// Outside a run a click on the label switches the mode; during a run the click is ignored and
// Space does it instead.
void frmTuikai::Label21_Click() {
  if (st.DialogStage != -1) Switch_Automatic_Mode(false);
}

// Closing the window also comes through here. During a run it aborts the run and leaves the dialog
// open, so the run does not go on with a form that is closing; outside a run the dialog closes as
// usual.
void frmTuikai::reject() {
  if (st.DialogStage == -1) return Abort_Auto_Run(*this);
  Form_Dialog::reject();
}

// The form lives on the stack for the length of the modal run, so an opening starts with a new
// dialog and its own state. Without a main screen it has no parent, and Form_Load falls back to
// station 301 and heights of 1.500.
void Show_frmTuikai() {
  Main_Screen* screen = Current_Main_Screen();
  frmTuikai form(screen ? screen->Form() : nullptr);
  Run_Modal(form);
}

}  // namespace brolvex
