// The SRX command set of the automatic sets (model 25): auto-pointing and
// "Xa" at the start, the DC1 or NUL request, the turn "*DHA" with automatic
// sighting "*SJ000000", the face change "*DHF", and its reply reader.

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

// Send_Srx_Command gives -1 for success, so each test against -1 ends the start at the first
// refused command. The order is fixed: codes 28 and 10, the observer's prompt, then code 16 only
// with Check3 ticked, and last the circle preset, whose result becomes the result of the start.
bool Srx_Start(Tuikai_Link_Host& host) {
  if (Send_Srx_Command(host, 28) != -1) return false;
  if (Send_Srx_Command(host, 10) != -1) return false;
  Observer_Prompt();
  if (Ticked(host, u"Check3")) {
    Send_Srx_Command(host, 52);
    if (Send_Srx_Command(host, 16) != -1) return false;
  }
  return host.Set_Circle_Preset(0, 1);
}
bool Srx_First_Half_Steps(Tuikai_Link_Host& host, Byte distance) {
  PlayBeep_Note(19, 0);
  if (distance == 1 && Ticked(host, u"Check3")) Send_Srx_Command(host, 52);
  return true;
}
void Srx_Before_Second(Tuikai_Link_Host& host) { Send_Srx_Command(host, 28); }
void Srx_Request(Tuikai_Link_Host& host, Byte distance) {
  // The length 3 is given because a NUL would otherwise end the C string at once and nothing would
  // be sent.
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
  // After a half set that ended on this target the instrument still points there, so neither the
  // turn nor the sighting is sent.
  if (Is_Same_Target(host.State(), k, 0)) return true;
  const QString turn = QString::fromLatin1(Format_Srx_Angle(Convert_To_Dms(1, h), 4) + "VA" +
                                           Format_Srx_Angle(Convert_To_Dms(1, v), 4));
  if (Send_Srx_Command(host, 14, turn) != -1) return false;
  // Semi-automatic stops after the turn and leaves the sighting to the observer; otherwise code 16
  // must succeed as well.
  return semi || Send_Srx_Command(host, 16) == -1;
}
QByteArray Srx_Stop() { return Srx_Command_Line(19, QString()) + "\r\n"; }

}  // namespace

// The entries are matched by position, so their order must follow Tuikai_Auto_Record. The last
// one, Run_Srx_Half_Set, hands this same record back to Run_Half_Set.
const Tuikai_Auto_Record Srx_Auto_Record = {
    Tuikai_Auto_Family::Srx, 60000, Srx_Start, Srx_First_Half_Steps, Srx_Before_Second, Srx_Request, Srx_Read,
    Srx_Collimation, Srx_Face, nullptr, Srx_After_Face, Srx_Aim, Srx_Stop, "指定角回転エラー", false, false, false, false, 0,
    false, false, Run_Srx_Half_Set};

Integer Run_Srx_Half_Set(Tuikai_Link_Host& h, Byte& d, Byte reverse, Byte face, Double offset, Integer preset) {
  return Run_Half_Set(h, Srx_Auto_Record, d, reverse, face, offset, preset);
}

Tuikai_Reply Read_Srx_Reply(QByteArray& buffer, Tuikai_Reading& r, bool& arrived) {
  for (;;) {
    const qsizetype end = buffer.indexOf("\r\n");
    if (end < 0) {
      // An unfinished line stays in the buffer for the next call; only one that has grown past
      // Reply_Cap is thrown away.
      if (buffer.size() > Reply_Cap) buffer.clear();
      return Tuikai_Reply::Wait;
    }
    const QByteArray line = buffer.left(end);
    buffer.remove(0, end + 2);
    if (line == "\x06") continue;
    // Set before the fields are checked, so a line that turns out not to be a reading still counts
    // as an answer, while a lone ACK does not.
    arrived = true;
    const QList<QByteArray> f = line.split(' ');
    if (f.size() < 4 || !Is_Number_Text(f[0]) || !Is_Number_Text(f[1]) || !Is_Number_Text(f[2])) continue;
    // Whole numbers are scaled here: "12345 900000 1801530 0" gives distance 12.345, vertical
    // 90.0000 and horizontal 180.1530. The fourth field must exist but is not used.
    r.d = f[0].toDouble() * 0.001;
    r.v = f[1].toDouble() * 0.0001;
    r.h = f[2].toDouble() * 0.0001;
    r.d_decimals = 3;
    return Tuikai_Reply::Reading;
  }
}

}  // namespace brolvex
