#include "instruments/Ts_Cycle.h"

#include <algorithm>
#include <optional>

#include "core/Numbers.h"
#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "instruments/GeoCom.h"
#include "core/InstrumentHost.h"
#include "core/Work_Mode_Handler.h"
#include "core/Work_Modes.h"
#include "instruments/Phs_Link.h"
#include "instruments/Faldy.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Level_Models.h"
#include "instruments/Link_State.h"
#include "instruments/Nikon.h"
#include "instruments/Serial_Link.h"
#include "instruments/Single_Models.h"
#include "instruments/Sokkia.h"
#include "instruments/Srx.h"
#include "instruments/Topcon.h"
#include "instruments/Topcon_Motor.h"
#include "instruments/Ts_Models.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

// How many pauses of a request are under way (a reply parsed in one may
// pause again).
int Request_Pauses = 0;

void Clear_Shared_Texts() {
  TsHorizontalText.clear();
  TsVerticalText.clear();
  TsSlopeDistText.clear();
}

// Uses up the reply through its terminator (a CR LF counts both bytes).
void Consume_Reply(QByteArray& rx, int end) {
  if (end < 0) return;
  qsizetype through = end + 1;
  if (end + 1 < rx.size() && rx[end] == '\r' && rx[end + 1] == '\n') through = end + 2;
  rx.remove(0, std::min<qsizetype>(through, rx.size()));
}

void Send_Family_Command(InstrumentHost& host, const Ts_Family* family, int code, const QString& value) {
  if (family && family->send) family->send(host, static_cast<Byte>(code), value);
}

// The distance-mode command of the Leica GSI models: in the measuring work
// modes by the mode index, elsewhere the plain distance mode.
void Send_Gsi_Request(InstrumentHost& host) {
  const int mode = host.CobTSSet().ListIndex();
  int code = 1;
  if (Current_Work_Mode().Has(Mode_Trait::Measuring)) {
    if (mode == 4 || mode == 8) code = 9;
    else if (mode == 5) code = 18;
    else if (mode == 6) code = 27;
  }
  Send_Leica_Gsi_Command(host, static_cast<Byte>(code), QString());
}

Ts_Send Send_GeoCom_Request(InstrumentHost& host) {
  const int mode = host.CobTSSet().ListIndex();
  auto geocom = [&](int code, const char* text = "") {
    Send_GeoCom_Command(host, static_cast<Byte>(code), QString::fromLatin1(text));
  };
  if (Current_Work_Mode().Has(Mode_Trait::Measuring)) {
    geocom(37, "2");
    if (mode == 4 || mode == 8) geocom(9);
    else if (mode == 6) geocom(27);
    else if (mode != 5) geocom(5);
  } else {
    geocom(5);
  }
  if (!Pause_Ts_Request(TsWaitMs)) return Ts_Send::Ended;
  if (mode == 5) {
    // Measure and track.
    geocom(37, "1");
    geocom(36, "1");
    geocom(38);
  } else {
    geocom(1);
  }
  return Ts_Send::Sent;
}

// A stop goes on whatever ended the request; a start or a request sends
// nothing more once it has ended in one of its pauses.
enum class Ts_Steps_Of { Request, Stop };

// Runs a start, request or stop sequence; anything but Sent when a step
// ended the request.
Ts_Send Run_Steps(InstrumentHost& host, std::span<const Ts_Step> steps, Ts_Steps_Of of = Ts_Steps_Of::Request) {
  auto pause = [of](int ms) {
    if (of == Ts_Steps_Of::Request) return Pause_Ts_Request(ms);
    Wait_Ms(ms);
    return true;
  };
  SerialPort& comm = host.Comm();
  const int mode = host.CobTSSet().ListIndex();
  for (const Ts_Step& s : steps) {
    if (s.only_mode >= 0 && s.only_mode != mode) continue;
    switch (s.kind) {
      case Ts_Step_Kind::Prepare:
        TsWaitState = 0;
        host.Timer1().Set_Interval(1000);
        break;
      case Ts_Step_Kind::Bytes: comm.Output(QByteArray(s.bytes, s.length)); break;
      case Ts_Step_Kind::Topcon_Ack: comm.Output(TopconAckCrLf); break;
      case Ts_Step_Kind::Command: Send_Family_Command(host, s.family, s.code, QString::fromLatin1(s.value)); break;
      case Ts_Step_Kind::Wait_Ts:
        if (!pause(TsWaitMs)) return Ts_Send::Ended;
        break;
      case Ts_Step_Kind::Wait_Fixed:
        if (!pause(s.code)) return Ts_Send::Ended;
        break;
      case Ts_Step_Kind::Timer_Off: host.Timer1().Set_Enabled(false); break;
      case Ts_Step_Kind::Clear_Shared: Clear_Shared_Texts(); break;
      case Ts_Step_Kind::Send_Time: TsSendTime = Tick_Ms(); break;
      case Ts_Step_Kind::Topcon_Start:
        TsWaitState = 1;
        host.Timer1().Set_Interval(TopconTimerInterval);
        TsMeasureRequested = 0;
        break;
      case Ts_Step_Kind::Delay_Flush: Delay_Flush_Ts_Port(comm); break;
      case Ts_Step_Kind::Pending_3: TsPendingCommand = 3; break;
      case Ts_Step_Kind::Sokkia_Request:
        if (const Ts_Send sent = Send_Sokkia_Request(host); sent != Ts_Send::Sent) return sent;
        break;
      case Ts_Step_Kind::Sokkia_Plain: Send_Sokkia_Dc1(host); break;
      case Ts_Step_Kind::Topcon_Request:
        if (const Ts_Send sent = Send_Topcon_Request(host); sent != Ts_Send::Sent) return sent;
        break;
      case Ts_Step_Kind::Gsi_Request: Send_Gsi_Request(host); break;
      case Ts_Step_Kind::GeoCom_Request:
        if (const Ts_Send sent = Send_GeoCom_Request(host); sent != Ts_Send::Sent) return sent;
        break;
      case Ts_Step_Kind::Topcon_Ack_Setting: comm.Output(TopconCrLf == 1 ? TopconAckCrLf : TopconAck); break;
      case Ts_Step_Kind::Topcon_Motor_Zero:
        comm.Set_RThreshold(0);
        Send_Topcon_Motor_Command(host, 6, 0, 0);
        comm.Set_RThreshold(1);
        break;
      case Ts_Step_Kind::Topcon_Z34093:
        Gpt9000AimDone = 0;
        TopconLastRequest = QByteArrayLiteral("Z34093");
        break;
      case Ts_Step_Kind::Srx_Command: Send_Srx_Command(host, s.code, QString::fromLatin1(s.value)); break;
      case Ts_Step_Kind::Srx_Command_Or_Reset:
        if (Send_Srx_Command(host, s.code, QString::fromLatin1(s.value)) != -1) {
          Send_Srx_Command(host, 19);
          TsRequestState = 0;
          return Ts_Send::Unanswered;
        }
        break;
      case Ts_Step_Kind::Flush: Flush_Ts_Input(comm); break;
    }
  }
  return Ts_Send::Sent;
}

// What the request that is failing asked for, read while TsWaitState still
// says what was awaited.
Asked_Request Failing_Request() {
  return TsWaitState >= 100 && TsWaitState <= 102 ? LevelReadingAsked : Asked_Request::Ts_Reading;
}

// Tracking still takes readings: an entry of the mode list tracks, or a
// family whose text goes to its own flow (which tracks without one) does
// not put its readings off.
bool Tracking_Runs() { return TsTrackMode != 0 || (Current_Ts_Model().family->own_receive && TrackingPaused == 0); }

// Every request that fails ends here, whatever ended it: a reply after it
// is late, the last shot's guidance is no longer current, the register key
// is free again, and the partner is told the cause (`tell_partner`) before
// this copy's user is, as its reading would have been relayed: the copy at
// the instrument answers the request of a measuring copy at the prism with
// it, on the request's connection, and tells a display-only copy at the
// prism. A cause the partner told is not sent back. With nothing `asked`
// (no request was under way) the reading shown was completed and stays.
void End_Failed_Ts_Request(InstrumentHost& host, int cause, bool tell_partner, std::optional<Asked_Request> asked) {
  TsReplyLate = 1;
  if (asked) Forget_Asked_Reading(host, *asked);
  if (BacksightDone == 1) host.cmdTouroku().Set_Enabled(true);
  if (tell_partner) host.Peer().Send_Lan_Message(1, QString::number(cause));
}

// The keys of a level reading that ended without one act again: a mode
// that takes the level's readings has its own level keys; elsewhere they
// are the digital-level panel's. Only a request of the level panel
// (TsWaitState 100) holds its keys.
void Give_Back_Level_Keys(InstrumentHost& host) {
  if (TsWaitState != 100) return;
  if (Current_Work_Mode().receive == Mode_Receive::Level) {
    host.CmdLvBs().Set_Enabled(true);
    host.CmdLvFs().Set_Enabled(true);
  } else {
    host.CmdDLVBs().Set_Enabled(true);
    host.CmdDLVFs().Set_Enabled(true);
  }
}

// Nothing more is awaited of the request: its reply timer, hand-shake and
// state are cleared.
void Stop_Awaiting_Ts_Reply(InstrumentHost& host) {
  host.Timer1().Set_Enabled(false);
  TsWaitRetries = 0;
  TsWaitState = 0;
  TsRequestState = 0;
  host.LblMax().Set_Visible(false);
}

// A reply the instrument refused or that could not be used ends the
// request there: no time-out follows.
void End_Refused_Ts_Request(InstrumentHost& host) {
  Stop_Awaiting_Ts_Reply(host);
  TsMeasurePhase = 0;
  End_Failed_Ts_Request(host, TsEndRefused, true, Asked_Request::Ts_Reading);
}

}  // namespace

void Forget_Asked_Reading(InstrumentHost& host, Asked_Request asked) {
  for (QStringView name : {u"TxtGRL", u"TxtGBF", u"TxtGUD", u"txtdh", u"lblGH", u"lblGmae", u"lblGsita"})
    host.Control(name).Set_Text(QString());
  const Work_Mode_Handler& mode = Current_Mode_Handler();
  if (const char16_t* const* fields = Reading_Fields_Of(mode, asked))
    for (; *fields; ++fields) host.Control(QStringView(*fields)).Set_Text(QString());
  if (mode.forget_reading) mode.forget_reading(host);
}

void Forget_Tracking_Reading(InstrumentHost& host) {
  Forget_Asked_Reading(host, Asked_Request::Ts_Reading);
  if (const char16_t* const* fields = Current_Mode_Handler().tracking_fields)
    for (; *fields; ++fields) host.Control(QStringView(*fields)).Set_Text(QString());
}

void End_Tracking_State(InstrumentHost& host) {
  const bool tracked = Tracking_Runs();
  if (const auto ended = Current_Ts_Model().family->tracking_ended) ended(host);
  if (tracked) Forget_Tracking_Reading(host);
  if (TsTrackMode == 0) return;
  TsTrackMode = 0;
  KvtRecord.clear();
  if (host.cmdTouroku().Text() == QStringLiteral("停止")) host.cmdTouroku().Set_Text(QStringLiteral("測定(F5)"));
}

void End_Tracking_By_Instrument(InstrumentHost& host) {
  const bool tracked = Tracking_Runs();
  End_Tracking_Watch(host);
  End_Tracking_State(host);
  if (tracked) host.Peer().Send_Lan_Message(1, QString::number(TsEndTrackingLost));
}

void Take_Ts_Port_Lost(InstrumentHost& host) {
  // Told once: the port's event and the request that met the loss both come here.
  const bool told = InstrumentOnline == 0;
  // Only what was awaited goes: the fields of a request under way (its
  // reply awaited, its steps still sending, a measurement between its
  // replies) and what tracking showed. A reading completed before the
  // device went stays whole: it was measured.
  const bool under_way = Ts_Reply_Awaited(host) || TsRequestState == 1 || Request_Pauses > 0 || TsMeasurePhase != 0;
  const std::optional<Asked_Request> asked = under_way ? std::optional(Failing_Request()) : std::nullopt;
  host.Timer1().Set_Enabled(false);
  Give_Back_Level_Keys(host);
  TsWaitRetries = 0;
  TsWaitState = 0;
  TsMeasurePhase = 0;
  TsRequestState = 0;
  CommRxBuffer.clear();
  InstrumentOnline = 0;
  host.LblMax().Set_Visible(false);
  End_Tracking_State(host);
  End_Failed_Ts_Request(host, TsEndPortLost, !told, asked);
  if (!told) Tell_Ts_Failure(TsEndPortLost);
  host.Comm().Clear_Error();
}

void Tell_Request_Failure(InstrumentHost& host, const QString& words) {
  if (host.Comm().Device_Lost()) Take_Ts_Port_Lost(host);
  else if (!words.isEmpty()) Show_Message(words);
}

void End_Failed_Target_Request(InstrumentHost& host, const QString& words) {
  TsReplyLate = 1;
  Tell_Request_Failure(host, words);
}

namespace {

// Who ended the request that ran out of time: this copy, the partner (its
// "E," came), or this copy after its partner went silent past the fuse.
enum class Timeout_By { Own, Partner, Silent_Partner };

// Ends the request that ran out of time. The partner is told before the
// message box waits for this copy's user: the copy at the instrument tells
// a display-only partner at the prism (on the connection of the partner's
// request when the display-only copy is the one at the instrument), and the
// measuring copy at the prism tells the display-only copy at the
// instrument, whose request for it then ends too; the connection kept for
// a relay is closed by that message's own exchange. A time-out the partner
// told is not sent back. A partner that went silent is told as a link that
// does not answer.
void Report_Timeout(InstrumentHost& host, int reason, Timeout_By by = Timeout_By::Own) {
  SerialPort& comm = host.Comm();
  if (comm.Device_Lost()) {
    Take_Ts_Port_Lost(host);
    return;
  }
  const Asked_Request asked = Failing_Request();
  TsWaitRetries = 0;
  TsWaitState = 0;
  TsMeasurePhase = 0;
  const int threshold = comm.RThreshold();
  comm.Set_RThreshold(0);
  End_Failed_Ts_Request(host, reason, by != Timeout_By::Partner, asked);
  if (by == Timeout_By::Silent_Partner) {
    PlayBeep(25);
    Show_Message(LanSilentText);
  } else {
    Tell_Ts_Failure(reason);
  }
  Flush_Ts_Input(comm);
  TsRequestState = 0;
  host.LblMax().Set_Visible(false);
  comm.Set_RThreshold(TsNoContinuousMeasure == 1 ? threshold : 0);
  comm.Clear_Error();
}

// Cancels an unanswered level reading with its model's cancel.
void Cancel_Level_Reading(InstrumentHost& host) {
  SerialPort& comm = host.Comm();
  const Level_Model_Row& model = Find_Level_Model(LevelModel);
  const QByteArray cancel(model.cancel);
  if (!cancel.isEmpty()) comm.Output(cancel);
  if (model.cancel_acknowledged) {
    comm.Output(TopconAckCrLf);
    comm.Output(TopconAckCrLf);
  }
}

}  // namespace

void Tell_Ts_Failure(int cause) {
  PlayBeep(25);
  if (cause == TsEndPortLost) Show_Message(TsPortLostText);
  else if (cause == TsEndRefused) Show_Message(TsDataErrorText);
  else if (cause == TsEndTrackingLost) Show_Message(TsTrackingStoppedText);
  else Show_Message(QStringLiteral("タイムアウトエラーです。 ") + QString::number(cause));
}

bool Pause_Ts_Request(int ms) {
  // A request that has ended already (its device lost in a step before the
  // pause) sends nothing more either.
  if (TsReplyLate == 1) return false;
  struct Paused {
    Paused() { ++Request_Pauses; }
    ~Paused() { --Request_Pauses; }
  } paused;
  Wait_Ms(ms);
  return TsReplyLate == 0;
}

bool Run_Ts_Steps(InstrumentHost& host, std::span<const Ts_Step> steps) {
  if (TopconAck.isEmpty()) Init_Ts_Frame_Strings();
  TsReplyLate = 0;
  return Run_Steps(host, steps) == Ts_Send::Sent;
}

void Init_Ts_Link_Timing() {
  TopconTimerInterval = 500;
  TsMaxRetries = 10;
  Load_Ts_Timing(TopconTimerInterval, TsMaxRetries);
  TsTimeoutSeconds = TsTimeoutIndex + 4;
  Init_Ts_Frame_Strings();
}

void Send_Ts_Initial_Request(InstrumentHost& host) {
  if (TopconAck.isEmpty()) Init_Ts_Frame_Strings();
  SerialPort& comm = host.Comm();
  CommRxBuffer.clear();
  TsRequestState = 0;
  TsReplyLate = 0;
  Flush_Ts_Input(comm);
  comm.Set_RThreshold(1);
  const Ts_Model_Row& model = Current_Ts_Model();
  if (Run_Steps(host, model.start) != Ts_Send::Sent) return;
  TsWaitRetries = 0;
  TsSendTime = Tick_Ms();
  host.Timer1().Set_Enabled(true);
}

void Request_Ts_Measurement(InstrumentHost& host) {
  if (TopconAck.isEmpty()) Init_Ts_Frame_Strings();
  SerialPort& comm = host.Comm();
  if (PinEnabled == 1 && CommLinkKind == 1 && PinCarrierLost == 1) {
    if (!Ask_Go_On(QStringLiteral("P-in システムが切断しています。\r\n再接続しますか。"), AnsYes)) return;
    if (Dial_Pin_Link(comm) != -1) {
      InstrumentOnline = 0;
      return;
    }
  }
  if (InstrumentOnline == 0) return;
  if (comm.Device_Lost()) {
    Take_Ts_Port_Lost(host);
    return;
  }
  TsReplyLate = 0;
  CommRxBuffer.clear();
  // On the mirror side of the LAN link no port is open: nothing to discard.
  if ((!Is_Mirror_Side() || comm.PortOpen()) && !Empty_Port_Input(comm)) return;
  TsRequestState = 1;
  PlayBeep(19);
  if (Is_Mirror_Side()) return;  // the copy at the instrument sends the request
  if (Current_Work_Mode().Has(Mode_Trait::Book_Shots) && host.CobTSSet().ListIndex() < 3) {
    TsWaitState = 0;
    TsMeasureRequested = 0;
    host.cmdTouroku().Set_Enabled(false);
    comm.Set_RThreshold(1);
    Send_Ts_Initial_Request(host);
    return;
  }
  Flush_Ts_Input(comm);
  comm.Set_RThreshold(1);
  const Ts_Model_Row& model = Current_Ts_Model();
  switch (Run_Steps(host, model.request)) {
    case Ts_Send::Sent: break;
    case Ts_Send::Ended: return;
    case Ts_Send::Told:
      // The step has said why; the request ends as a failed one.
      End_Failed_Ts_Request(host, TsEndRefused, true, Asked_Request::Ts_Reading);
      return;
    case Ts_Send::Unanswered:
      // The instrument did not acknowledge the request's set-up: it ends as
      // a request without a reply does.
      host.Timer1().Set_Enabled(false);
      Report_Timeout(host, 4);
      return;
  }
  if (model.request_state.changes) {
    TsWaitState = model.request_state.wait_state;
    host.Timer1().Set_Interval(model.request_state.topcon_interval ? TopconTimerInterval : 1000);
    if (model.request_state.sets_measure_requested) TsMeasureRequested = 1;
  }
  TsWaitRetries = 0;
  TsSendTime = Tick_Ms();
  if (Current_Work_Mode().Has(Mode_Trait::Measure_Key)) host.cmdTouroku().Set_Enabled(false);
  host.Timer1().Set_Enabled(true);
}

void Stop_Ts_Measurement(InstrumentHost& host) {
  if (TopconAck.isEmpty()) Init_Ts_Frame_Strings();
  if (LanEnabled == 1 && LanMeasureSide == 1 && LanMirrorSide == 1) return;
  if (TsNoContinuousMeasure != 1) host.Comm().Set_RThreshold(0);
  Run_Steps(host, Current_Ts_Model().stop, Ts_Steps_Of::Stop);
}

void Check_Ts_Timeout(InstrumentHost& host) {
  SerialPort& comm = host.Comm();
  host.Timer1().Set_Enabled(false);
  if (comm.Device_Lost()) {
    Take_Ts_Port_Lost(host);
    return;
  }
  // Continuous readings while tracking are no request the user waits on.
  if (TsWaitState != TsWaitTracking) host.LblMax().Set_Visible(true);
  TsTimeoutSeconds = TsTimeoutIndex + 4;
  const std::int64_t elapsed = Tick_Ms() - TsSendTime;
  int reason = 0;
  Timeout_By by = Timeout_By::Own;
  // A pending Topcon frame: count the tick, resend from the third (the
  // hand-shake from the fourth), give up above TsMaxRetries.
  auto topcon_tick = [&](int why, int resend_after, const QByteArray& frame) {
    ++TsWaitRetries;
    if (TsWaitRetries > TsMaxRetries) {
      reason = why;
    } else if (TsWaitRetries > resend_after) {
      comm.Output(frame);
      TsSendTime = Tick_Ms();
    }
  };
  switch (TsWaitState) {
    case 1: topcon_tick(1, 2, QByteArrayLiteral("Z10091\x03\r\n")); break;
    case 2: topcon_tick(2, 2, TopconLastRequest + "\x03\r\n"); break;
    case 3: topcon_tick(3, 3, QByteArrayLiteral("C067\x03\r\n")); break;
    case 0:
      // The partner's copy that answers this copy's request keeps the
      // deadline and tells it; here only a partner gone silent ends it.
      if (host.Peer().Awaits_Partner_Answer()) {
        if (elapsed >= PartnerAnswerFuseMs) {
          reason = 4;
          by = Timeout_By::Silent_Partner;
        }
      } else if (elapsed >= TsTimeoutSeconds * 1000LL) {
        Stop_Ts_Measurement(host);
        reason = 4;
      }
      break;
    case TsWaitTracking:
      // A reading put off while one is registered does not count as missing.
      if (TrackingPaused == -1) {
        TsSendTime = Tick_Ms();
      } else if (elapsed >= TsTimeoutSeconds * 1000LL) {
        End_Tracking_State(host);
        Stop_Ts_Measurement(host);
        reason = 4;
      }
      break;
    case 100: case 101: case 102:
      if (elapsed >= (LevelTimeoutIndex + 4) * 1000LL) {
        Cancel_Level_Reading(host);
        Give_Back_Level_Keys(host);
        reason = 5;
      }
      break;
    default: break;
  }
  if (reason == 0) {
    host.Timer1().Set_Enabled(true);
    return;
  }
  Report_Timeout(host, reason, by);
}

void Watch_Tracking_Readings(InstrumentHost& host) {
  TsWaitState = TsWaitTracking;
  TsWaitRetries = 0;
  TsReplyLate = 0;
  TsSendTime = Tick_Ms();
  host.Timer1().Set_Interval(1000);
  host.Timer1().Set_Enabled(true);
}

void End_Tracking_Watch(InstrumentHost& host) {
  if (TsWaitState != TsWaitTracking) return;
  host.Timer1().Set_Enabled(false);
  TsWaitState = 0;
}

bool Ts_Reply_Awaited(InstrumentHost& host) { return host.Timer1().Enabled() && TsWaitState != TsWaitTracking; }

Reply_Watch_Hold::Reply_Watch_Hold(InstrumentHost& host) : host_(host), was_on_(host.Timer1().Enabled()) {
  host_.Timer1().Set_Enabled(false);
}

Reply_Watch_Hold::~Reply_Watch_Hold() {
  if (!was_on_ || host_.Timer1().Enabled()) return;
  if (TsWaitState == TsWaitTracking) {
    if (Tracking_Runs()) Watch_Tracking_Readings(host_);
  } else if (TsRequestState == 1) {
    host_.Timer1().Set_Enabled(true);
  }
}

void End_Failed_Level_Request(InstrumentHost& host) {
  if (TsWaitState < 100 || TsWaitState > 102) return;
  host.Timer1().Set_Enabled(false);
  Forget_Asked_Reading(host, LevelReadingAsked);
  Give_Back_Level_Keys(host);
  TsWaitState = 0;
  TsReplyLate = 1;
  host.LblMax().Set_Visible(false);
}

void End_Ts_Request_On_Purpose(InstrumentHost& host) {
  if (!host.Timer1().Enabled() && TsRequestState == 0) return;
  Stop_Awaiting_Ts_Reply(host);
  TsReplyLate = 1;
}

bool Drop_Ts_Request(InstrumentHost& host) {
  if (!Ts_Reply_Awaited(host) && TsRequestState != 1) return false;
  const Asked_Request asked = Failing_Request();
  Stop_Awaiting_Ts_Reply(host);
  TsMeasurePhase = 0;
  End_Failed_Ts_Request(host, TsEndRefused, false, asked);
  return true;
}

void Take_Partner_Ts_Timeout(InstrumentHost& host, int reason, bool at_prism) {
  // At the prism the partner's end is that of the tracking it relays: what
  // it relayed is no longer current here either, before the end is told.
  if (at_prism && Tracking_Runs()) Forget_Tracking_Reading(host);
  if (Ts_Reply_Awaited(host)) {
    host.Timer1().Set_Enabled(false);
    Stop_Ts_Measurement(host);
    Report_Timeout(host, reason, Timeout_By::Partner);
    return;
  }
  // At the instrument a request no longer awaited has ended here already:
  // its own time-out was told (or its reply taken); tracking that watches
  // its readings is no request and goes on. The copy at the prism
  // has no request of its own: the partner's time-out is its only one.
  if (at_prism) Tell_Ts_Failure(reason);
}

Ts_Reading Last_Ts_Reading(Integer result) {
  return Make_Ts_Reading(result, TsHorizontalText, TsVerticalText, TsSlopeDistText);
}

Ts_Reading Parse_Ts_Reply(InstrumentHost& host, QByteArray& rx, int end, Byte host_byte) {
  const Ts_Model_Row& model = Current_Ts_Model();
  const Ts_Family& family = *model.family;
  const Ts_Reply_Parser unasked = family.unasked ? family.unasked(host, host_byte) : nullptr;
  // A reply after its request has ended (timed out, refused, its device
  // lost) is no reading of the next one: it is dropped. Replies the
  // instrument sends by itself, or on its own key, are always taken.
  if (TsReplyLate == 1 && !unasked && (model.groups & Group_Own_Key) == 0) {
    rx.clear();
    return {};
  }
  // Short lines (an acknowledgement, an echo) and status lines are no
  // reading. Nothing is sent: a stop here would end the measurement whose
  // reading is still to come.
  if (rx.size() < family.min_reply_bytes || (family.status_marker && rx.contains(family.status_marker))) {
    rx.clear();
    return {};
  }
  const Ts_Reply_Parser parse = unasked ? unasked : family.parse;
  if (!parse) {
    // No parser reads this model's replies: the reply is used up.
    Consume_Reply(rx, end);
    return {};
  }
  // A request pausing between two commands awaits its replies with the
  // reply timer off.
  const bool timed = host.Timer1().Enabled();
  const bool awaited = timed || Request_Pauses > 0;
  // Among tracked readings no request is awaited, only the next reading: a
  // line refused there is dropped and the watch goes on from the last
  // reading (even where the parser stopped the timer for it), so that
  // garbage that goes on ends the tracking in the watch's time-out, in words.
  const bool tracking_watch = TsWaitState == TsWaitTracking;
  const auto refused = [&] {
    rx.clear();
    if (!tracking_watch) {
      End_Refused_Ts_Request(host);
    } else if (timed) {
      TsWaitState = TsWaitTracking;
      host.Timer1().Set_Enabled(true);
    }
    return Ts_Reading{};
  };
  const std::uint64_t told = Messages_Shown();
  Ts_Reading r = parse(host, rx, end);
  if (family.delivery == Ts_Delivery::Shared) r = Last_Ts_Reading(r.result);
  if (r.result == -1) return r;
  // A reply that is no reading, taken without a word, leaves the request
  // waiting: a parser that stopped the reply timer for it would leave the
  // request without its deadline, and it would never end. The deadline
  // still counts from the request.
  const bool ended_silently = timed && !host.Timer1().Enabled() && Messages_Shown() == told;
  // A reply the parser refused and told (a data error, an error code of
  // the instrument, a reply it cannot use) ends the awaited request on
  // every family: no reading follows it, no time-out is told after it, and
  // a request that was pausing sends nothing more.
  if (awaited && Messages_Shown() != told) return refused();
  switch (family.meaning) {
    case Ts_Reply_Meaning::Zero_Ends:
      if (r.result != 0) break;
      // Rejected (the parser has said why): the request has ended, or,
      // among tracked readings, the line is dropped.
      return refused();
    case Ts_Reply_Meaning::Zero_Or_Two_Waits:
      if (r.result == 2) r.result = 0;
      [[fallthrough]];
    case Ts_Reply_Meaning::Zero_Waits:
      if (r.result != 0) break;
      if (ended_silently) host.Timer1().Set_Enabled(true);
      // A reply that carried no complete measurement: look for the next one.
      r.result = -1;
      r.flag = 1;
      return r;
  }
  r.result = -1;
  return r;
}

void Append_Distance_Readings(QString& record) {
  const int count = Dist_Reading_Count();
  if (Current_Work_Mode().Has(Mode_Trait::Stakeout))
    for (int i = 1; i <= count; ++i) DistReadings[i] = 0;
  const int taken = std::clamp<int>(DistReadingsTaken, 0, 4);
  for (int i = 1; i <= taken; ++i) record += Format_Decimals(DistReadings[i], 3) + QLatin1Char(',');
  for (int i = taken; i < 4; ++i) record += QLatin1Char(',');
  record += QStringLiteral("000,");
}

}  // namespace brolvex
