/*
 * Fills the services table's rows for the DXF load dialog and its reference picks; the main screen
 * is looked up at each call, null standing for none.
 */
#include "cadio/Cadio_Install_gui.h"

#include "cadio/dxf/frmDxfLoad.h"
#include "core/Main_Screen.h"
#include "core/Services.h"

namespace brolvex {

void Install_Cadio_Form_Services() {
  Service_Table& up = Services();
  up.Show_frmDxfLoad.Install([] {
    Main_Screen* screen = Current_Main_Screen();
    Show_frmDxfLoad(screen ? screen->Form() : nullptr);
  });
  up.Unload_frmDxfLoad.Install([] { Unload_frmDxfLoad(); });
  up.Pick_Dxf_Ref_Point.Install([](Byte tool, Double x, Double y) { Pick_Dxf_Ref_Point(tool, x, y); });
}

}  // namespace brolvex
