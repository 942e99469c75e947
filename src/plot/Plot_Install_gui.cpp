/*
 * Connects the plot code to the layers below it. Each row of the services table gets a lambda that
 * forwards to a plot routine or window, so callers reach drawing, editing and printing through
 * Services() without including plot headers. The symbol lines are also registered as a part of the
 * site's data, with routines to load, save, clear and digest them. The lambdas hold no state of
 * their own; what they work on is the shared tables and the current windows at the moment of the
 * call.
 */
#include "plot/Plot_Install_gui.h"

#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/PlotList.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "platform/Messages.h"
#include "plot/Plot_Print.h"
#include "plot/Printer_Setup_gui.h"
#include "plot/SymbolLines.h"
#include "plot/Symbol_Plan.h"
#include "plot/frmKigou.h"
#include "plot/frmYoushi.h"
#include "plot/frmZu.h"

namespace brolvex {

void Install_Plot_Services() {
  Service_Table& up = Services();
  up.Recolor_Symbol_Lines.Install([](Long color, bool symbols) { Recolor_Symbol_Lines(color, symbols); });
  up.Remember_Printer.Install([] { Remember_Printer(); });
  up.Load_Line_Symbols.Install([] { Load_Line_Symbols(QStringLiteral("Pat"), QStringLiteral("pat")); });
  up.Draw_Symbol_Lines.Install([](Plan_Picture& picture) { Draw_Symbol_Lines(picture); });
  up.Draw_Symbol_Segment.Install([](Double x1, Double y1, Double x2, Double y2, Long colour, Double size1,
                                    Double size2) { Draw_Symbol_Segment(x1, y1, x2, y2, colour, size1, size2); });
  // Within 10 pixels of the plan.
  up.Find_Symbol_Line_At.Install([](Double x, Double y) { return Find_Symbol_Line_At(x, y, 10 * ViewScale); });
  up.Delete_Symbol_Line.Install([](Long index, Byte category) { return Delete_Symbol_Line(index, category); });
  // A right click ends the symbol line being drawn: its record is complete
  // as it stands, and the next click starts a new one.
  up.End_Symbol_Line.Install([] {});
  up.Clear_Plot_List.Install([] { Clear_Plot_List(); });
  up.Line_Symbol_Names.Install([](bool symbols) { return Line_Symbol_Names(symbols); });
  // The search leaves its result in the shared CurLineSymbol, so a call also changes the current
  // symbol, to 0 when the name is unknown. The type and size come from the symbol's first element.
  up.Find_Line_Symbol.Install([](const QString& name, Integer& type, Double& size) {
    Find_Line_Symbol(name);
    if (CurLineSymbol == 0) return false;
    const LineSymbolRec& s = LineSymbol[CurLineSymbol];
    // A symbol without elements, or with a first element outside the table, still counts as found;
    // type and size then keep the values the caller put in.
    if (s.ElementCount > 0 && s.FirstElement >= 1 && s.FirstElement <= LineSymbolElementCount) {
      type = LineSymbolElement[s.FirstElement].ElementType;
      size = LineSymbolElement[s.FirstElement].Y2;
    }
    return true;
  });
  up.Add_Symbol_Line_Vertex.Install([](Integer flag, const QString& name, Double x, Double y, Long colour,
                                       Double size1, Double size2) {
    return Add_Symbol_Line_Vertex(flag, name, x, y, colour, size1, size2);
  });
  up.Symbol_Placement_Kind.Install([] { return Symbol_Placement_Kind(); });
  // Without a current frmZu the text is dropped, since there is nothing to show it in.
  up.Show_Zu_Rotation.Install([](const QString& text) {
    if (frmZu* f = Current_frmZu()) f->Show_Rotation(text);
  });
  up.Add_Parallel_Cad_Line.Install(
      [](Long line, Double offset, Long colour, Integer kind) { return Add_Parallel_Cad_Line(line, offset, colour, kind); });
  up.Show_frmKigou.Install([] { Show_frmKigou(); });
  up.Show_frmYoushi.Install([] { Show_frmYoushi(); });
  up.Show_frmZu.Install([] { Show_frmZu(); });
  up.Unload_frmZu.Install([] { Unload_frmZu(); });
  // The main screen's form owns the dialog; before there is a main screen the dialog opens without
  // an owner.
  up.Show_Printer_Setup.Install([] {
    Main_Screen* s = Current_Main_Screen();
    Show_Printer_Setup(s ? s->Form() : nullptr);
  });
  up.Print_Plot_List.Install([](QPainter& painter, QPrinter& printer) { return Print_Plot_List(painter, printer); });
  up.Measure_Digit_Width.Install([] { return Measure_Digit_Width(); });

  // The digest is taken over the bytes built from the list in memory, so it follows edits that
  // have not been saved yet.
  Install_Site_File_Routines(Site_Data::SymbolLines,
                             {[] {
                                // A damaged file is left on disk as it is and the site opens without it.
                                if (!Load_Symbol_Lines())
                                  Show_Message(QStringLiteral("kigou_kanri.qvn が壊れているため、記号線を読み込めません。"));
                              },
                              [] { return Save_Symbol_Lines(); }, [] { Clear_Symbol_Lines(); },
                              [](Site_Digest& d) { d.Add(Build_Symbol_Line_File(SymbolLine, SymbolLineCount)); }});
}

}  // namespace brolvex
