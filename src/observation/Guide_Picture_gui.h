// The guidance picture picGtr of the observation screen: a white picture in
// pixels, in the place of the plan, that keeps the image the stake-out
// guidance draws and shows it; a release on it is handed to the screen.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace brolvex {

class Guide_Picture_View final : public QWidget {
 public:
  explicit Guide_Picture_View(QWidget* parent);
  // The image, sized to the picture; a repaint is scheduled.
  QImage& Image();
  std::function<void(int x, int y)> on_release;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage image_;
};

}  // namespace brolvex
