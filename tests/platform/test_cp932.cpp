#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iterator>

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
  const struct { const char16_t* text; const char16_t* trimmed; } trims[] = {
      {u"  A B  ", u"A B"}, {u"\tA\u3000", u"\tA\u3000"}, {u"   ", u""},
      {u" A", u"A"},        {u"A ", u"A"},                {u"A", u"A"},
  };
  for (const auto& t : trims)
    EXPECT_EQ(Trim_Blanks(QString::fromUtf16(t.text)), QString::fromUtf16(t.trimmed)) << QString::fromUtf16(t.text).toStdString();
}

// Characters code page 932 lacks become one "?" each, wherever they stand:
// alone, in runs, beside double-byte and one-byte characters, and after plain
// text longer than the pieces the conversion works in.
TEST(Cp932, UnmappableCharactersBecomeOneQuestionMarkEach) {
  const QString long_plain(5000, u'x');
  struct Case { QString text; QByteArray bytes; };
  const Case cases[] = {
      {QStringLiteral("한"), QByteArray("?")},
      {QStringLiteral("a한b"), QByteArray("a?b")},
      {QStringLiteral("한한한"), QByteArray("???")},
      {QStringLiteral("現한場"), QByteArray("\x8C\xBB?\x8F\xEA")},
      {QStringLiteral("㎡\U0001F600①"), QByteArray("\x87\x75?\x87\x40")},
      {QStringLiteral("髙€ｱ"), QByteArray("\xFB\xFC?\xB1")},
      {QStringLiteral("\U0001F600\U0001F600"), QByteArray("??")},
      {long_plain + QStringLiteral("한現"), long_plain.toLatin1() + QByteArray("?\x8C\xBB")},
      {QStringLiteral("한") + long_plain + QStringLiteral("한"), "?" + long_plain.toLatin1() + "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(To_Cp932(c.text), c.bytes) << c.text.left(20).toStdString();
}

// A long text of mixed characters converts as its characters do one by one,
// in both directions: no character is cut, doubled or lost where the
// conversion's pieces meet.
TEST(Cp932, LongMixedTextConvertsAsItsCharactersDo) {
  const QString pool[] = {QStringLiteral("A"),  QStringLiteral("現"), QStringLiteral("ｱ"),
                          QStringLiteral("한"), QStringLiteral("㎡"), QStringLiteral("\U0001F600"),
                          QStringLiteral("髙"), QStringLiteral("\r\n")};
  const QByteArray bad_bytes[] = {QByteArray("\x80"), QByteArray("\xA0"), QByteArray("\xFD"), QByteArray("\xFF")};
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  QString text;
  QByteArray expected_bytes;
  QByteArray cp932;
  QString expected_text;
  for (int i = 0; i < 6000; ++i) {
    // Runs of one kind, so that both long clean stretches and dense bad ones occur.
    const QString& piece = pool[next(std::size(pool))];
    const int run = 1 + int(next(i % 3 == 0 ? 300 : 4));
    const QByteArray piece_bytes = To_Cp932(piece);
    for (int k = 0; k < run; ++k) {
      text += piece;
      expected_bytes += piece_bytes;
    }
    if (next(2) == 0) {
      const QByteArray& bad = bad_bytes[next(std::size(bad_bytes))];
      cp932 += bad;
      expected_text += From_Cp932(bad);
    } else {
      cp932 += piece_bytes;
      expected_text += From_Cp932(piece_bytes);
    }
  }
  ASSERT_GT(text.size(), 100000);
  EXPECT_EQ(To_Cp932(text), expected_bytes);
  EXPECT_EQ(From_Cp932(cp932), expected_text);
}

// A megabyte of text code page 932 cannot hold converts in time linear in
// its length: under a tenth of a second on a busy machine, where converting
// each bad character with thousands of characters' work after it takes
// seconds (twenty when each is charged all that iconv holds at once). The
// bound is some ten times what it takes.
TEST(Cp932, UnmappableTextConvertsInLinearTime) {
  const QString text(350000, QChar(0xD55C));  // 한, three bytes in UTF-8
  const auto start = std::chrono::steady_clock::now();
  const QByteArray bytes = To_Cp932(text);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(bytes, QByteArray(text.size(), '?'));
  EXPECT_LT(seconds, 1.0);
}

// A fixed-width field of a record: the text cut to whole characters within
// the width (a double-byte character never split) and padded with blanks.
TEST(Cp932, FieldsAreCutToWholeCharactersAndPadded) {
  const struct {
    const char* text;
    int width;
    QByteArray field;
  } cases[] = {
      {"ab", 5, "ab   "},
      {"abcdef", 4, "abcd"},
      {"現場", 4, To_Cp932(QStringLiteral("現場"))},
      {"現場", 3, To_Cp932(QStringLiteral("現")) + " "},
      {"a現", 2, "a "},
      {"", 2, "  "},
      {"ab", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(To_Cp932_Field(QString::fromUtf8(c.text), c.width), c.field) << c.text << " " << c.width;
}
