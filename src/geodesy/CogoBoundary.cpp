// Measurement between boundary points (mode 62): the distance between two
// boundary points measured on the ground (two sights from a free station, or
// one direct sight from A) against their coordinate distance, with the
// difference judged by the tolerance for flat or mountainous land.
#include <cmath>

#include "core/Numbers.h"
#include "core/Reductions.h"
#include "core/Settings.h"
#include "core/State.h"
#include "geodesy/CogoFrame.h"
#include "geodesy/CogoModes.h"
#include "geodesy/CogoState.h"

namespace brolvex {

using namespace cogo;

namespace {

void Clear_Results(Main_Screen& form) {
  form.Control(u"txtVerti").Set_Text(QString());
  form.Control(u"txtKyori").Set_Text(QString());
  form.Control(u"txtTen").Set_Text(QString());
}

// The angles of a sight in radians: horizontal and zenith.
Double Horizontal_Of(const Sight_Reading& s) { return Convert_Dms_To_Rad(Parse_Double(s.horizontal_text)); }
Double Zenith_Of(const Sight_Reading& s) { return Convert_Dms_To_Rad(Parse_Double(s.vertical_text)); }

}  // namespace

bool Calc_Boundary_Check(Main_Screen& form, int no_redraw, int /*ignored*/) {
  const Long ia = StationIndex, ib = BacksightIndex;
  const bool have_points = Has_Point(ia) && Has_Point(ib);
  if (ManualCalcDistance != 1) {
    if (!have_points) return false;
    Redraw_Unless(form, no_redraw);
    const Xy a = Point_At(ia), b = Point_At(ib);
    Draw_Segment(form, a, b, ColorRed);
    form.Control(u"txtSuihei").Set_Text(Distance_Text(Distance_Between(a, b)));
  }

  const Sight_Reading s1 = form.Measurement().Sight(1), s2 = form.Measurement().Sight(2);
  const Double ih = Field_Value(form, u"txtIH");
  const Double fh = Field_Value(form, u"txtFH");
  if (s1.slope_distance == 0 && s2.slope_distance == 0) HeightFromPointA = 0;
  if (s2.slope_distance <= 0) {
    Clear_Results(form);
  } else if (form.Control(u"CheckTrv").Value() == 1) {
    // Direct: set up on A, sighting B.
    const Double z2 = Zenith_Of(s2);
    form.Control(u"txtVerti").Set_Text(Distance_Text(std::fabs(std::sin(z2) * s2.slope_distance)));
    HeightFromPointA = std::cos(z2) * s2.slope_distance + ih - fh;
  } else if (s1.slope_distance > 0) {
    // Two sights from a free station.
    const Double t = Normalize_Angle(Horizontal_Of(s2) - Horizontal_Of(s1));
    const Double za = Zenith_Of(s1), zb = Zenith_Of(s2);
    const Double d_a = std::fabs(std::sin(za) * s1.slope_distance);
    const Double d_b = std::fabs(std::sin(zb) * s2.slope_distance);
    form.Control(u"txtVerti").Set_Text(Distance_Text(Two_Sight_Distance(d_a, d_b, t)));
    const Double h_a = std::cos(za) * s1.slope_distance - ih;
    const Double h_b = std::cos(zb) * s2.slope_distance - fh;
    HeightFromPointB = h_b;
    HeightFromPointA = Round_Decimals(h_b - h_a, 3);
    CurPointH = form.Measurement().Stake_Target_H() + HeightFromPointA;
  }

  Double m = std::fabs(Field_Value(form, u"txtVerti"));
  LastHorizDistance = m;
  if (m == 0) {
    Clear_Results(form);
    return false;
  }
  form.Control(u"txtVerti").Set_Text(Format_Decimals(m, 3));
  if (BoundaryDistCorrect == 1) {
    Double x1 = 0, y1 = 0, h1 = 0, x2 = 0, y2 = 0, h2 = 0;
    if (have_points) {
      x1 = PointX[ia], y1 = PointY[ia], h1 = PointH[ia];
      x2 = PointX[ib], y2 = PointY[ib], h2 = PointH[ib];
    }
    Reduce_Distance(DistBoundary, m, x1, y1, h1, x2, y2, h2, ih, fh);
    m = LastSeaLevelDistance * LastScaleFactor;
  }
  form.Control(u"txtKyori").Set_Text(Distance_Text(m));
  // The difference and the verdict are taken from the texts as shown.
  const Double diff = std::fabs(Field_Value(form, u"txtKyori") - Field_Value(form, u"txtSuihei"));
  form.Control(u"txtTen").Set_Text(Format_Decimals(diff, 3));
  const Double tolerance = Boundary_Tolerance(Field_Value(form, u"txtSuihei"), BoundaryTerrain);
  form.Control(u"txtTen").Set_ForeColor(Field_Value(form, u"txtTen") > tolerance ? ColorRed : ColorWindowText);
  return false;
}

}  // namespace brolvex
