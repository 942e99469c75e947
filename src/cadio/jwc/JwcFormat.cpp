#include "cadio/jwc/JwcFormat.h"

#include <cmath>

#include "core/Numbers.h"

namespace brolvex::jwc {

Double Read_Arc_Angle(qint64 raw) {
  // Far-off raw values are brought into one turn first; Normalize_Angle only
  // corrects by one turn either way.
  Double a = std::fmod(static_cast<Double>(raw) * Pi / ReadUnitsPerHalfTurn, TwoPi);
  if (a < 0) a += TwoPi;
  return Normalize_Angle(a);
}

}  // namespace brolvex::jwc
