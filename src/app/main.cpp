// BrolvexPC: program entry. Sets up the application, installs the real
// message, sound and file-dialog services and shows the first window.
#include <QApplication>
#include <QDir>
#include <QSettings>

#include "books/Books_Install_gui.h"
#include "core/Genba.h"
#include "core/Services.h"
#include "core/SettingsFile.h"
#include "core/State.h"
#include "core/frmStart.h"
#include "geodesy/GpsLog.h"
#include "geodesy/frmNini.h"
#include "instruments/Link_Hooks.h"
#include "instruments/Gpt800_OneMan.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Motor_Turn.h"
#include "instruments/Single_Models.h"
#include "instruments/frmSystem2.h"
#include "instruments/TsPara.h"
#include "observation/frmMain.h"
#include "books/Field_Book.h"
#include "obsfiles/Obsfiles_Install.h"
#include "platform/File_Dialog_gui.h"
#include "platform/Messages_gui.h"
#include "platform/Sound_Service_gui.h"
#include "measurement/Key_Map.h"
#include "cadio/DxfReader.h"
#include "plan/PlanInstall.h"

int main(int argc, char** argv) {
  using namespace brolvex;
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("BrolvexPC"));

  // The program folder holds the settings, lists and sounds beside the executable.
  AppFolder = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');

  Gui_Messages messages;
  Qt_Sound_Service sounds;
  Qt_File_Dialogs dialogs;
  Set_Message_Service(&messages);
  Set_Sound_Service(&sounds);
  Set_File_Dialog_Service(&dialogs);

  // Routines of higher subsystems that the core calls back.
  hooks::Load_Ts_Para = [](Byte model) { return Load_Ts_Para(model); };
  Install_Local_Grid_Dialog();
  hooks::Open_Raw_Log_File = [](Integer kind, const QString& name) { Open_Raw_Log_File(kind, name); };
  hooks::Show_frmMain = [] { Show_frmMain(); };
  Services().Show_frmMain.Install([] { Show_frmMain(); });
  Install_Obsfiles_Services();

  Install_Plan_Services();
  Install_Measurement_Services();
  Install_Books_Services();
  Install_Cadio_Services();
  Register_Protocol_Families();
  Install_Motor_Protocols();
  Install_Gpt800_OneMan();
  // The access word some GSI instruments ask for is a user setting, empty
  // unless the user stores one.
  GsiAccessWord = QSettings().value(QStringLiteral("Leica/AccessWord")).toString();
  Install_Link_Dialogs();

  Start_Program();
  const int rc = app.exec();

  Set_File_Dialog_Service(nullptr);
  Set_Sound_Service(nullptr);
  Set_Message_Service(nullptr);
  return rc;
}
