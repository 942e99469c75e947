// The 正反反正 regroup and the TSS rewrite on small stations.
#include <QFile>
#include <gtest/gtest.h>

#include "Program_Folder_Test.h"
#include "core/CheckChar.h"
#include "platform/Cp932.h"
#include "setobs/Tuikai_Convert.h"

namespace brolvex {
namespace {

// Builds one F record of twelve fields, numbered from 0: the name is field 1, the sequence field
// 4, the angles 5 and 6, the distances 7 and 8. Field 9 stays empty, so a third distance found
// there must have come from the conversion.
QString F(const QString& name, const QString& seq, const QString& h, const QString& v, const QString& d1 = "",
          const QString& d2 = "") {
  return Rebuild_Record({"F", name, "", "1.500", seq, h, v, d1, d2, "", "", "000"}, 11);
}

// Skips lines that are not F records but keeps empty fields as empty strings, so position n in the
// result is always the nth F record.
QStringList Field_Column(const QStringList& lines, int field) {
  QStringList out;
  for (const QString& l : lines)
    if (l.startsWith('F')) out << l.section(',', field, field);
  return out;
}

// The source pairs the faces target by target, and T2 has l before r. The result must not depend
// on which face came first.
TEST(TuikaiConvert, SeihanStationBecomesOneSet) {
  const QStringList source = {
      "A,01,Z,", "D,S,,1.500,0,9911006,10:00,10:30,x,", "E,0,-,",
      F("T1", "r9001", "0.0000", "90.0000", "10.000"), F("T1", "l9002", "180.0002", "270.0000", "10.002"),
      F("T2", "l9003", "230.0000", "270.1000", "20.000", "20.001"), F("T2", "r9004", "50.0003", "180.0000", "20.002"),
      F("T3", "r9005", "90.0000", "89.0000", "30.000"), F("T3", "l9006", "270.0001", "271.0000", "30.001"), "Z,&,"};
  const QStringList out = Convert_Seihan_Lines(source);
  EXPECT_EQ(Field_Column(out, 1), (QStringList{"T1", "T2", "T3", "T3", "T2", "T1"}));
  // Both faces of a target share its number: T2 is r1002 on the way out and l1002 on the way back.
  EXPECT_EQ(Field_Column(out, 4), (QStringList{"r1001", "r1002", "r1003", "l1003", "l1002", "l1001"}));
  // Each l record's distances moved onto its r record; none is lost.
  EXPECT_EQ(Field_Column(out, 7), (QStringList{"10.000", "20.002", "30.000", "", "", ""}));
  EXPECT_EQ(Field_Column(out, 8), (QStringList{"10.002", "20.000", "30.001", "", "", ""}));
  // T2 shows the order: the r record keeps its own 20.002 first, then takes 20.000 and 20.001 from
  // l, although l was observed earlier.
  EXPECT_EQ(Field_Column(out, 9), (QStringList{"", "20.001", "", "", "", ""}));
  // The ending 006 matched six records; 003 matches three targets. The comparison stops before the
  // check field, which changes with the text.
  EXPECT_TRUE(out[1].startsWith("D,S,,1.500,0,1112003,10:00,10:30,"));
  EXPECT_EQ(out[2], "E,0,-,");
  EXPECT_EQ(out.last(), "Z,&,");
  EXPECT_EQ(out.count("Z,&,"), 1);
  for (const QString& l : out.mid(1, out.size() - 2)) {
    // The search starts before the trailing comma, so the text ends with the comma ahead of the
    // check character. For "E,0,-," it is "E,0," and the check character is "-".
    const QString text = l.left(l.lastIndexOf(',', l.size() - 2) + 1);
    EXPECT_EQ(l, text + Calc_Check_Char_Ascii(text) + ",") << l.toStdString();
  }
}

TEST(TuikaiConvert, UnpairedSeihanStationIsWrittenUnchanged) {
  Scripted_Messages messages;
  const QString d = "D,S,,1.500,0,9911003,10:00,10:30,x,";
  const QStringList f = {F("T1", "r9001", "0.0000", "90.0000", "5.000"), F("T1", "l9002", "180.0000", "270.0000", "5.001"),
                         F("T2", "r9003", "50.0000", "180.0000", "7.000")};
  const QStringList out = Convert_Seihan_Lines(QStringList{d, "E,0,-,"} + f + QStringList{"Z,&,"});
  // Even the header's check field x comes back as it was, so nothing is recalculated on this path.
  EXPECT_EQ(out, (QStringList{d, "E,0,-,"} + f + QStringList{"Z,&,"}));
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, "対回データ数が合いません。");
}

class TuikaiConvertFiles : public test::Program_Folder_Test {};

TEST_F(TuikaiConvertFiles, ResultPathsBesideTheSource) {
  Write("R1/A_1.kvt", Join_Cp932_Lines({"A,01,Z,", "D,A,,0,0,9911001,,,x,", F("T", "r9001", "1", "90"), "Z,&,"}));
  EXPECT_EQ(Convert_Seihan_Kvt(AppFolder + "R1/A_1.kvt"), AppFolder + "R1/A_1_a.kvt");
  EXPECT_TRUE(QFile::exists(AppFolder + "R1/A_1_a.kvt"));
  EXPECT_EQ(Convert_Seihan_Kvt(AppFolder + "R1/none.kvt"), "");
}

TEST_F(TuikaiConvertFiles, TssMovesSecondSetDistancesAndKeepsHeadersInOrder) {
  // Only the face l records of set 2 carry distances.
  const QStringList two_sets = {
      "D,S,,1.500,0,2122002,10:00,10:30,x,", "E,0,-,",
      F("A", "r1001", "0.0000", "90"),       F("B", "r1002", "45.0000", "90"),
      F("B", "l1002", "225.0000", "270"),    F("A", "l1001", "180.0000", "270"),
      F("A", "l2001", "270.0000", "270", "11.000", "11.001"), F("B", "l2002", "315.0000", "270", "22.000", "22.001"),
      F("B", "r2002", "135.0000", "90"),     F("A", "r2001", "90.0000", "90")};
  const QStringList one_set = {"D,T,,1.500,0,1112001,10:40,10:50,y,", "E,0,-,", F("C", "r1001", "0", "90", "5.000"),
                               F("C", "l1001", "180", "270", "5.001")};
  Write("K.kvt", Join_Cp932_Lines(QStringList{"A,01,Z,", "B,K,SET,,,26/12/15,BrolvexPC  ,06,,x,"} + two_sets +
                                  QStringList{"Z,&,", "Z,&,"} + one_set + QStringList{"Z,&,"}));
  ASSERT_TRUE(Convert_Tss_To_Kvt(AppFolder, "K"));
  const QStringList out = Split_Lines(From_Cp932(Read("K_Tss.kvt")));
  // Two file headers, ten lines of the first station, four of the second and one closing Z; the Z
  // lines between stations are dropped.
  ASSERT_EQ(out.size(), 2 + 10 + 4 + 1);
  EXPECT_EQ(out[2], two_sets[0]);
  EXPECT_EQ(out[3], "E,0,-,");  // after its D record
  // Set 1 face l: B (record 3) takes B's set-2 distances, A (record 4) A's.
  EXPECT_EQ(Field_Column(out.mid(2, 10), 7), (QStringList{"", "", "22.000", "11.000", "", "", "", ""}));
  // The last four entries are empty because the distances are moved, not copied.
  EXPECT_EQ(Field_Column(out.mid(2, 10), 8), (QStringList{"", "", "22.001", "11.001", "", "", "", ""}));
  EXPECT_EQ(out.mid(12, 4), one_set);
  EXPECT_EQ(out.last(), "Z,&,");
  EXPECT_EQ(out.count("Z,&,"), 1);

  Scripted_Messages messages;
  // Seven of the eight records: the closing r2001 of A is left out.
  QStringList short_set = two_sets.mid(2, 7);
  EXPECT_FALSE(Regroup_Tss_Set(two_sets[0], short_set));
  // The list is changed in place, so a refused set must come back exactly as it was passed.
  EXPECT_EQ(short_set, two_sets.mid(2, 7));
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, "対回データエラー");
}

}  // namespace
}  // namespace brolvex
