/*
 * Runs set observation on motorised instruments: the observer sights each target once on face
 * left, and the remaining half sets are turned and measured from those sights. Measure_Auto_Sight
 * stores the readings in 1-based arrays of the shared Tuikai_State, and Auto_Tuikai turns to them
 * again with a circle offset. Run_Auto_Sets orders the half sets and face changes, so the
 * face-left sights must be complete before it starts. What differs between instruments is called
 * through Tuikai_Auto_Record. The Integer results are -1 for success and 0 for failure.
 */
#include "setobs/Tuikai_Auto.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Text.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Link_State.h"
#include "instruments/Srx.h"
#include "instruments/Topcon.h"
#include "instruments/Topcon_Motor.h"
#include "instruments/Ts_Models.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"
#include "setobs/Tuikai_Voice.h"
#include "setobs/Tuikai_Auto_Family.h"

namespace brolvex {
namespace {

using namespace auto_sets;

constexpr Double HalfTurn = 3.14159265358979;
constexpr Double TwoPiAngle = 6.28318530717958;
const QString RemeasureQuestion = QStringLiteral("測定エラーです、再測しますか。");

void Registers_On(Tuikai_Link_Host& host, bool on) {
  host.Control(u"cmdKanTouroku").Set_Enabled(on);
  host.Control(u"LTouroku").Set_Enabled(on);
}
bool Ask_Remeasure() { return Ask_Message(RemeasureQuestion, MsgYesNo) == AnsYes; }
template <class T>
void Grow(std::vector<T>& v, std::size_t size) {
  // Only ever enlarges, so earlier sights survive. Callers pass the index plus one because slot 0
  // is unused.
  if (v.size() < size) v.resize(size);
}

// ---- The common steps.

void Clear_Readings(Tuikai_Link_Host& host) {
  for (auto name : {u"txtSuihei", u"txtVerti", u"txtKyori1", u"txtKyori2"}) Set_Box(host, name, QString());
}

// The face change of the run: 47, then the change; "反転失敗。" when it fails.
bool Run_Face_Change(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f, bool to_right) {
  PlayBeep_Note(47, 0);
  if (f.change_face(host, to_right, host.Is_Semi_Automatic())) return true;
  Show_Message(QStringLiteral("反転失敗。"));
  return false;
}

// Back to face left after a face-right half-set that ended the run.
Integer End_On_Face_Left(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f, Integer result) {
  // The outcome of turning back is ignored, so the caller's result is returned even when the
  // instrument does not turn.
  if (f.back_to_face_left) f.back_to_face_left(host);
  else f.change_face(host, false, host.Is_Semi_Automatic());
  return result;
}

// One-set and three-set runs end on face right and must be turned back; a two-set run already ends
// on face left.
Integer Finished(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f, bool face_right) {
  PlayBeep_Note(67, 0);
  Show_Message(QStringLiteral("対回観測が終了しました。"));
  return face_right ? End_On_Face_Left(host, f, -1) : -1;
}

}  // namespace

// Returns null for a motor without an automatic run, so the result must be tested before it is
// passed on as a reference.
const Tuikai_Auto_Record* Current_Auto_Record() {
  switch (Current_Ts_Motor()) {
    case Ts_Motor::Srx: return &Srx_Auto_Record;
    case Ts_Motor::Tps1100: return &Leica_Auto_Record;
    case Ts_Motor::Topcon_Aim: return &Gpt9000_Auto_Record;
    default: return nullptr;
  }
}

bool Is_Prism_Constant_Ok(const QString& text, Double limit_mm) {
  bool ok = false;
  const Double mm = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(mm) && std::fabs(mm) <= limit_mm;
}

// Only raises a flag, which Auto_Tuikai polls between steps; Run_Half_Set clears it before the
// next half set.
void Abort_Auto_Run(Tuikai_Link_Host& host) { host.State().AbortRequested = true; }

// Takes one reading: kind 1 stores the angles and shows the first distance, any other kind fills
// only the second distance box. The flag ch is passed by reference, so the caller sees whether a
// distance was really requested.
Integer Measure_Auto_Sight(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f, Byte& ch, Integer kind, Integer k) {
  Tuikai_State& s = host.State();
  SerialPort& comm = host.Comm();
  if (!s.CommOpen || !comm.PortOpen()) return 0;
  comm.Set_RThreshold(0);
  const bool in_range = k > 0 && k < Integer(s.TargetDistanceFlag.size());
  // On face right of set 1 the target's own face-left choice replaces whatever flag the caller
  // passed.
  if (s.SetNo == 1 && s.FaceNo == 1 && in_range) ch = s.TargetDistanceFlag[k] == 1 ? 1 : 0;
  if (!f.leica_distance_rules) {
    if (s.NoDistanceFromNow == 1) ch = 0;
  } else if (!host.Is_Semi_Automatic()) {
    // Under these rules a fully automatic sight measures a distance everywhere except on face left
    // of set 1. A first target without a distance is measured too, but AutoDistance is cleared so
    // that no second distance follows, and its box is blanked further down.
    if (s.SetNo == 1 && s.FaceNo == 1 && k == 1 && ch == 0) ch = 1, s.AutoDistance = false;
    else if (!(s.SetNo == 1 && s.FaceNo == 0)) ch = 1;
    if (s.NoDistanceFromNow == 1) s.AutoDistance = false;
  }
  f.request(host, ch);
  comm.Set_RThreshold(0);

  // Without a wait of its own the record uses the timeout setting: index 1 gives (1 + 4) * 1000 =
  // 5000 ms.
  const int wait_ms = f.reply_wait_ms > 0 ? f.reply_wait_ms : (TsTimeoutIndex + 4) * 1000;
  const std::int64_t end = Tick_Ms() + wait_ms;
  QByteArray buffer;
  Tuikai_Reading r;
  bool arrived = false;
  Tuikai_Reply step = Tuikai_Reply::Wait;
  for (std::int64_t now = Tick_Ms(); now < end; now = Tick_Ms()) {
    // Input is appended, not replaced, because one reply may arrive in several pieces.
    if (comm.PortOpen()) buffer += comm.Input();
    step = f.read(host, buffer, r, arrived);
    if (step != Tuikai_Reply::Wait) break;
    // Blocks a short while for bytes instead of spinning, then lets events run.
    comm.Wait_For_Input(int(std::min<std::int64_t>(end - now, 20)));
    Clock().Idle(end - now);
  }
  // Clearing arrived sends an instrument error down the same path as silence: prompt, cancel bytes
  // and the timeout message.
  if (step == Tuikai_Reply::Error) {
    comm.Output(f.stop_bytes());
    arrived = false;
  }
  if (step != Tuikai_Reply::Reading) {
    // The reader reported an arrival but no full reading came in time, so this ends with sounds
    // alone and no message.
    if (arrived) {
      if (f.leica_distance_rules) PlayBeep_Note(2, 0);
      PlayBeep_Note(1, 0);
      return 0;
    }
    PlayBeep_Note(2, 0);
    if (comm.PortOpen()) comm.Output(QByteArrayLiteral("c\r\n"));
    Show_Message(QStringLiteral("タイムアウトエラー。"));
    return 0;
  }

  const QString dist = ch == 1 ? Format_Decimals(r.d, r.d_decimals) : QString();
  if (kind == 1) {
    // The count is raised before storing, so the first sight lands in slot 1.
    ++s.SightCount;
    Grow(s.SightH, s.SightCount + 1);
    Grow(s.SightV, s.SightCount + 1);
    // Only the observer's own sights set a target's distance choice and prism; the later half sets
    // read them by target number.
    if (s.SetNo == 1 && s.FaceNo == 0) {
      Grow(s.TargetDistanceFlag, s.SightCount + 1);
      Grow(s.TargetPrism, s.SightCount + 1);
      s.TargetDistanceFlag[s.SightCount] = ch;
      s.TargetPrism[s.SightCount] = host.Control(u"TextPrz").Text().trimmed();
    }
    s.SightH[s.SightCount] = r.h;
    s.SightV[s.SightCount] = r.v;
    host.txtSuihei().Set_Text(Format_Decimals(r.h, 4));
    host.txtVerti().Set_Text(Format_Decimals(r.v, 4));
    Set_Box(host, u"txtKyori1", dist);
    if (f.leica_distance_rules) {
      // Blanks the distance that was measured only because of the rule above, so a first target
      // sighted without a distance shows none.
      const bool flagless_backsight = s.SetNo == 1 && s.FaceNo == 1 && k == 1 && in_range && s.TargetDistanceFlag[k] == 0;
      if (s.NoDistanceFromNow == 1 || flagless_backsight) Set_Box(host, u"txtKyori1", QString());
    }
    Pump_Events();
    s.DirectionNo = Byte(std::max<Integer>(0, k));
    // When a second distance is still to come, the register buttons stay off until it is in, so an
    // incomplete sight cannot be registered.
    const bool second_follows = ch == 1 && s.AutoDistance;
    if (!second_follows && (!f.registers_in_first_half_only || (s.SetNo == 1 && s.FaceNo == 0))) Registers_On(host, true);
  } else {
    Set_Box(host, u"txtKyori2", Format_Decimals(r.d, r.d_decimals));
    if (!f.registers_in_first_half_only || (s.SetNo == 1 && s.FaceNo == 0)) Registers_On(host, true);
  }
  PlayBeep_Note(1, 0);
  return -1;
}

Integer Sight_First_Half(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f, Byte& distance) {
  Tuikai_State& s = host.State();
  // Counting from DirectionCount lets a repeat overwrite the failed try: with 2 directions
  // registered the sight goes to slot 3, and a second try with the count still 2 goes to slot 3
  // again.
  s.AutoSetNo = s.SightCount = s.DirectionCount;
  if (!f.first_half_steps(host, distance)) return 0;
  if (Measure_Auto_Sight(host, f, distance, 1, s.SightCount) != -1) return 0;
  Set_Box(host, u"txtKyori2", QString());
  PlayBeep_Note(99, 0);
  if (distance == 1 && s.AutoDistance) {
    if (f.before_second_distance) f.before_second_distance(host);
    if (Measure_Auto_Sight(host, f, distance, 2, s.DirectionCount) != -1) return 0;
  }
  PlayBeep_Note(24, 1);
  // Mode 1 registers the sight at once; otherwise the readings stay in the boxes with the register
  // buttons enabled.
  if (s.TsRegisterMode == 1) {
    host.Touroku_Kansoku();
    host.CmdTourokuTs().Set_Enabled(true);
    host.Control(u"LTouroku").Set_Enabled(true);
  }
  return -1;
}

namespace {
// The observer's face-left sights: repeated while the observer answers Yes.
void First_Half_Loop(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f, Byte distance) {
  for (;;) {
    // Each try gets a fresh copy, because the measurement may change the flag it is given.
    Byte d = distance;
    if (Sight_First_Half(host, f, d) == -1) return;
    if (!Ask_Remeasure()) return;
  }
}
Byte Distance_Flag(Tuikai_Link_Host& host) { return Ticked(host, u"Check1") ? 0 : 1; }
// Half-set 1R is handed the state of 測距なし itself (1 ticked, 0 not): the
// measurement takes each target's distance from its face-left sight anyway,
// and a flag of 0 sends no auto-pointing before it.
Byte No_Distance_State(Tuikai_Link_Host& host) { return Ticked(host, u"Check1") ? 1 : 0; }
}  // namespace

// Starts a new station by dropping all earlier sights, then takes the first target. It returns 0
// only when the instrument fails to start; an observer who gives up on the sight still gets -1.
Integer Start_Auto_Sets(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f) {
  Tuikai_State& s = host.State();
  s.SightCount = 0, s.AutoSetNo = 0, s.DirectionCount = 0;
  s.TargetDistanceFlag.assign(1, 0), s.TargetPrism.assign(1, QString());
  s.SightH.assign(1, 0), s.SightV.assign(1, 0);
  if (!f.start(host)) return 0;
  Byte distance = Distance_Flag(host);
  // Under the Leica rules Check3 asks for a distance even when Check1 is ticked.
  if (f.leica_distance_rules && Ticked(host, u"Check3")) distance = 1;
  // A distance count of 0.5 gives false, so half a set takes no second distance.
  s.AutoDistance = s.DSetCount >= 1;
  Registers_On(host, false);
  First_Half_Loop(host, f, distance);
  return -1;
}

void Measure_First_Half(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f) {
  Tuikai_State& s = host.State();
  s.TsRegisterMode = TuikaiMeasureButton == 1 ? 2 : 1;
  s.AutoDistance = s.DSetCount >= 1;
  First_Half_Loop(host, f, Distance_Flag(host));
}

// Measures one half set over the stored targets, from n down to 1 when reverse is set, otherwise
// upwards. The angle offset turns the face-left directions to this half set's circle position, and
// a preset of 0 or less leaves the circle alone. It returns -1 only when the last target was
// recorded without an abort.
Integer Auto_Tuikai(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f, Byte& d, Byte reverse, Byte face,
                    Double offset, Integer preset) {
  Tuikai_State& s = host.State();
  s.FaceNo = face;
  const Integer n = s.AutoSetNo;
  bool result = false, stop = false;
  int errors = 0, visits = 0;
  QString failed;
  bool again = false;  // the same target once more after a failed step
  Integer k = reverse != 0 ? n : 1;
  const Integer step = reverse != 0 ? -1 : 1;
  while (k >= 1 && k <= n && !stop && k < Integer(s.SightH.size())) {
    Clear_Readings(host);
    Set_Box(host, u"txtTen", k < Integer(s.DirTargetName.size()) ? s.DirTargetName[k].trimmed() : QString());
    Set_Box(host, u"txtFH", Format_Decimals(k < Integer(s.DirTargetHeight.size()) ? s.DirTargetHeight[k] : 0, 3));
    if (f.shows_prism) {
      const QString prism = k < Integer(s.TargetPrism.size()) ? s.TargetPrism[k] : QString();
      Set_Box(host, u"TextPrz", prism);
      Set_Box(host, u"ComboPrizum", prism);
      result = false;
    }
    Pump_Events();
    // Only a flag of 1 is looked up per target; 0 is passed on as it is.
    if (d == 1) d = k < Integer(s.TargetDistanceFlag.size()) ? s.TargetDistanceFlag[k] : 0;
    // A sight at 30° with a half-turn offset is aimed at 210°. On face right a zenith angle of 85°
    // becomes 360 - 85 = 275°.
    const Double h = Normalize_Angle(Convert_Dms_To_Rad(s.SightH[k]) + offset);
    const Double zenith = Convert_Dms_To_Rad(s.SightV[k]);
    const Double v = Normalize_Angle(face == 0 ? zenith : TwoPiAngle - zenith);
    // A preset the instrument did not take ends the half set (told there).
    if (++visits == 1 && preset > 0 && !host.Set_Circle_Preset(preset, 1)) {
      result = false;
      break;
    }
    // After Esc a failed step is not tried again.
    if (again && s.AbortRequested) break;
    const bool semi = host.Is_Semi_Automatic();
    // A failed aim leaves k unchanged, so the next pass tries the same target. The visit counter
    // has already moved on, so the circle is not preset a second time.
    again = !f.aim(host, h, v, k, semi, failed);
    if (again) {
      // A device that is gone has been told as such; no further try can
      // reach it, and the step's own words would blame the instrument.
      if (host.Comm().Device_Lost()) {
        result = false;
        break;
      }
      // Failures add up over the whole half set, not per target, and the third one ends it.
      if (++errors >= 3) break;
      continue;
    }
    // Cleared until this target is recorded, so a break below cannot hand back the previous
    // target's success.
    result = false;
    // Esc (AbortRequested) is read here, once the target is turned to: a
    // sight being measured when it came was finished and recorded first.
    if (s.AbortRequested) break;
    if (semi) {
      PlayBeep_Note(68, 0);
      Show_Message(ConfirmText);
    }
    // Repeats the measurement on the same target until it succeeds, the observer answers No or an
    // abort is pending.
    for (;;) {
      if (Auto_Sokutei(host, f, d, k, face)) break;
      if (s.AbortRequested || !Ask_Remeasure()) {
        stop = true;
        break;
      }
    }
    Registers_On(host, false);
    if (stop) break;
    // From set 2 on, the distances a fully automatic run shows under these rules are blanked
    // before the sight is recorded.
    if (f.leica_distance_rules && !semi && s.SetNo > 1) Set_Box(host, u"txtKyori1", QString()), Set_Box(host, u"txtKyori2", QString());
    s.DirectionNo = Byte(k);
    host.Record_Tuikai_Sight();
    PlayBeep_Note(24, 1);
    result = true;
    k += step;
  }
  if (errors > 2) {
    // An empty turn_error means the record leaves the wording to its aim step, which filled in the
    // failed text.
    Show_Message(*f.turn_error ? QString::fromUtf8(f.turn_error) : failed);
    result = false;
  }
  // An abort fails the half set even if it came while the last target was being recorded.
  if (s.AbortRequested) result = false;
  return result ? -1 : 0;
}

Integer Run_Half_Set(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f, Byte& d, Byte reverse, Byte face,
                     Double offset, Integer preset) {
  host.State().AbortRequested = false;
  const Integer result = Auto_Tuikai(host, f, d, reverse, face, offset, preset);
  Pump_Events();
  return result;
}

Integer Run_Auto_Sets(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f) {
  Tuikai_State& s = host.State();
  // A class below one set has no automatic run.
  s.SetCountWhole = Byte(std::nearbyint(s.HSetCount));
  // By default nearbyint rounds halves to the even number, so a count of 0.5 becomes 0 and stops
  // here; std::round would make it 1 and let the run begin.
  if (s.SetCountWhole < 1) {
    Show_Message(QStringLiteral("半対回では、自動対回はできません。"));
    return 0;
  }
  const bool two_sets = s.SetCountWhole == 2;
  if (f.collimation_mode && !f.collimation_mode(host, host.Is_Semi_Automatic())) return 0;
  // The number of registered directions is the n that Auto_Tuikai walks through.
  s.AutoSetNo = s.DirectionCount;
  auto face_change = [&](bool to_right) {
    if (!Run_Face_Change(host, f, to_right)) return false;
    if (f.after_face_change && s.SetNo > 1) f.after_face_change(host, host.Is_Semi_Automatic());
    return true;
  };
  if (!face_change(true)) return 0;
  // The labels of set 1 face right carry the next set's origin, as in the manual sets.
  s.SetCircle = two_sets ? 90 : 60;
  Byte d = No_Distance_State(host);
  // Each half set begins at the target where the one before ended: set 1 face right runs n to 1,
  // set 2 then starts at 1 on the same face, which saves a face change.
  if (f.run_half_set(host, d, 1, 1, HalfTurn, -1) != -1) return End_On_Face_Left(host, f, 0);
  if (s.SetCountWhole == 1) return Finished(host, f, true);

  if (!host.Judge_Set_And_Ask()) return 0;
  Pump_Events();
  PlayBeep_Note(45, 1);
  // Distances belong to set 1; both the flag and the second distance are switched off for the sets
  // that follow.
  d = 0;
  s.AutoDistance = false;
  host.Advance_Set(1);
  PlayBeep_Note(two_sets ? 52 : 53, 0);
  // The circle origins are 0° and 90° for two sets, or 0°, 60° and 120° for three. Set 2 starts on
  // face right, so half a turn is added: 270° or 240°, matching the preset.
  const Double r2 = two_sets ? 4.712388980384685 : Convert_Dms_To_Rad(240);
  if (f.run_half_set(host, d, 0, 1, r2, two_sets ? 270 : 240) != -1) return End_On_Face_Left(host, f, 0);
  if (!face_change(false)) return 0;
  host.Advance_Set(0);
  const Double l2 = two_sets ? 1.570796326794895 : Convert_Dms_To_Rad(60);
  // No preset here: turning the telescope over already brings the 270° or 240° origin to 90° or
  // 60°. The instrument is on face left, so a failure needs no turning back.
  if (f.run_half_set(host, d, 1, 0, l2, -1) != -1) return 0;
  if (two_sets) return Finished(host, f, false);

  PlayBeep_Note(46, 1);
  host.Advance_Set(1);
  if (f.presets_set3_before && !host.Set_Circle_Preset(120, 1)) return 0;
  PlayBeep_Note(54, 0);
  if (f.run_half_set(host, d, 0, 0, Convert_Dms_To_Rad(120), 120) != -1) return 0;
  if (!face_change(true)) return 0;
  host.Advance_Set(0);
  if (f.run_half_set(host, d, 1, 1, Convert_Dms_To_Rad(300), -1) != -1) return End_On_Face_Left(host, f, 0);
  return Finished(host, f, true);
}

}  // namespace brolvex
