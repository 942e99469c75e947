// What the two division methods share: the coordinates of a cut outline, the
// drawing of a found cut and the registering of its points and parcels.
#pragma once

#include <QStringList>
#include <vector>

#include "core/Main_Screen.h"
#include "core/Types.h"

namespace brolvex {

// The colours of the division figures.
inline constexpr Long DivisionHatchColor = 0xFFB4B4;   // RGB(180, 180, 255)

// An outline x(1..n), y(1..n) (slot 0 unused).
struct Division_Outline {
  std::vector<Double> x{0}, y{0};
  void Add(Double px, Double py) { x.push_back(px), y.push_back(py); }
  int Count() const { return int(x.size()) - 1; }
};

// The outline cut or rounded to 3 decimals unless CoordFullDigits is on.
Division_Outline Policy_Outline(const Division_Outline& o);
// Half the absolute double area of the outline, unrounded.
Double Outline_Area(const Division_Outline& o);

// The 用地's hatching over `hatch_outline` and its labels (name above, area
// with 7 decimals and "㎡" below) at the vertex mean of `label_outline`; the
// area is `raw_area` (half the absolute double area) rounded as parcel areas
// are. Gives that area.
Double Draw_Division_Part(Main_Screen& form, const Division_Outline& label_outline,
                          const Division_Outline& hatch_outline, Double raw_area);
// A red 5-pixel circle at a new point with its name beside it.
void Mark_New_Point(Main_Screen& form, Double x, Double y, const QString& name);

// One new point of a division: its name and position.
struct New_Point {
  QString name;
  Double x, y;
};
// Registers the division: the two parcel names must be given and differ,
// an existing parcel file is replaced only after the user agreed, each new
// point must be registered (kind 3, no height) before any file is written.
// The lists hold the parcels' vertex names; sound 6 when both files were
// written, else sound 2 and a message. DivisionArea gets the 用地's area.
bool Register_Division(const std::vector<New_Point>& points, const QStringList& youti, const QStringList& zanti);

}  // namespace brolvex
