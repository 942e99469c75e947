/*
 * Fits a requested window of site coordinates into the plan picture and converts between the two.
 * The view commands work out new window corners, pass them to Set_View_Window and then call
 * Draw_Plan, because setting the window draws nothing. PlanView holds both the requested window,
 * from which zooming and panning go on, and the larger visible window that the picture's shape
 * gives. Each change of window may also replace the previous window and fit a waiting background
 * image.
 */
#include "plan/PlanView.h"

#include <algorithm>
#include <cmath>

#include "core/Geometry.h"
#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/State.h"
#include "core/Plan_Tools.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanScreen.h"

namespace brolvex {
namespace {

Double Round3_Even(Double x) { return std::nearbyint(x * 1000) / 1000; }

// The scale divisor of an axis: the picture less both margins, at least 1.
Double Usable_Pixels(Double size) { return std::max<Double>(size - 2 * ViewMargin, 1); }

}  // namespace

// From 1 up the tenths are rounded upwards, so the requested window still fits: 1.23 gives 12.8,
// then 13 and 1.3. A half goes to the even number, so 1.2 stays 1.2 while 1.3 becomes 1.4.
Double Round_View_Scale(Double s, Byte guide) {
  if (s >= 1) {
    const Double n = std::nearbyint(s * 10 + 0.5);
    if (n <= 32767) s = n * 0.1;
  } else if (s < MinViewScale && guide != 1) {
    s = MinViewScale;
  }
  return s;
}

void Compute_View_Window(Plan_View& v, Byte guide, bool keep_previous, Double x1, Double y1,
                         Double x2, Double y2) {
  // Must come before the new corners are stored, or the window shown until now is lost.
  if (keep_previous) {
    v.PrevWinX1 = v.WinX1;
    v.PrevWinY1 = v.WinY1;
    v.PrevWinX2 = v.WinX2;
    v.PrevWinY2 = v.WinY2;
  }
  v.WinX1 = x1;
  v.WinY1 = y1;
  v.WinX2 = x2;
  v.WinY2 = y2;
  const Double sy = std::fabs(y2 - y1) / Usable_Pixels(v.PlanPicWidth);
  const Double sx = std::fabs(x2 - x1) / Usable_Pixels(v.PlanPicHeight);
  // The coarser axis decides, so the whole window fits. For 60 m by 60 m on a picture 630 wide and
  // 430 high, 60 / 600 = 0.1 and 60 / 400 = 0.15, so the scale is 0.15.
  const Double s = Round_View_Scale(sy > sx ? sy : sx, guide);
  v.ViewCenterX = (x1 + x2) / 2;
  v.ViewCenterY = (y1 + y2) / 2;
  v.ViewScale = s;
  v.TenPixelLength = v.PlanPicWidth > 0 ? std::fabs(y2 - y1) / v.PlanPicWidth * 10 : 0;
  v.PixPerMeterX = v.PixPerMeterY = 1 / s;
  // The visible window is laid out from the centre over the full picture, margins included, so its
  // minimum and maximum are in order even when the requested corners come swapped.
  v.ViewXMin = v.ViewCenterX - v.PlanPicHeight / 2 * s;
  v.ViewXMax = v.ViewCenterX + v.PlanPicHeight / 2 * s;
  v.ViewYMin = v.ViewCenterY - v.PlanPicWidth / 2 * s;
  v.ViewYMax = v.ViewCenterY + v.PlanPicWidth / 2 * s;
  // A new window starts a new pan base; Pan_View puts the old one back when only the place has
  // changed.
  v.PanBaseX = v.ViewXMin;
  v.PanBaseY = v.ViewYMin;
  v.PanPixPerMeterX = v.PixPerMeterX;
  v.PanPixPerMeterY = v.PixPerMeterY;
}

// Gives the row first, while Pixel_To_World takes the column first; mixing them up still compiles.
void World_To_Pixel(const Plan_View& v, Double x, Double y, Double& row, Double& column) {
  row = v.PlanPicHeight - (x - v.ViewXMin) * v.PixPerMeterX;
  column = (y - v.ViewYMin) * v.PixPerMeterY;
}

void Pixel_To_World(const Plan_View& v, Double column, Double row, Double& x, Double& y) {
  y = Round3_Even(column / v.PixPerMeterY + v.ViewYMin);
  x = Round3_Even((v.PlanPicHeight - row) / v.PixPerMeterX + v.ViewXMin);
}

// A position on the border, or one that is not a number, counts as outside.
bool Is_Inside_View(const Plan_View& v, Double x, Double y) {
  return v.ViewXMin < x && x < v.ViewXMax && v.ViewYMin < y && y < v.ViewYMax;
}

// ---- The program's view ----------------------------------------------------------

void Set_View_Window(Byte guide, Double x1, Double y1, Double x2, Double y2) {
  bool keep_previous = guide != 1;
  // When the guidance picture was showing, the current window belongs to it and must not become
  // the previous view.
  if (guide != 1 && Plan_Screen_Hide_Guidance()) keep_previous = false;
  Plan_View& v = PlanView;
  Compute_View_Window(v, guide, keep_previous, x1, y1, x2, y2);
  // A waiting image takes the window just computed, so this must follow Compute_View_Window. State
  // 1 then keeps it at that place through later zooms and pans.
  if (BackImageState < 0) {
    BackImageTopX = v.ViewXMax;
    BackImageLeftY = v.ViewYMin;
    BackImageBottomX = v.ViewXMin;
    BackImageRightY = v.ViewYMax;
    BackImageUnitX = std::fabs(v.ViewXMin - v.ViewXMax) / v.PlanPicHeight;
    BackImageUnitY = std::fabs(v.ViewYMax - v.ViewYMin) / v.PlanPicWidth;
    Resize_Back_Image_Buffer(int(v.PlanPicWidth) + 4, int(v.PlanPicHeight) + 4);
    BackImageState = 1;
  }
}

void Calc_Data_Extents(Integer with_dxf) {
  Extent_Box box;
  const Long n = std::min<Long>(PointCount, PointSlots - 1);
  for (Long i = 1; i <= n; ++i)
    if (PointKind[i] != KindDeleted) box.Take(PointX[i], PointY[i]);
  if (BackImageState == 1) {
    box.Take(BackImageTopX, BackImageLeftY);
    box.Take(BackImageBottomX, BackImageRightY);
  }
  const Dxf_Background_Data dxf = Plan_Dxf_Background();
  if (with_dxf == 1 && dxf.has_any) {
    box.Take(dxf.min_x, dxf.min_y);
    box.Take(dxf.max_x, dxf.max_y);
  }
  // The start value is still there, so nothing was taken. If a DXF background exists but was not
  // asked for, the old extents stay; without one a default range is set, so that the fit command
  // has a window.
  if (box.min_x == 99999999) {
    if (dxf.has_any) return;
    DataMinX = DataMinY = -999999;
    DataMaxX = DataMaxY = 999999;
    return;
  }
  DataMinX = box.min_x;
  DataMinY = box.min_y;
  DataMaxX = box.max_x;
  DataMaxY = box.max_y;
}

void Zoom_View(Integer direction, Integer centre_mode, Double centre_y, Double centre_x) {
  if (!Plan_Screen_Plan_Visible()) return;
  Plan_View& v = PlanView;
  // Zooming goes from the requested window, not the visible one, so the margins do not add up from
  // step to step.
  v.ViewHalfX = std::fabs(v.WinX2 - v.WinX1) / 2;
  v.ViewHalfY = std::fabs(v.WinY2 - v.WinY1) / 2;
  const Double factor = ZoomFactor;
  if (direction == 1) {
    // At the finest scale the window keeps its size, but its centre can still move.
    if (v.ViewScale > MinViewScale && factor != 0) {
      v.ViewHalfX /= factor;
      v.ViewHalfY /= factor;
    }
  } else {
    // A window of no size would stay at zero however often it is multiplied, so it gets a small
    // start.
    if (v.ViewHalfX < 0.01) v.ViewHalfX = 0.02;
    if (v.ViewHalfY < 0.01) v.ViewHalfY = 0.02;
    v.ViewHalfX *= factor;
    v.ViewHalfY *= factor;
  }
  Double cx = centre_x, cy = centre_y;
  if (centre_mode == 1) {
    // The centre is read while the old view still stands, since Set_View_Window changes the
    // transform.
    Pixel_To_World(v, v.PlanPicWidth / 2, v.PlanPicHeight / 2, cx, cy);
  } else if (centre_mode == 2) {
    Pixel_To_World(v, PlanMouseX, PlanMouseY, cx, cy);
  }
  Set_View_Window(0, cx - v.ViewHalfX, cy - v.ViewHalfY, cx + v.ViewHalfX, cy + v.ViewHalfY);
  Draw_Plan(-1);
}

void Pan_View(Double column_offset, Double row_offset) {
  Plan_View& v = PlanView;
  const Plan_View before = v;
  const Double dy = Round3_Even(column_offset / v.PixPerMeterX);
  const Double dx = Round3_Even(row_offset / v.PixPerMeterY);
  // Rows run down while X runs north, hence the minus. At 10 pixels per metre, offsets of 25
  // columns and 10 rows move the window 2.5 m east and 1 m south.
  Set_View_Window(0, v.WinX1 - dx, v.WinY1 + dy, v.WinX2 - dx, v.WinY2 + dy);
  // The scale stays but for its last bits (the window's size is worked out
  // again from moved corners): the pixels of the pans before are kept.
  auto same_scale = [](Double a, Double b) { return std::fabs(a - b) <= 1e-9 * std::fabs(b); };
  if (before.PanPixPerMeterX > 0 && before.PanPixPerMeterY > 0 &&
      same_scale(before.PanPixPerMeterX, v.PixPerMeterX) && same_scale(before.PanPixPerMeterY, v.PixPerMeterY)) {
    v.PanBaseX = before.PanBaseX;
    v.PanBaseY = before.PanBaseY;
    v.PanPixPerMeterX = before.PanPixPerMeterX;
    v.PanPixPerMeterY = before.PanPixPerMeterY;
  }
  Draw_Plan(-1);
}

void Center_View_On_Point() {
  const Plan_View& v = PlanView;
  const Double hx = std::fabs(v.ViewXMax - v.ViewXMin) / 2;
  const Double hy = std::fabs(v.ViewYMax - v.ViewYMin) / 2;
  // The north corner comes first here; Compute_View_Window takes the sides without sign and the
  // centre as a mean, so the order does not matter.
  Set_View_Window(0, CurPointX + hx, CurPointY - hy, CurPointX - hx, CurPointY + hy);
  Draw_Plan(-1);
}

// The window left becomes the previous one, so a second call goes back to it, except when the
// first call took down the guidance picture.
void Show_Previous_View() {
  const Plan_View v = PlanView;
  Set_View_Window(0, v.PrevWinX1, v.PrevWinY1, v.PrevWinX2, v.PrevWinY2);
  Draw_Plan(-1);
}

void Restore_Previous_View() { Show_Previous_View(); }

// Fits the same requested window to the picture's present size.
void Refresh_View() {
  const Plan_View v = PlanView;
  Set_View_Window(0, v.WinX1, v.WinY1, v.WinX2, v.WinY2);
  Draw_Plan(-1);
}

void Fit_Plan_View() {
  if (RecordedViewOn == 1) {
    Set_View_Window(0, RecordedViewMinX, RecordedViewMinY, RecordedViewMaxX, RecordedViewMaxY);
  } else {
    // Uses the extents as last computed; it does not call Calc_Data_Extents.
    Set_View_Window(0, DataMinX, DataMinY, DataMaxX, DataMaxY);
  }
  Draw_Plan(-1);
}

// The direction of the drag picks the command: up right fits the plan, down right zooms to the
// dragged box, down left goes back to the previous view, and up left zooms out about the picture's
// centre.
void Plan_Drag_Gesture() {
  const Double a = Calc_Direction_Angle(DragX1, DragY1, DragX2, DragY2);
  if (a < HalfPi) {
    Fit_Plan_View();
  } else if (a < Pi) {
    Set_View_Window(0, DragX1, DragY1, DragX2, DragY2);
    Draw_Plan(-1);
  } else if (a < ThreeHalfPi) {
    Show_Previous_View();
  } else {
    Zoom_View(2, 1, 0, 0);
  }
}

// Tools between ToolConnectSecond and ToolLineRecolor count as off too.
bool Is_Cad_Tool_Off() {
  return !((PlanTool >= ToolLineStart && PlanTool <= ToolConnectSecond) || (PlanTool >= ToolLineRecolor && PlanTool <= ToolTextMovePick));
}

}  // namespace brolvex
