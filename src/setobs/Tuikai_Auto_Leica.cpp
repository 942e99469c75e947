// The TPS1100 of the automatic sets (model 6), GSI online: the access word
// and ATR set-up at the start, the prism constant, "SET/161/0" or
// "SET/160/0" and the GET request, the turn "POSIT/A/", the face change
// "CFACE", and the reader of its GSI8 replies.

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
#include "setobs/Tuikai_Auto_Family.h"

namespace brolvex {
namespace {

using namespace auto_sets;

QString Dms_Text(Double rad) { return Format_Decimals(Convert_To_Dms(1, rad), 4); }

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
  return host.Set_Circle_Preset(0, check3 ? 1 : 0);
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

}  // namespace

const Tuikai_Auto_Record Leica_Auto_Record = {
    Tuikai_Auto_Family::Leica, 0, Leica_Start, Leica_First_Half_Steps, nullptr, Leica_Request, Leica_Read,
    Leica_Collimation, Leica_Face, nullptr, nullptr, Leica_Aim, Leica_Stop, "旋回観測エラー", true, true, false, false, 999.9,
    false, true, Run_Leica_Half_Set};

Integer Run_Leica_Half_Set(Tuikai_Link_Host& h, Byte& d, Byte reverse, Byte face, Double offset, Integer preset) {
  return Run_Half_Set(h, Leica_Auto_Record, d, reverse, face, offset, preset);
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
  // The first complete line ends the wait, whether it holds a reading or not.
  arrived = true;
  const QByteArray line = buffer.left(end);
  buffer.clear();
  if (!line.startsWith("21.")) return Tuikai_Reply::Not_A_Reading;
  const QList<QByteArray> w = line.simplified().split(' ');
  auto value = [](const QByteArray& word, Double& out) {
    const QByteArray digits = word.mid(7, 8);
    if (digits.size() != 8 || !Is_Number_Text(digits)) return false;
    out = digits.toDouble() * (word.size() > 6 && word[6] == '-' ? -1 : 1);
    return true;
  };
  Double h = 0, v = 0, d = 0;
  if (!value(w[0], h)) return Tuikai_Reply::Not_A_Reading;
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

}  // namespace brolvex
