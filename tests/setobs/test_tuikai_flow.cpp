// The dialog's flow: the stages and their steps as a table, and the dialog
// walked from the survey type to the instrument frame and back, one frame
// shown at a time.
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "core/State.h"
#include "core/Widget_Control_gui.h"
#include "setobs/Tuikai_Flow.h"
#include "setobs/frmTuikai.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

using S = Tuikai_Stage;
using T = Tuikai_Step;

// Checks the order of the dialog's stages twice, first as a plain function and then through the
// form. Next_Tuikai_Stage maps a stage and a step to the next stage, and two further functions
// give each stage its frame and automatic-set state. The form tests call the click handlers and
// compare the visible frames with those functions. They point GenbaFolder at an empty temporary
// site and set TsModel before Form_Load, since both are globals, and put them back at the end.
TEST(TuikaiFlow, StepsBetweenStages) {
  const struct {
    S from;
    T step;
    S to;
  } cases[] = {
      {S::Type, T::Type_Ok, S::Route},
      {S::Route, T::Route_Cancel, S::Type},
      {S::Route, T::Existing_Route, S::Instrument},
      {S::Route, T::New_Route, S::Class},
      {S::Class, T::Class_Ok, S::Instrument},
      {S::Instrument, T::Manual_Start, S::Manual_Sets},
      {S::Instrument, T::Automatic_Start, S::Automatic_Sets},
      {S::Instrument, T::Instrument_Cancel, S::Type},
      {S::Manual_Sets, T::Sets_Done, S::Result},
      {S::Automatic_Sets, T::Sets_Done, S::Result},
      {S::Manual_Sets, T::Back_To_Instrument, S::Instrument},
      {S::Automatic_Sets, T::Back_To_Instrument, S::Instrument},
      {S::Result, T::Back_To_Instrument, S::Instrument},
      // No way out by these: the stage stays.
      {S::Type, T::Class_Ok, S::Type},
      {S::Class, T::Route_Cancel, S::Class},
      {S::Result, T::Sets_Done, S::Result},
      {S::Manual_Sets, T::Instrument_Cancel, S::Manual_Sets},
  };
  for (const auto& c : cases) {
    // Joins stage and step into one number, so that a failing row can be told from the others.
    SCOPED_TRACE(int(c.from) * 100 + int(c.step));
    EXPECT_EQ(Next_Tuikai_Stage(c.from, c.step), c.to);
  }
  // Manual and automatic sets share Frame1, so the frame alone does not identify the stage. The
  // state is 1 for the three frames before the instrument frame and 0 from there on.
  const struct {
    S stage;
    const char* frame;
    Integer auto_set_state;
  } frames[] = {{S::Type, "Frame7", 1},       {S::Route, "Frame13", 1},      {S::Class, "Frame2", 1},
                {S::Instrument, "Frame5", 0}, {S::Manual_Sets, "Frame1", 0}, {S::Automatic_Sets, "Frame1", 0},
                {S::Result, "Frame14", 0}};
  for (const auto& f : frames) {
    EXPECT_STREQ(Tuikai_Stage_Frame(f.stage), f.frame);
    EXPECT_EQ(Tuikai_Auto_Set_State(f.stage), f.auto_set_state);
  }
}

TEST(TuikaiFlow, TheDialogShowsOneFrameAStage) {
  Scripted_Messages messages;
  Recording_Sounds sounds;
  const QString genba = GenbaFolder;
  QTemporaryDir site;
  ASSERT_TRUE(site.isValid());
  // Paths are built by appending to this folder, so it needs the closing slash.
  GenbaFolder = site.path() + QLatin1Char('/');
  TsModel = 23;
  frmTuikai f;
  f.Form_Load();
  f.show();
  f.Form_Activate();
  // A Qt widget counts as visible only when its parents are shown too, which is why the form is
  // shown before this is used. Collecting all visible frames also catches an old frame left open
  // beside the new one.
  auto shown = [&] {
    QStringList frames;
    for (const char* name : Tuikai_Stage_Frames)
      if (f.findChild<QWidget*>(QLatin1String(name))->isVisible()) frames << QLatin1String(name);
    return frames;
  };
  auto expect = [&](S stage, Integer auto_set_state) {
    EXPECT_EQ(f.Stage(), stage);
    EXPECT_EQ(shown(), QStringList{QLatin1String(Tuikai_Stage_Frame(stage))});
    EXPECT_EQ(f.State().DialogStage, auto_set_state);
  };
  expect(S::Type, 1);
  f.cmdOK1_Click();
  expect(S::Route, 1);
  f.CmdCancel3_Click();
  expect(S::Type, 1);
  f.cmdOK1_Click();
  // An empty route name stays in the route frame.
  f.CmdOK3_Click();
  expect(S::Route, 1);
  // The temporary site has no route R1, so the dialog takes the new-route step to the class frame
  // instead of going straight to the instrument frame.
  widget::Set_Text(f.findChild<QWidget*>("TxtRosen"), QStringLiteral("R1"));
  f.CmdOK3_Click();
  expect(S::Class, 1);
  f.cmdOK_Click();
  expect(S::Instrument, 0);
  // Cancelling here goes back to the survey type, not to the class frame, and the state returns
  // from 0 to 1.
  f.CmdCancel4_Click();
  expect(S::Type, 1);
  GenbaFolder = genba;
  TsModel = 0;
}

TEST(TuikaiFlow, ClassFrameOfANewRouteByType) {
  Scripted_Messages messages;
  Recording_Sounds sounds;
  const QString genba = GenbaFolder;
  QTemporaryDir site;
  ASSERT_TRUE(site.isValid());
  GenbaFolder = site.path() + QLatin1Char('/');
  const struct {
    int type;  // Option4 index
    const char* chosen;
    bool frame3, frame10, frame12, ten_seconds_shown;
  } cases[] = {
      {5, "Option1_3", true, false, false, true},   // 基準点測量: ４級基準点, no TS grades
      {1, "Option7_2", false, true, true, true},    // 図根多角測量: 甲３
      {2, "Option7_2", false, true, true, false},   // 多角・細部: 20秒以上 only
      {0, "Option5_0", false, true, false, true},   // 図根三角測量: no class options
  };
  TsModel = 16;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Each case gets its own dialog, so choices made for one survey type cannot carry over to the
    // next.
    frmTuikai f;
    f.Form_Load();
    f.show();
    f.Form_Activate();
    // 手動対回 at loading: the automatic options hidden.
    EXPECT_FALSE(f.findChild<QWidget*>("Check3")->isVisible());
    EXPECT_FALSE(f.findChild<QWidget*>("Check4")->isVisible());
    f.findChild<QRadioButton*>(QStringLiteral("Option4_%1").arg(c.type))->setChecked(true);
    f.cmdOK1_Click();
    // The cases share one site, so each type uses its own route name, such as N5 or N1, and is
    // treated as a new route.
    widget::Set_Text(f.findChild<QWidget*>("TxtRosen"), QStringLiteral("N%1").arg(c.type));
    f.CmdOK3_Click();
    // Stops here if the class frame was not reached, because the visibility checks below mean
    // nothing in another stage.
    ASSERT_EQ(f.Stage(), S::Class);
    EXPECT_TRUE(f.findChild<QRadioButton*>(c.chosen)->isChecked());
    EXPECT_EQ(f.findChild<QWidget*>("Frame3")->isVisible(), c.frame3);
    EXPECT_FALSE(f.findChild<QWidget*>("Frame4")->isVisible());
    EXPECT_EQ(f.findChild<QWidget*>("Frame10")->isVisible(), c.frame10);
    EXPECT_EQ(f.findChild<QWidget*>("Frame12")->isVisible(), c.frame12);
    EXPECT_FALSE(f.findChild<QWidget*>("Frame11")->isVisible());
    // Option5_0 is checked only when Frame10 is open; for type 5 that frame is hidden and the
    // table's value is not used.
    if (c.frame10) { EXPECT_EQ(f.findChild<QWidget*>("Option5_0")->isVisible(), c.ten_seconds_shown); }
  }
  GenbaFolder = genba;
  TsModel = 0;
}

}  // namespace
}  // namespace brolvex
