/*
 * Drives a measurement over the serial port as a chain in which each accepted reply triggers the
 * next command. For Nikon, acknowledgements step from "$DON" to "$MSR"; the distance, vertical and
 * horizontal frames are then stored in turn, and the last completes the reading. TsPendingCommand
 * tells what an incoming acknowledgement answers and TsResendCount bounds the repeats, so both
 * must stay in step with what was sent. The Flex parser shares the framing and the sender but
 * takes both angles from one frame.
 */
#include "instruments/Nikon.h"
#include "instruments/Ts_Cycle.h"

#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/InstrumentHost.h"
#include "instruments/Ts_Receive.h"
#include "instruments/Link_State.h"
#include "instruments/Topcon.h"
#include "instruments/Ts_Models.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

constexpr char SOH = 1, STX = 2, ETX = 3, EOT = 4;

// The index is the command code, so the order is fixed by the callers. Codes 0 and 1 send the same
// text but differ on acknowledgement: after 1 the parser goes on to 2 and then 3, after 0 it only
// stops the timer.
constexpr const char* Nikon_Commands[16] = {
    "$DON", "$DON", "!AVE01", "$MSR", "$DOF", "$RHA", "!HAN0000010", "?SDS",
    "?VAN", "?HAN", "$ADV",   "D01",  "B010", "!TGTP", "!TGTN",      "!TGTR",
};

// The `length` characters that begin `offset` after the first `tag`, scaled.
QString Field_After(const QByteArray& frame, const char* tag, int offset, int length, double factor,
                    int decimals) {
  const qsizetype at = frame.indexOf(tag);
  // Without the test a missing tag (-1) with offset 3 would cut from index 2. For a distance, the
  // nine characters 000123450 times 0.0001 give 12.345.
  const QByteArray piece = at < 0 ? QByteArray() : frame.mid(at + offset, length);
  return Format_Decimals(Parse_Double(QString::fromLatin1(piece)) * factor, decimals);
}

}  // namespace

// The result lies in 32-95, so it is never mistaken for a control character of the frame. For "CT"
// STX "$DON" ETX the codes add up to 417; 417 mod 64 is 33, and 33 + 32 is 65, the letter A.
QByteArray Calc_Nikon_Bcc(const QByteArray& text) {
  quint32 sum = 0;
  for (char ch : text) sum += static_cast<unsigned char>(ch);
  return QByteArray(1, static_cast<char>(sum % 64 + 32));
}

void Frame_Nikon_Command(QByteArray& text, Byte with_crlf) {
  // The QByteArray makes the first + append; a bare literal plus a char would be pointer
  // arithmetic.
  const QByteArray body = QByteArray("CT") + STX + text + ETX;
  text = SOH + body + Calc_Nikon_Bcc(body) + EOT;
  if (with_crlf == 1) text += "\r\n";
}

Integer Check_Nikon_Bcc(const QByteArray& text) {
  const qsizetype soh = text.indexOf(SOH);
  if (soh < 0) return 0;
  const qsizetype etx = text.indexOf(ETX, soh);
  // A frame that ends at its ETX has no check character to compare and counts as failed.
  if (etx < 0 || etx + 1 >= text.size()) return 0;
  return text.at(etx + 1) == Calc_Nikon_Bcc(text.mid(soh + 1, etx - soh)).at(0) ? -1 : 0;
}

QByteArray Nikon_Command_Text(Byte code) {
  return code < 16 ? QByteArray(Nikon_Commands[code]) : QByteArray();
}

// Restarts the reply timer and clears the repeat count, so a caller that is counting repeats must
// set TsResendCount again afterwards. A code above 15 sends nothing and just cancels the wait.
void Send_Nikon_Command(InstrumentHost& host, Byte code) {
  host.Timer1().Set_Enabled(false);
  if (code > 15) {
    TsPendingCommand = 0;
    return;
  }
  QByteArray frame = Nikon_Command_Text(code);
  Frame_Nikon_Command(frame, 1);
  host.Comm().Output(frame);
  TsPendingCommand = code;
  TsResendCount = 0;
  TsSendTime = Tick_Ms();
  host.Timer1().Set_Enabled(true);
}

// The count is taken before sending because the send zeroes it. Refusals one and two repeat the
// command and store 1 and 2; the third makes 3 and gives up.
void Resend_Nikon_Command(InstrumentHost& host, const QByteArray& refusal) {
  const Byte count = static_cast<Byte>(TsResendCount + 1);
  if (count <= 2) {
    Send_Nikon_Command(host, TsPendingCommand);
    TsResendCount = count;
    return;
  }
  TsPendingCommand = 0;
  host.Comm().Output(refusal);
  TsResendCount = 0;
  Show_Message(TsDataErrorText);
  if (BacksightDone == 1) host.cmdTouroku().Set_Enabled(true);
}

Ts_Reading Parse_Nikon_Reply(InstrumentHost& host, QByteArray& rx, int) {
  if (NikonTcAck.isEmpty()) Init_Ts_Frame_Strings();
  QByteArray frame;
  if (!Cut_Crlf_Line(rx, frame, true)) return {};
  SerialPort& comm = host.Comm();

  if (frame.contains(NikonTcNak)) {
    Resend_Nikon_Command(host, NikonCtNak);
    return {};
  }
  if (frame.contains(NikonTcAck)) {
    // An acknowledgement after "$MSR" (code 3) sends nothing: the next step is started by the
    // distance frame.
    switch (TsPendingCommand) {
      case 0: host.Timer1().Set_Enabled(false); break;
      case 1: Send_Nikon_Command(host, 2); break;
      case 2: Send_Nikon_Command(host, 3); break;
      default: break;
    }
    return {};
  }
  if (frame.contains(NikonSdHeader)) {
    if (Check_Nikon_Bcc(frame) == 0) {
      Resend_Nikon_Command(host, NikonCtNak);
      return {};
    }
    TsSlopeDistText = Field_After(frame, "SD", 3, 9, 0.0001, 3);
    comm.Output(NikonCtAck);
    Send_Nikon_Command(host, 8);
    return {};
  }
  if (frame.contains(NikonVaHeader)) {
    if (Check_Nikon_Bcc(frame) == 0) {
      Resend_Nikon_Command(host, NikonCtNak);
      return {};
    }
    TsVerticalText = Field_After(frame, "VA", 3, 9, 0.00001, 4);
    comm.Output(NikonCtAck);
    Send_Nikon_Command(host, 9);
    return {};
  }
  if (frame.contains(NikonHaHeader)) {
    if (Check_Nikon_Bcc(frame) == 0) {
      Resend_Nikon_Command(host, NikonCtNak);
      return {};
    }
    host.Timer1().Set_Enabled(false);
    TsHorizontalText = Field_After(frame, "HA", 3, 9, 0.00001, 4);
    comm.Output(NikonCtAck);
    TsPendingCommand = 0;
    // The GF ends a measurement with "$DON" again, the others with "$ADV"
    // (Flex, which sends nothing, has its own parser).
    Send_Nikon_Command(host, (Current_Ts_Model().groups & Group_Nikon_Ends_With_Don) ? 0 : 10);
    // The closing command has just restarted the timer, but the reading is complete and no longer
    // depends on a reply.
    host.Timer1().Set_Enabled(false);
    // A threshold of 0 turns receive events off; continuous measuring keeps them for the next
    // reading.
    if (TsNoContinuousMeasure == 0) comm.Set_RThreshold(0);
    Count_Ts_Reply();
    return Last_Ts_Reading(-1);
  }
  comm.Output(NikonCtAck);
  if (TsPendingCommand != 0) {
    // Any other frame asks for the data again ("?SDS"). An instrument that
    // answers every ask with such frames (a wrong line speed gives nothing
    // else) would be asked for ever, each ask renewing the reply timer:
    // the third in a row gives up as three refusals do.
    const Byte asked = static_cast<Byte>(TsResendCount + 1);
    if (asked > 2) {
      // TsResendCount is already 2 here, so this call takes the give-up branch and repeats
      // nothing.
      Resend_Nikon_Command(host, NikonCtNak);
    } else {
      Send_Nikon_Command(host, 7);
      TsResendCount = asked;
    }
  }
  return {};
}

Ts_Reading Parse_Flex_Reply(InstrumentHost& host, QByteArray& rx, int) {
  if (NikonTcAck.isEmpty()) Init_Ts_Frame_Strings();
  QByteArray frame;
  if (!Cut_Crlf_Line(rx, frame, true)) return {};
  SerialPort& comm = host.Comm();
  if (frame.contains(NikonTcNak)) return {};
  if (frame.contains(NikonL0Header)) {
    comm.Output(NikonCtAck);
    Send_Nikon_Command(host, 12);
    // Undoes the timer start and pending code that the send has just set, as this frame ends the
    // measurement.
    host.Timer1().Set_Enabled(false);
    TsPendingCommand = 0;
    // Offsets count from the first L: characters 1-8 after it are the horizontal angle, 17-24 the
    // vertical. 00453015 becomes 45.3015.
    const qsizetype l = frame.indexOf('L');
    auto angle = [&](int offset) {
      return Format_Decimals(Parse_Double(QString::fromLatin1(frame.mid(l + offset, 8))) * 0.0001, 4);
    };
    TsHorizontalText = angle(1);
    TsVerticalText = angle(17);
    Count_Ts_Reply();
    if (TsNoContinuousMeasure == 0) comm.Set_RThreshold(0);
    return Last_Ts_Reading(-1);
  }
  if (frame.contains(NikonMHeader)) {
    comm.Output(NikonCtAck);
    return {};
  }
  if (frame.contains(NikonSdHeader)) {
    TsSlopeDistText = Field_After(frame, "SD", 3, 9, 0.0001, 3);
    Wait_Ms(TsWaitMs);
    Send_Nikon_Command(host, 11);
    return {};
  }
  return {};
}

namespace {
void Send_Nikon(InstrumentHost& host, Byte code, const QString&) { Send_Nikon_Command(host, code); }

// "!HAN" + the seven digits, framed with CR LF.
Ts_Set_Answer Set_Nikon_Angle(InstrumentHost&, SerialPort& comm, const Angle_Preset_Texts& texts) {
  QByteArray frame = "!HAN" + texts.seven_digits.toLatin1();
  Frame_Nikon_Command(frame, 1);
  comm.Output(frame);
  // With nothing pending, an acknowledgement that reaches Parse_Nikon_Reply cannot start the
  // measuring chain.
  TsPendingCommand = 0;
  TsResendCount = 0;
  return Ts_Set_Answer::To_Cycle;
}

// The answer to "!HAN": ACK (the instrument's acknowledgement frame holds
// it), or the refusal frame (character 15 after SOH "TC").
Ts_Set_Verdict Read_Nikon_Set_Reply(const QByteArray& reply) {
  if (reply.contains('\x06')) return {Ts_Set_Reply::Acknowledged, {}};
  if (reply.contains(QByteArrayLiteral("\x01TC\x0f"))) return {Ts_Set_Reply::Refused, QStringLiteral("NAK")};
  return {};
}

}  // namespace

// The values are positional and must follow the member order of Ts_Family.
const Ts_Family Nikon_Family{"Nikon", Parse_Nikon_Reply, Ts_Delivery::Shared, Ts_Terminator::Cr_Lf, false, Send_Nikon,
                             Set_Nikon_Angle, 300, Ts_Reply_Meaning::Zero_Waits, 0, nullptr,
                             nullptr, false, false, -1, Tuikai_Reply_Kind::Shared_Texts,
                             Read_Nikon_Set_Reply};
// Flex speaks the Nikon-type frames with its own reply layout; it has no
// angle setting.
const Ts_Family Flex_Family{"Flex", Parse_Flex_Reply, Ts_Delivery::Shared, Ts_Terminator::Cr_Lf, false, Send_Nikon,
                            nullptr, 300, Ts_Reply_Meaning::Zero_Waits, 0, nullptr,
                            nullptr, false, false, -1, Tuikai_Reply_Kind::Shared_Texts};

}  // namespace brolvex
