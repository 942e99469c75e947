// The user scale of a preview picture that shows a drawing centred, in the
// drawing's own units, with the vertical axis up.
#pragma once

#include "core/Types.h"

namespace brolvex {

// The picture's scale after a fit: left and top edge, width and height (the
// height negative: up is positive), all in drawing units.
struct Preview_Scale {
  bool pixels = true;  // the picture kept its pixel units
  Double left = 0, top = 0, width = 0, height = 0;
};
// The drawing length of 10 twips after the last fit.
inline Double PreviewTolerance = 0;

// Fits a picture of outer size width_twips by height_twips to the extent
// (vertical min, horizontal min, vertical max, horizontal max). Above 50
// units a twip the picture keeps pixel units.
Preview_Scale Fit_Preview_Window(Double width_twips, Double height_twips, Double v_min, Double h_min, Double v_max,
                                 Double h_max);

}  // namespace brolvex
