// The terrain model of the open site: the triangle list of the last build or
// volume calculation, kept until the next one, and the two display flags.
#pragma once

#include <vector>

#include "core/Services.h"
#include "core/Types.h"

namespace brolvex {

// Live triangles 1..TinTriangleCount (slot 0 unused), each with its vertices
// ascending, the list in ascending order of (VertexA, VertexB, VertexC).
inline std::vector<TinTriangleRec> TinTriangle(1);
inline Long TinTriangleCount = 0;
// 1 while a built model is to be drawn and read under the mouse.
inline Byte TinShown = 0;
// 1: the plan redraw leaves the built model out (the readout still uses it).
inline Byte TinHidden = 0;

// The vertices of one build, 1..Count() (slot 0 unused): X north, Y east,
// the height (-9999 none) and the point-list index of each. The
// triangulation appends its three enclosing corners after them.
struct Tin_Vertices {
  std::vector<Double> VertexX{0}, VertexY{0}, VertexH{0};
  std::vector<Long> VertexPoint{0};
  Long Count() const { return static_cast<Long>(VertexPoint.size()) - 1; }
  void Add(Double x, Double y, Double h, Long point) {
    VertexX.push_back(x);
    VertexY.push_back(y);
    VertexH.push_back(h);
    VertexPoint.push_back(point);
  }
};

// Empties the triangle list.
void Clear_Tin_Triangles();

}  // namespace brolvex
