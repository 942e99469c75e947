/*
 * Maps a prompt number to a sound file and plays it, with TuikaiVoiceGuide choosing between speech
 * and a plain beep. Numbers of 0 and below are silent.
 */
#include "setobs/Tuikai_Voice.h"

#include "core/State.h"
#include "platform/Sound_Service.h"

namespace brolvex {

QString Tuikai_Voice_File(int number) {
  switch (number) {
    case 13: return QStringLiteral("Beep_N/Fusei.wav");
    case 19: return QStringLiteral("Beep_N/Sokutei.wav");
    case 24: return QStringLiteral("Beep_N/SokuteiOK.wav");
    default: return QStringLiteral("Beep_N/%1.wav").arg(number);
  }
}

void PlayBeep_Note(int number, int wait) {
  static const char* const Effects[] = {"Beep/beep.wav", "Beep/Alarm.wav", "Beep/OpenProg.wav",
                                        "Beep/CloseProg.wav", "Beep/Genba.wav"};
  if (number <= 0) return;
  if (number <= 5) {
    Sounds().Play(AppFolder + QLatin1String(Effects[number - 1]), Sound_Mode::Async);
    return;
  }
  // This beep is asynchronous even with wait 1, so callers cannot rely on a pause when the guide
  // is off.
  if (TuikaiVoiceGuide != 1) {
    Sounds().Play(AppFolder + QStringLiteral("Beep_N/beep.wav"), Sound_Mode::Async);
    return;
  }
  Sounds().Play(AppFolder + Tuikai_Voice_File(number), wait == 1 ? Sound_Mode::Sync : Sound_Mode::Async);
}

}  // namespace brolvex
