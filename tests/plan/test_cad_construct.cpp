// CAD construction and drawing parts: the square and the parallelogram,
// offsets on the tap's side, right angles both ways, extending only inside
// the view, moving an end with merge, the snaps and their ties, the point
// snap's candidate list continued by its click, and part insertion.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Geometry.h"
#include "core/PlotList.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/State.h"
#include "plan/CadConstruct.h"
#include "plan/CadStore.h"
#include "plan/PlanDraw.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"
#include "plan/PlanView.h"
#include "support/Recording_Screen.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

class CadConstructTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clear_Cad_Lines();
    Clear_Point_List();
    PicMain_Picture().Resize(400, 400);
    Compute_View_Window(PlanView, 0, false, -50, -50, 50, 50);
    ViewScale = PlanView.ViewScale;
    ViewXMin = PlanView.ViewXMin, ViewXMax = PlanView.ViewXMax;
    ViewYMin = PlanView.ViewYMin, ViewYMax = PlanView.ViewYMax;
    screen.C(u"OptCad1").value = 0;
    screen.C(u"OptCad3").value = 1;   // free
    screen.C(u"IroCombo2").index = 2;
    screen.C(u"CmbKind2").index = 0;
    PlanTool = 16;
    PickRadius = 10;
  }
  Integer Line(Double x1, Double y1, Double x2, Double y2) {
    const Integer a = Add_Cad_Point(x1, y1), b = Add_Cad_Point(x2, y2);
    return Add_Cad_Line(1, -a, -b, 0, 1, 0, 0, 0);
  }
  Double Length(Integer i) {
    Double x1, y1, x2, y2;
    Cad_End_Position(CadLineFrom[i], x1, y1);
    Cad_End_Position(CadLineTo[i], x2, y2);
    return Calc_Distance(x1, y1, x2, y2);
  }
  Recording_Screen screen;
  Main_Screen_Registration registered{screen};
  Recording_Sounds sounds;
};

TEST_F(CadConstructTest, SquareOnItsDiagonal) {
  const Integer d = Line(0, 0, 10, 0);
  Make_Cad_Square(CadLineFrom[d], CadLineTo[d], d);
  EXPECT_EQ(CadLineKind[d], 0);
  ASSERT_EQ(CadLineCount, 5);
  EXPECT_NEAR(CadPointX[3], 5, 1e-9);
  EXPECT_NEAR(CadPointY[3], 5, 1e-9);
  EXPECT_NEAR(CadPointX[4], 5, 1e-9);
  EXPECT_NEAR(CadPointY[4], -5, 1e-9);
  for (Integer i = 2; i <= 5; ++i) {
    EXPECT_NEAR(Length(i), 7.0711, 5e-5);
    EXPECT_EQ(CadLineColor[i], CadPalette[2]);
  }
  Make_Cad_Square(CadLineFrom[d], CadLineFrom[d], d);   // one end twice: nothing
  EXPECT_EQ(CadLineCount, 5);
}

// With no room for the square's two corners or four sides the diagonal
// stays and nothing is added.
TEST_F(CadConstructTest, SquareWithoutRoomKeepsItsDiagonal) {
  const struct {
    int points_free, lines_free;
    bool made;
  } cases[] = {{1, 4, false}, {2, 3, false}, {2, 4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points_free << " points, " << c.lines_free << " lines free");
    Clear_Cad_Lines();
    const Integer d = Line(0, 0, 10, 0);
    while (CadPointCount < MaxCadItems - c.points_free) Add_Cad_Point(20, 20);
    while (CadLineCount < MaxCadItems - c.lines_free) Add_Cad_Line(1, -1, -2, 0, 1, 0, 0, 0);
    const Integer points = CadPointCount, lines = CadLineCount;
    Make_Cad_Square(CadLineFrom[d], CadLineTo[d], d);
    EXPECT_EQ(CadLineKind[d], c.made ? 0 : 1);
    EXPECT_EQ(CadPointCount, c.made ? points + 2 : points);
    EXPECT_EQ(CadLineCount, c.made ? lines + 4 : lines);
  }
  Clear_Cad_Lines();
}

TEST_F(CadConstructTest, ParallelogramAndCollinearCorners) {
  const Integer a = -Add_Cad_Point(0, 0), b = -Add_Cad_Point(10, 0), c = -Add_Cad_Point(10, 10);
  Make_Cad_Parallelogram(a, b, c);
  ASSERT_EQ(CadPointCount, 4);
  EXPECT_NEAR(CadPointX[4], 0, 1e-9);
  EXPECT_NEAR(CadPointY[4], 10, 1e-9);
  EXPECT_EQ(CadLineCount, 2);
  const Integer e = -Add_Cad_Point(20, 0);
  Make_Cad_Parallelogram(a, b, e);
  EXPECT_EQ(CadLineCount, 2);
}

TEST_F(CadConstructTest, OffsetLiesOnTheTapsSide) {
  const Integer l = Line(10, 0, 0, 0);   // north to south
  const Integer left = Add_Offset_Cad_Line(l, 5, 3, 2, 0, 1);   // tap east: the left of a southward line
  Double x, y;
  Cad_End_Position(CadLineFrom[left], x, y);
  EXPECT_NEAR(y, 2, 1e-9);
  const Integer right = Add_Offset_Cad_Line(l, 5, -3, 2, 0, 1);
  Cad_End_Position(CadLineFrom[right], x, y);
  EXPECT_NEAR(y, -2, 1e-9);
  // the typed distance with 入力距離
  screen.C(u"OptCad3").value = 0;
  screen.C(u"OptCad4").value = 1;
  screen.C(u"TxtCadKyori").text = "1.5";
  Double d;
  EXPECT_TRUE(Get_Parallel_Distance(l, 5, 3, d));
  EXPECT_EQ(d, 1.5);
  screen.C(u"TxtCadKyori").text = "x";
  EXPECT_FALSE(Get_Parallel_Distance(l, 5, 3, d));
}

TEST_F(CadConstructTest, RightAngleTurnsBothWaysAndContinuesStraightOn) {
  const Integer l = Line(0, 0, 10, 0);   // south to north, V the north end
  struct Case {
    Double sx, sy, nx, ny;
  } cases[] = {{10, 5, 10, 5}, {10, -4, 10, -4}, {13, 0.1, 13, 0}, {7, 0.1, 7, 0}};
  for (const Case& c : cases) {
    const Integer n = Add_Cad_Line_From_End(l, 10, 0, c.sx, c.sy, 0, 0, 1);
    ASSERT_NE(n, 0);
    EXPECT_NEAR(CurPointX, c.nx, 1e-9) << c.sx << "," << c.sy;
    EXPECT_NEAR(CurPointY, c.ny, 1e-9) << c.sx << "," << c.sy;
    EXPECT_EQ(CadLineTo[n], CadLineTo[l]);   // V is the second end: the line runs from N to V
  }
  EXPECT_NE(Add_Cad_Line_From_End(l, 10, 0, 10, 5, 3, 0, 1), 0);
  EXPECT_NEAR(CurPointY, 3, 1e-9);
}

TEST_F(CadConstructTest, ExtendOnlyInsideTheViewAndMoveEndMerges) {
  const Integer a = Line(0, 0, 0, 10), b = Line(5, 20, -5, 20);
  EXPECT_TRUE(Extend_Cad_Line_To_Line(false, a, b, 0, 0));
  Double x, y;
  Cad_End_Position(CadLineTo[a], x, y);
  EXPECT_NEAR(y, 20, 1e-9);
  const Integer far = Line(5, 200, -5, 200);
  EXPECT_FALSE(Extend_Cad_Line_To_Line(false, a, far, 0, 0));
  EXPECT_FALSE(Extend_Cad_Line_To_Line(false, a, Line(1, 0, 1, 10), 0, 0));   // parallel
  // the moved end lands on another CAD point: merged, the old one deleted
  const Integer c = Line(30, 30, 31, 31);
  const Integer old = -CadLineTo[c];
  Move_Cad_Line_End(2, c, CadPointX[1], CadPointY[1]);
  EXPECT_EQ(CadLineTo[c], -1);
  EXPECT_EQ(CadPointKind[old], 0);
}

TEST_F(CadConstructTest, SnapsKeepTheEarlierEndAndMiddleNeedsAFoot) {
  Line(0, 0, 10, 0);
  const Integer second = Add_Cad_Line(1, CadLineTo[1], -Add_Cad_Point(10, 10), 0, 1, 0, 0, 0);
  ASSERT_NE(second, 0);
  Double x = 10, y = 0;
  EXPECT_EQ(Snap_To_Line_End_Code(x, y), CadLineTo[1]);
  x = 30, y = 30;
  EXPECT_FALSE(Snap_To_Line_Middle(x, y));
  EXPECT_FALSE(sounds.played.empty());
  x = 4, y = 1;
  EXPECT_TRUE(Snap_To_Line_Middle(x, y));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 0);
}

TEST_F(CadConstructTest, PointSnapWithSeveralCandidatesWaitsForTheListClick) {
  for (int i = 1; i <= 3; ++i) {
    PointX[i] = 0.01 * i;
    PointY[i] = 0;
    PointKind[i] = 1;
    PointName[i] = QString("P%1").arg(i);
  }
  PointCount = 3;
  screen.C(u"OptCad3").value = 0;
  screen.C(u"OptCad1").value = 1;
  Double x = 0, y = 0;
  EXPECT_EQ(Snap_Cad_Position(x, y), SnapPending);
  EXPECT_EQ(PickListTarget, 6);
  EXPECT_TRUE(Point_Snap_Waiting());
  // the click runs the line tool's tap with the chosen point
  Continue_Point_Snap(2);
  EXPECT_FALSE(Point_Snap_Waiting());
  EXPECT_EQ(PlanTool, 17);
  EXPECT_EQ(LinePrevEnd, 2);
  // a click after a tool change does nothing
  PlanTool = 16;
  x = y = 0;
  EXPECT_EQ(Snap_Cad_Position(x, y), SnapPending);
  PlanTool = 18;
  Continue_Point_Snap(1);
  EXPECT_EQ(PlanTool, 18);
}

TEST_F(CadConstructTest, TrianglePartGivesSixPointsAndThreeLinesTurned) {
  Clear_Plot_List();
  Add_Plot_Segment(0, 0, 10, 0);
  Add_Plot_Segment(10, 0, 0, 10);
  Add_Plot_Segment(0, 10, 0, 0);
  PlotX3 = 0, PlotY3 = 0, PlotX4 = 10, PlotY4 = 0;    // reference direction north
  PlotX1 = 100, PlotY1 = 100, PlotX2 = 100, PlotY2 = 200;   // placed towards the east
  Insert_Part();
  EXPECT_EQ(CadPointCount, 6);
  EXPECT_EQ(CadLineCount, 3);
  // the part turned 90 degrees clockwise: its (10, 0) lies east of the insertion point
  EXPECT_NEAR(CadPointX[2], 100, 1e-9);
  EXPECT_NEAR(CadPointY[2], 110, 1e-9);
  EXPECT_EQ(CadLineStyle[1], 1);
  // a full circle stays one
  Clear_Plot_List();
  PlotLineRec circle;
  circle.Shape = 2;
  circle.Size = 3;
  Append_Plot_Line(circle);
  Insert_Part();
  EXPECT_EQ(CadLineKind[4], 2);
  EXPECT_EQ(CadLineAngle1[4], 0);
  EXPECT_EQ(CadLineAngle2[4], 0);
}

}  // namespace
}  // namespace brolvex
