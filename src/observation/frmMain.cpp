// frmMain: the controls, the load step, closing and unloading.
#include "observation/frmMain.h"

#include <tuple>
#include "observation/Guide_Picture_gui.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QListWidget>
#include <QMenuBar>
#include <QGuiApplication>
#include <QScreen>
#include <QRadioButton>
#include <QCheckBox>
#include <QLabel>
#include <algorithm>
#include <QTimer>
#include <QWheelEvent>

#include "core/Forms_gui.h"
#include "core/Text_Fit_gui.h"
#include "core/Genba.h"
#include "core/ProgramLists.h"
#include "core/Services.h"
#include "core/SettingsFile.h"
#include "core/Sound.h"
#include "core/State.h"
#include "geodesy/GpsState.h"
#include "instruments/Level_Link.h"
#include "instruments/Link_State.h"
#include "instruments/Topcon.h"
#include "instruments/Ts_Cycle.h"
#include "measurement/Lan_Link.h"
#include "measurement/Lan_Messages.h"
#include "observation/Menu_Table.h"
#include "observation/Observation_State.h"
#include "observation/Screen_Facets_gui.h"
#include "core/Work_Modes.h"
#include "platform/Clock.h"
#include "platform/Flex_Grid_gui.h"
#include "platform/Messages.h"
#include "platform/User_Settings.h"
#include "platform/Twips.h"
#include "platform/Window_Place.h"
#include "core/Widget_Control_gui.h"
#include "platform/Window_gui.h"
#include "plan/CadPalette_gui.h"
#include "plan/PicMain_gui.h"
#include "plan/PlanFacet.h"
#include "plan/PlanMouse.h"

namespace brolvex {

namespace {

QPointer<frmMain> TheScreen;

// The design size of the form and the default placement (twips).
constexpr int PlaceDefaultWidth = 9600, PlaceDefaultHeight = 7200;

QFont Panel_Font() {
  QFont f = Gothic_Font(9.75);
  f.setBold(true);
  return f;
}

QLineEdit* Field(QWidget* parent, const char* name, int max_length, Qt::Alignment align, int left,
                 int top, int width, int height = 285) {
  QLineEdit* t = Add_Text(parent, QString::fromLatin1(name), max_length, left, top, width, height);
  t->setFont(Panel_Font());
  t->setAlignment(align | Qt::AlignVCenter);
  return t;
}

QLabel* Caption(QWidget* parent, const char* name, const char* text, int left, int top, int width,
                int height = 255) {
  QLabel* l = Add_Label(parent, QString::fromLatin1(name), QString::fromUtf8(text), left, top, width, height);
  l->setAlignment(Qt::AlignCenter);
  l->setAutoFillBackground(true);
  return l;
}

QFrame* Panel(QWidget* parent, const char* name) {
  auto* f = new QFrame(parent);
  f->setObjectName(QString::fromLatin1(name));
  f->setFrameShape(QFrame::NoFrame);
  f->setAutoFillBackground(true);
  return f;
}

QPushButton* Key(QWidget* parent, const char* name, const char* caption, int index) {
  return Add_Button(parent, QString::fromLatin1(name), QString::fromUtf8(caption), index * 1020, 0, 1020, 450);
}

// The palette's controls on its dark-blue frame: lists, boxes and buttons
// in the colours of their kind (not the frame's), the captions of options,
// check boxes and labels white. Controls with colours of their own keep them.
void Readable_On_Palette(QWidget* frame) {
  for (QWidget* w : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w->property("BackColor").isValid() || !w->styleSheet().isEmpty()) continue;
    QPalette p = QApplication::palette(w);
    p.setResolveMask(~QPalette::ResolveMask(0));   // every role its own, none the frame's
    if (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QLabel*>(w)) {
      p.setColor(QPalette::Window, frame->palette().color(QPalette::Window));
      p.setColor(QPalette::WindowText, Qt::white);
    }
    w->setPalette(p);
  }
}

}  // namespace

frmMain* Observation_Screen() { return TheScreen.data(); }

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmMain"));
  setAttribute(Qt::WA_DeleteOnClose);
  Keep_While_Waits_Run(this);
  setFont(Gothic_Font());
  comm_.setObjectName(QStringLiteral("Comm"));
  Build_Controls();
  timer_facet_ = std::make_unique<Widget_Timer>(timer1_);
  winsock1_ = new Lan_Link(this);
  winsock1_->setObjectName(QStringLiteral("Winsock1"));
  winsock1_->Set_Timer1(timer_facet_.get());
  lan_peer_ = std::make_unique<Lan_Peer>(*this, *winsock1_);
  grid_facet_ = std::make_unique<Flex_Grid_Facet>(grid1_);
  plan_ = std::make_unique<PicMain_Plan>();
  Build_Menus();
  Wire_Fields();
  Wire_Measurement();
  Wire_Stake_Panel();
  // The list raises its click when its choice changes.
  connect(combo1_, &QComboBox::currentIndexChanged, this, [this](int) { Combo1_Click(); });
  TheScreen = this;
}

frmMain::~frmMain() {
  registration_.reset();
  if (TheScreen == this) TheScreen = nullptr;
}

Screen_Timer& frmMain::Timer1() { return *timer_facet_; }
Screen_Grid& frmMain::Grid1() { return *grid_facet_; }
Screen_Plan& frmMain::Plan() { return *plan_; }

Screen_Control& frmMain::Control(QStringView name) { return controls_.Get(name); }

QWidget* frmMain::Find_Control(const QString& name) const { return controls_.Find(name); }

// ---- Controls ------------------------------------------------------------------------

void frmMain::Build_Controls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("frmMainClient"));
  setCentralWidget(client);

  // The blue line along the top edge.
  auto* line2 = new QFrame(client);
  line2->setObjectName(QStringLiteral("Line2"));
  line2->setGeometry(0, 0, 2000, 2);
  Set_Back_Color(line2, 0xFF0000);

  Build_Input_Panel();
  Build_Key_Bar();

  pic_main_ = new PicMain_View(client);
  pic_main_->setFocusPolicy(Qt::StrongFocus);

  auto* pic_gtr = new Guide_Picture_View(client);
  pic_gtr->hide();

  grid1_ = new Flex_Grid(client, QStringLiteral("Grid1"));
  grid1_->hide();

  Build_Panels();

  QListWidget* list1 = Add_List(client, QStringLiteral("List1"), 0, 0, 2400, 2400, true);
  list1->setFont(Fixed_Gothic_Font(12));
  list1->hide();

  combo1_ = new QComboBox(client);
  combo1_->setObjectName(QStringLiteral("Combo1"));
  combo1_->hide();

  auto* keynum = new Flex_Grid(client, QStringLiteral("GridKeyNum"));
  keynum->hide();
  auto* keystr = new Flex_Grid(client, QStringLiteral("GridKeyStr"));
  keystr->hide();

  QLabel* lblxy = Add_Label(client, QStringLiteral("LblXY"), QString(), 0, 0, 4800, 315);
  lblxy->setFont(Gothic_Font(11.25));
  lblxy->setFrameShape(QFrame::Box);
  Set_Back_Color(lblxy, 0xE0E0E0);
  for (const char* n : {"LSokutei", "LTouroku", "LLine"}) {
    static const char* const captions[] = {"測　定", "登　録", "結　線"};
    const int i = n[1] == 'S' ? 0 : n[1] == 'T' ? 1 : 2;
    QPushButton* b = Add_Button(client, QString::fromLatin1(n), QString::fromUtf8(captions[i]), 0, 0, 1305, 765);
    b->setFont(Gothic_Font(12));
    b->hide();
  }
  QLabel* lblmax = Add_Label(client, QStringLiteral("LblMax"), QStringLiteral("　測　定　中"), 1500, 1500, 4000, 600);
  lblmax->setFont(Gothic_Font(14.25));
  lblmax->setAlignment(Qt::AlignCenter);
  Set_Back_Color(lblmax, 0x00FFFF);
  lblmax->hide();
  // The busy label lies over the panels made after it (the stake-out
  // guidance Frame1 covers its left part): shown, it comes to the front.
  Raise_On_Show(lblmax);
  On_Show(lblmax, [this] { Keep_Busy_Label_Clear(); });

  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);
  connect(timer1_, &QTimer::timeout, this, &frmMain::Timer1_Timer);
}

void frmMain::Timer1_Timer() { Check_Ts_Timeout(*this); }

void frmMain::Build_Input_Panel() {
  QWidget* client = centralWidget();
  QFrame* f8 = Panel(client, "Frame8");
  f8->setGeometry(0, 4, Twips_To_Pixels(4200), Twips_To_Pixels(1215));

  // Four rows 300 twips apart; labels at 45 and 1960, fields at 440 and 2400.
  Caption(f8, "Label7", "器械", 45, 15, 375);
  Field(f8, "txtKikai", 20, Qt::AlignLeft, 440, 0, 1360);
  Caption(f8, "Label8", "後視", 1960, 15, 420);
  Field(f8, "txtBs", 20, Qt::AlignLeft, 2400, 0, 1360);
  Caption(f8, "Label1", "水平", 45, 315, 375);
  Field(f8, "txtSuihei", 20, Qt::AlignHCenter, 440, 300, 1360);
  Caption(f8, "Label2", "鉛直", 1960, 315, 420);
  Field(f8, "txtVerti", 20, Qt::AlignHCenter, 2400, 300, 1360);
  Caption(f8, "Label3", "斜距", 45, 615, 375);
  Field(f8, "txtKyori", 20, Qt::AlignHCenter, 440, 600, 1360);
  Caption(f8, "Label4", "IH", 1960, 660, 420, 225);
  QLineEdit* ih = Field(f8, "txtIH", 7, Qt::AlignRight, 2400, 600, 680);
  Caption(f8, "Label6", "FH", 3100, 660, 300, 225);
  QLineEdit* fh = Field(f8, "txtFH", 6, Qt::AlignRight, 3420, 600, 680);
  for (QLineEdit* t : {ih, fh}) {
    QFont f = Gothic_Font(9);
    f.setBold(true);
    t->setFont(f);
  }
  Caption(f8, "Label5", "求点", 45, 915, 375);
  Field(f8, "txtTen", 20, Qt::AlignHCenter, 440, 900, 1360);
  Caption(f8, "Label9", "ＤＨ", 1960, 915, 420);
  Field(f8, "txtdh", 11, Qt::AlignHCenter, 2400, 900, 1360);

  // The list ends where CheckTrv begins (3160), so the box beside it stays
  // readable; its drop-down is wide enough for the longest entries.
  QComboBox* kinds = Add_Combo(f8, QStringLiteral("CobTSSet"), 2040, 900, 1100, 300);
  kinds->view()->setMinimumWidth(Twips_To_Pixels(1700));
  kinds->hide();
  Add_Check(f8, QStringLiteral("CheckTrv"), QStringLiteral("結線"), 3160, 915, 900, 255)->hide();
  Add_Check(f8, QStringLiteral("ChkKakuti"), QStringLiteral("閉合型"), 2340, 660, 900, 255)->hide();
  Caption(f8, "LblPower", "H I", 3800, 15, 360)->hide();
  Caption(f8, "LblYajiUP", "▲", 1810, 315, 140)->hide();
  Caption(f8, "LblYajiDoun", "▼", 1810, 615, 140)->hide();
  // A value wider than its field (an area with seven decimals, a long
  // point name) is drawn smaller rather than scrolled out of sight.
  for (QLineEdit* t : f8->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) Fit_Text_To_Field(t);
}

void frmMain::Build_Key_Bar() {
  QFrame* f10 = Panel(centralWidget(), "Frame10");
  f10->setGeometry(0, 90, Twips_To_Pixels(12 * 1020), Twips_To_Pixels(450));
  Key(f10, "cmdZoom", "拡大(F1)", 0);
  Key(f10, "cmdZentai", "全体(F2)", 1);
  Key(f10, "cmdIn", "In(F3)", 2);
  Key(f10, "cmDout", "Out(F4)", 3);
  Key(f10, "cmdTouroku", "登録(F5)", 4);
  Key(f10, "cmdSetuzoku", "接続(F6)", 5);
  Key(f10, "cmdTourokuTS", "登録(F7)", 6);
  Key(f10, "CmdMemo", "ﾒﾓ(F8)", 7);
  Key(f10, "cmdLine", "(F9)", 8);
  Key(f10, "cmdF10", "手書(F10)", 9);
  Key(f10, "CmdF11", "(F11)", 10)->setEnabled(false);
  Key(f10, "cmdSave", "保存(F12)", 11);
}

void frmMain::Build_Panels() {
  QWidget* client = centralWidget();

  // Stake-out guidance.
  QFrame* f1 = Panel(client, "Frame1");
  f1->setGeometry(0, 85, Twips_To_Pixels(4200), Twips_To_Pixels(1000));
  const char* const guide[][3] = {{"TxtGRL", "lblGH", "左へ"}, {"TxtGUD", "lblGsita", "下へ"},
                                  {"TxtGBF", "lblGmae", "前へ"}, {"TxtGH", "lblGhh", "標高"}};
  for (int i = 0; i < 4; ++i) {
    const int left = (i % 2) * 2100, top = (i / 2) * 330;
    Caption(f1, guide[i][1], guide[i][2], left + 45, top + 15, 500);
    QLineEdit* t = Field(f1, guide[i][0], 11, Qt::AlignRight, left + 560, top, 1400, 300);
    Set_Back_Color(t, 0xE0E0E0);
    t->setStyleSheet(QStringLiteral("color: #800000"));
  }
  QCheckBox* mirror = Add_Check(f1, QStringLiteral("ChkMirror"), QStringLiteral("ﾐﾗｰ"), 45, 690, 800, 255);
  mirror->setChecked(true);
  Add_Check(f1, QStringLiteral("ChkSyousai"), QStringLiteral("詳細"), 900, 690, 800, 255);
  Add_Check(f1, QStringLiteral("ChkSenkei"), QStringLiteral("路線"), 1800, 690, 800, 255);
  Add_Check(f1, QStringLiteral("CheckLP"), QStringLiteral("LP"), 1800, 690, 800, 255);
  Caption(f1, "LblPower2", "H I", 2700, 690, 400)->hide();
  f1->hide();

  // Level panel.
  QFrame* f3 = Panel(client, "Frame3");
  f3->setGeometry(0, 4, Twips_To_Pixels(4200), Twips_To_Pixels(1215));
  const char* const level[][3] = {{"txtLvBM", "Label10", "ＢＭ"}, {"txtLvBs", "Label11", "ＢＳ"},
                                  {"TxtLVTen", "Label12", "点名"}, {"TxtLVH1", "Label13", "標高"},
                                  {"TxtLVFs", "Label14", "ＦＳ"}, {"TxtLVH2", "Label15", "結果"},
                                  {"TxtLvDh", "Label16", "比高"}};
  for (int i = 0; i < 7; ++i) {
    const int left = (i % 2) * 2100, top = (i / 2) * 300;
    Caption(f3, level[i][1], level[i][2], left + 45, top + 15, 500);
    Field(f3, level[i][0], 11, Qt::AlignRight, left + 560, top, 1000);
  }
  Caption(f3, "LblLv", "上へ", 2145, 915, 500);
  // The level's measure buttons: one reading for the backsight (1) or the foresight (2).
  for (const auto& [name, top, kind] : {std::tuple{"CmdLvBs", 300, 1}, std::tuple{"CmdLvFs", 600, 2}}) {
    QPushButton* b = Add_Button(f3, QLatin1String(name), QStringLiteral("測定"), 3600, top, 560, 285);
    connect(b, &QPushButton::clicked, this, [this, b, kind = kind] {
      LvNextReading = Byte(kind);
      if (!Ask_Level_Reading(*this, kind == 1 ? Asked_Request::Level_Backsight : Asked_Request::Level_Foresight, 100))
        return;
      b->setEnabled(false);
    });
  }
  f3->hide();

  // List panel.
  QFrame* f5 = Panel(client, "Frame5");
  f5->setGeometry(0, 4, Twips_To_Pixels(3600), Twips_To_Pixels(3600));
  Set_Back_Color(f5, 0xFFFFFF);
  Caption(f5, "Label35", "", 0, 0, 3600, 300);
  Add_List(f5, QStringLiteral("List2"), 0, 300, 3600, 3300);
  f5->hide();

  // Plan drawing palette at the right edge.
  QFrame* f6 = Panel(client, "Frame6");
  f6->setGeometry(0, 0, Twips_To_Pixels(1260), Twips_To_Pixels(4400));
  Set_Back_Color(f6, 0xC00000);
  // The colour list leaves room for the close mark at its right.
  Add_Combo(f6, QStringLiteral("IroCombo2"), 60, 60, 800, 300);
  Caption(f6, "Label17", "×", 900, 60, 240);
  Add_Button(f6, QStringLiteral("cmdSelLine"), QStringLiteral("結線"), 60, 420, 560, 300);
  Add_Button(f6, QStringLiteral("CmdSelMoji"), QStringLiteral("文字"), 660, 420, 560, 300);
  Add_Button(f6, QStringLiteral("cmdSelKoui"), QStringLiteral("構囲"), 60, 780, 560, 300);
  Add_Button(f6, QStringLiteral("CmdSelKigou"), QStringLiteral("記号"), 660, 780, 560, 300);
  Add_Combo(f6, QStringLiteral("CmbKind2"), 60, 1160, 1140, 300);
  Add_Option(f6, QStringLiteral("OptCad1"), QStringLiteral("測点"), 60, 1500, 1140, 255)->setChecked(true);
  Add_Option(f6, QStringLiteral("OptCad3"), QStringLiteral("フリー"), 60, 1780, 1140, 255);
  Add_Option(f6, QStringLiteral("OptCad2"), QStringLiteral("線端点"), 60, 2060, 1140, 255);
  Add_Option(f6, QStringLiteral("OptCad4"), QStringLiteral("中点"), 60, 2340, 1140, 255);
  // The boxes of the other categories, hidden in the line category the
  // palette opens with.
  Add_Check(f6, QStringLiteral("chkKaiten"), QStringLiteral("回転"), 60, 2360, 1140, 255)->hide();
  // As wide as the room left of the distance box, which moves to 315 in
  // the line and enclosure categories.
  Caption(f6, "Label18", "離", 45, 2655, 270)->hide();
  QLineEdit* cad_dist = Field(f6, "TxtCadKyori", 10, Qt::AlignRight, 360, 2625, 855);
  cad_dist->setText(QStringLiteral("0.000"));
  cad_dist->hide();
  Caption(f6, "Label20", "サ", 60, 2955, 280)->hide();
  QLineEdit* msize = Field(f6, "txtMSize", 6, Qt::AlignRight, 360, 2925, 400);
  msize->setText(QStringLiteral("1.0"));
  msize->hide();
  Add_Combo(f6, QStringLiteral("ComboMoji"), 60, 4440, 1140, 300)->hide();
  Add_Button(f6, QStringLiteral("CmdCadCmd_0"), QStringLiteral("入力"), 60, 3240, 560, 330);
  Readable_On_Palette(f6);
  f6->hide();

  // Latitude/longitude conversion panel.
  QFrame* f11 = Panel(client, "Frame11");
  f11->setGeometry(0, 4, Twips_To_Pixels(4200), Twips_To_Pixels(1215));
  Caption(f11, "Label19", "緯度", 45, 15, 500);
  Field(f11, "TextBL1", 20, Qt::AlignHCenter, 560, 0, 1500);
  Caption(f11, "Label29", "経度", 45, 315, 500);
  Field(f11, "TextBL2", 20, Qt::AlignHCenter, 560, 300, 1500);
  Caption(f11, "Label30", "Ｘ座", 2145, 15, 500);
  Field(f11, "TextXY1", 20, Qt::AlignHCenter, 2660, 0, 1500);
  Caption(f11, "Label31", "Ｙ座", 2145, 315, 500);
  Field(f11, "TextXY2", 20, Qt::AlignHCenter, 2660, 300, 1500);
  Caption(f11, "Label33", "点名", 45, 615, 500);
  Field(f11, "txtBLxy", 20, Qt::AlignHCenter, 560, 600, 1500);
  QLabel* lblm = Caption(f11, "lblm", "m=", 2145, 615, 2000);
  QLabel* lblr = Caption(f11, "lblr", "r=", 2145, 915, 2000);
  lblm->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  lblr->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  f11->hide();

  // Area-division panel: two columns of labelled boxes 1360 x 285 twips,
  // labels 375 x 195, the options 675 x 255. The boxes take 20 characters as
  // typed: a Qt limit would also cut what the program puts in them (a lot
  // name tapped on the plan, an area with 7 decimals). The names of the two
  // parts stand in a third column, so that the panel is no taller than the
  // input panel it replaces and the key bar below stays where it is.
  QFrame* f12 = Panel(client, "Frame12");
  f12->setGeometry(0, 4, Twips_To_Pixels(5400), Twips_To_Pixels(1215));
  struct Division_Box {
    const char *box, *label, *caption;
    int label_left, label_top, left, top;
    Qt::Alignment align;
  };
  static constexpr Division_Box division[] = {
      {"txtBKakuti", "Label41", "画地", 60, 60, 420, 0, Qt::AlignHCenter},
      {"txtBTen1", "Label39", "測１", 60, 360, 420, 300, Qt::AlignLeft},
      {"txtBTen2", "Label38", "測２", 1860, 360, 2220, 300, Qt::AlignLeft},
      {"txtBKyoukai", "Label40", "境界", 60, 660, 420, 600, Qt::AlignHCenter},
      {"txtBMenseki", "Label36", "面積", 1860, 660, 2220, 600, Qt::AlignHCenter},
      {"txtBKyuten1", "Label42", "求１", 60, 960, 420, 900, Qt::AlignLeft},
      {"txtBKyuten2", "Label37", "求２", 1860, 960, 2220, 900, Qt::AlignLeft},
      {"txtBYouti", "Label43", "用地", 3660, 60, 4020, 0, Qt::AlignLeft},
      {"txtBZanti", "Label44", "残地", 3660, 360, 4020, 300, Qt::AlignLeft},
  };
  for (const Division_Box& b : division) {
    Caption(f12, b.label, b.caption, b.label_left, b.label_top, 375, 195);
    Fit_Text_To_Field(Field(f12, b.box, 20, b.align, b.left, b.top, 1360));
  }
  Add_Option(f12, QStringLiteral("Option1"), QStringLiteral("平行"), 2040, 0, 675, 255)->setChecked(true);
  Add_Option(f12, QStringLiteral("Option2"), QStringLiteral("直角"), 2820, 0, 675, 255);
  f12->hide();
}

void frmMain::Build_Menus() {
  const auto menus = Menu_Bar_Table();
  for (int m = 0; m < int(menus.size()); ++m) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(menus[m].caption));
    menu->setObjectName(QString::fromLatin1(menus[m].name));
    menu->menuAction()->setObjectName(QString::fromLatin1(menus[m].name));
    const auto items = menus[m].items;
    for (int i = 0; i < int(items.size()); ++i) {
      QAction* a = items[i].action == Menu_Action::Separator
                       ? menu->addSeparator()
                       : menu->addAction(QString::fromUtf8(items[i].caption));
      a->setObjectName(QString::fromLatin1(items[i].name));
      if (items[i].hidden) a->setVisible(false);
      connect(a, &QAction::triggered, this, [this, m, i] { Run_Menu_Action(m, i); });
    }
  }
}

// ---- Load ----------------------------------------------------------------------------

int frmMain::Window_Width_Twips() const { return Pixels_To_Twips(frameGeometry().width()); }
int frmMain::Window_Height_Twips() const { return Pixels_To_Twips(frameGeometry().height()); }

void frmMain::Form_Load() {
  // 1. The placement kept under the application's title.
  QSettings settings = User_Settings();
  settings.beginGroup(QStringLiteral("Settings"));
  auto read = [&](const char* key, int fallback) {
    bool ok = false;
    const int v = settings.value(QString::fromLatin1(key), fallback).toString().toInt(&ok);
    return ok ? v : fallback;   // a value that is not a number counts as absent
  };
  const int left = read("MainLeft", 0), top = read("MainTop", 0);
  const int width = read("MainWidth", PlaceDefaultWidth), height = read("MainHeight", PlaceDefaultHeight);
  settings.endGroup();
  // The kept values are the window's outer place and size. The window opens
  // there as well as it can before its frame is known (none yet: the client
  // area takes the outer place); once the window manager has framed it, it
  // is placed again so that the frame stays on the screen (Place_Once_Framed).
  // A session that ended maximised kept the maximised window's frame, a few
  // pixels larger than the screen: the window opens on the screen.
  kept_place_ = QRect(Twips_To_Pixels(left), Twips_To_Pixels(top), std::max(200, Twips_To_Pixels(width)),
                      std::max(150, Twips_To_Pixels(height)));
  place_framed_ = false;
  Place_Kept(QMargins());

  // The screen is the one other subsystems reach from now on.
  registration_ = std::make_unique<Main_Screen_Registration>(*this);

  // 2. Picking state.
  PickTargetField = 0;
  ZoomBoxState = 0;
  BacksightReading = -1;
  ConditionsPage = 0;

  // 3. The mode list, without raising its click.
  {
    const QSignalBlocker block(combo1_);
    combo1_->clear();
    for (const Work_Mode_Row& row : Work_Mode_Table()) combo1_->addItem(QString::fromUtf8(row.list_text));
    combo1_->setCurrentIndex(-1);
  }
  combo1_->hide();

  // 4. Set-up under the busy guard.
  MainFormBusy = 1;
  Init_Observation_Screen();
  MainFormBusy = 0;

  // 5.
  PlayBeep(3);

  // 6, 7. Floating controls.
  Validate_Floating_Positions();
  Ctl<QWidget>("LSokutei")->move(int(MeasureButtonLeft), int(MeasureButtonTop));
  Ctl<QWidget>("LTouroku")->move(int(RegisterButtonLeft), int(RegisterButtonTop));
  Ctl<QWidget>("LblXY")->move(int(LblXYLeft), int(LblXYTop));
  Ctl<QWidget>("LLine")->move(int(LineButtonLeft), int(LineButtonTop));
  Ctl<QWidget>("LblXY")->setVisible(ShowCursorCoords != 0);

  // 8. Colours.
  Set_Back_Color(Ctl<QWidget>("cmdSelLine"), ActiveButtonColor);
  Set_Back_Color(pic_main_, PlanBackColor);

  // 9. The palette's run-time controls.
  Create_Run_Time_Controls();

  // 10.
  Pump_Events();
}

void frmMain::Validate_Floating_Positions() {
  const double width = Window_Width_Twips() / double(TwipsPerPixel);
  const double height = Window_Height_Twips() / double(TwipsPerPixel);
  if (!(LblXYLeft >= 250 && LblXYTop <= 70)) {
    LblXYLeft = 280;
    LblXYTop = 10;
  }
  auto inside = [&](Single l, Single t) { return l <= width && t >= 0 && t <= height; };
  if (!inside(LblXYLeft, LblXYTop)) {
    LblXYLeft = 280;
    LblXYTop = 10;
  }
  if (!inside(MeasureButtonLeft, MeasureButtonTop)) {
    MeasureButtonLeft = 380;
    MeasureButtonTop = 10;
    SubMeasureButtonLeft = 380;
    SubMeasureButtonTop = 10;
  }
  if (!inside(RegisterButtonLeft, RegisterButtonTop)) {
    RegisterButtonLeft = 480;
    RegisterButtonTop = 10;
    SubRegisterButtonLeft = 480;
    SubRegisterButtonTop = 10;
  }
  if (!inside(LineButtonLeft, LineButtonTop)) {
    LineButtonLeft = 580;
    LineButtonTop = 10;
  }
}

void frmMain::Create_Run_Time_Controls() {
  QWidget* client = centralWidget();
  QWidget* f6 = Ctl<QWidget>("Frame6");
  if (Find_Control(QStringLiteral("ctlFrame"))) return;   // made once per loading

  QListWidget* list1 = Add_List(client, QStringLiteral("ctlList1"), 0, 0, 0, 0);
  list1->setGeometry(200, 220, 84, 100);
  Set_Back_Color(list1, 0x80FFFF);
  list1->setFont(Gothic_Font(12));
  list1->raise();
  list1->hide();

  QListWidget* list = Add_List(client, QStringLiteral("ctlList"), 0, 1420, 84 * TwipsPerPixel, 1600);
  list->raise();
  list->hide();

  const char* const cmds[][2] = {{"削除", "660,3240"}, {"平行", "60,3600"}, {"直角", "660,3600"},
                                 {"接続", "60,3960"}, {"編集", "660,3960"}};
  for (int i = 0; i < 5; ++i) {
    const QStringList at = QString::fromLatin1(cmds[i][1]).split(QLatin1Char(','));
    Add_Button(f6, QStringLiteral("CmdCadCmd_%1").arg(i + 1), QString::fromUtf8(cmds[i][0]), at[0].toInt(),
               at[1].toInt(), 560, 330);
  }

  QFrame* frame = Panel(f6, "ctlFrame");
  Place_Twips(frame, 0, 1420, 84 * TwipsPerPixel, 1480);
  Set_Back_Color(frame, 0x904000);
  frame->raise();
  QRadioButton* o1 = Add_Option(frame, QStringLiteral("ctlOption1"), QStringLiteral("左 配置"), 100, 600, 1000, 280);
  QRadioButton* o2 = Add_Option(frame, QStringLiteral("ctlOption2"), QStringLiteral("右 配置"), 100, 880, 1000, 280);
  for (QRadioButton* o : {o1, o2}) {
    Set_Back_Color(o, 0x904000);
    o->setStyleSheet(QStringLiteral("color: white"));
    o->setFont(Gothic_Font(10));
  }
  o1->setChecked(true);
  QLabel* width_label = Caption(frame, "ctlLabel", "幅", 60, 180, 260, 260);
  Set_Back_Color(width_label, 0xFFFF00);
  width_label->setStyleSheet(QStringLiteral("color: red"));
  width_label->setFont(Gothic_Font(11));
  QLabel* reset = Caption(frame, "ctlLabel1", " リセット", 280, 1200, 700, 220);
  Set_Back_Color(reset, 0x77A000);
  reset->setStyleSheet(QStringLiteral("color: yellow"));
  reset->setFont(Gothic_Font(10));
  QLineEdit* text = Field(frame, "ctlText", 10, Qt::AlignRight, 360, 160, 855, 300);
  text->setText(QStringLiteral("0.000"));
  On_Click(reset, [text] { text->setText(QStringLiteral("0.000")); });
  On_Click(width_label, [f6, list] {
    list->setGeometry(f6->x() - 84, 220, 84, 200);
    list->setFont(Gothic_Font(11));
    list->show();
    list->raise();
  });
  Readable_On_Palette(f6);
  Wire_Cad_Palette(this, *this);
}

void frmMain::Init_Observation_Screen() {
  if (MainFormBusy == 0) return;
  MainFormBusy = 0;
  if (KeypadShown != 0) return;
  CurrentPointIndex = 0;
  setWindowTitle(Site_Or_Version_Caption());
  TopconTimerInterval = 500;
  TsMaxRetries = 10;
  Load_Ts_Timing(TopconTimerInterval, TsMaxRetries);
  TsTimeoutSeconds = TsTimeoutIndex + 4;
  Init_Ts_Frame_Strings();
  Ctl<QCheckBox>("ChkSyousai")->setChecked(GuideDetailOn != 0);
  Ctl<QCheckBox>("ChkMirror")->setChecked(GuideMirrorOn != 0);
  Ctl<QWidget>("cmdF10")->setEnabled(DirectHandwriting != 0);
  Pump_Events();
  LineStartPoint = 0;
  CadLineEditIndex = 0;
  GpsLastPointIndex = 0;
}

// ---- Closing -------------------------------------------------------------------------

void frmMain::closeEvent(QCloseEvent* event) {
  if (MainFormBusy != 1 && Leave_Refused_While_Reading()) {
    event->ignore();
    return;
  }
  Close_Observation_Screen();
  event->accept();
  // The leave path set the guard; the unload runs once as the window goes.
  // A close from the window's close box may have hidden it by now (the
  // leave path's own close goes to the window system inside this one).
  if (MainFormBusy == 1) Form_Unload();
}

bool frmMain::Leave_Refused_While_Reading() {
  // A routine reading the port lets events run while it waits; the screen and
  // its port must outlive it.
  if (!comm_.Reading_Directly()) return false;
  Show_Message(QStringLiteral("測定中です。測定が終わってから操作してください。"));
  return true;
}

void frmMain::Close_Observation_Screen() {
  if (MainFormBusy == 1) return;
  if (Leave_Refused_While_Reading()) return;
  Ctl<QWidget>("GridKeyNum")->hide();
  Ctl<QWidget>("GridKeyStr")->hide();
  Ask_Save_Field_Book();
  Leave_Observation_Screen();
}

void frmMain::Leave_Observation_Screen() {
  if (MainFormBusy == 1) return;
  GuideDetailOn = Check_Value(Ctl<QCheckBox>("ChkSyousai"));
  GuideMirrorOn = Check_Value(Ctl<QCheckBox>("ChkMirror"));
  if (GpsReplayRunning == 1) GpsReplayRunning = 0;
  Close_Link();
  // No reply is awaited on a screen left (a routine that waits may keep it a
  // while longer).
  Timer1().Set_Enabled(false);
  // The partner's listener lives only while the screen is in use.
  winsock1_->Shut_Lan_Link();
  Unload_Satellite_Forms();
  if (QListWidget* list1 = Ctl<QListWidget>("List1"); list1->isVisible()) {
    list1->clear();
    list1->hide();
  }
  Ask_Save_Genba();
  Save_Settings_Ini_Reported();
  PlayBeep(3);
  SelectedCount = 0;
  grid1_->hide();
  grid1_->Clear();
  grid1_->Set_Rows(1);
  MainFormBusy = 1;
  close();
  KeypadShown = 0;
  Show_Menu_Again();
}

void frmMain::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  if (GpsReplayRunning == 1) GpsReplayRunning = 0;
  Close_Link();
  winsock1_->Shut_Lan_Link();
  Save_Settings_Ini_Reported();
  SelectedCount = 0;
  if (!isMinimized()) {
    QSettings settings = User_Settings();
    settings.beginGroup(QStringLiteral("Settings"));
    const QRect g = frameGeometry();
    settings.setValue(QStringLiteral("MainLeft"), QString::number(Pixels_To_Twips(g.x())));
    settings.setValue(QStringLiteral("MainTop"), QString::number(Pixels_To_Twips(g.y())));
    settings.setValue(QStringLiteral("MainWidth"), QString::number(Pixels_To_Twips(g.width())));
    settings.setValue(QStringLiteral("MainHeight"), QString::number(Pixels_To_Twips(g.height())));
    settings.endGroup();
  }
  Unload_Satellite_Forms();
  Remove_Wheel_Handling();
  Services().Unload_frmMapZahyo();
  if (WheelForm == this) WheelForm = nullptr;
  registration_.reset();
}

// ---- Mouse wheel ---------------------------------------------------------------------

void frmMain::Install_Wheel_Handling() {
  wheel_installed_ = true;
  WheelForm = this;
}

void frmMain::Remove_Wheel_Handling() { wheel_installed_ = false; }

void frmMain::Wheel_Window_Proc(int delta) {
  if (!wheel_installed_ || WheelForm != this || !widget::Visible(pic_main_)) return;
  Plan_Wheel(delta);
}

// The plan picture passes its wheel turns on, so that every turn over the
// form comes here once.
void frmMain::wheelEvent(QWheelEvent* event) {
  Wheel_Window_Proc(event->angleDelta().y());
  QMainWindow::wheelEvent(event);
}

void frmMain::Unload_Satellite_Forms() {
  Unload_Satellites();
  Services().Unload_frmDxfLoad();
}

// ---- Opening -------------------------------------------------------------------------

void Show_frmMain() {
  PickTargetField = 0;
  ZoomBoxState = 0;
  PickedPointIndex = 0;
  MainFormBusy = 0;
  frmMain* screen = Observation_Screen();
  // A screen left while a routine of it waited goes once that routine has
  // returned: the screen entered meanwhile is a new one.
  if (screen && screen->Unloaded()) screen = nullptr;
  if (!screen) {
    screen = new frmMain;
    screen->Form_Load();
  }
  screen->show();
  if (WheelMouseOn == 1 && !screen->Wheel_Installed()) screen->Install_Wheel_Handling();
}

}  // namespace brolvex
