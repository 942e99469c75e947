/*
 * Fills the area rows of the services table with small lambdas that forward to the area routines.
 * Rows that need a screen look up the current one at each call and do nothing when there is none.
 * The same installation ties the parcel lists to the site data and registers the division modes.
 */
#include "area/Area_Install.h"

#include "area/Area_State.h"
#include "area/Division.h"
#include "area/Kakuti_File.h"
#include "area/Sansya.h"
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
  // The last 0 is the register flag: the cut is previewed, and no points or parcel files are
  // stored.
  up.Calc_Kakuti_Division.Install([](int no_redraw) {
    if (Main_Screen* s = Current_Main_Screen()) Calc_Kakuti_Division(*s, no_redraw, 0);
  });
  up.Register_Kakuti_Division.Install([] {
    if (Main_Screen* s = Current_Main_Screen()) Calc_Kakuti_Division(*s, 1, 1);
  });
  up.Calc_Sansya_Table.Install([](int) {
    if (Main_Screen* s = Current_Main_Screen()) Calc_Sansya_Table(*s);
  });
  up.Draw_Sansya_Division.Install([](int, int) {
    if (Main_Screen* s = Current_Main_Screen()) Draw_Sansya_Division(*s);
  });
  // F9 of the area by coordinates with the triangle table: the terrain
  // model's undeleted triangles over the parcel, as its builder gives them.
  up.Calc_Auto_Sansya.Install([] {
    Main_Screen* s = Current_Main_Screen();
    if (!s) return;
    const Tin_Volume_Result model = Services().Calc_Tin_Volume(0, 1);
    std::vector<Sansya_Triangle> tin;
    // If every triangle is deleted, the table routine still runs, with an empty list.
    for (const TinTriangleRec& t : model.triangles)
      if (t.Deleted == 0) tin.push_back({t.PointA, t.PointB, t.PointC});
    Calc_Tin_Sansya_Table(*s, tin);
  });
  Install_Site_File_Routines(Site_Data::Lots, {{}, {}, Clear_Kakuti_Lists, {}});
  // Calc_Kakuti_Division recognises its mode by these records; without a match it returns 0 before
  // reading the panel.
  Install_Area_Mode_Handlers();
}

}  // namespace brolvex
