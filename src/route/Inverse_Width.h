// Inverse width stakes: where a registered point lies against the route (its
// chainage, chainage text and signed width through the perpendicular foot of
// Route_Foot.h), shown on the inverse-width screen (mode 54) with the
// cross-section list in Grid1, or handed to the stake-out screen.
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

class Main_Screen;

// The cross-section centre last listed (a point index; 0 none yet).
inline Integer CrossSectionCenterIndex = 0;

// Source 1: the point of TargetIndex into txtSuihei (chainage), txtIH (width)
// and Label4 (side) of the stake-out screen; any other source: the point of
// StationIndex onto the inverse-width screen. False without a route or a
// point; without a foot the result boxes are emptied and, unless it only
// redraws the plan (no_redraw 1), the refusal is told.
bool Calc_Inverse_Width(Main_Screen& form, int no_redraw, int source);
// Before a staked point is stored: its route position into InverseWidth(1)
// and, when staked points are registered, the point itself (kind 1).
void Register_Staked_Point(const QString& name, Long& index);

inline const QString NoCrossSectionCentreMessage = QStringLiteral("断面の中心点を先に観測してください。");
inline const QString NoRouteFootMessage = QStringLiteral("この点から路線に下ろす垂線の足がありません。");

}  // namespace brolvex
