// The dialog's Space and Label21: the switch between 全自動対回 and
// 半自動対回 by run state, and a closed port left alone.
#include <QCoreApplication>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "core/Widget_Control_gui.h"
#include "observation/Keypads_gui.h"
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
  // A click with neither register button live sounds the alarm only.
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
