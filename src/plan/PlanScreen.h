// What the plan asks of the observation screen and of the subsystems built
// on top of it: the guidance picture that gives way to the plan, whether the
// plan is shown, and the layers and mode figures those subsystems draw on
// the plan during its redraw. Each call goes through the screen interface or
// the services table; without a screen or a supplier it does nothing.
#pragma once

#include "core/Types.h"
#include "plan/PlanPicture.h"

namespace brolvex {

// Hides a shown stake-out guidance picture and shows the plan in its
// place; true when it was shown.
bool Plan_Screen_Hide_Guidance();
// Whether the plan picture is shown.
bool Plan_Screen_Plan_Visible();
// Whether the current point's name is written beside its mark (not for the
// one-man instrument, continuous tracking, or RTK batter boards).
bool Plan_Current_Name_Shown();

// The box of the DXF background's vertices and points, for the data extents.
struct Dxf_Background_Data {
  bool has_any = false;
  Double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
};
Dxf_Background_Data Plan_Dxf_Background();

// Layers of the redraw drawn by other subsystems on PicMain (the DXF
// background and the symbol lines on the picture being redrawn).
void Plan_Draw_Dxf_Background(Plan_Picture& picture);
void Plan_Draw_Tin();
// True when Plan_Draw_Tin draws the triangulation.
bool Plan_Tin_Drawn();
void Plan_Draw_Symbol_Lines(Plan_Picture& picture);
// The route on the picture being redrawn: PicMain through the screen's own
// plan seam, another picture through a seam over it.
void Plan_Draw_Rosen_Plan(Plan_Picture& picture);
void Plan_Draw_Placing_Image(Plan_Canvas& c);
// The figure of the current work mode (the redraw's overlay).
void Plan_Draw_Mode_Overlay();

// The symbol line nearest to (x, y) within 10 pixels, 0 when none; deleting
// it when its category is the given one (true then).
Long Plan_Find_Symbol_Line_At(Double x, Double y);
bool Plan_Delete_Symbol_Line(Long index, Byte category);

}  // namespace brolvex
