/*
 * Maps sound numbers to files and play modes, and hands the full path to the platform's sound
 * service. PlayBeep looks a number up in the fixed table and lets the voice guide setting decide
 * whether that row or the plain beep sounds; Play_Voice builds its path from a name and bypasses
 * the table.
 */
#include "core/Sound.h"

#include "core/Settings.h"
#include "core/State.h"
#include "platform/Messages.h"

namespace brolvex {
namespace {

using enum Sound_Mode;

constexpr Sound_Row Rows[] = {
    {1, "Beep/beep.wav", Async},        {2, "Beep/Alarm.wav", Async},
    {3, "Beep/OpenProg.wav", Async},    {4, "Beep/CloseProg.wav", Async},
    {5, "Beep/Genba.wav", Async},       {6, "Beep/Touroku.wav", Sync},
    {7, "Beep/Hozon.wav", Async},       {8, "Beep/BsOk.wav", Sync},
    {10, "Beep/Usiro.wav", Async},      {11, "Beep/Maee.wav", Async},
    {12, "Beep/Otukare.wav", Sync},     {13, "Beep/Fusei.wav", Async},
    {14, "Beep/Save.wav", Async},       {15, "Beep/Kiroku.wav", Sync},
    {16, "Beep/Kaijyo.wav", Async},     {17, "Beep/TnName.wav", Async},
    {18, "Beep/BsKaisi.wav", Sync},     {19, "Beep/Sokutei.wav", Sync},
    {22, "Beep/Setudan.wav", Async},    {23, "Beep/Setuzoku.wav", Async},
    {24, "Beep/SokuteiOK.wav", Sync},   {25, "Beep/TimeOut.wav", Async},
    {26, "Beep/Sakujyo.wav", Async},    {28, "Beep/Uwagaki.wav", Async},
    {29, "Beep/SousinSumi.wav", Async}, {30, "Beep/User.wav", Sync},
    {31, "Beep/Dsousin.wav", Async},    {32, "Beep/StakuOut.wav", Async},
    {33, "Beep/BsKaisi.wav", Sync},     {34, "Beep/PinMes.wav", Sync},
    {35, "Beep/lock2.wav", Sync},       {36, "Beep/LSerch.WAV", Loop},
    {37, "", Sync},                     {38, "Beep/sokysetuok.WAV", Sync},
    {39, "Beep/kyoriOK.WAV", Sync},
};

// Searches by number because the table has gaps (9, 20, 21 and 27), so a number is not an index.
const Sound_Row* Find_Row(int number) {
  for (const Sound_Row& r : Rows)
    if (r.number == number) return &r;
  return nullptr;
}

}  // namespace

std::span<const Sound_Row> Sound_Table() { return Rows; }

void PlayBeep(int number) {
  if (number <= 0) return;
  const Sound_Row* row = Find_Row(number);
  // With the guide off this also covers numbers without a row: 20 beeps then, but is silent with
  // the guide on.
  if (number > 5 && VoiceGuideOn != 1) row = Find_Row(1);  // the plain beep, asynchronous
  if (!row) return;
  Sounds().Play(AppFolder + QLatin1String(row->file), row->mode);
}

void Tell_Refusal(const QString& why) {
  // Sound 2 is below the voice guide limit and asynchronous, so the alarm is heard whatever the
  // setting.
  PlayBeep(2);
  Show_Message(why);
}

void Play_Voice(const QString& name, int mode) {
  // Unlike PlayBeep, there is no beep in place of the voice.
  if (VoiceGuideOn != 1) return;
  Sounds().Play(AppFolder + QStringLiteral("KWav/") + name + QStringLiteral(".wav"),
                mode == 1 ? Sound_Mode::Sync : Sound_Mode::Async);
}

}  // namespace brolvex
