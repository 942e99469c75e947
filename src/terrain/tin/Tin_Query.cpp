/*
 * Draws the triangles of the shared TinTriangle list and finds the model's height at a plan
 * position. A height query looks for the containing triangle, then evaluates the plane through its
 * corners. Positions and heights are read from the site's point lists at each call, so a moved
 * point changes the answer without a new triangulation.
 */
#include "terrain/tin/Tin_Query.h"

#include <algorithm>

#include "core/Main_Screen.h"
#include "core/State.h"
#include "terrain/Terrain_State.h"

namespace brolvex {

namespace {

constexpr Long Tin_Green = 0x00FF00;  // RGB (0, 255, 0), red in the low byte

Plan_Position Position_Of(Long point) { return {PointX[point], PointY[point]}; }

// Slot 0 is not a point, so a triangle whose point numbers were never set is passed over. Only the
// length of PointX is tested; PointY and PointH must be as long.
bool Point_Index_Valid(Long p) { return p >= 1 && p < static_cast<Long>(PointX.size()); }

bool Triangle_Points_Valid(const TinTriangleRec& t) {
  return Point_Index_Valid(t.PointA) && Point_Index_Valid(t.PointB) && Point_Index_Valid(t.PointC);
}

}  // namespace

// Each factor's sign tells the side of the line. With p (0, 0), q (10, 0) and r (3, 2), side_r is
// -20; s (5, 4) gives -40 and a product of 800, while s (5, -1) gives 10 and -200.
Double Calc_Side_Product(const Plan_Position& p, const Plan_Position& q, const Plan_Position& r,
                         const Plan_Position& s) {
  const Double side_r = (r.y - p.y) * (p.x - q.x) + (p.y - q.y) * (p.x - r.x);
  const Double side_s = (s.y - p.y) * (p.x - q.x) + (p.x - s.x) * (p.y - q.y);
  return side_r * side_s;
}

Integer Is_In_Triangle(const Plan_Position& A, const Plan_Position& B, const Plan_Position& C,
                       const Plan_Position& P) {
  const Double t1 = (A.y - B.y) * (A.x - C.x);
  const Double t2 = (A.y - C.y) * (A.x - B.x);
  // Equal products mean collinear corners. Without this test each side product would be 0, none
  // negative, and every position would pass as inside.
  if (t1 == t2) return 0;
  if (Calc_Side_Product(A, B, P, C) < 0) return 0;
  if (Calc_Side_Product(A, C, P, B) < 0) return 0;
  if (Calc_Side_Product(B, C, P, A) < 0) return 0;
  return -1;
}

Double Calc_Plane_Height(const Plan_Point_3d& A, const Plan_Point_3d& B, const Plan_Point_3d& C, Double X,
                         Double Y) {
  // Twice the signed plan area, by which both slopes are divided. For corners (0, 0, 10), (10, 0,
  // 12) and (0, 10, 14), d is 100, a 0.2 and b 0.4, so the height at (5, 5) is 13.
  const Double d = (B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x);
  const Double a = ((B.h - A.h) * (C.y - A.y) - (C.h - A.h) * (B.y - A.y)) / d;
  const Double b = ((B.x - A.x) * (C.h - A.h) - (C.x - A.x) * (B.h - A.h)) / d;
  return A.h + (X - A.x) * a + (Y - A.y) * b;
}

Long Find_Tin_Triangle(Double X, Double Y) {
  const Plan_Position p{X, Y};
  const Long last = std::min<Long>(TinTriangleCount, static_cast<Long>(TinTriangle.size()) - 1);
  for (Long j = 1; j <= last; ++j) {
    const TinTriangleRec& t = TinTriangle[j];
    if (t.Deleted != 0 || !Triangle_Points_Valid(t)) continue;
    const Plan_Position a = Position_Of(t.PointA), b = Position_Of(t.PointB), c = Position_Of(t.PointC);
    // A position outside the triangle's box is outside the triangle.
    if (X < std::min({a.x, b.x, c.x}) || X > std::max({a.x, b.x, c.x}) || Y < std::min({a.y, b.y, c.y}) ||
        Y > std::max({a.y, b.y, c.y}))
      continue;
    if (Is_In_Triangle(a, b, c, p) != 0) return j;
  }
  return 0;
}

Double Get_Tin_Height(Double X, Double Y) {
  const Long j = Find_Tin_Triangle(X, Y);
  if (j == 0) return -9999;
  const TinTriangleRec& t = TinTriangle[j];
  const Plan_Point_3d a{PointX[t.PointA], PointY[t.PointA], PointH[t.PointA]};
  const Plan_Point_3d b{PointX[t.PointB], PointY[t.PointB], PointH[t.PointB]};
  const Plan_Point_3d c{PointX[t.PointC], PointY[t.PointC], PointH[t.PointC]};
  // -9999 marks a missing height; used as a number it would tilt the plane far down.
  if (a.h == -9999 || b.h == -9999 || c.h == -9999) return -9999;
  return Calc_Plane_Height(a, b, c, X, Y);
}

void Draw_Tin() {
  Main_Screen* screen = Current_Main_Screen();
  if (!screen) return;
  Screen_Plan& plan = screen->Plan();
  const Long last = std::min<Long>(TinTriangleCount, static_cast<Long>(TinTriangle.size()) - 1);
  for (Long j = 1; j <= last; ++j) {
    const TinTriangleRec& t = TinTriangle[j];
    if (t.Deleted != 0 || !Triangle_Points_Valid(t)) continue;
    const Long a = t.PointA, b = t.PointB, c = t.PointC;
    plan.Draw_Line_Clipped(PointX[a], PointY[a], PointX[b], PointY[b], Tin_Green, 1, 1);
    plan.Draw_Line_Clipped(PointX[a], PointY[a], PointX[c], PointY[c], Tin_Green, 1, 1);
    plan.Draw_Line_Clipped(PointX[c], PointY[c], PointX[b], PointY[b], Tin_Green, 1, 1);
  }
}

}  // namespace brolvex
