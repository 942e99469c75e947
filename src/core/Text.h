// Text cleaning and measuring: trimming at NUL, byte counts in code page 932,
// file-name cleaning and UTF-8 bytes for the web exports.
#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "core/Types.h"

namespace brolvex {

// Blanks off both ends, cut before the first NUL, blanks off again.
QString Trim_At_Nul(const QString& text);
QString Trim_Right_Len(const QString& text, int& length);
// Whether the text holds a control character (below the blank, or DEL):
// no line of the program's text records does, so a line with one is damaged.
bool Has_Control_Character(const QString& text);
// The text with its control characters left out, to name it in a message.
QString Without_Control_Characters(QString text);
// Line numbers as a message names the lines of a file it left out: the
// first ten joined by ", ", then " ほか <n> 行" for the rest.
QString Line_Numbers_Text(const std::vector<Long>& lines);
// The advance of a character set one by one, in pitches: 1.0 for a
// double-byte character of code page 932, 0.8 for any other.
Double Character_Advance(QChar c);
// One piece of a text as the print and the plan set it: the
// piece, how far along the text's angle it starts (in pitches from the
// text's reference point) and its own escapement (tenths of a degree,
// counter-clockwise).
struct Text_Piece {
  QString text;
  Double along;
  Integer escapement;
};
// The pieces of a text at `angle` (tenths of a degree) by its kind: 0 the
// whole text at the angle; 1 character by character along the angle, each
// turned a further 90° (vertical writing); 2 upright characters along the
// angle; none for another kind. Kinds 1 and 2 are cut at the first NUL and
// trimmed first.
std::vector<Text_Piece> Text_Pieces(Integer kind, Integer angle, const QString& text);
// CP932 byte count of the trimmed text; width in full-width units.
int Count_Text_Bytes(const QString& text, Single& width);
inline int Count_Text_Bytes(const QString& text) { Single w; return Count_Text_Bytes(text, w); }
// The check sum of a line as two upper-case hex digits: the low byte of the
// sum of its byte codes ("\x05\x05" gives "0A").
QByteArray Byte_Sum_Hex(const QByteArray& bytes);
// Cuts the first line off the front of `buffer`: through its first CR LF,
// else through its first lone CR. `line` gets it with its line end or
// without. False, and nothing cut, when the buffer holds no CR.
bool Cut_Line_Crlf_Or_Cr(QByteArray& buffer, QByteArray& line, bool with_end);
// In place: trims, then each of , ; . \ / : * ? " < > | + becomes "_".
void Sanitize_File_Name(QString& text);
// UTF-8 bytes of the text; returns the count. An empty text leaves `bytes` as
// it was. A surrogate pair is one four-byte character; a lone half is three bytes.
Long Convert_To_Utf8(const QString& text, QByteArray& bytes);

template <typename T>
void Swap_Values(T& a, T& b) { std::swap(a, b); }

// Sorts the first `count` keys into ascending order of their character codes
// by exchanging neighbours until a pass makes no exchange, moving the entry
// of `rows` at the same index along with each key. Equal keys keep their order.
template <typename Rows, typename Keys>
void Sort_Names_With_Data(int count, Rows& rows, Keys& keys) {
  const int n = std::min({count, int(std::size(rows)), int(std::size(keys))});
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 1; i < n; ++i) {
      if (keys[i] < keys[i - 1]) {
        Swap_Values(keys[i - 1], keys[i]);
        Swap_Values(rows[i - 1], rows[i]);
        swapped = true;
      }
    }
  }
}

// Sorts the first `count` names into ascending order of their character
// codes; equal names keep their order.
template <typename Keys>
void Sort_Names(int count, Keys& keys) {
  const int n = std::min(count, int(std::size(keys)));
  std::stable_sort(std::begin(keys), std::begin(keys) + std::max(n, 0));
}

}  // namespace brolvex
