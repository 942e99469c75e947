// The symmetric parabolic vertical curve between two grades i1 and i2 (in
// percent) of length VCL about the grade change point at chainage Sv and
// planned height H: the ordinate y = (i2 - i1)/100 x'^2 / 2 VCL from the
// grade line, x' the distance from the nearer curve end, exact in double
// precision. Outside the curve the grade lines are produced. The listing of
// mode 20 writes chainage, y and planned height into Grid1.
#pragma once

#include <vector>

#include "core/Types.h"

namespace brolvex {

class Main_Screen;

struct Vertical_Curve {
  Double h = 0, i1 = 0, i2 = 0, vcl = 0, sv = 0;
};
struct Vertical_Curve_Point {
  Double chainage = 0, y = 0, height = 0;
};

// False for a curve that cannot be listed: VCL 0, both grades 0, equal grades.
bool Vertical_Curve_Usable(const Vertical_Curve& v);
Vertical_Curve_Point Vertical_Curve_At(const Vertical_Curve& v, Double chainage);
// The chainages a listing value gives: itself when 0 or more, else every
// |t| from the curve's start over its length (the count rounded, halves to even).
std::vector<Double> Vertical_Curve_Chainages(const Vertical_Curve& v, Double t);

// Mode 20: reads the fields, keeps the inputs, and with flag 1 lists the
// chainage (or the whole curve at a negative pitch) into Grid1; flag 0 only
// checks and keeps them, emptying the table.
void Calc_Vertical_Curve(Main_Screen& form, int flag);

}  // namespace brolvex
