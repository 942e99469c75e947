/*
 * Carries out single steps of an automatic half set and answers each with true for "go on" or
 * false for "failed". The Topcon and SRX senders report success as -1, which is turned into true
 * here, while the Leica steps share one send-and-wait routine and differ in the time they allow.
 * The turn and both prism steps first ask Is_Same_Target and do nothing when the instrument still
 * stands on the target. Tuikai_Auto_Sokutei then takes the readings through the routine handed to
 * it.
 */
#include "setobs/Tuikai_Auto_Steps.h"

#include "core/Numbers.h"
#include "core/Settings.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Srx.h"
#include "instruments/Topcon_Motor.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "setobs/Tuikai_Voice.h"

namespace brolvex {
namespace {

// A Leica command, then its own answer read for up to `window_ms`: the line
// "?" is taken, an error or warning line (a refusal such as "@W1285") is not. What was still
// unread before the command is an earlier command's answer and is dropped
// first, so that it is never taken for this one's.
bool Send_And_Wait_Question(Tuikai_Link_Host& host, Byte code, const QString& value, int window_ms) {
  Wait_Ms(TsWaitMs);
  SerialPort& comm = host.Comm();
  if (comm.PortOpen()) comm.Input();
  Send_Leica_Gsi_Command(host, code, value);
  comm.Set_RThreshold(0);
  host.Timer1().Set_Enabled(false);
  return Read_Leica_Answer(host, window_ms);
}

}  // namespace

bool Read_Leica_Answer(Tuikai_Link_Host& host, int window_ms) { return Wait_Gsi_Ack(host.Comm(), window_ms); }

bool Lica_Send_Answered(Tuikai_Link_Host& host, Byte code) {
  // A code without command text would bring no answer, and waiting for it would cost the full 2
  // seconds.
  if (Leica_Gsi_Command_Text(host, code, QString()).isEmpty()) return true;
  return Send_And_Wait_Question(host, code, QString(), 2000);
}

// Face 0 is r and face 1 is l. With AutoSetNo 5, set 1 face l runs back from target 5, where face
// r ended, so target 5 with repeat 0 is true and with repeat 1 false; set 2 face l then begins on
// target 1, where set 1 stopped.
bool Is_Same_Target(const Tuikai_State& s, Integer target, Byte repeat) {
  const bool last = target == s.AutoSetNo && repeat == 0;
  if (s.SetNo == 1 && s.FaceNo == 1) return last;
  if (s.SetNo == 2 && s.FaceNo == 1) return target == 1;
  if (s.SetNo == 2 && s.FaceNo == 0) return last;
  if (s.SetNo == 3 && s.FaceNo == 0) return target == 1;
  if (s.SetNo == 3 && s.FaceNo == 1) return last;
  return false;
}

bool GPT9000AC_Senkai_Check(Tuikai_Link_Host& host, Double& h, Double& v, Integer target, bool semi_automatic) {
  if (Is_Same_Target(host.State(), target, 0)) return true;
  Wait_Ms(TsWaitMs);
  const Double unit = semi_automatic ? 5 : 30;
  // Rounded to the unit before the conversion, and written back to the caller's variables. On the
  // early return above they keep the values passed in.
  h = Convert_To_Dms(0, Round_Angle_Unit(h, unit));
  v = Convert_To_Dms(0, Round_Angle_Unit(v, unit));
  const int code = semi_automatic ? 10 : 11;
  if (Send_Topcon_Motor_Command(host, code, h, v) == -1) return true;
  // The second try sends the same converted angles; its result is final.
  return Send_Topcon_Motor_Command(host, code, h, v) == -1;
}

bool GPT9000AC_Prism_Set(Tuikai_Link_Host& host, Integer target, bool set_prism_constant) {
  if (!set_prism_constant || Is_Same_Target(host.State(), target, 0)) return true;
  Wait_Ms(TsWaitMs);
  // The failed step's words are told by the half-set after its third failure.
  const Tuikai_State& s = host.State();
  // A target past the end of the list gives empty text instead of an index out of range.
  const QString prism = target < Integer(s.TargetPrism.size()) ? s.TargetPrism[target] : QString();
  return Set_Topcon_Prism_Constant(host, Parse_Double(prism), QString());
}

bool GPT9000AC_Aim(Tuikai_Link_Host& host, bool semi_automatic) {
  if (semi_automatic) return true;
  Wait_Ms(TsWaitMs);
  if (Send_Topcon_Motor_Command(host, 16) != -1) return false;
  // Accepting the command is not enough: the step is done only when the instrument reports ready
  // again.
  return Wait_Topcon_Ready(host) == -1;
}

bool Lica_Prism_Send(Tuikai_Link_Host& host, const QString& value) { return Send_And_Wait_Question(host, 26, value, 500); }

bool Lica_Send_Wait(Tuikai_Link_Host& host, Byte code, const QString& value) {
  return Send_And_Wait_Question(host, code, value, 8000);
}

bool Lica_Prism_Set(Tuikai_Link_Host& host, const QString& value, Integer target, bool set_prism_constant) {
  if (!set_prism_constant || Is_Same_Target(host.State(), target, 0)) return true;
  // Up to three tries of 500 ms each, ending at the first "?" answer.
  for (int i = 0; i < 3; ++i)
    if (Lica_Prism_Send(host, value)) return true;
  return false;
}

bool Tuikai_Auto_Sokutei(Tuikai_Link_Host& host, Tuikai_Auto_Family family, Byte& distance, Integer target,
                         Byte face, const Tuikai_Get_Sight& get_sight) {
  PlayBeep_Note(19, 0);
  const bool srx = family == Tuikai_Auto_Family::Srx;
  if (srx && distance == 1) Send_Srx_Command(host, 52);
  if (get_sight(distance, 1, target, face) == 0) return false;
  // Emptied after the first reading so that the second distance of an earlier sight does not stay
  // on the form.
  host.Control(u"txtKyori2").Set_Text(QString());
  // The reading routine may change the distance flag, so it is tested again here and not
  // remembered from the start.
  if (distance != 1 || !host.State().AutoDistance) return true;
  if (srx) Send_Srx_Command(host, 28);
  return get_sight(distance, 2, target, face) != 0;
}

}  // namespace brolvex
