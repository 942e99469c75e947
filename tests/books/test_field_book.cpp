/*
 * Checks the printed lines and the data records that observation groups turn into, from a heading
 * alone up to a file of several groups. Small builders make the sights; a test puts them on a
 * group, runs one composer and compares its two results, the printed lines (text) and the records
 * (kek). Single observation groups and set groups go through different composers, and the test of
 * Compose_Field_Book runs both kinds from one file. Many lines are compared by index, so a change
 * in the number of heading lines, 13 for a single group and 16 for a set group, moves the expected
 * lines below it.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "books/Field_Book.h"
#include "platform/Cp932.h"

namespace brolvex::test {
namespace {

// Parses B, C and D lines instead of filling the group by hand, so the date, weather, instrument
// height and correction in the heading come through the parser. The given sights replace those of
// the parsed group, and at(0) relies on the D line opening a group.
Kvt_Group Station(std::vector<Kvt_Sight> sights) {
  const Kvt_File f = Parse_Kvt_Lines({QStringLiteral("B,T,SET,123,YAMADA,24/05/06,BrolvexPC,06,,"),
                                      QStringLiteral("C,1,2,15,1013,0,,"),
                                      QStringLiteral("D,K1,,1.45,,9911003, 9:05, 9:10,,")});
  Kvt_Group g = f.groups.at(0);
  g.sights = std::move(sights);
  return g;
}

// A short list for d leaves the other readings as empty strings. Memo, target height and vertical
// angle are fixed, so the expected lines differ by name, number, direction and distance.
Kvt_Sight F(const char* name, const char* seq, const char* h, std::array<QString, 4> d) {
  return Kvt_Sight{QString::fromLatin1(name), QStringLiteral("memo"), QStringLiteral("1.5"), QString::fromLatin1(seq),
                   QString::fromLatin1(h), QStringLiteral("90.0000"), d};
}

TEST(Field_Book, HeadingColumnsAndReobservationTitle) {
  Kvt_Group g = Station({});
  QStringList t = Write_Syubo_Header(false, g);
  ASSERT_EQ(t.size(), 13);
  EXPECT_EQ(t[0], QString());
  // The title starts after 33 blanks. The reobservation mark further down is two wide characters,
  // 4 bytes in CP932, and 4 + 29 blanks = 33 keeps the title in the same print column.
  EXPECT_EQ(t[1], QString(33, QLatin1Char(' ')) + QStringLiteral("観　測　手　簿"));
  // The date, the weather and the observer all begin after 66 bytes.
  for (int i : {3, 4, 5}) EXPECT_EQ(To_Cp932(t[i]).indexOf(To_Cp932(i == 3 ? QStringLiteral("観測年月日") : i == 4 ? QStringLiteral("天候") : QStringLiteral("観測者"))), 66) << i;
  EXPECT_TRUE(t[3].endsWith(QStringLiteral("24/05/06")));
  EXPECT_TRUE(t[4].endsWith(QStringLiteral("天候　晴れ　風　軟風")));
  EXPECT_EQ(t[7], QStringLiteral("器 械 高 　1.45 m                器械定数　"));
  EXPECT_TRUE(t[8].endsWith(QStringLiteral("気象補正　0 ppm")));
  g.e_value = 1;
  t = Write_Syubo_Header(true, g);
  EXPECT_EQ(t.size(), 16);
  EXPECT_TRUE(t[1].startsWith(QStringLiteral("再測") + QString(29, QLatin1Char(' ')) + QStringLiteral("観")));
  EXPECT_TRUE(t[14].startsWith(QStringLiteral("　　　　")));
  // Without B and C records the labels remain.
  const Kvt_File bare = Parse_Kvt_Lines({QStringLiteral("D,K1,,1.45,,9911003, 9:05, 9:10,,")});
  t = Write_Syubo_Header(false, bare.groups.at(0));
  EXPECT_TRUE(t[4].endsWith(QStringLiteral("天候　　風　")));
  EXPECT_EQ(t[8], QStringLiteral("気 　 温 　 ℃                   気 　 圧    hPa                  気象補正　 ppm"));
}

TEST(Field_Book, SingleObservationSightList) {
  const Kvt_Group g = Station({F("BS", "R 001", "10.0000", {QStringLiteral("100.000")}),
                               F("P1", "R 002", "5.0000",
                                 {QStringLiteral("50.002"), QStringLiteral("50.004"), QString(), QString()}),
                               F("P2", "R 003", "100.3010", {QString(), QStringLiteral("3.000")})});
  const Field_Book_Block b = Make_Tankai_Syubo(g, false);
  // 13 heading lines, 3 sights and 3 closing lines, so the sights stand at text[13] to text[15].
  ASSERT_EQ(b.text.size(), 13 + 3 + 3);
  EXPECT_EQ(b.text[13], QStringLiteral("001 BS                 10-00-00     0-00-00    90-00-00   100.000  .000                        100.000     1.500  memo"));
  // The first sight is the zero direction: 5-00-00 less 10-00-00 is -5°, carried round to
  // 355-00-00. The readings 50.002 and 50.004 print as their decimals, then come their difference
  // of 2 mm and their mean 50.003, which is also the distance in the data record.
  EXPECT_EQ(b.text[14], QStringLiteral("002 P1                  5-00-00   355-00-00    90-00-00    50.003  .002  .004              2    50.003     1.500  memo"));
  // Reading (1) empty: the whole distance part is blank.
  EXPECT_EQ(b.text[15], QStringLiteral("003 P2                100-30-10    90-30-10    90-00-00") + QString(47, QLatin1Char(' ')) +
                            QStringLiteral("     1.500  memo"));
  EXPECT_EQ(b.text[16], QString());
  // P2 has a second reading of 3.000, but with the first one empty its distance field stays empty
  // too. Its direction is 100-30-10 less 10-00-00, written as 90.3010.
  EXPECT_EQ(b.kek, (QStringList{QStringLiteral("0,"), QStringLiteral("D,K1,,1.45,"),
                                QStringLiteral("F,BS,memo,1.5,,0.0000,90.0000,100.000,,,000,.,"),
                                QStringLiteral("F,P1,memo,1.5,,355.0000,90.0000,50.003,,,000,.,"),
                                QStringLiteral("F,P2,memo,1.5,,90.3010,90.0000,,,,,000,.,")}));
  // Continuing a set group: no kind or station record, no first sight.
  const Field_Book_Block c = Make_Tankai_Syubo(g, true);
  EXPECT_EQ(c.text, b.text);
  // mid(3) drops the kind, the station and BS. P1 and P2 remain, still reduced to the direction of
  // BS.
  EXPECT_EQ(c.kek, b.kek.mid(3));
}

}  // namespace
}  // namespace brolvex::test

namespace brolvex::test {
namespace {

// Joins the face letter, a 9 and the target number in three digits: target 2 on face r gives
// r9002. The face is given nowhere else in the sight.
Kvt_Sight S(int target, const char* face, const char* h, const char* v, const char* r1) {
  return Kvt_Sight{QStringLiteral("T%1").arg(target), QStringLiteral("m%1").arg(target), QStringLiteral("1.5"),
                   QString::fromLatin1(face) + QStringLiteral("9%1").arg(target, 3, 10, QLatin1Char('0')),
                   QString::fromLatin1(h), QString::fromLatin1(v), {QString::fromLatin1(r1), QString(), QString(), QString()}};
}

TEST(Field_Book, SetBlockLinesAndRecords) {
  Kvt_Group g;
  g.station = Kvt_Station{QStringLiteral("K1"), QStringLiteral("1.45"), QStringLiteral("1110002"), QString(), QString()};
  // One set runs out on face r and back on face l: r1, r2, l2, l1. An l direction lies near the r
  // direction plus 180°, an l vertical reading near 360° less the r reading.
  g.sights = {S(1, "r", "10.0000", "85.3020", "100.000"), S(2, "r", "10.0010", "92.0000", "50.000"),
              S(2, "l", "189.5958", "268.0020", "50.002"), S(1, "l", "190.0000", "274.2950", "100.002")};
  const Set_Block b = Make_Tuikai_Syubo(g);
  ASSERT_TRUE(b.ok);
  // T1's vertical angle is the mean of 85-30-20 and 360° less 274-29-50, which is 85-30-10, so
  // 85.3015. T2's direction is the mean of +10 seconds on face r and -2 seconds on face l, so
  // 0.0004. The distances are those of the r sights; the l readings, 2 mm longer, do not move
  // them.
  EXPECT_EQ(b.kek, (QStringList{QStringLiteral("1,"), QStringLiteral("D,K1,,1.45,"),
                                QStringLiteral("F,T1,m1,1.500,,0.0000,85.3015,100.000,,,000,.,"),
                                QStringLiteral("F,T2,m2,1.500,,0.0004,91.5950,50.000,,,000,.,")}));
  const int h = 16;  // heading lines
  EXPECT_EQ(b.text[h], QStringLiteral("0°  r  001   T1               10-00-00   　  0-00-00        　                0-00-00 "));
  // One set: the double angle and difference, 8 blanks, then the mean direction.
  EXPECT_EQ(b.text[h + 1], QStringLiteral("        002   T2               10-00-10  　   0-00-10   128＋ 12          ") +
                               QStringLiteral("     0-00-04"));
  EXPECT_EQ(b.text[h + 2], QStringLiteral("     l  002   T2              189-59-58  　 359-59-58   "));
  // The two faces add up to 360-00-10 for T1 and 360-00-20 for T2; these sums differ by 10
  // seconds.
  EXPECT_TRUE(b.text.contains(QStringLiteral("           高度定数差   10")));
  // 171-00-30 is 85-30-20 + 85-30-10, the vertical angle before it is halved.
  EXPECT_TRUE(b.text.contains(QStringLiteral("r  T1             85-30-20    171-00-30     100.000    .000    0    1.500")));
  // The altitude is 90° less the reduced vertical angle: 90-00-00 less 85-30-15 is 4-29-45. For
  // T2, 90-00-00 less 91-59-50 gives -1-59-50.
  EXPECT_TRUE(b.text.contains(QStringLiteral("                 360-00-10      4-29-45       平均  100.000")));
  EXPECT_TRUE(b.text.contains(QStringLiteral("T2                 0-00-04   -1-59-50( 91-59-50)     50.000     1.500   m2")));
  // A sight short: heading and records only.
  g.sights.pop_back();
  const Set_Block bad = Make_Tuikai_Syubo(g);
  EXPECT_FALSE(bad.ok);
  // Three sight lines follow the heading, and the two records are the kind and the station, with
  // no F record.
  EXPECT_EQ(bad.text.size(), h + 3);
  EXPECT_EQ(bad.kek.size(), 2);
}

// Sights whose target numbers name no target of the pattern (0, or beyond
// the target count) are left out of the reduction, and the book says so.
TEST(Field_Book, SightOutsideThePatternLeftOutAndNoted) {
  Kvt_Group g;
  g.station = Kvt_Station{QStringLiteral("K1"), QStringLiteral("1.45"), QStringLiteral("1110002"), QString(), QString()};
  for (const int stray : {0, 7}) {
    SCOPED_TRACE(stray);
    g.sights = {S(1, "r", "10.0000", "85.3020", "100.000"), S(stray, "r", "10.0010", "92.0000", "50.000"),
                S(stray, "l", "189.5958", "268.0020", "50.002"), S(1, "l", "190.0000", "274.2950", "100.002")};
    const Set_Block b = Make_Tuikai_Syubo(g);
    // Unlike a missing sight, a stray one does not fail the block.
    ASSERT_TRUE(b.ok);
    const QString number = QStringLiteral("%1").arg(stray, 3, 10, QLatin1Char('0'));
    const QString note = QStringLiteral("    目標番号 ") + number + QStringLiteral(" の視準 T%1 は目標数 2 の範囲外のため計算から除きました。").arg(stray);
    // The note comes twice, once for the stray r sight and once for the stray l sight.
    EXPECT_EQ(b.text.filter(note).size(), 2) << qPrintable(b.text.join(QLatin1Char('\n')));
    // No double angle on the stray sight's line; target 2 keeps no result.
    EXPECT_EQ(b.text[16 + 1], QStringLiteral("        ") + number + QStringLiteral("   T%1               10-00-10  　   0-00-10   ").arg(stray));
    // Target 2 of the pattern still gets its F record, with an empty name and zero values.
    EXPECT_EQ(b.kek.last(), QStringLiteral("F,,,1.500,,0.0000,0.0000,0.000,,,000,.,")) << qPrintable(b.kek.join('|'));
  }
}

TEST(Field_Book, SingleGroupContinuesTheSetGroup) {
  Kvt_File f;
  Kvt_Group set;
  set.station = Kvt_Station{QStringLiteral("K1"), QStringLiteral("1.45"), QStringLiteral("1110002"), QString(), QString()};
  set.sights = {S(1, "r", "10.0000", "90", "100.000"), S(2, "r", "20.0000", "90", "50.000"),
                S(2, "l", "200.0000", "270", "50.000"), S(1, "l", "190.0000", "270", "100.000")};
  Kvt_Group single;
  single.station = Kvt_Station{QStringLiteral("K1"), QStringLiteral("1.45"), QStringLiteral("9911002"), QString(), QString()};
  single.sights = {S(1, "r", "10.0000", "90", "100.000"), S(3, "r", "30.0000", "90", "30.000")};
  Kvt_Group empty;
  empty.station = Kvt_Station{QStringLiteral("K9"), QString(), QStringLiteral("9911000"), QString(), QString()};
  f.groups = {set, single, empty};
  const Field_Book book = Compose_Field_Book(f);
  EXPECT_TRUE(book.failed_stations.isEmpty());
  // Kind and station make 2, T1 and T2 of the set 2, and T3 of the single group 1. The single
  // group stands on K1 as well, so its kind, station and first sight are left out. K9 has no
  // sights: it adds no record and is not reported as failed.
  EXPECT_EQ(book.kek.size(), 2 + 2 + 1);
  EXPECT_EQ(book.kek.filter(QStringLiteral("D,")).size(), 1);
  EXPECT_TRUE(book.kek.last().startsWith(QStringLiteral("F,T3,")));
  // The continued group keeps a heading of its own in the printed book; the empty group gets none.
  EXPECT_EQ(book.text.filter(QStringLiteral("観　測　手　簿")).size(), 2);
}

}  // namespace
}  // namespace brolvex::test

namespace brolvex::test {
namespace {

// Takes the name apart from the target number, so that a name of one character can be tried.
Kvt_Sight Sight3(const char* name, const char* face, int target, const char* h) {
  return Kvt_Sight{QString::fromLatin1(name), QString(), QStringLiteral("1.5"),
                   QString::fromLatin1(face) + QStringLiteral("9%1").arg(target, 3, 10, QLatin1Char('0')),
                   QString::fromLatin1(h), QStringLiteral("90.0000"), {QStringLiteral("10.000"), QString(), QString(), QString()}};
}

TEST(Field_Book, ThreeSetLabelsAndOneCharacterName) {
  Kvt_Group g;
  g.station = Kvt_Station{QStringLiteral("K1"), QStringLiteral("1.45"), QStringLiteral("3110002"), QString(), QString()};
  // Three sets at 0°, 60° and 120°: r1 r2 l2 l1 / l1 l2 r2 r1 / r1 r2 l2 l1.
  g.sights = {Sight3("A", "r", 1, "0.0010"),    Sight3("T2", "r", 2, "30.0000"),  Sight3("T2", "l", 2, "210.0000"),
              Sight3("A", "l", 1, "180.0010"),  Sight3("A", "l", 1, "240.0000"),  Sight3("T2", "l", 2, "270.0000"),
              Sight3("T2", "r", 2, "90.0000"),  Sight3("A", "r", 1, "60.0000"),   Sight3("A", "r", 1, "120.0000"),
              Sight3("T2", "r", 2, "150.0000"), Sight3("T2", "l", 2, "330.0000"), Sight3("A", "l", 1, "300.0000")};
  const Set_Block b = Make_Tuikai_Syubo(g);
  ASSERT_TRUE(b.ok);
  // Four sights fill h to h + 3 and a blank line follows, so set 2 starts at h + 5 and set 3 at h
  // + 10.
  const int h = 16;
  // The label lines of sets 2 and 3, each after a line holding one blank.
  EXPECT_EQ(b.text[h + 4], QStringLiteral(" "));
  // Set 2 starts on face l at 240°, and its label is 60° all the same.
  EXPECT_TRUE(b.text[h + 5].startsWith(QStringLiteral("60° l  001   A "))) << qPrintable(b.text[h + 5]);
  EXPECT_EQ(b.text[h + 9], QStringLiteral(" "));
  // The label takes four characters: 120° fills them, while 60° has one blank after it and 0° has
  // two.
  EXPECT_TRUE(b.text[h + 10].startsWith(QStringLiteral("120°r  001   A "))) << qPrintable(b.text[h + 10]);
  // The one-character name fills its 14 characters in the vertical table.
  EXPECT_EQ(b.text.filter(QStringLiteral("r  A") + QString(13, QLatin1Char(' ')) + QStringLiteral(" 90-00-00")).size(), 1)
      << qPrintable(b.text.join(QLatin1Char('\n')));
}

}  // namespace
}  // namespace brolvex::test
