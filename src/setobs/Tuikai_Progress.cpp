/*
 * Keeps the order of the half sets and the rules tied to it: which items are still measured, which
 * face and circle come next, and how a sight is labelled. All progress is in the Tuikai_State
 * passed in. Next_Half_Set changes face and circle but not SetNo, which Update_Set_Items raises.
 */
#include "setobs/Tuikai_Progress.h"

#include <cmath>

#include "core/Numbers.h"
#include "setobs/Tuikai_Voice.h"

namespace brolvex {

Circle_Texts Circle_Preset_Texts(Integer circle) {
  if (circle != 0 && circle != 270 && circle != 240 && circle != 120) return {};
  // Padded to three digits: 120 gives "+1200100" and 0 gives "000" in front of "0100".
  const QString d = QStringLiteral("%1").arg(circle, 3, 10, QLatin1Char('0'));
  return {QStringLiteral("+") + d + QStringLiteral("0100"), QString::number(circle) + QStringLiteral(".0100"),
          d + QStringLiteral("0100"), QString::number(circle) + QStringLiteral("-01-00")};
}

QString Make_Kansoku_Label(Tuikai_State& s, const QString& vertical_text) {
  QString label;
  switch (s.SetCircle) {
    case 0: label = QStringLiteral("0  "); break;
    // The presets 270 and 240 belong to face 反, so the label shows them less 180: 90 and 60.
    case 270: label = QStringLiteral("90 "); break;
    case 240: label = QStringLiteral("60 "); break;
    case 120: label = QStringLiteral("120"); break;
    default: label = QStringLiteral("   ");
  }
  // Cleared once used, so the following sights get blanks until a new circle is set.
  s.SetCircle = -1;
  const bool left = s.FaceNo != 0 || (s.SeihanMode == 1 && Parse_Double(vertical_text) > 180);
  label += left ? QLatin1Char('L') : QLatin1Char('R');
  // Two registrations make one direction: counts 1 and 2 give 1, counts 3 and 4 give 2.
  const int number = s.SeihanMode == 1 ? int(std::lround(s.DirectionNo * 0.5 + 0.001)) : s.DirectionNo;
  label += (QStringLiteral("   ") + QString::number(number)).right(2);
  return label;
}

// The flags are set here but not cleared; Start_Station does that. Programme 1, for example, stops
// distances at set 2 and vertical angles at set 3.
void Update_Set_Items(Tuikai_State& s, Byte new_set) {
  if (new_set == 1) ++s.SetNo;
  switch (s.SetProgram) {
    case 0:
    case 2:
      if (s.SetNo == 2) s.NoDistanceFromNow = s.NoVerticalFromNow = 1;
      break;
    case 1:
      if (s.SetNo == 2) s.NoDistanceFromNow = 1;
      if (s.SetNo == 3) s.NoVerticalFromNow = 1;
      break;
    case 3:
      if (s.SetNo == 1 && new_set == 0) s.NoDistanceFromNow = 1;
      if (s.SetNo == 2) s.NoVerticalFromNow = 1;
      break;
    case 4:
      if (s.SetNo == 1 && new_set == 0) s.NoDistanceFromNow = 1;
      break;
    default: break;
  }
}

bool Is_Face_Turned(const Tuikai_State& s, Double vertical_dms) {
  const Double v = Convert_Dms_To_Rad(vertical_dms);
  // The result is in degrees.minutes, so 0.02 is two minutes. After a vertical angle of 85° the
  // turned telescope should read 275°.
  const Double d = Convert_To_Dms(0, Round_Angle_Unit(std::fabs(v - (TwoPi - s.LastVerticalSei)), 1));
  return d < 0.02;
}

bool Is_Circle_Reading_Ok(const Tuikai_State& s, Double horizontal_dms) {
  if (s.SetPhase == 0) return true;
  Double expected = -1;
  if (s.SetPhase == 1 && s.FaceNo == 0) expected = 0.0100;
  if (s.SetPhase == 2 && s.FaceNo == 1) expected = 270.0100;
  if (s.SetPhase == 3 && s.FaceNo == 1) expected = 240.0100;
  if (s.SetPhase == 4 && s.FaceNo == 0) expected = 120.0100;
  if (expected < 0) expected = 0;
  Double diff = std::fabs(Convert_Dms_To_Rad(horizontal_dms) - Convert_Dms_To_Rad(expected));
  // 359°59′ is two minutes from 0°01′, not a circle away.
  if (diff > Pi) diff = TwoPi - diff;
  return Convert_To_Dms(0, Round_Angle_Unit(diff, 1)) <= 0.04;
}

bool Next_Half_Set(Tuikai_State& s, int flag, const std::function<void(Integer)>& preset) {
  auto say = [](std::initializer_list<int> prompts) {
    if (TuikaiVoiceGuide != 1) return;
    for (int p : prompts) PlayBeep_Note(p, 1);
  };
  auto set_circle = [&](Integer circle) {
    // Without a callback the circle is only noted for the next label.
    if (preset) preset(circle);
    else s.SetCircle = circle;
  };
  s.SetPhase = 0;
  if (s.SetProgram == HalfSetProgram) return false;
  const bool three = Is_Three_Set_Program(s.SetProgram);
  if (flag != 0) {
    switch (s.SetNo) {
      case 1:
        if (s.FaceNo != 1) return false;
        if (Is_One_Set_Program(s.SetProgram)) return true;
        say({36, 48, 45, three ? 53 : 52});
        s.FaceNo = 1;
        set_circle(three ? 240 : 270);
        s.SetPhase = three ? 3 : 2;
        return false;
      case 2:
        if (s.FaceNo == 1) {
          say({60, 47});
          s.FaceNo = 0;
          return false;
        }
        if (Is_Two_Set_Program(s.SetProgram)) return true;
        say({37, 48, 46, 54});
        s.FaceNo = 0;
        set_circle(120);
        s.SetPhase = 4;
        return false;
      case 3:
        if (s.FaceNo != 0) return true;
        // Set 3 begins on face 正, so its first half leaves the switch and turns to 反 below.
        break;
      default: return false;
    }
  }
  say({60, 47});
  s.FaceNo = 1;
  return false;
}

}  // namespace brolvex
