// frmMain: stake-out with the total station and batter boards: the layouts
// of the two modes, their Enter cases, the host routines of the guidance and
// the wiring of the guidance panel's controls.
#include <QCheckBox>
#include <QLineEdit>

#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "geodesy/GpsState.h"
#include "instruments/Gpt800_OneMan.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "instruments/Upload.h"
#include "measurement/Measure_Models.h"
#include "measurement/Measure_State.h"
#include "measurement/Stake_Screen.h"
#include "observation/Guide_Picture_gui.h"
#include "observation/Observation_State.h"
#include "core/Widget_Control_gui.h"
#include "observation/frmMain.h"
#include "platform/Mouse_Events_gui.h"
#include "platform/Twips.h"

namespace brolvex {

using widget::ButtonFace;

namespace {

// These values read as blue, green, red: 0x80FFFF is blue 80, green FF, red FF, a light yellow,
// and 0x80C0FF has red FF, green C0, blue 80, a light orange. Read as red, green, blue they would
// be other colours.
constexpr Long LightYellow = 0x80FFFF;
constexpr Long LightOrange = 0x80C0FF;

bool One_Man_Model() { return measure_model::One_Man(); }
// The models whose F6 starts the observation itself (no backsight step):
// the one-man instrument and the one that measures on its own key.
bool Starts_Without_Backsight() { return One_Man_Model() || measure_model::Own_Key(); }
// Upload_Stake_Target tests the same two conditions, so the captions speak of directions exactly
// when targets are uploaded to the instrument. Change both together.
bool Direction_Labels() { return Current_Ts_Model().coordinate_upload && TsUseStakeoutOrOutput == 1; }

}  // namespace

// ---- Host routines -----------------------------------------------------------------------------

void frmMain::Guide_Stake(const Ts_Reading& reading, int flag, int flag2) {
  // The qualifier is needed: inside the class the plain name finds this member, which hides the
  // free function. The free one also takes a fifth argument, which New_Stake_Target and
  // Enter_Stake pass by calling it directly.
  brolvex::Guide_Stake(*this, reading, flag, flag2);
}

void frmMain::Guide_Batter_Measure(const Ts_Reading& reading) { brolvex::Guide_Batter_Measure(*this, reading); }

// The free function's result is dropped here. Callers that must know whether a target was set,
// such as New_Stake_Target, call the free function and test for 0.
void frmMain::Set_Stake_Target(int no_redraw) { brolvex::Set_Stake_Target(*this, no_redraw); }

// Gives null when picGtr is not a Guide_Picture_View. The image belongs to the view, so the caller
// must neither delete it nor keep it longer than the view lives.
QImage* frmMain::Guide_Picture() {
  auto* view = dynamic_cast<Guide_Picture_View*>(W("picGtr"));
  return view ? &view->Image() : nullptr;
}

// The height of everything around the central widget: with a frame of 768 pixels and a central
// widget of 730 it is 38. Without a central widget only the window frame itself counts.
int frmMain::Guide_Picture_Frame_Pixels() const {
  return frameGeometry().height() - (centralWidget() ? centralWidget()->height() : height());
}

// ---- Layouts -------------------------------------------------------------------------------------

void frmMain::Layout_Stake() {
  Show("CmdTourokuTs", true);
  Caption_Of("CmdTourokuTs", QStringLiteral("登録(F7)"));
  Show("Label9", true);
  Show("txtdh", true);
  Caption_Of("cmdSetuzoku", Starts_Without_Backsight() ? QStringLiteral("開始(F6)") : QStringLiteral("ＢＳ(F6)"));
  // The keys start disabled; cmdSetuzoku is enabled again further down if a kept station and
  // backsight are both found, otherwise by New_Stake_Setup.
  for (const char* k : {"cmdSetuzoku", "cmdTouroku", "CmdTourokuTs", "CmdF11"}) Enable(k, false);
  Caption_Of("CmdF11", QStringLiteral("登録(F11)"));
  // Four rows: the angle and distance to set under the station row.
  auto left = [this](const char* n) { return widget::Left(W(n)); };
  // Each control is placed by the edge of another that this layout does not move in that
  // direction, so running the layout again gives the same places. A new move must not shift an
  // edge that a later line reads.
  auto top = [this](const char* n) { return widget::Top(W(n)); };
  widget::Set_Left(W("txtVerti"), left("txtKikai"));
  widget::Set_Top(W("txtVerti"), top("txtKyori"));
  widget::Set_Left(W("txtKyori"), left("txtBs"));
  widget::Set_Left(W("Label2"), left("Label7"));
  widget::Set_Top(W("Label2"), top("Label3"));
  widget::Set_Left(W("Label3"), left("Label8"));
  widget::Set_Top(W("txtIH"), top("txtSuihei"));
  widget::Set_Top(W("txtFH"), top("txtSuihei"));
  widget::Set_Top(W("Label4"), top("Label1"));
  widget::Set_Top(W("Label6"), top("Label1"));
  if (Direction_Labels()) {
    Caption_Of("Label2", QStringLiteral("方向"));
    Caption_Of("Label5", QStringLiteral("方向"));
  } else {
    Caption_Of("Label2", QStringLiteral("夾角"));
    Caption_Of("Label5", QStringLiteral("水平"));
  }
  Caption_Of("Label1", QStringLiteral("視準"));
  Caption_Of("Label7", QStringLiteral("器械"));
  Caption_Of("Label8", QStringLiteral("後視"));
  const QString distance = StakeDistCorrect == 1 ? QStringLiteral("水距") : QStringLiteral("平面");
  Caption_Of("Label3", distance);
  Caption_Of("Label9", distance);
  Show_Line_Button(0);
  QWidget* f1 = W("Frame1");
  QWidget* f8 = W("Frame8");
  // Frame1 hangs directly below Frame8. In the stake-out modes resize_cmd takes the bottom of
  // Frame1 as the place of the key bar, so this position also decides where the keys and the plan
  // begin.
  f1->move(0, f8->y() + f8->height());
  f1->show();
  f1->raise();
  for (const char* f : {"TxtGRL", "TxtGBF", "TxtGUD", "txtTen", "txtdh"}) Caption_Of(f, QString());
  if (One_Man_Model()) {
    widget::Set_Width(W("TxtGUD"), 1100);
    Show("LblPower2", true);
  }
  // An empty TsHorizontalText stands for "no reading yet" in the Enter cases. Left filled, it
  // would have the next target guided from a sight of the earlier setup.
  TsHorizontalText.clear();
  TsVerticalText.clear();
  TsSlopeDistText.clear();
  PlotSize = 0.5;
  if (Is_Motorised_Model(TsModel)) {
    Show("CmdMemo", true);
    Caption_Of("CmdMemo", QStringLiteral("振向(F8)"));
  }
  Back("txtVerti", StakeAngleColor);
  Back("txtKyori", StakeDistanceColor);
  Back("TxtGRL", StakeLeftRightColor);
  Back("TxtGBF", StakeFrontBackColor);
  Back("TxtGUD", StakeUpDownColor);
  Show("TxtGH", false);
  Show("ChkMirror", true);
  Show("ChkSyousai", true);
  Show("lblGhh", false);
  auto* senkei = Ctl<QCheckBox>("ChkSenkei");
  auto* lp = Ctl<QCheckBox>("CheckLP");
  // If the box was checked, this runs ChkSenkei_Click at once, since Wire_Stake_Panel connects to
  // the change of value and not to the tap. An unchecked box raises nothing.
  senkei->setChecked(false);
  lp->setChecked(false);
  if (!Services().Route_Computed()) {
    // The route box is offered only with a computed route. Without one its place goes to CheckLP,
    // shown but disabled, and only on models with a guide light.
    senkei->hide();
    // Every motorised model has the box, model 6 even without its motor option.
    if (Current_Ts_Model().guide_light() != Ts_Guide_Light::None) {
      lp->show();
      lp->setEnabled(false);
    }
  } else {
    senkei->show();
    lp->hide();
  }
  PickedPointIndex = 0;
  Restore_Kept_Setup();
  // This test has to follow Restore_Kept_Setup, so that it sees the kept station and backsight.
  // Index 0 means that the point is not set, and both are needed before F6 may start.
  if (StationIndex > 0 && BacksightIndex > 0) Enable("cmdSetuzoku", true);
  Caption_Of("txtIH", QStringLiteral("0.000"));
  Caption_Of("txtFH", QStringLiteral("0.000"));
  Services().Disable_Lan_Display_Buttons();
  BacksightDone = 0;
}

// BatterUseRtk splits the layout. With RTK there is no station or backsight: their fields are
// hidden, both indices are zeroed and F6 connects at once. With a total station F6 waits until
// both points are known.
void frmMain::Layout_Batter() {
  BatterPointIndex = 0;
  BatterHorizontal = -1;
  Show("CmdTourokuTs", true);
  Caption_Of("CmdTourokuTs", QStringLiteral("登録(F7)"));
  Show("Label9", true);
  Show("txtdh", true);
  if (BatterUseRtk == 1) {
    TsHorizontalText.clear();
    WorkFilePath.clear();
    BacksightReading = -1.0;
    Caption_Of("cmdSetuzoku", QStringLiteral("接続(F6)"));
    Caption_Of("cmdTouroku", QString());
    Show("cmdTouroku", false);
    Show("txtFH", false);
    Show("Label6", false);
    Caption_Of("Label4", QStringLiteral("An"));
    Caption_Of("Label7", QString());
    widget::Set_Width(W("Label7"), 3800);
    Back("Label7", 0xFFFFFF);
    for (const char* c : {"Label8", "txtKikai", "txtBs"}) Show(c, false);
    // A height of 0 counts as not set and becomes 2.0, so txtIH shows 2.000; another value is kept
    // from the last use.
    if (AntennaHeight == 0) AntennaHeight = 2.0;
    Caption_Of("txtIH", Format_Decimals(AntennaHeight, 3));
    Enable("cmdSetuzoku", true);
  } else {
    // Here only the one-man instrument starts without a backsight. A model that measures on its
    // own key still gets the ＢＳ caption, unlike in Layout_Stake; New_Stake_Setup makes the same
    // distinction.
    Caption_Of("cmdSetuzoku", One_Man_Model() ? QStringLiteral("開始(F6)") : QStringLiteral("ＢＳ(F6)"));
    Caption_Of("txtIH", QStringLiteral("0.000"));
    Caption_Of("txtFH", QStringLiteral("0.000"));
    Enable("cmdSetuzoku", false);
    Caption_Of("Label7", QStringLiteral("器械"));
    Caption_Of("Label8", QStringLiteral("後視"));
    if (Is_Motorised_Model(TsModel)) {
      Show("CmdMemo", true);
      Caption_Of("CmdMemo", QStringLiteral("振向(F8)"));
    }
  }
  Enable("cmdTouroku", false);
  Enable("CmdTourokuTs", false);
  Caption_Of("Label1", QStringLiteral("点Ａ"));
  Back("Label1", LightOrange);
  Caption_Of("Label2", QStringLiteral("点Ｂ"));
  Caption_Of("Label3", QStringLiteral("点Ｃ"));
  Caption_Of("Label5", QStringLiteral("勾配"));
  Back("Label5", LightYellow);
  Caption_Of("Label9", QStringLiteral("水AP"));
  Back("Label9", LightYellow);
  Caption_Of("lblGhh", QStringLiteral("標高"));
  Back("lblGhh", LightYellow);
  Show("TxtGH", true);
  Show("lblGhh", true);
  Show("ChkMirror", false);
  Show("ChkSyousai", false);
  Show("ChkSenkei", false);
  // Hiding a box does not uncheck it, and its value would still be read as route mode. Where it
  // was checked, this also runs ChkSenkei_Click.
  Ctl<QCheckBox>("ChkSenkei")->setChecked(false);
  QWidget* f1 = W("Frame1");
  QWidget* f8 = W("Frame8");
  f1->move(0, f8->y() + f8->height());
  f1->show();
  f1->raise();
  Back("txtTen", BatterGradeColor);
  Back("txtdh", BatterApColor);
  Back("TxtGRL", BatterLeftRightColor);
  Back("TxtGBF", BatterFrontBackColor);
  Back("TxtGUD", BatterUpDownColor);
  Back("TxtGH", BatterHeightColor);
  for (const char* f : {"TxtGRL", "TxtGBF", "TxtGUD", "txtTen", "txtdh"}) Caption_Of(f, QString());
  TsHorizontalText.clear();
  TsVerticalText.clear();
  TsSlopeDistText.clear();
  PickedPointIndex = 0;
  if (BatterUseRtk == 1) {
    StationIndex = 0;
    BacksightIndex = 0;
  } else {
    Restore_Kept_Setup();
    if (StationIndex > 0 && BacksightIndex > 0) Enable("cmdSetuzoku", true);
  }
  TargetIndex = 0;
  Target2Index = 0;
  // A name already present is kept; only an empty one is replaced by the name following the
  // greatest in use.
  if (CurPointName.isEmpty()) {
    Find_Greatest_Point_Name();
    CurPointName = Get_Next_Point_Name(CurPointName);
  }
  Caption_Of("txtKyori", CurPointName);
  Services().Disable_Lan_Display_Buttons();
}

// ---- Enter cases -------------------------------------------------------------------------------

void frmMain::New_Stake_Setup(Integer code) {
  // A new station (code 1) or backsight (code 2) voids the orientation. The link is closed, the
  // backsight counts as not done and the F6 caption goes back to its first step before the points
  // are resolved.
  Close_Instrument_Link(*this);
  Enable("cmdSetuzoku", true);
  const bool batter = WorkMode == ModeBatter;
  if (batter && BatterUseRtk == 1) {
    Caption_Of("cmdSetuzoku", QStringLiteral("接続(F6)"));
  } else if (batter ? One_Man_Model() : Starts_Without_Backsight()) {
    Caption_Of("cmdSetuzoku", QStringLiteral("開始(F6)"));
    Gpt800Step = 0;
  } else {
    Caption_Of("cmdSetuzoku", QStringLiteral("ＢＳ(F6)"));
    Caption_Of("CmdTourokuTs", QStringLiteral("BS_D (F7)"));
    widget::Set_List_Index(W("CobTSSet"), 1);
  }
  Back("cmdSetuzoku", ButtonFace);
  Enable("cmdTouroku", false);
  Enable("CmdTourokuTs", true);
  BacksightDone = 0;
  // The indices must be resolved before the line or the target is worked out, or these would still
  // rest on the point entered before.
  Resolve_Point_Fields(code);
  if (batter) brolvex::Show_Batter_Line(*this, 0);
  else brolvex::Set_Stake_Target(*this, 0);
  const char* field = code == 1 ? "txtKikai" : "txtBs";
  Add_Kikai_Name(Text_Of(field));
  // The partner is told by number which field changed: 2 for the station, 3 for the backsight.
  Peer_Send(code == 1 ? 2 : 3, Text_Of(field));
}

void frmMain::Upload_Stake_Target() {
  if (Current_Ts_Model().coordinate_upload && TsUseStakeoutOrOutput == 1) Send_Ts_Point_Data(*this, 2);
}

// The target comes from the route when ChkSenkei is checked, otherwise from the point named in the
// field. The old guidance and TargetIndex are cleared first, so that a failed search cannot leave
// the previous target active.
void frmMain::New_Stake_Target() {
  for (const char* f : {"TxtGRL", "TxtGBF", "TxtGUD", "txtTen", "txtdh"}) Caption_Of(f, QString());
  TargetIndex = 0;
  bool found = false;
  if (widget::Value(W("ChkSenkei")) == 1) {
    // On success TargetIndex holds the marker StakeTargetByCoords and not the index of a named
    // point; the target lies in the computed coordinates.
    found = Services().Calc_Rosen_Stake_Target_Side(1);
    // A route target that cannot be computed leaves no stale target behind.
    TargetIndex = found ? StakeTargetByCoords : 0;
  } else {
    Resolve_Point_Fields(3);
    found = TargetIndex > 0;
    // The name becomes the chainage text only for a point that has one; a chainage of 0 counts as
    // none. Testing found first keeps an unresolved target from being used as an index.
    CurPointName.clear();
    if (found && Services().Route_Computed() && PointChainage[TargetIndex] != 0)
      CurPointName = Services().Format_Break_Chainage(PointChainage[TargetIndex]);
  }
  // A result of 0 ends the entry before anything is uploaded, turned or sent to the partner.
  if (brolvex::Set_Stake_Target(*this, 0) == 0) return;
  if (!found) {
    // No target: the values of the previous one go, the partner learns that
    // there is none and nothing turns. The emptied field says it; no sound.
    Caption_Of("txtVerti", QString());
    Caption_Of("txtKyori", QString());
    Peer_Send(15, QString());
    return;
  }
  Upload_Stake_Target();
  // The instrument must be online in either case. Then BtSendStakeInfo alone is enough, while the
  // other way needs link kind 1, PinEnabled and PhsSendStakeInfo together.
  if (InstrumentOnline == 1 && (BtSendStakeInfo == 1 || (CommLinkKind == 1 && PinEnabled == 1 && PhsSendStakeInfo == 1)))
    Send_Stakeout_Values(*this);
  // Without a reading there is nothing to guide from, so the instrument is turned to the target.
  // With one, the last reading is compared with the new target straight away, except while an Srx
  // model tracks, which is turned as well.
  const bool srx_tracking = Current_Ts_Model().stake_turn() == Ts_Stake_Turn::Srx && TsTrackMode != 0;
  if (srx_tracking || TsHorizontalText.isEmpty()) Turn_Ts_To_Stake(*this, 30, 0);
  else brolvex::Guide_Stake(*this, Last_Ts_Reading(), 1, 0, true);
  Peer_Send(15, Text_Of("txtSuihei"));
}

void frmMain::Enter_Stake(Integer code) {
  const bool route = widget::Value(W("ChkSenkei")) == 1;
  switch (code) {
    case 1:
    case 2: New_Stake_Setup(code); break;
    case 3: New_Stake_Target(); break;
    case 6:
    case 7: {
      const char* field = code == 6 ? "txtIH" : "txtFH";
      Rewrite_Decimals(field, 3);
      // On a route the target is computed again after a height change. If it cannot be set, the
      // instrument height case ends without telling the partner, while the target height is still
      // sent.
      if (route) {
        Services().Calc_Rosen_Stake_Target_Side(1);
        const bool set = brolvex::Set_Stake_Target(*this, 0) != 0;
        if (!set && code == 6) return;
        if (set) {
          Upload_Stake_Target();
          // The route target has just been set afresh.
          if (!TsHorizontalText.isEmpty())
            brolvex::Guide_Stake(*this, Last_Ts_Reading(), 1, 0, true);
        }
      }
      Peer_Send(code == 6 ? 4 : 5, Text_Of(field));
      break;
    }
    case 8:
      // The typed angle takes the place of a measured one and must be stored before
      // Last_Ts_Reading is called. Emptying the field therefore also means that there is no
      // reading.
      TsHorizontalText = Text_Of("txtTen");
      brolvex::Guide_Stake(*this, Last_Ts_Reading(), 1, 0);
      Peer_Send(6, Text_Of("txtSuihei"));
      break;
    case 9:
      TsHorizontalText = Text_Of("txtTen");
      // A text equal to the stored distance was not retyped, so the measured vertical angle stays.
      // A new one, say 12.345, is stored with 90 degrees, where slope and horizontal distance are
      // the same 12.345.
      if (Text_Of("txtdh") != TsSlopeDistText) {
        // A typed horizontal distance is a level sight.
        TsVerticalText = QStringLiteral("90.0000");
        TsSlopeDistText = Text_Of("txtdh");
      }
      brolvex::Guide_Stake(*this, Last_Ts_Reading(), 1, 0);
      break;
    default: break;
  }
}

// Codes 3 and 4 are the two points of the design line and code 5 the name in txtKyori, which is
// only passed on. A change of line or height guides the last reading again, if there is one.
void frmMain::Enter_Batter(Integer code) {
  switch (code) {
    case 1:
    case 2: New_Stake_Setup(code); break;
    case 3:
    case 4:
      // A new design line: no guidance of the old one stays, its directions included.
      for (const char* f : {"TxtGRL", "TxtGBF", "TxtGUD", "txtTen", "txtdh", "TxtGH", "TxtLVTen", "lblGmae", "lblGH",
                            "lblGsita"})
        Caption_Of(f, QString());
      Resolve_Point_Fields(code);
      brolvex::Show_Batter_Line(*this, 0);
      if (!TsHorizontalText.isEmpty())
        brolvex::Guide_Batter_Measure(*this, Last_Ts_Reading());
      Peer_Send(code == 3 ? 31 : 32, Text_Of(code == 3 ? "txtSuihei" : "txtVerti"));
      break;
    case 5: Peer_Send(33, Text_Of("txtKyori")); break;
    case 6:
    case 7:
      Rewrite_Decimals(code == 6 ? "txtIH" : "txtFH", 3);
      // The target-height message in both cases: this mode sends no instrument height.
      Peer_Send(5, Text_Of("txtFH"));
      if (!TsHorizontalText.isEmpty())
        brolvex::Guide_Batter_Measure(*this, Last_Ts_Reading());
      break;
    default: break;
  }
}

// ---- The guidance panel ----------------------------------------------------------------------------

void frmMain::Wire_Stake_Panel() {
  // The check boxes raise their click when their value changes, by a tap or by the program.
  auto toggled = [this](const char* name, void (*handler)(Main_Screen&)) {
    // The handler is captured by value: the parameters of toggled are gone when the box later
    // changes, while the connection lives on.
    connect(Ctl<QCheckBox>(name), &QCheckBox::toggled, this, [this, handler](bool) { handler(*this); });
  };
  toggled("CheckLP", CheckLP_Click);
  toggled("ChkSenkei", ChkSenkei_Click);
  toggled("ChkSyousai", ChkSyousai_Click);
  toggled("ChkMirror", ChkMirror_Click);
  {
    Mouse_Handlers h;
    h.click = [this] { lblGhh_Click(*this); };
    Install_Mouse_Events(W("lblGhh"), std::move(h));
  }
  for (const char* power : {"LblPower", "LblPower2"}) {
    Mouse_Handlers h;
    // The label's name goes with the click, so that one routine serves both labels. The captured
    // pointer is to a string literal and stays valid after the loop.
    h.click = [this, power] { Toggle_Gpt800_Power_Mode(*this, Control(QString::fromLatin1(power))); };
    Install_Mouse_Events(W(power), std::move(h));
  }
  // The result fields take no keys.
  for (const char* f : {"TxtGBF", "TxtGH", "TxtGRL", "TxtGUD"}) Ctl<QLineEdit>(f)->setReadOnly(true);
  // The width is read at each release and not stored here, because resize_cmd gives picGtr the
  // size of the plan again whenever the window changes.
  if (auto* picture = dynamic_cast<Guide_Picture_View*>(W("picGtr")))
    picture->on_release = [this, picture](int x, int y) { picGtr_MouseUp(*this, x, y, picture->width()); };
}

}  // namespace brolvex
