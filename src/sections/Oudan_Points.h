// Offsets and elevations of a cross-section side. The rows of a side grid are
// followed as a chain of reference points: the instrument station or stake of
// row 1, then each turning point. Offsets are positive outward on the grid's
// side; the direction cell says on which side of the reference a point lies.
#pragma once
#include <QString>

#include "core/Types.h"
#include "sections/Oudan_File.h"
#include "sections/Text_Grid.h"

namespace brolvex {

// The computation state of the form, kept between calls so that a later row
// continues from the rows above it.
struct Oudan_Calc_State {
  Double BaseOffset = 0;
  Double BaseElevation = 0;
  Double PointOffset = 0;
  Double PointElevation = 0;
  Double MaxLeftOffset = 0;
  Double MaxRightOffset = 0;
  Double MinElevation = 9999;
  Double MaxElevation = -9999;
  Double LevelHeight = 0;
  // The latest free-station ("DS") backsight: horizontal angle (radians) and
  // horizontal distance.
  Double BacksightAngle = 0;
  Double BacksightDistance = 0;

  // The profile extents before both sides are computed from row 1.
  void Reset_Extents() {
    MaxLeftOffset = 0;
    MaxRightOffset = 0;
    MinElevation = 9999;
    MaxElevation = -9999;
  }
};

// The header texts the reference point comes from.
struct Oudan_Reference_Input {
  QString escape_distance;  // txtLnige
  QString escape_height;    // txtLbm
  QString stake_height;     // txtKuitaka
  int escape_side = EscapeNone;
};

// Computes rows start_row to Rows - 1 of one side (0 left, else right) into
// columns 11 and 12, stopping at the first row of no known method.
void Calc_Oudan_Points(Text_Grid& grid, int side, int start_row, const Oudan_Reference_Input& input,
                       Oudan_Calc_State& state);

}  // namespace brolvex
