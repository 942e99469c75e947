#include "instruments/Serial_Link.h"

#include <QFileInfo>
#include <algorithm>

#include "core/Refusal_Words.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/InstrumentHost.h"
#include "instruments/Faldy.h"
#include "core/Services.h"
#include "geodesy/GpsLink.h"
#include "instruments/Data_Port.h"
#include "instruments/GeoCom.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Phs_Link.h"
#include "instruments/Link_State.h"
#include "instruments/Srx.h"
#include "instruments/Topcon_Motor.h"
#include "instruments/Ts_Models.h"
#include "platform/Clock.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

constexpr char ACK = 6, NAK = 21, CR = 13;
// Longest real-time block between two looks at the clock while reading.
constexpr int Read_Slice_Ms = 10;

QByteArray With_Cr_Lf(const QByteArray& text) { return text + QByteArrayLiteral("\r\n"); }

}  // namespace

int Read_Port_Until(SerialPort& comm, QByteArray& collected, std::int64_t start_ms, int ms,
                    const std::function<int(const QByteArray&)>& decide, int on_timeout) {
  SerialPort::Direct_Read hold(comm);
  const std::int64_t deadline = start_ms + ms;
  for (;;) {
    if (comm.PortOpen()) collected += comm.Input();
    const int verdict = decide(collected);
    if (verdict != Keep_Reading) return verdict;
    // Nothing more can come from a device that is gone.
    if (comm.Device_Lost()) return on_timeout;
    const std::int64_t now = Tick_Ms();
    if (now >= deadline) return on_timeout;
    const std::int64_t remaining = deadline - now;
    comm.Wait_For_Input(static_cast<int>(std::min<std::int64_t>(remaining, Read_Slice_Ms)));
    Clock().Idle(remaining);
  }
}

void Drop_Waiting_Input(SerialPort& comm) {
  if (!comm.PortOpen()) return;
  comm.Input();
  comm.Set_InBufferCount(0);
}

bool Empty_Port_Input(SerialPort& comm) {
  comm.Clear_Error();
  comm.Set_InBufferCount(0);
  if (!comm.Has_Error()) return true;
  comm.Clear_Error();
  Show_Message(QStringLiteral("シリアルポート　エラーです。"));
  InstrumentOnline = 0;
  return false;
}

Integer Open_Comm_Port(SerialPort& comm, Integer port, const QString& settings, Integer rthreshold,
                       Integer handshaking) {
  // Every step runs even after one has failed; the outcome is judged at the end.
  comm.Clear_Error();
  if (comm.PortOpen()) comm.Set_PortOpen(false);
  comm.Set_CommPort(port);
  comm.Set_Settings(settings);
  comm.Set_InputLen(0);
  comm.Set_RThreshold(rthreshold);
  comm.Set_SThreshold(0);
  comm.Set_Handshaking(handshaking);
  comm.Set_DTREnable(true);
  comm.Set_RTSEnable(true);
  comm.Set_PortOpen(true);
  if (comm.PortOpen()) comm.Set_InBufferCount(0);
  CommRxBuffer.clear();
  if (comm.Has_Error()) {
    Show_Message(QStringLiteral("Open Comm: ") + comm.Error_Text());
    comm.Clear_Error();
    return 0;
  }
  return -1;
}

Integer Open_Ts_Serial_Port(SerialPort& comm) {
  DataReceiveMode = 0;
  // The port no longer carries the level's link, whatever it carried before.
  CommLinkKind = 0;
  return Open_Comm_Port(comm, TsCommPort, Ts_Settings_Text(), TsNoContinuousMeasure == 1 ? 1 : 0, TsHandshaking);
}

void Forget_Lost_Link(SerialPort& comm) {
  if (InstrumentOnline == 1 && !Is_Mirror_Side() && comm.Check_Device_Lost()) InstrumentOnline = 0;
}

bool Ts_Port_Lost(SerialPort& comm) {
  // Looked at with receive events held: bytes waiting on a live port are
  // announced from the event loop afterwards, as they would have been.
  SerialPort::Direct_Read hold(comm);
  Forget_Lost_Link(comm);
  return comm.Check_Device_Lost();
}

bool Ts_Port_Live(SerialPort& comm) { return !Ts_Port_Lost(comm) && comm.PortOpen(); }

void Tell_Ts_Link_Not_Open(SerialPort& comm) {
  Tell_Refusal(comm.Device_Lost() ? TsPortLostText : Instrument_Not_Connected_Text);
}

Integer Open_Ts_Link(InstrumentHost& host, SerialPort& comm, Integer mode) {
  if (Current_Ts_Model().family->no_link) return 0;
  Integer result = 0;
  Forget_Lost_Link(comm);
  // A port opened for the level has the level's settings: the total
  // station's port is opened again.
  if (InstrumentOnline == 1 && CommLinkKind == 2 && !Is_Mirror_Side()) InstrumentOnline = 0;
  if (Is_Mirror_Side() || InstrumentOnline == 1) {
    result = -1;
  } else {
    if (PinEnabled == 1) {
      result = Dial_Pin_Link(comm);
      if (result == -1) CommLinkKind = 1;
    } else if (mode == 2 && !comm.PortOpen() && CommLinkKind != 2) {
      // Resuming: the port's present settings first.
      comm.Clear_Error();
      comm.Set_PortOpen(true);
      if (comm.Has_Error()) {
        comm.Clear_Error();
        result = Open_Ts_Serial_Port(comm);
      } else {
        result = -1;
      }
    } else {
      result = Open_Ts_Serial_Port(comm);
    }
    if (result == -1) {
      InstrumentOnline = 1;
      // A motorised Leica sets up its measuring and tracking.
      if (Current_Ts_Motor() == Ts_Motor::Tps1100) Set_Tps1100_Mode(host, 0);
      if (Current_Ts_Motor() == Ts_Motor::Tps1200) Set_Tps1200_Tracking_Mode(host, 0);
    }
  }
  // The key that opens the link may be carrying out the partner's request
  // (this copy display-only at the instrument): a port that cannot be
  // opened is its answer, given now.
  if (result == 0) host.Peer().Answer_Owed_Request(TsEndPortLost);
  if (result == -1) {
    // Connected: only the modes that measure into the work file keep it.
    if (!In(WorkMode, {ModeRadial, ModeStake, ModeResectionCircles, ModeBatter, ModeBoundary})) WorkFilePath.clear();
  }
  return result;
}

Integer Open_Ts_Port(SerialPort& comm, Integer mode) {
  Integer result = 0;
  if (PinEnabled == 1) {
    if (mode != 2 && mode != 3) return 0;
    result = Dial_Pin_Link(comm);
    if (result == -1) CommLinkKind = 1;
  } else {
    result = Open_Ts_Serial_Port(comm);
  }
  if (result == -1) InstrumentOnline = 1;
  return result;
}

void Close_Instrument_Link(InstrumentHost& host) {
  SerialPort& comm = host.Comm();
  if (Gps_Receiver_On_Socket(GpsReceiverKind) && host.Peer().Gps_Socket_Open()) {
    host.Peer().Close_Gps_Socket();
    InstrumentOnline = 0;
    return;
  }
  const Byte model = Ts_Model_Code();
  // The models whose mode lists start tracking stop it first.
  const Ts_Mode_Choice choice = Ts_Model_Of(model).mode_choice;
  if (choice == Ts_Mode_Choice::Srx && TsTrackMode != 0) Control_Srx_Tracking(host, 0);
  if (choice == Ts_Mode_Choice::Topcon_Tracking && TsTrackMode != 0) {
    if (TsTrackMode == 2) Send_Topcon_Motor_Command(host, 26);
    Send_Topcon_Motor_Command(host, 19);
  }
  // A family whose link is ended by a command of its own (the FALDY radio).
  const Ts_Family& family = *Ts_Model_Of(model).family;
  if (family.close_command >= 0 && family.send && comm.PortOpen())
    family.send(host, static_cast<Byte>(family.close_command), QString());
  if (PinEnabled == 1 && CommLinkKind == 1 && comm.PortOpen()) {
    Wait_Ms(200);
    QByteArray answer = "OK";
    if (Send_And_Wait_Text(comm, "+++", 1, answer) == -1) {
      Wait_Ms(200);
      answer = "OK";
      Send_And_Wait_Text(comm, "AT&F\r\n", 1, answer);
    }
  }
  CommLinkKind = 0;
  if (comm.PortOpen()) {
    if (!Empty_Port_Input(comm)) return;
    comm.Set_PortOpen(false);
  }
  InstrumentOnline = 0;
  if (RawLogOpen == 1) {
    // The log is appended line by line, so it is closed already; a log
    // without any sight is dropped, a kept one is finished.
    const QFileInfo log(WorkFilePath);
    if (!WorkFilePath.isEmpty() && log.exists()) {
      if (log.size() < 50) Site_Remove(GenbaFolder, WorkFilePath);
      else if (WorkFilePath.toUpper().contains(QLatin1String(".KVT"))) Services().Finish_Kvt_Log();
    }
  }
  RawLogOpen = 0;
  Close_Data_Port();
}

void Flush_Ts_Input(SerialPort& comm) {
  if (Is_Mirror_Side()) return;
  if (comm.PortOpen()) {
    comm.Set_InBufferCount(0);
    comm.Set_OutBufferCount(0);
    comm.Input();
  }
  CommRxBuffer.clear();
}

void Delay_Flush_Ts_Port(SerialPort& comm) {
  comm.Set_RThreshold(0);
  for (int i = 0; i < TsTimeoutSeconds * 5; ++i) Wait_Ms(100);
  if (comm.PortOpen()) {
    comm.Set_InBufferCount(0);
    comm.Set_OutBufferCount(0);
  }
  comm.Set_RThreshold(1);
}

Integer Send_And_Wait_Text(SerialPort& comm, const QByteArray& text, Byte mode, QByteArray& expected) {
  comm.Output(text);
  QByteArray read;
  Integer result = 0;
  if (mode == 0) {
    result = -1;
  } else if (mode == 1 || mode == 2) {
    const QByteArray wanted = expected;
    result = static_cast<Integer>(Read_Port_Until(
        comm, read, Tick_Ms(), mode == 1 ? 2000 : 8000,
        [&](const QByteArray& got) { return got.contains(wanted) ? -1 : Keep_Reading; }, 0));
  }
  expected = read;
  return result;
}

Integer Send_Line_Wait_Ack(SerialPort& comm, const QByteArray& text) {
  const std::int64_t first_write = Tick_Ms();
  comm.Output(With_Cr_Lf(text));
  QByteArray collected;
  const int result = Read_Port_Until(
      comm, collected, first_write, 3000,
      [&](const QByteArray& got) {
        if (got.contains(ACK)) return -1;
        if (got.contains(NAK)) {
          collected.clear();
          comm.Output(With_Cr_Lf(text));
        }
        return Keep_Reading;
      },
      0);
  if (result == 0) Ask_Message(QStringLiteral("ACK/NAK エラーです。"), MsgOk);
  return static_cast<Integer>(result);
}

Integer Wait_For_Reply(SerialPort& comm, const QByteArray& expected, int ms) {
  QByteArray collected;
  return static_cast<Integer>(Read_Port_Until(
      comm, collected, Tick_Ms(), ms,
      [&](const QByteArray& got) { return got.contains(CR) || got.contains(expected) ? -1 : Keep_Reading; },
      0));
}

Integer Send_Ts_Line_Wait_Ack(SerialPort& comm, const QByteArray& text) {
  comm.Set_RThreshold(0);
  comm.Output(With_Cr_Lf(text));
  QByteArray collected;
  Read_Port_Until(
      comm, collected, Tick_Ms(), 2000,
      [](const QByteArray& got) { return got.contains('\x0f') || got.contains(ACK) || got.contains(CR) ? 0 : Keep_Reading; },
      0);
  comm.Set_RThreshold(1);
  return collected.contains(ACK) ? -1 : 0;
}

}  // namespace brolvex
