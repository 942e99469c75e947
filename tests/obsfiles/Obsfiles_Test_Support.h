// Shared pieces of the observation-file tests: a program folder and a site
// folder of their own, a clock standing at 9:05:03 on 6 May 2024, scripted
// messages, settings of a known instrument and observer, an empty point list.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Program_Folder_Test.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/State.h"
#include "instruments/Link_State.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"

namespace brolvex::test {

class Obsfiles_Test : public Program_Folder_Test {
 protected:
  void SetUp() override {
    Program_Folder_Test::SetUp();
    ASSERT_TRUE(site_.isValid());
    GenbaFolder = site_.path() + QLatin1Char('/');
    clock_.Set_Wall(QDateTime(QDate(2024, 5, 6), QTime(9, 5, 3)).addMSecs(-clock_.Tick_Ms()));
    Set_Clock_Service(&clock_);
    TsName = QStringLiteral("SET");
    InstrumentNumber = QStringLiteral("123");
    ObsObserver = QStringLiteral("YAMADA");
    CoordZone = 6;
    ObsWeather = 0;
    ObsWind = 0;
    ObsTemperature = QStringLiteral("15");
    ObsPressure = QStringLiteral("1013");
    ObsPpm = QStringLiteral("0");
    DistReadingCount = 1;
    WorkMode = 1;
    WorkFilePath.clear();
    KvtSightNumber = 0;
    RawLogOpen = 0;
    InstrumentOnline = 0;
    BacksightDone = 0;
    Clear_Point_List();
  }
  void TearDown() override {
    Clear_Point_List();
    Set_Clock_Service(nullptr);
    GenbaFolder.clear();
    WorkFilePath.clear();
    Program_Folder_Test::TearDown();
  }
  QString Site(const QString& name) const { return GenbaFolder + name; }
  void Write_Lines(const QString& path, const QStringList& lines) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Join_Cp932_Lines(lines));
  }
  QStringList Lines(const QString& path) { return Read_Cp932_Lines(path).value_or(QStringList{"missing"}); }
  QByteArray Bytes(const QString& path) { return Read_File_Bytes(path).value_or("missing"); }

  QTemporaryDir site_;
  Manual_Clock clock_;
};

}  // namespace brolvex::test
