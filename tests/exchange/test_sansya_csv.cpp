// The triangle-division table's two CSV files.
#include <gtest/gtest.h>

#include "Exchange_Test_Support.h"
#include "exchange/Sansya_Csv.h"
#include "support/Recording_Screen.h"

namespace brolvex::test {
namespace {

// Fixture with a three-row grid as the export reads it: a header, one triangle and the totals. The
// header cells stay empty, so the column titles in the files come from the export and not from the
// grid.
class Sansya_Files : public Exchange_Test {
 protected:
  void SetUp() override {
    Exchange_Test::SetUp();
    std::vector<QString> header(13), triangle(13), totals(13);
    // Cell 10 holds the three point names in one text, which the file spreads over three columns.
    // The last two cells change places on the way out: the row ends in b-c,0.
    const char* cells[] = {"", " 1", "10.1", "10.2", "10.3", "44.5", "10", "10.1", "10.2", "44", "P1,P2,P3", "0", "b-c"};
    for (int c = 0; c < 13; ++c) triangle[c] = QString::fromUtf8(cells[c]);
    totals[5] = QStringLiteral("44.5");
    totals[9] = QStringLiteral("44");
    screen.cells = {header, triangle, totals};
    screen.grid_cols = 13;
    // The file name comes from this text, with the slash and the dot each turned into an
    // underscore: 12/3.4 gives 12_3_4.csv.
    screen.C(u"txtBs").Set_Text(QStringLiteral("12/3.4"));
  }
  Recording_Screen screen;
};

TEST_F(Sansya_Files, BothTablesWithTheirTotals) {
  ASSERT_TRUE(Save_Sansya_Csv(screen));
  EXPECT_EQ(Lines_Of("12_3_4.csv"),
            (QStringList{"NO,点A,点B,点C,斜距離 a-b,斜距離 b-c,斜距離 c-a,3Dヘロン面積,平面距離 A-B,平面距離 B-C,"
                         "平面距離 C-A,ヘロン面積,接続辺,接続番号,",
                         "1,P1,P2,P3,10.1,10.2,10.3,44.5,10,10.1,10.2,44,b-c,0,", ",,,,,,,44.5,,,,44"}));
  // The second file drops the plane distances and the plane area, so its totals row carries only
  // 44.5.
  EXPECT_EQ(Lines_Of("12_3_4_Vnas.csv"),
            (QStringList{"NO,点A,点B,点C,斜距離 a-b,斜距離 b-c,斜距離 c-a,3Dヘロン面積,接続辺,接続番号,",
                         "1,P1,P2,P3,10.1,10.2,10.3,44.5,b-c,0,", ",,,,,,,44.5,,,"}));
}

TEST_F(Sansya_Files, AnExistingTableIsAskedAbout) {
  ASSERT_TRUE(Save_File_Atomic(Path("12_3_4.csv"), "old"));
  messages_.answers = {AnsNo};
  // A No ends the whole export: the old table stays and the second file is not written either.
  EXPECT_FALSE(Save_Sansya_Csv(screen));
  EXPECT_EQ(Read_File_Bytes(Path("12_3_4.csv")).value_or(""), "old");
  EXPECT_FALSE(QFile::exists(Path("12_3_4_Vnas.csv")));
  messages_.answers = {AnsYes};
  EXPECT_TRUE(Save_Sansya_Csv(screen));
  EXPECT_EQ(Lines_Of("12_3_4.csv").size(), 3);
  EXPECT_EQ(messages_.boxes.front().text, "上書きしますか。");
}

}  // namespace
}  // namespace brolvex::test
