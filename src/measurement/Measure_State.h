// State of the measuring flow of the observation screen that lives beside the
// link's own (instruments/Link_State.h): what the next reply is for, the
// second sight of the two-point modes and the hand-overs between the keys.
#pragma once

#include <QString>

#include "core/SiteFiles.h"
#include "core/Types.h"
#include "instruments/Link_State.h"

namespace brolvex {

// 1 when the backsight was requested in a tracking measurement setting.
inline Byte BsTrackingStart = 0;
// Horizontal reading (radians) of the first resection sight.
inline Double ResectionFirstReading = 0;
// The second sight of the resection and boundary modes.
inline QString Obs2HorizontalText, Obs2VerticalText;
// HandMemoName, the name of a field-book memo, lives with the memo pad's target (core/SiteFiles.h).
// -1 while the boundary-point measuring carries on the set-up of mode 1 or 2.
inline Integer BoundaryKeepsSetup = 0;
// 1 while the register key runs on behalf of F11 in stake-out.
inline Byte StakeAskName = 0;
// The measuring-setting index of the last completed station set-up.
inline Byte KeptTsSetIndex = 0;
// The batter-board point chosen by picking (field code 32).
inline Integer BatterPointIndex = 0;
// 1 when the batter-board guidance shown was computed for the chosen point
// BatterPointIndex, 0 when for the last measurement.
inline Byte BatterFromPoint = 0;
// -1 when the batter-board guidance speaks of "水平", 0 for "鉛直".
inline Integer BatterHorizontal = 0;
// The row of the field-book grid that holds the tag of the current station.
inline Integer ObsGridRow = 0;
// TargetIndex of a stake-out target given by its coordinates.
inline constexpr Integer StakeTargetByCoords = 30001;
// 3 after a resection station has become the set-up.
inline Byte TsObservationKind = 0;
// Counts the shots registered (a radial point or a field-book row): the peer
// link tells by it whether a register exchange already took its shot here.
inline Long ShotsRegistered = 0;

}  // namespace brolvex
