#include "instruments/Search_Panel.h"

#include <algorithm>
#include <cmath>

#include "core/Geometry.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Main_Screen.h"
#include "instruments/Link_State.h"
#include "instruments/Topcon.h"
#include "platform/SerialPort.h"

#include "core/Numbers.h"
#include "core/Settings.h"
#include "instruments/GeoCom.h"
#include "core/InstrumentHost.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Serial_Link.h"
#include "instruments/Sokkia.h"
#include "instruments/Srx.h"
#include "instruments/Topcon_Motor.h"
#include "instruments/Ts_Receive.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

namespace brolvex {

namespace {

constexpr Long LightCyan = 0x00FFFF80;
constexpr Long ButtonFace = -1;  // not set: the labels go back to the system's button face


// A ddd.mmss text in radians as plain decimal text (15 significant digits).
QString Radians_Text(const QString& dms) { return General_Number_Text(Convert_Dms_To_Rad(Parse_Double(dms))); }

// The whole degrees of a ddd.mmss text: the part before its first full stop.
QString Whole_Degrees(const QString& text) {
  return Format_Decimals(Parse_Double(text.left(text.indexOf(QLatin1Char('.')))), 4);
}

Panel_Search* shown_panel = nullptr;

// Reads the instrument's prism constant into PrismConstantMm ("PMR"), after
// the mode frame where the panel has sent none yet. Whichever of the two
// goes unanswered ends the read, told once; the box then keeps what it
// showed, so that no constant the instrument did not give is shown.
bool Read_Topcon_Prism_Constant(InstrumentHost& host, bool mode_frame_first) {
  bool read = !mode_frame_first || Send_Topcon_Command_Wait(host.Comm(), Topcon_Frame("Z10"), 0) == -1;
  if (read) {
    Wait_Ms(TsWaitMs);
    read = Send_Topcon_Motor_Command(host, 17) == -1;
  }
  if (!read) End_Failed_Target_Request(host, TsTargetReadFailedText);
  return read;
}

}  // namespace

Panel_Search* Shown_Search_Panel() { return shown_panel; }
void Set_Shown_Search_Panel(Panel_Search* panel) { shown_panel = panel; }

Jog_Family Current_Jog_Family() {
  switch (Current_Ts_Motor()) {
    case Ts_Motor::Topcon_Aim: case Ts_Motor::Topcon_Tracking: return Jog_Family::Topcon;
    case Ts_Motor::Srx: return TsAutoTrackModel == 1 ? Jog_Family::Srx_X : Jog_Family::Srx;
    case Ts_Motor::Tps1200: return Jog_Family::Tps1200;
    case Ts_Motor::Tps1100: case Ts_Motor::None: break;
  }
  return Jog_Family::None;
}

Jog_Speed_Bar Jog_Speed_Bar_Of(Jog_Family family, Byte s) {
  switch (family) {
    case Jog_Family::Topcon: return {1, 126, 8, s >= 1 && s <= 126 ? s : 65};
    case Jog_Family::Srx_X: return {1, 294, 4, s != 0 ? s : 100};
    case Jog_Family::Srx: return {1, 16, 4, s >= 1 && s <= 16 ? s : 12};
    case Jog_Family::Tps1200: return {1, 79, 4, s >= 2 && s <= 78 ? s : 20};
    case Jog_Family::None: break;
  }
  return {};
}

void Jog_Text_Parts(Jog_Family family, int direction, int speed, QString& horizontal, QString& vertical) {
  QString amount, zero, minus = QStringLiteral("-"), plus = QStringLiteral("+");
  if (family == Jog_Family::Srx_X) {
    amount = QString::number(speed * 100);
    zero = QStringLiteral("+0");
  } else if (family == Jog_Family::Srx) {
    amount = QString::number(speed).rightJustified(2, QLatin1Char('0'));
    zero = QStringLiteral("+00");
  } else {
    amount = Format_Decimals(speed * 0.01, 2);
    zero = QStringLiteral("0.00");
    plus.clear();
  }
  horizontal = vertical = zero;
  switch (direction) {
    case 0: horizontal = minus + amount; break;
    case 1: horizontal = plus + amount; break;
    case 2: vertical = plus + amount; break;
    case 3: vertical = minus + amount; break;
    default: break;
  }
}

void Jog_Control::Send(InstrumentHost& host, int direction, int s) {
  const Jog_Family family = Current_Jog_Family();
  const bool stop = direction == 4;
  QString h, v;
  if (!stop) Jog_Text_Parts(family, direction, s, h, v);
  switch (family) {
    case Jog_Family::Topcon:
      if (stop) Send_Topcon_Motor_Command(host, 14);
      else Send_Topcon_Motor_Command(host, 20, direction == 0 ? -s : direction == 1 ? s : 0,
                                     direction == 2 ? -s : direction == 3 ? s : 0);
      break;
    case Jog_Family::Srx_X:
      if (stop) Send_Srx_Command(host, 19);
      else Send_Srx_Command(host, 60, h + QLatin1Char(',') + v + QStringLiteral(",,,,"));
      break;
    case Jog_Family::Srx:
      if (stop) Send_Srx_Command(host, 19);
      else Send_Srx_Command(host, 18, h + QLatin1Char('V') + v);
      break;
    case Jog_Family::Tps1200:
      if (stop) {
        Send_GeoCom_Command(host, 50, QString());
      } else {
        Send_GeoCom_Command(host, 49, QString());
        Wait_Ms(TsWaitMs);
        Send_GeoCom_Command(host, 51, h + QLatin1Char(',') + v);
      }
      break;
    case Jog_Family::None: break;
  }
}

void Jog_Control::Start(InstrumentHost& host, int direction, int speed, bool mirror_side) {
  if (starting_) return;
  int sent = direction;
  if (mirror_side && (sent == 0 || sent == 1)) sent = 1 - sent;
  active_ = direction;
  starting_ = true;
  Send(host, sent, speed);
  starting_ = false;
  if (stop_held_) {
    stop_held_ = false;
    Stop(host);
  }
}

void Jog_Control::Stop(InstrumentHost& host) {
  if (starting_) {
    stop_held_ = true;
    return;
  }
  Send(host, 4, 0);
  active_ = -1;
}

Byte Turn_Speed_To_Store(int bar_value) { return static_cast<Byte>(std::clamp(bar_value, 0, 255)); }

std::optional<Byte> Turn_Wait_To_Store(const QString& text) {
  const auto value = Parse_Byte(text.trimmed());
  if (!value) Show_Message(QStringLiteral("待ち時間は 0 から 255 の秒数で入力してください。"));
  return value;
}

std::optional<Double> Typed_Prism_Constant(const QString& text) {
  const QString typed = text.trimmed();
  if (typed.isEmpty()) return std::nullopt;
  return Parse_Double(typed);
}

bool Panel_Search::Locked() {
  PlayBeep(35);
  if (SearchAutoClose == 1) {
    PanelBusy = 0;
    if (form) form->Close_Panel();
    return true;
  }
  Show_Message(QStringLiteral("ミラーをロックしました。"));
  return false;
}

void Panel_Search::Search(InstrumentHost& host) {
  PlayBeep(1);
  LockReported = 0;
  PanelBusy = 1;
  const Jog_Family family = Current_Jog_Family();
  const bool mode_set = Set_Leica_Search_Mode(host);
  host.Timer1().Set_Enabled(false);
  host.Comm().Set_RThreshold(0);
  // The search mode not taken ends the search: its command has said why.
  if (!mode_set) {
    PanelBusy = 0;
    return;
  }
  for (int i = 0; i < 3; ++i) Wait_Ms(TsWaitMs);
  if (Motor_Is(Ts_Motor::Tps1100)) {
    // The ranges as whole degrees (half to even), then the lock verdict.
    const QByteArray h = QByteArray::number(static_cast<qlonglong>(std::nearbyint(Parse_Double(range_h))));
    const QByteArray v = QByteArray::number(static_cast<qlonglong>(std::nearbyint(Parse_Double(range_v))));
    host.Comm().Output("POSIT/S/" + h + "/" + v + "\r\n");
    if (Wait_Panel_Lock(host, 20) == LockLocked) {
      if (SearchAutoClose == 1) {
        PanelBusy = 0;
        if (form) form->Close_Panel();
      }
    } else {
      Stop(host, false);  // the lock's verdict has been told
    }
  }
  switch (family) {
    case Jog_Family::Topcon: {
      host.LblMax().Set_Text(QStringLiteral("サ ー チ 中"));
      host.LblMax().Set_Visible(true);
      Pump_Events();
      if (const auto wait = Turn_Wait_To_Store(range_v)) TurnWaitSeconds = *wait;
      SearchStopRequest = 0;
      // A constant the instrument did not take ends the search (told there):
      // it would measure with a constant other than the one typed. An empty
      // box asks for none.
      const std::optional<Double> constant = Typed_Prism_Constant(range_h);
      if (constant && !Set_Topcon_Prism_Constant(host, *constant)) {
        host.LblMax().Set_Visible(false);
        break;
      }
      Send_Topcon_Command_Wait(host.Comm(), Topcon_Frame("Z10"), 0);
      Wait_Ms(TsWaitMs);
      bool ready = false;
      if (Send_Topcon_Motor_Command(host, 16) == -1) {
        SearchStopRequest = 1;
        ready = Wait_Topcon_Ready(host) != 0;
      }
      if (ready) {
        // Closing the panel ends the search: nothing more is sent after it.
        if (Locked()) {
          SearchStopRequest = 0;
          return;
        }
      } else {
        Tell_Request_Failure(host, QStringLiteral("自動視準 エラー GPT"));
        SearchStopRequest = 0;
        Stop(host);
      }
      host.LblMax().Set_Visible(false);
      Wait_Ms(200);
      if (form) form->Resend_Laser_Pointer();
      SearchStopRequest = 0;
      Pump_Events();
      break;
    }
    case Jog_Family::Srx:
    case Jog_Family::Srx_X:
      host.LblMax().Set_Text(QStringLiteral("サ ー チ 中"));
      host.LblMax().Set_Visible(true);
      Pump_Events();
      PlayBeep(36);
      if (Send_Srx_Command(host, 52) == -1) {
        if (Send_Srx_Command(host, 16) == -1) {
          if (Locked()) return;  // the lock sound has ended the search sound
        } else {
          Tell_Request_Failure(host, QStringLiteral("自動視準 エラー SRX"));
          Stop(host);
        }
      } else {
        Tell_Request_Failure(host, QStringLiteral("自動視準設定 エラー SRX"));
      }
      PlayBeep(37);
      host.LblMax().Set_Visible(false);
      Pump_Events();
      break;
    case Jog_Family::Tps1200: {
      CancelFlag = 1;
      GeoCom_End search_end = GeoCom_End::Done;
      SearchRangeHDeg = Parse_Integer(range_h);
      SearchRangeVDeg = Parse_Integer(range_v);
      if (LeicaMotorOption == 1) {
        if (KeepTrackingStakeout == 1) {
          // The power search around the present direction with the panel's ranges.
          if (Control(u"Frame3").Visible()) Init_Panel_Instrument(host, 1);
          Send_GeoCom_Command(host, 41, Radians_Text(Control(u"LblH").Text()) + QLatin1Char(',') +
                                           Radians_Text(Control(u"LblV").Text()));
          Send_GeoCom_Command(host, 43, QStringLiteral("1"));
        }
        search_end = Send_GeoCom_Command(host, 42, QString());
      } else {
        search_end = Send_GeoCom_Command(host, 39, QString());
        if (Send_GeoCom_Command(host, 40, QString()) == GeoCom_End::Untold) search_end = GeoCom_End::Untold;
      }
      // An answer that is no GeoCOM reply, or a lost device, has told nothing yet.
      if (search_end == GeoCom_End::Untold) Tell_Request_Failure(host, QStringLiteral("通信エラーです。"));
      if (LockReported == 1 && SearchAutoClose == 1) {
        PanelBusy = 0;
        if (form) form->Close_Panel();
      }
      break;
    }
    case Jog_Family::None: break;
  }
  PanelBusy = 0;
}

void Panel_Search::Stop(InstrumentHost& host, bool tell_failure) {
  PanelBusy = 1;
  PlayBeep(1);
  switch (Current_Jog_Family()) {
    case Jog_Family::Topcon:
      if (form && form->Jog_Running()) break;  // a jog ends with its own release
      if (SearchStopRequest == 1) SearchStopRequest = 2;
      else Send_Topcon_Motor_Command(host, 19);
      break;
    case Jog_Family::Srx_X: Send_Srx_Command(host, 62); break;
    case Jog_Family::Srx: Send_Srx_Command(host, 19); break;
    case Jog_Family::Tps1200:
      Send_GeoCom_Command(host, 7, QString());
      Wait_Ms(TsWaitMs);
      Send_GeoCom_Command(host, 33, QString());
      break;
    case Jog_Family::None:
      // Each switch waits for its acknowledgement; one not taken ends the
      // stop, told unless the failure that led here was. The clear after
      // them is sent as after any time-out, without a wait.
      if (Motor_Is(Ts_Motor::Tps1100) && Send_Gsi_Commands_Taken(host, {13, 15}, tell_failure)) {
        Wait_Ms(TsWaitMs);
        Send_Leica_Gsi_Command(host, 7, QString());
      }
      break;
  }
  host.Timer1().Set_Enabled(false);
  host.Comm().Set_RThreshold(0);
  PanelBusy = 0;
}

void Panel_Search::Apply_Topcon_Tracking(InstrumentHost& host, Byte track_on) {
  Stop(host);
  TsTrackMode = 0;
  if (track_on == 1) Start_Topcon_Tracking(host);
  else Send_Topcon_Motor_Command(host, 19);
}

void Panel_Search::Apply_Srx_Tracking(InstrumentHost& host, Byte track_on, Byte rc_on) {
  TsTrackMode = 0;
  Stop(host);
  if (track_on != 1) {
    if (Send_Srx_Command(host, rc_on == 1 ? 54 : 52) != -1)
      Tell_Request_Failure(host, QStringLiteral("自動視準設定 エラー SRX"));
    return;
  }
  if (Start_Srx_Tracking(host, rc_on == 1 ? QStringLiteral("2,1,") : QStringLiteral("1,1,")))
    Show_Message(QStringLiteral("追尾開始 しました。"));
}

bool Panel_Search::Set_Leica_Search_Mode(InstrumentHost& host) {
  if (!Is_Leica_Motor(Current_Ts_Motor())) return true;
  // "自動追尾": auto-collimation off, lock on; "自動視準": lock off, auto-collimation on.
  const Byte first = auto_track_option ? 13 : 15, second = auto_track_option ? 16 : 14;
  // A GSI switch not acknowledged, or a GeoCOM command that failed untold
  // (a GeoCOM code or time-out has been told by the command), is told here.
  auto send = [&](Byte code) {
    const GeoCom_End end = Motor_Is(Ts_Motor::Tps1100)
                               ? (Send_Gsi_Command_Taken(host, code) ? GeoCom_End::Done : GeoCom_End::Untold)
                               : Send_GeoCom_Command(host, code, QString());
    if (end == GeoCom_End::Untold) Tell_Request_Failure(host, QStringLiteral("通信エラーです。"));
    return end == GeoCom_End::Done;
  };
  if (!send(first)) return false;
  Wait_Ms(TsWaitMs);
  return send(second);
}

Byte Panel_Search::Wait_Panel_Lock(InstrumentHost& host, Integer limit) {
  SerialPort& comm = host.Comm();
  host.LblMax().Set_Text(QStringLiteral("サ ー チ 中"));
  host.LblMax().Set_Visible(true);
  Pump_Events();
  comm.Set_RThreshold(0);
  Byte verdict = LockNoAnswer;
  PlayBeep(36);
  Wait_Ms(TsWaitMs);
  const std::int64_t deadline = Tick_Ms() + static_cast<std::int64_t>(limit) * 1000;
  enum { Locked_Or_Lost = 10, Locked_Always, Busy };
  for (;;) {
    Drop_Waiting_Input(comm);
    comm.Output("CONF/177\r\n");
    QByteArray collected;
    const std::int64_t left = std::max<std::int64_t>(0, deadline - Tick_Ms());
    const int r = Read_Port_Until(comm, collected, Tick_Ms(), static_cast<int>(left), [](const QByteArray& t) {
      // Each answer counts once its line is complete.
      if (t.contains("0177/0000\r\n")) return static_cast<int>(Locked_Or_Lost);
      if (t.contains("0177/0001\r\n")) return static_cast<int>(Locked_Always);
      if (t.contains("0177/0002\r\n")) return static_cast<int>(Busy);
      return Keep_Reading;
    }, 0);
    if (r == Locked_Or_Lost) {
      // A locked answer means the prism is held only when "自動視準" is chosen.
      verdict = auto_track_option ? LockLost : LockLocked;
    } else if (r == Locked_Always) {
      verdict = LockLocked;
    } else if (r == Busy) {
      Wait_Ms(1000);
      continue;  // ask again within the same deadline
    }
    break;
  }
  PlayBeep(37);
  if (verdict == LockLost) {
    Tell_Refusal(QStringLiteral("ロストしました。"));
  } else if (verdict == LockLocked) {
    PlayBeep(35);
    if (SearchAutoClose != 1) Show_Message(QStringLiteral("ミラーをロックしました。"));
  } else if (comm.Device_Lost()) {
    Take_Ts_Port_Lost(host);  // told once, as every request that meets the loss
  } else {
    Tell_Refusal(QStringLiteral("通信を確認してください。"));
  }
  host.LblMax().Set_Visible(false);
  comm.Set_RThreshold(0);
  Pump_Events();
  return verdict;
}

Integer Panel_Search::Show_Read_Angles(const QString& horizontal, const QString& vertical) {
  if (horizontal.contains(QLatin1Char('.'))) Control(u"LblH").Set_Text(Whole_Degrees(horizontal));
  if (!vertical.contains(QLatin1Char('.'))) return 0;
  Control(u"LblV").Set_Text(Whole_Degrees(vertical));
  // An angle no Integer holds (a garbled reply) puts its bar at 0.
  Control(u"HScroll1").Set_Value(Parse_Integer(Control(u"LblH").Text()));
  const QString v = Control(u"LblV").Text();
  if (Parse_Double(v) < 180) Control(u"VScroll1").Set_Value(Parse_Integer(v));
  return 1;
}

void Panel_Search::Init_Panel_Instrument(InstrumentHost& host, Byte flag) {
  SerialPort& comm = host.Comm();
  const Jog_Family family = Current_Jog_Family();
  const bool srx = family == Jog_Family::Srx || family == Jog_Family::Srx_X;
  // How the read of the angles ended: Taken also without a read.
  enum { Taken = -1, Short_Reply = 5, Told = 6 };
  int read_end = Taken;
  if (flag == 1) {
    host.LblMax().Set_Text(QStringLiteral("現在の角度。"));
    host.LblMax().Set_Visible(true);
    Pump_Events();
    // An answer waiting from before (a late one) is none to this request;
    // and what the request or a parser says of its own ends the read.
    Drop_Waiting_Input(comm);
    const std::uint64_t shown_before = Messages_Shown();
    if (Is_Topcon_Model()) {
      if (Send_Topcon_Command_Wait(comm, Topcon_Frame("Z10"), 0) == -1) {
        Wait_Ms(200);
        comm.Output(Topcon_Frame("C"));
        TsWaitState = 0;
        TsMeasureRequested = 0;
      }
    } else if (srx) {
      comm.Output(QByteArray("\0\r\n", 3));
    } else if (Motor_Is(Ts_Motor::Tps1100)) {
      Send_Leica_Gsi_Command(host, 2, QString());
    } else if (Motor_Is(Ts_Motor::Tps1200)) {
      Send_GeoCom_Command(host, 2, QString());
    }
    host.Timer1().Set_Enabled(false);
    comm.Set_RThreshold(0);
    CommRxBuffer.clear();
    read_end = Read_Port_Until(comm, CommRxBuffer, Tick_Ms(), 5000, [&](const QByteArray&) {
      if (Messages_Shown() != shown_before) return static_cast<int>(Told);
      for (int end = Find_Ts_Terminator(CommRxBuffer); end >= 0; end = Find_Ts_Terminator(CommRxBuffer)) {
        Ts_Reading reading;
        const QByteArray before = CommRxBuffer;
        if (Is_Topcon_Model()) {
          reading = Parse_Topcon_Reply(host, CommRxBuffer, end);
        } else if (srx) {
          if (CommRxBuffer.size() < 25) {
            CommRxBuffer.clear();
            return static_cast<int>(Short_Reply);
          }
          reading = Parse_Sokkia_Reply(host, CommRxBuffer, end);
        } else if (Motor_Is(Ts_Motor::Tps1100)) {
          // The acknowledgement of the first request is answered by the
          // angle request (code 4) inside the parser; only its reply counts.
          const bool angles = TsPendingCommand == 4;
          reading = Parse_Leica_Gsi_Reply(host, CommRxBuffer, end);
          if (!angles) {
            comm.Set_RThreshold(0);
            host.Timer1().Set_Enabled(false);
            continue;
          }
        } else if (Motor_Is(Ts_Motor::Tps1200)) {
          reading = Parse_Tps1200_Reply(host, CommRxBuffer, end);
        } else {
          CommRxBuffer.clear();
          break;
        }
        const Integer got = reading.result;
        if (got == -1 && Show_Read_Angles(reading.horizontal_text, reading.vertical_text) == 1)
          return static_cast<int>(Taken);
        // A rejected SRX reply is kept in the buffer by its parser for the
        // screen's display; here it is done with. Any reply a parser left
        // where it was is dropped, so that the next one gets its turn.
        if (srx && got != -1) CommRxBuffer.clear();
        if (CommRxBuffer == before) {
          const int skip = CommRxBuffer.mid(end, 2) == "\r\n" ? 2 : 1;
          CommRxBuffer.remove(0, end + skip);
        }
      }
      return Keep_Reading;
    }, 0);
  }
  // A short SRX line is no reading: the read ends as unanswered.
  const bool timed_out = read_end != Taken;
  if (!timed_out) {
    if (Control(u"Check1").Value() == 1) Switch_Guide_Light(host);
    if (srx) Apply_Srx_Guide_Light(host);
    if (Is_Topcon_Model() && Read_Topcon_Prism_Constant(host, flag == 0))
      Control(u"txtsuihei").Set_Text(Format_Decimals(PrismConstantMm, 1));
  }
  host.Timer1().Set_Enabled(false);
  comm.Set_RThreshold(0);
  host.LblMax().Set_Text(QStringLiteral(" "));
  host.LblMax().Set_Visible(false);
  // A device that went is told as such, once, not as a time-out as well.
  if (timed_out && read_end != Told) Tell_Request_Failure(host, QStringLiteral("通信エラーです、終了してください。"));
}

void Panel_Search::Turn_To_Panel_Angles(InstrumentHost& host, int axis) {
  Control(u"LblH").Set_BackColor(LightCyan);
  Control(u"LblV").Set_BackColor(LightCyan);
  const QString h_text = Control(u"LblH").Text(), v_text = Control(u"LblV").Text();
  const Double h = Parse_Double(h_text), v = Parse_Double(v_text);
  const Jog_Family family = Current_Jog_Family();
  // A turn the instrument did not take is told: the panel's angles are then
  // not where the instrument points.
  bool turned = true;
  if (family == Jog_Family::Topcon) {
    host.LblMax().Set_Text(QStringLiteral("旋回 中"));
    host.LblMax().Set_Visible(true);
    turned = Send_Topcon_Motor_Command(host, 9) == -1 && Send_Topcon_Motor_Command(host, 11, h, v) == -1;
    host.LblMax().Set_Visible(false);
  } else if (Motor_Is(Ts_Motor::Tps1100)) {
    // The instrument answers "?" once the turn is done; a "?" waiting from
    // before (a late answer) is none.
    Drop_Waiting_Input(host.Comm());
    host.Comm().Output("POSIT/A/" + h_text.toLatin1() + "/" + v_text.toLatin1() + "\r\n");
    turned = Wait_Gsi_Ack(host.Comm(), 8000);
  } else if (family == Jog_Family::Tps1200) {
    // A time-out or an error code has been told by the command itself.
    turned = Send_GeoCom_Command(host, 34, Radians_Text(h_text) + QLatin1Char(',') + Radians_Text(v_text)) !=
             GeoCom_End::Untold;
  } else if (family == Jog_Family::Srx || family == Jog_Family::Srx_X) {
    host.LblMax().Set_Text(QStringLiteral("旋回 中"));
    host.LblMax().Set_Visible(true);
    PlayBeep(36);
    Send_Srx_Command(host, 30);
    Send_Srx_Command(host, 28);
    const QString turn = QString::fromLatin1(Format_Srx_Angle(h, 4)) + QStringLiteral("VA") +
                         QString::fromLatin1(Format_Srx_Angle(v, 4));
    if (Send_Srx_Command(host, 14, turn) != -1) {
      turned = false;
      Stop(host);
    }
    PlayBeep(37);
    host.LblMax().Set_Visible(false);
  }
  if (!turned) Tell_Request_Failure(host, QString::fromUtf8(Turn_Failed_Text(Current_Ts_Motor())));
  if (axis == 0 && BacksightDone == 1) {
    Main_Screen* screen = Current_Main_Screen();
    if (Screen_Plan* p = plan ? plan : screen ? &screen->Plan() : nullptr) aim.Draw(*p, h);
  }
  Control(u"LblH").Set_BackColor(ButtonFace);
  Control(u"LblV").Set_BackColor(ButtonFace);
}

void Panel_Search::Scroll_Changed(InstrumentHost& host, int axis, bool committed) {
  ScrollCommitted = committed ? 1 : 0;
  if (committed) Pump_Events();
  if (axis == 0) Show_Scroll_Horizontal(host);
  else Show_Scroll_Vertical(host);
}

void Panel_Search::Show_Scroll_Horizontal(InstrumentHost& host) {
  int value = Control(u"HScroll1").Value();
  if (value > 360) value -= 360;
  if (value < 0) value += 360;
  Control(u"LblH").Set_Text(Format_Decimals(value, 4));
  Pump_Events();
  if (ScrollCommitted == 1 && TurnOnScroll == -1) Turn_To_Panel_Angles(host, 0);
}

void Panel_Search::Show_Scroll_Vertical(InstrumentHost& host) {
  // The zenith stays inside the telescope's range 1 to 179 degrees.
  const int value = std::clamp(Control(u"VScroll1").Value(), 1, 179);
  Control(u"LblV").Set_Text(Format_Decimals(value, 4));
  Pump_Events();
  if (ScrollCommitted == 1 && TurnOnScroll == -1) Turn_To_Panel_Angles(host, 1);
}

void Panel_Search::Focus_After_Light() {
  if (Is_Topcon_Model() && PanelLoaded == -1) Control(u"txtsuihei").Set_Focus();
}

namespace {
const QString GuideLightFailedText = QStringLiteral("ガイドライトの切り替えに失敗しました。");
const QString LaserPointerFailedText = QStringLiteral("レーザーポインタの切り替えに失敗しました。");

Switch_End Topcon_Switch_End(Integer result) { return result == -1 ? Switch_End::Taken : Switch_End::Untold; }
Switch_End GeoCom_Switch_End(GeoCom_End end) {
  if (end == GeoCom_End::Done) return Switch_End::Taken;
  return end == GeoCom_End::Told ? Switch_End::Told : Switch_End::Untold;
}
}  // namespace

void Panel_Search::Switch_Not_Taken(InstrumentHost& host, QStringView box, const QString& words, bool keep_box,
                                    Switch_End end) {
  if (end == Switch_End::Taken) return;
  if (!keep_box) Control(box).Set_Value(Control(box).Value() == 1 ? 0 : 1);
  if (end == Switch_End::Untold) Tell_Request_Failure(host, words);
}

void Panel_Search::Switch_Guide_Light(InstrumentHost& host) {
  const bool on = Control(u"Check1").Value() == 1;
  Switch_End end = Switch_End::Taken;
  if (Is_Topcon_Model()) end = Topcon_Switch_End(Send_Topcon_Motor_Command(host, on ? 0 : 1));
  else if (Motor_Is(Ts_Motor::Tps1100))
    end = Send_Gsi_Command_Taken(host, on ? 19 : 20) ? Switch_End::Taken : Switch_End::Untold;
  else if (Motor_Is(Ts_Motor::Tps1200)) end = GeoCom_Switch_End(Send_GeoCom_Command(host, on ? 19 : 20, QString()));
  Switch_Not_Taken(host, u"Check1", GuideLightFailedText, false, end);
}

void Panel_Search::Apply_Guide_Light(InstrumentHost& host) {
  PlayBeep(1);
  Switch_Guide_Light(host);
  Focus_After_Light();
}

void Panel_Search::Apply_Laser_Pointer(InstrumentHost& host) { Switch_Laser_Pointer(host, false); }

void Panel_Search::Send_Laser_Pointer_Again(InstrumentHost& host) { Switch_Laser_Pointer(host, true); }

void Panel_Search::Switch_Laser_Pointer(InstrumentHost& host, bool again) {
  PlayBeep(1);
  if (Is_Topcon_Model())
    Switch_Not_Taken(host, u"Check2", LaserPointerFailedText, again,
                     Topcon_Switch_End(Send_Topcon_Motor_Command(host, Control(u"Check2").Value() == 1 ? 4 : 3)));
  Focus_After_Light();
}

void Panel_Search::Apply_GeoCom_Laser_Pointer(InstrumentHost& host) {
  PlayBeep(1);
  if (!Motor_Is(Ts_Motor::Tps1200)) return;
  Switch_Not_Taken(host, u"Check4", LaserPointerFailedText, false,
                   GeoCom_Switch_End(Send_GeoCom_Command(host, Control(u"Check4").Value() == 1 ? 21 : 22, QString())));
}

void Panel_Search::Apply_Srx_Guide_Light(InstrumentHost& host) {
  // The light's kind, then the light on; or the light off. The first
  // command not taken ends it in words.
  const int option = Control(u"Option2").Value();
  bool taken = true;
  if (option == 0 || option == 1) {
    taken = Send_Srx_Command(host, option == 0 ? 31 : 32) == -1 && Send_Srx_Command(host, 23) == -1;
  } else {
    taken = Send_Srx_Command(host, 24) == -1;
  }
  if (!taken) Tell_Request_Failure(host, GuideLightFailedText);
}

void Aim_Line::Draw(Screen_Plan& plan, Double horizontal_dms) {
  if (StationIndex <= 0 || BacksightIndex <= 0) return;
  constexpr Long Blue = 0xFF0000;
  plan.Set_Draw_Mode(DrawModeNotXor);
  const Double sx = PointX[StationIndex], sy = PointY[StationIndex];
  if (AimLineDrawn == 1) plan.Draw_Line_Clipped(sx, sy, AimLineEndX, AimLineEndY, Blue, 2, StyleSolid);
  if (BacksightReading < 0) BacksightReading = 0;
  const Double bs_direction = Convert_Dms_To_Rad(
      Convert_To_Dms(0, Round_Angle_Unit(Calc_Direction_Angle(sx, sy, PointX[BacksightIndex], PointY[BacksightIndex]), 1)));
  const Double azimuth = Normalize_Angle(bs_direction + (Convert_Dms_To_Rad(horizontal_dms) - BacksightReading));
  AimLineEndX = sx + 20 * std::cos(azimuth);
  AimLineEndY = sy + 20 * std::sin(azimuth);
  plan.Draw_Line_Clipped(sx, sy, AimLineEndX, AimLineEndY, Blue, 2, StyleSolid);
  AimLineDrawn = 1;
  plan.Set_Draw_Mode(DrawModeCopyPen);
}

}  // namespace brolvex
