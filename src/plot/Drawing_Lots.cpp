#include <cmath>

#include "core/Genba.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PlotList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/State.h"
#include "plan/CadStore.h"
#include "plot/Drawing.h"
#include "plot/Marks.h"
#include "plot/SymbolLines.h"

namespace brolvex {

void Plot_Lines_Lots_Routes() {
  if (ZuDrawLines == 1) Plot_Cad_Lines();
  if (ZuDrawLots == 1) Plot_Lots();
  if (ZuDrawRoutes == 1) Plot_Route();
  Plot_Symbol_Lines();
}

void Plot_Cad_Lines() {
  const Integer side_class = ZuDrawLineSides == 1 ? 1 : 0;
  for (Integer i = 1; i <= CadLineCount && i < Integer(CadLineKind.size()); ++i) {
    if (CadLineKind[i] == 1) {
      Double x1, y1, x2, y2;
      if (!Cad_End_Position(CadLineFrom[i], x1, y1) || !Cad_End_Position(CadLineTo[i], x2, y2)) continue;
      if (Is_Outside_Paper(x1, y1) || Is_Outside_Paper(x2, y2)) continue;
      PlotPenColor = CadLineColor[i];
      PlotLineType = Integer(std::max(1, int(CadLineStyle[i])) - 1);
      PlotElementKind = 6;
      Integer c = side_class;
      Plot_World_Line(c, x1, y1, x2, y2, -1, 3, 1, 0);
      PlotElementKind = 0;
    } else if (CadLineKind[i] == 2) {
      Double cx, cy;
      if (Cad_End_Position(CadLineFrom[i], cx, cy)) {
        const Double r = CadLineRadius[i];
        const Double d1 = Normalize_Angle(HalfPi - CadLineAngle1[i]), d2 = Normalize_Angle(HalfPi - CadLineAngle2[i]);
        const Double sx = cx + r * std::cos(d1), sy = cy + r * std::sin(d1);
        const Double ex = cx + r * std::cos(d2), ey = cy + r * std::sin(d2);
        if (!Is_Outside_Paper(sx, sy) && !Is_Outside_Paper(ex, ey)) {
          PlotLineType = 0;  // arcs print solid whatever their style
          Plot_World_Arc(2, ex, ey, cx, cy, sx, sy, CadLineColor[i], 0);
        }
      }
      PlotSize = 0;
    }
  }
  PlotLineType = 0;
}

void Plot_World_Arc(Integer /*arc_class*/, Double ex, Double ey, Double cx, Double cy, Double sx, Double sy,
                    Long colour, Byte decoration) {
  PlotPenColor = colour;
  PlotLineWidth = 1;
  LineStartMark = LineEndMark = -1;
  World_To_Paper(cx, cy, PlotX1, PlotY1);
  Double spx, spy, epx, epy;
  World_To_Paper(sx, sy, spx, spy);
  World_To_Paper(ex, ey, epx, epy);
  auto snap = [](Double& x, Double& y) -> Integer {
    Double pos1 = y, pos2 = x;
    Find_Nearest_Plot_Mark(pos1, pos2, 0.1, 1);
    if (LastPlotMark <= 0) return -1;
    x = pos1, y = pos2;
    return LastPlotMark;
  };
  LineStartMark = snap(spx, spy);
  LineEndMark = snap(epx, epy);
  const Double a1 = Calc_Draw_Angle(cx, cy, sx, sy), a2 = Calc_Draw_Angle(cx, cy, ex, ey);
  PlotSize = Calc_Distance(cx, cy, sx, sy) * PaperMmPerMetre;
  PlotX2 = Normalize_Angle(ZuRotation + a1 - HalfPi);
  PlotY2 = Normalize_Angle(ZuRotation + a2 - HalfPi);
  Add_Plot_Line(0, 2, decoration);
  if (LastPlotLine == 0) return;
  Double ox, oy;
  if (LineStartMark > 0 && Clip_Arc_At_Plot_Mark(LastPlotLine, LineStartMark, ox, oy) == 0) spx = ox, spy = oy;
  if (LineEndMark > 0 && Clip_Arc_At_Plot_Mark(LastPlotLine, LineEndMark, ox, oy) == 0) epx = ox, epy = oy;
  PlotX2 = Calc_Draw_Angle(PlotX1, PlotY1, spx, spy);
  PlotY2 = Calc_Draw_Angle(PlotX1, PlotY1, epx, epy);
  Add_Plot_Line(1, 2, 0);
}

namespace {

// One side of a lot, when neither point is deleted and both are on paper.
void Plot_Lot_Side(Integer side_class, Long a, Long b) {
  if (a < 1 || a > PointCount || b < 1 || b > PointCount) return;
  if (PointKind[a] == 99 || PointKind[b] == 99) return;
  if (Is_Outside_Paper(PointX[a], PointY[a]) || Is_Outside_Paper(PointX[b], PointY[b])) return;
  PlotLineType = 0;
  PlotElementKind = 12;
  Integer cls = side_class;
  Plot_World_Line(cls, PointX[a], PointY[a], PointX[b], PointY[b], -1, 3, 2, 0);
  PlotElementKind = 0;
}

}  // namespace

void Plot_Lots() {
  // The lot lists are kept in memory only while the plan shows the lots; the
  // drawing asks for the lots whatever the plan shows, so it reads the lot
  // files for itself then and empties the lists again afterwards.
  const bool kept = ShowLots == 1;
  if (!kept && Services().Load_All_Kakuti.Installed()) Services().Load_All_Kakuti();
  const Integer side_class = ZuDrawLotSides == 1 ? 1 : 0;
  PlotPenColor = 0xFF0000;
  const Long total = std::min<Long>(KakutiVertexTotal, Long(KakutiVertex.size()) - 1);
  for (Long i = 1; i <= total - 1; ++i) {
    const Long n = i < Long(KakutiRunLength.size()) ? KakutiRunLength[i] : 0;
    if (n <= 0) continue;
    // Corner chains are never read past the vertex list's end. A closed lot
    // repeats its first vertex at the end, so its closing side is among
    // these; an open lot is drawn open, as the plan shows it.
    const Long last = std::min<Long>(i + n - 1, total);
    for (Long c = i; c + 1 <= last; ++c) Plot_Lot_Side(side_class, KakutiVertex[c], KakutiVertex[c + 1]);
    i += n - 1;
  }
  PlotPenColor = 0xFF00FF;
  for (Integer k = 1; k <= KakutiCount && k < Integer(KakutiName.size()); ++k) {
    if (k >= Integer(KakutiLabelX.size()) || Is_Outside_Paper(KakutiLabelX[k], KakutiLabelY[k])) continue;
    Plot_World_Text(0, KakutiLabelX[k], KakutiLabelY[k], KakutiName[k], 0xFF00FF, 3.0f);
  }
  if (!kept) {
    Clear_Site_Data(Site_Data::Lots);
    KakutiVertexTotal = 0;
    KakutiCount = 0;
  }
}

}  // namespace brolvex
