#include "geodesy/Cogo_Mode_Handlers.h"

#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/Plan_Tools.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/SiteFiles.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Work_Mode_Handler.h"
#include "geodesy/BlXyScreen.h"
#include "geodesy/CentreLine.h"
#include "geodesy/CogoModes.h"
#include "geodesy/Helmert.h"

namespace brolvex {
namespace {

// The number in a field written again with that many decimals.
void Rewrite_Decimals(Main_Screen& s, QStringView field, int decimals) {
  Screen_Control& box = s.Control(field);
  box.Set_Text(Format_Decimals(Parse_Double(box.Text()), decimals));
}

// Enter in the fields of the constructions: the point of a point field
// resolved or a number rewritten, then the figure computed again (with the
// given points after a new point A or B).
void Enter_Extension_Offset(Main_Screen& s, int code) {
  auto again = [&](int show_given) { Calc_Extension_Offset(s, 0, show_given); };
  switch (code) {
    case 1: s.Resolve_Point_Fields(1); again(1); return;
    case 2:   // point B, or with ChkKakuti the direction
      if (s.CobTSSet().Text() == QStringLiteral("方向")) Rewrite_Decimals(s, u"txtBs", 4);
      else s.Resolve_Point_Fields(2);
      again(1);
      return;
    case 3: Rewrite_Decimals(s, u"txtSuihei", 3); again(0); return;
    case 4: Rewrite_Decimals(s, u"txtVerti", 4); again(0); return;
    case 6: Rewrite_Decimals(s, u"txtIH", 3); again(0); return;
    case 7: Rewrite_Decimals(s, u"txtFH", 3); again(0); return;
    case 5:
    case 8: again(0); return;
    default: return;
  }
}

void Enter_Intersection(Main_Screen& s, int code) {
  const QString kind = s.CobTSSet().Text();
  auto again = [&](int show_given) { Calc_Intersection(s, 0, show_given); };
  switch (code) {
    case 1: s.Resolve_Point_Fields(1); again(1); return;
    case 2:   // a direction angle in the kinds with one point B
      if (kind != QStringLiteral("2点2方向角") && kind != QStringLiteral("1点－円")) s.Resolve_Point_Fields(2);
      again(1);
      return;
    case 3: s.Resolve_Point_Fields(3); again(0); return;
    case 4:
      if (kind == QStringLiteral("４点")) s.Resolve_Point_Fields(4);
      again(0);
      return;
    case 6: Rewrite_Decimals(s, u"txtIH", 3); again(0); return;
    case 7: Rewrite_Decimals(s, u"txtFH", 3); again(0); return;
    case 8: again(0); return;
    default: return;
  }
}

void Enter_Parallel_Line(Main_Screen& s, int code) {
  switch (code) {
    case 1:
    case 2: s.Resolve_Point_Fields(code); Calc_Parallel_Line(s, 0, 1); return;
    case 6: Rewrite_Decimals(s, u"txtIH", 3); Calc_Parallel_Line(s, 0, 0); return;
    case 7: Rewrite_Decimals(s, u"txtFH", 3); Calc_Parallel_Line(s, 0, 0); return;
    case 5:
    case 8: Calc_Parallel_Line(s, 0, 0); return;
    default: return;
  }
}

void Enter_Perpendicular(Main_Screen& s, int code) {
  switch (code) {
    case 1:
    case 2: s.Resolve_Point_Fields(code); Calc_Perpendicular(s, 0, 1); return;
    case 3: s.Resolve_Point_Fields(3); Calc_Perpendicular(s, 0, 0); return;
    case 8: Calc_Perpendicular(s, 0, 0); return;
    default: return;
  }
}

// The four two-line constructions compute from the entry fields and draw
// their figure; the plan's redraw draws it again on the plan as it stands.
template <bool (*Calc)(Main_Screen&, int, int), void (*Enter)(Main_Screen&, int)>
constexpr Work_Mode_Handler Construction = {
    .calc = [](Main_Screen& s, int no_redraw, int show_given) { Calc(s, no_redraw, show_given); },
    .plan_overlay = [](Main_Screen& s) { Calc(s, 1, 0); },
    .enter = Enter,
};
// The extension and offset: CheckTrv ("A点") measures from A or from B,
// ChkKakuti gives a direction instead of point B.
constexpr Work_Mode_Handler Extension_Offset = {
    .calc = [](Main_Screen& s, int no_redraw, int show_given) { Calc_Extension_Offset(s, no_redraw, show_given); },
    .plan_overlay = [](Main_Screen& s) { Calc_Extension_Offset(s, 1, 0); },
    .enter = Enter_Extension_Offset,
    .check_trv = [](Main_Screen& s, bool) { Calc_Extension_Offset(s, 0, 0); },
    .chk_kakuti = [](Main_Screen& s, bool ticked) {
      s.txtBs().Set_Text(QString());
      s.Plan().Draw_Plan(0);
      s.txtBs().Set_Focus();
      s.Control(u"Label8").Set_Text(ticked ? QStringLiteral("方向") : QStringLiteral("点Ｂ"));
    },
};

// F5 takes back the last picked lot corner and computes the area again.
constexpr Work_Mode_Handler Coord_Area = {
    .plan_overlay = [](Main_Screen& s) { Calc_Zahyo_Menseki(s, 1, 0); },
    .f5 = [](Main_Screen& s) {
      if (SelectedCount > 0) {
        --SelectedCount;
        Show_Picked_Point_Names(s, 0);
        Services().Set_Sansya_Done(0);
        if (s.Control(u"CheckTrv").Value() == 1) {
          Services().Init_Sansya_Grid(0);
          s.Grid1().Bring_To_Front();
        }
        Calc_Zahyo_Menseki(s, 0, 0);
        if (SelectedCount < 3) s.Plan().Draw_Plan(0);
      }
      return true;
    }};
// F5 clears the chosen line of the grid's current column, F6 computes and
// registers the intersection.
constexpr Work_Mode_Handler Center_Intersection = {
    .plan_overlay = [](Main_Screen& s) { Draw_Center_Kouten(s); },
    .f5 = [](Main_Screen& s) {
      Screen_Grid& g = s.Grid1();
      const int row = g.Row();
      if (g.Col() == 1) {
        g.Set_Text(row, 1, QString());
        g.Set_Text(row, 3, QString());
      } else if (g.Col() == 2) {
        g.Set_Text(row, 2, QString());
        g.Set_Text(row, 4, QString());
      }
      s.Plan().Draw_Plan(-1);
      return true;
    },
    .f6 = [](Main_Screen& s, Integer) { Calc_Center_Kouten(s, 0); }};
// F5 writes the length of station to backsight on the plan, F6 switches the
// tool that deletes such lengths.
constexpr Work_Mode_Handler Distance_Direction = {
    .plan_overlay = [](Main_Screen& s) { Calc_Distance_Direction(s, 1); },
    .f5 = [](Main_Screen& s) {
      Services().Add_Length_Label(StationIndex, BacksightIndex);
      s.Plan().Draw_Plan(-1);
      return true;
    },
    .f6 = [](Main_Screen& s, Integer) {
      Screen_Control& f6 = s.cmdSetuzoku();
      const bool on = f6.BackColor() != ColorActiveKey;
      f6.Set_BackColor(on ? ColorActiveKey : ColorButtonFace);
      PlanTool = on ? ToolLengthLabelDelete : ToolNone;
    }};
constexpr Work_Mode_Handler St_Calc = {.plan_overlay = [](Main_Screen& s) { Calc_ST_Angle_Distance(s, 1); }};
constexpr Work_Mode_Handler Bl_Xy = {.plan_overlay = [](Main_Screen& s) { Calc_BL_XY_Convert(s, 1); }};
// F5 takes back the last chosen pair, F6 transforms.
constexpr Work_Mode_Handler Helmert = {
    .plan_overlay = [](Main_Screen& s) { Draw_Helmert_Pairs(s, 1); },
    .f5 = [](Main_Screen& s) {
      if (SelectedCount > 0) {
        --SelectedCount;
        s.txtTen().Set_Text(SelectedCount > 0 ? PointName[SelectedPoint[SelectedCount]] : QString());
      }
      return true;
    },
    .f6 = [](Main_Screen& s, Integer) {
      // A refusal is told by the transform itself.
      if (Calc_Helmert_Transform(s, s.Control(u"ChkKakuti").Value())) {
        Services().Calc_Data_Extents(0);
        s.Plan().Redraw_Plan();
      }
    }};
// The redraw draws the cut again; the nameless warning belongs to the entry.
constexpr Work_Mode_Handler Corner_Cut = {.plan_overlay = [](Main_Screen& s) { Calc_Corner_Cut(s, 1, false); }};

}  // namespace

void Install_Cogo_Mode_Handlers() {
  Install_Work_Mode_Handler(ModeExtensionOffset, &Extension_Offset);
  Install_Work_Mode_Handler(ModeIntersection, &Construction<Calc_Intersection, Enter_Intersection>);
  Install_Work_Mode_Handler(ModeParallelLine, &Construction<Calc_Parallel_Line, Enter_Parallel_Line>);
  Install_Work_Mode_Handler(ModePerpendicular, &Construction<Calc_Perpendicular, Enter_Perpendicular>);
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
