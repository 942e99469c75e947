// Distance reductions between the three distances of a line: ground
// (horizontal, at the line's mean elevation), sea level (on a sphere of
// radius 6370000 m) and plane (sea level times the plane scale factor of the
// line, from the mean of its east coordinates with m0 = 0.9999). Which
// distances are reduced follows the calculation conditions; every call
// leaves what it used in LastScaleFactor, LastHorizDistance,
// LastSeaLevelDistance, LastPlaneDistance and LastMeanElevation.
// Results are rounded to millimetres, half away from zero.
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

// The distance kinds, each reduced under its own switch.
enum Distance_Kind : Byte {
  DistRadial = 0,      // radial traverse (TraverseDistCorrect)
  DistStake = 1,       // stake-out and batter boards (StakeDistCorrect)
  DistTraverse = 2,    // traverse (TraverseDistCorrect)
  DistResection = 3,   // sights to a known point (ResectionDistCorrect)
  DistBoundary = 4,    // between boundary points (BoundaryDistCorrect)
};

// Plane scale factor of the line P1P2, rounded to 6 decimals; the entered
// ScaleFactor when ReductionUseInput is 1. Only the Y values count.
Double Calc_Scale_Factor(Double x1, Double y1, Double x2, Double y2);

// Sea-level distance to ground and back, not rounded. The mean elevation
// (left in LastMeanElevation) is (IH + FH) / 2 + MeanElevation with entered
// values, else (IH + H1 + H2 + FH) / 2, or 0 when an end height is below -10
// (no height); GeoidHeight is added to it.
Double Sea_Level_To_Ground(Double d, Double ih, Double fh, Double h1, Double h2);
Double Ground_To_Sea_Level(Double d, Double ih, Double fh, Double h1, Double h2);

// Ground distance between two points (plane distance turned into ground
// when StakeDistCorrect is 1). In the inverse radial traverse mode the
// caller's IH and FH are set to 0 first.
Double Calc_Ground_Distance(Double x1, Double y1, Double h1, Double x2, Double y2, Double h2,
                            Double& ih, Double& fh);

// A measured horizontal distance reduced to the plane when the switch of its
// kind is on; otherwise d unchanged.
Double Reduce_Distance(Byte kind, Double d, Double x1, Double y1, Double h1, Double x2, Double y2,
                       Double h2, Double ih, Double fh);

// A measured horizontal distance to the point `index` reduced as kind 3: d
// (the caller's) is rounded to 3 decimals, CurPointX/Y become the point's
// coordinates and CurPointH becomes h when the point has a height, else
// no height; both ends of the line are that point.
Double Reduce_Distance_To_Point(Double& d, Integer index, Double h, Double ih, Double fh);

// After a backsight measurement: compares the observed distance (from the
// zenith text in ddd.mmss, the slope distance and the instrument and target
// height texts) with the distance between station and backsight, shows the
// difference and, with BsBackComputeElevation on, offers to rewrite the
// station elevation. True when it was rewritten.
bool Check_Backsight_Distance(const QString& ih_text, const QString& fh_text,
                              const QString& zenith_text, Double slope_distance);

}  // namespace brolvex
