// Numbered sound effects and spoken voice prompts from the program folder's
// Beep/ and KWav/. Numbers 1 to 5 always sound; above 5 only with the voice
// guide on (VoiceGuideOn = 1), otherwise the plain beep. Playback goes through
// the platform's sound service, so tests record what was asked.
#pragma once

#include <QString>
#include <span>

#include "core/Types.h"
#include "platform/Sound_Service.h"

namespace brolvex {

void PlayBeep(int number);
// A refusal: the alarm (sound 2) and a box saying why. Nothing the program
// refuses is told by the sound alone.
void Tell_Refusal(const QString& why);
// Plays KWav/<name>.wav when the voice guide is on; mode 1 waits for its end.
void Play_Voice(const QString& name, int mode);

// One numbered sound: its file under the program folder and how it plays.
// Sound 37 has no file: it names the program folder itself, which plays
// nothing, and so only ends the repeating search sound 36.
struct Sound_Row {
  int number;
  const char* file;
  Sound_Mode mode;
};
std::span<const Sound_Row> Sound_Table();

}  // namespace brolvex
