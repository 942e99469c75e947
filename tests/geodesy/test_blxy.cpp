// BL/XY conversion panel: both modes on the screen stand-in, with and without
// the local grid, the point-name look-up and the empty-input rule.
#include <gtest/gtest.h>

#include "core/PointList.h"
#include "core/Settings.h"
#include "core/State.h"
#include "geodesy/BlXyScreen.h"
#include "support/Recording_Screen.h"

namespace brolvex {
namespace {

// The conversion takes its zone, ellipsoid and local grid from globals, so SetUp fixes them before
// each test and TearDown sets them again afterwards. Without this, the quarter turn of the local
// grid test or the zero DatumA of the empty-input test would carry over into later tests of the
// same process.
class BlXyPanel : public testing::Test {
 protected:
  void SetUp() override {
    CoordZone = 9;
    DatumA = 6378137;
    DatumInvF = 298.257222101;
    LocalRotation = 0;
    Clear_Point_List();
  }
  void TearDown() override {
    CoordZone = 6;
    LocalRotation = 0;
    PublicX1 = PublicY1 = LocalX1 = LocalY1 = 0;
    WorkMode = 1;
    DatumA = 6378137;
    DatumInvF = 298.257222101;
    Clear_Point_List();
  }
  // The mode has to be in WorkMode before the call, since Calc_BL_XY_Convert is handed only the
  // screen and the redraw flag. The result is false when nothing was converted.
  bool Convert(Integer mode, const QString& in1, const QString& in2, int no_redraw = 0) {
    WorkMode = mode;
    screen_.C(u"TextBL1").text = in1;
    screen_.C(u"TextBL2").text = in2;
    return Calc_BL_XY_Convert(screen_, no_redraw);
  }
  QString Shown(QStringView c) { return screen_.C(c).text; }
  Recording_Screen screen_;
};

TEST_F(BlXyPanel, ConvertsBothWays) {
  struct Case {
    const char* what;
    Integer mode;
    // Angles are typed and shown as degrees, a point, then two digits each for minutes and
    // seconds: 35.3 is 35 30', and 139.5 is 139 50', not 139 and a half. The r text has the same
    // form, so 0.231373 is 0 23' 13.73".
    const char *in1, *in2, *out1, *out2, *m, *r;
  };
  // 35 30' N 140 30' E from an exact transverse Mercator: X -55267.30712,
  // Y 60480.66064, scale 0.99994506, convergence 0 23' 13.73".
  const Case cases[] = {
      {"zone origin to X/Y", ModeBlToXy, "36", "139.5", "0.00000", "0.00000", "m=0.999900", "r=0.000000"},
      {"X/Y of 0, 0 to the origin", ModeXyToBl, "0", "0", "36.000000000", "139.500000000", "m=0.999900",
       "r=0.000000"},
      {"a point to X/Y", ModeBlToXy, "35.3", "140.3", "-55267.30712", "60480.66064", "m=0.999945", "r=0.231373"},
      {"and back", ModeXyToBl, "-55267.30712", "60480.66064", "35.300000000", "140.300000000", "m=0.999945",
       "r=0.231373"},
      {"west of the meridian", ModeBlToXy, "36", "139.2", "115.61187", "-45077.51418", "m=0.999925", "r=-0.173803"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The call list is compared as a whole below, so the calls of the case before must go first.
    screen_.calls.clear();
    ASSERT_TRUE(Convert(c.mode, c.in1, c.in2));
    EXPECT_EQ(Shown(u"TextXY1"), c.out1);
    EXPECT_EQ(Shown(u"TextXY2"), c.out2);
    EXPECT_EQ(Shown(u"lblm"), c.m);
    EXPECT_EQ(Shown(u"lblr"), c.r);
    // The plan is redrawn, then the point marked with a red circle of 8 pixels.
    ASSERT_EQ(screen_.Call_Names(), (QStringList{"Draw_Plan", "Draw_Point_Circle"}));
    const auto mark = screen_.calls[1];
    EXPECT_EQ(mark.colour, ColorRed);
    EXPECT_EQ(mark.values[2], 8);
    EXPECT_EQ(mark.values[0], CurPointX);
    EXPECT_EQ(mark.values[1], CurPointY);
  }
}

// Scale and convergence depend on the position on the public grid, so the same latitude and
// longitude must show the same m and r with the local grid on. They are kept from a first run
// without it.
TEST_F(BlXyPanel, LocalGridChangesOnlyThePlaneSide) {
  ASSERT_TRUE(Convert(ModeBlToXy, "35.3", "140.3"));
  const QString public_m = Shown(u"lblm"), public_r = Shown(u"lblr");
  // Local grid: public (-55000, 60000) is local (100, 200), turned a quarter.
  PublicX1 = -55000;
  PublicY1 = 60000;
  LocalX1 = 100;
  LocalY1 = 200;
  LocalRotation = HalfPi;
  ASSERT_TRUE(Convert(ModeBlToXy, "35.3", "140.3"));
  // dX = -267.30712, dY = 480.66064: local X = 100 + dY, local Y = 200 - dX.
  EXPECT_EQ(Shown(u"TextXY1"), "580.66064");
  EXPECT_EQ(Shown(u"TextXY2"), "467.30712");
  // A tolerance is needed here because the current point comes out of the projection. After the
  // way back below it is compared exactly, as it is the typed number itself.
  EXPECT_NEAR(CurPointX, 580.66064, 1e-5);
  EXPECT_EQ(Shown(u"lblm"), public_m);
  EXPECT_EQ(Shown(u"lblr"), public_r);

  // The typed figures are rounded to 5 decimals of a metre. The ninth decimal of the angle is
  // 0.00001 second, about 0.3 mm on the ground, so the rounding does not show.
  ASSERT_TRUE(Convert(ModeXyToBl, "580.66064", "467.30712"));
  EXPECT_EQ(Shown(u"TextXY1"), "35.300000000");
  EXPECT_EQ(Shown(u"TextXY2"), "140.300000000");
  EXPECT_EQ(CurPointX, 580.66064) << "the typed local point stays current";
  EXPECT_EQ(CurPointY, 467.30712);
}

// A lone space counts as empty, in either input and in both modes. The 5 and "kept" are markers: a
// refused conversion must leave the current point and the old result as they were.
TEST_F(BlXyPanel, NothingHappensWithoutBothInputs) {
  CurPointX = 5;
  screen_.C(u"TextXY1").text = "kept";
  for (const auto& [a, b] : {std::pair{"36", " "}, std::pair{"", "139.5"}}) {
    EXPECT_FALSE(Convert(ModeBlToXy, a, b));
    EXPECT_FALSE(Convert(ModeXyToBl, a, b, 1));
  }
  EXPECT_TRUE(screen_.calls.empty()) << "no redraw, no mark";
  EXPECT_EQ(Shown(u"TextXY1"), "kept");
  EXPECT_EQ(CurPointX, 5);

  DatumA = 0;   // a damaged datum converts nothing
  EXPECT_FALSE(Convert(ModeBlToXy, "36", "139.5"));
  EXPECT_EQ(Shown(u"TextXY1"), "kept");
}

// With the flag at 1 the call list holds the mark alone. A Draw_Plan here would start a redraw
// from within a redraw.
TEST_F(BlXyPanel, TheRedrawOfThePlanMarksWithoutRedrawingAgain) {
  ASSERT_TRUE(Convert(ModeBlToXy, "36", "139.5", 1));
  EXPECT_EQ(screen_.Call_Names(), QStringList{"Draw_Point_Circle"});
}

// The name is trimmed before the look-up and written back trimmed. The coordinates go into the
// inputs with 6 decimals, so -55267.3071234 becomes -55267.307123.
TEST_F(BlXyPanel, PointNameFillsTheInputs) {
  ASSERT_TRUE(Append_Point(1, "P7", -55267.3071234, 60480.660640, 12, 0, 0));
  WorkMode = ModeXyToBl;
  screen_.C(u"txtBLxy").text = " P7 ";
  ASSERT_TRUE(BL_XY_Name_Enter(screen_));
  EXPECT_EQ(Shown(u"TextBL1"), "-55267.307123");
  EXPECT_EQ(Shown(u"TextBL2"), "60480.660640");
  EXPECT_EQ(Shown(u"txtBLxy"), "P7");

  // An unknown name returns false and keeps both the typed name and the coordinates of the last
  // point found.
  screen_.C(u"txtBLxy").text = "Q1";
  EXPECT_FALSE(BL_XY_Name_Enter(screen_));
  EXPECT_EQ(Shown(u"TextBL1"), "-55267.307123");
  EXPECT_EQ(Shown(u"txtBLxy"), "Q1");
}

TEST_F(BlXyPanel, EnteringTheModesSetsThePanelUp) {
  Enter_BL_XY_Panel(screen_, ModeXyToBl);
  EXPECT_EQ(Shown(u"Label19"), "Ｘ座");
  EXPECT_EQ(Shown(u"Label31"), "経度");
  EXPECT_EQ(Shown(u"lblm"), "m=");
  EXPECT_EQ(Shown(u"cmdTouroku"), "登録(F5)");
  EXPECT_FALSE(screen_.C(u"CmdTourokuTs").visible);
  EXPECT_EQ(screen_.C(u"TextXY2").back_color, 0xE0E0E0);
  // Entering the second mode on the same screen shows that the labels are set anew each time:
  // Label19 names the first input, so it changes from X to latitude.
  Enter_BL_XY_Panel(screen_, ModeBlToXy);
  EXPECT_EQ(Shown(u"Label19"), "緯度");
  EXPECT_EQ(Shown(u"Label30"), "Ｘ座");
}

}  // namespace
}  // namespace brolvex
