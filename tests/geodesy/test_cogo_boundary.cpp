/*
 * Checks the boundary inspection, which compares the distance between A and B from coordinates
 * with the one measured in the field. Calc_Boundary_Check takes sights from the screen and puts
 * the coordinate distance in txtSuihei, the measured one in txtVerti, the corrected one in
 * txtKyori and the difference in txtTen. The colour of txtTen carries the verdict against a
 * tolerance that depends on length and terrain. Global settings choose cutting, reduction to the
 * plane and a typed coordinate distance, so tests set them before the call.
 */
#include "geodesy/CogoMath.h"
#include "test_cogo_support.h"

using namespace brolvex;
using namespace brolvex::cogo_test;

namespace {

class Boundary : public Cogo_Test {
 protected:
  void SetUp() override {
    Cogo_Test::SetUp();
    WorkMode = ModeBoundary;
    // Far and Far2 lie 1000 m apart, far out in Y and 100 m up, so that reduction to the plane
    // shows in the millimetres.
    Load_Points({{"A", 0, 0}, {"B50", 50, 0}, {"B15", 15, 0}, {"Far", 0, 100000, 100},
                 {"Far2", 1000, 100000, 100}});
    Give("A", "B50");
  }
  // One direct sight from A to B: zenith 90, the slope distance as given.
  void Direct(Double slope, const char* zenith = "90") {
    // Direct mode measures from A itself, so the sight to B in sights[1] is enough.
    screen.C(u"CheckTrv").value = 1;
    screen.sights[1] = {QStringLiteral("0"), QString::fromUtf8(zenith), slope};
  }
};

// Flat land allows length / 2000 but at least 0.01, mountainous land length / 1000 but at least
// 0.02. So 15 m gives 0.0075, raised to 0.01, and 123.4567 m gives 0.1234567, cut to 0.123.
TEST(BoundaryTolerance, FlatAndMountainousLand) {
  struct Case {
    Double length;
    int terrain;
    Double tolerance;
  };
  const Case cases[] = {
      {15, 0, 0.01},     {20, 0, 0.01},    {45.678, 0, 0.022},   // 0.022839 cut to mm
      {50, 0, 0.025},    {15, 1, 0.02},    {50, 1, 0.05},
      {20.002, 0, 0.01}, {123.4567, 1, 0.123},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(Boundary_Tolerance(c.length, c.terrain), c.tolerance) << c.length << "/" << c.terrain;
}

TEST_F(Boundary, VerdictByTerrain) {
  struct Case {
    int terrain;
    Long colour;
  };
  // The difference of 0.030 exceeds the flat tolerance of 0.025 but not the 0.05 for mountains.
  // Flat land runs first, so the second case also proves that the red is taken back.
  const Case cases[] = {{0, ColorRed}, {1, ColorWindowText}};
  for (const auto& c : cases) {
    BoundaryTerrain = static_cast<Byte>(c.terrain);
    Direct(50.030);
    // The result is false for both terrains, so the verdict has to be read from the colour.
    EXPECT_FALSE(Calc_Boundary_Check(screen, 0, 1));
    EXPECT_EQ(Get(u"txtSuihei"), QStringLiteral("50.000"));
    EXPECT_EQ(Get(u"txtVerti"), QStringLiteral("50.030"));
    EXPECT_EQ(Get(u"txtKyori"), QStringLiteral("50.030"));
    EXPECT_EQ(Get(u"txtTen"), QStringLiteral("0.030"));
    EXPECT_EQ(screen.C(u"txtTen").fore_color, c.colour) << c.terrain;
    EXPECT_DOUBLE_EQ(LastHorizDistance, 50.03);
  }
}

TEST_F(Boundary, MeasuredDistances) {
  struct Case {
    int direct;
    Sight_Reading a, b;
    const char* verti;
  };
  // The second case turns from 350 to 80 degrees, which must count as 90 and not 270. The last
  // gives 20 x sin 60 = 17.3205, shown as 17.321.
  const Case cases[] = {
      {0, {"0", "90", 30}, {"90", "90", 40}, "50.000"},      // two sights at a right angle
      {0, {"350", "90", 30}, {"80", "90", 40}, "50.000"},    // across north
      {1, {"", "", 0}, {"0", "90", 25}, "25.000"},          // direct
      {1, {"", "", 0}, {"0", "60", 20}, "17.321"},          // direct, inclined: |sin z| x SD
  };
  for (const auto& c : cases) {
    screen.C(u"CheckTrv").value = c.direct;
    screen.sights[0] = c.a;
    screen.sights[1] = c.b;
    Calc_Boundary_Check(screen, 1, 0);
    EXPECT_EQ(Get(u"txtVerti"), QString::fromUtf8(c.verti)) << c.a.horizontal_text.toStdString();
  }
  // No sight to B yet: the results are emptied.
  Set(u"txtTen", "x");
  // txtVerti still holds the last case's distance and txtTen the seeded text, so empty fields
  // prove that old results are wiped.
  screen.sights[1] = {};
  screen.C(u"CheckTrv").value = 0;
  Calc_Boundary_Check(screen, 1, 0);
  EXPECT_EQ(Get(u"txtVerti"), QString());
  EXPECT_EQ(Get(u"txtKyori"), QString());
  EXPECT_EQ(Get(u"txtTen"), QString());
}

TEST_F(Boundary, HeightsFromTwoSights) {
  Set(u"txtIH", "1.5");
  Set(u"txtFH", "1.2");
  screen.stake_target_h = 20;
  screen.sights[0] = {QStringLiteral("10"), QStringLiteral("80"), 30};
  screen.sights[1] = {QStringLiteral("120"), QStringLiteral("95"), 40};
  // For B, 40 cos 95 = -3.486 less 1.2 gives -4.686; for A, 30 cos 80 = 5.209 less 1.5 gives
  // 3.709. Their difference is -8.396.
  Calc_Boundary_Check(screen, 1, 0);
  EXPECT_EQ(Get(u"txtVerti"), QStringLiteral("57.149"));
  EXPECT_NEAR(HeightFromPointB, -4.686229709906, 1e-9);
  EXPECT_DOUBLE_EQ(HeightFromPointA, -8.396);    // B's height less A's, rounded to mm
  EXPECT_DOUBLE_EQ(CurPointH, 20 - 8.396);

  // Direct: the height difference from A's set-up.
  screen.C(u"CheckTrv").value = 1;
  screen.sights[1] = {QStringLiteral("0"), QStringLiteral("90"), 40};
  Calc_Boundary_Check(screen, 1, 0);
  // A level sight adds no height, which leaves 1.5 - 1.2 = 0.3. The reading still held in
  // sights[0] plays no part.
  EXPECT_NEAR(HeightFromPointA, 0.3, 1e-9);
}

TEST_F(Boundary, TruncatedAndReducedDistances) {
  DistTruncate = 1;
  // Rounding would give 50.035, so this length tells cutting from rounding.
  Direct(50.0349);
  Calc_Boundary_Check(screen, 1, 0);
  EXPECT_EQ(Get(u"txtVerti"), QStringLiteral("50.034"));
  EXPECT_EQ(Get(u"txtKyori"), QStringLiteral("50.034"));
  EXPECT_EQ(Get(u"txtTen"), QStringLiteral("0.034"));

  // Reduced to the plane: at 100 m above the sea 999.984 m, by the scale
  // factor 1.000023 of Y = 100 km.
  DistTruncate = 0;
  BoundaryDistCorrect = 1;
  Give("Far", "Far2");
  Direct(1000);
  Calc_Boundary_Check(screen, 1, 0);
  // The measured distance stays as taken; the reduction goes into txtKyori, and txtTen is worked
  // out from that. The 0.007 is well inside even the flat tolerance of 0.5.
  EXPECT_EQ(Get(u"txtVerti"), QStringLiteral("1000.000"));
  EXPECT_EQ(Get(u"txtKyori"), QStringLiteral("1000.007"));
  EXPECT_EQ(Get(u"txtTen"), QStringLiteral("0.007"));
  EXPECT_EQ(screen.C(u"txtTen").fore_color, ColorWindowText);
}

TEST_F(Boundary, CoordinateDistanceTypedOrMissing) {
  // Typed by hand: the points are not needed and nothing is drawn.
  ManualCalcDistance = 1;
  Give(nullptr, nullptr);
  Set(u"txtSuihei", "15");
  // The difference of 0.015 is over the flat minimum of 0.01, hence red.
  Direct(15.015);
  Calc_Boundary_Check(screen, 0, 0);
  EXPECT_TRUE(screen.calls.empty());
  EXPECT_EQ(Get(u"txtTen"), QStringLiteral("0.015"));
  EXPECT_EQ(screen.C(u"txtTen").fore_color, ColorRed);

  // With neither a typed distance nor points there is nothing to compare against, and the seeded
  // txtVerti must stay untouched.
  ManualCalcDistance = 0;
  Set(u"txtVerti", "keep");
  Calc_Boundary_Check(screen, 0, 0);
  EXPECT_EQ(Get(u"txtVerti"), QStringLiteral("keep"));
}

}  // namespace
