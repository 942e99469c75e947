// The small plan of the set-observation dialog (PicMain). It has no view of
// its own: its window, scale and previous window are the program's plan view
// (PlanView), so whichever plan was set up last owns them. The site is drawn
// by the plan's full redraw on the dialog's own picture, the set's directions
// on top of it. A left drag pans (more than 5 pixels), a shorter one is a tap
// that goes to the dialog's pick routine. While the zoom box has its first
// corner, a rubber band on the picture's overlay follows the pointer. A drag
// with both buttons (or the right one by 30 pixels or more) is a gesture:
// its direction zooms to the whole view, to the dragged box, back to the
// previous window or one step out.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "core/Types.h"
#include "plan/PlanPicture.h"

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
  // window_Tuikai: the requested window (X north, Y east, corners in any
  // order) with its scale, on the shared plan view; then a redraw.
  void Set_Window(Double x1, Double y1, Double x2, Double y2);
  // The recorded range when it is in force, else the data extents.
  void Zoom_All();
  // One zoom step about the picture's centre: 1 in, else out.
  void Zoom_Step_Tuikai(int direction);
  // Moves the window by a pointer offset in pixels.
  void Pan_Plan_Tuikai(Double dx, Double dy);
  // Zoom_Previous_Tuikai: back to the previous window (twice: where it was).
  void Zoom_Previous();
  // Apply_Gesture_Tuikai: acts on the gesture from (DragX1, DragY1) to
  // (DragX2, DragY2) by its direction on the screen.
  void Apply_Gesture();
  // Where the zoom box's first corner was taken (pixels): the rubber band
  // starts following the pointer 3 pixels away from it.
  void Set_Down(int px, int py) { down_ = QPoint(px, py); }
  // Redraws the site; the directions drawn since the last redraw go.
  void Redraw();
  void Draw_Line_Clipped(Double x1, Double y1, Double x2, Double y2, Long colour, int width, int style);
  void Draw_Point_Circle(Double x, Double y, Long colour);
  void Draw_Text_At_Point(Double x, Double y, const QString& text, Long colour);
  void World_From_Pixel(int px, int py, Double& x, Double& y) const;
  std::function<void(Double x, Double y, int px, int py)> on_tap;
  // Draws the dialog's own figures (the set's directions) on every redraw.
  std::function<void()> on_redraw;
  const std::vector<Line>& Lines() const { return lines_; }
  Plan_Picture& Picture() { return picture_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void Take_Size();
  Plan_Picture picture_;
  std::vector<Line> lines_;
  std::vector<Mark> marks_;
  // PlanDragState: 0 nothing pressed, 1 the left button down (a release is
  // a tap), 2 panning, 3 a gesture drag with the right button held.
  int drag_state_ = 0;
  // GestureCount: 2 once a gesture has taken its first corner.
  int gesture_count_ = 0;
  QPoint down_;
  void Start_Gesture(QPoint at);
};

}  // namespace brolvex
