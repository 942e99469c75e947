#include <gtest/gtest.h>

#include <cmath>

#include "core/Geometry.h"
#include "core/Settings.h"
#include "core/State.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

struct Xy {
  Double x, y;
};

TEST(Geometry, DirectionAngleByQuadrant) {
  const struct {
    Xy to;
    Double expected;
  } cases[] = {
      {{1, 0}, 0},
      {{0, 1}, 1.570796326794895},
      {{-1, 0}, 3.14159265358979},
      {{0, -1}, 4.712388980384685},
      {{1, 1}, Pi / 4},
      {{-1, -1}, 5 * Pi / 4},
      {{-1, 1}, 3 * Pi / 4},
      {{1, -1}, 7 * Pi / 4},
      {{0, 0}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Calc_Direction_Angle(0, 0, c.to.x, c.to.y), c.expected, 1e-14) << c.to.x << "," << c.to.y;
  }
  EXPECT_EQ(Calc_Distance(1, 2, 4, 6), 5);
}

TEST(Geometry, DrawAndIncludedAngles) {
  EXPECT_NEAR(Calc_Draw_Angle(0, 0, 0, 1), 0, 1e-14);
  EXPECT_NEAR(Calc_Draw_Angle(0, 0, 1, 0), Pi / 2, 1e-14);
  EXPECT_NEAR(Calc_Draw_Angle(0, 0, 0, -1), Pi, 1e-14);
  EXPECT_EQ(Calc_Draw_Angle(3, 3, 3, 3), 0);
  // P1 north of P0, P2 east of P0.
  EXPECT_NEAR(Calc_Included_Angle(1, 0, 0, 0, 0, 1), Pi / 2, 1e-14);
  EXPECT_NEAR(Calc_Included_Angle(0, 1, 0, 0, 1, 0), 3 * Pi / 2, 1e-14);
}

TEST(Geometry, ArcCosAndSinClampToTheirDomain) {
  const struct {
    Double x, acos, asin;
  } cases[] = {
      {1, 0, HalfPi},
      {0, Pi / 2, 0},
      {0.5, Pi / 3, Pi / 6},
      {-0.5, 2 * Pi / 3, -Pi / 6},
      {-1, Pi, -HalfPi},
      {1.5, 0, HalfPi},
      {-1.5, Pi, -HalfPi},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Arc_Cos(c.x), c.acos, 1e-14) << c.x;
    EXPECT_NEAR(Arc_Sin(c.x), c.asin, 1e-14) << c.x;
  }
}

TEST(Geometry, CircleIntersectionSideAndFailures) {
  const Double s11 = std::sqrt(11.0);
  const struct {
    Xy p1;
    Double r1;
    Xy p2;
    Double r2;
    int result;
    Xy point;
  } cases[] = {
      {{0, 0}, 5, {10, 0}, 5, 0, {5, 0}},
      {{0, 0}, 6, {10, 0}, 6, 0, {5, -s11}},   // R1 >= 0: left of P1->P2
      {{0, 0}, -6, {10, 0}, 6, 0, {5, s11}},   // R1 < 0: right
      {{0, 0}, 4, {10, 0}, 4, -1, {}},         // too far apart
      {{0, 0}, 5, {0.0004, 0}, 5, -1, {}},     // centres closer than 0.0005
      {{0, 0}, 0.0004, {10, 0}, 10, -1, {}},   // no first radius
      {{0, 0}, 1, {10, 0}, 20, -1, {}},        // one inside the other
      // Touching from inside beyond P1: the point lies opposite P2.
      {{0, 0}, 5, {10, 0}, 15, 0, {-5, 0}},
  };
  for (const auto& c : cases) {
    Double x = 123, y = 456;
    EXPECT_EQ(Calc_Circle_Intersection(c.p1.x, c.p1.y, c.r1, c.p2.x, c.p2.y, c.r2, x, y), c.result)
        << c.r1 << " " << c.r2;
    if (c.result == 0) {
      EXPECT_NEAR(x, c.point.x, 1e-9);
      EXPECT_NEAR(y, c.point.y, 1e-9);
    } else {
      EXPECT_EQ(x, 123);  // outputs untouched
      EXPECT_EQ(y, 456);
    }
  }
}

TEST(Geometry, RayIntersection) {
  Scripted_Messages msgs;
  Double x = 0, y = 0;
  EXPECT_EQ(Calc_Ray_Intersection(0, 0, 0, 5, 5, ThreeHalfPi, x, y), 0);
  EXPECT_NEAR(x, 5, 1e-9);
  EXPECT_NEAR(y, 0, 1e-9);
  // Opposite directions are parallel; no message, as the divisor is not exactly 0.
  EXPECT_EQ(Calc_Ray_Intersection(0, 0, 1.0, 5, 5, 1.0 + Pi, x, y), -1);
  EXPECT_TRUE(msgs.boxes.empty());
  // and so are north and south, the opposite direction coming round to 0
  EXPECT_EQ(Calc_Ray_Intersection(0, 0, 0, 5, 5, Pi, x, y), -1);
  // Directions within 1e-7 count as parallel too.
  EXPECT_EQ(Calc_Ray_Intersection(0, 0, 1.0, 5, 5, 1.00000001, x, y), -1);
  EXPECT_TRUE(msgs.boxes.empty());
  // Exactly equal directions: the division fails, is shown and the outputs stay.
  x = 7;
  y = 8;
  EXPECT_EQ(Calc_Ray_Intersection(0, 0, 1.0, 5, 5, 1.0, x, y), -1);
  ASSERT_EQ(msgs.boxes.size(), 1u);
  EXPECT_EQ(msgs.boxes[0].text, QString::fromUtf8("KOUTEN 0 で除算しました。"));
  EXPECT_EQ(msgs.boxes[0].title, MessageTitle);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
}

// Inside, outside and on the boundary of a square and of an L-shaped lot
// (the notch at the upper right) and of a diamond, the boundary counted as either side.
TEST(Geometry, PointsInsideAndOutsideEdges) {
  const auto edges_of = [](std::vector<Xy> corners) {
    std::vector<Polygon_Edge> edges;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const Xy a = corners[i], b = corners[(i + 1) % corners.size()];
      edges.push_back({a.x, a.y, b.x, b.y});
    }
    return edges;
  };
  const auto square = edges_of({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const auto ell = edges_of({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}});
  // A ray from a point below or above a corner passes through that corner.
  const auto diamond = edges_of({{0, 5}, {5, 10}, {10, 5}, {5, 0}});
  const struct {
    const std::vector<Polygon_Edge>* edges;
    Xy p;
    bool outside;          // boundary counted as inside
    bool outside_if_edge;  // boundary counted as outside
  } cases[] = {
      {&square, {5, 5}, false, false},  {&square, {0.5, 9.5}, false, false},
      {&square, {-1, 5}, true, true},   {&square, {11, 5}, true, true},
      {&square, {5, -1}, true, true},   {&square, {5, 11}, true, true},
      {&square, {10, 5}, false, true},  {&square, {0, 0}, false, true},
      {&ell, {2, 2}, false, false},     {&ell, {7, 2}, false, false},
      {&ell, {2, 8}, false, false},     {&ell, {7, 8}, true, true},   // in the notch
      {&ell, {5, 7}, false, true},      {&ell, {12, 8}, true, true},
      {&diamond, {5, 2}, false, false}, {&diamond, {5, 12}, true, true},
      {&diamond, {5, -2}, true, true},  {&diamond, {2.5, 7.5}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
    EXPECT_EQ(Is_Outside_Edges(c.p.x, c.p.y, *c.edges, false), c.outside);
    EXPECT_EQ(Is_Outside_Edges(c.p.x, c.p.y, *c.edges, true), c.outside_if_edge);
  }
}

TEST(Geometry, ArcCentre) {
  Scripted_Messages msgs;
  const struct {
    Xy p1, p2, p3;
    int result;
    Double radius;
    Xy centre;
    size_t messages;
  } cases[] = {
      {{0, 0}, {10, 10}, {20, 0}, 0, -10, {10, 0}, 0},
      {{0, 0}, {10, -10}, {20, 0}, 0, 10, {10, 0}, 0},
      {{0, 0}, {10, 0}, {20, 0}, -1, 0, {}, 1},   // on one line, same side of P1
      {{0, 0}, {10, 0}, {-20, 0}, -1, 0, {}, 0},  // on one line, either side
      {{0, 0}, {1, 0.00001}, {2, 0}, -1, 0, {}, 0},  // centre near Y -50000
  };
  for (const auto& c : cases) {
    msgs.boxes.clear();
    Double r = 0, cx = 0, cy = 0;
    EXPECT_EQ(Calc_Arc_Centre(c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y, r, cx, cy), c.result);
    EXPECT_EQ(msgs.boxes.size(), c.messages);
    if (c.result == 0) {
      EXPECT_NEAR(r, c.radius, 1e-9);
      EXPECT_NEAR(cx, c.centre.x, 1e-9);
      EXPECT_NEAR(cy, c.centre.y, 1e-9);
    }
  }
}

TEST(Geometry, SegmentBoxHasSlack) {
  EXPECT_FALSE(Is_Outside_Segment_Box(0, 0, 10, 0, 10.000005, 0));
  EXPECT_TRUE(Is_Outside_Segment_Box(0, 0, 10, 0, 10.00002, 0));
  EXPECT_TRUE(Is_Outside_Segment_Box(0, 0, 10, 0, 5, -0.00002));
  EXPECT_FALSE(Is_Outside_Segment_Box(10, 5, 0, 0, 5, 2));
}

TEST(Geometry, LineIntersection) {
  const struct {
    int test;
    Xy p3, p4;
    bool fails;
    Xy point;
  } cases[] = {
      {0, {5, -5}, {5, 5}, false, {5, 0}},
      {1, {5, -5}, {5, 5}, false, {5, 0}},
      {1, {15, -5}, {15, 5}, true, {10, 0}},   // crossing beyond P2
      {0, {15, -5}, {15, 5}, false, {15, 0}},
      {1, {5, 1}, {5, 5}, true, {10, 0}},      // outside the second segment
      // Parallel, coincident and nearly parallel lines have no crossing: failure, P2.
      {0, {0, 1}, {10, 1}, true, {10, 0}},
      {1, {2, 0}, {8, 0}, true, {10, 0}},
      {0, {0, 1}, {1e6, 1 + 1e-9}, true, {10, 0}},
      {0, {3, 3}, {3, 3}, true, {10, 0}},      // second line of no length
  };
  for (const auto& c : cases) {
    Double x = -1, y = -1;
    EXPECT_EQ(Calc_Line_Intersection(c.test, 0, 0, 10, 0, c.p3.x, c.p3.y, c.p4.x, c.p4.y, x, y), c.fails)
        << c.p3.x << "," << c.p3.y;
    EXPECT_NEAR(x, c.point.x, 1e-9);
    EXPECT_NEAR(y, c.point.y, 1e-9);
  }
}

TEST(Geometry, FootPoint) {
  const struct {
    Xy p, p1, p2;
    Double result;
    Xy foot;
  } cases[] = {
      {{5, 3}, {0, 0}, {10, 0}, 3, {5, 0}},
      {{12, 3}, {0, 0}, {10, 0}, NoFootDistance, {12, 0}},
      {{10.00004, -2}, {0, 0}, {10, 0}, 2, {10.00004, 0}},  // within 4-decimal rounding
      {{1, 1}, {0, 0}, {2, 2}, 0, {1, 1}},
      {{4, 4}, {2, 2}, {2, 2}, NoFootDistance, {2, 2}},     // no line: no foot, no division
  };
  for (const auto& c : cases) {
    CurPointX = CurPointY = -77;
    const Double d = Calc_Foot_Point(c.p.x, c.p.y, c.p1.x, c.p1.y, c.p2.x, c.p2.y);
    EXPECT_NEAR(d, c.result, 1e-9);
    EXPECT_NEAR(CurPointX, c.foot.x, 1e-9);
    EXPECT_NEAR(CurPointY, c.foot.y, 1e-9);
  }
}

TEST(Geometry, RoundedDistancesFollowThePolicy) {
  const Byte full = CoordFullDigits, trunc = CoordTruncate;
  const struct {
    Byte full, trunc;
    Double distance, diff;
  } cases[] = {
      {1, 0, 3.0009, 0.0009},
      {0, 1, 3.000, 0.000},  // cut to mm: 3.0009 -> 3.000, 0.0009 -> 0.000
      {0, 0, 3.001, 0.001},  // rounded to mm
  };
  for (const auto& c : cases) {
    CoordFullDigits = c.full;
    CoordTruncate = c.trunc;
    EXPECT_NEAR(Calc_Distance_Rounded(0, 0, 3.0009, 0), c.distance, 1e-12);
    EXPECT_NEAR(Calc_Diff_Rounded(0.0009, 0), c.diff, 1e-12);
  }
  CoordFullDigits = 0;
  CoordTruncate = 1;
  EXPECT_NEAR(Calc_Diff_Rounded(-1.2349, 0), -1.234, 1e-12);
  CoordFullDigits = full;
  CoordTruncate = trunc;
}

TEST(Geometry, LocalGridRoundTrip) {
  const Double saved[] = {PublicX1, PublicY1, LocalX1, LocalY1, LocalRotation};
  PublicX1 = 1000;
  PublicY1 = 2000;
  LocalX1 = 10;
  LocalY1 = 20;
  LocalRotation = 0;
  Double lx = 0, ly = 0, x = 0, y = 0;
  Convert_Public_To_Local(1005, 2003, lx, ly);
  EXPECT_NEAR(lx, 15, 1e-12);
  EXPECT_NEAR(ly, 23, 1e-12);

  // Turned by 90°: public north is local west, a public direction a is a - r locally.
  LocalRotation = HalfPi;
  Convert_Public_To_Local(1005, 2000, lx, ly);
  EXPECT_NEAR(lx, 10, 1e-9);
  EXPECT_NEAR(ly, 15, 1e-9);
  Convert_Local_To_Public(lx, ly, x, y);
  EXPECT_NEAR(x, 1005, 1e-9);
  EXPECT_NEAR(y, 2000, 1e-9);

  LocalRotation = 0.7;
  Convert_Public_To_Local(-35123.456, 12345.678, lx, ly);
  Convert_Local_To_Public(lx, ly, x, y);
  EXPECT_NEAR(x, -35123.456, 1e-8);
  EXPECT_NEAR(y, 12345.678, 1e-8);
  PublicX1 = saved[0];
  PublicY1 = saved[1];
  LocalX1 = saved[2];
  LocalY1 = saved[3];
  LocalRotation = saved[4];
}

}  // namespace
}  // namespace brolvex
