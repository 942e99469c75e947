// A site of the test's own for the terrain model: an empty point list, the
// site folder in a temporary folder, a recording screen for the plan and a
// clock at a fixed date.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/SiteFiles.h"
#include "core/State.h"
#include "platform/Clock.h"
#include "support/Recording_Screen.h"
#include "support/Test_Doubles.h"
#include "terrain/Terrain_State.h"

namespace brolvex::tin_test {

class Terrain_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(site_.isValid());
    GenbaFolder = site_.path() + QLatin1Char('/');
    PointCount = 0;
    TinDeletedCount = 0;
    TinDeletedNo.assign(2, 0);
    SelectedCount = 0;
    TinShown = 0;
    TinHidden = 0;
    Set_Clock_Service(&clock_);
    clock_.Set_Wall(QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7)).addMSecs(-clock_.Tick_Ms()));
  }
  void TearDown() override {
    Set_Clock_Service(nullptr);
    GenbaFolder.clear();
    PointCount = 0;
  }
  static Long Add(Double x, Double y, Double h, Integer kind = 1) {
    ++PointCount;
    PointX[PointCount] = x;
    PointY[PointCount] = y;
    PointH[PointCount] = h;
    PointKind[PointCount] = kind;
    PointName[PointCount] = QStringLiteral("P%1").arg(PointCount);
    return PointCount;
  }
  QByteArray Site_File(const QString& name) const {
    QFile f(GenbaFolder + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir site_;
  Manual_Clock clock_;
  Scripted_Messages messages_;
  Recording_Screen screen_;
  Main_Screen_Registration registered_{screen_};
};

}  // namespace brolvex::tin_test
