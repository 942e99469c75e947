// BrolvexPC: program entry. Sets up the application, installs the real
// message, sound and file-dialog services and shows the first window.
#include <QApplication>
#include <QDir>
#include <QMainWindow>

#include "core/State.h"
#include "platform/File_Dialog_gui.h"
#include "platform/Messages_gui.h"
#include "platform/Sound_Service_gui.h"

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

  QMainWindow w;
  w.setWindowTitle(QStringLiteral("BrolvexPC  Ver 2.64.8"));
  w.resize(800, 600);
  w.show();
  const int rc = app.exec();

  Set_File_Dialog_Service(nullptr);
  Set_Sound_Service(nullptr);
  Set_Message_Service(nullptr);
  return rc;
}
