/*
 * Drives a motorised total station over the serial port by numbered commands: a table row gives a
 * command's text, and its reply mode gives the wait that follows. Send_Srx_Command builds the
 * line, sends it and gives -1 for success or 0 for failure; target commands are followed by a
 * read-back that is compared with what was sent. Tracking and turning are sequences of such
 * commands, each step depending on the answer to the one before. TsTrackMode, TrackingPaused and
 * CommRxBuffer are shared state. The waits read the port themselves with the receive threshold at
 * 0, so it has to go back to 1 before receive events bring tracking lines again.
 */
#include "instruments/Srx.h"

#include <QList>

#include "core/Text.h"
#include "instruments/Ts_Receive.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Distance_Readings.h"
#include "core/InstrumentHost.h"
#include "core/Work_Modes.h"
#include "instruments/Kvt_Log.h"
#include "instruments/Link_State.h"
#include "instruments/Motor_Turn.h"
#include <optional>
#include "instruments/Serial_Link.h"
#include "instruments/Sokkia.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

constexpr char ACK = 6, ENQ = 5, NAK = 21;

// How a command's text is made: fixed, or a fixed head with the parameter
// (and a fixed tail), or with the search ranges.
enum class Text_Kind { Fixed, Param, Ranges };

// One row of the command table. The row's position is the command code, and reply_mode selects a
// case in Send_Srx_By_Reply_Mode.
struct Srx_Code {
  const char* head;
  Text_Kind kind;
  const char* tail;
  // The line gets a comma and a check sum when TsChecksumOn is 1; rows without this flag go out
  // bare whatever that setting says.
  bool sum;
  int reply_mode;   // -1: the target read-back of code 51
  bool read_back;   // a target command whose setting is read back
};

// Codes 0 to 62, in order.
constexpr Srx_Code Codes[] = {
    {"\0", Text_Kind::Fixed, "", false, 0, false},          // 0 NUL (one byte)
    {"\x11", Text_Kind::Fixed, "", false, 0, false},        // 1 DC1
    {"\x12", Text_Kind::Fixed, "", false, 0, false},        // 2 DC2
    {"*ST1", Text_Kind::Fixed, "", false, 3, false},
    {"*ST2", Text_Kind::Fixed, "", false, 3, false},        // 4 tracking measurement on
    {"*ST3", Text_Kind::Fixed, "", false, 3, false},
    {"*ST0", Text_Kind::Fixed, "", false, 4, false},        // 6 tracking measurement off
    {"/Dc ", Text_Kind::Param, "", true, 4, false},         // 7 angle setting
    {"Xh", Text_Kind::Fixed, "", false, 4, false},
    {"*/PA ", Text_Kind::Param, "", true, 4, false},
    {"Xa", Text_Kind::Fixed, "", false, 4, false},          // 10 distance modes
    {"Xb", Text_Kind::Fixed, "", false, 4, false},
    {"Xc", Text_Kind::Fixed, "", false, 4, false},
    {"Xd", Text_Kind::Fixed, "", false, 4, false},
    {"*DHA", Text_Kind::Param, "", true, 5, false},         // 14 turn
    {"*DHI", Text_Kind::Param, "", true, 5, false},
    {"*SJ000000", Text_Kind::Fixed, "", true, 6, false},    // 16 search
    {"*SJ", Text_Kind::Param, "000", true, 6, false},
    {"*JH", Text_Kind::Param, "", true, 7, false},          // 18 jog
    {"*R", Text_Kind::Fixed, "", false, 7, false},          // 19 stop
    {"*Z", Text_Kind::Fixed, "", false, 7, false},
    {"*TBON", Text_Kind::Fixed, "", false, 6, false},       // 21 tracking on
    {"*TBSP", Text_Kind::Fixed, "", false, 4, false},
    {"*GLON", Text_Kind::Fixed, "", false, 4, false},
    {"*GLOFF", Text_Kind::Fixed, "", false, 4, false},
    {"\x07", Text_Kind::Fixed, "", false, 8, false},        // 25 BEL
    {"/C ", Text_Kind::Param, "", false, 4, false},
    {"/B ,,,,,,0,,,,,,", Text_Kind::Fixed, "", false, 4, false},
    {"*/PA 0,0,", Text_Kind::Ranges, "", true, 4, false},   // 28 search set-up
    {"Xe", Text_Kind::Fixed, "", false, 4, false},
    {"*/PD 60", Text_Kind::Fixed, "", true, 4, false},
    {"*/PF 1,2", Text_Kind::Fixed, "", true, 4, false},
    {"*/PF 2,1", Text_Kind::Fixed, "", true, 4, false},
    {"*/PF 3,1", Text_Kind::Fixed, "", true, 4, false},
    {"*/PG 0,0,58", Text_Kind::Fixed, "", true, 4, true},   // 34 targets
    {"*/PG 1,0,20", Text_Kind::Fixed, "", true, 4, true},
    {"*/PG 2,0,0", Text_Kind::Fixed, "", true, 4, true},
    {"*/PG 3,-7,34", Text_Kind::Fixed, "", true, 4, true},
    {"*/PG 0,-30,58", Text_Kind::Fixed, "", true, 4, true},
    {"*/PG 0,-40,58", Text_Kind::Fixed, "", true, 4, true},
    {"*/PH 0", Text_Kind::Fixed, "", true, 4, false},       // 40
    {"*/PH 1", Text_Kind::Fixed, "", true, 4, false},
    {"*/PI 0,0,,,,,,,", Text_Kind::Fixed, "", true, 4, false},
    {"*/PI 1,0,,,,,,,", Text_Kind::Fixed, "", true, 4, false},
    {"*/PI 0,1,,,,,,,", Text_Kind::Fixed, "", true, 4, false},
    {"*/PI 1,1,,,,,,,", Text_Kind::Fixed, "", true, 4, false},
    {"*GLON0", Text_Kind::Fixed, "", false, 4, false},
    {"*GLON1", Text_Kind::Fixed, "", false, 4, false},
    {"*DHF", Text_Kind::Fixed, "", false, 6, false},
    {"*SJ2", Text_Kind::Param, "", true, 6, false},
    {"*/PD 5", Text_Kind::Fixed, "", true, 4, false},       // 50
    {"*PG", Text_Kind::Fixed, "", false, -1, false},        // 51 target read-back
    {"*/PA 1,0,", Text_Kind::Ranges, "", true, 4, false},
    {"/Dc ", Text_Kind::Param, "", true, 10, false},        // 53 angle setting
    {"*/PA 2,0,", Text_Kind::Ranges, "", true, 4, false},
    {"*/PG 0,-17,24", Text_Kind::Fixed, "", true, 4, true},
    {"*/PG 0,4,70", Text_Kind::Fixed, "", true, 4, true},
    {"*/PA ", Text_Kind::Ranges, "", true, 4, false},       // 57 tracking settings (head + parameter + ranges)
    {"*/PG 2,0,0", Text_Kind::Fixed, "", true, 4, false},   // 58 non-prism without read-back
    {"*/PG 3,-2,30", Text_Kind::Fixed, "", true, 4, true},
    {"*JG ", Text_Kind::Param, "", true, 7, false},         // 60 jog of the later instruments
    {"*/PG 3,0,30", Text_Kind::Fixed, "", true, 4, true},
    {"*Q", Text_Kind::Fixed, "", false, 7, false},          // 62 stop of the later instruments
};
constexpr int Code_Count = static_cast<int>(sizeof Codes / sizeof Codes[0]);
// Callers pass codes as plain numbers, so a row inserted in the middle would shift the meaning of
// those after it. A new command goes at the end, with this count raised.
static_assert(Code_Count == 63);

// Horizontal range, comma, vertical range, four decimals each: 1.5 and 2 give "1.5000,2.0000".
QByteArray Ranges() {
  return To_Cp932(Format_Decimals(SearchRangeHDeg, 4) + QLatin1Char(',') + Format_Decimals(SearchRangeVDeg, 4));
}

// Indexes the table unchecked, so the caller must have tested the code. With the parameter "123",
// code 17 gives "*SJ123000", its fixed tail following the parameter.
QByteArray Command_Text(int code, const QString& parameter) {
  const Srx_Code& c = Codes[code];
  // Code 0 is built by length, because a QByteArray made from a C string stops at the NUL and
  // would be empty.
  QByteArray text = code == 0 ? QByteArray(1, '\0') : QByteArray(c.head);
  if (c.kind == Text_Kind::Param) text += To_Cp932(parameter) + c.tail;
  if (c.kind == Text_Kind::Ranges) text += (code == 57 ? To_Cp932(parameter) : QByteArray()) + Ranges();
  return text;
}

// The names end with a blank because the prism constant is appended directly; an unknown kind
// gives an empty text, so the message then starts with the constant.
QString Target_Kind_Name(int kind) {
  switch (kind) {
    case 0: return QStringLiteral("プリズム ");
    case 1: return QStringLiteral("シート ");
    case 2: return QStringLiteral("ノンプリ ");
    case 3: return QStringLiteral("360度 ");
    default: return QString();
  }
}

}  // namespace

// Gives the line without its CR LF, which is added when it is written. An unknown code gives an
// empty text. The sum is taken after the comma is added, just as Check_Sokkia_Checksum counts all
// that stands before the two digits.
QByteArray Srx_Command_Line(int code, const QString& parameter) {
  if (code < 0 || code >= Code_Count) return {};
  QByteArray text = Command_Text(code, parameter);
  if (Codes[code].sum && TsChecksumOn == 1) {
    text += ',';
    text += Byte_Sum_Hex(text);  // the sum covers the text and its comma
  }
  return text;
}

int Srx_Reply_Mode(int code) { return code < 0 || code >= Code_Count ? 0 : Codes[code].reply_mode; }

// The result tells whether the command was taken: 0 for a closed port, a refusal or a missing ACK.
// For a target command, a read-back that fails or differs is handled by End_Failed_Target_Request
// and does not change the result.
Integer Send_Srx_Command(InstrumentHost& host, int code, const QString& parameter) {
  SerialPort& comm = host.Comm();
  if (!comm.PortOpen()) return 0;
  Integer result = -1;
  QByteArray text = Srx_Command_Line(code, parameter);
  const bool known = code >= 0 && code < Code_Count;
  const bool read_back = known && Codes[code].read_back;
  int expected_constant = -1, expected_diameter = -1;
  if (read_back) {
    const QList<QByteArray> f = text.split(',');
    if (f.size() >= 3) {
      expected_constant = Parse_Integer(QString::fromLatin1(f[1]));
      expected_diameter = Parse_Integer(QString::fromLatin1(f[2]));
    }
  }
  // Read_Srx_Target writes "*PG" itself, so this code does not go through the reply modes. The two
  // -1 values are placeholders, since the report compares nothing for code 51.
  if (code == 51) {
    if (Read_Srx_Target(host) == -1) Report_Srx_Target(host, -1, -1, 51, CommRxBuffer);
    // Cleared only after the report, which reads the reply from this buffer by reference.
    CommRxBuffer.clear();
  } else {
    result = Send_Srx_By_Reply_Mode(text, comm, known ? Codes[code].reply_mode : 0);
  }
  if (read_back) {
    if (result != 0) {
      // Read_Srx_Target has already ended the request when it fails, so the report is made only
      // for a reply that came.
      if (Read_Srx_Target(host) == -1)
        Report_Srx_Target(host, expected_constant, expected_diameter, code, CommRxBuffer);
      CommRxBuffer.clear();
    } else {
      // Receive events come back on before the failure is handled, not just at the end of the
      // function.
      comm.Set_RThreshold(1);
      End_Failed_Target_Request(host, TsTargetSetFailedText);
    }
  }
  // The waits leave the threshold at 0. This line restores it after success and failure alike;
  // without it no receive event would follow a command that waited.
  comm.Set_RThreshold(1);
  return result;
}

// Turns a reply mode into wait times and accepted answers. Modes 0 to 2 write and return at once.
// Mode 5, used by the turn, waits up to 5 s for ACK and then up to 20 s for "OK"; mode 6 allows 60
// s for the second step. An unknown mode sends nothing and gives 0.
Integer Send_Srx_By_Reply_Mode(QByteArray& text, SerialPort& comm, int mode) {
  // Times are in seconds. With ack set, echo only decides whether ENQ counts as a refusal; without
  // ack, it makes the wait look for the expected text. "OK" as expected text asks for the second
  // wait, and a null pointer stands for the command's own text.
  struct Wait_Args {
    int first;
    Byte ack, echo;
    const char* expected;
    int second;
  };
  Wait_Args a{0, 0, 0, "", 0};
  switch (mode) {
    case 0: case 1: case 2: break;
    case 3: a = {2, 0, 1, nullptr, 0}; break;   // the echo of the command itself
    case 4: a = {2, 1, 1, "", 0}; break;
    case 5: a = {5, 1, 1, "OK", 20}; break;
    case 6: a = {5, 1, 1, "OK", 60}; break;
    case 7: case 10: a = {5, 1, 1, "", 0}; break;
    case 8: a = {2, 1, 0, "", 0}; break;
    case 9: a = {5, 0, 1, "", 0}; break;
    default: return 0;
  }
  QByteArray expected = a.expected ? QByteArray(a.expected) : text;
  const bool ok = Send_Srx_Text_Wait(text, comm, a.first, a.ack, a.echo, expected, a.second);
  // In mode 3 the caller's text becomes all that was read when the echo came, and stays the
  // command when the time ran out.
  if (mode == 3) text = expected;
  return ok ? -1 : 0;
}

// Writes the text with CR LF and waits as the flags say. The threshold is left at 0 after a wait,
// so a direct caller has to restore it.
bool Send_Srx_Text_Wait(const QByteArray& text, SerialPort& comm, int first_seconds, Byte ack_flag,
                        Byte echo_flag, QByteArray& expected, int second_seconds) {
  // Must come before the write, or a receive handler could take the answer away from the loop
  // below.
  if (ack_flag || echo_flag) comm.Set_RThreshold(0);
  Drop_Waiting_Input(comm);
  comm.Output(text + QByteArrayLiteral("\r\n"));
  // Without a wait, true means only that the line was written.
  if (!ack_flag && !echo_flag) return true;

  // Waiting for an echo alone, its time running out is a find: an
  // instrument that does not echo (*ST2 among them) has still taken the
  // command. Waits for an ACK fail at their time limit.
  enum Verdict { Failure = 0, Accepted = -1, Found = -2, Refused = -3 };
  QByteArray got;
  // A copy, because a find overwrites expected with all that was read.
  const QByteArray wanted = expected;
  const int verdict = Read_Port_Until(
      comm, got, Tick_Ms(), first_seconds * 1000,
      [&](const QByteArray& t) {
        // ACK is tested before ENQ, so when both arrive in one read the command counts as taken.
        // In the same way an echo is looked for before a NAK.
        if (ack_flag && t.contains(ACK)) return static_cast<int>(Accepted);
        if (ack_flag && echo_flag && t.contains(ENQ)) return static_cast<int>(Refused);
        if (!ack_flag) {
          if (t.contains(wanted)) {
            expected = t;
            return static_cast<int>(Found);
          }
          if (t.contains(NAK)) return static_cast<int>(Refused);
        }
        return Keep_Reading;
      },
      ack_flag ? Failure : Found);
  if (verdict == Accepted && expected == "OK") {
    // A short action can end at once: an "OK" read together with the ACK
    // belongs to the second wait and is kept for it.
    QByteArray rest = got.mid(got.indexOf(ACK) + 1);
    // The second wait has its own start time, so a turn can take up to 5 + 20 seconds in all. If
    // ACK and "OK" CR LF came in one read, rest already holds the full answer.
    const int done = Read_Port_Until(
        comm, rest, Tick_Ms(), second_seconds * 1000,
        [](const QByteArray& t) { return t.contains("OK\r\n") ? static_cast<int>(Accepted) : Keep_Reading; },
        Failure);
    return done == Accepted;
  }
  return verdict == Accepted || verdict == Found;
}

// Asks for the present target and leaves the reply in CommRxBuffer, beginning at "*PG", for
// Report_Srx_Target. Gives -1 when a complete line came within 5 s; otherwise it ends the request
// itself and gives 0.
Integer Read_Srx_Target(InstrumentHost& host) {
  SerialPort& comm = host.Comm();
  comm.Set_RThreshold(0);
  // Reads and discards what is waiting, so that an older answer is not taken for this one.
  if (comm.PortOpen()) comm.Input();
  comm.Output(QByteArrayLiteral("*PG\r\n"));
  // The reply timer is stopped so that it does not run out during this wait, which has its own
  // limit.
  host.Timer1().Set_Enabled(false);
  CommRxBuffer.clear();
  const int result = Read_Port_Until(
      comm, CommRxBuffer, Tick_Ms(), 5000,
      [](const QByteArray& t) {
        // The target line itself must be complete; a line end before it
        // does not finish the reply.
        const qsizetype at = t.indexOf("*PG");
        if (at < 0 || t.indexOf("\r\n", at) < 0) return Keep_Reading;
        // Here t is CommRxBuffer itself, so the cut also changes t, and at no longer fits it.
        // Removing what stands before "*PG" lets the check sum be counted from the start of the
        // target line.
        CommRxBuffer.remove(0, at);
        return -1;
      },
      0);
  host.Timer1().Set_Enabled(false);
  comm.Set_RThreshold(1);
  if (result != -1) End_Failed_Target_Request(host, TsTargetReadFailedText);
  return static_cast<Integer>(result);
}

// Checks a target reply and records it in words. For a setting command the constant and diameter
// must equal those sent; for code 51 they are only reported. After code 35, the reply "*PG 1,0,20"
// matches 0 and 20 and is recorded as set.
void Report_Srx_Target(InstrumentHost& host, int expected_constant, int expected_diameter, int code,
                       const QByteArray& reply) {
  if (Current_Ts_Motor() != Ts_Motor::Srx) return;
  // A target line that does not read (a bad check, fields missing) is no
  // answer: the target is not known, and the setting not confirmed.
  const QString& failed = code == 51 ? TsTargetReadFailedText : TsTargetSetFailedText;
  if (!reply.contains("*PG") || Check_Sokkia_Checksum(reply) != 0) {
    End_Failed_Target_Request(host, failed);
    return;
  }
  QByteArray rest = reply.mid(reply.indexOf("*PG")), line;
  // Without a CR LF the whole rest is taken as the line; this can happen only with the check sum
  // off, since the check above fails a text without a line end.
  if (!Cut_Crlf_Line(rest, line, false)) line = rest;
  const QList<QByteArray> f = line.split(',');
  if (f.size() < 3) {
    End_Failed_Target_Request(host, failed);
    return;
  }
  const QString constant_text = From_Cp932(f[1]), diameter_text = From_Cp932(f[2]);
  const int constant = Parse_Integer(constant_text), diameter = Parse_Integer(diameter_text);
  // The kind is the character after "*PG " in the first piece: "*PG 1" gives 1. A shorter piece
  // gives -1, which has no name.
  const int kind = f[0].size() >= 5 ? Parse_Integer(QString(QLatin1Char(f[0][4]))) : -1;
  const QString name = Target_Kind_Name(kind);
  QString text = name + constant_text + QStringLiteral("mm 径") + diameter_text + QStringLiteral("mm です。");
  if (code != 51) {
    if (constant != expected_constant || diameter != expected_diameter) {
      End_Failed_Target_Request(host, failed);
      return;
    }
    text = name + constant_text + QStringLiteral("mm 径") + diameter_text + QStringLiteral("mm に設定しました。");
  }
  Record_Target_Setting(text, ModeNoteSrx);
}

namespace {

// The closing comma is needed because the search ranges are joined on directly: modes 1 and 2 give
// "1,2,".
QString Srx_Tracking_Settings() {
  return QString::number(TrackModeRadial) + QLatin1Char(',') + QString::number(TrackModeStakeout) + QLatin1Char(',');
}

}  // namespace

Integer Send_Srx_Tracking_Settings(InstrumentHost& host) { return Send_Srx_Command(host, 57, Srx_Tracking_Settings()); }

// Sends the settings, then the tracking start, and sets TsTrackMode to 1 only when both were
// taken. It is cleared first, so a failure at either step leaves it at 0.
bool Start_Srx_Tracking(InstrumentHost& host, const QString& settings) {
  TsTrackMode = 0;
  if (Send_Srx_Command(host, 57, settings) != -1) {
    Tell_Request_Failure(host, QStringLiteral("自動視準設定 エラー SRX"));
    return false;
  }
  if (Send_Srx_Command(host, 21) != -1) {
    Tell_Request_Failure(host, QStringLiteral("追尾開始 エラー SRX"));
    // A start that was not confirmed may still have set the instrument moving, so it is stopped;
    // TsAutoTrackModel 1 chooses "*Q", otherwise "*R".
    Send_Srx_Command(host, TsAutoTrackModel == 1 ? 62 : 19);
    return false;
  }
  TsTrackMode = 1;
  return true;
}

// Mode 2 starts tracking, mode 1 starts the stream of tracking readings and mode 0 stops both.
// TsTrackMode becomes 1, 2 and 0 in turn.
void Control_Srx_Tracking(InstrumentHost& host, int mode) {
  switch (mode) {
    case 2:
      // Tracking is on only once the instrument has taken its settings and start.
      Start_Srx_Tracking(host, Srx_Tracking_Settings());
      break;
    case 1:
      if (BacksightDone != 1) {
        Show_Message(QStringLiteral("ＢＳ観測を実行してください。"));
        return;
      }
      if (WorkMode == ModeStake && host.txtSuihei().Text().trimmed().isEmpty() && KeepTrackingStakeout != 1) {
        Show_Message(QStringLiteral("杭打ち点を指示してください。"));
        return;
      }
      if (Send_Srx_Tracking_Settings(host) != -1) {
        Tell_Request_Failure(host, QStringLiteral("自動視準設定 エラー SRX"));
        return;
      }
      // "*ST2" goes out only after "Xb" was acknowledged. Its own wait is for an echo, where
      // silence counts as taken, so it fails on a NAK and not on a time-out.
      if (Send_Srx_Command(host, 11) != -1 || Send_Srx_Command(host, 4) != -1) {
        Tell_Request_Failure(host, QStringLiteral("追尾開始 エラー SRX"));
        return;
      }
      TsTrackMode = 2;
      // Parse_Srx_Tracking_Reply drops its input while this is -1, so it is cleared before receive
      // events are switched on.
      TrackingPaused = 0;
      host.Comm().Set_RThreshold(1);
      if (host.Comm().PortOpen()) host.Comm().Set_InBufferCount(0);
      Watch_Tracking_Readings(host);
      break;
    case 0: {
      // The tracking state ends, so the measure key measures again, and its
      // readings are no longer watched for.
      auto ended = [&] {
        TsTrackMode = 0;
        TrackingPaused = -1;
        End_Tracking_Watch(host);
      };
      // Over a closed port nothing tracks and nothing can be stopped.
      if (!host.Comm().PortOpen()) {
        ended();
        break;
      }
      Send_Srx_Command(host, 6);
      // The stop is sent twice and only this second answer counts. Without an acknowledgement
      // TsTrackMode keeps its value, so the program still regards the instrument as tracking.
      if (Send_Srx_Command(host, 6) == -1) {
        Send_Srx_Command(host, TsAutoTrackModel == 1 ? 62 : 19);
        ended();
      }
      break;
    }
    default:
      break;
  }
}

// Collects received pieces until a whole "*ST2 " line is there, then acts on its status: 5 hands
// the reading on, 3 ends the tracking. Lines that are too long or fail the check sum are dropped
// without a message.
void Parse_Srx_Tracking_Reply(InstrumentHost& host, const QByteArray& received) {
  if (TrackingPaused == -1) {
    CommRxBuffer.clear();
    return;
  }
  CommRxBuffer += received;
  if (!CommRxBuffer.contains("*ST2 ")) {
    CommRxBuffer.clear();
    return;
  }
  QByteArray line;
  if (!Cut_Crlf_Reply(line, true)) return;  // the rest of the line is still to come
  if (line.trimmed().size() > 66) return;
  if (TsChecksumOn == 1 && Check_Sokkia_Checksum(line) != 0) return;
  if (!line.contains("*ST2 ")) return;

  // The added commas guarantee five pieces, so f[2] to f[4] exist even for a bare "*ST2 3".
  const QList<QByteArray> f = (line + ",,,,").split(',');
  bool handed_on = false;
  const bool error_line = f[2].contains('E') || f[3].contains('E') || f[4].contains('E');
  if (!error_line) {
    // The status is the character right after the five characters of "*ST2 ". It is not looked at
    // when one of the three measured fields holds an "E".
    const char status = f[0].size() >= 6 ? f[0][5] : ' ';
    if (status == '5') {
      Watch_Tracking_Readings(host);
      Handle_Tracking_Measurement(host, Make_Ts_Reading(-1, From_Cp932(f[2]), From_Cp932(f[3]), From_Cp932(f[4])));
      handed_on = true;
    } else if (status == '3') {
      // The instrument lost its target: its last reading is no longer
      // current. The tracking ends while it is still known to have tracked
      // (the stop clears that), then the instrument is stopped.
      End_Tracking_By_Instrument(host);
      Control_Srx_Tracking(host, 0);
      Show_Message(TsTrackingStoppedText);
    }
  }
  // A line that gave no reading empties both boxes in these work modes, so an earlier reading does
  // not stay on show as the current one.
  if (!handed_on && Current_Work_Mode().Has(Mode_Trait::Book_Shots)) {
    host.txtSuihei().Set_Text(QString());
    host.txtKyori().Set_Text(QString());
  }
}

namespace {

// The vertical angle of one reading, or nothing when none came (told).
std::optional<Double> Read_Srx_Vertical(InstrumentHost& host) {
  SerialPort& comm = host.Comm();
  std::optional<Double> result;
  // The request is NUL CR LF, given with its length of 3 because the NUL would otherwise end the
  // text at once.
  Read_Own_Reply(
      host, [&] { comm.Output(QByteArray("\0\r\n", 3)); }, CommRxBuffer, 5000,
      [&](const QByteArray& t) {
        const qsizetype end = t.indexOf("\r\n");
        if (end < 0) return Keep_Reading;
        // A line too short to be a reading gives no angle, as a silence gives none.
        if (t.size() < 25) return 0;
        // The parser cuts the reply out of CommRxBuffer and tells the user itself why it rejects
        // one, so nothing more is said here.
        const Ts_Reading reading = Parse_Sokkia_Reply(host, CommRxBuffer, static_cast<int>(end));
        if (reading.result != -1) return 0;
        result = reading.vertical;
        return -1;
      },
      QStringLiteral("通信エラーです。"));
  comm.Set_RThreshold(1);
  return result;
}

// Horizontal angle, "VA", zenith angle: 123.4567 and 90 give "1234567VA0900000", which code 14
// sends after "*DHA".
QByteArray Srx_Turn_Text(Double h, Double z) { return Format_Srx_Angle(h, 4) + "VA" + Format_Srx_Angle(z, 4); }

// Radians to a ddd.mmss value in the display unit.
Double Dms_Setting(Double rad) {
  Round_Angle_Setting(rad);
  return Convert_To_Dms(0, rad);
}

}  // namespace

QByteArray Format_Srx_Angle(Double dms, int decimals) {
  QString text = Format_Decimals(Round_Decimals(dms, decimals), decimals);
  return To_Cp932(text.rightJustified(8, QLatin1Char('0')).remove(QLatin1Char('.')));
}

// A failed reading and a true angle of 0 both give 0 here; Turn_Srx_To_Point uses the optional
// form to tell them apart.
Double Read_Srx_Vertical_Angle(InstrumentHost& host) { return Read_Srx_Vertical(host).value_or(0); }

// Turns the instrument to a point. The command carries both angles, so a turn in the horizontal
// alone still needs a zenith angle: the calculated non-prism one or the one read from the
// instrument. A running tracking is stopped first, unless KeepTrackingStakeout is 1, when no turn
// is made.
void Turn_Srx_To_Point(InstrumentHost& host, Byte point_mode, Double x, Double y, Double target_h, Byte nonprism) {
  if (!Turn_Has_Set_Up(point_mode)) return;
  if (TsTrackMode != 0) {
    if (KeepTrackingStakeout == 1) return;
    Control_Srx_Tracking(host, 0);
  }
  const Double h = Dms_Setting(Turn_Circle_Angle(x, y));
  std::optional<Double> zenith;
  if (const auto z = Stake_Zenith(host, point_mode, x, y, target_h)) {
    const Double dms = Dms_Setting(*z);
    // Only zenith angles from 20 to 140 degrees are turned to; outside them the turn is handled as
    // horizontal only.
    if (dms <= 140 && dms >= 20) zenith = dms;
  }
  QByteArray text = Srx_Turn_Text(h, zenith.value_or(90));
  // Sound 36 marks the start and 37 the end, so each way out after this line has to play 37.
  PlayBeep(36);
  if (NoMotorSetting == 0) Send_Srx_Command(host, 28);
  if (StakeoutTurnHorizontalOnly == 1 || !zenith) {
    if (host.CobTSSet().ListIndex() == 8 && NonPrismSearchMax > 0 && nonprism == 1) {
      const Double z = Calc_Nonprism_Zenith(host);
      // A result of 90 leaves the level text built above in place; other values are taken as
      // radians and counted as a search try.
      if (z != 90) {
        text = Srx_Turn_Text(h, Dms_Setting(z));
        NonPrismSearchOn = 1;
        ++NonPrismSearchTries;
      }
    } else {
      const auto v = Read_Srx_Vertical(host);
      if (!v) {  // without the present elevation the turn would aim at the zenith
        PlayBeep(37);
        return;
      }
      text = Srx_Turn_Text(h, Dms_Setting(Convert_Dms_To_Rad(*v)));
    }
  }
  // Success needs both the ACK and the closing "OK", so a blocked or overlong turn also ends up
  // here and is stopped.
  if (Send_Srx_Command(host, 14, From_Cp932(text)) != -1) {
    // A turn not taken or not ended is stopped and told.
    Send_Srx_Command(host, 19);
    Tell_Request_Failure(host, QString::fromUtf8(Turn_Failed_Text(Current_Ts_Motor())));
  }
  PlayBeep(37);
}

}  // namespace brolvex
