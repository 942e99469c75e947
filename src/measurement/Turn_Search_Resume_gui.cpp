// The memo and turn key F8 of the observation screen, the resume of an
// observation, the turn of a motorised instrument to a tapped point and
// the instrument search.
#include <QDate>

#include "geodesy/GpsLog.h"
#include "geodesy/Geoid.h"
#include "geodesy/GpsDisplay.h"
#include "geodesy/GpsLink.h"
#include "geodesy/GpsState.h"
#include "geodesy/frmGPS.h"
#include "core/Text.h"
#include "platform/Paths.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/SiteFilesFormat.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "core/Work_Mode_Handler.h"
#include "core/ManagementFile.h"
#include "core/frmGenba.h"
#include "core/Plan_Tools.h"
#include "geodesy/BlXyScreen.h"
#include "geodesy/CentreLine.h"
#include "geodesy/CogoModes.h"
#include "geodesy/Helmert.h"
#include "instruments/Angle_Set.h"
#include "instruments/GeoCom.h"
#include "instruments/Gpt800.h"
#include "instruments/Gpt800_OneMan.h"
#include "instruments/Kvt_Log.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Link_State.h"
#include "instruments/Mode_Lists.h"
#include "instruments/Serial_Link.h"
#include "instruments/Srx.h"
#include "instruments/Topcon_Motor.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "instruments/Upload.h"
#include "instruments/frmSerch.h"
#include "measurement/Area_Keys.h"
#include "measurement/Field_Book_Keys_gui.h"
#include "measurement/Gps_Keys.h"
#include "measurement/Key_Map.h"
#include "measurement/Measure_Flow.h"
#include "measurement/Measure_Models.h"
#include "measurement/Measure_State.h"
#include "measurement/Radial.h"
#include "measurement/frmTenIn.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

bool Is_Motor_Model() { return measure_model::Motorised(); }

// The copy at the prism of the peer link has no instrument port of its own:
// a turn or search asked for there is said to be made at the instrument.
bool Turn_Made_At_Instrument() {
  if (!Is_Mirror_Side()) return false;
  Show_Message(QStringLiteral("振り向きは器械側で操作してください。"));
  return true;
}

// ---- F8 --------------------------------------------------------------------------------

void Search_Panel_Sequence(Main_Screen& s) {
  // The Leica motors first get the commands 13, 15 and 7 (GSI or GeoCOM).
  const Ts_Motor motor = Current_Ts_Motor();
  if (motor == Ts_Motor::Tps1100 || motor == Ts_Motor::Tps1200) {
    const Byte codes[3] = {13, 15, 7};
    for (int i = 0; i < 3; ++i) {
      if (motor == Ts_Motor::Tps1100) Send_Leica_Gsi_Command(s, codes[i], QString());
      else Send_GeoCom_Command(s, codes[i], QString());
      if (i < 2) Wait_Ms(TsWaitMs);
    }
  }
  CancelFlag = 0;
  PlayBeep(1);
  Show_frmSerch(s);
}

void After_Search_Panel(Main_Screen& s) {
  const Ts_Motor motor = Current_Ts_Motor();
  if (motor == Ts_Motor::Tps1100) Set_Tps1100_Mode(s, s.Comm(), 0);
  if (motor == Ts_Motor::Tps1200 && CancelFlag == 0) Set_Tps1200_Tracking_Mode(s, 1);
}

void F8_Turn(Main_Screen& s) {
  if (Turn_Made_At_Instrument()) return;
  if (!Ts_Port_Live(s.Comm()) && Open_Ts_Link(s, s.Comm(), 0) != -1) return;
  if (measure_model::Srx() && TsTrackMode != 0) Control_Srx_Tracking(s, 0);
  Screen_Control& memo = s.CmdMemo();
  if (memo.BackColor() == ColorActiveKey) {
    memo.Set_BackColor(ColorButtonFace);
    s.LblMax().Set_Visible(false);
    PlanTool = ToolNone;
    return;
  }
  memo.Set_BackColor(ColorActiveKey);
  PlanTool = ToolNone;
  if (WorkMode != ModeStake) {
    if (BacksightDone == 1) {
      if (Ask_Message(QStringLiteral("画面タップで旋回しますか。"), MsgYesNo) == AnsYes) {
        s.LblMax().Set_Text(QStringLiteral("振り向き点"));
        s.LblMax().Set_Visible(true);
        PlanTool = ToolTurnTs;
        return;
      }
    } else {
      memo.Set_BackColor(ColorButtonFace);
    }
  }
  Search_Panel_Sequence(s);
  memo.Set_BackColor(ColorButtonFace);
  PlanTool = ToolNone;
  After_Search_Panel(s);
}

}  // namespace

void CmdMemo_Main(Main_Screen& s) {
  if (WorkMode == ModeFieldBook) {
    s.Insert_Grid_Row();
    return;
  }
  if (WorkMode == ModeCenterIntersection) {
    GenbaDialogKind = 11;
    Show_frmGenba(s.Form());
    return;
  }
  Screen_Control& memo = s.CmdMemo();
  if (memo.Text() == QStringLiteral("振向(F8)")) {
    F8_Turn(s);
    return;
  }
  MemoTarget = 0;
  for (QStringView k : {u"CmdTourokuTs", u"cmdF10"})
    if (s.Control(k).BackColor() != ColorButtonFace) s.Control(k).Set_BackColor(ColorButtonFace);
  if (memo.BackColor() != ColorActiveKey) {
    memo.Set_BackColor(ColorActiveKey);
    PlanTool = ToolHandMemo;
    SavedPlanTool = ToolHandMemo;
    PlayBeep(1);
  } else {
    memo.Set_BackColor(ColorButtonFace);
    PlanTool = ToolNone;
  }
  Services().Toggle_Cad_Tool(-1);
}

void Keizoku(Main_Screen& s, int kind, int port_flag, bool& resumed) {
  if (LanEnabled == 1) port_flag = LanMirrorSide == 0 ? 1 : 0;
  Restore_Station_Setup(s);
  if (WorkMode == ModeStake || WorkMode == ModeBatter) s.CmdTourokuTs().Set_Text(QStringLiteral("登録(F7)"));
  if (WorkMode == ModeStake) s.Control(u"CmdF11").Set_Enabled(true);
  if (port_flag == 1) {
    InstrumentOnline = 0;
    if (Open_Ts_Link(s, s.Comm(), 2) != -1) {
      BacksightReading = -1;
      return;
    }
  }
  InstrumentOnline = 1;
  BacksightDone = 1;
  RawLogOpen = 1;
  s.cmdSetuzoku().Set_Enabled(false);
  s.cmdTouroku().Set_Enabled(true);
  s.CmdTourokuTs().Set_Enabled(true);
  if (kind == 2) {
    // The batter board resumes as a stake-out does, but its shots are the
    // board's: taken as stake-out shots they would be guided to no target,
    // their record named after point A, and the board's figures not shown.
    StakeActive = WorkMode == ModeStake ? 1 : 0;
    if (!measure_model::One_Man()) Reset_Ts_Mode_Button(s);
    if (!Services().Route_Computed() && Is_Motor_Model()) s.Control(u"CheckLP").Set_Enabled(true);
  }
  resumed = true;
  if (measure_model::One_Man()) {
    s.cmdSetuzoku().Set_Text(QStringLiteral("振向(F6)"));
    s.cmdSetuzoku().Set_Enabled(true);
    s.cmdTouroku().Set_Text(QStringLiteral("再開(F5)"));
    TrackingPaused = -1;
    s.Comm().Set_RThreshold(0);
    Gpt800Step = 2;
  } else if (kind == 1 && KeptTsSetIndex != 0 && KeptTsSetIndex <= s.CobTSSet().ListCount() - 1) {
    s.CobTSSet().Set_ListIndex(KeptTsSetIndex);
  } else {
    s.CobTSSet().Set_ListIndex(3);
  }
  Services().Send_Lan_Setup();
}

void Turn_Ts_To_Point(Main_Screen& s, Double x, Double y) {
  // Only an open link turns. One closed since the tap was armed, or whose
  // device has gone since (whether an event has told it yet or not), turns
  // nothing: the tool stays armed for a tap after F8 has opened the link
  // again, and the surveyor is told why the tap did nothing.
  if (!Ts_Port_Live(s.Comm())) {
    Tell_Ts_Link_Not_Open(s.Comm());
    return;
  }
  s.LblMax().Set_Text(QStringLiteral("振り向き中"));
  // The turn is the motor protocol's own (horizontal only); a model without
  // a motor is sent nothing.
  switch (Current_Ts_Motor()) {
    case Ts_Motor::Tps1100:
    case Ts_Motor::Tps1200: Turn_Leica_To_Point(s, x, y); break;
    case Ts_Motor::Topcon_Aim:
    case Ts_Motor::Topcon_Tracking: Turn_Topcon_To_Point(s, 0, x, y, NoHeight, 30, 0); break;
    case Ts_Motor::Srx: Turn_Srx_To_Point(s, 0, x, y, NoHeight, 0); break;
    case Ts_Motor::None: break;
  }
  s.CmdMemo().Set_BackColor(ColorButtonFace);
  s.LblMax().Set_Visible(false);
  s.LblMax().Set_Text(QStringLiteral("　測　定　中"));
  PlanTool = ToolNone;
}

void Start_Ts_Search(Main_Screen& s) {
  if (!Is_Motor_Model()) {
    Show_Message(QStringLiteral("現在のＴＳでは使用できません。"));
    return;
  }
  if (Turn_Made_At_Instrument()) return;
  if (!Ts_Port_Live(s.Comm()) && Open_Ts_Link(s, s.Comm(), 0) != -1) return;
  PlanTool = ToolNone;
  if (WorkMode != ModeStake && BacksightDone == 1 && s.Control(u"PicMain").Visible()) {
    if (Ask_Message(QStringLiteral("画面タップで旋回しますか。"), MsgYesNo, QStringLiteral("BrolvexPC  ")) == AnsYes) {
      s.LblMax().Set_Text(QStringLiteral("振り向き点"));
      s.LblMax().Set_Visible(true);
      PlanTool = ToolTurnTs;
      return;
    }
  }
  Search_Panel_Sequence(s);
  After_Search_Panel(s);
}

void Install_Measurement_Services() {
  Service_Table& t = Services();
  t.Turn_Ts_To_Point.Install([](Double x, Double y) {
    if (Main_Screen* s = Current_Main_Screen()) Turn_Ts_To_Point(*s, x, y);
  });
}

}  // namespace brolvex
