// What the two division methods share: the coordinates of a cut outline, the
// drawing of a found cut and the registering of its points and parcels.
#pragma once

#include <QStringList>
#include <functional>
#include <utility>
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

// ---- New points on the millimetre ----------------------------------------------
// With coordinates to mm every corner of a parcel is taken to mm, the new
// points of a division as well, and the 用地's area then moves in steps as
// they do. Both methods therefore place their new points on the millimetre
// the parcel files keep, so that the area filed is the area of the points
// filed, and choose of the millimetre points near each new point the pair
// whose area meets the target, nearest its sides.

using Mm_Point = std::pair<Double, Double>;

// A side of the parcel a new point lies on, its corners as the ring holds them.
struct Division_Side {
  Double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The millimetre points a new point at (x, y) on `side` may take: within
// `along` metres of it along the side and `across` metres of the side's
// line (its corners as the parcel files take them), nearest first, each once.
std::vector<Mm_Point> Millimetre_Points_Near(Double x, Double y, const Division_Side& side, Double along,
                                             Double across);
// The points the new points of a division search: 3 mm along their sides
// and 1 mm across them.
inline constexpr Double MmAlong = 0.003, MmAcross = 0.001;

// The area between a new point and the side it lies on: half the side's
// length times the point's distance from the side's line. A parcel that
// takes the point as a corner gains or loses that area against the lot.
Double Sliver_Area(const Mm_Point& p, const Division_Side& side);

// How an area meets the target: within the tolerance (met), or, with
// coordinates to mm, showing as the target to 2 decimals (shown) and within
// 0.004 m² of it to 3 decimals (met as well).
struct Cut_Judgement {
  bool met = false, shown = false;
};
Cut_Judgement Judge_Cut_Area(Double area, Double target, Double tolerance, bool full);

// Of every pair of candidates (one from each list; a list of one keeps that
// point), the pairs whose area meets the target are taken first, of them
// the pair nearest its sides (the least sliver area, then the least move
// from the exact points); when none meets, the pair nearest the target.
struct Millimetre_Pair {
  Mm_Point p1, p2;
  Double area = 0;
  bool meets = false;
};
Millimetre_Pair Choose_Millimetre_Pair(const std::vector<Mm_Point>& near1, const Division_Side& side1,
                                       const Mm_Point& exact1, const std::vector<Mm_Point>& near2,
                                       const Division_Side& side2, const Mm_Point& exact2,
                                       const std::function<Double(const Mm_Point&, const Mm_Point&)>& area_of,
                                       Double target, Double tolerance);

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
