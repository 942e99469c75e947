/*
 * Takes the larger of the two ratios of drawing units to twips, so that the whole extent fits, and
 * centres the window on it.
 */
#include "plot/Preview_Fit.h"

#include <algorithm>
#include <cmath>

namespace brolvex {

Preview_Scale Fit_Preview_Window(Double width_twips, Double height_twips, Double v_min, Double h_min, Double v_max,
                                 Double h_max) {
  Preview_Scale out;
  const Double rh = width_twips - 10 != 0 ? std::fabs(h_max - h_min) / (width_twips - 10) : 0;
  const Double rv = height_twips - 10 != 0 ? std::fabs(v_max - v_min) / (height_twips - 10) : 0;
  Double s = std::max(rh, rv);
  // Rounds up to tenths: 2.34 gives 23.9, then 24, so 2.4.
  if (s >= 1) s = s < 3200 ? std::nearbyint(10 * s + 0.5) / 10 : std::floor(10 * s + 0.5) / 10;
  else if (s < 0.0001) s = 0.0001;
  // This return leaves PreviewTolerance at its earlier value.
  if (s > 50) return out;
  out.pixels = false;
  out.width = s * width_twips;
  out.height = -s * height_twips;
  out.left = (h_min + h_max) / 2 - out.width / 2;
  out.top = (v_min + v_max) / 2 - out.height / 2;
  PreviewTolerance = 10 * out.width / width_twips;
  return out;
}

}  // namespace brolvex
