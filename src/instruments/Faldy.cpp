/*
 * Runs the command exchange of the two FALDY links and turns their frames into readings. By cable
 * a measurement takes two replies: the distance frame is stored and triggers the request for the
 * angles, and the angle frame completes the reading. By radio one frame carries all three values.
 * Sending a command that awaits a reply records it in TsPendingCommand and starts Timer1, so
 * whatever ends an exchange has to undo both after its last send.
 */
#include "instruments/Faldy.h"
#include "instruments/Ts_Cycle.h"

#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/InstrumentHost.h"
#include "instruments/Ts_Receive.h"
#include "instruments/Link_State.h"
#include "instruments/Nikon.h"
#include "instruments/Topcon.h"
#include "instruments/Ts_Models.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

QByteArray Framed(const char* text) {
  QByteArray f(text);
  Frame_Nikon_Command(f, 0);
  return f;
}

// The instrument sends digits without a decimal point: "01234530" with factor 0.0001 and 4
// decimals becomes 123.4530.
QString Scaled(const QByteArray& digits, double factor, int decimals) {
  return Format_Decimals(Parse_Double(QString::fromLatin1(digits)) * factor, decimals);
}

// The refusal ends the exchange: the reply timer stops and the user is told.
void Refuse(InstrumentHost& host, const QString& message) {
  // Must come first: sending marks code 12 as pending and starts the timer, which the next two
  // lines take back.
  Send_Faldy_Command(host, 12);
  TsPendingCommand = 0;
  host.Timer1().Set_Enabled(false);
  Show_Message(message);
}

}  // namespace

QByteArray Faldy_Command_Bytes(Byte code) {
  switch (code) {
    case 0: return Framed("$DON");
    case 3: return Framed("$MSR");
    case 4: return Framed("D01");
    case 5: return Framed("$RHA");
    case 9: return Framed("R");
    // Codes 10 and 12 are written out whole because they have no STX and ETX part for Framed to
    // build. The literals are split because a hex escape takes in every hex digit that follows,
    // and "C" and "F" are such digits.
    case 10: return QByteArray("\x01" "CT\x06=\x04");
    case 11: return Framed("B010");
    case 12: return QByteArray("\x01" "CT\x0f" "F\x04");
    default: return {};
  }
}

QByteArray Faldy_Radio_Command_Bytes(Byte code) {
  switch (code) {
    case 3: return Framed("#G&");
    case 4: return Framed("#C0&");
    case 9: return Framed("#C1&");
    case 10: return Framed("#D&");
    default: return {};
  }
}

// The timer is stopped before anything else and restarted only after the send time is renewed, so
// it does not run on the previous command's time. A code without bytes cancels the wait instead.
// When two commands are sent in a row, the later one is the one left pending.
void Send_Faldy_Command(InstrumentHost& host, Byte code) {
  host.Timer1().Set_Enabled(false);
  const QByteArray bytes = Faldy_Command_Bytes(code);
  if (bytes.isEmpty()) {
    TsPendingCommand = 0;
    return;
  }
  host.Comm().Output(bytes);
  TsPendingCommand = code;
  TsResendCount = 0;
  TsSendTime = Tick_Ms();
  host.Timer1().Set_Enabled(true);
}

void Send_Faldy_Radio_Command(InstrumentHost& host, Byte code) {
  host.Timer1().Set_Enabled(false);
  const QByteArray bytes = Faldy_Radio_Command_Bytes(code);
  if (bytes.isEmpty()) {
    TsPendingCommand = 0;
    return;
  }
  host.Comm().Output(bytes);
  // Only the measurement request is waited for. The other radio codes go out with the timer left
  // stopped and TsPendingCommand unchanged.
  if (code == 3) {
    TsPendingCommand = 3;
    TsResendCount = 0;
    TsSendTime = Tick_Ms();
    host.Timer1().Set_Enabled(true);
  }
}

Ts_Reading Parse_Faldy_Reply(InstrumentHost& host, QByteArray& rx, int) {
  // The frame strings have to exist before the tests below, since an empty QByteArray is contained
  // in every frame and the NAK test would match at once.
  if (NikonTcAck.isEmpty()) Init_Ts_Frame_Strings();
  QByteArray frame;
  if (!Cut_Crlf_Line(rx, frame, true)) return {};
  if (frame.contains(NikonTcNak)) {
    Refuse(host, QStringLiteral("NAK エラーです。1"));
    return {};
  }
  // An acknowledgement is only taken off the buffer; the pending command and its timer go on, as
  // the data frame is still to come.
  if (frame.contains(NikonTcAck)) return {};
  if (frame.contains(NikonSdHeader)) {
    if (Check_Nikon_Bcc(frame) == 0) {
      Refuse(host, QStringLiteral("BCC エラー S"));
      return {};
    }
    const qsizetype sd = frame.indexOf("SD");
    // Nine digits, starting one character after "SD": "000123456" is 12.3456 and is kept as
    // "12.346". It stays in TsSlopeDistText until the angle frame arrives.
    TsSlopeDistText = Scaled(frame.mid(sd + 3, 9), 0.0001, 3);
    Wait_Ms(TsWaitMs);
    Send_Faldy_Command(host, 9);
    // Sent last so that code 4, whose reply brings the angles, is the command left pending.
    Send_Faldy_Command(host, 4);
    return {};
  }
  if (frame.contains(NikonLHeader)) {
    if (Check_Nikon_Bcc(frame) == 0) {
      Refuse(host, QStringLiteral("BCC エラー HV"));
      return {};
    }
    const qsizetype p = frame.indexOf(NikonLHeader);
    TsHorizontalText = Scaled(frame.mid(p + 5, 8), 0.0001, 4);
    TsVerticalText = Scaled(frame.mid(p + 21, 8), 0.0001, 4);
    Send_Faldy_Command(host, 10);
    Send_Faldy_Command(host, 11);
    Count_Ts_Reply();
    // Both closing commands above marked themselves pending and started the timer. Clearing this
    // only after them keeps a finished exchange from waiting for a reply.
    TsPendingCommand = 0;
    host.Timer1().Set_Enabled(false);
    return Last_Ts_Reading(-1);
  }
  Send_Faldy_Command(host, 12);
  return {};
}

Ts_Reading Parse_Faldy_Radio_Reply(InstrumentHost& host, QByteArray& rx, int) {
  QByteArray frame;
  if (!Cut_Crlf_Line(rx, frame, true)) return {};
  // Any other frame is dropped while the timer keeps running, so the awaited reply can still
  // arrive.
  if (!frame.contains(QByteArray("\x01" "TC\x02#H "))) return {};
  if (Check_Nikon_Bcc(frame) == 0) {
    host.Timer1().Set_Enabled(false);
    Show_Message(QStringLiteral("BCC エラー F"));
    return {};
  }
  // Three fields of seven digits follow each other from the third character after "#H": "1234530"
  // gives an angle of 123.4530, and "0012345" gives a distance of 12.345.
  const qsizetype h = frame.indexOf("#H");
  TsHorizontalText = Scaled(frame.mid(h + 3, 7), 0.0001, 4);
  TsVerticalText = Scaled(frame.mid(h + 10, 7), 0.0001, 4);
  TsSlopeDistText = Scaled(frame.mid(h + 17, 7), 0.001, 3);
  TsPendingCommand = 0;
  host.Timer1().Set_Enabled(false);
  Count_Ts_Reply();
  return Last_Ts_Reading(-1);
}

namespace {
// Adapters to the sender type of the family record; the text argument is ignored because FALDY
// commands carry no value.
void Send_Faldy(InstrumentHost& host, Byte code, const QString&) { Send_Faldy_Command(host, code); }
void Send_Faldy_Radio(InstrumentHost& host, Byte code, const QString&) { Send_Faldy_Radio_Command(host, code); }
}  // namespace

// The values are matched to the record's fields by position, so their order must follow Ts_Family.
// The null after the sender means the family has no circle set, and Send_Ts_Circle_Set then
// returns without sending or waiting.
const Ts_Family Faldy_Family{"FALDY", Parse_Faldy_Reply, Ts_Delivery::Shared, Ts_Terminator::Cr_Lf, false, Send_Faldy, nullptr, 300,
                             Ts_Reply_Meaning::Zero_Waits, 0, nullptr, nullptr, false, false, -1,
                             Tuikai_Reply_Kind::Shared_Texts};
const Ts_Family Faldy_Radio_Family{"FALDY radio", Parse_Faldy_Radio_Reply, Ts_Delivery::Shared, Ts_Terminator::Cr_Lf, false,
                                   Send_Faldy_Radio, nullptr, 300, Ts_Reply_Meaning::Zero_Waits, 0, nullptr,
                                   nullptr, false, false, 10,  // the radio link is ended by its command 10
                                   Tuikai_Reply_Kind::Shared_Texts};

}  // namespace brolvex
