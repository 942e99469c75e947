/*
 * Connects the services table to the observation file routines. Small adapters look up the current
 * main screen at each call, not at installation, so installing needs no screen and a later change
 * of screen is followed. Without a screen the grid and resume services do nothing.
 */
#include "obsfiles/Obsfiles_Install.h"

#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/Services.h"
#include "obsfiles/Kvt_Grid.h"
#include "obsfiles/Kvt_Readers.h"
#include "obsfiles/Kvt_Writers.h"
#include "obsfiles/Observation_Log.h"
#include "obsfiles/frmKVTList.h"
#include "obsfiles/frmKvtEdit.h"
#include "obsfiles/frmkirokuKVT.h"

namespace brolvex {
namespace {

// Null without a main screen; the windows are then shown with no parent form.
QWidget* Screen_Form() { return Current_Main_Screen() ? Current_Main_Screen()->Form() : nullptr; }

void Restore_Setup() {
  if (Main_Screen* s = Current_Main_Screen()) Restore_Last_Station_Setup(*s);
}

void Load_Grid(const QString& path, const QString& name, Integer kind) {
  if (Main_Screen* s = Current_Main_Screen()) Load_Kvt_To_Grid(*s, path, name, kind);
}

void Save_Grid() {
  if (Main_Screen* s = Current_Main_Screen()) Save_Kvt_From_Grid(*s);
}

void Summary(const QString& path, QString& date, QString& time) {
  // The service passes on only the date and time, so the station and targets are read into locals
  // and dropped.
  QString station, target1, target2;
  Read_Kvt_Summary(path, date, station, target1, target2, time);
}

}  // namespace

void Install_Obsfiles_Services() {
  Service_Table& s = Services();
  s.Restore_Last_Station_Setup.Install(Restore_Setup);
  s.Read_Kvt_Summary.Install(Summary);
  s.Load_Kvt_To_Grid.Install(Load_Grid);
  s.Save_Kvt_From_Grid.Install(Save_Grid);
  s.Show_frmKvtEdit.Install([] { Show_frmKvtEdit(Screen_Form()); });
  s.Show_frmKVTList.Install([] { Show_frmKVTList(Screen_Form()); });
  s.Show_frmkirokuKVT.Install([] { Show_frmkirokuKVT(Screen_Form()); });
  s.Save_Points_As_Kvt.Install([](const QString& path, const QString& job_name, const std::vector<Integer>& kinds) {
    return Save_Points_As_Kvt(path, job_name, kinds);
  });
  // The result is dropped here, as Finish_Kvt_Log has already shown its message on failure.
  s.Finish_Kvt_Log.Install([] { Finish_Kvt_Log(); });
}

}  // namespace brolvex
