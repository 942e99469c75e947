// The levelling book by the height of instrument, its closure distribution
// in whole millimetres, the route file and the report.
#include <gtest/gtest.h>

#include "core/Numbers.h"
#include "core/Work_Mode_Constants.h"
#include "platform/Cp932.h"
#include "sections/Level_Book.h"

namespace brolvex {
namespace {

// Lays short routes into a Text_Grid and checks what the levelling code makes of them.
// Calc_Level_Book writes heights and corrections into the grid it is given and returns a summary
// with the last row, the set-ups and the misclosure. The stored file, the report and the list of
// heights to write back are then made from that same grid and summary, so the calculation has to
// run first. The fixture three_points.LVL serves both directions: one test must reproduce its
// bytes, another parses it back.
struct Level_Row { const char* name; const char* bs; const char* fs; };

// Header row, the given rows, then the empty input row.
Text_Grid Route(std::initializer_list<Level_Row> rows) {
  // The grid starts with its header as row 0, so the first point lands in row 1 and row numbers in
  // the checks equal positions in the route.
  Text_Grid grid(LevelCols, 1);
  for (const Level_Row& r : rows) {
    const int i = grid.Add_Row();
    grid.Set_Text(i, LevelColName, QString::fromUtf8(r.name));
    grid.Set_Text(i, LevelColBs, QString::fromUtf8(r.bs));
    grid.Set_Text(i, LevelColFs, QString::fromUtf8(r.fs));
  }
  grid.Add_Row();
  return grid;
}

// Returns the raw Cp932 bytes, so a written file can be compared without decoding; the parsing
// test decodes them itself.
QByteArray Fixture(const char* name) {
  return *Read_File_Bytes(QStringLiteral(BROLVEX_FIXTURES "/sections/") + QLatin1String(name));
}

TEST(Level_Book, ThreePointRouteWritesTheStoredFileByteForByte) {
  Text_Grid grid = Route({{"1", "1.234", ""}, {"2", "1.111", "0.987"}, {"3", "", "1.500"}});
  // By hand: 10.000 + 1.234 - 0.987 = 10.247, then 10.247 + 1.111 - 1.500 = 9.858. The closing
  // height is empty, so the route does not close and these heights stay unadjusted.
  const auto book = Calc_Level_Book(grid, QStringLiteral("10.000"), QString(), true);
  ASSERT_TRUE(book);
  EXPECT_EQ(book->last_row, 3);
  EXPECT_EQ(book->setups, 2);
  EXPECT_FALSE(book->closes);
  EXPECT_EQ(grid.Text(2, LevelColHeight), QStringLiteral("10.247"));
  EXPECT_EQ(grid.Text(3, LevelColHeight), QStringLiteral("9.858"));
  // The date is passed in rather than taken from the clock, which keeps the output equal to the
  // stored file on any day.
  const QStringList lines = Level_File_Lines(grid, QStringLiteral("10.000"), QString(), *book, QDate(2024, 5, 1));
  EXPECT_EQ(Join_Cp932_Lines(lines), Fixture("three_points.LVL"));
}

// Set-ups of 1 m backsight and 1 m foresight from 10 m, closing on 10 + e.
TEST(Level_Book, SpreadsTheMisclosureInWholeMillimetres) {
  // e is the signed misclosure in metres; corrections holds one cell text per set-up in whole
  // millimetres, with an empty text where the share is zero.
  struct Case { Double e; int setups; std::vector<QString> corrections; };
  // The shares are the steps between rounded running totals, so they add up to the whole
  // misclosure: 5 mm over three set-ups runs 1.67, 3.33, 5, rounded 2, 3, 5, which gives 2, 1, 2.
  const Case cases[] = {
      {0.005, 3, {"2", "1", "2"}},
      {-0.004, 3, {"-1", "-2", "-1"}},
      {0.003, 1, {"3"}},
      {0.0, 3, {"", "", ""}},
      {0.0015, 3, {"1", "", "1"}},   // half a millimetre after two set-ups rounds away from zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.e);
    Text_Grid grid(LevelCols, 1);
    grid.Add_Row({QString(), QStringLiteral("BM1"), QStringLiteral("1.000")});
    for (int i = 1; i < c.setups; ++i)
      grid.Add_Row({QString(), QStringLiteral("TP%1").arg(i), QStringLiteral("1.000"), QStringLiteral("1.000")});
    grid.Add_Row({QString(), QStringLiteral("BM2"), QString(), QStringLiteral("1.000")});
    grid.Add_Row();
    // Four decimals are needed because 10.0015 would lose its half millimetre at three.
    const auto book = Calc_Level_Book(grid, QStringLiteral("10.000"), Format_Decimals(10 + c.e, 4), true);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->setups, c.setups);
    EXPECT_NEAR(book->misclosure, c.e, 1e-9);
    // The foresight of set-up j stands in row 2 + j, since row 1 is the starting point and has
    // only a backsight.
    for (int j = 0; j < c.setups; ++j) EXPECT_EQ(grid.Text(2 + j, LevelColCorrection), c.corrections[j]) << j;
  }
}

TEST(Level_Book, IntermediateSightCarriesOnlyEarlierTurningCorrections) {
  // A has no backsight, so it is no set-up: 5 mm are spread over three, not four. Its height is
  // 10.002 + 1.000 - 0.500 = 10.502.
  Text_Grid grid = Route({{"BM1", "1.000", ""}, {"TP1", "1.000", "1.000"}, {"A", "", "0.500"},
                          {"TP2", "1.000", "1.000"}, {"BM2", "", "1.000"}});
  Calc_Level_Book(grid, QStringLiteral("10.000"), QStringLiteral("10.005"), true);
  EXPECT_EQ(grid.Text(2, LevelColHeight), QStringLiteral("10.002"));
  EXPECT_EQ(grid.Text(3, LevelColHeight), QStringLiteral("10.502"));  // TP1's 2 mm, not its own share
  EXPECT_EQ(grid.Text(4, LevelColHeight), QStringLiteral("10.003"));
  EXPECT_EQ(grid.Text(5, LevelColHeight), QStringLiteral("10.005"));
  // A heights-only run clears the corrections and gives the unadjusted heights.
  Calc_Level_Book(grid, QStringLiteral("10.000"), QStringLiteral("10.005"), false);
  // The same grid is used again on purpose, as the first run left a correction in this row.
  EXPECT_EQ(grid.Text(2, LevelColCorrection), QString());
  EXPECT_EQ(grid.Text(5, LevelColHeight), QStringLiteral("10.000"));
}

TEST(Level_Book, RouteEndsBeforeTheFirstRowWithoutForesight) {
  Text_Grid grid = Route({{"1", "1.500", ""}, {"2", "", "1.000"}, {"3", "", ""}, {"4", "", "0.100"}});
  const auto book = Calc_Level_Book(grid, QStringLiteral("5"), QStringLiteral("5.600"), true);
  ASSERT_TRUE(book);
  EXPECT_EQ(book->last_row, 2);
  // 5 + 1.500 - 1.000 = 5.500 against 5.600 leaves 0.1 m, all of it carried by the single set-up
  // as 100 mm.
  EXPECT_NEAR(book->misclosure, 0.1, 1e-9);
  EXPECT_EQ(grid.Text(2, LevelColCorrection), QStringLiteral("100"));
  // Row 4 has a foresight but lies beyond the gap in row 3, so it gets no height.
  EXPECT_EQ(grid.Text(4, LevelColHeight), QString());
  // Only the computed rows go back into the point list, never row 1 or an empty cell.
  const auto heights = Level_Heights_To_Write(grid, book->last_row);
  ASSERT_EQ(heights.size(), 1u);
  EXPECT_EQ(heights[0].first, QStringLiteral("2"));
  EXPECT_NEAR(heights[0].second, 5.6, 1e-9);
  Text_Grid header_only(LevelCols, 1);
  EXPECT_FALSE(Calc_Level_Book(header_only, QStringLiteral("1"), QString(), true));
}

TEST(Level_Book, FileNamesFollowTheModeAndAreSafe) {
  EXPECT_EQ(Level_File_Name(QStringLiteral("A.B/1"), ModeSuijyun), QStringLiteral("A_B_1.LVL"));
  EXPECT_EQ(Level_File_Name(QStringLiteral(" 路線1 "), ModeJyudanLevel), QStringLiteral("路線1.JVL"));
}

TEST(Level_Book, ReadsStoredRoutesTolerantly) {
  const Level_File_Data stored = Parse_Level_File(Split_Lines(From_Cp932(Fixture("three_points.LVL"))));
  EXPECT_TRUE(stored.has_header);
  EXPECT_EQ(stored.start_height, QStringLiteral("10.000"));
  EXPECT_EQ(stored.closing_height, QString());  // a stored 0.000 is no closing height
  ASSERT_EQ(stored.rows.size(), 3u);
  // A parsed row starts at the point name and is filled up to nine cells, however few the line
  // holds.
  EXPECT_EQ(stored.rows[1], (QStringList{"2", "1.111", "0.987", "", "10.247", "", "", "", ""}));

  const Level_File_Data short_lines = Parse_Level_File(
      {QStringLiteral("no comma"), QStringLiteral("x"), QStringLiteral("A,1.000,,,9.000"), QStringLiteral("skip me"),
       QStringLiteral("B,2")});
  // Without a header the point lines are still read; the lines with no comma leave no row.
  EXPECT_FALSE(short_lines.has_header);
  ASSERT_EQ(short_lines.rows.size(), 2u);
  EXPECT_EQ(short_lines.rows[0], (QStringList{"A", "1.000", "", "", "9.000", "", "", "", ""}));
  EXPECT_EQ(short_lines.rows[1], (QStringList{"B", "2", "", "", "", "", "", "", ""}));

  const Level_File_Data closing = Parse_Level_File({QStringLiteral("1.000,2.500,2024/05/01,1,,,,")});
  EXPECT_EQ(closing.closing_height, QStringLiteral("2.500"));
  EXPECT_TRUE(closing.rows.empty());
}

TEST(Level_Book, ReportLinesLineUpUnderTheHeading) {
  Text_Grid grid = Route({{"1", "1.234", ""}, {"2", "1.111", "0.987"}, {"3", "", "1.500"}});
  grid.Set_Text(3, LevelColMemo, QStringLiteral(" 杭 "));
  // The unadjusted end is 9.858, so 9.860 leaves +2 mm, one for each of the two set-ups.
  const auto book = Calc_Level_Book(grid, QStringLiteral("10.000"), QStringLiteral("9.860"), true);
  const QStringList lines = Level_Report_Lines(grid, QStringLiteral("A_B_1"), QStringLiteral("10.000"),
                                               QStringLiteral("9.860"), *book, ModeSuijyun, QDate(2024, 5, 1));
  EXPECT_EQ(lines[0], QStringLiteral("水準測量観測手簿(器高式)") + QString(38, ' ') + "2024/05/01");
  EXPECT_EQ(lines[2], QStringLiteral("路線名：A_B_1") + QString(10, ' ') + QStringLiteral("1 －－ 3"));
  const QString name2 = QStringLiteral("2") + QString(17, ' '), name3 = QStringLiteral("3") + QString(17, ' ');
  const QString no_distance(8, ' ');
  // The instrument height builds on the corrected height: 10.248 + 1.111 = 11.359.
  EXPECT_EQ(lines[7], name2 + no_distance + "   1.111" + "   0.987  " + "  +1  " + "  11.359  " + "  10.248  ");
  // The last point has no backsight, so that column and the instrument height are blanks of full
  // width, keeping the later columns in place; the memo is printed trimmed.
  EXPECT_EQ(lines[8], name3 + no_distance + QString(8, ' ') + "   1.500  " + "  +1  " + QString(10, ' ') +
                          "   9.860  " + QStringLiteral("杭"));
  EXPECT_EQ(lines.last(), QStringLiteral("                 閉合差 =   +0.002"));
  EXPECT_EQ(lines.size(), 15);
}

}  // namespace
}  // namespace brolvex
