// The full redraw with a choice of layers, for a plan that shows less than
// the observation screen's (the set-observation dialog's plan draws no map
// image, triangulation, photo markers, CAD arcs or paper frame).
#pragma once

#include "core/Types.h"
#include "plan/PlanPicture.h"

namespace brolvex {

struct Plan_Layers {
  bool map_image = true;
  bool tin = true;          // the triangulation and the points left out of it
  bool markers = true;      // the photo markers
  bool cad_arcs = true;
  bool paper_frame = true;
};

// Draw_Plan with the layers chosen; overlay -1 adds the work mode's figure.
void Draw_Plan(Plan_Picture& picture, Integer overlay, const Plan_Layers& layers);

// The CAD lines of kind 1, and with `arcs` those of kind 2.
void Draw_Cad_Layer(Plan_Canvas& c, bool arcs);

}  // namespace brolvex
