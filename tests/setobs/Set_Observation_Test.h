// The observation screen's fixture with what the set-observation dialog
// needs: the services the program installs for it (observation files, the
// books, the set observation), a site folder, the accuracy table T_KS.txt
// and the observer's entries of the station's header.
#pragma once

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "../observation/test_support.h"
#include "books/Books_Install_gui.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "obsfiles/Obsfiles_Install.h"
#include "setobs/Setobs_Install_gui.h"

namespace brolvex::obs_test {

class Set_Observation_Test : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    Uninstall_All_Services();
    Install_Obsfiles_Services();
    Install_Books_Services();
    Install_Setobs_Services();
    GenbaFolder = AppFolder + "site/";
    QDir().mkpath(GenbaFolder);
    QFile table(QStringLiteral(BROLVEX_FIXTURES "/../../resources/txt/T_KS.txt"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    Write("txt/T_KS.txt", table.readAll());
    TsName = "SET", InstrumentNumber = "77", ObsObserver = "OBS";
    ObsTemperature = "15", ObsPressure = "1013", ObsPpm = "0";
  }
  void TearDown() override {
    Uninstall_All_Services();
    GenbaFolder.clear();
    Screen_Test::TearDown();
  }
};

}  // namespace brolvex::obs_test
