// The view window: scale rounding, the margins and centring, the transform
// both ways, the previous view, zooming, panning, centring and the drag gesture.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/State.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanView.h"

namespace brolvex {
namespace {

class PlanViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlanView = Plan_View{};
    PlanView.PlanPicWidth = 800;
    PlanView.PlanPicHeight = 600;
    PicMain_Picture().Resize(800, 600);
    PicMain_Picture().Set_Visible(true);
    BackImageState = 0;
    RecordedViewOn = 0;
    ZoomFactor = 2;
    PointCount = 0;
    PlanTool = 0;
  }
};

TEST_F(PlanViewTest, ScaleRoundingFollowsTheTenthsRule) {
  struct Case {
    Double computed, expected;
  } cases[] = {{1.0, 1.0}, {1.2, 1.2}, {1.23, 1.3}, {1.5, 1.6}, {2.04, 2.1}, {0.5, 0.5},
               {0.00005, 0.0001}, {5000, 5000}};
  for (const Case& c : cases) EXPECT_NEAR(Round_View_Scale(c.computed, 0), c.expected, 1e-12) << c.computed;
  // The guidance picture may go finer than the floor.
  EXPECT_DOUBLE_EQ(Round_View_Scale(0.00005, 1), 0.00005);
}

TEST_F(PlanViewTest, WindowKeepsMarginAndIsCentred) {
  // 770 pixels across for 770 m: 1 m per pixel, set by the east-west extent.
  Set_View_Window(0, 1000, 2000, 1100, 2770);
  const Plan_View& v = PlanView;
  EXPECT_DOUBLE_EQ(v.ViewScale, 1.0);
  EXPECT_DOUBLE_EQ(v.ViewYMax - v.ViewYMin, 800);
  EXPECT_DOUBLE_EQ(v.ViewXMax - v.ViewXMin, 600);
  EXPECT_DOUBLE_EQ((v.ViewYMin + v.ViewYMax) / 2, 2385);
  EXPECT_DOUBLE_EQ((v.ViewXMin + v.ViewXMax) / 2, 1050);
  EXPECT_DOUBLE_EQ(2000 - v.ViewYMin, 15);
  EXPECT_DOUBLE_EQ(v.TenPixelLength, 770.0 / 800 * 10);
  // The core's copy of the visible window follows.
  EXPECT_DOUBLE_EQ(ViewXMin, v.ViewXMin);
  EXPECT_DOUBLE_EQ(ViewScale, v.ViewScale);
}

TEST_F(PlanViewTest, DegenerateWindowsAndPictures) {
  Set_View_Window(0, 5, 5, 5, 5);
  EXPECT_DOUBLE_EQ(PlanView.ViewScale, 0.0001);
  EXPECT_DOUBLE_EQ(PlanView.PixPerMeterX, 10000);
  // The empty site's extents on a small picture: above 3276.7 m per pixel, unrounded.
  PlanView.PlanPicWidth = 640;
  PlanView.PlanPicHeight = 480;
  Calc_Data_Extents(0);
  EXPECT_DOUBLE_EQ(DataMinX, -999999);
  EXPECT_DOUBLE_EQ(DataMaxY, 999999);
  Set_View_Window(0, DataMinX, DataMinY, DataMaxX, DataMaxY);
  EXPECT_DOUBLE_EQ(PlanView.ViewScale, 1999998.0 / 450);
  // A picture of 30 pixels or less still gives a finite, positive scale.
  PlanView.PlanPicWidth = 20;
  PlanView.PlanPicHeight = 10;
  Set_View_Window(0, 0, 0, 10, 10);
  EXPECT_TRUE(std::isfinite(PlanView.ViewScale));
  EXPECT_GT(PlanView.ViewScale, 0);
}

TEST_F(PlanViewTest, TransformCornersAndInverse) {
  Set_View_Window(0, 100, 200, 160, 290);
  const Plan_View& v = PlanView;
  Double row, column;
  World_To_Pixel(v, v.ViewXMax, v.ViewYMin, row, column);
  EXPECT_NEAR(row, 0, 1e-9);
  EXPECT_NEAR(column, 0, 1e-9);
  World_To_Pixel(v, v.ViewXMin, v.ViewYMax, row, column);
  EXPECT_NEAR(row, 600, 1e-9);
  EXPECT_NEAR(column, 800, 1e-9);
  Double x, y;
  World_To_Pixel(v, 123.456, 234.567, row, column);
  Pixel_To_World(v, column, row, x, y);
  EXPECT_DOUBLE_EQ(x, 123.456);
  EXPECT_DOUBLE_EQ(y, 234.567);
}

TEST_F(PlanViewTest, PreviousViewToggles) {
  Set_View_Window(0, 0, 0, 100, 100);
  Set_View_Window(0, 10, 10, 20, 20);
  Show_Previous_View();
  EXPECT_DOUBLE_EQ(PlanView.WinX2, 100);
  Show_Previous_View();
  EXPECT_DOUBLE_EQ(PlanView.WinX2, 20);
  Refresh_View();
  EXPECT_DOUBLE_EQ(PlanView.PrevWinX2, PlanView.WinX2);
}

TEST_F(PlanViewTest, ZoomStepsAndLimits) {
  Set_View_Window(0, 0, 0, 100, 100);
  Zoom_View(2, 1, 0, 0);
  EXPECT_NEAR(std::fabs(PlanView.WinX2 - PlanView.WinX1), 200, 1e-6);
  Zoom_View(1, 1, 0, 0);
  EXPECT_NEAR(std::fabs(PlanView.WinX2 - PlanView.WinX1), 100, 1e-6);
  // At the finest scale zooming in no longer shrinks the window.
  Set_View_Window(0, 0, 0, 0.001, 0.001);
  const Double before = std::fabs(PlanView.WinY2 - PlanView.WinY1);
  Zoom_View(1, 1, 0, 0);
  EXPECT_NEAR(std::fabs(PlanView.WinY2 - PlanView.WinY1), before, 1e-12);
  // Zooming out from tiny half extents starts from 0.02.
  Zoom_View(2, 1, 0, 0);
  EXPECT_NEAR(std::fabs(PlanView.WinY2 - PlanView.WinY1), 0.08, 1e-9);
  // A hidden plan does not zoom.
  PicMain_Picture().Set_Visible(false);
  const Plan_View kept = PlanView;
  Zoom_View(2, 1, 0, 0);
  EXPECT_DOUBLE_EQ(PlanView.WinY2, kept.WinY2);
}

TEST_F(PlanViewTest, PanFollowsThePointerAndCentringCoarsens) {
  Set_View_Window(0, 0, 0, 570, 770);   // 1 m per pixel
  // Dragging the picture 10 pixels right and 20 down moves the window west and north.
  Pan_View(-10, -20);
  EXPECT_DOUBLE_EQ(PlanView.WinY1, -10);
  EXPECT_DOUBLE_EQ(PlanView.WinX1, 20);
  CurPointX = 300;
  CurPointY = 400;
  const Double s0 = PlanView.ViewScale;
  Center_View_On_Point();
  const Double s1 = PlanView.ViewScale;
  Center_View_On_Point();
  EXPECT_GT(s1, s0);
  EXPECT_GT(PlanView.ViewScale, s1);
  EXPECT_DOUBLE_EQ(PlanView.ViewCenterX, 300);
}

// A run of pans keeps the pixels of the window it started from (its edges
// and scale), though each pan moves the window a distance rounded to the
// millimetre and the scale, worked out again from the moved corners, changes
// in its last bits; any other change of the window starts a run of its own.
TEST_F(PlanViewTest, PansKeepThePixelsOfTheirFirstWindow) {
  Set_View_Window(0, -67.755, -16152.124, -40.945, -16116.378);
  ASSERT_LT(PlanView.ViewScale, 1);
  const Plan_View first = PlanView;
  EXPECT_EQ(first.PanBaseX, first.ViewXMin);
  EXPECT_EQ(first.PanBaseY, first.ViewYMin);
  EXPECT_EQ(first.PanPixPerMeterX, first.PixPerMeterX);
  const struct {
    int columns, rows;
  } pans[] = {{80, 45}, {80, 45}, {-13, 9}, {13, -9}, {-7, 301}, {-80, -45}};
  bool scale_moved = false;
  for (const auto& pan : pans) {
    Pan_View(pan.columns, pan.rows);
    scale_moved |= PlanView.PixPerMeterX != first.PixPerMeterX || PlanView.PixPerMeterY != first.PixPerMeterY;
    EXPECT_EQ(PlanView.PanBaseX, first.ViewXMin) << pan.columns << "," << pan.rows;
    EXPECT_EQ(PlanView.PanBaseY, first.ViewYMin);
    EXPECT_EQ(PlanView.PanPixPerMeterX, first.PixPerMeterX);
    EXPECT_EQ(PlanView.PanPixPerMeterY, first.PixPerMeterY);
  }
  EXPECT_TRUE(scale_moved);
  Zoom_View(1, 1, 0, 0);
  EXPECT_EQ(PlanView.PanBaseX, PlanView.ViewXMin);
  EXPECT_EQ(PlanView.PanPixPerMeterY, PlanView.PixPerMeterY);
}

TEST_F(PlanViewTest, DragGestureByDirection) {
  PointCount = 1;
  PointX[1] = 50;
  PointY[1] = 50;
  PointKind[1] = 1;
  DataMinX = 0, DataMinY = 0, DataMaxX = 100, DataMaxY = 100;
  Set_View_Window(0, 10, 10, 20, 20);
  // Up and to the right (and a drag of no length): fit.
  DragX1 = 0, DragY1 = 0, DragX2 = 5, DragY2 = 5;
  Plan_Drag_Gesture();
  EXPECT_DOUBLE_EQ(PlanView.WinX2, 100);
  DragX1 = DragX2 = DragY1 = DragY2 = 7;
  Set_View_Window(0, 10, 10, 20, 20);
  Plan_Drag_Gesture();
  EXPECT_DOUBLE_EQ(PlanView.WinX2, 100);
  // Down and to the right: zoom to the box.
  DragX1 = 40, DragY1 = 40, DragX2 = 30, DragY2 = 50;
  Plan_Drag_Gesture();
  EXPECT_DOUBLE_EQ(PlanView.WinX1, 40);
  EXPECT_DOUBLE_EQ(PlanView.WinY2, 50);
  // Down and to the left: the previous view.
  DragX1 = 40, DragY1 = 40, DragX2 = 30, DragY2 = 30;
  Plan_Drag_Gesture();
  EXPECT_DOUBLE_EQ(PlanView.WinX2, 100);
  // Up and to the left: one zoom step out about the centre.
  DragX1 = 40, DragY1 = 40, DragX2 = 50, DragY2 = 30;
  Plan_Drag_Gesture();
  EXPECT_NEAR(std::fabs(PlanView.WinX2 - PlanView.WinX1), 200, 1e-6);
}

TEST_F(PlanViewTest, BlankBackgroundTakesTheVisibleWindowOnce) {
  BackImageState = -1;
  Set_View_Window(0, 0, 0, 570, 770);
  EXPECT_EQ(BackImageState, 1);
  EXPECT_DOUBLE_EQ(BackImageTopX, PlanView.ViewXMax);
  EXPECT_DOUBLE_EQ(BackImageUnitY, 1.0);
  EXPECT_EQ(Back_Image_Buffer().width(), 804);
  const Double top = BackImageTopX;
  Set_View_Window(0, 100, 100, 200, 200);
  EXPECT_DOUBLE_EQ(BackImageTopX, top);
  // The placed image counts in the extents.
  Calc_Data_Extents(0);
  EXPECT_DOUBLE_EQ(DataMaxX, top);
}

TEST_F(PlanViewTest, CadToolsStopAutomaticScrolling) {
  for (int tool : {16, 20, 26, 36, 40}) {
    PlanTool = tool;
    EXPECT_FALSE(Is_Cad_Tool_Off()) << tool;
  }
  for (int tool : {0, 15, 27, 35, 41}) {
    PlanTool = tool;
    EXPECT_TRUE(Is_Cad_Tool_Off()) << tool;
  }
}

}  // namespace
}  // namespace brolvex
