/*
 * Works out the heights and the listing chainages of a vertical curve; Vertical_Curve_At divides
 * by the length, so Vertical_Curve_Usable has to be asked first.
 */
#include "route/Vertical_Curve.h"

#include <cmath>

#include "core/Numbers.h"

namespace brolvex {

bool Vertical_Curve_Usable(const Vertical_Curve& v) {
  return v.vcl != 0 && !(v.i1 == 0 && v.i2 == 0) && v.i1 != v.i2;
}

Vertical_Curve_Point Vertical_Curve_At(const Vertical_Curve& v, Double chainage) {
  const Double half = v.vcl / 2;
  const Double start_height = v.h - (v.i1 / 100) * half;
  const Double g = (v.i1 - v.i2) / 100;
  // Rounding to 4 decimals keeps binary noise from pushing a curve end outside the 0 to vcl test.
  const Double x = Round_Decimals(chainage - (v.sv - half), 4);
  const Double near = x <= half ? x : v.vcl - x;
  Vertical_Curve_Point p;
  p.chainage = chainage;
  const Double grade = x <= half ? start_height + (v.i1 / 100) * x : v.h + (v.i2 / 100) * (x - half);
  if (x >= 0 && x <= v.vcl) {
    p.y = -g * near * near / (2 * v.vcl);
    p.height = grade + p.y;
  } else {
    p.height = grade;
  }
  return p;
}

std::vector<Double> Vertical_Curve_Chainages(const Vertical_Curve& v, Double t) {
  if (t >= 0) return {t};
  const Double pitch = std::fabs(t);
  // With vcl 100 and t -30, 3.33 rounds to 3, so four chainages come out, at 0, 30, 60 and 90 from
  // the start.
  const long n = long(std::nearbyint(v.vcl / pitch)) + 1;
  std::vector<Double> out;
  for (long k = 0; k < n && k < 100000; ++k) out.push_back(v.sv - v.vcl / 2 + Double(k) * pitch);
  return out;
}

}  // namespace brolvex
