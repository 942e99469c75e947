// The plan's view window as plain data: the requested window as last given,
// the window before it (a history of depth one), the scale in metres per
// pixel and the visible window that the whole picture covers. The program
// has one, PlanView; the plan computes it (plan/PlanView.h) and every
// subsystem reads it, the point pick among them (ViewXMin ... ViewScale of
// core/PointList.h name its members).
#pragma once

#include "core/Types.h"

namespace brolvex {

struct Plan_View {
  // The requested window: two opposite corners in any order.
  Double WinX1 = 0, WinY1 = 0, WinX2 = 0, WinY2 = 0;
  // The requested window before the last change.
  Double PrevWinX1 = 0, PrevWinY1 = 0, PrevWinX2 = 0, PrevWinY2 = 0;
  Double ViewCenterX = 0, ViewCenterY = 0;
  Double ViewScale = 1;                       // metres per pixel
  Double PixPerMeterX = 1, PixPerMeterY = 1;  // 1 / ViewScale
  // World length of ten pixels judged from the requested east-west extent.
  Double TenPixelLength = 0;
  // The visible window: the whole picture (bottom, top, left, right edge).
  Double ViewXMin = 0, ViewXMax = 0, ViewYMin = 0, ViewYMax = 0;
  // The picture's size in pixels, written by the screen layout.
  Double PlanPicWidth = 640, PlanPicHeight = 480;
  // Half extents of the requested window, as the last zoom computed them.
  Double ViewHalfX = 0, ViewHalfY = 0;
  // The pixels a run of pans keeps: the visible window's bottom and left
  // edge and its scale when the window was last set other than by a pan. A
  // pan moves the window a distance rounded to the millimetre, mostly a
  // fraction of a pixel off a whole number of them; the background's lines
  // are drawn on these pixels moved by the nearest whole number, so that a
  // pan only shifts their picture. A scale of 0: none (a window set by hand).
  Double PanBaseX = 0, PanBaseY = 0, PanPixPerMeterX = 0, PanPixPerMeterY = 0;
};

// The program's one plan view.
inline Plan_View PlanView;

}  // namespace brolvex
