// The progress of a station through its half sets: the label of each
// registered sight, the set items that stop distances and vertical angles,
// the face change of set 1 recognised from the vertical angle, the check of
// a set's first reading against its circle preset, and the change from half
// set to half set.
//
// Order of the half sets by programme: 4, 5: set 1 正, set 1 反; 2, 3: then
// set 2 反 (preset 270), set 2 正; 0, 1: then set 2 反 (preset 240), set 2 正,
// set 3 正 (preset 120), set 3 反; 6: set 1 正 only.
#pragma once

#include <QString>
#include <functional>

#include "core/Types.h"
#include "setobs/Tuikai_State.h"

namespace brolvex {

// The four texts of a circle preset: "+0000100", "0.0100", "0000100",
// "0-01-00" for 0; 270, 240 and 120 alike; all empty for other values.
struct Circle_Texts {
  QString signed_text, dotted, digits, dashed;
};
Circle_Texts Circle_Preset_Texts(Integer circle);

// The six-character label: circle text of the set's first sight ("0  ",
// "90 ", "60 ", "120", else blanks; SetCircle is then -1), face letter and
// the direction in two characters (in 正反反正 the registration count halved).
QString Make_Kansoku_Label(Tuikai_State& s, const QString& vertical_text);

// A new set (1) or a face change within the set (0).
void Update_Set_Items(Tuikai_State& s, Byte new_set);

// True when the vertical reading of a set-1 sight shows the telescope turned
// over on the last direction: within 2 minutes of 360° minus the vertical
// angle of the latest face-正 direction.
bool Is_Face_Turned(const Tuikai_State& s, Double vertical_dms);

// The check of a set's first reading with automatic circle setting: true
// when no preset is pending or the reading lies within 4 minutes of it (the
// difference taken round the circle).
bool Is_Circle_Reading_Ok(const Tuikai_State& s, Double horizontal_dms);

// Moves to the next half set after its last direction (flag not 0) or after
// the half-set end button (flag 0); true when the station is complete.
// `preset` is asked to set the circle of a new set.
bool Next_Half_Set(Tuikai_State& s, int flag, const std::function<void(Integer circle)>& preset);

}  // namespace brolvex
