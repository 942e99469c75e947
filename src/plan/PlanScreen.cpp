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
  return TsModel != 15 && TsTrackMode != 2 && !(BatterUseRtk == 1 && WorkMode == ModeBatter);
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
    case ModeRadial: s.Calc_Radial_Point(1); break;
    case ModeStake: s.Set_Stake_Target(1); break;
    case ModeInverseRadial: Draw_Station_Lines(1); break;
    case ModeExtensionOffset: Calc_Extension_Offset(s, 1, 0); break;
    case ModeIntersection: Calc_Intersection(s, 1, 0); break;
    case ModeParallelLine: Calc_Parallel_Line(s, 1, 0); break;
    case ModePerpendicular: Calc_Perpendicular(s, 1, 0); break;
    case ModeResectionCircles:
    case ModeResectionRadial: Calc_Resection(s, 1, 0); break;
    case ModeCoordArea: Calc_Zahyo_Menseki(s, 1, 0); break;
    case ModeCenterIntersection: Draw_Center_Kouten(s); break;
    case ModeRosenStraight: sv.Calc_Line_Stake(1); break;
    case ModeRosenCurveEc:
    case ModeRosenCurveIp: sv.Calc_Curve_Stake(1); break;
    case ModeRosenClothoid: sv.Calc_Clothoid_Stake(1); break;
    case ModeRenameDelete:
      if (s.Control(u"cmdSetuzoku").BackColor() == ToolOnBackColor) s.Plan().Draw_Point_Selection();
      break;
    case ModeDistanceDirection: Calc_Distance_Direction(s, 1); break;
    case ModeStCalc: Calc_ST_Angle_Distance(s, 1); break;
    case ModeBlToXy:
    case ModeXyToBl: Calc_BL_XY_Convert(s, 1); break;
    case ModeLineEdit: Calc_Line_Edit_Angle(s, 1); break;
    case ModeTraverseRadial: case ModeTraverseOpen: case ModeTraverseLink: case ModeTraverseTwoPoint: case ModeTraverseClosed: case ModeTraverseThreePoint: sv.Draw_Traverse_From_Grid(1); break;
    case ModeDivideDirection:
    case ModeDividePoint: sv.Calc_Kakuti_Division(1); break;
    case ModeRosenIp: sv.Draw_Rosen_Plan(1); break;
    case ModeRosenCenterWidth: sv.Calc_Rosen_Stake_Target(1); break;
    case ModeRosenInverseWidth: sv.Calc_Inverse_Width(1); break;
    case ModeHelmert: Draw_Helmert_Pairs(s, 1); break;
    case ModeCoordSend: s.Plan().Draw_Point_Selection(); break;
    case ModeBatter: sv.Show_Batter_Line(1); break;
    case ModeBoundary: Calc_Boundary_Check(s, 1, 0); break;
    case ModeCornerCut: Calc_Corner_Cut(s, 1); break;
    default: break;
  }
}

}  // namespace brolvex
