/*
 * Turns typed station texts into continuous distances and distances back into texts. Reading
 * passes from Get_Chainage_From_Text through Parse_Break_Chainage to the plain parser, and the
 * break shift is added last. Writing subtracts the shift first and then formats. Both ways depend
 * on the global pitch, prefix and break table, so a text is only meaningful under the settings it
 * was written with.
 */
#include "route/Chainage_Text.h"

#include <cmath>

#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/State.h"

namespace brolvex {
namespace {

// The station and metres parts after an optional prefix: stations x pitch +
// metres, or for a bare number stations x pitch. `bare_zero_fails`: a bare
// number of 0 cannot be read (free form).
Double Parse_Station_Part(QString text, bool bare_zero_fails) {
  Double sign = 1;
  if (text.startsWith(u'-')) {
    sign = -1;
    text.remove(0, 1);
  }
  // The metres keep their own sign because the cut is made before it. With a pitch of 20, "3+5.5"
  // gives 60 + 5.5 = 65.5 and "-1-5" gives -20 - 5 = -25.
  qsizetype pos = text.indexOf(u'+');
  if (pos < 0) pos = text.indexOf(u'-');
  if (pos < 0) {
    const Double v = Parse_Double(text);
    if (bare_zero_fails && v == 0) return NoChainage;
    return sign * v * StationPitch;
  }
  const Double n = Parse_Double(text.left(pos));
  const Double d = Parse_Double(text.mid(pos));
  return sign * n * StationPitch + d;
}

}  // namespace

Double Parse_Chainage_Text(const QString& text) {
  const QString prefix = StationPrefix.trimmed();
  if (text.startsWith(prefix, Qt::CaseInsensitive)) return Parse_Station_Part(text.mid(prefix.size()), false);
  return Parse_Station_Part(text, true);
}

QString Format_Chainage_Text(Double& distance) {
  distance = Round_Decimals(distance, 6);
  const Double pitch = Round_Decimals(StationPitch, 6);
  const int decimals = ChainageDecimals + 2;
  QString text;
  if (distance == 0 || pitch == 0) {
    text = StationPrefix + u'0';
  } else {
    // The station count stays a double: a chainage read from a damaged file
    // may lie far beyond any integer type.
    Double n = std::trunc(distance / pitch);
    if (n == 0) n = 0;   // no "-0" stations
    // Below zero the metres count away from the origin: with a pitch of 20, -25 gives n = -1 and r
    // = 5, written "-1-5".
    Double r = distance > 0 ? distance - n * pitch : std::fabs(distance) - std::fabs(n) * pitch;
    r = Round_Decimals(r, decimals);
    // Rounding can fill up a whole pitch. With a pitch of 20 and 2 decimals, 59.999 gives n = 2
    // and r = 20.00, which becomes station 3 with no metres.
    if (std::fabs(std::fabs(r) - pitch) < 0.00001) {
      r = 0;
      n += distance > 0 ? 1 : -1;
    }
    const QString stations = QString::number(n, 'f', 0);
    if (r == 0) text = StationPrefix + stations;
    else text = stations + (distance > 0 ? u'+' : u'-') + Format_Decimals(r, decimals).trimmed();
  }
  if (ChainageDecimals >= 0 && ChainageDecimals <= 2) {
    const QString tail = u'.' + QString(decimals, u'0');
    if (text.endsWith(tail)) text.truncate(text.indexOf(tail));
  }
  return text;
}

QString Format_Break_Chainage(Double distance) {
  const Double d = Round_Decimals(distance, 4);
  Double c = d;
  // Each shift is taken from d, not from c, so shifts do not add up. With breaks at 100 (shift 10)
  // and 200 (shift 30), 250 gives 220.
  for (int i = 1; i <= BreakCount; ++i)
    if (d > Round_Decimals(BreakPosition[std::size_t(i)], 4)) c = d - BreakShift[std::size_t(i)];
  return Format_Chainage_Text(c);
}

Double Calc_Break_Distance(Double value) {
  // Without breaks the value comes back unrounded; otherwise it is rounded to 4 decimals even if
  // no break applies.
  if (BreakCount == 0) return value;
  const Double v = Round_Decimals(value, 4);
  Double result = v;
  for (int i = 1; i <= BreakCount; ++i)
    if (v > Round_Decimals(BreakPosition[std::size_t(i)], 4)) result = v + BreakShift[std::size_t(i)];
  return result;
}

Double Parse_Break_Chainage(const QString& text) {
  const Double v = Parse_Chainage_Text(text);
  return v == NoChainage ? NoChainage : Calc_Break_Distance(v);
}

Double Get_Chainage_From_Text(const QString& text) {
  bool plain = true;
  Double result = 0;
  if (const Long i = Find_Point_By_Name(text, 0); i > 0) {
    if (PointKind[std::size_t(i)] == KindMainPoint || PointKind[std::size_t(i)] == KindCentre)
      return PointChainage[std::size_t(i)];
    // Not final yet: a name that also reads as a station text is still parsed below.
    result = NoChainage;
    plain = false;
  }
  const QString upper = text.toUpper();
  // The search starts at the second character, so "-5" stays a plain number while "1-5" is a
  // station text.
  const bool sign_inside = text.indexOf(u'+', 1) > 0 || text.indexOf(u'-', 1) > 0;
  if (upper.startsWith(StationPrefix.trimmed().toUpper()) || sign_inside) return Parse_Break_Chainage(upper);
  return plain ? Parse_Double(text) : result;
}

}  // namespace brolvex
