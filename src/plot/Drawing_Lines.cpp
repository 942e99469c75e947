/*
 * Puts world lines and their texts on paper. Plot_World_Line converts both ends, snaps them to
 * nearby marks, cuts them at the mark outlines, adds the line and then hands any label to
 * Place_Line_Label or Plot_Paper_Text. Text content, angle, height and anchor pass between these
 * methods through the global plot registers, so the order of assignments matters.
 */
#include <cmath>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PlotList.h"
#include "core/Text.h"
#include "plot/Drawing.h"
#include "plot/Marks.h"

namespace brolvex {
namespace {

// An end within 0.1 mm of a mark moves to its centre and names it.
Integer Snap_End_To_Mark(Double& x, Double& y) {
  // The search is given y first, but a hit is read back with x first; arc snapping in
  // Plot_World_Arc uses the same order. The mark found comes back through LastPlotMark.
  Double pos1 = y, pos2 = x;
  Find_Nearest_Plot_Mark(pos1, pos2, 0.1, 1);
  if (LastPlotMark > 0) {
    x = pos1;
    y = pos2;
    return LastPlotMark;
  }
  return -1;
}

}  // namespace

QString Length_Label_Text(Double distance, Integer decimals) {
  return Format_Decimals(Round_Decimals(distance, decimals), decimals).trimmed();
}

// Class 0 draws the line alone, 1 adds its length, 6 writes PlotTextValue along it without
// drawing, and 17 writes PlotTextValue at its start. The class is a reference because 1 falls back
// to 0 when the label switch is off, so callers pass a fresh variable.
void Plot_World_Line(Integer& line_class, Double x1, Double y1, Double x2, Double y2, Long colour,
                     Integer decimals, Single width, Byte decoration) {
  if (line_class == 1 && PlotLineSwitch[1] == 0) line_class = 0;
  if (line_class == 6 && PlotLineSwitch[1] == 0) return;
  // Measured in world units before snapping and cutting, so the label gives the full ground
  // length.
  const Double d = Calc_Distance(x1, y1, x2, y2);
  PlotLineWidth = Integer(std::nearbyint(width));
  LineStartMark = LineEndMark = -1;
  // A negative colour keeps the pen the caller has already set, as the lot sides do.
  if (colour >= 0) PlotPenColor = colour;
  World_To_Paper(x1, y1, PlotX1, PlotY1);
  World_To_Paper(x2, y2, PlotX2, PlotY2);
  if (line_class != 17) {
    LineStartMark = Snap_End_To_Mark(PlotX1, PlotY1);
    LineEndMark = Snap_End_To_Mark(PlotX2, PlotY2);
    Double ox = 0, oy = 0;
    // Copies of the snapped ends let the second cut work on the whole line, not on one already
    // shortened by the first.
    const Double ax = PlotX1, ay = PlotY1, bx = PlotX2, by = PlotY2;
    if (LineStartMark > 0 && Clip_Line_At_Plot_Mark(LineStartMark, ax, ay, bx, by, ox, oy) == 0)
      PlotX1 = ox, PlotY1 = oy;
    if (LineEndMark > 0 && Clip_Line_At_Plot_Mark(LineEndMark, bx, by, ax, ay, ox, oy) == 0)
      PlotX2 = ox, PlotY2 = oy;
  }
  if (line_class == 0 || line_class == 1) Add_Plot_Line(0, 1, decoration);
  if (line_class == 0) return;
  const Double theta = Calc_Direction_Angle(PlotX1, PlotY1, PlotX2, PlotY2);
  // Text angles are in tenths of a degree. For a direction beyond Pi the text is turned half round
  // to stay readable: 2700 becomes 900, and 900 becomes -900, then 2700.
  Integer a = Integer(std::nearbyint(Calc_Draw_Angle(PlotX1, PlotY1, PlotX2, PlotY2) / Pi * 1800));
  if (theta > Pi) {
    a = Integer(a - 1800);
    if (a < 0) a = Integer(a + 3600);
  }
  PlotTextAngle = a;
  Double mx = 0, my = 0;
  World_To_Paper((x1 + x2) / 2, (y1 + y2) / 2, mx, my);
  if (line_class == 1) {
    Place_Line_Label(1, theta, mx, my, Length_Label_Text(d, decimals), PlotPenColor);
  } else if (line_class == 6) {
    Place_Line_Label(1, theta, mx, my, Trim_At_Nul(PlotTextValue), PlotPenColor);
  } else if (line_class == 17) {
    Double px = 0, py = 0;
    World_To_Paper(x1, y1, px, py);
    PlotLabelHeight = width;
    const Integer anchor = PlotTextAnchor;
    Plot_Paper_Text(17, px, py, Trim_At_Nul(PlotTextValue), colour);
    PlotTextAnchor = anchor;
  }
}

void Place_Line_Label(Integer /*label_class*/, Double direction, Double x, Double y, const QString& text,
                      Long colour) {
  int n = 0;
  const QString t = Trim_Right_Len(text, n);
  const Double half = n / 2.0, c = std::cos(direction), s = std::sin(direction);
  Double sx, sy;
  // Starts n / 2 mm back from the midpoint and 0.7 mm to the side. For n = 6 at (100, 50),
  // directions HalfPi and 1.5 Pi both give (100.7, 47), so reversing a line does not move its
  // label.
  if (direction >= 0 && direction <= Pi) {
    sx = x - half * c + 0.7 * std::cos(direction - HalfPi);
    sy = y - half * s + 0.7 * std::sin(direction - HalfPi);
  } else {
    sx = x + half * c + 0.7 * std::cos(direction + HalfPi);
    sy = y + half * s + 0.7 * std::sin(direction + HalfPi);
  }
  Plot_Paper_Text(4, sx, sy, t, colour);
}

// Uses the PlotTextAngle left by the caller, unlike Plot_World_Text, which zeroes it. Class 17
// alone keeps its anchor.
void Plot_Paper_Text(Integer text_class, Double x, Double y, const QString& text, Long colour) {
  PlotTextAnchorMode = 1;
  PlotPenColor = colour;
  PlotTextHeight = PlotLabelHeight;
  if (text_class != 17) PlotTextAnchor = 0;
  PlotTextBold = PlotTextItalic = PlotTextUnderline = 0;
  int n = 0;
  PlotTextValue = Trim_Right_Len(text, n);
  if (n == 0) return;
  PlotTextLength = Single(n);
  Add_Plot_Text(0, PlotFontName, Single(y), Single(x));
}

void Plot_World_Text(Integer text_class, Double x, Double y, const QString& text, Long colour, Single height) {
  PlotTextAnchorMode = 0;
  PlotTextAngle = 0;
  PlotPenColor = colour;
  PlotTextHeight = height;
  PlotTextAnchor = 0;
  PlotTextBold = PlotTextItalic = PlotTextUnderline = 0;
  Double px = 0, py = 0;
  World_To_Paper(x, y, px, py);
  int n = 0;
  PlotTextValue = Trim_Right_Len(text, n);
  if (n > 0) {
    PlotTextLength = Single(n);
    Double lx = px, ly = py + 1;
    // Paper x runs along the sheet height, so each extra height subtracted is one row. With height
    // 2 the classes 0, 2 and 3 start at px - 0.5, px - 2.5 and px - 4.5.
    switch (text_class) {
      case 0: lx = px + 1.5 - height; break;
      case 2: lx = px + 1.5 - 2 * height; break;
      case 3: lx = px + 1.5 - 3 * height; break;
      case 10: lx = px - height / 2.0, ly = py - n / 2.0; break;
      default: break;
    }
    Add_Plot_Text(0, PlotFontName, Single(ly), Single(lx));
  }
  PlotTextAnchorMode = 0;
}

void Plot_Line_With_Labels(Integer /*line_class*/, Double distance, Double /*angle*/, Double x1, Double y1,
                           Double x2, Double y2, Long colour, Integer decimals, Single width, Byte decoration) {
  QString text;
  // Four decimals is a special code for whole millimetres: 12.3456 m is written as 12346.
  if (decimals == 4) {
    text = Format_Decimals(Round_Decimals(distance * 1000, 0), 0);
  } else {
    const int n = std::clamp<int>(decimals, 0, 8);
    text = Format_Decimals(Round_Decimals(distance, n), n);
    if (n == 0) text += QLatin1Char('.');
  }
  // Two passes: class 0 draws the line, then class 6 adds the text, which must be in PlotTextValue
  // before that second call.
  Integer c = 0;
  Plot_World_Line(c, x1, y1, x2, y2, colour, decimals, width, decoration);
  PlotTextValue = text;
  c = 6;
  Plot_World_Line(c, x1, y1, x2, y2, colour, decimals, width, decoration);
}

}  // namespace brolvex
