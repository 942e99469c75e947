/*
 * Shows the calculation settings on five tabs and stores them when OK is clicked. Two tables drive
 * most of it: Checks pairs check boxes with bytes, and Pairs ties two options to a setting that is
 * stored as 0 or 1. Form_Activate fills the controls from the settings and then shows the tab;
 * changing tabs stores nothing, so edits wait in the controls. OKButton_Click reads them all back
 * and also clears the point selection.
 */
#include "core/frmJkeisan.h"

#include <utility>

#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "platform/Key_Filter.h"
#include "platform/Key_Filter_gui.h"
#include "platform/Twips.h"
#include "platform/Window_gui.h"

namespace brolvex {
namespace {

// A check box and the setting it edits.
struct Check_Setting {
  const char* name;
  Byte* setting;
};

// Display and storing both loop over this table, so each name must exist as a check box, including
// Check3 and Check4 in the frame that stays hidden.
const Check_Setting Checks[] = {
    {"Check14", &TraverseDistCorrect}, {"Check18", &ResectionDistCorrect}, {"Check15", &StakeDistCorrect},
    {"Check2", &BoundaryDistCorrect},  {"Check16", &ReductionUseInput},    {"Check1", &DirectionFromCoords},
    {"Check5", &RoundDirection1Sec},   {"Check3", &VertAngleCorrect},      {"Check4", &CurvRefrCorrect},
};

// A pair of options and the setting: 0 when the first is chosen, else 1.
struct Option_Pair {
  const char* first;
  const char* second;
  // Each row sets one of these two pointers and leaves the other null, because the settings differ
  // in type.
  Byte* byte_setting;
  Integer* int_setting;
};

// The value tells which option is chosen and is not a quantity: SansyaSideDecimals is 0 for the
// option "２桁" and 1 for "３桁". The pair OptMketa1 and OptMketa2 is not listed; display and OK
// handle it by themselves.
const Option_Pair Pairs[] = {
    {"Option1", "Option2", &CoordTruncate, nullptr},
    {"Option4(0)", "Option4(1)", &DistTruncate, nullptr},
    {"Option3(0)", "Option3(1)", &ShowSphericalDist, nullptr},
    {"Option5(0)", "Option5(1)", nullptr, &SansyaSideDecimals},
    {"Option6(0)", "Option6(1)", nullptr, &SansyaSideTruncate},
};

// The byte pointer is tried first and the integer pointer is then used without a test, so a row
// with neither would dereference null.
int Value_Of(const Option_Pair& p) { return p.byte_setting ? *p.byte_setting : *p.int_setting; }
// Chooses the pointer in the same way as Value_Of, so a row is read from and written to the same
// setting.
void Store(const Option_Pair& p, int v) {
  if (p.byte_setting) *p.byte_setting = Byte(v);
  else *p.int_setting = Integer(v);
}

const QString ReduceTip = QStringLiteral("確定した多角点の座標から方向角を計算して放射点の座標を計算する。");

// A frame of two options side by side, 4680 twips wide and 660 high.
void Add_Option_Pair(QWidget* tab, const char* frame, const char* caption, int top,
                     std::pair<const char*, const char*> left, std::pair<const char*, const char*> right) {
  // In left and right, the first string is the option's object name and the second its caption.
  // The group box of its own makes the two options exclude each other without affecting other
  // pairs on the tab.
  QGroupBox* f = Add_Frame(tab, QString::fromLatin1(frame), QString::fromUtf8(caption), 120, top, 4680, 660);
  Add_Option(f, QString::fromLatin1(left.first), QString::fromUtf8(left.second), 240, 300, 1800, 300);
  Add_Option(f, QString::fromLatin1(right.first), QString::fromUtf8(right.second), 2280, 300, 1800, 300);
}

}  // namespace

frmJkeisan::frmJkeisan(QWidget* parent)
    : Form_Dialog(QStringLiteral("frmJkeisan"), QStringLiteral("計算条件"), parent) {
  setFixedSize(Twips_To_Pixels(6600), Twips_To_Pixels(4320));
  tabs_ = std::make_unique<Tab_Strip>(
      this, QStringLiteral("TabStrip1"),
      QStringList{QStringLiteral("縮尺,投影"), QStringLiteral("座標面積"), QStringLiteral("２点,ＳＴ"),
                  QStringLiteral("多角"), QStringLiteral("ヘロン")},
      60, 60, 4980, 360);
  QGroupBox* frame[5];
  // The five frames share one rectangle and are added in the order of the tab captions.
  for (int i = 0; i < 5; ++i) {
    frame[i] = Add_Frame(this, QStringLiteral("fraSample1(%1)").arg(i), QString(), 60, 420, 4980, 3780);
    tabs_->Add_Frame(frame[i]);
  }
  // Tab 1: the distance reductions and their input values.
  QGroupBox* f = frame[0];
  Add_Check(f, QStringLiteral("Check14"), QStringLiteral("トラバース  距離を補正する"), 120, 180, 4500, 300);
  Add_Check(f, QStringLiteral("Check18"), QStringLiteral("後方交会 　距離を補正する"), 120, 540, 4500, 300);
  Add_Check(f, QStringLiteral("Check15"), QStringLiteral("杭打ち　    距離を補正する"), 120, 900, 4500, 300);
  Add_Check(f, QStringLiteral("Check2"), QStringLiteral("境界点間　 距離を補正する"), 120, 1260, 4500, 300);
  Add_Check(f, QStringLiteral("Check16"), QStringLiteral("下記の入力値を使用する"), 120, 1620, 4500, 300);
  const char* labels[] = {"縮尺係数　：", "平均標高　：", "ｼﾞｵｲﾄﾞ高　："};
  const char* boxes[] = {"txtScale", "txtheikin", "txtjio"};
  // The rows are 480 twips apart: txtjio, the third, has its label lbl_txtjio at top 3000 and its
  // box at 2940.
  for (int i = 0; i < 3; ++i) {
    Add_Label(f, QStringLiteral("lbl_%1").arg(QLatin1String(boxes[i])), QString::fromUtf8(labels[i]), 360,
              2040 + i * 480, 1500, 270);
    Add_Text(f, QString::fromLatin1(boxes[i]), 9, 1920, 1980 + i * 480, 1800, 360);
  }
  // The callbacks pass the focus down the column, from scale to elevation to geoid height.
  Install_Key_Filter(Control<QWidget>(this, QStringLiteral("txtScale")), KeyNumber,
                     [this] { Control<QWidget>(this, QStringLiteral("txtheikin"))->setFocus(); });
  Install_Key_Filter(Control<QWidget>(this, QStringLiteral("txtheikin")), KeyNumber,
                     [this] { Control<QWidget>(this, QStringLiteral("txtjio"))->setFocus(); });
  // The last box gets an empty callback, which ends the chain.
  Install_Key_Filter(Control<QWidget>(this, QStringLiteral("txtjio")), KeyNumber, {});

  // Tab 2: coordinates.
  Add_Option_Pair(frame[1], "Frame1", "座標少数以下桁", 180, {"OptMketa1", "３桁"}, {"OptMketa2", "フル桁"});
  // A pair's frame is 660 high, so tops of 180 and 960 leave a gap of 120 between the two.
  Add_Option_Pair(frame[1], "Frame2", "座標丸め", 960, {"Option1", "四捨五入"}, {"Option2", "切り捨て"});

  // Tab 3: two-point distances and ST.
  Add_Option_Pair(frame[2], "Frame3", "辺長の丸め(２点距離、ＳＴ計算、境界点間)", 180, {"Option4(0)", "四捨五入"},
                  {"Option4(1)", "切り捨て"});
  Add_Option_Pair(frame[2], "Frame4", "表示距離(２点距離、ＳＴ計算)", 960, {"Option3(0)", "平面距離"},
                  {"Option3(1)", "球面距離"});

  // Tab 4: traverse. The correction frame stays hidden; its boxes keep
  // their settings through the dialog.
  QGroupBox* calc = Add_Frame(frame[3], QStringLiteral("Frame5"), QStringLiteral("計算"), 120, 180, 4680, 1020);
  Add_Check(calc, QStringLiteral("Check1"), QStringLiteral("多角、放射点の方向角は座標を使用"), 240, 300, 4300, 300)
      ->setToolTip(ReduceTip);
  Add_Check(calc, QStringLiteral("Check5"), QStringLiteral("多角、放射、方向角の1秒丸め"), 240, 660, 4300, 300)
      ->setToolTip(ReduceTip);
  QGroupBox* corr = Add_Frame(frame[3], QStringLiteral("Frame6"), QStringLiteral("補正計算"), 120, 1320, 4680, 1740);
  // Hiding the frame hides the controls in it as well. They are still created because the loops
  // over Checks look up Check3 and Check4 by name.
  corr->setVisible(false);
  Add_Check(corr, QStringLiteral("Check3"), QStringLiteral("高低角補正計算を行う"), 240, 300, 4300, 300);
  Add_Check(corr, QStringLiteral("Check4"), QStringLiteral("両差補正を行う"), 240, 660, 4300, 300);
  // Hidden in its own right, so this label and the next would stay hidden even if the frame were
  // shown.
  Add_Label(corr, QStringLiteral("Label5"), QStringLiteral("両差＝（（１－ｋ）Ｄ＾２）／２Ｒ"), 480, 1020, 4000, 270)
      ->setVisible(false);
  Add_Label(corr, QStringLiteral("Label6"), QStringLiteral("ｋ＝屈折係数(0.133)"), 480, 1320, 4000, 270)->setVisible(false);

  // Tab 5: triangle-division sides.
  Add_Option_Pair(frame[4], "Frame7", "辺長少数以下桁", 180, {"Option5(0)", "２桁"}, {"Option5(1)", "３桁"});
  Add_Option_Pair(frame[4], "Frame8", "辺長丸め", 960, {"Option6(0)", "四捨五入"}, {"Option6(1)", "切り捨て"});

  QPushButton* ok = Add_Button(this, QStringLiteral("OKButton"), QStringLiteral("OK"), 5160, 480, 1320, 480);
  connect(ok, &QPushButton::clicked, this, [this] { OKButton_Click(); });
  // Connected after all frames have been added, so building the tabs does not call the handler.
  connect(tabs_->bar(), &QTabBar::currentChanged, this, [this](int) { TabStrip1_Click(); });
}

// Centres over the main window when there is one; otherwise the position is left alone.
void frmJkeisan::Form_Load() {
  if (Main_Screen* screen = Current_Main_Screen())
    if (QWidget* main = screen->Form()) Center_Form(this, main);
}

// Fills the controls before showing the selected frame.
void frmJkeisan::Form_Activate() {
  Disp_Keisan_Conditions();
  TabStrip1_Click();
}

void frmJkeisan::Disp_Keisan_Conditions() {
  for (const Check_Setting& c : Checks)
    Set_Check_Value(Control<QCheckBox>(this, QString::fromLatin1(c.name)), *c.setting);
  // OK parses this text back, so the stored factor ends up with the six decimals shown: 0.99991234
  // appears as 0.999912 and is stored as that. The two heights go the same way with three
  // decimals.
  Control<QLineEdit>(this, QStringLiteral("txtScale"))->setText(Format_Decimals(ScaleFactor, 6));
  Control<QLineEdit>(this, QStringLiteral("txtheikin"))->setText(Format_Decimals(MeanElevation, 3));
  Control<QLineEdit>(this, QStringLiteral("txtjio"))->setText(Format_Decimals(GeoidHeight, 3));
  Control<QRadioButton>(this, CoordFullDigits != 0 ? QStringLiteral("OptMketa2") : QStringLiteral("OptMketa1"))
      ->setChecked(true);
  // Any value other than 0 selects the second option. A stored 2 would therefore be shown as the
  // second option and come back from OK as 1.
  for (const Option_Pair& p : Pairs)
    Control<QRadioButton>(this, QString::fromLatin1(Value_Of(p) != 0 ? p.second : p.first))->setChecked(true);
}

// Switches the frame only; hidden tabs keep their edits in their controls.
void frmJkeisan::TabStrip1_Click() { tabs_->Show_Selected_Frame(); }

// Reads the controls of all tabs, whichever one is showing, since hidden ones keep their state.
void frmJkeisan::OKButton_Click() {
  for (const Check_Setting& c : Checks)
    *c.setting = Check_Value(Control<QCheckBox>(this, QString::fromLatin1(c.name)));
  ScaleFactor = Parse_Double(Control<QLineEdit>(this, QStringLiteral("txtScale"))->text());
  MeanElevation = Parse_Double(Control<QLineEdit>(this, QStringLiteral("txtheikin"))->text());
  GeoidHeight = Parse_Double(Control<QLineEdit>(this, QStringLiteral("txtjio"))->text());
  // Both options are tested, so with neither checked the old setting stays.
  if (Control<QRadioButton>(this, QStringLiteral("OptMketa1"))->isChecked()) CoordFullDigits = 0;
  else if (Control<QRadioButton>(this, QStringLiteral("OptMketa2"))->isChecked()) CoordFullDigits = 1;
  // Here only the first option is tested; when it is not checked, 1 is stored.
  for (const Option_Pair& p : Pairs)
    Store(p, Control<QRadioButton>(this, QString::fromLatin1(p.first))->isChecked() ? 0 : 1);
  // The points picked for the current calculation are let go.
  SelectedCount = 0;
  // Set before accept, so the value is in place by the time the dialog's run ends.
  ConditionsPage = 0;
  accept();
}

// The dialog exists only for this call, and the caller learns of changes through the settings.
void Show_frmJkeisan(QWidget* parent) {
  frmJkeisan form(parent);
  Run_Settings_Dialog(form);
}

}  // namespace brolvex
