#include "measurement/Field_Mode_Handlers.h"

#include "core/Main_Screen.h"
#include "core/Services.h"
#include "core/Work_Mode_Handler.h"
#include "core/Settings.h"
#include "core/State.h"
#include "geodesy/CogoModes.h"
#include "instruments/Distance_Readings.h"
#include "instruments/Link_State.h"
#include "measurement/Measure_Flow.h"
#include "measurement/Stake_Screen.h"

namespace brolvex {
namespace {

// A tracking reading of the radial traverse is a complete sight of one
// reading: shown, and the point computed unless it is the backsight.
bool Radial_Tracking(InstrumentHost& host, const Ts_Reading& reading) {
  TsHorizontalText = reading.horizontal_text;
  TsVerticalText = reading.vertical_text;
  TsSlopeDistText = reading.distance_text;
  DistReadingsTaken = 0;
  DistReadingCount = 1;
  Ts_Reading taken = reading;
  Accumulate_Distance_Readings(host, taken);
  if (TsMeasurePhase == 1) host.txtKyori().Set_Text(TsSlopeDistText);
  else host.Calc_Radial_Point(1);
  return true;
}

// The batter board guides to the tracked shot and keeps its record.
bool Batter_Tracking(InstrumentHost& host, const Ts_Reading& reading) {
  const QString& h = reading.horizontal_text;
  const QString& v = reading.vertical_text;
  const QString& d = reading.distance_text;
  KvtRecord = Tracking_Shot_Record(host, host.txtKyori().Text().trimmed(), h, v, d);
  Keep_Last_Reading(h, v, d);
  host.Guide_Batter_Measure(reading);
  return true;
}

// The fields where each mode shows what the instrument measured (its
// angles and distance, or the figures worked out from them); what the user
// typed beside them (the point's name, the target height) is not among them.
// The radial traverse and the field book: the sight's angles (a distance
// request empties txtKyori as it starts; with an angle setting the distance
// is typed).
constexpr const char16_t* Radial_Reading_Fields[] = {u"txtSuihei", u"txtVerti", nullptr};
// Tracking gives the sight's distance too (or, with the point shown, its
// height), with no request to empty it first.
constexpr const char16_t* Radial_Tracking_Fields[] = {u"txtKyori", nullptr};
// The resection: the reduced distances to A and B and the included angle.
constexpr const char16_t* Resection_Reading_Fields[] = {u"txtSuihei", u"txtVerti", u"txtKyori", nullptr};
// The stake-out: the horizontal angle beside the guidance's distance (its
// txtTen; the radial modes' txtTen is the point's name).
constexpr const char16_t* Stake_Reading_Fields[] = {u"txtTen", nullptr};
// The batter board: the shot's height and its second length, beside the
// guidance every stake-out shows.
constexpr const char16_t* Batter_Reading_Fields[] = {u"TxtGH", u"TxtLVTen", nullptr};
// The boundary check: the measured and reduced distances and their
// difference; txtSuihei holds the distance of the coordinates.
constexpr const char16_t* Boundary_Reading_Fields[] = {u"txtVerti", u"txtKyori", u"txtTen", nullptr};
// The line tool: the instrument's horizontal angle.
constexpr const char16_t* Line_Edit_Reading_Fields[] = {u"txtCadSuihei", nullptr};
// The level panel of the inverse radial traverse: a backsight or a
// foresight and what is worked out from it (the height at the staff, its
// difference from the planned height and which way to go); the other
// reading stays.
constexpr const char16_t* Level_Backsight_Fields[] = {u"txtLvBs", u"TxtLVH2", u"TxtLvDh", u"LblLv", nullptr};
constexpr const char16_t* Level_Foresight_Fields[] = {u"TxtLVFs", u"TxtLVH2", u"TxtLvDh", u"LblLv", nullptr};

// The fields per request of each mode.
constexpr Request_Fields Radial_Fields[] = {{Asked_Request::Ts_Reading, Radial_Reading_Fields}, {}};
constexpr Request_Fields Resection_Fields[] = {{Asked_Request::Ts_Reading, Resection_Reading_Fields}, {}};
constexpr Request_Fields Stake_Fields[] = {{Asked_Request::Ts_Reading, Stake_Reading_Fields}, {}};
constexpr Request_Fields Batter_Fields[] = {{Asked_Request::Ts_Reading, Batter_Reading_Fields}, {}};
constexpr Request_Fields Boundary_Fields[] = {{Asked_Request::Ts_Reading, Boundary_Reading_Fields}, {}};
constexpr Request_Fields Line_Edit_Fields[] = {{Asked_Request::Ts_Reading, Line_Edit_Reading_Fields}, {}};
constexpr Request_Fields Level_Stake_Fields[] = {{Asked_Request::Level_Backsight, Level_Backsight_Fields},
                                                 {Asked_Request::Level_Foresight, Level_Foresight_Fields},
                                                 {}};

// The plan's redraw shows the radial point of the fields, the stake-out
// target, the lines from the station to the picked points, the batter-board
// figure and the resection and boundary figures again.
// Each distance reading of a sight shows its horizontal distance.
constexpr Work_Mode_Handler Radial = {.plan_overlay = [](Main_Screen& s) { s.Calc_Radial_Point(1); },
                                      .tracking_reading = Radial_Tracking,
                                      .distance_reading = [](InstrumentHost& host) { host.Calc_Radial_Point_Gpt800(); },
                                      .asked_reading = Take_Radial_Reading,
                                      .reading_fields = Radial_Fields,
                                      .tracking_fields = Radial_Tracking_Fields};
constexpr Work_Mode_Handler Field_Book = {.asked_reading = Take_Field_Book_Reading,
                                          .reading_fields = Radial_Fields};
constexpr Work_Mode_Handler Field_Book_Print = {};
// The shot kept for F7 goes with its guidance: F7 books no shot of a
// request that failed.
void Forget_Kept_Shot(InstrumentHost&) { KvtRecord.clear(); }

constexpr Work_Mode_Handler Stake = {.plan_overlay = [](Main_Screen& s) { s.Set_Stake_Target(1); },
                                     .reading_fields = Stake_Fields,
                                     .forget_reading = Forget_Kept_Shot,
                                     .setup_missing = Stake_Setup_Missing};
constexpr Work_Mode_Handler Inverse_Radial = {
    .plan_overlay = [](Main_Screen&) { Services().Draw_Station_Lines(1); }, .reading_fields = Level_Stake_Fields};
constexpr Work_Mode_Handler Resection_Circles = {
    .plan_overlay = [](Main_Screen& s) { Calc_Resection(s, 1, 0); },
    .asked_reading = [](Main_Screen& s, const Ts_Reading& r) { return Take_Resection_Reading(s, r, false); },
    .reading_fields = Resection_Fields};
constexpr Work_Mode_Handler Resection_Radial = {
    .plan_overlay = [](Main_Screen& s) { Calc_Resection(s, 1, 0); },
    .asked_reading = [](Main_Screen& s, const Ts_Reading& r) { return Take_Resection_Reading(s, r, true); },
    .reading_fields = Resection_Fields};
constexpr Work_Mode_Handler Batter = {.plan_overlay = [](Main_Screen& s) { Show_Batter_Line(s, 1); },
                                      .tracking_reading = Batter_Tracking,
                                      .asked_reading = Take_Batter_Reading,
                                      .reading_fields = Batter_Fields,
                                      .forget_reading = Forget_Kept_Shot,
                                      .setup_missing = Batter_Setup_Missing};
// A failed sight leaves no second sight kept: the redraw's check would show
// the last pair's result again, and F7 would record it.
constexpr Work_Mode_Handler Boundary = {.plan_overlay = [](Main_Screen& s) { Calc_Boundary_Check(s, 1, 0); },
                                        .asked_reading = Take_Boundary_Reading,
                                        .reading_fields = Boundary_Fields,
                                        .forget_reading = [](InstrumentHost&) { Obs2SlopeDist = 0; }};
// The line tool's record is the plan's; the instrument's reading joins it here.
constexpr Work_Mode_Handler Line_Edit_Reading = {.asked_reading = Take_Line_Edit_Reading,
                                                 .reading_fields = Line_Edit_Fields};

}  // namespace

void Install_Field_Mode_Handlers() {
  Install_Work_Mode_Handler(ModeRadial, &Radial);
  Install_Work_Mode_Handler(ModeFieldBook, &Field_Book);
  Install_Work_Mode_Handler(ModeSyuboPrint, &Field_Book_Print);
  Install_Work_Mode_Handler(ModeStake, &Stake);
  Install_Work_Mode_Handler(ModeInverseRadial, &Inverse_Radial);
  Install_Work_Mode_Handler(ModeResectionCircles, &Resection_Circles);
  Install_Work_Mode_Handler(ModeResectionRadial, &Resection_Radial);
  Install_Work_Mode_Handler(ModeBatter, &Batter);
  Install_Work_Mode_Handler(ModeBoundary, &Boundary);
  Add_Work_Mode_Slots(ModeLineEdit, &Line_Edit_Reading);
}

}  // namespace brolvex
