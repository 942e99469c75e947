// The clothoid series and its evaluation, and the simple-curve formulas.
#include <cmath>

#include "Route_Test.h"
#include "core/Geometry.h"
#include "route/Clothoid.h"
#include "route/Clothoid_Pair.h"
#include "route/Curve_Formulas.h"

namespace brolvex::test {
namespace {

TEST(Clothoid, SeriesAtTauPointTwo) {
  Double x = 0, y = 0;
  Calc_Clothoid_XY(100, 250, x, y);
  EXPECT_NEAR(x, 99.600740057, 1e-9);
  EXPECT_NEAR(y, 6.647643273, 1e-9);
}

TEST(Clothoid, SeriesAgreesWithTheFresnelIntegrals) {
  // A = 100, L = 100 (tau 0.5): x = A sqrt(2) * integral of cos(t^2) and y
  // the same with sin, integrated numerically (Simpson, 2000 steps).
  const Double a = 100, l = 100, u = l / (a * std::sqrt(2.0));
  Double c = 0, s = 0;
  const int n = 2000;
  for (int k = 0; k <= n; ++k) {
    const Double t = u * k / n, w = (k == 0 || k == n) ? 1 : (k % 2 ? 4 : 2);
    c += w * std::cos(t * t);
    s += w * std::sin(t * t);
  }
  c *= u / (3 * n) * a * std::sqrt(2.0);
  s *= u / (3 * n) * a * std::sqrt(2.0);
  Double x = 0, y = 0;
  Calc_Clothoid_XY(l, a * a / l, x, y);
  EXPECT_NEAR(x, c, 2e-6);
  EXPECT_NEAR(y, s, 2e-6);
}

TEST(Clothoid, PointAtArcLengthAndAtTheOrigin) {
  Double x = -1, y = -1;
  // Start at (10, 20) heading east, turning right (south).
  ASSERT_TRUE(Calc_Clothoid_Point(100, 10, 20, x, y, Pi / 2, std::sqrt(25000.0), 1));
  EXPECT_NEAR(x, 10 - 6.647643273, 1e-8);
  EXPECT_NEAR(y, 20 + 99.600740057, 1e-8);
  ASSERT_TRUE(Calc_Clothoid_Point(0, 10, 20, x, y, Pi / 2, 100, 1));
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  // A tangent angle beyond pi leaves the outputs alone.
  x = y = 7;
  EXPECT_FALSE(Calc_Clothoid_Point(100, 0, 0, x, y, 0, 5, 1));
  EXPECT_EQ(x, 7);
}

TEST(Clothoid, OffsetPointAndNormalSide) {
  for (Double w : {-5.0, 5.0}) {
    CurClothoid = ClothoidRec{};
    CurClothoid.Turn = 1;
    CurClothoid.L = 100;
    CurClothoid.R = 250;
    CurClothoid.StartDirection = 0;   // north, turning right
    CurClothoid.W = w;
    ASSERT_TRUE(Calc_Clothoid_End());
    const Double tangent = 0.2;       // tau
    // The offset point lies |w| off the route, left for a negative W.
    const Double dx = CurClothoid.OffsetX - CurClothoid.EndX, dy = CurClothoid.OffsetY - CurClothoid.EndY;
    EXPECT_NEAR(std::hypot(dx, dy), 5, 1e-9);
    const Double side = std::sin(Calc_Direction_Angle(0, 0, dx, dy) - tangent);   // > 0 right
    EXPECT_NEAR(side, w > 0 ? 1 : -1, 1e-9);
    EXPECT_NEAR(std::sin(RouteNormalDirection - tangent), w > 0 ? 1 : -1, 1e-9);
  }
  CurClothoid.L = 0;
  EXPECT_FALSE(Calc_Clothoid_End());
}

TEST(Curve_Formulas, QuarterCircle) {
  const Double i = Pi / 2, r = 100;
  EXPECT_NEAR(Calc_Curve_SL(i, r), 41.421356, 1e-6);
  EXPECT_NEAR(Calc_Curve_TL(i, r), 100.0, 1e-6);
  EXPECT_NEAR(Calc_Curve_Chord(i, r), 141.421356, 1e-6);
  EXPECT_NEAR(Calc_Curve_M(i, r), 29.289322, 1e-6);
  EXPECT_NEAR(Calc_Curve_Length(i, r), 157.079633, 1e-6);
  EXPECT_NEAR(Calc_Triangle_Side(3, -4, Pi / 2), 5, 1e-9);
  EXPECT_NEAR(Calc_Deflection_Angle(100, 50), 0.25, 1e-15);
}

TEST(Clothoid_Pair, ElementsStopAtZeroLengthAndTheAsymmetricTangents) {
  ClothoidRec c;
  c.R = 100;
  c.L = 0;
  EXPECT_FALSE(Calc_Clothoid_Elements(c));
  EXPECT_EQ(c.Tau, 0);
  // tau exactly pi is still computed.
  c.L = 2 * Pi * 100;
  c.I = 1;
  EXPECT_TRUE(Calc_Clothoid_Elements(c));
}

}  // namespace
}  // namespace brolvex::test
