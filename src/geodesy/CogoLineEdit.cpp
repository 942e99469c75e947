// Small routines of the observation screen's modes: the picked point names
// into the fields, the distance between given points, the triangle table of
// a lot, and the guide line of the line editor's total-station tool.
#include <cmath>

#include "core/Geometry.h"
#include "core/Services.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Text.h"
#include "geodesy/CogoFrame.h"
#include "geodesy/CogoModes.h"
#include "platform/Messages.h"
#include "platform/Twips.h"

namespace brolvex {

using namespace cogo;

namespace {

// The plan tool of the line editor that measures with the total station.
constexpr int PlanToolTotalStation = 27;
// Height of one grid row in twips.
constexpr int GridRowTwips = 300;

}  // namespace

void Show_Picked_Point_Names(Main_Screen& form, int keep) {
  if (keep == 0) form.Control(u"txtKikai").Set_Text(QString());
  form.Control(u"txtSuihei").Set_Text(QString());
  form.Control(u"txtKyori").Set_Text(QString());
  form.Control(u"txtTen").Set_Text(QString());
  // The last picked point goes to the bottom field, the ones before it upwards.
  const Long c = SelectedCount;
  const auto name = [](Long k) { return PointName[SelectedPoint[k]]; };
  if (c >= 1) form.Control(u"txtTen").Set_Text(name(c));
  if (c >= 2) form.Control(u"txtKyori").Set_Text(name(c - 1));
  if (c >= 3) form.Control(u"txtSuihei").Set_Text(name(c - 2));
  if (c >= 4 && keep == 0) form.Control(u"txtKikai").Set_Text(name(c - 3));
}

void Show_Given_Distance(int show_flag, Long point_a, Long point_b) {
  if (show_flag != 1 || ShowGivenDistance != 1) return;
  const Double d = Calc_Distance(PointX[point_a], PointY[point_a], PointX[point_b], PointY[point_b]);
  Show_Message(QStringLiteral("与件間距離\r\n\r\n     ") + Format_Decimals(d, 3) + QStringLiteral("m\r\n"));
}

Double Show_Area_Table_Grid(Main_Screen& form, int /*unused*/) {
  if (SelectedCount < 2) return 0;
  Services().Set_Sansya_Done(0);
  Services().Init_Sansya_Grid(0);
  // Whole rows that fit, halves to even as an integer conversion rounds.
  form.Grid1().Set_Visible_Rows(static_cast<int>(
      std::nearbyint(form.Grid1().Height_Pixels() * Double(TwipsPerPixel) / GridRowTwips - 2)));
  form.Grid1().Bring_To_Front();
  return 0;
}

bool Calc_Line_Edit_Angle(Main_Screen& form, int no_redraw) {
  if (form.Plan().Plan_Tool() != PlanToolTotalStation) return false;
  const Long s = StationIndex, b = BacksightIndex;
  form.Plan().Set_Ts_Cad_Pending(0);
  if (!Has_Point(s) || !Has_Point(b)) return false;
  Redraw_Unless(form, no_redraw);
  const Xy station = Point_At(s), backsight = Point_At(b);
  Draw_Segment(form, station, backsight, ColorRed);
  const Double t = Direction_Between(station, backsight);

  if (Field_Empty(form, u"txtCadSuihei")) return false;
  Double a = Field_Value(form, u"txtCadSuihei");
  if (Is_Dms_Invalid(a)) return false;
  // The typed circle reading, less the reading on the backsight when there is one.
  a = form.Measurement().Backsight_Reading() >= 0 ? Convert_Dms_To_Rad(a) - form.Measurement().Backsight_Reading()
                                    : Convert_Dms_To_Rad(a);
  const Double dir = Normalize_Angle(a + t);
  // Half the picture's width in pixels, taken as metres: the guide runs off the plan.
  const Double h = form.Plan().Plan_Scale_Width() * 0.5;
  CurPointX = std::cos(dir) * h + station.x;
  CurPointY = std::sin(dir) * h + station.y;
  form.Plan().Draw_Line_Clipped(station.x, station.y, CurPointX, CurPointY, ColorBlue, 1, StyleSolid);
  form.Plan().Set_Ts_Cad_Pending(1);
  return true;
}

}  // namespace brolvex
