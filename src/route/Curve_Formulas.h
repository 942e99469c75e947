// Closed formulas of the simple (circular) curve: each takes the
// intersection angle I (radians) and the radius R, in that order. Exact
// trigonometric forms, in double precision.
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

Double Calc_Curve_SL(Double i, Double r);      // external secant (1/cos(I/2) - 1) R
Double Calc_Curve_Length(Double i, Double r);  // curve length I R (also with a central angle)
Double Calc_Curve_TL(Double i, Double r);      // tangent length tan(I/2) R
Double Calc_Curve_Chord(Double i, Double r);   // long chord 2 R sin(I/2)
Double Calc_Curve_M(Double i, Double r);       // middle ordinate R - R cos(I/2)
// Deflection angle of an arc length s on radius R: s / 2R.
Double Calc_Deflection_Angle(Double r, Double s);
// Third side from two sides and the included angle; the product of the sides
// enters with its absolute value.
Double Calc_Triangle_Side(Double a, Double b, Double g);
// Angle by the sine rule: asin(sin(beta) a / c); 0 where it is undefined.
Double Calc_Triangle_Angle(Double a, Double beta, Double c);

// A chord longer than the diameter has no arc of that radius.
inline const QString RadiusBelowHalfChordMessage =
    QStringLiteral("半径が弦長の半分より小さいため、円弧を計算できません。");

}  // namespace brolvex
