/*
 * Checks that a start without saved settings still leaves usable serial settings. The fixture
 * blanks the global settings, showing the menu fills them, and then frmSystem2 and three pages of
 * frmDispCon are opened in turn, each inspected by an on_form callback. No callback presses OK, so
 * the values are not ones a dialog was told to store.
 */
#include <memory>
// A first start: no settings file in the program folder. The menu's load
// keeps its start values (port 1, "9600", "N", "8", "1"), and every
// conditions dialog shows them.
#include <QFileInfo>
#include <gtest/gtest.h>

#include "core/Services.h"
#include "Dialog_Test_Support.h"
#include "Link_Test_Support.h"
#include "core/Settings.h"
#include "core/Genba.h"
#include "core/SettingsFile.h"
#include "core/frmMenu.h"
#include "instruments/frmDispCon.h"
#include "instruments/frmSystem2.h"

using namespace brolvex;
using namespace brolvex::test;

namespace {

struct First_Start : Dialog_Fixture {
  // Declared before registration, which is built from it: members are destroyed in reverse order,
  // so the screen outlives it.
  Test_Host screen;
  std::unique_ptr<Main_Screen_Registration> registration;
  void SetUp() override {
    Dialog_Fixture::SetUp();
    Reset_Link_State();
    registration = std::make_unique<Main_Screen_Registration>(screen);
    // What a new process holds before the menu's load.
    for (QString* s : {&GpsBaud, &GpsParity, &GpsDataBits, &GpsStopBits, &TsBaudRate, &TsParity, &TsDataBits,
                       &TsStopBits, &LevelBaud, &LevelParity, &LevelDataBits, &LevelStopBits, &TransferBaud,
                       &TransferParity, &TransferDataBits, &TransferStopBits, &DataFolder, &GenbaName})
      s->clear();
    // Zero is none of the expected results: the ports must end at 1 and the zone at 6, so values
    // left alone would be caught.
    GpsComPort = TsCommPort = LevelComPort = TransferComPort = 0;
    CoordZone = 0;
  }
  void TearDown() override {
    Unload_Menu();
    registration.reset();
    Services().Show_frmSystem2.Uninstall();
    ConditionsPage = 0;
    Reset_Link_State();
    Dialog_Fixture::TearDown();
  }
  static void Expect_Serial(const Form_Dialog& f) {
    // The list begins with port 1, so index 0 means port 1.
    EXPECT_EQ(Get<QComboBox>(f, "cboPort")->currentIndex(), 0);
    EXPECT_EQ(Get<QComboBox>(f, "cboSettings")->currentText().trimmed(), QStringLiteral("9600"));
    EXPECT_EQ(Get<QComboBox>(f, "CobPari")->currentText(), QStringLiteral("N"));
    EXPECT_EQ(Get<QComboBox>(f, "CobData")->currentText(), QStringLiteral("8"));
    EXPECT_EQ(Get<QComboBox>(f, "CobStop")->currentText(), QStringLiteral("1"));
  }
};

TEST_F(First_Start, NoSettingsFileKeepsTheStartValuesInEveryDialog) {
  ASSERT_FALSE(QFileInfo::exists(Settings_Ini_Path()));
  Install_Link_Dialogs();
  frmMenu& menu = The_Menu();
  menu.Show_Menu();
  EXPECT_EQ(CoordZone, 6);
  EXPECT_EQ(DataFolder, AppFolder);

  // The checks run inside the callback; without this flag a dialog that never opened would pass.
  bool shown = false;
  on_form["frmSystem2"] = [&](Form_Dialog& f) {
    shown = true;
    Expect_Serial(f);
  };
  Click(menu, "cmdSystem");
  EXPECT_TRUE(shown);

  for (int page : {6, 7, 9}) {
    SCOPED_TRACE(page);
    shown = false;
    on_form["frmDispCon"] = [&](Form_Dialog& f) {
      shown = true;
      Expect_Serial(f);
    };
    // Set anew in each round, as closing the dialog puts it back to 0.
    ConditionsPage = page;
    Show_frmDispCon();
    EXPECT_TRUE(shown);
  }
  for (Integer port : {GpsComPort, TsCommPort, LevelComPort, TransferComPort}) EXPECT_EQ(port, 1);
}

}  // namespace
