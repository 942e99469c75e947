// The whole program: after the start-up wiring, every row of the services
// table whose supplying subsystem is built has its routine, except the rows
// named below, whose routines are still to be written in a built subsystem.
#include <QDir>
#include <gtest/gtest.h>
#include <vector>

#include "app/Program.h"
#include "core/Services.h"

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
      "Show_Memo_Pad (plan)", "Toggle_Cad_Tool (plan)", "Layout_Cad_Palette (plan)",
      "Open_Drawing_Part (plan)", "Make_Android_Background (plan)", "Place_Map_Background (plan)",
      "Unload_frmMemo (plan)", "Unload_frmMapZahyo (plan)",
      "Restore_Last_Station_Setup (obsfiles)", "Load_Kvt_To_Grid (obsfiles)", "Show_frmKvtEdit (obsfiles)",
      "Show_frmKVTList (obsfiles)", "Save_Kvt_From_Grid (obsfiles)",
      "Write_Kirokubo (books)", "Set_Kirokubo_Call_Count (books)", "Show_frmKirokubo (books)",
      "Unload_frmKirokubo (books)",
  };
  for (const QString& row : expected_missing) {
    EXPECT_TRUE(missing.removeOne(row)) << row.toStdString() << " is installed now: drop it from the list";
  }
  EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
  Uninstall_All_Services();
}

}  // namespace
}  // namespace brolvex
