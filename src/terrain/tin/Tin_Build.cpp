/*
 * Builds the site's terrain model in one pass: the vertices are chosen from the points,
 * triangulated into the shared TinTriangle list, tied back to their point numbers, drawn, and
 * written to files. The drawing and the files read TinTriangle, so they come after it is complete.
 */
#include "terrain/tin/Tin_Build.h"

#include <unordered_set>

#include "core/SiteFiles.h"
#include "core/State.h"
#include "terrain/tin/Delaunay.h"
#include "terrain/tin/Tin_Files.h"
#include "terrain/tin/Tin_Query.h"

namespace brolvex {

Tin_Vertices Collect_Tin_Vertices(Long& left_out) {
  std::unordered_set<Long> excluded;
  for (Long k = 1; k <= TinDeletedCount && k < static_cast<Long>(TinDeletedNo.size()); ++k)
    if (TinDeletedNo[k] > 0) excluded.insert(TinDeletedNo[k]);
  Tin_Vertices v;
  left_out = 0;
  for (Long i = 1; i <= PointCount; ++i) {
    // A point both excluded and without height is skipped here, so it does not add to left_out.
    if (PointKind[i] == 99 || excluded.count(i)) continue;
    // A point without height would pull the surface down to -9999.
    if (PointH[i] == -9999) {
      ++left_out;
      continue;
    }
    v.Add(PointX[i], PointY[i], PointH[i], i);
  }
  return v;
}

Tin_Build_Result Make_Tin() {
  Tin_Build_Result result;
  Tin_Vertices v = Collect_Tin_Vertices(result.left_out);
  const Long n = v.Count();
  Triangulate_Vertices(n, v.VertexX, v.VertexY);
  // The triangulation numbers corners by vertex; Draw_Tin and the triangle text file go by point
  // number, so this must precede both.
  for (Long j = 1; j <= TinTriangleCount; ++j) {
    TinTriangleRec& t = TinTriangle[j];
    t.PointA = v.VertexPoint[t.VertexA];
    t.PointB = v.VertexPoint[t.VertexB];
    t.PointC = v.VertexPoint[t.VertexC];
  }
  result.triangles = TinTriangleCount;
  Draw_Tin();
  TinShown = 1;
  // The enclosing corners appended by the triangulation are not vertices.
  v.VertexX.resize(static_cast<std::size_t>(n) + 1);
  v.VertexY.resize(static_cast<std::size_t>(n) + 1);
  const bool xml = Write_Tin_LandXml(v);
  const bool text = Save_Tin_Text(1, v);
  result.files_written = xml && text;
  return result;
}

}  // namespace brolvex
