// The GPS mark, track and centring on the plan, GPS stake-out with its
// guidance, and the batter-board display.
#include <cmath>

#include "core/Numbers.h"
#include "geodesy/GpsDisplay.h"
#include "geodesy/GpsStake.h"
#include "test_gps_support.h"

namespace brolvex::gps_test {
namespace {

class Gps_Stake : public Gps_Test {
 protected:
  void SetUp() override {
    Gps_Test::SetUp();
    panel_.Control(u"lblmess").Set_BackColor(GpsPlanShownColor);
    panel_.Control(u"GpsCheck").Set_Value(0);
    Append_Point(KindTs, QStringLiteral("T1"), 0, 25, 11.5, 0, 0);
    View_Around(0, 0, 100);
  }
  void Fix(Double x, Double y, Double h = 10) {
    GpsX = x;
    GpsY = y;
    GpsH = h;
    GpsQuality = 4;
    GpsFixHeight = h == NoHeight ? Gps_Fix_Height::No_Geoid_Value : Gps_Fix_Height::Elevation;
    Show_Gps_Position(screen_, panel_);
  }
  // The circles drawn, as (x, y, radius), all with the not-XOR pen in red.
  std::vector<std::vector<Double>> Circles() {
    std::vector<std::vector<Double>> out;
    for (const auto& c : screen_.Calls_Named("Draw_Point_Circle")) {
      EXPECT_EQ(c.draw_mode, DrawModeNotXor);
      EXPECT_EQ(c.colour, ColorRed);
      out.push_back(c.values);
    }
    screen_.calls.clear();
    return out;
  }
};

using Circle = std::vector<Double>;

TEST_F(Gps_Stake, MarkAndTrackUnderTheNotXorPen) {
  Fix(1, 1);
  EXPECT_EQ(Circles(), (std::vector<Circle>{{1, 1, 5}, {1, 1, 10}, {1, 1, 2}, {1, 1, 2}}))
      << "the newest track entry cancels the mark's small circle";
  EXPECT_EQ(screen_.xor_shown, 1);
  Fix(2, 2);
  // The old mark and the whole track are erased, the new ones drawn.
  EXPECT_EQ(Circles(), (std::vector<Circle>{{1, 1, 5}, {1, 1, 10}, {1, 1, 2}, {1, 1, 2},
                                             {2, 2, 5}, {2, 2, 10}, {2, 2, 2}, {1, 1, 2}, {2, 2, 2}}));
  EXPECT_EQ(screen_.draw_mode, DrawModeCopyPen) << "the pen is put back";

  for (int k = 3; k <= 11; ++k) Fix(k, k);
  EXPECT_EQ(GpsTrackCount, 10);
  EXPECT_EQ(GpsTrackX[1], 2) << "the eleventh position drops the oldest";
  EXPECT_EQ(GpsTrackX[10], 11);

  // Outside the view: no mark and no track entry.
  Fix(500, 0);
  EXPECT_EQ(screen_.xor_shown, 0);
  EXPECT_EQ(GpsTrackX[10], 11);
  EXPECT_EQ(GpsMarkX, 11);
}

TEST_F(Gps_Stake, CentringKeepsThePositionInView) {
  panel_.Control(u"GpsCheck").Set_Value(1);
  Fix(79, 0);   // the margin is 20 m of the 200 m window
  EXPECT_TRUE(screen_.Calls_Named("Set_View_Window").empty());
  Fix(81, -10);
  const auto v = screen_.Calls_Named("Set_View_Window");
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].values, (std::vector<Double>{0, 81 - 100, -10 - 100, 81 + 100, -10 + 100}));
  EXPECT_EQ(screen_.Calls_Named("Draw_Plan").size(), 1u);
  EXPECT_EQ(screen_.xor_shown, 1) << "the mark is drawn after the redraw";
}

TEST_F(Gps_Stake, TargetZoomLineAndValues) {
  Set_Gps_Target(screen_, panel_, 1);
  EXPECT_EQ(panel_.Control(u"lblmess").Text(), "T1");
  EXPECT_EQ(screen_.Control(u"CmdTourokuTs").Text(), "解除(F7)");
  EXPECT_FALSE(panel_.Control(u"GpsCheck").Visible());
  EXPECT_EQ(panel_.Control(u"GpsCheck").Value(), 1);
  panel_.Control(u"GpsCheck").Set_Value(0);   // no centring: the zoom alone moves the view
  screen_.calls.clear();

  Fix(0, 0, 10.5);   // 25 m from the target
  auto zoom = screen_.Calls_Named("Set_View_Window");
  ASSERT_EQ(zoom.size(), 1u);
  EXPECT_EQ(zoom[0].values, (std::vector<Double>{0, -25, 0, 25, 50}));
  EXPECT_EQ(panel_.status2.back(), "AZ= 90°  D= 25.000  DH= 1.000");
  EXPECT_TRUE(panel_.status2.size() == 1) << "the position line gives way to the stake-out values";
  const auto line = screen_.Calls_Named("Draw_Line_Clipped").back();
  EXPECT_EQ(line.values, (std::vector<Double>{0, 0, 0, 25}));
  EXPECT_EQ(line.width, 2);
  EXPECT_EQ(line.draw_mode, DrawModeNotXor);
  screen_.calls.clear();

  Fix(0, -10);   // exactly 10 m further: no new zoom
  EXPECT_TRUE(screen_.Calls_Named("Set_View_Window").empty());
  Fix(0, -10.01);
  EXPECT_EQ(screen_.Calls_Named("Set_View_Window").size(), 1u);
  Fix(0, 0, NoHeight);
  EXPECT_EQ(panel_.status2.back(), "AZ= 90°  D= 25.000  DH= ジオイド値なし");

  Clear_Gps_Target(screen_, panel_);
  EXPECT_EQ(GpsTargetSet, 0);
  EXPECT_EQ(screen_.Control(u"CmdTourokuTs").Text(), "目標(F7)");
  EXPECT_EQ(screen_.Calls_Named("Draw_Plan").back().values, std::vector<Double>{0});
  EXPECT_FALSE(panel_.Control(u"lblmess").Visible());
  EXPECT_TRUE(screen_.Control(u"PicMain").Visible());
}

TEST_F(Gps_Stake, GuidanceOffsetsAndScaleStep) {
  struct Case { Double px, py, along, side; };
  const Case cases[] = {{5, 1, -5, 1}, {12, 1, 2, 1}, {-15, 1, -25, 1}, {5, -2, -5, -2}, {10, 0, 0, 0}};
  for (const auto& c : cases) {
    const Gps_Guide_Offsets g = Calc_Gps_Guide_Offsets(c.px, c.py, 0, 0, 10, 0);
    EXPECT_NEAR(g.along, c.along, 1e-9) << c.px << "," << c.py;
    EXPECT_NEAR(g.side, c.side, 1e-9) << c.px << "," << c.py;
  }
  struct Size { Double r, size; };
  const Size sizes[] = {{0.04, 0.05}, {0.08, 0.1}, {1.23, 1.3}, {0.25, 0.3}};   // 2.5 tenths: halves to even
  for (const auto& s : sizes) EXPECT_NEAR(Gps_Guide_Plot_Size(s.r), s.size, 1e-12) << s.r;
}

TEST_F(Gps_Stake, GuidancePictureReplacesThePlan) {
  screen_.C(u"PicMain").visible = true;
  Set_Gps_Target(screen_, panel_, 1);
  Fix(0, 5);
  GpsX = 0;
  GpsY = 0;
  Toggle_Gps_Guidance(screen_, panel_);   // the reference line starts here
  EXPECT_EQ(panel_.Control(u"lblmess").BackColor(), GpsGuideShownColor);
  EXPECT_FALSE(screen_.Control(u"PicMain").Visible());
  screen_.calls.clear();

  Fix(1, 20, 10);   // 1 m left of the line, 5 m before the target
  EXPECT_TRUE(screen_.Calls_Named("Set_View_Window").empty()) << "neither zoomed nor centred";
  EXPECT_TRUE(screen_.Calls_Named("Draw_Point_Circle").empty()) << "no mark";
  const auto guides = screen_.Calls_Named(QStringLiteral("Draw_Stake_Guide"));
  ASSERT_EQ(guides.size(), 1u);
  EXPECT_NEAR(guides[0].values[0], -5, 1e-9);
  EXPECT_NEAR(guides[0].values[1], -1, 1e-9);
  EXPECT_NEAR(PlotSize, 5.2, 1e-9);
  EXPECT_TRUE(screen_.Control(u"picGtr").Visible());
  EXPECT_FALSE(screen_.Control(u"GridKeyNum").Visible());
  EXPECT_FALSE(screen_.Control(u"GridKeyStr").Visible());
  EXPECT_EQ(screen_.keypad_shown, 0);
  EXPECT_EQ(screen_.Control(u"ChkMirror").Value(), 1);
  EXPECT_EQ(CurPointX, 1);
  EXPECT_EQ(CurPointY, 20);
  EXPECT_EQ(screen_.previous_window, Plan_Window{}) << "the click has shown the picture already";
  // A new view window brought the plan back: the window is kept as the
  // picture takes its place again.
  screen_.C(u"picGtr").visible = false;
  Fix(1, 21);
  // The window of the last plan view: zoomed on the target, then centred on (0, 5).
  EXPECT_EQ(screen_.previous_window, (Plan_Window{-20, -15, 20, 25}));
  EXPECT_TRUE(screen_.Control(u"picGtr").Visible());

  Toggle_Gps_Guidance(screen_, panel_);
  EXPECT_EQ(panel_.Control(u"lblmess").BackColor(), GpsPlanShownColor);
  EXPECT_TRUE(screen_.Control(u"PicMain").Visible());
  EXPECT_FALSE(screen_.Control(u"picGtr").Visible());
  EXPECT_EQ(GpsGuideOriginX, 1);
  EXPECT_EQ(GpsGuideOriginY, 21);
}

TEST_F(Gps_Stake, BatterBoardDisplay) {
  // The guidance runs with the GPS position, without readings.
  auto guided = [this] { return int(screen_.routine_calls.count(QStringLiteral("Guide_Batter_Measure   "))); };
  GpsQualityLimit = 1;
  GpsTimeText = QStringLiteral("9:00:00");
  GpsSatText = QStringLiteral("7");
  GpsDopText = QStringLiteral("1.2");
  GpsDiffAge = QStringLiteral("3");
  struct Case { Integer quality; Gps_Fix_Height height; int guided; const char* label; };
  const Case cases[] = {
      {1, Gps_Fix_Height::Elevation, 0, "9:00:00    PP  N7  D1.2  T3"},
      {4, Gps_Fix_Height::Elevation, 1, "9:00:00    RTK FIX  N7  D1.2  T3"},
      {4, Gps_Fix_Height::No_Geoid_Value, 1, "9:00:00    RTK FIX  N7  D1.2  T3  ジオイド値なし"},
  };
  Double x = 1;
  for (const auto& c : cases) {
    GpsQuality = c.quality;
    GpsFixHeight = c.height;
    GpsX = x;
    GpsY = 0;
    Show_Gps_Batter_Position(screen_);
    EXPECT_EQ(screen_.Control(u"Label7").Text(), QString::fromUtf8(c.label));
    EXPECT_EQ(guided(), c.guided);
    EXPECT_EQ(GpsMarkX, x) << "the mark follows every fix";
    x += 1;
  }
  GeoidState = 2;
  GpsFixHeight = Gps_Fix_Height::Elevation;
  Show_Gps_Batter_Position(screen_);
  EXPECT_TRUE(screen_.Control(u"Label7").Text().endsWith(" \u3000(ジオ)"));
  EXPECT_EQ(guided(), 2);
  // A fix that comes while one is handled is dropped.
  GpsBusy = 1;
  GpsX = 50;
  Show_Gps_Batter_Position(screen_);
  EXPECT_EQ(GpsMarkX, 3);
  EXPECT_EQ(guided(), 2);
}

}  // namespace
}  // namespace brolvex::gps_test
