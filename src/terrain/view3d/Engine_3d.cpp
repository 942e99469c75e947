/*
 * Turns homogeneous points by 4x4 matrices and maps the projected plane to pixels. The window is
 * the shared Module3D: ViewWidth and ViewHeight must be set first, FitViewWindow then derives the
 * scale and bounds from an extent, and WorldToScreen reads them. Before the first fit the inverse
 * scales are 0, so the mapping sends every point to the same pixel.
 */
#include "terrain/view3d/Engine_3d.h"

#include <cmath>

namespace brolvex {

Double DegToRad(Double deg) { return deg * (std::atan(1.0) / 45); }

Vec4 MatrixMulVector(const Mat4& M, const Vec4& v) {
  const Double in[4] = {v.x, v.y, v.z, v.w};
  Double out[4];
  for (int r = 0; r < 4; ++r) {
    out[r] = 0;
    for (int c = 0; c < 4; ++c) out[r] += M.m[4 * r + c] * in[c];
  }
  return {out[0], out[1], out[2], out[3]};
}

Mat4 RotationMatrix(Double a, Double b) {
  const Double ra = DegToRad(a), rb = DegToRad(b);
  const Double ca = std::cos(ra), sa = std::sin(ra), cb = std::cos(rb), sb = std::sin(rb);
  Mat4 m;
  m.m = {cb, sa * sb, -ca * sb, 0,  //
         0,  ca,      sa,       0,  //
         sb, -sa * cb, ca * cb, 0,  //
         0,  0,       0,        1};
  return m;
}

Mat4 TranslationMatrix(Double tx, Double ty, Double tz) {
  Mat4 m;
  m.m = {1, 0, 0, tx, 0, 1, 0, ty, 0, 0, 1, tz, 0, 0, 0, 1};
  return m;
}

void FitViewWindow(Double minY, Double minX, Double maxY, Double maxX) {
  View_Window_3d& w = Module3D;
  const Double dx = std::abs(maxX - minX), dy = std::abs(maxY - minY);
  // An area of 200 pixels or less on an axis leaves no room on it: that
  // axis does not govern the scale.
  const Double rx = w.ViewWidth > 200 ? dx / (w.ViewWidth - 200) : 0;
  const Double ry = w.ViewHeight > 200 ? dy / (w.ViewHeight - 200) : 0;
  Double s = rx > ry ? rx : ry;
  if (!std::isfinite(s)) s = 0;
  // Adding 0.5 before rounding to a whole number lifts the scale to a tenth above: 1.23 gives
  // 12.8, then 13, then 1.3. An exact 1.1 gives 11.5 and goes on to 1.2.
  if (s >= 1) s = std::nearbyint(10 * s + 0.5) * 0.1;
  // An extent of a single point gives 0 here; the floor keeps 1 / s finite.
  if (s < 0.0001) s = 0.0001;
  w.WinCentreX = (minX + maxX) / 2;
  w.WinCentreY = (minY + maxY) / 2;
  w.WinScale = s;
  w.WinInvScaleX = w.WinInvScaleY = 1 / s;
  w.WinBottom = w.WinCentreY - w.ViewHeight / 2 * s;
  w.WinLeft = w.WinCentreX - w.ViewWidth / 2 * s;
  w.WinTop = w.WinCentreY + w.ViewHeight / 2 * s;
  w.WinRight = w.WinCentreX + w.ViewWidth / 2 * s;
}

void WorldToScreen(Double y, Double x, Double& sy, Double& sx) {
  const View_Window_3d& w = Module3D;
  sx = (x - w.WinLeft) * w.WinInvScaleX;
  sy = w.ViewHeight - (y - w.WinBottom) * w.WinInvScaleY;
}

}  // namespace brolvex
