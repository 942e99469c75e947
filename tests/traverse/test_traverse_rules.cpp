// The numeric rules every traverse kind shares, as tables of the worked
// examples: the angular misclosure in whole seconds, its cumulative
// distribution, the leg shares of a position misclosure, the accuracy text,
// angles from the backsight, the kind of a mode and the sight CSV's name.
#include <cmath>
#include <gtest/gtest.h>

#include "Traverse_Test.h"
#include "core/Numbers.h"
#include "traverse/Route_Table.h"
#include "traverse/Sight_Reduction.h"
#include "traverse/Summary_File.h"
#include "traverse/Traverse_Common.h"
#include "traverse/Traverse_Compute.h"

namespace brolvex::test {
namespace {

constexpr Double Second = Pi / 648000;

TEST(Traverse_Rules, MisclosureIsWholeSecondsHalvesToEvenAcrossTheSeam) {
  struct Case {
    Double known_minus_observed_seconds;
    Long w;
  } cases[] = {{7.4, 7}, {7.5, 8}, {8.5, 8}, {-7.5, -8}, {0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(Misclosure_Seconds(c.known_minus_observed_seconds * Second), c.w) << c.known_minus_observed_seconds;
  // Known 0°00'02", carried 359°59'58": +4, not about -1296000.
  const Double known = 2 * Second, carried = TwoPi - 2 * Second;
  EXPECT_EQ(Misclosure_Seconds(known - carried), 4);
  EXPECT_EQ(Misclosure_Seconds(carried - known), -4);
}

TEST(Traverse_Rules, CumulativeDistributionAddsUpToTheMisclosure) {
  struct Case {
    Long w;
    int count;
    std::vector<Long> corrections;
  } cases[] = {{10, 4, {3, 2, 3, 2}}, {-10, 4, {-3, -2, -3, -2}}, {1, 3, {0, 1, 0}},
               {10, 3, {3, 4, 3}},    {-10, 3, {-3, -4, -3}},    {150, 1, {150}}, {5, 0, {}}};
  for (const Case& c : cases) EXPECT_EQ(Distribute_Seconds(c.w, c.count), c.corrections) << c.w << "/" << c.count;
}

TEST(Traverse_Rules, LegSharesAreTakenFromWhatRemains) {
  Misclosure_Shares m;
  m.fx = 0.010;
  m.length = 300;
  // In millimetres.
  std::vector<long> taken, remaining;
  for (int leg = 0; leg < 3; ++leg) {
    taken.push_back(std::lround(Take_Leg_Share(m, 100).cx * 1000));
    remaining.push_back(std::lround(m.fx * 1000));
  }
  EXPECT_EQ(taken, (std::vector<long>{3, 4, 3}));
  EXPECT_EQ(remaining, (std::vector<long>{7, 3, 0}));
  // Positions only: no height share.
  Misclosure_Shares plain;
  plain.fh = 0.02, plain.length = 10, plain.heights = false;
  EXPECT_EQ(Take_Leg_Share(plain, 10).ch, 0);
}

// A share's whole millimetres, each only when not 0; a book with a wild
// distance gives shares beyond any integer, written out all the same.
TEST(Traverse_Rules, LegShareCells) {
  Recording_Screen screen;
  screen.grid_cols = RouteTableCols;
  screen.cells.assign(3, std::vector<QString>(RouteTableCols, QStringLiteral("kept")));
  Write_Leg_Share(screen.Grid1(), 1, {-0.003, 0.0004, 0.012}, false);
  Write_Leg_Share(screen.Grid1(), 2, {4294967.296, -1e300 * 1e10, -3e6}, true);
  EXPECT_EQ(screen.cells[1][8], QStringLiteral("-3"));
  EXPECT_EQ(screen.cells[1][9], QStringLiteral("kept"));
  EXPECT_EQ(screen.cells[1][10], QStringLiteral("kept"));
  EXPECT_EQ(screen.cells[2][8], QStringLiteral("4294967296"));
  EXPECT_EQ(screen.cells[2][9], QStringLiteral("kept"));
  EXPECT_EQ(screen.cells[2][10], QStringLiteral("-3000000000"));
}

TEST(Traverse_Rules, SummaryRowAccuracyText) {
  struct Case {
    Double length, fx, fy;
    const char* accuracy;
    const char* x_text;
  } cases[] = {{1234.567, 0.0123, 0, "1/ 100371", "-0.012"}, {100, 0, 0, "1/999999", "0.000"}};
  for (const Case& c : cases) {
    Recording_Screen screen;
    screen.grid_cols = RouteTableCols;
    screen.cells.assign(1, std::vector<QString>(RouteTableCols));
    const Double closure = Append_Summary_Row(screen.Grid1(), c.length, c.fx, c.fy, 0, true);
    EXPECT_EQ(screen.cells[1][12], QString::fromUtf8(c.accuracy));
    EXPECT_EQ(screen.cells[1][8], QLatin1String(c.x_text));
    EXPECT_EQ(screen.cells[1][9], QStringLiteral("0.000"));
    EXPECT_NEAR(closure, std::hypot(c.fx, c.fy), 1e-9);
  }
}

TEST(Traverse_Rules, KindOfModeAndCsvName) {
  const std::pair<Integer, Byte> kinds[] = {{43, 1}, {44, 2}, {45, 3}, {46, 4}, {47, 5}, {65, 6}, {48, 0}, {42, 0}};
  for (auto [mode, kind] : kinds) EXPECT_EQ(Traverse_Kind_Of_Mode(mode), kind) << mode;
  KvtFilePath = QStringLiteral("/nowhere/R1");
  EXPECT_EQ(Sight_Csv_Path(KindTwoPoint), QStringLiteral("/nowhere/R1_２点.csv"));
  EXPECT_EQ(Sight_Csv_Path(KindThreePoint), QStringLiteral("/nowhere/R1_３点.csv"));
}

// Angles from the backsight reading, in [0, 360) and to the whole second; a
// sight without distance keeps only its target, angle and memo.
TEST(Traverse_Rules, RouteTableAnglesAndSightsWithoutDistance) {
  Recording_Screen screen;
  const QStringList route = {
      "D,S,,1.500,",
      "F,B,,1.500,,359.5950,90.0000,50.000,,,000,.,",
      "F,R1,memo1,1.500,,0.0010,90.0000,0,-1,,000,.,",
      "F,P1,,1.400,,90.0000,90.0000,25.000,25.002,,000,.,",
  };
  Make_Traverse_Grid(screen.Grid1(), KindOpen, route, QString(), QString(), 0);
  ASSERT_EQ(screen.cells.size(), 3u);
  EXPECT_EQ(screen.cells[1][1], QStringLiteral("S"));
  EXPECT_EQ(screen.cells[1][3], QStringLiteral("0.0020"));
  EXPECT_EQ(screen.cells[1][14], QStringLiteral("0°00′20″"));
  EXPECT_EQ(screen.cells[1][20], QStringLiteral("memo1"));
  for (int col : {4, 5, 16, 17, 18, 19}) EXPECT_TRUE(screen.cells[1][col].isEmpty()) << col;
  EXPECT_EQ(screen.cells[2][3], QStringLiteral("90.0010"));
  EXPECT_EQ(screen.cells[2][18], QStringLiteral("25.001"));
  EXPECT_EQ(screen.cells[2][17], QStringLiteral("1.400"));
}


// The sight table pairs each leg's forward and reverse sights; the last
// station has a row of its own that no look-up finds.
TEST(Traverse_Rules, SightTablePairsForwardAndReverseSights) {
  const QStringList route = {
      "D,S,,1.450,",
      "F,B,,1.500,,0.0000,90.0000,80.000,,,000,.,",
      "F,P1,,1.600,,90.0000,89.59596,100.000,100.004,0,000,.,",
      "D,P1,,1.500,",
      "F,S,,1.700,,0.0000,270.0000,100.002,,,000,.,",
      "F,P2,,1.500,,180.0000,90.0000,,,,000,.,",
      "D,P2,,1.400,",
      "F,P1,,1.500,,0.0000,90.0000,50.000,,,000,.,",
  };
  Make_Sight_Table(route);
  ASSERT_EQ(SightTable.size(), 3u);
  EXPECT_EQ(SightTable[0], QStringLiteral("0,S,P1,100.002,89.59596,100.002,270.0000,1.450,1.600,1.500,1.700,90.0000,100.002,-0.150,"));
  // No forward distance: flag -1.
  EXPECT_TRUE(SightTable[1].startsWith(QStringLiteral("-1,P1,P2,0.000,90.0000,50.000,90.0000,")));
  EXPECT_EQ(SightTable[2], QStringLiteral("-1,P2,1.400,0.000,0.000,0.000,90.0000,0.000,1.400,"));
  Integer flag = 0;
  Double dh = 99;
  EXPECT_EQ(Find_Sight_Line(QStringLiteral("S"), QStringLiteral("P1"), flag, dh), 1);
  EXPECT_EQ(flag, 0);
  EXPECT_DOUBLE_EQ(dh, -0.15);
  dh = 99;
  EXPECT_EQ(Find_Sight_Line(QStringLiteral("P1"), QStringLiteral("P2"), flag, dh), 2);
  EXPECT_EQ(flag, -1);
  EXPECT_EQ(dh, 99);
  EXPECT_EQ(Find_Sight_Line(QStringLiteral("P2"), QStringLiteral("P1"), flag, dh), 0);
  // Face right horizontal is level like face left; exactly 180 is face left.
  EXPECT_NEAR(Elevation_From_Zenith(270), 0, 1e-12);
  EXPECT_NEAR(Elevation_From_Zenith(180), Pi * 0.5 - Pi, 1e-12);
}

}  // namespace
}  // namespace brolvex::test
