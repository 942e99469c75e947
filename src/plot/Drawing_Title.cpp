/*
 * Adds the sheet furniture directly in paper millimetres: title, scale text, north symbol and
 * frame. Here x runs along PaperHeight and y along PaperWidth, both starting at the margin. The
 * north symbol is read into the figure list, measured, turned with the drawing and placed near a
 * corner of the frame as one group of plot records.
 */
#include <algorithm>

#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/PlotList.h"
#include "core/Services.h"
#include "core/State.h"
#include "core/Text.h"
#include "plot/Drawing.h"

#include "platform/Messages.h"
#include "platform/Read_Limits.h"
namespace brolvex {

void Plot_Title_Block() {
  // Switches off the whole block, including the north symbol and the frame.
  if (ZuFrameTitle == 0) return;
  const Double m = ZuFrameMargin, h = PaperHeight, w = PaperWidth;
  PlotElementKind = 4;
  PlotPenColor = 0;
  PlotTextAngle = PlotTextAnchorMode = PlotTextAnchor = 0;
  int n = 0;
  PlotTextValue = Trim_Right_Len(QStringLiteral("平 面 図"), n);
  PlotTextHeight = 6;
  PlotTextLength = Single(n);
  Add_Plot_Text(0, PlotFontName, Single((2 * m + w) / 2 - n * 6 / 2.0), Single(m + h - 10));
  PlotPenColor = 0;
  PlotTextHeight = 5;
  // The denominator as the number text that puts a blank before a positive number.
  const Double scale = 1 / PaperMmPerMetre * 1000;
  // The scale is worked back from the paper factor: 2 mm per metre gives 500.
  PlotTextValue = QStringLiteral("縮尺＝１：") + (scale >= 0 ? QStringLiteral(" ") : QString()) +
                  General_Number_Text(scale);
  PlotTextLength = Single(PlotTextValue.size());
  Add_Plot_Text(0, PlotFontName, 30, Single(m + h - 10));
  PlotElementKind = 4;
  PlotLineWidth = 1;
  if (ZuDrawNorth == 1) {
    PlotElementKind = 5;
    Plot_North_Arrow();
  }
  PlotElementKind = 0;
  Plot_Paper_Frame();
}

// A zero margin means no frame, but the pen, width and element kind are still reset for what
// follows.
void Plot_Paper_Frame() {
  const Double m = ZuFrameMargin, h = PaperHeight, w = PaperWidth;
  if (m != 0) {
    PlotPenColor = 0;
    PlotLineWidth = 2;
    PlotLineType = 0;  // the frame is solid whatever the layers before left
    // No frame end belongs to a mark; -1 also clears links left by earlier lines.
    LineStartMark = LineEndMark = -1;
    PlotElementKind = 4;
    const Double sides[4][4] = {{m, m, m, m + w}, {m, m, m + h, m}, {m + h, m, m + h, m + w}, {m, m + w, m + h, m + w}};
    for (const auto& s : sides) {
      PlotX1 = s[0], PlotY1 = s[1], PlotX2 = s[2], PlotY2 = s[3];
      Add_Plot_Line(0, 1, 0);
    }
  }
  PlotElementKind = 0;
  PlotPenColor = 0;
  PlotLineWidth = 1;
}

// Straight figures alone count, since an arc keeps angles, not a second point, in X2 and Y2.
// Without a straight figure the box stays inverted, with min at 999999 and max at -999999.
void Calc_Figure_Extents(Double& min_x, Double& min_y, Double& max_x, Double& max_y) {
  min_x = min_y = 999999;
  max_x = max_y = -999999;
  for (Integer i = 1; i <= PlotFigureCount && i < Integer(PlotFigure.size()); ++i) {
    const PlotFigureRec& f = PlotFigure[i];
    if (f.Shape != 1) continue;
    min_x = std::min({min_x, f.X1, f.X2});
    max_x = std::max({max_x, f.X1, f.X2});
    min_y = std::min({min_y, f.Y1, f.Y2});
    max_y = std::max({max_y, f.Y1, f.Y2});
  }
}

void Extend_Box_By_Plot_Line(Integer index, Double& min_x, Double& min_y, Double& max_x, Double& max_y) {
  // The index is checked before the record is read, and arcs leave the box as it was.
  if (index < 1 || index > PlotLineCount || PlotLine[index].Shape != 1) return;
  const PlotLineRec& l = PlotLine[index];
  min_x = std::min({min_x, l.X1, l.X2});
  max_x = std::max({max_x, l.X1, l.X2});
  min_y = std::min({min_y, l.Y1, l.Y2});
  max_y = std::max({max_y, l.Y1, l.Y2});
}

void Plot_North_Arrow() {
  PartFilePath = AppFolder + QStringLiteral("Houi/") + ZuNorthFile;
  PlotFigureCount = 0;
  // Discards any refusal left by an earlier read, so the message shown below belongs to this file.
  Take_Read_Refusal();
  const bool found = Services().Read_Houi_Jwk(PartFilePath);
  if (!found) {
    // Missing, it is left out; anything else in its place is told.
    if (const QString why = Take_Read_Refusal(); !why.isEmpty())
      Show_Message(QStringLiteral("方位記号を読み込めません。\r\n") + why);
    PartFilePath.clear();
    return;
  }
  const Double m = ZuFrameMargin, h = PaperHeight;
  Double min_x, min_y, max_x, max_y;
  Calc_Figure_Extents(min_x, min_y, max_x, max_y);
  const Double cx = (min_x + max_x) / 2, cy = (min_y + max_y) / 2;
  // The symbol's centre goes its full size plus 5 mm in from the frame. With m = 10, h = 277 and a
  // 20 by 20 symbol it lands at (262, 35), leaving 15 mm to both edges while unturned.
  const Double tx = m + h - (max_x - min_x) - 5, ty = (max_y - min_y) + m + 5;
  Next_Plot_Group();
  LineStartMark = LineEndMark = -1;
  PlotLineType = 0;
  PlotLineWidth = 1;
  PlotPenColor = 255;
  Double bx0 = 999999, by0 = 999999, bx1 = -999999, by1 = -999999;
  // The same turn as in World_To_Paper, so the symbol follows the drawing's rotation.
  const Double a = ZuRotation - HalfPi;
  auto place = [&](Double x, Double y, Double& out_x, Double& out_y) {
    Rotate_Point(x, y, out_x, out_y, cx, cy, a);
    out_x += tx - cx;
    out_y += ty - cy;
  };
  for (Integer i = 1; i <= PlotFigureCount && i < Integer(PlotFigure.size()); ++i) {
    const PlotFigureRec& f = PlotFigure[i];
    if (f.Deleted == -1) continue;
    place(f.X1, f.Y1, PlotX1, PlotY1);
    if (f.Shape == 1) {
      place(f.X2, f.Y2, PlotX2, PlotY2);
      Add_Plot_Line(0, 1, 0);
    } else if (f.Shape == 2) {
      PlotSize = f.Size;
      // A pair of zero angles is passed on as it stands; turning it would replace the zeros with
      // another pair.
      if (f.X2 == 0 && f.Y2 == 0) {
        PlotX2 = PlotY2 = 0;
      } else {
        PlotX2 = Normalize_Angle(ZuRotation + f.X2 - HalfPi);
        PlotY2 = Normalize_Angle(ZuRotation + f.Y2 - HalfPi);
      }
      Add_Plot_Line(0, 2, 0);
    } else {
      continue;
    }
    Extend_Box_By_Plot_Line(LastPlotLine, bx0, by0, bx1, by1);
  }
  // The collected extent of the placed straight lines is added as a shape 3 record before the
  // group number is cleared, so it belongs to the symbol's group.
  PlotX1 = bx0, PlotY1 = by0, PlotX2 = bx1, PlotY2 = by1;
  Add_Plot_Line(0, 3, 0);
  PlotGroupNo = 0;
  PartFilePath.clear();
}

}  // namespace brolvex
