// Shared state of the geodesy modules: the geoid grid and its state, and the
// last Helmert fit. These live for the whole process, as module-level
// variables. (The local grid's point pairs and rotation belong to the site
// and are kept with the site's state in core.)
#pragma once

#include <QString>
#include <array>
#include <vector>

#include "core/Types.h"
#include "geodesy/PlaneRect.h"

namespace brolvex {

// ---- Geoid grid: rows of latitude 20 N + (r - 1) minutes, r = 1..1801; value
// c = 0..1201 of a row at longitude 120 E + (c - 1) x 1.5 minutes. 999 = no data.
inline constexpr int GeoidRows = 1801;
inline constexpr int GeoidValuesPerRow = 1202;
inline constexpr Single GeoidNoData = 999;
struct GeoidRow {
  std::array<Single, GeoidValuesPerRow> value;
};
static_assert(sizeof(GeoidRow) == 4808, "a grid row is 1202 single-precision values, no padding");

// 2: the grid is loaded and used for GPS heights; 0: not loaded, or loaded but
// not used for the current receiver kind.
inline Byte GeoidState = 0;
// Element r holds row r (1..1801); element 0 is unused. Empty until loaded.
inline std::vector<GeoidRow> GeoidGrid;

// ---- The last Helmert fit (kept until the next one).
inline Integer HelmertPairCount = 0;     // n, the number of pairs
inline Integer HelmertTargetCount = 0;   // the number of points transformed
inline Double HelmertMeanSrcX = 0, HelmertMeanSrcY = 0;
inline Double HelmertMeanDstX = 0, HelmertMeanDstY = 0;
inline Double HelmertScale = 0;          // fitted scale
inline Double HelmertRotation = 0;       // fitted rotation, radians in [0, 2pi), clockwise
inline Double HelmertCoefA = 0, HelmertCoefB = 0;
inline Double HelmertRmsX = 0, HelmertRmsY = 0;
inline Double HelmertSigma = 0;          // only computed for more than two pairs

// ---- The plane-coordinate ellipsoid of the site datum, derived once for the
// DatumA and DatumInvF it was made from (nothing for a damaged datum).
struct Site_Ellipsoid_Cache {
  Double a = 0, inv_f = 0;
  std::optional<Plane_Rect_Ellipsoid> ell;
};
inline Site_Ellipsoid_Cache SiteEllipsoidCache;

}  // namespace brolvex
