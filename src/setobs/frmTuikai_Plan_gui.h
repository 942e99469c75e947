// The small plan of the set-observation dialog: the site's points in a world
// window, the station, and the sight lines drawn since the plan was last
// redrawn. A tap released on it goes to the dialog's pick routine.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "core/Types.h"

namespace brolvex {

class Tuikai_Plan final : public QWidget {
 public:
  explicit Tuikai_Plan(QWidget* parent);
  struct Line {
    Double x1, y1, x2, y2;
    Long colour;
    int width, style;
  };
  struct Mark {
    Double x, y;
    QString text;
    Long colour;
  };
  // The world window (X north, Y east).
  void Set_Window(Double x1, Double y1, Double x2, Double y2);
  void Zoom_All();
  void Zoom(int direction);
  // Clears the figures drawn since the last redraw.
  void Redraw();
  void Draw_Line_Clipped(Double x1, Double y1, Double x2, Double y2, Long colour, int width, int style);
  void Draw_Point_Circle(Double x, Double y, Long colour);
  void Draw_Text_At_Point(Double x, Double y, const QString& text, Long colour);
  void World_From_Pixel(int px, int py, Double& x, Double& y) const;
  std::function<void(Double x, Double y, int px, int py)> on_tap;
  const std::vector<Line>& Lines() const { return lines_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QPointF Pixel(Double x, Double y) const;
  Double x_min_ = -100, x_max_ = 100, y_min_ = -100, y_max_ = 100;
  std::vector<Line> lines_;
  std::vector<Mark> marks_;
};

}  // namespace brolvex
