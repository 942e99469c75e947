// BrolvexPC: program entry. Sets up the application, installs the real
// message, sound, file-dialog and printer-dialog services and shows the first window.
#include <QApplication>
#include <QDir>

#include "app/Program.h"
#include "core/Forms_gui.h"
#include "core/State.h"
#include "core/frmStart.h"
#include "instruments/Leica_Gsi.h"
#include "platform/File_Dialog_gui.h"
#include "platform/Messages_gui.h"
#include "platform/Printer_gui.h"
#include "platform/Sound_Service_gui.h"
#include "platform/Translations_gui.h"
#include "platform/User_Settings.h"

int main(int argc, char** argv) {
  using namespace brolvex;
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("BrolvexPC"));
  // One settings store for the user; what an earlier version left in the
  // store without an organisation name moves there first.
  Move_Earlier_User_Settings();
  Install_Qt_Translations(app);
  // Menus and Qt's own dialogs in the screens' Gothic face: left to the
  // system's fallback, their kanji could come from the Mincho face installed
  // for printing while the kana stay Gothic.
  app.setFont(Gothic_Font(app.font().pointSizeF()));

  // The program folder holds the settings, lists and sounds beside the executable.
  AppFolder = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');

  Gui_Messages messages;
  Qt_Sound_Service sounds;
  Qt_File_Dialogs dialogs;
  Qt_Printer_Dialogs printer_dialogs;
  Set_Message_Service(&messages);
  Set_Sound_Service(&sounds);
  Set_File_Dialog_Service(&dialogs);
  Set_Printer_Dialog_Service(&printer_dialogs);

  // Routines the subsystems supply to each other, and the protocol families.
  Install_Program_Services();
  // The access word the GSI motor set-up sends: the built-in word unless
  // the user stores another.
  GsiAccessWord = User_Settings().value(QStringLiteral("Leica/AccessWord"), DefaultGsiAccessWord).toString();

  Start_Program();
  const int rc = app.exec();

  Set_Printer_Dialog_Service(nullptr);
  Set_File_Dialog_Service(nullptr);
  Set_Sound_Service(nullptr);
  Set_Message_Service(nullptr);
  return rc;
}
