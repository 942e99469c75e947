// The mouse on the plan and the tap dispatcher: the tap and pan thresholds,
// the right drag, the zoom window, the read-out, the point picks without a
// tool, and a redraw of a small site checked pixel by pixel.
#include <gtest/gtest.h>

#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/State.h"
#include "plan/CadStore.h"
#include "plan/PlanMouse.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"
#include "plan/PlanTap.h"
#include "plan/PlanView.h"
#include "support/Recording_Screen.h"

namespace brolvex {
namespace {

class Pick_Screen : public Recording_Screen {
 public:
  int put_count = 0;
  void Put_Picked_Point() override { ++put_count; }
};

class PlanMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clear_Point_List();
    Clear_Cad_Lines();
    PlanView = Plan_View{};
    PlanView.PlanPicWidth = 400;
    PlanView.PlanPicHeight = 300;
    PicMain_Picture().Resize(400, 300);
    PicMain_Picture().Set_Visible(true);
    Set_View_Window(0, 0, 0, 270, 370);   // 1 m per pixel
    PlanMouse = Plan_Mouse_State{};
    ZoomBoxState = 0;
    PlanTool = 0;
    PickTargetField = 0;
    WorkMode = 1;
    PickRadius = 10;
    MainFormBusy = 0;
    for (int i = 1; i <= 3; ++i) {
      PointKind[i] = 1;
      PointName[i] = QStringLiteral("P%1").arg(i);
    }
    PointX[1] = 100, PointY[1] = 100;
    PointX[2] = 100, PointY[2] = 104;   // within 10 pixels of point 1
    PointX[3] = 200, PointY[3] = 300;
    PointCount = 3;
    Rebuild_Point_Name_Index();
  }
  Pick_Screen screen;
  Main_Screen_Registration reg{screen};
};

TEST_F(PlanMouseTest, TapOrPanByMovement) {
  struct Case {
    Double dx, dy;
    bool tap;
  } cases[] = {{0, 0, true}, {5, 0, true}, {0, -5, true}, {5, 5, true}, {6, 0, false}, {0, 6, false}};
  PickTargetField = 1;
  for (const Case& c : cases) {
    screen.put_count = 0;
    Set_View_Window(0, 0, 0, 270, 370);
    const Plan_View before = PlanView;
    // Point 3 is at column 315, row 85 of this view.
    Plan_Mouse_Down(PlanLeftButton, PlanLeftButton, 315, 85);
    Plan_Mouse_Move(PlanLeftButton, 315 + c.dx, 85 + c.dy);
    Plan_Mouse_Up(PlanLeftButton, 315 + c.dx, 85 + c.dy);
    EXPECT_EQ(screen.put_count, c.tap ? 1 : 0) << c.dx << "," << c.dy;
    EXPECT_EQ(PlanView.WinY1 != before.WinY1 || PlanView.WinX1 != before.WinX1, !c.tap);
  }
}

TEST_F(PlanMouseTest, RightDragNeedsThirtyPixels) {
  DataMinX = 0, DataMinY = 0, DataMaxX = 10, DataMaxY = 10;
  // Measured from the last left press (a right press does not move it).
  PlanMouse.PlanPressX = 100;
  PlanMouse.PlanPressY = 100;
  Plan_Mouse_Down(PlanRightButton, PlanRightButton, 100, 100);
  Plan_Mouse_Move(PlanRightButton, 129, 100);
  EXPECT_EQ(PlanMouse.PlanDragCount, 0);
  Plan_Mouse_Move(PlanRightButton, 130, 100);
  EXPECT_EQ(PlanMouse.PlanDragCount, 2);
  // Up and to the right from the recorded start: fit.
  Plan_Mouse_Move(PlanRightButton, 180, 60);
  Plan_Mouse_Up(PlanRightButton, 180, 60);
  EXPECT_DOUBLE_EQ(PlanView.WinX2, 10);
  EXPECT_EQ(PlanMouse.PlanDragCount, 0);
}

TEST_F(PlanMouseTest, ZoomWindowTakesTwoTapsInAnyOrder) {
  ZoomBoxState = 10;
  PlanTool = 46;   // never reached while the zoom window waits
  Double x = 200, y = 300;
  Plan_Tap(x, y, 0, 0);
  EXPECT_EQ(ZoomBoxState, 11);
  EXPECT_EQ(TinDeletedCount, 0);
  x = 100, y = 100;
  Plan_Tap(x, y, 0, 0);
  EXPECT_EQ(ZoomBoxState, 0);
  EXPECT_DOUBLE_EQ(PlanView.WinX1, 100);
  EXPECT_DOUBLE_EQ(PlanView.WinY2, 300);
}

TEST_F(PlanMouseTest, PicksWithoutTool) {
  // No waiting field outside modes 13, 26, 56 and 59: nothing.
  Double x = 200, y = 300;
  Plan_Tap(x, y, 0, 0);
  EXPECT_EQ(screen.put_count, 0);
  // One point near: it is put; two near: the list of both names.
  PickTargetField = 2;
  Plan_Tap(x, y, 0, 0);
  EXPECT_EQ(screen.put_count, 1);
  x = 100, y = 102;
  Plan_Tap(x, y, 0, 0);
  EXPECT_EQ(screen.put_count, 1);
  EXPECT_EQ(PickListTarget, 4);
  // Mode 59 in range state adds polygon corners.
  PickTargetField = 0;
  WorkMode = 59;
  SelectedCount = 0;
  screen.C(u"cmdTouroku").text = QStringLiteral("範囲(F5)");
  Plan_Tap(x, y, 0, 0);
  EXPECT_EQ(SelectedCount, 1);
  EXPECT_DOUBLE_EQ(PolygonY[1], 102);
  // Tool 46 twice on the same point takes it back.
  WorkMode = 1;
  PlanTool = 46;
  TinDeletedCount = 0;
  x = 200, y = 300;
  Plan_Tap(x, y, 0, 0);
  Plan_Tap(x, y, 0, 0);
  EXPECT_EQ(TinDeletedCount, 1);
  EXPECT_EQ(TinDeletedNo[1], 0);
}

TEST_F(PlanMouseTest, ReadoutAndXyToBlTap) {
  Plan_Mouse_Move(0, 315, 85);
  EXPECT_EQ(screen.C(u"LblXY").text, QStringLiteral("X= 200.000 Y= 300.000"));
  WorkMode = 35;
  Plan_Mouse_Down(PlanLeftButton, PlanLeftButton, 315, 85);
  Plan_Mouse_Up(PlanLeftButton, 315, 85);
  EXPECT_EQ(screen.C(u"TextBL1").text, QStringLiteral("200.000"));
  EXPECT_EQ(screen.C(u"TextBL2").text, QStringLiteral("300.000"));
}

TEST_F(PlanMouseTest, RedrawOfASmallSiteByPixel) {
  for (int i = 0; i < 21; ++i) PlotColors[i] = 0x000000;
  PlotColors[1] = 0x0000FF;   // kind 1 red
  PlanBackColor = 0xFFFFFF;
  ShowLineData = 1;
  ShowGrid = 0;
  ShowPointName = 0;
  PointKind[2] = KindDeleted;
  Add_Cad_Line(1, 1, 3, 0xFF0000, 1, 0, 0, 0);   // blue line from point 1 to point 3
  Draw_Plan(0);
  const QImage& img = PicMain_Picture().Buffer();
  auto at = [&](Double x, Double y) {
    Double row, column;
    World_To_Pixel(PlanView, x, y, row, column);
    return img.pixel(int(column), int(row)) & 0xFFFFFF;
  };
  // The 3-pixel mark of point 3 in its kind's colour.
  EXPECT_EQ(at(200, 303), 0xFF0000u);
  // The deleted point 2 is not drawn.
  EXPECT_EQ(at(100, 107), 0xFFFFFFu);
  // The CAD line half-way between points 1 and 3.
  int blue = 0;
  Double row, column;
  World_To_Pixel(PlanView, 150, 200, row, column);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) blue += (img.pixel(int(column) + dx, int(row) + dy) & 0xFFFFFF) == 0x0000FFu;
  EXPECT_GT(blue, 0);
  // Busy screen: no redraw.
  PicMain_Picture().Clear(0xFFFFFF);
  MainFormBusy = 1;
  Draw_Plan(0);
  EXPECT_EQ(at(200, 303), 0xFFFFFFu);
}

}  // namespace
}  // namespace brolvex
