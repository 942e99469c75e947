#include "plan/PlanScreen.h"

#include "core/Settings.h"
#include "core/State.h"
#include "plan/PlanRedraw.h"

namespace brolvex {

bool Plan_Screen_Hide_Guidance() { return false; }
bool Plan_Screen_Plan_Visible() { return PicMain_Picture().Visible(); }
bool Plan_Current_Name_Shown() { return TsModel != 15 && !(BatterUseRtk == 1 && WorkMode == 61); }
Dxf_Background_Data Plan_Dxf_Background() { return {}; }
void Plan_Draw_Dxf_Background() {}
void Plan_Draw_Tin() {}
void Plan_Draw_Marker_Photos() {}
void Plan_Draw_Symbol_Lines() {}
void Plan_Draw_Plan_Texts() {}
void Plan_Draw_Length_Labels() {}
void Plan_Draw_Rosen_Plan() {}
void Plan_Draw_Placing_Image(Plan_Canvas&) {}
void Plan_Draw_Mode_Overlay() {}
Long Plan_Find_Symbol_Line_At(Double, Double) { return 0; }
bool Plan_Delete_Symbol_Line(Long, Byte) { return false; }

}  // namespace brolvex
