// Display of each accepted GPS fix on the GPS panel, its change to the
// site's local grid, and the registration of GPS points: F5 asks for one,
// the next fixes of acceptable quality are averaged (with the spread shown
// and confirmed when more than one is taken) and the mean is registered as
// a point of kind 2, joined to the previous GPS point when "結線" is ticked.
//
// A fix without a geoid value (GpsFixHeight No_Geoid_Value) has no height:
// the status line says so, and a point averaged from such a fix is
// registered without height (-9999).
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

class Main_Screen;
class Gps_Panel;

// Shown in place of a height the geoid model cannot give.
inline const QString GpsNoGeoidValueText = QStringLiteral("ジオイド値なし");

// Shows one accepted fix on the panel and the plan and carries a pending
// registration on (the plan mark, track and stake-out steps: GpsStake.h).
void Show_Gps_Position(Main_Screen& screen, Gps_Panel& panel);

// -1 when GpsQuality is below GpsQualityLimit (1: DGPS, float or fixed;
// 2: fixed only; any other: everything), 0 when accepted.
Integer Check_Gps_Fix_Quality();

// The six extremes of the averaged fixes; the first fix of a point resets them.
void Update_Gps_Spread();

// With a local grid in use (LocalRotation above 0), GpsX and GpsY become
// local coordinates; from here on the fix is in site coordinates.
void Convert_Gps_To_Site_Grid();

// The two status lines of the panel for the current fix.
QString Gps_Status_Line();
QString Gps_Position_Line();

// F5 in the GPS modes: starts averaging for a new point, taking the antenna
// height from the panel.
void Start_Gps_Registration(Gps_Panel& panel);
// Ends an averaging under way with nothing registered: its count shown on
// the panel (when there is one) gives way to the idle panel.
void Stop_Gps_Registration(Gps_Panel* panel);

// The panel's Enter steps: the point name (field code 27) becomes
// CurPointName; the antenna height (28) becomes AntennaHeight and is written
// back with 3 decimals.
void Take_Gps_Name_Field(Gps_Panel& panel);
void Take_Gps_Antenna_Field(Gps_Panel& panel);

// The panel as it loads: antenna height, empty status and message, the
// check boxes, and the next free point name when CurPointName is blank.
void Load_Gps_Panel(Gps_Panel& panel);

}  // namespace brolvex
