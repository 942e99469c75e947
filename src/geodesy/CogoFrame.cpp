/*
 * Mode calculations chain these steps: the given points come from the shared station and backsight
 * indices and are drawn, the caller puts its result in CurPointX and CurPointY, and only then may
 * Name_Result name and mark that point.
 */
#include "geodesy/CogoFrame.h"

#include "geodesy/CogoModes.h"

#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/Text.h"

namespace brolvex::cogo {

QString Field_Text(Main_Screen& form, QStringView c) { return Trim_At_Nul(form.Control(c).Text()); }

bool Field_Empty(Main_Screen& form, QStringView c) { return Field_Text(form, c).isEmpty(); }

Double Field_Value(Main_Screen& form, QStringView c) { return Parse_Double(form.Control(c).Text()); }

void Redraw_Unless(Main_Screen& form, int no_redraw) {
  if (no_redraw == 0) form.Plan().Draw_Plan(0);
}

void Draw_Segment(Main_Screen& form, Xy a, Xy b, Long colour, int width, int style) {
  form.Plan().Draw_Line_Clipped(a.x, a.y, b.x, b.y, colour, width, style);
}

bool Begin_Given_Line(Main_Screen& form, int no_redraw, int show_given, Xy& a, Xy& b) {
  const Long ia = StationIndex, ib = BacksightIndex;
  if (!Has_Point(ia) || !Has_Point(ib)) return false;
  Show_Given_Distance(show_given, ia, ib);
  // The redraw has to come before the red line, which belongs to the mode figure that a redraw
  // leaves out.
  Redraw_Unless(form, no_redraw);
  a = Point_At(ia);
  b = Point_At(ib);
  Draw_Segment(form, a, b, ColorRed);
  return true;
}

void Draw_Direction_Line(Main_Screen& form, Xy start, Double direction, Xy past, Long colour) {
  // Only the length depends on `past`: 30 m away with ten pixels worth 0.5 m gives 35 m, still
  // drawn along `direction` even if `past` lies behind `start`.
  const Double length = Distance_Between(start, past) + 10 * form.Plan().Ten_Pixel_Length();
  Draw_Segment(form, start, Polar_Point(start, length, direction), colour);
}

bool Name_Result(Main_Screen& form, bool keep_height) {
  // CurPointName is overwritten even when the field is empty, so callers needing the old name must
  // save it first.
  CurPointName = Field_Text(form, u"txtTen");
  if (!keep_height) CurPointH = NoHeight;
  if (CurPointName.isEmpty()) {
    PlayBeep(17);
    return false;
  }
  form.Plan().Draw_Current_Point(ColorRed);
  return true;
}

QString Distance_Text(Double d) {
  return DistTruncate != 0 ? Format_Decimals_Trunc(d, 3) : Format_Decimals(d, 3);
}

QString Angle_Text(Double radians) {
  // Rounding before the conversion lets seconds carry: 12°34'59.7" gives 12.3500, where rounding
  // the converted value would give 12.3460.
  return Format_Decimals(Convert_To_Dms(0, Round_Angle_Unit(radians, 1)), 4);
}

void Draw_Placed_Text(Main_Screen& form) {
  form.Plan().Set_Edit_Text_Index(9999);
  form.Plan().Draw_Plan_Texts(-1, 0);
  form.Plan().Set_Edit_Text_Index(0);
}

}  // namespace brolvex::cogo
