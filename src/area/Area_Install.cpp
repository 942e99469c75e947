#include "area/Area_Install.h"

#include "area/Area_State.h"
#include "area/Kakuti_File.h"
#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/Services.h"
#include "plan/PlanState.h"

namespace brolvex {

void Install_Area_Services() {
  Service_Table& up = Services();
  up.Load_All_Kakuti.Install([] { Load_All_Kakuti(); });
  up.Save_Kakuti_File.Install([](const QString& name, int flag) { return Save_Kakuti_File(name, flag); });
  up.Open_Kakuti.Install([](const QString& path) {
    if (Main_Screen* s = Current_Main_Screen()) Open_Kakuti(*s, path);
  });
  up.Read_Kakuti_Area.Install([](const QString& file, QString& area, QString& height) {
    Read_Kakuti_Area(file, area, height);
  });
  up.Find_Kakuti_Label.Install([](Double x, Double y) { return Find_Kakuti_Label(x, y); });
  up.Set_Sansya_Done.Install([](Byte done) { SansyaDone = done; });
  up.Division_Area.Install([] { return DivisionArea; });
  Install_Site_File_Routines(Site_Data::Lots, {{}, {}, Clear_Kakuti_Lists});
}

}  // namespace brolvex
