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

// The file under the program folder that sound `number` plays (with the
// voice guide on, for numbers from 6): "Beep/Alarm.wav" for 2,
// "Beep_N/Sokutei.wav" for 19, "Beep_N/<n>.wav" for 32 to 81; empty for a
// number without a file (0, 9, 20, 21, 27, above 81).
QString Tuikai_Voice_File(int number);
// Plays the sound or prompt; a wait flag other than 0 returns when a spoken
// prompt has ended (the effects 1 to 5 never wait).
void PlayBeep_Note(int number, int wait);

}  // namespace brolvex
