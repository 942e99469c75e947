#include "sections/Sections_Install_gui.h"

#include <QApplication>

#include "core/Main_Screen.h"
#include "core/Services.h"
#include "sections/Level_Stake.h"
#include "sections/Sections_Mode_Handlers.h"
#include "sections/frmLevel.h"
#include "sections/frmOudanMain.h"

namespace brolvex {

void Install_Sections_Services() {
  Service_Table& up = Services();
  up.Show_frmOudanMain.Install([] { Show_frmOudanMain(QApplication::activeWindow()); });
  up.Show_frmLevel.Install([] { return Show_frmLevel(QApplication::activeWindow()); });
  up.Load_Suijyun_File.Install([](const QString& path, const QString& name) {
    if (frmOudanMain* form = Open_Oudan_Form()) form->Load_Suijyun_File(path, name);
  });
  // A section file chosen in the site file dialog.
  up.Load_Oudan_File.Install([](const QString& path) {
    if (frmOudanMain* form = Open_Oudan_Form()) {
      form->Load_Oudan_File(1, path);
      form->oudan_addset(form->Grid1(), 1);
    }
  });
  // The observation screen's receive event in mode 3: the level panel.
  up.Set_Level_Reading.Install([](const QString& text) {
    if (Main_Screen* screen = Current_Main_Screen()) Set_Level_Reading(*screen, text.toLatin1());
  });
  // The Enter of a levelling reading box: the heights only.
  up.Calc_Suijyun_Syubo.Install([] {
    if (frmOudanMain* form = Open_Oudan_Form()) form->Calc_Suijyun_Syubo(0);
  });
  // The level panel of the observation screen, Enter in its three boxes.
  up.Calc_Level_Stake.Install([] {
    if (Main_Screen* screen = Current_Main_Screen()) Calc_Level_Stake(*screen);
  });
  Install_Sections_Mode_Handlers();
}

}  // namespace brolvex
