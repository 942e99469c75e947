// A site of its own for each exchange test: an empty point list and CAD
// layer, a temporary site folder, and lot files recorded as the point names
// they were given.
#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/Genba.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/State.h"
#include "plan/CadStore.h"
#include "platform/Cp932.h"
#include "support/Test_Doubles.h"

namespace brolvex::test {

class Exchange_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    Clear_Point_List();
    Clear_Cad_Lines();
    PointNumberMode = 0;
    MaxPoints = 30000;
    GenbaName = QStringLiteral("現場A");
    GenbaFolder = dir_.path() + u'/';
    DatumName = QStringLiteral("GRS80");
    CoordZone = 9;
    SelectedCount = 0;
    Services().Save_Kakuti_File.Install([this](const QString& name, int) {
      QStringList names;
      for (Long k = 1; k <= SelectedCount; ++k) names << PointName[SelectedPoint[k]];
      lots.push_back({name, names});
      return true;
    });
  }
  void TearDown() override {
    Services().Save_Kakuti_File.Uninstall();
    Clear_Point_List();
    Clear_Cad_Lines();
  }
  void Add(const QString& name, Double x, Double y, Double h, Integer kind = 0, const QString& memo = {}) {
    ASSERT_TRUE(Append_Point(kind, name, x, y, h, 0, 0));
    PointMemo[PointCount] = memo;
  }
  QString Path(const QString& name) const { return dir_.path() + u'/' + name; }
  QStringList Lines_Of(const QString& name) const { return Read_Cp932_Lines(Path(name)).value_or(QStringList()); }

  struct Lot {
    QString name;
    QStringList points;
  };
  std::vector<Lot> lots;
  QTemporaryDir dir_;
  Scripted_Messages messages_;
};

}  // namespace brolvex::test
