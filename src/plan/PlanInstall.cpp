#include "plan/PlanInstall.h"

#include "core/Genba.h"
#include "core/Services.h"
#include "plan/CadStore.h"
#include "plan/LengthLabels.h"
#include "plan/MapImages.h"
#include "plan/PlanTexts.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanView.h"

namespace brolvex {
namespace {

Integer Add_Cad_Line_Long(Integer kind, Long from, Long to, Long colour, Integer style, Double radius,
                          Double angle1, Double angle2) {
  // End codes are 16-bit; a code outside that range names nothing.
  if (from < -32768 || from > 32767 || to < -32768 || to > 32767) return 0;
  if (style < 0 || style > 255) return 0;
  return Add_Cad_Line(kind, Integer(from), Integer(to), colour, Byte(style), radius, angle1, angle2);
}

void Recolor_Cad_Lines(Long colour) {
  for (Integer i = 1; i <= CadLineCount; ++i) CadLineColor[i] = colour;
}

}  // namespace

void Install_Plan_Services() {
  Service_Table& s = Services();
  s.Calc_Data_Extents.Install([](Integer flag) { Calc_Data_Extents(flag); });
  s.Add_Cad_Line.Install(Add_Cad_Line_Long);
  s.Recolor_Cad_Lines.Install(Recolor_Cad_Lines);
  s.Highlight_Selected_Point.Install([] { Highlight_Selected_Point(); });
  Install_Site_File_Routines(Site_Data::CadLines, {Load_Cad_Lines, Save_Cad_Lines, Clear_Cad_Lines});
  Install_Site_File_Routines(Site_Data::PlanTexts, {Load_Plan_Texts, Save_Plan_Texts, Clear_Plan_Texts});
  Install_Site_File_Routines(Site_Data::LengthLabels,
                             {Load_Length_Labels, Save_Length_Labels, Clear_Length_Labels});
  Install_Site_File_Routines(Site_Data::Background, {Load_Background_Image, Save_Background_Image, [] {
                               BackImageState = 0;
                               Back_Image_Buffer() = QImage();
                             }});
  s.Make_Android_Background.Install(Make_Android_Background);
}

}  // namespace brolvex
