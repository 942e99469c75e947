// The GPT9000 of the automatic sets (model 16), Topcon frames: "ZB0" at the
// start, the angle and distance mode frames with "C067", the prism
// constant, the turn "TCA" or "TLA" with auto-collimation "AIM", the face
// changes "TOV0", "TOV1", "TOV4" and "TOV5", and its reply reading.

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

// Carries its own ETX and CR LF, so it is sent as it stands, whereas Gpt_Request keeps the bare
// text and adds the tail when sending.
const QByteArray AngleModeFrame = QByteArrayLiteral("Z10091\x03\r\n");
// Reads TextPrz, not the ComboPrizum list, so a constant chosen in the list has to be copied to
// TextPrz before this is called.
bool Gpt_Prism_Ok(Tuikai_Link_Host& host) {
  return Is_Prism_Constant_Ok(host.Control(u"TextPrz").Text().trimmed(), Gpt9000_Auto_Record.prism_limit_mm);
}
bool Gpt_Start(Tuikai_Link_Host& host) {
  if (Send_Topcon_Motor_Command(host, 6) != -1) {
    Show_Message(QStringLiteral("測定エラー"));
    return false;
  }
  PlayBeep_Note(51, 1);
  PlayBeep_Note(55, 1);
  PlayBeep_Note(68, 0);
  Show_Message(CirclePrompt);
  return true;
}
// Collimation comes first, then the circle preset, then the prism constant; the first step that
// fails returns false and the later ones are not sent.
bool Gpt_First_Half_Steps(Tuikai_Link_Host& host, Byte) {
  SerialPort& comm = host.Comm();
  if (Ticked(host, u"Check3")) {
    Send_Topcon_Command_Wait(comm, AngleModeFrame, 0);
    Wait_Ms(TsWaitMs);
    if (Send_Topcon_Motor_Command(host, 16) != -1) {
      Show_Message(QStringLiteral("自動視準設定エラー1。"));
      return false;
    }
    if (Wait_Topcon_Ready(host) != -1) {
      Show_Message(QStringLiteral("自動視準 ＴＭＳリターンエラー。1"));
      return false;
    }
  }
  // The circle is preset only while AutoSetNo is 0; at later sights the && skips the call, so the
  // circle's orientation is not set anew.
  if (host.State().AutoSetNo == 0 && !host.Set_Circle_Preset(0, 1)) return false;
  Wait_Ms(TsWaitMs);
  Send_Topcon_Command_Wait(comm, AngleModeFrame, 0);
  Wait_Ms(TsWaitMs);
  PlayBeep_Note(19, 0);
  if (Ticked(host, u"Check4")) {
    const QString text = host.Control(u"ComboPrizum").Text().trimmed();
    Set_Box(host, u"TextPrz", text);
    if (!Gpt_Prism_Ok(host)) {
      Show_Message(TopconPrismFailedText);
      return false;
    }
    if (!Set_Topcon_Prism_Constant(host, Parse_Double(text))) return false;
  }
  return true;
}
// Works in two stages: the mode frame is sent and its answer awaited, then "C067" goes out without
// a wait and Gpt_Read collects what comes back. If the mode frame is not answered, "C067" is not
// sent.
void Gpt_Request(Tuikai_Link_Host& host, Byte distance) {
  TsWaitState = 0;
  TopconLastRequest = distance == 1 ? QByteArrayLiteral("Z34093") : QByteArrayLiteral("Z10091");
  TsMeasureRequested = distance == 1 ? 1 : 0;
  SerialPort& comm = host.Comm();
  const bool answered = Send_Topcon_Command_Wait(comm, TopconLastRequest + "\x03\r\n", 0) == -1;
  // Emptied before "C067" goes out, so that bytes left from the mode exchange are not parsed as
  // the reading.
  CommRxBuffer.clear();
  if (!answered) return;
  Wait_Ms(TsWaitMs);
  comm.Output(QByteArrayLiteral("C067\x03\r\n"));
}
// Moves the new bytes into the shared CommRxBuffer, where a frame split over several calls grows
// together. Lines that give no reading are passed over, so the result is either Wait or Reading.
Tuikai_Reply Gpt_Read(Tuikai_Link_Host& host, QByteArray& buffer, Tuikai_Reading& r, bool& arrived) {
  CommRxBuffer += buffer;
  buffer.clear();
  // Tested before the search for a line end: at 513 bytes everything goes, a complete frame among
  // them.
  if (CommRxBuffer.size() > Reply_Cap) CommRxBuffer.clear();
  for (;;) {
    // CR LF is looked for first, and ETX counts only without it: "ABC", ETX, CR LF gives end 4,
    // "ABC", ETX alone gives 3.
    qsizetype end = CommRxBuffer.indexOf("\r\n");
    if (end < 0) end = CommRxBuffer.indexOf('\x03');
    if (end < 0) return Tuikai_Reply::Wait;
    host.Timer1().Set_Enabled(false);
    const Ts_Reading reading = Parse_Topcon_Reply(host, CommRxBuffer, int(end));
    host.Timer1().Set_Enabled(false);
    if (reading.result == -1) {
      arrived = true;
      r.h = reading.horizontal, r.v = reading.vertical, r.d = reading.slope_distance, r.d_decimals = 3;
      return Tuikai_Reply::Reading;
    }
    // Another round starts while a line end is left, so the loop relies on Parse_Topcon_Reply
    // taking the parsed line out of CommRxBuffer.
    if (CommRxBuffer.indexOf("\r\n") < 0 && CommRxBuffer.indexOf('\x03') < 0) return Tuikai_Reply::Wait;
  }
}
bool Gpt_Face(Tuikai_Link_Host& host, bool right, bool semi) {
  const int code = right ? (semi ? 13 : 22) : (semi ? 12 : 21);
  return Send_Topcon_Motor_Command(host, code) == -1;
}
// Each step writes its own text to `failed`, which matters because this family's turn_error is
// empty and the last such text is the one shown.
bool Gpt_Aim(Tuikai_Link_Host& host, Double h, Double v, Integer k, bool semi, QString& failed) {
  Send_Topcon_Command_Wait(host.Comm(), AngleModeFrame, 0);
  Wait_Ms(TsWaitMs);
  const bool prism = Ticked(host, u"Check4");
  // The box is checked only when Check4 is ticked and the instrument moves to another target.
  if (prism && !Is_Same_Target(host.State(), k, 0) && !Gpt_Prism_Ok(host)) {
    failed = QStringLiteral("プリズム定数設定エラー。2");
    return false;
  }
  if (!GPT9000AC_Prism_Set(host, k, prism)) {
    failed = QStringLiteral("プリズム定数設定エラー。2");
    return false;
  }
  if (!GPT9000AC_Senkai_Check(host, h, v, k, semi)) {
    failed = QStringLiteral("旋回エラー。2");
    return false;
  }
  if (!GPT9000AC_Aim(host, semi)) {
    failed = QStringLiteral("自動視準エラー。2");
    return false;
  }
  return true;
}
void Gpt_Back_To_Face_Left(Tuikai_Link_Host& host) { Send_Topcon_Motor_Command(host, 12); }
QByteArray Gpt_Stop() { return Topcon_Frame(Topcon_Motor_Text(19, 0, 0)); }

}  // namespace

// The values are matched to the fields by position, so a field added to or moved in
// Tuikai_Auto_Record must be changed here at the same place.
const Tuikai_Auto_Record Gpt9000_Auto_Record = {
    Tuikai_Auto_Family::Gpt9000, 0, Gpt_Start, Gpt_First_Half_Steps, nullptr, Gpt_Request, Gpt_Read,
    nullptr, Gpt_Face, Gpt_Back_To_Face_Left, nullptr, Gpt_Aim, Gpt_Stop, "", false, true, true, true, 99.9,
    true, false, Run_Gpt9000_Half_Set};

Integer Run_Gpt9000_Half_Set(Tuikai_Link_Host& h, Byte& d, Byte reverse, Byte face, Double offset, Integer preset) {
  return Run_Half_Set(h, Gpt9000_Auto_Record, d, reverse, face, offset, preset);
}

}  // namespace brolvex
