#include "instruments/Level_Link.h"

#include "core/Settings.h"
#include "core/State.h"
#include "core/Text.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "instruments/Topcon.h"
#include "instruments/Topcon_Motor.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

constexpr int Level_Dl103 = 4;

QByteArray Line(const char* text) { return QByteArray(text) + QByteArrayLiteral("\r\n"); }
// The DL-103 speaks Topcon frames: command, three-digit XOR check, ETX, CR LF.
QByteArray Dl103_Frame(const char* command) { return Topcon_Frame(command); }

}  // namespace

QByteArray Level_Start_Command(int level_model) {
  switch (level_model) {
    case 1: case 2: return Line("SET/468/0");
    case 3: return Line("LXa");
    case Level_Dl103: return Dl103_Frame("ZB1");
    default: return {};
  }
}

QByteArray Level_Request_Command(int level_model) {
  switch (level_model) {
    case 1: case 2: return Line("GET/M/11/32/330");
    case 3: return Line("LM");
    case Level_Dl103: return Dl103_Frame("C");
    case 5: return Line("GET/M/WI11/WI32/WI330");
    default: return {};
  }
}

Integer Open_Level_Port(SerialPort& comm) {
  DataReceiveMode = 0;
  comm.Clear_Error();
  if (comm.PortOpen()) comm.Set_PortOpen(false);
  comm.Set_CommPort(LevelComPort);
  comm.Set_Settings(Trim_At_Nul(LevelBaud) + QLatin1Char(',') + Trim_At_Nul(LevelParity) + QLatin1Char(',') +
                    Trim_At_Nul(LevelDataBits) + QLatin1Char(',') + Trim_At_Nul(LevelStopBits));
  comm.Set_InputLen(0);
  comm.Set_RThreshold(1);
  comm.Set_SThreshold(0);
  comm.Set_Handshaking(LevelFlow);
  comm.Set_DTREnable(true);
  comm.Set_RTSEnable(true);
  comm.Set_PortOpen(true);
  const bool open = comm.PortOpen();
  if (open) comm.Set_InBufferCount(0);
  CommRxBuffer.clear();
  if (open) {
    const QByteArray start = Level_Start_Command(LevelModel);
    if (LevelModel == Level_Dl103) {
      // The acknowledgement of the start frame is read here, not by the receive event.
      comm.Set_RThreshold(0);
      Send_Topcon_Text_Retry(comm, start, 1);
      comm.Set_RThreshold(1);
    } else if (!start.isEmpty()) {
      comm.Output(start);
    }
    Wait_Ms(300);
    Flush_Ts_Input(comm);
  }
  if (comm.Has_Error()) {
    Show_Message(QStringLiteral("Open Comm: ") + comm.Error_Text());
    comm.Clear_Error();
    return 0;
  }
  InstrumentOnline = 1;
  CommLinkKind = 2;
  return -1;
}

void Request_Level_Measurement(SerialPort& comm) {
  if (!comm.PortOpen() && Open_Level_Port(comm) != -1) return;
  // A reply to an earlier request that came after it ended is not this one's.
  Flush_Ts_Input(comm);
  TsReplyLate = 0;
  CommRxBuffer.clear();
  comm.Set_RThreshold(1);
  const QByteArray request = Level_Request_Command(LevelModel);
  if (!request.isEmpty()) comm.Output(request);
}

}  // namespace brolvex
