/*
 * Shows the observation settings on five tabs and writes them back when OK is clicked. Tables pair
 * control names with settings, and the same check box tables serve building, display and storing.
 * Form_Activate fills the controls before it shows the tab; OKButton_Click reads them back. The F9
 * mode lists work differently: they are rebuilt when the fifth tab is shown, and a pick is stored
 * at once with its caption. The flag combo_clicks_on_ keeps that rebuilding from being taken for a
 * pick.
 */
#include "core/frmJkansoku.h"

#include <utility>

#include "core/Genba.h"
#include "core/Services.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Ts_Mode_Lists.h"
#include "core/frmIro.h"
#include "platform/Cp932.h"
#include "platform/Key_Filter.h"
#include "platform/Key_Filter_gui.h"
#include "platform/Twips.h"
#include "platform/Window_gui.h"

namespace brolvex {
namespace {

// One check box and the byte it edits. The name is the key by which the control is found again for
// display and storing, so it must be unique within the dialog.
struct Check_Setting {
  const char* name;
  const char* caption;
  Byte* setting;
};

// The check boxes of tabs 1 to 4, by tab.
const Check_Setting Tab1Checks[] = {
    {"Check8", "ﾄﾗﾊﾞｰｽ、杭打ちBS観測にてｾﾞﾛｾｯﾄ", &BsZeroSet},
    {"Check15", "距離の較差チェック　5mm", &DistCheck5mm},
    {"Check1", "ﾄﾗﾊﾞｰｽ,GPS登録時にメモを記録する", &MemoOnRegister},
    {"Check13", "与件変更時に距離を表示する", &ShowGivenDistance},
    {"Check20", "器械高の未入力をチェックする", &CheckIhEntered},
    {"Check21", "「丁張設置」は、RTKを使用する", &BatterUseRtk},
    {"Check24", "自動追尾、視準 ﾀﾞﾌﾞﾙｸﾘｯｸでメモ入力", &DblClickMemo},
    {"Check2", "TS外部入力で自動登録する", &TsAutoRegister},
    {"Check18", "[振向サーチ]：ロック後自動で閉じる", &SearchAutoClose},
};
// These are laid out in table order, one below the other, so the order here is the order on the
// screen.
const Check_Setting Tab2Checks[] = {
    {"Check3", "杭打ち、座標登録する。", &StakeRegisterPoint},
    {"Check19", "杭打ち詳細図を測定ボタンに使用", &GuideTapMeasure},
    {"Check14", "杭打ち情報を送信する(BlueTooth)", &BtSendStakeInfo},
    {"Check16", "杭打ち詳細な音声ナビを使用", &StakeDetailVoice},
};
const Check_Setting Tab3Checks[] = {
    {"Check17", "放射ﾄﾗﾊﾞｰｽにて水平距離を表示", &RadialHorizDist},
    {"Check10", "BS観測時、器械点標高を逆算する", &BsBackComputeElevation},
    {"Check11", "放射、杭打ちにて自動スクロール", &AutoScroll},
    {"Check25", "ﾄﾗﾊﾞｰｽ登録時に手書きメモを起動", &TraverseHandMemo},
    {"Check4", "野帳観測　手書きメモを起動", &FieldBookHandMemo},
};
// The constructor places these four by hand and takes the captions by index next to a written-out
// name: Check5 uses entry 0, Check7 entry 1, Check9 entry 2 and Check6 entry 3. Reordering the
// table would put captions on the wrong boxes.
const Check_Setting Tab4Checks[] = {
    {"Check5", "放射、多角 大きなボタンを使用。", &BigButtons},
    {"Check7", "マウスを登録ボタンに移動する", &CursorToRegister},
    {"Check9", "放射、大きなボタンを使用。", &BigLineButton},
    {"Check6", "マウス位置座標を表示する。", &ShowCursorCoords},
};
// Kept out of the tab tables because it sits inside the boundary frame rather than in a column of
// checks; For_All_Checks adds it separately.
const Check_Setting Check12 = {"Check12", "計算距離は手入力", &ManualCalcDistance};

// Taking the array by reference keeps its length N in the type, so tables of different sizes work
// without a count being passed.
template <std::size_t N>
void For_Checks(const Check_Setting (&checks)[N], const std::function<void(const Check_Setting&)>& f) {
  for (const Check_Setting& c : checks) f(c);
}

// Both display and storing go through here. A table left out would have boxes on the screen that
// neither show nor change their settings.
void For_All_Checks(const std::function<void(const Check_Setting&)>& f) {
  For_Checks(Tab1Checks, f);
  For_Checks(Tab2Checks, f);
  For_Checks(Tab3Checks, f);
  For_Checks(Tab4Checks, f);
  f(Check12);
}

// The button-colour boxes.
struct Color_Box {
  const char* name;
  const char* text;
  Long* setting;
};
// The constructor uses the position for layout: entries 0 and 1 share a row, and 2 and 3 are
// placed singly. OKButton_Click stores the four colours by name rather than through this table, so
// an added box needs a line there as well.
const Color_Box ColorBoxes[] = {{"Text7", "測定", &MeasureButtonColor},
                                {"Text1", "登録", &RegisterButtonColor},
                                {"Text2", "結線", &LineButtonColor},
                                {"Text3", "入力", &ActiveButtonColor}};

// The position is the stored value: StakeAngleUnit 0 is Option6 (１秒) and 3 is Option9 (２０秒).
const char* const AngleUnitOptions[] = {"Option6", "Option7", "Option8", "Option9"};
// Indexed by RadialDisplay, 0 to 2, in the order of the captions given in the constructor.
const char* const RadialOptions[] = {"Option1", "Option2", "Option3"};

}  // namespace

// The model's own modes come first and the target or prism list, if it has one, follows. Stored F9
// modes are positions in this joined list: with five modes ahead of it, the first Leica target is
// item 5.
QStringList Measure_Mode_List(int model) {
  QStringList l = Ts_Mode_Entries(model, false);
  switch (Ts_Mode_Set_Of(model).targets) {
    case Ts_Target_List::Leica:
      l << Services().Load_Leica_Target_List();
      break;
    case Ts_Target_List::Tps1200:
      l << Services().Load_Tps1200_Prism_List();
      break;
    case Ts_Target_List::None: break;
  }
  return l;
}

void Set_Measure_Mode_List(QComboBox* combo) {
  combo->clear();
  combo->addItems(Measure_Mode_List(TsModel));
  // Needs at least four items for item 3 to exist; a shorter list is left with nothing selected.
  // Filling an empty combo box and setting its index both emit currentIndexChanged, so a caller
  // with a handler attached has to hold it off.
  combo->setCurrentIndex(combo->count() > 3 ? 3 : -1);
}

// "プリズム" gives "ズム" and "PRISM" gives "RISM": two double-byte characters take as many bytes as
// four single-byte ones. An item shorter than the cut is returned whole.
QString F9_Caption(const QString& item) { return item.right(Count_Cp932_Double_Bytes(item) > 0 ? 2 : 4); }

frmJkansoku::frmJkansoku(QWidget* parent)
    : Form_Dialog(QStringLiteral("frmJkansoku"), QStringLiteral("観測条件"), parent) {
  setFixedSize(Twips_To_Pixels(7020), Twips_To_Pixels(5280));
  tabs_ = std::make_unique<Tab_Strip>(this, QStringLiteral("TabStrip1"),
                                      QStringList{QStringLiteral("観測条件１"), QStringLiteral("観測条件２"),
                                                  QStringLiteral("観測条件３"), QStringLiteral("観測条件４"),
                                                  QStringLiteral("観測条件５")},
                                      60, 60, 5580, 360);
  QGroupBox* frame[5];
  // The frames lie on top of each other and are added in the order of the tab captions, so frame 4
  // is the fifth tab, which TabStrip1_Click tests for.
  for (int i = 0; i < 5; ++i) {
    frame[i] = Add_Frame(this, QStringLiteral("fraSample1(%1)").arg(i), QString(), 60, 420, 5580, 4740);
    tabs_->Add_Frame(frame[i]);
  }
  // Stacks a table's boxes 420 twips apart and returns the next free top, so that what follows
  // moves down when a check is added to the table.
  const auto add_checks = [](QWidget* f, const auto& checks, int top) {
    for (const Check_Setting& c : checks) {
      Add_Check(f, QString::fromLatin1(c.name), QString::fromUtf8(c.caption), 120, top, 5280, 300);
      top += 420;
    }
    return top;
  };

  // Tab 1.
  Add_Check(frame[0], QStringLiteral("Check8"), QString::fromUtf8(Tab1Checks[0].caption), 120, 180, 5280, 300);
  Add_Label(frame[0], QStringLiteral("Label1"), QStringLiteral("多角、ﾄﾗﾊﾞｰｽ測距回数："), 120, 660, 2700, 270);
  Add_Text(frame[0], QStringLiteral("txtKaisuu"), 2, 2880, 600, 600, 360);
  int top = 1080;
  // Starts at 1, as entry 0 is already placed. The eight remaining boxes run from top 1080 to
  // 3880.
  for (std::size_t i = 1; i < std::size(Tab1Checks); ++i, top += 400)
    Add_Check(frame[0], QString::fromLatin1(Tab1Checks[i].name), QString::fromUtf8(Tab1Checks[i].caption), 120, top,
              5280, 300);

  // Tab 2.
  top = add_checks(frame[1], Tab2Checks, 180);
  Add_Label(frame[1], QStringLiteral("Label2"), QStringLiteral("音声ﾅﾋﾞOK範囲："), 120, top + 60, 1800, 270);
  QLineEdit* range = Add_Text(frame[1], QStringLiteral("kuionsei"), 3, 1980, top, 720, 360);
  Add_Label(frame[1], QStringLiteral("Label3"), QStringLiteral("mm"), 2760, top + 60, 480, 270);
  top += 480;
  // Radio buttons with the same parent exclude each other, so each set of options gets its own
  // group box; in a common frame, choosing an angle unit would clear the affix choice.
  QGroupBox* affix = Add_Frame(frame[1], QStringLiteral("Frame1"), QStringLiteral("杭打ち 登録点名"), 120, top, 2640, 1020);
  Add_Option(affix, QStringLiteral("Option12"), QStringLiteral("前に"), 120, 300, 1080, 300);
  Add_Option(affix, QStringLiteral("Option13"), QStringLiteral("後に"), 120, 640, 1080, 300);
  Add_Text(affix, QStringLiteral("txtTsName"), 2, 1260, 420, 600, 360);
  Add_Label(affix, QStringLiteral("Label4"), QStringLiteral("この文字を付ける"), 1260, 780, 1380, 220);
  QGroupBox* unit = Add_Frame(frame[1], QStringLiteral("Frame2"), QStringLiteral("測角単位（杭打ち）"), 2880, top, 2580, 1020);
  const char* units[] = {"１秒", "５秒", "１０秒", "２０秒"};
  // Two columns by two rows: the fourth unit, i = 3, goes to left 1320, top 640.
  for (int i = 0; i < 4; ++i)
    Add_Option(unit, QString::fromLatin1(AngleUnitOptions[i]), QString::fromUtf8(units[i]), 120 + (i % 2) * 1200,
               300 + (i / 2) * 340, 1140, 300);
  top += 1080;
  QGroupBox* boundary = Add_Frame(frame[1], QStringLiteral("Frame3"), QStringLiteral("境界点間測量"), 120, top, 5340, 660);
  Add_Option(boundary, QStringLiteral("Option4(0)"), QStringLiteral("平地"), 120, 300, 1080, 300);
  Add_Option(boundary, QStringLiteral("Option4(1)"), QStringLiteral("山地"), 1260, 300, 1080, 300);
  Add_Check(boundary, QString::fromLatin1(Check12.name), QString::fromUtf8(Check12.caption), 2520, 300, 2700, 300);

  // Tab 3.
  QGroupBox* radial = Add_Frame(frame[2], QStringLiteral("Frame4"), QStringLiteral("放射トラバース、表示"), 120, 180, 5340, 660);
  const char* radial_captions[] = {"観測", "X,Y,H", "逆幅"};
  for (int i = 0; i < 3; ++i)
    Add_Option(radial, QString::fromLatin1(RadialOptions[i]), QString::fromUtf8(radial_captions[i]), 120 + i * 1500,
               300, 1380, 300);
  add_checks(frame[2], Tab3Checks, 960);

  // Tab 4: the floating buttons and their colours.
  Add_Check(frame[3], QStringLiteral("Check5"), QString::fromUtf8(Tab4Checks[0].caption), 120, 180, 5280, 300);
  // Measure and register share one row, at left 360 and 1680. They are read-only because the box
  // is a colour sample with the button's caption in it.
  for (int i = 0; i < 2; ++i) {
    QLineEdit* t = Add_Text(frame[3], QString::fromLatin1(ColorBoxes[i].name), 0, 360 + i * 1320, 540, 1200, 420);
    t->setText(QString::fromUtf8(ColorBoxes[i].text));
    t->setReadOnly(true);
  }
  Add_Check(frame[3], QStringLiteral("Check7"), QString::fromUtf8(Tab4Checks[1].caption), 120, 1080, 5280, 300);
  Add_Check(frame[3], QStringLiteral("Check9"), QString::fromUtf8(Tab4Checks[2].caption), 120, 1500, 5280, 300);
  QLineEdit* line = Add_Text(frame[3], QStringLiteral("Text2"), 0, 360, 1860, 1200, 420);
  line->setText(QString::fromUtf8(ColorBoxes[2].text));
  line->setReadOnly(true);
  Add_Check(frame[3], QStringLiteral("Check6"), QString::fromUtf8(Tab4Checks[3].caption), 120, 2400, 5280, 300);
  Add_Label(frame[3], QStringLiteral("Label5"), QStringLiteral("ラインコントロール、ボタンの色"), 120, 2880, 3300, 270);
  Add_Text(frame[3], QStringLiteral("Text3"), 0, 3480, 2820, 1200, 420)->setText(QString::fromUtf8(ColorBoxes[3].text));

  // Tab 5: the F9 measuring modes.
  Add_Label(frame[4], QStringLiteral("Label6"), QStringLiteral("放射トラ、杭打ち　F9 ボタン"), 120, 180, 5280, 270);
  QGroupBox* f9r = Add_Frame(frame[4], QStringLiteral("Frame5"), QStringLiteral("放射トラバース"), 120, 540, 2580, 780);
  Add_Combo(f9r, QStringLiteral("Combo1"), 120, 300, 2280, 330);
  QGroupBox* f9s = Add_Frame(frame[4], QStringLiteral("Frame6"), QStringLiteral("杭打ち"), 2820, 540, 2580, 780);
  Add_Combo(f9s, QStringLiteral("Combo2"), 120, 300, 2280, 330);

  QPushButton* ok = Add_Button(this, QStringLiteral("OKButton"), QStringLiteral("OK"), 5760, 480, 1140, 480);
  connect(ok, &QPushButton::clicked, this, [this] { OKButton_Click(); });
  // Connected after the controls of the fifth tab exist, because TabStrip1_Click looks up both
  // combo boxes when that tab is chosen.
  connect(tabs_->bar(), &QTabBar::currentChanged, this, [this](int) { TabStrip1_Click(); });
  // A pick raises the click even when it is the item already shown (the
  // stored mode may lie beyond the list while item 3 is shown); a change of
  // the index from code raises it too.
  for (const auto& [name, click] : {std::pair{"Combo1", &frmJkansoku::Combo1_Click},
                                    std::pair{"Combo2", &frmJkansoku::Combo2_Click}}) {
    QComboBox* combo = Control<QComboBox>(this, QString::fromLatin1(name));
    const auto handler = click;  // copied: clang before 16 lets no lambda capture a structured binding
    connect(combo, &QComboBox::currentIndexChanged, this, [this, handler](int) { (this->*handler)(); });
    // Picking a different item emits both signals, so the handler runs twice. That does no harm,
    // since it stores the same index and caption each time.
    connect(combo, &QComboBox::activated, this, [this, handler](int) { (this->*handler)(); });
  }
  // The filter's callback moves the focus to the OK button.
  Install_Key_Filter(range, KeyDigits, [this] { Control<QWidget>(this, QStringLiteral("OKButton"))->setFocus(); });
  for (const Color_Box& b : ColorBoxes) {
    QWidget* w = Control<QWidget>(this, QString::fromLatin1(b.name));
    On_Click(w, [this, w] { Sample_Click(w); });
  }
}

// Centres over the main window. Without a main screen or its form the dialog keeps the position it
// already has.
void frmJkansoku::Form_Load() {
  if (Main_Screen* screen = Current_Main_Screen())
    if (QWidget* main = screen->Form()) Center_Form(this, main);
}

// The controls are filled before the tab is shown.
void frmJkansoku::Form_Activate() {
  Disp_Kansoku_Conditions();
  TabStrip1_Click();
}

void frmJkansoku::Disp_Kansoku_Conditions() {
  For_All_Checks([this](const Check_Setting& c) {
    Set_Check_Value(Control<QCheckBox>(this, QString::fromLatin1(c.name)), *c.setting);
  });
  // A count of zero is replaced in the setting itself, not just in the box, so the display never
  // offers a value below the lowest that OK accepts.
  if (DistReadingCount == 0) DistReadingCount = 1;
  Control<QLineEdit>(this, QStringLiteral("txtKaisuu"))->setText(QString::number(DistReadingCount));
  // Guards the array of four names. A larger stored value checks no button here, and
  // OKButton_Click changes the unit only for a checked button, so the value survives unless the
  // user chooses one.
  if (StakeAngleUnit <= 3)
    Control<QRadioButton>(this, QString::fromLatin1(AngleUnitOptions[StakeAngleUnit]))->setChecked(true);
  Control<QRadioButton>(this, StakeNameAffixAfter != 0 ? QStringLiteral("Option13") : QStringLiteral("Option12"))
      ->setChecked(true);
  // The same guard for the three display options.
  if (RadialDisplay <= 2) Control<QRadioButton>(this, QString::fromLatin1(RadialOptions[RadialDisplay]))->setChecked(true);
  Control<QRadioButton>(this, BoundaryTerrain != 0 ? QStringLiteral("Option4(1)") : QStringLiteral("Option4(0)"))
      ->setChecked(true);
  Control<QLineEdit>(this, QStringLiteral("txtTsName"))->setText(StakeNameAffix);
  for (const Color_Box& b : ColorBoxes) Set_Back_Color(Control<QWidget>(this, QString::fromLatin1(b.name)), *b.setting);
  Control<QLineEdit>(this, QStringLiteral("kuionsei"))->setText(QString::number(VoiceNaviRange));
}

void frmJkansoku::TabStrip1_Click() {
  tabs_->Show_Selected_Frame();
  // Only the fifth tab has lists to refill. Doing it on each visit makes them follow the present
  // TsModel.
  if (tabs_->Selected_Index() != 4) return;
  // Without this, filling the list would overwrite the stored mode: with RadialF9Mode at 5, adding
  // the items selects item 0 and the default then selects item 3, and each would be stored as if
  // picked.
  combo_clicks_on_ = false;
  QComboBox* radial = Control<QComboBox>(this, QStringLiteral("Combo1"));
  Set_Measure_Mode_List(radial);
  // A mode outside the present list leaves the default item showing, and the stored mode stays as
  // it is until the user picks an item.
  if (RadialF9Mode >= 0 && RadialF9Mode < radial->count()) radial->setCurrentIndex(RadialF9Mode);
  QComboBox* stake = Control<QComboBox>(this, QStringLiteral("Combo2"));
  Set_Measure_Mode_List(stake);
  if (StakeF9Mode >= 0 && StakeF9Mode < stake->count()) stake->setCurrentIndex(StakeF9Mode);
  // Switched on again only after both lists have their final index, since one flag covers both.
  combo_clicks_on_ = true;
}

void frmJkansoku::Combo1_Click() {
  if (!combo_clicks_on_) return;
  QComboBox* c = Control<QComboBox>(this, QStringLiteral("Combo1"));
  // An index of -1 means that nothing is selected, as in a list too short for item 3; the stored
  // mode and caption are then kept.
  if (c->currentIndex() < 0) return;
  RadialF9Mode = Integer(c->currentIndex());
  // Stored together with the index so that the two always describe the same item. Neither waits
  // for OK.
  RadialF9Caption = F9_Caption(c->currentText());
}

// The same rules as Combo1_Click, applied to the stake-out mode and its caption.
void frmJkansoku::Combo2_Click() {
  if (!combo_clicks_on_) return;
  QComboBox* c = Control<QComboBox>(this, QStringLiteral("Combo2"));
  if (c->currentIndex() < 0) return;
  StakeF9Mode = Integer(c->currentIndex());
  StakeF9Caption = F9_Caption(c->currentText());
}

// Copies the controls to the settings and closes the dialog. The F9 modes are absent here because
// the combo handlers have already stored them.
void frmJkansoku::OKButton_Click() {
  For_All_Checks([this](const Check_Setting& c) {
    *c.setting = Check_Value(Control<QCheckBox>(this, QString::fromLatin1(c.name)));
  });
  // Readings per sight: 1 to 4; anything else typed is brought into that range.
  const Integer count = Parse_Integer(Control<QLineEdit>(this, QStringLiteral("txtKaisuu"))->text());
  // The limit is applied before the narrowing to Byte: a typed -1 becomes 1 and 300 becomes 4,
  // where casting first would give 255 and 44.
  DistReadingCount = Byte(std::clamp<Integer>(count, 1, 4));
  // If no button of the set is checked, no assignment takes place and the old value stays.
  for (int i = 0; i < 4; ++i)
    if (Control<QRadioButton>(this, QString::fromLatin1(AngleUnitOptions[i]))->isChecked()) StakeAngleUnit = Byte(i);
  for (int i = 0; i < 3; ++i)
    if (Control<QRadioButton>(this, QString::fromLatin1(RadialOptions[i]))->isChecked()) RadialDisplay = Byte(i);
  // Asks only for the first option, so anything but "前に" is stored as 1.
  StakeNameAffixAfter = Control<QRadioButton>(this, QStringLiteral("Option12"))->isChecked() ? 0 : 1;
  StakeNameAffix = Control<QLineEdit>(this, QStringLiteral("txtTsName"))->text();
  // The colours come from the boxes' backgrounds, not from their text.
  MeasureButtonColor = Back_Color(Control<QWidget>(this, QStringLiteral("Text7")));
  RegisterButtonColor = Back_Color(Control<QWidget>(this, QStringLiteral("Text1")));
  LineButtonColor = Back_Color(Control<QWidget>(this, QStringLiteral("Text2")));
  ActiveButtonColor = Back_Color(Control<QWidget>(this, QStringLiteral("Text3")));
  BoundaryTerrain = Control<QRadioButton>(this, QStringLiteral("Option4(0)"))->isChecked() ? 0 : 1;
  VoiceNaviRange = Parse_Integer(Control<QLineEdit>(this, QStringLiteral("kuionsei"))->text());
  ConditionsPage = 0;
  accept();
}

// Changes the box only; the button colour follows on OK. The chooser opens on the colour last
// picked in any dialog that uses Pick_Back_Color, the colour settings dialog included.
void frmJkansoku::Sample_Click(QWidget* sample) { Pick_Back_Color(sample); }

// The call owns the dialog, which is destroyed on return; results are passed on through the
// settings alone.
void Show_frmJkansoku(QWidget* parent) {
  frmJkansoku form(parent);
  Run_Settings_Dialog(form);
}

}  // namespace brolvex
