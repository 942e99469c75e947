#include <cmath>

#include "geodesy/CogoMath.h"
#include "test_cogo_support.h"

using namespace brolvex;
using namespace brolvex::cogo_test;

namespace {

class Intersection : public Cogo_Test {
 protected:
  void SetUp() override {
    Cogo_Test::SetUp();
    WorkMode = ModeIntersection;
    Load_Points({{"A", 0, 0}, {"B", 10, 0},          // A-B runs north along Y = 0
                 {"C", 5, -5}, {"D", 5, 5},          // C-D runs east along X = 5
                 {"Far1", 15, -5}, {"Far2", 15, 5},  // beyond B
                 {"P1", 0, 5}, {"P2", 10, 5},        // parallel to A-B
                 {"E", 5, 5}, {"F", 10, 0}, {"G", 5, 3}, {"H", 5, 5}});
    Set(u"txtTen", "X1");
  }
  bool Run(const char* variant, int no_redraw = 0) {
    Set(u"CobTSSet", variant);
    return Calc_Intersection(screen, no_redraw, 0);
  }
};

TEST_F(Intersection, TwoLinesWithShifts) {
  struct Case {
    const char* c;
    const char* d;
    const char* ih;
    const char* fh;
    Double x, y;
  };
  const Case cases[] = {
      {"C", "D", "0", "0", 5, 0},
      {"Far1", "Far2", "", "", 15, 0},   // outside both segments: lines are unbounded
      {"C", "D", "2", "0", 5, 2},        // A-B 2 m right of A->B (east)
      {"C", "D", "-2", "0", 5, -2},      // and 2 m left
      {"C", "D", "0", "1", 4, 0},        // C-D 1 m right of C->D (south)
  };
  for (const auto& c : cases) {
    screen.calls.clear();
    Give("A", "B", c.c, c.d);
    Set(u"txtIH", c.ih);
    Set(u"txtFH", c.fh);
    EXPECT_TRUE(Run("４点")) << c.c << c.ih << c.fh;
    EXPECT_NEAR(CurPointX, c.x, 1e-9) << c.c << c.ih << c.fh;
    EXPECT_NEAR(CurPointY, c.y, 1e-9) << c.c << c.ih << c.fh;
    EXPECT_EQ(CurPointName, QStringLiteral("X1"));
    EXPECT_EQ(CurPointH, NoHeight);
  }
  // The shifted lines are drawn thin: A'-B' red, C'-D' blue.
  const auto lines = screen.Calls_Named("Draw_Line_Clipped");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].colour, ColorBlue);
  EXPECT_EQ(lines[2].colour, ColorBlue);
  EXPECT_EQ(lines[2].width, 1);
}

TEST_F(Intersection, ParallelLinesGiveNoPoint) {
  // Two lines parallel or the same, and a direction parallel to the line:
  // no crossing, no point, and the user is told why.
  for (const auto& [c, d] : {std::pair{"P1", "P2"}, std::pair{"A", "B"}}) {
    SCOPED_TRACE(c);
    sounds.played.clear();
    messages.boxes.clear();
    Give("A", "B", c, d);
    CurPointX = 123;
    EXPECT_FALSE(Run("４点"));
    EXPECT_EQ(CurPointX, 123);
    EXPECT_EQ(Sounds_Played(), (std::vector<int>{2}));
    EXPECT_EQ(messages.Texts(), QStringList{No_Intersection_Message});
  }

  sounds.played.clear();
  messages.boxes.clear();
  Give("A", "B", "G");
  Set(u"txtVerti", "180");
  EXPECT_FALSE(Run("3点1方向角"));
  EXPECT_EQ(Sounds_Played(), (std::vector<int>{2}));
  EXPECT_EQ(messages.Texts(), QStringList{No_Intersection_Message});
  messages.boxes.clear();

  // Two parallel directions; the plan's own redraw stays silent.
  sounds.played.clear();
  Give("A", nullptr, "G");
  Set(u"txtBs", "0");
  Set(u"txtVerti", "0");
  EXPECT_FALSE(Run("2点2方向角", 1));
  EXPECT_TRUE(sounds.played.empty());
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_TRUE(screen.Calls_Named("Draw_Current_Point").empty());
}

TEST_F(Intersection, DirectionsAndCircles) {
  struct Case {
    const char* variant;
    const char* a;
    const char* b;
    const char* c;
    const char* bs;      // direction at A
    const char* verti;   // direction at C, or the radius
    Double x, y;
    const char* verti_after;
  };
  const Case cases[] = {
      {"3点1方向角", "A", "B", "E", "", "270", 5, 0, "270.0000"},
      {"2点2方向角", "A", nullptr, "F", "45", "135", 5, 5, "135.0000"},
      {"直線と円", "A", "B", "G", "", "5", 1, 0, "5.000"},        // the crossing nearer to A
      {"直線と円", "A", "B", "G", "", "-5", 9, 0, "-5.000"},      // the farther one
      {"1点－円", "A", nullptr, "G", "0", "5", 1, 0, "5.000"},
      {"1点－円", "A", nullptr, "G", "0", "-5", 9, 0, "-5.000"},
  };
  for (const auto& c : cases) {
    Give(c.a, c.b, c.c);
    Set(u"txtBs", c.bs);
    Set(u"txtVerti", c.verti);
    EXPECT_TRUE(Run(c.variant)) << c.variant << c.verti;
    EXPECT_NEAR(CurPointX, c.x, 1e-9) << c.variant << c.verti;
    EXPECT_NEAR(CurPointY, c.y, 1e-9) << c.variant << c.verti;
    EXPECT_EQ(Get(u"txtVerti"), QString::fromUtf8(c.verti_after));
  }
  EXPECT_EQ(Get(u"txtBs"), QStringLiteral("0.0000"));
}

TEST_F(Intersection, DirectionLineEndsBeyondThePoint) {
  screen.ten_pixel_length = 2;
  Give("A", "B", "E");
  Set(u"txtVerti", "270");
  ASSERT_TRUE(Run("3点1方向角"));
  // From C (5, 5) west for |CP| = 5 plus 10 x 2 m.
  const auto line = screen.Calls_Named("Draw_Line_Clipped").back();
  EXPECT_NEAR(line.values[2], 5, 1e-9);
  EXPECT_NEAR(line.values[3], -20, 1e-9);
  EXPECT_EQ(line.colour, ColorBlue);
}

TEST_F(Intersection, CircleMissedOrFieldsMissing) {
  // The line runs 5 m from the centre, the radius is 4: the circle stays drawn.
  Give("A", "B", "H");
  Set(u"txtVerti", "4");
  EXPECT_FALSE(Run("直線と円"));
  const auto circle = screen.Calls_Named("Draw_Point_Circle");
  ASSERT_EQ(circle.size(), 1u);
  EXPECT_EQ(circle[0].values[2], 40);   // 4 m at 10 pixels a metre

  // An empty direction: nothing computed and the plan not redrawn.
  screen.calls.clear();
  Give("A", nullptr, "F");
  Set(u"txtBs", " ");
  Set(u"txtVerti", "135");
  EXPECT_FALSE(Run("2点2方向角"));
  EXPECT_TRUE(screen.calls.empty());

  // A variant the list does not hold.
  Give("A", "B", "C", "D");
  EXPECT_FALSE(Run("５点"));
  EXPECT_TRUE(screen.calls.empty());

  // A nameless point is computed but refused.
  Set(u"txtTen", "");
  Set(u"txtIH", "");
  Set(u"txtFH", "");
  EXPECT_FALSE(Run("４点"));
  EXPECT_NEAR(CurPointX, 5, 1e-9);
  EXPECT_EQ(Sounds_Played(), (std::vector<int>{17}));
}

TEST_F(Intersection, ShowsTheGivenDistanceWhenAsked) {
  ShowGivenDistance = 1;
  Give("A", "B", "C", "D");
  Set(u"CobTSSet", "４点");
  Calc_Intersection(screen, 0, 1);
  EXPECT_EQ(messages.Texts(), (QStringList{QStringLiteral("与件間距離\r\n\r\n     10.000m\r\n")}));
  Calc_Intersection(screen, 0, 0);
  EXPECT_EQ(messages.boxes.size(), 1u);
}

TEST(LineCircleCross, CrossingsAndFailures) {
  struct Case {
    Double r;
    bool fails;
    Double x, y;
  };
  // Line from (0, 0) north; circle about (5, 3).
  const Case cases[] = {
      {5, false, 1, 0}, {-5, false, 9, 0}, {2.9, true, 0, 0}, {0, true, 0, 0},
  };
  for (const auto& c : cases) {
    Double x = -1, y = -1;
    EXPECT_EQ(Calc_Line_Circle_Cross(0, 0, 10, 0, 5, 3, c.r, x, y), c.fails) << c.r;
    if (c.fails) {
      EXPECT_EQ(x, -1);
    } else {
      EXPECT_NEAR(x, c.x, 1e-6) << c.r;
      EXPECT_NEAR(y, c.y, 1e-6) << c.r;
    }
  }
  // A centre on the left of the line gives the same crossings.
  Double x = 0, y = 0;
  EXPECT_FALSE(Calc_Line_Circle_Cross(0, 0, 10, 0, 5, -3, -5, x, y));
  EXPECT_NEAR(x, 9, 1e-9);
  EXPECT_NEAR(y, 0, 1e-9);
}

}  // namespace
