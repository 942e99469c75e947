// The check box CheckTrv of the input panel, whose click means something
// else in each work mode: the triangle table of the area by coordinates,
// the cross-section list of the route's inverse width, the direct boundary
// measurement, the line-end pick of the coordinate input; nothing in the
// other modes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QStringList>

#include "core/Services.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "measurement/Measure_State.h"
#include "observation/Result_Grids_gui.h"
#include "plan/PlanRedraw.h"
#include "platform/Flex_Grid_gui.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

class Check_Trv : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    Service_Table& t = Services();
    t.Calc_Sansya_Table.Install([this](int flag) { calls_ << QStringLiteral("Calc_Sansya_Table %1").arg(flag); });
    t.Set_Sansya_Done.Install([this](Byte done) { calls_ << QStringLiteral("Set_Sansya_Done %1").arg(done); });
    t.Set_Tin_Hidden.Install([this] { calls_ << QStringLiteral("Set_Tin_Hidden"); });
    t.Unhide_Tin.Install([this] { calls_ << QStringLiteral("Unhide_Tin"); });
    t.Hide_Tin.Install([this] { calls_ << QStringLiteral("Hide_Tin"); });
  }
  void TearDown() override {
    Service_Table& t = Services();
    t.Calc_Sansya_Table.Uninstall();
    t.Set_Sansya_Done.Uninstall();
    t.Set_Tin_Hidden.Uninstall();
    t.Unhide_Tin.Uninstall();
    t.Hide_Tin.Uninstall();
    Screen_Test::TearDown();
  }
  static QCheckBox* Box(frmMain& s) {
    auto* box = s.Ctl<QCheckBox>("CheckTrv");
    box->show();   // mode 54's screen belongs to the route screens, which show it there
    return box;
  }
  static bool Enabled(frmMain& s, const char* name) { return s.Ctl<QWidget>(name)->isEnabled(); }
  QStringList calls_;
};

// Modes 12 and 54 put their list into Grid1 beside the plan while the box is
// ticked and take it away again when it is not.
TEST_F(Check_Trv, GridModesShowTheirListWhileTicked) {
  // Area by coordinates: the triangle table, computed afresh without the terrain model.
  {
    frmMain& s = Open(ModeCoordArea);
    calls_.clear();   // what entering the mode does
    CurrentPointIndex = 3;
    Box(s)->click();
    EXPECT_EQ(Text(s, "CmdF11"), QStringLiteral("CSV"));
    EXPECT_TRUE(Enabled(s, "CmdF11"));
    EXPECT_EQ(Text(s, "cmdLine"), QStringLiteral("TIN面積(F9)"));
    Flex_Grid* grid = s.Grid1_Widget();
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(grid->Cols(), 13);
    EXPECT_EQ(grid->Text_Matrix(0, 5), QStringLiteral("面積"));
    EXPECT_EQ(GridVisibleRows, Grid_Visible_Rows(grid));
    EXPECT_GT(GridVisibleRows, 0);
    EXPECT_EQ(calls_, (QStringList{"Set_Sansya_Done 0", "Set_Tin_Hidden", "Hide_Tin", "Calc_Sansya_Table 0"}));
    calls_.clear();
    Box(s)->click();
    EXPECT_EQ(Text(s, "CmdF11"), QStringLiteral("図心(F11)"));
    EXPECT_TRUE(Enabled(s, "CmdF11"));
    EXPECT_EQ(Text(s, "cmdLine"), QStringLiteral("土量(F9)"));
    EXPECT_FALSE(grid->isVisible());
    EXPECT_EQ(CurrentPointIndex, 0);
    EXPECT_EQ(calls_, (QStringList{"Unhide_Tin", "Hide_Tin"}));
    MainFormBusy = 1;
    delete Observation_Screen();
    MainFormBusy = 0;
  }
  // The route's inverse width: the cross-section list, the fields emptied each time.
  frmMain& s = Open(ModeRosenInverseWidth);
  calls_.clear();
  for (bool tick : {true, false}) {
    SCOPED_TRACE(tick);
    for (const char* f : {"txtKikai", "txtSuihei", "txtVerti", "txtKyori", "txtIH", "txtTen", "txtBs"})
      widget::Set_Text(s.Ctl<QWidget>(f), QStringLiteral("x"));
    StationIndex = 4;
    Target2Index = 5;
    Box(s)->click();
    for (const char* f : {"txtKikai", "txtSuihei", "txtVerti", "txtKyori", "txtIH", "txtTen"})
      EXPECT_EQ(Text(s, f), QString()) << f;
    EXPECT_EQ(Text(s, "txtBs"), QStringLiteral("x"));
    EXPECT_EQ(StationIndex, 0);
    EXPECT_EQ(Target2Index, 0);
    EXPECT_EQ(s.Grid1_Widget()->isVisible(), tick);
    if (tick) { EXPECT_EQ(s.Grid1_Widget()->Text_Matrix(0, 1), QStringLiteral("測点")); }
    EXPECT_EQ(Enabled(s, "CmdF11"), tick);
    EXPECT_EQ(Enabled(s, "cmdLine"), tick);
  }
  EXPECT_TRUE(calls_.isEmpty());
}

// The modes that use the box on the input fields, and one that does not.
TEST_F(Check_Trv, FieldModesByTheirCaption) {
  struct Case {
    const char* what;
    Integer mode;
    const char* caption;
    QStringList emptied;   // by either click
    QStringList kept;
  } cases[] = {
      {"radial: the line option only", ModeRadial, "結線", {}, {"txtKikai", "txtBs", "txtVerti", "txtKyori", "txtTen"}},
      {"coordinate input: a line end is picked", ModeCoordInput, "端点", {"txtKikai"}, {"txtSuihei", "txtKyori"}},
      {"boundary points measured directly", ModeBoundary, "直接", {"txtVerti", "txtKyori", "txtTen"}, {"txtKikai"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frmMain& s = Open(c.mode);
    auto* box = s.Ctl<QCheckBox>("CheckTrv");
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(Text(s, "CheckTrv"), QString::fromUtf8(c.caption));
    ASSERT_FALSE(box->isChecked());
    for (bool tick : {true, false}) {
      SCOPED_TRACE(tick);
      for (const QString& f : c.emptied + c.kept) widget::Set_Text(s.Ctl<QWidget>(f.toLatin1().constData()), "x");
      ObsSlopeDist = Obs2SlopeDist = 12.5;
      BoundaryKeepsSetup = -1;
      s.Ctl<QWidget>("cmdTouroku")->setEnabled(true);
      s.Ctl<QWidget>("cmdSetuzoku")->setEnabled(false);
      box->click();
      for (const QString& f : c.emptied) EXPECT_EQ(Text(s, f.toLatin1().constData()), QString()) << f.toStdString();
      for (const QString& f : c.kept) EXPECT_EQ(Text(s, f.toLatin1().constData()), "x") << f.toStdString();
      if (c.mode == ModeBoundary) {
        // On, the instrument stands on A: F6 measures; off, F5 again.
        EXPECT_EQ(ObsSlopeDist, 0);
        EXPECT_EQ(Obs2SlopeDist, 0);
        EXPECT_EQ(Enabled(s, "cmdTouroku"), !tick);
        EXPECT_EQ(Enabled(s, "cmdSetuzoku"), tick);
        EXPECT_EQ(Text(s, "Label4"), tick ? QStringLiteral("IH") : QStringLiteral("FH"));
        EXPECT_EQ(BoundaryKeepsSetup, tick ? 0 : -1);
      } else {
        EXPECT_EQ(ObsSlopeDist, 12.5);
        EXPECT_TRUE(Enabled(s, "cmdTouroku"));
        EXPECT_FALSE(Enabled(s, "cmdSetuzoku"));
      }
    }
    MainFormBusy = 1;
    delete Observation_Screen();
    MainFormBusy = 0;
  }
  ObsSlopeDist = Obs2SlopeDist = 0;
  BoundaryKeepsSetup = 0;
}

}  // namespace
}  // namespace brolvex::obs_test
