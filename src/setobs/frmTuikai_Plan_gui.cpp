#include "setobs/frmTuikai_Plan_gui.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "core/Forms_gui.h"
#include "core/State.h"
#include "core/PointList.h"

namespace brolvex {

Tuikai_Plan::Tuikai_Plan(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PicMain"));
  setAutoFillBackground(true);
}

void Tuikai_Plan::Set_Window(Double x1, Double y1, Double x2, Double y2) {
  x_min_ = std::min(x1, x2), x_max_ = std::max(x1, x2);
  y_min_ = std::min(y1, y2), y_max_ = std::max(y1, y2);
  if (x_max_ - x_min_ < 1e-3) x_min_ -= 10, x_max_ += 10;
  if (y_max_ - y_min_ < 1e-3) y_min_ -= 10, y_max_ += 10;
  update();
}

void Tuikai_Plan::Zoom_All() {
  bool any = false;
  Double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (Long i = 1; i <= PointCount && i < Long(PointX.size()); ++i) {
    if (PointKind[i] == 99) continue;
    if (!any) x1 = x2 = PointX[i], y1 = y2 = PointY[i], any = true;
    x1 = std::min(x1, PointX[i]), x2 = std::max(x2, PointX[i]);
    y1 = std::min(y1, PointY[i]), y2 = std::max(y2, PointY[i]);
  }
  if (!any) return Set_Window(-100, -100, 100, 100);
  const Double m = std::max({x2 - x1, y2 - y1, 10.0}) * 0.1;
  Set_Window(x1 - m, y1 - m, x2 + m, y2 + m);
}

void Tuikai_Plan::Zoom(int direction) {
  const Double f = direction == 1 ? 0.5 : 2;
  const Double cx = (x_min_ + x_max_) / 2, cy = (y_min_ + y_max_) / 2;
  const Double hx = (x_max_ - x_min_) / 2 * f, hy = (y_max_ - y_min_) / 2 * f;
  Set_Window(cx - hx, cy - hy, cx + hx, cy + hy);
}

void Tuikai_Plan::Redraw() {
  lines_.clear();
  marks_.clear();
  update();
}

void Tuikai_Plan::Draw_Line_Clipped(Double x1, Double y1, Double x2, Double y2, Long colour, int width, int style) {
  lines_.push_back({x1, y1, x2, y2, colour, width, style});
  update();
}

void Tuikai_Plan::Draw_Point_Circle(Double x, Double y, Long colour) {
  marks_.push_back({x, y, QString(), colour});
  update();
}

void Tuikai_Plan::Draw_Text_At_Point(Double x, Double y, const QString& text, Long colour) {
  marks_.push_back({x, y, text, colour});
  update();
}

QPointF Tuikai_Plan::Pixel(Double x, Double y) const {
  // North up: X runs up the picture, Y to the right; one scale for both.
  const Double s = std::min(width() / (y_max_ - y_min_), height() / (x_max_ - x_min_));
  const Double cx = (x_min_ + x_max_) / 2, cy = (y_min_ + y_max_) / 2;
  return {width() / 2.0 + (y - cy) * s, height() / 2.0 - (x - cx) * s};
}

void Tuikai_Plan::World_From_Pixel(int px, int py, Double& x, Double& y) const {
  const Double s = std::min(width() / (y_max_ - y_min_), height() / (x_max_ - x_min_));
  const Double cx = (x_min_ + x_max_) / 2, cy = (y_min_ + y_max_) / 2;
  y = cy + (px - width() / 2.0) / s;
  x = cx - (py - height() / 2.0) / s;
}

void Tuikai_Plan::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(Gothic_Font(8));
  p.setPen(Qt::darkGray);
  for (Long i = 1; i <= PointCount && i < Long(PointX.size()); ++i) {
    if (PointKind[i] == 99) continue;
    const QPointF q = Pixel(PointX[i], PointY[i]);
    p.drawEllipse(q, 2, 2);
    p.drawText(q + QPointF(4, -2), PointName[i]);
  }
  for (const Line& l : lines_) {
    QPen pen(Paint_Color(l.colour), l.width, l.style == 2 ? Qt::DashLine : Qt::SolidLine);
    p.setPen(pen);
    p.drawLine(Pixel(l.x1, l.y1), Pixel(l.x2, l.y2));
  }
  for (const Mark& m : marks_) {
    p.setPen(Paint_Color(m.colour));
    if (m.text.isEmpty()) p.drawEllipse(Pixel(m.x, m.y), 5, 5);
    else p.drawText(Pixel(m.x, m.y) + QPointF(6, -6), m.text);
  }
}

void Tuikai_Plan::mouseReleaseEvent(QMouseEvent* e) {
  Double x = 0, y = 0;
  World_From_Pixel(int(e->position().x()), int(e->position().y()), x, y);
  // Picks search the visible window.
  ViewXMin = x_min_, ViewXMax = x_max_, ViewYMin = y_min_, ViewYMax = y_max_;
  if (on_tap) on_tap(x, y, int(e->position().x()), int(e->position().y()));
}

}  // namespace brolvex
