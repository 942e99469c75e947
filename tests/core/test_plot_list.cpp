#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/PlotList.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"

namespace brolvex {
namespace {

class Plot_List_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    Clear_Plot_List();
    PlotTextAnchorMode = 0;
    PlotTextAngle = 0;
    PlotTextHeight = 2;
    PlotLineType = 0;
    LineStartMark = LineEndMark = -1;
  }
  void TearDown() override { Clear_Plot_List(); }
  static void Line(Double x1, Double y1, Double x2, Double y2, Integer mode = 0, Integer shape = 1) {
    PlotX1 = x1, PlotY1 = y1, PlotX2 = x2, PlotY2 = y2;
    Add_Plot_Line(mode, shape, 0);
  }
};

TEST_F(Plot_List_Test, ZeroLengthRuleTakesBackOnlyAnAppend) {
  Line(0, 0, 10, 0);
  Line(5, 5, 5, 5);  // a straight line with identical ends
  EXPECT_EQ(PlotLineCount, 1);
  EXPECT_EQ(LastPlotLine, 0);
  Line(5, 5, 5, 5, 3, 2);  // an arc with identical pairs is a full circle and stays
  EXPECT_EQ(PlotLineCount, 2);
  EXPECT_EQ(LastPlotLine, 2);
  // A zero-length rewrite leaves the list and the named record whole.
  LastPlotLine = 1;
  Line(7, 7, 7, 7, 1);
  EXPECT_EQ(PlotLineCount, 2);
  EXPECT_EQ(LastPlotLine, 0);
  EXPECT_EQ(PlotLine[1].X2, 10);
  // A free slot reused by a zero-length add stays free; the list keeps its length.
  Free_Plot_Line(1);
  Line(1, 1, 1, 1);
  EXPECT_EQ(PlotLineCount, 2);
  EXPECT_EQ(PlotLine[1].Deleted, -1);
}

TEST_F(Plot_List_Test, ArcOfTypeFiveIsSolidAndRewriteModes) {
  PlotLineType = 5;
  Line(0, 0, 1, 2, 0, 2);
  Line(0, 0, 1, 2, 0, 1);
  EXPECT_EQ(PlotLine[1].LineType, 0);
  EXPECT_EQ(PlotLine[2].LineType, 5);
  // Mode 2 changes geometry, marks and category only; group stays from the add.
  PlotGroupNo = 4;
  PlotPenColor = 255;
  LineStartMark = 3;
  PlotElementKind = 6;
  LastPlotLine = 1;
  Line(9, 9, 8, 8, 2, 1);
  EXPECT_EQ(PlotLine[1].X1, 9);
  EXPECT_EQ(PlotLine[1].StartMark, 3);
  EXPECT_EQ(PlotLine[1].Kind, 6);
  EXPECT_EQ(PlotLine[1].Color, 0);
  EXPECT_EQ(PlotLine[1].Shape, 2);
  EXPECT_EQ(PlotLine[1].GroupNo, 0);
  PlotElementKind = 0;
  PlotGroupNo = 0;
  PlotPenColor = 0;
}

TEST_F(Plot_List_Test, CapOf32000RefusesWithoutChange) {
  for (int i = 0; i < PlotListCap; ++i) Line(0, 0, 1, i + 1, 3);
  EXPECT_EQ(PlotLineCount, PlotListCap);
  EXPECT_EQ(LastPlotLine, PlotListCap);
  Line(0, 0, 2, 2, 3);
  EXPECT_EQ(LastPlotLine, 0);
  EXPECT_EQ(PlotLineCount, PlotListCap);
  EXPECT_EQ(PlotLine[PlotListCap].Y2, PlotListCap);
  for (int i = 0; i < PlotListCap; ++i) Add_Plot_Mark(3, 0, 0);
  Add_Plot_Mark(3, 5, 5);
  EXPECT_EQ(LastPlotMark, 0);
  for (int i = 0; i < PlotListCap; ++i) {
    PlotTextValue = QStringLiteral("a");
    Add_Plot_Text(3, PlotFontName, 0, 0);
  }
  PlotTextAngle = 450;
  PlotTextValue = QStringLiteral("refused");
  Add_Plot_Text(3, PlotFontName, 0, 0);
  EXPECT_EQ(LastPlotText, 0);
  EXPECT_EQ(PlotTextAngle, 450);  // registers untouched by a refusal
  EXPECT_EQ(PlotTextCount, PlotListCap);
}

TEST_F(Plot_List_Test, TextPlacementByAnchor) {
  const struct {
    Integer mode, anchor, angle;
    Single height, y, x;
    Double want_x, want_y;
  } cases[] = {
      {0, 0, 0, 3, 50, 100, 103, 50},      // default rule: lower-left to upper-left
      {1, 2, 900, 2, 10, 10, 10, 8},       // anchor 2 at 90 degrees
      {1, 1, 300, 2, 10, 10, 10, 10},      // the printer's start point itself
      {1, 0, 0, 2, 10, 10, 11.7, 10},      // baseline start: 0.85 h up
      {1, 2, 1500, 2, 10, 10, 10.8660254, 8.5},  // 1350 to 1799: 1.5 h across, half back
      // Each band of anchor 2 from its first angle on.
      {1, 2, 450, 2, 10, 10, 12.8284271, 8.5857864},
      {1, 2, 1350, 2, 10, 10, 10.7071068, 7.8786797},
      {1, 2, 1800, 2, 10, 10, 10, 10},
      {1, 2, 2700, 2, 10, 10, 10, 10},
  };
  for (const auto& c : cases) {
    PlotTextAnchorMode = c.mode;
    PlotTextAnchor = c.anchor;
    PlotTextAngle = c.angle;
    PlotTextHeight = c.height;
    PlotTextValue = QStringLiteral("  P1 ");
    Add_Plot_Text(0, PlotFontName, c.y, c.x);
    const PlotTextRec& t = PlotText[LastPlotText];
    EXPECT_NEAR(t.X, c.want_x, 1e-5) << c.angle;
    EXPECT_NEAR(t.Y, c.want_y, 1e-5) << c.angle;
    EXPECT_EQ(t.Text, QStringLiteral("P1"));
    EXPECT_EQ(t.Angle, c.angle);
    EXPECT_EQ(PlotTextAngle, 0);
  }
}

TEST_F(Plot_List_Test, TextsCutAndBlankTextsAddNothing) {
  PlotTextAngle = 300;
  PlotTextValue = QStringLiteral("   ");
  Add_Plot_Text(0, PlotFontName, 0, 0);
  EXPECT_EQ(PlotTextCount, 0);
  EXPECT_EQ(PlotTextAngle, 0);
  PlotTextValue = QString(75, QLatin1Char('x'));
  Add_Plot_Text(0, QString(45, QLatin1Char('F')), 0, 0);
  EXPECT_EQ(PlotText[1].Text.size(), 70);
  EXPECT_EQ(PlotText[1].FontName.size(), 40);
}

TEST_F(Plot_List_Test, ReportHeaderCentredAtTheFoot) {
  PaperWidth = 200;
  WorkMode = ModeRadial;
  Add_Report_Header(12, 0, 0);
  ASSERT_EQ(PlotTextCount, 1);
  EXPECT_EQ(PlotText[1].Text, QStringLiteral("- 12 -"));
  EXPECT_DOUBLE_EQ(PlotText[1].X, 18 + 3);  // lower edge 18, 3 mm high
  EXPECT_DOUBLE_EQ(PlotText[1].Y, 91);
  // In the perpendicular mode the route name follows, 4 mm high.
  WorkMode = ModePerpendicular;
  RosenName = QStringLiteral("R1  ");
  Add_Report_Header(1, 30, 200);
  EXPECT_EQ(PlotText[PlotTextCount].Text, QStringLiteral("路線名：R1"));
  EXPECT_DOUBLE_EQ(PlotText[PlotTextCount].X, 205);
  EXPECT_EQ(PlotTextHeight, 3);
  WorkMode = ModeRadial;
  RosenName.clear();
  PaperWidth = 210;
}

TEST_F(Plot_List_Test, NearestMarkStrictLimitLowerIndexAndGroups) {
  PlotMarkSize = 1;
  Add_Plot_Mark(0, 10, 10);    // 1
  Add_Plot_Mark(0, 10, 10.5);  // 2
  Add_Plot_Mark(0, 10, 10.0);  // 3: same as 1
  Double y = 10.25, x = 10;
  Find_Nearest_Plot_Mark(y, x, 0.25, 1);  // at the limit exactly: not closer than it
  EXPECT_EQ(LastPlotMark, 0);
  y = 10.0, x = 10.125;
  Find_Nearest_Plot_Mark(y, x, 0.25, 1);
  EXPECT_EQ(LastPlotMark, 1);  // ties keep the lower index
  EXPECT_EQ(y, 10);            // pos1 gets the mark's X
  EXPECT_EQ(x, 10);
  Next_Plot_Group();
  EXPECT_EQ(PlotGroupNo, 1);
  PlotGroupNo = 7;
  Line(0, 0, 1, 1);
  Next_Plot_Group();
  EXPECT_EQ(PlotGroupNo, 8);
  PlotGroupNo = 0;
}

// The list's indexes against a plain walk of the records: on a seeded run of
// adds, rewrites, frees and searches (marks on a coarse lattice, so that
// ties and marks at the limit are common), every add takes the slot the walk
// names and every search finds the mark the walk finds.
TEST_F(Plot_List_Test, FreeSlotsAndMarkSearchAgreeWithAWalkOfTheList) {
  auto walk_free = [](const auto& list, Integer count) -> Integer {
    for (Integer i = 1; i <= count; ++i)
      if (list[i].Deleted == -1) return i;
    return count < PlotListCap ? Integer(count + 1) : 0;
  };
  auto walk_nearest = [](Double y, Double x, Double limit, Integer first) -> Integer {
    Integer found = 0;
    Double best = 999999999999.0;
    for (Integer i = std::max<Integer>(first, 1); i <= PlotMarkCount; ++i) {
      if (PlotMark[i].Deleted == -1) continue;
      const Double d = std::hypot(PlotMark[i].X - x, PlotMark[i].Y - y);
      if (d < best) best = d, found = i;
    }
    return best >= limit ? 0 : found;
  };
  std::mt19937 random(20261216);
  auto pick = [&random](int n) { return int(random() % unsigned(n)); };
  auto place = [&] { return pick(400) * 0.05 - 3.0; };  // -3 to 17 mm in steps of 0.05
  const Double limits[] = {0.1, 0.1, 0.25, 0.05, 0, -1, 2.5, 1e13, NAN};
  int searches = 0, hits = 0;
  for (int step = 0; step < 20000; ++step) {
    switch (pick(8)) {
      case 0: case 1: {
        const Integer mode = pick(4) == 0 ? 1 : pick(2) * 3;
        const Integer want = mode == 1 ? (LastPlotMark >= 1 && LastPlotMark <= PlotMarkCount ? LastPlotMark : 0)
                                       : mode == 0 ? walk_free(PlotMark, PlotMarkCount) : Integer(PlotMarkCount + 1);
        const Double x = place(), y = place();
        Add_Plot_Mark(mode, x, y);
        ASSERT_EQ(LastPlotMark, want) << step;
        if (want) {
          ASSERT_TRUE(PlotMark[want].X == x && PlotMark[want].Y == y && PlotMark[want].Deleted == 0);
        }
        break;
      }
      case 2:
        if (PlotMarkCount) Free_Plot_Mark(Integer(1 + pick(PlotMarkCount)));
        break;
      case 3: {
        const Double x = place(), y = place();
        const Double x2 = pick(5) == 0 ? x : place();  // now and then a zero-length line
        const Integer want = x2 == x ? 0 : walk_free(PlotLine, PlotLineCount);
        Line(x, y, x2, y);
        ASSERT_EQ(LastPlotLine, want) << step;
        break;
      }
      case 4:
        if (PlotLineCount) Free_Plot_Line(Integer(1 + pick(PlotLineCount)));
        break;
      default: {
        Double y = place() + pick(3) * 0.02, x = place();
        const Double limit = limits[pick(9)];
        const Integer first = pick(4) == 0 ? Integer(pick(PlotMarkCount + 2)) : 1;
        const Integer want = walk_nearest(y, x, limit, first);
        const Double wy = want ? PlotMark[want].X : y, wx = want ? PlotMark[want].Y : x;
        Find_Nearest_Plot_Mark(y, x, limit, first);
        ++searches, hits += want != 0;
        ASSERT_EQ(LastPlotMark, want) << step << " limit " << limit;
        ASSERT_TRUE(y == wy && x == wx);
      }
    }
  }
  EXPECT_GT(hits, searches / 10);  // the run did find marks, not only misses
  // A list emptied by hand is indexed anew.
  PlotMark.assign(1, PlotMarkRec{});
  PlotMarkCount = 0;
  Add_Plot_Mark(3, 1, 1);
  Double y = 1, x = 1.05;
  Find_Nearest_Plot_Mark(y, x, 0.1, 1);
  EXPECT_EQ(LastPlotMark, 1);
}

TEST_F(Plot_List_Test, BoxSidesInOrderAndPaperTable) {
  Add_Plot_Box(1, 2, 3, 4);
  ASSERT_EQ(PlotLineCount, 4);
  const Double want[4][4] = {{1, 2, 1, 4}, {1, 2, 3, 2}, {3, 2, 3, 4}, {1, 4, 3, 4}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(PlotLine[i + 1].X1, want[i][0]);
    EXPECT_EQ(PlotLine[i + 1].Y2, want[i][3]);
  }
  const struct {
    Integer index;
    Single h, w;
  } papers[] = {{0, 297, 210}, {1, 210, 297}, {9, 841, 1189}, {4, 594, 420}, {10, 257, 182}, {13, 257, 364}};
  for (const auto& p : papers) {
    Set_Paper_Size(p.index);
    EXPECT_EQ(PaperHeight, p.h) << p.index;
    EXPECT_EQ(PaperWidth, p.w) << p.index;
  }
  Set_Paper_Size(0);
}

}  // namespace
}  // namespace brolvex
