#include "instruments/Search_Panel.h"

#include <algorithm>
#include <cmath>

#include "core/Geometry.h"
#include "core/Sound.h"
#include "core/State.h"
#include "geodesy/CalcScreen.h"
#include "instruments/Link_State.h"
#include "instruments/Topcon.h"
#include "platform/SerialPort.h"

#include "core/Numbers.h"
#include "core/Settings.h"
#include "instruments/GeoCom.h"
#include "instruments/InstrumentHost.h"
#include "instruments/Srx.h"
#include "instruments/Topcon_Motor.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

namespace brolvex {

Jog_Family Current_Jog_Family() {
  switch (TsModel) {
    case 16: case 17: return Jog_Family::Topcon;
    case 25: return TsAutoTrackModel == 1 ? Jog_Family::Srx_X : Jog_Family::Srx;
    case 27: return Jog_Family::Tps1200;
    default: return Jog_Family::None;
  }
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

void Panel_Search::Locked() {
  PlayBeep(35);
  if (SearchAutoClose == 1) {
    PanelBusy = 0;
    if (close_panel) close_panel();
  } else {
    Show_Message(QStringLiteral("ミラーをロックしました。"));
  }
}

void Panel_Search::Search(InstrumentHost& host) {
  PlayBeep(1);
  LockReported = 0;
  PanelBusy = 1;
  const Jog_Family family = Current_Jog_Family();
  if (family == Jog_Family::Tps1200) {
    const Byte first = auto_track_option ? 13 : 15, second = auto_track_option ? 16 : 14;
    Send_GeoCom_Command(host, first, QString());
    Wait_Ms(TsWaitMs);
    Send_GeoCom_Command(host, second, QString());
  }
  host.Timer1().Set_Enabled(false);
  host.Comm().Set_RThreshold(0);
  for (int i = 0; i < 3; ++i) Wait_Ms(TsWaitMs);
  switch (family) {
    case Jog_Family::Topcon: {
      host.LblMax().Set_Text(QStringLiteral("サ ー チ 中"));
      host.LblMax().Set_Visible(true);
      PrismConstantMm = Parse_Double(range_h);
      if (const auto wait = Turn_Wait_To_Store(range_v)) TurnWaitSeconds = *wait;
      SearchStopRequest = 0;
      Send_Topcon_Motor_Command(host, 18);
      Send_Topcon_Command_Wait(host.Comm(), Topcon_Frame("Z10"), 0);
      Wait_Ms(TsWaitMs);
      bool ready = false;
      if (Send_Topcon_Motor_Command(host, 16) == -1) {
        SearchStopRequest = 1;
        ready = Wait_Topcon_Ready(host) != 0;
      }
      if (ready) {
        Locked();
      } else {
        Show_Message(QStringLiteral("自動視準 エラー GPT"));
        SearchStopRequest = 0;
        Stop(host);
      }
      host.LblMax().Set_Visible(false);
      Wait_Ms(200);
      if (apply_laser_pointer) apply_laser_pointer();
      SearchStopRequest = 0;
      break;
    }
    case Jog_Family::Srx:
    case Jog_Family::Srx_X:
      host.LblMax().Set_Text(QStringLiteral("サ ー チ 中"));
      host.LblMax().Set_Visible(true);
      PlayBeep(36);
      if (Send_Srx_Command(host, 52) == -1) {
        if (Send_Srx_Command(host, 16) == -1) {
          Locked();
        } else {
          Show_Message(QStringLiteral("自動視準 エラー SRX"));
          Stop(host);
        }
      } else {
        Show_Message(QStringLiteral("自動視準設定 エラー SRX"));
      }
      PlayBeep(37);
      host.LblMax().Set_Visible(false);
      break;
    case Jog_Family::Tps1200:
      CancelFlag = 1;
      SearchRangeHDeg = static_cast<Integer>(std::nearbyint(Parse_Double(range_h)));
      SearchRangeVDeg = static_cast<Integer>(std::nearbyint(Parse_Double(range_v)));
      if (LeicaMotorOption == 1) {
        Send_GeoCom_Command(host, 42, QString());
      } else {
        Send_GeoCom_Command(host, 39, QString());
        Send_GeoCom_Command(host, 40, QString());
      }
      if (LockReported == 1 && SearchAutoClose == 1) {
        PanelBusy = 0;
        if (close_panel) close_panel();
      }
      break;
    case Jog_Family::None: break;
  }
  PanelBusy = 0;
}

void Panel_Search::Stop(InstrumentHost& host) {
  PanelBusy = 1;
  PlayBeep(1);
  switch (Current_Jog_Family()) {
    case Jog_Family::Topcon:
      if (jog_running && jog_running()) break;  // a jog ends with its own release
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
    case Jog_Family::None: break;
  }
  host.Timer1().Set_Enabled(false);
  host.Comm().Set_RThreshold(0);
  PanelBusy = 0;
}

void Panel_Search::Apply_Topcon_Tracking(InstrumentHost& host, Byte track_on) {
  Stop(host);
  TsTrackMode = 0;
  if (track_on == 1) {
    Send_Topcon_Motor_Command(host, 25);
    TsTrackMode = 1;
  } else {
    Send_Topcon_Motor_Command(host, 19);
  }
}

void Panel_Search::Apply_Srx_Tracking(InstrumentHost& host, Byte track_on, Byte rc_on) {
  TsTrackMode = 0;
  Stop(host);
  if (track_on != 1) {
    if (Send_Srx_Command(host, rc_on == 1 ? 54 : 52) != -1) Show_Message(QStringLiteral("自動視準設定 エラー SRX"));
    return;
  }
  if (Send_Srx_Command(host, 57, rc_on == 1 ? QStringLiteral("2,1,") : QStringLiteral("1,1,")) != -1) {
    Show_Message(QStringLiteral("自動視準設定 エラー SRX"));
    return;
  }
  if (Send_Srx_Command(host, 21) == -1) {
    Show_Message(QStringLiteral("追尾開始 しました。"));
    TsTrackMode = 1;
  } else {
    Show_Message(QStringLiteral("追尾開始 エラー SRX"));
    Stop(host);
  }
}

void Aim_Line::Draw(CalcScreen& plan, Double horizontal_dms) {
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
