/*
 * Turns the bytes a digital level sends into readings and into actions on the form's port.
 * Received text gathers in CommRxBuffer, Walk_Level_Lines cuts and parses it line by line, and
 * Act_On_Level_Line answers the level before the caller sees the line. Host_Level_Port carries
 * those actions to the real serial port, timer, sound and messages.
 */
#include "sections/Level_Replies.h"

#include "core/InstrumentHost.h"
#include "core/Screen_Control.h"
#include "core/Sound.h"
#include "instruments/Serial_Link.h"
#include "instruments/Ts_Cycle.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"
#include "instruments/Link_State.h"
#include "instruments/Topcon.h"

namespace brolvex {

// One flag for the whole program, whichever port is in use, since CommRxBuffer is shared as well.
bool& Level_Reply_Busy() {
  static bool busy = false;
  return busy;
}

void Act_On_Level_Line(Level_Reply_Port& port, const Level_Model_Row& model, const Level_Line& line) {
  if (line.cancel) port.Send(QByteArray(model.cancel));
  if (line.acknowledge) port.Acknowledge_Twice();
  if (line.flush_input) port.Flush_Input();
  // An error ends the request before it is told, as a time-out does: the
  // figures of the reading asked are gone and the keys act behind the words.
  if (line.outcome == Level_Outcome::Error) port.End_Refused();
  if (line.sound != 0) port.Sound(line.sound);
  if (!line.message.isEmpty()) port.Message(line.message);
}

void Walk_Level_Lines(Level_Reply_Port& port, const QByteArray& text,
                      const std::function<bool(const Level_Line&)>& on_line) {
  // Clearing the buffer also drops a half-received line, which would otherwise stand in front of
  // the next reply.
  if (TsRequestState == 1 || TsReplyLate == 1) {
    CommRxBuffer.clear();
    return;
  }
  CommRxBuffer += text;
  Bound_Level_Buffer(CommRxBuffer);
  // The text has joined the buffer before this return, so the outer call's loop finds it at its
  // next cut.
  if (Level_Reply_Busy()) return;
  Level_Reply_Busy() = true;
  const Level_Model_Row& model = Find_Level_Model(LevelModel);
  QByteArray line;
  while (Cut_Level_Line(model, CommRxBuffer, line)) {
    const Level_Line parsed = model.parse(line);
    // The loop is left by break, not return: the busy flag must be reset below, or later replies
    // would only pile up in the buffer.
    if (parsed.outcome == Level_Outcome::End_Event) break;
    Act_On_Level_Line(port, model, parsed);
    if (parsed.outcome == Level_Outcome::Reading) port.Stop_Timer();
    const bool go_on = on_line(parsed);
    if (parsed.outcome == Level_Outcome::Error || !go_on) break;
  }
  Level_Reply_Busy() = false;
}

Integer Parse_Level_Reply(Level_Reply_Port& port, const QByteArray& text, Double& distance, Double& reading) {
  Integer found = 0;
  Walk_Level_Lines(port, text, [&](const Level_Line& parsed) {
    if (parsed.outcome == Level_Outcome::Reading) {
      distance = parsed.distance;
      reading = parsed.reading;
      // From here on Walk_Level_Lines throws input away, so a repeated line cannot replace this
      // reading.
      TsRequestState = 1;
      found = -1;
      return false;
    }
    return true;
  });
  return found;
}

void Host_Level_Port::Stop_Timer() { host_.Timer1().Set_Enabled(false); }
void Host_Level_Port::End_Refused() { End_Failed_Level_Request(host_); }
void Host_Level_Port::Send(const QByteArray& bytes) { host_.Comm().Output(bytes); }
void Host_Level_Port::Acknowledge_Twice() {
  host_.Comm().Output(TopconAckCrLf);
  Wait_Ms(100);
  host_.Comm().Output(TopconAckCrLf);
}
void Host_Level_Port::Flush_Input() { Flush_Ts_Input(host_.Comm()); }
void Host_Level_Port::Sound(int number) { PlayBeep(number); }
void Host_Level_Port::Message(const QString& text) { Show_Message(text); }

}  // namespace brolvex
