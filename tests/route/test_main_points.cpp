// Main points of every IP form, against independently worked values and
// against the geometry every clothoid curve must have (the arc passes through
// both KE points tangent to the clothoids, the angles add up to I).
#include <cmath>

#include "Route_Test.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "route/Clothoid.h"

namespace brolvex::test {
namespace {

class Main_Points_Test : public Route_Test {};

TEST_F(Main_Points_Test, SimpleCurveMatchesTheWorkedExample) {
  Build({Bp(), {"IP1", 300, 0, 200}, Ep40()});
  ASSERT_EQ(Names(), (QStringList{"BP", "BC1", "SP1", "EC1", "EP"}));
  struct Row { const char* name; Double x, y, chainage; };
  const Row rows[] = {{"BC1", 227.205953, 0, 227.205953},
                      {"SP1", 295.609982, 12.061476, 297.019123},
                      {"EC1", 355.763475, 46.791111, 366.832293}};
  for (const Row& r : rows) {
    const MainPointRec& m = Named(QString::fromLatin1(r.name));
    EXPECT_NEAR(m.X, r.x, 1e-6) << r.name;
    EXPECT_NEAR(m.Y, r.y, 1e-6) << r.name;
    EXPECT_NEAR(m.Chainage, r.chainage, 1e-6) << r.name;
  }
  EXPECT_NEAR(Named("EP").Chainage, 594.038246, 1e-6);
  const MainPointRec& bc = Named("BC1");
  EXPECT_EQ(bc.Turn, 1);
  EXPECT_NEAR(bc.Direction, Pi / 2, 1e-12);   // towards the centre, east of the back tangent
  EXPECT_EQ(Named("BC1").ChainageText, QStringLiteral("11+7.21"));
}

TEST_F(Main_Points_Test, QuarterCircleAndLeftTurn) {
  // R = 100, I = 90 degrees, turning left.
  Build({Bp(), {"IP1", 200, 0, 100}, {"EP", 200, -200}});
  const MainPointRec &bc = Named("BC1"), &sp = Named("SP1"), &ec = Named("EC1");
  EXPECT_NEAR(bc.X, 100, 1e-9);
  EXPECT_NEAR(ec.Y, -100, 1e-9);
  EXPECT_NEAR(bc.Length, 157.0796327, 1e-6);
  EXPECT_NEAR(sp.Chainage - bc.Chainage, 78.5398163, 1e-6);
  EXPECT_NEAR(ec.Chainage - bc.Chainage, 157.0796327, 1e-6);
  EXPECT_EQ(bc.Turn, -1);
  EXPECT_NEAR(CurveCenterY, -100, 1e-9);   // left of the back tangent
  EXPECT_GT(ArcStartAngle, ArcEndAngle);    // exchanged for the left turn
}

// Every clothoid form: the main points in order and the curve's geometry.
TEST_F(Main_Points_Test, ClothoidFormsHaveTheirPointsAndATangentArc) {
  struct Case {
    const char* what;
    Double r, a1, a2;
    QStringList names;
  };
  const Case cases[] = {
      {"symmetric", 200, 100, 100, {"BP", "KA1-1", "KE1-1", "BC1", "SP1", "EC1", "KE1-2", "KA1-2", "EP"}},
      {"asymmetric", 200, 120, 80, {"BP", "KA1-1", "KE1-1", "BC1", "SP1", "EC1", "KE1-2", "KA1-2", "EP"}},
      {"entering only", 200, 100, 0, {"BP", "KA1-1", "KE1-1", "BC1", "SP1", "EC1", "EP"}},
      {"leaving only", 200, 0, 100, {"BP", "BC1", "SP1", "EC1", "KE1-2", "KA1-2", "EP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build({Bp(), {"IP1", 300, 0, c.r, c.a1, c.a2}, Ep40()});
    ASSERT_EQ(Names(), c.names);
    const MainPointRec &bc = Named("BC1"), &ec = Named("EC1");
    const Double cx = bc.X + c.r * std::cos(bc.Direction), cy = bc.Y + c.r * std::sin(bc.Direction);
    EXPECT_NEAR(Calc_Distance(cx, cy, ec.X, ec.Y), c.r, 1e-5);
    // The arc's central angle and the two tangent angles make up I.
    const Double tau1 = c.a1 * c.a1 / (2 * c.r * c.r), tau2 = c.a2 * c.a2 / (2 * c.r * c.r);
    EXPECT_NEAR(bc.Length / c.r + tau1 + tau2, 40 * Pi / 180, 1e-9);
    EXPECT_NEAR(ec.Chainage - bc.Chainage, bc.Length, 1e-9);
    if (c.a1 > 0) {
      const MainPointRec &ka = Named("KA1-1"), &ke = Named("KE1-1");
      EXPECT_NEAR(ka.Y, 0, 1e-9);   // on the back tangent
      EXPECT_NEAR(ke.Chainage - ka.Chainage, c.a1 * c.a1 / c.r, 1e-9);
      EXPECT_EQ(ke.Chainage, bc.Chainage);
      // The clothoid meets the arc tangentially: its tangent at KE is
      // perpendicular to the radius there.
      const Double tangent = ka.Direction + tau1;
      const Double radius_dir = Calc_Direction_Angle(cx, cy, ke.X, ke.Y);
      EXPECT_NEAR(std::cos(tangent - radius_dir), 0, 1e-6);
      EXPECT_NEAR(Calc_Distance(cx, cy, ke.X, ke.Y), c.r, 1e-5);
    }
    if (c.a2 > 0) {
      const MainPointRec &ke = Named("KE1-2"), &ka = Named("KA1-2");
      EXPECT_EQ(ke.Chainage, ec.Chainage);
      EXPECT_NEAR(ka.Chainage - ke.Chainage, c.a2 * c.a2 / c.r, 1e-9);
      EXPECT_EQ(ka.Turn, -1);
      // KA-2 lies on the forward tangent.
      EXPECT_NEAR(Calc_Direction_Angle(300, 0, ka.X, ka.Y), 40 * Pi / 180, 1e-9);
    }
  }
}

TEST_F(Main_Points_Test, SymmetricClothoidsStartAtEqualDistances) {
  Build({Bp(), {"IP1", 300, 0, 200, 100, 100}, Ep40()});
  const MainPointRec &ka1 = Named("KA1-1"), &ka2 = Named("KA1-2");
  EXPECT_NEAR(Calc_Distance(300, 0, ka1.X, ka1.Y), Calc_Distance(300, 0, ka2.X, ka2.Y), 1e-9);
}

TEST_F(Main_Points_Test, ConvexClothoidDerivesItsRadiusWithoutStoringIt) {
  Build({Bp(), {"IP1", 300, 0, 0, 100, 100}, Ep40()});
  EXPECT_EQ(IpPoint[2].Kind, IpConvexClothoid);
  EXPECT_EQ(IpPoint[2].R, 0);   // the derived radius stays out of the IP list
  const Double derived = std::sqrt(20000 / (2 * 40 * Pi / 180));
  EXPECT_NEAR(Named("KA1-1").Radius, derived, 1e-9);
  // The clothoids meet: no arc between them.
  EXPECT_NEAR(Named("KE1-1").X, Named("KE1-2").X, 1e-6);
  EXPECT_NEAR(Named("KE1-1").Y, Named("KE1-2").Y, 1e-6);
  // Computed again from the stored list: the same radius.
  Recalc_Main_Points();
  EXPECT_NEAR(Named("KA1-1").Radius, derived, 1e-9);
}

TEST_F(Main_Points_Test, OverlappingClothoidsHaveNoArc) {
  // tau1 + tau2 = 0.49 rad exceeds I = 20 degrees.
  Build({Bp(), {"IP1", 300, 0, 100, 70, 70}, {"EP", 600, 300 * std::tan(20 * Pi / 180)}});
  const MainPointRec& bc = Named("BC1");
  EXPECT_EQ(bc.Length, 0);
  EXPECT_EQ(Named("SP1").X, bc.X);
  EXPECT_EQ(Named("EC1").Chainage, bc.Chainage);
}

TEST_F(Main_Points_Test, BendPointsAndNumbering) {
  FirstIpNo = 3;
  // A bend, then a simple curve: the curve is IP number 4. A bend point is
  // one whatever kind the file gave it.
  Build({Bp(), {"B1", 100, 0}, {"C", 200, 100, 50}, {"EP", 300, 100}});
  EXPECT_EQ(Names(), (QStringList{"BP", "B1", "BC4", "SP4", "EC4", "EP"}));
  EXPECT_EQ(Named("B1").Kind, MpBend);
  EXPECT_NEAR(Named("B1").Chainage, 100, 1e-12);
  EXPECT_EQ(RosenFirstIpNo, 3);
}

TEST_F(Main_Points_Test, TwoIpsAndALazyTable) {
  RosenStartDistance = 1000;
  Build({Bp(), {"EP", 30, 40}});
  EXPECT_EQ(Names(), (QStringList{"BP", "EP"}));
  EXPECT_NEAR(Named("EP").Chainage, 1050, 1e-12);
  // A current table is left as it is, even when the list changed under it.
  IpPoint[2].X = 300;
  Calc_Main_Points();
  EXPECT_NEAR(Named("EP").Chainage, 1050, 1e-12);
  Recalc_Main_Points();
  EXPECT_NEAR(Named("EP").Chainage, 1000 + std::hypot(300, 40), 1e-9);
}

TEST_F(Main_Points_Test, UnplaceableCurvesRunStraightWithOneMessage) {
  // IP1 has its legs in line; IP2's clothoids are far too long for its radius.
  Build({Bp(), {"IP1", 100, 0, 50}, {"IP2", 200, 0, 10, 200, 200}, {"IP3", 300, 100}, {"EP", 400, 100}});
  EXPECT_EQ(Names(), (QStringList{"BP", "IP3", "EP"}));
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_EQ(messages_.boxes[0].text, NoCurveMessage + QStringLiteral("IP1、IP2"));
  for (int k = 1; k <= MainPointCount; ++k) {
    EXPECT_TRUE(std::isfinite(Mp(k).X) && std::isfinite(Mp(k).Chainage) && std::isfinite(Mp(k).TangentDirection));
  }
}

// Curves whose tangent lengths together exceed the leg between their IPs (a
// straight of negative length), or a curve that reaches past BP or EP: the
// route is refused with the IPs named; every route without such an overlap
// is built as before, touching tangents included.
TEST_F(Main_Points_Test, OverlappingCurvesRefuseTheRoute) {
  const Double t40 = 40 * Pi / 180;
  // Simple curve R 200, I 40 degrees: TL = 200 tan 20 = 72.794.
  const Double tl = 200 * std::tan(t40 / 2);
  struct Case {
    const char* what;
    std::vector<Ip_Row> rows;
    const char* refused;   // the IPs named, nullptr: built
  };
  const Case cases[] = {
      {"worked simple curve", {Bp(), {"IP1", 300, 0, 200}, Ep40()}, nullptr},
      {"worked clothoid curve", {Bp(), {"IP1", 300, 0, 200, 100, 100}, Ep40()}, nullptr},
      {"BC exactly on BP", {Bp(), {"IP1", tl, 0, 200}, {"EP", tl + 300 * std::cos(t40), 300 * std::sin(t40)}}, nullptr},
      {"curve before BP", {Bp(), {"IP1", 60, 0, 200}, {"EP", 60 + 300 * std::cos(t40), 300 * std::sin(t40)}}, "IP1"},
      {"curve past EP", {Bp(), {"IP1", 300, 0, 200}, {"EP", 300 + 50 * std::cos(t40), 50 * std::sin(t40)}}, "IP1"},
      // An S-curve: IP1 turns right 40, IP2 left 40, TL 72.794 each on a leg of 150 (built) or 120 (refused).
      {"S-curve with a straight",
       {Bp(), {"IP1", 300, 0, 200}, {"IP2", 300 + 150 * std::cos(t40), 150 * std::sin(t40), 200},
        {"EP", 600 + 150 * std::cos(t40), 150 * std::sin(t40)}},
       nullptr},
      {"S-curve overlapping",
       {Bp(), {"IP1", 300, 0, 200}, {"IP2", 300 + 120 * std::cos(t40), 120 * std::sin(t40), 200},
        {"EP", 600 + 120 * std::cos(t40), 120 * std::sin(t40)}},
       "IP2"},
      {"clothoids overlapping",
       {Bp(), {"IP1", 300, 0, 200, 150, 150}, {"IP2", 300 + 150 * std::cos(t40), 150 * std::sin(t40), 200, 150, 150},
        {"EP", 600 + 150 * std::cos(t40), 150 * std::sin(t40)}},
       "IP2"},
      {"bend point inside a curve", {Bp(), {"IP1", 300, 0, 200}, {"B", 300 + 50 * std::cos(t40), 50 * std::sin(t40)},
                                     {"EP", 300 + 50 * std::cos(t40) + 200, 50 * std::sin(t40)}},
       "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.boxes.clear();
    Build(c.rows);
    if (!c.refused) {
      EXPECT_GT(MainPointCount, 2);
      EXPECT_TRUE(messages_.boxes.empty());
      for (int k = 2; k <= MainPointCount; ++k) EXPECT_GE(Mp(k).Chainage, Mp(k - 1).Chainage - 1e-9) << k;
      continue;
    }
    EXPECT_EQ(MainPointCount, 0);
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].text, OverlappingCurvesMessage + QString::fromLatin1(c.refused));
    // Asked again for the same list (every redraw of a route screen): refused, told once.
    Calc_Main_Points();
    EXPECT_EQ(MainPointCount, 0);
    EXPECT_EQ(messages_.boxes.size(), 1u);
  }
}

TEST_F(Main_Points_Test, TangentDirectionsFollowTheRoute) {
  Build({Bp(), {"IP1", 300, 0, 200, 100, 100}, Ep40()});
  EXPECT_NEAR(Named("BP").TangentDirection, 0, 1e-9);
  EXPECT_NEAR(Named("EP").TangentDirection, 40 * Pi / 180, 1e-9);
  // At SP the route runs half-way between the two tangents.
  EXPECT_NEAR(Named("SP1").TangentDirection, 20 * Pi / 180, 1e-6);
}

}  // namespace
}  // namespace brolvex::test
