// The books of all sections of a site: the field book's fixed columns and
// the SIMA cross-section records.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "sections/Oudan_Books.h"

namespace brolvex {
namespace {

// Checks the two books made from stored cross-sections, the field book and the SIMA export, first
// as line lists built in memory and then as files written from a site folder. One sample section
// feeds all three tests, so changing a row or its position shifts expected values in each of them.
// The file test reaches its input through the global site folder, set at the start and cleared at
// the end.
const Oudan_Book_Input Section_No1{
    "NO.1.odn",
    {"A,24/05/01,1,3,レベル,77,山田,,", "B,NO.1,20.000,10.000,9.800,2.000,10.100,1,,",
     "L,L,TS,BS,NO.1,0.0000,90.0000,2.000,1.500,1.500,,2.000,10.100,",
     "L,L,TS,,L1,0.0000,90.0000,0.500,1.500,1.500,,2.500,10.000,",
     "L,L,TS,P,L2,,,,1.000,-0.200,杭,3.500,9.800,",
     "L,R,TS,,L0,180.0000,90.0000,2.000,1.500,1.500,,0.000,9.900,",
     "R,R,LV,TP,R1,,,3.000,1.200,0.800,,3.000,10.400,",
     "R,R,LV,TB,R1,,,1.000,1.100,0.900,,1.000,10.200,"}};

TEST(Oudan_Books, SimaRecordsPerSectionByOffset) {
  const Oudan_Book_Input no2{"NO.2.odn", {"A,,,,,,,,", "B,NO.2,40.000,9.000,8.900,,,0,,"}};
  const QStringList lines = Oudan_Sima_Lines({Section_No1, no2}, QStringLiteral("現場"), "GRS80", 9);
  // Each section gives one I01 with ground height before stake height, then a left and a right
  // half, each opened by CL at the stake height. Left offsets turn negative: L1 at 2.500 becomes
  // -2.500. The BS and TP rows give no record, so R1 comes from its TB row at 1.000, not 3.000.
  EXPECT_EQ(lines, (QStringList{"G00,01,現場:,", "Z00,BrolvexPC  Ver 2.64.8,", "Z00,データム： GRS80,",
                                "Z00,座標系  ： 9,", "Z00,／横断測量データ／,", "I00,1,現場,",
                                "I01,NO.1,20.000,9.800,10.000,", "I02,CL,0.000,10.000,", "I02,L1,-2.500,10.000,",
                                "I02,L2,-3.500,9.800,", "I02,CL,0.000,10.000,", "I02,L0,0.000,9.900,",
                                "I02,R1,1.000,10.200,", "I01,NO.2,40.000,8.900,9.000,", "I02,CL,0.000,9.000,",
                                "I02,CL,0.000,9.000,", "I99,"}));
}

TEST(Oudan_Books, FieldBookColumns) {
  const QStringList lines = Oudan_Syubo_Lines({Section_No1}, QStringLiteral("現場"), QStringLiteral("10:20:30"));
  EXPECT_EQ(lines[0], QStringLiteral("横断測量観測手簿") + QString(60, ' ') + "24/05/01   10:20:30");
  EXPECT_EQ(lines[3], QStringLiteral("測器　： レベル") + QString(14, ' ') + "No. 77" + QString(10, ' ') + "山田");
  // Weather code 1 and wind code 3 of the A row are written out as words.
  EXPECT_EQ(lines[4], QStringLiteral("天候　： 晴れ") + QString(10, ' ') + "風　： 和風");
  EXPECT_EQ(lines[5], QStringLiteral("断面名： NO.1              追加距離：     20.000  地盤高：      9.800  杭頭高：     10.000"));
  EXPECT_EQ(lines[6], QStringLiteral("左シフト：      2.000      標高  ：     10.100"));
  EXPECT_EQ(lines[10], QStringLiteral(" L    TS        L1            0.0000   90.0000     0.500  1.500  1.500   2.500    10.000"));
  EXPECT_EQ(lines[11], QStringLiteral(" L    TS  P     L2        ") + QString(30, ' ') + "  1.000 -0.200   3.500     9.800杭");
  // Detail rows start at index 9, so 9 lines precede the 6 rows and 3 follow, 18 in all.
  EXPECT_EQ(lines.size(), 8 + 1 + 6 + 3);
}

TEST(Oudan_Books, SiteWithoutSectionsWritesNothing) {
  QTemporaryDir site;
  GenbaFolder = site.path() + QLatin1Char('/');
  const QString out = site.filePath("book.txt");
  EXPECT_FALSE(Make_Oudan_Syubo(out));
  EXPECT_FALSE(Save_Oudan_Sima(out));
  EXPECT_FALSE(QFile::exists(out));

  ASSERT_TRUE(QDir(site.path()).mkdir(QStringLiteral("横断")));
  ASSERT_TRUE(Save_Cp932_Lines(site.filePath("横断/NO.1.odn"), Section_No1.lines));
  EXPECT_TRUE(Save_Oudan_Sima(out));
  // Index 6 skips five heading lines and the I00 record.
  EXPECT_EQ(Read_Cp932_Lines(out)->value(6), QStringLiteral("I01,NO.1,20.000,9.800,10.000,"));
  GenbaFolder.clear();
}

}  // namespace
}  // namespace brolvex
