/*
 * Places a station's sights on a plane, fits a window of that plane to a picture and turns pointer
 * events into pans, view gestures and picks. Every change of view goes through Set_Sketch_Window,
 * which fixes the scale and origin that the conversions between pixels and metres use. Press and
 * Move prepare the shared press point, armed flag and gesture state; Release ends the gesture or
 * picks a point. The picture's width and height must be set before a window is.
 */
#include "obsfiles/Kvt_Sketch.h"

#include <cmath>
#include <numbers>

#include "core/Geometry.h"
#include "core/Kvt_Records.h"
#include "core/Numbers.h"
#include "core/Settings.h"

namespace brolvex {

void Kvt_Sketch::Read_Sketch_Points(const std::optional<QStringList>& kek_lines) {
  points.clear();
  min_x = min_y = 999999;
  max_x = max_y = -999999;
  if (!kek_lines) return;
  for (const QString& line : *kek_lines) {
    const QStringList f = line.split(QLatin1Char(','));
    if (line.startsWith(QLatin1Char('D'))) {
      points.clear();
      points.push_back({Kvt_Field(f, 1), 0, 0});
    } else if (line.startsWith(QLatin1Char('F'))) {
      const Double h = Convert_Dms_To_Rad(Parse_Double(Kvt_Field(f, 5)));
      const Double v = Convert_Dms_To_Rad(Parse_Double(Kvt_Field(f, 6)));
      // The vertical angle counts from the zenith, so its sine turns the measured distance into
      // the horizontal one. A sight with no distance is put 10 m out, which keeps it apart from
      // the station at the origin.
      Double d = Parse_Double(Kvt_Field(f, 7)) * std::sin(v);
      if (d == 0) d = 10;
      points.push_back({Kvt_Field(f, 1), d * std::cos(h), d * std::sin(h)});
    }
    const Sketch_Point last = points.empty() ? Sketch_Point{} : points.back();
    min_x = std::min(min_x, last.x);
    max_x = std::max(max_x, last.x);
    min_y = std::min(min_y, last.y);
    max_y = std::max(max_y, last.y);
  }
}

void Kvt_Sketch::Set_Sketch_Window(Double x1, Double y1, Double x2, Double y2) {
  // The corners arrive by value, so Previous_Sketch_View can pass the fields of `previous`
  // although they are overwritten here.
  previous = window;
  window = {x1, y1, x2, y2};
  // Y runs along the width and X along the height, with 80 pixels of each kept free as a margin.
  // The larger ratio wins, so both spans fit.
  const Double sy = std::abs(y2 - y1) / std::max(width - 80, 1);
  const Double sx = std::abs(x2 - x1) / std::max(height - 80, 1);
  Double s = sy > sx ? sy : sx;
  if (s < 1 && s < 0.0001) s = 0.0001;
  if (s >= 1) {
    // Tenths, rounded up from the half; beyond the 16-bit range it stays as it is.
    const Double r = std::nearbyint(s * 10 + 0.5);
    if (r <= 32767) s = r * 0.1;
  }
  m_per_pix = s;
  pix_per_m = 1 / s;
  // The origin is the local position of the picture's lower left corner, chosen so that the
  // window's centre falls on the picture's centre.
  org_x = (x1 + x2) / 2 - height * 0.5 * s;
  org_y = (y1 + y2) / 2 - width * 0.5 * s;
}

void Kvt_Sketch::Sketch_To_Pixel(Double x, Double y, Double& px, Double& py) const {
  px = (y - org_y) * pix_per_m;
  py = height - (x - org_x) * pix_per_m;
}

void Kvt_Sketch::To_Local(Double px, Double py, Double& x, Double& y) const {
  y = Round_Half_Even(px / pix_per_m + org_y, 3);
  x = Round_Half_Even((height - py) / pix_per_m + org_x, 3);
}

int Kvt_Sketch::Pick_Sketch_Point(Double x, Double y) const {
  Double best = 9999;
  int index = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const Double d = Calc_Distance(points[i].x, points[i].y, x, y);
    // The strict comparison keeps the first of several points at the same distance. The limit
    // below is in pixels: at 0.5 m per pixel a point 4 m away is 8 pixels off and is picked, one 5
    // m away is not.
    if (d < best) {
      best = d;
      index = int(i) + 1;
    }
  }
  return index != 0 && best / m_per_pix < 10 ? index : 0;
}

void Kvt_Sketch::Pan_Sketch(Double dx, Double dy) {
  const Double d_y = Round_Decimals(dx / pix_per_m, 3);
  const Double d_x = Round_Decimals(dy / pix_per_m, 3);
  // X grows upwards but pixels count downwards, hence the opposite signs. Each pan step also
  // replaces the previous window.
  Set_Sketch_Window(window.x1 - d_x, window.y1 + d_y, window.x2 - d_x, window.y2 + d_y);
}

void Kvt_Sketch::Do_Sketch_Gesture() {
  const Double a = Calc_Direction_Angle(drag_x1, drag_y1, drag_x2, drag_y2);
  if (a < Pi / 2) Fit();
  else if (a < Pi) Set_Sketch_Window(drag_x1, drag_y1, drag_x2, drag_y2);
  else if (a < 3 * Pi / 2) Previous_Sketch_View();
  else Zoom_Out_Sketch();
}

void Kvt_Sketch::Zoom_Out_Sketch() {
  view_half_x = std::abs(window.x2 - window.x1) / 2;
  view_half_y = std::abs(window.y2 - window.y1) / 2;
  // A window with almost no extent gets a small one first, since multiplying 0 would never enlarge
  // it.
  if (view_half_x < 0.01) view_half_x = 0.02;
  if (view_half_y < 0.01) view_half_y = 0.02;
  view_half_x *= ZoomFactor;
  view_half_y *= ZoomFactor;
  Double cx = 0, cy = 0;
  To_Local(width / 2.0, height / 2.0, cx, cy);
  Set_Sketch_Window(cx - view_half_x, cy - view_half_y, cx + view_half_x, cy + view_half_y);
}

void Kvt_Sketch::Start_Gesture(Double x, Double y) {
  // A start already taken is kept, so the repeated calls from Move during one gesture do not shift
  // it.
  if (gesture_state == 0) {
    To_Local(x, y, drag_x1, drag_y1);
    press_x = x;
    press_y = y;
  }
  gesture_state = 2;
}

void Kvt_Sketch::Press(int button, int buttons, Double x, Double y) {
  if (pix_per_m == 0) return;
  drag_armed = button == SketchLeft;
  if (drag_armed) {
    press_x = x;
    press_y = y;
  }
  if ((buttons & SketchLeft) && (buttons & SketchRight)) {
    drag_armed = false;
    Start_Gesture(x, y);
  }
}

bool Kvt_Sketch::Move(int buttons, Double x, Double y) {
  if (pix_per_m == 0) return false;
  // The press point follows each pan step, so the next step measures only the movement since this
  // one.
  if (buttons == SketchLeft && drag_armed && (std::abs(x - press_x) > 5 || std::abs(y - press_y) > 5)) {
    Pan_Sketch(press_x - x, press_y - y);
    press_x = x;
    press_y = y;
    return true;
  }
  if ((buttons & SketchRight) && (std::abs(x - press_x) >= 30 || std::abs(y - press_y) >= 30)) {
    drag_armed = true;
    Start_Gesture(x, y);
  }
  return false;
}

int Kvt_Sketch::Release(Double x, Double y, bool& view_changed) {
  view_changed = false;
  if (pix_per_m == 0) return 0;
  Double lx = 0, ly = 0;
  // Converted before the gesture runs, because the gesture changes the scale and origin.
  To_Local(x, y, lx, ly);
  if (gesture_state == 2) {
    drag_x2 = lx;
    drag_y2 = ly;
    Do_Sketch_Gesture();
    drag_armed = false;
    gesture_state = 0;
    view_changed = true;
    return 0;
  }
  drag_armed = false;
  gesture_state = 0;
  return Pick_Sketch_Point(lx, ly);
}

}  // namespace brolvex
