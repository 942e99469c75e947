/*
 * Lets the operator set how a motorised instrument searches and tracks, with one window serving
 * several model families. The constructor builds the controls of every family under fixed object
 * names, and the other methods find them again by those names, so a renamed control must be
 * renamed in them too. Form_Load fills the controls from the global settings and then shows, hides
 * or relabels them according to TsModel. Cmd2_Click flips between the main page and the non-prism
 * page without storing anything. The settings change only in cmdOK_Click, which reads the controls
 * back, replaces unusable zeros by defaults and closes the dialog.
 */
#include "instruments/frmGts800.h"

#include "core/Numbers.h"
#include "core/Settings.h"
#include "platform/Key_Filter.h"
#include "platform/Key_Filter_gui.h"
#include "platform/Twips.h"

namespace brolvex {
namespace {

constexpr Byte Default_Search_Range = 10;    // degrees, for an empty or zero range
constexpr Double Default_Tolerance = 0.05;   // metres, for an empty or zero tolerance
constexpr Integer Default_Turn_Wait = 20;    // seconds, for an empty turn-wait box

// Models 27 and 6 share one layout; where they differ, above all in what Check3 stands for, the
// code tests the number itself.
bool Is_Leica(int m) { return m == 27 || m == 6; }

}  // namespace

frmGts800::frmGts800(QWidget* parent)
    : Form_Dialog(QStringLiteral("frmGts800"), QStringLiteral("GPT8000 追尾設定"), parent) {
  setFixedSize(Twips_To_Pixels(4200), Twips_To_Pixels(4560));
  QGroupBox* f1 = Add_Frame(this, QStringLiteral("Frame1"), QString(), 60, 0, 4080, 3840);
  // Frames in pairs on the same place: 7 and 6, 2 and 4, 3 and 5.
  QGroupBox* f7 = Add_Frame(f1, QStringLiteral("Frame7"), QStringLiteral("サーチ範囲"), 60, 120, 3960, 900);
  Add_Label(f7, QStringLiteral("Label1"), QStringLiteral("水平　："), 120, 270, 800, 255);
  QLineEdit* h = Add_Text(f7, QStringLiteral("txtsuihei"), 4, 960, 240, 700, 300);
  Add_Label(f7, QStringLiteral("Label2"), QStringLiteral("度"), 1700, 270, 300, 255);
  Add_Label(f7, QStringLiteral("Label3"), QStringLiteral("鉛直　："), 120, 600, 800, 255);
  QLineEdit* v = Add_Text(f7, QStringLiteral("verti"), 4, 960, 570, 700, 300);
  Add_Label(f7, QStringLiteral("Label4"), QStringLiteral("度"), 1700, 600, 300, 255);
  // Frame6 is created after Frame7 on the same rectangle and so lies above it. Code that shows one
  // frame of a pair has to hide the other, or the two overlap.
  QGroupBox* f6 = Add_Frame(f1, QStringLiteral("Frame6"), QStringLiteral("ノンプリサーチ"), 60, 120, 3960, 900);
  Add_Label(f6, QStringLiteral("Label5"), QStringLiteral("回数　　　："), 120, 270, 1100, 255);
  Add_Combo(f6, QStringLiteral("CmbNon"), 1260, 240, 900, 300);
  Add_Label(f6, QStringLiteral("Label6"), QStringLiteral("許容範囲："), 120, 600, 1100, 255);
  QLineEdit* tol = Add_Text(f6, QStringLiteral("Text3"), 6, 1260, 570, 900, 300);
  Add_Label(f6, QStringLiteral("Label7"), QStringLiteral("ｍ"), 2220, 600, 300, 255);
  QGroupBox* f2 = Add_Frame(f1, QStringLiteral("Frame2"), QStringLiteral("プリズム定数"), 60, 1080, 1920, 700);
  QLineEdit* pc = Add_Text(f2, QStringLiteral("Text1"), 4, 120, 280, 900, 300);
  Add_Label(f2, QStringLiteral("Label8"), QStringLiteral("mm"), 1080, 310, 400, 255);
  QGroupBox* f4 = Add_Frame(f1, QStringLiteral("Frame4"), QStringLiteral("放射トラ、他"), 60, 1080, 1920, 1200);
  QGroupBox* f3 = Add_Frame(f1, QStringLiteral("Frame3"), QStringLiteral("振向待ち時間"), 2040, 1080, 1980, 700);
  QLineEdit* wait = Add_Text(f3, QStringLiteral("Text2"), 4, 120, 280, 900, 300);
  Add_Label(f3, QStringLiteral("Label9"), QStringLiteral("秒"), 1080, 310, 400, 255);
  QGroupBox* f5 = Add_Frame(f1, QStringLiteral("Frame5"), QStringLiteral("杭打ち、丁張"), 2040, 1080, 1980, 1200);
  const QString modes[] = {QStringLiteral("自動追尾"), QStringLiteral("自動視準"), QStringLiteral("なし")};
  // The index in the option's name is also the value kept in the settings: ticking Option1(1) is
  // stored as TrackModeRadial 1. The rows stand at 240, 540 and 840 twips.
  for (int i = 0; i < 3; ++i) {
    Add_Option(f4, QStringLiteral("Option1(%1)").arg(i), modes[i], 120, 240 + 300 * i, 1700, 280);
    Add_Option(f5, QStringLiteral("Option2(%1)").arg(i), modes[i], 120, 240 + 300 * i, 1800, 280);
  }
  // With these three hidden, the constructor leaves the layout that Form_Load keeps for a model it
  // has no branch for: ranges, prism constant and turn wait.
  f4->setVisible(false);
  f5->setVisible(false);
  f6->setVisible(false);
  Add_Check(f1, QStringLiteral("Check1"), QStringLiteral("トラッキングインジケータを使用する"), 120, 2340, 3900, 300);
  Add_Check(f1, QStringLiteral("Check2"), QStringLiteral("杭打ち振向は、水平のみとする"), 120, 2640, 3900, 300)
      ->setVisible(false);
  Add_Check(f1, QStringLiteral("Check3"), QStringLiteral("杭打ち　追尾を停止しない"), 120, 2940, 3900, 300);
  Add_Check(f1, QStringLiteral("Check4"), QStringLiteral("モーター設定をしない"), 120, 3240, 2400, 300);
  Add_Check(f1, QStringLiteral("Check5"), QStringLiteral("BS:自視Off"), 2580, 3240, 1400, 300);
  QPushButton* more = Add_Button(this, QStringLiteral("Cmd2"), QStringLiteral("詳細"), 240, 3960, 1200, 450);
  more->setVisible(false);
  connect(more, &QPushButton::clicked, this, [this] { Cmd2_Click(); });
  QPushButton* ok = Add_Button(this, QStringLiteral("cmdOK"), QStringLiteral("ＯＫ"), 2760, 3960, 1200, 450);
  connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

  // The callbacks run long after the constructor has returned, so they hold the widget pointers by
  // value; the dialog owns those widgets. Focus goes from the horizontal to the vertical range,
  // and from the other boxes to OK.
  auto to_ok = [ok] { ok->setFocus(); };
  Install_Key_Filter(h, KeyDigits, [v] { v->setFocus(); });
  Install_Key_Filter(v, KeyDigits, to_ok);
  Install_Key_Filter(pc, KeySigned, to_ok);
  Install_Key_Filter(wait, KeyDigits, to_ok);
  Install_Key_Filter(tol, KeyDecimal, to_ok);
}

// Takes the object name given in the constructor, for a frame as well as a single control. Hiding
// a frame hides its contents but leaves their values, which cmdOK_Click can still read.
void frmGts800::Show(const char* name, bool on) { Control<QWidget>(this, QLatin1String(name))->setVisible(on); }

// Gives the two mode frames their SRX meaning. The numbers do not mean the same as on the Leica
// models: stakeout mode 0 is automatic aiming and 1 is tracking here, while the constructor's
// captions have them the other way round. Both the first showing and the return from the non-prism
// page come through here.
void frmGts800::Set_Srx_Options() {
  Control<QGroupBox>(this, QStringLiteral("Frame4"))->setTitle(QStringLiteral("サーチ方法"));
  Control<QGroupBox>(this, QStringLiteral("Frame5"))->setTitle(QStringLiteral("追尾設定"));
  const QString search[] = {QStringLiteral("なし"), QStringLiteral("ｸﾞﾛｰﾊﾞﾙ"), QStringLiteral("RC")};
  for (int i = 0; i < 3; ++i) Control<QRadioButton>(this, QStringLiteral("Option1(%1)").arg(i))->setText(search[i]);
  Show("Option2(2)", false);
  Control<QRadioButton>(this, QStringLiteral("Option2(0)"))->setText(QStringLiteral("自動視準"));
  Control<QRadioButton>(this, QStringLiteral("Option2(1)"))->setText(QStringLiteral("自動追尾"));
  // There is no button for a value above 2, so such a value ticks nothing.
  if (TrackModeRadial <= 2)
    Control<QRadioButton>(this, QStringLiteral("Option1(%1)").arg(TrackModeRadial))->setChecked(true);
  // The third stakeout option is hidden for this family, hence the limit of 1. A stored 2 ticks
  // neither visible button, and cmdOK_Click reads "neither" back as 2.
  if (TrackModeStakeout <= 1)
    Control<QRadioButton>(this, QStringLiteral("Option2(%1)").arg(TrackModeStakeout))->setChecked(true);
}

// Fills every control first and adjusts the layout afterwards, since the model branches replace
// some captions and ticks set at the start. A model without a branch keeps the constructor's
// layout.
void frmGts800::Form_Load() {
  // Centred over the conditions dialog that opened it.
  if (const QWidget* over = parentWidget())
    move(over->x() + over->width() / 2 - width() / 2, over->y() + over->height() / 2 - height() / 2);
  auto check = [this](const char* n) { return Control<QCheckBox>(this, QLatin1String(n)); };
  auto text = [this](const char* n) { return Control<QLineEdit>(this, QLatin1String(n)); };
  // Boxes are filled even where the model hides them, because cmdOK_Click stores most of them for
  // every model. A hidden box left unfilled would overwrite its setting with an empty value.
  Set_Check_Value(check("Check1"), TrackingIndicatorOn);
  Set_Check_Value(check("Check2"), StakeoutTurnHorizontalOnly);
  Set_Check_Value(check("Check3"), KeepTrackingStakeout);
  Set_Check_Value(check("Check4"), NoMotorSetting);
  Show("Check4", false);
  Set_Check_Value(check("Check5"), SrxBsNoAutoAim);
  Show("Check5", false);
  text("txtsuihei")->setText(QString::number(SearchRangeHDeg));
  text("verti")->setText(QString::number(SearchRangeVDeg));
  text("Text1")->setText(QString::number(Gpt800PrismConstant));
  text("Text2")->setText(QString::number(TurnWaitSeconds));
  Show("Frame6", false);

  const int m = TsModel;
  if (Is_Leica(m)) {
    Show("Frame2", false);
    Show("Frame3", false);
    Show("Check1", false);
    if (m == 6) {
      // On model 6 this box stands for LeicaIsTps1100, so its tick is taken from that setting and
      // replaces the one set above.
      check("Check3")->setText(QStringLiteral("TPS1100"));
      Set_Check_Value(check("Check3"), LeicaIsTps1100);
    }
    setWindowTitle(QStringLiteral("ライカ　サーチ"));
    Show("Frame4", true);
    Show("Frame5", true);
    // The Leica models use all three options of both groups, so 0 to 2 is valid in each; a larger
    // value has no button to tick.
    if (TrackModeRadial <= 2)
      Control<QRadioButton>(this, QStringLiteral("Option1(%1)").arg(TrackModeRadial))->setChecked(true);
    if (TrackModeStakeout <= 2)
      Control<QRadioButton>(this, QStringLiteral("Option2(%1)").arg(TrackModeStakeout))->setChecked(true);
    Show("Cmd2", true);
    Show("Check2", true);
    if (m == 27) {
      Show("Check3", true);
      // Only the caption changes on model 27; the box still shows and stores KeepTrackingStakeout.
      check("Check3")->setText(QStringLiteral("パワーサーチ範囲は上記を使用"));
      Set_Check_Value(check("Check3"), KeepTrackingStakeout);
    }
    Show("Check4", true);
    // The same NoMotorSetting flag is offered here as the choice not to aim automatically at the
    // backsight.
    check("Check4")->setText(QStringLiteral("BS:自動視準しない"));
  } else if (m == 25) {
    setWindowTitle(QStringLiteral("ソキア　モーター機"));
    Show("Frame2", false);
    Show("Frame3", false);
    Show("Frame4", true);
    Show("Frame5", true);
    // The frames are relabelled here, because the constructor gave them the captions of the other
    // family.
    Set_Srx_Options();
    Show("Check1", false);
    for (const char* n : {"Check2", "Check3", "Check4", "Check5", "Cmd2"}) Show(n, true);
    Set_Check_Value(check("Check3"), KeepTrackingStakeout);
  } else if (m == 16 || m == 17) {
    setWindowTitle(QStringLiteral("トプコン自動視準"));
    // These models have only the non-prism search to set. Cmd2 stays hidden as the constructor
    // left it, so Frame6 is their single page.
    for (const char* n : {"Frame7", "Frame2", "Frame3", "Frame4", "Frame5", "Check1", "Check2", "Check3"})
      Show(n, false);
    Show("Frame6", true);
  }

  QComboBox* non = Control<QComboBox>(this, QStringLiteral("CmbNon"));
  // Entry i reads "i", so the list index is the count itself, and cmdOK_Click stores the index
  // without a conversion.
  for (int i = 0; i <= 10; ++i) non->addItem(QString::number(i));
  // A count beyond the list (an edited settings file) shows the highest entry.
  non->setCurrentIndex(NonPrismSearchMax <= 10 ? NonPrismSearchMax : 10);
  text("Text3")->setText(Format_Decimals(NonPrismTolerance, 3));
}

// Toggles between the two pages. No flag records the current page: the visibility of Frame6 tells
// it, so Frame6 must be shown on the non-prism page alone.
void frmGts800::Cmd2_Click() {
  QPushButton* more = Control<QPushButton>(this, QStringLiteral("Cmd2"));
  const int m = TsModel;
  // isVisibleTo asks whether the frame would show together with the dialog, so the answer does not
  // depend on the dialog itself being on screen.
  if (!Control<QWidget>(this, QStringLiteral("Frame6"))->isVisibleTo(this)) {
    for (const char* n : {"Frame7", "Frame2", "Frame3", "Frame4", "Frame5", "Check1", "Check2", "Check3", "Check4",
                          "Check5"})
      Show(n, false);
    Show("Frame6", true);
    // The button's caption names the page it leads to: back from here, and details from the main
    // page.
    more->setText(QStringLiteral("戻る"));
    return;
  }
  more->setText(QStringLiteral("詳細"));
  Show("Frame6", false);
  Show("Frame7", true);
  // Frame2 and Frame3 stay hidden on the way back, because Frame4 and Frame5 take their places for
  // the models that have this button.
  Show("Frame2", false);
  Show("Frame3", false);
  Show("Frame4", true);
  Show("Frame5", true);
  Show("Check2", true);
  Show("Check4", true);
  if (Is_Leica(m)) {
    Show("Check1", false);
    Show("Check3", m == 27);
  } else {
    Set_Srx_Options();
    Show("Check1", false);
    Show("Check3", true);
    Show("Check5", true);
  }
}

// Stores the shared settings for every model and the special ones only for the models that offer
// them. The controls of both pages are read, whichever page is in front.
void frmGts800::cmdOK_Click() {
  auto check = [this](const char* n) { return Check_Value(Control<QCheckBox>(this, QLatin1String(n))); };
  auto text = [this](const char* n) { return Control<QLineEdit>(this, QLatin1String(n))->text(); };
  auto option = [this](const char* group, int i) {
    return Control<QRadioButton>(this, QStringLiteral("%1(%2)").arg(QLatin1String(group)).arg(i))->isChecked();
  };
  const int m = TsModel;
  TrackingIndicatorOn = check("Check1");
  StakeoutTurnHorizontalOnly = check("Check2");
  KeepTrackingStakeout = check("Check3");
  NoMotorSetting = check("Check4");
  SearchRangeHDeg = Parse_Integer(text("txtsuihei"));
  // A range of 0 would leave nothing to search, so it becomes 10 degrees; the same holds for the
  // vertical range.
  if (SearchRangeHDeg == 0) SearchRangeHDeg = Default_Search_Range;
  SearchRangeVDeg = Parse_Integer(text("verti"));
  if (SearchRangeVDeg == 0) SearchRangeVDeg = Default_Search_Range;
  Gpt800PrismConstant = Parse_Integer(text("Text1"));
  // The box takes four digits but the setting holds one byte: a wait above
  // 255 s keeps 255. An empty box means the default wait, not none.
  const QString wait_text = text("Text2").trimmed();
  const Integer wait = wait_text.isEmpty() ? Default_Turn_Wait : Parse_Integer(wait_text);
  // The limits come before the cast, since a byte would wrap: 300 would turn into 44, whereas here
  // it becomes 255. A wait of 45 is stored as it is.
  TurnWaitSeconds = Byte(wait < 0 ? 0 : wait > 255 ? 255 : wait);
  if (m == 6) LeicaIsTps1100 = check("Check3");
  // Other models never had these options ticked. Without the test, OK would read their unticked
  // groups as mode 2 and overwrite the stored modes.
  if (m == 27 || m == 25 || m == 6) {
    // The first ticked option gives its index; anything else, including no tick at all, counts as
    // 2.
    TrackModeRadial = option("Option1", 0) ? 0 : option("Option1", 1) ? 1 : 2;
    TrackModeStakeout = option("Option2", 0) ? 0 : option("Option2", 1) ? 1 : 2;
  }
  if (m == 27 || m == 25 || m == 6 || m == 16 || m == 17) {
    const int n = Control<QComboBox>(this, QStringLiteral("CmbNon"))->currentIndex();
    // An empty selection reports -1, which would become 255 as a byte; it is stored as 0.
    NonPrismSearchMax = Byte(n < 0 ? 0 : n);
    NonPrismTolerance = Parse_Double(text("Text3"));
    // A tolerance of 0 is replaced by 0.05 m.
    if (NonPrismTolerance == 0) NonPrismTolerance = Default_Tolerance;
  }
  // Check5 is offered for model 25 alone, so other models leave the flag as it is.
  if (m == 25) SrxBsNoAutoAim = check("Check5");
  accept();
}

void Show_frmGts800(QWidget* over) {
  // The opening window serves both as parent and as the place to centre on; with null, Form_Load
  // skips the centring. The form ends with this call, and its outcome remains in the settings.
  frmGts800 form(over);
  Run_Settings_Dialog(form);
}

}  // namespace brolvex
