#include "setobs/Tuikai_Auto.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Text.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Link_State.h"
#include "instruments/Srx.h"
#include "instruments/Topcon.h"
#include "instruments/Topcon_Motor.h"
#include "instruments/Ts_Models.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"
#include "setobs/Tuikai_Voice.h"

namespace brolvex {
namespace {

constexpr Double HalfTurn = 3.14159265358979;
constexpr Double TwoPiAngle = 6.28318530717958;
const QString CrLf = QStringLiteral("\r\n");
const QString ConfirmText = QStringLiteral("視準が確定後、OKボタンを") + CrLf + QStringLiteral("押してください。");
const QString CirclePrompt = QStringLiteral("水平角を設定します。") + CrLf + ConfirmText;
const QString RemeasureQuestion = QStringLiteral("測定エラーです、再測しますか。");
// A reply line longer than this without its line end is noise.
constexpr int Reply_Cap = 512;

bool Ticked(Tuikai_Link_Host& host, QStringView name) { return host.Control(name).Value() == 1; }
void Set_Box(Tuikai_Link_Host& host, QStringView name, const QString& text) { host.Control(name).Set_Text(text); }
void Registers_On(Tuikai_Link_Host& host, bool on) {
  host.Control(u"cmdKanTouroku").Set_Enabled(on);
  host.Control(u"LTouroku").Set_Enabled(on);
}
bool Ask_Remeasure() { return Ask_Message(RemeasureQuestion, MsgYesNo) == AnsYes; }
void Observer_Prompt() {
  PlayBeep_Note(51, 1);
  PlayBeep_Note(55, 1);
  PlayBeep_Note(68, 0);
  Show_Message(CirclePrompt);
}
template <class T>
void Grow(std::vector<T>& v, std::size_t size) {
  if (v.size() < size) v.resize(size);
}
bool Is_Number_Text(const QByteArray& t) {
  if (t.isEmpty()) return false;
  for (int i = 0; i < t.size(); ++i)
    if (!(std::isdigit(static_cast<unsigned char>(t[i])) || (i == 0 && (t[i] == '-' || t[i] == '+')))) return false;
  return true;
}
QString Dms_Text(Double rad) { return Format_Decimals(Convert_To_Dms(1, rad), 4); }

// ---- SRX (model 25).

bool Srx_Start(Tuikai_Link_Host& host) {
  if (Send_Srx_Command(host, 28) != -1) return false;
  if (Send_Srx_Command(host, 10) != -1) return false;
  Observer_Prompt();
  if (Ticked(host, u"Check3")) {
    Send_Srx_Command(host, 52);
    if (Send_Srx_Command(host, 16) != -1) return false;
  }
  host.Set_Circle_Preset(0, 1);
  return true;
}
bool Srx_First_Half_Steps(Tuikai_Link_Host& host, Byte distance) {
  PlayBeep_Note(19, 0);
  if (distance == 1 && Ticked(host, u"Check3")) Send_Srx_Command(host, 52);
  return true;
}
void Srx_Before_Second(Tuikai_Link_Host& host) { Send_Srx_Command(host, 28); }
void Srx_Request(Tuikai_Link_Host& host, Byte distance) {
  host.Comm().Output(distance == 1 ? QByteArray("\x11\r\n") : QByteArray("\0\r\n", 3));
}
Tuikai_Reply Srx_Read(Tuikai_Link_Host&, QByteArray& buffer, Tuikai_Reading& r, bool& arrived) {
  return Read_Srx_Reply(buffer, r, arrived);
}
bool Srx_Collimation(Tuikai_Link_Host& host, bool semi) {
  if (Send_Srx_Command(host, semi ? 28 : 52) == -1) return true;
  Show_Message(QStringLiteral("自動視準 設定エラー"));
  return false;
}
bool Srx_Face(Tuikai_Link_Host& host, bool, bool) { return Send_Srx_Command(host, 48) == -1; }
void Srx_After_Face(Tuikai_Link_Host& host, bool semi) {
  if (!semi) Send_Srx_Command(host, 16);
}
bool Srx_Aim(Tuikai_Link_Host& host, Double h, Double v, Integer k, bool semi, QString&) {
  if (Is_Same_Target(host.State(), k, 0)) return true;
  const QString turn = QString::fromLatin1(Format_Srx_Angle(Convert_To_Dms(1, h), 4) + "VA" +
                                           Format_Srx_Angle(Convert_To_Dms(1, v), 4));
  if (Send_Srx_Command(host, 14, turn) != -1) return false;
  return semi || Send_Srx_Command(host, 16) == -1;
}
QByteArray Srx_Stop() { return Srx_Command_Line(19, QString()) + "\r\n"; }

// ---- TPS1100, GSI online (model 6).

bool Leica_Prism(Tuikai_Link_Host& host, const QString& text, Integer k) {
  if (!Ticked(host, u"Check4")) return true;
  if (!Is_Prism_Constant_Ok(text, Leica_Auto_Record.prism_limit_mm)) return false;
  return Lica_Prism_Set(host, text, k, true);
}
bool Leica_Start(Tuikai_Link_Host& host) {
  const bool check3 = Ticked(host, u"Check3");
  // Each set-up command's answer is read before the next goes out (not
  // judged): an answer left unread would be taken for a later command's.
  Lica_Send_Answered(host, 10);
  Lica_Send_Answered(host, check3 ? 14 : 13);
  Lica_Send_Answered(host, 15);
  PlayBeep_Note(51, 1);
  if (check3) {
    PlayBeep_Note(55, 1);
    PlayBeep_Note(68, 0);
    Show_Message(CirclePrompt);
  }
  host.Set_Circle_Preset(0, check3 ? 1 : 0);
  return true;
}
bool Leica_First_Half_Steps(Tuikai_Link_Host& host, Byte) {
  PlayBeep_Note(19, 0);
  if (!Ticked(host, u"Check4")) return true;
  const QString text = host.Control(u"ComboPrizum").Text().trimmed();
  Set_Box(host, u"TextPrz", text);
  if (Is_Prism_Constant_Ok(text, Leica_Auto_Record.prism_limit_mm) && Lica_Prism_Set(host, text, 0, true)) return true;
  Show_Message(QStringLiteral("プリズム定数 設定エラー"));
  return false;
}
void Leica_Request(Tuikai_Link_Host& host, Byte distance) {
  Lica_Send_Wait(host, distance == 1 ? 1 : 2, QString());
  Wait_Ms(TsWaitMs);
  host.Comm().Input();
  Send_Leica_Gsi_Command(host, distance == 1 ? 3 : 4, QString());
  host.Timer1().Set_Enabled(false);
}
Tuikai_Reply Leica_Read(Tuikai_Link_Host&, QByteArray& buffer, Tuikai_Reading& r, bool& arrived) {
  return Read_Leica_Reply(buffer, r, arrived);
}
// The ATR switch's answer is read, not judged, so that its "?" is not taken
// for the face change's that follows.
bool Leica_Collimation(Tuikai_Link_Host& host, bool semi) {
  Lica_Send_Answered(host, semi ? 13 : 14);
  return true;
}
// The face change is checked like the other families': a CFACE answered
// with a refusal ("@W1285", no "?") or not at all leaves the instrument on
// the face it is on, and the run stops there with "反転失敗。".
bool Leica_Face(Tuikai_Link_Host& host, bool, bool) { return Lica_Send_Wait(host, 24, QString()); }
bool Leica_Aim(Tuikai_Link_Host& host, Double h, Double v, Integer k, bool, QString&) {
  Tuikai_State& s = host.State();
  if (!Is_Same_Target(s, k, 0)) {
    const QString turn = QStringLiteral("POSIT/A/") + Dms_Text(h) + QStringLiteral("/") + Dms_Text(v);
    if (!Lica_Send_Wait(host, 25, turn)) return false;
    return Leica_Prism(host, k < Integer(s.TargetPrism.size()) ? s.TargetPrism[k] : QString(), k);
  }
  return true;
}
QByteArray Leica_Stop() { return QByteArrayLiteral("c\r\n"); }

// ---- GPT9000, Topcon frames (model 16).

const QByteArray AngleModeFrame = QByteArrayLiteral("Z10091\x03\r\n");
bool Gpt_Prism_Ok(Tuikai_Link_Host& host) {
  return Is_Prism_Constant_Ok(host.Control(u"TextPrz").Text().trimmed(), Gpt9000_Auto_Record.prism_limit_mm);
}
bool Gpt_Start(Tuikai_Link_Host& host) {
  if (Send_Topcon_Motor_Command(host, 6) != -1) {
    Show_Message(QStringLiteral("測定エラー"));
    return false;
  }
  PlayBeep_Note(51, 1);
  PlayBeep_Note(55, 1);
  PlayBeep_Note(68, 0);
  Show_Message(CirclePrompt);
  return true;
}
bool Gpt_First_Half_Steps(Tuikai_Link_Host& host, Byte) {
  SerialPort& comm = host.Comm();
  if (Ticked(host, u"Check3")) {
    Send_Topcon_Command_Wait(comm, AngleModeFrame, 0);
    Wait_Ms(TsWaitMs);
    if (Send_Topcon_Motor_Command(host, 16) != -1) {
      Show_Message(QStringLiteral("自動視準設定エラー1。"));
      return false;
    }
    if (Wait_Topcon_Ready(host) != -1) {
      Show_Message(QStringLiteral("自動視準 ＴＭＳリターンエラー。1"));
      return false;
    }
  }
  if (host.State().AutoSetNo == 0) host.Set_Circle_Preset(0, 1);
  Wait_Ms(TsWaitMs);
  Send_Topcon_Command_Wait(comm, AngleModeFrame, 0);
  Wait_Ms(TsWaitMs);
  PlayBeep_Note(19, 0);
  if (Ticked(host, u"Check4")) {
    const QString text = host.Control(u"ComboPrizum").Text().trimmed();
    Set_Box(host, u"TextPrz", text);
    PrismConstantMm = Parse_Double(text);
    if (!Gpt_Prism_Ok(host) || Send_Topcon_Motor_Command(host, 18) != -1) {
      Show_Message(QStringLiteral("プリズム定数 設定エラー"));
      return false;
    }
  }
  return true;
}
void Gpt_Request(Tuikai_Link_Host& host, Byte distance) {
  TsWaitState = 0;
  TopconLastRequest = distance == 1 ? QByteArrayLiteral("Z34093") : QByteArrayLiteral("Z10091");
  TsMeasureRequested = distance == 1 ? 1 : 0;
  SerialPort& comm = host.Comm();
  const bool answered = Send_Topcon_Command_Wait(comm, TopconLastRequest + "\x03\r\n", 0) == -1;
  CommRxBuffer.clear();
  if (!answered) return;
  Wait_Ms(TsWaitMs);
  comm.Output(QByteArrayLiteral("C067\x03\r\n"));
}
Tuikai_Reply Gpt_Read(Tuikai_Link_Host& host, QByteArray& buffer, Tuikai_Reading& r, bool& arrived) {
  CommRxBuffer += buffer;
  buffer.clear();
  if (CommRxBuffer.size() > Reply_Cap) CommRxBuffer.clear();
  for (;;) {
    qsizetype end = CommRxBuffer.indexOf("\r\n");
    if (end < 0) end = CommRxBuffer.indexOf('\x03');
    if (end < 0) return Tuikai_Reply::Wait;
    host.Timer1().Set_Enabled(false);
    const Ts_Reading reading = Parse_Topcon_Reply(host, CommRxBuffer, int(end));
    host.Timer1().Set_Enabled(false);
    if (reading.result == -1) {
      arrived = true;
      r.h = reading.horizontal, r.v = reading.vertical, r.d = reading.slope_distance, r.d_decimals = 3;
      return Tuikai_Reply::Reading;
    }
    if (CommRxBuffer.indexOf("\r\n") < 0 && CommRxBuffer.indexOf('\x03') < 0) return Tuikai_Reply::Wait;
  }
}
bool Gpt_Face(Tuikai_Link_Host& host, bool right, bool semi) {
  const int code = right ? (semi ? 13 : 22) : (semi ? 12 : 21);
  return Send_Topcon_Motor_Command(host, code) == -1;
}
bool Gpt_Aim(Tuikai_Link_Host& host, Double h, Double v, Integer k, bool semi, QString& failed) {
  Send_Topcon_Command_Wait(host.Comm(), AngleModeFrame, 0);
  Wait_Ms(TsWaitMs);
  const bool prism = Ticked(host, u"Check4");
  if (prism && !Is_Same_Target(host.State(), k, 0) && !Gpt_Prism_Ok(host)) {
    failed = QStringLiteral("プリズム定数設定エラー。2");
    return false;
  }
  if (!GPT9000AC_Prism_Set(host, k, prism)) {
    failed = QStringLiteral("プリズム定数設定エラー。2");
    return false;
  }
  if (!GPT9000AC_Senkai_Check(host, h, v, k, semi)) {
    failed = QStringLiteral("旋回エラー。2");
    return false;
  }
  if (!GPT9000AC_Aim(host, semi)) {
    failed = QStringLiteral("自動視準エラー。2");
    return false;
  }
  return true;
}
void Gpt_Back_To_Face_Left(Tuikai_Link_Host& host) { Send_Topcon_Motor_Command(host, 12); }
QByteArray Gpt_Stop() { return Topcon_Frame(Topcon_Motor_Text(19, 0, 0)); }

// ---- The common steps.

void Clear_Readings(Tuikai_Link_Host& host) {
  for (auto name : {u"txtSuihei", u"txtVerti", u"txtKyori1", u"txtKyori2"}) Set_Box(host, name, QString());
}

// The face change of the run: 47, then the change; "反転失敗。" when it fails.
bool Run_Face_Change(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f, bool to_right) {
  PlayBeep_Note(47, 0);
  if (f.change_face(host, to_right, host.Is_Semi_Automatic())) return true;
  Show_Message(QStringLiteral("反転失敗。"));
  return false;
}

// Back to face left after a face-right half-set that ended the run.
Integer End_On_Face_Left(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f, Integer result) {
  // After Esc the closing turn waits for its answers again.
  TsWaitAbandoned = false;
  if (f.back_to_face_left) f.back_to_face_left(host);
  else f.change_face(host, false, host.Is_Semi_Automatic());
  return result;
}

Integer Finished(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f, bool face_right) {
  PlayBeep_Note(67, 0);
  Show_Message(QStringLiteral("対回観測が終了しました。"));
  return face_right ? End_On_Face_Left(host, f, -1) : -1;
}

}  // namespace

const Tuikai_Auto_Record Srx_Auto_Record = {
    Tuikai_Auto_Family::Srx, 60000, Srx_Start, Srx_First_Half_Steps, Srx_Before_Second, Srx_Request, Srx_Read,
    Srx_Collimation, Srx_Face, nullptr, Srx_After_Face, Srx_Aim, Srx_Stop, "指定角回転エラー", false, false, false, false, 0};
const Tuikai_Auto_Record Leica_Auto_Record = {
    Tuikai_Auto_Family::Leica, 0, Leica_Start, Leica_First_Half_Steps, nullptr, Leica_Request, Leica_Read,
    Leica_Collimation, Leica_Face, nullptr, nullptr, Leica_Aim, Leica_Stop, "旋回観測エラー", true, true, false, false, 999.9};
const Tuikai_Auto_Record Gpt9000_Auto_Record = {
    Tuikai_Auto_Family::Gpt9000, 0, Gpt_Start, Gpt_First_Half_Steps, nullptr, Gpt_Request, Gpt_Read,
    nullptr, Gpt_Face, Gpt_Back_To_Face_Left, nullptr, Gpt_Aim, Gpt_Stop, "", false, true, true, true, 99.9};

const Tuikai_Auto_Record* Current_Auto_Record() {
  switch (Current_Ts_Motor()) {
    case Ts_Motor::Srx: return &Srx_Auto_Record;
    case Ts_Motor::Tps1100: return &Leica_Auto_Record;
    case Ts_Motor::Topcon_Aim: return &Gpt9000_Auto_Record;
    default: return nullptr;
  }
}

bool Is_Prism_Constant_Ok(const QString& text, Double limit_mm) {
  bool ok = false;
  const Double mm = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(mm) && std::fabs(mm) <= limit_mm;
}

Tuikai_Reply Read_Srx_Reply(QByteArray& buffer, Tuikai_Reading& r, bool& arrived) {
  for (;;) {
    const qsizetype end = buffer.indexOf("\r\n");
    if (end < 0) {
      if (buffer.size() > Reply_Cap) buffer.clear();
      return Tuikai_Reply::Wait;
    }
    const QByteArray line = buffer.left(end);
    buffer.remove(0, end + 2);
    if (line == "\x06") continue;
    arrived = true;
    const QList<QByteArray> f = line.split(' ');
    if (f.size() < 4 || !Is_Number_Text(f[0]) || !Is_Number_Text(f[1]) || !Is_Number_Text(f[2])) continue;
    r.d = f[0].toDouble() * 0.001;
    r.v = f[1].toDouble() * 0.0001;
    r.h = f[2].toDouble() * 0.0001;
    r.d_decimals = 3;
    return Tuikai_Reply::Reading;
  }
}

Tuikai_Reply Read_Leica_Reply(QByteArray& buffer, Tuikai_Reading& r, bool& arrived) {
  const qsizetype start = buffer.indexOf("21.");
  if (start > 0) buffer.remove(0, start);
  qsizetype end = buffer.indexOf("\r\n");
  if (end < 0) end = buffer.indexOf('\r');
  if (end < 0 || end + 1 <= 30) {
    if (buffer.size() > Reply_Cap) buffer.clear();
    return Tuikai_Reply::Wait;
  }
  if (buffer.contains('@')) {
    buffer.clear();
    return Tuikai_Reply::Error;
  }
  arrived = true;
  const QByteArray line = buffer.left(end);
  buffer.clear();
  if (!line.startsWith("21.")) return Tuikai_Reply::Wait;
  const QList<QByteArray> w = line.simplified().split(' ');
  auto value = [](const QByteArray& word, Double& out) {
    const QByteArray digits = word.mid(7, 8);
    if (digits.size() != 8 || !Is_Number_Text(digits)) return false;
    out = digits.toDouble() * (word.size() > 6 && word[6] == '-' ? -1 : 1);
    return true;
  };
  Double h = 0, v = 0, d = 0;
  if (!value(w[0], h)) return Tuikai_Reply::Wait;
  r = Tuikai_Reading{};
  r.h = h * 0.00001;
  if (w.size() > 1 && w[1].startsWith("22") && value(w[1], v)) r.v = v * 0.00001;
  if (w.size() > 2 && w[2].startsWith("31") && value(w[2], d)) {
    const char unit = w[2].size() > 5 ? w[2][5] : '0';
    r.d = d * (unit == '6' ? 0.0001 : unit == '8' ? 0.00001 : 0.001);
    r.d_decimals = unit == '6' ? 4 : unit == '8' ? 5 : 3;
  }
  return Tuikai_Reply::Reading;
}

void Abort_Auto_Run(Tuikai_Link_Host& host) {
  Tuikai_State& s = host.State();
  s.AbortRequested = true;
  TsWaitAbandoned = true;
  const Tuikai_Auto_Record* f = Current_Auto_Record();
  if (f && host.Comm().PortOpen()) host.Comm().Output(f->stop_bytes());
}

Integer Measure_Auto_Sight(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f, Byte& ch, Integer kind, Integer k) {
  Tuikai_State& s = host.State();
  SerialPort& comm = host.Comm();
  if (!s.CommOpen || !comm.PortOpen()) return 0;
  comm.Set_RThreshold(0);
  const bool in_range = k > 0 && k < Integer(s.TargetDistanceFlag.size());
  if (s.SetNo == 1 && s.FaceNo == 1 && in_range) ch = s.TargetDistanceFlag[k] == 1 ? 1 : 0;
  if (!f.leica_distance_rules) {
    if (s.NoDistanceFromNow == 1) ch = 0;
  } else if (!host.Is_Semi_Automatic()) {
    if (s.SetNo == 1 && s.FaceNo == 1 && k == 1 && ch == 0) ch = 1, s.AutoDistance = false;
    else if (!(s.SetNo == 1 && s.FaceNo == 0)) ch = 1;
    if (s.NoDistanceFromNow == 1) s.AutoDistance = false;
  }
  f.request(host, ch);
  comm.Set_RThreshold(0);

  const int wait_ms = f.reply_wait_ms > 0 ? f.reply_wait_ms : (TsTimeoutIndex + 4) * 1000;
  const std::int64_t end = Tick_Ms() + wait_ms;
  QByteArray buffer;
  Tuikai_Reading r;
  bool arrived = false;
  Tuikai_Reply step = Tuikai_Reply::Wait;
  for (std::int64_t now = Tick_Ms(); now < end; now = Tick_Ms()) {
    if (s.AbortRequested) return 0;
    if (comm.PortOpen()) buffer += comm.Input();
    step = f.read(host, buffer, r, arrived);
    if (step != Tuikai_Reply::Wait) break;
    // Blocks a short while for bytes instead of spinning, then lets events run.
    comm.Wait_For_Input(int(std::min<std::int64_t>(end - now, 20)));
    Clock().Idle(end - now);
  }
  if (step == Tuikai_Reply::Error) {
    comm.Output(f.stop_bytes());
    arrived = false;
  }
  if (step != Tuikai_Reply::Reading) {
    if (arrived) {
      if (f.leica_distance_rules) PlayBeep_Note(2, 0);
      PlayBeep_Note(1, 0);
      return 0;
    }
    PlayBeep_Note(2, 0);
    if (comm.PortOpen()) comm.Output(QByteArrayLiteral("c\r\n"));
    Show_Message(QStringLiteral("タイムアウトエラー。"));
    return 0;
  }

  const QString dist = ch == 1 ? Format_Decimals(r.d, r.d_decimals) : QString();
  if (kind == 1) {
    ++s.SightCount;
    Grow(s.SightH, s.SightCount + 1);
    Grow(s.SightV, s.SightCount + 1);
    if (s.SetNo == 1 && s.FaceNo == 0) {
      Grow(s.TargetDistanceFlag, s.SightCount + 1);
      Grow(s.TargetPrism, s.SightCount + 1);
      s.TargetDistanceFlag[s.SightCount] = ch;
      s.TargetPrism[s.SightCount] = host.Control(u"TextPrz").Text().trimmed();
    }
    s.SightH[s.SightCount] = r.h;
    s.SightV[s.SightCount] = r.v;
    host.txtSuihei().Set_Text(Format_Decimals(r.h, 4));
    host.txtVerti().Set_Text(Format_Decimals(r.v, 4));
    Set_Box(host, u"txtKyori1", dist);
    if (f.leica_distance_rules) {
      const bool flagless_backsight = s.SetNo == 1 && s.FaceNo == 1 && k == 1 && in_range && s.TargetDistanceFlag[k] == 0;
      if (s.NoDistanceFromNow == 1 || flagless_backsight) Set_Box(host, u"txtKyori1", QString());
    }
    Pump_Events();
    s.DirectionNo = Byte(std::max<Integer>(0, k));
    const bool second_follows = ch == 1 && s.AutoDistance;
    if (!second_follows && (!f.registers_in_first_half_only || (s.SetNo == 1 && s.FaceNo == 0))) Registers_On(host, true);
  } else {
    Set_Box(host, u"txtKyori2", Format_Decimals(r.d, r.d_decimals));
    if (!f.registers_in_first_half_only || (s.SetNo == 1 && s.FaceNo == 0)) Registers_On(host, true);
  }
  PlayBeep_Note(1, 0);
  return -1;
}

Integer Sight_First_Half(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f, Byte& distance) {
  Tuikai_State& s = host.State();
  s.AutoSetNo = s.SightCount = s.DirectionCount;
  if (!f.first_half_steps(host, distance)) return 0;
  if (Measure_Auto_Sight(host, f, distance, 1, s.SightCount) != -1) return 0;
  Set_Box(host, u"txtKyori2", QString());
  PlayBeep_Note(99, 0);
  if (distance == 1 && s.AutoDistance) {
    if (f.before_second_distance) f.before_second_distance(host);
    if (Measure_Auto_Sight(host, f, distance, 2, s.DirectionCount) != -1) return 0;
  }
  PlayBeep_Note(24, 1);
  if (s.TsRegisterMode == 1) {
    host.Touroku_Kansoku();
    host.CmdTourokuTs().Set_Enabled(true);
    host.Control(u"LTouroku").Set_Enabled(true);
  }
  return -1;
}

namespace {
// The observer's face-left sights: repeated while the observer answers Yes.
void First_Half_Loop(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f, Byte distance) {
  for (;;) {
    Byte d = distance;
    if (Sight_First_Half(host, f, d) == -1) return;
    if (!Ask_Remeasure()) return;
  }
}
Byte Distance_Flag(Tuikai_Link_Host& host) { return Ticked(host, u"Check1") ? 0 : 1; }
// Half-set 1R is handed the state of 測距なし itself (1 ticked, 0 not): the
// measurement takes each target's distance from its face-left sight anyway,
// and a flag of 0 sends no auto-pointing before it.
Byte No_Distance_State(Tuikai_Link_Host& host) { return Ticked(host, u"Check1") ? 1 : 0; }
}  // namespace

Integer Start_Auto_Sets(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f) {
  Tuikai_State& s = host.State();
  TsWaitAbandoned = false;
  s.SightCount = 0, s.AutoSetNo = 0, s.DirectionCount = 0;
  s.TargetDistanceFlag.assign(1, 0), s.TargetPrism.assign(1, QString());
  s.SightH.assign(1, 0), s.SightV.assign(1, 0);
  if (!f.start(host)) return 0;
  Byte distance = Distance_Flag(host);
  if (f.leica_distance_rules && Ticked(host, u"Check3")) distance = 1;
  s.AutoDistance = s.DSetCount >= 1;
  Registers_On(host, false);
  First_Half_Loop(host, f, distance);
  return -1;
}

void Measure_First_Half(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f) {
  Tuikai_State& s = host.State();
  s.TsRegisterMode = TuikaiMeasureButton == 1 ? 2 : 1;
  s.AutoDistance = s.DSetCount >= 1;
  First_Half_Loop(host, f, Distance_Flag(host));
}

Integer Auto_Tuikai(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f, Byte& d, Byte reverse, Byte face,
                    Double offset, Integer preset) {
  Tuikai_State& s = host.State();
  s.FaceNo = face;
  const Integer n = s.AutoSetNo;
  bool result = false, stop = false;
  int errors = 0, visits = 0;
  QString failed;
  Integer k = reverse != 0 ? n : 1;
  const Integer step = reverse != 0 ? -1 : 1;
  while (k >= 1 && k <= n && !stop && k < Integer(s.SightH.size())) {
    Clear_Readings(host);
    Set_Box(host, u"txtTen", k < Integer(s.DirTargetName.size()) ? s.DirTargetName[k].trimmed() : QString());
    Set_Box(host, u"txtFH", Format_Decimals(k < Integer(s.DirTargetHeight.size()) ? s.DirTargetHeight[k] : 0, 3));
    if (f.shows_prism) {
      const QString prism = k < Integer(s.TargetPrism.size()) ? s.TargetPrism[k] : QString();
      Set_Box(host, u"TextPrz", prism);
      Set_Box(host, u"ComboPrizum", prism);
      PrismConstantMm = Parse_Double(prism);
      result = false;
    }
    Pump_Events();
    if (d == 1) d = k < Integer(s.TargetDistanceFlag.size()) ? s.TargetDistanceFlag[k] : 0;
    const Double h = Normalize_Angle(Convert_Dms_To_Rad(s.SightH[k]) + offset);
    const Double zenith = Convert_Dms_To_Rad(s.SightV[k]);
    const Double v = Normalize_Angle(face == 0 ? zenith : TwoPiAngle - zenith);
    if (++visits == 1 && preset > 0) host.Set_Circle_Preset(preset, 1);
    if (s.AbortRequested) break;
    const bool semi = host.Is_Semi_Automatic();
    if (!f.aim(host, h, v, k, semi, failed)) {
      if (++errors >= 3) break;
      continue;
    }
    result = false;
    if (s.AbortRequested) break;
    if (semi) {
      PlayBeep_Note(68, 0);
      Show_Message(ConfirmText);
    }
    for (;;) {
      if (Auto_Sokutei(host, f, d, k, face)) break;
      if (s.AbortRequested || !Ask_Remeasure()) {
        stop = true;
        break;
      }
    }
    Registers_On(host, false);
    if (stop) break;
    if (f.leica_distance_rules && !semi && s.SetNo > 1) Set_Box(host, u"txtKyori1", QString()), Set_Box(host, u"txtKyori2", QString());
    s.DirectionNo = Byte(k);
    host.Record_Tuikai_Sight();
    PlayBeep_Note(24, 1);
    result = true;
    k += step;
  }
  if (errors > 2) {
    Show_Message(*f.turn_error ? QString::fromUtf8(f.turn_error) : failed);
    result = false;
  }
  if (s.AbortRequested) result = false;
  return result ? -1 : 0;
}

Integer Run_Half_Set(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f, Byte& d, Byte reverse, Byte face,
                     Double offset, Integer preset) {
  host.State().AbortRequested = false;
  TsWaitAbandoned = false;
  const Integer result = Auto_Tuikai(host, f, d, reverse, face, offset, preset);
  Pump_Events();
  return result;
}

Integer Run_Auto_Sets(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f) {
  Tuikai_State& s = host.State();
  TsWaitAbandoned = false;
  // A class below one set has no automatic run.
  s.SetCountWhole = Byte(std::nearbyint(s.HSetCount));
  if (s.SetCountWhole < 1) {
    Show_Message(QStringLiteral("半対回では、自動対回はできません。"));
    return 0;
  }
  const bool two_sets = s.SetCountWhole == 2;
  if (f.collimation_mode && !f.collimation_mode(host, host.Is_Semi_Automatic())) return 0;
  s.AutoSetNo = s.DirectionCount;
  auto face_change = [&](bool to_right) {
    if (!Run_Face_Change(host, f, to_right)) return false;
    if (f.after_face_change && s.SetNo > 1) f.after_face_change(host, host.Is_Semi_Automatic());
    return true;
  };
  if (!face_change(true)) return 0;
  // The labels of set 1 face right carry the next set's origin, as in the manual sets.
  s.SetCircle = two_sets ? 90 : 60;
  Byte d = No_Distance_State(host);
  if (Run_Half_Set(host, f, d, 1, 1, HalfTurn, -1) != -1) return End_On_Face_Left(host, f, 0);
  if (s.SetCountWhole == 1) return Finished(host, f, true);

  if (!host.Judge_Set_And_Ask()) return 0;
  Pump_Events();
  PlayBeep_Note(45, 1);
  d = 0;
  s.AutoDistance = false;
  host.Advance_Set(1);
  PlayBeep_Note(two_sets ? 52 : 53, 0);
  const Double r2 = two_sets ? 4.712388980384685 : Convert_Dms_To_Rad(240);
  if (Run_Half_Set(host, f, d, 0, 1, r2, two_sets ? 270 : 240) != -1) return End_On_Face_Left(host, f, 0);
  if (!face_change(false)) return 0;
  host.Advance_Set(0);
  const Double l2 = two_sets ? 1.570796326794895 : Convert_Dms_To_Rad(60);
  if (Run_Half_Set(host, f, d, 1, 0, l2, -1) != -1) return 0;
  if (two_sets) return Finished(host, f, false);

  PlayBeep_Note(46, 1);
  host.Advance_Set(1);
  if (f.presets_set3_before) host.Set_Circle_Preset(120, 1);
  PlayBeep_Note(54, 0);
  if (Run_Half_Set(host, f, d, 0, 0, Convert_Dms_To_Rad(120), 120) != -1) return 0;
  if (!face_change(true)) return 0;
  host.Advance_Set(0);
  if (Run_Half_Set(host, f, d, 1, 1, Convert_Dms_To_Rad(300), -1) != -1) return End_On_Face_Left(host, f, 0);
  return Finished(host, f, true);
}

}  // namespace brolvex
