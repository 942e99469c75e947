#include "exchange/Exchange_Install_gui.h"

#include "area/Polygon.h"
#include "core/Main_Screen.h"
#include "core/Services.h"
#include "core/State.h"
#include "exchange/Coordinate_Files.h"
#include "exchange/Data_Panels_gui.h"
#include "exchange/Exchange_State.h"
#include "exchange/Kvt_Setup.h"
#include "exchange/Sansya_Csv.h"
#include "exchange/Serial_Transfer.h"
#include "exchange/Sima_File.h"

namespace brolvex {
namespace {

// The areas' even-odd test on the closed ring (the lists are 0-based here,
// 1-based there).
bool Outside_Ring(Double x, Double y, std::span<const Double> px, std::span<const Double> py) {
  std::vector<Double> ring_x{0}, ring_y{0};
  ring_x.insert(ring_x.end(), px.begin(), px.end());
  ring_y.insert(ring_y.end(), py.begin(), py.end());
  return Is_Outside_Polygon(int(px.size()), {0, x}, {0, y}, 1, ring_y, ring_x);
}

}  // namespace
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
  s.Get_Selected_Points.Install([] {
    Main_Screen* screen = Current_Main_Screen();
    return screen ? Get_Selected_Points(*screen, Outside_Ring) : std::vector<Long>{};
  });
  s.Save_Selected_Points.Install([] {
    Main_Screen* screen = Current_Main_Screen();
    return screen && Save_Selected_Points(*screen, Outside_Ring);
  });
  s.Save_Sansya_Csv.Install([] {
    if (Main_Screen* screen = Current_Main_Screen()) Save_Sansya_Csv(*screen);
  });
  s.Save_Oudan_Data.Install([] {
    if (Main_Screen* screen = Current_Main_Screen()) Save_Oudan_Data(*screen);
  });
  s.Send_Coordinates.Install([] {
    if (Main_Screen* screen = Current_Main_Screen()) Send_Coordinates(*screen);
  });
  s.Receive_Coordinates.Install([] {
    if (Main_Screen* screen = Current_Main_Screen()) Receive_Coordinates(*screen);
  });
  s.Attach_Data_Panels.Install([](QWidget* menu) { Attach_Data_Panels(menu); });
}

}  // namespace brolvex
