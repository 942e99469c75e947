#include "setobs/frmTuikai_Plan_gui.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "plan/PlanDraw.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"
#include "plan/PlanView.h"

namespace brolvex {

Tuikai_Plan::Tuikai_Plan(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PicMain"));
  QObject::connect(&picture_, &Plan_Picture::Changed, this, [this] { update(); });
}

void Tuikai_Plan::Take_Size() {
  const int w = std::max(width(), 31), h = std::max(height(), 31);
  if (picture_.Width() != w || picture_.Height() != h) picture_.Resize(w, h);
  PlanView.PlanPicWidth = w;
  PlanView.PlanPicHeight = h;
}

void Tuikai_Plan::Set_Window(Double x1, Double y1, Double x2, Double y2) {
  Take_Size();
  Compute_View_Window(PlanView, 0, true, x1, y1, x2, y2);
  Redraw();
}

void Tuikai_Plan::Zoom_All() {
  if (RecordedViewOn == 1)
    return Set_Window(RecordedViewMinX, RecordedViewMinY, RecordedViewMaxX, RecordedViewMaxY);
  Set_Window(DataMinX, DataMinY, DataMaxX, DataMaxY);
}

void Tuikai_Plan::Zoom(int direction) {
  Plan_View& v = PlanView;
  Double hx = std::fabs(v.WinX2 - v.WinX1) / 2, hy = std::fabs(v.WinY2 - v.WinY1) / 2;
  const Double f = ZoomFactor > 0 ? ZoomFactor : 2;
  if (direction == 1 && v.ViewScale > MinViewScale) {
    hx /= f, hy /= f;
  } else {
    if (hx < 0.01) hx = 0.02;
    if (hy < 0.01) hy = 0.02;
    hx *= f, hy *= f;
  }
  v.ViewHalfX = hx, v.ViewHalfY = hy;
  Double x = 0, y = 0;
  World_From_Pixel(width() / 2, height() / 2, x, y);
  Set_Window(x - hx, y - hy, x + hx, y + hy);
}

void Tuikai_Plan::Pan(Double dx, Double dy) {
  const Plan_View& v = PlanView;
  const Double sy = Round_Decimals(dx / v.PixPerMeterX, 3), sx = Round_Decimals(dy / v.PixPerMeterY, 3);
  Set_Window(v.WinX1 - sx, v.WinY1 + sy, v.WinX2 - sx, v.WinY2 + sy);
}

void Tuikai_Plan::Redraw() {
  lines_.clear();
  marks_.clear();
  Take_Size();
  picture_.Set_Visible(isVisible());
  Draw_Plan(picture_, 0);
  update();
}

void Tuikai_Plan::Draw_Line_Clipped(Double x1, Double y1, Double x2, Double y2, Long colour, int width, int style) {
  lines_.push_back({x1, y1, x2, y2, colour, width, style});
  picture_.Paint([&](Plan_Canvas& c) { brolvex::Draw_Line_Clipped(c, x1, y1, x2, y2, colour, width, style); });
}

void Tuikai_Plan::Draw_Point_Circle(Double x, Double y, Long colour) {
  marks_.push_back({x, y, QString(), colour});
  picture_.Paint([&](Plan_Canvas& c) { brolvex::Draw_Point_Circle(c, x, y, 5, colour); });
}

void Tuikai_Plan::Draw_Text_At_Point(Double x, Double y, const QString& text, Long colour) {
  marks_.push_back({x, y, text, colour});
  picture_.Paint([&](Plan_Canvas& c) { brolvex::Draw_Text_At_Point(c, x, y, text, colour); });
}

void Tuikai_Plan::World_From_Pixel(int px, int py, Double& x, Double& y) const {
  Pixel_To_World(PlanView, px, py, x, y);
}

void Tuikai_Plan::paintEvent(QPaintEvent*) {
  QPainter p(this);
  picture_.Show(p);
}

void Tuikai_Plan::resizeEvent(QResizeEvent*) { Take_Size(); }

void Tuikai_Plan::mousePressEvent(QMouseEvent* e) {
  drag_state_ = e->button() == Qt::LeftButton && ZoomBoxState == 0 ? 1 : 0;
  down_ = e->position().toPoint();
}

void Tuikai_Plan::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  PlanMouseX = at.x(), PlanMouseY = at.y();
  if (!(e->buttons() & Qt::LeftButton) || ZoomBoxState != 0 || drag_state_ == 0) return;
  if (std::abs(at.x() - down_.x()) <= 5 && std::abs(at.y() - down_.y()) <= 5) return;
  drag_state_ = 2;
  Pan(down_.x() - at.x(), down_.y() - at.y());
  down_ = at;
}

void Tuikai_Plan::mouseReleaseEvent(QMouseEvent* e) {
  const bool tap = drag_state_ <= 1 && e->button() == Qt::LeftButton;
  drag_state_ = 0;
  if (!tap) return;
  Double x = 0, y = 0;
  World_From_Pixel(int(e->position().x()), int(e->position().y()), x, y);
  if (on_tap) on_tap(x, y, int(e->position().x()), int(e->position().y()));
}

}  // namespace brolvex
