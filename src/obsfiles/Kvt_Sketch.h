// The observation file editor's sketch of one station: the station at the
// origin and its sights placed by their horizontal angle (clockwise from the
// top of the picture) and horizontal distance, read from the station's field
// book data; the view window and its scale on a picture of W x H pixels; the
// pick of a point near a release; the pan, the view gestures and the pointer
// rules that lead to them. Local coordinates are metres, X towards the top
// of the picture, Y to the right.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/Types.h"

namespace brolvex {

struct Sketch_Point {
  QString name;
  Double x = 0, y = 0;
};

struct Sketch_Window {
  Double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Mouse buttons of the pointer routines.
inline constexpr int SketchLeft = 1;
inline constexpr int SketchRight = 2;

class Kvt_Sketch {
 public:
  // ---- Points: point 1 (element 0) is the station.
  std::vector<Sketch_Point> points;
  Double min_x = 999999, max_x = -999999, min_y = 999999, max_y = -999999;

  // ---- View: the picture's size in pixels, the scale and the windows.
  int width = 0, height = 0;
  Double pix_per_m = 0, m_per_pix = 0, org_x = 0, org_y = 0;
  Sketch_Window window, previous;

  // ---- Pointer state.
  Double press_x = 0, press_y = 0;
  bool drag_armed = false;
  int gesture_state = 0;   // 2 while a view gesture has its start point
  Double drag_x1 = 0, drag_y1 = 0, drag_x2 = 0, drag_y2 = 0;
  Double view_half_x = 0, view_half_y = 0;

  // The points and the extent from the field book data lines (none: the file
  // is missing and the sketch is empty).
  void Read_Sketch_Points(const std::optional<QStringList>& kek_lines);
  // Makes the rectangle the current window; the current one becomes the previous.
  void Set_Sketch_Window(Double x1, Double y1, Double x2, Double y2);
  // The whole extent.
  void Fit() { Set_Sketch_Window(min_x, min_y, max_x, max_y); }
  // Pixel (x from the left, y from the top) of a local point, and back
  // (rounded to 3 decimals, halves to even).
  void Sketch_To_Pixel(Double x, Double y, Double& px, Double& py) const;
  void To_Local(Double px, Double py, Double& x, Double& y) const;
  // The first point within 10 pixels of the local position (1 the station); 0 none.
  int Pick_Sketch_Point(Double x, Double y) const;
  // Moves the view with a pointer movement of (dx, dy) pixels.
  void Pan_Sketch(Double dx, Double dy);
  // The view gesture from (drag_x1, drag_y1) to (drag_x2, drag_y2): towards
  // the upper right the whole sketch, lower right the dragged rectangle,
  // lower left the previous view, upper left zoomed out by ZoomFactor.
  void Do_Sketch_Gesture();
  // The window about the picture's centre, its halves grown by ZoomFactor.
  void Zoom_Out_Sketch();
  // The previous window again (the current one becomes the previous).
  void Previous_Sketch_View() { Set_Sketch_Window(previous.x1, previous.y1, previous.x2, previous.y2); }

  // ---- Pointer events in pixels of the picture; all ignored before the
  // first window is set. `buttons` holds the buttons down (SketchLeft,
  // SketchRight); `button` the one that changed.
  // Press: a left press arms the pan; both buttons down start a gesture.
  void Press(int button, int buttons, Double x, Double y);
  // Move: true when the view changed (a pan step).
  bool Move(int buttons, Double x, Double y);
  // Release: ends a gesture (view changed, result 0, `view_changed` true) or
  // picks: the index of the point near the release, 0 when none.
  int Release(Double x, Double y, bool& view_changed);

 private:
  // A view gesture starts at (x, y) unless one has its start already.
  void Start_Gesture(Double x, Double y);
};

}  // namespace brolvex
