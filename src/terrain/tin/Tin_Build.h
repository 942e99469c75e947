// The terrain model of the site's points (F11 of the radial mode): every live
// point with a height, less those the user excluded, triangulated, drawn on
// the plan, and written as the LandXML surface and the two text files of the
// site's TIN folder.
#pragma once

#include "core/Services.h"
#include "terrain/Terrain_State.h"

namespace brolvex {

// The vertices of the model: live points (kind not 99) not in TinDeletedNo,
// in point order; points without height are counted in `left_out`.
Tin_Vertices Collect_Tin_Vertices(Long& left_out);

Tin_Build_Result Make_Tin();

}  // namespace brolvex
