#include "instruments/Single_Models.h"
#include "instruments/Ts_Cycle.h"

#include <cmath>

#include "core/Text.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "geodesy/Nmea.h"
#include "instruments/Faldy.h"
#include "core/InstrumentHost.h"
#include "instruments/Ts_Receive.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Nikon.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "instruments/Ts_Models.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

constexpr Double No_Height = -9999;

QString Latin(const QByteArray& b) { return QString::fromLatin1(b); }

// Pentax: dddd.mm.ss after the first "." following the label; false when
// there is no point.
bool Pentax_Angle(const QByteArray& reply, const char* label, QString& text) {
  const qsizetype at = reply.indexOf(label);
  const qsizetype p = at < 0 ? -1 : reply.indexOf('.', at);
  if (p < 4 || p + 6 > reply.size()) return false;
  text = QString::number(Parse_Integer(Latin(reply.mid(p - 4, 4)))) + QLatin1Char('.') + Latin(reply.mid(p + 1, 2)) +
         Latin(reply.mid(p + 4, 2));
  return true;
}

// LTS-300 and Theo-Re: the distance after "DS" through the third character after its point.
void Ds_Distance(const QByteArray& line) {
  const qsizetype p = line.indexOf("DS");
  const qsizetype q = line.indexOf('.', p);
  if (q < 0) return;
  TsSlopeDistText = Format_Decimals(Parse_Double(Latin(line.mid(p + 2, q + 3 - (p + 2) + 1))), 3);
}

// Cuts one line as the GSI family does: through the first CR LF, else the first CR.
bool Cut_Gsi_Line(QByteArray& rx, QByteArray& line) { return Cut_Line_Crlf_Or_Cr(rx, line, false); }

void Gsi_Acknowledge(InstrumentHost& host) { Send_Leica_Gsi_Command(host, 8, QString()); }

// Sends command `code` of a family whose commands are plain lines ended by
// CR LF. Codes 0 and 1 ask for a reading and start the reply timer; a code
// without a text sends nothing and clears the pending command (false).
template <std::size_t N>
bool Send_Line_Command(InstrumentHost& host, Byte code, const char* const (&texts)[N]) {
  host.Timer1().Set_Enabled(false);
  if (code >= N) {
    TsPendingCommand = 0;
    return false;
  }
  host.Comm().Output(QByteArray(texts[code]) + "\r\n");
  TsPendingCommand = code;
  TsResendCount = 0;
  if (code <= 1) {
    TsSendTime = Tick_Ms();
    host.Timer1().Set_Enabled(true);
  }
  return true;
}

}  // namespace

// ---- Pentax

Ts_Reading Parse_Pentax_Reply(InstrumentHost& host, QByteArray& rx, int end) {
  host.Timer1().Set_Enabled(false);
  SerialPort& comm = host.Comm();
  const qsizetype take = std::min<qsizetype>(std::max(end, 0) + 1, rx.size());
  QByteArray reply = rx.left(take);
  rx.remove(0, take);
  if (rx.startsWith('\n') && reply.endsWith('\r')) {
    reply += '\n';
    rx.remove(0, 1);
  }
  if (reply.contains("i\r\n") || reply.contains("j\r\n")) return {};
  if (reply.contains("m\r\n")) {
    comm.Output("p70");
    return {};
  }
  bool ok = false;
  Ts_Reading reading;
  if (reply.contains("HHD") && reply.contains("VVD")) {
    // A field that cannot be read fails the reply: the previous reading
    // must never pass for this one.
    QString h, v, d;
    ok = Pentax_Angle(reply, "HHD", h) && Pentax_Angle(reply, "VVD", v);
    const qsizetype slm = reply.indexOf("SLM");
    if (ok && slm >= 0) {
      const qsizetype p = reply.indexOf('.', slm);
      ok = p >= 4 && p + 4 <= reply.size();
      if (ok) d = QString::number(Parse_Integer(Latin(reply.mid(p - 4, 4)))) + QLatin1Char('.') + Latin(reply.mid(p + 1, 3));
    }
    if (ok) reading = Make_Ts_Reading(-1, h, v, d);
  } else if (reply.contains("VHD") && reply.contains("HHD")) {
    Show_Message(QStringLiteral("高度角を水平９０度に設定してください。"));
  }
  if (TsNoContinuousMeasure == 0) comm.Set_RThreshold(0);
  comm.Output("h");
  if (!ok) return {};
  Count_Ts_Reply();
  return reading;
}

// ---- Wild

QString Wild_Angle_Text(const QByteArray& digits) {
  // dddmmsst, rounded half away from zero to whole seconds, so 59.6" carries
  // into the minutes instead of showing 60 seconds.
  const long long raw = Parse_Double(Latin(digits)) >= 0 ? static_cast<long long>(std::llround(Parse_Double(Latin(digits)))) : 0;
  const long long tenths = raw % 10, secs = (raw / 10) % 100, mins = (raw / 1000) % 100, degs = raw / 100000;
  long long total = ((degs * 60 + mins) * 60 + secs) + (tenths >= 5 ? 1 : 0);
  const long long d = total / 3600, m = (total / 60) % 60, s = total % 60;
  return QStringLiteral("%1.%2%3").arg(d).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
}

Ts_Reading Parse_Wild_Reply(InstrumentHost& host, QByteArray& rx, int) {
  QByteArray line;
  if (!Cut_Gsi_Line(rx, line)) return {};
  if (line.contains('?')) return {};
  // A GSI16 line begins with "*"; its words carry sixteen data digits.
  const bool gsi16 = line.startsWith('*');
  if (gsi16) line.remove(0, 1);
  const QList<QByteArray> pieces = line.split(' ');
  auto piece = [&](int i) { return i < pieces.size() ? pieces[i] : QByteArray(); };
  QByteArray hw, vw, dw;
  if (TsMeasureRequested == 1) {
    hw = piece(1); vw = piece(2); dw = piece(3);
  } else if (TsMeasureRequested == 0) {
    hw = piece(0); vw = piece(1);
  } else {
    return {};
  }
  host.Timer1().Set_Enabled(false);
  // GSI8 or GSI16 words; a word that is not whole is an incomplete line, an
  // angle unit other than 360° sexagesimal is refused with a word to the
  // user, and so is no distance read from feet.
  const auto h_digits = hw.startsWith("21") ? Gsi_Data_Digits(hw, gsi16) : std::nullopt;
  const auto v_digits = vw.startsWith("22") ? Gsi_Data_Digits(vw, gsi16) : std::nullopt;
  bool ok = h_digits && v_digits;
  const bool unit_wrong = ok && (!Is_Sexagesimal_Gsi_Word(hw) || !Is_Sexagesimal_Gsi_Word(vw));
  ok = ok && !unit_wrong;
  std::optional<QString> slope;
  if (ok && TsMeasureRequested == 1) {
    slope = dw.startsWith("31") ? Gsi_Distance_Text(dw, gsi16) : std::nullopt;
    ok = slope.has_value();
  }
  Ts_Reading reading;
  if (ok) {
    reading = Make_Ts_Reading(-1, Wild_Angle_Text(*h_digits), Wild_Angle_Text(*v_digits),
                              TsMeasureRequested == 1 ? *slope : QString());
    Count_Ts_Reply();
  } else {
    // Said in words: the cycle ends the request on a reply its parser told.
    Tell_Refusal(unit_wrong ? QStringLiteral("角度の単位を度分秒（360°）に設定してください。") : TsDataErrorText);
  }
  Gsi_Acknowledge(host);
  return reading;
}

// ---- 5600DR

void Send_5600dr_Command(InstrumentHost& host, Byte code, const QString& value) {
  host.Timer1().Set_Enabled(false);
  SerialPort& comm = host.Comm();
  auto line = [&](const QByteArray& t) { comm.Output(t + "\r\n"); };
  switch (code) {
    case 3: line("TG"); break;
    case 4: line("RG"); break;
    case 5: line(""); break;
    case 6: line("TG>"); break;
    case 7: line("PG,3=0"); break;
    case 8: line("PG,3=1"); break;
    case 9: line("PG,3=2"); break;
    case 10: {
      line("WG,27=" + value.toLatin1());
      const bool heights = StationIndex > 0 && TargetIndex > 0 && StationIndex < PointSlots &&
                           TargetIndex < PointSlots && PointH[StationIndex] != No_Height &&
                           PointH[TargetIndex] != No_Height;
      if (heights) {
        const Double dh = PointH[TargetIndex] - PointH[StationIndex] + KeptFH - KeptIH;
        const Double d = Parse_Double(host.txtKyori().Text());
        if (d > 0) {
          Double z = Pi / 2 - std::atan(dh / d);
          Round_Angle_Setting(z);
          line("WG,26=" + Format_Decimals(Convert_To_Dms(0, z), 4).toLatin1());
        }
      }
      line("WS=PH05V10");
      break;
    }
    default: TsPendingCommand = 0; return;
  }
  TsPendingCommand = code;
  TsResendCount = 0;
  if (code == 4) {
    TsSendTime = Tick_Ms();
    host.Timer1().Set_Enabled(true);
  }
}

Ts_Reading Parse_5600dr_Reply(InstrumentHost& host, QByteArray& rx, int) {
  host.Timer1().Set_Enabled(false);
  const QByteArray reply = rx;
  rx.clear();
  TsPendingCommand = 0;
  auto between = [&](const char* label, QString& out) {
    const qsizetype at = reply.indexOf(label);
    if (at < 0) return;
    const qsizetype crlf = reply.indexOf("\r\n", at);
    if (crlf < 0) return;
    out = Latin(reply.mid(at + 2, crlf - at - 2));
  };
  const qsizetype seven = reply.indexOf("7=");
  if (seven >= 0) {
    const char status = seven >= 3 ? reply.at(seven - 3) : '0';
    if (status != '0' && status != '3') {
      Show_Message(QStringLiteral("5600DR エラー ErrorNo= ") + QLatin1Char(status));
      return {};
    }
    between("7=", TsHorizontalText);
  }
  between("8=", TsVerticalText);
  between("9=", TsSlopeDistText);
  Count_Ts_Reply();
  return Last_Ts_Reading(-1);
}

// ---- LTS-300

void Send_Lts300_Command(InstrumentHost& host, Byte code) {
  static const char* const texts[] = {"A", "REC", "SKMDW0", "SKMDW2"};
  Send_Line_Command(host, code, texts);
}


// An angle line "VZ <v> ... HR <h>": both angles as ddd.mmss texts, read as
// `width` digits scaled by `scale`. -1 when both were taken (the request is
// done), 0 while the horizontal angle is still missing. A field cut short by
// the end of the line leaves its text as it was.
static Ts_Reading Take_Vz_Hr_Angles(InstrumentHost& host, QByteArray& rx, const QByteArray& line, int width, Double scale) {
  host.Timer1().Set_Enabled(false);
  auto take = [&](qsizetype at, QString& text) {
    if (at + width <= line.size()) text = Format_Decimals(Parse_Double(Latin(line.mid(at, width))) * scale, 4);
  };
  take(line.indexOf("VZ") + 3, TsVerticalText);
  const qsizetype hr = line.indexOf("HR");
  if (hr < 0) return {};
  take(hr + 2, TsHorizontalText);
  rx.clear();
  TsPendingCommand = 0;
  return Last_Ts_Reading(-1);
}

Ts_Reading Parse_Lts300_Reply(InstrumentHost& host, QByteArray& rx, int) {
  QByteArray line;
  if (!Cut_Crlf_Line(rx, line, false)) return {};
  if (line.contains("E-230") || line.contains("END")) {
    host.Timer1().Set_Enabled(false);
    rx.clear();
    TsPendingCommand = 0;
    return {};
  }
  if (line.contains("DS")) {
    Ds_Distance(line);
    return {};
  }
  if (line.contains("VZ")) return Take_Vz_Hr_Angles(host, rx, line, 5, 0.01);
  return {};
}

// ---- NTS-300

Ts_Reading Parse_Nts300_Reply(InstrumentHost& host, QByteArray& rx, int) {
  host.Timer1().Set_Enabled(false);
  // The first complete line is always used up, whatever it holds, so a bad
  // sentence cannot block the ones after it.
  QByteArray line;
  if (!Cut_Crlf_Line(rx, line, false)) return {};
  const qsizetype at = line.indexOf("$PMDLA");
  if (at < 0) return {};
  const QString sentence = Latin(line.mid(at));
  if (Check_Nmea_Checksum(sentence) != 0) {
    TsPendingCommand = 0;
    return {};
  }
  // The "*hh" check is no part of the last field.
  const qsizetype star = sentence.indexOf(QLatin1Char('*'));
  const QStringList fields = (star >= 0 ? sentence.left(star) : sentence).split(QLatin1Char(','));
  auto field = [&](int n) { return n - 1 < fields.size() ? fields[n - 1] : QString(); };
  TsHorizontalText = field(5);
  TsVerticalText = field(7);
  TsSlopeDistText = field(9);
  if (TsHorizontalText.isEmpty() || TsVerticalText.isEmpty() || TsSlopeDistText.isEmpty()) {
    TsPendingCommand = 0;
    return {};
  }
  TsSlopeDistText = Format_Decimals(Parse_Double(TsSlopeDistText), 3);
  auto angle = [](const QString& degrees) {
    const Double deg = Round_Angle_Unit(Parse_Double(degrees) * Pi / 180, 1);  // whole seconds, 360 -> 0
    return Format_Decimals(Convert_To_Dms(0, deg), 4);
  };
  TsHorizontalText = angle(TsHorizontalText);
  TsVerticalText = angle(TsVerticalText);
  rx.clear();
  TsPendingCommand = 0;
  return Last_Ts_Reading(-1);
}

// ---- Theo-Re

namespace {
const char* const Teore_Texts[] = {"RA", "RW", "SO1", "SO2", "SO0", "SN", "SM1"};
}  // namespace

bool Send_Teore_Command(InstrumentHost& host, Byte code) {
  // A setting is acknowledged with ACK, which is waited for here.
  if (!Send_Line_Command(host, code, Teore_Texts)) return false;
  return code <= 1 || Wait_For_Reply(host.Comm(), QByteArray("\x06"), 500) == -1;
}

Ts_Reading Parse_Teore_Reply(InstrumentHost& host, QByteArray& rx, int) {
  QByteArray line;
  if (!Cut_Crlf_Line(rx, line, false)) return {};
  if (line.contains("E-")) {
    host.Timer1().Set_Enabled(false);
    rx.clear();
    TsPendingCommand = 0;
    Show_Message(QStringLiteral("テオ・レ　エラー： ") + Latin(line));
    return {};
  }
  if (line.contains("DS")) {
    Ds_Distance(line);
    return {};
  }
  if (line.contains("VZ")) return Take_Vz_Hr_Angles(host, rx, line, 7, 0.0001);
  return {};
}

namespace {
void Send_Lts300(InstrumentHost& host, Byte code, const QString&) { Send_Lts300_Command(host, code); }
void Send_Teore(InstrumentHost& host, Byte code, const QString&) { Send_Teore_Command(host, code); }
// Theo-Re "SN"; the angle setting waits for its answer.
Ts_Set_Answer Set_Teore_Angle(InstrumentHost& host, SerialPort&, const Angle_Preset_Texts&) {
  Send_Line_Command(host, 5, Teore_Texts);
  return Ts_Set_Answer::To_Cycle;
}
// ACK takes a Theo-Re setting; an error line ("E-…") refuses it.
Ts_Set_Verdict Read_Teore_Set_Reply(const QByteArray& reply) {
  if (reply.contains('\x06')) return {Ts_Set_Reply::Acknowledged, {}};
  const qsizetype at = reply.indexOf("E-");
  const qsizetype end = reply.indexOf('\r');
  if (at >= 0 && end > at) return {Ts_Set_Reply::Refused, QString::fromLatin1(reply.mid(at, end - at).trimmed())};
  return {};
}
// The prompted Pentax answers "l" with "m" before it takes the zero command;
// after that command it answers nothing.
Ts_Set_Verdict Read_Pentax_Prompt(const QByteArray& reply) {
  return {reply.contains('m') ? Ts_Set_Reply::Acknowledged : Ts_Set_Reply::Undecided, {}};
}
}  // namespace

const Ts_Family Pentax_Family{"Pentax", Parse_Pentax_Reply, Ts_Delivery::Direct, Ts_Terminator::Cr_Lf, false, nullptr, nullptr, 300,
                              Ts_Reply_Meaning::Zero_Waits, 0, nullptr, nullptr, false, false, -1,
                              Tuikai_Reply_Kind::Pentax_Wild, Read_Pentax_Prompt};
const Ts_Family Wild_Family{"Wild", Parse_Wild_Reply, Ts_Delivery::Direct, Ts_Terminator::Cr_Lf_Or_Cr, false, nullptr,
                            Set_Gsi_Angle, 300, Ts_Reply_Meaning::Zero_Waits, 0, nullptr, nullptr, false, false, -1,
                            Tuikai_Reply_Kind::Pentax_Wild, Read_Gsi_Set_Reply};
const Ts_Family Dr5600_Family{"5600DR", Parse_5600dr_Reply, Ts_Delivery::Shared, Ts_Terminator::Cr_Lf, true, Send_5600dr_Command, nullptr, 300,
                              Ts_Reply_Meaning::Zero_Waits, 0, nullptr, nullptr, false, false, -1,
                              Tuikai_Reply_Kind::Dr5600};
const Ts_Family Lts300_Family{"LTS-300", Parse_Lts300_Reply, Ts_Delivery::Shared, Ts_Terminator::Cr_Lf, false, Send_Lts300, nullptr, 300};
const Ts_Family Nts300_Family{"NTS-300", Parse_Nts300_Reply, Ts_Delivery::Shared, Ts_Terminator::Cr_Lf, false, nullptr, nullptr, 300};
// The Theo-Re answers its settings within 500 ms.
const Ts_Family Teore_Family{"Theo-Re", Parse_Teore_Reply, Ts_Delivery::Shared, Ts_Terminator::Cr_Lf, false, Send_Teore, Set_Teore_Angle, 500,
                             Ts_Reply_Meaning::Zero_Waits, 0, nullptr, nullptr, false, false, -1,
                             Tuikai_Reply_Kind::None, Read_Teore_Set_Reply};

}  // namespace brolvex
