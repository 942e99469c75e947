// The earthwork volume of a parcel: the boundary's reference elevation and
// mean height, the report file of the two terrain models (one line per
// live triangle) and the result message.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/Services.h"
#include "core/Types.h"

namespace brolvex {

// The boundary points picked for the parcel, by point index.
struct Volume_Boundary {
  Double lowest = 0;      // the lowest height
  Double mean = 0;        // the heights' mean
  Double reference = 0;   // the lowest height to 3 decimals, read back
};
// Lowest, mean and reference elevation of the boundary points; the points
// must have heights.
Volume_Boundary Boundary_Heights(const std::vector<Long>& points);
// The first boundary point without height (its index), 0 when every point has one.
Long Boundary_Point_Without_Height(const std::vector<Long>& points);

// One terrain model as the volume needs it.
struct Volume_Model {
  Double volume = 0;
  Double area = 0;
  Long count = 0;
  std::vector<TinTriangleRec> triangles;
};

// The report's lines: block 1 (the outer-boundary model) and block 2 (the
// whole model), the triangles of each numbered from 1 with the deleted ones
// left out.
QStringList Volume_Report_Lines(const Volume_Boundary& b, const Volume_Model& outer, const Volume_Model& whole);
// The message of the result, lines joined by CR LF.
QString Volume_Message(const Volume_Boundary& b, const Volume_Model& outer, const Volume_Model& whole);
// The report's file name from the parcel name: sanitised, "" when nothing is left.
QString Volume_Report_Name(const QString& parcel);

}  // namespace brolvex
