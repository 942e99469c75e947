/*
 * Works out where a picture belongs from two taps on it and the true coordinates of the tapped
 * points. Taps and present edges are turned into pixels of the current view, a scale per pixel is
 * derived, and the edges are measured off from the true points. Nothing is stored here; the caller
 * receives the edges.
 */
#include "plan/MapGeoref.h"

#include <cmath>

#include "core/Geometry.h"
#include "plan/MapImages.h"
#include "plan/PlanState.h"

namespace brolvex {

Double Map_Tilt_Degrees(Double x1, Double y1, Double x2, Double y2) {
  const Double a = Calc_Direction_Angle(x1, y1, x2, y2);
  const Double b = Calc_Direction_Angle(MapPick1X, MapPick1Y, MapPick2X, MapPick2Y);
  // Two directions can differ by almost a full turn: 350 less 10 degrees is 340, brought back to
  // -20.
  Double t = (a - b) / 3.14159265358979 * 180;
  while (t > 180) t -= 360;
  while (t < -180) t += 360;
  return t;
}

QString Map_Tilt_Text(Double tilt) { return QString::number(static_cast<long long>(std::trunc(tilt))); }

bool Compute_Map_Placement(Double x1, Double y1, Double x2, Double y2, Double& top_x, Double& left_y,
                           Double& bottom_x, Double& right_y) {
  Double row1, col1, row2, col2;
  World_To_View_Pixel(MapPick1X, MapPick1Y, row1, col1);
  World_To_View_Pixel(MapPick2X, MapPick2Y, row2, col2);
  const Double dx = x2 - x1, dy = y2 - y1, drow = row2 - row1, dcol = col2 - col1;
  Double n, e;
  if (dx != 0 && drow != 0 && dy != 0 && dcol != 0) {
    n = std::fabs(dx) / std::fabs(drow);
    e = std::fabs(dy) / std::fabs(dcol);
  } else if ((dx != 0 && drow != 0) || (dy != 0 && dcol != 0)) {
    // Points on one row or column give no scale for the other axis, so one scale serves both: 100
    // units over 200 pixels is 0.5.
    n = e = std::sqrt(dx * dx + dy * dy) / std::sqrt(dcol * dcol + drow * drow);
  } else {
    return false;
  }
  Double row_t, col_l, row_b, col_r;
  World_To_View_Pixel(TwoPointFit[1][1], TwoPointFit[1][0], row_t, col_l);
  World_To_View_Pixel(TwoPointFit[1][3], TwoPointFit[1][2], row_b, col_r);
  // Rows count downwards and X upwards: a tap 100 pixels below the top edge at 0.5 per pixel puts
  // that edge 50 above the true point.
  top_x = x1 + (row1 - row_t) * n;
  left_y = y1 + (col_l - col1) * e;
  bottom_x = x2 + (row2 - row_b) * n;
  right_y = y2 + (col_r - col2) * e;
  return true;
}

}  // namespace brolvex
