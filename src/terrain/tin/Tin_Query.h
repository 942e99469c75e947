// The terrain model on the plan: its triangle edges drawn in green, and the
// height of the model under a plan position (the plane of the containing
// triangle, from the site points' current positions and heights).
#pragma once

#include "core/Types.h"

namespace brolvex {

struct Plan_Position {
  Double x = 0;  // north
  Double y = 0;  // east
};
struct Plan_Point_3d {
  Double x = 0, y = 0, h = 0;
};

// Draws every live triangle's edges A-B, A-C, C-B on the observation
// screen's plan in green, pen width 1, solid.
void Draw_Tin();
// The height at (X, Y): -9999 when no live triangle holds the position or a
// corner of that triangle has no height.
Double Get_Tin_Height(Double X, Double Y);
// The first live triangle, in list order, that holds the position (edges and
// corners count as inside); 0 when none does.
Long Find_Tin_Triangle(Double X, Double Y);
// -1 when P lies inside the triangle or on its boundary, 0 when outside or
// when the corners are collinear.
Integer Is_In_Triangle(const Plan_Position& A, const Plan_Position& B, const Plan_Position& C,
                       const Plan_Position& P);
// Not negative when r and s lie on the same side of the line p-q or on it.
Double Calc_Side_Product(const Plan_Position& p, const Plan_Position& q, const Plan_Position& r,
                         const Plan_Position& s);
// The height of the plane through A, B, C at (X, Y); the corners must not be collinear.
Double Calc_Plane_Height(const Plan_Point_3d& A, const Plan_Point_3d& B, const Plan_Point_3d& C, Double X,
                         Double Y);

}  // namespace brolvex
