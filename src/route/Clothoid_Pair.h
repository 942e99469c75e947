// The clothoid curve at an IP: the elements of one clothoid (shift of the
// circle, tangents, the shifted centre), the intersection angle and turn at
// the IP, and the pair of entering and leaving clothoids around one circular
// arc with the asymmetric tangent lengths
//   T1 = XM1 + W - (dR1 - dR2) / tan I,  T2 = XM2 + W + (dR1 - dR2) / sin I,
//   W = (R + dR2) tan(I/2),
// which reduce to W + XM for equal shifts. Closed forms over the four-term
// series of Clothoid.h, with its accuracy.
#pragma once

#include "core/Types.h"
#include "route/Route_State.h"

namespace brolvex {

// Fills the elements of one clothoid from its I, R and L. False, leaving the
// fields after Tau as they were, when tau is 0 or above pi.
bool Calc_Clothoid_Elements(ClothoidRec& rec);
// Intersection angle and turn at IP i (2 to IpCount - 1): CurveTurn,
// CurveAngle, e1's Turn and I, e2's I.
void Calc_Ip_Angle(int i, ClothoidRec& e1, ClothoidRec& e2);
// The two clothoids of IP k with radius r (|R| of the IP, or a convex
// clothoid's derived radius): e1 from KA-1 to KE-1, e2 described backwards
// from KA-2 (an A of 0 taken as 1e-8); sets CurveAngle to the arc's central
// angle and ArcLength (0 when the clothoids overlap). False when a clothoid's
// tau is 0 or above pi.
bool Calc_Clothoid_Pair(int k, Double r, ClothoidRec& e1, ClothoidRec& e2);

}  // namespace brolvex
