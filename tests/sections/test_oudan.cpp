// Cross sections: the section file both ways, the listing of a site's
// sections and the offsets and elevations along the chain of reference points.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Cp932.h"
#include "sections/Oudan_File.h"
#include "sections/Oudan_Points.h"

namespace brolvex {
namespace {

// Builds observation grids from short rows and checks two things: that a section survives writing
// to text lines and parsing back, and that Calc_Oudan_Points fills in the right offsets and
// elevations. The calculation writes its results into the grid it is given and keeps the extents
// in a state object. Grid row 0 is not an observation, so the first one is row 1, and it sets the
// reference that later rows build on. The expected values are small enough to check by hand.
struct Obs { const char* dir; const char* method; const char* kind; const char* ha; const char* v; const char* sd;
             const char* ih; const char* fh; };

// Places the fields in columns 1 to 3 and 5 to 9, leaving 0 and 4 empty. The empty row at the end
// is the one the form would offer for typing.
Text_Grid Side(std::initializer_list<Obs> rows, bool input_row = true) {
  Text_Grid grid(OudanCols, 1);
  for (const Obs& o : rows) {
    grid.Add_Row({QString(), o.dir, o.method, o.kind, QString(), o.ha, o.v, o.sd, o.ih, o.fh});
  }
  if (input_row) grid.Add_Row();
  return grid;
}

// BROLVEX_FIXTURES must be a string literal set by the build, since it is joined to the next
// literal at compile time.
QString Fixture_Path(const char* name) { return QStringLiteral(BROLVEX_FIXTURES "/sections/") + QLatin1String(name); }

TEST(Oudan_File, WritesRecordsAndSkipsEmptyRows) {
  Oudan_Observation_Header obs{QStringLiteral("24/05/01"), 1, 2, QStringLiteral("レベル"), QStringLiteral("12"),
                               QStringLiteral("山田")};
  Oudan_Section_Header sec{QStringLiteral(" NO.1 "), QStringLiteral("20.000"), QStringLiteral("10.000"),
                           QStringLiteral("9.800"), QStringLiteral("2.000"), QStringLiteral("10.100"), EscapeLeft};
  Text_Grid left = Side({{"L", "TS", "", "0.0000", "90.0000", "5.000", "1.500", "1.500"}});
  // The offset is set by hand because nothing is calculated here; it shows that result columns are
  // written as well.
  left.Set_Text(1, OudanColOffset, QStringLiteral("7.000"));
  // Holds only the input row, so no R record appears among the lines.
  const Text_Grid right = Side({});
  const QStringList lines = Oudan_File_Lines(obs, sec, left, right);
  EXPECT_EQ(lines, (QStringList{QStringLiteral("A,24/05/01,1,2,レベル,12,山田,,"),
                                QStringLiteral("B, NO.1 ,20.000,10.000,9.800,2.000,10.100,1,,"),
                                QStringLiteral("L,L,TS,,,0.0000,90.0000,5.000,1.500,1.500,,7.000,,")}));
  // The file name is trimmed and its dot replaced, while the B record keeps the name with its
  // blanks, so it comes back unchanged.
  EXPECT_EQ(Oudan_File_Name(sec.name), QStringLiteral("NO_1.odn"));

  // And back: the rows, the header and the escape side.
  const Oudan_File_Data back = Parse_Oudan_File(lines);
  EXPECT_TRUE(back.whole);
  ASSERT_TRUE(back.section);
  EXPECT_EQ(back.section->name, sec.name);
  EXPECT_EQ(back.section->escape_side, EscapeLeft);
  ASSERT_EQ(back.left.size(), 1u);
  // Column 0 is left out, as the file has the side letter in that place. Taking twelve fields also
  // drops the empty one after the last comma.
  EXPECT_EQ(back.left[0].mid(1), lines[2].split(',').mid(1, 12));
  EXPECT_TRUE(back.right.empty());
}

TEST(Oudan_File, ReadsADamagedFileAsFarAsItCanAndSaysSo) {
  const auto data = Read_Oudan_File(Fixture_Path("damaged.odn"));
  ASSERT_TRUE(data);
  // Damage is reported by this flag, and the parts that could be read are still delivered.
  EXPECT_FALSE(data->whole);
  ASSERT_TRUE(data->obs);
  EXPECT_EQ(data->obs->date, QStringLiteral("24/05/01"));
  EXPECT_EQ(data->obs->weather, 0);  // "晴" is no number
  EXPECT_EQ(data->obs->wind, 2);
  EXPECT_EQ(data->obs->observer, QStringLiteral("山田"));
  ASSERT_TRUE(data->section);
  EXPECT_EQ(data->section->stake_height, QStringLiteral("10.000"));
  ASSERT_EQ(data->left.size(), 2u);
  EXPECT_EQ(data->left[1][OudanColSlope], QStringLiteral("5.000"));
  EXPECT_EQ(data->left[1][OudanColFh], QString());  // the short record's missing cells
  // A short record is filled up with empty cells to the full width, so every column can be
  // indexed.
  EXPECT_EQ(data->left[1].size(), OudanCols);
  ASSERT_EQ(data->right.size(), 1u);
  // The flag is kept for each side separately.
  EXPECT_TRUE(data->right_ends_in_level_tp);
  EXPECT_FALSE(data->left_ends_in_level_tp);
  // A file that is not there gives no data at all, unlike a damaged one.
  EXPECT_FALSE(Read_Oudan_File(Fixture_Path("missing.odn")));
}

TEST(Oudan_File, ListsOnlySectionFilesInAnyCase) {
  QTemporaryDir dir;
  ASSERT_TRUE(QFile::copy(Fixture_Path("damaged.odn"), dir.filePath("b.ODN")));
  ASSERT_TRUE(QFile::copy(Fixture_Path("NO.2.odn.bak"), dir.filePath("NO.2.odn.bak")));  // a copy, not a section
  // These files are empty, yet a.odn and c.Odn are listed: the name decides, not the content.
  for (const char* name : {"a.odn", "c.Odn", "x.txt"}) {
    QFile f(dir.filePath(QLatin1String(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  EXPECT_EQ(List_Oudan_Files(dir.path()), (QStringList{"a.odn", "b.ODN", "c.Odn"}));
}

TEST(Oudan_Points, ReferenceFromTheCentreOrTheEscapeStake) {
  // Offsets count positive outward on the side being calculated, 0 for left and 1 for right. A
  // stake on that side starts at +2.000, one on the other side at -2.000. A shot in the side's own
  // direction adds and the opposite one subtracts: 2 + 5 = 7, -2 + 5 = 3, -2 - 5 = -7 and 2 - 5 =
  // -3. With EscapeNone the distance is ignored.
  struct Case { int escape; const char* distance; const char* lbm; int side; const char* dir;
                const char* first_offset; const char* first_elevation; const char* point_offset; };
  const Case cases[] = {
      {EscapeNone, "2.000", "", 0, "L", "0.000", "10.000", "5.000"},   // centre stake height
      {EscapeLeft, "2.000", "9.500", 0, "L", "2.000", "9.500", "7.000"},
      {EscapeLeft, "2.000", "9.500", 1, "R", "-2.000", "9.500", "3.000"},
      {EscapeRight, "2.000", "9.500", 0, "R", "-2.000", "9.500", "-7.000"},
      {EscapeLeft, "2.000", "9.500", 0, "R", "2.000", "9.500", "-3.000"},  // toward the centre line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_offset);
    Text_Grid grid = Side({{"L", "TS", "", "0.0000", "90.0000", "", "1.400", ""},
                           {c.dir, "TS", "", "0.0000", "90.0000", "5.000", "1.400", "1.000"}});
    Oudan_Calc_State st;
    Calc_Oudan_Points(grid, c.side, 1, {c.distance, c.lbm, QStringLiteral("10.000"), c.escape}, st);
    EXPECT_EQ(grid.Text(1, OudanColOffset), QLatin1String(c.first_offset));
    EXPECT_EQ(grid.Text(1, OudanColElevation), QLatin1String(c.first_elevation));
    EXPECT_EQ(grid.Text(2, OudanColOffset), QLatin1String(c.point_offset));
    EXPECT_EQ(grid.Text(3, OudanColOffset), QString());  // the input row ends the chain
  }
}

TEST(Oudan_Points, TurningPointsPolesAndExtents) {
  // 45 degrees below the horizon at 2.828 m: 2 m out, 2 m down.
  Text_Grid grid = Side({{"L", "TS", "", "0", "90", "", "1.500", ""},
                         {"L", "TS", "TP", "0", "135", "2.828427", "1.500", "1.500"},
                         {"L", "TS", "P", "0", "90", "", "1.000", "-0.250"},
                         {"L", "TS", "BS", "", "", "", "", ""},
                         {"L", "TS", "", "0", "90", "3.000", "1.600", "1.600"}});
  Oudan_Calc_State st;
  Calc_Oudan_Points(grid, 0, 1, {QString(), QString(), QStringLiteral("10.000"), EscapeNone}, st);
  // The P row takes its step from the ih and fh cells: 2 + 1 = 3 out and 8 - 0.25 = 7.75 high. The
  // BS row returns to the turning point at 2.000 and 8.000, not to the pole, so the last shot ends
  // at 2 + 3 = 5.
  const char* expected[][2] = {{"0.000", "10.000"}, {"2.000", "8.000"}, {"3.000", "7.750"},
                               {"2.000", "8.000"}, {"5.000", "8.000"}};
  for (int r = 1; r <= 5; ++r) {
    EXPECT_EQ(grid.Text(r, OudanColOffset), QLatin1String(expected[r - 1][0])) << r;
    EXPECT_EQ(grid.Text(r, OudanColElevation), QLatin1String(expected[r - 1][1])) << r;
  }
  EXPECT_NEAR(st.MaxLeftOffset, 5.0, 1e-6);
  // No point lies right of the centre, so this extent keeps its zero.
  EXPECT_DOUBLE_EQ(st.MaxRightOffset, 0.0);
  EXPECT_NEAR(st.MinElevation, 7.75, 1e-6);
  EXPECT_NEAR(st.MaxElevation, 10.0, 1e-9);  // the first row's elevation counts

  // A left-side point behind the reference does not raise the first row's offset into the maximum.
  Text_Grid lone = Side({{"L", "TS", "", "0", "90", "", "0", ""}});
  // A new state, so that the 5.0 reached by the first grid cannot show up here. The only row
  // starts at the stake, 3 m out.
  Oudan_Calc_State fresh;
  Calc_Oudan_Points(lone, 0, 1, {QStringLiteral("3"), QStringLiteral("1"), QString(), EscapeLeft}, fresh);
  EXPECT_DOUBLE_EQ(fresh.MaxLeftOffset, 0.0);
}

TEST(Oudan_Points, FreeStationDistancesFromTheBacksight) {
  struct Case { const char* ha; const char* sd; const char* offset; };
  // The offset is the third side of the triangle formed by the backsight distance 4, the shot and
  // the angle between them: 10 - 4 = 6, 10 + 4 = 14, and at a right angle the root of 16 + 9,
  // which is 5.
  const Case cases[] = {{"0.0000", "10.000", "6.000"},    // same direction: the difference
                        {"180.0000", "10.000", "14.000"}, // opposite: the sum
                        {"90.0000", "3.000", "5.000"},
                        {"0.0000", "4.000", "0.000"}};    // on the backsight itself: no root of a negative
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ha);
    Text_Grid grid = Side({{"L", "DS", "", "0.0000", "90.0000", "4.000", "1.500", "1.300"},
                           {"L", "DS", "", c.ha, "90.0000", c.sd, "1.500", "1.500"}});
    Oudan_Calc_State st;
    Calc_Oudan_Points(grid, 0, 1, {QString(), QString(), QStringLiteral("10.000"), EscapeNone}, st);
    // The station lies at 10.000 + 1.300 - 1.500 = 9.800, worked back from the reference it
    // sights. The second row has equal heights and a level sight, so it repeats that value.
    EXPECT_EQ(grid.Text(1, OudanColElevation), QStringLiteral("9.800"));
    EXPECT_EQ(grid.Text(2, OudanColOffset), QLatin1String(c.offset));
    EXPECT_EQ(grid.Text(2, OudanColElevation), QStringLiteral("9.800"));
  }
}

TEST(Oudan_Points, LevelRowsAndTheirTurningPoint) {
  Text_Grid grid = Side({{"L", "LV", "", "", "", "0", "1.500", ""},
                         {"L", "LV", "", "", "", "3.000", "", "0.800"},
                         {"L", "LV", "TB", "", "", "4.000", "1.300", "1.000"},
                         {"L", "LV", "", "", "", "2.000", "", "0.500"}});
  Oudan_Calc_State st;
  Calc_Oudan_Points(grid, 0, 1, {QString(), QString(), QStringLiteral("10.000"), EscapeNone}, st);
  // The line of sight is at 10.000 + 1.500 = 11.500, less the staff reading 0.800.
  EXPECT_EQ(grid.Text(2, OudanColElevation), QStringLiteral("10.700"));
  EXPECT_EQ(grid.Text(2, OudanColOffset), QStringLiteral("3.000"));
  EXPECT_EQ(grid.Text(3, OudanColElevation), QStringLiteral("10.500"));
  // Row 3 is 4 m from the start, not from row 2, and its TB makes it the new reference: 4 + 2 = 6.
  // The new line of sight is 10.500 + 1.300 = 11.800, which gives 11.300 in row 4.
  EXPECT_EQ(grid.Text(4, OudanColOffset), QStringLiteral("6.000"));
  EXPECT_EQ(grid.Text(4, OudanColElevation), QStringLiteral("11.300"));

  // Row 1 still the empty input row: it shows the base values.
  Text_Grid empty(OudanCols, 2);
  Oudan_Calc_State base;
  // Here the state is input as well: the base values must be set before the call.
  base.BaseOffset = 1.5;
  base.BaseElevation = 4;
  Calc_Oudan_Points(empty, 1, 1, {}, base);
  EXPECT_EQ(empty.Text(1, OudanColOffset), QStringLiteral("1.500"));
  EXPECT_EQ(empty.Text(1, OudanColElevation), QStringLiteral("4.000"));
}

}  // namespace
}  // namespace brolvex
