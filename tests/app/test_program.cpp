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
      "Draw_Dxf_Background (cadio)", "Dxf_Background_Points (cadio)",
      "Pick_Dxf_Ref_Point (cadio)", "Show_frmDxfLoad (cadio)", "Unload_frmDxfLoad (cadio)",
      "Draw_Rosen_Plan (route)",
      "Write_Main_Point_Sheet (route)", "Write_Center_Sheet (route)",
      "Write_Jwc_File (cadio)",
      
  };
  for (const QString& row : expected_missing) {
    EXPECT_TRUE(missing.removeOne(row)) << row.toStdString() << " is installed now: drop it from the list";
  }
  EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
  Uninstall_All_Services();
}

}  // namespace
}  // namespace brolvex
