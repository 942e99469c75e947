// The main-point table of the IP route: BP, for every intermediate IP its bend
// point, its simple-curve points BC, SP, EC or its clothoid-curve points
// KA-n-1, KE-n-1, BC, SP, EC, KE-n-2, KA-n-2, and EP, each with its position,
// its chainage carried along the straights, clothoids and arcs, its chainage
// text and the data of the element that begins there. Exact closed forms for
// the simple curve; the clothoids carry the accuracy of Clothoid.h.
//
// Each IP's form is decided from its R, A1 and A2 (magnitudes): R and an A:
// clothoid curve; R alone: simple curve; an A alone: convex clothoid, whose
// radius sqrt((A1^2 + A2^2) / 2I) is derived for the computation and never
// written into the IP; none: bend point. An IP whose curve cannot be placed
// (legs in line or reversed, a leg of no length, clothoids too long for the
// radius, a result that is not finite) gets no curve; the route runs straight
// past it, and one message names every such IP. A route whose curves overlap
// is refused whole (see OverlappingCurvesMessage).
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

// Builds the table when it is stale (MainPointCount 0) and the list holds at
// least 2 IPs; a current table is left as it is.
void Calc_Main_Points();
// MainPointCount 0 and Calc_Main_Points: after the IPs, breaks or conditions changed.
void Recalc_Main_Points();
// The simple-curve elements of IP i into the working variables (CurveTurn,
// CurveAngle, ArcLength, CurveTangentLength, BC, SP, EC, the centre, the arc
// angles). False when the curve cannot be placed.
bool Calc_Simple_Curve(int i);
// Appends the clothoid-curve main points of IP i with radius r and advances
// the running chainage c and the previous point (px, py). False, nothing
// added, when the clothoids cannot be placed.
bool Calc_Clothoid_Main_Points(int i, Double r, Double& c, Double& px, Double& py);

// A route whose curves overlap (the tangent lengths of two neighbouring
// curves exceed the leg between their IPs, or a curve reaches past BP or EP)
// is refused: no main points, and one message names the IPs.
inline const QString OverlappingCurvesMessage =
    QStringLiteral("接線長の和がIP間の距離を超えるIPがあります（計算できません）：");
inline const QString NoCurveMessage = QStringLiteral("曲線を計算できないIPがあります（直線として扱います）：");
// What needs a computed route (sheets, stakes) says so without one.
inline const QString NoRouteMessage =
    QStringLiteral("路線が計算されていません。IPを2点以上登録し、路線条件を確認してください。");

}  // namespace brolvex
