/*
 * Prints the plot list through a QPainter and sets up the sheet it goes on. Print_Plot_List builds
 * a Page from the printer's resolution and printable height, then draws texts, then lines and arcs
 * with their end decorations, then marks, so later kinds lie over earlier ones. The helpers work
 * in paper millimetres and leave the change to device pixels to Page. The sheet must be set before
 * printing, because the page height fixes where the paper origin falls.
 */
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPrinter>
#include <cmath>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PlotList.h"
#include "core/Text.h"
#include "platform/Printer_gui.h"
#include "plot/Plot_Print.h"

namespace brolvex {
namespace {

// Maps paper to device: paper x runs up and y to the right, while device y runs down from the top,
// hence the subtraction from the printable height. With 10 pixels a mm, a height of 200 and no
// offsets, x 50, y 30 lands on (300, 1500).
struct Page {
  QPainter& p;
  double px_per_mm = 1;
  double printable_h = 0;
  QPointF At(Double x, Double y) const {
    return QPointF((y + PrintOffsetX) * px_per_mm, (printable_h - (x + PrintOffsetY)) * px_per_mm);
  }
  void Line(Double x1, Double y1, Double x2, Double y2) const { p.drawLine(At(x1, y1), At(x2, y2)); }
  void Dot(Double x, Double y, Double r) const {
    // The black brush must not outlast the dot, or the circles drawn later would be filled.
    p.save();
    p.setBrush(Qt::black);
    p.drawEllipse(At(x, y), r * px_per_mm, r * px_per_mm);
    p.restore();
  }
  void Circle(Double x, Double y, Double r) const { p.drawEllipse(At(x, y), r * px_per_mm, r * px_per_mm); }
  // The point at arc angle a (counter-clockwise from +Y) on the circle.
  static void Arc_Point(Double cx, Double cy, Double r, Double a, Double& x, Double& y) {
    // Turns an arc angle, counted from +Y, into a direction counted from +X towards +Y. Arc angle
    // 0 becomes 90 degrees, a point to the right of the centre; 90 becomes 0, a point above it.
    const Double d = Normalize_Angle(HalfPi - a);
    x = cx + std::fabs(r) * std::cos(d);
    y = cy + std::fabs(r) * std::sin(d);
  }
};

QFont Text_Font(const PlotTextRec& t, double px_per_mm) {
  QFont f(Font_Face_Family(PlotFontName));
  f.setStyleStrategy(QFont::PreferOutline);
  // At least one pixel, because Qt does not accept a pixel size of 0.
  f.setPixelSize(std::max(1, int(std::lround(t.Height * px_per_mm))));
  f.setBold(t.Bold != 0);
  f.setItalic(t.Italic != 0);
  f.setUnderline(t.Underline != 0);
  return f;
}

// A text whose reference is the top-left corner of its first cell, turned
// by `tenths` of a degree counter-clockwise.
void Draw_Text_At(QPainter& p, QPointF at, Double tenths, const QString& text) {
  // The metrics come from the painter's font, so the font has to be set before this is called.
  // drawText places the baseline, and the ascent moves the text down until its top meets the
  // reference point. Qt turns clockwise for positive angles, hence the minus sign.
  const QFontMetricsF m(p.font());
  p.save();
  p.translate(at);
  p.rotate(-tenths / 10.0);
  p.drawText(QPointF(0, m.ascent()), text);
  p.restore();
}

void Print_Rotated_Text(const Page& page, const PlotTextRec& t, const QString& text) {
  // The angle is in tenths of a degree, so 900 gives a quarter turn. A piece's offset counts in
  // text heights: at angle 0 it moves the piece along +Y, at 900 along +X, up the paper.
  const Double theta = t.Angle / 1800.0 * Pi;
  for (const Text_Piece& piece : Text_Pieces(t.Anchor, t.Angle, text)) {
    const Double y = t.Y + piece.along * t.Height * std::cos(theta), x = t.X + piece.along * t.Height * std::sin(theta);
    Draw_Text_At(page.p, page.At(x, y), piece.escapement, piece.text);
  }
}

void Draw_Line_End_Marks(const Page& page, const PlotLineRec& l) {
  Double x1, y1, x2, y2, a1, a2;
  if (l.Shape == 1) {
    x1 = l.X1, y1 = l.Y1, x2 = l.X2, y2 = l.Y2;
    a1 = Calc_Direction_Angle(x1, y1, x2, y2);
    a2 = Calc_Direction_Angle(x2, y2, x1, y1);
  } else {
    // For an arc the first end is the one at the end angle Y2 and the second the one at the start
    // angle X2.
    Page::Arc_Point(l.X1, l.Y1, l.Size, l.Y2, x1, y1);
    Page::Arc_Point(l.X1, l.Y1, l.Size, l.X2, x2, y2);
    const Double five = 5 * Pi / 180;
    // A quarter turn from the radius gives the tangent leading back along the arc; the further 5
    // degrees lean the head inwards to follow the curve. The other end takes the opposite signs.
    a1 = Normalize_Angle(Calc_Direction_Angle(l.X1, l.Y1, x1, y1) + HalfPi + five);
    a2 = Normalize_Angle(Calc_Direction_Angle(l.X1, l.Y1, x2, y2) - HalfPi - five);
  }
  const Double ten = 10 * Pi / 180;
  // The angle points from the tip into the line; the two 1.5 mm strokes open 10 degrees to either
  // side of it.
  auto head = [&](Double x, Double y, Double a) {
    for (Double d : {a - ten, a + ten}) page.Line(x, y, x + 1.5 * std::cos(d), y + 1.5 * std::sin(d));
  };
  switch (l.EndDecoration) {
    case 1: head(x1, y1, a1); break;
    case 2: head(x2, y2, a2); break;
    case 3: head(x1, y1, a1), head(x2, y2, a2); break;
    case 4: page.Dot(x1, y1, 0.2), page.Dot(x2, y2, 0.2); break;
    default: break;
  }
}

void Draw_Arc_As_Chords(const Page& page, Double cx, Double cy, Double r, Double a, Double b) {
  const int n = Print_Arc_Chord_Count(r, a, b);
  const Double step = Arc_Sweep(a, b) / n;
  Double px, py;
  // Each chord starts at the point where the last one ended, so the chain has no gaps. A quarter
  // circle of radius 300 is 471 mm long and gets 94 chords.
  Page::Arc_Point(cx, cy, r, a, px, py);
  for (int i = 1; i <= n; ++i) {
    Double x, y;
    Page::Arc_Point(cx, cy, r, a + i * step, x, y);
    page.Line(px, py, x, y);
    px = x, py = y;
  }
}

// A straight segment in the dash pattern of its line type (unit u mm), as
// solid pieces in the painter's pen.
void Print_Styled_Line(const Page& page, Double u, Integer type, Double x1, Double y1, Double x2, Double y2) {
  const Double d = Calc_Direction_Angle(x1, y1, x2, y2);
  for (const auto& [a, b] : Styled_Line_Dashes(type, u, Calc_Distance(x1, y1, x2, y2)))
    page.Line(x1 + a * std::cos(d), y1 + a * std::sin(d), x1 + b * std::cos(d), y1 + b * std::sin(d));
}

Qt::PenStyle Dash_Style(Integer type) {
  switch (type) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;  // unknown types print solid
  }
}

void Draw_Mark(const Page& page, Integer i) {
  const PlotMarkRec& m = PlotMark[i];
  const Double x = m.X, y = m.Y, s = m.Size;
  const Mark_Line line = [&page](Double x1, Double y1, Double x2, Double y2) { page.Line(x1, y1, x2, y2); };
  // Types below 5 and type 8 also get a centre dot. A type below 1 matches no case and prints as
  // the dot alone.
  if (m.MarkType < 5 || m.MarkType == 8) page.Dot(x, y, 0.1);
  switch (m.MarkType) {
    case 1:
    case 11: page.Circle(x, y, s / 2); break;
    case 8: page.Circle(x, y, s / 2), page.Circle(x, y, s / 2 * 0.6); break;
    case 2:
    case 3: Draw_Triangle_Mark(i, line); break;
    case 4: {
      const Double a = m.ExtentX / 2.0, b = m.ExtentY / 2.0;
      page.Line(x - a, y - b, x + a, y - b);
      page.Line(x + a, y - b, x + a, y + b);
      page.Line(x + a, y + b, x - a, y + b);
      page.Line(x - a, y + b, x - a, y - b);
      break;
    }
    case 5: Draw_Plus_Mark(i, line); break;
    case 6: Draw_Cross_Mark(i, line); break;
    case 7: page.Dot(x, y, 0.1); break;
    default: break;
  }
}

}  // namespace

void Set_Printer_Sheet_For_Plot(QPrinter& printer) {
  // A square sheet counts as landscape. The shorter side is passed first either way, and the flag
  // alone carries the orientation. Open_Plot_Printer uses the same rule, and the two must stay in
  // step.
  const bool landscape = !(PaperHeight > PaperWidth);
  const int code = Printer_Paper_Code(PaperIndex);
  Set_Printer_Sheet(printer, code, std::min(PaperHeight, PaperWidth), std::max(PaperHeight, PaperWidth), landscape);
}

std::unique_ptr<QPrinter> Open_Plot_Printer() {
  const bool landscape = !(PaperHeight > PaperWidth);
  return Open_Printer(Printer_Paper_Code(PaperIndex), std::min(PaperHeight, PaperWidth),
                      std::max(PaperHeight, PaperWidth), landscape);
}

bool Print_Plot_List(QPainter& painter, QPrinter& printer) {
  if (!painter.isActive()) return false;
  const int dpi = printer.resolution();
  const QRectF paint_mm = printer.pageLayout().paintRect(QPageLayout::Millimeter);
  Page page{painter, dpi / 25.4, paint_mm.height()};
  // Text_Font reads this shared name, so it has to be set before the first text. It keeps the
  // default face after the call.
  PlotFontName = DefaultPlotFont;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);

  // Texts, in black whatever their colour and in the drawing's face.
  painter.setPen(Qt::black);
  for (Integer i = 1; i <= PlotTextCount; ++i) {
    const PlotTextRec& t = PlotText[i];
    // A Deleted value of -1 marks a record that stays in the list but is not printed; lines and
    // marks follow the same rule.
    if (t.Deleted == -1) continue;
    int n = 0;
    const QString text = Trim_Right_Len(t.Text, n);
    if (n == 0) continue;
    painter.setFont(Text_Font(t, page.px_per_mm));
    if (t.Angle == 0 && t.Anchor == 0) Draw_Text_At(painter, page.At(t.X, t.Y), 0, text);
    else Print_Rotated_Text(page, t, text);
  }

  // Lines and arcs.
  for (Integer i = 1; i <= PlotLineCount; ++i) {
    const PlotLineRec& l = PlotLine[i];
    if (l.Deleted == -1 || (l.Shape != 1 && l.Shape != 2)) continue;
    QPen pen(Qt::black, Pen_Width_Pixels(std::max<Integer>(l.Width, 1), dpi));
    // Qt's default cap would lengthen each piece by half the pen width at both ends and narrow the
    // gaps of the dash pattern.
    pen.setCapStyle(Qt::FlatCap);
    if (l.Shape == 1 && l.LineType >= 1) {
      painter.setPen(pen);
      Print_Styled_Line(page, 1.0, l.LineType, l.X1, l.Y1, l.X2, l.Y2);
    } else {
      // Only arcs get here with a line type, as straight ones went through Print_Styled_Line. Qt
      // measures dashes in pen widths, so the width is set to 1 and the width class has no effect
      // on a patterned arc.
      if (l.LineType >= 1) {
        pen.setWidth(1);
        pen.setStyle(Dash_Style(l.LineType));
      }
      painter.setPen(pen);
      if (l.Shape == 1) {
        page.Line(l.X1, l.Y1, l.X2, l.Y2);
      } else if (l.Size <= PaperHeight / 2 && l.Size / 2 <= PaperWidth) {
        // Radii up to half of PaperHeight and twice PaperWidth are drawn as a true arc; larger
        // ones go out as chords.
        const QPointF c = page.At(l.X1, l.Y1);
        const double r = l.Size * page.px_per_mm;
        // Qt counts sixteenths of a degree counter-clockwise from the right, which is the paper's
        // +Y, so the angle needs no turning. A quarter turn is 1440, and equal angles give the
        // full 5760.
        const int start = int(std::lround(l.X2 * 180 / Pi * 16));
        const int span = int(std::lround(Arc_Sweep(l.X2, l.Y2) * 180 / Pi * 16));
        painter.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), start, span);
      } else {
        Draw_Arc_As_Chords(page, l.X1, l.Y1, l.Size, l.X2, l.Y2);
      }
    }
    if (l.EndDecoration != 0) {
      // Arrow strokes must be solid even on a patterned arc; they keep the pen width chosen above.
      pen.setStyle(Qt::SolidLine);
      painter.setPen(pen);
      Draw_Line_End_Marks(page, l);
    }
  }

  // Point marks.
  painter.setPen(QPen(Qt::black, std::max(1, int(std::nearbyint(Line_Width_Factor(dpi))))));
  for (Integer i = 1; i <= PlotMarkCount; ++i)
    if (PlotMark[i].Deleted != -1) Draw_Mark(page, i);
  // Gives the caller back the pen, font, brush and render hint it had.
  painter.restore();
  return true;
}

Single Measure_Digit_Width() {
  QFont f(Font_Face_Family(PlotFontName));
  f.setPixelSize(300);
  const QFontMetricsF m(f);
  // Measured against a full-width character at a large pixel size, so the ratio is fine enough to
  // scale to 3 mm. A digit half as wide gives 1.5 and is kept; 0.56 gives 1.68 and falls back to
  // 1.427. A zero advance would divide by zero.
  const double full = m.horizontalAdvance(QStringLiteral("平"));
  if (!(full > 0)) return 1.427f;
  const Single d = Single(3 * m.horizontalAdvance(QLatin1Char('0')) / full);
  return d > 1.6f ? 1.427f : d;
}

}  // namespace brolvex
