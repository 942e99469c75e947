#include "instruments/Angle_Set.h"

#include <algorithm>

#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/InstrumentHost.h"
#include "instruments/GeoCom.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Link_State.h"
#include "instruments/Nikon.h"
#include "instruments/Serial_Link.h"
#include "instruments/Single_Models.h"
#include "instruments/Srx.h"
#include "instruments/Topcon.h"
#include "instruments/Topcon_Motor.h"
#include "instruments/Ts_Models.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

const QByteArray Ack("\x06");

bool In(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

void Gsi(InstrumentHost& host, Byte code, const QString& value) { Send_Leica_Gsi_Command(host, code, value); }

}  // namespace

Angle_Preset_Texts Angle_Preset(Integer preset) {
  auto of = [](const char* seven, const char* dms) {
    return Angle_Preset_Texts{QStringLiteral("+") + QLatin1String(seven), QLatin1String(dms), QLatin1String(seven)};
  };
  switch (preset) {
    case 0: return of("0000000", "0.0000");
    case 1: return of("0000100", "0.0100");
    case 120: return of("1200100", "120.0100");
    case 240: return of("2400100", "240.0100");
    case 270: return of("2700100", "270.0100");
    default: return {};
  }
}

Integer Send_Pentax_Prompted_Text(SerialPort& comm, const QByteArray& text) {
  comm.Set_RThreshold(0);
  comm.Output("l");
  for (int i = 0; i < 10; ++i) {
    if (Wait_For_Reply(comm, "m", 300) == -1) {
      comm.Output(text);
      return -1;
    }
  }
  return 0;
}

void Send_Ts_Angle_Set(InstrumentHost& host, SerialPort& comm, const QString& signed_text, const QString& dms_text,
                       const QString& seven_digits) {
  const int model = Ts_Model_Code();
  if (In(model, {1, 16, 17})) {
    if (model == 16 && TrackingSelected == -1) {
      Send_Topcon_Command_Wait(comm, QByteArray("Z10091\x03\r\n"), 0);
      Wait_Ms(TsWaitMs);
      if (Send_Topcon_Motor_Command(host, 16) == -1) {
        if (Wait_Topcon_Ready(host) == -1) {
          Gpt9000AimDone = 1;
        } else {
          Show_Message(QStringLiteral("自動視準 エラー GPT"));
          TsRequestState = 2;
          return;
        }
      }
    }
    Send_Topcon_Text_Retry(comm, QByteArray("J074\x03\r\n"), 0);
    comm.Input();
    const QByteArray frame = Topcon_Frame("J" + signed_text.toLatin1() + "d");
    Wait_Ms(TsWaitMs);
    Send_Topcon_Text_Retry(comm, frame, 0);
    comm.Input();
  } else if (In(model, {2, 21, 26})) {
    QByteArray frame = "!HAN" + seven_digits.toLatin1();
    Frame_Nikon_Command(frame, 1);
    comm.Output(frame);
    TsPendingCommand = 0;
    TsResendCount = 0;
  } else if (In(model, {3, 5, 6})) {
    Gsi(host, 6, seven_digits);
  } else if (model == 27) {
    Send_GeoCom_Command(host, 36, QStringLiteral("3"));
    Send_GeoCom_Command(host, 6, dms_text);
  } else if (In(model, {0, 14, 24})) {
    // The SRX builder puts the "/Dc " head before the value itself.
    Send_Srx_Command(host, 7, dms_text);
  } else if (model == 25) {
    if (Send_Srx_Command(host, 53, dms_text) != -1) {
      Send_Srx_Command(host, 19);
      TsRequestState = 2;
    }
  } else if (model == 22) {
    Send_Teore_Command(host, 5);
  } else if (model == 4) {
    comm.Output("01030\r\n");
  } else if (In(model, {11, 12})) {
    Send_Pentax_Prompted_Text(comm, "p=0");
  }
}

void Set_Ts_Horizontal_Angle(InstrumentHost& host, SerialPort& comm, Integer preset) {
  const int model = Ts_Model_Code();
  if (In(model, {7, 8, 9, 10, 18, 19, 20})) return;
  if (In(model, {4, 11, 12, 13})) {
    if (model == 4) comm.Output("01030\r\n");
    if (model == 11 || model == 12) Send_Pentax_Prompted_Text(comm, "p=0");
    CommRxBuffer.clear();
  } else {
    if (model == 22) {
      Send_Teore_Command(host, 5);
      CommRxBuffer.clear();
      Wait_Ms(TsWaitMs);
      comm.Set_RThreshold(1);
    }
    if (model == 3 || model == 6) {
      Gsi(host, 23, QString());
      Wait_For_Reply(comm, Ack, 300);
    }
    const Angle_Preset_Texts t = Angle_Preset(preset);
    comm.Set_RThreshold(0);
    Send_Ts_Angle_Set(host, comm, t.signed_text, t.dms_text, t.seven_digits);
    if (!In(model, {1, 16, 17})) {
      // An unacknowledged set is left for the caller to report. The SRX,
      // Theo-Re and GeoCOM senders have taken the instrument's answer
      // themselves, so for them nothing is left to acknowledge here.
      const bool answered_by_sender = In(model, {0, 14, 24, 25, 22, 27});
      const int ms = In(model, {0, 14, 24, 25}) ? 2000 : 300;
      if (Wait_For_Reply(comm, Ack, ms) != -1 && !answered_by_sender && !In(model, {15, 23})) TsRequestState = 2;
    }
    CommRxBuffer.clear();
    comm.Set_InBufferCount(0);
    comm.Set_OutBufferCount(0);
    PlayBeep(1);
  }
  Wait_Ms(TsWaitMs);
  comm.Set_RThreshold(1);
}

}  // namespace brolvex
