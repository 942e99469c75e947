// Intersections (mode 6): two lines, a line and a direction, two directions,
// a line and a circle, or a direction and a circle. All lines are unbounded:
// the crossing may lie beyond the given points or behind a direction's start.
#include <cmath>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/Sound.h"
#include "geodesy/CogoFrame.h"
#include "geodesy/CogoModes.h"
#include "platform/Messages.h"

namespace brolvex {

using namespace cogo;

namespace {

// Length of the construction line of a typed direction.
constexpr Double DirectionProbe = 100;

// The line A-B moved sideways by `offset`: to the right of A->B for a
// positive offset, to the left for a negative one.
void Shift_Line(Xy& a, Xy& b, Double offset) {
  if (offset == 0) return;
  const Double dir = Direction_Between(a, b) + (offset >= 0 ? HalfPi : -HalfPi);
  a = Polar_Point(a, std::fabs(offset), dir);
  b = Polar_Point(b, std::fabs(offset), dir);
}

// The crossing of the unbounded lines P1P2 and P3P4 into the current point.
// Parallel lines have none: false, with sound 2 when the user asked for the
// calculation (the plan's redraws stay silent).
bool Cross_Lines(Xy p1, Xy p2, Xy p3, Xy p4, int no_redraw) {
  Double x = 0, y = 0;
  if (Calc_Line_Intersection(0, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, x, y)) {
    // Two lines that are parallel (or one line twice) meet nowhere: the
    // user is told why nothing is computed or registered.
    if (no_redraw == 0) {
      Tell_Refusal(No_Intersection_Message);
    }
    return false;
  }
  CurPointX = x;
  CurPointY = y;
  return true;
}

// Reads a typed direction (ddd.mmss), writes it back with 4 decimals and
// gives it in radians; nothing when the field is empty.
std::optional<Double> Read_Direction(Main_Screen& form, QStringView c) {
  if (Field_Empty(form, c)) return std::nullopt;
  const Double v = Field_Value(form, c);
  form.Control(c).Set_Text(Format_Decimals(v, 4));
  return Convert_Dms_To_Rad(v);
}

// Reads a signed radius, written back with 3 decimals; nothing when empty.
std::optional<Double> Read_Radius(Main_Screen& form) {
  if (Field_Empty(form, u"txtVerti")) return std::nullopt;
  const Double r = Field_Value(form, u"txtVerti");
  form.Control(u"txtVerti").Set_Text(Format_Decimals(r, 3));
  return r;
}

// The crossing of the line P1->P2 with the circle about C into the current
// point, with the circle and the radius to the crossing drawn.
bool Cross_Circle(Main_Screen& form, Xy p1, Xy p2, Xy c, Double r) {
  form.Plan().Draw_Point_Circle(c.x, c.y, std::fabs(r) * form.Plan().Pix_Per_Meter_X(), ColorRed);
  Double x = 0, y = 0;
  if (Calc_Line_Circle_Cross(p1.x, p1.y, p2.x, p2.y, c.x, c.y, r, x, y)) return false;
  CurPointX = x;
  CurPointY = y;
  Draw_Segment(form, c, {x, y}, ColorBlue);
  return true;
}

Xy Current() { return {CurPointX, CurPointY}; }

bool Two_Lines(Main_Screen& form, Xy a, Xy b, int no_redraw) {
  const Double o1 = Field_Value(form, u"txtIH");
  Xy a1 = a, b1 = b;
  if (o1 != 0) {
    Shift_Line(a1, b1, o1);
    Draw_Segment(form, a1, b1, ColorRed, 1);
  }
  if (!Has_Point(TargetIndex) || !Has_Point(Target2Index)) return false;
  const Xy c = Point_At(TargetIndex), d = Point_At(Target2Index);
  const Double o2 = Field_Value(form, u"txtFH");
  Draw_Segment(form, c, d, ColorBlue);
  Xy c1 = c, d1 = d;
  if (o2 != 0) {
    Shift_Line(c1, d1, o2);
    Draw_Segment(form, c1, d1, ColorBlue, 1);
  }
  if (!Cross_Lines(a1, b1, c1, d1, no_redraw)) return false;
  return Name_Result(form, false);
}

bool Line_And_Direction(Main_Screen& form, Xy a, Xy b, int no_redraw) {
  if (!Has_Point(TargetIndex)) return false;
  const auto t = Read_Direction(form, u"txtVerti");
  if (!t) return false;
  const Xy c = Point_At(TargetIndex);
  if (!Cross_Lines(a, b, c, Polar_Point(c, DirectionProbe, *t), no_redraw)) return false;
  Draw_Direction_Line(form, c, *t, Current(), ColorBlue);
  return Name_Result(form, false);
}

bool Two_Directions(Main_Screen& form, int no_redraw) {
  if (!Has_Point(StationIndex) || !Has_Point(TargetIndex)) return false;
  const auto ta = Read_Direction(form, u"txtBs");
  if (!ta) return false;
  const auto tc = Read_Direction(form, u"txtVerti");
  if (!tc) return false;
  Redraw_Unless(form, no_redraw);
  const Xy a = Point_At(StationIndex), c = Point_At(TargetIndex);
  if (!Cross_Lines(a, Polar_Point(a, DirectionProbe, *ta), c, Polar_Point(c, DirectionProbe, *tc),
                   no_redraw))
    return false;
  Draw_Direction_Line(form, a, *ta, Current(), ColorRed);
  Draw_Direction_Line(form, c, *tc, Current(), ColorRed);
  return Name_Result(form, false);
}

bool Line_And_Circle(Main_Screen& form, Xy a, Xy b) {
  if (!Has_Point(TargetIndex)) return false;
  const auto r = Read_Radius(form);
  if (!r) return false;
  if (!Cross_Circle(form, a, b, Point_At(TargetIndex), *r)) return false;
  return Name_Result(form, false);
}

bool Direction_And_Circle(Main_Screen& form, int no_redraw) {
  if (!Has_Point(StationIndex) || !Has_Point(TargetIndex)) return false;
  const auto t = Read_Direction(form, u"txtBs");
  if (!t) return false;
  const auto r = Read_Radius(form);
  if (!r) return false;
  Redraw_Unless(form, no_redraw);
  const Xy a = Point_At(StationIndex);
  if (!Cross_Circle(form, a, Polar_Point(a, DirectionProbe, *t), Point_At(TargetIndex), *r))
    return false;
  Draw_Direction_Line(form, a, *t, Current(), ColorRed);
  return Name_Result(form, false);
}

}  // namespace

bool Calc_Intersection(Main_Screen& form, int no_redraw, int show_given) {
  const QString variant = form.Control(u"CobTSSet").Text();
  const bool two_lines = variant == QStringLiteral("４点");
  const bool line_direction = variant == QStringLiteral("3点1方向角");
  const bool line_circle = variant == QStringLiteral("直線と円");
  if (variant == QStringLiteral("2点2方向角")) return Two_Directions(form, no_redraw);
  if (variant == QStringLiteral("1点－円")) return Direction_And_Circle(form, no_redraw);
  if (!two_lines && !line_direction && !line_circle) return false;

  // The variants on the line A-B share their opening.
  if (!Has_Point(StationIndex) || !Has_Point(BacksightIndex)) return false;
  Show_Given_Distance(show_given, StationIndex, BacksightIndex);
  Redraw_Unless(form, no_redraw);
  const Xy a = Point_At(StationIndex), b = Point_At(BacksightIndex);
  Draw_Segment(form, a, b, ColorRed);
  if (two_lines) return Two_Lines(form, a, b, no_redraw);
  if (line_direction) return Line_And_Direction(form, a, b, no_redraw);
  return Line_And_Circle(form, a, b);
}

}  // namespace brolvex
