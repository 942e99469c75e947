/*
 * Turns survey points, lines, lots, the route and free texts into plot records in paper
 * millimetres. Build_Drawing resets the shared plot registers, fills the ring of sheet corners
 * that Is_Outside_Paper tests against, and plots the marks before the lines, because line ends are
 * later snapped to marks and cut at their outlines. Pen colour, element kind, text link and
 * similar attributes travel in global registers rather than arguments, so their values must be in
 * place before the Add call that needs them.
 */
#include <cmath>
#include <vector>

#include "core/Genba.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PlotList.h"
#include "core/Services.h"
#include "core/State.h"
#include "core/Text.h"
#include "plan/PlanDraw.h"
#include "plan/PlanTexts.h"
#include "plot/Drawing.h"

namespace brolvex {

// A positive angle turns x towards minus y: (1, 0) about the origin by HalfPi gives (0, -1).
// Inputs are taken by value, so an output may share a variable with an input.
void Rotate_Point(Double x, Double y, Double& out_x, Double& out_y, Double centre_x, Double centre_y,
                  Double angle) {
  const Double dx = x - centre_x, dy = y - centre_y;
  out_x = centre_x + dx * std::cos(angle) + dy * std::sin(angle);
  out_y = centre_y + dy * std::cos(angle) - dx * std::sin(angle);
}

// Shifts and scales first, then turns about the paper centre, so ZuRotation equal to HalfPi means
// no turn. At 2 mm per metre, a point 10 m beyond PaperWorldX then lands 20 mm beyond
// PaperCenterX.
void World_To_Paper(Double x, Double y, Double& paper_x, Double& paper_y) {
  const Double px = (x - PaperWorldX) * PaperMmPerMetre + PaperCenterX;
  const Double py = (y - PaperWorldY) * PaperMmPerMetre + PaperCenterY;
  Rotate_Point(px, py, paper_x, paper_y, PaperCenterX, PaperCenterY, ZuRotation - HalfPi);
}

// Corners are in world units: two come from the frame line and two lie one ground height away from
// it. Slot 5 repeats slot 1 because Is_Outside_Paper reads i + 1 for its fourth edge. Refill after
// a change of frame, rotation or ground height.
void Fill_Paper_Range() {
  const Double h = ZuGroundHeight, a = ZuRotation - HalfPi;
  PaperRangeX[1] = PaperFrameX1, PaperRangeY[1] = PaperFrameY1;
  PaperRangeX[2] = PaperFrameX2, PaperRangeY[2] = PaperFrameY2;
  PaperRangeX[3] = PaperFrameX2 + h * std::cos(a), PaperRangeY[3] = PaperFrameY2 + h * std::sin(a);
  PaperRangeX[4] = PaperFrameX1 + h * std::cos(a), PaperRangeY[4] = PaperFrameY1 + h * std::sin(a);
  PaperRangeX[5] = PaperRangeX[1], PaperRangeY[5] = PaperRangeY[1];
}

// The sheet's range as a ring of four edges; a point on its border is on
// the sheet. The ray of the test is unbounded, so a sheet of any ground
// extent is whole.
bool Is_Outside_Paper(Double x, Double y) {
  std::vector<Polygon_Edge> edges;
  for (int i = 1; i < 5; ++i) edges.push_back({PaperRangeX[i], PaperRangeY[i], PaperRangeX[i + 1], PaperRangeY[i + 1]});
  return Is_Outside_Edges(x, y, edges, false);
}

// With marks switched off the type is 0, for which Clip_Line_At_Plot_Mark returns the line's start
// uncut. The link set last ties the texts that follow to this mark.
void Plot_Mark_At_Point(Double x, Double y, Long colour, Single size) {
  PlotPenColor = colour;
  PlotMarkType = ZuNoMarks == 1 ? 0 : 1;
  PlotMarkSize = size;
  Double px = 0, py = 0;
  World_To_Paper(x, y, px, py);
  Add_Plot_Mark(0, px, py);
  TextMarkLink = LastPlotMark;
}

namespace {

// The point's name beside the mark just plotted, linked to it, when names
// are drawn.
void Plot_Mark_Name(Double x, Double y, const QString& name, Long colour, Single height) {
  TextMarkLink = LastPlotMark;
  if (ZuDrawName == 1) {
    PlotElementKind = 3;
    Plot_World_Text(0, x, y, name, colour, height);
    PlotElementKind = 0;
  }
  TextMarkLink = 0;
}

}  // namespace

void Plot_Point_Mark(Integer point, Double x, Double y, Long colour, Single size, const QString& name,
                     Long name_colour, Single name_height) {
  // Cleared first because line snapping also uses LastPlotMark, and an old index must not become
  // this name's link.
  LastPlotMark = 0;
  MarkPointIndex = point;
  PlotElementKind = 2;
  Plot_Mark_At_Point(x, y, colour, size);
  Plot_Mark_Name(x, y, name, name_colour, name_height);
  MarkPointIndex = 0;
}

// The text classes choose the row below the name: class 2 is the first row and class 3 the second.
// Code 3 puts the elevation in the first row, code 4 the memo there with the elevation beneath,
// and code 5 the memo alone. Empty labels add no text record.
void Plot_Labelled_Mark(Integer label_code, Double x, Double y, Double h, Long colour, Integer decimals,
                        Single size, const QString& memo) {
  PlotElementKind = 2;
  Plot_Mark_At_Point(x, y, colour, size);
  PlotElementKind = 0;
  // A point without height gets no elevation label.
  const QString e = h == NoHeight ? QString() : Format_Decimals(Round_Decimals(h, decimals), decimals);
  const QString m = memo.trimmed();
  auto label = [&](Integer text_class, const QString& text, Byte kind) {
    PlotElementKind = kind;
    Plot_World_Text(text_class, x, y, text, colour, PlotLabelHeight);
  };
  if (label_code == 3) label(2, e, 8);
  else if (label_code == 4) label(2, m, 7), label(3, e, 8);
  else if (label_code == 5) label(2, m, 7);
  PlotElementKind = 0;
}

void Plot_Point_With_Height(Integer point, Integer label_code, Double x, Double y, Double h, Long colour,
                            Integer decimals, Single size, const QString& name, Long name_colour,
                            Single name_height) {
  LastPlotMark = 0;
  MarkPointIndex = point;
  Plot_Labelled_Mark(label_code, x, y, h, colour, decimals, size, QString());
  TextMarkLink = LastPlotMark;
  if (ZuDrawName == 1) Plot_World_Text(0, x, y, name, name_colour, name_height);
  TextMarkLink = 0;
  MarkPointIndex = 0;
}

void Plot_Point_With_Memo(Integer point, Integer label_code, Double x, Double y, Double h, Long colour,
                          Integer decimals, Single size, const QString& name, Long name_colour,
                          Single name_height, const QString& memo) {
  LastPlotMark = 0;
  MarkPointIndex = point;
  Plot_Labelled_Mark(label_code, x, y, h, colour, decimals, size, memo);
  Plot_Mark_Name(x, y, name, name_colour, name_height);
  MarkPointIndex = 0;
}

void Plot_Free_Texts() {
  if (ZuDrawTexts != 1) return;
  PlotElementKind = 11;
  PlotGroupNo = 0;
  TextMarkLink = 0;
  PlotTextBold = PlotTextItalic = PlotTextUnderline = 0;
  for (Integer i = 1; i <= PlanTextCount && i < Integer(PlanText.size()); ++i) {
    const PlanTextRec& t = PlanText[i];
    if (t.Used != 1 || Is_Outside_Paper(t.X, t.Y)) continue;
    PlotTextAnchor = t.Layout;
    PlotTextValue = Trim_At_Nul(t.Text);
    // The text's direction is handed over as a 10 m line that is never drawn; class 17 takes just
    // the angle from it. Size is in metres, so 1.5 at 2 mm per metre becomes 3 mm high.
    const Double b = t.Angle - HalfPi;
    Integer text_class = 17;
    Plot_World_Line(text_class, t.X, t.Y, t.X + 10 * std::cos(b), t.Y + 10 * std::sin(b), t.Color, 3,
                    Single(t.Size * PaperMmPerMetre), 0);
  }
  PlotElementKind = 0;
}

void Build_Drawing(Integer /*mode*/, Long* refused) {
  // Every drawing starts from the same registers, whatever the drawing or
  // report before it left.
  Start_Plot_Registers({.pen_color = 0, .text_height = 2, .label_height = 2, .mark_type = 1, .mark_size = 1.0});
  Fill_Paper_Range();
  // The background comes before the marks and is never cut back at them.
  if (ZuDrawDxf == 1) Services().Plot_Dxf_Background();
  for (Long i = 1; i <= PointCount; ++i) {
    if (PointKind[i] == 99 || Is_Outside_Paper(PointX[i], PointY[i])) continue;
    // The index is capped to fit the Integer parameter, so points beyond 32767 all carry 32767.
    const Integer p = Integer(std::min<Long>(i, 32767));
    if (ZuDrawHeight == 1 && ZuDrawMemo != 1)
      Plot_Point_With_Height(p, 3, PointX[i], PointY[i], PointH[i], 0, 3, 1.0f, PointName[i], 0, 2);
    else if (ZuDrawHeight == 1)
      Plot_Point_With_Memo(p, 4, PointX[i], PointY[i], PointH[i], 0, 3, 1.0f, PointName[i], 0, 2, PointMemo[i]);
    else if (ZuDrawMemo == 1)
      Plot_Point_With_Memo(p, 5, PointX[i], PointY[i], PointH[i], 0, 3, 1.0f, PointName[i], 0, 2, PointMemo[i]);
    else
      Plot_Point_Mark(p, PointX[i], PointY[i], 0, 1.0f, PointName[i], 0, 2);
  }
  // Must follow the point loop: Plot_World_Line looks for marks already in the list.
  Plot_Lines_Lots_Routes();
  Plot_Free_Texts();
  // A free text leaves its own height in PlotLabelHeight, so the default is put back.
  PlotLabelHeight = 2;
  PlotElementKind = 0;
  Plot_Title_Block();
  if (refused) *refused = PlotRefusedCount;
}

}  // namespace brolvex
