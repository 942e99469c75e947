#include "instruments/Gpt800.h"

#include <cmath>

#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/InstrumentHost.h"
#include "core/Work_Modes.h"
#include "instruments/Gpt800_OneMan.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "instruments/Topcon.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "instruments/Ts_Receive.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

constexpr char ETX = 3;
constexpr int Attempt_Ms = 2000;
constexpr int Power_Query_Ms = 3000;
constexpr int Link_Repeat_Ms = 500;

void Receive_Events(SerialPort& comm, bool on) { comm.Set_RThreshold(on ? 1 : 0); }

// Every frame the computer sends ends in CR LF, the status frames too.
void Send_Status(SerialPort& comm, const QByteArray& frame) { comm.Output(frame + "\r\n"); }

// Two-digit (or longer, zero-padded) decimal text of a non-negative value.
QByteArray Digits(long value, int width) {
  return QByteArray::number(static_cast<qlonglong>(value)).rightJustified(width, '0');
}

// An angle field dddmmsst times 0.00001, with 4 decimals.
QString Angle_Field(const QByteArray& frame, int position) {
  return Format_Decimals(Parse_Double(QString::fromLatin1(frame.mid(position - 1, 8))) * 0.00001, 4);
}

// The validity digit at a 1-based position: only "1" counts.
bool Valid_At(const QByteArray& frame, int position) {
  return position <= frame.size() && frame.at(position - 1) == '1';
}

}  // namespace

QByteArray Gpt800_Tracking_Setup_Text() {
  return QByteArray("ZSE14+21*00010") + Digits(TrackingIndicatorOn, 1) + "0" +
         Digits(std::abs(SearchRangeVDeg), 4).right(4) + Digits(std::abs(SearchRangeHDeg), 4).right(4) +
         "002000402d";
}

QByteArray Gpt800_Prism_Constant_Text() {
  const long value = Gpt800PrismConstant;
  return QByteArray("ZP1") + (value >= 0 ? "+" : "-") + Digits(std::labs(value), 2).right(2);
}

bool Gpt800_Command_Text(InstrumentHost& host, Byte code, const QString& angleText, QByteArray& text,
                         QString& description) {
  static const char* const mode_texts[4] = {"ZB20", "ZB21", "ZB22", "ZB24"};
  switch (code) {
    case 1: text = Gpt800_Tracking_Setup_Text(); description = QStringLiteral("追尾設定"); break;
    case 2: text = "T34"; description = QStringLiteral("追尾コマンド"); break;
    case 3: text = "N"; description = QStringLiteral("ＳＴＯＰ"); break;
    case 4: text = "ZB1+0000000d"; description = QStringLiteral("ゼロセット"); break;
    case 5: text = "T13" + angleText.toLatin1() + "d"; description = QStringLiteral("角度設定サーチ"); break;
    case 6: text = "C11"; description = QStringLiteral("斜距離測定"); break;
    case 7: text = "C32"; description = QStringLiteral("角度測定"); break;
    case 8: text = "T32"; description = QStringLiteral("ウエイトモード"); break;
    case 9: text = "T31"; description = QStringLiteral("サーチモード"); break;
    case 10: text = "T30"; description = QStringLiteral("スタンバイモード"); break;
    case 11: text = Gpt800_Prism_Constant_Text(); description = QStringLiteral("プリズム定数"); break;
    case 12: {
      // Without an entry 0-3 selected the instrument gets the plain setting "ZB20".
      const int index = host.CobTSSet().ListIndex();
      const bool listed = index >= 0 && index <= 3;
      text = mode_texts[listed ? index : 0];
      description = listed ? host.CobTSSet().List(index) : QString();
      break;
    }
    case 13: text = "F125"; description = QStringLiteral("HV 追尾開始"); break;
    case 14: text = "F115"; description = QStringLiteral("SD 追尾開始"); break;
    case 15: text = "F215"; description = QStringLiteral("HD 追尾開始"); break;
    default: text.clear(); description.clear(); return false;
  }
  return true;
}

QByteArray Gpt800_Frame(const QByteArray& text) {
  Integer bcc = 0;
  Calc_Xor_Bcc(text, bcc);
  return text + QByteArray::number(bcc).rightJustified(3, '0') + ETX + "\r\n";
}

Integer Send_Gpt800_And_Wait(InstrumentHost& host, const QByteArray& frame, const QByteArray& expected,
                             QByteArray& replyText) {
  SerialPort& comm = host.Comm();
  Receive_Events(comm, false);
  // What waits from before the frame (a late answer of a command that has
  // ended) is no answer to it.
  if (!frame.trimmed().isEmpty()) Drop_Waiting_Input(comm);
  Integer result = 0;
  for (int attempt = 0; attempt < 3 && result == 0; ++attempt) {
    if (!frame.trimmed().isEmpty()) comm.Output(frame);
    const int verdict = Read_Port_Until(
        comm, replyText, Tick_Ms(), Attempt_Ms,
        [&](const QByteArray& got) {
          if (TsWaitState == 7) {
            // The angle frame: the expected text counts only after its "Q";
            // whatever comes before the first "Q" is noise and is dropped.
            const qsizetype q = got.indexOf('Q');
            if (q < 0) {
              replyText.clear();
              return Keep_Reading;
            }
            return got.indexOf(expected, q) >= 0 ? -1 : Keep_Reading;
          }
          return got.contains(expected) ? -1 : Keep_Reading;
        },
        0);
    if (verdict == -1) result = -1;
  }
  if (TopconAckCrLf.isEmpty()) Init_Ts_Frame_Strings();
  if (replyText == TopconAckCrLf) replyText.clear();
  return result;
}

Integer Send_Gpt800_Command(InstrumentHost& host, Byte code, const QString& angleText, QByteArray& replyText) {
  SerialPort& comm = host.Comm();
  if (!comm.PortOpen()) return 0;
  if (TopconAck.isEmpty()) Init_Ts_Frame_Strings();
  Receive_Events(comm, false);
  host.Timer1().Set_Enabled(false);
  QByteArray text;
  QString description;
  if (code > 15) {
    TsWaitState = 0;
    Receive_Events(comm, true);
    return 0;
  }
  Gpt800_Command_Text(host, code, angleText, text, description);
  const QByteArray frame = Gpt800_Frame(text);
  replyText.clear();
  Integer result = 0;
  const QString failure = description + QStringLiteral(" エラー GPT8000");
  // A device that is gone is told as such, once, for every command: the
  // command's own words would blame the instrument for a pulled cable.
  if (code == 7) {
    TsWaitState = 7;
    result = Send_Gpt800_And_Wait(host, frame, QByteArray(1, ETX), replyText);
    if (result == 0) Tell_Request_Failure(host, failure);
  } else if (code != 0) {
    result = Send_Gpt800_And_Wait(host, frame, TopconAck, replyText);
    if (result == 0) {
      if (comm.Device_Lost()) {
        Take_Ts_Port_Lost(host);
      } else if (code == 1) {
        result = -1;  // the tracking set-up is not always acknowledged
      } else {
        Tell_Refusal(failure);
      }
    }
  }
  Receive_Events(comm, true);
  TsWaitState = 0;
  return result;
}

Integer Establish_Gpt800_Link(InstrumentHost& host, Integer reportFailures) {
  SerialPort& comm = host.Comm();
  Receive_Events(comm, false);
  SerialPort::Direct_Read hold(comm);
  Integer result = 0;
  const std::int64_t limit_ms = static_cast<std::int64_t>(TurnWaitSeconds) * 1000;

  // One stage: 0 timed out, 1 link established, 2 first stage ended (or the
  // link was closed meanwhile).
  auto stage = [&](bool second) -> int {
    QByteArray text;
    std::int64_t last_request = Tick_Ms();
    const std::int64_t start = last_request;
    while (InstrumentOnline == 1) {
      if (!comm.PortOpen()) return 2;
      text += comm.Input();
      if (text.contains(Gpt800FrameO1280) || text.contains(Gpt800FrameO0279)) {
        Send_Status(comm, Gpt800Ack);
        return 1;
      }
      // Each status frame is answered on its own: a read may bring both
      // kinds, and the one that ends the first stage must not be lost.
      if (text.contains(Gpt800FrameO1179) || text.contains(Gpt800FrameO0178)) Send_Status(comm, Gpt800Ack);
      if (text.contains(Gpt800FrameO1078) || text.contains(Gpt800FrameO0077)) {
        Send_Status(comm, Gpt800Ack);
        if (!second) return 2;
      }
      const qsizetype etx = text.indexOf(ETX);
      if (etx >= 0) {
        text.remove(0, etx + 1);
        Drop_Crlf_Line(text);
      }
      Pump_Events();
      const std::int64_t now = Tick_Ms();
      if (now - last_request > Link_Repeat_Ms) {
        Send_Status(comm, Gpt800LinkRequest);
        last_request = now;
      }
      if (now - start > limit_ms) return 0;
      comm.Wait_For_Input(10);
      Clock().Idle(10);
    }
    return 2;
  };

  Send_Status(comm, Gpt800LinkRequest);
  const int first = stage(false);
  if (first == 1) return -1;
  if (first == 0) {
    if (reportFailures == 1) Show_Message(QStringLiteral("接続できていません。"));
    return 0;
  }
  if (!comm.PortOpen()) return result;
  Send_Status(comm, Gpt800LinkRetry);
  const int second = stage(true);
  if (second == 1) return -1;
  if (second == 0 && reportFailures == 1) {
    PlayBeep(25);
    Show_Message(QStringLiteral("確立できませんでした。"));
  }
  return result;
}

void Query_Gpt800_Power_Mode(InstrumentHost& host, Byte& mode, Screen_Control* powerLabel) {
  SerialPort& comm = host.Comm();
  Receive_Events(comm, false);
  mode = 0;
  Send_Status(comm, Gpt800PowerQuery);
  QByteArray text;
  Read_Port_Until(
      comm, text, Tick_Ms(), Power_Query_Ms,
      [](const QByteArray& got) { return got.contains(ETX) || got.contains('\r') ? 0 : Keep_Reading; }, 0);
  Send_Status(comm, Gpt800Ack);
  if (text.contains("BI2073")) {
    mode = 1;
    if (powerLabel) powerLabel->Set_Text(QStringLiteral("H I"));
  } else if (text.contains("BI2174")) {
    mode = 2;
    if (powerLabel) powerLabel->Set_Text(QStringLiteral("L O"));
  }
  if (powerLabel) powerLabel->Set_Enabled(true);
  Receive_Events(comm, true);
}

Ts_Reading Parse_Gpt800_Reply(InstrumentHost& host, QByteArray& rx, Integer& etxPosition) {
  if (TopconNak.isEmpty()) Init_Ts_Frame_Strings();
  Gpt800ReplyValid = 0;
  const qsizetype q = rx.indexOf('Q');
  if (q < 0) {
    rx.clear();
    return {};
  }
  const qsizetype etx = rx.indexOf(ETX, q);
  if (etx < 0) {
    rx.clear();
    return {};
  }
  etxPosition = static_cast<Integer>(etx);
  const QByteArray frame = rx.mid(q, etx - q + 1);
  rx.remove(0, etx + 1);
  Drop_Crlf_Line(rx);

  Ts_Reading result;
  if (frame.contains(TopconNak)) {
    Tell_Refusal(QStringLiteral("器械が受け付けませんでした。もう一度測定してください。"));
  } else if (Check_Topcon_Bcc(frame) == 0) {
    Flush_Ts_Input(host.Comm());
    Tell_Refusal(QStringLiteral("受信したデータが壊れています。もう一度測定してください。"));
  } else if (TsWaitState != 0 && TsWaitState != TsWaitTracking) {
    // An angle frame asked for; tracking's readings come watched, unasked.
    Gpt800ReplyValid = Valid_At(frame, 34) ? 1 : 0;
    // The angle frame carries no distance.
    if (Gpt800ReplyValid == 1) result = Make_Ts_Reading(-1, Angle_Field(frame, 11), Angle_Field(frame, 2), QString());
  } else {
    bool valid = !(frame.size() >= 41 && frame.at(40) == '?');
    if (valid) {
      Gpt800ReplyValid = Valid_At(frame, 55) ? 1 : 0;
      const QByteArray dist = frame.mid(2, 9);
      valid = Gpt800ReplyValid == 1 && !dist.contains('*');
      if (valid) {
        result = Make_Ts_Reading(-1, Angle_Field(frame, 22), Angle_Field(frame, 13),
                                 Format_Decimals(Parse_Double(QString::fromLatin1(dist)) * 0.0001, 3));
        TsSendTime = Tick_Ms();
      }
    }
    if (!valid) {
      Forget_Gpt800_Reading(host);
      // The display-only partner at the prism shows the readings this copy
      // relays as they come: it forgets the last one too.
      if (LanEnabled == 1 && LanMeasureSide == 1 && LanMirrorSide == 0)
        host.Peer().Send_Lan_Message(11, Gpt800PrismLostRelay);
    }
  }
  // The asked frame is in; tracking's watch goes on for the next reading.
  if (TsWaitState != TsWaitTracking) TsWaitState = 0;
  return result;
}

void Forget_Gpt800_Reading(InstrumentHost& host) {
  Forget_Tracking_Reading(host);
  if (Current_Work_Mode().Has(Mode_Trait::Book_Shots)) {
    host.txtSuihei().Set_Text(QString());
    host.txtKyori().Set_Text(QString());
  } else {
    host.txtTen().Set_Text(QString());
  }
}

// The one-man instrument's text is read by its own flow, the reply
// dispatcher reads none of its replies, and its tracking ends in that flow.
const Ts_Family Gpt800_Family{"GPT800", nullptr, Ts_Delivery::Direct, Ts_Terminator::Cr_Lf, false, nullptr, nullptr, 300,
                              Ts_Reply_Meaning::Zero_Waits, 0, nullptr, nullptr, true, false, -1,
                              Tuikai_Reply_Kind::None, nullptr, End_Gpt800_Tracking};

}  // namespace brolvex
