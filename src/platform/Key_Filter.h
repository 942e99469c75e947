// The key filter of input fields: which typed characters a field takes.
// Character codes are those of the Japanese code page: 0 to 255 for a
// single-byte character (half-width katakana included), below 0 for a
// double-byte one. Digits and the control characters 1 to 31 (Backspace,
// Ctrl+C, Ctrl+V...) pass in every class; double-byte characters in none.
//
//   class 1: every other single-byte character
//   class 2: letters A-Z a-z, "-" and "."
//   class 3: "-" and "."   (most numeric fields)
//   class 4: "."
//   class 5: "-"
//   any other class: digits only
#pragma once

#include <QChar>
#include <QString>

namespace brolvex {

enum Key_Class : int { KeyAny = 1, KeyAlnum = 2, KeyNumber = 3, KeyDecimal = 4, KeySigned = 5, KeyDigits = 6 };

inline constexpr int KeyEnter = 13;

bool Is_Key_Allowed(int key_code, int key_class);
// Clears the key code (0 = swallowed) for Enter and for every key the class refuses.
void Filter_KeyPress(int key_class, int& key_code);

// The code-page code of one character, as the filter sees it: the byte of a
// single-byte character, a negative number for a double-byte character, and
// -1 for a character the code page lacks (refused like a double-byte one).
int Key_Code_Of(QChar c);
// The characters of `text` that the class lets through, in order.
QString Filter_Text(int key_class, const QString& text);

}  // namespace brolvex
