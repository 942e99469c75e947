/*
 * Lets the user pick display colours in sample boxes and copies them to the settings they stand
 * for, and recolours the open site's lines on request. Samples() ties each box name to one
 * setting; Disp_Colors copies settings to boxes and Get_Colors copies them back. A click on a box
 * changes only its back colour, through Pick_Back_Color, which other dialogs can call too.
 * Disp_Colors has to run before the first Get_Colors, because activation and tab changes already
 * write the boxes back to the settings.
 */
#include "core/frmIro.h"

#include <QApplication>
#include <QColorDialog>
#include <QGuiApplication>
#include <QScreen>
#include <initializer_list>
#include <utility>

#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "platform/Colors.h"
#include "platform/Twips.h"

namespace brolvex {
namespace {

// Kept in a function-local static and returned by reference, so that Set_Color_Chooser can swap
// the stored function itself.
Color_Chooser& Chooser() {
  static Color_Chooser c = [](Long initial) -> std::optional<Long> {
    const QColor chosen = QColorDialog::getColor(To_QColor(initial), QApplication::activeWindow());
    // Qt returns an invalid colour when its dialog is cancelled; it becomes an empty optional, so
    // 0 (black) stays a colour that can be chosen.
    if (!chosen.isValid()) return std::nullopt;
    return Long(From_QColor(chosen));
  };
  return c;
}

// The chooser starts with the colour chosen last anywhere in the program.
Long& Last_Chosen_Color() {
  // Starts as black and lasts as long as the program runs, so the next dialog opened carries on
  // from the last pick.
  static Long c = 0;
  return c;
}

// A sample box and the setting it shows.
struct Sample {
  const char* name;
  Long* setting;
};

// The table behind display, storing and click handling. Each name must equal the object name given
// in the constructor, and each pointer leads to the live setting, so writing through it changes
// the program's colours at once.
std::vector<Sample> Samples() {
  std::vector<Sample> s = {
      {"txtKyori", &StakeAngleColor},     {"txtVerti", &StakeDistanceColor},   {"TxtGRL", &StakeLeftRightColor},
      {"TxtGBF", &StakeFrontBackColor},   {"TxtGUD", &StakeUpDownColor},       {"Text7", &BatterGradeColor},
      {"Text4", &BatterApColor},          {"Text1", &BatterLeftRightColor},    {"Text3", &BatterFrontBackColor},
      {"Text2", &BatterUpDownColor},      {"TxtGH", &BatterHeightColor},       {"Label25", &PlanBackColor},
  };
  static const char* const plot_names[] = {"Text13(0)", "Text13(1)", "Text13(2)",  "Text13(3)", "Text13(4)",
                                           "Text13(5)", "Text13(6)", "Text13(7)",  "Text13(8)", "Text13(9)",
                                           "Text13(10)", "Text13(11)", "Text13(12)"};
  // Text13(i) shows PlotColors[i] for 0 to 12. The route boxes use the numbers 20 to 23 instead,
  // so Text13(22) shows RosenColors[2].
  for (int i = 0; i <= 12; ++i) s.push_back({plot_names[i], &PlotColors[i]});
  static const char* const route_names[] = {"Text13(20)", "Text13(21)", "Text13(22)", "Text13(23)"};
  for (int i = 0; i <= 3; ++i) s.push_back({route_names[i], &RosenColors[i]});
  return s;
}

// A sample box: a text box that takes no typing and answers a click.
QLineEdit* Add_Sample(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                      int height) {
  QLineEdit* t = Add_Text(parent, name, 0, left, top, width, height);
  t->setText(text);
  // Read-only rather than disabled, so the box still receives the mouse click that opens the
  // chooser.
  t->setReadOnly(true);
  return t;
}

// A column of captioned sample fields, 600 twips apart: the caption, the
// field's name and its sample text.
struct Sample_Row {
  const char* caption;
  const char* name;
  const char* sample;
};
// The row number gives both the label's name and its position: row 2 of "lblStake" is lblStake2 at
// top 1500, with its box at 1440. Captions go through fromUtf8 because they hold Japanese text,
// while names and samples are plain ASCII.
void Add_Sample_Rows(QWidget* tab, const char* label_prefix, std::initializer_list<Sample_Row> rows) {
  int i = 0;
  for (const Sample_Row& r : rows) {
    Add_Label(tab, QString::fromLatin1(label_prefix) + QString::number(i), QString::fromUtf8(r.caption), 240,
              300 + i * 600, 900, 270);
    Add_Sample(tab, QString::fromLatin1(r.name), QString::fromLatin1(r.sample), 1200, 240 + i * 600, 2400, 420);
    ++i;
  }
}

}  // namespace

// Returns the chooser that was installed before, so a caller can put it back afterwards. The new
// one must hold a function, since calling an empty std::function throws.
Color_Chooser Set_Color_Chooser(Color_Chooser chooser) { return std::exchange(Chooser(), std::move(chooser)); }

void Pick_Back_Color(QWidget* control) {
  // A cancelled choice returns before either the remembered colour or the control is touched. The
  // setting behind the control is not written here; the dialog that owns the box copies it later.
  const std::optional<Long> chosen = Chooser()(Last_Chosen_Color());
  if (!chosen) return;
  Last_Chosen_Color() = *chosen;
  Set_Back_Color(control, *chosen);
}

frmIro::frmIro(QWidget* parent) : Form_Dialog(QStringLiteral("frmIro"), QStringLiteral("色の設定"), parent) {
  setFixedSize(Twips_To_Pixels(6960), Twips_To_Pixels(6600));
  tabs_ = std::make_unique<Tab_Strip>(
      this, QStringLiteral("TabStrip1"),
      QStringList{QStringLiteral("背景、座標点、画地"), QStringLiteral("杭打ち(TS)"), QStringLiteral("丁張設置"),
                  QStringLiteral("その他"), QStringLiteral("線形")},
      60, 60, 6840, 360);
  QGroupBox* frame[5];
  // All five frames take the same rectangle and are added in the order of the tab captions, so
  // frame i belongs to tab i.
  for (int i = 0; i < 5; ++i) {
    frame[i] = Add_Frame(this, QStringLiteral("fraSample1(%1)").arg(i), QString(), 60, 420, 6840, 5460);
    tabs_->Add_Frame(frame[i]);
  }

  // Tab 1: background, point kinds, lots and grid.
  Add_Label(frame[0], QStringLiteral("lblBack"), QStringLiteral("背景の色　："), 240, 240, 1320, 270);
  QLabel* back = Add_Label(frame[0], QStringLiteral("Label25"), QString(), 1620, 180, 1200, 360);
  back->setFrameShape(QFrame::Box);
  // The order follows the index of PlotColors, because box Text13(i) beside caption i edits
  // PlotColors[i]. Moving a caption would label the wrong colour.
  const char* kinds[] = {"SIMA ：", "TS ：", "GPS ：", "交点 ：", "メモ ：", "主要点 ：", "中心点 ：",
                         "左幅杭 ：", "右幅杭 ：", "杭打済点：", "画地線 ：", "地番名 ：", "ｸﾞﾘｯﾄﾞ ："};
  for (int i = 0; i <= 12; ++i) {
    // The first seven kinds fill the left column and the other six the right one. Kind 9 gives
    // column 1, row 2: its label is at 3540, 1680 and its box at 4920, 1620.
    const int col = i < 7 ? 0 : 1, row = i < 7 ? i : i - 7;
    Add_Label(frame[0], QStringLiteral("lblKind%1").arg(i), QString::fromUtf8(kinds[i]), 240 + col * 3300,
              720 + row * 480, 1320, 270);
    Add_Sample(frame[0], QStringLiteral("Text13(%1)").arg(i), QString(), 1620 + col * 3300, 660 + row * 480, 1200, 360);
  }
  QPushButton* c1 = Add_Button(frame[0], QStringLiteral("Command1"), QStringLiteral("表示を確認。(^0^)"), 3540, 4200,
                               3000, 480);

  // Tab 2: the stake-out fields with sample texts.
  Add_Sample_Rows(frame[1], "lblStake", {{"夾角", "txtKyori", "123.4530"},
                                         {"平面", "txtVerti", "12.345"},
                                         {"左へ", "TxtGRL", "0.123"},
                                         {"前へ", "TxtGBF", "0.456"},
                                         {"下へ", "TxtGUD", "0.012"}});
  Add_Check(frame[1], QStringLiteral("chkMirror"), QStringLiteral("ﾐﾗｰ"), 3900, 300, 1200, 300);
  Add_Check(frame[1], QStringLiteral("chkDetail"), QStringLiteral("詳細"), 3900, 660, 1200, 300);

  // Tab 3: the batter-board fields.
  Add_Sample_Rows(frame[2], "lblBatter", {{"勾配", "Text7", "1:1.500"},
                                          {"A-P", "Text4", "2.345"},
                                          {"左へ", "Text1", "0.123"},
                                          {"前へ", "Text3", "0.456"},
                                          {"下へ", "Text2", "0.012"},
                                          {"標高", "TxtGH", "12.345"}});
  Add_Check(frame[2], QStringLiteral("chkRosen"), QStringLiteral("路線"), 3900, 300, 1200, 300);

  // Tab 4: recolouring the site's lines.
  Add_Label(frame[3], QStringLiteral("Label27"), QStringLiteral("全てのデータを同一の色に変更します。"), 240, 240, 6000, 270);
  // Each row joins a sample box to the button that applies its colour. The button numbers don't
  // run in row order, so the handlers must read the box named in the same row: Command3 reads
  // Label26, Command4 Label31 and Command2 Label29.
  const struct {
    const char* caption;
    const char* sample;
    const char* button;
  } recolor[] = {{"ラインを下記の色に、", "Label26", "Command3"},
                 {"構囲を下記の色に、", "Label31", "Command4"},
                 {"記号を下記の色に、", "Label29", "Command2"}};
  for (int i = 0; i < 3; ++i) {
    Add_Label(frame[3], QStringLiteral("lblRecolor%1").arg(i), QString::fromUtf8(recolor[i].caption), 240,
              780 + i * 1080, 3000, 270);
    QLabel* s = Add_Label(frame[3], QString::fromLatin1(recolor[i].sample), QString(), 480, 1080 + i * 1080, 1200, 360);
    s->setFrameShape(QFrame::Box);
    Add_Button(frame[3], QString::fromLatin1(recolor[i].button), QStringLiteral("実　行"), 1920, 1020 + i * 1080, 1320,
               480);
  }

  // Tab 5: the route.
  const char* route[] = {"IP線　　：", "単曲線 ：", "ｸﾛｿｲﾄﾞ ：", "IP点 ："};
  for (int i = 0; i < 4; ++i) {
    Add_Label(frame[4], QStringLiteral("lblRoute%1").arg(i), QString::fromUtf8(route[i]), 240, 300 + i * 480, 1320, 270);
    // The offset of 20 keeps these names apart from Text13(0) to Text13(12) on the first tab,
    // since controls are looked up by name from the whole dialog.
    Add_Sample(frame[4], QStringLiteral("Text13(%1)").arg(20 + i), QString(), 1620, 240 + i * 480, 1200, 360);
  }

  QPushButton* ok = Add_Button(this, QStringLiteral("cmdOK"), QStringLiteral("ＯＫ"), 5340, 6000, 1560, 480);
  connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(c1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Control<QPushButton>(this, QStringLiteral("Command2")), &QPushButton::clicked, this,
          [this] { Command2_Click(); });
  connect(Control<QPushButton>(this, QStringLiteral("Command3")), &QPushButton::clicked, this,
          [this] { Command3_Click(); });
  connect(Control<QPushButton>(this, QStringLiteral("Command4")), &QPushButton::clicked, this,
          [this] { Command4_Click(); });
  // Connected after all sample boxes exist, because the handler runs Get_Colors, which looks up
  // each of them.
  connect(tabs_->bar(), &QTabBar::currentChanged, this, [this](int) { TabStrip1_Click(); });
  for (const Sample& s : Samples()) {
    QWidget* w = Control<QWidget>(this, QString::fromLatin1(s.name));
    // The pointer is captured by value, as the loop variable is gone when the click arrives.
    On_Click(w, [this, w] { Sample_Click(w); });
  }
  // These three boxes are not in Samples(), so their colours are never stored as settings; they
  // only serve as arguments for the recolouring buttons.
  for (const char* name : {"Label26", "Label29", "Label31"}) {
    QWidget* w = Control<QWidget>(this, QString::fromLatin1(name));
    On_Click(w, [this, w] { Sample_Click(w); });
  }
}

// Centres the dialog horizontally at the top of the screen. On a screen 1920 wide, a dialog 460
// wide goes to x = 730; one wider than the screen goes to 0 instead of a negative position.
void frmIro::Form_Load() {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(std::max(0, (screen->geometry().width() - width()) / 2), 0);
  // Must come before Form_Activate, whose Get_Colors would otherwise store the boxes' initial back
  // colours over the settings.
  Disp_Colors();
  for (const char* name : {"Label26", "Label29", "Label31"}) Set_Back_Color(Control<QWidget>(this, QString::fromLatin1(name)), 0);
}

void frmIro::Disp_Colors() {
  for (const Sample& s : Samples()) Set_Back_Color(Control<QWidget>(this, QString::fromLatin1(s.name)), *s.setting);
}

// The inverse of Disp_Colors over the same table, so a box that was not clicked writes back the
// colour it was given.
void frmIro::Get_Colors() {
  for (const Sample& s : Samples()) *s.setting = Back_Color(Control<QWidget>(this, QString::fromLatin1(s.name)));
}

void frmIro::Form_Activate() { TabStrip1_Click(); }

void frmIro::TabStrip1_Click() {
  // Every tab change stores what was picked so far.
  Get_Colors();
  // Runs after the colours are stored, and applies to the first showing as well, since
  // Form_Activate comes through here.
  tabs_->Show_Selected_Frame();
}

void frmIro::cmdOK_Click() {
  Get_Colors();
  accept();
}

// Stores the boxes first so that the redraw follows the settings as now picked, without closing
// the dialog. With no main screen the colours are still stored and nothing is drawn.
void frmIro::Command1_Click() {
  Get_Colors();
  if (Main_Screen* screen = Current_Main_Screen()) screen->Plan().Draw_Plan(-1);
}

// Shares its service call with Command4_Click; the flag tells the two groups apart, true for the
// 記号 row and false for the 構囲 row.
void frmIro::Command2_Click() {
  Services().Recolor_Symbol_Lines(Back_Color(Control<QWidget>(this, QStringLiteral("Label29"))), true);
}

void frmIro::Command3_Click() {
  Services().Recolor_Cad_Lines(Back_Color(Control<QWidget>(this, QStringLiteral("Label26"))));
}

void frmIro::Command4_Click() {
  Services().Recolor_Symbol_Lines(Back_Color(Control<QWidget>(this, QStringLiteral("Label31"))), false);
}

void frmIro::Sample_Click(QWidget* sample) { Pick_Back_Color(sample); }

// The dialog lives on the stack, so it exists only while Run_Settings_Dialog runs; what outlasts
// it are the settings it has written.
void Show_frmIro(QWidget* parent) {
  frmIro form(parent);
  Run_Settings_Dialog(form);
}

}  // namespace brolvex
