/*
 * Passes the plan's requests on to the current main screen, the services table and the current
 * mode's handler, so that the redraw calls plain functions and knows none of those behind them.
 * Where a screen is needed it is looked up at the moment of the call, and a null one ends the call
 * quietly.
 */
#include "plan/PlanScreen.h"

#include "core/Main_Screen.h"
#include "core/Work_Mode_Handler.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/State.h"
#include "geodesy/BlXyScreen.h"
#include "geodesy/CentreLine.h"
#include "geodesy/CogoModes.h"
#include "geodesy/Helmert.h"
#include "instruments/Link_State.h"
#include "plan/MapImages.h"
#include "plan/PlanFacet.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"

namespace brolvex {

// The guide's own visibility decides: when it is already hidden, nothing is touched and false
// comes back. The PicMain control and the picture object are both switched on, as
// Plan_Screen_Plan_Visible reads the latter.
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
  d.has_any = Services().Dxf_Background_Extent(d.min_x, d.min_y, d.max_x, d.max_y);
  return d;
}

void Plan_Draw_Dxf_Background(Plan_Picture& picture) { Services().Draw_Dxf_Background(picture); }
// Plan_Draw_Tin uses this same test, so the answer and the drawing agree.
bool Plan_Tin_Drawn() { return Services().Tin_Shown() == 1 && Services().Tin_Hidden() == 0; }
void Plan_Draw_Tin() {
  if (Plan_Tin_Drawn()) Services().Draw_Tin();
}
void Plan_Draw_Placing_Image(Plan_Canvas& c) { Draw_Map_Image(c); }
void Plan_Draw_Symbol_Lines(Plan_Picture& picture) { Services().Draw_Symbol_Lines(picture); }
void Plan_Draw_Rosen_Plan(Plan_Picture& picture) {
  if (&picture == &PicMain_Picture()) {
    if (Main_Screen* s = Current_Main_Screen()) Services().Draw_Rosen_Plan(s->Plan(), 1);
    return;
  }
  // The seam lives for this call alone, and this way needs no main screen.
  PicMain_Plan plan(&picture);
  Services().Draw_Rosen_Plan(plan, 1);
}

Long Plan_Find_Symbol_Line_At(Double x, Double y) { return Services().Find_Symbol_Line_At(x, y); }
bool Plan_Delete_Symbol_Line(Long index, Byte category) {
  return Services().Delete_Symbol_Line(index, category);
}

void Plan_Draw_Mode_Overlay() {
  Main_Screen* screen = Current_Main_Screen();
  if (!screen) return;
  if (auto overlay = Current_Mode_Handler().plan_overlay) overlay(*screen);
}

}  // namespace brolvex
