#include "core/CheckChar.h"

#include "platform/Cp932.h"

namespace brolvex {
namespace {

struct Code_Sum {
  Long sum = 0;
  bool double_byte = false;  // whether any character took two bytes
};

Code_Sum Sum_Codes(const QString& text) {
  const QByteArray bytes = To_Cp932(text);
  Code_Sum s;
  for (int i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (Is_Cp932_Lead_Byte(b) && i + 1 < bytes.size()) {
      const unsigned char trail = static_cast<unsigned char>(bytes[++i]);
      s.sum += b * 256 + trail - 65536;  // the two-byte code as a signed 16-bit number
      s.double_byte = true;
    } else {
      s.sum += b;
    }
  }
  return s;
}

}  // namespace

int Calc_Check_Code(const QString& text) {
  // C++ % keeps the sign of the dividend, as the check requires.
  return Sum_Codes(text).sum % 64 + 32;
}

QString Calc_Check_Char(const QString& text) {
  const int code = Calc_Check_Code(text);
  if (code < 0) return QString();
  return QString(QChar(static_cast<char16_t>(code)));
}

QString Calc_Check_Char_Ascii(const QString& text) {
  const Code_Sum s = Sum_Codes(text);
  if (s.double_byte) return QString();
  return QString(QChar(static_cast<char16_t>(s.sum % 64 + 32)));
}

bool Is_Check_Char_Bad(const QString& received) {
  const int cr = received.indexOf(QStringLiteral("\r\n"));
  // The line is the record, its check character and ",": at least two characters.
  if (cr < 2) return true;
  const QString record = received.left(cr - 2);
  return QString(received[cr - 2]) != Calc_Check_Char(record);
}

}  // namespace brolvex
