#include "core/Plot_Print_gui.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include "core/Plot_List.h"
#include "platform/Colors.h"

namespace brolvex {
namespace {
const QString PlotFont = QStringLiteral("Noto Sans CJK JP");

QFont Text_Font(QPaintDevice& device, double height_mm) {
  QFont f(PlotFont);
  f.setPixelSize(std::max(1, int(height_mm / 25.4 * device.logicalDpiY() + 0.5)));
  return f;
}
}  // namespace

void Print_Plot_List(QPainter& painter, QPaintDevice& device) {
  const double px = device.logicalDpiY() / 25.4;
  auto at = [&](double x, double y) {
    return QPointF((y + PrintOffsetY) * px, (PaperHeight - (x + PrintOffsetX)) * px);
  };
  for (const Plot_Line_Rec& l : PlotLine) {
    if (l.form != 1) continue;
    painter.setPen(QPen(To_QColor(l.colour), l.width * 0.1 * px));
    painter.drawLine(at(l.x1, l.y1), at(l.x2, l.y2));
  }
  painter.setPen(Qt::black);
  for (const Plot_Text_Rec& t : PlotText) {
    painter.setFont(Text_Font(device, t.height));
    painter.drawText(at(t.x, t.y), t.text);
  }
}

double Measure_Digit_Width(QPaintDevice& device) {
  const double w = QFontMetricsF(Text_Font(device, 3), &device).horizontalAdvance(QLatin1Char('0')) /
                   device.logicalDpiX() * 25.4;
  return w > 1.6 ? 1.427 : w;
}

}  // namespace brolvex
