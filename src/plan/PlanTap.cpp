/*
 * Takes one tap on the plan and gives it to the first taker in a fixed order, each of which ends
 * the handling. What a tap means depends on shared state left by earlier taps and by the palette:
 * ZoomBoxState, PaperFramePlacing, PlanTool, PickTargetField and WorkMode. The zoom window, the
 * pick without a tool, the triangulation and the map reference points are handled here, while the
 * drawing tools go on to Plan_Tool_Tap. Where a handler both redraws and marks a place, the mark
 * comes second, since it is painted on the finished picture.
 */
#include "plan/PlanTap.h"

#include <QPoint>
#include <QStringList>
#include <cmath>

#include "core/Genba.h"
#include "core/Geometry.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/SiteFiles.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/Plan_Tools.h"
#include "plan/CadConstruct.h"
#include "plan/CadStore.h"
#include "plan/PlanDraw.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"
#include "plan/PlanTapTools.h"
#include "plan/PlanView.h"

namespace brolvex {
namespace {

// The system's button-face colour (a system colour index).
constexpr Long ButtonFaceColor = static_cast<Long>(0x8000000Fu);
// Colours 9 (light blue) and 12 (light red) of the 16-colour palette.
constexpr Long LightBlue = 0xFF0000;
constexpr Long LightRed = 0x0000FF;

// The canvas gets its fill switch back afterwards, so a filled mark does not make later figures
// filled.
void Mark(Double x, Double y, Double radius, Long colour, bool fill = false, Long fill_colour = 0) {
  PicMain_Picture().Paint([&](Plan_Canvas& c) {
    const bool kept = c.fill_solid;
    c.fill_solid = fill;
    c.fill_color = fill_colour;
    Draw_Point_Circle(c, x, y, radius, colour);
    c.fill_solid = kept;
  });
}

// Step 1: the zoom window's two corners; true when the tap belonged to it.
bool Zoom_Window_Tap(Double x, Double y, Long column, Long row) {
  // The first tap puts both corners on the same place, so the box starts with no size. The overlay
  // draws from the shared Drag values.
  if (ZoomBoxState == 10) {
    DragX1 = DragX2 = x;
    DragY1 = DragY2 = y;
    ZoomBoxState = 11;
    PicMain_Picture().Paint_Overlay(Overlay_Slot::ZoomBox, [](Plan_Canvas& c) {
      Draw_World_Box(c, DragX1, DragY1, DragX2, DragY2, 255, 1);
    });
    PlanMouse.PlanPressX = column;
    PlanMouse.PlanPressY = row;
    return true;
  }
  if (ZoomBoxState == 11) {
    DragX2 = x;
    DragY2 = y;
    // The corners may be tapped in either order: x values 50 then 20 are swapped to run from 20 to
    // 50, and y is put in order separately.
    if (DragX1 > DragX2) Swap_Values(DragX1, DragX2);
    if (DragY1 > DragY2) Swap_Values(DragY1, DragY2);
    Set_View_Window(0, DragX1, DragY1, DragX2, DragY2);
    Draw_Plan(-1);
    if (Main_Screen* s = Current_Main_Screen()) s->Control(u"cmdZoom").Set_BackColor(ButtonFaceColor);
    ZoomBoxState = 0;
    return true;
  }
  return false;
}

// Step 5: a tap without a tool, for the waiting field or the mode's pick.
void Pick_Without_Tool(Main_Screen& s, Double& x, Double& y) {
  // Whether a range polygon is being tapped is read from the key bar itself, from the button's
  // caption in one mode and its colour in the other. A change to that caption or colour must be
  // made here too.
  const bool range_59 = WorkMode == ModeCoordSend && s.Control(u"cmdTouroku").Text() == QStringLiteral("範囲(F5)");
  const bool range_26 = WorkMode == ModeRenameDelete && s.Control(u"cmdSetuzoku").BackColor() == ToolOnBackColor;
  if (range_59 || range_26) {
    // Vertices start at 1 and one slot beyond the last is kept: the third vertex makes the vectors
    // at least 5 long, slots 0 to 4. At the limit the tap adds nothing, but the selection is still
    // drawn.
    if (SelectedCount + 1 < PointSlots) {
      ++SelectedCount;
      PolygonX.resize(std::max<std::size_t>(PolygonX.size(), SelectedCount + 2));
      PolygonY.resize(std::max<std::size_t>(PolygonY.size(), SelectedCount + 2));
      PolygonX[SelectedCount] = x;
      PolygonY[SelectedCount] = y;
    }
    s.Plan().Draw_Point_Selection();
    return;
  }
  PickTargetSaved = PickTargetField;
  if (PickTargetField == 70) {
    // A lot outside the name list leaves the box as it was; the field's entry is processed either
    // way.
    const Integer lot = Services().Find_Kakuti_Label(x, y);
    if (lot > 0 && lot < Integer(KakutiName.size())) s.Control(u"txtBKakuti").Set_Text(KakutiName[lot]);
    s.Process_Field_Enter(70);
    return;
  }
  // Here the tapped place itself is the input, so no registered point is looked for and the index
  // becomes -1. The snap may move x and y first, and the boxes and both circles then use the moved
  // place.
  if (s.Control(u"CheckTrv").Value() == 1 && WorkMode == ModeCoordInput) {
    if (Snap_To_Line_End(x, y)) PlayBeep(1);
    PickedPointIndex = -1;
    s.Control(u"txtSuihei").Set_Text(Format_Decimals(x, 6));
    s.Control(u"txtKyori").Set_Text(Format_Decimals(y, 6));
    s.Control(u"txtTen").Set_Text(QStringLiteral("0.000"));
    s.Control(u"txtVerti").Set_Text(QString());
    Draw_Plan(0);
    Mark(x, y, 8, 255);
    Mark(x, y, 4, 255);
    return;
  }
  PickedPointIndex = Find_Nearest_Point(x, y);
  if (PickedPointIndex <= 0) return;
  SansyaDone = 0;
  Services().Set_Sansya_Done(0);
  // A single candidate is taken at once. With more, their names are listed in PickPoint order from
  // 1, and PickListTarget tells the list's click handling what the choice is for.
  if (PickCount < 2) {
    s.Put_Picked_Point();
    return;
  }
  QStringList names;
  for (int k = 1; k <= PickCount; ++k) names << PointName[PickPoint[k]];
  s.Show_List1(names, QPoint(38, 180));
  PickListTarget = 4;
}

// Works as a switch: a point already in the list is taken back, another is added. Taking back
// writes 0 in the slot and leaves the count alone, so 12, 7 becomes 0, 7 with count 2, and tapping
// 12 again puts it in slot 3.
void Tin_Leave_Out_Tap(Double x, Double y) {
  PickedPointIndex = Find_Nearest_Point(x, y);
  if (PickedPointIndex <= 0) return;
  bool taken_back = false;
  for (Long k = 1; k <= TinDeletedCount && k < Long(TinDeletedNo.size()); ++k) {
    if (TinDeletedNo[k] == PickedPointIndex) {
      TinDeletedNo[k] = 0;
      taken_back = true;
    }
  }
  if (!taken_back) {
    ++TinDeletedCount;
    if (Long(TinDeletedNo.size()) <= TinDeletedCount) TinDeletedNo.resize(TinDeletedCount + 1);
    TinDeletedNo[TinDeletedCount] = static_cast<Integer>(PickedPointIndex);
  }
  Refresh_View();
}

void Map_Point_Tap(int which, Double x, Double y) {
  (which == 1 ? MapPick1X : MapPick2X) = x;
  (which == 1 ? MapPick1Y : MapPick2Y) = y;
  Draw_Plan(-1);
  Mark_Reference_Point(x, y);
  PlanTool = ToolNone;
  MapPickDone[which - 1] = 1;
  PlayBeep(1);
}

}  // namespace

void Mark_Reference_Point(Double x, Double y) { Mark(x, y, 6, LightBlue, true, LightRed); }

bool Snap_To_Line_End(Double& x, Double& y) { return Nearest_Cad_Line_End(x, y) != 0; }

// The order of the tests is part of the behaviour: a zoom or paper frame tap leaves the chosen
// tool as it was. x and y are references so that a tool's snap reaches the caller.
void Plan_Tap(Double& x, Double& y, Long column, Long row) {
  if (Zoom_Window_Tap(x, y, column, row)) return;
  if (PaperFramePlacing == 1 || PaperFramePlacing == 2) {
    ++PaperFramePlacing;
    return;
  }
  if (PlanTool == ToolTurnTs) {
    // Near no point the instrument turns to the tap itself.
    PickedPointIndex = Find_Nearest_Point(x, y, Pick_Miss::Quiet);
    if (PickedPointIndex > 0) {
      Services().Turn_Ts_To_Point(PointX[PickedPointIndex], PointY[PickedPointIndex]);
    } else {
      Services().Turn_Ts_To_Point(x, y);
    }
    return;
  }
  if (PlanTool >= ToolDxfRefFirst && PlanTool <= ToolDxfRefLast) {
    Services().Pick_Dxf_Ref_Point(Byte(PlanTool), x, y);
    return;
  }
  Main_Screen* s = Current_Main_Screen();
  // With no tool and something waiting for a pick, the tap ends here even when there is no screen.
  if (PlanTool == ToolNone &&
      (PickTargetField != 0 || WorkMode == ModeCenterIntersection || WorkMode == ModeRenameDelete || WorkMode == ModeHelmert || WorkMode == ModeCoordSend)) {
    if (s) Pick_Without_Tool(*s, x, y);
    return;
  }
  // Changing PlanTool before the switch makes this same tap the line's far end instead of its
  // first.
  if (WorkMode == ModeRadial && PlanTool == ToolLineStart && LinePrevEnd > 0 && s && s->Control(u"CheckTrv").Value() == 1)
    PlanTool = ToolLineNext;
  switch (PlanTool) {
    case ToolTinLeaveOut:
      Tin_Leave_Out_Tap(x, y);
      break;
    case ToolMapImagePoint1:
    case ToolMapImagePoint2:
      Map_Point_Tap(PlanTool - ToolMapImagePoint1 + 1, x, y);
      break;
    case ToolMapRefPoint1:
    case ToolMapRefPoint2:
      // A registered point (or the tapped place) for the geo-reference dialog's boxes.
      Services().Take_Map_Ref_Point(Byte(PlanTool), x, y);
      break;
    default:
      // The palette's line, text, part and memo tools; an unknown code does nothing.
      Plan_Tool_Tap(PlanTool, x, y);
      break;
  }
}

}  // namespace brolvex
