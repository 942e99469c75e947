/*
 * Paints the plot list by converting paper millimetres to device pixels, lines first so that texts
 * lie over them. Freed records are skipped.
 */
#include "core/Plot_Print_gui.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include "core/PlotList.h"
#include "platform/Colors.h"

namespace brolvex {
namespace {
const QString PlotFont = QStringLiteral("Noto Sans CJK JP");

QFont Text_Font(QPaintDevice& device, double height_mm) {
  QFont f(PlotFont);
  // Rounds to the nearest pixel, so 3 mm at 600 dpi gives 71; the floor of 1 is there because Qt
  // refuses a pixel size of 0.
  f.setPixelSize(std::max(1, int(height_mm / 25.4 * device.logicalDpiY() + 0.5)));
  return f;
}
}  // namespace

void Print_Plot_List(QPainter& painter, QPaintDevice& device) {
  const double px = device.logicalDpiY() / 25.4;
  auto at = [&](double x, double y) {
    // X grows upwards but device rows grow downwards, hence the subtraction from the paper height.
    return QPointF((y + PrintOffsetY) * px, (PaperHeight - (x + PrintOffsetX)) * px);
  };
  for (Integer i = 1; i <= PlotLineCount; ++i) {
    const PlotLineRec& l = PlotLine[i];
    if (l.Deleted == -1 || l.Shape != 1) continue;
    // Width counts tenths of a millimetre.
    painter.setPen(QPen(To_QColor(l.Color), l.Width * 0.1 * px));
    painter.drawLine(at(l.X1, l.Y1), at(l.X2, l.Y2));
  }
  painter.setPen(Qt::black);
  for (Integer i = 1; i <= PlotTextCount; ++i) {
    const PlotTextRec& t = PlotText[i];
    if (t.Deleted == -1) continue;
    painter.setFont(Text_Font(device, t.Height));
    // X is the text's top while drawText expects the baseline, so the point moves down by one text
    // height.
    painter.drawText(at(t.X - t.Height, t.Y), t.Text);
  }
}

double Measure_Digit_Width(QPaintDevice& device) {
  const double w = QFontMetricsF(Text_Font(device, 3), &device).horizontalAdvance(QLatin1Char('0')) /
                   device.logicalDpiX() * 25.4;
  return w > 1.6 ? 1.427 : w;
}

}  // namespace brolvex
