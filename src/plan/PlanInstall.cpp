/*
 * Connects the plan to the rest of the program: Install_Plan_Services fills the plan's entries in
 * the service table and registers how its site data are loaded, saved, cleared and digested. It
 * has to run before a caller relies on these entries. Several entries are adapters that check Long
 * arguments before narrowing them to the plan's smaller types.
 */
#include "plan/PlanInstall.h"

#include "core/Genba.h"
#include "core/Services.h"
#include "core/SiteFiles.h"
#include "plan/CadConstruct.h"
#include "plan/CadPalette.h"
#include "plan/CadStore.h"
#include "plan/LengthLabels.h"
#include "plan/MapImages.h"
#include "plan/PlanTexts.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanView.h"

namespace brolvex {
namespace {

// Returns 0 without adding a line when an argument does not fit. Narrowed unchecked, end code
// 40000 would wrap to -25536 and could name a different end.
Integer Add_Cad_Line_Long(Integer kind, Long from, Long to, Long colour, Integer style, Double radius,
                          Double angle1, Double angle2) {
  // End codes are 16-bit; a code outside that range names nothing.
  if (from < -32768 || from > 32767 || to < -32768 || to > 32767) return 0;
  // The style is kept in a Byte, where 256 would turn into 0.
  if (style < 0 || style > 255) return 0;
  return Add_Cad_Line(kind, Integer(from), Integer(to), colour, Byte(style), radius, angle1, angle2);
}

// Changes the stored colours only; nothing is redrawn here. Lines count from 1, so slot 0 is not
// touched.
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
  Install_Site_File_Routines(Site_Data::CadLines, {Load_Cad_Lines, Save_Cad_Lines, Clear_Cad_Lines,
                                                    [](Site_Digest& d) {
                                                      // The CAD lines consist of two blocks of bytes, and
                                                      // both must enter the digest for a change in either
                                                      // to count.
                                                      d.Add(Build_Fcad_Bytes());
                                                      d.Add(Build_FreeLine_Bytes());
                                                    }});
  Install_Site_File_Routines(Site_Data::PlanTexts, {Load_Plan_Texts, Save_Plan_Texts, Clear_Plan_Texts,
                                                     [](Site_Digest& d) { d.Add(Build_Plan_Text_Bytes()); }});
  Install_Site_File_Routines(Site_Data::LengthLabels,
                             {Load_Length_Labels, Save_Length_Labels, Clear_Length_Labels, [](Site_Digest& d) {
                                // The writer leaves the file alone while there is no label.
                                if (LengthLabelCount > 0) d.Add(Build_Length_Label_Bytes());
                              }});
  Install_Site_File_Routines(Site_Data::Background, {Load_Background_Image, Save_Background_Image,
                                                      [] {
                                                        // State and buffer are reset together, so that no
                                                        // state of the old image outlives its pixels.
                                                        BackImageState = 0;
                                                        Back_Image_Buffer() = QImage();
                                                      },
                                                      Digest_Background_Image});
  s.Make_Android_Background.Install(Make_Android_Background);
  // What the measuring flow calls of the plan.
  s.Draw_Station_Lines.Install([](Integer no_redraw) { Draw_Station_Lines(no_redraw); });
  s.Add_Length_Label.Install([](Long a, Long b) {
    // Negative ends are let through; a pair with an end outside 16 bits is dropped without notice
    // to the caller.
    if (a >= -32768 && a <= 32767 && b >= -32768 && b <= 32767) Add_Length_Label(Integer(a), Integer(b));
  });
  s.Open_Hand_Memo.Install([](Long signed_index) { Open_Hand_Memo(signed_index); });
  s.Center_View_On_Point.Install([] { Center_View_On_Point(); });
  s.Is_Cad_Tool_Off.Install([] { return Is_Cad_Tool_Off(); });
  s.Get_Cad_Line_Attr.Install([](Long& colour, Integer& line_kind) {
    // line_kind is both input and result. A value outside 0 to 255, say 300, goes in as 1, and the
    // Byte is widened back afterwards, so the caller always gets 0 to 255.
    Byte kind = Byte(line_kind < 0 || line_kind > 255 ? 1 : line_kind);
    Get_Cad_Line_Attr(colour, kind);
    line_kind = kind;
  });
  // Both ends: line's end onto `onto`, and onto's end back onto line.
  s.Extend_Cad_Line_To_Line.Install([](Long line, Long onto) {
    if (line <= 0 || onto <= 0 || line > 32767 || onto > 32767) return false;
    // The second extension runs only if the first returned true, so a false result can also mean
    // that the first one already went through.
    return Extend_Cad_Line_To_Line(false, Integer(line), Integer(onto), 0, 0) &&
           Extend_Cad_Line_To_Line(false, Integer(onto), Integer(line), 0, 0);
  });
}

}  // namespace brolvex
