// Shared state of the GPS path, for the whole life of the process: the link
// (socket, replay), the registration with its averaging, the plan mark and
// track, and the stake-out target. The fix itself (GpsLat ... GpsH) is in
// core/State.h; the link flags shared with the total-station link
// (InstrumentOnline, RawLogOpen, WorkFilePath ...) are there too.
#pragma once

#include <cstdint>

#include "core/PlotList.h"
#include "core/Types.h"
#include "geodesy/Geoid.h"

namespace brolvex {

// ---- The link.
inline Integer GpsSocketOpen = 0;     // -1 while the NMEA socket listens or is connected
inline Byte GpsReplayRunning = 0;     // 1 while a log is replayed
// The clock service's tick when the receiver's last sentence was accepted:
// the age of the fix is counted from it.
inline std::int64_t GpsFixTickMs = 0;

// What the height of the last accepted fix is (Gps_Fix_To_Plane's verdict).
// Without a geoid value GpsH is NoHeight and must not be shown or registered.
inline Gps_Fix_Height GpsFixHeight = Gps_Fix_Height::Elevation;

// ---- Registration and averaging.
inline Byte GpsRegisterRequest = 0;   // 1 from F5 until the averaging is complete
inline Integer GpsAverageCount = 0;   // accepted fixes summed so far
inline Double GpsMaxX = 0, GpsMaxY = 0, GpsMaxH = 0;
inline Double GpsMinX = 0, GpsMinY = 0, GpsMinH = 0;
inline Byte GpsAverageNoHeight = 0;   // 1 when a fix of this averaging had no height
inline Long GpsLastPointIndex = 0;    // last GPS point registered; 0 none
inline Byte GpsBusy = 0;              // 1 while a batter-board fix is handled

// ---- Mark and track on the plan.
inline Double GpsMarkX = 0, GpsMarkY = 0;
inline constexpr int GpsTrackLength = 10;
inline Integer GpsTrackCount = 0;                 // 0 to 10
inline Double GpsTrackX[GpsTrackLength + 2] = {};  // entries 1 to GpsTrackCount, oldest first
inline Double GpsTrackY[GpsTrackLength + 2] = {};

// ---- Stake-out.
inline Byte GpsTargetSet = 0;
inline Double GpsTargetX = 0, GpsTargetY = 0, GpsTargetH = 0;
inline Double GpsZoomDistance = 0;    // distance to the target at the last automatic zoom
inline Double GpsGuideOriginX = 0, GpsGuideOriginY = 0;  // start of the guidance's reference line
// The scale step of the stake-out guidance picture is the plot list's
// PlotSize (core/PlotList.h), which the guidance sets before it draws.

// Back colours of the panel's message label: the plan is shown, or the
// stake-out guidance picture in its place (guidance mode).
inline constexpr Long GpsPlanShownColor = 0x80FFFF;
inline constexpr Long GpsGuideShownColor = 0x80C0FF;

// The TCP port the NMEA socket listens on unless the settings store says otherwise.
inline constexpr int GpsDefaultListenPort = 8620;

}  // namespace brolvex
