#include "core/SiteFilesFormat.h"

#include <cmath>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "platform/Cp932.h"
#include "platform/Messages.h"

namespace brolvex {
namespace {

// Writes x with `digits` significant digits in the general form; x is finite
// and not zero. The C++ general form is that form, independent of the C
// locale: scientific exactly when the rounded exponent is below -4 or not
// below `digits`, trailing zeros dropped, an exponent of at least two digits
// with its sign; only the letter is written in capitals here.
int Write_General(char* out, double x, int digits) {
  const auto r = std::to_chars(out, out + 40, x, std::chars_format::general, digits);
  const int n = int(r.ptr - out);
  for (int i = 0; i < n; ++i)
    if (out[i] == 'e') out[i] = 'E';
  return n;
}

int Write_Number(char* out, double x, int digits) {
  if (x == 0) {
    out[0] = '0';
    return 1;
  }
  if (!std::isfinite(x)) {
    // Not a value the program computes; written so that a reader gets 0.
    out[0] = '0';
    return 1;
  }
  return Write_General(out, x, digits);
}

QString Line_Form(const QString& general, bool negative) {
  return negative ? general + QLatin1Char(' ') : QLatin1Char(' ') + general + QLatin1Char(' ');
}

bool Is_Breaking(QChar c, bool commas) { return c == u'\r' || c == u'\n' || (commas && c == u','); }

QString Replace_Chars(const QString& text, bool commas) {
  if (std::none_of(text.begin(), text.end(), [commas](QChar c) { return Is_Breaking(c, commas); })) return text;
  QString out = text;
  for (QChar& c : out)
    if (Is_Breaking(c, commas)) c = u'_';
  return out;
}

}  // namespace

int Write_Stored_Double(char* out, Double x) { return Write_Number(out, x, 15); }

QString Format_Stored_Double(Double x) {
  char buf[40];
  return QString::fromLatin1(buf, Write_Number(buf, x, 15));
}

QString Format_Stored_Single(Single x) {
  char buf[40];
  return QString::fromLatin1(buf, Write_Number(buf, static_cast<double>(x), 7));
}

QString Format_Value_Line(Double x) { return Line_Form(Format_Stored_Double(x), x < 0); }
QString Format_Value_Line_Single(Single x) { return Line_Form(Format_Stored_Single(x), x < 0); }
QString Format_Value_Line_Whole(Long x) { return Line_Form(QString::number(x), x < 0); }

QString Clean_Field_Text(const QString& text) { return Replace_Chars(text, true); }
QString Clean_Line_Text(const QString& text) { return Replace_Chars(text, false); }

bool Is_Record_Text_Safe(const QString& text) {
  for (const QChar c : text)
    if (c == u',' || c.unicode() < 32 || c.unicode() == 127) return false;
  return true;
}

bool Check_Record_Text(const QString& text) {
  if (Is_Record_Text_Safe(text)) return true;
  Show_Message(Unsafe_Record_Text_Message);
  return false;
}

bool Is_Plain_File_Name(const QString& name) {
  // An empty name or "." would name the folder itself, not a file in it.
  if (name.trimmed().isEmpty() || name.trimmed() == QStringLiteral(".")) return false;
  if (name.contains(u'/') || name.contains(u'\\')) return false;
  return !name.contains(QStringLiteral(".."));
}

QByteArray Encode_Field(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x80) return To_Cp932(text);
  return text.toLatin1();
}

QString Decode_Field(const char* bytes, qsizetype size) {
  // An empty field (most memos) shares one static text instead of allocating.
  if (size == 0) return QStringLiteral("");
  for (qsizetype i = 0; i < size; ++i)
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return From_Cp932(QByteArray(bytes, size));
  return QString::fromLatin1(bytes, size);
}

}  // namespace brolvex
