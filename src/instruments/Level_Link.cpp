#include "instruments/Level_Link.h"

#include "core/InstrumentHost.h"
#include "core/Screen_Control.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "instruments/Level_Models.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "instruments/Topcon_Motor.h"
#include "instruments/Ts_Cycle.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {

Integer Open_Level_Port(SerialPort& comm) {
  DataReceiveMode = 0;
  comm.Clear_Error();
  if (comm.PortOpen()) {
    // Whatever link was on the port (the total station's) ends here.
    comm.Set_PortOpen(false);
    InstrumentOnline = 0;
    CommLinkKind = 0;
  }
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
    const Level_Model_Row& model = Find_Level_Model(LevelModel);
    const QByteArray start(model.start);
    if (model.start_answered) {
      // The answer to the start is read here, not by the receive event.
      comm.Set_RThreshold(0);
      const bool answered = Send_Topcon_Text_Retry(comm, start, 1);
      comm.Set_RThreshold(1);
      if (!answered) {
        // No reading can be asked of a level that did not take its start:
        // the next key opens the port and starts it again.
        PlayBeep(25);
        Show_Message(comm.Device_Lost() ? TsPortLostText : LevelStartUnansweredText);
        comm.Set_PortOpen(false);
        return 0;
      }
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

bool Level_Port_Open(const SerialPort& comm) {
  return comm.PortOpen() && InstrumentOnline == 1 && CommLinkKind == 2;
}

bool Request_Level_Measurement(SerialPort& comm, Asked_Request reading) {
  LevelReadingAsked = reading;
  Forget_Lost_Link(comm);
  // A port the total station opened has its settings and never saw the
  // level's start: the level is opened and started on its own.
  if (!Level_Port_Open(comm) && Open_Level_Port(comm) != -1) return false;
  // A reply to an earlier request that came after it ended is not this one's;
  // an earlier request's end (an error reply) is not this one's either.
  Flush_Ts_Input(comm);
  TsReplyLate = 0;
  TsRequestState = 0;
  CommRxBuffer.clear();
  comm.Set_RThreshold(1);
  const QByteArray request(Find_Level_Model(LevelModel).request);
  if (!request.isEmpty()) comm.Output(request);
  return true;
}

bool Ask_Level_Reading(InstrumentHost& host, Asked_Request reading, Byte wait_state) {
  if (!Request_Level_Measurement(host.Comm(), reading)) {
    TsWaitState = 0;
    Forget_Asked_Reading(host, reading);
    return false;
  }
  TsWaitState = wait_state;
  BacksightDone = 0;
  TsSendTime = Tick_Ms();
  host.Timer1().Set_Interval(1000);
  host.Timer1().Set_Enabled(true);
  return true;
}

}  // namespace brolvex
