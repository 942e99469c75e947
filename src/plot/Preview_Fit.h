// The user scale of a preview picture that shows a drawing centred, in the
// drawing's own units, with the vertical axis up.
#pragma once

#include "core/PlotList.h"
#include "core/Types.h"

namespace brolvex {

// Preview_Scale and PreviewTolerance: core/PlotList.h.

// Fits a picture of outer size width_twips by height_twips to the extent
// (vertical min, horizontal min, vertical max, horizontal max). Above 50
// units a twip the picture keeps pixel units.
Preview_Scale Fit_Preview_Window(Double width_twips, Double height_twips, Double v_min, Double h_min, Double v_max,
                                 Double h_max);

}  // namespace brolvex
