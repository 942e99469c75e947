/*
 * Tests points against a polygon, measures and outlines the current parcel, and fills a polygon on
 * the plan. The inside test joins the closed vertex lists into edges and passes a test point with
 * them to Is_Outside_Edges. The area and neighbour routines take no vertex list: they read
 * SelectedPoint and SelectedCount, so the parcel must be picked before they run.
 */
#include "area/Polygon.h"

#include <algorithm>
#include <cmath>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/State.h"
#include "geodesy/CogoMath.h"

namespace brolvex {

namespace {

std::vector<Polygon_Edge> Ring_Edges(int n, const std::vector<Double>& poly_y, const std::vector<Double>& poly_x) {
  std::vector<Polygon_Edge> edges;
  // The smallest of n and the two lists' last slots bounds the loop, so short lists give fewer
  // edges instead of a read past their end. With n = 5 and lists of five slots, last is 4 and the
  // edges are 1-2, 2-3 and 3-4.
  const int last = std::min({n, int(poly_x.size()) - 1, int(poly_y.size()) - 1});
  for (int i = 1; i + 1 <= last; ++i) edges.push_back({poly_x[i], poly_y[i], poly_x[i + 1], poly_y[i + 1]});
  return edges;
}

}  // namespace

bool Is_Outside_Polygon(int n, const std::vector<Double>& test_x, const std::vector<Double>& test_y, int mode,
                        const std::vector<Double>& poly_y, const std::vector<Double>& poly_x) {
  const std::vector<Polygon_Edge> edges = Ring_Edges(n, poly_y, poly_x);
  auto outside = [&](std::size_t k) {
    if (k >= test_x.size() || k >= test_y.size()) return true;
    return Is_Outside_Edges(test_x[k], test_y[k], edges, false);
  };
  if (mode == 1) return outside(1);
  return outside(1) || outside(2);
}

Double Calc_Kakuti_Area(Main_Screen& form, int no_redraw) {
  const int n = int(SelectedCount);
  if (n < 2) return 0;
  std::vector<Double> px(n + 2), py(n + 2);
  for (int i = 1; i <= n; ++i) {
    px[i] = Policy_Coordinate(PointX[SelectedPoint[i]]);
    py[i] = Policy_Coordinate(PointY[SelectedPoint[i]]);
  }
  px[n + 1] = px[1];
  py[n + 1] = py[1];
  if (no_redraw == 0) form.Plan().Draw_Plan(0);
  for (int i = 1; i <= n; ++i) form.Plan().Draw_Line_Clipped(px[i], py[i], px[i + 1], py[i + 1], ColorRed, 2, StyleSolid);
  // The sign of the double area depends on the direction of turn and is dropped: -24.6913578
  // becomes 24.691358 and then 12.345679.
  return Round_Decimals(std::fabs(Polygon_Double_Area(n, px, py)), 6) * 0.5;
}

bool Find_Kakuti_Edge(Long a, Long b, Integer& direction) {
  const int n = int(SelectedCount);
  for (int j = 1; j <= n; ++j) {
    const Long here = SelectedPoint[j], next = SelectedPoint[j == n ? 1 : j + 1];
    if (here == a && next == b) {
      direction = 1;
      return true;
    }
    if (next == a && here == b) {
      direction = -1;
      return true;
    }
  }
  return false;
}

void Fill_Polygon(Main_Screen& form, int redraw_flag, int n, const std::vector<Double>& x,
                  const std::vector<Double>& y, int fill_style, Long colour) {
  if (redraw_flag == 1) form.Plan().Draw_Plan(-1);
  form.Plan().Fill_Polygon(x, y, n, fill_style, colour);
}

}  // namespace brolvex
