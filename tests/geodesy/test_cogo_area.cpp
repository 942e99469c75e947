/*
 * Runs the coordinate area calculation on lots whose area and centroid can be worked out by hand,
 * and checks the fields, globals and drawing calls it leaves behind. A test loads site points,
 * picks them by number and calls Calc_Zahyo_Menseki, which works from the pick list and the
 * screen's controls. Results come back through the return value, txtVerti, the current point and
 * scratch slot 0 of the point tables. Those globals outlive a call, so tests seed or clear them
 * before checking what a call changed.
 */
#include "geodesy/CogoMath.h"
#include "test_cogo_support.h"

using namespace brolvex;
using namespace brolvex::cogo_test;

namespace {

class Area : public Cogo_Test {
 protected:
  void SetUp() override {
    Cogo_Test::SetUp();
    WorkMode = ModeCoordArea;
    // The centroid is named from this field plus a suffix, hence the expected Lot1_図心.
    Set(u"txtBs", "Lot1");
    screen.C(u"chkKakuti").value = 1;
  }
  // Picks points 1..n in order.
  void Pick_All() {
    // Needs Load_Points first, since PointCount decides how many are picked. Slot 0 is left out
    // because the centroid is written there.
    SelectedCount = PointCount;
    for (Long i = 1; i <= PointCount; ++i) SelectedPoint[i] = i;
  }
};

TEST_F(Area, AreaAndCentroid) {
  struct Case {
    std::initializer_list<Site_Point> points;
    const char* area;
    Double cx, cy;
  };
  // The first two lots are one square walked in opposite directions; both must give +100. For the
  // L, the centroid's X is (200 x 5 + 100 x 15) / 300 = 25/3.
  const Case cases[] = {
      {{{"1", 0, 0}, {"2", 10, 0}, {"3", 10, 10}, {"4", 0, 10}}, "100.0000000", 5, 5},
      {{{"1", 0, 10}, {"2", 10, 10}, {"3", 10, 0}, {"4", 0, 0}}, "100.0000000", 5, 5},   // other way round
      // An L-shaped lot with a re-entrant corner: 200 + 100 m2, centroid by parts.
      {{{"1", 0, 0}, {"2", 0, 20}, {"3", 10, 20}, {"4", 10, 10}, {"5", 20, 10}, {"6", 20, 0}},
       "300.0000000", 25.0 / 3, 25.0 / 3},
      // Not symmetric about X = Y: X and Y of the centroid are told apart.
      {{{"1", 0, 0}, {"2", 30, 0}, {"3", 0, 6}}, "90.0000000", 10, 2},
      {{{"1", 0, 0}, {"2", 10, 0}, {"3", 10, 4}, {"4", 0, 2}}, "30.0000000", 50.0 / 9, 14.0 / 9},
  };
  for (const auto& c : cases) {
    Load_Points(c.points);
    Pick_All();
    // Cleared for each lot, so the drawing checks after the loop see the last one alone: four
    // corners, hence four edges.
    screen.calls.clear();
    // One literal serves two checks: parsed, it is the returned number; as text, it fixes the
    // seven decimals shown in txtVerti.
    EXPECT_DOUBLE_EQ(Calc_Zahyo_Menseki(screen, 0, 0), Parse_Double(QString::fromUtf8(c.area)));
    EXPECT_EQ(Get(u"txtVerti"), QString::fromUtf8(c.area));
    EXPECT_NEAR(CurPointX, c.cx, 1e-9);
    EXPECT_NEAR(CurPointY, c.cy, 1e-9);
    EXPECT_EQ(CurPointH, 0);
    EXPECT_EQ(CurPointName, QStringLiteral("Lot1_図心"));
    EXPECT_EQ(PointKind[0], KindScratchCentroid);
    EXPECT_EQ(PointName[0], QStringLiteral("Lot1_図心"));
    EXPECT_NEAR(PointX[0], c.cx, 1e-9);
  }
  // The closed polygon's edges in red, then the centroid's label and circles in blue.
  const QStringList names = screen.Call_Names();
  EXPECT_EQ(names.count(QStringLiteral("Draw_Line_Clipped")), 4);
  EXPECT_EQ(names.mid(names.size() - 3),
            (QStringList{"Draw_Point_Label", "Draw_Point_Circle", "Draw_Point_Circle"}));
  EXPECT_EQ(screen.Calls_Named("Draw_Point_Circle")[1].values[2], 4);
  EXPECT_EQ(KakutiType, 1);
}

// The result is twice the area, signed by direction: a 10 x 10 square gives 200 in size, and
// reversing the order of its corners flips the sign. A caller that wants a plain area must halve
// it and drop the sign.
TEST_F(Area, SignedDoubleArea) {
  const std::vector<Double> x{0, 0, 10, 10, 0}, y{0, 0, 0, 10, 10};
  EXPECT_DOUBLE_EQ(Calc_Polygon_Double_Area(0, 4, x, y), -200);   // clockwise on the plan
  const std::vector<Double> x2{0, 0, 0, 10, 10}, y2{0, 0, 10, 10, 0};
  EXPECT_DOUBLE_EQ(Calc_Polygon_Double_Area(0, 4, x2, y2), 200);
  EXPECT_EQ(Calc_Polygon_Double_Area(1, 2, x, y), 0);
}

TEST_F(Area, OpenPolygonAndFewPoints) {
  Load_Points({{"1", 0, 0}, {"2", 10, 0}, {"3", 10, 10}, {"4", 0, 10}});
  Pick_All();
  screen.C(u"chkKakuti").value = 0;
  EXPECT_DOUBLE_EQ(Calc_Zahyo_Menseki(screen, 1, 0), 100);   // still the closed area
  EXPECT_EQ(KakutiType, 2);
  EXPECT_EQ(screen.Calls_Named("Draw_Line_Clipped").size(), 3u);   // no closing edge

  // Two points: the segment twice (closed), area 0, no centroid.
  screen.calls.clear();
  screen.C(u"chkKakuti").value = 1;
  CurPointName = QStringLiteral("before");
  // The pick list stays as it was; the lower count leaves points 1 and 2 in use. The closed
  // outline runs out and back, hence two lines.
  SelectedCount = 2;
  EXPECT_EQ(Calc_Zahyo_Menseki(screen, 1, 0), 0);
  EXPECT_EQ(Get(u"txtVerti"), QStringLiteral("0.0000000"));
  EXPECT_EQ(screen.Call_Names(), (QStringList{"Draw_Line_Clipped", "Draw_Line_Clipped"}));
  EXPECT_EQ(CurPointName, QStringLiteral("before"));

  // One point: the field is emptied, nothing drawn.
  screen.calls.clear();
  screen.C(u"chkKakuti").value = 0;
  SelectedCount = 1;
  EXPECT_EQ(Calc_Zahyo_Menseki(screen, 0, 0), 0);
  EXPECT_EQ(Get(u"txtVerti"), QString());
  EXPECT_TRUE(screen.calls.empty());
  EXPECT_EQ(KakutiType, 2);
}

TEST_F(Area, VerticesUnderTheRoundingPolicy) {
  // A triangle whose apex X of 1.2345 is cut or rounded to mm first.
  struct Case {
    Byte full, truncate;
    Double apex;
    Double area;
  };
  const Case cases[] = {
      {0, 0, 1.2345, 6.175}, {0, 1, 1.2345, 6.17}, {0, 0, -1.2345, 6.175}, {0, 1, -1.2345, 6.17},
      {1, 0, 1.2345, 6.1725},
  };
  for (const auto& c : cases) {
    CoordFullDigits = c.full;
    CoordTruncate = c.truncate;
    Load_Points({{"1", 0, 0}, {"2", 0, 10}, {"3", c.apex, 5}});
    Pick_All();
    EXPECT_DOUBLE_EQ(Calc_Zahyo_Menseki(screen, 1, 1), c.area) << c.apex << int(c.truncate);
  }
}

// The points lie on the line X = Y, so the area is 0 and an area-weighted centroid would divide by
// it. The seeded name and X must survive the call.
TEST_F(Area, CentroidKeptWhenFanAreaIsZero) {
  Load_Points({{"1", 0, 0}, {"2", 1, 1}, {"3", 2, 2}});
  Pick_All();
  PointName[0] = QStringLiteral("previous");
  PointKind[0] = KindScratchCentroid;
  CurPointX = 7;
  Calc_Zahyo_Menseki(screen, 1, 0);
  EXPECT_EQ(PointName[0], QStringLiteral("previous"));
  EXPECT_EQ(CurPointX, 7);
  EXPECT_TRUE(screen.Calls_Named("Draw_Point_Label").empty());
}

// tin_hidden opens the follow-up, tin_shown chooses drawing over calculating, and a nonzero third
// argument suppresses both.
TEST_F(Area, TriangleTableFollowUp) {
  struct Case {
    Byte hidden, shown;
    int no_follow_up;
    QStringList calls;
  };
  const Case cases[] = {
      {1, 0, 0, {"Calc_Sansya_Table"}},
      {1, 1, 0, {"Draw_Sansya_Division"}},
      {1, 0, 1, {}},
      {0, 1, 0, {}},
  };
  Load_Points({{"1", 0, 0}, {"2", 10, 0}, {"3", 10, 10}});
  Pick_All();
  for (const auto& c : cases) {
    screen.calls.clear();
    screen.tin_hidden = c.hidden;
    screen.tin_shown = c.shown;
    Calc_Zahyo_Menseki(screen, 1, c.no_follow_up);
    QStringList follow;
    for (const auto& name : screen.Call_Names())
      if (name.contains(QStringLiteral("Sansya"))) follow << name;
    EXPECT_EQ(follow, c.calls) << int(c.hidden) << int(c.shown) << c.no_follow_up;
  }
  const auto division = screen.Calls_Named("Draw_Sansya_Division");
  // The last case cleared the log and made no follow-up call, so one more run is needed to see the
  // arguments of the drawing call.
  ASSERT_TRUE(division.empty());
  screen.tin_hidden = screen.tin_shown = 1;
  Calc_Zahyo_Menseki(screen, 1, 0);
  EXPECT_EQ(screen.Calls_Named("Draw_Sansya_Division")[0].values, (std::vector<Double>{0, 1}));
}

}  // namespace
