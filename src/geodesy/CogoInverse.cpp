// Distance and direction (mode 28) and the ST calculation (mode 29): inverse
// calculations between given points that label the plan and register nothing.
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/Reductions.h"
#include "core/Settings.h"
#include "core/State.h"
#include "geodesy/CogoFrame.h"
#include "geodesy/CogoModes.h"

namespace brolvex {

using namespace cogo;

void Calc_Distance_Direction(Main_Screen& form, int no_redraw) {
  const Long ia = StationIndex, ib = BacksightIndex;
  if (!Has_Point(ia) || !Has_Point(ib)) return;
  const Xy a = Point_At(ia), b = Point_At(ib);
  Double d = Distance_Between(a, b);
  // The spherical distance: the plane distance, rounded to mm, over the
  // scale factor of the line.
  if (ShowSphericalDist != 0) d = Round_Decimals(d, 3) / Calc_Scale_Factor(a.x, a.y, b.x, b.y);
  form.Control(u"txtSuihei").Set_Text(Distance_Text(d));
  form.Control(u"txtVerti").Set_Text(Angle_Text(Direction_Between(a, b)));
  if (PointH[ia] == NoHeight || PointH[ib] == NoHeight)
    form.Control(u"txtKyori").Set_Text(QString());
  else
    form.Control(u"txtKyori").Set_Text(Format_Decimals(PointH[ib] - PointH[ia], 3));

  Redraw_Unless(form, no_redraw);
  Draw_Segment(form, a, b, ColorRed);
  form.Plan().Place_Text_Along_Line(0, ColorRed, ia, ib, form.Control(u"txtSuihei").Text(), 0, 0);
  Draw_Placed_Text(form);
  form.Plan().Place_Text_Along_Line(1, ColorBlue, ia, ib, form.Control(u"txtVerti").Text(), 0, 0);
  Draw_Placed_Text(form);
}

void Calc_ST_Angle_Distance(Main_Screen& form, int no_redraw) {
  const Long ia = StationIndex, ib = BacksightIndex, ic = TargetIndex;
  if (!Has_Point(ia) || !Has_Point(ib)) return;
  Redraw_Unless(form, no_redraw);
  const Xy a = Point_At(ia), b = Point_At(ib);
  Draw_Segment(form, a, b, ColorRed);

  // Spherical distances here divide the unrounded plane distance.
  Double d1 = Distance_Between(a, b);
  if (ShowSphericalDist != 0) d1 /= Calc_Scale_Factor(a.x, a.y, b.x, b.y);
  form.Control(u"txtKyori").Set_Text(Distance_Text(d1));
  form.Plan().Place_Text_Along_Line(0, ColorRed, ia, ib, form.Control(u"txtKyori").Text(), 0, 0);
  Draw_Placed_Text(form);
  if (!Has_Point(ic)) return;

  const Xy c = Point_At(ic);
  Double d2 = Distance_Between(c, b);
  if (ShowSphericalDist != 0) d2 /= Calc_Scale_Factor(c.x, c.y, b.x, b.y);
  form.Control(u"txtTen").Set_Text(Distance_Text(d2));
  form.Plan().Place_Text_Along_Line(0, ColorBlue, ib, ic, form.Control(u"txtTen").Text(), 0, 0);
  Draw_Placed_Text(form);

  // Clockwise from B->A to B->C, a full turn not folded.
  const Double t = Calc_Included_Angle(a.x, a.y, b.x, b.y, c.x, c.y);
  form.Control(u"txtVerti").Set_Text(Angle_Text(t));
  form.Plan().Place_Angle_Text(ColorMagenta, ib, ic, form.Control(u"txtVerti").Text(), t);
  Draw_Placed_Text(form);
  Draw_Segment(form, b, c, ColorBlue);
  form.Plan().Draw_Arc_Between_Points(c.x, c.y, b.x, b.y, a.x, a.y, ColorMagenta, 5 * form.Plan().Ten_Pixel_Length());
}

}  // namespace brolvex
