/*
 * Draws a line from the last point to the one just registered and, when a width is set, a parallel
 * line beside it. LinePrevEnd holds a point index, while LineCurEnd and LineNewEnd hold offset
 * line numbers. LinePrevEnd moves on even when CheckTrv is off, so ticking it later starts from
 * the latest point.
 */
#include "measurement/Auto_Line.h"

#include <cmath>

#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/Services.h"
#include "plan/PlanState.h"

namespace brolvex {

void Draw_Auto_Line(Main_Screen& s, Long index) {
  if (s.Control(u"CheckTrv").Value() == 1 && LinePrevEnd > 0) {
    Long colour = 0;
    Integer kind = 1;
    Services().Get_Cad_Line_Attr(colour, kind);
    if (kind > 4 || kind < 1) {
      kind = 1;
      s.Control(u"CmbKind2").Set_ListIndex(0);
    }
    const Integer n = Services().Add_Cad_Line(1, LinePrevEnd, index, colour, kind, 0, 0, 0);
    if (n > 0) {
      s.Plan().Draw_Cad_Line(n, colour, kind);
      Double w = std::fabs(Parse_Double(s.Control(u"ctlText").Text()));
      Screen_Control& widths = s.Control(u"ctlList");
      if (w != 0) {
        bool listed = false;
        for (int i = 0; i < widths.ListCount(); ++i)
          if (Parse_Double(widths.List(i)) == w) listed = true;
        if (!listed) widths.AddItem(General_Number_Text(w));
      }
      // The sign comes after the list update: 2.5 is listed as 2.5 but offset by -2.5.
      if (s.Control(u"ctlOption1").Value() == 1) w = -w;
      if (w != 0) {
        LineNewEnd = Integer(Services().Add_Parallel_Cad_Line(n, w, colour, kind));
        if (LineCurEnd > 0 && LineNewEnd > 0 && Services().Extend_Cad_Line_To_Line(LineCurEnd, LineNewEnd))
          s.Plan().Draw_Cad_Line(LineNewEnd, colour, kind);
        LineCurEnd = LineNewEnd;
      } else {
        // Without a width the offset chain ends, so a later offset line is not extended to meet an
        // old one.
        LineCurEnd = 0;
      }
    }
  } else if (s.Control(u"CheckTrv").Value() != 1) {
    LineCurEnd = 0;
  }
  LinePrevEnd = Integer(index);
}

Integer Auto_Line_Previous_End() { return LinePrevEnd; }

void Reset_Auto_Line() {
  LinePrevEnd = 0;
  LineCurEnd = 0;
  LineNewEnd = 0;
}

}  // namespace brolvex
