// The geo-reference of a picture under placement by two reference points:
// the picture's two tapped positions (MapPick1X ... in PlanState.h,
// site coordinates of the taps) and the two points' true site coordinates
// give the picture's edges, north up, with separate scales for north and east
// where the two points allow it.
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

// The site coordinates of the two reference points as "ＯＫ" last read them
// (kept for the run).
inline Double MapRefPoints[3][4] = {};

// The picture's turn against the site in degrees, -180 to 180: the direction
// between the true points less that between the taps.
Double Map_Tilt_Degrees(Double x1, Double y1, Double x2, Double y2);
// The tilt's whole degrees with their sign as the question shows them.
QString Map_Tilt_Text(Double tilt);

// New edges of the placed picture (TwoPointFit[1]) from the true points,
// at the view of this moment; false when the points leave the scale open.
bool Compute_Map_Placement(Double x1, Double y1, Double x2, Double y2, Double& top_x, Double& left_y,
                           Double& bottom_x, Double& right_y);

}  // namespace brolvex
