// A site for the area tests: a temporary site folder as GenbaFolder, a point
// list written slot by slot, the scripted messages and sounds, and the
// recording screen registered as the observation screen.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "area/Area_State.h"
#include "core/Genba.h"
#include "core/test_site_support.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/State.h"
#include "geodesy/CogoState.h"
#include "plan/PlanState.h"
#include "platform/Cp932.h"
#include "support/Recording_Screen.h"
#include "support/Test_Doubles.h"

namespace brolvex {

struct Site_Point {
  Long index;
  const char* name;
  Double x, y, h;
};

class Area_Site : public ::testing::Test {
 protected:
  QTemporaryDir tmp;
  Scripted_Messages messages;
  Recording_Sounds sounds;

  void SetUp() override {
    Clear_Point_List();
    GenbaFolder = tmp.path() + QLatin1Char('/');
    CoordFullDigits = 1;
    CoordTruncate = 0;
    ShowLots = 0;
    KakutiType = 1;
    SelectedCount = 0;
    KakutiVertexTotal = 0;
    KakutiCount = 0;
  }
  void TearDown() override {
    Clear_Point_List();
    GenbaFolder.clear();
    SelectedCount = 0;
  }

  // Writes the points into their slots (the slots between stay unnamed).
  static void Put_Points(std::initializer_list<Site_Point> points) {
    for (const Site_Point& p : points) {
      PointName[p.index] = QString::fromUtf8(p.name);
      PointX[p.index] = p.x;
      PointY[p.index] = p.y;
      PointH[p.index] = p.h;
      PointKind[p.index] = KindTs;
      PointCount = std::max(PointCount, p.index);
    }
    Rebuild_Point_Name_Index();
  }
  static void Select(std::initializer_list<Long> points) {
    SelectedCount = 0;
    for (Long p : points) SelectedPoint[++SelectedCount] = p;
  }
  std::vector<int> Sounds_Played() const { return site_test::Sound_Numbers(sounds); }
  QString Site_File(const QString& name) const { return GenbaFolder + name; }
  QByteArray Bytes(const QString& name) const {
    QFile f(Site_File(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void Copy_Fixture(const QString& fixture, const QString& as) const {
    QFile::copy(QStringLiteral(BROLVEX_FIXTURES "/area/") + fixture, Site_File(as));
  }
  static QByteArray Fixture(const QString& fixture) {
    QFile f(QStringLiteral(BROLVEX_FIXTURES "/area/") + fixture);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

}  // namespace brolvex
