/*
 * Pins the exact text of the .kvt record lines and checks the parsers that read them back.
 * Expected lines are written out in full, so a shifted field, a lost comma or a wrong check
 * character shows as a difference. The builders return one record without a line end, and
 * Parse_Kvt_Lines takes a list of such records and sorts them into headers, station groups, sights
 * and points. The tests work on strings alone and touch no file.
 */
#include <gtest/gtest.h>

#include "core/Kvt_Records.h"
#include "core/SiteFilesFormat.h"
#include "obsfiles/Kvt_File.h"

namespace brolvex {
namespace {

// The last field of a record is a check character. The ones expected here fit 32 plus the sum of
// the character codes before it, modulo 64: "Z," sums to 90 + 44 = 134, 134 mod 64 is 6, and 32 +
// 6 = 38 is "&". Editing an earlier field of a case therefore usually changes its expected end
// too.
TEST(KvtRecords, EveryKindByteForByte) {
  Kvt_Header b;
  b.title = QStringLiteral("route");
  b.instrument = QStringLiteral("SET");
  b.number = QStringLiteral("123");
  b.observer = QStringLiteral("YAMADA");
  b.date = QStringLiteral("24/05/06");
  b.zone = Kvt_Zone_Text(6);
  // The members follow the F record: target, memo, target height, sequence code, the two angles,
  // then the distances. One distance fills the first of four slots; the three empty ones keep
  // their commas so that 000 stays in its place.
  Kvt_Sight f{QStringLiteral("P1"), QString(), QStringLiteral("1.500"), Kvt_Sequence_Code(2),
              QStringLiteral("10.2030"), QStringLiteral("90.0000"), {QStringLiteral("12.345")}};
  const struct {
    QString line, expected;
  } cases[] = {
      {Kvt_A_Line(), QStringLiteral("A,01,Z,")},
      {Kvt_E_Line(), QStringLiteral("E,0,-,")},
      {Kvt_Z_Line(), QStringLiteral("Z,&,")},
      {Kvt_C_Line(Kvt_Conditions{1, 1, QStringLiteral("0.0"), QString(), QString()}),
       QStringLiteral("C,1,1,0.0,,,1,8,")},
      {Kvt_B_Line(b), QStringLiteral("B,route,SET,123,YAMADA,24/05/06,BrolvexPC,06,,6,")},
      {Kvt_F_Line(f), QStringLiteral("F,P1,,1.500,r9002,10.2030,90.0000,12.345,,,,000,P,")},
      {Kvt_G_Line(Kvt_Point{QStringLiteral(" P1 "), 1234.5, -200.1254, -9999}),
       QStringLiteral("G,P1,1234.5,-200.125,-9999,G,")},
      {Kvt_D_Line(Kvt_Station{QStringLiteral("ST"), QStringLiteral("1.450"), Kvt_Pattern(1, 12),
                              Kvt_D_Time(QStringLiteral("9:05:12")), Kvt_D_Time(QStringLiteral("10:06:40"))}),
       QStringLiteral("D,ST,,1.450,0,9911012, 9:05,10:06,3,")},
  };
  for (const auto& c : cases) EXPECT_EQ(c.line, c.expected);
  EXPECT_EQ(Kvt_Zone_Text(12), QStringLiteral("12"));
  // The header reads back field by field.
  const Kvt_Header read = Parse_Kvt_B(Split_Kvt_Line(Kvt_B_Line(b)));
  // The program name is not set on b, yet the record carries it, so that field is compared with
  // the literal.
  const std::pair<QString, QString> fields[] = {
      {read.title, b.title},   {read.instrument, b.instrument}, {read.number, b.number},
      {read.observer, b.observer}, {read.date, b.date},         {read.program, QStringLiteral("BrolvexPC")},
      {read.zone, b.zone},
  };
  for (const auto& [got, want] : fields) EXPECT_EQ(got, want);
}

// A double-byte character anywhere on the line leaves the check character
// empty: no character of a negative sum, no control character.
TEST(KvtRecords, DoubleByteLinesEndWithTwoCommas) {
  Kvt_Sight f{QStringLiteral("基準点"), QString(), QStringLiteral("1.500"), Kvt_Sequence_Code(1),
              QStringLiteral("0.0000"), QStringLiteral("90.0000"), {}};
  EXPECT_EQ(Kvt_F_Line(f), QStringLiteral("F,基準点,,1.500,r9001,0.0000,90.0000,,,,,000,,"));
  f.target = QStringLiteral("P1");
  f.memo = QStringLiteral("杭");
  EXPECT_TRUE(Kvt_F_Line(f).endsWith(QStringLiteral("000,,")));
  Kvt_Header b;
  b.observer = QStringLiteral("やまだ");
  // The zone is empty as well, so the three commas close the zone, an empty field and the empty
  // check character. Any check character would break the run.
  EXPECT_TRUE(Kvt_B_Line(b).endsWith(QStringLiteral(",,,")));
  // The station is single-byte but the instrument height is not.
  EXPECT_TRUE(Kvt_D_Line(Kvt_Station{QStringLiteral("ST"), QStringLiteral("１"), Kvt_Pattern(1, 0), QString(), QString()})
                  .endsWith(QStringLiteral(",,,")));
}

TEST(KvtRecords, DTimesCountsAndRewrites) {
  // Seconds are cut and a one-digit hour is padded to five characters. The conversion must run
  // only once on a time: one that is already padded loses its leading space, as the third row
  // shows.
  const struct {
    const char* in;
    const char* out;
  } times[] = {{"9:05:12", " 9:05"}, {"10:06:40", "10:06"}, {" 9:05", "9:05"}, {"", ""}};
  for (const auto& t : times) EXPECT_EQ(Kvt_D_Time(QLatin1String(t.in)), QLatin1String(t.out)) << t.in;
  EXPECT_EQ(Kvt_Pattern(3, 7), QStringLiteral("9913007"));

  const QString d = Kvt_D_Line(Kvt_Station{QStringLiteral("ST"), QStringLiteral("1.45"), Kvt_Pattern(1, 0),
                                           QStringLiteral(" 9:05"), QStringLiteral(" 9:05")});
  // The expected record is built afresh with count 13 and the new end time, so the comparison also
  // proves that the check character was worked out again.
  EXPECT_EQ(Rewrite_Kvt_D_Count(d, 13, QStringLiteral("10:31")),
            Kvt_D_Line(Kvt_Station{QStringLiteral("ST"), QStringLiteral("1.45"), Kvt_Pattern(1, 13),
                                   QStringLiteral(" 9:05"), QStringLiteral("10:31")}));
  // A cut-off D record is kept as it is.
  EXPECT_EQ(Rewrite_Kvt_D_Count(QStringLiteral("D,ST,,1.45,0,"), 5), QStringLiteral("D,ST,,1.45,0,"));
}

TEST(KvtRecords, CopiesReplaceTheExtensionOnly) {
  // Only a final .kvt counts, in capitals or not. A plain text replace would also change the
  // folder /logs.kvt; a path with another ending gives an empty result.
  const struct {
    const char* path;
    const char* copy;
  } cases[] = {{"/site/ST1.kvt", "/site/ST1.kvb"},
               {"/site/ST1.KVT", "/site/ST1.kvb"},
               {"/logs.kvt/ST1.kvt", "/logs.kvt/ST1.kvb"},
               {"/site/a.kvt.txt", ""},
               {"/site.kvt/a", ""},
               {"/site/a.o1k", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(Kvt_Copy_Path(QLatin1String(c.path), QStringLiteral(".kvb")), QLatin1String(c.copy)) << c.path;
}

// Commas separate the fields and line ends separate the records, so either one inside a name or
// memo would shift what is read back. DEL (0x7f) counts as a control character.
TEST(KvtRecords, RecordTextsRefuseCommasAndControlCharacters) {
  for (const char* ok : {"P-1", "境界 1", "ｱ"}) EXPECT_TRUE(Is_Record_Text_Safe(QString::fromUtf8(ok))) << ok;
  for (const char* bad : {"a,b", "a\tb", "a\x01", "a\x7f", "a\r\n"})
    EXPECT_FALSE(Is_Record_Text_Safe(QLatin1String(bad))) << bad;
}

TEST(KvtRecords, ParsingKeepsGroupsAndSkipsShortRecords) {
  // The order matters: LOOSE comes before the first D record and so belongs to no group, while CUT
  // stands between two complete sights of ST. The "x" check characters are made up, so parsing
  // must not depend on them.
  const QStringList lines{
      QStringLiteral("A,01,Z,"),
      QStringLiteral("B,t,SET,,,24/05/06,BrolvexPC,06,,x,"),
      QStringLiteral("F,LOOSE,,1,r9001,0,90,,,,,000,,"),
      QStringLiteral("D,ST,,1.45,0,9911002, 9:05, 9:30,x,"),
      QStringLiteral("E,0,-,"),
      QStringLiteral("F,BS,,1.5,r9001,0.0000,90.0000,10.000,,,,000,x,"),
      QStringLiteral("F,CUT,,1.5,r9002,"),
      QStringLiteral("F,P1,memo,1.5,r9002,10.0000,91.0000,20.000,,,,000,x,"),
      QStringLiteral("G,K1,1.5,2.5,-9999,x,"),
      QStringLiteral("Z,&,"),
  };
  const Kvt_File f = Parse_Kvt_Lines(lines);
  EXPECT_TRUE(f.has_a);
  EXPECT_TRUE(f.has_z);
  ASSERT_EQ(f.headers.size(), 1u);
  EXPECT_EQ(f.headers[0].date, QStringLiteral("24/05/06"));
  ASSERT_EQ(f.groups.size(), 1u);
  EXPECT_EQ(f.groups[0].station.name, QStringLiteral("ST"));
  EXPECT_EQ(f.groups[0].station.Count(), 2);
  EXPECT_TRUE(f.groups[0].station.Is_Single());
  ASSERT_EQ(f.groups[0].sights.size(), 2u);
  EXPECT_EQ(f.groups[0].sights[1].memo, QStringLiteral("memo"));
  EXPECT_EQ(f.groups[0].sights[1].distances[0], QStringLiteral("20.000"));
  EXPECT_EQ(f.loose_sights.size(), 1u);
  ASSERT_EQ(f.points.size(), 1u);
  EXPECT_EQ(f.points[0].h, -9999);
  // The short sight is named by its line, kind and target, and placed after
  // the one sight of its group read before it.
  ASSERT_EQ(f.short_records.size(), 1u);
  // Line numbers start at 1 and count records of every kind: CUT is the seventh entry of the list.
  EXPECT_EQ(f.short_records[0].line, 7);
  EXPECT_EQ(f.short_records[0].kind, QLatin1Char('F'));
  EXPECT_EQ(f.short_records[0].point, QStringLiteral("CUT"));
  ASSERT_EQ(f.groups[0].short_records.size(), 1u);
  EXPECT_EQ(f.groups[0].short_records[0].first, 1u);
}

}  // namespace
}  // namespace brolvex
