// The measuring flow of the observation screen, on the screen's one
// interface: what the receive event does with received text by work mode,
// the start of a measurement and of the backsight, the processing of one
// measurement by work mode (Get_Rs232cTS2), the radial point shown in the
// fields and on the plan, and the registration of a measured point with its
// automatic line, duplicate warning, day log and observation record.
//
// The screen's overrides of the link's host routines call these; the keys
// that start them are in Measure_Keys_gui.
#pragma once

#include <QString>

#include "core/Main_Screen.h"
#include "core/Ts_Reading.h"
#include "core/Types.h"
#include "measurement/Radial.h"

namespace brolvex {

// ---- Reception (the router is the link's Route_Ts_Text).
// After a stake-out shot of a motorised model in a non-prism search: true
// when a further measurement is to be started.
bool Nonprism_Search_Continues();

void Start_Ts_Measurement(Main_Screen& s);
void Zero_Set_On_New_Station(Main_Screen& s);
void Start_Backsight_Request(Main_Screen& s);

// ---- Processing. -1 when the measurement was processed to the end, 0 when
// it stopped early (backsight refused, more distance readings awaited).
// The backsight of a set-up and a stake-out shot are taken here; any other
// reading goes to the current mode's record (its asked reading), and
// without one it is shown in the fields.
Integer Get_Rs232cTS2(Main_Screen& s, const Ts_Reading& reading, Byte& reply_action);

// ---- The asked reading of each measuring mode, for its record.
// Modes 1 and 42: into the fields by the measurement setting, then
// registered (the radial point, the field book's row) or shown.
Integer Take_Radial_Reading(Main_Screen& s, const Ts_Reading& reading);
Integer Take_Field_Book_Reading(Main_Screen& s, const Ts_Reading& reading);
// Modes 9 and 10: the sight to point A (phase 4) or B (phase 5); the radial
// resection (first_is_backsight) takes the first sight's reading as the
// backsight reading.
Integer Take_Resection_Reading(Main_Screen& s, const Ts_Reading& reading, bool first_is_backsight);
// Mode 62: the first or second observation, and the boundary check.
Integer Take_Boundary_Reading(Main_Screen& s, const Ts_Reading& reading);
// Mode 37: the horizontal angle into the line tool and its angle computed.
Integer Take_Line_Edit_Reading(Main_Screen& s, const Ts_Reading& reading);
// Mode 61: the board's shot kept and guided to.
Integer Take_Batter_Reading(Main_Screen& s, const Ts_Reading& reading);
void Memo_In(Main_Screen& s, const QString& memo, const QString& name);
void Restore_Station_Setup(Main_Screen& s);
void Open_Field_Book_Memo(Main_Screen& s);

// ---- The radial point. -1 when a point was computed. A measured `shot`
// gives the angles and the slope distance as numbers; without one they are
// read from the fields the user typed them into (display 0) or from the
// sight's texts, and the distance is ObsSlopeDist.
Integer Calc_Radial_Point(Main_Screen& s, int no_redraw, const Radial_Shot* shot = nullptr);
void Calc_Radial_Point_Gpt800(Main_Screen& s);

// What the station and backsight of a set-up lack for a shot to be worked
// out from (the words that say it); empty when both are points of the list.
QString Station_Setup_Missing();

// ---- Registration.
void Register_After_Measure(Main_Screen& s, const Radial_Shot* shot = nullptr);
void Register_Measured_Point(Main_Screen& s);

// The screen's measurement facet: the sights, backsight reading and memo as
// the calculations ask for them.
class Measurement_Facet final : public Screen_Measurement {
 public:
  explicit Measurement_Facet(Main_Screen& s) : s_(s) {}
  Sight_Reading Sight(int which) const override;
  Double Backsight_Reading() const override;
  Double Stake_Target_H() const override;
  void Memo_In(const QString& memo, const QString& name) override { brolvex::Memo_In(s_, memo, name); }
  // The guidance picture of the GPS stake-out (Stake_Screen.cpp).
  void Draw_Stake_Guide(Double front_back, Double left_right) override;

 private:
  Main_Screen& s_;
};

}  // namespace brolvex
