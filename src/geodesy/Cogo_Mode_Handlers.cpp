#include "geodesy/Cogo_Mode_Handlers.h"

#include "core/Main_Screen.h"
#include "core/Work_Mode_Handler.h"
#include "geodesy/BlXyScreen.h"
#include "geodesy/CentreLine.h"
#include "geodesy/CogoModes.h"
#include "geodesy/Helmert.h"

namespace brolvex {
namespace {

// The four two-line constructions compute from the entry fields and draw
// their figure; the plan's redraw draws it again on the plan as it stands.
template <bool (*Calc)(Main_Screen&, int, int)>
constexpr Work_Mode_Handler Construction = {
    .calc = [](Main_Screen& s, int no_redraw, int show_given) { Calc(s, no_redraw, show_given); },
    .plan_overlay = [](Main_Screen& s) { Calc(s, 1, 0); },
};

constexpr Work_Mode_Handler Coord_Area = {.plan_overlay = [](Main_Screen& s) { Calc_Zahyo_Menseki(s, 1, 0); }};
constexpr Work_Mode_Handler Center_Intersection = {.plan_overlay = [](Main_Screen& s) { Draw_Center_Kouten(s); }};
constexpr Work_Mode_Handler Distance_Direction = {
    .plan_overlay = [](Main_Screen& s) { Calc_Distance_Direction(s, 1); }};
constexpr Work_Mode_Handler St_Calc = {.plan_overlay = [](Main_Screen& s) { Calc_ST_Angle_Distance(s, 1); }};
constexpr Work_Mode_Handler Bl_Xy = {.plan_overlay = [](Main_Screen& s) { Calc_BL_XY_Convert(s, 1); }};
constexpr Work_Mode_Handler Helmert = {.plan_overlay = [](Main_Screen& s) { Draw_Helmert_Pairs(s, 1); }};
constexpr Work_Mode_Handler Corner_Cut = {.plan_overlay = [](Main_Screen& s) { Calc_Corner_Cut(s, 1); }};

}  // namespace

void Install_Cogo_Mode_Handlers() {
  Install_Work_Mode_Handler(ModeExtensionOffset, &Construction<Calc_Extension_Offset>);
  Install_Work_Mode_Handler(ModeIntersection, &Construction<Calc_Intersection>);
  Install_Work_Mode_Handler(ModeParallelLine, &Construction<Calc_Parallel_Line>);
  Install_Work_Mode_Handler(ModePerpendicular, &Construction<Calc_Perpendicular>);
  Install_Work_Mode_Handler(ModeCoordArea, &Coord_Area);
  Install_Work_Mode_Handler(ModeCenterIntersection, &Center_Intersection);
  Install_Work_Mode_Handler(ModeDistanceDirection, &Distance_Direction);
  Install_Work_Mode_Handler(ModeStCalc, &St_Calc);
  Install_Work_Mode_Handler(ModeBlToXy, &Bl_Xy);
  Install_Work_Mode_Handler(ModeXyToBl, &Bl_Xy);
  Install_Work_Mode_Handler(ModeHelmert, &Helmert);
  Install_Work_Mode_Handler(ModeCornerCut, &Corner_Cut);
}

}  // namespace brolvex
