// The key handlers F5 to F7 of the observation screen by work mode and the
// key records of each mode, on the screen's one interface (F8, the resume,
// the turn and the search are in Turn_Search_Resume_gui.cpp).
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
#include "core/Refusal_Words.h"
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
#include "instruments/Level_Models.h"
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
#include "measurement/Stake_Screen.h"
#include "measurement/frmTenIn.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

QString Trim(const QString& t) { return t.trimmed(); }
bool Is_Motor_Model() { return measure_model::Motorised(); }
int Setting_Index(Main_Screen& s) { return s.CobTSSet().ListIndex(); }
void Peer_Send(Main_Screen& s, Byte code, const QString& text = QString()) { s.Peer().Send_Lan_Message(code, text); }

// Opens the instrument link unless the model has none; false when it is not open.
bool Open_Link_For_Key(Main_Screen& s) {
  if (measure_model::No_Link()) return true;
  if (Open_Ts_Link(s, s.Comm(), 0) == 0) return false;
  InstrumentOnline = 1;
  return true;
}

void Pause_Tracking(Main_Screen& s) {
  TrackingPaused = -1;
  s.Comm().Set_RThreshold(0);
}
// The readings come again after a registration; the key's hold of the
// reply watch gives the watch back as it ends.
void Resume_Tracking(Main_Screen& s) {
  TrackingPaused = 0;
  s.Comm().Set_RThreshold(1);
  s.Comm().Set_InBufferCount(0);
}

// Registers the reading tracking shows. Every key that registers while
// tracking runs comes here: the readings that come meanwhile are put off
// and the reply watch is held, so that neither a reading nor the watch's
// deadline breaks into the registration; tracking then takes its readings
// again, watched with a fresh deadline when it has a watch.
void Register_While_Tracking(Main_Screen& s, bool tell_partner, bool flush_input) {
  const Reply_Watch_Hold hold(s);
  Pause_Tracking(s);
  if (tell_partner) Peer_Send(s, 14);
  Register_Measured_Point(s);
  if (flush_input) Flush_Ts_Input(s.Comm());
  Resume_Tracking(s);
}

const QString& Nothing_Measured_Message = Nothing_Measured_Text;

const QString One_Man_Field_Book_Text =
    QStringLiteral("ワンマン測量の野帳観測では測定(F5)できません。観測値を入力して登録(F7)してください。");

// The copy that reads the one-man instrument's frames: one alone, or the
// one measuring at the instrument (its partner gets the readings relayed).
bool Reads_One_Man_Frames() { return LanEnabled == 0 || (LanMeasureSide == 1 && LanMirrorSide == 0); }
// The copy whose keys measure: one alone, or the measuring one of a pair
// (at the prism it measures through its partner). A display-only copy
// follows its partner's keys, whose refusals are said there.
bool Measures_Here() { return LanEnabled == 0 || LanMeasureSide == 1; }

// The tracking reading is current: valid, and read (or relayed to the
// measuring copy at the prism) within the last three seconds.
bool Tracking_Reading_Current() { return Gpt800ReplyValid == 1 && TsSendTime + 3000 > Tick_Ms(); }

// F5 of the one-man instrument (radial traverse, stake-out, batter boards).
// The copy that reads its frames pauses and resumes tracking. The measuring
// copy at the prism has asked its partner for the reading tracking shows
// (the request went out before): the partner answers with its next tracking
// reading, or with why it has none. The display-only copy at the
// instrument, which holds the port, presses the key for its partner: its
// next reading answers while tracking is watched; otherwise it says why
// none will come. The display-only copy at the prism has the key disabled.
void One_Man_Measure_Key(Main_Screen& s) {
  if (Reads_One_Man_Frames()) {
    Toggle_Gpt800_Tracking(s, 1);
    return;
  }
  if (LanMeasureSide == 1 || LanMirrorSide == 1) return;
  if (Gpt800Step == 2 && TrackingPaused == 0 && TsWaitState == TsWaitTracking) return;
  if (!s.Comm().PortOpen() || InstrumentOnline == 0) Tell_Ts_Link_Not_Open(s.Comm());
  else Tell_Refusal(Nothing_Measured_Message);
}

// The point index of the selected row of the point list (column 5), or 0
// when it does not name a point of the list.
Long Selected_Grid_Point(Main_Screen& s) {
  Screen_Grid& g = s.Grid1();
  g.Set_Row(g.Row());
  const Long index = Parse_Integer(g.Text(g.Row(), 5));
  return index >= 1 && index <= PointCount ? index : 0;
}

// A typed height: an empty field is no height.
Double Height_Field(const QString& text) { return Trim(text).isEmpty() ? NoHeight : Parse_Double(text); }

// ---- F5 --------------------------------------------------------------------------------

// Steps A: modes 1 and 42 (the one-man instrument in mode 42: F5_Field_Book).
bool F5_Radial(Main_Screen& s) {
  Peer_Send(s, 21);
  if (measure_model::One_Man()) {
    One_Man_Measure_Key(s);
    return false;
  }
  TrackingPaused = 0;
  if (measure_model::Srx() && TsTrackMode == 2) {
    Control_Srx_Tracking(s, 0);
    s.cmdTouroku().Set_Text(QStringLiteral("測定(F5)"));
    return false;
  }
  if (!Open_Link_For_Key(s)) return false;
  ReplyAction = 2;
  if (Setting_Index(s) > 2) s.txtKyori().Set_Text(QString());
  if (measure_model::Own_Key()) {
    s.cmdTouroku().Set_Enabled(false);
  } else {
    if (WorkMode == ModeFieldBook) Zero_Set_On_New_Station(s);
    Start_Ts_Measurement(s);
  }
  return true;
}

// Steps B: modes 2 and 61.
bool F5_Stake(Main_Screen& s) {
  Peer_Send(s, 21);
  if (measure_model::Srx() && TsTrackMode == 2) {
    Control_Srx_Tracking(s, 0);
    s.cmdTouroku().Set_Text(QStringLiteral("測定(F5)"));
    return false;
  }
  if (WorkMode == ModeBatter && BatterUseRtk == 1) return true;
  if (!Open_Link_For_Key(s)) return false;
  if (measure_model::One_Man()) {
    One_Man_Measure_Key(s);
    return false;
  }
  ReplyAction = 2;
  NonPrismSearchOn = 0;
  NonPrismSearchTries = 0;
  if (Is_Motor_Model()) {
    Screen_Control& lp = s.Control(u"CheckLP");
    if (!lp.Visible() && lp.Value() == 1) lp.Set_Value(0);
  }
  Start_Ts_Measurement(s);
  return true;
}

// Steps C: the first sight of modes 9, 10 and 62.
bool F5_First_Sight(Main_Screen& s) {
  if (Open_Ts_Link(s, s.Comm(), 0) != -1) return false;
  TrackingSelected = 0;
  if (BsZeroSet == 1 && !(WorkMode == ModeBoundary && BoundaryKeepsSetup == -1)) {
    const int setting = Setting_Index(s);
    if (measure_model::Tracking_Entry(setting)) TrackingSelected = -1;
    Set_Ts_Horizontal_Angle(s, s.Comm(), 0);
    TrackingSelected = 0;
  }
  ReplyAction = 0;
  TsMeasurePhase = 4;
  StakeActive = 0;
  KvtRecord.clear();
  Request_Ts_Measurement(s);
  Peer_Send(s, 21);
  return true;
}

// Steps D: mode 25 stores the typed point.
bool F5_Coord_Input(Main_Screen& s) {
  const QString name = Trim(s.txtKikai().Text());
  if (name.isEmpty()) {
    Tell_Refusal(QStringLiteral("点名を入力してください。"));
    return false;
  }
  if (!Check_Record_Text(name)) return false;
  // An empty or unreadable coordinate is refused, never taken as 0.
  // An empty height is no height.
  QString why;
  std::optional<Double> read_x, read_y, read_h;
  read_x = Read_Typed_Coordinate(s.txtSuihei().Text(), QStringLiteral("Ｘ座標"), why);
  if (read_x) read_y = Read_Typed_Coordinate(s.txtKyori().Text(), QStringLiteral("Ｙ座標"), why);
  if (read_y)
    read_h = Trim(s.txtTen().Text()).isEmpty() ? std::optional<Double>(NoHeight)
                                               : Read_Typed_Coordinate(s.txtTen().Text(), QStringLiteral("標高"), why);
  if (!read_h) {
    Tell_Refusal(why);
    s.Control(!read_x ? u"txtSuihei" : !read_y ? u"txtKyori" : u"txtTen").Set_Focus();
    return false;
  }
  const Double x = *read_x, y = *read_y, h = *read_h;
  if (s.Control(u"Grid1").Visible()) {
    // Editing the selected row of the point list: the row must name a point;
    // its stake height, chainage and kind stay.
    Screen_Grid& g = s.Grid1();
    g.Set_Redraw(false);
    g.Set_Col(5);
    CurrentPointIndex = Selected_Grid_Point(s);
    if (CurrentPointIndex == 0) {
      Tell_Refusal(NoPointRowText);
    } else if (Find_Point_By_Name(name, CurrentPointIndex) == 0) {
      const Long i = CurrentPointIndex;
      Overwrite_Point(i, name, x, y, h, PointStakeHeight[i], PointChainage[i]);
      GenbaChanged = 1;
      g.Set_Text(g.Row(), 2, Format_Decimals(x, 3));
      g.Set_Text(g.Row(), 3, Format_Decimals(y, 3));
      g.Set_Text(g.Row(), 4, h == NoHeight ? QString() : Format_Decimals(h, 3));
      g.Set_Text(g.Row(), 1, name);
      g.Set_Col(0);
    } else {
      Show_Message(QStringLiteral("同一点名が既にあります。変更してください。"));
    }
    g.Set_Redraw(true);
    return false;
  }
  CurPointName = name;
  const Long i = Find_Point_By_Name(name, 0);
  CurPointX = x;
  CurPointY = y;
  CurPointH = h;
  QString stored = name;
  if (i > 0) {
    // The point of that name keeps its coordinates unless the user says so.
    if (!Ask_Overwrite_Point(name)) return false;
    if (MemoOnRegister == 1) Memo_In(s, PointMemo[i], name);
    else CurrentMemo = PointMemo[i];
    s.txtVerti().Set_Text(CurrentMemo);
    Overwrite_Point(i, name, x, y, h, PointStakeHeight[i], PointChainage[i]);
    if (PointKind[i] >= 21 && PointKind[i] <= 29) PointKind[i] = Integer(PointKind[i] - 21);
    Count_Auto_Save();
  } else {
    Memo_In(s, QString(), CurPointName);
    if (!Append_Point(0, name, x, y, h, 0, 0)) {
      Show_Max_Points_Msg();
      return false;
    }
    Count_Auto_Save();
    CurPointName = Update_Last_Name(CurPointName);
    s.txtKikai().Set_Text(CurPointName);
    for (QStringView f : {u"txtSuihei", u"txtKyori", u"txtTen", u"txtVerti"}) s.Control(f).Set_Text(QString());
    s.txtKikai().Set_Focus();
  }
  PlayBeep(6);
  s.Plan().Draw_Plan(-1);
  Peer_Send(s, 20, stored);
  return true;
}

// Steps E: mode 26 renames the chosen point.
bool F5_Rename(Main_Screen& s) {
  const QString name = s.txtKikai().Text();
  if (Trim(name).isEmpty()) {
    Tell_Refusal(QStringLiteral("新しい点名を入力してください。"));
    s.txtKikai().Set_Focus();
    return false;
  }
  if (!Check_Record_Text(name)) return false;
  if (s.Control(u"Grid1").Visible()) {
    Screen_Grid& g = s.Grid1();
    g.Set_Redraw(false);
    CurrentPointIndex = Selected_Grid_Point(s);
    if (CurrentPointIndex == 0) {
      Tell_Refusal(NoPointRowText);
    } else if (Find_Point_By_Name(name, CurrentPointIndex) == 0) {
      PointName[CurrentPointIndex] = name;
      PointKind[CurrentPointIndex] = 0;
      GenbaChanged = 1;
      g.Set_Text(g.Row(), 1, name);
    } else {
      Show_Message(QStringLiteral("同一点名が既にあります。変更してください。"));
    }
    g.Set_Col(0);
    g.Set_Redraw(true);
  } else if (CurrentPointIndex >= 1 && CurrentPointIndex <= PointCount) {
    const Long i = CurrentPointIndex;
    if (Find_Point_By_Name(name, i) == 0) {
      PointName[i] = name;
      CurPointName = Update_Last_Name(name);
      if (MemoOnRegister == 1) Memo_In(s, PointMemo[i], name);
      else CurrentMemo = PointMemo[i];
      PointMemo[i] = CurrentMemo;
      s.txtVerti().Set_Text(CurrentMemo);
      Services().Write_Kirokubo(name, Parse_Double(s.txtSuihei().Text()), Parse_Double(s.txtKyori().Text()),
                                Height_Field(s.txtTen().Text()));
      GenbaChanged = 1;
      Count_Auto_Save();
      PlayBeep(1);
      s.Plan().Draw_Plan(-1);
      s.Grid1().Set_Rows(1);
    } else {
      Show_Message(QStringLiteral("同一点名が既にあります。変更してください。"));
    }
  }
  s.txtKikai().Set_Focus();
  return true;
}

// Steps F: modes 34 and 35.
bool F5_BlXy(Main_Screen& s) {
  const QString name = Trim(s.Control(u"txtBLxy").Text());
  if (name.isEmpty()) {
    Tell_Refusal(QStringLiteral("点名を入力してください。"));
    s.Control(u"txtBLxy").Set_Focus();
    return false;
  }
  CurPointName = name;
  QString why;
  if (!Calc_BL_XY_Convert(s, 0, &why)) {
    s.Plan().Draw_Plan(-1);
    if (!why.isEmpty()) {
      Tell_Refusal(why);
      QString unused;
      const bool first_reads = Read_Typed_Coordinate(s.Control(u"TextBL1").Text(), QString(), unused).has_value();
      s.Control(first_reads ? u"TextBL2" : u"TextBL1").Set_Focus();
      return false;
    }
    return true;
  }
  // A name in use is overwritten only when the user agrees, as every
  // registration asks; a refusal keeps the point as it was.
  CurPointH = NoHeight;
  Long index = 0;
  Register_Point(KindSima, index);
  if (index == 0) {
    s.Control(u"txtBLxy").Set_Focus();
    return false;
  }
  s.Control(u"txtBLxy").Set_Text(CurPointName);
  s.Control(u"TextBL1").Set_Focus();
  s.Plan().Draw_Plan(-1);
  return true;
}

// Modes 15 to 18: the single-element set-up kept under the section name of txtdh.
void F5_Save_Stake_Setup(Main_Screen& s) {
  QString name = s.txtdh().Text();
  if (Trim(name).isEmpty()) {
    Show_Message(QStringLiteral("区間名を入力してください。"));
    return;
  }
  Sanitize_File_Name(name);
  Services().Save_Stake_Setup(name);   // sound 6 when it was written
}

// ---- The GPS modes ------------------------------------------------------------------------

}  // namespace

Gps_Socket& Gps_Socket_Of(Main_Screen& s) {
  static Gps_Socket formless;
  QWidget* form = s.Form();
  if (!form) return formless;
  if (auto* socket = form->findChild<Gps_Socket*>(QStringLiteral("Winsock2"))) return *socket;
  auto* socket = new Gps_Socket(form);
  socket->setObjectName(QStringLiteral("Winsock2"));
  Bind_Gps_Socket(*socket, [] { return Current_Main_Screen(); },
                  [] { return static_cast<Gps_Panel*>(Loaded_frmGPS()); });
  return *socket;
}

namespace {

// The plan again in place of the stake-out guidance picture, and the
// panel's check boxes back.
void Show_Plan_For_Gps(Main_Screen& s, Gps_Panel& panel) {
  if (s.Control(u"picGtr").Visible()) {
    s.Control(u"PicMain").Set_Visible(true);
    s.Control(u"picGtr").Set_Visible(false);
    panel.Control(u"lblmess").Set_BackColor(GpsPlanShownColor);
  }
  panel.Control(u"GpsCheck").Set_Visible(true);
  panel.Control(u"chkGpsLine").Set_Visible(true);
}

// F6 of mode 31 and of mode 61 with the RTK receiver: connects or
// disconnects the receiver.
void F6_Gps_Link(Main_Screen& s) {
  const bool batter = WorkMode == ModeBatter;
  if (batter) {
    TsHorizontalText.clear();
    WorkFilePath.clear();
    BacksightReading = -1;
    GpsRegisterRequest = 0;
  } else {
    GpsTrackCount = 0;
  }
  frmGPS* panel = Loaded_frmGPS();
  // The fix on the screen came over the link this key closes or opens anew:
  // it is no longer current, and the new link shows none until its first.
  Empty_Gps_Fix_Display(s, panel);
  if (InstrumentOnline == 1) {
    Gps_Socket& socket = Gps_Socket_Of(s);
    if (Gps_Receiver_On_Socket(GpsReceiverKind) && (socket.Listening() || socket.Connected())) {
      Close_Gps_Socket(socket);
      InstrumentOnline = 0;
    } else {
      Close_Instrument_Link(s);
    }
    if (InstrumentOnline == 0) {
      s.cmdSetuzoku().Set_Text(QStringLiteral("接続(F6)"));
      PlayBeep(22);
      if (batter) {
        s.CmdTourokuTs().Set_Enabled(false);
      } else if (panel) {
        panel->Control(u"lblmess").Set_Visible(false);
        Show_Plan_For_Gps(s, *panel);
      }
    }
  } else {
    Connect_Gps(s.Comm(), Gps_Socket_Of(s));
    if (InstrumentOnline == 1) {
      s.cmdSetuzoku().Set_Text(QStringLiteral("切断(F6)"));
      PlayBeep(23);
      (batter ? s.CmdTourokuTs() : s.cmdTouroku()).Set_Enabled(true);
    }
  }
  if (!batter && panel) panel->Control(u"lblmess").Set_Text(QString());
}

// F7 of modes 31 and 32: clears the GPS stake-out target, or lets the next
// pick on the plan choose it.
void F7_Gps_Target(Main_Screen& s) {
  frmGPS* panel = Loaded_frmGPS();
  if (GpsTargetSet == 1) {
    if (panel) panel->Control(u"lblmess").Set_Text(QString());
    s.CmdTourokuTs().Set_Text(QStringLiteral("目標(F7)"));
    GpsTargetSet = 0;
    s.Plan().Draw_Plan(0);
    if (panel) {
      panel->Control(u"lblmess").Set_Visible(false);
      Show_Plan_For_Gps(s, *panel);
    }
  } else {
    PickTargetField = 80;
    GpsZoomDistance = 0;
  }
  PlayBeep(1);
}

// ---- F7 --------------------------------------------------------------------------------

// Steps X: the field-book row of mode 42.
void F7_Field_Book_Row(Main_Screen& s) {
  if (DistReadings[1] == 0) DistReadingsTaken = 1;
  HandMemoName = Trim(s.txtTen().Text());
  Memo_In(s, QString(), HandMemoName);
  Services().Write_Kirokubo(CurPointName, 0, 0, 0);
  s.Write_Obs_Grid_Row(0);
  Open_Field_Book_Memo(s);
  s.txtKyori().Set_Text(QString());
  ReplyAction = 0;
  ++ShotsRegistered;
  s.txtSuihei().Set_Focus();
  TsRequestState = 0;
}

void F7_Tracking(Main_Screen& s) {
  // The copy that reads the frames registers the current reading; so does
  // the measuring copy at the prism, with the reading its partner relayed
  // last. Either tells its partner, which registers what it shows.
  const bool reads = Reads_One_Man_Frames();
  const bool registers_here = reads || (Measures_Here() && WorkMode == ModeRadial);
  if (registers_here && Tracking_Reading_Current()) {
    if (WorkMode == ModeRadial) Register_While_Tracking(s, true, reads);
  } else if (Measures_Here() && WorkMode == ModeFieldBook) {
    // The field book takes no one-man frames: the row typed is written, at
    // the prism as at the instrument.
    F7_Field_Book_Row(s);
  } else if (registers_here && WorkMode == ModeRadial) {
    // No valid reading in the last three seconds (the instrument has lost
    // the prism or gone silent, its end was told, or at the prism none was
    // asked for lately): nothing current to register.
    Tell_Refusal(Nothing_Measured_Message);
  }
  if (WorkMode == ModeRadial && LanEnabled == 1 && LanMeasureSide == 0) Register_Measured_Point(s);
  s.Move_Cursor_To_Register();
}

// Why a reading or fix guided no board point on a complete design line: the
// height the board is worked out from is missing, or nothing was measured.
QString Batter_Unguided_Why() {
  if (BatterUseRtk == 1) {
    if (GpsH == NoHeight) return QStringLiteral("GPSの位置に標高がありません。");
  } else if (StationIndex >= 1 && StationIndex <= PointCount && PointH[StationIndex] == NoHeight) {
    return QStringLiteral("器械点には標高が必要です。");
  }
  return Nothing_Measured_Message;
}

// Only a complete set-up gives a position to register; one that lacks a
// point would register where an earlier reading or set-up left it. The
// mode's record says what is missing; true when the key is refused in
// those words.
bool Setup_Refused(Main_Screen& s) {
  const auto setup_missing = Current_Mode_Handler().setup_missing;
  const QString missing = setup_missing ? setup_missing(s) : QString();
  if (!missing.isEmpty()) Tell_Refusal(missing);
  return !missing.isEmpty();
}

// Steps B; false when the key leaves without the focus step.
bool F7_Radial(Main_Screen& s) {
  // The measuring copy at the instrument tells its partner of the key only
  // when it registers what the fields show, which the partner shows too; a
  // key that measures afresh relays the reading it registers instead, and
  // the partner registers that one.
  const bool tell_on_register = LanEnabled == 1 && LanMeasureSide == 1 && LanMirrorSide == 0;
  if (!tell_on_register) Peer_Send(s, 14);
  if (!Open_Link_For_Key(s)) return false;
  DefaultHeight = Parse_Double(s.txtIH().Text());
  s.txtIH().Set_Text(Format_Decimals(DefaultHeight, 3));
  bool ready = false;
  if (WorkMode == ModeFieldBook) {
    CurPointName = Trim(s.txtTen().Text());
    ready = true;
  } else {
    CurPointName.clear();
    ready = Calc_Radial_Point(s, 1) == -1;
  }
  if (ready && Trim(CurPointName).isEmpty()) {
    Show_Message(QStringLiteral("点名を入力してください。"));
    return false;
  }
  const bool incomplete = WorkMode == ModeFieldBook
                              ? Trim(s.txtSuihei().Text()).isEmpty()
                              : Trim(s.txtKyori().Text()).isEmpty() || Trim(s.txtSuihei().Text()).isEmpty();
  if (incomplete) {
    ReplyAction = 0;
    ready = false;
  }
  if (LanEnabled == 1 && LanMirrorSide == 1) {
    if (LanMeasureSide == 0) {
      if (ready) {
        PlayBeep(19);
        ReplyAction = 1;
      }
    } else if (ready) {
      ReplyAction = 1;
    } else {
      PlayBeep(19);
    }
  }
  if (BacksightDone == 1 && ReplyAction == 0) {
    if (WorkMode == ModeFieldBook) Zero_Set_On_New_Station(s);
    ReplyAction = 1;
    s.txtKyori().Set_Text(QString());
    Start_Ts_Measurement(s);
    return false;
  }
  ReplyAction = 0;
  if (ready) {
    if (tell_on_register) Peer_Send(s, 14);
    const Reply_Watch_Hold hold(s);
    if (WorkMode == ModeFieldBook) {
      F7_Field_Book_Row(s);
    } else if ((measure_model::Topcon_Tracking() && TsTrackMode == 2) || (measure_model::Srx() && TsTrackMode > 0)) {
      Register_While_Tracking(s, false, false);
    } else {
      Register_Measured_Point(s);
    }
    s.Move_Cursor_To_Register();
  }
  return true;
}

// Steps S: modes 2 and 61; false when the key leaves.
bool F7_Stake(Main_Screen& s) {
  if (s.CmdTourokuTs().Text().contains(QStringLiteral("BS_D"))) {
    cmdSetuzoku_Main(s, 3);
    return false;
  }
  Peer_Send(s, 14);
  // A refusal below leaves the watch as it found it: tracking that runs
  // still ends in words when its readings stop.
  const Reply_Watch_Hold hold(s);
  if (measure_model::One_Man() && s.cmdTouroku().Text() == QStringLiteral("停止(F5)")) Toggle_Gpt800_Tracking(s, 0);
  const bool batter = WorkMode == ModeBatter;
  Long index = 0;
  QString stake_name;
  bool stake_recorded = false;
  if (batter && BatterUseRtk == 1) {
    // The board under RTK: the current fix is registered under the name in
    // txtKyori while the GPS handler keeps off the fixes that come meanwhile.
    // It needs a live fix, whether or not the raw log is kept (the log gets
    // the fix's sentence as it arrives). Without one, a board point chosen
    // by name is still written into the record book (below); otherwise the
    // key says what is missing.
    if (const QString missing = Gps_Fix_Missing(); !missing.isEmpty()) {
      if (BatterFromPoint != 1) {
        Tell_Refusal(missing);
        return false;
      }
    } else {
      if (Trim(s.txtKyori().Text()).isEmpty()) {
        Tell_Refusal(QStringLiteral("点名を入力してください。"));
        return false;
      }
      if (Setup_Refused(s)) return false;
      GpsBusy = 1;
      if (!Guide_Batter_Measure(s, Last_Ts_Reading())) {
        GpsBusy = 0;
        Tell_Refusal(Batter_Unguided_Why());
        return false;
      }
      CurPointName = Trim(s.txtKyori().Text());
      Memo_In(s, QString(), CurPointName);
      Register_Point(KindTs, index);
      s.txtKyori().Set_Text(CurPointName);
      if (index < 1) Services().Write_Kirokubo(QString(), CurPointX, CurPointY, CurPointH);
      GpsBusy = 0;
    }
  } else {
    // The one-man instrument's last frame was no valid reading: nothing to stake.
    if (measure_model::One_Man() && Gpt800ReplyValid == 0) {
      if (Measures_Here()) Tell_Refusal(Nothing_Measured_Message);
      return false;
    }
    if (BacksightDone == 1 && RawLogOpen == 1) {
      // A sight number counts a sight booked: a refused key uses none.
      if (!batter) {
        // Nothing measured since the last registration: nothing to stake.
        if (KvtRecord.isEmpty()) {
          Tell_Refusal(Nothing_Measured_Message);
          return false;
        }
        if (Setup_Refused(s)) return false;
        // The stake counts as staked only with its shot in the log.
        if (!Kvt_Log_Takes_Bookings()) return false;
        if (TsTrackMode != 0) Pause_Tracking(s);
        const bool route = s.ChkSenkei().Value() == 1;
        // A route target is computed again from its chainage and width; the
        // stake takes its name (NO.3L5.00), not the chainage typed.
        QString route_name;
        // A target or a shot not guided leaves the shot point of an
        // earlier reading: nothing is booked.
        const std::uint64_t shown = Messages_Shown();
        auto refuse = [&s, shown](const QString& why) {
          if (TsTrackMode != 0) Resume_Tracking(s);
          Tell_Refusal_Unless_Told(shown, why);
          return false;
        };
        if (route) {
          if (!Services().Calc_Rosen_Stake_Target_Side(1))
            return refuse(QStringLiteral("杭打ち点を指示してください。"));
          TargetIndex = StakeTargetByCoords;
          route_name = CurPointName;
        }
        s.Set_Stake_Target(0);
        if (!Guide_Stake(s, Last_Ts_Reading(), 1, 2)) return refuse(Nothing_Measured_Message);
        stake_name = Add_Name_Affix(route ? route_name : Trim(s.txtSuihei().Text()));
        if (StakeAskName == 1) {
          if (StakeRegisterPoint == 1) {
            DialogText = QString::number(s.Control(u"PicMain").Top()) + QStringLiteral(",") +
                         QString::number(s.cmdTouroku().Left()) + QStringLiteral(",") + stake_name +
                         QStringLiteral(",");
            Show_frmTenIn(s.Form());
            if (!DialogText.isEmpty()) stake_name = DialogText;
          }
          StakeAskName = 0;
        }
        Memo_In(s, QString(), stake_name);
        std::optional<Double> route_fh;
        if (route) route_fh = Parse_Double(s.txtFH().Text());
        if (!Append_Kvt_Log(Stake_F_Record(KvtRecord, stake_name, CurrentMemo, KvtSightNumber + 1, route_fh))) {
          if (TsTrackMode != 0) Resume_Tracking(s);
          return false;
        }
        ++KvtSightNumber;
        stake_recorded = true;
        if (StakeRegisterPoint != 1) {
          PlayBeep(15);
          if (TargetIndex >= 1 && TargetIndex != StakeTargetByCoords && TargetIndex <= PointCount &&
              PointKind[TargetIndex] < 10)
            PointKind[TargetIndex] = Integer(PointKind[TargetIndex] + 21);
        }
        CurPointName = stake_name;
        if (StakeRegisterPoint == 1) Register_Point(KindTs, index);
        if (route) CurPointName = route_name;
        if (TsTrackMode != 0) Resume_Tracking(s);
      } else {
        if (Trim(s.txtKyori().Text()).isEmpty()) {
          Tell_Refusal(QStringLiteral("点名を入力してください。"));
          return false;
        }
        // No reading since the last request failed or tracking ended: no
        // board point to measure (one chosen by name goes on as before).
        if (KvtRecord.isEmpty() && BatterFromPoint != 1) {
          Tell_Refusal(Nothing_Measured_Message);
          return false;
        }
        if (Setup_Refused(s)) return false;
        if (TsTrackMode != 0) Pause_Tracking(s);
        // A reading that guides nothing leaves the position of an earlier
        // one; a board point chosen by name is its own position.
        if (!Guide_Batter_Measure(s, Last_Ts_Reading()) && BatterFromPoint != 1) {
          if (TsTrackMode != 0) Resume_Tracking(s);
          Tell_Refusal(Batter_Unguided_Why());
          return false;
        }
        ++KvtSightNumber;
        CurPointName = Trim(s.txtKyori().Text());
        Memo_In(s, QString(), CurPointName);
        PlayBeep(15);
        Register_Point(KindTs, index);
        s.txtKyori().Set_Text(CurPointName);
      }
    }
    if (BacksightDone == 1 && index < 1)
      Services().Write_Kirokubo(stake_recorded ? stake_name : QString(), CurPointX, CurPointY, CurPointH);
  }
  if (batter) {
    // A board point chosen by name goes into the record book as it is.
    if (BatterFromPoint == 1) {
      if (Setup_Refused(s)) return false;
      Services().Write_Kirokubo(s.txtKyori().Text(), CurPointX, CurPointY, CurPointH);
      PlayBeep(6);
    }
    if (TsTrackMode != 0) Resume_Tracking(s);
  }
  TsRequestState = 0;
  return true;
}

// Steps K: modes 9 and 10.
void F7_Resection(Main_Screen& s) {
  Peer_Send(s, 14);
  CurPointName.clear();
  const std::uint64_t shown = Messages_Shown();
  if (!Calc_Resection(s, 0, 0)) {
    Tell_Refusal_Unless_Told(shown, Uncomputed_Point_Text);
    return;
  }
  Add_Kikai_Name(s.txtTen().Text());
  Long index = 0;
  s.Register_Current_Point(0, index);
  if (WorkMode == ModeResectionRadial && index > 0) {
    KeptStationIndex = Integer(index);
    KeptBacksightIndex = Integer(StationIndex);
    KeptIH = Single(Parse_Double(s.txtIH().Text()));
    KeptFH = Single(Parse_Double(s.txtFH().Text()));
    if (InstrumentOnline == 1) {
      Open_Raw_Log_File(0, s.txtTen().Text());
      Write_Kvt_Resection_Records(s, s.txtTen().Text());
    }
    TsObservationKind = 3;
  }
}

// Steps M: mode 62.
void F7_Boundary(Main_Screen& s) {
  if (MemoOnRegister == 1) {
    HandMemoName.clear();
    Memo_In(s, QString(), QString());
  } else {
    CurrentMemo.clear();
  }
  if (Obs2SlopeDist > 0 && BoundaryKeepsSetup != -1) {
    Open_Raw_Log_File(2, QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("K.kvt"));
    Write_Kvt_Resection_Records(s, QString());
  }
  Services().Write_Kirokubo(QString(), 0, 0, 0);
  if (ManualCalcDistance != 1) {
    const Integer line = Services().Add_Cad_Line(1, StationIndex, BacksightIndex, ColorRed, 1, 0, 0, 0);
    if (line > 0) s.Plan().Draw_Cad_Line(line, ColorRed, 1);
  }
  // The shot is registered whatever the answer: it only says whether the
  // station moves on.
  if (Ask_Choice(QStringLiteral("移動しますか。"), MsgYesNo, QString()) != AnsYes) return;
  if (s.Control(u"CheckTrv").Value() == 1) {
    ObsSlopeDist = 0;
  } else {
    ObsSlopeDist = Obs2SlopeDist;
    ObsHorizontalText = Obs2HorizontalText;
    ObsVerticalText = Obs2VerticalText;
    KvtRecord = KvtRecord2;
    StakeTargetH = Round_Decimals(CurPointH, 3);
  }
  s.cmdTouroku().Set_Enabled(false);
  s.cmdSetuzoku().Set_Enabled(true);
  Obs2SlopeDist = 0;
  KvtRecord2.clear();
  s.txtKikai().Set_Text(s.txtBs().Text());
  StationIndex = BacksightIndex;
  BacksightIndex = 0;
  s.txtIH().Set_Text(s.txtFH().Text());
  for (QStringView f : {u"txtBs", u"txtVerti", u"txtTen", u"txtSuihei", u"txtKyori"}) s.Control(f).Set_Text(QString());
  s.Plan().Draw_Plan(0);
}

// ---- F6 --------------------------------------------------------------------------------

void F6_Connect(Main_Screen& s, Integer ff) {
  const Integer m = WorkMode;
  if (m == ModeRadial && !(Gpt800Step != 0 && measure_model::One_Man())) Close_Instrument_Link(s);
  if (CheckIhEntered == 1 && !(m == ModeStake && s.ChkSenkei().Value() == 1)) {
    if (Parse_Double(s.txtIH().Text()) == 0 || Parse_Double(s.txtFH().Text()) == 0) {
      // Yes: the heights are typed first, and the key stops here.
      if (!Ask_Go_On(QStringLiteral("器械高、目標高を入力しますか｡"), AnsNo, MsgYesNo, QStringLiteral("BrolvexPC  ")))
        return;
    }
  }
  if (m == ModeRadial) Peer_Send(s, 6, s.txtTen().Text());
  else if (m == ModeStake) Peer_Send(s, 6, s.txtSuihei().Text());
  if (ff != 0) s.CobTSSet().Set_ListIndex(ff);
  if (LanEnabled == 1) {
    Wait_Ms(200);
    Peer_Send(s, 23);
  }
  if (measure_model::One_Man()) {
    // At the prism the partner at the instrument runs the sequence; the
    // request sent above waits for its answer (the backsight, a reading,
    // why a step failed, or that it is done), a partner gone silent for the
    // link's fuse.
    if (LanEnabled == 1 && LanMirrorSide == 1) return;
    if (Gpt800Step == 2) {
      s.cmdSetuzoku().Set_BackColor(ColorActiveKey);
      Restart_Gpt800_Tracking(s);
      s.cmdSetuzoku().Set_BackColor(ColorButtonFace);
    } else {
      ReplyAction = 0;
      Run_Gpt800_Setup_Step(s);
    }
    return;
  }
  if (Show_Ts_Mode_List(s) == -1) return;
  TrackingSelected = 0;
  ReplyAction = 0;
  if (Start_Ts_Observation(s) != -1) return;
  if (measure_model::Own_Key()) {
    TsMeasurePhase = 1;
    return;
  }
  const int setting = Setting_Index(s);
  if (measure_model::Tracking_Entry(setting)) TrackingSelected = -1;
  Start_Backsight_Request(s);
  if (TsRequestState == 2) {
    // The set-up failed and was told: no backsight is awaited any more, so
    // a reading that comes now is not taken as one.
    TsRequestState = 0;
    TsMeasurePhase = 0;
    BacksightDone = 0;
  }
}

void F6_Two_Point(Main_Screen& s) {
  if (Open_Ts_Link(s, s.Comm(), 0) != -1) return;
  ReplyAction = 0;
  TsMeasurePhase = 5;
  StakeActive = 0;
  KvtRecord2.clear();
  Request_Ts_Measurement(s);
  Peer_Send(s, 23);
}

// Mode 3: the plan and the list with the level panel, by the state of F5.
void F6_Inverse_Radial(Main_Screen& s) {
  if (s.cmdTouroku().Enabled()) {
    s.Control(u"PicMain").Set_Visible(false);
    Screen_Control& frame3 = s.Control(u"Frame3");
    frame3.Set_Top(0);
    frame3.Set_Left(0);
    frame3.Set_Visible(true);
    s.CmdLvBs().Set_Enabled(Level_Model_Chosen(LevelModel));
    s.CmdLvFs().Set_Enabled(Level_Model_Chosen(LevelModel));
    s.Fill_Inverse_Radial_Grid();
    s.cmdTouroku().Set_Enabled(false);
    s.cmdSetuzoku().Set_Text(QStringLiteral("入力(F6)"));
    if (SaveKirokubo == 1) s.CmdTourokuTs().Set_Text(QStringLiteral("記録(F7)"));
    else s.CmdTourokuTs().Set_Enabled(false);
    s.Control(u"CmdF11").Set_Text(QStringLiteral("印刷(F11)"));
    s.Control(u"CmdF11").Set_Enabled(true);
  } else {
    s.Control(u"Frame3").Set_Visible(false);
    s.Grid1().Set_Rows(1);
    s.Control(u"Grid1").Set_Visible(false);
    s.cmdTouroku().Set_Enabled(true);
    s.CmdTourokuTs().Set_Enabled(true);
    for (QStringView c : {u"CmdSave", u"cmdZoom", u"cmdZentai", u"cmdIn", u"cmDout", u"CmdMemo", u"PicMain"})
      s.Control(c).Set_Visible(true);
    s.cmdSetuzoku().Set_Text(QStringLiteral("計算(F6)"));
    s.CmdTourokuTs().Set_Text(QStringLiteral("消去(F7)"));
    s.Control(u"CmdF11").Set_Text(QStringLiteral("(F11)"));
    s.Control(u"CmdF11").Set_Enabled(false);
  }
}

// ---- The keys of each mode ----------------------------------------------------------
// F5 to F7 of the modes whose key routines are the measurement's, added to the
// records of their families: the measured modes, and the keys of the other
// families that open the instrument link, the GPS panel, a form or a routine
// of this subsystem. The keys a family can answer by itself are in its own
// record (geodesy/Cogo_Mode_Handlers, observation/Point_Mode_Handlers, and
// those of the later subsystems in their own folders).

template <void (*Key)(Main_Screen&)>
bool Focus_After(Main_Screen& s) {
  Key(s);
  return true;
}

template <Integer Kind>
void Open_Genba(Main_Screen& s, Integer) {
  GenbaDialogKind = Kind;
  Show_frmGenba(s.Form());
}

bool F7_Radial_Or_Tracking(Main_Screen& s) {
  if (measure_model::Single_Tracking_Reading()) {
    F7_Tracking(s);
    return false;
  }
  return F7_Radial(s);
}

constexpr Work_Mode_Handler Radial_Keys = {
    .f5 = F5_Radial, .f7 = F7_Radial_Or_Tracking, .f6 = F6_Connect};
// The field book takes no one-man frames (they are read in the radial
// traverse, stake-out and batter boards): F5 has nothing to measure with
// that instrument, and says so before it asks the partner for anything.
bool F5_Field_Book(Main_Screen& s) {
  if (!measure_model::One_Man()) return F5_Radial(s);
  Tell_Refusal(One_Man_Field_Book_Text);
  return false;
}
constexpr Work_Mode_Handler Field_Book_Keys = {.f5 = F5_Field_Book, .f7 = F7_Radial_Or_Tracking};
constexpr Work_Mode_Handler Stake_Keys = {.f5 = F5_Stake, .f7 = F7_Stake, .f6 = F6_Connect};
// Batter boards set out with the total station, or with the GPS under RTK.
constexpr Work_Mode_Handler Batter_Keys = {.f5 = F5_Stake, .f7 = F7_Stake, .f6 = [](Main_Screen& s, Integer ff) {
  if (BatterUseRtk != 1) F6_Connect(s, ff);
  else F6_Gps_Link(s);
}};
constexpr Work_Mode_Handler Resection_Keys = {
    .f5 = F5_First_Sight, .f7 = Focus_After<F7_Resection>, .f6 = [](Main_Screen& s, Integer) { F6_Two_Point(s); }};
constexpr Work_Mode_Handler Boundary_Keys = {
    .f5 = F5_First_Sight, .f7 = Focus_After<F7_Boundary>, .f6 = [](Main_Screen& s, Integer) {
      if (Trim(s.txtBs().Text()).isEmpty()) {
        Show_Message(QStringLiteral("点Ｂを指示してください。"));
        return;
      }
      F6_Two_Point(s);
    }};
// F5 takes back the last picked point, F6 starts the sights, F7 records the
// readings or, on the second key text, clears the picks.
constexpr Work_Mode_Handler Inverse_Radial_Keys = {
    .f5 = [](Main_Screen& s) {
      if (SelectedCount > 0) {
        --SelectedCount;
        Show_Picked_Point_Names(s, 1);
        Services().Draw_Station_Lines(0);
      }
      return true;
    },
    .f7 = [](Main_Screen& s) {
      if (s.CmdTourokuTs().Text() == QStringLiteral("記録(F7)")) {
        Services().Write_Kirokubo(QString(), 0, 0, 0);
      } else {
        SelectedCount = 0;
        s.Plan().Draw_Plan(0);
        for (QStringView f : {u"txtSuihei", u"txtKyori", u"txtTen"}) s.Control(f).Set_Text(QString());
      }
      return true;
    },
    .f6 = [](Main_Screen& s, Integer) { F6_Inverse_Radial(s); }};
constexpr Work_Mode_Handler Syubo_Print_Keys = {.f7 = Focus_After<Syubo_Print_Key>};

constexpr Work_Mode_Handler Coord_Input_Keys = {.f5 = F5_Coord_Input};
constexpr Work_Mode_Handler Rename_Keys = {.f5 = F5_Rename};
constexpr Work_Mode_Handler Bl_Xy_Keys = {.f5 = F5_BlXy};
constexpr Work_Mode_Handler Coord_Area_Keys = {.f7 = Focus_After<F7_Save_Lot>, .f6 = [](Main_Screen& s, Integer) {
  GenbaDialogKind = 3;
  Services().Hide_Tin();
  Show_frmGenba(s.Form());
}};

// F5 of the GPS modes: the next fixes are averaged into a point.
bool F5_Gps_Register(Main_Screen&) {
  if (frmGPS* panel = Loaded_frmGPS()) Start_Gps_Registration(*panel);
  return true;
}
constexpr Work_Mode_Handler Gps_Measure_Keys = {
    // With the receiver's link not open no fix would come: said, nothing asked.
    .f5 = [](Main_Screen& s) {
      if (const QString missing = Gps_Link_Missing(); !missing.isEmpty()) {
        Tell_Refusal(missing);
        return false;
      }
      return F5_Gps_Register(s);
    },
    .f7 = Focus_After<F7_Gps_Target>, .f6 = [](Main_Screen& s, Integer) { F6_Gps_Link(s); }};
constexpr Work_Mode_Handler Gps_Replay_Keys = {
    .f5 = F5_Gps_Register, .f7 = Focus_After<F7_Gps_Target>,
    .f6 = [](Main_Screen& s, Integer) { F6_Gps_Replay(s); }};

// F7 of line editing asks the instrument for a reading.
constexpr Work_Mode_Handler Line_Edit_Keys = {.f7 = [](Main_Screen& s) {
  if (InstrumentOnline == 1) {
    TsMeasureRequested = 0;
    s.Comm().Set_RThreshold(1);
    Send_Ts_Initial_Request(s);
  } else {
    Tell_Refusal(Instrument_Not_Connected_Text);
  }
  return true;
}};

// The single route elements: F5 keeps the stake-out set-up, F6 opens the
// element's entry form.
template <Integer Kind>
constexpr Work_Mode_Handler Route_Element_Keys = {.f5 = Focus_After<F5_Save_Stake_Setup>, .f6 = Open_Genba<Kind>};

}  // namespace

void Install_Measure_Key_Handlers() {
  Add_Work_Mode_Slots(ModeRadial, &Radial_Keys);
  Add_Work_Mode_Slots(ModeFieldBook, &Field_Book_Keys);
  Add_Work_Mode_Slots(ModeStake, &Stake_Keys);
  Add_Work_Mode_Slots(ModeBatter, &Batter_Keys);
  Add_Work_Mode_Slots(ModeResectionCircles, &Resection_Keys);
  Add_Work_Mode_Slots(ModeResectionRadial, &Resection_Keys);
  Add_Work_Mode_Slots(ModeBoundary, &Boundary_Keys);
  Add_Work_Mode_Slots(ModeInverseRadial, &Inverse_Radial_Keys);
  Add_Work_Mode_Slots(ModeSyuboPrint, &Syubo_Print_Keys);
  Add_Work_Mode_Slots(ModeCoordInput, &Coord_Input_Keys);
  Add_Work_Mode_Slots(ModeRenameDelete, &Rename_Keys);
  Add_Work_Mode_Slots(ModeBlToXy, &Bl_Xy_Keys);
  Add_Work_Mode_Slots(ModeXyToBl, &Bl_Xy_Keys);
  Add_Work_Mode_Slots(ModeCoordArea, &Coord_Area_Keys);
  Add_Work_Mode_Slots(ModeGpsMeasure, &Gps_Measure_Keys);
  Add_Work_Mode_Slots(ModeGpsReplay, &Gps_Replay_Keys);
  Add_Work_Mode_Slots(ModeLineEdit, &Line_Edit_Keys);
  Add_Work_Mode_Slots(ModeRosenStraight, &Route_Element_Keys<4>);
  Add_Work_Mode_Slots(ModeRosenCurveEc, &Route_Element_Keys<5>);
  Add_Work_Mode_Slots(ModeRosenCurveIp, &Route_Element_Keys<7>);
  Add_Work_Mode_Slots(ModeRosenClothoid, &Route_Element_Keys<6>);
}

// ---- The handlers ---------------------------------------------------------------------

namespace {

// A key at the prism that sent its request to the partner at the instrument
// leaves it awaited, whatever the key did with the reply watch meanwhile (a
// registration holds it, the one-man sequence keeps none of its own): the
// partner's reading, its failure or the link's fuse ends the request, which
// the watch then tells.
class Partner_Answer_Watch {
 public:
  explicit Partner_Answer_Watch(Main_Screen& s) : s_(s) {}
  ~Partner_Answer_Watch() {
    if (s_.Peer().Awaits_Partner_Answer() && !s_.Timer1().Enabled()) s_.Timer1().Set_Enabled(true);
  }
  Partner_Answer_Watch(const Partner_Answer_Watch&) = delete;
  Partner_Answer_Watch& operator=(const Partner_Answer_Watch&) = delete;

 private:
  Main_Screen& s_;
};

}  // namespace

void cmdTouroku_Main(Main_Screen& s) {
  const Partner_Answer_Watch watch(s);
  const Work_Mode_Handler& mode = Current_Mode_Handler();
  if (!mode.f5 || mode.f5(s)) s.Focus_Observation_Field();
}

void cmdSetuzoku_Main(Main_Screen& s, Integer ff) {
  const Partner_Answer_Watch watch(s);
  if (const Work_Mode_Handler& mode = Current_Mode_Handler(); mode.f6) mode.f6(s, ff);
}

void CmdTourokuTs_Main(Main_Screen& s) {
  const Partner_Answer_Watch watch(s);
  const Work_Mode_Handler& mode = Current_Mode_Handler();
  if (!mode.f7 || mode.f7(s)) s.Focus_Observation_Field();
}

}  // namespace brolvex
