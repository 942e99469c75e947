// The measuring computations: the radial point, the station height of a
// sight, the backsight zero test, the duplicate-shot test, the F records and
// the function-key map.
#include <gtest/gtest.h>

#include "core/Numbers.h"
#include "core/Reductions.h"
#include "core/State.h"
#include "instruments/Link_State.h"
#include "measurement/Key_Map.h"
#include "measurement/Measure_State.h"
#include "measurement/Radial.h"
#include "support/Recording_Screen.h"

namespace brolvex {
namespace {

Radial_Setup Station_North(Double ih, Double fh, Double hs = 10) {
  return Radial_Setup{100, 100, hs, 200, 100, 0, ih, fh, false};
}

TEST(Radial_Point, TheExamplesOfTheStationAtOneHundred) {
  TraverseDistCorrect = 0;
  struct Case {
    Radial_Setup setup;
    Radial_Shot shot;
    Double x, y, h, d;
  } cases[] = {
      // Backsight due north, 90° right, level sight of 10 m: (100, 110), height 10.
      {Station_North(1.5, 1.5), {90, 90, 10}, 100, 110, 10, 10},
      // Both heights 0: no height; a station without height: no height.
      {Station_North(0, 0), {90, 90, 10}, 100, 110, NoHeight, 10},
      {Station_North(1.5, 1.5, NoHeight), {90, 90, 10}, 100, 110, NoHeight, 10},
      // Zenith 45°: d = 7.071, dH = 7.0710678... + IH - FH not rounded first.
      {Station_North(1.6, 1.5), {0, 45, 10}, 107.071, 100, 10 + 10 * std::cos(M_PI / 4) + 0.1, 7.071},
  };
  for (const Case& c : cases) {
    const auto r = Radial_Point(c.setup, c.shot);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->x, c.x, 1e-9);
    EXPECT_NEAR(r->y, c.y, 1e-9);
    if (c.h == NoHeight) { EXPECT_EQ(r->h, NoHeight); }
    else EXPECT_NEAR(r->h, c.h, 1e-9);
    EXPECT_DOUBLE_EQ(r->horizontal, c.d);
  }
  // No zenith or no distance: no point.
  EXPECT_FALSE(Radial_Point(Station_North(1.5, 1.5), {90, 0, 10}));
  EXPECT_FALSE(Radial_Point(Station_North(1.5, 1.5), {90, 90, 0}));
}

TEST(Radial_Point, DirectionRoundedToAWholeSecond) {
  TraverseDistCorrect = 0;
  // Backsight at 45°00'00.6" from the station: rounded to 45°00'01".
  const Double a = Convert_Dms_To_Rad(45.00006);
  Radial_Setup s{0, 0, NoHeight, 1000 * std::cos(a), 1000 * std::sin(a), 0, 0, 0, true};
  const auto r = Radial_Point(s, {0, 90, 100});
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->direction, Convert_Dms_To_Rad(45.0001), 1e-12);
}

TEST(Sight_Computations, HeightIncludedAngleAndBacksightZero) {
  EXPECT_DOUBLE_EQ(Height_From_Sight(20, 90, 10, 1.5, 1.5), 20);
  EXPECT_DOUBLE_EQ(Included_Angle_Dms(Convert_Dms_To_Rad(350), Convert_Dms_To_Rad(10.3)), 20.3);
  for (auto [dms, ok] : {std::pair{0.0006, true}, {359.5954, true}, {0.0007, false}, {359.5953, false}, {0.0, true}})
    EXPECT_EQ(Backsight_Reads_Zero(Convert_Dms_To_Rad(dms)), ok) << dms;
}

TEST(Duplicate_Shot, ComparesTheLastPointWithTheTwoBeforeIt) {
  auto set = [](std::initializer_list<std::pair<Double, Integer>> ys) {
    PointCount = 0;
    for (auto [y, kind] : ys) {
      ++PointCount;
      PointX[PointCount] = 0;
      PointY[PointCount] = y;
      PointKind[PointCount] = kind;
    }
  };
  set({{50, 1}, {0, 1}, {0.005, 1}, {0.020, 1}});
  EXPECT_EQ(Check_Duplicate_Shot(), 1);   // 0.015 and 0.020
  set({{50, 1}, {0, 1}, {0.005, 1}, {0.0205, 1}});
  EXPECT_EQ(Check_Duplicate_Shot(), 0);   // 0.021
  set({{0, 1}, {0.005, 1}, {0.01, 1}});
  EXPECT_EQ(Check_Duplicate_Shot(), 0);   // fewer than four points
  set({{50, 1}, {0, 1}, {0.005, KindDeleted}, {0.01, 1}});
  EXPECT_EQ(Check_Duplicate_Shot(), 0);
  PointCount = 0;
}

TEST(F_Records, SightPointAndStakeTexts) {
  EXPECT_EQ(Sight_F_Record("A1", "1.500", "r9001", "10.2030", "90.0000", "12.345"),
            "F,A1,,1.500,r9001,10.2030,90.0000,12.345,,,,000,");
  const Double readings[6] = {0, 12.3454, 12.346};
  const QString rec = Point_F_Record("P5", "", "1.500", 2, "10.2030", "90.0000", readings, 2);
  EXPECT_TRUE(rec.startsWith("F,P5,,1.500,r9002,10.2030,90.0000,12.345,12.346,,,000,")) << rec.toStdString();
  EXPECT_EQ(rec.size(), QString("F,P5,,1.500,r9002,10.2030,90.0000,12.345,12.346,,,000,").size() + 2);
  // A full-width name: no check character.
  EXPECT_TRUE(Point_F_Record("点１", "", "1.500", 1, "1", "2", readings, 1).endsWith("000,,"));
  const QString shot = Sight_F_Record("T1", "1.500", "r9000", "1.0000", "90.0000", "5.000");
  const QString stake = Stake_F_Record(shot, "T1", "", 3, std::nullopt);
  EXPECT_TRUE(stake.startsWith("F,T1,,1.500,r9003,1.0000,90.0000,5.000,,,,000,")) << stake.toStdString();
  EXPECT_TRUE(Stake_F_Record(shot, "杭", "", 1, 2.0).startsWith("F,杭,,2.000,r9001,"));
  EXPECT_TRUE(Stake_F_Record(shot, "杭", "", 1, std::nullopt).endsWith("000,,"));
}

TEST(Key_Map, KeysClickTheirShownEnabledButtonsAndNothingWhileARequestIsOut) {
  Recording_Screen s;
  const int codes[] = {112, 116, 117, 118, 119, 123};
  const char* buttons[] = {"cmdZoom", "cmdTouroku", "cmdSetuzoku", "CmdTourokuTs", "CmdMemo", "CmdSave"};
  for (int i = 0; i < 6; ++i) {
    int code = codes[i];
    TsRequestState = 0;
    const char* b = Function_Key_Target(s, code);
    ASSERT_TRUE(b) << codes[i];
    EXPECT_STREQ(b, buttons[i]);
    TsRequestState = 1;
    EXPECT_EQ(Function_Key_Target(s, code), nullptr);
    EXPECT_EQ(code, 0);
  }
  TsRequestState = 0;
  for (int code : {111, 106, 124}) {
    int c = code;
    EXPECT_EQ(Function_Key_Target(s, c), nullptr);
    EXPECT_EQ(c, code);   // the focused field still gets "/" and "*"
  }
  s.Control(u"cmdTouroku").Set_Enabled(false);
  int f5 = 116;
  EXPECT_EQ(Function_Key_Target(s, f5), nullptr);
  // F7 in a calculation mode clears a request flag; in the instrument modes
  // it holds the keys back and forgets a shown reply before its click, and
  // once the click has sent no request (Timer1 idle) the keys act again.
  WorkMode = 12;
  TsRequestState = 2;
  int f7 = 118;
  Function_Key_Target(s, f7);
  EXPECT_EQ(TsRequestState, 0);
  for (Integer mode : {1, 2, 42, 61}) {
    SCOPED_TRACE(mode);
    WorkMode = mode;
    TsRequestState = 0;
    ReplyAction = 2;
    Function_Key_Target(s, f7);
    EXPECT_EQ(TsRequestState, 1);
    EXPECT_EQ(ReplyAction, 0);
    s.Timer1().Set_Enabled(true);
    Function_Key_Done(s, f7);
    EXPECT_EQ(TsRequestState, 1) << "a request is out";
    s.Timer1().Set_Enabled(false);
    Function_Key_Done(s, f7);
    EXPECT_EQ(TsRequestState, 0);
  }
  TsRequestState = 0;
  WorkMode = 1;
}

}  // namespace
}  // namespace brolvex
