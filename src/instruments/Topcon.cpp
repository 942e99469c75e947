#include "instruments/Topcon.h"

#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "instruments/Angle_Set.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Receive.h"
#include "core/InstrumentHost.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "instruments/Topcon_Motor.h"
#include "instruments/Ts_Models.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

constexpr char ETX = 3;

void Ack_Pair(SerialPort& comm) {
  comm.Output(TopconAckCrLf);
  Wait_Ms(1);
  comm.Output(TopconAckCrLf);
}

void Count_Reply() {
  if (TsReplyCount < 255) ++TsReplyCount;
}

// The letter after the angle fields names their unit: "d" degrees (dddmmss),
// another letter ("g" gon, mil) an angle that cannot be read as degrees.
bool Is_Degree_Unit(const QByteArray& frame, qsizetype at) {
  if (at >= frame.size()) return true;
  const char unit = frame.at(at);
  const bool letter = (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z');
  return !letter || unit == 'd';
}

// A reply in another angle unit is refused and nothing of it is taken.
void Refuse_Angle_Unit() {
  Tell_Refusal(QStringLiteral("角度の単位を度分秒（360°）に設定してください。"));
}

QString Scaled(const QByteArray& digits, double factor, int decimals) {
  return Format_Decimals(Parse_Double(QString::fromLatin1(digits)) * factor, decimals);
}

}  // namespace

void Calc_Xor_Bcc(const QByteArray& text, Integer& value) {
  int x = 0;
  for (char ch : text) x ^= static_cast<unsigned char>(ch);
  value = static_cast<Integer>(x);
}

QByteArray Topcon_Frame(const QByteArray& command) {
  Integer bcc = 0;
  Calc_Xor_Bcc(command, bcc);
  return command + QByteArray::number(bcc).rightJustified(3, '0') + ETX + "\r\n";
}

Integer Check_Topcon_Bcc(const QByteArray& text) {
  const qsizetype etx = text.indexOf(ETX);
  if (etx < 3) return 0;
  Integer bcc = 0;
  Calc_Xor_Bcc(text.left(etx - 3), bcc);
  return Parse_Integer(QString::fromLatin1(text.mid(etx - 3, 3))) == bcc ? -1 : 0;
}

void Init_Ts_Frame_Strings() {
  TopconAck = QByteArray("\x06" "006\x03");
  TopconAckCrLf = TopconAck + "\r\n";
  TopconNak = QByteArray("\x15" "021\x03");
  // Nikon-type frames: SOH, direction, ACK or character 15, the check
  // character ("=" or "F"), EOT.
  NikonCtAck = QByteArray("\x01" "CT\x06=\x04\r\n");
  NikonCtNak = QByteArray("\x01" "CT\x0f" "F\x04\r\n");
  NikonTcAck = QByteArray("\x01" "TC\x06=\x04\r\n");
  NikonTcNak = QByteArray("\x01" "TC\x0f" "F\x04\r\n");
  NikonSdHeader = QByteArray("\x01" "TC\x02 SD");
  NikonVaHeader = QByteArray("\x01" "TC\x02 VA");
  NikonHaHeader = QByteArray("\x01" "TC\x02 HA");
  NikonLHeader = QByteArray("\x01" "TC\x02L");
  NikonL0Header = QByteArray("\x01" "TC\x02L0");
  NikonMHeader = QByteArray("\x01" "TC\x02M");
}

Ts_Reading Parse_Topcon_Reply(InstrumentHost& host, QByteArray& rx, int end) {
  if (TopconAck.isEmpty()) Init_Ts_Frame_Strings();
  SerialPort& comm = host.Comm();
  Screen_Timer& timer = host.Timer1();
  // The frame through its CR LF, or through the ETX that ended it.
  QByteArray frame;
  if (!Cut_Crlf_Line(rx, frame, true)) {
    frame = rx.left(end + 1);
    rx.remove(0, end + 1);
  }

  // Hand-shake steps: only the instrument's acknowledgement counts.
  if (TsWaitState != 0) {
    if (!frame.contains(TopconAck)) return {};
    if (TsWaitState == 3) {
      TsWaitState = 0;
      timer.Set_Interval(1000);
      TsSendTime = Tick_Ms();
      TsWaitRetries = 0;
    } else if (TsWaitState == 1 || TsWaitState == 2) {
      comm.Output(QByteArrayLiteral("C067\x03\r\n"));
      TsWaitState = 3;
      timer.Set_Interval(TopconTimerInterval);
      TsSendTime = Tick_Ms();
      TsWaitRetries = 0;
      rx.clear();
    }
    return {};
  }

  if (frame.contains(TopconAck) || frame.size() < 10) return {};
  if (frame.contains("TMS")) {
    comm.Output(TopconAckCrLf);
    rx.clear();
    return {};
  }

  timer.Set_Enabled(false);
  QString horizontal, vertical, distance;
  bool with_distance = true;
  if (Check_Topcon_Bcc(frame) != -1) {
    // Not acknowledged: the instrument sends the frame again.
    TsSendTime = Tick_Ms();
    ++TsWaitRetries;
    rx.clear();
    if (TsWaitRetries > TsMaxRetries) {
      TsWaitRetries = 0;
      Ack_Pair(comm);
      Show_Message(TsDataErrorText);
      if (BacksightDone == 1) host.cmdTouroku().Set_Enabled(true);
      Flush_Ts_Input(comm);
    }
    timer.Set_Enabled(true);
    return {};
  }
  rx.clear();

  if (TsMeasureRequested == 1) {
    const qsizetype m = frame.indexOf('m');
    if (m < 0) {
      // A good frame that is no distance frame: keep waiting, so the
      // time-out still ends the request.
      timer.Set_Enabled(true);
      return {};
    }
    Ack_Pair(comm);
    TsWaitRetries = 0;
    if (m < 10 || frame[m - 10] != '?') {
      if (!(Current_Ts_Motor() == Ts_Motor::Topcon_Tracking && TsTrackMode >= 2))
        Show_Message(QStringLiteral("ＴＳを斜距離モードに変更してください。"));
      return {};
    }
    if (!Is_Degree_Unit(frame, m + 16)) {
      Refuse_Angle_Unit();
      return {};
    }
    distance = Scaled(frame.mid(m - 8, 8), 0.001, 3);
    vertical = Scaled(frame.mid(m + 1, 7), 0.0001, 4);
    horizontal = Scaled(frame.mid(m + 9, 7), 0.0001, 4);
    Count_Reply();
  } else {
    const qsizetype plus = frame.indexOf('+');
    if (plus < 7) {
      timer.Set_Enabled(true);
      return {};
    }
    Ack_Pair(comm);
    TsWaitRetries = 0;
    if (!Is_Degree_Unit(frame, plus + 8)) {
      Refuse_Angle_Unit();
      return {};
    }
    vertical = Scaled(frame.mid(plus - 7, 7), 0.0001, 4);
    horizontal = Scaled(frame.mid(plus + 1, 7), 0.0001, 4);
    distance = Format_Decimals(0, 3);
    with_distance = false;  // an angle frame: the "0.000" stands for no distance
    Count_Reply();
    TsMeasureRequested = 1;
  }
  Ack_Pair(comm);
  Ts_Reading reading = Make_Ts_Reading(-1, horizontal, vertical, distance);
  reading.has_distance = with_distance;
  return reading;
}

Ts_Send Send_Topcon_Request(InstrumentHost& host) {
  if (TopconAck.isEmpty()) Init_Ts_Frame_Strings();
  SerialPort& comm = host.Comm();
  const Byte model = Ts_Model_Code();
  const int mode = host.CobTSSet().ListIndex();
  if (Is_Ts_Group(model, Group_Motorised)) {
    comm.Set_RThreshold(0);
    if (mode == 7 || mode == 8) Send_Topcon_Motor_Command(host, 8);
    else if (mode == 5 || mode == 6 || mode == 9) Send_Topcon_Motor_Command(host, 7);
    else if (mode == 3 || mode == 4) Send_Topcon_Motor_Command(host, 6);
    comm.Set_RThreshold(1);
  }
  if (Is_Ts_Group(model, Group_Auto_Aim) && Gpt9000AimDone != 1 && (mode == 3 || mode == 4)) {
    Send_Topcon_Command_Wait(comm, QByteArrayLiteral("Z10091\x03\r\n"), 0);
    // The hand-shake's wait reads its answer with the receive events off;
    // the pause takes what comes by them, so that a refusal in it, or the
    // device's loss, ends the request there.
    comm.Set_RThreshold(1);
    if (!Pause_Ts_Request(TsWaitMs)) return Ts_Send::Ended;
    if (Send_Topcon_Motor_Command(host, 16) == -1 && Wait_Topcon_Ready(host) != -1) {
      Gpt9000AimDone = 0;
      Show_Message(QStringLiteral("自動視準 エラー GPT"));
      TsRequestState = 0;
      return Ts_Send::Told;
    }
  }
  Gpt9000AimDone = 0;
  TopconLastRequest = mode == 3 || mode == 5 || mode == 7 ? QByteArrayLiteral("Z34093") : QByteArrayLiteral("Z32091");
  comm.Output(TopconAckCrLf);
  Wait_Ms(1);
  comm.Output(TopconLastRequest + ETX + "\r\n");
  return Ts_Send::Sent;
}

namespace {

// The answer to a frame of the circle set: the acknowledgement frame, or
// the refusal frame.
Ts_Set_Verdict Read_Topcon_Set_Reply(const QByteArray& reply) {
  if (TopconAck.isEmpty()) Init_Ts_Frame_Strings();
  if (reply.contains(TopconAck)) return {Ts_Set_Reply::Acknowledged, {}};
  if (reply.contains(TopconNak)) return {Ts_Set_Reply::Refused, QStringLiteral("NAK")};
  return {};
}

// Sends a frame of the circle set up to three times, until the instrument
// acknowledges or refuses it within 500 ms; what waits is read and dropped.
Ts_Set_Verdict Send_Topcon_Set_Frame(SerialPort& comm, const QByteArray& frame) {
  Ts_Set_Verdict heard;
  for (int tries = 0; tries < 3; ++tries) {
    comm.Output(frame);
    heard = Wait_For_Set_Reply(comm, Read_Topcon_Set_Reply, 500);
    if (heard.reply != Ts_Set_Reply::Not_Acknowledged) break;
  }
  comm.Input();
  return heard;
}

// "J074", then "J" + signed text + "d" framed; the auto-collimating model
// aims first after a measurement started with a tracking entry. A refusal
// of either frame is told here and the set stops.
Ts_Set_Answer Set_Topcon_Angle(InstrumentHost& host, SerialPort& comm, const Angle_Preset_Texts& texts) {
  if (Is_Ts_Group(Ts_Model_Code(), Group_Auto_Aim) && TrackingSelected == -1) {
    Send_Topcon_Command_Wait(comm, QByteArrayLiteral("Z10091\x03\r\n"), 0);
    Wait_Ms(TsWaitMs);
    if (Send_Topcon_Motor_Command(host, 16) == -1) {
      if (Wait_Topcon_Ready(host) == -1) {
        Gpt9000AimDone = 1;
      } else {
        Show_Message(QStringLiteral("自動視準 エラー GPT"));
        TsRequestState = 2;
        return Ts_Set_Answer::Told;
      }
    }
  }
  auto refused = [](const Ts_Set_Verdict& heard) {
    if (heard.reply != Ts_Set_Reply::Refused) return false;
    Show_Message(Angle_Set_Refused_Text(heard.code));
    return true;
  };
  const Ts_Set_Verdict mode = Send_Topcon_Set_Frame(comm, QByteArrayLiteral("J074\x03\r\n"));
  if (refused(mode)) return Ts_Set_Answer::Told;
  const QByteArray frame = Topcon_Frame("J" + texts.signed_text.toLatin1() + "d");
  Wait_Ms(TsWaitMs);
  const Ts_Set_Verdict set = Send_Topcon_Set_Frame(comm, frame);
  if (refused(set)) return Ts_Set_Answer::Told;
  return mode.reply == Ts_Set_Reply::Acknowledged && set.reply == Ts_Set_Reply::Acknowledged
             ? Ts_Set_Answer::Acknowledged
             : Ts_Set_Answer::Unanswered;
}

}  // namespace

// The Topcon frames take no acknowledgement after the angle setting.
const Ts_Family Topcon_Family{"Topcon", Parse_Topcon_Reply, Ts_Delivery::Direct, Ts_Terminator::Cr_Lf_Or_Etx, false,
                              nullptr, Set_Topcon_Angle, 0, Ts_Reply_Meaning::Zero_Waits, 0, nullptr,
                              nullptr, false, false, -1, Tuikai_Reply_Kind::Topcon, Read_Topcon_Set_Reply};

}  // namespace brolvex
