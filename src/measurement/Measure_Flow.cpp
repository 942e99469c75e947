/*
 * Asks a total station for measurements and turns each reply into a backsight, a stake-out shot, a
 * two-point sight or a radial point that can be registered. Requests leave through
 * Start_Backsight_Request and Start_Ts_Measurement; replies enter Get_Rs232cTS2, which tries a
 * pending backsight first, then an active stake-out target, then the handler of the work mode. The
 * steps share global state: TsMeasurePhase says which sight is expected, ReplyAction whether the
 * shot is to be registered, and the Obs, Ts and Latest texts carry the angles and distance between
 * calls. A backsight has to be accepted before Start_Ts_Measurement asks for a shot.
 * Calc_Radial_Point must run before Register_Measured_Point, which stores the point and
 * observation it left behind.
 */
#include "measurement/Measure_Flow.h"

#include <cmath>

#include "core/Genba.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Reductions.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "core/Work_Mode_Handler.h"
#include "core/ManagementFile.h"
#include "core/Refusal_Words.h"
#include "core/Work_Modes.h"
#include "geodesy/CogoModes.h"
#include "geodesy/CogoState.h"
#include "instruments/Angle_Set.h"
#include "instruments/Distance_Readings.h"
#include "instruments/GeoCom.h"
#include "instruments/Kvt_Log.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Link_State.h"
#include "instruments/Mode_Lists.h"
#include "instruments/Serial_Link.h"
#include "instruments/Srx.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "instruments/Upload.h"
#include "measurement/Auto_Line.h"
#include "measurement/Measure_Models.h"
#include "measurement/Measure_State.h"
#include "measurement/Radial.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

bool Is_Field_Mode(Integer m) { return Work_Mode_Traits(m).Has(Mode_Trait::Field); }
// Radial traverse and the field book: each shot a row of the point list or the book.
bool Is_Book_Mode(Integer m) { return Work_Mode_Traits(m).Has(Mode_Trait::Book_Shots); }
// In this case Start_Backsight_Request sends point data in place of a zero set, and Take_Backsight
// accepts a backsight whose reading is not zero.
bool Sokkia_Stake_Case() {
  return TsUseStakeoutOrOutput == 1 && measure_model::Stakeout_Setup() && WorkMode == ModeStake;
}
bool Is_Motor_Model() { return measure_model::Motorised(); }

QString Trim(const QString& t) { return t.trimmed(); }
QString Relay_Text(const QString& h, const QString& v, const QString& d) {
  return QStringLiteral(",") + h + QStringLiteral(",") + v + QStringLiteral(",") + d;
}
// The code tells the partner what the reading was used for: 10 a backsight, 11 a shot only shown
// or guided, 12 a registered shot, 18 and 19 the first and second sight of a resection. The text
// starts with a comma, as in ",h,v,d".
void Relay(Main_Screen& s, Byte code, const QString& h, const QString& v, const QString& d) {
  s.Peer().Send_Lan_Message(code, Relay_Text(h, v, d));
}
int Setting_Index(Main_Screen& s) { return s.CobTSSet().ListIndex(); }

// Cuts a text at its first NUL and trims it.
QString Trim_At_Nul(const QString& t) {
  // Without a NUL, indexOf gives -1 and the whole text is kept.
  const qsizetype nul = t.indexOf(QChar(0));
  return (nul >= 0 ? t.left(nul) : t).trimmed();
}

// Reads a point's name of a set-up field again when the field no longer
// matches its index; false, told, when the name is not in the list.
bool Resolve_Setup_Field(Main_Screen& s, QStringView field, Long& index) {
  const QString name = Trim(s.Control(field).Text());
  // The index is trusted only while it lies in the list and still names the point in the field, so
  // a name typed over the old one forces a new search.
  if (index >= 1 && index <= PointCount && name == PointName[index].trimmed()) return true;
  const Long found = Find_Point_By_Name(name, 0);
  if (found == 0) {
    // The index keeps its old value on refusal; callers must stop on false rather than go on with
    // it.
    Tell_Refusal(Unknown_Point_Text(name));
    return false;
  }
  index = found;
  return true;
}

// The sight of modes 9 and 10 to the point `index`: the station height from
// it and the reduced horizontal distance, shown in `distance_field`.
Double Resection_Sight(Main_Screen& s, Long index, const Ts_Reading& r, QStringView distance_field) {
  const Double ih = Parse_Double(s.txtIH().Text()), fh = Parse_Double(s.txtFH().Text());
  const Double slope = r.slope_distance;
  const Double z = Convert_Dms_To_Rad(r.vertical);
  // Without a valid index or a known height of the sighted point no station height can be derived,
  // and NoHeight is handed on to the distance reduction and to the caller.
  const Double height = index >= 1 && index <= PointCount && PointH[index] != NoHeight
                            ? Height_From_Sight(PointH[index], r.vertical, slope, ih, fh)
                            : NoHeight;
  // The horizontal distance is rounded to the millimetre before it is reduced: a slope of 100 m at
  // a zenith of 60° gives 86.6025 and so 86.603. The absolute value keeps it positive for zenith
  // angles beyond 180°.
  Double horizontal = Round_Decimals(std::fabs(slope * std::sin(z)), 3);
  const Double reduced = Reduce_Distance_To_Point(horizontal, Integer(index), height, ih, fh);
  s.Control(distance_field).Set_Text(Format_Decimals(reduced, 3));
  return height;
}

// The sight the repeated readings made, as numbers: its angles are those of
// its first reading (kept as ObsHorizontalText and ObsVerticalText), its
// distance ObsSlopeDist (the mean of several).
Radial_Shot Sight_Shot(const Ts_Reading& r) {
  if (DistReadingsTaken > 1) return {Parse_Double(ObsHorizontalText), Parse_Double(ObsVerticalText), ObsSlopeDist};
  return {r.horizontal, r.vertical, ObsSlopeDist};
}

// The shot of modes 1 and 42 once the reading is in the fields, by the
// measurement setting: "H" the horizontal angle with the zenith shown
// before, "HV" both angles, "H90" the horizontal angle with 90°; each with
// the slope distance kept. The distance settings take the sight.
Radial_Shot Book_Shot(Main_Screen& s, const Ts_Reading& r, int setting) {
  switch (setting) {
    // With RadialDisplay 0 the zenith still stands in txtVerti. The other displays put coordinates
    // or route values in that field, so the zenith has to come from the kept text.
    case 0: return {r.horizontal, Parse_Double(RadialDisplay == 0 ? s.txtVerti().Text() : ObsVerticalText), ObsSlopeDist};
    case 1: return {r.horizontal, r.vertical, ObsSlopeDist};
    case 2: return {r.horizontal, 90.0, ObsSlopeDist};
    default: return Sight_Shot(r);
  }
}

// The reading brought a distance (an angle-only sight relayed by the
// partner brings none, or 0 m).
bool Has_Measured_Distance(const Ts_Reading& r) { return r.has_distance && r.slope_distance > 0; }

void Backsight_Record_Book(Main_Screen& s, bool with_point) {
  const QString bs = s.txtBs().Text();
  // With a point the book gets the CurPoint values, so the radial calculation has to run before
  // this call.
  if (with_point) Services().Write_Kirokubo(bs, CurPointX, CurPointY, CurPointH);
  else Services().Write_Kirokubo(bs, 0, 0, 0);
}

// The backsight's distance (ObsSlopeDist) against the known one, with the
// reply watch held while the comparison is shown; true when the station's
// height was worked out again.
bool Checked_Backsight_Distance(Main_Screen& s, const QString& vertical) {
  const Reply_Watch_Hold hold(s);
  return Check_Backsight_Distance(s.txtIH().Text(), s.txtFH().Text(), vertical, ObsSlopeDist);
}

// The backsight of a new set-up (phase 1). 0 when refused or while more
// distance readings are due. A distance setting compares the sight's
// distance with the known one only when the reading brought one: a check
// of a distance never measured is no check.
Integer Take_Backsight(Main_Screen& s, Ts_Reading& r) {
  // These are references into r, not copies: when the zero set below changes r.horizontal_text, h
  // changes too, and what is relayed and kept afterwards is "0.0000".
  const QString& h = r.horizontal_text;
  const QString& v = r.vertical_text;
  const QString& d = r.distance_text;
  CurrentMemo.clear();
  BacksightReading = Convert_Dms_To_Rad(r.horizontal);
  // Set before the checks; the branch that refuses a reading other than zero takes it back to 0,
  // which makes Start_Ts_Measurement ask for the backsight again.
  BacksightDone = 1;
  LastHorizDistance = LastSeaLevelDistance = LastPlaneDistance = 0;
  const int setting = Setting_Index(s);
  if (measure_model::Backsight_Zero_Set(setting)) {
    Set_Ts_Horizontal_Angle(s, s.Comm(), 0);
    BacksightReading = 0;
    r.horizontal_text = QStringLiteral("0.0000");
    r.horizontal = 0;
    // While a target is being staked txtSuihei holds the name of the target, not an angle, so it
    // must not be overwritten.
    if (StakeActive != 1) s.txtSuihei().Set_Text(QStringLiteral("0.0000"));
  }
  if (NoMotorSetting == 1) {
    if (measure_model::Gsi_Motor()) Set_Tps1100_Mode(s, s.Comm(), 0);
    if (measure_model::GeoCom()) Set_Tps1200_Tracking_Mode(s, 1);
  }
  const Integer m = WorkMode;
  if (Is_Book_Mode(m)) {
    Relay(s, 10, h, v, d);
    // A return of 0 skips End_Steps in the caller, so the phase stays 1 and the next reading comes
    // back here as a further one of the same backsight.
    if (Accumulate_Distance_Readings(s, r) == 0) return 0;
    // List entries 0 to 2 are the angle settings and those above 2 the distance settings, so only
    // the latter can have a backsight distance to compare.
    if (m == ModeRadial && setting > 2 && Has_Measured_Distance(r)) {
      ObsSlopeDist = r.slope_distance;
      const bool back_calculated = Checked_Backsight_Distance(s, v);
      const Radial_Shot shot = Sight_Shot(r);
      // Calculated before the book entry because that entry writes the point this call leaves in
      // CurPointX, CurPointY and CurPointH.
      Calc_Radial_Point(s, 1, &shot);
      Backsight_Record_Book(s, true);
      // The station is written again only when the check gave it a new height.
      if (back_calculated) Services().Write_Kirokubo_Station();
    } else {
      Backsight_Record_Book(s, false);
    }
    if (m == ModeRadial) {
      const Radial_Shot shot = Sight_Shot(r);
      Calc_Radial_Point(s, 1, &shot);
      Wait_Ms(100);
      // The backsight may have been taken by angle alone; entry 3 makes the shots that follow
      // measure distances.
      s.CobTSSet().Set_ListIndex(3);
    }
  } else if (m == ModeStake || m == ModeBatter) {
    // Stake-out and batter work need a backsight that reads zero. A refused reading leaves the
    // phase at 1, so the next reply is tried as the backsight again.
    if (!Sokkia_Stake_Case() && !Backsight_Reads_Zero(BacksightReading)) {
      Show_Message(QStringLiteral("角度を 0-0-0 に設定してください。"));
      BacksightDone = 0;
      return 0;
    }
    Relay(s, 10, h, v, d);
    TsHorizontalText = h;
    TsVerticalText = v;
    TsSlopeDistText = d;
    if (setting < 3 || !Has_Measured_Distance(r)) {
      Backsight_Record_Book(s, false);
    } else {
      if (LanEnabled == 1) Wait_Ms(200);
      ObsSlopeDist = r.slope_distance;
      const bool back_calculated = Checked_Backsight_Distance(s, v);
      Backsight_Record_Book(s, false);
      if (back_calculated) Services().Write_Kirokubo_Station();
    }
    if (m == ModeStake) {
      s.Set_Stake_Target(1);
      if (!Services().Route_Computed() && Is_Motor_Model()) s.Control(u"CheckLP").Set_Enabled(true);
    }
  }
  if (m != ModeFieldBook) Write_Kvt_Station_Records(s);
  PlayBeep(8);
  if (m == ModeStake || m == ModeBatter) {
    if (measure_model::Stakeout_Popup()) Reset_Ts_Mode_Button(s);
    else s.cmdSetuzoku().Set_Enabled(false);
    if (m == ModeStake) s.Control(u"CmdF11").Set_Enabled(true);
    s.CmdTourokuTs().Set_Text(QStringLiteral("登録(F7)"));
    s.CobTSSet().Set_ListIndex(3);
  } else if (m != ModeFieldBook) {
    s.cmdSetuzoku().Set_Enabled(false);
  }
  s.cmdTouroku().Set_Enabled(true);
  s.CmdTourokuTs().Set_Enabled(true);
  if (Is_Book_Mode(m)) s.CobTSSet().Set_ListIndex(3);
  if (Is_Field_Mode(m)) {
    if (measure_model::Srx()) {
      Wait_Ms(TsWaitMs);
      Send_Srx_Command(s, 51);
    } else if (measure_model::GeoCom()) {
      Wait_Ms(TsWaitMs);
      Send_GeoCom_Command(s, 47, QString());
    } else if (measure_model::Shows_Leica_Target_Type()) {
      Wait_Ms(TsWaitMs);
      Show_Leica_Target_Type(s);
    }
  }
  if (m == ModeRadial || m == ModeStake) s.Show_Line_Button(1);
  return -1;
}

// The F record of the first (phase 4, the point in txtKikai) or second
// (phase 5, the point in txtBs) sight of the two-point modes.
void Keep_Two_Point_Record(Main_Screen& s, const Ts_Reading& r, bool first) {
  // The first sight goes to KvtRecord under r9001 and the second to KvtRecord2 under r9002, so
  // both are still there when the second has been taken.
  const QString name = Trim(first ? s.txtKikai().Text() : s.txtBs().Text());
  (first ? KvtRecord : KvtRecord2) = Sight_F_Record(name, s.txtFH().Text(),
                                                    first ? QStringLiteral("r9001") : QStringLiteral("r9002"),
                                                    r.horizontal_text, r.vertical_text, r.distance_text);
}

// A sight of the resection (phase 4 to point A in txtKikai, phase 5 to
// point B in txtBs): the station height from it and the reduced distance;
// the second also the included angle. The radial resection takes the first
// sight's reading as the backsight reading.
void Resection_Two_Sights(Main_Screen& s, const Ts_Reading& r, bool first_is_backsight) {
  const QString& h = r.horizontal_text;
  const QString& v = r.vertical_text;
  const QString& d = r.distance_text;
  const bool first = TsMeasurePhase == 4;
  Keep_Two_Point_Record(s, r, first);
  if (first) {
    // The point A sight is reduced against StationIndex and the point B sight against
    // BacksightIndex: in a resection these two hold the known points, not a station and its
    // backsight.
    HeightFromPointA = Resection_Sight(s, StationIndex, r, u"txtSuihei");
    // Kept in radians until the second sight arrives, since the included angle needs both
    // readings.
    ResectionFirstReading = Convert_Dms_To_Rad(r.horizontal);
    s.cmdSetuzoku().Set_Enabled(true);
    // The shots taken later are turned from point A, so its reading has to serve as the backsight
    // reading.
    if (first_is_backsight) BacksightReading = ResectionFirstReading;
    Relay(s, 18, h, v, d);
  } else {
    HeightFromPointB = Resection_Sight(s, BacksightIndex, r, u"txtVerti");
    const Double angle = Included_Angle_Dms(ResectionFirstReading, Convert_Dms_To_Rad(r.horizontal));
    s.txtKyori().Set_Text(Format_Decimals(angle, 4));
    Relay(s, 19, h, v, d);
  }
  s.Process_Field_Enter(5);
  Show_Resection_Heights();
}

// Closes a finished sight: phase 0 means no particular sight is expected, and the flush drops
// input left over so that it is not read as the next reply. Paths that wait for another reading
// return without calling this, because it would lose their phase.
void End_Steps(Main_Screen& s) {
  TsMeasurePhase = 0;
  BsTrackingStart = 0;
  Flush_Ts_Input(s.Comm());
  // Registration by hand is opened only once a backsight stands.
  if (BacksightDone == 1) s.cmdTouroku().Set_Enabled(true);
  Services().Disable_Lan_Display_Buttons();
}

// The radial result against the computed route: its chainage, its signed
// offset and its height into the three fields. Without a foot on any element
// the chainage and offset fields are emptied; without a route nothing changes.
// The result point itself stays where the shot put it.
void Show_Route_Position(Main_Screen& s) {
  if (!Services().Route_Computed()) return;
  CurPointName.clear();   // the foot is worked out for a nameless record
  QString chainage;
  Double offset = 0, foot_chainage = 0, foot_x = 0, foot_y = 0;
  if (!Services().Route_Inverse_Width(chainage, offset, foot_chainage, foot_x, foot_y)) {
    s.txtSuihei().Set_Text(QString());
    s.txtVerti().Set_Text(QString());
    return;
  }
  s.txtSuihei().Set_Text(chainage.trimmed());
  s.txtVerti().Set_Text(Format_Decimals(offset, ChainageDecimals + 2));
  // The height is that of the measured point, not of the foot on the route.
  s.txtKyori().Set_Text(Format_Decimals(CurPointH, 3));
}

}  // namespace

// ---- Reception --------------------------------------------------------------------------

bool Nonprism_Search_Continues() {
  // The search goes on only while a stake shot is pending in stake-out mode on a motorised model
  // that turns horizontally only. The limit is inclusive: with NonPrismSearchMax at 3, tries 0 to
  // 3 continue and 4 ends it.
  return StakeShotPending == 1 && StakeoutTurnHorizontalOnly == 1 && WorkMode == ModeStake && Is_Motor_Model() &&
         NonPrismSearchOn == 1 && NonPrismSearchTries <= NonPrismSearchMax;
}

void Start_Ts_Measurement(Main_Screen& s) {
  // Bytes left from an earlier reply would otherwise be joined to the front of the new one.
  CommRxBuffer.clear();
  const Integer m = WorkMode;
  // In tracking mode 2 a field mode gets no single request from here; only the buffer has been
  // emptied.
  if (Is_Field_Mode(m) && TsTrackMode == 2) return;
  // The count has to start at zero for a new sight, or readings of the previous one would enter
  // its mean.
  if (m == ModeStake || m == ModeBatter) DistReadingsTaken = 0;
  if (Is_Book_Mode(m) && Setting_Index(s) > 2) DistReadingsTaken = 0;
  if (BacksightDone == 0) {
    Show_Message(QStringLiteral("ＢＳ観測を実行してください。"));
    return;
  }
  // Values other than 0 and 1 end the request without a message.
  if (BacksightDone != 1) return;
  if (StakeActive == 1 && Trim(s.txtSuihei().Text()).isEmpty()) {
    Show_Message(QStringLiteral("杭打ち点を指示してください。"));
    return;
  }
  // This choice decides what becomes of the reply. Phase 0 is raised to 3 in Observation_Steps
  // when CmdTourokuTs is enabled, and with ReplyAction 1 that registers the shot in a book mode.
  // Phase 2 stays as it is, so the shot is only shown.
  TsMeasurePhase = ReplyAction == 1 ? 0 : 2;
  Request_Ts_Measurement(s);
}

// Sets the instrument to zero when the last grid row starts a station other than that of the row
// above. With 5 rows and the cursor in row 4, the name in row 3, column 1 is compared with
// txtKikai; an empty name on either side, or the same name, leaves the angle alone.
void Zero_Set_On_New_Station(Main_Screen& s) {
  TrackingSelected = 0;
  Screen_Grid& g = s.Grid1();
  QString previous;
  if (g.Row() == g.Rows() - 1 && g.Row() >= 1) previous = Trim(g.Text(g.Row() - 1, 1));
  const QString station = Trim(s.txtKikai().Text());
  if (previous.isEmpty() || station.isEmpty() || previous == station || BsZeroSet != 1) return;
  const int setting = Setting_Index(s);
  // TrackingSelected is raised only for the length of the angle command and cleared again after
  // it.
  if (measure_model::Station_Tracking_Entry(setting))
    TrackingSelected = -1;
  if (measure_model::Srx() && NoMotorSetting == 0 && TrackingSelected == 0) Send_Srx_Command(s, 28);
  PlayBeep(1);
  Set_Ts_Horizontal_Angle(s, s.Comm(), 0);
  TrackingSelected = 0;
}

void Start_Backsight_Request(Main_Screen& s) {
  DistReadingsTaken = 0;
  // On the mirror side of a LAN pair nothing is sent to the instrument here. If this side also
  // measures, the send time is noted and the timer started.
  if (LanEnabled == 1 && LanMirrorSide == 1) {
    PlayBeep(18);
    if (LanMeasureSide == 1) {
      TsSendTime = Tick_Ms();
      s.Timer1().Set_Enabled(true);
    }
    return;
  }
  if (measure_model::Srx()) {
    // Without automatic aiming a single command is enough. Otherwise, unless NoMotorSetting is on,
    // the tracking settings must be accepted (-1) before the backsight goes on.
    if (SrxBsNoAutoAim == 1) Send_Srx_Command(s, 28);
    else if (NoMotorSetting == 0 && Send_Srx_Tracking_Settings(s) != -1) return;
  }
  bool initial = true;
  if (Sokkia_Stake_Case()) {
    PlayBeep(32);
    if (Send_Ts_Point_Data(s, 0) != -1) return;
  } else {
    if (BsZeroSet == 1) {
      PlayBeep(1);
      if (measure_model::GeoCom()) Send_GeoCom_Command(s, 5, QStringLiteral("0"));
      // Cleared first, so that a 2 found after the call comes from this zero set; the backsight is
      // then given up with a beep.
      TsRequestState = 0;
      Set_Ts_Horizontal_Angle(s, s.Comm(), 0);
      TrackingSelected = 0;
      if (TsRequestState == 2) {
        PlayBeep(25);
        return;
      }
    }
    s.Comm().Set_RThreshold(1);
    if (Current_Work_Mode().Has(Mode_Trait::Measure_Key) && Setting_Index(s) > 2) {
      // A set-up not taken (told) ends the measurement before it is asked.
      if (measure_model::Gsi_Motor() && NoMotorSetting == 1 && !Set_Tps1100_Mode(s, s.Comm(), 2)) return;
      // A distance setting goes through the ordinary measurement request. The flag marks it as the
      // start of a backsight until End_Steps clears it.
      BsTrackingStart = 1;
      Request_Ts_Measurement(s);
      return;
    }
    PlayBeep(18);
  }
  if (initial) {
    s.Focus_Observation_Field();
    TsMeasureRequested = 0;
    s.Comm().Set_RThreshold(1);
    // Reached with an angle setting, or when the point data of the Sokkia case was sent; no
    // distance is requested on this path.
    Send_Ts_Initial_Request(s);
  }
}

// ---- Processing ---------------------------------------------------------------------------

namespace {

// How a book mode registers a shot it asked for, and what it shows of one
// only shown.
struct Book_Steps {
  // Either entry may be null, and Observation_Steps tests for that before calling.
  void (*register_shot)(Main_Screen& s, const Ts_Reading& r, int setting);
  void (*show_shot)(Main_Screen& s, const Ts_Reading& r, int setting);
};

// The observation steps: the reading into the fields (a book mode by its
// measurement setting, the distance settings through the sight's readings),
// then registered or only shown. Only a book mode registers.
Integer Observation_Steps(Main_Screen& s, const Ts_Reading& reading, const Book_Steps* steps) {
  // The sight's readings replace the distance by their mean: what is relayed,
  // registered and shown afterwards is the sight's.
  Ts_Reading r = reading;
  // Bound to the copy r, so a distance replaced while the readings are accumulated is also the one
  // relayed below.
  const QString& h = r.horizontal_text;
  const QString& v = r.vertical_text;
  const QString& d = r.distance_text;
  const bool book = Is_Book_Mode(WorkMode);
  const int setting = Setting_Index(s);
  // From the second reading of a sight on, the shown distance is cleared first. Two equal readings
  // would otherwise meet the repeat test below, and the second would be dropped instead of
  // counting towards the mean.
  if (DistReadingsTaken > 0 && book && setting > 2) s.txtKyori().Set_Text(QString());
  // A reading equal to all three fields is a repeat of what is already shown: it ends the sight as
  // done, without relaying or registering it.
  if (Trim(s.txtSuihei().Text()) == Trim(h) && Trim(s.txtVerti().Text()) == Trim(v) &&
      Trim(s.txtKyori().Text()) == Trim(d)) {
    ReplyAction = 0;
    End_Steps(s);
    return -1;
  }
  // Phase 3 stands for a shot that may be registered. The reading count is kept when ReplyAction
  // is 1, since readings of the same sight may already have been taken.
  if (s.CmdTourokuTs().Enabled() && TsMeasurePhase == 0) {
    TsMeasurePhase = 3;
    if (ReplyAction != 1) DistReadingsTaken = 0;
  }
  if (book) {
    switch (setting) {
      case 0:
        s.txtSuihei().Set_Text(h);
        ObsHorizontalText = h;
        break;
      case 1:
        s.txtSuihei().Set_Text(h);
        s.txtVerti().Set_Text(v);
        ObsHorizontalText = h;
        ObsVerticalText = v;
        break;
      case 2:
        s.txtSuihei().Set_Text(h);
        // At 90° the line is level, so the slope distance counts as the horizontal distance.
        s.txtVerti().Set_Text(QStringLiteral("90.0000"));
        ObsHorizontalText = h;
        ObsVerticalText = QStringLiteral("90.0000");
        break;
      default:
        // More readings are due: the partner sees this one, but End_Steps is left out so that the
        // phase and the count last until the next.
        if (Accumulate_Distance_Readings(s, r) == 0) {
          Relay(s, 11, h, v, d);
          return 0;
        }
        break;
    }
  } else {
    s.txtSuihei().Set_Text(h);
    s.txtVerti().Set_Text(v);
    s.txtKyori().Set_Text(d);
  }
  // A shot is registered when ReplyAction is 1 and the phase is 3. With TsAutoRegister 1 either of
  // the two is enough: ReplyAction 0 in phase 3 registers, while ReplyAction 0 in phase 2 is only
  // shown.
  const bool asked = ReplyAction == 1 && TsMeasurePhase == 3;
  const bool from_instrument = TsAutoRegister == 1;
  bool register_it = asked || (from_instrument && (ReplyAction == 1 || TsMeasurePhase == 3));
  // Only one of the two conditions holds and the instrument may not register by itself, so the
  // shot is shown and ReplyAction 2 goes back to the caller.
  if (!register_it && !asked && (ReplyAction == 1) != (TsMeasurePhase == 3) && TsAutoRegister == 0) {
    ReplyAction = 2;
    TsMeasurePhase = 0;
  }
  if (register_it && book) {
    Relay(s, 12, h, v, d);
    if (steps && steps->register_shot) steps->register_shot(s, r, setting);
    s.Move_Cursor_To_Register();
  } else {
    PlayBeep(24);
    Relay(s, 11, h, v, d);
    if (steps && steps->show_shot) steps->show_shot(s, r, setting);
  }
  End_Steps(s);
  return -1;
}

// Mode 1: the radial point of the shot, registered or shown.
constexpr Book_Steps Radial_Steps = {
    .register_shot =
        [](Main_Screen& s, const Ts_Reading& r, int setting) {
          const Radial_Shot shot = Book_Shot(s, r, setting);
          Register_After_Measure(s, &shot);
        },
    .show_shot =
        [](Main_Screen& s, const Ts_Reading& r, int setting) {
          const Radial_Shot shot = Book_Shot(s, r, setting);
          Calc_Radial_Point(s, 1, &shot);
        },
};

// Mode 42: the sight becomes the field book's row, with its memo and its
// record-book entry.
constexpr Book_Steps Field_Book_Steps = {
    .register_shot =
        [](Main_Screen& s, const Ts_Reading&, int) {
          HandMemoName = s.txtTen().Text();
          Memo_In(s, QString(), s.txtTen().Text());
          Services().Write_Kirokubo(s.txtTen().Text(), 0, 0, 0);
          s.Write_Obs_Grid_Row(0);
          Open_Field_Book_Memo(s);
          // With the distance field empty, a later sight with the same angles and distance no
          // longer equals the fields and is not dropped as a repeat.
          s.txtKyori().Set_Text(QString());
          // The request has been used up; left at 1 it could register the next reading as well.
          ReplyAction = 0;
          ++ShotsRegistered;
        },
    .show_shot = nullptr,
};

// A shot of the stake-out target: guidance to it, the shot kept for F7.
void Take_Stake_Shot(Main_Screen& s, const Ts_Reading& r) {
  const QString& h = r.horizontal_text;
  const QString& v = r.vertical_text;
  const QString& d = r.distance_text;
  // txtSuihei holds the name of the target here, and the record carries it with its affix.
  KvtRecord = Sight_F_Record(Trim(Add_Name_Affix(Trim(s.txtSuihei().Text()))), s.txtFH().Text(),
                             QStringLiteral("r9000"), h, v, d);
  TsHorizontalText = h;
  TsVerticalText = v;
  TsSlopeDistText = d;
  ObsSlopeDist = r.slope_distance;
  s.Set_Stake_Target(0);
  s.Guide_Stake(r, 1, 1);
  Relay(s, 11, h, v, d);
  // One of the conditions under which Nonprism_Search_Continues lets the search go on.
  StakeShotPending = 1;
}

}  // namespace

Integer Take_Radial_Reading(Main_Screen& s, const Ts_Reading& r) { return Observation_Steps(s, r, &Radial_Steps); }

Integer Take_Field_Book_Reading(Main_Screen& s, const Ts_Reading& r) {
  return Observation_Steps(s, r, &Field_Book_Steps);
}

// Phases other than 4 and 5 only beep and end the sight; the reading is not used.
Integer Take_Resection_Reading(Main_Screen& s, const Ts_Reading& r, bool first_is_backsight) {
  PlayBeep(24);
  if (TsMeasurePhase == 4 || TsMeasurePhase == 5) Resection_Two_Sights(s, r, first_is_backsight);
  End_Steps(s);
  return -1;
}

Integer Take_Boundary_Reading(Main_Screen& s, const Ts_Reading& r) {
  PlayBeep(24);
  if (TsMeasurePhase == 4 || TsMeasurePhase == 5) {
    const bool first = TsMeasurePhase == 4;
    Keep_Two_Point_Record(s, r, first);
    // The two sights go to separate sets, Obs and Obs2, which Measurement_Facet::Sight hands out
    // as the first and the second. They are filled before the check is calculated, which runs
    // after either sight.
    if (first) {
      ObsHorizontalText = r.horizontal_text;
      ObsSlopeDist = r.slope_distance;
      ObsVerticalText = r.vertical_text;
      s.cmdSetuzoku().Set_Enabled(true);
    } else {
      Obs2HorizontalText = r.horizontal_text;
      Obs2SlopeDist = r.slope_distance;
      Obs2VerticalText = r.vertical_text;
    }
    Calc_Boundary_Check(s, 1, 1);
  }
  End_Steps(s);
  return -1;
}

Integer Take_Line_Edit_Reading(Main_Screen& s, const Ts_Reading& r) {
  PlayBeep(24);
  s.Control(u"txtCadSuihei").Set_Text(Trim(r.horizontal_text));
  Calc_Line_Edit_Angle(s, 0);
  End_Steps(s);
  return -1;
}

Integer Take_Batter_Reading(Main_Screen& s, const Ts_Reading& r) {
  const QString& h = r.horizontal_text;
  const QString& v = r.vertical_text;
  const QString& d = r.distance_text;
  // In batter work the name of the point is taken from txtKyori, so that field does not hold a
  // distance here.
  KvtRecord = Sight_F_Record(Trim(s.txtKyori().Text()), s.txtFH().Text(), QStringLiteral("r9000"), h, v, d);
  TsHorizontalText = h;
  TsVerticalText = v;
  TsSlopeDistText = d;
  ObsSlopeDist = r.slope_distance;
  s.Guide_Batter_Measure(r);
  Relay(s, 11, h, v, d);
  End_Steps(s);
  return -1;
}

Integer Get_Rs232cTS2(Main_Screen& s, const Ts_Reading& reading, Byte& reply_action) {
  // A copy is needed because Take_Backsight sets the horizontal angle of its reading to zero after
  // a zero set.
  Ts_Reading r = reading;
  ReplyAction = reply_action;
  // The steps change the global ReplyAction. The destructor copies it back to the caller on each
  // way out, including the early returns.
  struct Write_Back {
    Byte& out;
    ~Write_Back() { out = ReplyAction; }
  } write_back{reply_action};
  if (TsMeasurePhase == 1) {
    // On 0 the phase must stay 1, either for more distance readings or for another try after a
    // refusal, so End_Steps is not run.
    if (Take_Backsight(s, r) == 0) return 0;
    End_Steps(s);
    return -1;
  }
  // A stake-out target being staked takes every shot, whatever asked it.
  if (StakeActive == 1) {
    Take_Stake_Shot(s, r);
    End_Steps(s);
    return -1;
  }
  // A mode without a handler of its own goes through the common steps with null steps, which show
  // the reading and call nothing further.
  if (const auto take = Current_Mode_Handler().asked_reading) return take(s, r);
  return Observation_Steps(s, r, nullptr);
}

void Memo_In(Main_Screen&, const QString& memo, const QString& name) {
  // The memo is replaced even when the form is switched off, so the memo of the previous point
  // does not pass to this one.
  CurrentMemo = memo;
  if (MemoOnRegister == 1) {
    LastNames[0] = name;
    Services().Show_frmMemo2();
  }
}

// Brings back the set-up last used by Calc_Radial_Point. The heights were kept in single
// precision; three decimals remove the difference, so 1.45, held as about 1.45000005, is shown as
// 1.450. An index outside the list leaves its name field untouched.
void Restore_Station_Setup(Main_Screen& s) {
  StationIndex = KeptStationIndex;
  BacksightIndex = KeptBacksightIndex;
  s.txtIH().Set_Text(Format_Decimals(KeptIH, 3));
  s.txtFH().Set_Text(Format_Decimals(KeptFH, 3));
  if (StationIndex >= 1 && StationIndex <= PointCount) s.txtKikai().Set_Text(PointName[StationIndex]);
  if (BacksightIndex >= 1 && BacksightIndex <= PointCount) s.txtBs().Set_Text(PointName[BacksightIndex]);
}

void Open_Field_Book_Memo(Main_Screen&) {
  if (FieldBookHandMemo == 1) Services().Show_frmMemo();
}

// An empty result means that both points are known; otherwise it is the message for the first one
// missing.
QString Station_Setup_Missing() {
  auto known = [](Long i) { return i >= 1 && i <= PointCount; };
  if (!known(StationIndex)) return QStringLiteral("器械点名を入力してください。");
  if (!known(BacksightIndex)) return QStringLiteral("後視点名を入力してください。");
  return QString();
}

// ---- The radial point ---------------------------------------------------------------------

Integer Calc_Radial_Point(Main_Screen& s, int no_redraw, const Radial_Shot* shot) {
  // Returns -1 when a point was calculated and 0 when not. A missing set-up point ends it without
  // a message, whereas a name that is not in the list is told by Resolve_Setup_Field.
  if (StationIndex == 0 || BacksightIndex == 0) return 0;
  if (!Resolve_Setup_Field(s, u"txtKikai", StationIndex)) return 0;
  if (!Resolve_Setup_Field(s, u"txtBs", BacksightIndex)) return 0;
  if (StationIndex < 1 || BacksightIndex < 1) return 0;
  const Double ih = Parse_Double(s.txtIH().Text()), fh = Parse_Double(s.txtFH().Text());
  KeptStationIndex = StationIndex;
  KeptBacksightIndex = BacksightIndex;
  KeptIH = Single(ih);
  KeptFH = Single(fh);
  const Long st = StationIndex, bs = BacksightIndex;
  Screen_Plan& plan = s.Plan();
  // The redraw comes before the line to the backsight, which would be painted over if the order
  // were turned round.
  if (no_redraw == 0) plan.Draw_Plan(0);
  plan.Draw_Line_Clipped(PointX[st], PointY[st], PointX[bs], PointY[bs], ColorRed, 2, StyleSolid);
  Double hz = 0, z = 0;
  // In these two displays the fields hold coordinates or route values instead of angles, so the
  // angles come from the shot or from the kept texts.
  if (RadialDisplay == 1 || RadialDisplay == 2) {
    hz = shot ? shot->horizontal_dms : Parse_Double(ObsHorizontalText);
    z = shot ? shot->zenith_dms : Parse_Double(ObsVerticalText);
  } else {
    ObsHorizontalText = s.txtSuihei().Text();
    ObsVerticalText = s.txtVerti().Text();
    // The angles the user typed are read here, where the fields are taken.
    hz = shot ? shot->horizontal_dms : Parse_Double(ObsHorizontalText);
    z = shot ? shot->zenith_dms : Parse_Double(ObsVerticalText);
    if (Is_Dms_Invalid(z)) return 0;
    if (z == 0) s.txtVerti().Set_Text(QStringLiteral("90.0000"));
    // An empty angle or distance field stops the calculation even when a shot was passed.
    // Register_Measured_Point relies on this to redraw the plan without a new point.
    if (Trim(s.txtSuihei().Text()).isEmpty()) return 0;
    if (Is_Dms_Invalid(hz)) return 0;
    if (Trim(s.txtKyori().Text()).isEmpty()) return 0;
  }
  const Double slope = shot ? shot->slope : ObsSlopeDist;
  // Register_Measured_Point takes these texts in radial mode, so the record matches the sight
  // calculated last even if the Obs texts have changed since.
  LatestHorizontalText = ObsHorizontalText;
  LatestVerticalText = ObsVerticalText;
  LatestSlopeDistText = Format_Decimals(slope, 3);
  const QString name = Trim_At_Nul(s.txtTen().Text());
  // With nothing selected the list gives -1, which as a Byte would become 255; it is raised to 0
  // first.
  KeptTsSetIndex = Byte(std::max(0, Setting_Index(s)));
  Radial_Setup setup{PointX[st], PointY[st], PointH[st], PointX[bs], PointY[bs], BacksightReading, ih, fh,
                     RoundDirection1Sec == 1};
  const std::optional<Radial_Result> r = Radial_Point(setup, {hz, z, slope});
  // Without a result the previous point stays in CurPointX, CurPointY and CurPointH, so callers
  // must look at the return value.
  if (!r) return 0;
  CurPointH = r->h;
  CurPointX = r->x;
  CurPointY = r->y;
  if (RadialDisplay == 1) {
    s.txtSuihei().Set_Text(Format_Decimals(CurPointX, 3));
    s.txtVerti().Set_Text(Format_Decimals(CurPointY, 3));
    s.txtKyori().Set_Text(Format_Decimals(CurPointH, 3));
  } else if (RadialDisplay == 2) {
    // Comes after the point is set, because the route position is worked out from it. The call
    // empties CurPointName, which is why the name is assigned only further down.
    Show_Route_Position(s);
  } else if (RadialDisplay == 0 && RadialHorizDist == 1) {
    s.txtKyori().Set_Text(Format_Decimals(r->plane, 3));
  }
  // The view follows the point only when it lies on or beyond the edge and no CAD tool is in use.
  // The backsight line is then drawn again for the moved view.
  if (Services().Is_Cad_Tool_Off() && AutoScroll == 1 &&
      (CurPointX <= ViewXMin || CurPointX >= ViewXMax || CurPointY <= ViewYMin || CurPointY >= ViewYMax)) {
    Services().Center_View_On_Point();
    plan.Draw_Line_Clipped(PointX[st], PointY[st], PointX[bs], PointY[bs], ColorRed, 2, StyleSolid);
  }
  CurPointName = name;
  plan.Draw_Current_Point(ColorRed);
  if (TsTrackMode == 2 || measure_model::One_Man()) {
    if (VoiceGuideOn == 1) PlayBeep(1);
  } else {
    plan.Draw_Line_Clipped(PointX[st], PointY[st], CurPointX, CurPointY, ColorBlue, 2, StyleSolid);
  }
  return -1;
}

void Calc_Radial_Point_Gpt800(Main_Screen& s) {
  if (RadialHorizDist != 1) return;
  if (!Resolve_Setup_Field(s, u"txtKikai", StationIndex)) return;
  if (!Resolve_Setup_Field(s, u"txtBs", BacksightIndex)) return;
  if (StationIndex <= 0 || BacksightIndex <= 0) return;
  // As in Calc_Radial_Point, the fields hold angles only while RadialDisplay is 0.
  const bool from_obs = RadialDisplay == 1 || RadialDisplay == 2;
  const Double hz = Parse_Double(from_obs ? ObsHorizontalText : s.txtSuihei().Text());
  const Double z = Parse_Double(from_obs ? ObsVerticalText : s.txtVerti().Text());
  if (Is_Dms_Invalid(hz) || Is_Dms_Invalid(z)) return;
  const Double ih = Parse_Double(s.txtIH().Text()), fh = Parse_Double(s.txtFH().Text());
  KeptIH = Single(ih);
  KeptFH = Single(fh);
  const Double slope = ObsSlopeDist;
  if (!(z > 0 && slope > 0)) return;
  const Long st = StationIndex, bs = BacksightIndex;
  Double to_bs = Calc_Direction_Angle(PointX[st], PointY[st], PointX[bs], PointY[bs]);
  // The rounding is done in degrees, minutes and seconds and turned back to radians, so the
  // direction used is a whole number of seconds.
  if (RoundDirection1Sec == 1) to_bs = Convert_Dms_To_Rad(Convert_To_Dms(0, Round_Angle_Unit(to_bs, 1)));
  // A negative backsight reading is counted as 0.
  const Double reading = BacksightReading < 0 ? 0 : BacksightReading;
  // The direction to the point is the direction to the backsight plus the angle turned from it:
  // backsight at 90°, circle 30° there and 50° at the point give 90 + 50 - 30 = 110°.
  const Double alpha = Normalize_Angle(to_bs + Convert_Dms_To_Rad(hz) - reading);
  const Double zr = Convert_Dms_To_Rad(z);
  // The height difference from ground to ground: slope 100 m, zenith 60°, instrument 1.5 and
  // target 1.2 give 50.000 + 1.5 - 1.2 = 50.300. The slope part is rounded before the heights are
  // added.
  const Double dh = Round_Decimals(Round_Decimals(slope * std::cos(zr), 3) + ih - fh, 3);
  const Double d = Round_Decimals(std::fabs(slope * std::sin(zr)), 3);
  // Without the correction the plain horizontal distance is shown and the current point is left as
  // it was.
  if (TraverseDistCorrect != 1) {
    if (RadialDisplay == 0) s.txtKyori().Set_Text(Format_Decimals(d, 3));
    return;
  }
  // X runs along the zero direction, hence the cosine for X and the sine for Y. The reduction
  // below needs coordinates and height at both ends, so the point is placed with the uncorrected
  // distance first.
  CurPointX = PointX[st] + d * std::cos(alpha);
  CurPointY = PointY[st] + d * std::sin(alpha);
  CurPointH = PointH[st] + dh;
  const Double dp =
      Reduce_Distance(DistRadial, d, PointX[st], PointY[st], PointH[st], CurPointX, CurPointY, CurPointH, ih, fh);
  if (RadialDisplay == 0) s.txtKyori().Set_Text(Format_Decimals(dp, 3));
}

// ---- Registration ---------------------------------------------------------------------------

void Register_After_Measure(Main_Screen& s, const Radial_Shot* shot) {
  DefaultHeight = Parse_Double(s.txtIH().Text());
  s.txtIH().Set_Text(Format_Decimals(DefaultHeight, 3));
  // Cleared before the registration because Register_Measured_Point sets it to 1 again when the
  // shot has to be repeated.
  ReplyAction = 0;
  CurPointName.clear();
  if (Calc_Radial_Point(s, 1, shot) == -1) {
    PlayBeep(24);
    Register_Measured_Point(s);
  }
}

// Stores the point last calculated and books its observation. The refusals come before
// Register_Point, so a refused shot leaves neither a point nor a record behind. ReplyAction 1 on
// return means that the next reading is again meant for registration.
void Register_Measured_Point(Main_Screen& s) {
  const bool tracking_single = measure_model::Single_Tracking_Reading();
  if (WorkMode == ModeRadial) {
    // A shot without a slope distance is refused before anything is stored:
    // no point may stand in the list without its observation record.
    if (Parse_Double(LatestSlopeDistText) == 0) {
      PlayBeep(13);
      return;
    }
    ObsHorizontalText = LatestHorizontalText;
    ObsVerticalText = LatestVerticalText;
    if (tracking_single && DistReadingCount == 1) {
      ObsSlopeDist = Parse_Double(LatestSlopeDistText);
      // The readings are counted from index 1, so a count of 1 goes with DistReadings[1].
      DistReadingsTaken = 1;
      DistReadings[1] = ObsSlopeDist;
    }
  }
  if (Trim(ObsHorizontalText).isEmpty()) {
    PlayBeep(13);
    return;
  }
  // The distance the record will carry is checked before the point is
  // stored: a tracking or one-man reading without one registers nothing.
  const bool recording = BacksightDone == 1 && RawLogOpen == 1;
  if (recording && ((measure_model::Topcon_Tracking() && TsTrackMode > 1) ||
                    (measure_model::One_Man() && DistReadingCount == 1))) {
    Double slope = Parse_Double(LatestSlopeDistText);
    // The distance of the last instrument reading stands in only when both angles are the same,
    // which shows that it belongs to this sight.
    if (slope == 0 && ObsHorizontalText == TsHorizontalText && ObsVerticalText == TsVerticalText)
      slope = Parse_Double(TsSlopeDistText);
    if (slope == 0) {
      Show_Message(QStringLiteral("斜距離エラー、再登録してください。"));
      ReplyAction = 1;
      return;
    }
    ObsSlopeDist = slope;
    DistReadingsTaken = 1;
    DistReadings[1] = slope;
  }
  // Asked before anything is stored, since a point registered now could not get its record in the
  // log.
  if (recording && !Kvt_Log_Takes_Bookings()) return;
  // Copied because CurPointName may be moved on to the next name below, while the day log and the
  // record need the name of this shot.
  const QString name = CurPointName;
  Memo_In(s, QString(), name);
  if (DistReadings[1] == 0) {
    DistReadingsTaken = 1;
    DistReadings[1] = ObsSlopeDist;
  }
  Long index = 0;
  Register_Point(KindTs, index);
  // The point was not stored. The user may still save the observation alone; on refusal nothing is
  // counted or logged and the shot is to be taken again.
  if (index < 1) {
    if (!Ask_Go_On(QStringLiteral("野帳(KVT)を保存しますか。"), AnsYes)) {
      ReplyAction = 1;
      return;
    }
    CurPointName = Update_Last_Name(CurPointName);
  } else {
    Draw_Auto_Line(s, index);
    if (Check_Duplicate_Shot() == 1)
      Show_Message(QStringLiteral("同一点(2cm以内)で複数回登録されています｡確認してください｡"));
  }
  ++ShotsRegistered;
  Services().Write_Day_Log(name, 0);
  if (recording) {
    // Raised only once the refusals are past, so a refused shot uses up no sight number.
    ++KvtSightNumber;
    if (WorkMode == ModeRadial) {
      ObsHorizontalText = LatestHorizontalText;
      ObsVerticalText = LatestVerticalText;
    }
    const QString record = Point_F_Record(Trim_At_Nul(name), CurrentMemo, s.txtFH().Text(), KvtSightNumber,
                                          ObsHorizontalText, ObsVerticalText, DistReadings, DistReadingsTaken);
    Services().Write_Day_Log(record, 1);
    Append_Kvt_Log(record);
    Pump_Events();
  }
  s.txtTen().Set_Text(QString());
  s.txtTen().Set_Text(CurPointName);
  s.txtSuihei().Set_Text(QString());
  if (RadialDisplay != 0) {
    // These displays calculate from the kept texts, not from the fields, so the old sight is
    // replaced by a level one with no distance.
    ObsHorizontalText = QStringLiteral("0");
    ObsVerticalText = QStringLiteral("90");
    ObsSlopeDist = 0;
    s.Plan().Draw_Plan(0);
    if (StationIndex >= 1 && BacksightIndex >= 1)
      s.Plan().Draw_Line_Clipped(PointX[StationIndex], PointY[StationIndex], PointX[BacksightIndex],
                                 PointY[BacksightIndex], ColorRed, 2, StyleSolid);
  } else {
    // txtSuihei was emptied just above, so this call redraws the plan and the backsight line and
    // then stops before calculating a point.
    Calc_Radial_Point(s, 0);
    s.txtSuihei().Set_Focus();
  }
  TsRequestState = 0;
  // Left out when only the observation was saved, as there is no point to attach a memo to.
  if (index >= 1) Services().Open_Hand_Memo(-index);
}

// ---- The measurement facet -------------------------------------------------------------------

Sight_Reading Measurement_Facet::Sight(int which) const {
  // Only 2 selects the second sight; other values give the first.
  if (which == 2) return {Obs2HorizontalText, Obs2VerticalText, Obs2SlopeDist};
  return {ObsHorizontalText, ObsVerticalText, ObsSlopeDist};
}
Double Measurement_Facet::Backsight_Reading() const { return BacksightReading; }
Double Measurement_Facet::Stake_Target_H() const { return StakeTargetH; }

}  // namespace brolvex
