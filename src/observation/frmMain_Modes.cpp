// frmMain: the menu dispatcher and the work-mode entry.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <utility>

#include "core/Files.h"
#include "core/Genba.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/PointNames.h"
#include "core/Sound.h"
#include "core/SiteFiles.h"
#include "core/Services.h"
#include "core/State.h"
#include "core/Ts_Mode_Lists.h"
#include "geodesy/GpsState.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "measurement/Lan_Link.h"
#include "observation/Menu_Table.h"
#include "observation/Observation_State.h"
#include "core/Widget_Control_gui.h"
#include "core/Work_Modes.h"
#include "core/Plan_Tools.h"
#include "observation/frmMain.h"
#include "platform/Clock.h"
#include "platform/Flex_Grid_gui.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace brolvex {

namespace {


}  // namespace

// ---- Menus ---------------------------------------------------------------------------

void frmMain::Run_Menu_Action(int menu, int item) {
  // Both numbers index the menu table directly, so they have to name an existing row. What happens
  // next depends on the row's action; an action without a case of its own goes to Run_Dialog with
  // its enum value as the dialog number.
  const Menu_Item_Row& row = Menu_Bar_Table()[menu].items[item];
  switch (row.action) {
    case Menu_Action::Command: Run_Menu_Command(row.command); break;
    case Menu_Action::Separator: break;
    case Menu_Action::Leave:
      MainFormBusy = 0;
      Run_Menu_Command(2);
      break;
    case Menu_Action::Quick_Sima: Quick_Sima_Save(); break;
    case Menu_Action::Save_As:
      PlayBeep(1);
      Show_Save_As();
      break;
    case Menu_Action::Last_Names: Build_Last_Names(0); break;
    case Menu_Action::Kvt_Edit:
    case Menu_Action::Kirokubo_Kvt:
    case Menu_Action::Syubo_Print:
    case Menu_Action::Tss_Convert:
      // The conversion asks for its file before anything else is touched, so a cancelled choice
      // leaves the link open and the screen as it was.
      if (row.action == Menu_Action::Tss_Convert) {
        QString base, folder;
        if (!Choose_Tss_File(base, folder)) break;
        Close_Link();
        if (WorkMode == ModeRadial) Layout_Mode_Screen(1);
        Convert_Tss(folder, base);
        // The parts are joined without a separator, so folder has to end with one. Folder "D:/a/"
        // and base "k1" give the path "D:/a/k1_Tss" and the name "k1.kvt".
        KvtFilePath = folder + base + QStringLiteral("_Tss");
        KvtFileName = base + QStringLiteral(".kvt");
        break;
      }
      Close_Link();
      if (WorkMode == ModeRadial) Layout_Mode_Screen(1);
      // Command 57 has no case in Run_Menu_Command, so it falls through to Mode_Of_Command and
      // enters a work mode; the other actions of this group only open a dialog.
      if (row.action == Menu_Action::Syubo_Print) Run_Menu_Command(57);
      else Run_Dialog(int(row.action));
      break;
    case Menu_Action::Levelling:
    case Menu_Action::Level_Route:
      KeypadShown = 0;
      Ctl<QWidget>("GridKeyNum")->hide();
      Ctl<QWidget>("GridKeyStr")->hide();
      Unload_Satellite_Forms();
      Close_Link();
      if (row.action == Menu_Action::Level_Route) {
        // After the route dialog the mode is left at 0, as the route's own entry does.
        if (Services().Show_frmLevel() != 0) break;
        // WorkMode is assigned directly here, not through Enter_Work_Mode, so the dialog runs
        // under the row's number without any teardown, layout or question.
        WorkMode = row.command;
        Run_Dialog(int(Menu_Action::Levelling));
        WorkMode = 0;
      } else {
        // The mode is only lent to the dialog: it carries the row's command number while
        // Run_Dialog runs and gets its former value back afterwards, so the screen's own mode
        // never changes.
        const Integer kept = WorkMode;
        WorkMode = row.command;
        Run_Dialog(int(row.action));
        WorkMode = kept;
      }
      break;
    case Menu_Action::Colours:
      Run_Dialog(int(row.action));
      Layout_Mode_Screen(1);
      Plan_Draw(-1);
      break;
    default: Run_Dialog(int(row.action)); break;
  }
}

// Commands 1 to 12 are carried out here and return. Any other number is translated by
// Mode_Of_Command and enters that mode; when the translation gives 0 or less, nothing happens.
void frmMain::Run_Menu_Command(Integer command) {
  switch (command) {
    case 1: Save_Genba_Notify(0); return;
    case 2: Close_Observation_Screen(); return;
    case 3:
      if (!widget::Visible(pic_main_)) return;
      Record_View_Range();
      PlayBeep(15);
      widget::Set_Focus(pic_main_);
      return;
    case 4:
      RecordedViewOn = 0;
      PlayBeep(16);
      widget::Set_Focus(pic_main_);
      return;
    case 5: {
      ConditionsPage = 6;
      if (In(WorkMode,
             {ModeRadial, ModeStake, ModeResectionCircles, ModeResectionRadial, ModeFieldBook, ModeBatter}) &&
          Comm_Open()) {
        // The port is closed before the page opens, and InstrumentOnline is cleared with it so
        // that the flag does not claim a link that has gone.
        Close_Comm_Port();
        InstrumentOnline = 0;
      }
      // The model has to be copied before the page runs, because the page may change TsModel. The
      // test below looks at both values: a one-man model on either side renews the layout, while
      // two ordinary models leave it alone.
      const Byte kept_model = TsModel;
      Run_Conditions(6);
      // Changing to or from the one-man instrument changes the screen's layout.
      if ((Ts_Mode_Set_Of(kept_model).one_man || Ts_Mode_Set_Of(TsModel).one_man) &&
          In(WorkMode, {ModeRadial, ModeFieldBook})) {
        Layout_Mode_Screen(0);
        // Layout_Radial writes 0.000 into both height fields, so the kept instrument and target
        // heights go back in after the layout, not before it.
        widget::Set_Text(Ctl<QWidget>("txtIH"), Format_Decimals(KeptIH, 3));
        widget::Set_Text(Ctl<QWidget>("txtFH"), Format_Decimals(KeptFH, 3));
      }
      return;
    }
    case 6:
      if (WorkMode == ModeGpsMeasure) Reselect_Mode_Entry();
      ConditionsPage = 7;
      Run_Conditions(7);
      return;
    case 7:
      if (In(WorkMode, {ModeInverseRadial, ModeSuijyun, ModeJyudanLevel})) Reselect_Mode_Entry();
      ConditionsPage = 9;
      Run_Conditions(9);
      return;
    case 8:
      ConditionsPage = 8;
      Run_Conditions(8);
      widget::Set_Back_Color(pic_main_, PlanBackColor);
      resize_cmd();
      Plan_Redraw();
      return;
    case 9:
      ConditionsPage = 14;
      Run_Conditions(14);
      Plan_Draw(-1);
      return;
    case 10:
      ConditionsPage = 10;
      Run_Conditions(10);
      return;
    case 11:
      ConditionsPage = 12;
      Run_Conditions(12);
      Refresh_Observation_Options();
      return;
    case 12:
      ConditionsPage = 13;
      Run_Conditions(13);
      if (In(WorkMode, {ModeDistanceDirection, ModeStCalc})) Layout_Mode_Screen(1);
      return;
    default: break;
  }
  if (const Integer mode = Mode_Of_Command(command); mode > 0) Select_Mode_Entry(mode);
}

// Applies changed observation options to the mode on screen without entering it again, so the
// set-up and the link stay. Only the batter mode has its whole layout renewed.
void frmMain::Refresh_Observation_Options() {
  if (WorkMode == ModeBatter) Layout_Mode_Screen(1);
  if (WorkMode == ModeRadial) Set_Input_Labels();
  Ctl<QWidget>("LblXY")->setVisible(ShowCursorCoords != 0);
  QWidget* measure = Ctl<QWidget>("LSokutei");
  QWidget* reg = Ctl<QWidget>("LTouroku");
  QWidget* line = Ctl<QWidget>("LLine");
  measure->setVisible(BigButtons == 1 && In(WorkMode, {ModeRadial, ModeFieldBook}));
  reg->setVisible(BigButtons == 1 && In(WorkMode, {ModeRadial, ModeFieldBook}));
  widget::Set_Back_Color(measure, MeasureButtonColor);
  widget::Set_Back_Color(reg, RegisterButtonColor);
  line->setVisible(BigLineButton == 1 && WorkMode == ModeRadial);
  widget::Set_Back_Color(line, LineButtonColor);
  // This has to follow the general lines above: they hide the register and line buttons outside
  // the radial and field-book modes, and the GPS modes turn them on again here.
  if (In(WorkMode, {ModeGpsMeasure, ModeGpsReplay})) {
    if (BigButtons == 1) {
      reg->show();
      widget::Set_Back_Color(reg, RegisterButtonColor);
    }
    if (BigLineButton == 1) {
      line->show();
      widget::Set_Back_Color(line, LineButtonColor);
    }
  }
  if (In(WorkMode, {ModeRadial, ModeStake})) Show_Line_Button(2);
}

void frmMain::Quick_Sima_Save() {
  // The quick file lives in the settings folder, where the program may
  // write; its folder is made when it is missing, and success is reported
  // only when the file was written.
  if (Make_Quick_Sima_Folder() && Save_Quick_Sima(Quick_Sima_Path()))
    Show_Message(QStringLiteral("SIMAﾌｧｲﾙを保存しました。"));
  else
    Show_Message(QStringLiteral("SIMAﾌｧｲﾙを保存できませんでした。"));
}

// ---- Mode entry ----------------------------------------------------------------------

void frmMain::Select_Mode_Entry(Integer mode) {
  // Changing the list's selection raises Combo1_Click, which sets ModeClickRan. If the entry is
  // already selected, say mode 3 with index 2, no click comes and the flag stays 0, so the click
  // is run by hand. The flag is set even when the mode is merely queued, which prevents a second
  // request.
  ModeClickRan = 0;
  if (mode >= 1 && mode <= combo1_->count()) combo1_->setCurrentIndex(mode - 1);
  if (ModeClickRan == 0) Combo1_Click();
}

void frmMain::Reselect_Mode_Entry() {
  // The list raises its click only when the selection changes: the entry
  // of the current mode, selected again, enters nothing.
  if (WorkMode >= 1 && WorkMode <= combo1_->count() && combo1_->currentIndex() != WorkMode - 1)
    combo1_->setCurrentIndex(WorkMode - 1);
}

void frmMain::Combo1_Click() {
  if (in_click_) return;   // a reselection made by the entry itself
  ModeClickRan = 1;
  Run_Mode_Entries(Integer(combo1_->currentIndex() + 1), true);
}

// Enters a mode from code. With from_list false the TIN, the laser pointer and the window caption
// are left alone. If another entry is running the mode is queued instead, and is then entered as a
// choice from the list.
void frmMain::Combo_Set(Integer m) { Run_Mode_Entries(m, false); }

// An entry waits now and then (for the partner, for a question), and what
// comes meanwhile may choose another mode: the partner's mode message, a
// click on the list. That choice is entered once the running entry is done,
// never within it (the running entry would finish its own mode over it);
// of several the latest wins. Until then a display-only copy's partner's
// further messages wait too, as they do behind a mode the partner chose:
// they belong to the mode it chose. (A measuring copy receives no mode
// messages, and the acknowledgements its own entry waits for must not wait.)
void frmMain::Run_Mode_Entries(Integer mode, bool from_list) {
  if (entering_) {
    // The hold is taken once, however many modes are queued, and queue_holds_link_ remembers it so
    // that the end of this method releases exactly that hold.
    if (!queue_holds_link_ && winsock1_ && Is_Display_Only(winsock1_->Role())) {
      winsock1_->Hold_Dispatch(true);
      queue_holds_link_ = true;
    }
    // One slot, with 0 meaning empty. If 5 and then 7 arrive during an entry, 7 overwrites 5 and
    // only 7 is entered.
    queued_mode_ = mode;
    return;
  }
  entering_ = true;
  Enter_Mode(mode, from_list);
  while (queued_mode_ != 0) {
    // The slot is emptied before the entry starts, so a choice made during that entry is kept and
    // the loop runs once more for it.
    const Integer next = std::exchange(queued_mode_, 0);
    // The list shows the entry chosen meanwhile, without a click of its own.
    in_click_ = true;
    if (next >= 1 && next <= combo1_->count()) combo1_->setCurrentIndex(next - 1);
    in_click_ = false;
    Enter_Mode(next, true);
  }
  entering_ = false;
  // Released only after entering_ is false: a mode message let through now starts its own entry,
  // whereas before that it would land in the queue after the loop had finished.
  if (std::exchange(queue_holds_link_, false)) winsock1_->Hold_Dispatch(false);
}

void frmMain::Enter_Mode(Integer mode, bool from_list) {
  if (from_list) {
    Services().Hide_Tin();
    // This has to come before Enter_Work_Mode, which closes the link and overwrites WorkMode: the
    // test needs the old mode, and the command needs the open link.
    if (WorkMode == ModeStake && InstrumentOnline == 1 && Current_Ts_Motor() != Ts_Motor::None &&
        widget::Value(Ctl<QWidget>("CheckLP")) == 1)
      Laser_Pointer_Off();
  }
  Enter_Work_Mode(mode);
  // Set last because the caption shows the list's current text, and the entry may have moved the
  // selection back, as the view-range entries do.
  if (from_list) Set_Mode_Caption();
}

void frmMain::Set_Mode_Caption() {
  if (GenbaName.trimmed().isEmpty()) {
    setWindowTitle(Site_Or_Version_Caption());
  } else {
    setWindowTitle(QStringLiteral("BrolvexPC  [") + GenbaName + QStringLiteral("]     【　") +
                   combo1_->currentText() + QStringLiteral("　】"));
  }
}

// Puts the list back on the current mode, mode 1 being index 0. Without in_click_ the change would
// reach Run_Mode_Entries and, during an entry, queue the current mode to be entered again.
void frmMain::Reselect_Current_Entry() {
  in_click_ = true;
  combo1_->setCurrentIndex(WorkMode - 1);
  in_click_ = false;
}

// Changes the work mode in a fixed order. Everything that ends the old mode runs while WorkMode
// still names it; then come the new number, the cleared state, the layout, the offer to continue,
// the follow-up and focus, and last the messages to the partner.
void frmMain::Enter_Work_Mode(Integer m) {
  // A separator, the two view-range entries and a number outside the list
  // change nothing but the list's selection: the test comes before the old
  // mode is torn down.
  const Work_Mode_Row* row = Find_Work_Mode(m);
  if (!row || row->separator) {
    Reselect_Current_Entry();
    return;
  }
  if (m == ModeViewRangeSave || m == ModeViewRangeClear) {
    if (m == ModeViewRangeSave) {
      Record_View_Range();
      PlayBeep(15);
    } else {
      RecordedViewOn = 0;
      PlayBeep(16);
    }
    Reselect_Current_Entry();
    widget::Set_Focus(pic_main_);
    return;
  }

  // 1. Plan tool off.
  LineStartPoint = 0;
  PlanTool = ToolNone;
  Plan_Tool_Off();
  // A request under way ends here, on purpose: the waits of the change
  // must not let its time-out be told, nor its reply act in the new mode.
  End_Ts_Request_On_Purpose(*this);
  // 2. A display-only device reopens its link to the measuring one.
  if (LanEnabled == 1 && LanMeasureSide == 0) {
    Wait_Ms(100);
    Peer_Open_Link();
  }
  // 3.
  if (GpsReplayRunning == 1) GpsReplayRunning = 0;
  Close_Link();
  // 4.
  Unload_Satellites();
  if (QWidget* list1 = Ctl<QWidget>("List1"); widget::Visible(list1)) {
    list1->hide();
    PickListTarget = 0;
  }
  // 5.
  Ask_Save_Field_Book();
  KirokuboCallCount = 0;

  // 8. Enter mode m.
  if (KeypadShown > 0) {
    Ctl<QWidget>("GridKeyNum")->hide();
    Ctl<QWidget>("GridKeyStr")->hide();
    KeypadShown = 0;
  }
  // The old mode is needed long after WorkMode is overwritten: for clearing the grid, for the
  // layout and for deciding whether the last observation may be continued.
  const Integer old = WorkMode;
  if (const Work_Mode_Row* old_row = Find_Work_Mode(old); old_row && old_row->clears_grid_on_leave) {
    grid1_->Clear();
    grid1_->Set_Rows(1);
  }
  if (old == ModeSyuboPrint) KvtFilePath.clear();
  WorkMode = m;
  // Together with the -1 set further down, this remembers whether the boundary mode was reached
  // from measuring. Radial to boundary and back to radial can then still offer to continue, while
  // a boundary mode reached from elsewhere cannot.
  if (m == ModeBoundary && !In(old, {ModeRadial, ModeStake})) BoundaryFromMeasuring = 0;

  // Zero means no point chosen. The reset has to precede the layout, because layouts such as
  // Layout_Radial fill StationIndex and BacksightIndex again from the kept set-up.
  StationIndex = BacksightIndex = TargetIndex = 0;
  PickedPointIndex = 0;
  TsMeasurePhase = 0;
  StakeActive = 0;
  BacksightDone = 0;
  SelectedCount = 0;
  GpsTargetSet = 0;
  PickTargetField = 0;
  CurrentPointIndex = 0;
  GpsRegisterRequest = 0;
  ObsValueSource = 0;
  timer1_->stop();
  RawLogOpen = 0;

  Layout_Mode_Screen(old);
  if (MainFormBusy != 1) resize_cmd();
  PlayBeep(3);

  bool resumed = false;
  if (In(old, {ModeGpsMeasure, ModeGpsReplay, ModeFieldBook, ModeSyuboPrint})) {
    BacksightReading = 0;
    WorkFilePath.clear();
  }
  bool accepted = false;
  if (ConditionsPage == 0) accepted = Offer_Continue(old, m, resumed);
  if (In(old, {ModeStake, ModeBatter, ModeLineEdit}) || In(m, {ModeStake, ModeBatter, ModeLineEdit}))
    Plan_Refresh_View();
  if (In(old, {ModeRadial, ModeStake}) && m == ModeBoundary && !WorkFilePath.isEmpty())
    BoundaryFromMeasuring = -1;

  Run_Follow_Up(*row, resumed);
  if (row->focus != Mode_Focus::Skip) Give_Entry_Focus(*row, resumed);

  if (m == ModeGpsReplay) {
    QString file;
    if (Show_File_Dialog(1, QStringLiteral("*.nme|*.NME"), file, QString())) WorkFilePath = file;
    GpsReplayRunning = 0;
  }
  // After an accepted offer the partner already has message 13 and the work file's path from
  // Offer_Continue, so nothing is sent again.
  if (LanEnabled == 1 && !accepted) {
    Wait_Ms(100);
    Peer_Send(13, QString());
    Wait_Ms(100);
    if (In(m, {ModeRadial, ModeStake, ModeBatter})) {
      Wait_Ms(200);
      Peer_Send_Setup();
    }
  }
}

// Returns true only when the user agrees to continue; resumed is left to Measure_Keizoku. A
// BacksightReading of -1 marks that there is nothing to continue, and is also stored when the work
// file is missing.
bool frmMain::Offer_Continue(Integer old, Integer m, bool& resumed) {
  if (!In(m, {ModeRadial, ModeStake, ModeBatter})) return false;
  if (In(old, {ModeGpsMeasure, ModeGpsReplay, ModeFieldBook, ModeSyuboPrint}) ||
      (old == ModeBoundary && BoundaryFromMeasuring == 0))
    return false;
  if (m == ModeBatter && BatterUseRtk == 1) return false;
  BoundaryFromMeasuring = 0;
  if (m == ModeRadial) {
    if (BacksightReading < 0) return false;
    if (!File_Exists(WorkFilePath)) {
      BacksightReading = -1;
      return false;
    }
  } else {
    // Staking and batter boards continue only from a backsight reading within about six seconds of
    // zero, in degrees with minutes and seconds as decimals: 0.0004 and 359.5956 pass, 359.5950
    // does not. A value below zero passes too, hence the separate test for -1.
    const Double dms = Convert_To_Dms(1, BacksightReading);
    if (!(dms >= 359.5954 || dms <= 0.0006)) return false;
    if (BacksightReading == -1 || !File_Exists(WorkFilePath)) {
      BacksightReading = -1;
      return false;
    }
  }
  Wait_Ms(100);
  Peer_Send(13, QString());
  Wait_Ms(100);
  // The side that does not measure is never asked. It only marks the instrument as online, and the
  // false result lets the caller send its usual messages.
  if (LanEnabled == 1 && LanMeasureSide == 0) {
    InstrumentOnline = 1;
    return false;
  }
  if (LanEnabled == 1 && LanMeasureSide == 1 && LanMirrorSide == 1) InstrumentOnline = 1;
  bool accepted = false;
  if (Ask_Message(QStringLiteral("前回の観測を継続しますか。"), MsgYesNo) == AnsYes) {
    KeptTsSetIndex = 0;
    Measure_Keizoku(m == ModeRadial ? 1 : 2, 1, resumed);
    Peer_Send(24, WorkFilePath);
    accepted = true;
    Show_Line_Button(1);
  } else {
    // The refusal is recorded as -1, the value the tests above look for, and the station set-up
    // alone is restored.
    BacksightReading = -1;
    Measure_Restore_Station_Setup();
    Show_Line_Button(0);
  }
  if (m == ModeBatter) StakeActive = 0;
  return accepted;
}

void frmMain::Run_Follow_Up(const Work_Mode_Row& row, bool resumed) {
  switch (row.follow_up) {
    case Mode_Follow_Up::Nothing: return;
    case Mode_Follow_Up::Gps_Name:
      Gps_Name_Focus();
      Plan_Refresh_View();
      return;
    case Mode_Follow_Up::Refresh_View: Plan_Refresh_View(); return;
    case Mode_Follow_Up::No_Redraw: return;
    case Mode_Follow_Up::Overlay_Redraw: Plan_Draw(-1); return;
    case Mode_Follow_Up::Redraw: Plan_Draw(0); return;
    case Mode_Follow_Up::Station_Setup:
      // A fresh set-up is processed as if Enter had been pressed in the station field. A resumed
      // one must not take that path: in the radial mode, New_Radial_Setup closes the link and
      // clears BacksightDone.
      if (StationIndex > 0 && BacksightIndex > 0) {
        if (resumed && WorkMode == ModeRadial) {
          Plan_Draw(0);
          Measure_Calc_Radial_Point(0);
          if (RadialDisplay == 0) widget::Set_Focus(Ctl<QWidget>("txtSuihei"));
        } else if (resumed && WorkMode == ModeStake) {
          Measure_Set_Stake_Target(1);
          widget::Set_Focus(Ctl<QWidget>("txtSuihei"));
        } else if (WorkMode != ModeBatter) {
          Process_Field_Enter(1);
        }
      } else {
        Plan_Draw(0);
      }
      return;
  }
}

void frmMain::Give_Entry_Focus(const Work_Mode_Row& row, bool resumed) {
  // Run_Follow_Up has already dealt with the focus of a resumed observation, so the row's focus
  // rule applies to fresh entries only.
  if (resumed) return;
  QWidget* kikai = Ctl<QWidget>("txtKikai");
  auto focus_kikai = [&] {
    widget::Set_Focus(kikai);
    Field_Got_Focus(1);
  };
  switch (row.focus) {
    case Mode_Focus::Skip:
    case Mode_Focus::None: return;
    case Mode_Focus::Ten: widget::Set_Focus(Ctl<QWidget>("txtTen")); return;
    case Mode_Focus::Bl1: widget::Set_Focus(Ctl<QWidget>("TextBL1")); return;
    case Mode_Focus::Kakuti: widget::Set_Focus(Ctl<QWidget>("txtBKakuti")); return;
    case Mode_Focus::Kikai_If_Empty:
      if (widget::Text(kikai).trimmed().isEmpty()) focus_kikai();
      return;
    case Mode_Focus::Kikai_Unless_Rtk:
      if (BatterUseRtk != 1) focus_kikai();
      return;
    case Mode_Focus::Kikai: focus_kikai(); return;
  }
}

void frmMain::Ask_Save_Field_Book() {
  // Relies on being called before WorkMode changes and before the grid is cleared; later the mode
  // test would fail and the rows would be gone. The partner gets message 30 only after a save.
  if (GridDataChanged != 1 || WorkMode != ModeFieldBook) return;
  if (Ask_Message(QStringLiteral("野帳データを保存しますか。"), MsgYesNo) != AnsYes) return;
  Save_Field_Book_Grid();
  Peer_Send(30, QString());
}

}  // namespace brolvex
