#include "instruments/Gpt800_OneMan.h"

#include <initializer_list>

#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/Services.h"
#include "core/Sound.h"
#include "core/State.h"
#include "instruments/Distance_Readings.h"
#include "instruments/Gpt800.h"
#include "core/InstrumentHost.h"
#include "core/Refusal_Words.h"
#include "instruments/Kvt_Log.h"
#include "instruments/Phs_Link.h"
#include "instruments/Link_State.h"
#include "instruments/Mode_Lists.h"
#include "instruments/Serial_Link.h"
#include "instruments/Ts_Cycle.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

constexpr char ETX = 3;
const QByteArray CrLf("\r\n");

const QString Caption_Tracking = QStringLiteral("停止(F5)");
const QString Caption_Paused = QStringLiteral("再開(F5)");

void Receive_Events(SerialPort& comm, bool on) { comm.Set_RThreshold(on ? 1 : 0); }

// Receive events on and the port's input discarded: tracking readings from
// now on. On the LAN partner, which runs the backsight without a port, there
// is no input to discard.
void Resume_Receiving(SerialPort& comm) {
  Receive_Events(comm, true);
  if (comm.PortOpen()) comm.Set_InBufferCount(0);
}

// Tracking (re)started at the instrument: no reading of it is there yet,
// and its readings are watched from now on, so that an instrument that
// falls silent is told. The LAN partner, which has no port, watches nothing.
void Start_Tracking_Watch(InstrumentHost& host) {
  Gpt800ReplyValid = 0;
  if (host.Comm().PortOpen()) Watch_Tracking_Readings(host);
}

void Close_Port(SerialPort& comm) {
  if (comm.PortOpen()) comm.Set_PortOpen(false);
}

bool Command(InstrumentHost& host, Byte code) {
  QByteArray reply;
  return Send_Gpt800_Command(host, code, QString(), reply) == -1;
}

// The commands one after another, each after a pause of TsWaitMs; false at
// the first one that failed.
bool Run_Commands(InstrumentHost& host, std::initializer_list<Byte> codes) {
  for (Byte code : codes) {
    Wait_Ms(TsWaitMs);
    if (!Command(host, code)) return false;
  }
  return true;
}

// The power label of the work mode: LblPower in radial traverse, LblPower2
// in stake-out, none elsewhere.
Screen_Control* Power_Label(InstrumentHost& host) {
  if (WorkMode == ModeRadial) return &host.LblPower();
  if (WorkMode == ModeStake) return &host.LblPower2();
  return nullptr;
}

void Query_Power_Mode(InstrumentHost& host, Byte& mode) { Query_Gpt800_Power_Mode(host, mode, Power_Label(host)); }

// A dropped link on the way into a command sequence: without the P-in card
// nothing can be done, and the key says why; with it the user may redial.
// True when the port is (again) open.
bool Port_Ready(InstrumentHost& host) {
  if (host.Comm().PortOpen()) return true;
  if (PinEnabled != 1) {
    Tell_Ts_Link_Not_Open(host.Comm());
    return false;
  }
  CommRxBuffer.clear();
  InstrumentOnline = 0;
  Gpt800ReplyValid = 0;
  return Redial_Gpt800_Pin(host) == -1;
}

bool Holds_Any(const QByteArray& text, std::initializer_list<const char*> frames) {
  for (const char* f : frames)
    if (text.contains(f)) return true;
  return false;
}

// Step 0: open the link and the log, hand-shake, set up and start
// horizontal-and-vertical tracking.
void Connect_Step(InstrumentHost& host) {
  PlayBeep(19);
  const std::uint64_t shown = Messages_Shown();
  if (Start_Ts_Observation(host) != -1) {
    Tell_Refusal_Unless_Told(shown, No_Instrument_Link_Text);
    return;
  }
  if (Establish_Gpt800_Link(host, 1) != -1) return;
  if (!Run_Commands(host, {3, 1, 11, 12, 13})) return;
  Byte mode = 0;
  Query_Power_Mode(host, mode);
  Gpt800Step = 1;
  host.cmdSetuzoku().Set_Text(QStringLiteral("ＢＳ(F6)"));
  PlayBeep(23);
  TrackingPaused = 0;
  Resume_Receiving(host.Comm());
}

// Step 1: the backsight, with the circle zeroed by command or the user's
// word that it was zeroed, then slope-distance tracking.
void Backsight_Step(InstrumentHost& host) {
  PlayBeep(33);
  if (Establish_Gpt800_Link(host, 1) != -1) return;
  Wait_Ms(TsWaitMs);
  if (!Command(host, 3)) return;
  Wait_Ms(TsWaitMs);
  const bool zero_by_command = BsZeroSet == 1;
  if (zero_by_command) {
    if (!Command(host, 4)) return;
    Wait_Ms(TsWaitMs);
  }
  QByteArray reply;
  if (Send_Gpt800_Command(host, 7, QString(), reply) != -1) return;
  CommRxBuffer = reply;
  TsWaitState = 7;
  Integer etx = 0;
  const Ts_Reading reading = Parse_Gpt800_Reply(host, CommRxBuffer, etx);
  if (reading.result != -1) return;
  // The angle frame carries no distance.
  QString horizontal = reading.horizontal_text;
  const QString vertical = reading.vertical_text, distance;
  if (!zero_by_command) {
    if (!Ask_Go_On(QStringLiteral("０セットは済んでいますか？。"), AnsYes)) return;
    horizontal = QStringLiteral("0.0000");
  }
  CancelFlag = 0;
  Take_Gpt800_Backsight(host, horizontal, vertical, distance);
  // Choosing the mode entry may have restarted tracking already (CancelFlag 1).
  if (CancelFlag != 1 && !Run_Commands(host, {12, 14})) return;
  Finish_Gpt800_Backsight(host);
  host.Peer().Send_Lan_Message(10, QLatin1Char(',') + horizontal + QLatin1Char(',') + vertical + QLatin1Char(',') +
                                distance);
  if (WorkMode == ModeRadial) host.txtKyori().Set_Focus();
  if (zero_by_command) Show_Message(QStringLiteral("水平角を０セットしました。"));
}

}  // namespace

void Run_Gpt800_Setup_Step(InstrumentHost& host) {
  TrackingPaused = -1;
  if (Gpt800Step == 0) Connect_Step(host);
  else if (Gpt800Step == 1) Backsight_Step(host);
}

void Take_Gpt800_Backsight(InstrumentHost& host, const QString& horizontal, const QString& vertical,
                           const QString& distance) {
  QString d = distance;
  CancelFlag = 0;
  if (WorkMode == ModeRadial) {
    host.txtSuihei().Set_Text(horizontal);
    host.txtVerti().Set_Text(vertical);
    d.clear();
    host.txtKyori().Set_Text(QString());
  }
  DistReadingsTaken = 0;
  DistReadingCount = 1;
  Select_Ts_Mode(host, 3);
  TsMeasurePhase = 1;
  if (WorkMode == ModeRadial) {
    Ts_Reading sight = Make_Ts_Reading(-1, horizontal, vertical, d);
    Accumulate_Distance_Readings(host, sight);
    d = sight.distance_text;
  }
  TsHorizontalText = horizontal;
  TsVerticalText = vertical;
  TsSlopeDistText = d;
  BacksightReading = Convert_Dms_To_Rad(Parse_Double(horizontal));
  if (WorkMode == ModeRadial) {
    ObsHorizontalText = LatestHorizontalText;
    ObsVerticalText = LatestVerticalText;
  }
  Write_Kvt_Station_Records(host);
}

void Finish_Gpt800_Backsight(InstrumentHost& host) {
  Gpt800Step = 2;
  host.cmdSetuzoku().Set_Text(QStringLiteral("振向(F6)"));
  BacksightDone = 1;
  LastHorizDistance = 0;
  LastSeaLevelDistance = 0;
  LastPlaneDistance = 0;
  Services().Write_Kirokubo(host.txtBs().Text(), 0, 0, 0);
  host.cmdTouroku().Set_Enabled(true);
  host.CmdTourokuTs().Set_Enabled(true);
  PlayBeep(8);
  TsMeasurePhase = 0;
  Gpt800_Tracking_Started(host);
}

void Gpt800_Tracking_Started(InstrumentHost& host) {
  TrackingPaused = 0;
  host.cmdTouroku().Set_Text(Caption_Tracking);
  Resume_Receiving(host.Comm());
  Start_Tracking_Watch(host);
}

void End_Gpt800_Tracking(InstrumentHost& host) {
  Gpt800ReplyValid = 0;
  End_Tracking_Watch(host);
  TrackingPaused = -1;
  if (host.cmdTouroku().Text() == Caption_Tracking) host.cmdTouroku().Set_Text(Caption_Paused);
}

Integer Restart_Gpt800_Tracking(InstrumentHost& host) {
  if (!Port_Ready(host)) return 0;
  SerialPort& comm = host.Comm();
  // No reading is due while the link is set up again.
  End_Tracking_Watch(host);
  Receive_Events(comm, false);
  if (Establish_Gpt800_Link(host, 1) == -1 && Run_Commands(host, {3, 12, 14})) Gpt800_Tracking_Started(host);
  else End_Tracking_By_Instrument(host);  // whatever the instrument does now, it is not tracked
  if (WorkMode == ModeRadial) host.txtKyori().Set_Focus();
  Receive_Events(comm, true);
  return 0;
}

void Toggle_Gpt800_Tracking(InstrumentHost& host, Integer alwaysStandby) {
  const bool at_instrument = LanEnabled == 0 || (LanMeasureSide == 1 && LanMirrorSide == 0);
  if (!at_instrument) return;
  if (!Port_Ready(host)) return;
  if (host.cmdTouroku().Text() != Caption_Tracking) {
    Restart_Gpt800_Tracking(host);
    return;
  }
  End_Tracking_Watch(host);
  if (!Command(host, 3)) return;
  Wait_Ms(TsWaitMs);
  if ((alwaysStandby == 1 || KeepTrackingStakeout == 0) && !Command(host, 10)) return;
  host.cmdTouroku().Set_Text(Caption_Paused);
  TrackingPaused = -1;
  PlayBeep(22);
  Receive_Events(host.Comm(), false);
}

void Receive_Gpt800_Data(InstrumentHost& host, const QByteArray& received) {
  if (TrackingPaused == -1) return;
  CommRxBuffer += received;
  if (PinEnabled == 1 && CommRxBuffer.contains("NO CARRIER")) {
    CommRxBuffer.clear();
    PinCarrierLost = 1;
    InstrumentOnline = 0;
    Gpt800ReplyValid = 0;
    Redial_Gpt800_Pin(host);
    return;
  }
  if (!CommRxBuffer.contains(ETX)) return;
  // A frame the instrument sent whole: it is not silent, and the watch
  // waits for the next. A frame refused (garbled, its check failing) is no
  // sign of it: frames that keep coming garbled end in the watch's time-out.
  const auto frame_came = [&host] {
    if (TsWaitState == TsWaitTracking) Watch_Tracking_Readings(host);
  };
  SerialPort& comm = host.Comm();
  if (Holds_Any(CommRxBuffer, {Gpt800FrameO1280, Gpt800FrameO0279})) {
    frame_came();
    // The instrument has established the link again by itself.
    comm.Output(Gpt800Ack + CrLf);
    Restart_Gpt800_Tracking(host);
    Gpt800ReplyValid = 0;
    CommRxBuffer.clear();
  } else if (Holds_Any(CommRxBuffer,
                       {Gpt800FrameO1179, Gpt800FrameO0178, Gpt800FrameO1078, Gpt800FrameO0077})) {
    frame_came();
    comm.Output(Gpt800Ack + CrLf);
    comm.Output(Gpt800LinkRequest + CrLf);
    Gpt800ReplyValid = 0;
    CommRxBuffer.clear();
  } else {
    Integer etx = 0;
    const std::uint64_t told = Messages_Shown();
    const Ts_Reading reading = Parse_Gpt800_Reply(host, CommRxBuffer, etx);
    if (Messages_Shown() == told) frame_came();
    if (reading.result == -1) Handle_Tracking_Measurement(host, reading);
  }
}

void Toggle_Gpt800_Power_Mode(InstrumentHost& host, Screen_Control& label) {
  SerialPort& comm = host.Comm();
  // A link whose device has gone since is opened again, and told.
  Forget_Lost_Link(comm);
  if (InstrumentOnline == 0) {
    if (Open_Ts_Link(host, comm, 0) != -1) return;
      if (Establish_Gpt800_Link(host, 1) != -1) {
      Close_Port(comm);
      InstrumentOnline = 0;
      return;
    }
    // Offline again: the port is open only for this click.
    InstrumentOnline = 0;
    Byte mode = 0;
    Query_Power_Mode(host, mode);
    Receive_Events(comm, false);
    TrackingPaused = -1;
    if (mode == 0) {
      Show_Message(QStringLiteral("モード取得エラー。"));
      Close_Port(comm);
      return;
    }
    const QString question = mode == 1 ? QStringLiteral("現在 HIモードです。LOに切り替えますか。")
                                       : QStringLiteral("現在 LOモードです。HIに切り替えますか。");
    if (Ask_Message(question, MsgYesNo) != AnsYes) {
      Close_Port(comm);
      return;
    }
    label.Set_Text(mode == 1 ? QStringLiteral("H I") : QStringLiteral("LO"));
  }
  if (label.Text() == QStringLiteral("H I")) {
    comm.Output(Gpt800PowerToLo + CrLf);
    label.Set_Text(QStringLiteral("LO"));
  } else {
    comm.Output(Gpt800PowerToHi + CrLf);
    label.Set_Text(QStringLiteral("H I"));
  }
  if (InstrumentOnline == 0) Close_Port(comm);
}

Integer Redial_Gpt800_Pin(InstrumentHost& host) {
  CommRxBuffer.clear();
  PinCarrierLost = 1;
  InstrumentOnline = 0;
  Gpt800ReplyValid = 0;
  SerialPort& comm = host.Comm();
  // Not dialled again, or the dial failed: nothing reaches the instrument,
  // so tracking is over.
  auto not_redialled = [&] {
    End_Tracking_By_Instrument(host);
    host.cmdTouroku().Set_Text(Caption_Paused);
    return Integer{0};
  };
  if (!Ask_Go_On(QStringLiteral("P-in システムが切断しています。\r\n再接続しますか。"), AnsYes)) {
    Close_Port(comm);
    return not_redialled();
  }
  if (Dial_Pin_Link(comm) == -1) {
    Receive_Events(comm, true);
    InstrumentOnline = 1;
    return -1;
  }
  return not_redialled();
}

}  // namespace brolvex
