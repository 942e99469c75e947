// The CAD layer: adding with its limits and end checks, the point search at
// 4 decimals, the hit test, deletion with shared ends, the two files byte for
// byte, the reader's defaults and colours, and failed saves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <random>

#include "core/Genba.h"
#include "core/Geometry.h"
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

// Equal distances go to the lower index whatever the kinds, an arc that is
// nearest on its circle but not within its angles gives way to the next,
// and an empty table gives no line in any mode.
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
      {"no lines", {}, 0},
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
    EXPECT_EQ(Find_Cad_Line_At(2, x, y) != 0, !k.lines.empty());
  }
}

// The hit test over a full table, in every layout that decides it (ties
// between lines and circles, taps by the ends and beyond them, lines of no
// length, lines on the rim of the 10 pixels, arcs whose circle is near but
// not their angles, deleted lines, ends that name nothing or lie nowhere,
// scales that make no bound), is that of the whole test of every line in
// index order.
TEST_F(CadStoreTest, HitOverAFullTableIsThatOfEveryLineTested) {
  struct Hit {
    Integer line = 0;
    Double x = 0, y = 0;
    bool operator==(const Hit&) const = default;
  };
  const auto end_at = [](Integer end, Double& x, Double& y) {
    if (end > 0 && end < PointSlots) {
      x = PointX[end], y = PointY[end];
      return true;
    }
    if (end < 0 && -Long(end) < Long(CadPointX.size())) {
      x = CadPointX[-Long(end)], y = CadPointY[-Long(end)];
      return true;
    }
    return false;
  };
  const auto whole_test = [&](Byte mode, Double x, Double y) {
    Double best = 999999;
    Hit h;
    for (Integer i = 1; i <= CadLineCount; ++i) {
      Double d;
      if (CadLineKind[i] == 1) {
        Double x1, y1, x2, y2;
        if (!end_at(CadLineFrom[i], x1, y1) || !end_at(CadLineTo[i], x2, y2)) continue;
        d = Calc_Foot_Point(x, y, x1, y1, x2, y2);
      } else if (CadLineKind[i] == 2) {
        Double cx, cy;
        if (!end_at(CadLineFrom[i], cx, cy)) continue;
        d = std::fabs(Calc_Distance(cx, cy, x, y) - CadLineRadius[i]);
        const Double s = CadLineAngle1[i];
        if (s != 0 || CadLineAngle2[i] != 0) {
          Double a = Calc_Draw_Angle(cx, cy, x, y), e = CadLineAngle2[i];
          if (s > a) a += TwoPi;
          if (s > e) e += TwoPi;
          if (!(s < a && a < e)) continue;
        }
      } else {
        continue;
      }
      if (d < best) best = d, h.line = i;
    }
    h.x = x, h.y = y;
    if (mode == 2 && h.line != 0) {
      Double x1 = 0, y1 = 0, x2, y2;
      end_at(CadLineFrom[h.line], x1, y1);
      if (!end_at(CadLineTo[h.line], x2, y2)) x2 = x1, y2 = y1;
      if (Calc_Distance(x, y, x1, y1) < Calc_Distance(x, y, x2, y2)) {
        h.x = x1, h.y = y1;
      } else {
        h.x = x2, h.y = y2;
      }
    }
    if (mode != 2 && !(h.line != 0 && best / ViewScale < 10)) h.line = 0;
    return h;
  };
  std::mt19937 random(11);
  auto uniform = [&random] { return std::uniform_real_distribution<Double>(0, 1)(random); };
  enum class Layout { Spread, Ties, Ends, Rim };
  const Double nan = std::numeric_limits<Double>::quiet_NaN();
  const struct Case {
    const char* what;
    Layout layout;
    Double scale;
  } cases[] = {
      {"spread at fit-all", Layout::Spread, 0.7},
      {"spread zoomed in", Layout::Spread, 0.02},
      {"equal distances, lines and circles", Layout::Ties, 0.1},
      {"by the ends, lines of no length", Layout::Ends, 0.05},
      {"on the rim of the 10 pixels", Layout::Rim, 0.1},
      {"no scale", Layout::Ties, 0},
      {"negative scale", Layout::Ends, -0.1},
      {"scale not a number", Layout::Spread, nan},
  };
  const Double tx = 500, ty = 500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear_Cad_Lines();
    Clear_Point_List();
    ViewScale = c.scale;
    PointCount = 2000;
    for (Long k = 1; k <= PointCount; ++k) {
      PointKind[k] = 1;
      PointX[k] = uniform() * 1000, PointY[k] = uniform() * 1000;
    }
    // Near the tap: site points 1 to 40 and as many CAD points.
    for (Long k = 1; k <= 40; ++k) {
      const Double r = c.layout == Layout::Spread ? uniform() * 8 : 0.5 * Double(1 + k % 3);
      const Double a = uniform() * TwoPi;
      PointX[k] = tx + r * std::cos(a), PointY[k] = ty + r * std::sin(a);
      Add_Cad_Point(tx + r * std::sin(a), ty + r * std::cos(a));
    }
    const Integer tap_point = Add_Cad_Point(tx, ty);
    // Codes past either table (the CAD points' never reaches 32,768 slots).
    const Integer beyond_cad = Integer(-32768), beyond_site = Integer(PointSlots);
    const auto any_end = [&](bool near) {
      const Long k = near ? 1 + Long(uniform() * 40) : 41 + Long(uniform() * 1959);
      return uniform() < 0.5 || !near ? Integer(k) : Integer(-k);
    };
    const Double bound = 10 * (std::isfinite(c.scale) ? std::fabs(c.scale) : 0.1);
    Integer i = 0;
    while (CadLineCount < MaxCadItems) {
      ++i;
      const bool near = i % 97 < 11;
      const int pick = int(uniform() * 8);
      Integer made = 0;
      if (c.layout == Layout::Ties && near) {
        // Axis-parallel lines and circles all 0.5 m from the tap.
        const Integer p = Add_Cad_Point(tx + (pick % 2 ? 0.5 : -0.5), ty - 3);
        const Integer q = Add_Cad_Point(tx + (pick % 2 ? 0.5 : -0.5), ty + 3);
        const Integer m = Add_Cad_Point(tx, ty + 2);
        made = pick < 4 ? Add_Cad_Line(1, Integer(-p), Integer(-q), 0, 1, 0, 0, 0)
                        : Add_Cad_Line(2, Integer(-m), 0, 0, 1, pick < 6 ? 1.5 : 2.5, 0, 0);
      } else if (c.layout == Layout::Rim && near) {
        // Lines exactly 10 pixels away, a last bit nearer or farther.
        const Double gap = bound * (pick < 3 ? 1 : pick < 6 ? 1 - 1e-12 : 1 + 1e-12);
        const Integer p = Add_Cad_Point(tx - 2, ty + gap), q = Add_Cad_Point(tx + 2, ty + gap);
        const Integer m = Add_Cad_Point(tx + gap + 1, ty);
        made = pick % 2 ? Add_Cad_Line(1, Integer(-p), Integer(-q), 0, 1, 0, 0, 0)
                        : Add_Cad_Line(2, Integer(-m), 0, 0, 1, 1, 0, 0);
      } else if (c.layout == Layout::Ends && near) {
        switch (pick) {
          case 0: made = Add_Cad_Line(1, Integer(-tap_point), any_end(true), 0, 1, 0, 0, 0); break;
          case 1: {
            const Integer e = any_end(true);
            made = Add_Cad_Line(1, e, e, 0, 1, 0, 0, 0);   // no length
            break;
          }
          case 2: made = Add_Cad_Line(1, Integer(-tap_point), Integer(-tap_point), 0, 1, 0, 0, 0); break;
          default: made = Add_Cad_Line(1, any_end(true), any_end(true), 0, 1, 0, 0, 0); break;
        }
      } else if (near) {
        made = pick < 5 ? Add_Cad_Line(1, any_end(true), any_end(pick % 2 == 0), 0, 1, 0, 0, 0)
                        : Add_Cad_Line(2, any_end(true), 0, 0, 1, uniform() * 6, pick == 7 ? 0 : uniform() * 6,
                                       pick == 7 ? 0 : uniform() * 6);
      } else {
        made = pick < 6 ? Add_Cad_Line(1, any_end(false), any_end(false), 0, 1, 0, 0, 0)
                        : Add_Cad_Line(2, any_end(false), 0, 0, 1, uniform() * 30, 0, 0);
      }
      if (made == 0) break;   // the CAD points' table is full
      // Some deleted, some of no kind, some ends naming nothing.
      if (i % 89 == 3) CadLineKind[made] = 0;
      if (i % 83 == 5) CadLineKind[made] = 7;
      if (i % 79 == 7) CadLineTo[made] = beyond_cad;
      if (i % 73 == 9) CadLineFrom[made] = 0;
      if (i % 71 == 1) CadLineFrom[made] = beyond_site;
    }
    ASSERT_GT(CadLineCount, 30000);
    PointX[3] = nan;   // a site point nowhere
    for (const Double dy : {0.0, 0.25, 0.5, 3.0}) {
      for (const Byte mode : {Byte(1), Byte(3), Byte(2)}) {
        Double x = tx, y = ty + dy;
        const Hit expected = whole_test(mode, x, y);
        const Integer line = Find_Cad_Line_At(mode, x, y);
        EXPECT_EQ((Hit{line, x, y}), expected) << "mode " << int(mode) << ", tap " << dy << " m off";
      }
    }
  }
}

// A line near the tap is found at every place among lines far from it, in
// each lane of the groups the hit test first asks together and after them:
// with its ends and its group's all site points, an arc's second code 0, or
// one end a CAD point.
TEST_F(CadStoreTest, ANearLineIsFoundAtEveryPlaceAmongFarOnes) {
  const auto site = [](Long k, Double x, Double y) {
    PointX[k] = x, PointY[k] = y, PointKind[k] = 1;
  };
  site(6, 500, 490);     // 6 and 7: a line through the tap at (500, 500)
  site(7, 500, 510);
  site(8, 100, 500);     // due south of the tap, far
  site(9, 500, 500.3);   // the centre of a circle 0.2 m from the tap
  PointCount = 9;
  struct Line {
    Integer kind, from, to;
    Double radius;
  };
  const Integer on_tap = Integer(-1);   // CAD point 1, added below
  const struct Case {
    const char* what;
    Line near;
  } cases[] = {
      {"a line between site points", {1, 6, 7, 0}},
      {"a circle about a site point", {2, 9, 0, 0.5}},
      {"a line from a site point far south to a CAD point", {1, 8, on_tap, 0}},
  };
  const Line far{1, 1, 2, 0};   // X 10..20 at Y 0
  constexpr Integer lines = 17;
  for (const Case& c : cases) {
    for (Integer place = 1; place <= lines; ++place) {
      SCOPED_TRACE(testing::Message() << c.what << " at " << place);
      Clear_Cad_Lines();
      ASSERT_EQ(Add_Cad_Point(500.2, 500), -on_tap);
      for (Integer i = 1; i <= lines; ++i) {
        const Line& l = i == place ? c.near : far;
        ASSERT_EQ(Add_Cad_Line(l.kind, l.from, l.to, 0, 1, l.radius, 0, 0), i);
      }
      for (const Byte mode : {Byte(1), Byte(3)}) {
        Double x = 500, y = 500;
        EXPECT_EQ(Find_Cad_Line_At(mode, x, y), place) << "mode " << int(mode);
      }
    }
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
