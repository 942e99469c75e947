// Symbol lines on the plan picture, and the CAD line parallel to another.
#include <cmath>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "plan/CadStore.h"
#include "plan/PlanDraw.h"
#include "plan/PlanRedraw.h"
#include "plot/Symbol_Plan.h"
#include "plot/SymbolLines.h"

namespace brolvex {
namespace {

// Does not look at paper, so a band without its far line still shows its base line here. The
// circle's radius is divided by ViewScale, while the arc call takes the radius unchanged and y
// before x.
void Draw_Figure(Plan_Canvas& c, const Symbol_Figure& g, Long colour) {
  switch (g.kind) {
    case Symbol_Figure::Segment: Draw_Line_Clipped(c, g.x1, g.y1, g.x2, g.y2, colour, 1, 1); break;
    case Symbol_Figure::Circle: Draw_Point_Circle(c, g.x1, g.y1, g.r / ViewScale, colour); break;
    case Symbol_Figure::Arc: Draw_Arc_By_Chords(c, g.y1, g.x1, g.r, Pi, colour, g.a1, g.a2, 1); break;
  }
}

}  // namespace

void Draw_Symbol_Lines(Plan_Picture& picture) {
  const Integer current = CurLineSymbol;
  picture.Paint([&](Plan_Canvas& c) {
    for (Integer i = 1; i <= SymbolLineCount; ++i) {
      if (SymbolLine[i].Used != 1) continue;
      const Long colour = SymbolLine[i].Color;
      // With plot false the upright copies stay at their vertices and are not fitted to turned
      // paper.
      Draw_Symbol_Line(i, false, [&](const Symbol_Figure& g) { Draw_Figure(c, g, colour); });
    }
  });
  CurLineSymbol = current;
}

void Draw_Symbol_Segment(Double x1, Double y1, Double x2, Double y2, Long colour, Double scale, Double offset) {
  PicMain_Picture().Paint([&](Plan_Canvas& c) {
    Symbol_Segment_Figures(x1, y1, x2, y2, scale, offset, [&](const Symbol_Figure& g) { Draw_Figure(c, g, colour); });
  });
}

Long Add_Parallel_Cad_Line(Long line, Double offset, Long colour, Integer kind) {
  if (line < 1 || line > CadLineCount) return 0;
  Double x1, y1, x2, y2;
  if (!Cad_End_Position(CadLineFrom[line], x1, y1) || !Cad_End_Position(CadLineTo[line], x2, y2)) return 0;
  // A quarter turn from the line's direction, from +x towards +y: a line from 0, 0 to 10, 0 with
  // offset 2 gives one from 0, 2 to 10, 2.
  const Double a = Normalize_Angle(Calc_Direction_Angle(x1, y1, x2, y2) + HalfPi);
  const Integer p = Add_Cad_Point(x1 + offset * std::cos(a), y1 + offset * std::sin(a));
  const Integer q = Add_Cad_Point(x2 + offset * std::cos(a), y2 + offset * std::sin(a));
  if (p == 0 || q == 0) return 0;
  // The new points are passed as negated numbers, which marks them as CAD points for the line's
  // ends.
  const Integer added = Add_Cad_Line(1, Integer(-p), Integer(-q), colour, Byte(kind), 0, 0, 0);
  if (added > 0) PicMain_Picture().Paint([&](Plan_Canvas& c) { Draw_Cad_Line(c, added, colour, kind); });
  return added;
}

}  // namespace brolvex
