/*
 * Cleans, measures and converts text for names, drawings, instrument lines and exports.
 * Trim_At_Nul is the base of Trim_Right_Len, which Text_Pieces uses before it spaces characters by
 * Character_Advance. Widths follow the CP932 form of a character, while lengths and loops count
 * UTF-16 units.
 */
#include "core/Text.h"

#include <QStringList>

#include "platform/Cp932.h"

namespace brolvex {

QString Line_Numbers_Text(const std::vector<Long>& lines) {
  constexpr std::size_t Shown = 10;
  QStringList named;
  for (std::size_t i = 0; i < lines.size() && i < Shown; ++i) named << QString::number(lines[i]);
  QString text = named.join(QStringLiteral(", "));
  // Twelve lines give ten numbers and a rest of 2; exactly ten give no suffix.
  if (lines.size() > Shown) text += QStringLiteral(" ほか %1 行").arg(lines.size() - Shown);
  return text;
}

namespace {
bool Is_Control(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }
}  // namespace

bool Has_Control_Character(const QString& text) { return std::any_of(text.begin(), text.end(), Is_Control); }

QString Without_Control_Characters(QString text) {
  text.removeIf(Is_Control);
  return text;
}

QString Trim_At_Nul(const QString& text) {
  QString t = Trim_Blanks(text);
  const int nul = t.indexOf(QChar(0));
  // The second trim removes blanks that stood before the NUL and that the first could not reach.
  if (nul >= 0) t = Trim_Blanks(t.left(nul));
  return t;
}

// Despite the name, both ends are trimmed; `length` counts UTF-16 units, not bytes.
QString Trim_Right_Len(const QString& text, int& length) {
  const QString t = Trim_At_Nul(text);
  length = static_cast<int>(t.size());
  return t;
}

Double Character_Advance(QChar c) {
  const QByteArray b = To_Cp932(QString(c));
  if (b.isEmpty()) return 0.8;
  const unsigned char lead = static_cast<unsigned char>(b.at(0));
  // These ranges are the lead bytes of double-byte characters. Half-width katakana, 0xA1 to 0xDF,
  // lie between them and get 0.8.
  return (lead >= 0x81 && lead <= 0x9F) || lead >= 0xE0 ? 1.0 : 0.8;
}

std::vector<Text_Piece> Text_Pieces(Integer kind, Integer angle, const QString& text) {
  if (kind == 0) return {{text, 0, angle}};
  if (kind != 1 && kind != 2) return {};
  int length = 0;
  const QString t = Trim_Right_Len(text, length);
  std::vector<Text_Piece> pieces;
  Double along = 0;
  for (const QChar c : t) {
    // Each piece starts where the advances before it end: "Aあb" starts at 0, 0.8 and 1.8. The
    // turned angle is not wrapped, so 3000 becomes 3900.
    pieces.push_back({QString(c), along, kind == 1 ? Integer(angle + 900) : Integer(0)});
    along += Character_Advance(c);
  }
  return pieces;
}

int Count_Text_Bytes(const QString& text, Single& width) {
  const QString t = Trim_Blanks(text);
  const int n = static_cast<int>(t.size());
  const int d = Count_Cp932_Double_Bytes(t);
  // A double-byte character counts 1 and any other 0.5: "A測点" has n = 3 and d = 2, giving width
  // 2.5 and 5 bytes.
  width = static_cast<Single>(d + 0.5 * (n - d));
  return n + d;
}

QByteArray Byte_Sum_Hex(const QByteArray& bytes) {
  unsigned sum = 0;
  for (char ch : bytes) sum += static_cast<unsigned char>(ch);
  // Padding keeps two digits for small values: FF and 06 add up to 0x105, which gives "05".
  return QByteArray::number(sum & 0xFF, 16).toUpper().rightJustified(2, '0');
}

bool Cut_Line_Crlf_Or_Cr(QByteArray& buffer, QByteArray& line, bool with_end) {
  // A CR LF anywhere wins over an earlier lone CR, so "A\rB\r\n" comes out as the one line "A\rB".
  qsizetype end = buffer.indexOf("\r\n");
  qsizetype width = 2;
  if (end < 0) {
    end = buffer.indexOf('\r');
    width = 1;
  }
  if (end < 0) return false;
  line = buffer.left(with_end ? end + width : end);
  buffer.remove(0, end + width);
  return true;
}

void Sanitize_File_Name(QString& text) {
  // The dot is in the list, so "A.csv" becomes "A_csv"; an extension has to be added after this
  // call.
  static const QString Forbidden = QStringLiteral(",;.\\/:*?\"<>|+");
  text = Trim_Blanks(text);
  for (QChar& c : text) {
    if (Forbidden.contains(c)) c = QLatin1Char('_');
  }
}

Long Convert_To_Utf8(const QString& text, QByteArray& bytes) {
  if (text.isEmpty()) return 0;
  QByteArray out;
  // Three bytes per UTF-16 unit is the upper bound, as a surrogate pair takes four bytes for two
  // units.
  out.reserve(text.size() * 3);
  for (int i = 0; i < text.size(); ++i) {
    char32_t code = text[i].unicode();
    // A surrogate pair is one character beyond U+FFFF: one four-byte sequence.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      code = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 + (code >> 6));
      out += static_cast<char>(0x80 + (code & 0x3F));
    } else if (code < 0x10000) {
      // A lone surrogate half is written on its own, as three bytes.
      out += static_cast<char>(0xE0 + (code >> 12));
      out += static_cast<char>(0x80 + ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 + (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 + (code >> 18));
      out += static_cast<char>(0x80 + ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 + ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 + (code & 0x3F));
    }
  }
  bytes = out;
  return static_cast<Long>(bytes.size());
}

}  // namespace brolvex
