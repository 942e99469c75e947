// The one-character checksum that closes record lines of the observation files
// and of serial transfers: (sum of the record's CP932 character codes mod 64,
// with the sign of the sum) + 32. A single-byte character counts its byte; a
// double-byte character its two-byte code as a signed 16-bit number. Writers
// put the character after the record text and a "," after it.
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

// The code of the check character: 32 to 95 for single-byte text, -31 to 95
// when double-byte characters make the sum negative.
int Calc_Check_Code(const QString& text);
// The check character of the text; an empty text when its code is below 0,
// which no character of the code page has.
QString Calc_Check_Char(const QString& text);
// The check character when every character is single-byte, else an empty text.
QString Calc_Check_Char_Ascii(const QString& text);
// True when the first CR LF line of the received text fails its check.
bool Is_Check_Char_Bad(const QString& received);

}  // namespace brolvex
