/*
 * Calculates the volume between the terrain and a reference elevation inside a picked boundary.
 * The boundary's edges become constraints of a triangulation, a flood from outside marks the faces
 * within, and each of those adds its area times its mean height above the reference. The triangles
 * are collected locally and put into the shared TinTriangle list only when all checks have passed,
 * because drawing and the file writers read them from there.
 */
#include "terrain/tin/Tin_Volume.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <list>
#include <map>
#include <tuple>
#include <unordered_set>

#include "core/SiteFiles.h"
#include "core/State.h"
#include "geodesy/CogoModes.h"
#include "terrain/tin/Delaunay.h"
#include "terrain/tin/Tin_Files.h"
#include "terrain/tin/Tin_Query.h"

namespace brolvex {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
// Nesting is the number of boundary edges crossed on the way in from outside, and odd means
// inside. -1 marks a face not yet reached; its remainder by 2 is -1, so it does not count as
// inside.
struct Face_Info {
  int nesting = -1;
  bool Inside() const { return nesting % 2 == 1; }
};
// A vertex's info: its point index (0: a vertex the triangulation made
// where two boundary edges cross).
struct Point_Index {
  Long value = 0;
};
using Vertex_Base = CGAL::Triangulation_vertex_base_with_info_2<Point_Index, Kernel>;
using Face_Base_Info = CGAL::Triangulation_face_base_with_info_2<Face_Info, Kernel>;
using Face_Base = CGAL::Constrained_triangulation_face_base_2<Kernel, Face_Base_Info>;
using Tds = CGAL::Triangulation_data_structure_2<Vertex_Base, Face_Base>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;

// Floods the faces reachable from `start` without crossing a constrained
// edge with `level`; the constrained edges met go to `border`.
void Mark_Region(Cdt& cdt, Cdt::Face_handle start, int level, std::list<Cdt::Edge>& border) {
  if (start->info().nesting != -1) return;
  std::deque<Cdt::Face_handle> queue{start};
  while (!queue.empty()) {
    Cdt::Face_handle f = queue.front();
    queue.pop_front();
    // A face can be queued by more than one neighbour before its turn comes; the later entries are
    // dropped here.
    if (f->info().nesting != -1) continue;
    f->info().nesting = level;
    for (int i = 0; i < 3; ++i) {
      Cdt::Face_handle n = f->neighbor(i);
      if (n->info().nesting != -1) continue;
      // The edge is stored from the numbered side, so its neighbour is the face across the
      // boundary.
      if (cdt.is_constrained(Cdt::Edge(f, i))) border.emplace_back(f, i);
      else queue.push_back(n);
    }
  }
}

// Starts at the unbounded face with level 0 and gives the region behind each border edge one level
// more. For a simple outline, outside is 0 and inside is 1. Edges are taken first in, first out,
// so lower levels are finished before higher ones.
void Mark_Inside_Faces(Cdt& cdt) {
  std::list<Cdt::Edge> border;
  Mark_Region(cdt, cdt.infinite_face(), 0, border);
  while (!border.empty()) {
    const Cdt::Edge e = border.front();
    border.pop_front();
    Cdt::Face_handle n = e.first->neighbor(e.second);
    // A region usually has several border edges; the first one taken numbers it, and the others
    // find it done.
    if (n->info().nesting == -1) Mark_Region(cdt, n, e.first->info().nesting + 1, border);
  }
}

// A triangle lies outside the boundary when it is reached from outside by
// crossing an even number of boundary edges. A triangle along the boundary
// has its edge on it as a constraint, so it is inside without a tolerance.
bool Is_Outside_Polygon_Tol(const Cdt::Face_handle& f) { return !f->info().Inside(); }

// The boundary's points in picking order, without repeats: a point picked
// again, or one at the position of the point before it, adds no edge.
std::vector<Long> Boundary_Points(const std::vector<Long>& picked) {
  std::vector<Long> points;
  std::unordered_set<Long> seen;
  for (Long p : picked) {
    // Picks of 4, 7, 4, 9 give 4, 7, 9. Numbers outside the point list are dropped before they are
    // used as an index.
    if (p < 1 || p > PointCount || seen.count(p)) continue;
    if (!points.empty() && PointX[p] == PointX[points.back()] && PointY[p] == PointY[points.back()]) continue;
    seen.insert(p);
    points.push_back(p);
  }
  // The outline closes by itself from last to first, so an end point lying on the start would only
  // add an edge without length.
  while (points.size() > 1 && PointX[points.back()] == PointX[points.front()] &&
         PointY[points.back()] == PointY[points.front()])
    points.pop_back();
  return points;
}

// The sign is dropped, so the direction in which the corners run does not matter. The corners sit
// in slots 1 to 3, the other slots being filled with 0.
Double Triangle_Area(const Tin_Vertices& v, Long a, Long b, Long c) {
  const std::vector<Double> x{0, v.VertexX[a], v.VertexX[b], v.VertexX[c], 0, 0};
  const std::vector<Double> y{0, v.VertexY[a], v.VertexY[b], v.VertexY[c], 0, 0};
  return std::abs(Calc_Polygon_Double_Area(0, 3, x, y)) * 0.5;
}

}  // namespace

// With boundary_only 0 the points inside take part, and the model is drawn and written. With 1
// only the boundary is triangulated and the figures returned; another value does the same but also
// writes the files. A refusal returns with TinTriangle already cleared and vertices_out untouched.
Tin_Volume_Result Calc_Tin_Volume(Double ref_elevation, Integer boundary_only, const std::vector<Long>& picked,
                                  const QString& name, Tin_Vertices* vertices_out) {
  Tin_Volume_Result result;
  Clear_Tin_Triangles();
  TinShown = 1;
  const std::vector<Long> boundary = Boundary_Points(picked);
  if (boundary.size() < 3) {
    result.refusal = QStringLiteral("計算できません。");
    return result;
  }

  Double min_x = PointX[boundary[0]], max_x = min_x, min_y = PointY[boundary[0]], max_y = min_y;
  for (Long p : boundary) {
    min_x = std::min(min_x, PointX[p]);
    max_x = std::max(max_x, PointX[p]);
    min_y = std::min(min_y, PointY[p]);
    max_y = std::max(max_y, PointY[p]);
  }
  // Candidates for the inside: live points in the boundary's box, not
  // excluded by the user, one per position, inserted together (spatially
  // sorted) before the boundary, whose points then keep their own index.
  std::unordered_set<Long> skip(boundary.begin(), boundary.end());
  // Includes picks that Boundary_Points dropped, so that a repeated position does not come back as
  // an inside point.
  for (Long p : picked) skip.insert(p);
  // Exclusion applies to the candidates alone; an excluded point that was picked still serves as a
  // corner.
  for (Long k = 1; k <= TinDeletedCount && k < static_cast<Long>(TinDeletedNo.size()); ++k)
    if (TinDeletedNo[k] > 0) skip.insert(TinDeletedNo[k]);
  Cdt cdt;
  if (boundary_only == 0) {
    std::vector<Long> candidates;
    for (Long i = 1; i <= PointCount; ++i) {
      if (PointKind[i] == 99 || skip.count(i)) continue;
      // A cheap first choice only: points in the box but outside the outline are inserted too, and
      // drop out later unless an inside triangle uses them.
      if (PointX[i] < min_x || PointX[i] > max_x || PointY[i] < min_y || PointY[i] > max_y) continue;
      candidates.push_back(i);
    }
    std::vector<std::pair<Kernel::Point_2, Point_Index>> points;
    for (Long i : One_Per_Position(std::move(candidates), PointX, PointY))
      points.emplace_back(Kernel::Point_2(PointX[i], PointY[i]), Point_Index{i});
    cdt.insert(points.begin(), points.end());
  }
  std::vector<Cdt::Vertex_handle> corners;
  for (Long p : boundary) {
    corners.push_back(cdt.insert(Kernel::Point_2(PointX[p], PointY[p])));
    // Inserting at an occupied position returns the vertex already there, so a candidate sharing a
    // corner's position takes the corner's number.
    corners.back()->info().value = p;
  }
  for (std::size_t k = 0; k < corners.size(); ++k) {
    // The remainder joins the last corner to the first: of 4 corners, number 3 is followed by 0.
    const Cdt::Vertex_handle a = corners[k], b = corners[(k + 1) % corners.size()];
    if (a != b) cdt.insert_constraint(a, b);
  }
  // Has to follow the last insertion, since inserting a point or constraint can replace faces, and
  // new ones would carry no level.
  Mark_Inside_Faces(cdt);

  // Vertices: the boundary in picking order, then the points of inside
  // triangles in point order.
  std::map<Long, int> inside_points;
  for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
    if (Is_Outside_Polygon_Tol(f)) continue;
    for (int k = 0; k < 3; ++k) {
      const Long p = f->vertex(k)->info().value;
      // A crossing point has no site point behind it and so no height, which is why the
      // calculation is refused.
      if (p == 0) {
        result.refusal = QStringLiteral("境界線が交差しています。");
        return result;
      }
      // Corners are added from the boundary list below. The map keeps each remaining point once,
      // in ascending order.
      if (!skip.count(p)) inside_points.emplace(p, 0);
    }
  }
  Tin_Vertices v;
  std::map<Long, Long> vertex_of;
  for (Long p : boundary) {
    v.Add(PointX[p], PointY[p], PointH[p], p);
    vertex_of[p] = v.Count();
  }
  for (const auto& entry : inside_points) {
    v.Add(PointX[entry.first], PointY[entry.first], PointH[entry.first], entry.first);
    vertex_of[entry.first] = v.Count();
  }

  std::vector<TinTriangleRec> triangles;
  for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
    if (Is_Outside_Polygon_Tol(f)) continue;
    // Every corner of an inside face was entered in vertex_of by one of the two loops above, so
    // these lookups find a number from 1 up.
    Long a = vertex_of[f->vertex(0)->info().value], b = vertex_of[f->vertex(1)->info().value],
         c = vertex_of[f->vertex(2)->info().value];
    Sort_Three(a, b, c);
    TinTriangleRec t;
    t.VertexA = a;
    t.VertexB = b;
    t.VertexC = c;
    triangles.push_back(t);
  }
  // Makes the list independent of the order in which the triangulation holds its faces.
  std::sort(triangles.begin(), triangles.end(), [](const TinTriangleRec& p, const TinTriangleRec& q) {
    return std::tie(p.VertexA, p.VertexB, p.VertexC) < std::tie(q.VertexA, q.VertexB, q.VertexC);
  });

  Double volume = 0, area = 0;
  for (TinTriangleRec& t : triangles) {
    // Only vertices used by a triangle are tested, so a point without height elsewhere in the box
    // does not stop the calculation.
    for (Long k : {t.VertexA, t.VertexB, t.VertexC})
      if (v.VertexH[k] == -9999) {
        result.refusal = QStringLiteral("標高のない点があります。\r\n") + PointName[v.VertexPoint[k]].trimmed();
        return result;
      }
    t.Area = Triangle_Area(v, t.VertexA, t.VertexB, t.VertexC);
    t.PointA = v.VertexPoint[t.VertexA];
    t.PointB = v.VertexPoint[t.VertexB];
    t.PointC = v.VertexPoint[t.VertexC];
    const Double mean = (v.VertexH[t.VertexA] + v.VertexH[t.VertexB] + v.VertexH[t.VertexC]) / 3;
    area += t.Area;
    // Terrain below the reference counts as negative. An area of 50 with heights 10, 12 and 14 has
    // a mean of 12, so a reference of 10 adds 100 and one of 13 takes off 50.
    volume += t.Area * (mean - ref_elevation);
  }
  // Slot 0 is still there from Clear_Tin_Triangles, so the first triangle lands at index 1, where
  // the readers of the list begin.
  TinTriangle.insert(TinTriangle.end(), triangles.begin(), triangles.end());
  TinTriangleCount = static_cast<Long>(triangles.size());
  result.volume = volume;
  result.area = area;
  result.count = TinTriangleCount;
  result.triangles = TinTriangle;
  // The returned copy loses the empty slot and therefore counts from 0, unlike TinTriangle.
  result.triangles.erase(result.triangles.begin());

  if (boundary_only == 0) Draw_Tin();
  if (boundary_only != 1) {
    const bool xml = Write_Volume_LandXml(v, name);
    const bool text = Save_Tin_Text(0, v);
    result.files_written = xml && text;
  }
  // Moved out last, as both file writers above still read v.
  if (vertices_out) *vertices_out = std::move(v);
  return result;
}

}  // namespace brolvex
