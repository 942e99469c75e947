#include "setobs/Tuikai_Voice.h"

#include "core/State.h"
#include "platform/Sound_Service.h"

namespace brolvex {
namespace {

// The named prompts of Beep_N/ below 32; the numbers missing here (9, 20,
// 21, 27) have no file.
struct Named_Prompt {
  int number;
  const char* file;
};
constexpr Named_Prompt Named_Prompts[] = {
    {6, "Touroku.wav"},  {7, "Hozon.wav"},     {8, "BsOk.wav"},      {10, "Usiro.wav"},       {11, "Maee.wav"},
    {12, "Otukare.wav"}, {13, "Fusei.wav"},    {14, "Save.wav"},     {15, "Kiroku.wav"},      {16, "Kaijyo.wav"},
    {17, "TnName.wav"},  {18, "BsKaisi.wav"},  {19, "Sokutei.wav"},  {22, "Setudan.wav"},     {23, "Setuzoku.wav"},
    {24, "SokuteiOK.wav"}, {25, "TimeOut.wav"}, {26, "Sakujyo.wav"}, {28, "Uwagaki.wav"},     {29, "SousinSumi.wav"},
    {30, "User.wav"},    {31, "Dsousin.wav"},
};
constexpr const char* Effects[] = {"Beep/beep.wav", "Beep/Alarm.wav", "Beep/OpenProg.wav", "Beep/CloseProg.wav",
                                   "Beep/Genba.wav"};

}  // namespace

QString Tuikai_Voice_File(int number) {
  if (number >= 1 && number <= 5) return QLatin1String(Effects[number - 1]);
  if (number >= 32 && number <= 81) return QStringLiteral("Beep_N/%1.wav").arg(number);
  for (const Named_Prompt& p : Named_Prompts)
    if (p.number == number) return QStringLiteral("Beep_N/") + QLatin1String(p.file);
  return QString();
}

void PlayBeep_Note(int number, int wait) {
  if (number <= 0) return;
  // The effects never wait and ignore the voice guide.
  if (number <= 5) {
    Sounds().Play(AppFolder + Tuikai_Voice_File(number), Sound_Mode::Async);
    return;
  }
  if (TuikaiVoiceGuide != 1) {
    Sounds().Play(AppFolder + QStringLiteral("Beep_N/beep.wav"), Sound_Mode::Async);
    return;
  }
  const QString file = Tuikai_Voice_File(number);
  if (file.isEmpty()) return;
  Sounds().Play(AppFolder + file, wait != 0 ? Sound_Mode::Sync : Sound_Mode::Async);
}

}  // namespace brolvex
