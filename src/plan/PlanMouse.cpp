/*
 * Turns presses, moves, releases, double clicks and wheel turns on the plan into pans, taps, drag
 * gestures, pen strokes and previews. A press sets PlanPressState and the pixel anchor
 * PlanPressX/Y; a move raises the state to 2 for a pan or 3 for a right drag; the release reads it
 * to choose between Plan_Tap and Plan_Drag_Gesture, then clears it. This state lives in the global
 * PlanMouse, so the handlers rely on events coming in that order. A right release is first offered
 * to the current tool, which may step back a stage and end the event there.
 */
#include "plan/PlanMouse.h"

#include <cmath>

#include "core/Genba.h"
#include "core/Geometry.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/State.h"
#include "core/Work_Modes.h"
#include "core/Plan_Tools.h"
#include "instruments/Ts_Models.h"
#include "plan/CadPalette.h"
#include "plan/CadStore.h"
#include "plan/PlanDraw.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"
#include "plan/PlanTap.h"
#include "plan/PlanTapTools.h"
#include "plan/PlanView.h"

namespace brolvex {
namespace {

Plan_Mouse_State& M() { return PlanMouse; }

// Null while there is no main screen, so callers test the pointer before using it.
Screen_Control* Control(const char16_t* name) {
  Main_Screen* s = Current_Main_Screen();
  return s ? &s->Control(QStringView(name)) : nullptr;
}

void World_Of(Double x, Double y, Double& wx, Double& wy) { Pixel_To_World(PlanView, x, y, wx, wy); }

// The paper frame follows the pointer while it is moved (1) or turned (2).
void Move_Paper_Frame(Double wx, Double wy) {
  if (PaperFramePlacing == 1) {
    PaperFrameX1 = wx;
    PaperFrameY1 = wy;
  } else if (ZuRotateSet != 1) {
    // Reached only while ZuRotateSet is not 1; at 1 the angle is kept and the frame is drawn again
    // with it.
    ZuRotation = Calc_Direction_Angle(PaperFrameX1, PaperFrameY1, wx, wy);
    Services().Show_Zu_Rotation(
        Format_Decimals(Convert_To_Dms(0, Round_Angle_Unit(ZuRotation, 1)), 4));
  }
  // The second point is one ground width from the first along the rotation, in radians: with a
  // width of 100 and a rotation of 0 it is (X1 + 100, Y1). Moving therefore keeps the angle, and
  // turning keeps the first point.
  PaperFrameX2 = PaperFrameX1 + ZuGroundWidth * std::cos(ZuRotation);
  PaperFrameY2 = PaperFrameY1 + ZuGroundWidth * std::sin(ZuRotation);
  PicMain_Picture().Paint_Overlay(Overlay_Slot::PaperFrame, [](Plan_Canvas& c) {
    Draw_Paper_Frame(c, PaperFrameX1, PaperFrameY1, PaperFrameX2, PaperFrameY2, 255, 1);
  });
  XorShown = 1;
}

// Handwriting: the stroke goes on the plan and into the background image,
// in the palette's colour (IroCombo2); the eraser in white.
void Pen_Stroke(Double x, Double y, Double wx, Double wy) {
  Screen_Control* f10 = Control(u"cmdF10");
  const bool erasing = f10 && f10->BackColor() == EraseBackColor;
  const Long colour = erasing ? 0xFFFFFF : Cad_Line_Colour();
  const int width = erasing ? 10 : 1;
  const Double px = M().PlanPressX, py = M().PlanPressY;
  PicMain_Picture().Paint([&](Plan_Canvas& c) {
    c.painter.setPen(Plan_Pen(colour, width, 1));
    c.painter.drawLine(QPointF(px, py), QPointF(x, y));
  });
  // The plan takes the stroke in pixels and the background image takes it in world coordinates, so
  // two last positions are kept. Both must advance together below, or the next stroke would start
  // in different places on the two.
  Copy_Stroke_To_Back_Image(M().PenLastX, M().PenLastY, wx, wy, colour, width);
  M().PlanPressX = x;
  M().PlanPressY = y;
  M().PenLastX = wx;
  M().PenLastY = wy;
}

// The rubber band of the line tool's second point.
void Line_Preview(Double wx, Double wy) {
  // The end is stored whatever the category; a figure is drawn for 1 and for those above 2.
  M().RubberX = wx;
  M().RubberY = wy;
  if (CadCategory == 1) {
    PicMain_Picture().Paint_Overlay(Overlay_Slot::ToolPreview, [&](Plan_Canvas& c) {
      Draw_Line_Clipped(c, M().ToolAnchorX, M().ToolAnchorY, wx, wy, 0, 1, 1);
    });
    XorShown = 1;
  } else if (CadCategory > 2) {
    const Double size = Parse_Double(Control(u"TxtCadKyori") ? Control(u"TxtCadKyori")->Text() : QString());
    // The service gets no canvas: Paint_Overlay makes its own painter the active one, so what is
    // drawn through the picture's Paint meanwhile lands on this overlay slot.
    PicMain_Picture().Paint_Overlay(Overlay_Slot::ToolPreview, [&](Plan_Canvas&) {
      Services().Draw_Symbol_Segment(M().ToolAnchorX, M().ToolAnchorY, wx, wy, 255, size, size);
    });
    XorShown = 1;
  }
}

void Reset_After_Tool_Cancel() {
  M().PlanPressState = 0;
  PickedPointIndex = 0;
  M().PlanDragCount = 0;
  LineCurEnd = 0;
}

// The right button's tool cases; true when the event ends there.
bool Right_Button_Tool(Double) {
  // True makes Plan_Mouse_Up return at once, without its drag gesture and its resets; after false
  // the release goes on to them. Multi-stage tools go back one stage per click: part direction to
  // part base, then to no tool.
  switch (PlanTool) {
    case ToolPartBase:
      PlanTool = ToolNone;
      Services().Clear_Plot_List();
      Draw_Plan(-1);
      return true;
    case ToolPartDirection:
      PlanTool = ToolPartBase;
      Draw_Plan(-1);
      return true;
    case ToolTextTurn:
      PlanTool = ToolTextPlace;
      PicMain_Picture().Clear_Overlay(Overlay_Slot::ToolPreview);
      XorShown = 0;
      return true;
    case ToolTextPlace:
    case ToolTextMovePick:
      PlanTool = ToolNone;
      EditTextIndex = 0;
      Draw_Plan(-1);   // the text palette shows no tool
      return false;
    case ToolTextMovePut:
      PlanTool = ToolTextMovePick;
      EditTextIndex = 0;
      Draw_Plan(-1);
      return false;
    case ToolLineNext:
    case ToolSymbolCorner4:
      Finish_Line_Figure();
      return true;
    case ToolLineStart: case ToolLineDelete: case ToolParallelPick: case ToolParallelPlace: case ToolParallelNextPick: case ToolParallelJoin: case ToolPerpendicularPick: case ToolPerpendicularPlace: case ToolConnectPick: case ToolLineRecolor:
      PlanTool = ToolNone;
      Draw_Plan(-1);   // the palette shows no tool
      Reset_After_Tool_Cancel();
      return true;
    default:
      return false;
  }
}

}  // namespace

void Finish_Line_Figure() {
  // LineCurEnd is cleared too, by Reset_After_Tool_Cancel below, so neither end of the finished
  // figure is left set.
  LinePrevEnd = 0;
  Services().End_Symbol_Line();
  // A new polyline starts with the line tool's first point.
  PlanTool = ToolLineStart;
  PicMain_Picture().Clear_Overlay(Overlay_Slot::ToolPreview);
  Reset_After_Tool_Cancel();
  // The red circles of the figure's taps were drawn on the plan itself: the
  // redraw takes them away with the figure done.
  Draw_Plan(-1);
}

QString Plan_Readout(Double x, Double y) {
  QString text = QStringLiteral("X= ") + Format_Decimals(x, 3) + QStringLiteral(" Y= ") +
                 Format_Decimals(y, 3);
  if (Services().Tin_Shown() == 1) {
    const Double h = Services().Get_Tin_Height(x, y);
    // NoHeight marks a place without a height, and the H part is then left out.
    if (h != NoHeight) text += QStringLiteral(" H= ") + Format_Decimals(h, 3);
  }
  return text;
}

void Plan_Mouse_Down(int button, int buttons_down, Double x, Double y) {
  if (Screen_Control* list = Control(u"List1"); list && list->Visible()) {
    list->Set_Visible(false);
    PickListTarget = 0;
  }
  if (button == PlanLeftButton && ZoomBoxState == 0) {
    M().PlanPressState = 1;
    M().PlanPressX = x;
    M().PlanPressY = y;
  } else {
    M().PlanPressState = 0;
  }
  if (button == PlanLeftButton && PlanTool == ToolHandwriting) {
    // The pen's start is seeded in pixels and in world coordinates for the first Pen_Stroke. The
    // press state goes back to 0 so that the stroke cannot become a pan.
    M().PenDown = -1;
    M().PlanPressState = 0;
    M().PlanPressX = x;
    M().PlanPressY = y;
    World_Of(x, y, M().PenLastX, M().PenLastY);
  } else if ((buttons_down & PlanLeftButton) && (buttons_down & PlanRightButton)) {
    M().PlanPressState = 0;
    // With both buttons held the drag start is recorded at once, without the 30 pixels. If a right
    // drag had already set the count to 2, it becomes 3 and returns to 2, leaving the earlier
    // start in place.
    if (++M().PlanDragCount == 1) {
      World_Of(x, y, DragX1, DragY1);
      M().PlanPressX = x;
      M().PlanPressY = y;
      M().PlanDragCount = 2;
    } else if (M().PlanDragCount == 3) {
      M().PlanDragCount = 2;
    }
  }
}

void Plan_Mouse_Move(int buttons_down, Double x, Double y) {
  Double wx, wy;
  World_Of(x, y, wx, wy);
  PlanMouseX = x;
  PlanMouseY = y;
  if (Screen_Control* xy = Control(u"LblXY")) xy->Set_Text(Plan_Readout(wx, wy));
  if (PaperFramePlacing == 1 || PaperFramePlacing == 2) Move_Paper_Frame(wx, wy);
  if (ZoomBoxState == 11) {
    // Both axes must pass the limit: 40 pixels across and 2 down leave the box as it was.
    if (std::fabs(x - M().PlanPressX) >= ZoomBoxPixels && std::fabs(y - M().PlanPressY) >= ZoomBoxPixels) {
      DragX2 = wx;
      DragY2 = wy;
      PicMain_Picture().Paint_Overlay(Overlay_Slot::ZoomBox, [](Plan_Canvas& c) {
        Draw_World_Box(c, DragX1, DragY1, DragX2, DragY2, 255, 1);
      });
    }
    return;
  }
  const bool left = buttons_down & PlanLeftButton;
  if (PlanTool == ToolHandwriting && M().PenDown == -1 && left) {
    Pen_Stroke(x, y, wx, wy);
    return;
  }
  if (left && ZoomBoxState == 0 && M().PlanPressState > 0 &&
      (std::fabs(x - M().PlanPressX) > TapSlopPixels || std::fabs(y - M().PlanPressY) > TapSlopPixels)) {
    // The anchor moves along with each pan, so the slop applies again from there: pressed at 100,
    // a move to 104 does nothing, 106 pans by -6, and the next pan waits until the pointer is past
    // 111 or below 101.
    M().PlanPressState = 2;
    Pan_View(M().PlanPressX - x, M().PlanPressY - y);
    M().PlanPressX = x;
    M().PlanPressY = y;
    return;
  }
  if (buttons_down & PlanRightButton) {
    if (std::fabs(x - M().PlanPressX) >= RightDragPixels || std::fabs(y - M().PlanPressY) >= RightDragPixels) {
      M().PlanPressState = 3;
      // The first pass takes the count from 0 to 2 and records the start here; later passes go to
      // 3 and back, so the start stays and the release finds 2.
      if (++M().PlanDragCount == 1) {
        DragX1 = wx;
        DragY1 = wy;
        M().PlanPressX = x;
        M().PlanPressY = y;
        M().PlanDragCount = 2;
      } else if (M().PlanDragCount == 3) {
        M().PlanDragCount = 2;
      }
    }
    return;
  }
  switch (PlanTool) {
    case ToolLineNext:
    case ToolSymbolCorner4:
      Line_Preview(wx, wy);
      break;
    default:
      Plan_Tool_Preview(wx, wy);   // the text and part tools
      break;
  }
}

void Plan_Mouse_Up(int button, Double x, Double y) {
  if (button == PlanRightButton && Right_Button_Tool(x)) return;
  M().PenDown = 0;
  // The strokes were drawn during the moves, so this release must not count as a tap.
  if (ZoomBoxState == 0 && PlanTool == ToolHandwriting && button == PlanLeftButton) return;
  Double wx, wy;
  World_Of(x, y, wx, wy);
  // State 0 counts as a tap as well, because a press made while the zoom window is active does not
  // set 1.
  if (M().PlanPressState <= 1 && button == PlanLeftButton) {
    M().LastTapX = wx;
    M().LastTapY = wy;
    if (ZoomBoxState == 0 && WorkMode == ModeXyToBl) {
      if (Main_Screen* s = Current_Main_Screen()) {
        s->Control(u"TextBL1").Set_Text(Format_Decimals(wx, 3));
        s->Control(u"TextBL2").Set_Text(Format_Decimals(wy, 3));
        s->Process_Field_Enter(11);
      }
    }
    Plan_Tap(wx, wy, Long(std::lround(x)), Long(std::lround(y)));
  } else if (M().PlanDragCount == 2) {
    DragX2 = wx;
    DragY2 = wy;
    Plan_Drag_Gesture();
  }
  M().PlanPressState = 0;
  PickedPointIndex = 0;
  M().PlanDragCount = 0;
}

void Plan_Double_Click() {
  // The double-click memo serves a motorised (tracking) instrument only.
  if (DblClickMemo != 1 || !Is_Motorised_Model(TsModel)) return;
  if (!Current_Work_Mode().Has(Mode_Trait::Field)) return;
  // Saved before it is overwritten; the tool is not put back here.
  SavedPlanTool = PlanTool;
  PlanTool = ToolHandMemo;
  // A double click brings no position, so the memo goes where the last tap was, with 0, 0 for the
  // pixels.
  Double x = M().LastTapX, y = M().LastTapY;
  Plan_Tap(x, y, 0, 0);
}

void Plan_Wheel(int delta) {
  if (WheelMouseOn != 1 || delta == 0) return;
  if (!PicMain_Picture().Visible()) return;
  // Drops a wheel turn that arrives while Zoom_View is still running, so zooms do not nest.
  static bool zooming = false;
  if (zooming) return;
  zooming = true;
  const bool towards_user = delta < 0;
  // With WheelReverse at 0, a turn towards the user gives 1 and one away gives 2; any other value
  // swaps them.
  const Integer direction = (towards_user == (WheelReverse == 0)) ? 1 : 2;
  Zoom_View(direction, 2, 0, 0);
  zooming = false;
}

}  // namespace brolvex
