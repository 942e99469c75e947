// Centre and width stakes and the route normal at any chainage.
#include <cmath>

#include "Route_Test.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "route/Route_Normal.h"
#include "route/Route_Stakes.h"
#include "support/Recording_Screen.h"

namespace brolvex::test {
namespace {

class Route_Stakes_Test : public Route_Test {
 protected:
  // BP (0,0), simple curve R = 100 turning right at (200, 0), EP at (200, 200):
  // BC at chainage 100, EC at 100 + 50 pi, EP 100 further.
  static void Quarter_Route() { Build({Bp(), {"IP1", 200, 0, 100}, {"EP", 200, 200}}); }
  const StakeResultRec& Rec() const { return StakeResult[1]; }
};

TEST_F(Route_Stakes_Test, CentrePointsAlongEveryElement) {
  Quarter_Route();
  const Double ec = 100 + 50 * Pi;
  struct Row { Double chainage, x, y; };
  const Row rows[] = {{0, 0, 0},
                      {50, 50, 0},
                      {100, 100, 0},   // BC: from the straight ending there, the same point
                      {100 + 25 * Pi, 100 + 100 * std::sin(Pi / 4), 100 - 100 * std::cos(Pi / 4)},
                      {ec, 200, 100},
                      {ec + 100, 200, 200}};
  for (const Row& r : rows) {
    ASSERT_TRUE(Calc_Stake_Point(nullptr, r.chainage, 0, 0, 0)) << r.chainage;
    EXPECT_NEAR(CurPointX, r.x, 1e-4) << r.chainage;
    EXPECT_NEAR(CurPointY, r.y, 1e-4) << r.chainage;
    EXPECT_EQ(CurPointH, NoHeight);
    EXPECT_EQ(Rec().Chainage, Round_Decimals(r.chainage, 4));
  }
  EXPECT_EQ(Rec().ChainageText, QStringLiteral("17+17.08"));
}

TEST_F(Route_Stakes_Test, NoCentrePointOffTheRoute) {
  Quarter_Route();
  const Double ep = Mp(MainPointCount).Chainage;
  CurPointX = 7;
  CurPointY = 8;
  for (Double c : {-10.0, ep + 10}) {
    EXPECT_FALSE(Calc_Stake_Point(nullptr, c, 0, 0, 0)) << c;
    EXPECT_FALSE(Calc_Stake_Point(nullptr, c, 2, 0, 2)) << c;
  }
  EXPECT_EQ(CurPointX, 7);   // never (0, 0)
  EXPECT_EQ(CurPointY, 8);
  // The width stake itself runs on the produced last straight.
  ASSERT_TRUE(Calc_Width_Stake(1, ep + 10, 3, -1));
  EXPECT_NEAR(Rec().LeftX, 200 + 3, 1e-4);   // the chainage taken to 4 decimals
  EXPECT_NEAR(Rec().LeftY, 210, 1e-4);
  Clear_Rosen_Data();
  EXPECT_FALSE(Calc_Stake_Point(nullptr, 10, 0, 0, 0));
}

TEST_F(Route_Stakes_Test, WidthStakesOnStraightsAndArcs) {
  Quarter_Route();
  Recording_Screen screen;
  // On the straight: left is west (negative Y) for a route running north.
  ASSERT_TRUE(Calc_Stake_Point(&screen, 50, 2, 3, 2));
  EXPECT_NEAR(CurPointX, 50, 1e-9);
  EXPECT_NEAR(CurPointY, -2, 1e-9);
  EXPECT_EQ(Rec().RightX, 0);   // the left width wins; the right stake is not computed
  const auto lines = screen.Calls_Named(QStringLiteral("Draw_Line_Clipped"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].colour, 255);
  ASSERT_EQ(lines[0].values.size(), 4u);
  EXPECT_NEAR(lines[0].values[0], 50, 1e-9);
  EXPECT_NEAR(lines[0].values[3], -2, 1e-9);
  // On the right-turning arc: left (outside) at R + w, right (inside) at R - w.
  const Double mid = 100 + 25 * Pi;
  ASSERT_TRUE(Calc_Stake_Point(nullptr, mid, 5, 0, 5));
  EXPECT_NEAR(Calc_Distance(100, 100, CurPointX, CurPointY), 105, 1e-9);
  ASSERT_TRUE(Calc_Stake_Point(nullptr, mid, 0, 5, 5));
  EXPECT_NEAR(Calc_Distance(100, 100, CurPointX, CurPointY), 95, 1e-9);
  // At BC the width comes from the arc, the centre from the straight: one point.
  ASSERT_TRUE(Calc_Stake_Point(nullptr, 100, 0, 4, 4));
  EXPECT_NEAR(CurPointX, 100, 1e-9);
  EXPECT_NEAR(CurPointY, 4, 1e-9);
  // A zero width gives no stake rather than (0, 0).
  EXPECT_FALSE(Calc_Stake_Point(nullptr, 50, 2, 0, 0));
}

TEST_F(Route_Stakes_Test, WidthAtABendLiesOnTheBisector) {
  Build({Bp(), {"B", 100, 0}, {"EP", 200, 100}});
  ASSERT_TRUE(Calc_Stake_Point(nullptr, 100, 2, 0, 2));
  EXPECT_NEAR(Calc_Distance(100, 0, CurPointX, CurPointY), 2, 1e-9);
  // The bisector of north and north-east, turned to the left: 292.5 degrees.
  EXPECT_NEAR(Calc_Direction_Angle(100, 0, CurPointX, CurPointY), 292.5 * Pi / 180, 1e-9);
}

TEST_F(Route_Stakes_Test, StakesOnClothoidsStayOnTheRoute) {
  Build({Bp(), {"IP1", 300, 0, 200, 100, 100}, Ep40()});
  // Centre points on both clothoids join the neighbouring elements.
  for (const char* name : {"KA1-1", "KE1-1", "KE1-2", "KA1-2"}) {
    const MainPointRec& m = Named(QString::fromLatin1(name));
    ASSERT_TRUE(Calc_Stake_Point(nullptr, m.Chainage, 0, 0, 0)) << name;
    EXPECT_NEAR(CurPointX, m.X, 1e-4) << name;   // at the chainage to 4 decimals
    EXPECT_NEAR(CurPointY, m.Y, 1e-4) << name;
  }
  // A width stake 3 m off the middle of the entering clothoid lies 3 m from
  // the centre point, square to the route's tangent there.
  const MainPointRec& ka = Named("KA1-1");
  const Double c = ka.Chainage + ka.Length / 2;
  ASSERT_TRUE(Calc_Stake_Point(nullptr, c, 0, 0, 0));
  const Double cx = CurPointX, cy = CurPointY;
  ASSERT_TRUE(Calc_Stake_Point(nullptr, c, 3, 0, 3));
  EXPECT_NEAR(Calc_Distance(cx, cy, CurPointX, CurPointY), 3, 1e-6);
  const Double t = Calc_Tangent_Direction(c);
  EXPECT_NEAR(Calc_Direction_Angle(cx, cy, CurPointX, CurPointY), Normalize_Angle(t - Pi / 2), 1e-6);
  // And on the leaving clothoid, to the right.
  const MainPointRec& ka2 = Named("KA1-2");
  const Double c2 = ka2.Chainage - 10;
  ASSERT_TRUE(Calc_Stake_Point(nullptr, c2, 0, 0, 0));
  const Double x2 = CurPointX, y2 = CurPointY;
  ASSERT_TRUE(Calc_Stake_Point(nullptr, c2, 0, 3, 3));
  EXPECT_NEAR(Calc_Distance(x2, y2, CurPointX, CurPointY), 3, 1e-6);
  EXPECT_NEAR(Calc_Direction_Angle(x2, y2, CurPointX, CurPointY), Normalize_Angle(Calc_Tangent_Direction(c2) + Pi / 2),
              1e-6);
}

TEST_F(Route_Stakes_Test, NormalByElement) {
  Build({Bp(), {"B", 100, 0}, {"IP1", 200, 100, 50}, {"EP", 400, 100}});
  // Before BP and beyond EP: the left normal of the last straight (north-bound: west).
  for (Double c : {-5.0, 1e6}) {
    ASSERT_TRUE(Calc_Route_Normal(c, 1000, -1));
    EXPECT_NEAR(RouteNormalDirection, 1.5 * Pi, 1e-9) << c;
  }
  // At the bend, to 6 decimals: the bisector; just beyond: the outgoing straight.
  ASSERT_TRUE(Calc_Route_Normal(100, 1000, -1));
  EXPECT_NEAR(RouteNormalDirection, 292.5 * Pi / 180, 1e-9);
  ASSERT_TRUE(Calc_Route_Normal(100.001, 1000, -1));
  EXPECT_NEAR(RouteNormalDirection, Normalize_Angle(Pi / 4 - Pi / 2), 1e-9);
  // On the left-turning arc the left normal points at the centre.
  const MainPointRec& bc = Named("BC2");
  ASSERT_EQ(bc.Turn, -1);
  const Double cx = bc.X + 50 * std::cos(bc.Direction), cy = bc.Y + 50 * std::sin(bc.Direction);
  const Double c = Round_Decimals(bc.Chainage + bc.Length / 3, 4);
  ASSERT_TRUE(Calc_Stake_Point(nullptr, c, 0, 0, 0));
  ASSERT_TRUE(Calc_Route_Normal(c, 1000, -1));
  EXPECT_NEAR(RouteNormalDirection, Calc_Direction_Angle(CurPointX, CurPointY, cx, cy), 1e-9);
}

}  // namespace
}  // namespace brolvex::test
