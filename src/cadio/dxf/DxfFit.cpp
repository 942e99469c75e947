/*
 * Moves picked coordinates in place by a linear search over 1-based lists, and turns the two
 * picked pairs held in TwoPointFit[1] into the scale that the import's Fit_Point multiplies
 * offsets by.
 */
#include "cadio/dxf/DxfFit.h"

#include <cmath>

#include "cadio/dxf/DxfBackground.h"
#include "core/Geometry.h"
#include "core/PointList.h"
#include "core/State.h"
#include "plan/MapImages.h"

namespace brolvex {

void Snap_To_Dxf_Vertex(Double& x, Double& y) {
  Double best = 999999999;
  Long index = 0;
  bool point = false;
  for (Long i = 1; i <= DxfLineCount && std::size_t(i) < DxfLines.size(); ++i) {
    const DxfLineRec& r = DxfLines[i];
    // Starts at 1 because index 0 stands for nothing found; a record's range is cut at the vertex
    // count.
    for (Long j = std::max<Long>(r.FirstVertex, 1); j <= r.LastVertex && j <= DxfVertexCount; ++j) {
      const Double d = std::hypot(y - DxfVertices[j].Y, x - DxfVertices[j].X);
      if (d < best) {
        best = d;
        index = j;
      }
    }
  }
  for (Long k = 1; k <= DxfPointCount && std::size_t(k) < DxfPoints.size(); ++k) {
    const Double d = std::hypot(y - DxfPoints[k].Y, x - DxfPoints[k].X);
    if (d < best) {
      best = d;
      index = k;
      // The index now counts in DxfPoints, so the flag must change with it.
      point = true;
    }
  }
  if (index == 0) return;
  const DxfXYRec& p = point ? DxfPoints[index] : DxfVertices[index];
  x = p.X;
  y = p.Y;
}

void Snap_To_Site_Point(Double& x, Double& y) {
  Double best = 99999;
  Long index = 0;
  const Long n = std::min<Long>(PointCount, PointSlots - 1);
  for (Long i = 1; i <= n; ++i) {
    if (PointKind[i] == KindDeleted) continue;
    if (!(ViewXMin < PointX[i] && PointX[i] < ViewXMax && ViewYMin < PointY[i] && PointY[i] < ViewYMax)) continue;
    const Double d = Calc_Distance(PointX[i], PointY[i], x, y);
    // Of equally near points the lowest index stays.
    if (d < best) {
      best = d;
      index = i;
    }
  }
  if (index == 0) return;
  x = PointX[index];
  y = PointY[index];
}

void Set_Dxf_Fit_Scale() {
  Double* f = TwoPointFit[1];
  const Double site = std::sqrt((f[17] - f[19]) * (f[17] - f[19]) + (f[16] - f[18]) * (f[16] - f[18]));
  const Double dxf = std::sqrt((f[1] - f[3]) * (f[1] - f[3]) + (f[0] - f[2]) * (f[0] - f[2]));
  // DXF picks (0, 0) and (3, 4) lie 5 apart; with site picks 10 apart the scale is 2. Coinciding
  // DXF picks would divide by zero.
  f[5] = dxf > 0 ? site / dxf : 1;
}

}  // namespace brolvex
