// Two-dimensional Helmert (similarity) transformation between two plane
// coordinate systems: shift, rotation and scale fitted by least squares to
// point pairs (source position, target position). Two pairs give the exact
// two-point transformation; three or more a least-squares fit with residuals.
// The scale may be fixed at 1.0, in which case the rotation of the free fit
// is kept and the points are only shifted and turned about the centroids.
//
// Rotation angles are direction angles: clockwise from north (+X), radians.
// Residual measures as the program reports them: RMS of X and of Y is
// sqrt(sum v^2 / (n * n)) (each residual weighted 1, divided by the number of
// pairs and by the sum of the weights); the standard deviation, only for more
// than two pairs, is sqrt((sum vX^2 + sum vY^2) / (2n - 4)).
#pragma once

#include <QString>
#include <optional>
#include <span>

#include "core/Types.h"

namespace brolvex {

class Main_Screen;

struct Helmert_Pair {
  Double src_x = 0, src_y = 0;
  Double dst_x = 0, dst_y = 0;
};

struct Helmert_Fit {
  Double mean_src_x = 0, mean_src_y = 0, mean_dst_x = 0, mean_dst_y = 0;
  Double scale = 0;      // fitted scale s, even when the scale is fixed
  Double rotation = 0;   // fitted rotation in [0, 2pi)
  Double coef_a = 0, coef_b = 0;   // s cos, s sin; cos, sin with the scale fixed
  Double rms_x = 0, rms_y = 0;
  bool has_sigma = false;          // more than two pairs
  Double sigma = 0;
};

// The steps of the fit, over the same pairs.
void Calc_Helmert_Centroids(std::span<const Helmert_Pair> pairs, Helmert_Fit& fit);
// Scale and rotation; false when the source points all coincide (no fit).
bool Calc_Helmert_Parameters(std::span<const Helmert_Pair> pairs, Helmert_Fit& fit);
// Coefficients for the scale-fixed flag, then residuals, RMS and sigma.
void Calc_Helmert_Residuals(std::span<const Helmert_Pair> pairs, int scale_fixed, Helmert_Fit& fit);
// All three; nothing for fewer than two pairs or coinciding source points.
std::optional<Helmert_Fit> Fit_Helmert(std::span<const Helmert_Pair> pairs, int scale_fixed);
// A point of the source system into the target system.
void Apply_Helmert(const Helmert_Fit& fit, Double x, Double y, Double& out_x, Double& out_y);

// Fits the pairs, keeps the fit in the Helmert state variables (HelmertSigma
// only for more than two pairs) and transforms the points x, y into out_x,
// out_y (same lengths). False, with nothing changed, when there is no fit.
bool Helmert_Transform_Points(int scale_fixed, std::span<const Helmert_Pair> pairs,
                              std::span<const Double> x, std::span<const Double> y,
                              std::span<Double> out_x, std::span<Double> out_y);

// The summary of a fit as the confirmation shows it, up to the question:
// standard deviation and RMS lines (more than two pairs), scale, rotation as
// ddd.mmss, and the note for a fixed scale; each line ends with CR LF.
QString Helmert_Summary_Text(const Helmert_Fit& fit, int pair_count, int scale_fixed);
// The confirmation: summary, an empty line, the count of transformed names
// that already belong to a point when there are any, and "登録しますか。".
QString Helmert_Question_Text(const QString& summary, int existing_targets);

// Work mode 56: fits the pairs of Grid1 (columns 3 and 4: source and target
// point indices), transforms the picked points or, with "全て", every other
// live point, shows the summary and on Yes registers the transformed points
// under their names with the stake-out affix as kind 3. True when the fit
// ran, whatever the answer; false when the input was refused, which is told.
bool Calc_Helmert_Transform(Main_Screen& screen, int scale_fixed);
// The mode's plan overlay: a blue line from each pair's source to its target,
// and every picked point marked in red with its name (the last one current).
void Draw_Helmert_Pairs(Main_Screen& screen, int no_redraw);

}  // namespace brolvex
