#include "platform/Cp932.h"

#include <gtest/gtest.h>

using namespace brolvex;

TEST(Cp932, RoundTripsJapaneseAndCp932OnlyCharacters) {
  struct Case { QString text; QByteArray bytes; };
  const Case cases[] = {
      {QStringLiteral("ABC"), QByteArray("ABC")},
      {QStringLiteral("現場"), QByteArray("\x8C\xBB\x8F\xEA")},
      {QStringLiteral("㎡"), QByteArray("\x87\x75")},   // NEC extension, not in plain Shift_JIS
      {QStringLiteral("ｱ"), QByteArray("\xB1")},         // half-width katakana, one byte
      {QStringLiteral("～"), QByteArray("\x81\x60")},    // full-width tilde as Windows writes it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(To_Cp932(c.text), c.bytes) << c.text.toStdString();
    EXPECT_EQ(From_Cp932(c.bytes), c.text) << c.text.toStdString();
  }
}

TEST(Cp932, BadInputIsReplacedNotLost) {
  EXPECT_EQ(To_Cp932(QStringLiteral("a\U0001F600b")), QByteArray("a?b"));
  EXPECT_EQ(From_Cp932(QByteArray("a\x81")), QStringLiteral("a\uFFFD"));
}

TEST(Cp932, LinesSplitOnEveryLineEnd) {
  EXPECT_EQ(Split_Lines(QStringLiteral("a\r\nb\nc\rd\r\n")), (QStringList{"a", "b", "c", "d"}));
  EXPECT_EQ(Split_Lines(QStringLiteral("a\r\n\r\n")), (QStringList{"a", ""}));
  EXPECT_EQ(Join_Cp932_Lines({"1", "現"}), QByteArray("1\r\n\x8C\xBB\r\n"));
}

TEST(Cp932, DoubleByteCountAndBlankTrimming) {
  const struct { const char* utf8; int double_bytes; } counts[] = {
      {"ABC", 0}, {"現場1", 2}, {"ｱｲ", 0}, {"㎡", 1}, {"a\xF0\x9F\x98\x80", 0},  // an emoji is one "?"
  };
  for (const auto& c : counts) EXPECT_EQ(Count_Cp932_Double_Bytes(QString::fromUtf8(c.utf8)), c.double_bytes) << c.utf8;
  // Only spaces are blanks: a tab or a full-width space stays.
  EXPECT_EQ(Trim_Blanks(QStringLiteral("  A B  ")), QStringLiteral("A B"));
  EXPECT_EQ(Trim_Blanks(QStringLiteral("\tA\u3000")), QStringLiteral("\tA\u3000"));
  EXPECT_EQ(Trim_Blanks(QStringLiteral("   ")), QString());
}
