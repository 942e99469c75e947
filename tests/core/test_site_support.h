// Shared set-up of the point-list and site-file tests: a known state of the
// globals they touch, a temporary site folder, fixture bytes and the numbers
// of the sounds played.
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Genba.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/Services.h"
#include "core/Sound.h"
#include "core/State.h"
#include "platform/FileSave.h"
#include "support/Test_Doubles.h"

namespace brolvex::site_test {

inline void Reset_Site_State() {
  Clear_Point_List();
  LastNameCount = 0;
  for (auto& s : LastNames) s.clear();
  KikaiNameCount = 0;
  for (auto& s : KikaiNames) s.clear();
  CurPointName.clear();
  CurPointX = CurPointY = 0;
  CurPointH = NoHeight;
  CurrentMemo.clear();
  OverwriteAll = 0;
  WorkMode = 1;
  VoiceGuideOn = 0;
  MemoOnRegister = 0;
  MaxPoints = 30000;
  RecordedViewOn = 0;
  GenbaChanged = false;
  PrefixFilter.clear();
  PrefixFilterExclude = 0;
  MemoCount = MarkerCount = TinDeletedCount = 0;
  BreakCount = 0;
  CadLineFileConverted = 0;
  Forget_All_Unread_Lines();
  AutoSaveOn = 0;
  AutoSaveEvery = 0;
  AutoSaveCounter = 0;
  for (Service_Row_Base* row : std::initializer_list<Service_Row_Base*>{
           &Services().Write_Kirokubo, &Services().Calc_Data_Extents, &Services().Add_Cad_Line,
           &Services().Show_Memo_Pad})
    row->Uninstall();
  Inject_Save_Failure_After(-1);
}

// A temporary site folder made the open site's folder.
struct Site_Folder {
  QTemporaryDir dir;
  Site_Folder() { GenbaFolder = dir.path() + QStringLiteral("/"); }
  QString Path(const QString& name) const { return GenbaFolder + name; }
};

inline QByteArray Read_Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void Write_Bytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

inline QByteArray Fixture(const QString& name) {
  const QByteArray bytes = Read_Bytes(QStringLiteral(BROLVEX_FIXTURES "/site/") + name);
  EXPECT_FALSE(bytes.isEmpty()) << "fixture " << name.toStdString();
  return bytes;
}

// The numbers of the sounds played, found from their files.
inline std::vector<int> Sound_Numbers(const Recording_Sounds& sounds) {
  std::vector<int> numbers;
  for (const auto& p : sounds.played) {
    int number = 0;
    for (const Sound_Row& row : Sound_Table())
      if (row.file && *row.file && p.path.endsWith(QLatin1String(row.file))) number = row.number;
    numbers.push_back(number);
  }
  return numbers;
}

// Points given as (name, kind) appended directly, X = index, Y = 0.
struct Named_Point {
  const char* name;
  Integer kind;
};
inline void Put_Points(std::initializer_list<Named_Point> points) {
  for (const auto& p : points) {
    ++PointCount;
    PointName[PointCount] = QString::fromUtf8(p.name);
    PointKind[PointCount] = p.kind;
    PointX[PointCount] = PointCount;
    PointY[PointCount] = 0;
    PointH[PointCount] = NoHeight;
  }
  Rebuild_Point_Name_Index();
}

class Site_Test : public ::testing::Test {
 protected:
  void SetUp() override { Reset_Site_State(); }
  void TearDown() override { Reset_Site_State(); }
};

}  // namespace brolvex::site_test
