#include "instruments/Topcon_Motor.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/InstrumentHost.h"
#include "instruments/Link_State.h"
#include "instruments/Motor_Turn.h"
#include "platform/Messages.h"
#include "core/State.h"
#include "instruments/Serial_Link.h"
#include "instruments/Topcon.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

constexpr char ACK = 6, ETX = 3, CR = 13, NAK = 21;

// What the frame's acknowledgement is followed by: nothing, the motion end,
// or the status (or prism-constant) reply.
enum Reply { Answer = 0, Motion_End = 4, Status = 3 };

struct Motor_Code {
  const char* text;
  int reply;
};

// Codes 0 to 28; 10, 11, 18 and 20 build their fields from the arguments.
constexpr Motor_Code Codes[] = {
    {"ZA1", Answer},  {"ZA0", Answer},  {"", Answer},     {"ZH00", Answer},       {"ZH01", Answer},
    {"ZH02", Answer}, {"ZB0", Answer},  {"ZB1", Answer},  {"ZB2", Answer},        {"TMS", Status},
    {"TCA", Motion_End}, {"TLA", Motion_End}, {"TOV0", Motion_End}, {"TOV1", Motion_End},
    {"TVH+000+000", Answer}, {"TMP", Answer}, {"AIM", Answer}, {"PMR", Status}, {"PMS", Answer},
    {"T30", Answer},  {"TVH", Answer},  {"TOV4", Motion_End}, {"TOV5", Motion_End}, {"T32", Answer},
    {"T31", Answer},  {"T34", Answer},  {"N", Answer},    {"Z35", Answer},        {"Z36", Answer},
};
constexpr int Code_Count = static_cast<int>(sizeof Codes / sizeof Codes[0]);
static_assert(Code_Count == 29);

// "+" or "-", then the magnitude rounded to a whole number in three digits.
QByteArray Speed_Field(Double value) {
  const long n = std::lround(std::fabs(value));
  return QByteArray(value < 0 ? "-" : "+") + QByteArray::number(static_cast<qlonglong>(n)).rightJustified(3, '0').right(3);
}

// The prism constant in tenths of a millimetre, signed, three digits.
QByteArray Prism_Field(Double mm) {
  const long tenths = std::lround(std::fabs(mm) * 10);
  return QByteArray(mm < 0 ? "-" : "+") + QByteArray::number(static_cast<qlonglong>(tenths)).rightJustified(3, '0');
}

// The text without the line ends in front of it: the CR LF that closes the
// frame's answer belongs to that answer, not to the reply that follows.
QByteArray Without_Leading_Line_Ends(const QByteArray& t) {
  qsizetype i = 0;
  while (i < t.size() && (t[i] == CR || t[i] == '\n')) ++i;
  return t.mid(i);
}

// `got` starts with what came after the frame's answer. The reply is judged
// only once its own ETX or CR has come, so that a reply read in pieces is
// never taken half-way (a "PMR" without all its digits, a "TMS" without its
// status).
Integer Wait_Status_Reply(SerialPort& comm, QByteArray got, int ms) {
  return static_cast<Integer>(Read_Port_Until(
      comm, got, Tick_Ms(), ms,
      [&](const QByteArray& all) {
        const QByteArray t = Without_Leading_Line_Ends(all);
        if (!t.contains(ETX) && !t.contains(CR)) return Keep_Reading;
        if (t.contains("TMS")) {
          comm.Output(TopconAckCrLf);
          if (t.contains("TMS0000")) return -1;
          if (t.contains("TMS0001")) return 2;
          if (t.contains("TMS8004")) return 0;
          return 2;
        }
        const qsizetype pmr = t.indexOf("PMR");
        if (pmr >= 0) {
          comm.Output(TopconAckCrLf);
          // "PMR-300": the constant in tenths of a millimetre, signed. A
          // field that is no such number leaves the constant as it was.
          const QByteArray field = t.mid(pmr + 3, 4);
          bool read = field.size() == 4 && (field[0] == '+' || field[0] == '-');
          for (qsizetype i = 1; read && i < field.size(); ++i) read = field[i] >= '0' && field[i] <= '9';
          if (!read) return 0;
          PrismConstantMm = Parse_Double(QString::fromLatin1(field)) * 0.1;
          return -1;
        }
        return Keep_Reading;
      },
      2));
}

Integer Wait_Motion_End(SerialPort& comm, QByteArray got, int ms) {
  return static_cast<Integer>(Read_Port_Until(
      comm, got, Tick_Ms(), ms,
      [&](const QByteArray& t) {
        if (t.contains("TMS0000")) {
          comm.Output(TopconAckCrLf);
          return -1;
        }
        if (t.contains("TMS0003") || t.contains("TMS8004")) {
          comm.Output(TopconAckCrLf);
          return 0;
        }
        return Keep_Reading;
      },
      0));
}

}  // namespace

QByteArray Format_Topcon_Angle_Field(Double dms) {
  const double v = std::fabs(dms);
  long deg = static_cast<long>(std::floor(v));
  const double frac = (v - deg) * 100;
  long min = static_cast<long>(std::floor(frac + 1e-9));
  long sec = static_cast<long>(std::floor((frac - min) * 100 + 1e-6));
  if (sec >= 100) sec = 99;
  return "+" + QByteArray::number(static_cast<qlonglong>(deg)).rightJustified(3, '0') +
         QByteArray::number(static_cast<qlonglong>(min)).rightJustified(2, '0') +
         QByteArray::number(static_cast<qlonglong>(sec)).rightJustified(2, '0');
}

QByteArray Topcon_Motor_Text(int code, Double horizontal, Double vertical) {
  if (code < 0 || code >= Code_Count || code == 2) return {};
  QByteArray text = Codes[code].text;
  if (code == 10 || code == 11) text += Format_Topcon_Angle_Field(vertical) + Format_Topcon_Angle_Field(horizontal) + "d";
  if (code == 18) text += Prism_Field(PrismConstantMm);
  if (code == 20) text += Speed_Field(vertical) + Speed_Field(horizontal);
  return text;
}

Integer Send_Topcon_Motor_Command(InstrumentHost& host, int code, Double horizontal, Double vertical) {
  if (TopconAck.isEmpty()) Init_Ts_Frame_Strings();
  SerialPort& comm = host.Comm();
  if (!comm.PortOpen()) return 0;
  comm.Set_RThreshold(0);
  host.Timer1().Set_Enabled(false);
  const QByteArray text = Topcon_Motor_Text(code, horizontal, vertical);
  if (text.isEmpty()) {
    TsWaitState = 0;
    comm.Set_RThreshold(1);
    return 0;
  }
  const Integer r = Send_Topcon_Command_Wait(comm, Topcon_Frame(text), static_cast<Byte>(Codes[code].reply));
  const Integer result = r == 0 ? 0 : r == 2 ? 2 : -1;
  comm.Set_RThreshold(1);
  TsWaitState = 0;
  return result;
}

bool Set_Topcon_Prism_Constant(InstrumentHost& host, Double mm, const QString& words) {
  const Double kept = PrismConstantMm;
  PrismConstantMm = mm;
  if (Send_Topcon_Motor_Command(host, 18) == -1) return true;
  PrismConstantMm = kept;
  End_Failed_Target_Request(host, words);
  return false;
}

Integer Send_Topcon_Command_Wait(SerialPort& comm, const QByteArray& frame, Byte reply_mode) {
  if (TopconAck.isEmpty()) Init_Ts_Frame_Strings();
  comm.Set_RThreshold(0);
  // The answer to the frame is the instrument's acknowledgement: the line
  // up to its first ETX or CR, holding the ACK. What came after it in the
  // same read is already the status or motion-end reply, and is kept for
  // the wait that follows. A NAK (the instrument refused the frame, say a
  // bad check) or a line without the ACK (garbage, a line cut short) is no
  // answer: the frame goes out again, within the same three tries. Line
  // ends in front of the line are the tail of an earlier answer. What waits
  // from before the frame (a late answer of a request that has ended) is no
  // answer to it and is dropped.
  Drop_Waiting_Input(comm);
  QByteArray after;
  bool answered = false;
  for (int tries = 0; tries < 3 && !answered; ++tries) {
    comm.Output(frame);
    QByteArray got;
    after.clear();
    answered = Read_Port_Until(
                   comm, got, Tick_Ms(), 500,
                   [&](const QByteArray& t) {
                     qsizetype from = 0;
                     while (from < t.size() && (t[from] == CR || t[from] == '\n')) ++from;
                     qsizetype end = -1;
                     for (qsizetype i = from; i < t.size() && end < 0; ++i)
                       if (t[i] == ETX || t[i] == CR) end = i;
                     if (end < 0) return Keep_Reading;
                     const QByteArray line = t.mid(from, end - from);
                     if (line.contains(NAK) || !line.contains(ACK)) return 0;
                     after = t.mid(end + 1);
                     return -1;
                   },
                   0) == -1;
  }
  if (!answered) return 0;
  if (reply_mode == 3) return Wait_Status_Reply(comm, after, 600);
  if (reply_mode == 2 || reply_mode == 4) return Wait_Motion_End(comm, after, 10000);
  return -1;
}

bool Send_Topcon_Text_Retry(SerialPort& comm, const QByteArray& text, Byte ack_flag) {
  if (TopconAck.isEmpty()) Init_Ts_Frame_Strings();
  bool answered = false;
  for (int tries = 0; tries < 3 && !answered; ++tries) {
    comm.Output(text);
    answered = Wait_For_Reply(comm, QByteArray(1, ETX), 500) == -1;
  }
  if (ack_flag == 1) comm.Output(TopconCrLf == 1 ? TopconAckCrLf : TopconAck);
  return answered;
}

bool Start_Topcon_Tracking(InstrumentHost& host) {
  TsTrackMode = 0;
  if (Send_Topcon_Motor_Command(host, 25) != -1) {
    Tell_Request_Failure(host, QStringLiteral("追尾開始 エラー GPT"));
    return false;
  }
  TsTrackMode = 1;
  return true;
}

Integer Wait_Topcon_Ready(InstrumentHost& host) {
  // Half of TurnWaitSeconds, rounded half to even, and never below 10 polls.
  const int polls = std::max(10, static_cast<int>(std::nearbyint(TurnWaitSeconds * 0.5)));
  PlayBeep(36);
  Integer result = 0;
  for (int i = 0; i < polls; ++i) {
    Pump_Events();
    Wait_Ms(2000);
    if (SearchStopRequest == 2) break;
    const Integer r = Send_Topcon_Motor_Command(host, 9);
    if (r == 0) break;
    if (r == -1) {
      result = -1;
      break;
    }
  }
  PlayBeep(37);
  SearchStopRequest = 0;
  return result;
}

}  // namespace brolvex

namespace brolvex {
namespace {

// Radians to a ddd.mmss value on 5-second steps.
Double Dms_5s(Double rad) { return Convert_To_Dms(0, Round_Angle_Unit(rad, 5)); }

}  // namespace

QByteArray Topcon_Turn_Text(int kind, std::optional<Double> zenith_dms, Double horizontal_dms) {
  QByteArray text = kind == 5 || Current_Ts_Motor() == Ts_Motor::Topcon_Tracking ? "TCA" : "TLA";
  text += zenith_dms ? Format_Topcon_Angle_Field(*zenith_dms) : QByteArray("+*******");
  return text + Format_Topcon_Angle_Field(horizontal_dms) + "d";
}

void Turn_Topcon_To_Point(InstrumentHost& host, Byte point_mode, Double x, Double y, Double target_h, Integer kind,
                          Byte nonprism) {
  if (!Turn_Has_Set_Up(point_mode)) return;
  if (TopconAck.isEmpty()) Init_Ts_Frame_Strings();
  const Double horizontal = Dms_5s(Turn_Circle_Angle(x, y));
  std::optional<Double> zenith;
  if (const auto z = Stake_Zenith(host, point_mode, x, y, target_h)) {
    const Double dms = Dms_5s(*z);
    if (dms <= 140 && dms >= 20) zenith = dms;
  }
  if (StakeoutTurnHorizontalOnly == 1) {
    zenith.reset();
    if (NonPrismSearchMax > 0 && nonprism == 1 && Is_Topcon_Motor(Current_Ts_Motor()) &&
        host.CobTSSet().ListIndex() == 9) {
      const Double z = Calc_Nonprism_Zenith(host);
      if (z != 90) {
        const Double dms = Dms_5s(z);
        if (dms >= 20 && dms <= 140) {
          zenith = dms;
          NonPrismSearchOn = 1;
          ++NonPrismSearchTries;
        }
      }
    }
  }
  const QByteArray frame = Topcon_Frame(Topcon_Turn_Text(kind, zenith, horizontal));
  SerialPort& comm = host.Comm();
  TsWaitState = 0;
  // The angle mode first: an instrument that does not take it is not turned.
  // A failure is told once, a lost device in the port's words.
  const QString failed = QString::fromUtf8(Turn_Failed_Text(Current_Ts_Motor()));
  if (Send_Topcon_Command_Wait(comm, Topcon_Frame("Z10"), 0) != -1) {
    Tell_Request_Failure(host, failed);
    return;
  }
  Wait_Ms(200);
  if (Current_Ts_Motor() == Ts_Motor::Topcon_Tracking) {
    if (Send_Topcon_Command_Wait(comm, frame, 4) == 0) Tell_Request_Failure(host, failed);
    return;
  }
  PlayBeep(36);
  if (Send_Topcon_Command_Wait(comm, frame, 4) == 0) {
    PlayBeep(37);
    Tell_Request_Failure(host, failed);
  }
  PlayBeep(37);
}

}  // namespace brolvex
