// Centre and width stakes at a chainage of the computed route. The centre
// point is found on the element whose rounded chainages (4 decimals) hold the
// chainage, both ends included, so a chainage at a main point belongs to the
// element ending there; the width stake on the element that begins at or
// before it (the upper end excluded), beyond EP on the last straight
// produced. Straights and arcs are exact; clothoids carry the accuracy of
// Clothoid.h. A width stake lies at the width on the normal (on an arc at
// R - w inside, R + w outside; at a bend point on the bisector at the width
// itself).
#pragma once

#include "core/Types.h"

namespace brolvex {

class Main_Screen;

// The entry: the centre point at the chainage into StakeResult(1) and, with a
// left width above 0 (which wins) or a right width above 0, the width stake
// at `width` on that side; the stake or else the centre point becomes the
// current result point (no height) and a stake is marked with a red line
// from the centre point on the form's plan. False, the current result point
// left alone and nothing drawn, when there is no centre point (no route, or
// a chainage before BP or beyond EP) or no stake.
bool Calc_Stake_Point(Main_Screen* form, Double chainage, Double left_width, Double right_width, Double width);
// The centre point into StakeResult(1) (cleared first; its Chainage the
// chainage to 4 decimals); false when there is none.
bool Calc_Center_Point(Double chainage);
// The width stake of record `record` on the side (-1 left into LeftX/LeftY,
// 1 right into RightX/RightY); false when nothing was computed.
bool Calc_Width_Stake(int record, Double chainage, Double width, Integer side);

}  // namespace brolvex
