// Route stakes by name: which width a pair of width boxes stakes, on which
// side and under which letter, and the stations of a bulk registration,
// listed per break segment in continuous distance so that each station of
// the numbering in force there is staked once, at its own position.
#pragma once

#include <QString>
#include <vector>

#include "core/Types.h"

namespace brolvex {

struct Stake_Width {
  Double left = 0, right = 0;   // the widths handed to Calc_Stake_Point
  Double width = 0;             // the width staked; 0 for a centre point
  QString suffix;               // "L5.00", "R3.000" or empty
  Integer kind = 6;             // 6 centre point, 7 named L, 8 named R
};

// The left box's width A and the right box's width B (their magnitudes): the
// left box wins and is named "L", the right one "R"; on a river the boxes
// exchange sides and the right box wins. The width is written with
// WidthDecimals + 2 decimals; the kind follows the letter.
Stake_Width Choose_Stake_Width(Double left_box, Double right_box);

struct Bulk_Station {
  Double value = 0;      // the chainage of the station numbering (its name)
  Double distance = 0;   // its continuous distance along the route
};
// Every station of the step from `start` (itself first) while its distance
// stays below `end`: in each stretch between chainage breaks the multiples
// of the step of the numbering in force there, at their shifted distances.
std::vector<Bulk_Station> Bulk_Stake_Stations(Double start, Double end, Double step);
// The bulk step: the plus-stake pitch when it is above 0 and below the
// station pitch, else the station pitch.
Double Bulk_Stake_Step(Double station_pitch, Double plus_pitch);

}  // namespace brolvex
