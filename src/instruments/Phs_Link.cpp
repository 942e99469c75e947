#include "instruments/Phs_Link.h"

#include <algorithm>

#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

// One step of an AT dialogue: the command (CR LF is added), the answer
// wanted, the wait mode of Send_And_Wait_Text (1: 2000 ms, 2: 8000 ms, 0: no
// wait) and whether a missing answer ends the dialogue as failed.
struct At_Step {
  QByteArray command;
  QByteArray answer;
  Byte mode;
  bool required;
};

bool Run_At_Dialogue(SerialPort& comm, const std::vector<At_Step>& steps) {
  for (const At_Step& s : steps) {
    QByteArray expected = s.answer;
    const Integer got = Send_And_Wait_Text(comm, s.command + QByteArrayLiteral("\r\n"), s.mode, expected);
    comm.Clear_Error();  // errors of the control during the dialogue do not stop it
    if (got != -1 && s.required) return false;
  }
  return true;
}

}  // namespace

QString Pin_Dial_Digits() {
  // The text comes from the settings file as well as from the dialog: only a
  // text of digits goes into the dial command, anything else dials the number.
  const QString typed = Trim_At_Nul(PinDialText);
  const bool digits = !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
  });
  return digits ? typed : QString::number(PinDialNumber);
}

QByteArray Pin_Dial_Command() {
  return QByteArrayLiteral("ATD") + Pin_Dial_Digits().toLatin1() + QByteArrayLiteral("#32");
}

QByteArray Pin_Card_Command() {
  return PinCardType == 1 ? QByteArrayLiteral("ATS12=5") : QByteArrayLiteral("ATS15=5");
}

Integer Dial_Pin_Link(SerialPort& comm) {
  comm.Clear_Error();
  if (comm.PortOpen()) comm.Set_PortOpen(false);
  comm.Set_CommPort(PinCommPort);
  comm.Set_Settings(QStringLiteral("9600,N,8,1"));
  comm.Set_InputLen(0);
  comm.Set_RThreshold(0);   // no receive events while dialling
  comm.Set_SThreshold(0);
  comm.Set_Handshaking(2);
  comm.Set_DTREnable(true);
  comm.Set_RTSEnable(true);
  comm.Set_PortOpen(true);
  if (comm.PortOpen()) comm.Set_InBufferCount(0);
  CommRxBuffer.clear();

  Integer result = 0;
  if (comm.Has_Error()) {
    Show_Message(QStringLiteral("Open Comm: ") + comm.Error_Text());
    comm.Clear_Error();
  } else {
    const std::vector<At_Step> dial = {
        {"ATQ0", "OK", 1, false},
        {"ATE0", "OK", 1, false},
        {"AT#SY1=TRS", "OK", 1, true},
        {Pin_Card_Command(), "OK", 1, true},
        {Pin_Dial_Command(), "CONNECT", 2, true},
    };
    if (Run_At_Dialogue(comm, dial)) {
      PlayBeep(23);
      Show_Message(QStringLiteral("P-in システム、接続しました。"));
      comm.Set_RThreshold(TsNoContinuousMeasure == 1 ? 1 : 0);
      result = -1;
    } else {
      Ask_Message(QStringLiteral("P-inシステム、接続に失敗しました。"), MsgOk + MsgIconStop, MessageTitle);
      if (comm.PortOpen()) comm.Set_PortOpen(false);
      comm.Clear_Error();
    }
  }
  PinCarrierLost = 0;
  return result;
}

Integer Open_Adapter_Port(SerialPort& comm) {
  return Open_Comm_Port(comm, TsCommPort, QStringLiteral("9600,N,8,1"), 0, 0);
}

QByteArray Adapter_Line_Command() {
  const QString parity = Trim_At_Nul(TsParity);
  const char digit = parity == QLatin1String("N") ? '2' : parity == QLatin1String("O") ? '0'
                     : parity == QLatin1String("E") ? '1' : '2';
  const QString baud = Trim_At_Nul(TsBaudRate);
  QByteArray speed = "05";
  if (baud == QLatin1String("1200")) speed = "05";
  else if (baud == QLatin1String("2400")) speed = "06";
  else if (baud == QLatin1String("4800")) speed = "07";
  else if (baud == QLatin1String("9600")) speed = "09";
  else if (baud == QLatin1String("14400")) speed = "10";
  else if (baud == QLatin1String("19200") || baud == QLatin1String("38400") || baud == QLatin1String("57600") ||
           baud == QLatin1String("115200"))
    speed = "11";
  return QByteArrayLiteral("ATS93=") + digit + speed;
}

Integer Run_Adapter_Setup(SerialPort& comm) {
  if (Open_Adapter_Port(comm) != -1) return 0;
  const std::vector<At_Step> setup = {
      {"ATQ0", "OK", 1, false},  {"ATS0=1", "OK", 1, true}, {Adapter_Line_Command(), "OK", 1, true},
      {"AT&K0", "OK", 1, true},  {"AT\\Q0", "OK", 1, true}, {"ATQ1", "OK", 1, true},
      {"AT&W", "", 0, false},
  };
  const bool done = Run_At_Dialogue(comm, setup);
  if (comm.PortOpen()) comm.Set_PortOpen(false);
  comm.Clear_Error();
  return done ? -1 : 0;
}


}  // namespace brolvex
