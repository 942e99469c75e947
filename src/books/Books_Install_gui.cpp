/*
 * Fills rows of the shared services table with small lambdas that forward to the books and
 * reports, so that callers reach them through Services() alone. The record-book calls look up the
 * main screen when they run, so the rows can be installed before a screen exists.
 */
#include "books/Books_Install_gui.h"

#include <QApplication>

#include "books/Books_Mode_Slots_gui.h"
#include "books/Coordinate_List_gui.h"
#include "books/Day_Log.h"
#include "books/Field_Book.h"
#include "books/Radial_Inverse_gui.h"
#include "books/Record_Book.h"
#include "books/frmKirokubo.h"
#include "books/frmText.h"
#include "core/Main_Screen.h"
#include "core/Services.h"
#include "observation/Observation_State.h"

namespace brolvex {

void Install_Books_Services() {
  Install_Books_Mode_Slots();
  Service_Table& s = Services();
  s.Write_Kirokubo.Install([](const QString& name, Double x, Double y, Double h) {
    if (Main_Screen* screen = Current_Main_Screen()) Write_Kirokubo(*screen, name, x, y, h);
  });
  s.Write_Kirokubo_Station.Install([] {
    if (Main_Screen* screen = Current_Main_Screen()) Write_Kirokubo_Station(*screen);
  });
  s.Write_Kirokubo_Note.Install([](Integer kind, const QString& text) {
    if (Main_Screen* screen = Current_Main_Screen()) Write_Kirokubo_Note(*screen, kind, text);
  });
  s.Write_Day_Log.Install([](const QString& text, Integer flag) { Write_Day_Log(text, flag); });
  s.Make_Kansoku_Syubo.Install(
      [](const QString& base, bool report_short) { return Make_Kansoku_Syubo(base, report_short); });
  s.Show_frmText.Install([] { Show_frmText(); });
  // The selection is fetched through the table when printing is asked for, not now, so the row
  // Get_Selected_Points may be installed later than this one.
  s.Print_Point_List.Install([] { Print_Point_List(Services().Get_Selected_Points()); });
  s.Print_Radial_Inverse.Install([] { Print_Radial_Inverse(); });
  s.Show_frmKirokubo.Install([] { Show_frmKirokubo(); });
  s.Unload_frmKirokubo.Install([] {
    // With no frmKirokubo among the top-level widgets nothing happens.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<frmKirokubo*>(w)) form->reject();
  });
}

}  // namespace brolvex
