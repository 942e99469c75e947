// frmMain: the calls out of the screen, one place per outside routine: the
// instrument link, the dialogs of the core, and the routines of the other
// subsystems through the services table (a row not yet supplied does nothing).
#include <QComboBox>
#include <QDir>
#include <QListWidget>

#include "core/Work_Mode_Handler.h"
#include "core/Files.h"
#include "core/Forms_gui.h"
#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/SiteFiles.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/frmConnect.h"
#include "core/frmGenbaInput.h"
#include "core/frmIro.h"
#include "core/frmJkansoku.h"
#include "core/frmJkeisan.h"
#include "core/frmKansoku.h"
#include "core/frmMenu.h"
#include "core/frmVer.h"
#include "geodesy/BlXyScreen.h"
#include "geodesy/CogoModes.h"
#include "geodesy/GpsDisplay.h"
#include "geodesy/Helmert.h"
#include "geodesy/frmGPS.h"
#include "instruments/GeoCom.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Mode_Lists.h"
#include "instruments/Serial_Link.h"
#include "instruments/Srx.h"
#include "instruments/Topcon_Motor.h"
#include "instruments/frmDispCon.h"
#include "measurement/Key_Map.h"
#include "measurement/Lan_Messages.h"
#include "measurement/Measure_Flow.h"
#include "measurement/Stake_Screen.h"
#include "observation/Menu_Table.h"
#include "observation/Observation_State.h"
#include "observation/Screen_Facets_gui.h"
#include "core/Widget_Control_gui.h"
#include "core/Plan_Tools.h"
#include "observation/frmMain.h"
#include "plan/frmLine.h"
#include "plan/frmMemo.h"
#include "platform/Messages.h"
#include "platform/Window_gui.h"

namespace brolvex {


// ---- Instrument link -------------------------------------------------------------------

void frmMain::Close_Link() {
  // The link's own closing step comes first, while the port may still be open. The port is then
  // closed only if that step left it open, so calling this with the port already closed skips the
  // second line.
  Close_Instrument_Link(*this);
  if (comm_.PortOpen()) comm_.Set_PortOpen(false);
}

bool frmMain::Comm_Open() { return comm_.PortOpen(); }

void frmMain::Close_Comm_Port() {
  // The port's input is emptied before the port is closed, so the two lines must keep this order.
  // Unlike Close_Link, nothing here asks whether the port is open; a caller for whom that matters
  // can ask Comm_Open first.
  Empty_Port_Input(comm_);
  comm_.Set_PortOpen(false);
}

void frmMain::Fill_Mode_List() { Fill_Ts_Mode_List(*this); }

// Applies the chosen entry on this screen first, then tells the peer with message 7, whose text is
// the index in decimal (index 2 goes out as "2"), and last adjusts the target height for the new
// selection. The message goes straight to Peer(), not through Peer_Send, so it is sent even while
// MainFormBusy is 1.
void frmMain::Apply_Measuring_Mode(int index) {
  Apply_Ts_Mode_Selection(*this, index);
  Peer().Send_Lan_Message(7, QString::number(index));
  Switch_Nonprism_Target_Height(*this);
}

void frmMain::Laser_Pointer_Off() {
  // Each instrument family takes the request in its own command set and under its own number, so a
  // number must not be carried from one case to another. Models 16 and 17 share one command; for a
  // model without a case nothing is sent.
  switch (TsModel) {
    case 16:
    case 17: Send_Topcon_Motor_Command(*this, 3); break;
    case 25: Send_Srx_Command(*this, 24); break;
    case 6: Send_Leica_Gsi_Command(*this, 22, QString()); break;
    case 27: Send_GeoCom_Command(*this, 22, QString()); break;
    default: break;
  }
}

// ---- Forms -----------------------------------------------------------------------------

void frmMain::Unload_Satellites() {
  Services().Unload_frmKirokubo();
  Unload_frmGPS();
  Unload_frmMemo();
  Unload_frmLine();
  Services().Unload_frmZu();
}

void frmMain::Show_Menu_Again() {
  if (frmMenu* menu = Menu_Form()) {
    // The form is enabled again before it is shown, because a disabled window would appear but
    // take no input. Without a menu form nothing happens.
    menu->setEnabled(true);
    menu->show();
  }
}

void frmMain::Show_Save_As() { Show_frmGenbaInput(this); }

void frmMain::Run_Dialog(int action) {
  Service_Table& s = Services();
  switch (Menu_Action(action)) {
    case Menu_Action::Dxf_Load: s.Show_frmDxfLoad(); break;
    case Menu_Action::Symbol_Edit: s.Show_frmKigou(); break;
    case Menu_Action::Parts_Load:
      // Only a part that was really opened redraws the plan and switches the tool to ToolPartBase.
      // When the call returns false, the plan and the tool in use stay as they were.
      if (s.Open_Drawing_Part()) {
        Plan().Draw_Plan(-1);
        PlanTool = ToolPartBase;
      }
      break;
    case Menu_Action::Ts_Search: Start_Ts_Search(*this); break;
    case Menu_Action::Android_Image: s.Make_Android_Background(); break;
    case Menu_Action::Map_Image: s.Place_Map_Background(); break;
    case Menu_Action::Printer_Setup: s.Show_Printer_Setup(); break;
    case Menu_Action::Kvt_Edit: s.Show_frmKvtEdit(); break;
    case Menu_Action::Kvt_Join: s.Show_frmKVTList(); break;
    case Menu_Action::Kirokubo_Kvt: s.Show_frmkirokuKVT(); break;
    case Menu_Action::Levelling: s.Show_frmOudanMain(); break;
    case Menu_Action::Kirokubo: s.Show_frmKirokubo(); break;
    case Menu_Action::Paper_Setup:
      // The drawing form is unloaded before the paper form opens, so the two are not up together
      // from this command.
      s.Unload_frmZu();
      s.Show_frmYoushi();
      break;
    case Menu_Action::Drawing: s.Show_frmZu(); break;
    case Menu_Action::Previous_View: s.Show_Previous_View(); break;
    case Menu_Action::Station_Info: Show_frmKansoku(this); break;
    case Menu_Action::Colours: Show_frmIro(this); break;
    case Menu_Action::Version: Show_frmVer(this); break;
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
    // The default also takes every page number without a case of its own, so a new page opens
    // frmConnect until it is given one.
    default: Show_frmConnect(this); break;   // 8, 10 and 14
  }
}

bool frmMain::Choose_Tss_File(QString& base, QString& folder) { return Choose_Kvt_File(base, folder); }
// The order is folder, then base, the reverse of Choose_Tss_File. Both are strings, so the
// compiler does not notice a swap.
void frmMain::Convert_Tss(const QString& folder, const QString& base) { Services().Convert_Tss_To_Kvt(folder, base); }
bool frmMain::Save_Quick_Sima(const QString& path) { return Services().Save_Quick_Sima(path); }
void frmMain::Save_Field_Book_Grid() { Services().Save_Kvt_From_Grid(); }

// ---- Plan ------------------------------------------------------------------------------

void frmMain::Plan_Draw(int overlay) { Plan().Draw_Plan(overlay); }
void frmMain::Plan_Redraw() { Plan().Redraw_Plan(); }
void frmMain::Plan_Refresh_View() { Services().Refresh_View(); }
void frmMain::Plan_Tool_Off() { Services().Toggle_Cad_Tool(-1); }

void frmMain::Layout_Palette() {
  // The row is asked for before the call because calling an unsupplied one does nothing, which
  // would leave Frame6 as it last stood. In that case the frame is hidden instead.
  if (Services().Layout_Cad_Palette.Installed()) Services().Layout_Cad_Palette();
  else Show("Frame6", false);
}

void frmMain::Record_View_Range() {
  // The window is read once, so all four limits come from the same view. They are copied without
  // sorting: x1 and y1 go to the minimum, x2 and y2 to the maximum. The flag is set last, when the
  // limits are complete.
  const Plan_Window w = Plan().Requested_Window();
  RecordedViewMinX = w.x1;
  RecordedViewMinY = w.y1;
  RecordedViewMaxX = w.x2;
  RecordedViewMaxY = w.y2;
  RecordedViewOn = 1;
}

// ---- Peer and measurement --------------------------------------------------------------

Screen_Peer& frmMain::Peer() { return *lan_peer_; }
void frmMain::Peer_Open_Link() { Services().Open_Lan_Link(); }
void frmMain::Peer_Send(int code, const QString& text) {
  // While MainFormBusy is 1 the message is dropped, not kept for later. The code is narrowed to a
  // Byte, so callers must pass one that fits.
  if (MainFormBusy != 1) Peer().Send_Lan_Message(Byte(code), text);
}
void frmMain::Peer_Send_Setup() { Services().Send_Lan_Setup(); }
// The flag resumed is passed on by reference, so what Keizoku sets in it reaches the caller.
void frmMain::Measure_Keizoku(int kind, int port_flag, bool& resumed) { Keizoku(*this, kind, port_flag, resumed); }
void frmMain::Measure_Restore_Station_Setup() { Restore_Station_Setup(*this); }
void frmMain::Measure_Calc_Radial_Point(int flag) { Calc_Radial_Point(flag); }
void frmMain::Measure_Set_Stake_Target(int flag) { Set_Stake_Target(flag); }

// ---- Panels ----------------------------------------------------------------------------

// The GPS panel's fields (its layout: frmMain_Gps.cpp); the line-editing
// panel frmLine belongs to the plan (frmMain_LineEdit.cpp).
void frmMain::Gps_Name_Focus() {
  // With no frmGPS loaded, this and the three routines below do nothing. The box is looked up by
  // its object name, so renaming it in the panel breaks the lookup without a compile error.
  if (frmGPS* gps = Loaded_frmGPS()) widget::Set_Focus(gps->findChild<QWidget*>(QStringLiteral("txtGpsname")));
}
void frmMain::Gps_Antenna_Focus() {
  if (frmGPS* gps = Loaded_frmGPS()) widget::Set_Focus(gps->findChild<QWidget*>(QStringLiteral("txtGpsAnt")));
}
void frmMain::Gps_Name_Entered() {
  if (frmGPS* gps = Loaded_frmGPS()) Take_Gps_Name_Field(*gps);
}
void frmMain::Gps_Antenna_Entered() {
  if (frmGPS* gps = Loaded_frmGPS()) Take_Gps_Antenna_Field(*gps);
}
void frmMain::Line_Edit_Angle() { Calc_Line_Edit_Angle(*this, 0); }
void frmMain::Division_Step() { Services().Calc_Kakuti_Division(0); }
void frmMain::Level_Stake() { Services().Calc_Level_Stake(); }
void frmMain::Levelling_Book() { Services().Calc_Suijyun_Syubo(); }
void frmMain::Batter_Point_Entered() {
  // Guide_Batter_Point is handed only the form, so the picked point has to be stored as the batter
  // point before the call.
  BatterPointIndex = Integer(PickedPointIndex);
  Guide_Batter_Point(*this);
}

// ---- Calculation modes -----------------------------------------------------------------

void frmMain::Enter_BL_XY_Layout() { Enter_BL_XY_Panel(*this, WorkMode); }
void frmMain::Calc_BL_XY() {
  // Enter in a box: a box not yet filled waits for its number; one that
  // holds text that is no coordinate is told.
  QString why;
  // Leaves on success, and also on a failure that gives no reason. The conversion stands left of
  // the || because it has to fill why before why is tested.
  if (Calc_BL_XY_Convert(*this, 0, &why) || why.isEmpty()) return;
  // Text is trimmed, so a box holding only spaces counts as not yet filled. With "35.1" in TextBL1
  // and " " in TextBL2 this returns silently; with "abc" and "135" the reason is told.
  if (Control(u"TextBL1").Text().trimmed().isEmpty() || Control(u"TextBL2").Text().trimmed().isEmpty()) return;
  Tell_Refusal(why);
}
bool frmMain::BL_XY_Name_Entered() { return BL_XY_Name_Enter(*this); }
void frmMain::Helmert_Overlay() { Draw_Helmert_Pairs(*this, 1); }

void frmMain::Calc_Mode(int no_redraw, int show_given) {
  // The handler is looked up at each call, so it follows the current mode. A mode whose record has
  // no calc routine is passed over, and Enter_Standard_Field treats a missing enter routine the
  // same way.
  if (auto calc = Current_Mode_Handler().calc) calc(*this, no_redraw, show_given);
}

// Enter in the nine fields of the standard panel: the mode's own routine.
void frmMain::Enter_Standard_Field(Integer code) {
  if (const auto enter = Current_Mode_Handler().enter) enter(*this, code);
}

// ---- Pop-up list, keypads, name lists --------------------------------------------------

void frmMain::Show_List1(const QStringList& items, std::optional<QPoint> position) {
  auto* list = Ctl<QListWidget>("List1");
  list->clear();
  // The list is raised above the other controls of its parent, which could otherwise cover it.
  list->raise();
  list->addItems(items);
  // Without a position the list opens where it last stood. A given one is in pixels relative to
  // the list's parent.
  if (position) list->move(*position);
  list->show();
}

void frmMain::Set_Combo_Drop_Height(Screen_Control& list) {
  // Only a combo box of the screen has a drop-down; the spare controls of
  // names the screen lacks have none.
  if (auto* control = dynamic_cast<Widget_Control*>(&list))
    brolvex::Set_Combo_Drop_Height(qobject_cast<QComboBox*>(control->Widget()));
}

}  // namespace brolvex
