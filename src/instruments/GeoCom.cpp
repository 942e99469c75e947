#include "instruments/GeoCom.h"

#include <QList>
#include <cmath>
#include <numbers>

#include "core/Text.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Geometry.h"
#include "core/InstrumentHost.h"
#include "core/Work_Modes.h"
#include "instruments/Kvt_Log.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Link_State.h"
#include "instruments/Motor_Turn.h"
#include "instruments/Search_Panel.h"
#include "instruments/Serial_Link.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

// How the request of a code is made: fixed, with the caller's text (and a
// tail), with the search ranges, or one of the turns built from angles.
enum class Req { None, Fixed, Text, Ranges, Turn };

struct GeoCom_Code {
  Req kind;
  const char* head;
  const char* tail;
  Byte mode;
};

// Codes 0 to 52.
constexpr GeoCom_Code Codes[] = {
    {Req::None, "", "", 0},                          // 0
    {Req::Fixed, "%R1Q,17017:2", "", 0},             // 1 measurement with distance
    {Req::Fixed, "%R1Q,2107:1", "", 0},              // 2 angles only
    {Req::None, "", "", 0}, {Req::None, "", "", 0},  // 3, 4
    {Req::Fixed, "%R1Q,17019:0", "", 1},             // 5 measuring program, default
    {Req::Turn, "%R1Q,2113:", "", 1},                // 6 horizontal circle (text ddd.mmss)
    {Req::Fixed, "%R1Q,17017:6", "", 1},             // 7 stop a measurement
    {Req::None, "", "", 0},                          // 8
    {Req::Fixed, "%R1Q,17019:3", "", 1},             // 9 non-prism program
    {Req::Fixed, "%R1Q,6001:2", "", 1},              // 10 motor start
    {Req::Turn, "%R1Q,9027:", ",0,0,0", 5},          // 11 stake-out turn
    {Req::Ranges, "%R1Q,9037:", ",0", 5},            // 12 search after a turn
    {Req::Fixed, "%R1Q,18005:0", "", 1},             // 13 auto-collimation off
    {Req::Fixed, "%R1Q,18005:1", "", 1},             // 14 auto-collimation on
    {Req::Fixed, "%R1Q,18007:0", "", 6},             // 15 lock off
    {Req::Fixed, "%R1Q,18007:1", "", 6},             // 16 lock on
    {Req::Turn, "%R1Q,9027:", ",0,0,0", 5},          // 17 horizontal turn
    {Req::None, "", "", 0},                          // 18
    {Req::Fixed, "%R1Q,1059:2", "", 1},              // 19 guide light on
    {Req::Fixed, "%R1Q,1059:0", "", 1},              // 20 guide light off
    {Req::Fixed, "%R1Q,1004:1", "", 1},              // 21 laser pointer on
    {Req::Fixed, "%R1Q,1004:0", "", 1},              // 22 laser pointer off
    {Req::None, "", "", 0},                          // 23
    {Req::Fixed, "%R1Q,9028:0,0,0", "", 5},          // 24 change face
    {Req::None, "", "", 0},                          // 25
    {Req::Text, "%R1Q,2024:", "", 1},                // 26 prism constant (m)
    {Req::Fixed, "%R1Q,17019:1", "", 1},             // 27 program FAST
    {Req::Ranges, "%R1Q,9029:", ",0", 5},            // 28 search over the ranges
    {Req::Fixed, "%R1Q,9013:", "", 5},               // 29 lock in
    {Req::Text, "%R1Q,9011:", "", 1},                // 30
    {Req::Fixed, "%R1Q,2023:", "", 2},               // 31
    {Req::Fixed, "%R1Q,2126:", "", 3},               // 32 ppm and prism correction
    {Req::Fixed, "%R1Q,6002:0", "", 1},              // 33 stop key of the panel
    {Req::Text, "%R1Q,9027:", ",0,0,0", 6},          // 34 turn of the panel (radians)
    {Req::Fixed, "%R1Q,6021:", "", 1},               // 35
    {Req::Text, "%R1Q,2008:", ",1", 1},              // 36
    {Req::Text, "%R1Q,2020:", "", 1},                // 37
    {Req::Fixed, "%R1Q,2108:3000,1", "", 0},         // 38 sheet distance
    {Req::Ranges, "%R1Q,9041:", "", 1},              // 39 search without PowerSearch
    {Req::Fixed, "%R1Q,17020:0", "", 5},             // 40 search without PowerSearch
    {Req::Text, "%R1Q,9043:", "", 1},                // 41 PowerSearch area (ranges added)
    {Req::Fixed, "%R1Q,9052:", "", 5},               // 42 PowerSearch
    {Req::Text, "%R1Q,9048:", "", 1},                // 43
    {Req::Fixed, "%R1Q,9047:0,400", "", 1},          // 44
    {Req::Text, "%R1Q,17008:", "", 1},               // 45 prism type
    {Req::Text, "%R1Q,17030:", "", 1},               // 46 user prism type, name
    {Req::Fixed, "%R1Q,17031:", "", 3},              // 47 prism in use
    {Req::Fixed, "%R1Q,17031:", "", 3},              // 48 read-back after setting
    {Req::Fixed, "%R1Q,6001:1", "", 1},              // 49 jog start
    {Req::Fixed, "%R1Q,6002:0", "", 1},              // 50 jog stop
    {Req::Text, "%R1Q,6004:", "", 1},                // 51 jog speeds
    {Req::Text, "%R1Q,17032:", "", 1},               // 52
};
constexpr int Code_Count = static_cast<int>(sizeof Codes / sizeof Codes[0]);
static_assert(Code_Count == 53);

QString Num(Double x) { return General_Number_Text(x); }

QString Ranges() {
  return Num(Convert_Dms_To_Rad(SearchRangeHDeg)) + QLatin1Char(',') + Num(Convert_Dms_To_Rad(SearchRangeVDeg));
}

bool Is_Search(Byte code) { return code == 42 || code == 28; }

// A reply line split at ",", from "%R1P" (or, in a synchronous wait, "%R1Q")
// on; false without it, with fewer than three fields or no ":" in field 3.
bool Split_Reply(const QByteArray& text, bool allow_q, QList<QByteArray>& fields, Long& return_code) {
  qsizetype at = text.indexOf("%R1P");
  if (at < 0 && allow_q) at = text.indexOf("%R1Q");
  if (at < 0) return false;
  QByteArray line = text.mid(at);
  const qsizetype cr = line.indexOf('\r');
  if (cr >= 0) line.truncate(cr);
  fields = line.split(',');
  if (fields.size() < 3 || !fields[2].contains(':')) return false;
  // The return code is a Long; one that is not a number is no valid reply
  // (rather than being taken for success).
  const auto rc = Parse_Long(QString::fromLatin1(fields[2].mid(fields[2].indexOf(':') + 1)));
  if (!rc) return false;
  return_code = *rc;
  return true;
}

QString Field_Text(const QByteArray& f) { return From_Cp932(f).trimmed(); }

// Radians of a reply to a ddd.mmss text with 4 decimals (1-second steps).
QString Angle_Text(const QByteArray& f) {
  return Format_Decimals(Convert_To_Dms(0, Round_Angle_Unit(Parse_Double(Field_Text(f)), 1)), 4);
}

// The present vertical angle in radians, or nothing after a failed read.
std::optional<Double> Current_Vertical(InstrumentHost& host) {
  QString h, v;
  if (Get_Tps1200_Angles(host, h, v) != -1) return std::nullopt;
  return Convert_Dms_To_Rad(Parse_Double(v));
}

// The vertical angle of the stake-out turn (code 11).
std::optional<Double> Stake_Vertical(InstrumentHost& host) {
  if (StakeoutTurnHorizontalOnly == 1) {
    if (host.CobTSSet().ListIndex() == 8 && NonPrismSearchMax != 0) {
      Double z = Calc_Nonprism_Zenith(host);
      if (z != 90) {
        Round_Angle_Setting(z);
        NonPrismSearchOn = 1;
        ++NonPrismSearchTries;
        return z * std::numbers::pi / 180;
      }
    }
    return Current_Vertical(host);
  }
  auto height = [](Long i) { return i >= 0 && i < static_cast<Long>(PointH.size()) ? PointH[i] : NoHeight; };
  const Double hs = height(StationIndex);
  const Double ht = TargetIndex == MaxPoints + 1 || TargetIndex <= 0 ? NoHeight : height(TargetIndex);
  if (hs == NoHeight || ht == NoHeight || (KeptIH == 0 && KeptFH == 0)) return Current_Vertical(host);
  const Double dh = ht - hs + KeptFH - KeptIH;
  const Double d = Parse_Double(host.txtKyori().Text());
  if (!(d > 0)) return Current_Vertical(host);
  Double z = std::numbers::pi / 2 - std::atan(dh / d);
  Round_Angle_Setting(z);
  return z * std::numbers::pi / 180;
}

// Sends one request of the read-back in mode 3 and hands back its values
// (empty when the answer held none).
QString Read_Back(InstrumentHost& host, Byte request_code, Byte named_code, GeoCom_End& end) {
  QString text = QString::fromLatin1(Codes[request_code].head);
  end = Send_Tps1200_Text(host, text, 3, named_code);
  return end == GeoCom_End::Done ? text : QString();
}

// A prism request that did not end as asked: a reply that told nothing
// yet (no GeoCOM answer, or one without its values) is told in `words`.
void End_Prism_Request(InstrumentHost& host, GeoCom_End end, const QString& words) {
  End_Failed_Target_Request(host, end == GeoCom_End::Told ? QString() : words);
}

// The prism in use (or set) read back and shown; the first request of it
// that fails ends the read-back, told once.
void Prism_Read_Back(InstrumentHost& host, Byte shown_code, QString type_and_name) {
  GeoCom_End end = GeoCom_End::Done;
  if (shown_code == 48) type_and_name = Read_Back(host, 48, 48, end);
  CommRxBuffer.clear();
  QString corrections;
  if (end == GeoCom_End::Done && !type_and_name.isEmpty()) corrections = Read_Back(host, 32, 32, end);
  CommRxBuffer.clear();
  if (type_and_name.isEmpty() || corrections.isEmpty()) {
    End_Prism_Request(host, end, TsTargetReadFailedText);
    return;
  }
  Show_Tps1200_Prism(host, shown_code, type_and_name, corrections);
}

bool Is_Prism_Setting(Byte code) { return code == 26 || code == 45 || code == 46; }
bool Is_Prism_Query(Byte code) { return code == 47 || code == 48; }

}  // namespace

bool GeoCom_Request(Byte code, const QString& text, QByteArray& request, Byte& mode, Double vertical_rad) {
  if (code >= Code_Count || Codes[code].kind == Req::None) return false;
  const GeoCom_Code& c = Codes[code];
  mode = c.mode;
  QString r = QString::fromLatin1(c.head);
  switch (c.kind) {
    case Req::Fixed: break;
    case Req::Text: r += text; break;
    case Req::Ranges: r += Ranges(); break;
    case Req::Turn:
      r += Num(Convert_Dms_To_Rad(Parse_Double(text)));
      if (code != 6) r += QLatin1Char(',') + Num(vertical_rad);
      break;
    case Req::None: return false;
  }
  if (code == 41) r += QLatin1Char(',') + Ranges() + QStringLiteral(",1");
  r += QLatin1String(c.tail);
  request = To_Cp932(r);
  return true;
}

GeoCom_End Send_GeoCom_Command(InstrumentHost& host, Byte code, const QString& text) {
  SerialPort& comm = host.Comm();
  if (!comm.PortOpen()) return GeoCom_End::Untold;
  host.Timer1().Set_Enabled(false);
  if (code >= Code_Count || Codes[code].kind == Req::None ||
      ((code == 15 || code == 16) && TsAutoTrackModel != 1)) {
    TsPendingCommand = 0;
    return GeoCom_End::Done;
  }
  Double vertical = 0;
  if (code == 11 || code == 17) {
    const auto v = code == 11 ? Stake_Vertical(host) : Current_Vertical(host);
    if (!v) return GeoCom_End::Told;  // the angles could not be read: the turn is not sent
    vertical = *v;
  }
  QByteArray request;
  Byte mode = 0;
  GeoCom_Request(code, text, request, mode, vertical);
  TsPendingCommand = code;
  TsResendCount = 0;
  QString line = From_Cp932(request);
  const GeoCom_End end = Send_Tps1200_Text(host, line, mode, code);
  // A turn answered with no GeoCOM reply is told here: its callers look at no end.
  if ((code == 11 || code == 17) && end == GeoCom_End::Untold)
    Tell_Request_Failure(host, QString::fromUtf8(Turn_Failed_Text(Current_Ts_Motor())));
  if (Is_Prism_Query(code) || Is_Prism_Setting(code)) {
    CommRxBuffer.clear();
    // A setting the instrument did not take is not read back as if it had.
    if (end != GeoCom_End::Done)
      End_Prism_Request(host, end, Is_Prism_Query(code) ? TsTargetReadFailedText : TsTargetSetFailedText);
    else if (Is_Prism_Query(code)) Prism_Read_Back(host, 47, line);
    else Prism_Read_Back(host, 48, QString());
  }
  if (mode == 0) {
    TsSendTime = Tick_Ms();
    host.Timer1().Set_Enabled(true);
  } else {
    TsPendingCommand = 0;
  }
  comm.Set_RThreshold(1);
  return end;
}

GeoCom_End Send_Tps1200_Text(InstrumentHost& host, QString& text, Byte mode, Byte code) {
  switch (mode) {
    case 0: host.Comm().Output(To_Cp932(text) + "\r\n"); return GeoCom_End::Done;
    case 1: case 5: case 6: {
      QString values;
      return Send_Tps1200_And_Wait(host, text, mode, values, code);
    }
    case 2: case 3: {
      QString values;
      const GeoCom_End end = Send_Tps1200_And_Wait(host, text, mode, values, code);
      text = values;
      return end;
    }
    default: return GeoCom_End::Done;
  }
}

GeoCom_End Send_Tps1200_And_Wait(InstrumentHost& host, const QString& text, Byte mode, QString& values, Byte code) {
  values.clear();
  SerialPort& comm = host.Comm();
  comm.Set_RThreshold(0);
  comm.Input();
  comm.Set_InBufferCount(0);
  if (Is_Search(code)) PlayBeep(36);
  const std::int64_t start = Tick_Ms();
  const int limit = code == 42 ? 20000 : mode == 5 ? 10000 : 2000;
  comm.Output(To_Cp932(text) + "\r\n");
  QByteArray reply;
  const int got = Read_Port_Until(
      comm, reply, start, limit, [](const QByteArray& t) { return t.contains("\r\n") ? -1 : Keep_Reading; }, 0);
  if (got != -1) {
    // A device that went away is told as such, by every command alike.
    if (comm.Device_Lost()) {
      Take_Ts_Port_Lost(host);
      return GeoCom_End::Told;
    }
    if (mode != 6) {
      PlayBeep(37);
      Show_Message(QStringLiteral("TPS1200 Cmd タイムアウト  ") + QString::number(code));
      return GeoCom_End::Told;
    }
    return GeoCom_End::Untold;
  }
  QList<QByteArray> f;
  Long rc = 0;
  if (!Split_Reply(reply, true, f, rc)) return GeoCom_End::Untold;
  if (Is_Search(code)) PlayBeep(37);
  if (rc != 0) {
    if (mode == 6) return GeoCom_End::Untold;
    Show_Tps1200_Error(rc, code);
    return GeoCom_End::Told;
  }
  if (mode == 2 && f.size() >= 4) values = Field_Text(f[3]);
  if (mode == 3 && f.size() >= 5) values = Field_Text(f[3]) + QLatin1Char(',') + Field_Text(f[4]);
  if (code == 42 || code == 40 || code == 28) {
    PlayBeep(35);
    // A shown turn and search panel that closes on a lock takes the lock instead of the message.
    if (Panel_Search* panel = Shown_Search_Panel(); panel && SearchAutoClose == 1) {
      panel->cmdOK_Click1200();
      return GeoCom_End::Done;
    }
    Show_Message(QStringLiteral("ミラーをロックしました。"));
  }
  return GeoCom_End::Done;
}

Ts_Reading Parse_Tps1200_Reply(InstrumentHost& host, QByteArray& rx, int) {
  QByteArray line;
  if (!Cut_Line_Crlf_Or_Cr(rx, line, false)) return {};
  QList<QByteArray> f;
  Long rc = 0;
  if (!Split_Reply(line, false, f, rc)) return {};
  host.Timer1().Set_Enabled(false);
  if (rc != 0) {
    Send_GeoCom_Command(host, 7, QString());
    Show_Message(QStringLiteral("TPS1200エラー No= ") + QString::number(rc));
    return {};
  }
  if (f.size() < 5) return {};
  // Only the measurement requests complete a reading; the answers of other
  // requests are taken off the buffer without registering anything.
  if (TsPendingCommand != 1 && TsPendingCommand != 2 && TsPendingCommand != 38) return {};
  QString distance;
  if (TsPendingCommand != 2 && f.size() >= 6) distance = Format_Decimals(Parse_Double(Field_Text(f[5])), 3);
  ++TsReplyCount;
  return Make_Ts_Reading(-1, Angle_Text(f[3]), Angle_Text(f[4]), distance);
}

Integer Get_Tps1200_Angles(InstrumentHost& host, QString& horizontal, QString& vertical) {
  SerialPort& comm = host.Comm();
  const int r = Read_Own_Reply(
      host, [&] { Send_GeoCom_Command(host, 2, QString()); }, CommRxBuffer, 5000,
      [&](const QByteArray&) {
        QByteArray line;
        while (Cut_Line_Crlf_Or_Cr(CommRxBuffer, line, false)) {
          QList<QByteArray> f;
          Long rc = 0;
          // A line that is no GeoCOM reply is passed over; the reply may still come.
          if (!Split_Reply(line, false, f, rc)) continue;
          if (rc != 0) {
            // Refused: told once, with the instrument's error, and no angle is taken.
            Show_Tps1200_Error(rc, 2);
            return 0;
          }
          if (f.size() < 5) continue;
          horizontal = Angle_Text(f[3]);
          vertical = Angle_Text(f[4]);
          return -1;
        }
        return Keep_Reading;
      },
      QStringLiteral("通信エラーです。"));
  comm.Set_RThreshold(0);
  return r == -1 ? -1 : 0;
}

void Set_Tps1200_Tracking_Mode(InstrumentHost& host, Byte flag) {
  if (Current_Ts_Motor() != Ts_Motor::Tps1200 || !host.Comm().PortOpen()) return;
  QList<Byte> codes;
  const bool tracking_mode = Current_Work_Mode().Has(Mode_Trait::Tracking);
  if (!tracking_mode) {
    codes = {13, 15};
  } else {
    if (flag == 0) codes << 10;
    const bool stakeout = Current_Work_Mode().Has(Mode_Trait::Stakeout);
    const Byte setting = stakeout ? TrackModeStakeout : TrackModeRadial;
    const bool no_aim = flag == 0 && NoMotorSetting == 1;
    if (setting == 0) {
      if (!stakeout && no_aim) codes << 15 << 13;
      else codes << 13 << 16 << 29;
    } else if (setting == 1) {
      codes << 15 << (no_aim ? 13 : 14);
    } else if (setting == 2) {
      codes << 13 << 15;
    }
  }
  for (int i = 0; i < codes.size(); ++i) {
    Send_GeoCom_Command(host, codes[i], QString());
    if (i + 1 < codes.size()) Wait_Ms(TsWaitMs);
  }
}

void Request_Tps1200_Distance(InstrumentHost& host) {
  Send_GeoCom_Command(host, 37, QStringLiteral("1"));
  Send_GeoCom_Command(host, 36, QStringLiteral("1"));
  Send_GeoCom_Command(host, 38, QString());
}

namespace {

std::optional<QStringList> Prism_File_Lines() {
  const QString path = Find_File_No_Case(AppFolder, QStringLiteral("TPS1200Pr.txt"));
  if (path.isEmpty() || !File_Exists(path)) return std::nullopt;
  return Read_Cp932_Lines(path);
}

}  // namespace

QStringList Load_Tps1200_Prism_List() {
  QStringList list;
  const auto lines = Prism_File_Lines();
  if (!lines) return list;
  for (const QString& line : *lines) {
    if (!line.contains(QLatin1Char(','))) continue;
    const QStringList f = line.split(QLatin1Char(','));
    if (f.size() >= 3) list << f[1] + f[2];
  }
  return list;
}

void Select_Tps1200_Prism(InstrumentHost& host, Integer entry) {
  const auto lines = Prism_File_Lines();
  if (!lines) return;
  Integer n = 0;
  for (const QString& line : *lines) {
    if (!line.contains(QLatin1Char(',')) || ++n != entry) continue;
    const QStringList f = line.split(QLatin1Char(','));
    const QString type = f.value(0).trimmed(), name = f.value(1).trimmed();
    const QString constant = General_Number_Text(Parse_Double(f.value(2)) * 0.001);
    const Integer kind = Parse_Integer(type);
    if (kind == 9) Send_GeoCom_Command(host, 46, type + QLatin1Char(',') + name);
    else if (kind == 20) Send_GeoCom_Command(host, 26, constant);
    else Send_GeoCom_Command(host, 45, type);
    return;
  }
}

void Show_Tps1200_Prism(InstrumentHost& host, Byte code, const QString& type_and_name, const QString& corrections) {
  (void)host;
  if (Current_Ts_Motor() != Ts_Motor::Tps1200) return;
  auto fields = [](const QString& t) { return t.section(QStringLiteral("\r\n"), 0, 0).split(QLatin1Char(',')); };
  const QStringList c = fields(corrections), tn = fields(type_and_name);
  QString line;
  if (c.size() >= 2) {
    const QString ppm = Format_Decimals(Parse_Double(c[0]), 1);
    line = QStringLiteral("PPM： ") + ppm + QStringLiteral("  定数： ") + Format_Decimals(Parse_Double(c[1]) * 1000, 1) +
           QStringLiteral(" です。");
    if (code == 47) ObsPpm = ppm;
  }
  if (tn.size() < 2) return;
  const QString message = (code == 47 ? QStringLiteral("現在のプリズムタイプ： ") : QStringLiteral("プリズムタイプ： ")) +
                          tn[0] + QStringLiteral("  名称： ") + tn[1] + QStringLiteral("\r\n\r\n") + line;
  Record_Target_Setting(message, ModeNoteTps1200);
}

QString Tps1200_Error_Text(Long return_code, Byte code) {
  QString text;
  switch (return_code) {
    case 2: text = QStringLiteral("無効なパラメータが検知されました。"); break;
    case 5: text = QStringLiteral("モーター駆動が利用できません（TCA がありません。)"); break;
    case 27: text = QStringLiteral("ロボテックライセンスが存在しません。"); break;
    case 8706: text = QStringLiteral("測角エラー。"); break;
    case 8707: text = QStringLiteral("機器がモーター駆動ではありません。"); break;
    case 8710: text = QStringLiteral("ターゲットが検出されません。"); break;
    case 8712: text = QStringLiteral("不適切な環境条件です。"); break;
    case 8713: text = QStringLiteral("ターゲット取得に失敗しました。"); break;
    case 8714: text = QStringLiteral("ターゲット取得が有効になっていません。"); break;
    default: text = QStringLiteral("エラーＮＯ ") + QString::number(return_code); break;
  }
  return QStringLiteral("TPS1200 ") + text + QStringLiteral("  cmd=") + QString::number(code);
}

void Show_Tps1200_Error(Long return_code, Byte code) { Show_Message(Tps1200_Error_Text(return_code, code)); }

void Turn_Leica_To_Point(InstrumentHost& host, Double x, Double y) {
  if (StationIndex < 1 || BacksightIndex < 1) return;
  const QString text = Format_Decimals(Convert_To_Dms(0, Round_Angle_Unit(Turn_Circle_Angle(x, y), 1)), 4);
  // Each Leica model turns by its own family's commands: GeoCOM or GSI.
  const Ts_Family& leica = *Current_Ts_Model().family;
  if (!leica.send) return;
  const std::uint64_t shown_before = Messages_Shown();
  leica.send(host, 17, text);
  // A turn that failed has been told so: no search is offered after it.
  if (Messages_Shown() != shown_before) return;
  if (Ask_Message(QStringLiteral("サーチを実行しますか。"), MsgYesNo) != AnsYes) return;
  leica.send(host, 12, QString());
}

namespace {
// GeoCOM 36 with "3", then 6 with the ddd.mmss text; the sender takes the
// answers and tells a time-out or an error code itself, and a reply that is
// none is left for the angle setting to tell. Either command failing fails
// the set.
Ts_Set_Answer Set_GeoCom_Angle(InstrumentHost& host, SerialPort&, const Angle_Preset_Texts& texts) {
  const GeoCom_End mode = Send_GeoCom_Command(host, 36, QStringLiteral("3"));
  const GeoCom_End circle = Send_GeoCom_Command(host, 6, texts.dms_text);
  if (mode == GeoCom_End::Done && circle == GeoCom_End::Done) return Ts_Set_Answer::Acknowledged;
  if (mode == GeoCom_End::Told || circle == GeoCom_End::Told) return Ts_Set_Answer::Told;
  return Ts_Set_Answer::Unanswered;
}
}  // namespace

namespace {
// A GSI block the instrument sends by itself while stake-out tracks: parsed
// as GSI, its point name and target height taken, and answered with GSI 8.
Ts_Reading Parse_Tps1200_Gsi_Block(InstrumentHost& host, QByteArray& rx, int end) {
  const QByteArray copy = rx;
  TsPendingCommand = 3;
  const Ts_Reading r = Leica_Gsi_Family.parse(host, rx, end);
  if (r.result == -1) Read_Gsi_Target_Height(host, copy);
  Send_Leica_Gsi_Command(host, 8, QString());
  return r;
}

Ts_Reply_Parser Tps1200_Unasked_Parser(InstrumentHost& host, Byte host_byte) {
  const bool gsi_block =
      TrackModeStakeout != 0 && host_byte != 1 && host.CmdTourokuTs().Enabled() && TsMeasurePhase == 0;
  return gsi_block ? Parse_Tps1200_Gsi_Block : nullptr;
}

// The family's command sender: a caller by code looks at no answer.
void Send_GeoCom_By_Code(InstrumentHost& host, Byte code, const QString& text) { Send_GeoCom_Command(host, code, text); }
}  // namespace

const Ts_Family Tps1200_Family{"TPS1200 GeoCOM", Parse_Tps1200_Reply, Ts_Delivery::Direct, Ts_Terminator::Cr_Lf_Or_Cr, false,
                               Send_GeoCom_By_Code, Set_GeoCom_Angle, 300, Ts_Reply_Meaning::Zero_Or_Two_Waits, 0,
                               nullptr, Tps1200_Unasked_Parser};

}  // namespace brolvex
