// Station texts and continuous distances, both ways, through the chainage
// breaks. A whole station is the station prefix and its number (NO.3, NO.-2),
// a plus station the number, "+" or "-" and the metres beyond it with 2, 3 or
// 4 decimals by ChainageDecimals (3+5.50, -1-5); an all-zero decimal tail is
// dropped (3+5). A break at a continuous position restarts the numbering at
// its chainage: beyond it (strictly) the break's shift is subtracted; the
// breaks are taken in table order and the last one below a distance wins.
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

// What an unreadable chainage text gives.
inline constexpr Double NoChainage = -99999;

// The distance of a station text (the prefix optional; a leading "-" negates
// the station part, the metres keep their own sign); NoChainage when it
// cannot be read. The prefix is recognised without regard to letter case.
Double Parse_Chainage_Text(const QString& text);
// The station text of a distance; the distance is left rounded to 6 decimals.
QString Format_Chainage_Text(Double& distance);
// The station text of a continuous distance after the breaks.
QString Format_Break_Chainage(Double distance);
// A chainage value as the continuous distance after the breaks.
Double Calc_Break_Distance(Double value);
// Calc_Break_Distance(Parse_Chainage_Text(text)); NoChainage stays NoChainage.
Double Parse_Break_Chainage(const QString& text);
// A chainage box's text: a route point's name gives its chainage, a station
// text its distance after the breaks, a number itself; the name of a point
// that is not a route point (and is no station text) gives NoChainage.
Double Get_Chainage_From_Text(const QString& text);

}  // namespace brolvex
