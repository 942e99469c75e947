#include "terrain/tin/Delaunay.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <cstdint>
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

}  // namespace

void Clear_Tin_Triangles() {
  TinTriangle.assign(1, TinTriangleRec{});
  TinTriangleCount = 0;
}

std::vector<Long> One_Per_Position(std::vector<Long> vertices, const std::vector<Double>& x,
                                   const std::vector<Double>& y) {
  std::sort(vertices.begin(), vertices.end(),
            [&](Long a, Long b) { return std::tie(x[a], y[a], a) < std::tie(x[b], y[b], b); });
  std::vector<Long> out;
  out.reserve(vertices.size());
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    const Long i = vertices[k];
    if (k > 0 && x[i] == x[vertices[k - 1]] && y[i] == y[vertices[k - 1]]) continue;
    out.push_back(i);
  }
  return out;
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
  std::vector<Long> all(static_cast<std::size_t>(n));
  std::iota(all.begin(), all.end(), Long(1));
  std::vector<std::pair<Kernel::Point_2, Long>> points;
  points.reserve(all.size());
  for (Long i : One_Per_Position(std::move(all), VertexX, VertexY))
    points.emplace_back(Kernel::Point_2(VertexX[i], VertexY[i]), i);

  // The corners first: every vertex then falls inside the triangulation.
  Delaunay dt;
  for (Long k = n + 1; k <= n + 3; ++k) dt.insert(Kernel::Point_2(VertexX[k], VertexY[k]))->info() = k;
  dt.insert(points.begin(), points.end());
  // Each live triangle as one number, (a, b, c) in base n + 1, so that the
  // list's order is a sort of plain integers.
  const std::uint64_t base = static_cast<std::uint64_t>(n) + 1;
  std::vector<std::uint64_t> keys;
  keys.reserve(static_cast<std::size_t>(dt.number_of_faces()));
  for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f) {
    Long a = f->vertex(0)->info(), b = f->vertex(1)->info(), c = f->vertex(2)->info();
    if (a > n || b > n || c > n) continue;
    Sort_Three(a, b, c);
    keys.push_back((static_cast<std::uint64_t>(a) * base + static_cast<std::uint64_t>(b)) * base +
                   static_cast<std::uint64_t>(c));
  }
  std::sort(keys.begin(), keys.end());
  std::vector<TinTriangleRec> live(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    live[k].VertexC = static_cast<Long>(keys[k] % base);
    live[k].VertexB = static_cast<Long>(keys[k] / base % base);
    live[k].VertexA = static_cast<Long>(keys[k] / base / base);
  }
  TinTriangle.insert(TinTriangle.end(), live.begin(), live.end());
  TinTriangleCount = static_cast<Long>(live.size());
}

}  // namespace brolvex
