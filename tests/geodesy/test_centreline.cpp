/*
 * Checks how a road centre is worked out from left and right edge stations, from the direction and
 * crossing helpers up to the grid command, its overlay and the picking of points. Most calculation
 * tests load named points, fill Grid1 with rows of station pairs, copy the point indexes into
 * global arrays and compare the 1-based results. The command and overlay tests go through the
 * recording screen instead and compare the calls it kept. Points must be loaded before the grid is
 * filled, because the rows store their indexes. X runs north and Y east, so on a strip heading
 * north the left edge has the smaller Y.
 */
#include "geodesy/CentreLine.h"
#include "test_cogo_support.h"

using namespace brolvex;
using namespace brolvex::cogo_test;

namespace {

constexpr Double Deg = Pi / 180;

// The base SetUp has to run first, then the mode and the point name are set for the centre line.
// The name ends in a digit because the command refuses one without a number.
class CentreLine : public Cogo_Test {
 protected:
  void SetUp() override {
    Cogo_Test::SetUp();
    WorkMode = ModeCenterIntersection;
    Set(u"txtTen", "C1");
  }
  // Grid1 with one row per pair of station names (nullptr: none) and an empty row at the end.
  void Fill_Grid(std::initializer_list<std::pair<const char*, const char*>> rows) {
    // Row 0 stands for the heading, so station rows start at 1. Columns 1 and 2 hold the left and
    // right names, columns 3 and 4 the point indexes that the calculation uses.
    screen.cells.assign(1, std::vector<QString>(5));
    for (const auto& [l, r] : rows) {
      std::vector<QString> row(5);
      row[1] = l ? QString::fromUtf8(l) : QString();
      row[2] = r ? QString::fromUtf8(r) : QString();
      row[3] = QString::number(Index_Of(l));
      row[4] = QString::number(Index_Of(r));
      screen.cells.push_back(row);
    }
    screen.cells.emplace_back(5);
  }
  struct Xy_Expect {
    Double x, y;
  };
  // Results start at index 1, hence the size of one more than expected. The size check leaves only
  // this helper when it fails, which is enough to keep the loop from reading past the end.
  void Expect_Centre(const std::vector<Xy_Expect>& expected) {
    ASSERT_GE(CenterResultX.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(CenterResultX[i + 1], expected[i].x, 1e-6) << "point " << i + 1;
      EXPECT_NEAR(CenterResultY[i + 1], expected[i].y, 1e-6) << "point " << i + 1;
    }
  }
  // Runs the calculation without the command around it: the indexes of grid rows 1 to n go into
  // the global arrays, which have a spare slot at each end. The return value is the number of
  // centre points, 0 when the rows are refused.
  int Run_Points(int n) {
    CenterLeftIndex.assign(n + 2, 0);
    CenterRightIndex.assign(n + 2, 0);
    for (int i = 1; i <= n; ++i) {
      CenterLeftIndex[i] = Parse_Integer(screen.cells[i][3]);
      CenterRightIndex[i] = Parse_Integer(screen.cells[i][4]);
    }
    int m = 0;
    Calc_Center_Points(n, m);
    return m;
  }
};

// A plain mean fails across north: 359 and 1 degrees would give 180 instead of 0, and 350 and 20
// would give 185 instead of 5. If one side has no direction, the other is taken as it is.
TEST_F(CentreLine, CentreDirectionOnTheShorterArc) {
  struct Case {
    Double left, right, centre;
  };
  const Case cases[] = {
      {359 * Deg, 1 * Deg, 0},        {1 * Deg, 359 * Deg, 0},
      {10 * Deg, 30 * Deg, 20 * Deg}, {350 * Deg, 20 * Deg, 5 * Deg},
      {NoDirection, 30 * Deg, 30 * Deg}, {30 * Deg, NoDirection, 30 * Deg},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Center_Direction(c.left, c.right), c.centre, 1e-9) << c.left << "/" << c.right;
  EXPECT_EQ(Center_Direction(NoDirection, NoDirection), NoDirection);
}

TEST_F(CentreLine, RayIntersection) {
  // The 7s are markers that show whether the outputs were written. The first ray runs north from
  // (0, 0), the second west from (5, 5), so they cross at (5, 0).
  Double x = 7, y = 7;
  EXPECT_EQ(Calc_Center_Ray_Intersection(0, 0, 0, 5, 5, 3 * HalfPi, x, y), 0);
  EXPECT_NEAR(x, 5, 1e-9);
  EXPECT_NEAR(y, 0, 1e-9);
  // Behind the start point too.
  EXPECT_EQ(Calc_Center_Ray_Intersection(10, 0, 0, 5, 5, 3 * HalfPi, x, y), 0);
  EXPECT_NEAR(x, 5, 1e-9);
  // Equal or opposite to 7 decimals: no crossing, outputs untouched.
  x = y = 7;
  // The directions differ by only 0.00000008 and count as parallel, where a crossing would be far
  // away and unstable. The return is then -1.
  EXPECT_EQ(Calc_Center_Ray_Intersection(0, 0, 1.00000001, 5, 5, 1.00000009, x, y), -1);
  EXPECT_EQ(Calc_Center_Ray_Intersection(0, 0, 1.00000005, 5, 5, 1.00000005 + Pi, x, y), -1);
  EXPECT_EQ(x, 7);
}

// The edge stations sit 5 tan 15 = 1.339746 m beyond and before the bend at X = 20: 21.339746 on
// the outer left side and 18.660254 on the inner right.
TEST_F(CentreLine, BendOfAStripTenMetresWide) {
  // Centre line (0, 0) - (20, 0) - then 30 degrees east of north for 20 m;
  // the edge stations of the middle row on the bisector of the bend.
  Load_Points({{"L1", 0, -5}, {"R1", 0, 5}, {"L2", 21.339745962156, -5}, {"R2", 18.660254037844, 5},
               {"L3", 39.820508075689, 5.669872981078}, {"R3", 34.820508075689, 14.330127018922}});
  Fill_Grid({{"L1", "R1"}, {"L2", "R2"}, {"L3", "R3"}});
  EXPECT_EQ(Run_Points(3), 3);
  Expect_Centre({{0, 0}, {20, 0}, {37.320508075689, 10}});
  // Entry i of the edge directions runs from row i to row i + 1, so entry 2 is the leg after the
  // bend.
  EXPECT_NEAR(CenterLeftDir[2], 30 * Deg, 1e-9);
}

// Both edges move 1 m east between X = 20 and X = 40, so the third middle is (-4 + 6) / 2 = 1.
TEST_F(CentreLine, StraightStripGivesTheRowMiddles) {
  Load_Points({{"L1", 0, -5}, {"R1", 0, 5}, {"L2", 20, -5}, {"R2", 20, 5}, {"L3", 40, -4}, {"R3", 40, 6},
               {"L4", 60, -4}, {"R4", 60, 6}});
  Fill_Grid({{"L1", "R1"}, {"L2", "R2"}, {"L3", "R3"}});
  EXPECT_EQ(Run_Points(3), 3);
  Expect_Centre({{0, 0}, {20, 0}, {40, 1}});
  // A strip that shifts sideways and runs straight again.
  Fill_Grid({{"L1", "R1"}, {"L2", "R2"}, {"L3", "R3"}, {"L4", "R4"}});
  EXPECT_EQ(Run_Points(4), 4);
  Expect_Centre({{0, 0}, {20, 0}, {40, 1}, {60, 1}});
}

// The right edge line runs from R1 to R3 at Y = 5. Casting from L2 at (20, -5) meets it at (20,
// 5), and the middle is (20, 0).
TEST_F(CentreLine, RowsWithOneStation) {
  Load_Points({{"L1", 0, -5}, {"R1", 0, 5}, {"L2", 20, -5}, {"R2", 20, 5}, {"L3", 40, -5}, {"R3", 40, 5}});
  // Only a left station in the middle: cast across to the right edge line.
  Fill_Grid({{"L1", "R1"}, {"L2", nullptr}, {"L3", "R3"}});
  EXPECT_EQ(Run_Points(3), 3);
  Expect_Centre({{0, 0}, {20, 0}, {40, 0}});
  // The call gets row 2 of 3 but no stations, so it relies on the arrays filled by the run before.
  // The direction starts at 1 so that a 0 must have been written.
  Double x = 0, y = 0, c = 1;
  EXPECT_TRUE(Calc_Center_Row_Midpoint(2, 3, x, y, c));
  EXPECT_NEAR(x, 20, 1e-9);
  EXPECT_NEAR(y, 0, 1e-9);
  EXPECT_NEAR(c, 0, 1e-12);

  // The same left station on two rows: no left direction there.
  Fill_Grid({{"L1", "R1"}, {"L1", "R2"}, {"L3", "R3"}});
  EXPECT_EQ(Run_Points(3), 3);
  EXPECT_EQ(CenterLeftDir[1], NoDirection);
  Expect_Centre({{0, 0}, {20, 0}, {40, 0}});

  // The first or the last row without both stations gives no result.
  Fill_Grid({{"L1", nullptr}, {"L2", "R2"}, {"L3", "R3"}});
  EXPECT_EQ(Run_Points(3), 0);
  Fill_Grid({{"L1", "R1"}, {"L2", "R2"}, {nullptr, "R3"}});
  EXPECT_EQ(Run_Points(3), 0);
}

// The second argument 0 asks for the preview: the point count stays at 6, with one red circle per
// centre point and one line between neighbours. The pointer must be switched back at the end, and
// grid redrawing must be on.
TEST_F(CentreLine, PreviewDrawsAndRegistersNothing) {
  Load_Points({{"L1", 0, -5}, {"R1", 0, 5}, {"L2", 20, -5}, {"R2", 20, 5}, {"L3", 40, -5}, {"R3", 40, 5}});
  Fill_Grid({{"L1", "R1"}, {"L2", "R2"}, {"L3", "R3"}});
  Calc_Center_Kouten(screen, 0);
  EXPECT_EQ(PointCount, 6);
  EXPECT_EQ(screen.Calls_Named("Draw_Point_Circle").size(), 3u);
  EXPECT_EQ(screen.Calls_Named("Draw_Point_Circle")[0].colour, ColorRed);
  const auto lines = screen.Calls_Named("Draw_Line_Clipped");
  ASSERT_EQ(lines.size(), 2u);
  const Double expected[] = {20, 0, 40, 0};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(lines[1].values[k], expected[k], 1e-9);
  EXPECT_TRUE(screen.grid_redraw);
  EXPECT_EQ(messages.pointer_calls, (std::vector<bool>{true, false}));
}

TEST_F(CentreLine, CommandRefusals) {
  Load_Points({{"L1", 0, -5}, {"R1", 0, 5}, {"L2", 20, -5}, {"R2", 20, 5}});
  Fill_Grid({{"L1", "R1"}, {"L2", "R2"}});
  Set(u"txtTen", "C");
  Calc_Center_Kouten(screen, 1);
  EXPECT_EQ(messages.Texts(), (QStringList{QStringLiteral("求点名に数値を付加してください。")}));
  // Two rows and the empty one: too few, silently.
  Set(u"txtTen", "C1");
  Fill_Grid({{"L1", "R1"}});
  Calc_Center_Kouten(screen, 1);
  // The count of 1 is the message from the first refusal; the second adds none.
  EXPECT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(PointCount, 4);
}

// Calls are compared in drawing order. A row with both stations gets a blue line across. Row 2 has
// no left station, so it gets none, and the left edge runs from L1 straight to L3.
TEST_F(CentreLine, OverlayDrawsEdgesAndTransversals) {
  Load_Points({{"L1", 0, -5}, {"R1", 0, 5}, {"R2", 20, 5}, {"L3", 40, -5}, {"R3", 40, 5}});
  Fill_Grid({{"L1", "R1"}, {nullptr, "R2"}, {"L3", "R3"}});
  screen.grid_row = 2;
  screen.grid_col = 1;
  Draw_Center_Kouten(screen);
  struct Line {
    Double x1, y1, x2, y2;
    Long colour;
  };
  const Line expected[] = {{0, -5, 0, 5, ColorBlue},    {0, 5, 20, 5, ColorMagenta},
                           {0, -5, 40, -5, ColorMagenta}, {20, 5, 40, 5, ColorMagenta},
                           {40, -5, 40, 5, ColorBlue}};
  const auto lines = screen.Calls_Named("Draw_Line_Clipped");
  ASSERT_EQ(lines.size(), std::size(expected));
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].values, (std::vector<Double>{expected[i].x1, expected[i].y1, expected[i].x2, expected[i].y2}))
        << i;
    EXPECT_EQ(lines[i].colour, expected[i].colour) << i;
    EXPECT_EQ(lines[i].width, 1);
  }
  // The cell under the grid cursor, row 2 and column 1, is the one highlighted.
  const std::pair<Long, Long> blue_on_white{ColorBlue, ColorWhite};
  EXPECT_EQ(screen.cell_colors[std::make_pair(2, 1)], blue_on_white);
}

// Point indexes follow the loading order, so picks 1, 2 and 3 are L1, R1 and L2. A pick into the
// last row adds an empty one below it: the grid grows from 2 to 3 rows, stays at 3 for R1, then
// grows to 4.
TEST_F(CentreLine, PickingFillsLeftThenRight) {
  Load_Points({{"L1", 0, -5}, {"R1", 0, 5}, {"L2", 20, -5}});
  screen.cells.assign(2, std::vector<QString>(5));
  screen.grid_row = 1;
  screen.grid_col = 1;
  struct Step {
    Long point;
    int row, col;   // where the cursor goes
    int rows;       // grid rows afterwards
  };
  const Step steps[] = {{1, 1, 2, 3}, {2, 2, 1, 3}, {3, 2, 2, 4}};
  for (const auto& s : steps) {
    StationIndex = s.point;
    Put_Grid_Picked_Point(screen);
    EXPECT_EQ(screen.grid_row, s.row) << s.point;
    EXPECT_EQ(screen.grid_col, s.col) << s.point;
    EXPECT_EQ(screen.Grid1().Rows(), s.rows) << s.point;
  }
  EXPECT_EQ(screen.cells[1], (std::vector<QString>{"", "L1", "R1", "1", "2"}));
  EXPECT_EQ(screen.cells[2], (std::vector<QString>{"", "L2", "", "3", ""}));
  EXPECT_EQ(screen.row_heights[-1], 270);
  EXPECT_FALSE(screen.Calls_Named("Draw_Line_Clipped").empty());   // the overlay

  // Sending coordinates: each pick goes to the next row and joins the selection.
  WorkMode = ModeCoordSend;
  screen.calls.clear();
  screen.cells.assign(2, std::vector<QString>(5));
  screen.grid_row = 1;
  // The cursor starts in column 2 on purpose: the name must still go into column 1, and the cursor
  // must end there.
  screen.grid_col = 2;
  for (Long p : {3, 1}) {
    StationIndex = p;
    Put_Grid_Picked_Point(screen);
  }
  EXPECT_EQ(screen.cells[1][1], QStringLiteral("L2"));
  EXPECT_EQ(screen.cells[2][1], QStringLiteral("L1"));
  EXPECT_EQ(screen.grid_row, 3);
  EXPECT_EQ(screen.grid_col, 1);
  EXPECT_EQ(SelectedCount, 2);
  // The selection is 1-based and keeps the order of picking, not that of the point list.
  EXPECT_EQ(SelectedPoint[1], 3);
  EXPECT_EQ(SelectedPoint[2], 1);
  EXPECT_EQ(screen.Calls_Named("Draw_Point_Selection").size(), 2u);
}

TEST_F(CentreLine, PickingInTheHelmertModeFillsOneColumnAtATime) {
  // Mode 56: sources go down column 1, targets down column 2, and the pair
  // overlay is drawn after every pick without redrawing the plan.
  Load_Points({{"A1", 0, 0}, {"A2", 100, 0}, {"B1", 10, 20}, {"B2", 110, 20}});
  WorkMode = ModeHelmert;
  SelectedCount = 0;
  screen.cells.assign(2, std::vector<QString>(5));
  struct Step {
    Long point;
    int at_row, at_col;   // where the pick is made
    int row, col;         // where the cursor goes
    int rows;             // grid rows afterwards
  };
  const Step steps[] = {{1, 1, 1, 2, 1, 3}, {2, 2, 1, 3, 1, 4}, {3, 1, 2, 2, 2, 4}, {4, 2, 2, 3, 2, 4}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.point);
    // The cursor is placed by hand for each pick, because the third one has to start again at the
    // top of column 2. The grid gains a row only when its last row is filled, so the targets leave
    // it at 4.
    screen.grid_row = s.at_row;
    screen.grid_col = s.at_col;
    StationIndex = s.point;
    Put_Grid_Picked_Point(screen);
    EXPECT_EQ(screen.grid_row, s.row);
    EXPECT_EQ(screen.grid_col, s.col);
    EXPECT_EQ(screen.Grid1().Rows(), s.rows);
    // The top visible row is the one just filled, which keeps the last pick in view above the
    // cursor.
    EXPECT_EQ(screen.grid_top_row, s.row - 1);
  }
  EXPECT_EQ(screen.cells[1], (std::vector<QString>{"", "A1", "B1", "1", "3"}));
  EXPECT_EQ(screen.cells[2], (std::vector<QString>{"", "A2", "B2", "2", "4"}));
  // One blue line per complete pair on the last pick, the plan itself untouched.
  EXPECT_TRUE(screen.Calls_Named("Draw_Plan").empty());
  const auto lines = screen.Calls_Named("Draw_Line_Clipped");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().colour, ColorBlue);
}

}  // namespace
