/*
 * Shows the site plan in the set-observation dialog and turns mouse input into pans, zooms and
 * taps. Changes of view end in Set_Window, which adopts the widget size, recomputes the global
 * PlanView and redraws. Redraw paints the site and then calls on_redraw, so the owner can add
 * lines and marks on top. Press, move and release share drag_state_, down_ and gesture_count_,
 * along with the global ZoomBoxState and drag corners: a plain left release becomes a tap, a left
 * drag pans, and a two-button drag ends in Apply_Gesture.
 */
#include "setobs/frmTuikai_Plan_gui.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "core/ManagementFile.h"
#include "core/Geometry.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "plan/PlanDraw.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanRedraw_Layers.h"
#include "plan/PlanState.h"
#include "plan/PlanView.h"

namespace brolvex {

Tuikai_Plan::Tuikai_Plan(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PicMain"));
  // The rubber band and the pointer position follow the pointer with no button held.
  setMouseTracking(true);
  QObject::connect(&picture_, &Plan_Picture::Changed, this, [this] { update(); });
}

void Tuikai_Plan::Take_Size() {
  // The floor of 31 pixels keeps the picture and the scale computed from it usable while the
  // widget has no real size yet.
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
  // A recorded view, when switched on, takes the place of the full extent of the data.
  if (RecordedViewOn == 1)
    return Set_Window(RecordedViewMinX, RecordedViewMinY, RecordedViewMaxX, RecordedViewMaxY);
  Set_Window(DataMinX, DataMinY, DataMaxX, DataMaxY);
}

void Tuikai_Plan::Zoom_Step_Tuikai(int direction) {
  Plan_View& v = PlanView;
  Double hx = std::fabs(v.WinX2 - v.WinX1) / 2, hy = std::fabs(v.WinY2 - v.WinY1) / 2;
  const Double f = ZoomFactor > 0 ? ZoomFactor : 2;
  if (direction == 1 && v.ViewScale > MinViewScale) {
    hx /= f, hy /= f;
  } else {
    // A nearly collapsed window is widened before scaling, otherwise multiplying would hardly open
    // it: a half-width of 0.004 becomes 0.02 and, with factor 2, 0.04.
    if (hx < 0.01) hx = 0.02;
    if (hy < 0.01) hy = 0.02;
    hx *= f, hy *= f;
  }
  v.ViewHalfX = hx, v.ViewHalfY = hy;
  Double x = 0, y = 0;
  // The new window is centred on the world point at the middle of the widget, so the zoom does not
  // shift the plan.
  World_From_Pixel(width() / 2, height() / 2, x, y);
  Set_Window(x - hx, y - hy, x + hx, y + hy);
}

void Tuikai_Plan::Pan_Plan_Tuikai(Double dx, Double dy) {
  const Plan_View& v = PlanView;
  // World X runs up the screen and Y to the right, so the horizontal pixels give the Y shift and
  // the vertical ones the X shift. At 10 pixels per metre, 20 pixels move the window by 2 metres.
  const Double sy = Round_Decimals(dx / v.PixPerMeterX, 3), sx = Round_Decimals(dy / v.PixPerMeterY, 3);
  Set_Window(v.WinX1 - sx, v.WinY1 + sy, v.WinX2 - sx, v.WinY2 + sy);
}

void Tuikai_Plan::Redraw() {
  // Emptied first, because the drawing methods called from on_redraw record their items again;
  // otherwise the lists would grow with each redraw.
  lines_.clear();
  marks_.clear();
  Take_Size();
  picture_.Set_Visible(isVisible());
  // The site without the map image, triangulation, photo markers, CAD arcs
  // and paper frame; the set's directions on top.
  Plan_Layers layers;
  layers.map_image = layers.tin = layers.markers = layers.cad_arcs = layers.paper_frame = false;
  Draw_Plan(picture_, 0, layers);
  // Must come after Draw_Plan, or the site would be painted over what the owner adds.
  if (on_redraw) on_redraw();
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

void Tuikai_Plan::Zoom_Previous() {
  const Plan_View& v = PlanView;
  const Double x1 = v.PrevWinX1, y1 = v.PrevWinY1, x2 = v.PrevWinX2, y2 = v.PrevWinY2;
  Set_Window(x1, y1, x2, y2);
}

// Chooses the action from the quadrant of the drag, as an azimuth from X (up) towards Y (right):
// up-right shows everything, down-right zooms to the dragged box, down-left returns to the
// previous window, and up-left zooms out.
void Tuikai_Plan::Apply_Gesture() {
  const Double a = Calc_Direction_Angle(DragX1, DragY1, DragX2, DragY2);
  if (a < Pi / 2) Zoom_All();
  else if (a < Pi) Set_Window(DragX1, DragY1, DragX2, DragY2);
  else if (a < 3 * Pi / 2) Zoom_Previous();
  else Zoom_Step_Tuikai(2);
}

// The first call records the start corner; repeated calls during the same gesture leave it alone
// and keep the count at 2, the value mouseReleaseEvent tests.
void Tuikai_Plan::Start_Gesture(QPoint at) {
  if (++gesture_count_ == 1) {
    World_From_Pixel(at.x(), at.y(), DragX1, DragY1);
    down_ = at;
    gesture_count_ = 2;
  } else if (gesture_count_ == 3) {
    gesture_count_ = 2;
  }
}

void Tuikai_Plan::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  drag_state_ = 0;
  // While a zoom box is being set drag_state_ stays 0, so the plan does not pan and the release
  // still arrives as a tap.
  if (e->button() == Qt::LeftButton && ZoomBoxState == 0) {
    drag_state_ = 1;
    down_ = at;
  }
  // Both buttons held: a two-button gesture begins.
  if ((e->buttons() & Qt::LeftButton) && (e->buttons() & Qt::RightButton)) {
    drag_state_ = 0;
    Start_Gesture(at);
  }
}

void Tuikai_Plan::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  PlanMouseX = at.x(), PlanMouseY = at.y();
  const int dx = std::abs(at.x() - down_.x()), dy = std::abs(at.y() - down_.y());
  if (ZoomBoxState == 11) {
    // The rubber band over the finished drawing; the plan is not redrawn.
    if (dx < 3 || dy < 3) return;
    World_From_Pixel(at.x(), at.y(), DragX2, DragY2);
    const Double x1 = DragX1, y1 = DragY1, x2 = DragX2, y2 = DragY2;
    picture_.Paint_Overlay(Overlay_Slot::ZoomBox,
                           [&](Plan_Canvas& c) { Draw_World_Box(c, x1, y1, x2, y2, ColorRed, 1); });
    XorShown = 1;
    return;
  }
  const Qt::MouseButtons held = e->buttons();
  if (held == Qt::LeftButton && ZoomBoxState == 0 && drag_state_ > 0 && (dx > 5 || dy > 5)) {
    drag_state_ = 2;
    Pan_Plan_Tuikai(down_.x() - at.x(), down_.y() - at.y());
    // Moves the reference along, so the next step pans only by the new movement and not again by
    // the whole drag.
    down_ = at;
    return;
  }
  if ((held & Qt::RightButton) && (dx >= 30 || dy >= 30)) {
    drag_state_ = 3;
    Start_Gesture(at);
  }
}

void Tuikai_Plan::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (e->button() != Qt::RightButton) {
    // A pan has set drag_state_ to 2, so its release is not taken for a tap.
    if (drag_state_ <= 1 && e->button() == Qt::LeftButton) {
      Double x = 0, y = 0;
      World_From_Pixel(at.x(), at.y(), x, y);
      drag_state_ = 0;
      gesture_count_ = 0;
      if (on_tap) on_tap(x, y, at.x(), at.y());
    } else if (gesture_count_ == 2) {
      World_From_Pixel(at.x(), at.y(), DragX2, DragY2);
      gesture_count_ = 0;
      Apply_Gesture();
    }
  }
  drag_state_ = 0;
  gesture_count_ = 0;
  // Cleared after each release, so on_tap has to finish with the picked index before it returns.
  PickedPointIndex = 0;
}

}  // namespace brolvex
