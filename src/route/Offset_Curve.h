// Setting a simple curve out by offsets from its long chord C: from the
// radius R the middle ordinate M = R - sqrt(R^2 - (C/2)^2), or from M the
// radius (C^2/4 + M^2) / 2M; the offset at a distance x along the chord is
// sqrt(R^2 - (x - C/2)^2) - (R - M). Exact in double precision. The listing
// of mode 23 writes distance and offset into Grid1.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QString>

#include "core/Types.h"

namespace brolvex {

class Main_Screen;

struct Offset_Curve {
  Double chord = 0, ordinate = 0, radius = 0;
  Double centre_distance = 0;   // from the centre to the chord, R - M
};

// Nothing when the chord or the ordinate comes out 0; `bad_radius` set when
// the radius is 0, negative or shorter than half the chord.
std::optional<Offset_Curve> Offset_Curve_From_Radius(Double chord, Double radius, bool& bad_radius);
std::optional<Offset_Curve> Offset_Curve_From_Ordinate(Double chord, Double ordinate);
Double Offset_At(const Offset_Curve& o, Double x);
// The distances a listing value gives: t itself when above 0, or every |t|
// from 0 and always the chord's far end for a negative t; none for 0 or a
// distance beyond the chord.
std::vector<Double> Offset_Curve_Distances(const Offset_Curve& o, Double t);

// Mode 23: reads the fields (the radius when txtVerti holds one, else the
// ordinate), writes the other one back, keeps the inputs, and with flag 1
// lists into Grid1 (rows already there keep their values).
void Calc_Offset_Curve(Main_Screen& form, int flag);

inline const QString OffsetMismatchMessage = QStringLiteral("計算値が合いません。 ");

}  // namespace brolvex
