#include <gtest/gtest.h>

#include "core/CheckChar.h"

namespace brolvex {
namespace {

TEST(CheckChar, SingleByteRecords) {
  const struct {
    const char* record;
    const char* check;
  } cases[] = {
      {"ABC", "&"},  // 198 mod 64 = 6, + 32
      {"", " "},
      {"?", "_"},    // 63 + 32: the highest code
      {"@", " "},    // 64 mod 64 = 0
      {"A,1.2345,100.000,", nullptr},
  };
  for (const auto& c : cases) {
    const QString record = QString::fromLatin1(c.record);
    if (c.check) {
      EXPECT_EQ(Calc_Check_Char(record), QString::fromLatin1(c.check)) << c.record;
    }
    EXPECT_EQ(Calc_Check_Char_Ascii(record), Calc_Check_Char(record)) << c.record;
    const QString line = record + Calc_Check_Char(record) + ",\r\n";
    EXPECT_FALSE(Is_Check_Char_Bad(line)) << c.record;
  }
}

TEST(CheckChar, HalfWidthKatakanaCountsItsByte) {
  // "ｱ" is the single byte 0xB1 = 177: 177 mod 64 = 49, + 32 = 81 "Q".
  EXPECT_EQ(Calc_Check_Char(QString::fromUtf8("ｱ")), "Q");
  EXPECT_EQ(Calc_Check_Char_Ascii(QString::fromUtf8("ｱ")), "Q");
}

TEST(CheckChar, DoubleByteCodesAreSigned) {
  // "測" is 0x91AA: 37290 - 65536 = -28246; remainder -22 keeps the sign; code 10.
  EXPECT_EQ(Calc_Check_Code(QString::fromUtf8("測")), 10);
  EXPECT_EQ(Calc_Check_Char(QString::fromUtf8("測")), QString(QChar(10)));
  // "測点" is -28246 + (0x935F - 65536 = -27809) = -56055: remainder -55, code -23.
  EXPECT_EQ(Calc_Check_Code(QString::fromUtf8("測点")), -23);
  EXPECT_EQ(Calc_Check_Char(QString::fromUtf8("測点")), QString());
  EXPECT_EQ(Calc_Check_Char_Ascii(QString::fromUtf8("A,測点1,")), QString());
  EXPECT_EQ(Calc_Check_Char_Ascii(QString::fromUtf8(" 　 ")), QString());  // full-width blank
}

TEST(CheckChar, BadLines) {
  const QString good = "ABC&,\r\n";
  EXPECT_FALSE(Is_Check_Char_Bad(good));
  EXPECT_FALSE(Is_Check_Char_Bad(" ,\r\n"));
  EXPECT_FALSE(Is_Check_Char_Bad(good + "garbage\r\n"));  // only the first line counts
  const char* bad[] = {
      "ABD&,\r\n", "XBC&,\r\n", "ABC',\r\n",  // a letter or the check changed
      "ABC&,",                                // no CR LF
      "\r\n", ",\r\n",                         // CR LF at position 1 or 2
  };
  for (const char* line : bad) EXPECT_TRUE(Is_Check_Char_Bad(QString::fromLatin1(line))) << line;
}

}  // namespace
}  // namespace brolvex
