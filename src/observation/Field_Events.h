// The nine boxes of the observation panel Frame8 and what each does with a
// key, a click, a double click and the focus in each work mode: plain rules
// on plain data, read by the boxes' event handlers on frmMain and by tests.
#pragma once

#include <QString>
#include <optional>

#include "core/Types.h"

namespace brolvex {

enum class Obs_Box : int { Kikai, Bs, Suihei, Verti, Kyori, IH, FH, Ten, Dh };
inline constexpr int ObsBoxCount = 9;

// The control name of a box ("txtKikai") and its keypad code (KeypadField).
const char* Obs_Box_Name(Obs_Box box);
Byte Obs_Box_Keypad_Code(Obs_Box box);

// What the rules read besides the box: the work mode, the text of CobTSSet,
// the intersection kind of mode 6 (Get_Intersection_Kind) and the
// observation option "計算距離は手入力".
struct Field_Context {
  Integer mode = 0;
  QString sub_mode;
  Integer intersection_kind = 0;
  Byte manual_calc_distance = 0;
};

// The keypad: whether a single click opens it, whether the mode excludes the
// box from it, and which pad it uses (true: numeric).
bool Click_Opens_Keypad(Obs_Box box, const Field_Context& c);
bool Keypad_Excluded(Obs_Box box, const Field_Context& c);
bool Keypad_Numeric(Obs_Box box, const Field_Context& c);

// The focus: nothing at all (no pick target, the keypad stays), or the new
// PickTargetField given the current one.
bool Focus_Does_Nothing(Obs_Box box, const Field_Context& c);
Byte Focus_Pick_Target(Obs_Box box, const Field_Context& c, Byte current);

// The keys.
struct Key_Rule {
  bool swallow_all = false;   // every key, Enter too, set to 0
  bool enter_ignored = false; // Enter does nothing and every key is taken unfiltered
  Integer enter_code = 0;     // the field code Enter runs
  int key_class = 0;          // class of Filter_KeyPress for other keys; 0 unfiltered
  bool swallow_but_enter = false;  // every key but Enter swallowed
};
Key_Rule Key_Rule_Of(Obs_Box box, const Field_Context& c);

}  // namespace brolvex
