// State of the areas that outlives one call: the inputs and results of the
// last area division, the triangle division of the current parcel and the
// total of the last triangle table. The parcel lists the plan draws live with
// the site state (core/Genba.h); SansyaDone with the plan's pick state
// (plan/PlanState.h), as the plan's tools clear it.
#pragma once

#include <QString>
#include <vector>

#include "core/Types.h"

namespace brolvex {

// ---- Area division (modes 49 and 50): the driver fills the inputs before each
// division, the method leaves its results.
inline Long DivisionTen1Index = 0, DivisionTen2Index = 0, DivisionKyoukaiIndex = 0;
inline Double DivisionAngle = 0;             // radians clockwise from north, [0, 2pi)
inline Double DivisionKyoukaiDistance = 0;   // mode 50: metres from 測１ towards 測２
inline Double DivisionTargetArea = 0;        // square metres, at most 2 decimals
// Names of the new points and of the two parcels, each a field of 16 characters.
inline QString DivisionKyuten1Name, DivisionKyuten2Name, DivisionYoutiName, DivisionZantiName;
inline Double DivisionKyuten1X = 0, DivisionKyuten1Y = 0, DivisionKyuten2X = 0, DivisionKyuten2Y = 0;
inline Double DivisionArea = 0;              // the part cut off by the last division
// True when the last division (by a fixed direction or through a fixed
// point) found no millimetre points whose 用地 meets the required area:
// DivisionArea is then the area of the points nearest to it.
inline bool DivisionAreaMissed = false;

// ---- Triangle division: triangles 1..SansyaCount (slot 0 unused) with A the
// vertex opposite the longest side, and the outline of the last automatic
// division (0 points while none was made in this run).
inline Long SansyaCount = 0;
inline std::vector<Long> SansyaPointA(1), SansyaPointB(1), SansyaPointC(1);
inline Long SansyaOutlineCount = 0;
inline std::vector<Long> SansyaOutlinePoint(1), SansyaOutlineNext(1);
// The slope-area total of the last triangle table.
inline Double SansyaSlopeAreaTotal = 0;

}  // namespace brolvex
