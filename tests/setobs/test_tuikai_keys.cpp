// The dialog's Space and Label21: the switch between 全自動対回 and
// 半自動対回 by run state, and a closed port left alone.
#include <QCoreApplication>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/Settings.h"
#include <QListWidget>
#include "instruments/Link_State.h"
#include "plan/PlanState.h"
#include "plan/PlanView.h"
#include <cmath>
#include "core/PointList.h"
#include "core/Work_Mode_Constants.h"
#include "core/State.h"
#include "core/Widget_Control_gui.h"
#include "observation/Keypads_gui.h"
#include "platform/Flex_Grid_gui.h"
#include "setobs/frmTuikai.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

TEST(TuikaiKeys, SpaceAndLabel21SwitchTheAutomaticMode) {
  Scripted_Messages messages;
  Recording_Sounds sounds;
  const struct {
    int model, stage;
    bool label_click;
    bool switched;
  } cases[] = {
      {16, -1, false, true},   // during a run Space switches (no command for this family)
      {25, -1, false, true},   // the port is closed: nothing is written
      {6, 1, false, false},    // the set-up frames swallow the blank but switch nothing
      {25, 0, false, false},   // the instrument frame: the key goes to the field
      {25, 0, true, true},     // the label switches outside a run
      {25, -1, true, false},   // but not during it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model * 10 + c.stage);
    TsModel = Byte(c.model);
    frmTuikai f;
    f.findChild<QRadioButton*>("Option3_0")->setChecked(true);
    f.State().DialogStage = c.stage;
    if (c.label_click) {
      f.Label21_Click();
    } else {
      QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
      QCoreApplication::sendEvent(&f, &space);
    }
    EXPECT_EQ(f.findChild<QRadioButton*>("Option3_2")->isChecked(), c.switched);
    EXPECT_EQ(widget::Text(f.findChild<QWidget*>("Label21")), c.switched ? "半自動対回" : "");
  }
  TsModel = 0;
}

// The dialog sees the keys before the control that has the focus: Space
// switches the automatic mode during a run and reaches no control then or in
// the set-up frames, whether the focus is in a text box, the grid, a list or
// on a button; in the instrument frame it is typed as usual. F4 zooms out
// even from a list box, which would take F4 to open itself.
TEST(TuikaiKeys, KeysReachTheDialogBeforeTheFocusedControl) {
  Scripted_Messages messages;
  Recording_Sounds sounds;
  const Plan_View saved = PlanView;
  const struct {
    const char* focus;
    int stage;
    bool switched;
    const char* text_after;   // of a text box with the focus; nullptr: not a text box
  } cases[] = {
      {"Grid1", -1, true, nullptr},    {"txtTen", -1, true, "T12"},   {"txtKikai", -1, true, "T12"},
      {"List2", -1, true, nullptr},    {"cmdCancel9", -1, true, nullptr},
      {"Grid1", 1, false, nullptr},    {"txtTen", 1, false, "T12"},   {"TxtRosen", 1, false, "T12"},
      {"TxtTsMan", 0, false, "T12 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.focus << " " << c.stage);
    TsModel = 16;
    frmTuikai f;
    f.show();
    f.findChild<QRadioButton*>("Option3_0")->setChecked(true);
    f.State().DialogStage = c.stage;
    QWidget* w = f.findChild<QWidget*>(QLatin1String(c.focus));
    ASSERT_NE(w, nullptr);
    w->setVisible(true);
    w->parentWidget()->setVisible(true);
    if (c.text_after) widget::Set_Text(w, QStringLiteral("T12"));
    w->setFocus();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(w, &space);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(w, &up);
    EXPECT_EQ(f.findChild<QRadioButton*>("Option3_2")->isChecked(), c.switched);
    if (c.text_after) { EXPECT_EQ(widget::Text(w), QString::fromUtf8(c.text_after)); }
    EXPECT_TRUE(messages.Texts().isEmpty()) << "a button took the blank";
  }
  {
    frmTuikai f;
    f.show();
    QWidget* weather = f.findChild<QWidget*>(QStringLiteral("cmdtenkou"));
    weather->parentWidget()->setVisible(true);
    weather->setFocus();
    const Double width = std::fabs(PlanView.WinY2 - PlanView.WinY1);
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(weather, &f4);
    EXPECT_GT(std::fabs(PlanView.WinY2 - PlanView.WinY1), width);
  }
  {
    // F1 switches the zoom-box tool once, though the grid leaves the key to the dialog.
    frmTuikai f;
    f.show();
    ZoomBoxState = 0;
    QWidget* grid = f.findChild<QWidget*>(QStringLiteral("Grid1"));
    grid->setFocus();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(grid, &f1);
    EXPECT_EQ(ZoomBoxState, 10);
    ZoomBoxState = 0;
  }
  TsModel = 0;
  PlanView = saved;
}

// The captions the observer reads on the route, class, instrument and
// observation pages, and the floating buttons.
TEST(TuikaiKeys, CaptionsOfThePages) {
  frmTuikai f;
  const std::pair<const char*, const char*> captions[] = {
      {"Label1", "路線名："},     {"CmdOK3", "Ｏ　Ｋ"},       {"CmdKakunin2", "確認"},   {"CmdCancel3", "ｷｬﾝｾﾙ"},
      {"cmdKakunin", "確 認"},    {"cmdOK", "Ｏ　Ｋ"},        {"Label2", "測器："},       {"Label3", "NO："},
      {"Label4", "観測者："},     {"Label5", "年月日："},     {"Label9", "天候："},       {"Label11", "風："},
      {"Label6", "気温："},       {"Label24", "℃"},          {"Label7", "気圧："},       {"Label25", "hPa"},
      {"Label8", "PPm："},        {"ChkSeihan", "正反反正観測"}, {"cmdOK4", "ＯＫ"},       {"CmdCancel4", "ｷｬﾝｾﾙ"},
      {"Label12", "器械："},      {"Label13", "IH："},        {"Label14", "視準："},      {"Label15", "FH："},
      {"Label16", "水平："},      {"Label19", "鉛直："},      {"Label20_0", "距離１："},  {"Label20_1", "距離２："},
      {"Label17", "ﾌﾟﾘｽﾞﾑ："},    {"Check1", "測距なし"},     {"cmdBS", "後視観測"},      {"cmdKansokuTS", "測　定"},
      {"cmdKanTouroku", "登　録"}, {"CmdTourokuTs", "登　録"}, {"cmdTuikai", "半対回終了"}, {"cmdCancel9", "終 了"},
      {"LSokutei", "測　定"},     {"LTouroku", "登　録"},     {"Label27", "器械点："},
  };
  for (const auto& [name, caption] : captions) {
    QWidget* w = f.findChild<QWidget*>(QLatin1String(name));
    ASSERT_NE(w, nullptr) << name;
    EXPECT_EQ(widget::Text(w), QString::fromUtf8(caption)) << name;
  }
  // The header boxes hold 12 characters, the weather boxes 5.
  for (const char* box : {"TexTsName", "TxtTsNo", "TxtTsMan", "TxtDate"})
    EXPECT_EQ(f.findChild<QLineEdit*>(QLatin1String(box))->maxLength(), 12) << box;
  for (const char* box : {"txtKion", "txtKiatu", "txtPPm"})
    EXPECT_EQ(f.findChild<QLineEdit*>(QLatin1String(box))->maxLength(), 5) << box;
}

void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

TEST(TuikaiKeys, FloatingButtonsAndTheEnterChain) {
  Scripted_Messages messages;
  Recording_Sounds sounds;
  frmTuikai f;
  f.show();
  QWidget* b = f.findChild<QWidget*>("LTouroku");
  b->setVisible(true);
  b->move(100, 200);
  // Any movement while pressed moves the button and keeps the place.
  Mouse(b, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
  Mouse(b, QEvent::MouseMove, {11, 10}, Qt::LeftButton);
  Mouse(b, QEvent::MouseButtonRelease, {11, 10}, Qt::NoButton);
  EXPECT_EQ(b->pos(), QPoint(101, 200));
  EXPECT_FLOAT_EQ(SubRegisterButtonLeft, 101);
  EXPECT_FLOAT_EQ(SubRegisterButtonTop, 200);
  // A click with neither register button live is refused.
  for (const char* name : {"cmdKanTouroku", "CmdTourokuTs"}) f.findChild<QWidget*>(name)->setEnabled(false);
  sounds.played.clear();
  qobject_cast<QPushButton*>(b)->click();
  ASSERT_EQ(sounds.played.size(), 1u);
  EXPECT_TRUE(sounds.played[0].path.endsWith("Alarm.wav"));

  // Enter from the keypad: station → sight → target height; height stays.
  f.findChild<QWidget*>("Frame1")->setVisible(true);
  const struct {
    Byte field;
    const char* focus_after;
  } chain[] = {{3, "txtTen"}, {4, "txtFH"}, {1, "txtTen"}, {2, "txtTen"}, {34, "txtTen"}};
  for (const auto& c : chain) {
    KeypadField = c.field;
    f.SetEnterTuikai();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), c.focus_after)
        << int(c.field);
  }
}

TEST(TuikaiKeys, ListClicksAndClosing) {
  Scripted_Messages messages;
  Recording_Sounds sounds;
  frmTuikai f;
  // A route line gives its name; a line without " -" leaves the box.
  QWidget* list4 = f.findChild<QWidget*>("List4");
  widget::Add_Item(list4, QStringLiteral("R1               -甲３  26/01/01"));
  widget::Add_Item(list4, QStringLiteral("no separator"));
  widget::Set_Text(f.findChild<QWidget*>("TxtRosen"), QStringLiteral("old"));
  widget::Set_List_Index(list4, 1);
  f.List4_Click();
  EXPECT_EQ(widget::Text(f.findChild<QWidget*>("TxtRosen")), "old");
  widget::Set_List_Index(list4, 0);
  f.List4_Click();
  EXPECT_EQ(widget::Text(f.findChild<QWidget*>("TxtRosen")), "R1");

  // The pick list picks only for a plan click; either way it goes empty.
  auto* list1 = f.findChild<QListWidget*>("List1");
  for (Byte target : {Byte(0), Byte(4)}) {
    list1->addItem(QStringLiteral("P1"));
    list1->setCurrentRow(0);
    list1->setVisible(true);
    PickListTarget = target;
    PickCount = 1, PickPoint[1] = 7;
    PickedPointIndex = 0;
    f.List1_Click();
    EXPECT_EQ(PickedPointIndex, target == 4 ? 7 : 0);
    EXPECT_EQ(list1->count(), 0);
    EXPECT_EQ(PickListTarget, 0);
  }

  // Closing puts the field-book mode back.
  WorkMode = ModeTuikai;
  BacksightReading = 1;
  f.show();
  f.CmdCancel5_Click();
  EXPECT_EQ(WorkMode, ModeFieldBook);
  EXPECT_EQ(BacksightReading, 0);
  EXPECT_FALSE(f.Comm().PortOpen());
}

TEST(TuikaiKeys, KeypadDragsOf10And15Pixels) {
  Scripted_Messages messages;
  Recording_Sounds sounds;
  const QString app_folder = AppFolder;
  AppFolder = QStringLiteral(BROLVEX_FIXTURES "/../../resources/");  // the keypad's key file
  OwnSoftKeys = 1;
  KeyNumLeft = 40, KeyNumTop = 50;
  frmTuikai f;
  f.show();
  Show_Keypad(&f, 1);
  auto* pad = f.findChild<Flex_Grid*>("GridKeyNum");
  ASSERT_TRUE(pad && pad->isVisible());
  ASSERT_EQ(pad->pos(), QPoint(40, 50));
  // A drag under 15 pixels shows the keypad again where it was kept; from
  // 15 pixels on it moves and keeps its new place.
  const struct {
    int dx, dy;
    QPoint after;
  } drags[] = {{10, 0, {40, 50}}, {0, 10, {40, 50}}, {15, 0, {55, 50}}, {0, 15, {55, 65}}};
  for (const auto& d : drags) {
    SCOPED_TRACE(d.dx * 100 + d.dy);
    Mouse(pad->viewport(), QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
    Mouse(pad->viewport(), QEvent::MouseMove, {20 + d.dx, 20 + d.dy}, Qt::LeftButton);
    Mouse(pad->viewport(), QEvent::MouseButtonRelease, {20 + d.dx, 20 + d.dy}, Qt::NoButton);
    EXPECT_EQ(pad->pos(), d.after);
    EXPECT_FLOAT_EQ(KeyNumLeft, d.after.x());
    EXPECT_FLOAT_EQ(KeyNumTop, d.after.y());
  }
  Hide_Keypads(&f);
  AppFolder = app_folder;
}

}  // namespace
}  // namespace brolvex

namespace brolvex {
namespace {

TEST(TuikaiKeys, AutomaticModeOptionsSetTheirCheckBoxes) {
  const struct {
    int model, option;
    bool check3_shown, check3_enabled, check4_shown, rinaku_enabled;
  } cases[] = {
      {25, 0, true, true, false, false},  {25, 2, false, false, false, false}, {6, 0, true, true, true, false},
      {6, 2, true, false, true, false},   {16, 0, true, true, true, false},   {16, 2, true, false, true, false},
      {25, 1, false, true, false, true},  // manual: Check3 hidden, its enabling left as it was
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model * 10 + c.option);
    TsModel = Byte(c.model);
    frmTuikai f;
    f.Form_Load();
    f.show();
    f.findChild<QWidget*>("Check3")->setVisible(true);
    widget::Set_Value(f.findChild<QWidget*>("Check3"), 1);
    f.Option3_Click(c.option);
    EXPECT_EQ(f.findChild<QWidget*>("Check3")->isVisible(), c.check3_shown);
    EXPECT_EQ(f.findChild<QWidget*>("Check3")->isEnabled(), c.check3_enabled);
    EXPECT_EQ(f.findChild<QWidget*>("Check4")->isVisible(), c.check4_shown);
    EXPECT_EQ(f.findChild<QWidget*>("CheckRinaku")->isEnabled(), c.rinaku_enabled);
    EXPECT_EQ(widget::Value(f.findChild<QWidget*>("Check3")), 0);  // always ends unticked
  }
  TsModel = 0;
}

}  // namespace
}  // namespace brolvex

namespace brolvex {
namespace {

// 輪郭を自動設定する at opening, by model, with the stored setting on: the
// models whose circle the dialog cannot set have it cleared and disabled,
// and their presets are asked of the observer without a word to the
// instrument; the motorised models have it ticked; the rest keep the setting.
TEST(TuikaiKeys, TheAutomaticCircleOptionFollowsTheModel) {
  Scripted_Messages messages;
  Recording_Sounds sounds;
  const QTemporaryDir site;
  const QString genba = GenbaFolder;
  GenbaFolder = site.path() + QLatin1Char('/');
  const QList<int> by_hand = {4, 7, 8, 9, 10, 12, 13, 18, 19, 20};
  for (int model = 0; model < 28; ++model) {
    SCOPED_TRACE(model);
    TsModel = Byte(model);
    TuikaiAutoCircle = 1;
    frmTuikai f;
    f.Form_Load();
    f.show();
    f.Form_Activate();
    QWidget* rinaku = f.findChild<QWidget*>("CheckRinaku");
    const bool hand = by_hand.contains(model);
    EXPECT_EQ(widget::Value(rinaku), hand ? 0 : 1);
    EXPECT_EQ(rinaku->isEnabled(), !hand);
    if (model == 12 || model == 13) {
      messages.boxes.clear();
      f.Set_Circle_Preset(270, 0);
      ASSERT_EQ(messages.Texts().size(), 1);
      EXPECT_EQ(messages.Texts()[0], QStringLiteral("水平角を　270-01-00　に設定してください。\r\n"));
    }
  }
  TsModel = 0;
  TuikaiAutoCircle = 0;
  GenbaFolder = genba;
}

}  // namespace
}  // namespace brolvex
