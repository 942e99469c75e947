#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

#include "core/Text.h"

namespace brolvex {
namespace {

const QChar Nul(0);

TEST(Text, TrimAtNul) {
  const struct {
    QString in, out;
  } cases[] = {
      {"  ABC  ", "ABC"},
      {QString("AB") + Nul + "CD", "AB"},
      {QString("   ") + Nul, ""},
      {QString("  A B ") + Nul + "x", "A B"},
      {"A B", "A B"},
      {"\tA\t", "\tA\t"},  // only the space is a blank
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Trim_At_Nul(c.in), c.out) << c.in.toStdString();
}

TEST(Text, TrimRightLenCountsCharacters) {
  int len = -1;
  EXPECT_EQ(Trim_Right_Len(QString::fromUtf8(" 測点A ") + Nul, len), QString::fromUtf8("測点A"));
  EXPECT_EQ(len, 3);
  EXPECT_EQ(Trim_Right_Len("   ", len), "");
  EXPECT_EQ(len, 0);
}

// Kind 0 is one piece; kinds 1 and 2 a piece a character, trimmed, each a
// short or a full advance on, turned a further 90° for kind 1 and upright for
// kind 2; any other kind nothing.
TEST(Text, TextPiecesByKind) {
  const QString text = QStringLiteral("A境 ");
  const auto zero = Text_Pieces(0, 300, text);
  ASSERT_EQ(zero.size(), 1u);
  EXPECT_EQ(zero[0].text, text);
  EXPECT_EQ(zero[0].escapement, 300);
  for (const Integer kind : {1, 2}) {
    SCOPED_TRACE(kind);
    const auto pieces = Text_Pieces(kind, 300, text);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].text, QStringLiteral("A"));
    EXPECT_EQ(pieces[1].text, QStringLiteral("境"));
    EXPECT_DOUBLE_EQ(pieces[1].along, 0.8);
    EXPECT_EQ(pieces[0].escapement, kind == 1 ? 1200 : 0);
  }
  for (const Integer kind : {-1, 3}) EXPECT_TRUE(Text_Pieces(kind, 300, text).empty()) << kind;
}

TEST(Text, CountTextBytesInCp932) {
  const struct {
    const char* utf8;
    int bytes;
    Single width;
  } cases[] = {
      {"ABC", 3, 1.5f},
      {"測点1", 5, 2.5f},
      {"  AB  ", 2, 1.0f},   // blanks around are not counted
      {"ｱ", 1, 0.5f},        // half-width katakana: one byte
      {"炎", 2, 1.0f},       // lead byte 0x89
      {"漾", 2, 1.0f},       // lead byte 0xE0
      {"檗", 2, 1.0f},       // lead byte 0x9F
      {"髜", 2, 1.0f},       // lead byte 0xFC (IBM extension)
      {"①㎡", 4, 2.0f},      // NEC extensions of the code page
      {"", 0, 0.0f},
  };
  for (const auto& c : cases) {
    Single w = -1;
    EXPECT_EQ(Count_Text_Bytes(QString::fromUtf8(c.utf8), w), c.bytes) << c.utf8;
    EXPECT_EQ(w, c.width) << c.utf8;
  }
}

// A reply ends at its first CR LF; only a buffer without one ends at a lone CR.
TEST(Text, CutLineAtCrLfElseAtALoneCr) {
  const struct {
    const char* buffer;
    bool with_end, cut;
    const char* line;
    const char* rest;
  } cases[] = {
      {"AB\r\nCD\r\n", false, true, "AB", "CD\r\n"},
      {"AB\r\nCD", true, true, "AB\r\n", "CD"},
      {"A\rB\r\n", false, true, "A\rB", ""},  // the CR LF comes first, even after a lone CR
      {"AB\rCD", true, true, "AB\r", "CD"},
      {"AB\rCD", false, true, "AB", "CD"},
      {"ABC", false, false, "", "ABC"},
  };
  for (const auto& c : cases) {
    QByteArray buffer(c.buffer), line;
    EXPECT_EQ(Cut_Line_Crlf_Or_Cr(buffer, line, c.with_end), c.cut) << c.buffer;
    EXPECT_EQ(line, QByteArray(c.line)) << c.buffer;
    EXPECT_EQ(buffer, QByteArray(c.rest)) << c.buffer;
  }
}

TEST(Text, ByteSumAsTwoHexDigits) {
  EXPECT_EQ(Byte_Sum_Hex("/Da 100.000,200.000,10.000,"), QByteArray("36"));
  EXPECT_EQ(Byte_Sum_Hex(QByteArray(300, '\xff')), QByteArray("D4"));  // only the low byte of the sum
}

TEST(Text, SanitizeFileName) {
  const struct {
    QString in, out;
  } cases[] = {
      {" a.b/c ", "a_b_c"},
      {"x+y?", "x_y_"},
      {",;.\\/:*?\"<>|+", "_____________"},
      {"  現場 1  ", "現場 1"},
  };
  for (auto c : cases) {
    Sanitize_File_Name(c.in);
    EXPECT_EQ(c.in, c.out);
  }
}

TEST(Text, ConvertToUtf8) {
  const struct {
    QString text;
    QByteArray bytes;
  } cases[] = {
      {"A", "\x41"},
      {QString(QChar(0x00E9)), "\xC3\xA9"},
      {QString(QChar(0x3042)), "\xE3\x81\x82"},
      {"Hello", "Hello"},
      {QString::fromUtf16(u"\U0001F600"), "\xF0\x9F\x98\x80"},  // a surrogate pair is one character
      {QString(QChar(0xD800)) + "A", "\xED\xA0\x80\x41"},     // a lone half stays three bytes
  };
  for (const auto& c : cases) {
    QByteArray out = "old";
    EXPECT_EQ(Convert_To_Utf8(c.text, out), c.bytes.size());
    EXPECT_EQ(out, c.bytes);
  }
  QByteArray kept = "kept";
  EXPECT_EQ(Convert_To_Utf8("", kept), 0);
  EXPECT_EQ(kept, "kept");
}

TEST(Text, SwapValues) {
  QString a = "a", b = "b";
  Swap_Values(a, b);
  EXPECT_EQ(a, "b");
  EXPECT_EQ(b, "a");
}

TEST(Text, SortNamesWithDataMovesTheRowsAlong) {
  // Character codes decide: capitals before small letters, half-width before
  // full-width; equal keys keep their order; only the first `count` take part.
  QStringList keys = {"b", "B", "a", QString::fromUtf8("Ａ"), "B", "0", "z"};
  std::vector<int> rows = {0, 1, 2, 3, 4, 5, 6};
  Sort_Names_With_Data(6, rows, keys);
  EXPECT_EQ(keys, (QStringList{"0", "B", "B", "a", "b", QString::fromUtf8("Ａ"), "z"}));
  EXPECT_EQ(rows, (std::vector<int>{5, 1, 4, 2, 0, 3, 6}));

  QStringList none, texts = {"x"};
  Sort_Names_With_Data(3, texts, none);   // a count past the arrays sorts what is there
  EXPECT_EQ(texts, QStringList{"x"});
}

}  // namespace
}  // namespace brolvex
