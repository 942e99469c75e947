// Delaunay triangulation of the terrain model's vertices, in plan.
//
// Method: the vertices and the three corners of an enclosing triangle are
// triangulated with exact orientation and in-circle predicates (CGAL's
// Delaunay triangulation with its spatially sorted insertion); the triangles
// that touch a corner are dropped. The enclosing triangle is only just larger
// than the data (its incircle is half the bounding box's diagonal plus 0.5 m),
// so flat triangles along the outline whose circumcircle reaches a corner are
// not part of the model. Points at one position count once (the first). With
// vertices in general position the result is the Delaunay triangulation of
// the vertices and corners less the corner triangles, with no tolerance.
#pragma once

#include <vector>

#include "core/Types.h"

namespace brolvex {

// Rebuilds TinTriangle from vertices 1..n of the two lists and appends the
// enclosing corners to them as n+1..n+3. Every triangle has its vertex
// numbers ascending; the list is in ascending order of the three numbers.
void Triangulate_Vertices(Long n, std::vector<Double>& VertexX, std::vector<Double>& VertexY);

// The enclosing triangle of vertices 1..n: corners 1..3 of the out lists.
void Calc_Enclosing_Triangle(Long n, const std::vector<Double>& VertexX, const std::vector<Double>& VertexY,
                             Double EnclosingX[4], Double EnclosingY[4]);

// Of the vertices listed, one per position: the first listed of those that
// share one. `x` and `y` are indexed by the vertex numbers.
std::vector<Long> One_Per_Position(std::vector<Long> vertices, const std::vector<Double>& x,
                                   const std::vector<Double>& y);

// The three values in ascending order.
void Sort_Three(Long& a, Long& b, Long& c);

}  // namespace brolvex
