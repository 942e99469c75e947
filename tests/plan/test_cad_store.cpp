// The CAD layer: adding with its limits and end checks, the point search at
// 4 decimals, the hit test, deletion with shared ends, the two files byte for
// byte, the reader's defaults and colours, and failed saves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "core/Genba.h"
#include "core/PointList.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "support/Test_Doubles.h"
#include "plan/CadStore.h"

namespace brolvex {
namespace {

QByteArray Fixture(const char* name) {
  QFile f(QStringLiteral(BROLVEX_FIXTURES "/plan/") + QString::fromLatin1(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

class CadStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clear_Cad_Lines();
    Clear_Point_List();
    for (int i = 1; i <= 5; ++i) {
      PointX[i] = i * 10;
      PointY[i] = 0;
      PointKind[i] = 1;
    }
    PointCount = 5;
    ViewScale = 0.1;   // 10 pixels per metre
    CadCategory = 1;
  }
  void TearDown() override { Inject_Save_Failure_After(-1); }
};

TEST_F(CadStoreTest, AddingChecksEndsAndLimits) {
  EXPECT_EQ(Add_Cad_Line(1, 5, 0, 0, 1, 0, 0, 0), 0);       // no second end
  EXPECT_EQ(Add_Cad_Line(1, 5, 6, 0, 1, 0, 0, 0), 0);       // beyond the point list
  EXPECT_EQ(Add_Cad_Line(1, -1, 2, 0, 1, 0, 0, 0), 0);      // no CAD point 1 yet
  EXPECT_EQ(Add_Cad_Line(2, -3, 0, 0, 1, 5, 0, 0), 0);      // no centre
  for (int i = 0; i < 3; ++i) Add_Cad_Point(i, i);
  EXPECT_EQ(Add_Cad_Line(2, -3, 0, 0, 1, 5, 0, 0), 1);
  EXPECT_EQ(Add_Cad_Line(1, 1, -2, 0, 1, 0, 0, 0), 2);
  // The tables hold 31,999 items each.
  while (CadPointCount < MaxCadItems) ASSERT_NE(Add_Cad_Point(1, 1), 0);
  EXPECT_EQ(Add_Cad_Point(1, 1), 0);
  EXPECT_EQ(CadPointCount, MaxCadItems);
  while (CadLineCount < MaxCadItems) ASSERT_NE(Add_Cad_Line(1, 1, 2, 0, 1, 0, 0, 0), 0);
  EXPECT_EQ(Add_Cad_Line(1, 1, 2, 0, 1, 0, 0, 0), 0);
}

TEST_F(CadStoreTest, PointSearchAtFourDecimals) {
  Add_Cad_Point(100.00001, 5);    // 1
  Add_Cad_Point(100.0001, 6);     // 2
  Add_Cad_Point(100.0002, 6);     // 3, deleted below
  CadPointKind[3] = 0;
  Double x = 100.00004, y = 5;
  EXPECT_EQ(Find_Cad_Point_At(0, x, y), 1);
  EXPECT_DOUBLE_EQ(x, 100.00001);
  x = 100.0002, y = 6;
  EXPECT_EQ(Find_Cad_Point_At(0, x, y), 0);
  x = 100.00004, y = 5;
  EXPECT_EQ(Find_Cad_Point_At(1, x, y), 0);
}

TEST_F(CadStoreTest, HitTestTolerancesAndOrder) {
  // Two equal lines along X = 0..50 at Y = 0 (points 1 to 5 lie on it).
  Add_Cad_Line(1, 1, 5, 0, 1, 0, 0, 0);
  Add_Cad_Line(1, 1, 5, 0, 1, 0, 0, 0);
  const Integer a = Add_Cad_Point(100, 100);
  Add_Cad_Line(2, -a, 0, 0, 1, 10, 0, 0);                 // full circle
  Add_Cad_Line(2, -a, 0, 0, 1, 20, 0, HalfPi);            // quarter, north-east
  struct Case {
    Double x, y;
    Integer expected;
  } cases[] = {
      {30, 0.99, 1},     // 9.9 pixels: the lower index of the two
      {30, 1.0, 0},      // 10 pixels
      {55, 0.1, 0},      // beyond the end, near its extension
      {100, 110.5, 3},   // on the circle's rim
      {114.14, 114.14, 4},   // on the quarter arc
      {85.86, 85.86, 0},     // rim of the quarter arc's circle, outside its range
  };
  for (const Case& c : cases) {
    Double x = c.x, y = c.y;
    EXPECT_EQ(Find_Cad_Line_At(1, x, y), c.expected) << c.x << "," << c.y;
  }
  // Mode 2 has no pixel limit and snaps to the nearer end.
  Double x = 40, y = 3;
  EXPECT_EQ(Find_Cad_Line_At(2, x, y), 1);
  EXPECT_DOUBLE_EQ(x, 50);
}

// Equal distances go to the lower index whatever the kinds, and an arc that
// is nearest on its circle but not within its angles gives way to the next.
TEST_F(CadStoreTest, HitTestTiesGoToTheLowerIndex) {
  const Integer c = Add_Cad_Point(30, 2);
  const Integer far1 = Add_Cad_Point(20, 500), far2 = Add_Cad_Point(40, 500);
  struct Line {
    Integer kind, from, to;
    Double radius, a1, a2;
  };
  const auto end = [](Integer point) { return Integer(-point); };
  const Line straight{1, 1, 5, 0, 0, 0};                         // X 10..50 at Y 0
  const Line circle{2, end(c), 0, 1, 0, 0};                      // radius 1 about X 30, Y 2
  const Line west_half{2, end(c), 0, 1.5, HalfPi, 3 * HalfPi};   // its western half, radius 1.5
  const Line east_half{2, end(c), 0, 1.5, 3 * HalfPi, HalfPi};   // its eastern half, radius 1.5
  const Line away{1, end(far1), end(far2), 0, 0, 0};             // 499.5 m from the tap
  struct Case {
    const char* what;
    std::vector<Line> lines;
    Integer expected;
  } cases[] = {
      // The tap at (30, 0.5) is 0.5 m from the straight line and from the circle.
      {"line first", {straight, circle}, 1},
      {"circle first", {circle, straight}, 1},
      {"after a far line", {away, circle, straight}, 2},
      // On the circle of radius 1.5, due west of its centre; 0.5 m from the line.
      {"arc within its angles", {straight, west_half}, 2},
      {"arc outside its angles", {east_half, straight}, 2},
      {"nothing near", {away}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Clear_Cad_Lines();
    Add_Cad_Point(30, 2);
    Add_Cad_Point(20, 500);
    Add_Cad_Point(40, 500);
    for (const Line& l : k.lines) ASSERT_NE(Add_Cad_Line(l.kind, l.from, l.to, 0, 1, l.radius, l.a1, l.a2), 0);
    for (Byte mode : {Byte(1), Byte(3)}) {
      Double x = 30, y = 0.5;
      EXPECT_EQ(Find_Cad_Line_At(mode, x, y), k.expected) << "mode " << int(mode);
    }
    // Without the pixel limit the far line is still found.
    Double x = 30, y = 0.5;
    EXPECT_NE(Find_Cad_Line_At(2, x, y), 0);
  }
}

TEST_F(CadStoreTest, DeletingKeepsSharedEnds) {
  const Integer p = Add_Cad_Point(20, 20);
  const Integer q = Add_Cad_Point(40, 20);
  Add_Cad_Line(1, 2, -p, 0, 1, 0, 0, 0);     // 1: point 2 to P
  Add_Cad_Line(1, -p, -q, 0, 1, 0, 0, 0);    // 2: P to Q
  Double x = 30, y = 20.05;
  EXPECT_EQ(Find_Cad_Line_At(0, x, y), 2);
  EXPECT_EQ(CadLineKind[2], 0);
  EXPECT_EQ(CadPointKind[p], 1);   // still used by line 1
  EXPECT_EQ(CadPointKind[q], 0);
  x = 20.05, y = 10;
  EXPECT_EQ(Find_Cad_Line_At(0, x, y), 1);
  EXPECT_EQ(CadPointKind[p], 0);
  // The text category deletes nothing.
  Add_Cad_Line(1, 1, 5, 0, 1, 0, 0, 0);
  CadCategory = 2;
  x = 30, y = 0;
  EXPECT_EQ(Find_Cad_Line_At(0, x, y), 0);
  EXPECT_EQ(CadLineKind[3], 1);
}

TEST_F(CadStoreTest, FilesByteForByteAndRoundTrip) {
  Parse_Fcad_Bytes(Fixture("Fcad.qvn"));
  Parse_FreeLine_Bytes(Fixture("FreeLine.qvn"));
  ASSERT_EQ(CadPointCount, 3);
  ASSERT_EQ(CadLineCount, 3);
  EXPECT_EQ(CadPointKind[2], 0);
  EXPECT_DOUBLE_EQ(CadPointX[3], 1e-5);
  // Radius and angles come back in double precision.
  EXPECT_DOUBLE_EQ(CadLineRadius[3], 12.3456789012);
  EXPECT_EQ(Build_Fcad_Bytes(), Fixture("Fcad.qvn"));
  EXPECT_EQ(Build_FreeLine_Bytes(), Fixture("FreeLine.qvn"));
  // A deleted line is left out; the points file keeps every point.
  CadLineKind[2] = 0;
  const QByteArray lines = Build_FreeLine_Bytes();
  Clear_Cad_Lines();
  Parse_Fcad_Bytes(Fixture("Fcad.qvn"));
  Parse_FreeLine_Bytes(lines);
  EXPECT_EQ(CadLineCount, 2);
  EXPECT_EQ(CadLineKind[2], 2);
}

TEST_F(CadStoreTest, ReaderDefaultsColoursAndEndChecks) {
  Add_Cad_Point(1, 1);
  PointKind[4] = KindDeleted;
  Parse_FreeLine_Bytes(
      "1,2,-65536,3,1,0,0,0,,,,,,,\r\n"       // red in ARGB form
      "1,3,x,y,1,0,0,0,,,,,,,\r\n"             // unreadable colour and style: 0, not the line before
      "1,2,12345,1,1,0,0,0,,,,,,,\r\n"         // not a palette colour: black
      "1,4,255,1,1,0,0,0,,,,,,,\r\n"           // a deleted point: not loaded
      "1,9,255,1,1,0,0,0,,,,,,,\r\n"           // beyond the point list
      "-1,-2,255,1,1,0,0,0,,,,,,,\r\n"         // beyond the CAD points
      "-1,0,255,1,2,abc,1,2,,,,,,,\r\n"        // arc: an unreadable radius is 0
      "no comma here\r\n");
  ASSERT_EQ(CadLineCount, 4);
  EXPECT_EQ(CadLineColor[1], 255);
  EXPECT_EQ(CadLineColor[2], 0);
  EXPECT_EQ(CadLineStyle[2], 0);
  EXPECT_EQ(CadLineColor[3], 0);
  EXPECT_EQ(CadLineKind[4], 2);
  EXPECT_DOUBLE_EQ(CadLineRadius[4], 0);
  struct Case {
    Long in, out;
  } colours[] = {{0, 0}, {-16777216, 0}, {0xFF0000, 0xFF0000}, {-16776961, 0xFF0000},
                 {-65536, 255}, {-16711936, 0x00FF00}, {-16711681, 0xFFFF00},
                 {-65281, 0xFF00FF}, {-8371903, 0x404080}, {0x404080, 0x404080}, {7, 0}};
  for (const Case& c : colours) EXPECT_EQ(Normalize_Cad_Color(c.in), c.out) << c.in;
}

TEST_F(CadStoreTest, SaveAndLoadInTheSiteFolderAndFailuresReported) {
  QTemporaryDir dir;
  GenbaFolder = dir.path() + QStringLiteral("/");
  Add_Cad_Point(1.5, 2.5);
  Add_Cad_Line(1, 1, -1, 255, 2, 0, 0, 0);
  ASSERT_TRUE(Save_Cad_Lines());
  Clear_Cad_Lines();
  // File names are matched without regard to case.
  QFile::rename(GenbaFolder + QStringLiteral("Fcad.qvn"), GenbaFolder + QStringLiteral("FCAD.QVN"));
  Load_Cad_Lines();
  EXPECT_EQ(CadPointCount, 1);
  EXPECT_EQ(CadLineCount, 1);
  EXPECT_EQ(CadLineStyle[1], 2);
  Inject_Save_Failure_After(0);
  EXPECT_FALSE(Save_Cad_Lines());
  Inject_Save_Failure_After(-1);
  // Missing files leave empty tables.
  Clear_Cad_Lines();
  QDir(GenbaFolder).removeRecursively();
  QDir().mkpath(GenbaFolder);
  Load_Cad_Lines();
  EXPECT_EQ(CadPointCount, 0);
  EXPECT_EQ(CadLineCount, 0);
}

}  // namespace
}  // namespace brolvex
