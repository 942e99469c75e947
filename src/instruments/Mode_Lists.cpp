#include "instruments/Mode_Lists.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "instruments/GeoCom.h"
#include "instruments/Gpt800.h"
#include "instruments/Gpt800_OneMan.h"
#include "core/InstrumentHost.h"
#include "core/Work_Modes.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "instruments/Srx.h"
#include "instruments/Topcon_Motor.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"
#include "platform/Twips.h"

namespace brolvex {
namespace {

bool Choice_Running = false;

const Srx_Target_Row Srx_Targets[] = {
    {12, "ターゲットをプリズム ０ｍｍにします。", 34},
    {13, "ターゲットをプリズム －３０ｍｍにします。", 38},
    {14, "ターゲットをプリズム －４０ｍｍにします。", 39},
    {15, "ターゲットを３６０°プリズム －７ｍｍにします｡ ", 37},
    {16, "ターゲットをシート サイズ５０ｍｍにします｡ ", 35},
    {17, "ターゲットをノンプリにします｡ ", 36},
    {18, "ターゲットをプリズム －１７ｍｍにします。", 55},
    {19, "ターゲットをプリズム ＋４ｍｍにします。", 56},
    {20, "ターゲットを３６０°A7P型  －２ｍｍにします｡ ", 59},
    {21, "ターゲットを３６０°プリズム ０ｍｍにします｡ ", 61},
};

}  // namespace

const Srx_Target_Row* Srx_Target_Of(int index) {
  for (const Srx_Target_Row& r : Srx_Targets)
    if (r.index == index) return &r;
  return nullptr;
}

namespace {

// Models that offer the stake-out pop-up under F6.
bool Has_Stakeout_Popup(int model) { return Ts_Mode_Set_Of(model).stakeout_popup; }


// The target lines the model lists after its modes: the Leica targets or the
// TPS1200 prisms; none for the other models.
QStringList Model_Targets(int model) {
  switch (Ts_Mode_Set_Of(model).targets) {
    case Ts_Target_List::Leica: return Load_Leica_Target_List();
    case Ts_Target_List::Tps1200: return Load_Tps1200_Prism_List();
    case Ts_Target_List::None: break;
  }
  return {};
}

// Both fills forget a set-aside height; it goes back to txtFH first, so the
// next prism shot does not use 0.000.
void Forget_Kept_Height(InstrumentHost& host) {
  if (NonPrismHeightKept == 1) host.txtFH().Set_Text(Format_Decimals(KeptPrismHeight, 3));
  NonPrismHeightKept = 0;
}

void Fill_List(Screen_Control& list, const QStringList& entries) {
  list.Clear();
  for (const QString& e : entries) list.AddItem(e);
}

QString Popup_Caption(Screen_Control& popup, int fallback) {
  const int i = popup.ListIndex() >= 0 ? popup.ListIndex() : fallback;
  return popup.List(i) + QStringLiteral(" (F6)");
}

// The pop-up back on its first entry inside a choice: selected (running its
// click), hidden, F6 captioned with it.
void Reset_Ts_Mode_Popup(InstrumentHost& host) {
  Screen_Control& popup = host.ctlList1();
  if (popup.ListCount() < 1) return;
  Select_Stakeout_Mode(host, 0);
  popup.Set_Visible(false);
  host.cmdSetuzoku().Set_Text(popup.List(0) + QStringLiteral(" (F6)"));
}

// The choice of a one-shot entry ends on entry 3 (only the highlight moves
// while a choice runs).
void Back_To_Entry_3(InstrumentHost& host) { Select_Ts_Mode(host, 3); }

Ts_Mode_Choice Choice_Of(int model) { return Ts_Model_Of(model).mode_choice; }

// The Leica target-list models keep their target type while a non-prism
// entry is chosen (the motorised one only when it is not a TPS1100).
bool Keeps_Leica_Target(int model) {
  const Ts_Mode_Choice c = Choice_Of(model);
  return c == Ts_Mode_Choice::Leica_Targets || (c == Ts_Mode_Choice::Leica_Motor && LeicaIsTps1100 == 0);
}

// Marks a choice as running for its duration (the screens' re-entry flag).
struct Choice_Scope {
  bool was = Choice_Running;
  Choice_Scope() { Choice_Running = true; }
  ~Choice_Scope() { Choice_Running = was; }
};

}  // namespace

void Fill_Ts_Mode_List(InstrumentHost& host) { Fill_Ts_Mode_List(host, Model_Targets(Ts_Model_Code())); }

void Fill_Ts_Mode_List(InstrumentHost& host, const QStringList& targets) {
  Forget_Kept_Height(host);
  const int model = Ts_Model_Code();
  Screen_Control& list = host.CobTSSet();
  Fill_List(list, Ts_Mode_Entries(model, false, targets));
  if (Ts_Mode_Set_Of(model).one_man) {
    list.Set_Width(WorkMode == ModeRadial ? 900 : 1000);
    if (WorkMode == ModeRadial) host.LblPower().Set_Visible(true);
  } else {
    if (Choice_Of(model) == Ts_Mode_Choice::Leica_Motor) Set_Tps1100_Mode(host, host.Comm(), 0);
    if (Is_Motorised_Model(model) && In(WorkMode, {ModeRadial, ModeStake, ModeBatter, ModeBoundary})) {
      host.CmdMemo().Set_Text(QStringLiteral("振向(F8)"));
      host.CmdMemo().Set_Visible(true);
    }
  }
  // A model that cannot turn, chosen since the mode was entered: F8 is the
  // memo key again, not a turn that would do nothing.
  if (!Is_Motorised_Model(model) && host.CmdMemo().Text() == QStringLiteral("振向(F8)"))
    host.CmdMemo().Set_Text(QStringLiteral("ﾒﾓ(F8)"));
  Select_Ts_Mode(host, Ts_Mode_Default_Index(model, WorkMode));
  if (Current_Work_Mode().Has(Mode_Trait::Book_Shots)) list.Set_Visible(true);
  host.Set_Combo_Drop_Height(list);
  if (Current_Work_Mode().Has(Mode_Trait::Stakeout)) Fill_Stakeout_Mode_List(host, host.ctlList1(), targets);
}

void Fill_Stakeout_Mode_List(InstrumentHost& host, Screen_Control& list) {
  Fill_Stakeout_Mode_List(host, list, Model_Targets(Ts_Model_Code()));
}

void Fill_Stakeout_Mode_List(InstrumentHost& host, Screen_Control& list, const QStringList& targets) {
  if (!Current_Work_Mode().Has(Mode_Trait::Stakeout)) return;
  Forget_Kept_Height(host);
  list.Clear();
  const QStringList entries = Ts_Mode_Entries(Ts_Model_Code(), true, targets);
  if (entries.isEmpty()) return;  // the one-man list has no pop-up
  for (const QString& e : entries) list.AddItem(e);
  if (&list == &host.ctlList1()) {
    Select_Stakeout_Mode(host, 0);
  } else {
    list.Set_ListIndex(0);
  }
  list.Set_Height(list.ListCount() * 18);
}

void Click_Stakeout_Mode(InstrumentHost& host, int index) {
  Screen_Control& popup = host.ctlList1();
  Select_Ts_Mode(host, index + 3);
  // The caption follows the pop-up's selection, which a one-shot choice has
  // moved back to the first entry.
  host.cmdSetuzoku().Set_Text(Popup_Caption(popup, index));
  popup.Set_Visible(false);
}

void Select_Stakeout_Mode(InstrumentHost& host, int index) {
  Screen_Control& popup = host.ctlList1();
  if (index < 0 || index >= popup.ListCount()) return;
  popup.Set_ListIndex(index);
  Click_Stakeout_Mode(host, index);
}

Integer Show_Ts_Mode_List(InstrumentHost& host) {
  if (BacksightDone != 1 || !Current_Work_Mode().Has(Mode_Trait::Stakeout) || !Has_Stakeout_Popup(Ts_Model_Code())) return 0;
  Screen_Control& button = host.cmdSetuzoku();
  // The button is placed in twips, the pop-up in pixels.
  const Double tpp = TwipsPerPixel;
  const int left = static_cast<int>(std::lround(button.Left() / tpp));
  const int top = static_cast<int>(std::lround(button.Top() / tpp + button.Height() / tpp + 130));
  const int width = static_cast<int>(std::lround(button.Width() * 2 / tpp + 5));
  Screen_Control& popup = host.ctlList1();
  popup.Move(left, top, width);
  popup.Set_Visible(true);
  button.Set_Enabled(true);
  return -1;
}

void Reset_Ts_Mode_Button(InstrumentHost& host) {
  if (!Has_Stakeout_Popup(Ts_Model_Code())) return;
  Screen_Control& popup = host.ctlList1();
  Select_Stakeout_Mode(host, 0);
  Select_Ts_Mode(host, 3);
  Screen_Control& button = host.cmdSetuzoku();
  if (popup.ListCount() > 0) button.Set_Text(Popup_Caption(popup, 0));
  button.Set_BackColor(0x80FFFF);
  button.Set_Enabled(true);
}

void Select_Ts_Mode(InstrumentHost& host, int index) {
  host.CobTSSet().Set_ListIndex(index);
  if (Choice_Running || In(WorkMode, {ModeExtensionOffset, ModeIntersection, ModeCoordSend, ModeCoordReceive})) return;
  Choice_Scope running;
  Apply_Ts_Mode_Selection(host, index);
  host.Peer().Send_Lan_Message(7, QString::number(host.CobTSSet().ListIndex()));
  Switch_Nonprism_Target_Height(host);
}

namespace {

void Choose_Topcon_Tracking(InstrumentHost& host, int index) {
  if (!Current_Work_Mode().Has(Mode_Trait::Measuring)) return;
  TrackingPaused = 0;
  TsTrackMode = 0;
  // A start the instrument did not acknowledge is told and leaves the entry chosen.
  const bool start = index == 10 && Start_Topcon_Tracking(host);
  if (index == 11) Send_Topcon_Motor_Command(host, 19);
  if (start || index == 11) {
    Back_To_Entry_3(host);
    if (Current_Work_Mode().Has(Mode_Trait::Stakeout)) Select_Stakeout_Mode(host, 0);
  }
}

// STOP, the chosen measuring mode and slope-distance tracking: tracking
// restarted in the new mode, or, at the first command not acknowledged,
// ended (the commands before it may have stopped it).
void Choose_Gpt800_Mode(InstrumentHost& host) {
  QByteArray reply;
  bool started = Send_Gpt800_Command(host, 3, QString(), reply) == -1;
  for (const Byte code : {Byte{12}, Byte{14}}) {
    if (!started) break;
    Wait_Ms(TsWaitMs);
    started = Send_Gpt800_Command(host, code, QString(), reply) == -1;
  }
  if (!started) {
    End_Tracking_By_Instrument(host);
    return;
  }
  Gpt800_Tracking_Started(host);
  if (WorkMode == ModeRadial) host.txtKyori().Set_Focus();
  CancelFlag = 1;
}

// A target of the Leica target list, which begins at `first`.
void Choose_Leica_Target(InstrumentHost& host, int index, int first) {
  Reset_Ts_Mode_Popup(host);
  Set_Leica_Target_From_List(host, index - first + 1);
  Back_To_Entry_3(host);
}

void Choose_Leica_Motor(InstrumentHost& host, int index) {
  if (LeicaMotorOption == 1 && index == 7) {
    Reset_Ts_Mode_Popup(host);
    Send_Leica_Gsi_Command(host, 12, QString());
    Back_To_Entry_3(host);
  }
  if (LeicaIsTps1100 == 0 && index >= 9) Choose_Leica_Target(host, index, 9);
}

void Choose_GeoCom(InstrumentHost& host, int index) {
  if (index == 7) {
    Reset_Ts_Mode_Popup(host);
    if (LeicaMotorOption == 1) {
      if (KeepTrackingStakeout == 1) Send_GeoCom_Command(host, 43, QStringLiteral("1"));
      Send_GeoCom_Command(host, 42, QString());
    } else {
      Send_GeoCom_Command(host, 39, QString());
      Send_GeoCom_Command(host, 40, QString());
    }
    Back_To_Entry_3(host);
  } else if (index >= 9) {
    Reset_Ts_Mode_Popup(host);
    Select_Tps1200_Prism(host, index - 8);
    Back_To_Entry_3(host);
  }
}

void Choose_Srx(InstrumentHost& host, int index, bool opened_here) {
  SerialPort& comm = host.Comm();
  if (TsTrackMode > 0) Control_Srx_Tracking(host, 0);
  if (index == 9 || index == 10) {
    VoiceGuideCount = 0;
    comm.Set_RThreshold(1);
    Control_Srx_Tracking(host, index == 9 ? 2 : 1);
    if (index == 10 && TsTrackMode == 2) host.cmdTouroku().Set_Text(QStringLiteral("停止"));
  } else if (index == 11) {
    Control_Srx_Tracking(host, 0);
  } else if (const Srx_Target_Row* t = Srx_Target_Of(index); t && TsSetTargetOrHideErrors == 1) {
    Show_Message(QString::fromUtf8(t->message));
    // A target the instrument did not take is told by the command itself.
    Send_Srx_Command(host, t->code, QStringLiteral("0"));
  }
  if (index >= 9) {
    Back_To_Entry_3(host);
    Reset_Ts_Mode_Popup(host);
    // A tracking that now runs keeps the link it was started on: its stop
    // and its readings go over that port.
    if (opened_here && comm.PortOpen() && TsTrackMode == 0) {
      comm.Set_PortOpen(false);
      InstrumentOnline = 0;
    }
  }
}

}  // namespace

void Apply_Ts_Mode_Selection(InstrumentHost& host, int index) {
  Choice_Scope running;
  const Ts_Mode_Choice choice = Choice_Of(Ts_Model_Code());
  SerialPort& comm = host.Comm();
  bool opened_here = false;
  // Only the SRX choices open a closed link, and only for its one-shot
  // entries; their port's device is asked now, so that one gone since the
  // link opened counts as closed and its opening tells it.
  if (choice == Ts_Mode_Choice::Srx ? !Ts_Port_Live(comm) : !comm.PortOpen()) {
    if (choice != Ts_Mode_Choice::Srx) return;
    if (index >= 9) {
      if (Open_Ts_Link(host, comm, 0) != -1) {
        Select_Ts_Mode(host, 1);
        return;
      }
      opened_here = true;
    }
  }
  switch (choice) {
    case Ts_Mode_Choice::Topcon_Tracking: Choose_Topcon_Tracking(host, index); break;
    case Ts_Mode_Choice::Gpt800: Choose_Gpt800_Mode(host); break;
    case Ts_Mode_Choice::Leica_Targets:
      if (index >= 7) Choose_Leica_Target(host, index, 7);
      break;
    case Ts_Mode_Choice::Leica_Motor: Choose_Leica_Motor(host, index); break;
    case Ts_Mode_Choice::GeoCom: Choose_GeoCom(host, index); break;
    case Ts_Mode_Choice::Srx: Choose_Srx(host, index, opened_here); break;
    case Ts_Mode_Choice::None: break;
  }
}

void Switch_Nonprism_Target_Height(InstrumentHost& host) {
  if (!In(WorkMode, {ModeRadial, ModeStake, ModeFieldBook})) return;
  const int model = Ts_Model_Code();
  if (Is_Nonprism_Entry(model, host.CobTSSet().ListIndex())) {
    if (NonPrismHeightKept != 1) KeptPrismHeight = Parse_Double(host.txtFH().Text());
    NonPrismHeightKept = 1;
    host.txtFH().Set_Text(QStringLiteral("0.000"));
    // The instrument's target type, to be sent back when a prism entry
    // is chosen again.
    if (Keeps_Leica_Target(model)) Query_Leica_Target(host);
  } else if (NonPrismHeightKept == 1) {
    host.txtFH().Set_Text(Format_Decimals(KeptPrismHeight, 3));
    if (Keeps_Leica_Target(model)) {
      if (Send_Leica_Target_Code(host, QString::number(LeicaTargetCode))) {
        Wait_Ms(TsWaitMs);
        Show_Leica_Target_Type(host);
      }
      if (Choice_Of(model) == Ts_Mode_Choice::Leica_Motor) Set_Tps1100_Mode(host, host.Comm(), 3);
    }
    NonPrismHeightKept = 0;
  }
}

}  // namespace brolvex
