#include "app/Program.h"

#include "area/Area_Install.h"
#include "books/Books_Install_gui.h"
#include "cadio/Cadio_Install_gui.h"
#include "cadio/DxfReader.h"
#include "core/Main_Screen.h"
#include "core/Services.h"
#include "core/frmMenu.h"
#include "exchange/Exchange_Install_gui.h"
#include "geodesy/CentreLine.h"
#include "geodesy/GpsLog.h"
#include "geodesy/frmNini.h"
#include "instruments/Motor_Turn.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/TsPara.h"
#include "instruments/frmSystem2.h"
#include "measurement/Key_Map.h"
#include "measurement/Lan_Messages.h"
#include "measurement/frmLan.h"
#include "observation/Result_Grids_gui.h"
#include "observation/Mode_Handler_Install.h"
#include "observation/frmMain.h"
#include "obsfiles/Obsfiles_Install.h"
#include "plan/PlanInstall.h"
#include "plan/Plan_Install_gui.h"
#include "plot/Plot_Install_gui.h"
#include "plan/PlanView.h"
#include "traverse/Traverse_Install_gui.h"
#include "setobs/Setobs_Install_gui.h"
#include "terrain/Terrain_Install_gui.h"
#include "route/Route_Install.h"
#include "sections/Sections_Install_gui.h"

namespace brolvex {

void Install_Program_Services() {
  Service_Table& up = Services();
  // Core: the menu's button enabling.
  Install_Menu_Services();
  // Geodesy: the local-grid dialog and the centre-line intersection file.
  Install_Local_Grid_Dialog();
  up.Load_Center_Kouten_File.Install([](const QString& path) {
    if (Main_Screen* screen = Current_Main_Screen()) Load_Center_Kouten_File(*screen, path);
  });
  // Instrument link: the parameter file, the protocol families and the
  // link's dialogs (Show_frmSystem2, Close_CommM, the target lists).
  up.Load_Ts_Para.Install([](Byte model) { return Load_Ts_Para(model); });
  Install_Leica_Target_List_Service();
  Install_Motor_Protocols();
  Install_Link_Dialogs();
  // Observation screen.
  up.Show_frmMain.Install([] { Show_frmMain(); });
  Install_Sansya_Grid_Service();
  // The work modes' handler records of the families below the screen; a
  // later subsystem installs its own records in its Install_<X>_Services.
  Install_Work_Mode_Handlers();
  // Plan view.
  Install_Plan_Services();
  Install_Plan_Form_Services();
  up.Refresh_View.Install([] { Refresh_View(); });
  up.Show_Previous_View.Install([] { Show_Previous_View(); });
  // Observation files.
  Install_Obsfiles_Services();
  // Measurement, field and record books, drawing parts.
  Install_Measurement_Services();
  Install_Lan_Message_Services();
  Install_Lan_Services();
  Install_Books_Services();
  Install_Plot_Services();
  Install_Cadio_Services();
  Install_Cadio_Form_Services();
  Install_Traverse_Services();
  Install_Setobs_Services();
  // Terrain model, volumes and the 3-D view.
  Install_Terrain_Services();
  Install_Area_Services();
  Install_Route_Services();
  Install_Sections_Services();
  // Coordinate exchange: files, selections and transfers.
  Install_Exchange_Services();
}

}  // namespace brolvex
