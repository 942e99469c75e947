#include "terrain/tin/Delaunay.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

#include "terrain/Terrain_State.h"

namespace brolvex {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vertex_Base = CGAL::Triangulation_vertex_base_with_info_2<Long, Kernel>;
using Face_Base = CGAL::Triangulation_face_base_2<Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<Vertex_Base, Face_Base>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, Tds>;

bool Before(const TinTriangleRec& p, const TinTriangleRec& q) {
  return std::tie(p.VertexA, p.VertexB, p.VertexC) < std::tie(q.VertexA, q.VertexB, q.VertexC);
}

}  // namespace

void Clear_Tin_Triangles() {
  TinTriangle.assign(1, TinTriangleRec{});
  TinTriangleCount = 0;
}

void Sort_Three(Long& a, Long& b, Long& c) {
  if (a > b) std::swap(a, b);
  if (b > c) std::swap(b, c);
  if (a > b) std::swap(a, b);
}

void Calc_Enclosing_Triangle(Long n, const std::vector<Double>& VertexX, const std::vector<Double>& VertexY,
                             Double EnclosingX[4], Double EnclosingY[4]) {
  Double min_x = 9999999, min_y = 9999999, max_x = -9999999, max_y = -9999999;
  for (Long i = 1; i <= n; ++i) {
    min_x = std::min(min_x, VertexX[i]);
    max_x = std::max(max_x, VertexX[i]);
    min_y = std::min(min_y, VertexY[i]);
    max_y = std::max(max_y, VertexY[i]);
  }
  const Double cx = (min_x + max_x) * 0.5, cy = (min_y + max_y) * 0.5;
  const Double r = std::sqrt((max_y - min_y) * (max_y - min_y) + (max_x - min_x) * (max_x - min_x)) * 0.5 + 0.5;
  const Double s3 = std::sqrt(3.0);
  EnclosingX[1] = cx - 2 * r;
  EnclosingY[1] = cy;
  EnclosingX[2] = cx + r;
  EnclosingY[2] = cy - s3 * r;
  EnclosingX[3] = cx + r;
  EnclosingY[3] = cy + s3 * r;
}

void Triangulate_Vertices(Long n, std::vector<Double>& VertexX, std::vector<Double>& VertexY) {
  Clear_Tin_Triangles();
  n = std::max<Long>(n, 0);
  VertexX.resize(static_cast<std::size_t>(n) + 4);
  VertexY.resize(static_cast<std::size_t>(n) + 4);
  Double ex[4], ey[4];
  Calc_Enclosing_Triangle(n, VertexX, VertexY, ex, ey);
  for (int k = 1; k <= 3; ++k) {
    VertexX[n + k] = ex[k];
    VertexY[n + k] = ey[k];
  }
  if (n < 3) return;

  // One vertex per position, the lowest number of those that share it.
  std::vector<Long> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), Long(1));
  std::stable_sort(order.begin(), order.end(), [&](Long a, Long b) {
    return std::tie(VertexX[a], VertexY[a]) < std::tie(VertexX[b], VertexY[b]);
  });
  std::vector<std::pair<Kernel::Point_2, Long>> points;
  points.reserve(order.size() + 3);
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Long i = order[k];
    if (k > 0 && VertexX[i] == VertexX[order[k - 1]] && VertexY[i] == VertexY[order[k - 1]]) continue;
    points.emplace_back(Kernel::Point_2(VertexX[i], VertexY[i]), i);
  }
  for (Long k = n + 1; k <= n + 3; ++k) points.emplace_back(Kernel::Point_2(VertexX[k], VertexY[k]), k);

  Delaunay dt;
  dt.insert(points.begin(), points.end());
  std::vector<TinTriangleRec> live;
  live.reserve(static_cast<std::size_t>(dt.number_of_faces()));
  for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f) {
    Long a = f->vertex(0)->info(), b = f->vertex(1)->info(), c = f->vertex(2)->info();
    if (a > n || b > n || c > n) continue;
    Sort_Three(a, b, c);
    TinTriangleRec t;
    t.VertexA = a;
    t.VertexB = b;
    t.VertexC = c;
    live.push_back(t);
  }
  std::sort(live.begin(), live.end(), Before);
  TinTriangle.insert(TinTriangle.end(), live.begin(), live.end());
  TinTriangleCount = static_cast<Long>(live.size());
}

}  // namespace brolvex
