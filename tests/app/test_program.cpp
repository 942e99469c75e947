// The whole program: after the start-up wiring, every row of the services
// table whose supplying subsystem is built has its routine, except the rows
// named below, whose routines are still to be written in a built subsystem.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <vector>

#include "app/Program.h"
#include "core/Services.h"
#include "core/Work_Mode_Handler.h"

namespace brolvex {
namespace {

std::vector<Subsystem> Built_Subsystems() {
  std::vector<Subsystem> built;
  for (int s = static_cast<int>(Subsystem::core); s <= static_cast<int>(Subsystem::terrain); ++s) {
    const auto sub = static_cast<Subsystem>(s);
    if (QDir(QStringLiteral(BROLVEX_SOURCE_DIR "/src/") + QLatin1String(Subsystem_Folder(sub))).exists())
      built.push_back(sub);
  }
  return built;
}

TEST(Program, InstallsEveryServiceOfTheBuiltSubsystems) {
  Uninstall_All_Services();
  Install_Program_Services();
  QStringList missing = Missing_Services(Built_Subsystems());
  // Routines of built subsystems that are not written yet.
  const QStringList expected_missing = {
  };
  for (const QString& row : expected_missing) {
    EXPECT_TRUE(missing.removeOne(row)) << row.toStdString() << " is installed now: drop it from the list";
  }
  EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
  Uninstall_All_Services();
}

// The program's sources without the table itself, for the rows' callers.
QString Program_Sources() {
  QString all;
  QDirIterator files(QStringLiteral(BROLVEX_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                     QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    if (path.endsWith(QStringLiteral("core/Services.h"))) continue;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) all += QString::fromUtf8(f.readAll());
  }
  return all;
}

// A row the program installs is called somewhere: a row nothing calls is a
// routine kept for no one.
TEST(Program, CallsEveryServiceItInstalls) {
  Uninstall_All_Services();
  Install_Program_Services();
  const QString sources = Program_Sources();
  QStringList uncalled;
  for (const Service_Row_Base* row : Services().Rows()) {
    if (!row->Installed()) continue;
    const QString name = QRegularExpression::escape(QLatin1String(row->Name()));
    const QRegularExpression call(QStringLiteral("\\.\\s*%1\\s*\\(|&Service_Table::%1\\b").arg(name));
    if (!call.match(sources).hasMatch()) uncalled << QLatin1String(row->Name());
  }
  EXPECT_TRUE(uncalled.isEmpty()) << uncalled.join(QStringLiteral(", ")).toStdString();
  Uninstall_All_Services();
}

// Every mode whose owning subsystem is built has its handler record after the
// start-up wiring.
TEST(Program, InstallsAHandlerForEveryModeOfTheBuiltSubsystems) {
  Uninstall_All_Work_Mode_Handlers();
  Install_Program_Services();
  EXPECT_EQ(Missing_Work_Mode_Handlers(Built_Subsystems()), QStringList());
  Uninstall_All_Services();
}

// The program folder as the build leaves it holds every folder the program
// writes into, so that a fresh copy of it works without making any.
TEST(Program, TheBuiltProgramFolderHoldsTheFoldersItWritesInto) {
  for (const char* folder : {"Pat", "Ts_Set", "Quick_Sima"})
    EXPECT_TRUE(QFileInfo(QStringLiteral(BROLVEX_BIN_DIR "/") + QLatin1String(folder)).isDir()) << folder;
}

}  // namespace
}  // namespace brolvex
