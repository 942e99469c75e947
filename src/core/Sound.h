// Numbered sound effects and spoken voice prompts from the program folder's
// Beep/ and KWav/. Numbers 1 to 5 always sound; above 5 only with the voice
// guide on (VoiceGuideOn = 1), otherwise the plain beep. Playback goes through
// the platform's sound service, so tests record what was asked.
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

void PlayBeep(int number);
// Plays KWav/<name>.wav when the voice guide is on; mode 1 waits for its end.
void Play_Voice(const QString& name, int mode);

}  // namespace brolvex
