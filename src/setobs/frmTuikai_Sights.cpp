// The sights of the set-observation dialog: its own port, the measurement
// requests with their reply and time-out, the circle presets, the measure
// and register commands with the set and half-set progress, and the
// judgement of the station.

#include "setobs/frmTuikai.h"

#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>

#include "core/Genba.h"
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
#include "platform/FileSave.h"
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
namespace {

const QString CrLf = QStringLiteral("\r\n");

// Enable_Measure_Buttons switches these five together. Timer1_Timer and cmdKanTouroku_Click switch
// them by name in two groups, so a button added here needs a look there too.
const char* const MeasureButtons[] = {"cmdKansokuTS", "LSokutei", "CmdTourokuTs", "cmdKanTouroku", "LTouroku"};

QString Time_Text() { return Clock().Now().toString(QStringLiteral("hh:mm")); }

}  // namespace

// ---- The link.

bool frmTuikai::Open_Tuikai_Port() {
  // Open_Ts_Link answers 0 on failure. The message is shown here, so a caller that adds its own
  // shows two.
  if (Open_Ts_Link(*this, comm_, 0) != 0) return true;
  Show_Message(QStringLiteral("ポートOpen 失敗。"));
  return false;
}

// Answers from the station's flag and clears it when the port is gone, but opens nothing. The
// measuring commands take false as the sign to open the port and then set st.CommOpen themselves.
bool frmTuikai::Station_Link_Open() {
  // A device gone since the station's link was opened leaves no link to
  // measure on, whether an event has told it yet or not.
  if (st.CommOpen && Ts_Port_Lost(comm_)) st.CommOpen = false;
  return st.CommOpen;
}

// Called when a station is finished or its first set is rejected. With the flag down, the next
// measuring command has to open the link again.
void frmTuikai::Close_Station_Link() {
  Close_Instrument_Link(*this);
  if (comm_.PortOpen()) comm_.Set_PortOpen(false);
  st.CommOpen = false;
}

void frmTuikai::Enable_Measure_Buttons(bool on) {
  for (const char* b : MeasureButtons) W(b)->setEnabled(on);
}

// Goes through the refusals first (no link, no request for the model, no port), then presets the
// circle if this is the station's first sight, and last sends the request and starts the reply
// timer. The early returns leave before that timer is started.
void frmTuikai::Request_Tuikai_Measurement() {
  if (!st.CommOpen) {
    Show_Message(QStringLiteral("SVH_out Ts_Online=False。"));
    return;
  }
  // A model the dialog has no request for is refused: the buttons stay on.
  const Ts_Model_Row& model = Current_Ts_Model();
  if (model.set_request().empty()) {
    PlayBeep_Note(2, 0);
    Show_Message(QStringLiteral("現在のＴＳでは使用できません。"));
    return;
  }
  // The P-in dial-up link has lost its carrier.
  if (CommLinkKind == 1 && PinEnabled == 1 && PinCarrierLost == 1) {
    if (Ask_Message(QStringLiteral("P-in システムが切断しています。") + CrLf + QStringLiteral("再接続しますか。"),
                    MsgYesNo) != AnsYes)
      return;
    if (Open_Ts_Link(*this, comm_, 0) == 0) {
      InstrumentOnline = 0;
      return;
    }
  }
  if (!Ts_Port_Live(comm_) && InstrumentOnline == 0) {
    if (!Open_Tuikai_Port()) {
      Show_Message(QStringLiteral("ポート　NotOpen_SVH。"));
      return;
    }
  }
  InstrumentOnline = 1;
  // What is left from an earlier exchange is dropped in the port and in CommRxBuffer, or it would
  // be read as the start of this reply.
  Flush_Ts_Input(comm_);
  comm_.Set_RThreshold(1);
  CommRxBuffer.clear();
  // The circle of a station's first sight; a half set has none to set
  // unless it is observed 正反反正.
  if (st.DirectionCount == 0 && st.SetNo == 1 && st.FaceNo == 0 && st.SetCircle == -1 && st.SetPhase == 0 &&
      (st.SeihanMode != 0 || st.SetProgram != HalfSetProgram)) {
    // SetCircle -1 means the circle is still to be set. Set_Circle_Preset overwrites it before it
    // knows the outcome, which is why a failure has to put the -1 back.
    PlayBeep_Note(51, 1);
    if (!Set_Circle_Preset(0, 0)) {
      // Not measured on an unset circle: the next key presets it again.
      st.SetCircle = -1;
      Enable_Measure_Buttons(true);
      comm_.Set_RThreshold(1);
      return;
    }
    // Phase 1 ends the presetting for this sight and makes Touroku_Kansoku check the horizontal
    // reading against the circle. Registering puts it back to 0.
    st.SetPhase = 1;
    // The preset reads its answer with receive events off: on again for the
    // measurement's reply.
    comm_.Set_RThreshold(1);
  }
  if (TsReplyCount == 0) PlayBeep_Note(19, 0);
  // Off before anything waits, so no second request starts meanwhile.
  Enable_Measure_Buttons(false);
  Wait_Ms(TsWaitMs);
  st.NoDistanceThisSight = Checked("Check1") ? 1 : 0;
  // 1 when a distance is expected. With Check1 ticked NoDistanceThisSight is 1, so this becomes 0
  // and the angles-only request is sent.
  st.ReplyWaiting = st.NoDistanceThisSight == 1 || st.NoDistanceFromNow == 1 ? 0 : 1;
  if (st.ReplyWaiting == 0) {
    Request_Tuikai_Angles();
  } else {
    TsSendTime = Tick_Ms();
    if (!Run_Ts_Steps(*this, model.set_request())) {
      // The instrument refused the distance mode: nothing is pending.
      st.ReplyWaiting = 0;
      Enable_Measure_Buttons(true);
      return;
    }
    // A model with a hand-shake names its wait state here. Timer1_Timer then counts ticks for
    // states 1 to 3 instead of measuring the elapsed time, so the timer interval decides how long
    // the request may take.
    if (model.request_state.changes) {
      TsWaitState = model.request_state.wait_state;
      timer_facet_.Set_Interval(model.request_state.topcon_interval ? TopconTimerInterval : 1000);
      if (model.request_state.sets_measure_requested) TsMeasureRequested = 1;
    }
  }
  // Every request is timed: the reply timer ends a request nothing answers.
  TsWaitRetries = 0;
  // Taken again after the request steps, so the time they needed does not count against the reply.
  TsSendTime = Tick_Ms();
  timer_facet_.Set_Enabled(true);
}

void frmTuikai::Request_Tuikai_Angles() {
  // Angles only: the model's first request, which times itself.
  st.ReplyWaiting = 0;
  comm_.Set_RThreshold(0);
  Send_Ts_Initial_Request(*this);
}

void frmTuikai::Stop_Tuikai_Measurement() { Run_Ts_Steps(*this, Current_Ts_Model().set_stop()); }

// Clears the reading boxes and makes sure of the link, but starts a measurement only in automatic
// mode with a record at hand. Mode 1 registers the sight, 2 just measures it, as in the two other
// commands.
void frmTuikai::Start_Sokutei(Byte mode) {
  if (!W("Frame1")->isVisible()) return;
  if (T("txtTen").isEmpty()) {
    PlayBeep_Note(2, 0);
    Show_Message(QStringLiteral("視準点名を入力してください。"));
    return;
  }
  if (!Station_Link_Open()) {
    if (!Open_Tuikai_Port()) return;
    st.CommOpen = true;
  }
  st.TsRegisterMode = mode;
  TsReplyCount = 0;
  st.SecondDistanceAsked = 0;
  for (const char* b : {"txtSuihei", "txtVerti", "txtKyori1", "txtKyori2"}) Set_T(b, QString());
  if (const Tuikai_Auto_Record* f = Current_Auto_Record(); f && Is_Automatic_Mode()) Start_Auto_Sets(*this, *f);
}

void frmTuikai::cmdBS_Click() { Start_Sokutei(2); }

void frmTuikai::Comm_OnComm() {
  // The automatic sets read the port themselves.
  if (!comm_.PortOpen() || Is_Automatic_Mode()) return;
  // The input is taken out of the port in one read and handed on as it came. A reply may arrive in
  // several pieces, so one call need not hold a complete one.
  const QByteArray received = comm_.Input();
  if (!received.isEmpty()) Get_Rs232c_Tuikai(*this, received);
}

// Works as a one-shot: the timer is stopped on entry and started again at the end only while there
// is no reason to give up. Reasons 1 to 3 are the hand-shake state that ran out, 4 is the plain
// time-out.
void frmTuikai::Timer1_Timer() {
  timer_facet_.Set_Enabled(false);
  st.ReplyWaiting = 0;
  // The setting is an index, not seconds: index 0 waits 4 seconds, index 6 waits 10.
  TsTimeoutSeconds = TsTimeoutIndex + 4;
  int reason = 0;
  // A Topcon hand-shake step: a tick counted, the send time taken afresh
  // after the first few, given up above TsMaxRetries.
  auto topcon_tick = [&](int why, int refresh_above) {
    // With a refresh limit of 2, ticks 1 and 2 leave the send time alone and later ticks renew it,
    // until the tick after TsMaxRetries gives up. The retry limit is tested first, so the last
    // tick sets the reason and does not renew.
    ++TsWaitRetries;
    if (TsWaitRetries > TsMaxRetries) reason = why;
    else if (TsWaitRetries > refresh_above) TsSendTime = Tick_Ms();
  };
  switch (TsWaitState) {
    case 1: topcon_tick(1, 2); break;
    case 2: topcon_tick(2, 2); break;
    case 3: topcon_tick(3, 3); break;
    case 0:
      if (Tick_Ms() - TsSendTime >= TsTimeoutSeconds * 1000LL) {
        Stop_Ts_Measurement(*this);
        reason = 4;
      }
      break;
    default: break;
  }
  if (reason == 0) {
    timer_facet_.Set_Enabled(true);
    return;
  }
  // Back to the plain wait state with no ticks counted, or the next request would inherit the
  // hand-shake that has just failed.
  TsWaitRetries = 0;
  TsWaitState = 0;
  TsRequestState = 0;
  // What the instrument answers from now on is late: the next request reads its own.
  TsReplyLate = 1;
  PlayBeep_Note(25, 0);
  Show_Message(QStringLiteral("タイムアウトエラーです。 ") + QString::number(reason));
  // There is no reading to register after a time-out, so the measuring buttons come back for
  // another try and the two registering ones stay off.
  for (const char* b : {"cmdKansokuTS", "LSokutei", "CmdTourokuTs"}) W(b)->setEnabled(true);
  for (const char* b : {"cmdKanTouroku", "LTouroku"}) W(b)->setEnabled(false);
  if (comm_.PortOpen()) Flush_Ts_Input(comm_);
}

// Returns true when the circle may be taken as set, which for a hand-set instrument means no more
// than that the message was shown. With TuikaiAutoCircle at 1, a wrong circle can still be caught
// when the sight is registered. A quiet value other than 0 skips the prompt to sight the target
// first.
bool frmTuikai::Set_Circle_Preset(Integer circle, Byte quiet) {
  st.SetCircle = circle;
  const Circle_Texts t = Circle_Preset_Texts(circle);
  // Instruments whose circle the dialog cannot set are set by hand.
  if (Is_Ts_Group(Ts_Model_Code(), Group_Hand_Set_Circle) || TuikaiAutoCircle == 0) {
    Show_Message(QStringLiteral("水平角を　") + t.dashed + QStringLiteral("　に設定してください。") + CrLf);
    return true;
  }
  if (quiet == 0) {
    PlayBeep_Note(55, 1);
    PlayBeep_Note(68, 0);
    Show_Message(QStringLiteral("水平角を設定します。") + CrLf + QStringLiteral("視準が確定後、OKボタンを") + CrLf +
                 QStringLiteral("押してください。"));
  }
  Pump_Events();
  comm_.Set_RThreshold(0);
  // The instrument's answer is waited for and judged as at the observation
  // screen's zero set: a preset it did not take is told, not assumed.
  const Ts_Circle_Set set = Set_Ts_Suihei(*this, t.signed_text, t.dotted, t.digits);
  // The preset's answer must not stay in the buffers, where the measurement that follows would
  // read it as its own reply.
  CommRxBuffer.clear();
  if (comm_.PortOpen()) {
    comm_.Set_InBufferCount(0);
    comm_.Set_OutBufferCount(0);
  }
  if (set.failed) {
    PlayBeep_Note(25, 0);
    if (!set.to_tell.isEmpty()) Show_Message(set.to_tell);
    return false;
  }
  // Gives late bytes of the preset time to arrive, then reads and discards them.
  Wait_Ms(TsWaitMs);
  if (comm_.PortOpen()) comm_.Input();
  return true;
}

// ---- Measuring and registering.

void frmTuikai::cmdKansokuTS_Click() {
  if (!W("Frame1")->isVisible()) {
    Show_Message(QStringLiteral("Frame1が未表示。"));
    return;
  }
  if (T("txtTen").isEmpty()) {
    PlayBeep_Note(2, 0);
    Show_Message(QStringLiteral("視準点名を入力してください。"));
    return;
  }
  if (!Station_Link_Open() && !Open_Tuikai_Port()) {
    Show_Message(QStringLiteral("ポート　NotOpen。"));
    return;
  }
  st.CommOpen = true;
  st.TsRegisterMode = 2;
  TsReplyCount = 0;
  st.SecondDistanceAsked = 0;
  for (const char* b : {"txtSuihei", "txtVerti", "txtKyori1", "txtKyori2"}) Set_T(b, QString());
  // The automatic sets run from here and read the port themselves, so the request below is not
  // sent. The abort flag is cleared before the run starts.
  if (const Tuikai_Auto_Record* f = Current_Auto_Record(); f && Is_Automatic_Mode()) {
    st.AbortRequested = false;
    Measure_First_Half(*this, *f);
    return;
  }
  if (Current_Ts_Motor() == Ts_Motor::Tps1100) {
    // These commands go out before the measurement request, with a wait after the first two so
    // that they do not follow each other at once.
    Send_Leica_Gsi_Command(*this, 10, QString());
    Wait_Ms(TsWaitMs);
    Send_Leica_Gsi_Command(*this, 15, QString());
    Wait_Ms(TsWaitMs);
    Send_Leica_Gsi_Command(*this, 13, QString());
  }
  Request_Tuikai_Measurement();
}

void frmTuikai::CmdTourokuTs_Click() {
  if (!W("Frame1")->isVisible()) return;
  if (T("txtTen").isEmpty()) {
    PlayBeep_Note(2, 0);
    Show_Message(QStringLiteral("視準点名を入力してください。"));
    return;
  }
  if (!Station_Link_Open() && Open_Ts_Link(*this, comm_, 0) == 0) return;
  st.CommOpen = true;
  st.TsRegisterMode = 1;
  TsReplyCount = 0;
  st.SecondDistanceAsked = 0;
  // In automatic mode a station without directions starts its sets through Start_Sokutei. Once
  // directions are registered, the measuring command takes over with the half set.
  if (!Is_Automatic_Mode()) Request_Tuikai_Measurement();
  else if (st.DirectionCount != 0) cmdKansokuTS_Click();
  else Start_Sokutei(1);
  // A reply that completes the sight registers it on arrival.
}

// Registers the reading already in the boxes and sends nothing to the instrument. The register
// mode is 1 only while Touroku_Kansoku runs.
void frmTuikai::cmdKanTouroku_Click() {
  if (!W("Frame1")->isVisible()) return;
  if (T("txtTen").isEmpty()) {
    PlayBeep_Note(2, 0);
    Show_Message(QStringLiteral("視準点名を入力してください。"));
    return;
  }
  st.TsRegisterMode = 1;
  Touroku_Kansoku();
  W("cmdKanTouroku")->setEnabled(false), W("LTouroku")->setEnabled(false);
  // Touroku_Kansoku switches the five buttons off once it accepts a reading, so the two for
  // measuring are switched on again here.
  W("cmdKansokuTS")->setEnabled(true), W("LSokutei")->setEnabled(true);
  st.TsRegisterMode = 0;
  if (Is_Automatic_Mode()) W("cmdKansokuTS")->setVisible(true), W("cmdBS")->setVisible(false);
}

void frmTuikai::Update_Set_Items(Byte new_set) {
  // The qualified name is needed: without it the lookup stops at this member and does not find the
  // function that works on st.
  brolvex::Update_Set_Items(st, new_set);
  if (st.NoDistanceFromNow == 1) {
    for (const char* w : {"Label20_0", "txtKyori1", "Label20_1", "txtKyori2", "Check1"}) W(w)->setVisible(false);
    // Ticking the hidden box keeps later sights without distances, because the request and the
    // record both look at Check1.
    widget::Set_Value(W("Check1"), 1);
  }
  if (st.NoVerticalFromNow == 1) W("Label19")->setVisible(false), W("txtVerti")->setVisible(false);
}

// Moves the progress on by a half set and returns true when the station has no more to observe.
// The lambda lets the progress code ask for a circle without knowing the dialog; the outcome of
// the preset is not passed back.
bool frmTuikai::Next_Half_Set(int flag) {
  Set_T("txtSuihei", QString());
  return brolvex::Next_Half_Set(st, flag, [this](Integer circle) { Set_Circle_Preset(circle, 0); });
}

// Checks the reading, writes it, then moves to the next sight. The first half set collects the
// directions; later half sets walk them back and forth with DirectionNo. With 3 directions, set 1
// on face 1 runs 3, 2, 1, set 2 on face 1 runs 1, 2, 3, and set 2 on face 0 runs 3, 2, 1 again.
// Reaching 0 or n + 1 ends a half set.
void frmTuikai::Touroku_Kansoku() {
  const QString station = T("txtKikai");
  const QString target = T("txtTen");
  if (station.isEmpty() || target.isEmpty()) {
    PlayBeep_Note(2, 0);
    return;
  }
  // Names go into comma records: a comma or control character is refused.
  if (!Check_Record_Text(station) || !Check_Record_Text(target)) return;
  if (st.SetNo == 1 && st.FaceNo == 0) CurPointName = target;
  if (T("txtSuihei").isEmpty()) {
    PlayBeep_Note(2, 0);
    return;
  }
  // Checked only while a preset is pending. A refused reading returns before SetPhase is cleared,
  // so the next try is checked again.
  if (TuikaiAutoCircle == 1 && st.SetPhase > 0 && !Is_Circle_Reading_Ok(st, Parse_Double(T("txtSuihei")))) {
    PlayBeep_Note(13, 0);
    Show_Message(QStringLiteral("水平角が不正です。"));
    return;
  }
  st.SetPhase = 0;
  Enable_Measure_Buttons(false);
  st.EndTime = Time_Text();
  const int n = st.DirectionCount;
  bool done = false;
  if (st.SetNo == 1 && st.FaceNo == 0 && W("cmdTuikai")->isVisible() &&
      Is_Face_Turned(st, Parse_Double(T("txtVerti")))) {
    // The vertical angle shows that the telescope was turned, so this reading opens the second
    // half set without a key press. It belongs to the last direction, whose name, height and
    // distance tick replace what is in the boxes.
    st.DirectionNo = Byte(n);
    st.FaceNo = 1;
    W("cmdTuikai")->setVisible(false);
    Update_Set_Items(0);
    Set_T("txtTen", st.DirTargetName[n]);
    Set_T("txtFH", Format_Decimals(st.DirTargetHeight[n], 3));
    widget::Set_Value(W("Check1"), st.DirNoDistance[n]);
    CurPointName = T("txtTen");
    st.SetCircle = Is_Two_Set_Program(st.SetProgram) ? 90 : 60;
  }
  if (st.SetNo == 1 && st.FaceNo == 0) {
    st.Add_Direction(T("txtTen"), Single(Parse_Double(T("txtFH"))), Checked("Check1") ? 1 : 0);
    if (st.DirectionCount == 1) {
      st.StartTime = st.EndTime;
      // The station's file is opened with its first direction and has to exist before
      // Write_Kansoku adds the line.
      New_File_Open(st);
      st.SetCircle = 0;
      widget::Set_Value(W("Check1"), 0);
    }
    st.LastVerticalSei = Convert_Dms_To_Rad(Parse_Double(T("txtVerti")));
    Write_Kansoku();
    // Turning needs at least two directions and more than a half set: with HSetCount 0.5 the
    // button stays hidden, and with it the automatic turn above.
    if (st.DirectionCount == 2 && st.HSetCount > 0.5) W("cmdTuikai")->setVisible(true);
  } else if (st.SetNo == 1 && st.FaceNo == 1) {
    Write_Kansoku();
    if (--st.DirectionNo == 0) {
      // With more than one set, the first is judged before the second begins. On a no,
      // Check_First_Set has already closed the link and left the step, so nothing more may be done
      // here.
      if (st.HSetCount > 1 && !Check_First_Set()) return;
      done = Next_Half_Set(1);
      Update_Set_Items(1);
      st.DirectionNo = 1;
    }
  } else if ((st.SetNo == 2 && st.FaceNo == 1) || (st.SetNo == 3 && st.FaceNo == 0)) {
    Write_Kansoku();
    if (++st.DirectionNo == n + 1) {
      done = Next_Half_Set(1);
      Update_Set_Items(0);
      st.DirectionNo = Byte(n);
    }
  } else if (st.SetNo == 2 && st.FaceNo == 0) {
    Write_Kansoku();
    if (--st.DirectionNo == 0) {
      done = Next_Half_Set(1);
      Update_Set_Items(1);
      st.DirectionNo = 1;
    }
  } else if (st.SetNo == 3 && st.FaceNo == 1) {
    Write_Kansoku();
    if (--st.DirectionNo == 0) done = Next_Half_Set(1);
  }
  if (done) {
    Finish_Station();
  } else {
    // Saved after DirectionNo, SetNo and FaceNo have moved on, so the saved state points at the
    // sight to come and not at the one just written.
    Save_Now_Kansoku(st, T("txtKikai"), W("cmdTuikai")->isVisible());
    Next_Target();
    PlayBeep_Note(1, 0);
  }
  Set_T("txtSuihei", QString());
}

void frmTuikai::Finish_Station() {
  PlayBeep_Note(67, 1);
  Show_Message(QStringLiteral("対回観測が終了しました。"));
  Show_Station_Result();
}

void frmTuikai::Show_Station_Result() {
  Go(Tuikai_Step::Sets_Done);
  QString station = T("txtKikai"), source = Dummy_Path(st), target;
  // Make_DummyFile fills target with the path it wrote. That path becomes the station's
  // observation file and is the one judged below.
  Make_DummyFile(st, station, Parse_Double(T("txtIH")), source, target, QStringLiteral(".kvt"));
  st.ObsFilePath = target;
  Set_T("CmdEnd3", QStringLiteral("破　棄"));
  W("CmdRouroku")->setVisible(true);
  Pump_Events();
  Seido_kakunin(st.ObsFilePath);
  Set_T("Label27", QStringLiteral("器械点　： ") + T("txtKikai"));
  Close_Station_Link();
}

// Judges the first set from a temporary file and asks whether to go on. If the calculation fails,
// the two texts stay empty, but the question is still asked after the error message.
bool frmTuikai::Check_First_Set() {
  PlayBeep_Note(81, 1);
  QString station = T("txtKikai"), source = Dummy_Path(st), target;
  Make_DummyFile(st, station, Parse_Double(T("txtIH")), source, target, QStringLiteral(".qvn"));
  QString koudo, dist;
  Seido_kakunin2(koudo, dist, target);
  // The file served the judgement alone and is removed before the question, so it goes whatever
  // the answer is.
  Tell_If_Refused(Site_Remove(GenbaFolder, target));
  const int answer = Ask_Message(QStringLiteral("高度定数差：") + koudo + CrLf + dist + CrLf + CrLf +
                                     QStringLiteral("継続しますか。"),
                                 MsgYesNo);
  if (answer == AnsYes) return true;
  Go(Tuikai_Step::Back_To_Instrument);
  Close_Station_Link();
  Init_Instrument_Frame();
  return false;
}

void frmTuikai::Next_Target() {
  for (const char* b : {"txtSuihei", "txtVerti", "txtKyori1", "txtKyori2"}) Set_T(b, QString());
  if (st.SetProgram == HalfSetProgram || (st.SetNo == 1 && st.FaceNo == 0)) {
    if (st.SeihanMode == 1) {
      // In this mode a target is sighted twice in a row. After 1 or 3 directions the name stays
      // for the second sight, after 2 or 4 the next name is proposed. The second sight of the
      // first target takes over its distance tick.
      widget::Set_Value(W("Check1"), st.DirectionCount == 1 ? st.DirNoDistance[1] : 0);
      if (st.DirectionCount % 2 == 1) return widget::Set_Focus(W("txtTen"));
    }
    QString next = Get_Next_Point_Name(T("txtTen"));
    // A station cannot sight itself, so its own name is passed over once.
    if (next == T("txtKikai")) next = Get_Next_Point_Name(next);
    Set_T("txtTen", next);
  } else if (st.DirectionNo >= 1 && st.DirectionNo < st.DirTargetName.size()) {
    // Later half sets repeat the recorded directions, numbered from 1. An index outside the list
    // leaves the boxes as they are.
    Set_T("txtTen", st.DirTargetName[st.DirectionNo]);
    Set_T("txtFH", Format_Decimals(st.DirTargetHeight[st.DirectionNo], 3));
    widget::Set_Value(W("Check1"), st.DirNoDistance[st.DirectionNo]);
  }
  widget::Set_Focus(W("txtTen"));
}

void frmTuikai::Memo_In_Note() {
  CurrentMemo.clear();
  if (TuikaiMemoInput == 1) Services().Show_frmMemo2();
  // A memo goes into a comma record.
  if (!Is_Record_Text_Safe(CurrentMemo)) {
    // A memo that cannot be recorded is told and dropped; the sight itself is still written.
    Check_Record_Text(CurrentMemo);
    CurrentMemo.clear();
  }
}

void frmTuikai::Write_Kansoku() {
  const bool no_distance = st.NoDistanceThisSight == 1 || st.NoDistanceFromNow == 1 || Checked("Check1");
  const QString h = T("txtSuihei");
  const QString s1 = no_distance ? QString() : T("txtKyori1");
  const QString s2 = no_distance ? QString() : T("txtKyori2");
  const QString v = st.NoVerticalFromNow == 1 ? QString() : T("txtVerti");
  QString name = T("txtTen");
  CurrentMemo.clear();
  // The memo is asked for on the first face of the first set: a vertical angle of 89 asks, one of
  // 271 does not.
  if (st.FaceNo == 0 && st.SetNo <= 1 && st.SetCircle <= 0 && Parse_Double(v) < 180) Memo_In_Note();
  // Add_Kansoku_Row reads the boxes, not the values above, so they are emptied to keep the grid
  // the same as the record.
  if (no_distance) Set_T("txtKyori1", QString()), Set_T("txtKyori2", QString());
  if (st.NoVerticalFromNow == 1) Set_T("txtVerti", QString());
  Append_Dummy_F_Line(st, name, CurrentMemo, Parse_Double(s1), Parse_Double(s2), Parse_Double(v), Parse_Double(h),
                      Parse_Double(T("txtFH")));
  const QString label = Make_Kansoku_Label(st, v);
  Add_Kansoku_Row(label);
  Pump_Events();
  QWidget* list = W("List2");
  widget::Add_Item(list, label + QStringLiteral("  ") + T("txtTen"));
  widget::Set_List_Index(list, widget::List_Count(list) - 1);
}

// Fills the selected row, which is expected to be the blank one at the end, then adds a new blank
// row and selects it for the next sight.
void frmTuikai::Add_Kansoku_Row(const QString& label) {
  Grid1->Set_Redraw(false);
  const int r = Grid1->Row_Sel();
  // A distance that is empty or 0 was not measured and shows as blank; 12.3456 shows as 12.346.
  auto number = [](const QString& text, int decimals) {
    const Double x = Parse_Double(text);
    return text.trimmed().isEmpty() || x == 0 ? QString() : Format_Decimals(x, decimals);
  };
  Grid1->Set_Text_Matrix(r, 1, label);
  Grid1->Set_Text_Matrix(r, 2, T("txtTen"));
  Grid1->Set_Text_Matrix(r, 3, Format_Decimals(Parse_Double(T("txtSuihei")), 4));
  Grid1->Set_Text_Matrix(r, 4, T("txtVerti").isEmpty() ? QString() : Format_Decimals(Parse_Double(T("txtVerti")), 4));
  Grid1->Set_Text_Matrix(r, 5, number(T("txtKyori1"), 3));
  Grid1->Set_Text_Matrix(r, 6, number(T("txtKyori2"), 3));
  Grid1->Set_Text_Matrix(r, 7, T("txtIH"));
  Grid1->Set_Text_Matrix(r, 8, T("txtFH"));
  Grid1->Set_Text_Matrix(r, 9, CurrentMemo);
  Format_Grid_Row(*grid1_, Grid1->Rows() - 1, false);
  Grid1->Set_Col(0);
  Grid1->Set_Rows(Grid1->Rows() + 1);
  Grid1->Set_Row(Grid1->Rows() - 1);
  Grid1->Set_Redraw(true);
  // Height in twips (15 to a pixel) over rows of 300, less 2. A grid 200 pixels high gives 3000 /
  // 300 - 2 = 8, so with 12 rows the top row becomes 4 and the blank row stays in view.
  const int visible = int(std::lround(Grid1->height() * 15.0 / 300 - 2));
  if (Grid1->Rows() > visible && visible > 0) Grid1->Set_Top_Row(Grid1->Rows() - visible);
  Add_Sight_Line();
}

// ---- Judgement.

bool frmTuikai::Seido_kakunin(const QString& path) {
  Set_Hourglass(11);
  Set_T("Label23", QString());
  Set_T("Label10", QString());
  if (!Calc_Data_Note(0, path, note_)) {
    Grid2->Set_Rows(1);
    Grid2->Set_Text_Matrix(0, 1, QString());
    Set_Hourglass(0);
    PlayBeep_Note(2, 0);
    Show_Message(QStringLiteral("計算エラーです。"));
    return false;
  }
  const Station_Judgement j = Judge_Station(st, note_);
  Grid2->Set_Cols(6);
  // Drops the rows of an earlier result; the headings go into row 0 and the judged rows are added
  // below.
  Grid2->Set_Rows(1);
  Grid2->Set_Selection_Mode(0);
  Grid2->Set_Scroll_Bars(3);
  Grid2->Set_Redraw(false);
  const int widths[] = {5, 500, 1200, 700, 700, 1100};
  for (int c = 0; c < 6; ++c) Grid2->Set_Col_Width(c, widths[c]);
  auto style = [&](int row) {
    for (int c = 1; c <= 5; ++c) {
      Grid2->Set_Row(row);
      Grid2->Set_Col(c);
      Grid2->Set_Cell_Alignment(4);
      Grid2->Set_Cell_Font_Bold(true);
      Grid2->Set_Cell_Font_Size(10);
      if (row == 0) Grid2->Set_Cell_Font_Name(QStringLiteral("ＭＳ　ゴシック"));
    }
  };
  style(0);
  for (int c = 0; c < 6; ++c) Grid2->Set_Text_Matrix(0, c, j.headings.value(c));
  for (const Judged_Row& row : j.rows) {
    const int r = Grid2->Rows();
    Grid2->Set_Rows(r + 1);
    style(r);
    Grid2->Set_Text_Matrix(r, 1, row.mark);
    Grid2->Set_Text_Matrix(r, 2, row.name);
    Grid2->Set_Text_Matrix(r, 3, row.kousa);
    Grid2->Set_Text_Matrix(r, 4, row.baikaku);
    Grid2->Set_Text_Matrix(r, 5, row.kyori);
  }
  // Styling moves the current cell along, so it is put back to the corner before the grid is drawn
  // again.
  Grid2->Set_Row(0);
  Grid2->Set_Col(0);
  Grid2->Set_Redraw(true);
  // Without the accuracy table there is nothing to judge by, so the label says so in black instead
  // of giving a verdict.
  Set_T("Label10", st.SeidoLoaded ? j.koudo_verdict : NoSeidoTableMessage);
  widget::Set_Fore_Color(W("Label10"), st.SeidoLoaded ? j.koudo_colour : ColorBlack);
  Set_T("Label23", j.koudo_text);
  Play_Judgement_Prompts(j.prompts, j.last_prompt);
  Set_Hourglass(0);
  return true;
}

// Works on a note of its own, so note_ keeps its contents. On a failed calculation both texts are
// left as the caller passed them.
void frmTuikai::Seido_kakunin2(QString& koudo_text, QString& dist_text, const QString& path) {
  Set_Note note;
  if (!Calc_Data_Note(1, path, note)) {
    PlayBeep_Note(2, 0);
    Show_Message(QStringLiteral("計算エラーです。"));
    return;
  }
  const First_Set_Check c = Judge_First_Set(st, note);
  koudo_text = c.koudo_text;
  dist_text = c.dist_text;
  Play_Judgement_Prompts(c.prompts, c.last_prompt);
}

}  // namespace brolvex
