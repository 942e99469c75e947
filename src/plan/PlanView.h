// The plan's view window and the transform between site coordinates (X
// north, Y east, metres) and picture pixels (row down from the top, column
// right from the left), with north up.
//
// The view is plain data (Plan_View, core/Plan_View.h). Set_View_Window
// computes it from a requested window and the picture size; World_To_Pixel
// and Pixel_To_World convert with it. The program's one plan view is
// PlanView; the view commands below work on it and redraw the plan of the
// observation screen.
#pragma once

#include <algorithm>

#include "core/Plan_View.h"
#include "core/Types.h"

namespace brolvex {

// The finest scale a requested window is given (metres per pixel).
inline constexpr Double MinViewScale = 0.0001;
// Pixels kept free between the requested window and the picture's edge.
inline constexpr Double ViewMargin = 15;

// Makes (x1, y1)-(x2, y2) the requested window of `v` and recomputes scale,
// transform and visible window. With `keep_previous` the window shown until
// now becomes the previous one. The guide flag 1 (the stake-out guidance
// picture) lets the scale go below MinViewScale. A picture of 30 pixels or
// less along an axis is taken as 31 pixels for the scale, so that the
// divisor stays positive.
void Compute_View_Window(Plan_View& v, Byte guide, bool keep_previous, Double x1, Double y1,
                         Double x2, Double y2);
// The scale rounding of a computed scale: from 1 m per pixel up to steps of
// 0.1 (half to even on the tenths plus a half), unrounded at 3276.7 and
// above; below 1 the floor MinViewScale unless `guide` is 1.
Double Round_View_Scale(Double s, Byte guide);

// World to pixel, unrounded.
void World_To_Pixel(const Plan_View& v, Double x, Double y, Double& row, Double& column);
// Pixel to world, each rounded to 3 decimals, half to even.
void Pixel_To_World(const Plan_View& v, Double column, Double row, Double& x, Double& y);
// Strictly inside the visible window.
bool Is_Inside_View(const Plan_View& v, Double x, Double y);

// ---- The program's plan view and its commands ------------------------------------

// Shared view state besides the window (module level, as other Parts read it).
inline Double PlanMouseX = 0, PlanMouseY = 0;          // last pointer pixel over the plan
inline Double DragX1 = 0, DragY1 = 0, DragX2 = 0, DragY2 = 0;   // right drag / zoom box, world

// The background image buffer's placement (the buffer itself is
// BackImageBuffer of PlanRedraw.h): 1 placed, 0 none, -1 a blank buffer,
// -2 an image without map information; the negative states are fitted to
// the visible window at the next Set_View_Window.
inline Integer BackImageState = 0;
inline Double BackImageTopX = 0, BackImageLeftY = 0, BackImageBottomX = 0, BackImageRightY = 0;
inline Double BackImageUnitX = 0, BackImageUnitY = 0;
inline Byte BackImagePlacing = 0;

// Set_View_Window on PlanView. Unless `guide` is 1, a shown stake-out
// guidance picture gives way to the plan (and the previous window is then
// kept), else the current window becomes the previous one. Draws nothing.
void Set_View_Window(Byte guide, Double x1, Double y1, Double x2, Double y2);

// The box of positions taken one at a time, from an empty box whose sides
// start at `empty_min` and `empty_max` (the data extents start from
// 99999999 and -100000000, so a position beyond those leaves the side); a
// coordinate that is not a number leaves its sides as they were.
struct Extent_Box {
  Double min_x, min_y, max_x, max_y;
  explicit Extent_Box(Double empty_min = 99999999, Double empty_max = -100000000)
      : min_x(empty_min), min_y(empty_min), max_x(empty_max), max_y(empty_max) {}
  void Take(Double x, Double y) {
    min_x = std::min(min_x, x);
    max_x = std::max(max_x, x);
    min_y = std::min(min_y, y);
    max_y = std::max(max_y, y);
  }
};

// The data extents DataMinX ... DataMaxY of the live points, the placed
// background image and, with `with_dxf` 1, the DXF background.
void Calc_Data_Extents(Integer with_dxf);

// The view commands. Each ends with Draw_Plan of PicMain with the overlay.
// Zoom_View: direction 1 in, else out; centre mode 1 the picture's centre,
// 2 the last pointer position, else the given centre (east first). Nothing
// happens while the plan is hidden.
void Zoom_View(Integer direction, Integer centre_mode, Double centre_y, Double centre_x);
void Pan_View(Double column_offset, Double row_offset);
void Center_View_On_Point();
void Show_Previous_View();
void Restore_Previous_View();
void Refresh_View();
// The fit command behind the screen's Redraw_Plan (Screen_Plan): the recorded range
// when it is in force, else the data extents.
void Fit_Plan_View();
// Interprets the right drag DragX1, DragY1 -> DragX2, DragY2.
void Plan_Drag_Gesture();
// True unless PlanTool is one of the palette tools 16 to 26 or 36 to 40.
bool Is_Cad_Tool_Off();

}  // namespace brolvex
