/*
 * Guides the user to a stake-out point or a batter-board line: it reads the panel fields and the
 * shared point and instrument state, has the geometry computed, and writes figures, direction
 * labels, sounds and drawings back. For stake-out, Set_Stake_Target comes first, because it fills
 * the distance and angle fields that Guide_Stake and Turn_Ts_To_Stake read again. Guide_Stake then
 * draws on the plan or the detail picture and may turn the instrument. Batter readings and chosen
 * board points both end in Guide_Batter. The check box and label handlers repeat the guidance from
 * the last reading or point.
 */
#include "measurement/Stake_Screen.h"

#include <QImage>
#include <cmath>

#include "core/Genba.h"
#include "core/Geometry.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Reductions.h"
#include "core/Refusal_Words.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/Work_Mode_Constants.h"
#include "geodesy/GpsState.h"
#include "instruments/GeoCom.h"
#include "instruments/Gpt800_OneMan.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Link_State.h"
#include "instruments/Motor_Turn.h"
#include "instruments/Srx.h"
#include "instruments/Topcon_Motor.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "instruments/Upload.h"
#include "measurement/Measure_Flow.h"
#include "measurement/Measure_State.h"
#include "measurement/Stake_Guide.h"
#include "measurement/Stake_Picture.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"
#include "platform/Messages.h"

namespace brolvex {
namespace {

// Label colours have red in the lowest byte: LabelOrange is red 255, green 192, blue 128.
constexpr Long LabelOrange = 0x80C0FF;
constexpr Long LabelYellow = 0xFFFF;
constexpr Long LabelCyan = 0xFFFF00;

// Point numbers start at 1, and 0 means none chosen. StakeTargetByCoords is no point number, so
// callers test for it separately.
bool Valid_Index(Long i) { return i >= 1 && i <= PointCount; }

Double Field_Single(Main_Screen& s, QStringView name) {
  // Empty or unreadable text counts as 0. The value passes through single precision, the precision
  // in which KeptIH and KeptFH hold it.
  return Double(Parse_Single(s.Control(name).Text().trimmed()).value_or(0));
}

// A name typed in the field that no longer names the point of the index:
// the point of that name, or a refusal (0).
bool Recheck_Name(Main_Screen& s, QStringView field, Long& index) {
  const QString name = s.Control(field).Text().trimmed();
  // The index must be valid on entry. While its own name still matches it is kept, so a second
  // point with the same name does not take its place. On a refusal index stays unchanged.
  if (name == PointName[index]) return true;
  const Long found = Find_Point_By_Name(name, 0);
  if (found <= 0) return false;
  index = found;
  return true;
}

// The station and the backsight of the set-up, for a reading's shot point.
void Set_Station_Sight(Sight_Setup& g) {
  // Both indices must have been checked with Valid_Index; they are used here as they are.
  g.station_x = PointX[StationIndex];
  g.station_y = PointY[StationIndex];
  g.station_h = PointH[StationIndex];
  g.backsight_x = PointX[BacksightIndex];
  g.backsight_y = PointY[BacksightIndex];
}

// True when angles are directions instead of angles from the backsight. Set_Stake_Target and
// Guide_Stake both ask here, so the angle shown and the guidance follow the same rule.
bool Direction_Reading() { return Current_Ts_Model().coordinate_upload && TsUseStakeoutOrOutput == 1; }

void Set_Label(Main_Screen& s, QStringView name, const QString& caption, Long back) {
  Screen_Control& c = s.Control(name);
  c.Set_Text(caption);
  c.Set_BackColor(back);
  // Blue and red are too dark for black text.
  c.Set_ForeColor(back == ColorBlue || back == ColorRed ? ColorWhite : ColorBlack);
}

}  // namespace

// ---- Set-up ----------------------------------------------------------------------------------

Integer Set_Stake_Target(Main_Screen& s, int no_redraw) {
  // Returns 1 when the set-up is usable, even with no target chosen yet, and 0 when it is refused
  // or no distance can be shown.
  if (StationIndex == 0 || BacksightIndex == 0) return 0;
  if (StationIndex == TargetIndex) {
    Tell_Refusal(QStringLiteral("測設点が器械点と同じです。別の点を指定してください。"));
    return 0;
  }
  if (!Valid_Index(StationIndex) || !Valid_Index(BacksightIndex)) return 0;
  // Both names are checked on copies, so a refused backsight does not leave a changed station
  // behind.
  Long station = StationIndex, backsight = BacksightIndex;
  const bool station_found = Recheck_Name(s, u"txtKikai", station);
  // The backsight is looked up only if the station was found; station_found therefore also tells
  // which field the refusal has to quote.
  if (!station_found || !Recheck_Name(s, u"txtBs", backsight)) {
    Tell_Refusal(Unknown_Point_Text(s.Control(station_found ? u"txtBs" : u"txtKikai").Text()));
    return 0;
  }
  StationIndex = station;
  BacksightIndex = backsight;
  Double ih = 0, fh = 0;
  const bool route = s.ChkSenkei().Value() == 1;
  // A route or coordinate target has no height, and its StakeTargetX and StakeTargetY must already
  // be set. For a coordinate target without the route box ih and fh stay 0.
  if (route || TargetIndex == StakeTargetByCoords) {
    StakeTargetH = NoHeight;
    if (route) {
      // txtIH holds the width from the centre line; the instrument height was kept.
      ih = KeptIH;
      KeptFH = Single(Field_Single(s, u"txtFH"));
      fh = KeptFH;
    }
  } else {
    // With no target chosen the previous target's coordinates stay, and the function returns
    // further down before using them.
    if (Valid_Index(TargetIndex)) {
      StakeTargetX = PointX[TargetIndex];
      StakeTargetY = PointY[TargetIndex];
      StakeTargetH = PointH[TargetIndex];
    }
    KeptIH = Single(Field_Single(s, u"txtIH"));
    KeptFH = Single(Field_Single(s, u"txtFH"));
    ih = KeptIH;
    fh = KeptFH;
  }
  // The plan is not redrawn while the detail picture is showing.
  if (no_redraw == 0 && !s.Control(u"picGtr").Visible()) s.Plan().Draw_Plan(0);
  s.Plan().Draw_Line_Clipped(PointX[StationIndex], PointY[StationIndex], PointX[BacksightIndex],
                             PointY[BacksightIndex], ColorRed, 2, StyleSolid);
  KeptStationIndex = Integer(StationIndex);
  KeptBacksightIndex = Integer(BacksightIndex);
  if (TargetIndex == 0) return 1;
  if (TargetIndex != StakeTargetByCoords && !Valid_Index(TargetIndex)) return 0;
  const Double sx = PointX[StationIndex], sy = PointY[StationIndex];
  const Double d = Calc_Ground_Distance(sx, sy, PointH[StationIndex], StakeTargetX, StakeTargetY, StakeTargetH, ih, fh);
  // Anything that rounds to 0.000 counts as on the station: 0.0004 is refused, 0.0006 is not.
  if (Round_Decimals(d, 3) == 0) {
    // A target on the station: the values of the previous target must not stay.
    s.txtKyori().Set_Text(QString());
    s.txtVerti().Set_Text(QString());
    return 0;
  }
  // Guide_Stake parses this text back as the target distance, so the guidance works with the three
  // decimals shown.
  s.txtKyori().Set_Text(Format_Decimals(d, 3));
  Double angle = Direction_Reading()
                     ? Calc_Direction_Angle(sx, sy, StakeTargetX, StakeTargetY)
                     : Calc_Included_Angle(PointX[BacksightIndex], PointY[BacksightIndex], sx, sy, StakeTargetX,
                                           StakeTargetY);
  Round_Angle_Setting(angle);
  // Turn_Ts_To_Stake sends this text to the Leica instruments as the angle to turn to, so the
  // format matters beyond display.
  s.txtVerti().Set_Text(Format_Decimals(Convert_To_Dms(0, angle), 4));
  s.Plan().Draw_Line_Clipped(sx, sy, StakeTargetX, StakeTargetY, ColorBlue, 2, StyleSolid);
  // Draw_Current_Point takes its position from these, so the target is made the current point. It
  // stays so until a reading is guided.
  CurPointX = StakeTargetX;
  CurPointY = StakeTargetY;
  s.Plan().Draw_Current_Point(ColorBlue);
  return 1;
}

// ---- Guidance --------------------------------------------------------------------------------

QString Stake_Setup_Missing(Main_Screen& s) {
  // An empty result means nothing is missing; otherwise it is the message for the first gap found,
  // station before target.
  if (QString station = Station_Setup_Missing(); !station.isEmpty()) return station;
  // A route target is worked out from the chainage typed when it is staked.
  const bool target = s.ChkSenkei().Value() == 1 ? !s.txtSuihei().Text().trimmed().isEmpty()
                                                 : TargetIndex == StakeTargetByCoords || Valid_Index(TargetIndex);
  return target ? QString() : QStringLiteral("杭打ち点を指示してください。");
}

bool Guide_Stake(Main_Screen& s, const Ts_Reading& reading, int rescale, int turn_mode, bool target_changed) {
  // Stored before the reading is checked, so it also changes when the reading is rejected.
  NonPrismZenithReady = Byte(turn_mode);
  const Stake_Reading r{reading.horizontal, reading.vertical, reading.slope_distance};
  // An invalid horizontal angle leaves the shown figures and the latest reading texts as they
  // were, and nothing turns.
  if (Is_Dms_Invalid(r.h)) return false;
  LatestHorizontalText = reading.horizontal_text;
  LatestVerticalText = reading.vertical_text;
  LatestSlopeDistText = reading.distance_text;
  s.txtTen().Set_Text(Format_Decimals(r.h, 4));
  bool guided = false;
  Double front_back = 0;
  if (Valid_Index(StationIndex) && Valid_Index(BacksightIndex) && TargetIndex > 0 &&
      (TargetIndex == StakeTargetByCoords || Valid_Index(TargetIndex))) {
    const bool route = s.ChkSenkei().Value() == 1;
    Stake_Geometry g;
    if (TargetIndex == StakeTargetByCoords) {
      StakeTargetH = NoHeight;
    } else {
      // Taken afresh from the point list, so a point edited since Set_Stake_Target is guided to at
      // its present position.
      StakeTargetX = PointX[TargetIndex];
      StakeTargetY = PointY[TargetIndex];
      StakeTargetH = PointH[TargetIndex];
      g.ih = Parse_Double(s.txtIH().Text());
      g.fh = Parse_Double(s.txtFH().Text());
    }
    if (route) {
      g.ih = KeptIH;
      g.fh = Parse_Double(s.txtFH().Text());
    }
    // Two zero heights switch the height guidance off; a prism height of 1.5 alone keeps it on. A
    // coordinate target without a route always ends here, its heights never being read.
    if (g.ih == 0 && g.fh == 0) StakeTargetH = NoHeight;
    Set_Station_Sight(g);
    g.target_x = StakeTargetX;
    g.target_y = StakeTargetY;
    // Without a station height the shot has none either: no height guidance.
    g.target_h = g.station_h == NoHeight ? NoHeight : StakeTargetH;
    g.target_distance = Parse_Double(s.txtKyori().Text());
    g.direction_reading = Direction_Reading();
    // A negative backsight reading is replaced by 0 in the shared state too, not just for this
    // calculation.
    if (BacksightReading < 0) BacksightReading = 0;
    g.backsight_reading = BacksightReading;
    g.round_backsight_1sec = RoundDirection1Sec == 1;
    g.mirror = s.ChkMirror().Value() == 1;
    // A re-display (turn_mode 0) without a route keeps the height already in CurPointH; a new
    // reading or a route target replaces it with the computed one.
    const bool renew = turn_mode != 0 || route;
    // Without a result the fields and labels keep their previous contents, and guided stays false.
    if (const std::optional<Stake_Guidance> out = Compute_Stake_Guidance(g, r, CurPointH, renew)) {
      guided = true;
      front_back = out->front_back;
      if (renew) CurPointH = out->shot_h;
      s.txtdh().Set_Text(Format_Decimals(out->horizontal_distance, 3));
      s.TxtGBF().Set_Text(Format_Decimals(out->front_back, 3) + QStringLiteral(" m"));
      s.TxtGRL().Set_Text(Format_Decimals(out->offset, 3) + QStringLiteral(" m"));
      // Without a height both the figure and the label are emptied, or the last up/down hint would
      // appear to belong to this shot.
      if (out->has_height) {
        s.TxtGUD().Set_Text(Format_Decimals(out->up_down, 3) + QStringLiteral(" m"));
        if (out->up) Set_Label(s, u"lblGsita", QStringLiteral("上へ"), LabelYellow);
        else Set_Label(s, u"lblGsita", QStringLiteral("下へ"), LabelCyan);
      } else {
        s.TxtGUD().Set_Text(QString());
        s.Control(u"lblGsita").Set_Text(QString());
      }
      if (out->back) Set_Label(s, u"lblGmae", QStringLiteral("後へ"), ColorRed);
      else Set_Label(s, u"lblGmae", QStringLiteral("前へ"), ColorBlue);
      if (out->right) Set_Label(s, u"lblGH", QStringLiteral("右へ"), LabelOrange);
      else Set_Label(s, u"lblGH", QStringLiteral("左へ"), ColorWhite);
      // Must come before Draw_Stake_Guide, which reads PlotSize for its window. Without rescale
      // the previous step stays.
      if (rescale == 1) PlotSize = Guide_Plot_Size(out->picture_f, out->picture_l);
      Play_Stake_Prompt(Choose_Stake_Prompt(*out, VoiceNaviRange));
      if (s.Control(u"ChkSyousai").Value() == 1) {
        Screen_Control& picture = s.Control(u"picGtr");
        // Draw_Stake_Guide replaces the plan's window, so the plan's own is saved first. While the
        // picture is already visible this is skipped, or the picture's square would overwrite the
        // saved window.
        if (!picture.Visible()) s.Plan().Set_Previous_Window(s.Plan().Requested_Window());
        s.Set_Keypad_Shown(0);
        for (QStringView c : {u"GridKeyNum", u"GridKeyStr", u"PicMain"}) s.Control(c).Set_Visible(false);
        picture.Set_Visible(true);
        // Draw_Stake_Guide reads the prism from CurPointX and CurPointY for the distance and the
        // bottom lines, so they are set before the call.
        CurPointX = out->shot_x;
        CurPointY = out->shot_y;
        Draw_Stake_Guide(s, out->picture_f, out->picture_l, StakeTargetX, StakeTargetY);
      } else {
        CurPointX = out->shot_x;
        CurPointY = out->shot_y;
        // A point exactly on the edge of the view counts as outside. The shot must already be the
        // current point, since the view is centred on it.
        if (Services().Is_Cad_Tool_Off() && AutoScroll == 1 &&
            (CurPointX <= ViewXMin || CurPointX >= ViewXMax || CurPointY <= ViewYMin || CurPointY >= ViewYMax))
          Services().Center_View_On_Point();
        // The name is emptied for this one drawing and then put back, because it is still needed,
        // for instance as the route target's name in the picture.
        const QString name = CurPointName;
        CurPointName.clear();
        s.Plan().Draw_Current_Point(ColorRed);
        CurPointName = name;
      }
      CurPointX = out->shot_x;
      CurPointY = out->shot_y;
    }
  }
  if (!Is_Motorised_Model(TsModel) || InstrumentOnline != 1) return guided;
  // The search ends when its tries are used up or the front/back figure is below the tolerance.
  // The counter is cleared for the next search, and the return skips the turn.
  if (NonPrismSearchOn == 1 && NonPrismSearchMax > 0 &&
      (NonPrismSearchTries >= NonPrismSearchMax || front_back < NonPrismTolerance)) {
    NonPrismSearchOn = 0;
    NonPrismSearchTries = 0;
    s.Control(u"CheckLP").Set_Value(1);
    return guided;
  }
  // A new reading guided against the target turns the instrument, and so
  // does a new target, guided or not; a re-display for the same target (the
  // mirror or detail box) never does.
  const bool turn = turn_mode == 1 ? guided : turn_mode == 0 && target_changed;
  // Turning is left to TsTrackMode 0. A turn_mode other than 0 or 1 never gets this far.
  if (turn && TsTrackMode == 0) Turn_Ts_To_Stake(s, 5, turn_mode);
  return guided;
}

// Sends the turn in the way the model needs: the Leica branches take the angle from txtVerti, the
// Topcon and SRX branches the StakeTarget coordinates. Both come from the target set-up, which
// must be current.
void Turn_Ts_To_Stake(Main_Screen& s, int call_code, int turn_mode) {
  s.LblMax().Set_Text(QStringLiteral("振り向き中"));
  s.LblMax().Set_Visible(true);
  if (InstrumentOnline == 1) {
    const QString angle = s.txtVerti().Text().trimmed();
    switch (Current_Ts_Model().stake_turn()) {
      case Ts_Stake_Turn::Gsi_Tracking:
        if (LeicaMotorOption == 1 && TrackModeStakeout != 0) Send_Leica_Gsi_Command(s, 11, angle);
        break;
      case Ts_Stake_Turn::GeoCom_Tracking:
        if (TrackModeStakeout != 0) Send_GeoCom_Command(s, 11, angle);
        break;
      case Ts_Stake_Turn::Topcon_Option:
        // Topcon_Option models turn just as Topcon ones do, but only with TopconStakeoutTurn at 1;
        // otherwise the break skips the shared call.
        if (TopconStakeoutTurn != 1) break;
        [[fallthrough]];
      case Ts_Stake_Turn::Topcon:
        Turn_Topcon_To_Point(s, 1, StakeTargetX, StakeTargetY, StakeTargetH, call_code, Byte(turn_mode));
        break;
      case Ts_Stake_Turn::Srx: Turn_Srx_To_Point(s, 1, StakeTargetX, StakeTargetY, StakeTargetH, Byte(turn_mode)); break;
      case Ts_Stake_Turn::None: break;
    }
  }
  s.LblMax().Set_Visible(false);
  // LblMax also serves as the measuring notice, so its usual caption is put back after hiding it.
  s.LblMax().Set_Text(QStringLiteral("　測　定　中"));
}

// ---- The guidance picture ----------------------------------------------------------------------

void Draw_Stake_Guide(Main_Screen& s, Double f, Double l, Double tx, Double ty) {
  QImage* image = s.Guide_Picture();
  // Without an image nothing changes, not even the plan's window.
  if (!image || image->isNull()) return;
  Stake_Picture p;
  p.width = image->width();
  p.height = image->height();
  p.scale_width = p.width;
  p.step = PlotSize > 0 ? PlotSize : 0.5;
  // The plan's view becomes the square around the target; its scale is the picture's.
  s.Plan().Set_View_Window(1, -p.step, -p.step, p.step, p.step);
  // Read after the window is set; before that it would be the scale of the previous view.
  p.pix_per_meter = s.Plan().Pix_Per_Meter_X();
  p.f = f;
  p.l = l;
  // Measured from the current point to the given target, not from f and l, so the caller must have
  // set CurPointX and CurPointY.
  p.distance = Calc_Distance(CurPointX, CurPointY, tx, ty);
  p.mirror = s.ChkMirror().Value() == 1;
  p.frame_dy = s.Guide_Picture_Frame_Pixels() > 54 ? -10 : -5;
  p.x = CurPointX;
  p.y = CurPointY;
  p.h = CurPointH;
  // This asks whether a route exists, not whether ChkSenkei is ticked: a point target also gets
  // route lines when a route is computed.
  p.route = Services().Route_Computed();
  p.chainage_decimals = ChainageDecimals;
  if (p.route) {
    Guide_Route_Lines r;
    Double foot_x = 0, foot_y = 0;
    // If the position has no foot on the route, route_lines stays empty. The foot's coordinates
    // are needed for the call but not used afterwards.
    if (Services().Route_Inverse_Width(r.chainage_text, r.offset, r.foot_chainage, foot_x, foot_y)) {
      const int cd = ChainageDecimals + 2;
      const bool by_route = s.ChkSenkei().Value() == 1;
      // The target's chainage is the one typed when staking by route, otherwise the point's own; a
      // target given by coordinates counts as 0.
      const Double target_chainage = by_route ? Services().Get_Chainage_From_Text(s.txtSuihei().Text())
                                     : Valid_Index(TargetIndex) ? PointChainage[TargetIndex]
                                                                : 0;
      // Both chainages are rounded before subtracting, so the difference agrees with the rounded
      // figures: with two decimals, 12.346 and 12.342 give 12.35 - 12.34 = 0.01, though they are
      // 0.004 apart.
      r.chainage_difference = Round_Decimals(Round_Decimals(r.foot_chainage, 4), cd) -
                              Round_Decimals(Round_Decimals(target_chainage, 4), cd);
      r.target_name = by_route ? CurPointName : Services().Format_Break_Chainage(target_chainage);
      p.route_lines = r;
    }
  }
  // The painter is tied to this local canvas and ends with the function, leaving the finished
  // pixels in the screen's image.
  Painter_Canvas canvas(*image);
  Draw_Stake_Picture(canvas, p);
}

// ---- Batter boards -------------------------------------------------------------------------

namespace {

bool Batter_Points_Known() { return Valid_Index(TargetIndex) && Valid_Index(Target2Index); }
// Reads the point list without checking the indices; Batter_Points_Known must have held first.
bool Batter_Heights_Known() { return PointH[TargetIndex] != NoHeight && PointH[Target2Index] != NoHeight; }

Batter_Line Current_Batter_Line() {
  return {PointX[TargetIndex], PointY[TargetIndex], PointH[TargetIndex],
          PointX[Target2Index], PointY[Target2Index], PointH[Target2Index]};
}

// The figures and the directions of the panel: none is current any more.
void Clear_Batter_Guidance(Main_Screen& s) {
  for (QStringView c : {u"TxtGRL", u"TxtGBF", u"TxtGUD", u"txtdh", u"TxtGH", u"TxtLVTen", u"lblGmae", u"lblGH",
                        u"lblGsita"})
    s.Control(c).Set_Text(QString());
}

}  // namespace

void Show_Batter_Line(Main_Screen& s, int no_redraw) {
  // With the satellite receiver there is no station, so neither the sight line nor the kept set-up
  // is touched.
  if (BatterUseRtk == 0 && Valid_Index(StationIndex) && Valid_Index(BacksightIndex)) {
    if (no_redraw != 1) s.Plan().Draw_Plan(0);
    s.Plan().Draw_Line_Clipped(PointX[StationIndex], PointY[StationIndex], PointX[BacksightIndex],
                               PointY[BacksightIndex], ColorRed, 2, StyleSolid);
    KeptStationIndex = Integer(StationIndex);
    KeptBacksightIndex = Integer(BacksightIndex);
    KeptIH = Single(Field_Single(s, u"txtIH"));
    KeptFH = Single(Field_Single(s, u"txtFH"));
  }
  if (!Batter_Points_Known()) return;
  if (!Batter_Heights_Known()) {
    // The grade and the guidance need both heights.
    s.txtTen().Set_Text(QString());
    // no_redraw 1 also keeps this message back; the emptied grade field is then the only sign.
    if (no_redraw != 1) Show_Message(QStringLiteral("点Ａと点Ｂには標高が必要です。"));
  } else {
    // Label5's caption is the switch between the two ways of writing the grade.
    s.txtTen().Set_Text(Batter_Grade_Text(Current_Batter_Line(), s.Control(u"Label5").Text() == QStringLiteral("勾配")));
  }
  // The line A-B needs just the positions, so it is drawn even when a height is missing.
  s.Plan().Draw_Line_Clipped(PointX[TargetIndex], PointY[TargetIndex], PointX[Target2Index], PointY[Target2Index],
                             ColorBlue, 2, StyleSolid);
}

QString Batter_Setup_Missing(Main_Screen&) {
  // The receiver's fix needs no station.
  if (BatterUseRtk != 1) {
    if (QString station = Station_Setup_Missing(); !station.isEmpty()) return station;
  }
  if (!Valid_Index(TargetIndex)) return QStringLiteral("点Ａを指示してください。");
  if (!Valid_Index(Target2Index)) return QStringLiteral("点Ｂを指示してください。");
  // Comes last because the heights can be read only once both indices have been found valid.
  if (!Batter_Heights_Known()) return QStringLiteral("点Ａと点Ｂには標高が必要です。");
  return QString();
}

bool Guide_Batter_Measure(Main_Screen& s, const Ts_Reading& reading) {
  if (!Batter_Setup_Missing(s).isEmpty()) {
    Clear_Batter_Guidance(s);
    return false;
  }
  Double x = 0, y = 0;
  if (BatterUseRtk == 1) {
    // In receiver mode the reading is ignored, and txtIH holds the antenna height instead of the
    // instrument height.
    AntennaHeight = Parse_Double(s.txtIH().Text());
    x = GpsX;
    y = GpsY;
    CurPointH = GpsH;
  } else {
    const Double h = reading.horizontal, v = reading.vertical, d = reading.slope_distance;
    if (Is_Dms_Invalid(h)) return false;
    if (BacksightReading < 0) BacksightReading = 0;
    Sight_Setup g;
    Set_Station_Sight(g);
    g.backsight_reading = BacksightReading;
    g.ih = Parse_Double(s.txtIH().Text());
    g.fh = Parse_Double(s.txtFH().Text());
    const std::optional<Shot_Point> shot = Compute_Shot_Point(g, {h, v, d}, CurPointH, true);
    // A failed shot leaves the kept heights and CurPointH alone, and the figures on the panel
    // stay.
    if (!shot) return false;
    KeptIH = Single(g.ih);
    KeptFH = Single(g.fh);
    CurPointH = shot->h;
    x = shot->x;
    y = shot->y;
  }
  const bool guided = Guide_Batter(s, 0, x, y, CurPointH);
  // Forgets a chosen board point, so lblGhh_Click repeats this reading and not the point. This
  // happens even if the guidance failed.
  BatterFromPoint = 0;
  BatterPointIndex = 0;
  return guided;
}

bool Guide_Batter_Point(Main_Screen& s) {
  if (BatterPointIndex < 1 || BatterPointIndex > PointCount) return false;
  // A point not guided is no board point chosen: the position and its
  // height stay those of the last guidance.
  const bool guided = Guide_Batter(s, 1, PointX[BatterPointIndex], PointY[BatterPointIndex], PointH[BatterPointIndex]);
  if (guided) CurPointH = PointH[BatterPointIndex];
  BatterFromPoint = guided ? 1 : 0;
  return guided;
}

bool Guide_Batter(Main_Screen& s, Byte from_point, Double x, Double y, Double h) {
  // Checked here as well because Guide_Batter_Point calls without checking the set-up itself.
  if (!Batter_Setup_Missing(s).isEmpty() || h == NoHeight) {
    // No profile without the set-up and the heights of A, B and the position.
    Clear_Batter_Guidance(s);
    return false;
  }
  const Batter_Line line = Current_Batter_Line();
  const Batter_Guidance g = Compute_Batter_Guidance(line, x, y, h);
  s.TxtGBF().Set_Text(Format_Decimals(g.along, 3) + QStringLiteral(" m"));
  s.TxtGUD().Set_Text(Format_Decimals(g.up_down, 3) + QStringLiteral(" m"));
  s.TxtGRL().Set_Text(Format_Decimals(g.offset, 3) + QStringLiteral(" m"));
  // lblGhh's caption selects the absolute height or the height above A: with A at 50.000 and h
  // 51.250 the field shows 51.250 or 1.250.
  s.Control(u"TxtGH").Set_Text(Format_Decimals(
      s.Control(u"lblGhh").Text() == QStringLiteral("標高") ? h : h - line.ah, 3));
  // Label9's caption decides which of the two lengths goes to txtdh; the other one goes to
  // TxtLVTen.
  const bool slope = s.Control(u"Label9").Text() == QStringLiteral("法長");
  s.txtdh().Set_Text(Format_Decimals(slope ? g.slope_length : g.s, 3));
  s.Control(u"TxtLVTen").Set_Text(Format_Decimals(slope ? g.s : g.slope_length, 3));
  // In batter mode txtKyori holds a name, not a distance. It has to be taken over before the
  // current point is drawn below.
  CurPointName = s.txtKyori().Text().trimmed();
  // BatterHorizontal swaps the words for forward/back and left/right, not for up/down. The colours
  // stay with the geometry, while the beep follows the word: 11 with 前へ and 10 with 後へ in both
  // branches.
  const bool horizontal = BatterHorizontal == -1;
  if (g.forward_blue) {
    Set_Label(s, u"lblGmae", horizontal ? QStringLiteral("前へ") : QStringLiteral("後へ"), ColorBlue);
    Play_Stake_Beep(horizontal ? 11 : 10);
  } else {
    Set_Label(s, u"lblGmae", horizontal ? QStringLiteral("後へ") : QStringLiteral("前へ"), ColorRed);
    Play_Stake_Beep(horizontal ? 10 : 11);
  }
  if (g.left_of_line) Set_Label(s, u"lblGH", horizontal ? QStringLiteral("左へ") : QStringLiteral("右へ"), LabelOrange);
  else Set_Label(s, u"lblGH", horizontal ? QStringLiteral("右へ") : QStringLiteral("左へ"), ColorWhite);
  if (g.up) Set_Label(s, u"lblGsita", QStringLiteral("上へ"), LabelYellow);
  else Set_Label(s, u"lblGsita", QStringLiteral("下へ"), LabelCyan);
  CurPointX = x;
  CurPointY = y;
  if (BatterUseRtk == 1) return true;
  // A chosen board point gets a fresh plan with both lines; a measured one is added to the plan as
  // it stands.
  if (from_point == 1) {
    s.Plan().Draw_Plan(0);
    s.Plan().Draw_Line_Clipped(PointX[StationIndex], PointY[StationIndex], PointX[BacksightIndex],
                               PointY[BacksightIndex], ColorRed, 2, StyleSolid);
    s.Plan().Draw_Line_Clipped(line.ax, line.ay, line.bx, line.by, ColorBlue, 2, StyleSolid);
  }
  s.Plan().Draw_Current_Point(ColorRed);
  // In continuous measuring the sight line is left out: the plan is not cleared between readings,
  // so each one would add another line.
  const bool continuous = Current_Ts_Model().mode_choice == Ts_Mode_Choice::Gpt800 || TsTrackMode == 2 ||
                          (Current_Ts_Model().mode_choice == Ts_Mode_Choice::Topcon_Tracking && TsTrackMode > 1);
  if (!continuous)
    s.Plan().Draw_Line_Clipped(PointX[StationIndex], PointY[StationIndex], x, y, ColorMagenta, 1, StyleSolid);
  return true;
}

// ---- Panel controls ---------------------------------------------------------------------------

void CheckLP_Click(Main_Screen& s) {
  Screen_Control& box = s.Control(u"CheckLP");
  // Offline there is nothing to switch, so the tick is taken back and the box does not show a
  // light that is not on.
  if (InstrumentOnline == 0) {
    box.Set_Value(0);
    return;
  }
  const bool on = box.Value() == 1;
  switch (Current_Ts_Model().guide_light()) {
    case Ts_Guide_Light::Topcon_Motor: Send_Topcon_Motor_Command(s, on ? 4 : 3); break;
    case Ts_Guide_Light::Srx:
      // Switching on takes two commands in this order, switching off a single one.
      if (on) {
        Send_Srx_Command(s, 32);
        Send_Srx_Command(s, 23);
      } else {
        Send_Srx_Command(s, 24);
      }
      break;
    case Ts_Guide_Light::Leica_Gsi: Send_Leica_Gsi_Command(s, on ? 21 : 22, QString()); break;
    case Ts_Guide_Light::GeoCom: Send_GeoCom_Command(s, on ? 21 : 22, QString()); break;
    case Ts_Guide_Light::None: break;
  }
}

void ChkSenkei_Click(Main_Screen& s) {
  // The captions changed below belong to the stake-out panel, so other modes are left alone.
  if (WorkMode != ModeStake) return;
  if (s.ChkSenkei().Value() == 1) {
    Set_Label(s, u"Label4", QStringLiteral("左"), ColorActiveKey);
    s.Control(u"Label1").Set_Text(QStringLiteral("追加"));
    s.Control(u"Label6").Set_Text(QStringLiteral("FH"));
    // Must be read before txtIH becomes the width and is set to 0.000. An instrument height of
    // 1.523 is kept here and written back when the box is cleared.
    KeptIH = Single(Field_Single(s, u"txtIH"));
    KeptFH = Single(Field_Single(s, u"txtFH"));
    s.txtIH().Set_Text(QStringLiteral("0.000"));
  } else {
    s.Control(u"Label1").Set_Text(QStringLiteral("視準"));
    Set_Label(s, u"Label4", QStringLiteral("IH"), ColorButtonFace);
    s.Control(u"Label6").Set_Text(QStringLiteral("FH"));
    s.txtIH().Set_Text(Format_Decimals(KeptIH, 3));
  }
  // The field holds a chainage with the box ticked and something else without it, so old text must
  // not carry over.
  s.txtSuihei().Set_Text(QString());
}

void ChkSyousai_Click(Main_Screen& s) {
  if (s.Control(u"ChkSyousai").Value() == 1) {
    // Repeats the last reading with a new scale. turn_mode 0 marks it as a re-display, so the
    // instrument stays still.
    if (!TsHorizontalText.isEmpty()) Guide_Stake(s, Last_Ts_Reading(), 1, 0);
  } else if (s.Control(u"picGtr").Visible()) {
    Services().Show_Previous_View();
  }
}

void ChkMirror_Click(Main_Screen& s) {
  // Before the first reading there is nothing to show again; the new setting is read by the next
  // Guide_Stake.
  if (TsHorizontalText.isEmpty()) return;
  Guide_Stake(s, Last_Ts_Reading(), 1, 0);
}

void lblGhh_Click(Main_Screen& s) {
  if (WorkMode != ModeBatter) return;
  Screen_Control& label = s.Control(u"lblGhh");
  // The caption is itself the setting that Guide_Batter reads, so it has to change before the
  // figures are refreshed.
  label.Set_Text(label.Text() == QStringLiteral("標高") ? QStringLiteral("比AP") : QStringLiteral("標高"));
  // Repeats whatever was guided last, a board point or a reading, so the position stays and the
  // height is shown the other way.
  if (BatterFromPoint == 1) Guide_Batter_Point(s);
  else if (!TsHorizontalText.isEmpty()) Guide_Batter_Measure(s, Last_Ts_Reading());
}

void picGtr_MouseUp(Main_Screen& s, Double x, Double y, Double width) {
  // Tested first, with a return, so that closing the picture does not also start a measurement.
  // The width must be in the same pixels as x.
  if (Is_Guide_Close_Tap(x, y, width)) {
    Services().Show_Previous_View();
    if (WorkMode == ModeStake) s.txtSuihei().Set_Focus();
    return;
  }
  if (GuideTapMeasure == 1) s.cmdTouroku_Click();
}

}  // namespace brolvex

namespace brolvex {

// The GPS stake-out guides towards its own target.
void Measurement_Facet::Draw_Stake_Guide(Double front_back, Double left_right) {
  // The namespace is needed because inside this member the plain name means the member itself. The
  // distance runs from CurPointX and CurPointY, which the caller must have set to the receiver's
  // position.
  brolvex::Draw_Stake_Guide(s_, front_back, left_right, GpsTargetX, GpsTargetY);
}

}  // namespace brolvex
