// The computations of the measuring flow, on plain values: the radial point
// of a shot from a station, the height of a station from a sight to a known
// point, the test that a backsight circle reads zero, the duplicate-shot
// test and the observation-file F record texts of a sight.
#pragma once

#include <QString>
#include <array>
#include <optional>

#include "core/Types.h"

namespace brolvex {

// The set-up of a radial shot: station and backsight coordinates, the
// station height (-9999 none), the circle reading on the backsight
// (radians) and the instrument and target heights.
struct Radial_Setup {
  Double xs = 0, ys = 0, hs = NoHeight;
  Double xb = 0, yb = 0;
  Double backsight_reading = 0;
  Double ih = 0, fh = 0;
  bool round_direction = false;   // the station-backsight direction to a whole second
};
// One shot: horizontal and zenith angle as ddd.mmss values, slope distance in metres.
struct Radial_Shot {
  Double horizontal_dms = 0, zenith_dms = 0, slope = 0;
};
struct Radial_Result {
  Double direction = 0;      // radians, clockwise from north
  Double horizontal = 0;     // |S sin z| to 3 decimals
  Double plane = 0;          // the horizontal distance reduced (kind 0)
  Double height_difference = 0;  // S cos z + IH - FH, not rounded
  Double x = 0, y = 0, h = NoHeight;
};

// The point of the shot; none when the zenith or the slope distance is not
// positive. The height is given only when the station has one and IH or FH
// is not 0. Leaves the reduction's figures in LastHorizDistance and the others.
std::optional<Radial_Result> Radial_Point(const Radial_Setup& setup, const Radial_Shot& shot);

// The station height from a sight to a known point of height h:
// h - (S cos z + IH - FH), to 3 decimals.
Double Height_From_Sight(Double point_h, Double zenith_dms, Double slope, Double ih, Double fh);
// The included angle from the first to the second reading (radians), to a
// whole second, as a ddd.mmss value.
Double Included_Angle_Dms(Double first_reading, Double second_reading);

// A stake-out or batter-board backsight must read within 6 seconds of zero.
bool Backsight_Reads_Zero(Double reading_rad);

// 1 when the last point of the list lies within 2 cm of both points before it.
Integer Check_Duplicate_Shot();

// The F record of a sight that is not a registered point ("r9000" stake-out
// and batter boards, "r9001"/"r9002" the sights of the two-point modes).
QString Sight_F_Record(const QString& name, const QString& target_height, const QString& tag,
                       const QString& horizontal, const QString& vertical, const QString& distance);
// The F record of a registered radial point, sight number n (1 gives "r9001"):
// the readings taken (3 decimals, four fields), "000" and the check character
// when the name and the memo are single-byte text.
QString Point_F_Record(const QString& name, const QString& memo, const QString& target_height, int sight_number,
                       const QString& horizontal, const QString& vertical, const Double* readings, int taken);
// The stake-out record of the register key: the "r9000" tag of the shot's
// record replaced by the sight number, the name and the memo put in, the
// check character recomputed when they are single-byte. With a route target
// the target height becomes `route_fh` with 3 decimals.
QString Stake_F_Record(const QString& shot_record, const QString& name, const QString& memo, int sight_number,
                       std::optional<Double> route_fh);

}  // namespace brolvex
