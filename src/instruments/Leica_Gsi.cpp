/*
 * Drives Leica total stations over GSI: numeric command codes become text lines, and the answers
 * are read as readings, acknowledgements or errors. There are two ways of waiting. Measuring codes
 * leave TsPendingCommand set and the reply timer running, and Parse_Leica_Gsi_Reply finishes them
 * from the receive buffer, going on from an acknowledged mode command to the GET that fetches the
 * reading. Settings such as the target type, the tracking mode and the lock search instead read
 * the port on the spot until it answers or the time is up. Leica_Gsi_Family bundles the parser and
 * senders for the measuring cycle.
 */
#include "instruments/Leica_Gsi.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Text.h"
#include "core/Services.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/InstrumentHost.h"
#include "instruments/Kvt_Log.h"
#include "instruments/Link_State.h"
#include "instruments/Motor_Turn.h"
#include "instruments/Ts_Models.h"
#include "core/Genba.h"
#include "core/Work_Modes.h"
#include "instruments/Serial_Link.h"
#include "instruments/Ts_Cycle.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Paths.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {

// The length must match exactly, 15 characters for GSI8 or 23 for GSI16, so a cut-off word gives
// nothing rather than a shortened number. "21.324+09012300" gives "09012300"; the sign is checked
// but not returned.
std::optional<QByteArray> Gsi_Data_Digits(const QByteArray& word, bool gsi16) {
  // Index, full stop, three information characters, sign, then the digits.
  if (word.size() != 7 + (gsi16 ? 16 : 8)) return std::nullopt;
  // The length test above is what makes these fixed positions valid to index.
  if (word.at(2) != '.' || (word.at(6) != '+' && word.at(6) != '-')) return std::nullopt;
  const QByteArray digits = word.mid(7);
  for (const char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  return digits;
}

// False only when the unit digit names an angle unit other than 4. A short word, or one with a
// filler such as "." in that place, passes, because the answer decides whether the user is told to
// change the unit setting.
bool Is_Sexagesimal_Gsi_Word(const QByteArray& word) {
  if (word.size() < 6) return true;
  const char unit = word.at(5);
  return unit < '0' || unit > '9' || unit == '4';
}

// Scales the data digits by the unit digit at position 5 and keeps as many decimals as that unit
// resolves. "31...6+00123456" has unit 6, so 123456 * 0.0001 gives "12.3456"; with unit 8 the
// factor is 0.00001 and five decimals are kept.
std::optional<QString> Gsi_Distance_Text(const QByteArray& word, bool gsi16) {
  const auto digits = Gsi_Data_Digits(word, gsi16);
  // Unit digits 1 and 7 give feet.
  if (!digits || word.at(5) == '1' || word.at(5) == '7') return std::nullopt;
  const Double v = Parse_Double(QString::fromLatin1(*digits));
  // Unit digits without a case of their own count as millimetres, three decimals.
  switch (Parse_Integer(QString::fromLatin1(word.mid(5, 1)))) {
    case 6: return Format_Decimals(v * 0.0001, 4);
    case 8: return Format_Decimals(v * 0.00001, 5);
    default: return Format_Decimals(v * 0.001, 3);
  }
}

namespace {

// Marks a point without a height. It is compared for exact equality, so it must be the very value
// stored in PointH.
constexpr Double No_Height = -9999;

// The codes whose answer the measuring cycle waits for: the distance and angle mode commands and
// the two GET requests. The "?" branch of Parse_Leica_Gsi_Reply has to know the mode codes listed
// here, or their acknowledgement would lead to no reading.
bool Awaits_Reply(Byte code) { return code == 1 || code == 2 || code == 3 || code == 4 || code == 9 || code == 18 || code == 27; }

// A zenith in radians as the ddd.mmss text of the turn command, rounded to
// the angle display unit.
QString Zenith_Dms_Text(Double z) {
  Round_Angle_Setting(z);
  return Format_Decimals(Convert_To_Dms(0, z), 4);
}

// The zenith of the turn command (code 11); empty keeps the turn horizontal.
QString Zenith_Text(InstrumentHost& host) {
  if (StakeoutTurnHorizontalOnly == 1) {
    // Horizontal turns only, except a non-prism search ("ﾉﾝﾌﾟﾘ+" chosen):
    // it aims at the ground expected at the stake-out distance.
    if (host.CobTSSet().ListIndex() != 8 || NonPrismSearchMax == 0) return {};
    const Double z = Calc_Nonprism_Zenith(host);
    // The zenith is in radians, so 90 cannot be a real direction; it stands for no result. The
    // turn then stays horizontal and no search try is counted.
    if (z == 90) return {};
    NonPrismSearchOn = 1;
    ++NonPrismSearchTries;
    return Zenith_Dms_Text(z);
  }
  // Both indexes are checked before PointH is read. An index out of range, and the target slot
  // MaxPoints + 1, count as having no height, which leaves the turn horizontal.
  const bool station = StationIndex > 0 && StationIndex < PointSlots;
  const Double hs = station ? PointH[StationIndex] : No_Height;
  const Double ht = TargetIndex == MaxPoints + 1 || TargetIndex <= 0 || TargetIndex >= PointSlots
                        ? No_Height
                        : PointH[TargetIndex];
  if (hs == No_Height || ht == No_Height || (KeptIH == 0 && KeptFH == 0)) return {};
  // Height of the target mark above the instrument axis: the ground difference plus the target
  // height, less the instrument height.
  const Double dh = ht - hs + KeptFH - KeptIH;
  const Double d = Parse_Double(host.txtKyori().Text());
  // A distance of zero or less gives no direction, and the division below needs it above zero.
  if (d <= 0) return {};
  // The zenith is a right angle less the slope. With dh = 1 and d = 10 the slope is about 5.71°,
  // so the zenith is about 84°17'22", sent as ddd.mmss after rounding to the display unit.
  return Zenith_Dms_Text(1.570796326794895 - std::atan(dh / d));
}

// The value goes out in tenths, as a sign and eight zero-filled digits: "-34.4" becomes 344 and
// the text "PUT/58.016-00000344 ". The sign is taken off first, so that the zero filling does not
// land in front of a minus.
QByteArray Prism_Constant_Text(const QString& value) {
  Double v = Parse_Double(value) * 10;
  const char sign = v < 0 ? '-' : '+';
  v = std::fabs(v);
  return QByteArray("PUT/58.016") + sign + ("00000000" + Format_Decimals(v, 0).trimmed().toLatin1()).right(8) + ' ';
}

}  // namespace

// Gives the command without its CR LF, which Send_Gsi_Code adds. An empty result means the
// instrument has no such command, and nothing is sent. Code 11 is more than a lookup: through
// Zenith_Text it may set NonPrismSearchOn and count a search try, so ask for its text once per
// turn.
QByteArray Leica_Gsi_Command_Text(InstrumentHost& host, Byte code, const QString& value) {
  const QByteArray v = value.toLatin1();
  const bool tps1100 = LeicaIsTps1100 != 0;
  switch (code) {
    case 1: return "SET/161/0";
    case 2: return "SET/160/0";
    case 3: return "GET/M/WI21/WI22/WI31";
    case 4: return "GET/M/WI21/WI22";
    // The added "0" fills the eighth data digit, tenths of a second: "1234500" becomes "12345000",
    // which is 123°45'00.0". The caller must therefore pass seven digits.
    case 6: return "PUT/21.004+" + v + "0 ";
    case 7: return "c";
    case 8: return "?";
    case 9: return "SET/161/7";
    case 10: return GsiAccessWord.toLatin1();
    // Without a zenith this is the same text as code 17, a horizontal turn.
    case 11: return "POSIT/A/" + v + "/" + Zenith_Text(host).toLatin1();
    case 12: return "POSIT/S/" + QByteArray::number(SearchRangeHDeg) + "/" + QByteArray::number(SearchRangeVDeg);
    case 13: return tps1100 ? "SET/178/0" : "SET/158/0";
    case 14: return tps1100 ? "SET/178/1" : "SET/158/1";
    // Codes 15 and 16 exist only on the TPS1100. Elsewhere their empty text makes them count as
    // taken, so callers can list them for both kinds of instrument.
    case 15: return tps1100 ? "SET/179/0" : "";
    case 16: return tps1100 ? "SET/179/1" : "";
    case 17: return "POSIT/A/" + v + "/";
    case 18: return "SET/161/10";
    case 19: return "SET/35/1";
    case 20: return "SET/35/0";
    case 21: return Current_Ts_Motor() == Ts_Motor::Tps1100 && LeicaIsTps1100 == 1 ? "%R1Q,1004:1" : "SET/36/1";
    case 22: return Current_Ts_Motor() == Ts_Motor::Tps1100 && LeicaIsTps1100 == 1 ? "%R1Q,1004:0" : "SET/36/0";
    case 23: return "SET/137/0";
    case 24: return "CFACE";
    case 25: return v;
    case 26: return Prism_Constant_Text(value);
    case 27: return "SET/161/1";
    case 28: return "POSIT/R/" + v + "/0";
    case 29: return "POSIT/R/0/" + v;
    case 41: return "SET/130/" + v;
    case 42: return "CONF/130";
    default: return {};
  }
}

namespace {

// Sends the command of the code; false when the code has no text (nothing sent).
bool Send_Gsi_Code(InstrumentHost& host, Byte code, const QString& value) {
  // The timer stops before the pending command changes, so a time-out of the previous request
  // cannot be taken for one of the new command.
  host.Timer1().Set_Enabled(false);
  const QByteArray text = Leica_Gsi_Command_Text(host, code, value);
  if (text.isEmpty()) {
    TsPendingCommand = 0;
    return false;
  }
  host.Comm().Output(text + "\r\n");
  TsPendingCommand = code;
  TsResendCount = 0;
  if (Awaits_Reply(code)) {
    TsSendTime = Tick_Ms();
    host.Timer1().Set_Enabled(true);
  } else {
    // Nothing is pending after a command the cycle does not wait for, so a late "?" from it starts
    // no measurement.
    TsPendingCommand = 0;
    // A search command does not return at once: it blocks here until the lock is reported, refused
    // or 20 seconds have passed.
    if (code == 12) Wait_Leica_Lock(host, 20);
  }
  return true;
}

}  // namespace

void Send_Leica_Gsi_Command(InstrumentHost& host, Byte code, const QString& value) { Send_Gsi_Code(host, code, value); }

// Sends and waits for "?" on the spot. True also when the code has no text for this instrument,
// since there was nothing to refuse.
bool Send_Gsi_Command_Taken(InstrumentHost& host, Byte code, const QString& value) {
  SerialPort& comm = host.Comm();
  // An acknowledgement left from an earlier command is none to this one.
  Drop_Waiting_Input(comm);
  if (!Send_Gsi_Code(host, code, value)) return true;
  return Wait_Gsi_Ack(comm, GsiAckMs);
}

// Reads the digits as ddd.mmsst: "21.324+09012300" gives 90.12300, that is 90°12'30.0". The value
// goes through radians to be rounded to the angle unit and comes back as ddd.mmss text, here
// "90.1230" if the unit keeps whole tens of seconds. On false, text is left untouched.
bool Gsi_Angle_Text(const QByteArray& word, QString& text, bool gsi16) {
  // Only 360° sexagesimal words read as dddmmsst.
  const auto digits = Gsi_Data_Digits(word, gsi16);
  if (!digits || !Is_Sexagesimal_Gsi_Word(word)) return false;
  const Double dms = Parse_Double(QString::fromLatin1(*digits)) * 0.00001;
  const Double deg = Round_Angle_Unit(Convert_Dms_To_Rad(dms), 1);
  text = Format_Decimals(Convert_To_Dms(0, deg), 4);
  return true;
}

// Handles one complete line per call. The result is 2 for an acknowledgement, -1 for a full
// reading, and the default Ts_Reading when there is no line yet, no reading in it, or an error
// that has been dealt with here.
Ts_Reading Parse_Leica_Gsi_Reply(InstrumentHost& host, QByteArray& rx, int) {
  QByteArray line;
  if (!Cut_Line_Crlf_Or_Cr(rx, line, true)) return {};
  Screen_Timer& timer = host.Timer1();

  if (line.contains('?')) {
    // An acknowledged mode command goes straight on to its reading: a distance mode (1, 9, 18, 27)
    // to code 3 with angles and distance, the angle mode (2) to code 4 with angles only. Sending
    // the next code also restarts the reply timer.
    switch (TsPendingCommand) {
      case 1: case 9: case 18: case 27:
        Wait_Ms(TsWaitMs);
        Send_Leica_Gsi_Command(host, 3, QString());
        break;
      case 2: Send_Leica_Gsi_Command(host, 4, QString()); break;
      default: break;
    }
    Ts_Reading asked_again;
    asked_again.result = 2;
    return asked_again;
  }
  if (line.contains("@E")) {
    // A stopped timer means no request is waiting, so the error line is dropped without a message.
    if (!timer.Enabled()) return {};
    // Stopped before the message is shown, so the request cannot time out while the user reads it.
    timer.Set_Enabled(false);
    const QString code = QString::fromLatin1(line.mid(line.indexOf("@E"), 5));
    if (line.contains("@E112")) Show_Message(QStringLiteral("バッテリー電圧低下"));
    else if (line.contains("@E158")) Show_Message(QStringLiteral("器械の整備不良"));
    else if (line.contains("@E139")) Show_Message(QStringLiteral("EDM エラー"));
    else Show_Message(QStringLiteral("エラー ") + code);
    // Code 7 sends "c" and, as it awaits no reply, also clears the pending command.
    Send_Leica_Gsi_Command(host, 7, QString());
    return {};
  }
  if (line.contains("@W")) {
    if (!timer.Enabled()) return {};
    timer.Set_Enabled(false);
    if (line.contains("@W127")) {
      // With this flag set, the warning is passed over and the request keeps waiting with its
      // timer started again.
      if (TsSetTargetOrHideErrors == 1) {
        timer.Set_Enabled(true);
        return {};
      }
      Show_Message(QStringLiteral("通信パラメータの間違い"));
    } else {
      Show_Message(QStringLiteral("エラー ") + QString::fromLatin1(line.mid(line.indexOf("@W"), 5)));
    }
    Send_Leica_Gsi_Command(host, 7, QString());
    return {};
  }

  const qsizetype at = line.indexOf("21.");
  // A line that is no reading (noise, an echo) leaves the request waiting,
  // with its reply timer, for the reading or the time-out.
  if (at < 0 && TsPendingCommand != 4) return {};
  timer.Set_Enabled(false);
  // Only an angle request gets here without a word 21, and it then ends as a damaged reading.
  bool ok = at >= 0;
  QString h, v, d;
  bool unit_wrong = false;
  // A GSI16 line begins with "*"; its words carry sixteen data digits.
  const bool gsi16 = line.startsWith('*');
  if (ok) {
    const QList<QByteArray> pieces = line.mid(at).trimmed().split(' ');
    // A missing word reads as empty and fails the checks below, so a short line never indexes past
    // the list.
    auto piece = [&](int i) { return i < pieces.size() ? pieces[i] : QByteArray(); };
    ok = piece(1).startsWith("22");
    if (ok) {
      // Only a word whose unit digit names another angle unit asks the user
      // to change the setting; a cut-off word is just an incomplete line.
      unit_wrong = !Is_Sexagesimal_Gsi_Word(piece(0)) || !Is_Sexagesimal_Gsi_Word(piece(1));
      ok = Gsi_Angle_Text(piece(0), h, gsi16) && Gsi_Angle_Text(piece(1), v, gsi16);
    }
    // Requests other than code 4 are complete only with word 31; angles without a usable distance
    // are refused as a whole.
    if (ok && TsPendingCommand != 4) {
      const auto slope = piece(2).startsWith("31") ? Gsi_Distance_Text(piece(2), gsi16) : std::nullopt;
      ok = slope.has_value();
      if (ok) d = *slope;
    }
  }
  if (unit_wrong) Show_Message(QStringLiteral("角度の単位を度分秒（360°）に設定してください。"));
  if (!ok) {
    // A damaged reading ends the request, and says so (an angle unit of
    // another kind has been named already).
    PlayBeep(2);
    if (!unit_wrong) Show_Message(GsiDataErrorText + QString::fromLatin1(line.trimmed()));
    return {};
  }
  Count_Ts_Reply();
  // An angle request (4) reads no distance.
  return Make_Ts_Reading(-1, h, v, TsPendingCommand != 4 ? d : QString());
}

// Takes point name and target height from a reply that starts with word 11 and holds word 87 in
// GSI8 layout. "11....+00000012 87..10+00001500" gives the name "12" and the height 1500 * 0.001 =
// "1.500". If a check fails, neither field is changed.
void Read_Gsi_Target_Height(InstrumentHost& host, const QByteArray& reply) {
  if (TsUseStakeoutOrOutput == 0 || !reply.startsWith("11") || reply.size() < 7 || reply.at(6) != '+') return;
  const qsizetype at = reply.indexOf("87..");
  if (at < 0 || at + 7 > reply.size() || reply.at(at + 6) != '+') return;
  // Exactly the eight data digits of word 87, whatever follows it.
  const QByteArray digits = reply.mid(at + 7, 8);
  if (digits.size() < 8) return;
  const QString height = Format_Decimals(Parse_Double(QString::fromLatin1(digits)) * 0.001, 3);
  QString name = QString::fromLatin1(reply.mid(7, 8));
  // An all-zero name is kept as it is, because stripping its zeros would leave nothing.
  if (name != QStringLiteral("00000000")) {
    while (name.startsWith(QLatin1Char('0'))) name.remove(0, 1);
  }
  if (Current_Work_Mode().Has(Mode_Trait::Book_Shots)) host.txtTen().Set_Text(name);
  host.txtFH().Set_Text(height);
}

namespace {

Byte Current_Track_Mode() { return Current_Work_Mode().Has(Mode_Trait::Stakeout) ? TrackModeStakeout : TrackModeRadial; }

// LicaTarget.txt in the program folder; empty when there is none.
QString Target_List_Path() {
  const QString path = Find_File_No_Case(AppFolder, QStringLiteral("LicaTarget.txt"));
  return path.isEmpty() || !File_Exists(path) ? QString() : path;
}

// The lines of LicaTarget.txt that hold a comma, as (code, name).
QList<QPair<QString, QString>> Target_Lines() {
  QList<QPair<QString, QString>> out;
  const QString path = Target_List_Path();
  if (path.isEmpty()) return out;
  const auto lines = Read_Cp932_Lines(path);
  if (!lines) return out;
  for (QString line : *lines) {
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    const QStringList f = line.split(QLatin1Char(','));
    // Lines without a comma are skipped and not counted, so the position in this list is the
    // number by which an entry is chosen.
    if (f.size() < 2) continue;
    out.append({f[0].trimmed(), f[1]});
  }
  return out;
}

// A whole line of the instrument's error or warning answer ("@E…", "@W…").
bool Gsi_Error_Line(const QByteArray& t) {
  for (const char* mark : {"@E", "@W"})
    if (const qsizetype at = t.indexOf(mark); at >= 0 && t.indexOf("\r\n", at) > at) return true;
  return false;
}

}  // namespace

// True once a whole line is exactly "?". An "@E" or "@W" line ends the wait at once, while other
// lines, such as late readings, are passed over.
bool Wait_Gsi_Ack(SerialPort& comm, int ms) {
  QByteArray got;
  return Read_Port_Until(comm, got, Tick_Ms(), ms, [](const QByteArray& t) {
    // Only whole lines count: the text after the last CR LF has not ended yet.
    const QList<QByteArray> lines = t.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
      if (!lines[i].endsWith('\r')) continue;
      const QByteArray line = lines[i].trimmed();
      if (line == "?") return -1;
      if (line.contains("@E") || line.contains("@W")) return 0;
    }
    return Keep_Reading;
  }, 0) == -1;
}

QString Leica_Target_Name(Integer code) {
  static const char* const names[] = {"ユーザ１", "ライカ標準", "ライカミニ(GMP111)", "360°", "シート", "ノンプリ",
                                      "ミニ0(SMP)", "360°ミニ", "ユーザ２", "GMP111-0", "360°(MPR122)"};
  if (code >= 0 && code <= 10) return QString::fromUtf8(names[code]);
  // A code outside the table is shown as its number, with a blank in front unless negative: 12
  // gives " 12".
  return (code >= 0 ? QStringLiteral(" ") : QString()) + QString::number(code);
}

QStringList Load_Leica_Target_List() {
  QStringList names;
  for (const auto& l : Target_Lines()) names << l.second;
  return names;
}

// entry counts from 1 in the order of Load_Leica_Target_List. Outside that range the code is
// empty, which Send_Leica_Target_Code passes as success, so the present type is still queried and
// shown.
void Set_Leica_Target_From_List(InstrumentHost& host, Integer entry) {
  // Only a missing file does nothing; a file without the entry still
  // shows the type the instrument has.
  if (Target_List_Path().isEmpty()) return;
  const auto lines = Target_Lines();
  const QString code = entry >= 1 && entry <= lines.size() ? lines[entry - 1].first : QString();
  if (!Send_Leica_Target_Code(host, code)) return;
  Wait_Ms(TsWaitMs);
  Show_Leica_Target_Type(host);
}

bool Send_Leica_Target_Code(InstrumentHost& host, const QString& codeText) {
  // -1 means leave the target alone. It must be caught before the digits are filtered, which would
  // turn it into "1".
  if (codeText.isEmpty() || Parse_Integer(codeText) == -1) return true;
  // The code comes from a file: only its digits go into the command.
  QString digits;
  for (QChar c : codeText)
    if (c.isDigit()) digits += c;
  if (digits.isEmpty()) return true;
  SerialPort& comm = host.Comm();
  // The threshold is 0 while this method reads the port itself, and is set back to 1 on success
  // and failure alike. The discarded Input call empties the buffer, so an old "?" is not taken for
  // the new answer.
  comm.Set_RThreshold(0);
  comm.Input();
  // Sent directly and not as code 1, which would start the reply timer and make the cycle follow
  // the "?" with a measurement.
  comm.Output("SET/161/0\r\n");
  bool taken = Wait_Gsi_Ack(comm, 500);
  if (taken) {
    Wait_Ms(TsWaitMs);
    Send_Leica_Gsi_Command(host, 41, digits);
    taken = Wait_Gsi_Ack(comm, 500);
  }
  comm.Set_RThreshold(1);
  if (!taken) End_Failed_Target_Request(host, TsTargetSetFailedText);
  return taken;
}

// Asks for the target type with code 42 and leaves it in LeicaTargetCode. Returns -1 when it was
// read; otherwise tells the failure, returns 0 and leaves LeicaTargetCode at -1.
Integer Query_Leica_Target(InstrumentHost& host) {
  SerialPort& comm = host.Comm();
  comm.Set_RThreshold(0);
  comm.Input();
  Send_Leica_Gsi_Command(host, 42, QString());
  LeicaTargetCode = -1;
  QByteArray got;
  QByteArray code;
  Read_Port_Until(comm, got, Tick_Ms(), 500, [&](const QByteArray& t) {
    QByteArray rest = t;
    const qsizetype ack = rest.indexOf("?\r\n");
    // An acknowledgement may come before the answer; it is cut off with whatever precedes it.
    if (ack >= 0) rest.remove(0, ack + 3);
    if (Gsi_Error_Line(rest)) return 0;
    const qsizetype crlf = rest.indexOf("\r\n");
    const qsizetype slash = rest.indexOf('/');
    // In "0130/0003" the line end is at position 9 and the slash at 4, so the four characters
    // after the slash, "0003", give type 3. A shorter line does not count as the answer.
    if (crlf >= 9 && slash >= 0) {
      code = rest.mid(slash + 1, 4);
      return 0;
    }
    return Keep_Reading;
  }, 0);
  comm.Set_RThreshold(1);
  // The answer "0130/0003": its four digits are the type; anything else is no answer.
  bool read = code.size() == 4;
  for (char c : code) read = read && c >= '0' && c <= '9';
  if (!read) {
    End_Failed_Target_Request(host, TsTargetReadFailedText);
    return 0;
  }
  LeicaTargetCode = Parse_Integer(QString::fromLatin1(code));
  return -1;
}

void Show_Leica_Target_Type(InstrumentHost& host) {
  // The failure has already been told by the query, so nothing is noted in the record book.
  if (Query_Leica_Target(host) != -1) return;
  const QString text = QStringLiteral("現在のターゲット： ") + Leica_Target_Name(LeicaTargetCode) + QStringLiteral("\r\n");
  Record_Target_Setting(text, ModeNoteGpt800);
}

// Sends the codes in order with a pause between them and stops at the first one not taken; the
// commands before it stay in effect. With tell false, the caller has to report the failure.
bool Send_Gsi_Commands_Taken(InstrumentHost& host, std::initializer_list<Byte> codes, bool tell) {
  bool first = true;
  for (const Byte code : codes) {
    if (!first) Wait_Ms(TsWaitMs);
    first = false;
    if (Send_Gsi_Command_Taken(host, code)) continue;
    if (tell) Tell_Request_Failure(host, GsiNotTakenText);
    return false;
  }
  return true;
}

bool Set_Tps1100_Mode(InstrumentHost& host, Integer mode) { return Set_Tps1100_Mode(host, host.Comm(), mode); }

// True also when there is nothing to set: port closed, another kind of instrument, or a work mode
// without tracking. False means a command was not acknowledged, and the later ones were not sent.
bool Set_Tps1100_Mode(InstrumentHost& host, SerialPort& comm, Integer mode) {
  if (!comm.PortOpen() || Current_Ts_Motor() != Ts_Motor::Tps1100) return true;
  if (!Current_Work_Mode().Has(Mode_Trait::Tracking))
    return true;
  if (LeicaMotorOption != 1) return Send_Gsi_Commands_Taken(host, {13, 15});
  // The distance mode awaits its answer in the cycle, which goes on from it.
  if (mode == 3) Send_Leica_Gsi_Command(host, 1, QString());
  else if (mode != 4 && !Send_Gsi_Commands_Taken(host, {10})) return false;
  Wait_Ms(TsWaitMs);
  const Byte t = Current_Track_Mode();
  // Codes 13/14 switch one function off and on, 15/16 the other. The lists begin with an "off", so
  // the two are not on together even for a moment. With track mode 1, mode 2 leaves both off.
  if (t == 0) return Send_Gsi_Commands_Taken(host, {13, 16});
  if (t == 1) return Send_Gsi_Commands_Taken(host, {15, static_cast<Byte>(mode == 2 ? 13 : 14)});
  return Send_Gsi_Commands_Taken(host, {13, 15});
}

// Blocks while it asks for the lock state about once a second, as long as the instrument reports
// that it is still searching. The port's receive threshold is 0 meanwhile and 1 again at the end.
void Wait_Leica_Lock(InstrumentHost& host, Integer limitSeconds) {
  SerialPort& comm = host.Comm();
  host.LblMax().Set_Text(QStringLiteral("サ ー チ 中"));
  host.LblMax().Set_Visible(true);
  Pump_Events();
  comm.Set_RThreshold(0);
  int verdict = 0;
  Wait_Ms(TsWaitMs);
  // The wait is capped at 32 seconds, whatever limit is passed.
  const std::int64_t deadline = Tick_Ms() + static_cast<std::int64_t>(std::min<Integer>(limitSeconds, 32)) * 1000;
  // The values start at 11 to stay apart from 0, which stands for an error answer.
  enum { Locked_Or_Lost = 11, Locked_Always, Busy };
  const QString unanswered = QStringLiteral("通信を確認してください。");
  int r = 0;
  for (bool again = true; again;) {
    again = false;
    QByteArray got;
    // Each new question gets only the time still left, and never a negative one.
    const std::int64_t left = std::max<std::int64_t>(0, deadline - Tick_Ms());
    r = Read_Own_Reply(
        host, [&] { comm.Output("CONF/177\r\n"); }, got, static_cast<int>(left),
        [](const QByteArray& t) {
          // Each answer counts once its line is complete; an error answer is none.
          if (t.contains("0177/0000\r\n")) return static_cast<int>(Locked_Or_Lost);
          if (t.contains("0177/0001\r\n")) return static_cast<int>(Locked_Always);
          if (t.contains("0177/0002\r\n")) return static_cast<int>(Busy);
          return Gsi_Error_Line(t) ? 0 : Keep_Reading;
        },
        unanswered);
    // Answer 0000 means a lost target, except in track mode 1, where it counts as locked; 0001 is
    // a lock in either case. An error or no answer leaves the verdict at 0, and neither message
    // below appears.
    if (r == Locked_Or_Lost) verdict = Current_Track_Mode() == 1 ? 2 : 1;
    else if (r == Locked_Always) verdict = 2;
    else if (r == Busy && Tick_Ms() < deadline) {
      Wait_Ms(1000);
      again = true;
    }
  }
  // Still searching when the time ran out: no lock, told as no answer.
  if (r == Busy) Tell_Request_Failure(host, unanswered);
  if (verdict == 1) {
    Tell_Refusal(QStringLiteral("ロストしました。"));
  } else if (verdict == 2) {
    PlayBeep(35);
    Show_Message(QStringLiteral("ミラーをロックしました。"));
  }
  host.LblMax().Set_Visible(false);
  // The hidden label gets its measuring text back, since the search text was only borrowed for
  // this wait.
  host.LblMax().Set_Text(QStringLiteral("　測　定　中"));
  comm.Set_RThreshold(1);
  Pump_Events();
}

// Lets code that knows only Services() load the target list.
void Install_Leica_Target_List_Service() {
  Services().Load_Leica_Target_List.Install([] { return Load_Leica_Target_List(); });
}

// Code 6 awaits no reply in Send_Gsi_Code, so To_Cycle leaves the answer to the cycle.
Ts_Set_Answer Set_Gsi_Angle(InstrumentHost& host, SerialPort&, const Angle_Preset_Texts& texts) {
  Send_Leica_Gsi_Command(host, 6, texts.seven_digits);
  return Ts_Set_Answer::To_Cycle;
}

// Judges the answer to a setting. The ACK byte counts at once, even without a line end; otherwise
// the first line is judged once its CR has arrived, and until then the default verdict is
// returned. A refusal carries its five-character code, such as "@E112".
Ts_Set_Verdict Read_Gsi_Set_Reply(const QByteArray& reply) {
  if (reply.contains('\x06')) return {Ts_Set_Reply::Acknowledged, {}};
  const qsizetype end = reply.indexOf('\r');
  if (end < 0) return {};
  const QByteArray line = reply.left(end).trimmed();
  for (const char* mark : {"@E", "@W"}) {
    const qsizetype at = line.indexOf(mark);
    if (at >= 0) return {Ts_Set_Reply::Refused, QString::fromLatin1(line.mid(at, 5))};
  }
  return {line == "?" ? Ts_Set_Reply::Acknowledged : Ts_Set_Reply::Not_Acknowledged, {}};
}

// 2 from the parser is an acknowledgement, no reading: the request waits on,
// and a reading behind it in the buffer is read at once.
const Ts_Family Leica_Gsi_Family{"Leica GSI", Parse_Leica_Gsi_Reply, Ts_Delivery::Direct, Ts_Terminator::Cr_Lf_Or_Cr, false,
                                 Send_Leica_Gsi_Command, Set_Gsi_Angle, 300, Ts_Reply_Meaning::Zero_Or_Two_Waits,
                                 0, nullptr, nullptr, false, false, -1, Tuikai_Reply_Kind::Leica_Gsi,
                                 Read_Gsi_Set_Reply};

}  // namespace brolvex
