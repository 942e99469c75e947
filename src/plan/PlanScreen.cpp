#include "plan/PlanScreen.h"

#include "core/Main_Screen.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/State.h"
#include "geodesy/BlXyScreen.h"
#include "geodesy/CentreLine.h"
#include "geodesy/CogoModes.h"
#include "geodesy/Helmert.h"
#include "instruments/Link_State.h"
#include "plan/MapImages.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"

namespace brolvex {

bool Plan_Screen_Hide_Guidance() {
  Main_Screen* s = Current_Main_Screen();
  if (!s) return false;
  Screen_Control& guide = s->Control(u"picGtr");
  if (!guide.Visible()) return false;
  guide.Set_Visible(false);
  s->Control(u"PicMain").Set_Visible(true);
  PicMain_Picture().Set_Visible(true);
  return true;
}

bool Plan_Screen_Plan_Visible() { return PicMain_Picture().Visible(); }

bool Plan_Current_Name_Shown() {
  return TsModel != 15 && TsTrackMode != 2 && !(BatterUseRtk == 1 && WorkMode == 61);
}

Dxf_Background_Data Plan_Dxf_Background() {
  Dxf_Background_Data d;
  d.vertices = Services().Dxf_Background_Points();
  d.has_any = !d.vertices.empty();
  return d;
}

void Plan_Draw_Dxf_Background() { Services().Draw_Dxf_Background(); }
void Plan_Draw_Tin() {
  if (Services().Tin_Shown() == 1 && Services().Tin_Hidden() == 0) Services().Draw_Tin();
}
void Plan_Draw_Placing_Image(Plan_Canvas& c) { Draw_Map_Image(c); }
void Plan_Draw_Symbol_Lines() { Services().Draw_Symbol_Lines(); }
void Plan_Draw_Rosen_Plan() { Services().Draw_Rosen_Plan(1); }

Long Plan_Find_Symbol_Line_At(Double x, Double y) { return Services().Find_Symbol_Line_At(x, y); }
bool Plan_Delete_Symbol_Line(Long index, Byte category) {
  return Services().Delete_Symbol_Line(index, category);
}

void Plan_Draw_Mode_Overlay() {
  Main_Screen* screen = Current_Main_Screen();
  if (!screen) return;
  Main_Screen& s = *screen;
  Service_Table& sv = Services();
  switch (WorkMode) {
    case 1: s.Calc_Radial_Point(1); break;
    case 2: s.Set_Stake_Target(1); break;
    case 3: Draw_Station_Lines(1); break;
    case 5: Calc_Extension_Offset(s, 1, 0); break;
    case 6: Calc_Intersection(s, 1, 0); break;
    case 7: Calc_Parallel_Line(s, 1, 0); break;
    case 8: Calc_Perpendicular(s, 1, 0); break;
    case 9:
    case 10: Calc_Resection(s, 1, 0); break;
    case 12: Calc_Zahyo_Menseki(s, 1, 0); break;
    case 13: Draw_Center_Kouten(s); break;
    case 15: sv.Calc_Line_Stake(1); break;
    case 16:
    case 17: sv.Calc_Curve_Stake(1); break;
    case 18: sv.Calc_Clothoid_Stake(1); break;
    case 26:
      if (s.Control(u"cmdSetuzoku").BackColor() == ToolOnBackColor) s.Plan().Draw_Point_Selection();
      break;
    case 28: Calc_Distance_Direction(s, 1); break;
    case 29: Calc_ST_Angle_Distance(s, 1); break;
    case 34:
    case 35: Calc_BL_XY_Convert(s, 1); break;
    case 37: Calc_Line_Edit_Angle(s, 1); break;
    case 43: case 44: case 45: case 46: case 47: case 65: sv.Draw_Traverse_From_Grid(1); break;
    case 49:
    case 50: sv.Calc_Kakuti_Division(1); break;
    case 52: sv.Draw_Rosen_Plan(1); break;
    case 53: sv.Calc_Rosen_Stake_Target(1); break;
    case 54: sv.Calc_Inverse_Width(1); break;
    case 56: Draw_Helmert_Pairs(s, 1); break;
    case 59: s.Plan().Draw_Point_Selection(); break;
    case 61: sv.Show_Batter_Line(1); break;
    case 62: Calc_Boundary_Check(s, 1, 0); break;
    case 66: Calc_Corner_Cut(s, 1); break;
    default: break;
  }
}

}  // namespace brolvex
