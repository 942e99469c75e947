// Shared set-up of the route tests: default route conditions (prefix "NO.",
// pitch 20, 2 decimals, road, first IP number 1, start 0), no breaks, an
// empty route, and messages answered by a script.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "core/ManagementFile.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/State.h"
#include "route/Ip_File.h"
#include "route/Ip_Kinds.h"
#include "route/Main_Points.h"
#include "route/Route_State.h"
#include "support/Test_Doubles.h"

namespace brolvex::test {

struct Ip_Row {
  const char* name;
  Double x, y, r = 0, a1 = 0, a2 = 0;
};

class Route_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    StationPrefix = QStringLiteral("NO.");
    StationPitch = 20;
    PlusStakePitch = 20;
    FirstIpNo = 1;
    RosenStartDistance = 0;
    ChainageDecimals = 0;
    RosenIsRiver = 0;
    BreakCount = 0;
    Clear_Rosen_Data();
  }
  void TearDown() override {
    Clear_Rosen_Data();
    StationPrefix.clear();
    StationPitch = 0;
  }
  // The IP list from rows, then the main points built.
  static void Build(const std::vector<Ip_Row>& rows) {
    Clear_Rosen_Data();
    for (const Ip_Row& r : rows) {
      IpPointRec p;
      p.Name = Fixed_Text(QString::fromUtf8(r.name), IpNameLength);
      p.X = r.x, p.Y = r.y, p.R = r.r, p.A1 = r.a1, p.A2 = r.a2;
      IpPoint.push_back(p);
      ++IpCount;
    }
    Classify_Ip_List();
    Calc_Main_Points();
  }
  static const MainPointRec& Mp(int k) { return MainPoint[std::size_t(k)]; }
  // The names of the main points in order.
  static QStringList Names() {
    QStringList out;
    for (int k = 1; k <= MainPointCount; ++k) out << Mp(k).Name;
    return out;
  }
  // Main point of that name; fails the test when there is none.
  static const MainPointRec& Named(const QString& name) {
    for (int k = 1; k <= MainPointCount; ++k)
      if (Mp(k).Name == name) return Mp(k);
    ADD_FAILURE() << "no main point " << name.toStdString();
    return MainPoint[0];
  }
  // A route: BP (0,0), IP1 (300,0), EP 300 m on at 40 degrees (right turn).
  static Ip_Row Bp() { return {"BP", 0, 0}; }
  static Ip_Row Ep40() {
    const Double t = 40 * 3.14159265358979 / 180;
    return {"EP", 300 + 300 * std::cos(t), 300 * std::sin(t)};
  }

  Scripted_Messages messages_;
};

}  // namespace brolvex::test
