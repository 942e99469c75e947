/*
 * Derives each IP's kind from its place and its values and writes it over the one the record held.
 */
#include "route/Ip_Kinds.h"

#include <cmath>

#include "route/Route_State.h"

namespace brolvex {

Integer Classify_Ip_Kind(Double r, Double a1, Double a2) {
  const Double a = std::fabs(a1), b = std::fabs(a2);
  if (std::fabs(r) == 0) return (a > 0 || b > 0) ? IpConvexClothoid : IpBend;
  if (a == 0 && b == 0) return IpSimpleCurve;
  return a == b ? IpClothoidSymmetric : IpClothoidAsymmetric;
}

Integer Ip_Kind_At(int index, int count, Double r, Double a1, Double a2) {
  // Place is tested before values: a lone IP is BP, and R or A at either end has no effect.
  if (index == 1) return IpBp;
  if (index == count) return IpEp;
  return Classify_Ip_Kind(r, a1, a2);
}

void Classify_Ip_List() {
  for (int i = 1; i <= IpCount; ++i) {
    IpPointRec& p = IpPoint[std::size_t(i)];
    p.Kind = Ip_Kind_At(i, IpCount, p.R, p.A1, p.A2);
  }
}

}  // namespace brolvex
