/*
 * Checks the conversions between measured ground distances, sea-level distances and plane
 * distances, and the backsight check built on them. Inputs arrive partly as arguments and partly
 * through program-wide settings and point arrays, so the fixture puts the switches and indexes
 * back around a test. The reductions also leave their intermediate values in the Last...
 * variables, which the tests read after a call and before the next one overwrites them. The
 * backsight tests read the message boxes captured by the fixture and script the user's answer.
 */
#include "core/Reductions.h"

#include <gtest/gtest.h>

#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "support/Test_Doubles.h"

using namespace brolvex;

namespace {

class Reductions : public ::testing::Test {
 protected:
  // The settings are globals that outlive a test, so a switch left on by one test would change the
  // distances of the next. WorkMode starts at 1 because mode 3 makes Calc_Ground_Distance clear
  // the heights passed to it.
  void SetUp() override {
    TraverseDistCorrect = StakeDistCorrect = ResectionDistCorrect = BoundaryDistCorrect = 0;
    ReductionUseInput = 0;
    ScaleFactor = MeanElevation = GeoidHeight = 0;
    BsBackComputeElevation = 0;
    WorkMode = 1;
    saved_count_ = PointCount;
  }
  // Index 0 means no station or backsight. Only the count goes back; coordinates written by
  // Put_Point stay in the arrays.
  void TearDown() override {
    PointCount = saved_count_;
    StationIndex = BacksightIndex = 0;
  }
  // Raises PointCount to i when needed but never lowers it: storing point 7 alone makes the count
  // at least 7 and leaves the points before it as they were. The index is not checked against the
  // array size.
  void Put_Point(Long i, Double x, Double y, Double h) {
    PointX[i] = x;
    PointY[i] = y;
    PointH[i] = h;
    if (PointCount < i) PointCount = i;
  }
  Long saved_count_ = 0;
  Scripted_Messages messages_;
};

}  // namespace

TEST_F(Reductions, ScaleFactorFromTheEastCoordinates) {
  struct Case { Double y1, y2, m; };
  // The x values passed are arbitrary, since only the y values count. In the third case the mean y
  // is 0, yet the factor is 0.999910 and not 0.9999, so a formula using only the midpoint would
  // fail.
  const Case cases[] = {
      {0, 0, 0.9999},
      {100000, 100000, 1.000023},
      {-50000, 50000, 0.999910},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Calc_Scale_Factor(12345, c.y1, -999, c.y2), c.m) << c.y1;
  ReductionUseInput = 1;
  ScaleFactor = 0.99995;
  EXPECT_EQ(Calc_Scale_Factor(0, 100000, 0, 100000), 0.99995);
}

TEST_F(Reductions, ReduceDistanceUnderItsKindsSwitch) {
  GeoidHeight = 40;
  // IH + FH + H1 + H2 = 200: mean elevation 100.
  struct Case { Byte kind; Byte* sw; };
  // Kinds 0 and 2 share the traverse switch; the others have their own.
  const Case cases[] = {{0, &TraverseDistCorrect}, {1, &StakeDistCorrect}, {2, &TraverseDistCorrect},
                        {3, &ResectionDistCorrect}, {4, &BoundaryDistCorrect}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    *c.sw = 0;
    // With the switch off the Last values must be reset too: from the second pass on, they still
    // hold 1.000023 and 999.978 from the pass before.
    EXPECT_EQ(Reduce_Distance(c.kind, 1000, 0, 100000, 90, 0, 100000, 100, 5, 5), 1000);
    EXPECT_EQ(LastScaleFactor, 1);
    EXPECT_EQ(LastSeaLevelDistance, 1000);
    *c.sw = 1;
    // Sea level first: 1000 * 6370000 / (6370000 + 100 + 40) gives 999.978, then times 1.000023
    // gives 1000.001 on the plane.
    EXPECT_DOUBLE_EQ(Reduce_Distance(c.kind, 1000, 0, 100000, 90, 0, 100000, 100, 5, 5), 1000.001);
    EXPECT_DOUBLE_EQ(LastSeaLevelDistance, 999.978);
    EXPECT_DOUBLE_EQ(LastScaleFactor, 1.000023);
    EXPECT_DOUBLE_EQ(LastPlaneDistance, 1000.001);
    EXPECT_EQ(LastHorizDistance, 1000);
    EXPECT_EQ(LastMeanElevation, 100);
    *c.sw = 0;
  }
  TraverseDistCorrect = StakeDistCorrect = ResectionDistCorrect = BoundaryDistCorrect = 1;
  // Kind 5 belongs to no switch, so the distance comes back unreduced even with all four on.
  EXPECT_EQ(Reduce_Distance(5, 1000, 0, 100000, 90, 0, 100000, 100, 5, 5), 1000);
  EXPECT_EQ(LastScaleFactor, 1);
}

TEST_F(Reductions, MeanElevation) {
  // A missing end height makes it 0, whatever IH and FH are.
  Ground_To_Sea_Level(100, 1.5, 2, -9999, 50);
  EXPECT_EQ(LastMeanElevation, 0);
  Ground_To_Sea_Level(100, 1.5, 2, 40, 50);
  EXPECT_EQ(LastMeanElevation, 46.75);
  ReductionUseInput = 1;
  MeanElevation = 30;
  // An entered mean elevation replaces the end heights, so the missing ones do no harm; half of IH
  // + FH is still added: 30 + 4 / 2 = 32.
  Sea_Level_To_Ground(100, 1.5, 2.5, -9999, -9999);
  EXPECT_EQ(LastMeanElevation, 32);
  GeoidHeight = 38;
  // A distance equal to the earth radius used makes the correction readable: it grows by exactly
  // the elevation plus the geoid height, 68.
  EXPECT_DOUBLE_EQ(Sea_Level_To_Ground(6370000, 0, 0, 0, 0), 6370000 + 30 + 38);
}

TEST_F(Reductions, GroundDistanceFromCoordinates) {
  Double ih = 1.5, fh = 1.5;
  EXPECT_DOUBLE_EQ(Calc_Ground_Distance(0, 0, 0, 300, 400, 0, ih, fh), 500);  // switch off
  EXPECT_EQ(LastScaleFactor, 1);
  EXPECT_DOUBLE_EQ(LastHorizDistance, 500);

  StakeDistCorrect = 1;
  GeoidHeight = 40;
  // The reverse path of Reduce_Distance: the plane distance 500 is divided by the scale factor and
  // rounded to 3 decimals, and only then raised to the ground. Skipping the rounding in between
  // could change the last digit.
  const Double d = Calc_Ground_Distance(0, 100000, 49, 300, 100400, 49, ih, fh);
  const Double m = Calc_Scale_Factor(0, 100000, 300, 100400);
  const Double ds = Round_Decimals(500 / m, 3);
  EXPECT_DOUBLE_EQ(LastSeaLevelDistance, ds);
  EXPECT_DOUBLE_EQ(d, Round_Decimals(ds * (50 + 6370000 + 40) / 6370000.0, 3));
  EXPECT_EQ(LastHorizDistance, d);
  EXPECT_DOUBLE_EQ(LastPlaneDistance, 500);
  EXPECT_EQ(ih, 1.5);

  // Inverse radial traverse: the caller's heights of instrument and target go to 0.
  WorkMode = 3;
  // ih and fh are passed by reference and were left at 1.5 in mode 1. Here they are cleared before
  // the mean is taken, so it is 49, the height of both ends.
  Calc_Ground_Distance(0, 100000, 49, 300, 100400, 49, ih, fh);
  EXPECT_EQ(ih, 0);
  EXPECT_EQ(fh, 0);
  EXPECT_EQ(LastMeanElevation, 49);
}

TEST_F(Reductions, DistanceToAKnownPoint) {
  Put_Point(7, 10, 100000, 20);
  ResectionDistCorrect = 1;
  Double d = 1000.00049;
  // The current point takes x and y from point 7 but its height from the argument 30. The mean is
  // (20 + 30 + 1 + 1) / 2 = 26.
  const Double r = Reduce_Distance_To_Point(d, 7, 30, 1, 1);
  EXPECT_DOUBLE_EQ(d, 1000);  // the caller's distance is rounded
  EXPECT_EQ(CurPointX, 10);
  EXPECT_EQ(CurPointY, 100000);
  EXPECT_EQ(CurPointH, 30);
  EXPECT_EQ(LastMeanElevation, 26);
  EXPECT_EQ(r, LastPlaneDistance);
  PointH[7] = NoHeight;
  Reduce_Distance_To_Point(d, 7, 30, 1, 1);
  EXPECT_EQ(CurPointH, NoHeight);
  EXPECT_EQ(LastMeanElevation, 0);
}

TEST_F(Reductions, BacksightCheck) {
  Put_Point(1, 0, 0, 10);
  Put_Point(2, 0, 100, 12);
  StationIndex = 0;
  EXPECT_FALSE(Check_Backsight_Distance("1.5", "1.5", "90", 100));  // no station: silent
  EXPECT_TRUE(messages_.boxes.empty());

  StationIndex = 1;
  BacksightIndex = 2;
  // Zenith 0 is taken as 90: horizontal distance = slope distance, dh = IH - FH.
  EXPECT_FALSE(Check_Backsight_Distance("1.5", "1.2", "0", 100.004));
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_EQ(messages_.boxes[0].text,
            QStringLiteral("観測距離と座標による距離差\r\n\r\n"
                           "計算距離＝100.000m\r\n"
                           "観測距離＝100.004m\r\n"
                           " 距離差　＝0.004m\r\n\r\n"
                           "器械点標高　　 　 ＝ 10.000\r\n"
                           "器械点標高(逆算)＝ 11.700\r\n\r\n"
                           "比高の較差＝ 1.700\r\n\r\n"));
  EXPECT_EQ(KeptIH, 1.5);
  EXPECT_EQ(KeptFH, 1.2);
  EXPECT_EQ(PointH[1], 10);

  // With the back-computation on, Yes rewrites the station elevation.
  BsBackComputeElevation = 1;
  TraverseDistCorrect = 1;
  messages_.answers = {AnsYes};
  EXPECT_TRUE(Check_Backsight_Distance("1.5", "1.2", "90", 100));
  // Reduced at the sight's mean elevation: the instrument at 10 + 1.5, the
  // target at the observed 10.3 + 1.2.
  EXPECT_DOUBLE_EQ(LastMeanElevation, 11.5);
  EXPECT_TRUE(messages_.boxes.back().text.contains(QStringLiteral("計算距離(平面)＝")));
  EXPECT_TRUE(messages_.boxes.back().text.endsWith(QStringLiteral("器械点の標高を書き換えますか。")));
  EXPECT_EQ(messages_.boxes.back().buttons, MsgYesNo);
  EXPECT_NEAR(PointH[1], 11.7, 1e-9);

  // A backsight without height: only the distances.
  PointH[2] = NoHeight;
  EXPECT_FALSE(Check_Backsight_Distance("1.5", "1.2", "90", 100));
  EXPECT_TRUE(messages_.boxes.back().text.endsWith(QStringLiteral("m\r\n\r\n")));
}

TEST_F(Reductions, BacksightCheckLabelsAndMissingValues) {
  Put_Point(1, 0, 0, 10);
  Put_Point(2, 0, 100, 12);
  StationIndex = 1;
  BacksightIndex = 2;

  // The plane labels follow the switch of the distance the work mode reduces.
  const struct {
    Integer mode;
    Byte traverse, stake;
    bool plane;
  } labels[] = {
      {1, 1, 0, true},  {1, 0, 1, false}, {2, 0, 1, true}, {61, 0, 1, true},
      {2, 1, 0, false}, {3, 0, 1, false}, {3, 1, 1, false},
  };
  // Mode 1 follows the traverse switch, modes 2 and 61 the stake switch, and mode 3 shows no plane
  // labels even with both on.
  for (const auto& c : labels) {
    WorkMode = c.mode;
    TraverseDistCorrect = c.traverse;
    StakeDistCorrect = c.stake;
    EXPECT_FALSE(Check_Backsight_Distance("1.5", "1.2", "90", 100));
    const QString& text = messages_.boxes.back().text;
    EXPECT_EQ(text.contains(QStringLiteral("計算距離(平面)＝")), c.plane) << c.mode;
    EXPECT_EQ(text.contains(QStringLiteral("観測距離(平面)＝")), c.plane) << c.mode;
  }
  TraverseDistCorrect = StakeDistCorrect = 0;
  WorkMode = 1;

  // An invalid zenith returns without a message.
  const std::size_t shown = messages_.boxes.size();
  EXPECT_FALSE(Check_Backsight_Distance("1.5", "1.2", "90.6", 100));
  EXPECT_EQ(messages_.boxes.size(), shown);

  // A station without a height shows -9999.000 and no height-difference line.
  PointH[1] = NoHeight;
  EXPECT_FALSE(Check_Backsight_Distance("1.5", "1.2", "90", 100));
  const QString& text = messages_.boxes.back().text;
  EXPECT_TRUE(text.contains(QStringLiteral("器械点標高　　 　 ＝ -9999.000\r\n"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("比高の較差")));
}
