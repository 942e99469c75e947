// Extension offset (mode 5), parallel shift (mode 7) and perpendicular
// (mode 8): points set out from the line through two given points A and B.
#include <cmath>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/Sound.h"
#include "core/Text.h"
#include "geodesy/CogoFrame.h"
#include "geodesy/CogoModes.h"
#include "platform/Messages.h"

namespace brolvex {

using namespace cogo;

namespace {

enum class Extension_Variant { Distance, Direction, Angle, Slope3d };

// An unknown or empty text falls through to Angle.
Extension_Variant Extension_Variant_Of(const QString& text) {
  if (text == QStringLiteral("距離")) return Extension_Variant::Distance;
  if (text == QStringLiteral("３Ｄ")) return Extension_Variant::Slope3d;
  if (text == QStringLiteral("方向")) return Extension_Variant::Direction;
  return Extension_Variant::Angle;
}

bool Has_Height(Long index) { return PointH[index] != NoHeight; }

}  // namespace

// Sets a first point P0 along the line or direction, then moves it sideways to the result.
// CurPointX/Y are written before the Distance height is worked out, so a false return from that
// step leaves them changed.
bool Calc_Extension_Offset(Main_Screen& form, int no_redraw, int show_given) {
  const Extension_Variant variant = Extension_Variant_Of(form.Control(u"CobTSSet").Text());
  const bool needs_b = variant != Extension_Variant::Direction;
  const Long ia = StationIndex, ib = BacksightIndex;
  if (!Has_Point(ia) || (needs_b && !Has_Point(ib))) return false;
  if (needs_b) Show_Given_Distance(show_given, ia, ib);
  Redraw_Unless(form, no_redraw);

  Double d = Field_Value(form, u"txtSuihei");
  const bool from_a = form.Control(u"CheckTrv").Value() == 1;
  const Xy a = Point_At(ia);
  Double dir = 0;
  Long base = ia;
  switch (variant) {
    case Extension_Variant::Direction:
      dir = Convert_Dms_To_Rad(Field_Value(form, u"txtBs"));
      break;
    case Extension_Variant::Distance:
    case Extension_Variant::Slope3d:
      Draw_Segment(form, a, Point_At(ib), ColorRed);
      dir = Direction_Between(a, Point_At(ib));
      // The tick moves the base for Distance only: Slope3d sets out from B whatever it says, and
      // Direction and Angle stay at A.
      base = from_a ? ia : ib;
      break;
    case Extension_Variant::Angle:
      Draw_Segment(form, a, Point_At(ib), ColorRed);
      // Turned clockwise from A->B; left as it is, cos and sin take any angle.
      dir = Direction_Between(a, Point_At(ib)) + Convert_Dms_To_Rad(Field_Value(form, u"txtVerti"));
      // Here the angle alone decides which way the point goes; in Distance and Direction a
      // negative d sets out backwards from the base.
      d = std::fabs(d);
      break;
  }

  // The first point P0, on the line or in the direction.
  Xy p0;
  Double h0 = NoHeight;
  if (variant == Extension_Variant::Slope3d) {
    if (!Has_Height(ia) || !Has_Height(ib)) {
      Show_Message(QStringLiteral("標高値が無効です。"));
      return false;
    }
    const auto p = Extend_Slope_Line(a, PointH[ia], Point_At(ib), PointH[ib], std::fabs(d));
    // A and B at one place and one height give no slope line to produce.
    if (!p) return false;
    p0 = p->p;
    h0 = p->h;
    Draw_Segment(form, Point_At(ib), p0, ColorBlue);
  } else if (std::fabs(d) == 0) {
    // The sideways offset below still applies, so a point can be set out square to the line at the
    // base itself.
    p0 = Point_At(base);
  } else {
    p0 = Polar_Point(Point_At(base), d, dir);
    Draw_Segment(form, Point_At(base), p0, ColorBlue);
  }

  // Sideways offset: left by txtIH when above 0, else right by txtFH.
  const Double left = Field_Value(form, u"txtIH");
  const Double right = Field_Value(form, u"txtFH");
  // A negative left value is ignored, while a negative right value moves the point left.
  const Double offset = left > 0 ? left : right;
  // The terms reduce to dir - 90 or dir + 90 degrees: for a line running north, west or east.
  const Double side = Normalize_Angle(left > 0 ? dir - Pi + HalfPi : dir - Pi + ThreeHalfPi);
  const Xy p = Polar_Point(p0, offset, side);
  Draw_Segment(form, p0, p, ColorBlue);
  CurPointX = p.x;
  CurPointY = p.y;
  CurPointH = h0;

  if (variant == Extension_Variant::Distance) {
    if (Field_Empty(form, u"txtKyori")) {
      CurPointH = NoHeight;
      if (Has_Height(ia) && Has_Height(ib)) {
        // The grade of A-B carried to P0.
        const Double h = Distance_Between(a, Point_At(ib));
        if (h == 0) return false;
        // With A at 10 m, B at 12 m and 20 m between them, d = 5 gives 10.5 from A (along = 5) and
        // 12.5 from B (along = 25).
        const Double along = from_a ? d : h + d;
        CurPointH = PointH[ia] + along * (PointH[ib] - PointH[ia]) / h;
      }
    } else {
      // A typed value is the height difference from the base point, and it replaces the grade of
      // A-B. The height takes it unrounded; only the field is rewritten to 3 decimals.
      const Double k = Field_Value(form, u"txtKyori");
      CurPointH = Has_Height(base) ? PointH[base] + k : NoHeight;
      form.Control(u"txtKyori").Set_Text(Format_Decimals(k, 3));
    }
  }
  return Name_Result(form, true);
}

bool Calc_Parallel_Line(Main_Screen& form, int no_redraw, int show_given) {
  Xy a, b;
  if (!Begin_Given_Line(form, no_redraw, show_given, a, b)) return false;

  const Double left = Field_Value(form, u"txtIH");
  const Double right = Field_Value(form, u"txtFH");
  const Double shift = left > 0 ? left : right;
  // A zero shift would give A-B again, so it is refused; a negative right value passes and shifts
  // the line left.
  if (std::fabs(shift) == 0) return false;
  const Double ab = Direction_Between(a, b);
  const Double dir = left > 0 ? ab - HalfPi : ab + HalfPi;
  const Xy a1 = Polar_Point(a, shift, dir), b1 = Polar_Point(b, shift, dir);
  CurPoint2X = b1.x;
  CurPoint2Y = b1.y;
  Draw_Segment(form, a1, b1, ColorBlue);

  // Draw_Current_Point is given only a colour, so each shifted point has to be loaded into the
  // current point before it is drawn.
  CurPointX = a1.x;
  CurPointY = a1.y;
  CurPointName = Field_Text(form, u"txtKyori");
  form.Plan().Draw_Current_Point(ColorRed);

  CurPointX = b1.x;
  CurPointY = b1.y;
  CurPointName = Field_Text(form, u"txtTen");
  bool named = true;
  if (CurPointName.isEmpty()) {
    PlayBeep(17);
    named = false;
  } else {
    form.Plan().Draw_Current_Point(ColorRed);
  }
  // The register command stores A' first (under txtKyori), then B'.
  CurPointX = a1.x;
  CurPointY = a1.y;
  CurPointH = NoHeight;
  return named;
}

bool Calc_Perpendicular(Main_Screen& form, int no_redraw, int show_given) {
  const Long ic = TargetIndex;
  Xy a, b;
  if (!Begin_Given_Line(form, no_redraw, show_given, a, b)) return false;
  if (!Has_Point(ic)) return false;
  const Xy c = Point_At(ic);

  // The foot may lie on the extension of A-B: its distance result is not used.
  Calc_Foot_Point(c.x, c.y, a.x, a.y, b.x, b.y);
  // Calc_Foot_Point leaves the foot in CurPointX/Y. It stays there as the result of the mode, so
  // the drawing steps that follow must not overwrite it.
  const Xy f{CurPointX, CurPointY};
  form.Control(u"txtVerti").Set_Text(Format_Decimals(Distance_Between(a, f), 3));
  Draw_Segment(form, b, f, ColorRed, 1, StyleDashed);
  // The foot is not a stored point, so index 0 is passed together with its coordinates.
  form.Plan().Place_Text_Along_Line(2, ColorRed, StationIndex, 0, form.Control(u"txtVerti").Text(), f.x, f.y);
  Draw_Placed_Text(form);

  form.Control(u"txtKyori").Set_Text(Format_Decimals(Distance_Between(c, f), 3));
  form.Plan().Place_Text_Along_Line(2, ColorBlue, ic, 0, form.Control(u"txtKyori").Text(), f.x, f.y);
  Draw_Placed_Text(form);

  // The angle at A, clockwise from A->B to A->C. For a line running north, C to the west gives
  // more than 180 degrees and is labelled left, C to the east less and right; C on the line ahead
  // of A gives 0 and counts as right.
  const Double t = Calc_Included_Angle(b.x, b.y, a.x, a.y, c.x, c.y);
  form.Control(u"Label4").Set_Visible(true);
  form.Control(u"Label4").Set_Text(t > Pi ? QStringLiteral("左") : QStringLiteral("右"));
  Draw_Segment(form, c, f, ColorBlue);
  return Name_Result(form, false);
}

}  // namespace brolvex
