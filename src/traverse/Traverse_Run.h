// The traverse run behind F5 of the six traverse modes: the known points
// checked, the route built from the field book into Dummy.txt (asking at
// branches), the sights reduced, the route table laid out in the screen's
// hidden Grid1, the traverse of the mode's kind computed, its misclosures
// reported and the plan redrawn with the traverse over it.
#pragma once

#include <QString>

namespace brolvex {

class Main_Screen;

// True when the computation ran and its summary file was written; F7 then
// registers its results. While a run is under way a second one is refused.
bool Build_Traverse_Route(Main_Screen& form, const QString& kek_path);

// F7 of the traverse modes: asks, registers the computed points in the
// point list, writes the calculation sheet and shows it.
void Register_Traverse_Results(Main_Screen& form);

// The traverse over the plan: the known orientation lines, a mark and a
// name at every computed point, and a line from each station to each of its
// targets (legs red, other sights blue). no_redraw 0 redraws the plan first.
void Draw_Traverse_From_Grid(Main_Screen& form, int no_redraw);

}  // namespace brolvex
