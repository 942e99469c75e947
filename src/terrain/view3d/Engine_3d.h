// The arithmetic of the 3-D wireframe view: 4x4 matrices on homogeneous
// points (rows of four, points as columns, w carried along), rotations built
// from two angles in degrees, and the window that maps the projected plane to
// the picture's pixels (one scale for both axes, rounded up to tenths from
// 1 unit per pixel on, at least 0.0001).
#pragma once

#include <array>

#include "core/Types.h"

namespace brolvex {

struct Vec4 {
  Double x = 0, y = 0, z = 0, w = 0;
};
// Element (row r, column c) is m[4 * r + c].
struct Mat4 {
  std::array<Double, 16> m{};
};

Double DegToRad(Double deg);
Vec4 MatrixMulVector(const Mat4& M, const Vec4& v);
// The rotation by a degrees about x followed by b degrees about y.
Mat4 RotationMatrix(Double a, Double b);
Mat4 TranslationMatrix(Double tx, Double ty, Double tz);

// The view window, kept for the whole run.
struct View_Window_3d {
  Double ViewWidth = 0, ViewHeight = 0;  // the drawing area in pixels
  Double WinScale = 0;                   // plane units per pixel
  Double WinInvScaleX = 0, WinInvScaleY = 0;
  Double WinCentreX = 0, WinCentreY = 0;
  Double WinLeft = 0, WinRight = 0, WinBottom = 0, WinTop = 0;
};
inline View_Window_3d Module3D;

// Fits the window to the extent (y bounds first) inside the drawing area
// less 100 pixels on each side of the governing axis.
void FitViewWindow(Double minY, Double minX, Double maxY, Double maxX);
// The pixel position (sy down from the top, sx right) of the plane point.
void WorldToScreen(Double y, Double x, Double& sy, Double& sx);

}  // namespace brolvex
