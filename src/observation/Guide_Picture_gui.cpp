/*
 * Keeps an image the size of the widget for other code to draw on, paints it over white, and hands
 * a mouse release on in whole pixels.
 */
#include "observation/Guide_Picture_gui.h"

#include <QMouseEvent>
#include <QPainter>

namespace brolvex {

Guide_Picture_View::Guide_Picture_View(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("picGtr"));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& Guide_Picture_View::Image() {
  const QSize size = this->size().expandedTo(QSize(1, 1));
  // A changed size starts a new white image, so the earlier drawing is lost and must be drawn
  // again.
  if (image_.size() != size) {
    image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(Qt::white);
  }
  update();
  return image_;
}

void Guide_Picture_View::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!image_.isNull()) p.drawImage(0, 0, image_);
}

void Guide_Picture_View::mouseReleaseEvent(QMouseEvent* event) {
  if (on_release) on_release(int(event->position().x()), int(event->position().y()));
}

}  // namespace brolvex
