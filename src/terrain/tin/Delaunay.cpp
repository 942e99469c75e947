#include "terrain/tin/Delaunay.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/property_map.h>
#include <CGAL/spatial_sort.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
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
  // Sorted as (X, Y, number) with the coordinates beside the number, so
  // that the sort reads one record, not two lists, for each comparison.
  struct Keyed {
    Double x, y;
    Long i;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(vertices.size());
  for (Long i : vertices) keyed.push_back({x[i], y[i], i});
  std::sort(keyed.begin(), keyed.end(),
            [](const Keyed& a, const Keyed& b) { return std::tie(a.x, a.y, a.i) < std::tie(b.x, b.y, b.i); });
  vertices.clear();
  for (std::size_t k = 0; k < keyed.size(); ++k) {
    if (k > 0 && keyed[k].x == keyed[k - 1].x && keyed[k].y == keyed[k - 1].y) continue;
    vertices.push_back(keyed[k].i);
  }
  return vertices;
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

  // The working lists stay from one triangulation to the next: a rebuild
  // of the model writes into pages it already has.
  static std::vector<std::pair<Kernel::Point_2, Long>> points;
  static std::vector<Long> first;        // per vertex number, where its triangles start
  static std::vector<std::array<Long, 3>> faces;   // the live triangles as found
  static std::vector<std::uint64_t> rest;   // (b, c) of each triangle, by its first vertex
  points.clear();
  for (Long i = 1; i <= n; ++i) points.emplace_back(Kernel::Point_2(VertexX[i], VertexY[i]), i);
  // The Hilbert order of the cells' middles, not of their medians: half the
  // sorting, and an order that keeps each insertion as near the last.
  CGAL::spatial_sort(points.begin(), points.end(),
                     CGAL::Spatial_sort_traits_adapter_2<Kernel, CGAL::First_of_pair_property_map<
                                                                     std::pair<Kernel::Point_2, Long>>>(),
                     CGAL::Hilbert_sort_middle_policy());

  // CGAL's insertion does the steps of an insertion into a Delaunay
  // triangulation: the circumcircle of each triangle (Calc_Circumcircle),
  // the test of the new vertex against it (Is_In_Circle), the triangles
  // whose circle holds the vertex taken out (Remove_Tin_Triangle) and the
  // hole's inner edges dropped (Drop_Double_Candidates), leaving its outline
  // joined to the vertex.
  //
  // The corners first: every vertex then falls inside the triangulation.
  // Of the vertices at one position the triangulation keeps one, numbered
  // with the lowest of their numbers. The triangulation does not depend on
  // the order of insertion (ties of the in-circle test are broken by a
  // symbolic perturbation of the points, not by their order).
  Delaunay dt;
  for (Long k = n + 1; k <= n + 3; ++k) dt.insert(Kernel::Point_2(VertexX[k], VertexY[k]))->info() = k;
  Delaunay::Face_handle hint;
  for (const auto& [p, i] : points) {
    const auto before = dt.number_of_vertices();
    const Delaunay::Vertex_handle v = dt.insert(p, hint);
    if (dt.number_of_vertices() == before) {
      v->info() = std::min(v->info(), i);
    } else {
      v->info() = i;
    }
    hint = v->face();
  }

  // The live triangles, their numbers ascending, in ascending order of
  // (a, b, c): read once, counted by a, placed by a, and each a's few
  // sorted by (b, c). The infinite vertex is numbered past the corners, so
  // that one test leaves out its faces with theirs.
  //
  // The faces lie in memory in no order of their vertices: the vertices of
  // the faces a few ahead are fetched while these are read, and a face's
  // three numbers are put in order without a branch.
  dt.infinite_vertex()->info() = n + 4;
  faces.clear();
  first.assign(static_cast<std::size_t>(n) + 2, 0);
  constexpr int Ahead = 8;
  auto ahead = dt.all_faces_begin();
  for (int k = 0; k < Ahead && ahead != dt.all_faces_end(); ++k) ++ahead;
  for (auto f = dt.all_faces_begin(); f != dt.all_faces_end(); ++f) {
    if (ahead != dt.all_faces_end()) {
      for (int k = 0; k < 3; ++k) __builtin_prefetch(&*ahead->vertex(k));
      ++ahead;
    }
    const Long x = f->vertex(0)->info(), y = f->vertex(1)->info(), z = f->vertex(2)->info();
    const Long a = std::min({x, y, z}), c = std::max({x, y, z});
    if (c > n) continue;
    faces.push_back({a, x + y + z - a - c, c});
    ++first[static_cast<std::size_t>(a)];
  }
  const Long live = static_cast<Long>(faces.size());
  Long at = 0;
  for (Long a = 1; a <= n + 1; ++a) {
    const Long count = first[static_cast<std::size_t>(a)];
    first[static_cast<std::size_t>(a)] = at;
    at += count;
  }
  rest.resize(faces.size());
  for (const auto& [a, b, c] : faces)
    rest[static_cast<std::size_t>(first[static_cast<std::size_t>(a)]++)] =
        static_cast<std::uint64_t>(b) << 32 | static_cast<std::uint64_t>(c);
  // first[a] now ends a's triangles, where a + 1's start.
  TinTriangle.reserve(faces.size() + 1);
  Long begin = 0;
  for (Long a = 1; a <= n; ++a) {
    const Long end = first[static_cast<std::size_t>(a)];
    std::uint64_t* const from = rest.data() + begin;
    std::uint64_t* const to = rest.data() + end;
    // A vertex is the lowest of a handful of triangles.
    for (std::uint64_t* p = from + 1; p < to; ++p)
      for (std::uint64_t* q = p; q > from && q[-1] > q[0]; --q) std::swap(q[-1], q[0]);
    for (std::uint64_t* p = from; p < to; ++p) {
      TinTriangleRec t;
      t.VertexA = a;
      t.VertexB = static_cast<Long>(*p >> 32);
      t.VertexC = static_cast<Long>(*p & 0xFFFFFFFFu);
      TinTriangle.push_back(t);
    }
    begin = end;
  }
  TinTriangleCount = live;
}

}  // namespace brolvex
