// The earthwork volume of a parcel (F9 of the area mode): the terrain model
// inside the outer boundary of the picked points, against a reference
// elevation.
//
// Method: the boundary points, and (flag 0) the live site points inside the
// boundary's box, are triangulated with the boundary's edges as constraints
// (CGAL's constrained Delaunay triangulation, exact predicates); the
// triangles inside the boundary are those reached from outside by crossing
// an odd number of boundary edges. Their plan areas add up to the boundary
// polygon's area. A site point on the boundary lies inside. Where the
// unconstrained model already follows the boundary, the triangles are its
// Delaunay triangles.
#pragma once

#include <QString>
#include <vector>

#include "core/Services.h"
#include "terrain/Terrain_State.h"

namespace brolvex {

// `boundary`: point indices in picking order. `boundary_only` 1: the model of
// the boundary points alone, nothing drawn or written; 0: with the points
// inside, drawn on the plan; any flag but 1 writes the files of the 体積
// folder (the LandXML surface named after `name`). The model stays in
// TinTriangle, TinShown is 1. `vertices_out`, when given, receives the
// vertices of the model.
Tin_Volume_Result Calc_Tin_Volume(Double ref_elevation, Integer boundary_only, const std::vector<Long>& boundary,
                                  const QString& name, Tin_Vertices* vertices_out = nullptr);

}  // namespace brolvex
