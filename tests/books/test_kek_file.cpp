/*
 * Checks the records of the data file: first their exact spelling, then which groups survive the
 * tidying, and last how the tidied lines go back to disk. The rules are tried on lists in memory
 * through Tidy_Kek_Lines, and the file test compares Tidy_Kek_File with that function instead of
 * repeating the rules. A group here is a kind record, a station record and the sights and remarks
 * up to the next kind record.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "books/Kek_File.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "support/Test_Doubles.h"

namespace brolvex::test {
namespace {

// Fixes the angles and the target height, since the tidying cases differ in the target name and
// the distance. An empty distance makes a sight without a measured length.
QString F(const char* target, const char* distance) {
  return Kek_Sight_Record(QString::fromLatin1(target), QString(), QStringLiteral("1.500"), QStringLiteral("12.3456"),
                          QStringLiteral("90.0000"), QString::fromLatin1(distance));
}
QString D(const char* station) { return Kek_Station_Record(QString::fromLatin1(station), QStringLiteral("1.45")); }

TEST(Kek_File, RecordShapesKeepValuesByPosition) {
  EXPECT_EQ(Kek_Kind_Record(false), QStringLiteral("0,"));
  EXPECT_EQ(Kek_Kind_Record(true), QStringLiteral("1,"));
  EXPECT_EQ(D("K1"), QStringLiteral("D,K1,,1.45,"));
  EXPECT_EQ(F("T1", "123.456"), QStringLiteral("F,T1,,1.500,,12.3456,90.0000,123.456,,,000,.,"));
  EXPECT_EQ(F("T1", ""), QStringLiteral("F,T1,,1.500,,12.3456,90.0000,,,,,000,.,"));
  // The record without a distance has one field more: 000 stands at index 11 instead of 10. Up to
  // index 7 the positions agree, so the vertical angle is at 6 in both shapes.
  const QStringList shortShape = F("T1", "").split(QLatin1Char(','));
  EXPECT_EQ(shortShape[6], QStringLiteral("90.0000"));
  EXPECT_EQ(shortShape[7], QString());
}

// The cases give each remark in a list its own line number, so an exchanged remark shows in the
// comparison.
QString R(int line) { return Kek_Remark_Record(line, QLatin1Char('F'), QStringLiteral("P")); }

// The cases fix these rules: the last group stays whatever it holds; an earlier group needs two
// sights and a distance on the second; a first group of one measured sight stays unless its
// station is set up again. A distance of 0.000 counts as none.
TEST(Kek_File, TidyKeepsOnlyUsableGroups) {
  const QString k0 = Kek_Kind_Record(false), k1 = Kek_Kind_Record(true);
  struct Case {
    const char* what;
    QStringList in, out;
  } cases[] = {
      {"only group with one sight stays", {k0, D("A"), F("B", "")}, {k0, D("A"), F("B", "")}},
      {"group of one sight removed",
       {k0, D("Z"), F("Y", ""), F("X", "1.0"), k0, D("A"), F("B", "10.000"), k0, D("C"), F("A", ""),
        F("E", "5.000")},
       {k0, D("Z"), F("Y", ""), F("X", "1.0"), k0, D("C"), F("A", ""), F("E", "5.000")}},
      {"second sight without distance removes the group",
       {k0, D("A"), F("B", "1.000"), F("C", ""), F("E", "2.000"), k0, D("Z"), F("Y", "")},
       {k0, D("Z"), F("Y", "")}},
      {"first sight may lack a distance",
       {k0, D("A"), F("B", ""), F("C", "3.000"), k0, D("Z"), F("Y", "")},
       {k0, D("A"), F("B", ""), F("C", "3.000"), k0, D("Z"), F("Y", "")}},
      {"set group without distances removed unless last",
       {k1, D("A"), F("B", "0.000"), F("C", "0.000"), k1, D("Z"), F("B", "0.000"), F("C", "0.000")},
       {k1, D("Z"), F("B", "0.000"), F("C", "0.000")}},
      {"station without sights removed unless last",
       {k1, D("A"), k0, D("Z"), F("Y", ""), F("X", "1.0"), k1, D("W")},
       {k0, D("Z"), F("Y", ""), F("X", "1.0"), k1, D("W")}},
      // The first set-up may be the start of a traverse between two known
      // points: its one sight, a measured leg, keeps it.
      {"first group of one measured sight stays",
       {k0, D("S"), F("P1", "100.011"), k0, D("P1"), F("S", "100.011"), F("P2", "111.805"), k0, D("E"),
        F("P1", "")},
       {k0, D("S"), F("P1", "100.011"), k0, D("P1"), F("S", "100.011"), F("P2", "111.805"), k0, D("E"),
        F("P1", "")}},
      {"first group of one sight without distance removed",
       {k1, D("S"), F("P1", "0.000"), k0, D("Z"), F("Y", "")}, {k0, D("Z"), F("Y", "")}},
      {"first group of one sight removed when its station is set up again",
       {k0, D("S"), F("B", "50.000"), k0, D("S"), F("B", ""), F("P1", "100.011"), k0, D("Z"), F("Y", "")},
       {k0, D("S"), F("B", ""), F("P1", "100.011"), k0, D("Z"), F("Y", "")}},
      {"blank lines vanish", {QString(), k0, QStringLiteral("  "), D("A"), F("B", "")}, {k0, D("A"), F("B", "")}},
      // A remark where a short record stood is no sight: it neither lacks a
      // distance nor makes a lone sight a second one, and it goes with its group.
      {"remarks between and after sights keep a usable group",
       {k0, D("A"), R(7), F("B", ""), R(9), F("C", "3.000"), R(11), k0, D("Z"), F("Y", "")},
       {k0, D("A"), R(7), F("B", ""), R(9), F("C", "3.000"), R(11), k0, D("Z"), F("Y", "")}},
      {"a remark does not make a lone sight two",
       {k0, D("Z"), F("Y", ""), F("X", "1.0"), k0, D("A"), R(7), F("B", "10.000"), R(9), k0, D("C"), F("A", ""),
        F("E", "5.000")},
       {k0, D("Z"), F("Y", ""), F("X", "1.0"), k0, D("C"), F("A", ""), F("E", "5.000")}},
  };
  // EXPECT lets the loop go on after a mismatch, and the case's text tells which rule broke.
  for (const Case& c : cases) EXPECT_EQ(Tidy_Kek_Lines(c.in), c.out) << c.what;
}

TEST(Kek_File, TidyRewritesTheFileWholeOrNotAtAll) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("route.kek"));
  const QStringList written{QStringLiteral("0,"), D("A"), F("B", "1.000"), QStringLiteral("0,"), D("C"),
                            F("A", ""), F("E", "5.000")};
  ASSERT_TRUE(Save_Cp932_Lines(path, written));
  // A failing write leaves the data file as the run wrote it.
  Inject_Save_Failure_After(10);
  // The injected failure makes the save fail, and the call must report it. EXPECT instead of
  // ASSERT lets the test reach the call with -1, which switches the failure off again for the
  // saves that follow.
  EXPECT_FALSE(Tidy_Kek_File(path));
  Inject_Save_Failure_After(-1);
  // An unreadable file becomes an empty list, which cannot equal the written lines, so a lost file
  // fails here too.
  EXPECT_EQ(Read_Cp932_Lines(path).value_or(QStringList()), written);
  // The name is matched without regard to case.
  EXPECT_TRUE(Tidy_Kek_File(dir.filePath(QStringLiteral("ROUTE.KEK"))));
  EXPECT_EQ(Read_Cp932_Lines(path).value_or(QStringList()), Tidy_Kek_Lines(written));
  // A file that does not exist is a failure, not an empty list to tidy.
  EXPECT_FALSE(Tidy_Kek_File(dir.filePath(QStringLiteral("none.kek"))));
}

}  // namespace
}  // namespace brolvex::test
