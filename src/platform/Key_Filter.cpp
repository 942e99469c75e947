/*
 * Turns a character into its code-page number and tests that number against the field's class;
 * typed keys and whole texts share the one test.
 */
#include "platform/Key_Filter.h"

#include "platform/Cp932.h"

namespace brolvex {

bool Is_Key_Allowed(int key_code, int key_class) {
  if (key_code < 0 || key_code > 255) return false;
  if ((key_code >= '0' && key_code <= '9') || (key_code >= 1 && key_code <= 31)) return true;
  const bool letter = (key_code >= 'A' && key_code <= 'Z') || (key_code >= 'a' && key_code <= 'z');
  switch (key_class) {
    case KeyAny: return true;
    case KeyAlnum: return letter || key_code == '-' || key_code == '.';
    case KeyNumber: return key_code == '-' || key_code == '.';
    case KeyDecimal: return key_code == '.';
    case KeySigned: return key_code == '-';
    default: return false;
  }
}

void Filter_KeyPress(int key_class, int& key_code) {
  // Enter is control code 13, which Is_Key_Allowed passes, so it has to be refused here
  // separately.
  if (key_code == KeyEnter || !Is_Key_Allowed(key_code, key_class)) key_code = 0;
}

int Key_Code_Of(QChar c) {
  if (c.unicode() < 0x80) return c.unicode();
  const QByteArray b = To_Cp932(QString(c));
  // A real '?' is ASCII and has returned above, so '?' here marks a character the code page lacks.
  if (b.size() == 1) return b[0] == '?' ? -1 : static_cast<unsigned char>(b[0]);
  // Lead bytes are 0x81 or higher, so the result is negative: 0x82A0 gives 33440 - 65536 = -32096.
  if (b.size() == 2)  // the 16-bit code read as a signed number
    return ((static_cast<unsigned char>(b[0]) << 8) | static_cast<unsigned char>(b[1])) - 0x10000;
  return -1;
}

QString Filter_Text(int key_class, const QString& text) {
  QString out;
  for (const QChar c : text)
    if (Is_Key_Allowed(Key_Code_Of(c), key_class)) out += c;
  return out;
}

}  // namespace brolvex
