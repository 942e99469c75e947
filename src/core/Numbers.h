// Rounding, fixed-decimal text, the tolerant and strict text readers, and the
// angle conversions between radians, decimal degrees, ddd.mmss and d-m-s text.
// These decide every number the program writes, so they follow the stored
// files' rules digit for digit (half away from zero with a 1e-8 bias; ties to
// even from 5 decimals; 15 significant digits, then zeros).
#pragma once

#include <QString>
#include <optional>

#include "core/Types.h"

namespace brolvex {

Double Round_Decimals(Double x, int n);
// Rounds to n decimals with ties to the even digit (the formatter's rule from
// five decimals on).
Double Round_Half_Even(Double x, int n);
QString Format_Decimals(Double x, int n);
QString Format_Decimals_Trunc(Double x, int n);
// The general text of a number: at most 15 significant digits, no trailing
// zeros, no exponent, "0" before the point below 1.
QString General_Number_Text(Double x);

// Tolerant readers: bad or empty text gives 0.
Double Parse_Double(const QString& text);
// The number at the start of a text, as a typed field is read ("12.5m" gives
// 12.5, " -3e2x" gives -300): blanks, a sign, ASCII digits with one point and
// an exponent; 0 when the text starts with no number.
Double Leading_Number(const QString& text);
Integer Parse_Integer(const QString& text);
// Strict readers: empty text gives 0, bad text or overflow gives nothing.
std::optional<Double> Parse_Double_Strict(const QString& text);
std::optional<Single> Parse_Single(const QString& text);
std::optional<Long> Parse_Long(const QString& text);
std::optional<Byte> Parse_Byte(const QString& text);

// A coordinate or height taken from a file from outside: a finite number no
// farther than MaxCoordinate from the origin. Ten thousand kilometres lie
// far beyond any plane zone or local grid; a larger value (or an infinite
// one) is a damaged record, not a point.
inline constexpr Double MaxCoordinate = 1e7;
bool Is_Usable_Coordinate(Double v);
// The strict reader of such a field: empty text gives 0; text that is no
// number, or a number Is_Usable_Coordinate refuses, gives nothing.
std::optional<Double> Parse_Coordinate(const QString& text);
// A coordinate typed by the user into the field called `what` ("Ｘ座標"):
// its value, or nothing with `why` set to the words that refuse it: an
// empty field, text that is no number, or a number Is_Usable_Coordinate
// refuses (the same limit as for a file).
std::optional<Double> Read_Typed_Coordinate(const QString& text, const QString& what, QString& why);

Double Normalize_Angle(Double angle);
Double Convert_Dms_To_Rad(Double dms);
// unit_flag 1: angle in radians; anything else: decimal degrees. Gives ddd.mmss.
Double Convert_To_Dms(int unit_flag, Double angle);
Double Round_Angle_Unit(Double angle, Double least_count_seconds);
// In: radians; out: decimal degrees rounded to StakeAngleUnit's least count.
void Round_Angle_Setting(Double& angle);
QString Format_Angle_Dms(Double dms, int n);
bool Is_Dms_Invalid(Double dms);
// A ddd.mmss number as 8 characters "ddd.mmss": degrees zero-padded to three
// digits (a minus sign standing inside them), the point and four digits.
QString Format_Dms_Fixed(Double dms);
// The ddd.mmss number at the start of `text` as 9 characters "ddd-mm-ss",
// degrees right-aligned ("  0-00-00" for 0).
QString Format_Dms_Dashed(const QString& text);

}  // namespace brolvex
