// The perpendicular foot of a point on straights, arcs and clothoids.
#include <cmath>

#include "Route_Test.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "route/Chainage_Text.h"
#include "route/Route_Foot.h"
#include "route/Route_Stakes.h"

namespace brolvex::test {
namespace {

class Route_Foot_Test : public Route_Test {
 protected:
  const InverseWidthRec& Rec() const { return InverseWidth[1]; }
};

TEST_F(Route_Foot_Test, OnAStraightWithItsSideAndTheRiverSwap) {
  Build({Bp(), {"EP", 100, 0}});
  struct Row { Double y; Byte river; Double offset; };
  const Row rows[] = {{0, 0, 0}, {0.002, 0, 0.002}, {-0.002, 0, -0.002}, {0.002, 1, -0.002}, {-0.002, 1, 0.002}};
  for (const Row& r : rows) {
    RosenIsRiver = r.river;
    ASSERT_TRUE(Calc_Route_Foot(QStringLiteral("P"), 30, r.y));
    EXPECT_NEAR(Rec().Offset, r.offset, 1e-12) << r.y;
    EXPECT_NEAR(Rec().Chainage, 30, 1e-12);
    EXPECT_EQ(Rec().ChainageText, QStringLiteral("1+10"));
    EXPECT_EQ(Rec().FootY, 0);
  }
  // Feet beyond either end fall on no element.
  EXPECT_FALSE(Calc_Route_Foot(QStringLiteral("P"), -5, 1));
  EXPECT_FALSE(Calc_Route_Foot(QStringLiteral("P"), 105, 1));
}

TEST_F(Route_Foot_Test, TheNearerOfTwoStraightsWinsAndTiesKeepTheFirst) {
  // A right angle at the bend (100, 0): north, then east.
  Build({Bp(), {"B", 100, 0}, {"EP", 100, 100}});
  ASSERT_TRUE(Calc_Route_Foot(QStringLiteral("P"), 90, 3));   // 3 m right of the first leg, 10 m from the second
  EXPECT_NEAR(Rec().Offset, 3, 1e-12);
  EXPECT_NEAR(Rec().Chainage, 90, 1e-12);
  InverseWidth[1].X = 95;   // 5 m from both legs
  InverseWidth[1].Y = 5;
  EXPECT_EQ(Find_Nearest_Element(1), 1);
  ASSERT_TRUE(Calc_Route_Foot(QStringLiteral("P"), 95, 5));
  EXPECT_NEAR(Rec().Chainage, 95, 1e-12);
}

TEST_F(Route_Foot_Test, OnAnArcSearchedWhole) {
  // R = 100 turning right; the arc's centre (100, 100), BC at chainage 100.
  Build({Bp(), {"IP1", 200, 0, 100}, {"EP", 200, 200}});
  // Near SP, 2 m outside the curve (left), and inside it (right).
  const Double a = 315 * Pi / 180;
  for (Double r : {102.0, 97.0}) {
    ASSERT_TRUE(Calc_Route_Foot(QStringLiteral("P"), 100 + r * std::cos(a), 100 + r * std::sin(a)));
    EXPECT_NEAR(Rec().Chainage, 100 + 25 * Pi, 1e-9);
    EXPECT_NEAR(Rec().Offset, r > 100 ? -2 : 3, 1e-9);
    EXPECT_NEAR(Calc_Distance(100, 100, Rec().FootX, Rec().FootY), 100, 1e-9);
  }
  // Beyond the centre the nearer crossing lies off the arc; the farther one is the foot.
  InverseWidth[1].X = 70;
  InverseWidth[1].Y = 130;
  ASSERT_TRUE(Calc_Arc_Foot(1, 2));
  EXPECT_NEAR(Rec().Chainage, 100 + 25 * Pi, 1e-9);
  EXPECT_NEAR(Rec().Offset, 100 + std::hypot(30.0, 30.0), 1e-9);
  // SP begins no element of its own: the arc is searched whole from BC.
  EXPECT_FALSE(Calc_Element_Foot(1, 3));
}

TEST_F(Route_Foot_Test, OnClothoidsItConvergesToThePointItCameFrom) {
  Build({Bp(), {"IP1", 300, 0, 200, 100, 100}, Ep40()});
  const MainPointRec &ka1 = Named("KA1-1"), &ka2 = Named("KA1-2");
  struct Row { Double chainage; Double width; };
  const Row rows[] = {{ka1.Chainage + 10, 4}, {ka1.Chainage + 40, -6}, {ka2.Chainage - 15, 5}, {ka2.Chainage - 45, -2}};
  for (const Row& r : rows) {
    ASSERT_TRUE(Calc_Stake_Point(nullptr, r.chainage, r.width < 0 ? -r.width : 0, r.width > 0 ? r.width : 0,
                                 std::fabs(r.width)));
    ASSERT_TRUE(Calc_Route_Foot(QStringLiteral("P"), CurPointX, CurPointY)) << r.chainage;
    // The stake stands at the chainage to 4 decimals.
    EXPECT_NEAR(Rec().Chainage, Round_Decimals(r.chainage, 4), 1e-6) << r.chainage;
    EXPECT_NEAR(Rec().Offset, r.width, 1e-5) << r.chainage;
  }
}

}  // namespace
}  // namespace brolvex::test
