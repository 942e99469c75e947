/*
 * Presets the horizontal circle and reports through TsRequestState and a message whether the
 * instrument took it. Set_Ts_Horizontal_Angle chooses the route from the model's row; the family
 * route goes through Send_Ts_Circle_Set, which combines the sender's own result with a reply
 * waited for here. The receive threshold is 0 while replies are read in place, and it must be back
 * at 1 at the end for normal reception to resume.
 */
#include "instruments/Angle_Set.h"

#include <algorithm>

#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/InstrumentHost.h"
#include "instruments/GeoCom.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Link_State.h"
#include "instruments/Nikon.h"
#include "instruments/Serial_Link.h"
#include "instruments/Single_Models.h"
#include "instruments/Srx.h"
#include "instruments/Topcon.h"
#include "instruments/Topcon_Motor.h"
#include "instruments/Ts_Models.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

const QByteArray Ack("\x06");

void Gsi(InstrumentHost& host, Byte code, const QString& value) { Send_Leica_Gsi_Command(host, code, value); }

}  // namespace

QString Angle_Set_Refused_Text(const QString& code) {
  return QStringLiteral("ゼロセットを器械が拒否しました。 ") + code;
}

// The verdict is kept in a variable the callback writes to, so the refusal code outlives the read;
// the callback's own result only says whether to go on reading.
Ts_Set_Verdict Wait_For_Set_Reply(SerialPort& comm, Ts_Set_Reply_Reader read, int ms) {
  Ts_Set_Verdict heard;
  QByteArray collected;
  Read_Port_Until(
      comm, collected, Tick_Ms(), ms,
      [&](const QByteArray& got) {
        if (read) heard = read(got);
        // A verdict ends the wait at once, even before the line or frame is complete.
        if (heard.reply != Ts_Set_Reply::Undecided) return -1;
        return got.contains('\r') || got.contains('\x03') ? -1 : Keep_Reading;
      },
      0);
  // Undecided never leaves this function, so callers have only acknowledged, refused and not
  // acknowledged to handle.
  if (heard.reply == Ts_Set_Reply::Undecided) heard.reply = Ts_Set_Reply::Not_Acknowledged;
  return heard;
}

// The same angle in the three notations the families need: 120 gives "+1200100", "120.0100" and
// "1200100", that is 120 degrees 1 minute 0 seconds. Only preset 0 is an exact zero; the others
// lie one minute past the round value.
Angle_Preset_Texts Angle_Preset(Integer preset) {
  auto of = [](const char* seven, const char* dms) {
    return Angle_Preset_Texts{QStringLiteral("+") + QLatin1String(seven), QLatin1String(dms), QLatin1String(seven)};
  };
  switch (preset) {
    case 0: return of("0000000", "0.0000");
    case 1: return of("0000100", "0.0100");
    case 120: return of("1200100", "120.0100");
    case 240: return of("2400100", "240.0100");
    case 270: return of("2700100", "270.0100");
    default: return {};
  }
}

// The threshold is still 0 on return, whatever the result, so the caller has to set it back to 1.
Integer Send_Pentax_Prompted_Text(SerialPort& comm, const QByteArray& text) {
  comm.Set_RThreshold(0);
  comm.Output("l");
  const Ts_Set_Reply_Reader prompt = Current_Ts_Model().family->set_reply;
  // "l" is sent once and only the wait is repeated. A complete line that is not the prompt ends
  // its wait early and uses up one of the ten tries, so the total can be shorter than 3 seconds.
  for (int i = 0; i < 10; ++i) {
    if (Wait_For_Set_Reply(comm, prompt, 300).reply == Ts_Set_Reply::Acknowledged) {
      comm.Output(text);
      return -1;
    }
  }
  return 0;
}

Ts_Circle_Set Send_Ts_Circle_Set(InstrumentHost& host, SerialPort& comm, const Angle_Preset_Texts& texts) {
  const Ts_Family& family = *Current_Ts_Model().family;
  // A family that sends no set has no answer to wait for.
  if (!family.set_angle) return {};
  // Whose answer counts is the family's: its sender's, or the reply waited
  // for here, judged by the family's reader.
  const Ts_Set_Answer sent = family.set_angle(host, comm, texts);
  Ts_Set_Verdict heard;
  // This wait depends on angle_ack_ms alone, not on what the sender returned. Families without a
  // reader are judged by a plain ACK byte.
  if (family.angle_ack_ms > 0) {
    if (family.set_reply)
      heard = Wait_For_Set_Reply(comm, family.set_reply, family.angle_ack_ms);
    else
      heard.reply = Wait_For_Reply(comm, Ack, family.angle_ack_ms) == -1 ? Ts_Set_Reply::Acknowledged
                                                                         : Ts_Set_Reply::Not_Acknowledged;
  }
  // What was heard here counts only when the sender left the answer to this function; a sender
  // that judged its own reply is not overruled by silence afterwards.
  const bool waited_here = sent == Ts_Set_Answer::To_Cycle && family.angle_ack_ms > 0;
  Ts_Circle_Set result;
  if (sent == Ts_Set_Answer::Unanswered || (waited_here && heard.reply == Ts_Set_Reply::Not_Acknowledged))
    result = {true, AngleSetUnacknowledgedText};
  else if (waited_here && heard.reply == Ts_Set_Reply::Refused)
    result = {true, Angle_Set_Refused_Text(heard.code)};
  else if (sent == Ts_Set_Answer::Told)
    result.failed = true;
  // A set the sender has already told about comes back as failed with an empty text, which keeps
  // the user from getting two messages for one failure.
  return result;
}

// TsRequestState is written here only on failure, so a caller that tests it for 2 must have given
// it another value beforehand.
void Set_Ts_Horizontal_Angle(InstrumentHost& host, SerialPort& comm, Integer preset) {
  const int model = Ts_Model_Code();
  const Ts_Model_Row& row = Ts_Model_Of(model);
  switch (row.angle_set) {
    case Ts_Angle_Set::None: return;
    // The Pentax models: a fixed command, the prompted "p=0", or nothing.
    case Ts_Angle_Set::Fixed_01030: comm.Output("01030\r\n"); break;
    case Ts_Angle_Set::Fixed_P0:
      // Without the instrument's prompt the zero command is never sent.
      if (Send_Pentax_Prompted_Text(comm, "p=0") != -1) {
        TsRequestState = 2;
        Show_Message(AngleSetUnacknowledgedText);
      }
      break;
    // Sends nothing but still runs the clean-up after the switch, unlike None, which returns
    // before it.
    case Ts_Angle_Set::Clear_Only: break;
    case Ts_Angle_Set::Teore:
      Send_Teore_Command(host, 5);
      CommRxBuffer.clear();
      Wait_Ms(TsWaitMs);
      comm.Set_RThreshold(1);
      [[fallthrough]];
    case Ts_Angle_Set::Family:
    case Ts_Angle_Set::Nothing: {
      // The GSI models get command 23 first. Its ACK is waited for so that it is not taken for the
      // answer to the set, but a missing one is not counted as a failure.
      if (Is_Ts_Group(model, Group_Leica_Gsi)) {
        Gsi(host, 23, QString());
        Wait_For_Reply(comm, Ack, 300);
      }
      comm.Set_RThreshold(0);
      const Ts_Circle_Set set = Send_Ts_Circle_Set(host, comm, Angle_Preset(preset));
      if (set.failed) TsRequestState = 2;
      // Drops what is left of the exchange, so that late reply bytes are not read as part of the
      // next measurement.
      if (comm.PortOpen()) {
        comm.Set_InBufferCount(0);
        comm.Set_OutBufferCount(0);
      }
      PlayBeep(1);
      if (!set.to_tell.isEmpty()) Show_Message(set.to_tell);
      break;
    }
  }
  // Shared ending of every route except None. The threshold is raised last, after the buffer is
  // emptied and the line has had TsWaitMs to settle.
  CommRxBuffer.clear();
  Wait_Ms(TsWaitMs);
  comm.Set_RThreshold(1);
}

}  // namespace brolvex
