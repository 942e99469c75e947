// The plan picture PicMain as a widget: it shows the plan's back buffer with
// the overlay of transient figures, keeps the buffer and the view at its own
// size, and hands mouse presses, moves, releases, double clicks and wheel
// turns to the plan's mouse handling. The observation screen creates one in
// the place of its PicMain and lays it out; the plan draws on its buffer.
#pragma once

#include <QWidget>

namespace brolvex {

class Plan_Picture;

class PicMain_View : public QWidget {
  Q_OBJECT
 public:
  explicit PicMain_View(QWidget* parent = nullptr);
  Plan_Picture& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  Plan_Picture& picture_;
};

}  // namespace brolvex
