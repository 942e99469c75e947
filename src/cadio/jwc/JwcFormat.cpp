#include "cadio/jwc/JwcFormat.h"

#include <charconv>
#include <cmath>

#include "core/Numbers.h"

namespace brolvex::jwc {

Double Leading_Number(const QByteArray& field) {
  QByteArray f = field.trimmed();
  if (f.startsWith('+')) f.remove(0, 1);
  double v = 0;
  const auto r = std::from_chars(f.constData(), f.constData() + f.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || !std::isfinite(v)) return 0;
  return v;
}

Double Read_Arc_Angle(qint64 raw) {
  // Far-off raw values are brought into one turn first; Normalize_Angle only
  // corrects by one turn either way.
  Double a = std::fmod(static_cast<Double>(raw) * Pi / ReadUnitsPerHalfTurn, TwoPi);
  if (a < 0) a += TwoPi;
  return Normalize_Angle(a);
}

}  // namespace brolvex::jwc
