// Reduction of a station observed in sets: the directions of every face
// reduced to the reference target, the double angles and face differences of
// each set and their spreads over the sets, the mean directions, the vertical
// angles of both faces (2Z, Z, the altitude and the altitude-constant
// spread) and the mean distances. Plain numbers; the field book lays them out.
#pragma once

#include <QString>
#include <vector>

#include "core/Kvt_Records.h"
#include "core/Types.h"

namespace brolvex {

// The observation pattern of a set station: horizontal sets, vertical sets,
// distance sets (one digit each, a non-digit counting 0) and the target count
// (characters 5 to 7).
struct Set_Pattern {
  int horizontal = 0, vertical = 0, distance = 0, targets = 0;
  int Sight_Count() const { return targets * horizontal * 2; }
};
Set_Pattern Parse_Set_Pattern(const QString& pattern);

struct Set_Sight_Values {
  int target = 0;            // target number, characters 3 to 5 of the sequence code
  Double reduced = 0;        // reduced direction, ddd.mmss (just above 360 near the reference)
  bool stray = false;        // its target number is 0 or beyond the target count: left out
  bool has_set = false;      // this sight carries its set's double angle and face difference
  int double_angle = 0;      // 倍角, seconds
  int face_difference = 0;   // 較差, seconds, face right minus face left
  Double reading_difference = 0;  // reading (1) - reading (2), metres, 0 unless both taken
  Double mean_reading = 0;   // mean of the non-zero readings (1) and (2)
};

struct Set_Target_Values {
  QString name, memo;
  Double target_height = 0;
  bool has_mean = false;           // the horizontal reduction reached this target
  int double_angle_spread = 0;     // 倍角差
  int difference_spread = 0;       // 観測差
  Double mean_direction = 0;       // ddd.mmss, 4 decimals; 0 for the reference target
  bool has_vertical = false;       // both faces of set 1 found for the vertical table
  Double vertical_sum = 0;         // r + l of set 1, radians
  Double two_z = 0;                // r - l, ddd.mmss rounded to whole seconds
  Double zenith_half = 0;          // Z, ddd.mmss
  Double altitude = 0;             // α = 90° - Z, ddd.mmss, 4 decimals
  Double zenith = 0;               // zenith angle back from α, ddd.mmss
  Double mean_distance = 0;        // metres, 3 decimals
  int distance_difference = 0;     // mm between the faces of set 1
};

struct Set_Reduction {
  Set_Pattern pattern;
  bool count_ok = false;        // the group holds exactly the pattern's sight count
  bool sequence_ok = true;      // every sequence code carries a target number
  std::vector<Set_Sight_Values> sights;
  std::vector<Set_Target_Values> targets;  // targets[t - 1] is target number t
  std::vector<int> stray_sights;           // positions (from 0) of the sights left out
  int altitude_constant_spread = 0;        // 高度定数差, seconds
};

// Seconds of an angle (radians) rounded to whole seconds: minutes × 60 +
// seconds, whole degrees dropped; the signed form keeps the sign of x.
int Angle_Seconds(Double x);
int Signed_Angle_Seconds(Double x);

Set_Reduction Reduce_Sets(const QString& pattern, const std::vector<Kvt_Sight>& sights);

}  // namespace brolvex
