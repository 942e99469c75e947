// Text cleaning and measuring: trimming at NUL, byte counts in code page 932,
// file-name cleaning and UTF-8 bytes for the web exports.
#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <iterator>
#include <utility>

#include "core/Types.h"

namespace brolvex {

// Blanks off both ends, cut before the first NUL, blanks off again.
QString Trim_At_Nul(const QString& text);
QString Trim_Right_Len(const QString& text, int& length);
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
