// Shared set-up of the coordinate-geometry tests: a small point list, the
// given points by name, clean settings and the sounds played, by number.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <initializer_list>
#include <vector>

#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "geodesy/CogoModes.h"
#include "geodesy/CogoState.h"
#include "support/Recording_Screen.h"
#include "support/Test_Doubles.h"

namespace brolvex::cogo_test {

struct Site_Point {
  const char* name;
  Double x, y;
  Double h = NoHeight;
};

// Replaces the point list with these points, indices 1, 2, ... in order.
inline void Load_Points(std::initializer_list<Site_Point> points) {
  Clear_Point_List();
  for (const auto& p : points) {
    ++PointCount;
    PointName[PointCount] = QString::fromUtf8(p.name);
    PointX[PointCount] = p.x;
    PointY[PointCount] = p.y;
    PointH[PointCount] = p.h;
    PointKind[PointCount] = KindTs;
  }
  LivePointCount = PointCount;
  Rebuild_Point_Name_Index();
}

// The index of a live point by name; 0 for nullptr or no such point.
inline Long Index_Of(const char* name) {
  return name ? Find_Point_By_Name(QString::fromUtf8(name), 0) : 0;
}

// The given points A, B, C, D of a calculation, by name.
inline void Give(const char* a, const char* b = nullptr, const char* c = nullptr, const char* d = nullptr) {
  StationIndex = Index_Of(a);
  BacksightIndex = Index_Of(b);
  TargetIndex = Index_Of(c);
  Target2Index = Index_Of(d);
}

// The numbers of the sounds played, in order.
inline std::vector<int> Sound_Numbers(const Recording_Sounds& sounds) {
  std::vector<int> out;
  for (const auto& p : sounds.played)
    for (const auto& row : Sound_Table())
      if (row.file[0] != 0 && p.path == AppFolder + QLatin1String(row.file)) {
        out.push_back(row.number);
        break;
      }
  return out;
}

// Every test starts from the same state: no points given, no result, the
// calculation conditions at their defaults and the voice guide on, so that
// each numbered sound is played under its own file.
class Cogo_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    AppFolder.clear();
    VoiceGuideOn = 1;
    ShowGivenDistance = 0;
    DistTruncate = 0;
    ShowSphericalDist = 0;
    ReductionUseInput = 0;
    GeoidHeight = 0;
    BoundaryDistCorrect = 0;
    BoundaryTerrain = 0;
    ManualCalcDistance = 0;
    CoordFullDigits = 1;
    CoordTruncate = 0;
    OverwriteAll = 0;
    MemoOnRegister = 0;
    LastNameCount = 0;
    HeightFromPointA = NoHeight;
    HeightFromPointB = NoHeight;
    StationIndex = BacksightIndex = TargetIndex = Target2Index = 0;
    SelectedCount = 0;
    CurPointName.clear();
    CurPointX = CurPointY = CurPoint2X = CurPoint2Y = 0;
    CurPointH = NoHeight;
    Clear_Point_List();
  }
  // The program's start values again, for the tests of other routines in
  // the same run.
  void TearDown() override {
    VoiceGuideOn = 0;
    WorkMode = 1;
    CoordFullDigits = 0;
    ShowGivenDistance = DistTruncate = ShowSphericalDist = BoundaryDistCorrect = 0;
    ManualCalcDistance = BoundaryTerrain = 0;
    HeightFromPointA = HeightFromPointB = NoHeight;
    StationIndex = BacksightIndex = TargetIndex = Target2Index = 0;
    SelectedCount = 0;
    LastNameCount = 0;
    CurPointName.clear();
    Clear_Point_List();
  }
  void Set(QStringView c, const char* text) { screen.C(c).text = QString::fromUtf8(text); }
  QString Get(QStringView c) { return screen.C(c).text; }
  std::vector<int> Sounds_Played() const { return Sound_Numbers(sounds); }

  Recording_Screen screen;
  Scripted_Messages messages;
  Recording_Sounds sounds;
};

}  // namespace brolvex::cogo_test
