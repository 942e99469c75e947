/*
 * Binds the exchange's functions to rows of the services table, so that callers reach them through
 * the table alone. The rows that draw, select or save from the main screen look that screen up at
 * each call, not at installation, and do nothing when there is none.
 */
#include "exchange/Exchange_Install_gui.h"

#include "core/Main_Screen.h"
#include "core/Services.h"
#include "core/State.h"
#include "exchange/Coordinate_Files.h"
#include "exchange/Data_Panels_gui.h"
#include "exchange/Exchange_Mode_Handlers.h"
#include "exchange/Exchange_State.h"
#include "exchange/Sansya_Csv.h"
#include "exchange/Sima_File.h"

namespace brolvex {

void Install_Exchange_Services() {
  Service_Table& s = Services();
  s.Forget_Gps_Log_Path.Install([] { GpsLogPath.clear(); });
  s.Save_Quick_Sima.Install([](const QString& path) { return Save_Quick_Sima(path); });
  s.Draw_Point_Selection.Install([] {
    if (Main_Screen* screen = Current_Main_Screen()) Draw_Point_Selection(*screen);
  });
  // Without a screen the caller gets an empty list, the others' silent return having no value to
  // give.
  s.Get_Selected_Points.Install([] {
    Main_Screen* screen = Current_Main_Screen();
    return screen ? Get_Selected_Points(*screen, Outside_Ring) : std::vector<Long>{};
  });
  s.Save_Tin_Csv.Install([] {
    if (Main_Screen* screen = Current_Main_Screen()) Save_Sansya_Csv(*screen);
  });
  s.Save_Oudan_Data.Install([] {
    if (Main_Screen* screen = Current_Main_Screen()) Save_Oudan_Data(*screen);
  });
  s.Attach_Data_Panels.Install([](QWidget* menu) { Attach_Data_Panels(menu); });
  Install_Exchange_Mode_Handlers();
}

}  // namespace brolvex
