/*
 * Turns Qt mouse events on a control into calls to the handlers given, any of which may be empty.
 * The object filters the control's events, or its viewport's, converts codes and positions, and
 * lets each event go on to the control. It is a child of the control and is deleted with it.
 */
#include "platform/Mouse_Events_gui.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <utility>

#include "platform/Twips.h"

namespace brolvex {

namespace {

int Button_Code(Qt::MouseButtons b) {
  // With several buttons held in a move, the first match wins: left and right together give 1.
  if (b & Qt::LeftButton) return 1;
  if (b & Qt::RightButton) return 2;
  if (b & Qt::MiddleButton) return 4;
  return 0;
}

int Shift_Code(Qt::KeyboardModifiers m) {
  int s = 0;
  if (m & Qt::ShiftModifier) s |= 1;
  if (m & Qt::ControlModifier) s |= 2;
  if (m & Qt::AltModifier) s |= 4;
  return s;
}

}  // namespace

Mouse_Events::Mouse_Events(QWidget* control, Mouse_Handlers handlers) : QObject(control), h_(std::move(handlers)) {
  // A scrolled control (a grid, a list) gets its mouse on its viewport.
  QWidget* target = control;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) target = area->viewport();
  target->installEventFilter(this);
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    // Keeps the release branch from raising a second click for the same press.
    button_click_ = true;
    connect(button, &QAbstractButton::clicked, this, [this] {
      if (h_.click) h_.click();
    });
  }
}

bool Mouse_Events::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove && t != QEvent::MouseButtonRelease &&
      t != QEvent::MouseButtonDblClick)
    return false;
  auto* m = static_cast<QMouseEvent*>(event);
  const QPoint p = m->position().toPoint();
  const int x = Pixels_To_Twips(p.x()), y = Pixels_To_Twips(p.y()), shift = Shift_Code(m->modifiers());
  // A double click's second press arrives as its own event type; it is reported as another down.
  if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) {
    if (h_.down) h_.down(Button_Code(m->button()), shift, x, y);
  } else if (t == QEvent::MouseMove) {
    // A move has no button of its own, so the held ones are read.
    if (h_.move) h_.move(Button_Code(m->buttons()), shift, x, y);
  } else {
    if (h_.up) h_.up(Button_Code(m->button()), shift, x, y);
    auto* w = static_cast<QWidget*>(watched);
    // A release dragged outside the control gives up without click.
    if (!button_click_ && h_.click && w->rect().contains(p)) h_.click();
  }
  return false;
}

Mouse_Events* Install_Mouse_Events(QWidget* control, Mouse_Handlers handlers) {
  return new Mouse_Events(control, std::move(handlers));
}

}  // namespace brolvex
