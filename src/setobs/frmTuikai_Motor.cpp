// The set-observation dialog with a motorised instrument: whether the
// automatic sets run, the mode options and the switch between 全自動対回
// and 半自動対回, the half-set end that starts the automatic run (or the
// next half-set by hand), and the turn to the target (振向).

#include "setobs/frmTuikai.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>

#include "core/Geometry.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/SiteFilesFormat.h"
#include "core/State.h"
#include "core/Sound.h"
#include "core/Text.h"
#include "core/Widget_Control_gui.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Srx.h"
#include "instruments/Link_State.h"
#include "instruments/frmSerch.h"
#include "instruments/Serial_Link.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "plan/PlanState.h"
#include "plan/PlanView.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "setobs/Seido_Table.h"
#include "setobs/Tuikai_Auto.h"
#include "setobs/Tuikai_Convert.h"
#include "setobs/Tuikai_Files.h"
#include "setobs/Tuikai_Flow.h"
#include "setobs/Tuikai_Progress.h"
#include "setobs/Tuikai_Voice.h"
#include "setobs/frmTuikai_Plan_gui.h"
#include "observation/Keypads_gui.h"
#include "observation/Observation_State.h"
#include "platform/Key_Filter.h"
#include "platform/Mouse_Events_gui.h"
#include "platform/Text_Box_Events_gui.h"
#include "platform/Twips.h"


namespace brolvex {

bool frmTuikai::Is_Automatic_Mode() const {
  // The motorised models with an automatic set sequence: the GPT9000, the
  // SRX command set and the TPS1100.
  const Ts_Motor motor = Current_Ts_Motor();
  const bool motorised = motor == Ts_Motor::Topcon_Aim || motor == Ts_Motor::Srx || motor == Ts_Motor::Tps1100;
  const int mode = Option_Index("Option3", 3);
  return motorised && (mode == 0 || mode == 2);
}

bool frmTuikai::Is_Semi_Automatic() const { return Option_Index("Option3", 3) == 2; }

void frmTuikai::Switch_Automatic_Mode(bool send) {
  const int mode = Option_Index("Option3", 3);
  if (mode != 0 && mode != 2) return;
  const bool to_semi = mode == 0;
  widget::Set_Value(W(to_semi ? "Option3_2" : "Option3_0"), 1);
  Set_T("Label21", to_semi ? QStringLiteral("半自動対回") : QStringLiteral("全自動対回"));
  // The instrument's automatic collimation follows, on an open port only.
  if (!send || !comm_.PortOpen()) return;
  const Ts_Motor motor = Current_Ts_Motor();
  if (motor == Ts_Motor::Tps1100) Send_Leica_Gsi_Command(*this, to_semi ? 13 : 14, QString());
  else if (motor == Ts_Motor::Srx) Send_Srx_Command(*this, to_semi ? 28 : 52);
}

void frmTuikai::Option3_Click(int index) {
  // Only in the first frames; the check boxes of the mode and the model.
  if (st.DialogStage != 1) return;
  QWidget* rinaku = W("CheckRinaku");
  QWidget* check3 = W("Check3");
  QWidget* check4 = W("Check4");
  W("CheckSokTou")->setEnabled(true);
  const Ts_Motor motor = Current_Ts_Motor();
  if (index == 1) {
    rinaku->setEnabled(true);
    check3->setVisible(false);
    check4->setVisible(false), widget::Set_Value(check4, 0);
  } else {
    widget::Set_Value(rinaku, 1), rinaku->setEnabled(false);
    const bool full = index == 0;
    check3->setEnabled(full);
    if (motor == Ts_Motor::Srx) {
      check3->setVisible(full);
      check4->setVisible(false);
      if (!full) widget::Set_Value(check4, 0);
    } else if (motor == Ts_Motor::Tps1100) {
      check3->setVisible(true);
      check4->setVisible(true), widget::Set_Value(check4, 0), check4->setEnabled(false);
    } else if (motor == Ts_Motor::Topcon_Aim || !full) {
      check3->setVisible(true);
      check4->setVisible(true);
    }
  }
  widget::Set_Value(check3, 0);
}

void frmTuikai::cmdTuikai_Click() {
  const Tuikai_Auto_Record* f = Current_Auto_Record();
  if (f && Is_Automatic_Mode()) {
    PlayBeep_Note(60, 1);
    st.DialogStage = -1;
    for (const char* b : {"CmdTourokuTs", "cmdCancel9", "cmdKanTouroku", "LTouroku", "cmdKansokuTS", "LSokutei", "cmdTuikai"})
      W(b)->setEnabled(false);
    Update_Set_Items(0);
    const Integer result = Run_Auto_Sets(*this, *f);
    if (result == -1 && f == &Leica_Auto_Record) Send_Leica_Gsi_Command(*this, 13, QString());
    W("cmdCancel9")->setEnabled(true);
    st.DialogStage = 0;
    st.AbortRequested = false;
    if (result != -1) {
      // Stopped, failed or ended after set 1: back to the instrument frame.
      Go(Tuikai_Step::Back_To_Instrument);
      Close_Station_Link();
      Init_Instrument_Frame();
      return;
    }
    for (const char* b : {"cmdKanTouroku", "LTouroku", "cmdKansokuTS", "LSokutei", "cmdTuikai"}) W(b)->setEnabled(false);
    Show_Station_Result();
    return;
  }
  {
    st.DirectionNo = st.DirectionCount;
    W("cmdTuikai")->setVisible(false);
    Update_Set_Items(0);
    Next_Half_Set(0);
    st.SetCircle = Is_Two_Set_Program(st.SetProgram) ? 90 : 60;
    Next_Target();
  }
}

void frmTuikai::cmdFurimuki_Click() { Turn_To_Target(); }

void frmTuikai::Turn_To_Target() {
  const Ts_Motor motor = Current_Ts_Motor();
  if (motor != Ts_Motor::Topcon_Aim && motor != Ts_Motor::Topcon_Tracking && motor != Ts_Motor::Srx &&
      motor != Ts_Motor::Tps1100) {
    Show_Message(QStringLiteral("現在のＴＳでは使用できません。"));
    return;
  }
  Main_Screen* screen = Current_Main_Screen();
  if (!screen) return;
  // The dialog's link and the screen's share the instrument's port: the
  // dialog's is closed for the turn and the screen's after it, so that the
  // next measurement opens the dialog's own again. A device gone since is
  // not emptied (that would be told as a port error): the opening below
  // tells it.
  if (Ts_Port_Lost(comm_) || comm_.PortOpen()) Close_Station_Link();
  if (!Ts_Port_Live(screen->Comm()) && Open_Ts_Link(*screen, screen->Comm(), 0) == 0) return;
  // The instrument's switches not taken (told) leave the panel closed; the
  // clear after them is sent without a wait.
  if (motor == Ts_Motor::Tps1100) {
    if (!Send_Gsi_Commands_Taken(*screen, {13, 15})) {
      Close_Instrument_Link(*screen);
      return;
    }
    Wait_Ms(TsWaitMs);
    Send_Leica_Gsi_Command(*screen, 7, QString());
  }
  PlayBeep(1);
  Show_frmSerch(*screen);
  Set_Tps1100_Mode(*screen, screen->Comm(), 0);
  Close_Instrument_Link(*screen);
  InstrumentOnline = 0;
}

}  // namespace brolvex
