// The set-observation dialog's way through its frames, one station at a
// time: survey type and mode, route, class (new routes only), instrument and
// weather, the manual or the automatic sets, and the station's result. Each
// stage shows one frame; a step the stage has no way out by leaves it where
// it is.
#pragma once

#include "core/Types.h"

namespace brolvex {

enum class Tuikai_Stage : Byte {
  Type = 1,        // Frame7
  Route,           // Frame13
  Class,           // Frame2
  Instrument,      // Frame5
  Manual_Sets,     // Frame1
  Automatic_Sets,  // Frame1 with Label21
  Result,          // Frame14
};

enum class Tuikai_Step : Byte {
  Type_Ok,             // type → route
  Route_Cancel,        // route → type
  Existing_Route,      // route → instrument
  New_Route,           // route → class
  Class_Ok,            // class → instrument
  Manual_Start,        // instrument → manual sets
  Automatic_Start,     // instrument → automatic sets
  Instrument_Cancel,   // instrument → type
  Sets_Done,           // manual or automatic sets → result
  Back_To_Instrument,  // sets or result → instrument (a failed run, 終了, 登録, 破棄, set 1 not kept)
};

Tuikai_Stage Next_Tuikai_Stage(Tuikai_Stage from, Tuikai_Step step);

// The frame a stage shows.
const char* Tuikai_Stage_Frame(Tuikai_Stage stage);
// The frames of all stages.
inline constexpr const char* Tuikai_Stage_Frames[] = {"Frame7", "Frame13", "Frame2", "Frame5", "Frame1", "Frame14"};

// AutoSetState of a stage outside a run: 1 in the set-up frames, 0 from the
// instrument frame on (a run sets -1 while it lasts).
Integer Tuikai_Auto_Set_State(Tuikai_Stage stage);

}  // namespace brolvex
