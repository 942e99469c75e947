/*
 * Fills the terrain entries of the shared service table, so that code elsewhere can build, draw,
 * query and hide the model through the table without including the terrain headers;
 * Install_Terrain_Services has to run before those entries are used.
 */
#include "terrain/Terrain_Install_gui.h"

#include "core/Main_Screen.h"
#include "core/Services.h"
#include "core/State.h"
#include "terrain/Terrain_State.h"
#include "terrain/tin/Tin_Build.h"
#include "terrain/tin/Tin_Query.h"
#include "terrain/tin/Tin_Volume.h"
#include "terrain/view3d/FormWireframe_gui.h"

namespace brolvex {

void Install_Terrain_Services() {
  Service_Table& up = Services();
  up.Make_Tin.Install([] { return Make_Tin(); });
  up.Calc_Tin_Volume.Install([](Double reference, Integer flag) {
    // The selection is numbered from 1, so slot 0 is skipped. The count is held to the list's
    // size: 5 selected in a list of 4 slots gives 3 points.
    const std::vector<Long> boundary(SelectedPoint.begin() + 1,
                                     SelectedPoint.begin() + 1 + std::clamp<Long>(SelectedCount, 0, Long(SelectedPoint.size()) - 1));
    QString name;
    if (Main_Screen* screen = Current_Main_Screen()) name = screen->Control(u"txtBs").Text().trimmed();
    return Calc_Tin_Volume(reference, flag, boundary, name);
  });
  up.Draw_Tin.Install([] { Draw_Tin(); });
  up.Get_Tin_Height.Install([](Double x, Double y) { return Get_Tin_Height(x, y); });
  up.Hide_Tin.Install([] { TinShown = 0; });
  up.Unhide_Tin.Install([] { TinHidden = 0; });
  up.Set_Tin_Hidden.Install([] { TinHidden = 1; });
  up.Tin_Hidden.Install([] { return TinHidden; });
  up.Tin_Shown.Install([] { return TinShown; });
  up.Show_FormWireframe.Install([] { Show_FormWireframe(); });
}

}  // namespace brolvex
