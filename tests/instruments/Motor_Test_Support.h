// A site set-up for the motorised turns: station 1 at the origin, backsight
// 2 due north, target 3 due east (90 degrees clockwise from the backsight).
#pragma once

#include <QString>

#include "core/State.h"
#include "instruments/Link_State.h"
#include "instruments/Motor_Turn.h"

namespace brolvex::test {

inline void Set_Up_Turn_Site() {
  PointX[1] = 0, PointY[1] = 0, PointH[1] = 10;
  PointX[2] = 10, PointY[2] = 0, PointH[2] = NoHeight;
  PointX[3] = 0, PointY[3] = 20, PointH[3] = 12;
  StationIndex = 1, BacksightIndex = 2, TargetIndex = 3;
  BacksightReading = 0;
}

// The screen's fields of a non-prism search: heights 1.5 m, 20 m away,
// 10 m down, and the last reading: `vertical` at 10 m slope distance.
template <typename Host>
void Set_Nonprism_Fields(Host& host, const char* vertical) {
  host.ih.text = QStringLiteral("1.5");
  host.fh.text = QStringLiteral("1.5");
  host.kyori.text = QStringLiteral("20");
  host.dh.text = QStringLiteral("10");
  LatestVerticalText = QString::fromLatin1(vertical);
  LatestSlopeDistText = QStringLiteral("10.0");
}

inline void Clear_Turn_Site() {
  StationIndex = 0, BacksightIndex = 0, TargetIndex = 0;
  BacksightReading = 0;
  NonPrismZenithReady = 0;
  StakeoutTurnHorizontalOnly = 0, NonPrismSearchMax = 0, KeepTrackingStakeout = 0, SearchAutoClose = 0;
  KeptFH = 0;
}

}  // namespace brolvex::test
