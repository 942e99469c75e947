// frmMain: the calls out of the screen, one place per outside routine.
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/Forms_gui.h"
#include "core/ManagementFile.h"
#include "core/State.h"
#include "core/frmIro.h"
#include "core/frmJkansoku.h"
#include "core/frmJkeisan.h"
#include "core/frmKansoku.h"
#include "core/frmGenbaInput.h"
#include "core/frmMenu.h"
#include "instruments/frmDispCon.h"
#include "observation/Menu_Table.h"
#include "observation/Observation_State.h"
#include "observation/Widget_Control_gui.h"
#include "observation/frmMain.h"

namespace brolvex {

void frmMain::On_Enter(QWidget* field, std::function<void()> on_enter) {
  brolvex::On_Enter_Key(field, std::move(on_enter));
}

void frmMain::Field_Got_Focus(Integer) {}

void frmMain::Close_Link() {}
bool frmMain::Comm_Open() { return false; }
void frmMain::Close_Comm_Port() {}
void frmMain::Fill_Mode_List() {}
void frmMain::Laser_Pointer_Off() {}
void frmMain::Unload_Satellites() {}

void frmMain::Show_Menu_Again() {
  if (frmMenu* menu = Menu_Form()) {
    menu->setEnabled(true);
    menu->show();
  }
}

void frmMain::Show_Save_As() { Show_frmGenbaInput(this); }

void frmMain::Run_Dialog(int action) {
  switch (Menu_Action(action)) {
    case Menu_Action::Station_Info: Show_frmKansoku(this); break;
    case Menu_Action::Colours: Show_frmIro(this); break;
    default: break;
  }
}

void frmMain::Run_Conditions(int page) {
  switch (page) {
    case 6:
    case 7:
    case 9: Show_frmDispCon(this); break;
    case 12: Show_frmJkansoku(this); break;
    case 13: Show_frmJkeisan(this); break;
    default: break;
  }
}

bool frmMain::Choose_Tss_File(QString&, QString&) { return false; }
void frmMain::Convert_Tss(const QString&, const QString&) {}
bool frmMain::Save_Quick_Sima(const QString&) { return false; }
void frmMain::Save_Field_Book_Grid() {}
void frmMain::Plan_Draw(int) {}
void frmMain::Plan_Redraw() {}
void frmMain::Plan_Refresh_View() {}
void frmMain::Plan_Tool_Off() {}
void frmMain::Layout_Palette() { Show("Frame6", false); }
void frmMain::Record_View_Range() { RecordedViewOn = 1; }
void frmMain::Peer_Open_Link() {}
void frmMain::Peer_Send(int, const QString&) {}
void frmMain::Peer_Send_Setup() {}
void frmMain::Measure_Keizoku(int, int, bool& resumed) { resumed = false; }
void frmMain::Measure_Restore_Station_Setup() {}
void frmMain::Measure_Calc_Radial_Point(int) {}
void frmMain::Measure_Set_Stake_Target(int) {}
void frmMain::Gps_Name_Focus() {}
void frmMain::Gps_Antenna_Focus() {}
void frmMain::Gps_Panel_Layout() {}
void frmMain::Gps_Name_Entered() {}
void frmMain::Gps_Antenna_Entered() {}
void frmMain::Line_Edit_Layout() {}
void frmMain::Line_Edit_Angle() {}
void frmMain::Line_Edit_Focus_Bs() {}
void frmMain::Resolve_Line_Edit_Field(Integer) {}
void frmMain::Division_Layout() {}
void frmMain::Division_Step() {}
void frmMain::Enter_BL_XY_Layout() {}
void frmMain::Calc_BL_XY() {}
bool frmMain::BL_XY_Name_Entered() { return false; }
void frmMain::Level_Stake() {}
void frmMain::Levelling_Book() {}
void frmMain::Batter_Point_Entered() {}
void frmMain::Helmert_Overlay() {}
void frmMain::Enter_Other_Mode(Integer) {}
void frmMain::Calc_Mode(int, int) {}
void frmMain::Apply_Measuring_Mode(int) {}

}  // namespace brolvex
