#include "core/Numbers.h"

#include <QRegularExpression>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/Settings.h"
#include "core/Sound.h"
#include "core/Text.h"

namespace brolvex {

// The rounding is made on the exact decimal expansion of x, not on x times
// 10^n, whose own rounding can land on a half the value does not have
// (6.842474999999999 is below 6.842475 and keeps 6.84247).
Double Round_Half_Even(Double x, int n) {
  if (!std::isfinite(x)) return x;
  char buf[400];   // the largest double has 309 digits before the point
  const auto written = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, n);
  if (written.ec != std::errc()) return x;
  Double r = x;
  std::from_chars(buf, written.ptr, r, std::chars_format::fixed);
  return r;
}

namespace {

// The largest Double written with 15 significant digits, as stored files hold
// it ("1.79769313486232E+308"): a hair above the largest Double itself.
constexpr char MaxDoubleDigits[] = "179769313486232";
constexpr int MaxDoubleExponent = 308;

// Reads a decimal number: optional sign, digits with an optional point, an
// optional exponent. Nothing for text that is no number or does not fit a
// Double. The text is read the same under every locale: the point is always
// the decimal point.
std::optional<Double> Read_Decimal(const QString& text) {
  const QByteArray a = text.toLatin1();
  const char* p = a.constData();
  int i = 0;
  const int n = a.size();
  bool negative = false;
  if (i < n && (p[i] == '+' || p[i] == '-')) negative = p[i++] == '-';
  const int number_start = negative ? 0 : i;  // from_chars takes a "-" but no "+"
  // The significant digits and the power of ten of the first of them, for
  // telling an overflow from an underflow.
  std::string significant;
  int magnitude = -1;
  int digits = 0;
  while (i < n && p[i] >= '0' && p[i] <= '9') {
    if (!significant.empty() || p[i] != '0') significant += p[i];
    ++i;
    ++digits;
  }
  magnitude = static_cast<int>(significant.size()) - 1;
  if (i < n && p[i] == '.') {
    ++i;
    while (i < n && p[i] >= '0' && p[i] <= '9') {
      if (significant.empty() && p[i] == '0') --magnitude;
      else significant += p[i];
      ++i;
      ++digits;
    }
  }
  if (digits == 0) return std::nullopt;
  long exponent = 0;
  if (i < n && (p[i] == 'e' || p[i] == 'E')) {
    ++i;
    bool exp_negative = false;
    if (i < n && (p[i] == '+' || p[i] == '-')) exp_negative = p[i++] == '-';
    int exp_digits = 0;
    while (i < n && p[i] >= '0' && p[i] <= '9') {
      if (exponent < 100000) exponent = exponent * 10 + (p[i] - '0');
      ++i;
      ++exp_digits;
    }
    if (exp_digits == 0) return std::nullopt;
    if (exp_negative) exponent = -exponent;
  }
  if (i != n) return std::nullopt;
  // toLatin1 turns characters outside Latin-1 into "?", which fails above.
  Double v = 0;
  const auto r = std::from_chars(p + number_start, p + n, v);
  if (r.ec == std::errc() && r.ptr == p + n) return v;
  if (r.ec != std::errc::result_out_of_range || significant.empty()) return std::nullopt;
  if (magnitude + exponent < 0) return negative ? -0.0 : 0.0;  // below the smallest Double
  while (!significant.empty() && significant.back() == '0') significant.pop_back();
  // The largest Double as stored with 15 digits reads as itself.
  if (magnitude + exponent == MaxDoubleExponent && significant <= MaxDoubleDigits)
    return negative ? -DBL_MAX : DBL_MAX;
  return std::nullopt;
}

// The common first step of every reader: trimmed at NUL; empty text reads 0.
std::optional<Double> Read_Text(const QString& text) {
  const QString t = Trim_At_Nul(text);
  if (t.isEmpty()) return 0.0;
  return Read_Decimal(t);
}

// Degrees, minutes and seconds of a ddd.mmss text: the digits before the
// point, the two after it and the next two.
struct Dms_Text {
  QString degrees, minutes, seconds, fraction;
};

Dms_Text Split_Dms_Text(const QString& t) {
  Dms_Text d;
  const int point = t.indexOf(QLatin1Char('.'));
  if (point < 0) {
    d.degrees = t;
    return d;
  }
  d.degrees = t.left(point);
  d.minutes = t.mid(point + 1, 2);
  d.seconds = t.mid(point + 3, 2);
  d.fraction = t.mid(point + 5);
  return d;
}

// Degrees written with the pattern "##0", the sign kept for values above -1°.
QString Degree_Text(int degrees, bool negative) {
  QString s = QString::number(std::abs(degrees));
  if (negative) s.prepend(QLatin1Char('-'));
  return s;
}

QString Two_Digits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

}  // namespace

Double Round_Decimals(Double x, int n) {
  // Built by repeated multiplication, as the stored files were written.
  Double f = 1, g = 1;
  for (int i = 0; i < n; ++i) {
    f *= 10;
    g *= 0.1;
  }
  Double y = x * f;
  // The 1e-8 bias rounds a value stored a hair below a half (2.675) like its text.
  if (x >= 0) {
    y += 0.5;
    y += 1e-8;
  } else {
    y -= 0.5;
    y -= 1e-8;
  }
  return std::trunc(y) * g;
}

namespace {

// Room for the longest general text: a sign, "0.", 323 zeros and 15 digits.
constexpr int GeneralTextRoom = 400;

// The general text of x (below), written into out; returns its length. The
// lists of a whole site format a number per cell, so this builds the text
// in place rather than from string pieces.
int General_Number_Chars(Double x, char* out) {
  if (!std::isfinite(x) || x == 0) {
    out[0] = '0';
    return 1;
  }
  char buf[64];
  // 15 significant digits; to_chars writes the same text under every locale.
  const char* const end = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14).ptr;
  const char* p = buf;
  const bool negative = *p == '-';
  if (negative) ++p;
  char digits[32];
  int count = 0;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') digits[count++] = *p;
  int exponent = 0;
  if (p < end) {
    ++p;
    const bool down = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    std::from_chars(p, end, exponent);
    if (down) exponent = -exponent;
  }
  while (count > 1 && digits[count - 1] == '0') --count;
  int len = 0;
  if (negative) out[len++] = '-';
  if (exponent >= 0) {
    if (count <= exponent + 1) {
      for (int i = 0; i < count; ++i) out[len++] = digits[i];
      for (int i = count; i < exponent + 1; ++i) out[len++] = '0';
    } else {
      for (int i = 0; i <= exponent; ++i) out[len++] = digits[i];
      out[len++] = '.';
      for (int i = exponent + 1; i < count; ++i) out[len++] = digits[i];
    }
  } else {
    out[len++] = '0';
    out[len++] = '.';
    for (int i = 0; i < -exponent - 1; ++i) out[len++] = '0';
    for (int i = 0; i < count; ++i) out[len++] = digits[i];
  }
  return len;
}

// Pads the general text with twelve zeros and keeps n decimals (none for n <= 0).
QString Cut_Decimals(const char* general, int len, int n) {
  char t[GeneralTextRoom + 16];
  std::copy(general, general + len, t);
  int point = int(std::find(t, t + len, '.') - t);
  if (point == len) t[len++] = '.';
  for (int i = 0; i < 12; ++i) t[len++] = '0';
  len = n <= 0 ? point : std::min(len, point + 1 + n);
  if (len > 0 && t[0] == '.') return QLatin1Char('0') + QString::fromLatin1(t, len);
  return QString::fromLatin1(t, len);
}

QString Cut_General_Text(Double x, int n) {
  char general[GeneralTextRoom];
  return Cut_Decimals(general, General_Number_Chars(x, general), n);
}

}  // namespace

QString General_Number_Text(Double x) {
  char out[GeneralTextRoom];
  return QString::fromLatin1(out, General_Number_Chars(x, out));
}

QString Format_Decimals(Double x, int n) {
  return Cut_General_Text(n >= 5 ? Round_Half_Even(x, n) : Round_Decimals(x, n), n);
}

QString Format_Decimals_Trunc(Double x, int n) { return Cut_General_Text(x, n); }

Double Parse_Double(const QString& text) { return Read_Text(text).value_or(0.0); }

Double Leading_Number(const QString& text) {
  static const QRegularExpression Lead(QStringLiteral("^\\s*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?"));
  const QRegularExpressionMatch m = Lead.match(text);
  return m.hasMatch() ? Parse_Double(m.captured(0).trimmed()) : 0;
}

Integer Parse_Integer(const QString& text) {
  const auto v = Read_Text(text);
  if (!v) return 0;
  const Double r = std::nearbyint(*v);
  if (r < -32768 || r > 32767) return 0;
  return static_cast<Integer>(r);
}

std::optional<Double> Parse_Double_Strict(const QString& text) { return Read_Text(text); }

bool Is_Usable_Coordinate(Double v) { return std::isfinite(v) && std::fabs(v) <= MaxCoordinate; }

std::optional<Double> Read_Typed_Coordinate(const QString& text, const QString& what, QString& why) {
  const QString t = text.trimmed();
  const auto v = t.isEmpty() ? std::nullopt : Read_Text(t);
  if (!v) {
    why = what + QStringLiteral("を数値で入力してください。");
    return std::nullopt;
  }
  if (!Is_Usable_Coordinate(*v)) {
    why = what + QStringLiteral("が大きすぎます。±%1 m までです。").arg(QString::number(MaxCoordinate, 'f', 0));
    return std::nullopt;
  }
  return v;
}

std::optional<Double> Parse_Coordinate(const QString& text) {
  const auto v = Read_Text(text);
  if (!v || !Is_Usable_Coordinate(*v)) return std::nullopt;
  return v;
}

std::optional<Single> Parse_Single(const QString& text) {
  const auto v = Read_Text(text);
  if (!v || std::fabs(*v) > FLT_MAX) return std::nullopt;
  return static_cast<Single>(*v);
}

std::optional<Long> Parse_Long(const QString& text) {
  const auto v = Read_Text(text);
  if (!v) return std::nullopt;
  const Double r = std::nearbyint(*v);
  if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
  return static_cast<Long>(r);
}

std::optional<Byte> Parse_Byte(const QString& text) {
  const auto v = Read_Text(text);
  if (!v) return std::nullopt;
  const Double r = std::nearbyint(*v);
  if (r < 0 || r > 255) return std::nullopt;
  return static_cast<Byte>(r);
}

Double Normalize_Angle(Double angle) {
  // Once each way, no loop.
  if (angle >= TwoPi) angle -= TwoPi;
  if (angle < 0) angle += TwoPi;
  return angle;
}

Double Convert_Dms_To_Rad(Double dms) {
  const bool negative = dms < 0;
  // Nine decimals: minutes, seconds and five decimals of the second.
  const Dms_Text d = Split_Dms_Text(Format_Decimals(std::fabs(dms), 9));
  const Double degrees = Parse_Integer(d.degrees);
  const Double minutes = Parse_Integer(d.minutes);
  const Double seconds = Parse_Integer(d.seconds);
  Double fraction = Parse_Double(d.fraction);
  for (int i = 0; i < d.fraction.size(); ++i) fraction /= 10;
  Double rad = (minutes / 60 + degrees + (fraction + seconds) / 3600) / 180 * Pi;
  return negative ? -rad : rad;
}

Double Convert_To_Dms(int unit_flag, Double angle) {
  const Double sign = angle < 0 ? -1 : 1;
  const Double v = std::fabs(angle);
  const Double d = unit_flag == 1 ? v * 180 / Pi : v;
  // Whole parts taken from ten-decimal text, so 10.99999999999 is 11 degrees.
  int deg = Parse_Integer(Split_Dms_Text(Format_Decimals(d, 10)).degrees);
  // An angle a hair below 360° rounds to 360 here: that is 0, as a carry gives.
  if (deg == 360 && d < 360) return 0;
  Double m = (d - deg) * 60;
  if (m < 0) m = 0;
  int min = Parse_Integer(Split_Dms_Text(Format_Decimals(m, 10)).degrees);
  Double s = (m - min) * 60;
  if (s < 0) s = 0;
  // Seconds that reach 60 at six decimals carry. The rounding multiplies by
  // 0.1^6, so a rounded 60 is a hair above 60, never exactly 60.
  if (Round_Decimals(s, 6) >= 60) {
    ++min;
    s = 0;
    if (min == 60) {
      ++deg;
      min = 0;
    }
    if (deg == 360) deg = 0;
  }
  return sign * (min * 0.01 + deg + s * 0.0001);
}

Double Round_Angle_Unit(Double angle, Double least_count_seconds) {
  const Double degrees = angle / Pi * 180;
  Double r = Round_Decimals(degrees * 3600 / least_count_seconds, 0) * least_count_seconds / 3600;
  if (r == 360) r = 0;
  return r;
}

void Round_Angle_Setting(Double& angle) {
  static constexpr Double Units[] = {1, 5, 10, 20};  // seconds, by StakeAngleUnit
  if (StakeAngleUnit > 3) return;
  angle = Round_Angle_Unit(angle, Units[StakeAngleUnit]);
}

QString Format_Angle_Dms(Double dms, int n) {
  const Dms_Text t = Split_Dms_Text(Format_Decimals(dms, 11));
  const bool negative = t.degrees.startsWith(QLatin1Char('-'));
  int deg = std::abs(Parse_Integer(t.degrees));
  int min = Parse_Integer(t.minutes);
  int sec = Parse_Integer(t.seconds);
  // Seconds of 60 carry into the minutes, 60 minutes into the degrees, 360° is 0.
  auto carry = [&] {
    if (sec >= 60) {
      sec -= 60;
      ++min;
    }
    if (min >= 60) {
      min -= 60;
      ++deg;
    }
    if (deg >= 360) deg -= 360;
  };
  if (n >= 1) {
    const Double f = Parse_Double(t.fraction);  // seven digits: 0 to 9999999
    Double scale = 1, full = 1;
    for (int i = 0; i < 7 - n; ++i) scale *= 10;
    for (int i = 0; i < n; ++i) full *= 10;
    Double r = Round_Decimals(f / scale, 0);
    if (r == full) {
      r = 0;
      ++sec;
      carry();
    }
    return Degree_Text(deg, negative) + QChar(0x00B0) + Two_Digits(min) + QChar(0x2032) +
           Two_Digits(sec) + QLatin1Char('.') +
           QStringLiteral("%1").arg(static_cast<qlonglong>(r), n, 10, QLatin1Char('0'));
  }
  const Double f = Parse_Double(t.fraction) / 1e7;
  sec = static_cast<int>(Round_Decimals(sec + f, 0));
  carry();
  return Degree_Text(deg, negative) + QChar(0x00B0) + Two_Digits(min) + QChar(0x2032) +
         Two_Digits(sec) + QChar(0x2033);
}

bool Is_Dms_Invalid(Double dms) {
  const Dms_Text t = Split_Dms_Text(Format_Decimals(dms, 4));
  const bool invalid = Parse_Double(t.degrees) >= 360 || Parse_Double(t.minutes) >= 60 ||
                       Parse_Double(t.seconds) >= 60;
  if (invalid) PlayBeep(VoiceGuideOn == 1 ? 13 : 2);
  return invalid;
}

QString Format_Dms_Fixed(Double dms) {
  const QString t = QStringLiteral("000") + Format_Decimals(Round_Decimals(dms, 4), 4);
  const int point = t.indexOf(QLatin1Char('.'));
  return t.mid(point - 3, 8);
}

QString Format_Dms_Dashed(const QString& text) {
  const QString f = Format_Decimals(Leading_Number(text), 4).rightJustified(8, QLatin1Char(' '), true);
  return f.left(3) + QLatin1Char('-') + f.mid(4, 2) + QLatin1Char('-') + f.mid(6, 2);
}

}  // namespace brolvex
