// The dialog's Space and Label21: the switch between 全自動対回 and
// 半自動対回 by run state, and a closed port left alone.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "core/Widget_Control_gui.h"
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

}  // namespace
}  // namespace brolvex
