// Shared set-up of the site life-cycle and form tests: a program folder and a
// data folder in a temporary folder, scripted messages and sounds, a fixed
// clock, no routine of the later subsystems installed, and helpers to make sites,
// read a whole folder's bytes and drive the modal forms.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "core/Forms_gui.h"
#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/ProgramLists.h"
#include "core/Services.h"
#include "core/SettingsFile.h"
#include "core/frmMenu.h"
#include "platform/Clock.h"
#include "test_site_support.h"

namespace brolvex::life_test {

using site_test::Read_Bytes;
using site_test::Sound_Numbers;
using site_test::Write_Bytes;

// No routine of a later subsystem installed and no observation screen open.
inline void Reset_Services() {
  Uninstall_All_Services();
  Set_Current_Main_Screen(nullptr);
}

// The whole contents of a folder, by path relative to it.
inline QMap<QString, QByteArray> Folder_Bytes(const QString& folder) {
  QMap<QString, QByteArray> out;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    out.insert(QDir(folder).relativeFilePath(path), Read_Bytes(path));
  }
  return out;
}

inline void Make_File(const QString& path, const QByteArray& bytes = "x\r\n") {
  QDir().mkpath(QFileInfo(path).path());
  Write_Bytes(path, bytes);
}

class Lifecycle_Test : public ::testing::Test {
 protected:
  QTemporaryDir tmp;
  Scripted_Messages msgs;
  Recording_Sounds sounds;
  Manual_Clock clock;
  QString app, data;
  int program_ended = 0;

  void SetUp() override {
    site_test::Reset_Site_State();
    Reset_Services();
    Set_Clock_Service(&clock);
    app = tmp.path() + QStringLiteral("/app/");
    data = tmp.path() + QStringLiteral("/data/");
    QDir().mkpath(app);
    QDir().mkpath(data);
    AppFolder = app;
    Reset_Settings_Folder();
    // Every setting as a first start without a settings file leaves it.
    Load_Settings_Ini();
    DataFolder = data;
    GenbaName.clear();
    GenbaFolder.clear();
    GenbaOpen = 0;
    GenbaDialogKind = 0;
    AutoStartOn = 0;
    AutoSaveOn = 0;
    AutoSaveEvery = 0;
    AutoSaveCounter = 0;
    DatumIndex = 0;
    CoordZone = 6;
    // With the voice guide on every numbered sound plays its own file.
    VoiceGuideOn = 1;
    Set_End_Program_Handler([this] { ++program_ended; });
  }

  void TearDown() override {
    Set_Modal_Driver({});
    Unload_Menu();
    Set_End_Program_Handler({});
    Reset_Services();
    site_test::Reset_Site_State();
    GenbaOpen = 0;
    Set_Clock_Service(nullptr);
  }

  // Creates the site and registers the points (name, x, y, h) through the point list.
  void Make_Site(const QString& name, std::initializer_list<std::tuple<const char*, Double, Double, Double>> points) {
    ASSERT_TRUE(Create_Genba(name, 9, 0));
    for (const auto& [n, x, y, h] : points) {
      CurPointName = QString::fromUtf8(n);
      CurPointX = x;
      CurPointY = y;
      CurPointH = h;
      Long index = 0;
      Register_Point(KindTs, index);
      ASSERT_GT(index, 0);
    }
  }

  std::vector<int> Sounds_Played() const { return Sound_Numbers(sounds); }
  int Count_Sound(int number) const {
    int n = 0;
    for (int s : Sounds_Played()) n += s == number;
    return n;
  }
};

// Drives every modal form shown while it lives by `driver`.
struct Drive_Forms {
  explicit Drive_Forms(Modal_Driver driver) : previous(Set_Modal_Driver(std::move(driver))) {}
  ~Drive_Forms() { Set_Modal_Driver(previous); }
  Modal_Driver previous;
};

inline void Click(const QWidget* form, const char* name) {
  auto* b = Control<QAbstractButton>(form, QString::fromLatin1(name));
  ASSERT_NE(b, nullptr) << name;
  b->click();
}

// The row of the list whose real name is `name`; -1 when none.
inline int Row_Named(const QListWidget* list, const QString& name) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->data(Qt::UserRole).toString() == name) return i;
  return -1;
}

}  // namespace brolvex::life_test
