#include "exchange/Exchange_Install_gui.h"

#include "core/Main_Screen.h"
#include "core/Services.h"
#include "core/State.h"
#include "exchange/Coordinate_Files.h"
#include "exchange/Exchange_State.h"
#include "exchange/Kvt_Setup.h"
#include "exchange/Sima_File.h"

namespace brolvex {
void Install_Exchange_Services() {
  Service_Table& s = Services();
  s.Forget_Gps_Log_Path.Install([] { GpsLogPath.clear(); });
  s.Save_Quick_Sima.Install([](const QString& path) { return Save_Quick_Sima(path); });
  s.Draw_Point_Selection.Install([] {
    if (Main_Screen* screen = Current_Main_Screen()) Draw_Point_Selection(*screen);
  });
  s.Load_Coordinate_File.Install([](const QString& path) { return Load_Coordinate_File(Current_Main_Screen(), path); });
  s.Open_Kvt_Setup.Install([] {
    if (Main_Screen* screen = Current_Main_Screen()) Open_Kvt_Setup(*screen);
  });
  s.Save_Oudan_Data.Install([] {
    if (Main_Screen* screen = Current_Main_Screen()) Save_Oudan_Data(*screen);
  });
}

}  // namespace brolvex
