#include "sections/Level_Replies.h"

#include <QList>

#include "core/InstrumentHost.h"
#include "core/Numbers.h"
#include "core/Screen_Control.h"
#include "core/Sound.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Serial_Link.h"
#include "instruments/Ts_Cycle.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"
#include "instruments/Link_State.h"
#include "instruments/Topcon.h"

namespace brolvex {
namespace {

constexpr char Etx = '\x03';

Double Number(const QByteArray& bytes) { return Parse_Double(QString::fromLatin1(bytes)); }

Level_Line Parse_Nothing(const QByteArray&) { return {}; }

Level_Line Parse_Gsi(const QByteArray& line) {
  Level_Line out;
  if (line.contains('?')) {
    out.outcome = Level_Outcome::End_Event;
    return out;
  }
  int at = line.indexOf("@E");
  if (at < 0) at = line.indexOf("@W");
  if (at >= 0) {
    // An error ends the request; a warning may still be followed by the reading.
    if (line.mid(at, 2) == "@E") out.outcome = Level_Outcome::Error;
    out.gsi_clear = true;
    out.message = QStringLiteral("エラー ") + QString::fromLatin1(line.mid(at, 5));
    return out;
  }
  const QList<QByteArray> words = line.split(' ');
  if (words.size() < 3) {
    out.outcome = Level_Outcome::End_Event;
    return out;
  }
  const QByteArray& w2 = words[1];
  const QByteArray& w3 = words[2];
  // Both words need their 15 characters: the digits stand in 8 to 15.
  if (!w2.contains("32") || !w3.contains("330") || w2.size() < 15 || w3.size() < 15) return out;
  Double factor = 0;
  switch (Parse_Integer(QString::fromLatin1(w3.mid(5, 1)))) {
    case 0: factor = 0.001; break;
    case 6: factor = 0.0001; break;
    case 8: factor = 0.00001; break;
    default: return out;  // feet or another unit: no staff reading to take
  }
  out.outcome = Level_Outcome::Reading;
  out.distance = Number(w2.mid(7, 8)) * 0.001;
  out.reading = Number(w3.mid(7, 8)) * factor;
  return out;
}

// An error the level reports instead of a reading, with its code.
QString Level_Error_Message(const QString& code) {
  return QStringLiteral("レベルの測定エラーです（%1）。もう一度測定してください。").arg(code);
}

Level_Line Parse_Sdl30(const QByteArray& line) {
  Level_Line out;
  const int at = line.indexOf("LM ");
  if (at < 0) return out;
  const QByteArray value = line.mid(at + 3);
  if (value.contains('E')) {
    out.outcome = Level_Outcome::Error;
    out.sound = 2;
    out.message = Level_Error_Message(QString::fromLatin1(value.trimmed()));
    out.send = QByteArrayLiteral("LT\r\n");
    return out;
  }
  const int comma = value.indexOf(',');
  if (comma < 0) {
    out.outcome = Level_Outcome::End_Event;
    return out;
  }
  out.outcome = Level_Outcome::Reading;
  out.reading = Number(value.left(comma));
  out.distance = Number(value.mid(comma + 1).split(',').value(0));
  return out;
}

Level_Line Parse_Dl103(const QByteArray& line) {
  Level_Line out;
  if (line.contains("DLE")) {
    out.outcome = Level_Outcome::Error;
    out.send = QByteArrayLiteral("N078\x03\r\n");
    out.acknowledge = true;
    out.sound = 2;
    out.message = Level_Error_Message(QStringLiteral("DLE"));
    return out;
  }
  const int at = line.indexOf("DL1");
  if (at < 0) return out;
  QByteArray data = line.mid(at);
  if (data.endsWith(Etx)) data.chop(1);
  out.acknowledge = true;
  if (data.size() < 21 || Check_Topcon_Bcc(data + Etx) == 0) {
    out.outcome = Level_Outcome::Error;
    out.flush_input = true;
    out.sound = 2;
    out.message = QStringLiteral("レベルから正しく読めないデータが届きました。もう一度測定してください。");
    return out;
  }
  out.outcome = Level_Outcome::Reading;
  out.reading = Number(data.mid(4, 9));
  out.distance = Number(data.mid(13, 8));
  return out;
}

const Level_Model_Row LevelModels[] = {
    {0, "なし", 0, Parse_Nothing},
    {1, "NA2000", '\r', Parse_Gsi},
    {2, "NA3000", '\r', Parse_Gsi},
    {3, "SDL30", 0, Parse_Sdl30},
    {4, "DL-103", Etx, Parse_Dl103},
    {5, "ｽﾌﾟﾘﾝﾀｰ 150M/250M", '\r', Parse_Gsi},
};

}  // namespace

const Level_Model_Row& Find_Level_Model(int code) {
  for (const Level_Model_Row& row : LevelModels)
    if (row.code == code) return row;
  return LevelModels[0];
}

bool Cut_Level_Line(const Level_Model_Row& model, QByteArray& buffer, QByteArray& line) {
  int end = buffer.indexOf("\r\n");
  int length = 2;
  if (end < 0 && model.short_terminator != 0) {
    end = buffer.indexOf(model.short_terminator);
    length = 1;
  }
  if (end < 0) return false;
  line = buffer.left(end);
  buffer.remove(0, end + length);
  return true;
}

void Bound_Level_Buffer(QByteArray& buffer) {
  if (buffer.size() > LevelBufferLimit) buffer.remove(0, buffer.size() - LevelBufferLimit);
}

}  // namespace brolvex

namespace brolvex {

bool& Level_Reply_Busy() {
  static bool busy = false;
  return busy;
}

void Act_On_Level_Line(Level_Reply_Port& port, const Level_Line& line) {
  if (line.gsi_clear) port.Send_Gsi_Clear();
  if (!line.send.isEmpty()) port.Send(line.send);
  if (line.acknowledge) port.Acknowledge_Twice();
  if (line.flush_input) port.Flush_Input();
  if (line.sound != 0) port.Sound(line.sound);
  if (!line.message.isEmpty()) port.Message(line.message);
}

void Walk_Level_Lines(Level_Reply_Port& port, const QByteArray& text,
                      const std::function<bool(const Level_Line&)>& on_line) {
  if (TsRequestState == 1 || TsReplyLate == 1) {
    CommRxBuffer.clear();
    return;
  }
  CommRxBuffer += text;
  Bound_Level_Buffer(CommRxBuffer);
  if (Level_Reply_Busy()) return;
  Level_Reply_Busy() = true;
  const Level_Model_Row& model = Find_Level_Model(LevelModel);
  QByteArray line;
  while (Cut_Level_Line(model, CommRxBuffer, line)) {
    const Level_Line parsed = model.parse(line);
    if (parsed.outcome == Level_Outcome::End_Event) break;
    Act_On_Level_Line(port, parsed);
    if (parsed.outcome == Level_Outcome::Reading) port.Stop_Timer();
    const bool go_on = on_line(parsed);
    if (parsed.outcome == Level_Outcome::Error) {
      port.End_Refused();
      break;
    }
    if (!go_on) break;
  }
  Level_Reply_Busy() = false;
}

Integer Parse_Level_Reply(Level_Reply_Port& port, const QByteArray& text, Double& distance, Double& reading) {
  Integer found = 0;
  Walk_Level_Lines(port, text, [&](const Level_Line& parsed) {
    if (parsed.outcome == Level_Outcome::Reading) {
      distance = parsed.distance;
      reading = parsed.reading;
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
void Host_Level_Port::Send_Gsi_Clear() { Send_Leica_Gsi_Command(host_, 7, QString()); }
void Host_Level_Port::Acknowledge_Twice() {
  host_.Comm().Output(TopconAckCrLf);
  Wait_Ms(100);
  host_.Comm().Output(TopconAckCrLf);
}
void Host_Level_Port::Flush_Input() { Flush_Ts_Input(host_.Comm()); }
void Host_Level_Port::Sound(int number) { PlayBeep(number); }
void Host_Level_Port::Message(const QString& text) { Show_Message(text); }

}  // namespace brolvex
