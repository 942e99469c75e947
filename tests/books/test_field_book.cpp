#include <gtest/gtest.h>

#include <cstdio>

#include "books/Field_Book.h"
#include "platform/Cp932.h"

namespace brolvex::test {
namespace {

Kvt_Group Station(std::vector<Kvt_Sight> sights) {
  const Kvt_File f = Parse_Kvt_Lines({QStringLiteral("B,T,SET,123,YAMADA,24/05/06,BrolvexPC,06,,"),
                                      QStringLiteral("C,1,2,15,1013,0,,"),
                                      QStringLiteral("D,K1,,1.45,9911003, 9:05, 9:10,,")});
  Kvt_Group g = f.groups.at(0);
  g.sights = std::move(sights);
  return g;
}

Kvt_Sight F(const char* name, const char* seq, const char* h, std::array<QString, 4> d) {
  return Kvt_Sight{QString::fromLatin1(name), QStringLiteral("memo"), QStringLiteral("1.5"), QString::fromLatin1(seq),
                   QString::fromLatin1(h), QStringLiteral("90.0000"), d};
}

TEST(Field_Book, HeadingColumnsAndReobservationTitle) {
  Kvt_Group g = Station({});
  QStringList t = Field_Book_Heading(false, g);
  ASSERT_EQ(t.size(), 13);
  EXPECT_EQ(t[0], QString());
  EXPECT_EQ(t[1], QString(33, QLatin1Char(' ')) + QStringLiteral("観　測　手　簿"));
  // The date, the weather and the observer all begin after 66 bytes.
  for (int i : {3, 4, 5}) EXPECT_EQ(To_Cp932(t[i]).indexOf(To_Cp932(i == 3 ? QStringLiteral("観測年月日") : i == 4 ? QStringLiteral("天候") : QStringLiteral("観測者"))), 66) << i;
  EXPECT_TRUE(t[3].endsWith(QStringLiteral("24/05/06")));
  EXPECT_TRUE(t[4].endsWith(QStringLiteral("天候　晴れ　風　軟風")));
  EXPECT_EQ(t[7], QStringLiteral("器 械 高 　1.45 m                器械定数　"));
  EXPECT_TRUE(t[8].endsWith(QStringLiteral("気象補正　0 ppm")));
  g.e_value = 1;
  t = Field_Book_Heading(true, g);
  EXPECT_EQ(t.size(), 16);
  EXPECT_TRUE(t[1].startsWith(QStringLiteral("再測") + QString(29, QLatin1Char(' ')) + QStringLiteral("観")));
  EXPECT_TRUE(t[14].startsWith(QStringLiteral("　　　　")));
  // Without B and C records the labels remain.
  const Kvt_File bare = Parse_Kvt_Lines({QStringLiteral("D,K1,,1.45,9911003, 9:05, 9:10,,")});
  t = Field_Book_Heading(false, bare.groups.at(0));
  EXPECT_TRUE(t[4].endsWith(QStringLiteral("天候　　風　")));
  EXPECT_EQ(t[8], QStringLiteral("気 　 温 　 ℃                   気 　 圧    hPa                  気象補正　 ppm"));
}

TEST(Field_Book, SingleObservationSightList) {
  const Kvt_Group g = Station({F("BS", "R 001", "10.0000", {QStringLiteral("100.000")}),
                               F("P1", "R 002", "5.0000",
                                 {QStringLiteral("50.002"), QStringLiteral("50.004"), QString(), QString()}),
                               F("P2", "R 003", "100.3010", {QString(), QStringLiteral("3.000")})});
  const Field_Book_Block b = Single_Observation_Block(g, false);
  ASSERT_EQ(b.text.size(), 13 + 3 + 3);
  EXPECT_EQ(b.text[13], QStringLiteral("001 BS                 10-00-00     0-00-00    90-00-00   100.000  .000                        100.000     1.500  memo"));
  EXPECT_EQ(b.text[14], QStringLiteral("002 P1                  5-00-00   355-00-00    90-00-00    50.003  .002  .004              2    50.003     1.500  memo"));
  // Reading (1) empty: the whole distance part is blank.
  EXPECT_EQ(b.text[15], QStringLiteral("003 P2                100-30-10    90-30-10    90-00-00") + QString(47, QLatin1Char(' ')) +
                            QStringLiteral("     1.500  memo"));
  EXPECT_EQ(b.text[16], QString());
  EXPECT_EQ(b.kek, (QStringList{QStringLiteral("0,"), QStringLiteral("D,K1,,1.45,"),
                                QStringLiteral("F,BS,memo,1.5,,0.0000,90.0000,100.000,,,000,.,"),
                                QStringLiteral("F,P1,memo,1.5,,355.0000,90.0000,50.003,,,000,.,"),
                                QStringLiteral("F,P2,memo,1.5,,90.3010,90.0000,,,,,000,.,")}));
  // Continuing a set group: no kind or station record, no first sight.
  const Field_Book_Block c = Single_Observation_Block(g, true);
  EXPECT_EQ(c.text, b.text);
  EXPECT_EQ(c.kek, b.kek.mid(3));
}

}  // namespace
}  // namespace brolvex::test
