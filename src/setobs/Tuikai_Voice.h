// The sounds and spoken prompts of the set-observation dialog. Numbers 1 to 5
// are the program's sound effects in Beep/; a higher number is a spoken
// prompt from Beep_N/ when the dialog's voice guide (its box Check2) is
// ticked, and only Beep_N/beep.wav otherwise.
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

// The voice-guide box Check2 of the dialog: 1 ticked.
inline Byte TuikaiVoiceGuide = 0;

// The file under the program folder that prompt `number` plays with the
// voice guide on: "Fusei.wav" for 13, "Sokutei.wav" for 19, "SokuteiOK.wav"
// for 24, "<n>.wav" otherwise.
QString Tuikai_Voice_File(int number);
// Plays the sound or prompt; wait 1 returns when a spoken prompt has ended.
void PlayBeep_Note(int number, int wait);

}  // namespace brolvex
