#include "plan/PicMain_gui.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "plan/PlanMouse.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanView.h"

namespace brolvex {
namespace {

int Button_Code(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return PlanLeftButton;
    case Qt::RightButton: return PlanRightButton;
    default: return 0;
  }
}

int Buttons_Down(Qt::MouseButtons b) {
  return ((b & Qt::LeftButton) ? PlanLeftButton : 0) | ((b & Qt::RightButton) ? PlanRightButton : 0);
}

}  // namespace

PicMain_View::PicMain_View(QWidget* parent) : QWidget(parent), picture_(PicMain_Picture()) {
  setObjectName(QStringLiteral("PicMain"));
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  connect(&picture_, &Plan_Picture::Changed, this, qOverload<>(&QWidget::update));
}

void PicMain_View::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  picture_.Show(painter);
}

void PicMain_View::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  picture_.Resize(width(), height());
  PlanView.PlanPicWidth = width();
  PlanView.PlanPicHeight = height();
}

void PicMain_View::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  picture_.Set_Visible(true);
}

void PicMain_View::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  picture_.Set_Visible(false);
}

void PicMain_View::mousePressEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  Plan_Mouse_Down(Button_Code(event->button()), Buttons_Down(event->buttons()), p.x(), p.y());
}

void PicMain_View::mouseMoveEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  Plan_Mouse_Move(Buttons_Down(event->buttons()), p.x(), p.y());
}

void PicMain_View::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  Plan_Mouse_Up(Button_Code(event->button()), p.x(), p.y());
}

// A double click comes as press, release, double click, release; the
// double click itself is no press.
void PicMain_View::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Plan_Double_Click();
}

// A wheel turn goes on to the form that holds the picture: the form's wheel
// handling zooms the plan when it is installed.
void PicMain_View::wheelEvent(QWheelEvent* event) { event->ignore(); }

}  // namespace brolvex
