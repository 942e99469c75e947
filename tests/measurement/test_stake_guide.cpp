// The stake-out and batter-board guidance as plain computations: directions
// and distances of a reading, the mirror rule, the picture's scale step and
// clock hour, the spoken units and words, the prompts asked of the sound
// service, their thinning while tracking, and the batter-board profile.
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "instruments/Mode_Lists.h"
#include "measurement/Stake_Guide.h"
#include "measurement/Stake_Picture.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

// Station at the origin with height 10, backsight due north, target 10 m north.
Stake_Geometry Station_Setup(bool mirror = true) {
  Stake_Geometry g;
  g.station_h = 10;
  g.backsight_x = 100;
  g.target_x = 10;
  g.target_h = 10;
  g.ih = 1.5;
  g.fh = 1.5;
  g.target_distance = 10;
  g.mirror = mirror;
  return g;
}

// The level reading of a prism at (x, y) from the station (circle 0 on the backsight).
Stake_Reading Reading_At(Double x, Double y) {
  return {Convert_To_Dms(1, Normalize_Angle(std::atan2(y, x))), 90, std::hypot(x, y)};
}

Stake_Guidance Guide(Double x, Double y, bool mirror = true) {
  const auto g = Compute_Stake_Guidance(Station_Setup(mirror), Reading_At(x, y), NoHeight, true);
  EXPECT_TRUE(g.has_value());
  return g.value_or(Stake_Guidance{});
}

struct Sound_Settings : ::testing::Test {
  Recording_Sounds sounds;
  QString saved_folder = AppFolder;
  void SetUp() override {
    AppFolder = QStringLiteral("/p/");
    VoiceGuideOn = 1;
    StakeDetailVoice = 1;
    VoiceGuideCount = 0;
    TsModel = 0;
    TsTrackMode = 0;
    TrackModeStakeout = 1;
    WorkMode = ModeStake;
  }
  void TearDown() override {
    AppFolder = saved_folder;
    VoiceGuideOn = 0;
    StakeDetailVoice = 0;
    VoiceGuideCount = 0;
    TsModel = 0;
    TrackModeStakeout = 0;
    WorkMode = 1;
  }
  // The files asked for, without the folder; "~" marks one that does not wait.
  QStringList Asked() const {
    QStringList out;
    for (const auto& p : sounds.played)
      out << QString(p.path).remove(QStringLiteral("/p/")).remove(QStringLiteral(".wav")) +
                 (p.mode == Sound_Mode::Sync ? QString() : QStringLiteral("~"));
    return out;
  }
};

TEST(Stake_Guide, DirectionsDistancesAndTheMirrorRule) {
  // 0.4 m short of the target and 0.3 m east of the line station-target.
  const Stake_Guidance on = Guide(9.6, 0.3);
  EXPECT_NEAR(on.horizontal_distance, Round_Decimals(std::hypot(9.6, 0.3), 3), 1e-9);
  EXPECT_NEAR(on.offset, 0.3, 1e-3);
  EXPECT_NEAR(on.shot_x, 9.6, 1e-3);
  EXPECT_NEAR(on.shot_y, 0.3, 1e-3);
  EXPECT_NEAR(on.shot_h, 10, 1e-9);   // level sight, equal heights
  // The prism holder facing the instrument: short of the target is back
  // (towards the instrument is forward), east of the line is right.
  EXPECT_TRUE(on.back);
  EXPECT_TRUE(on.right);
  // The operator at the instrument: the words swap, the distances stay.
  const Stake_Guidance off = Guide(9.6, 0.3, false);
  EXPECT_FALSE(off.back);
  EXPECT_FALSE(off.right);
  EXPECT_DOUBLE_EQ(off.front_back, on.front_back);
  EXPECT_DOUBLE_EQ(off.offset, on.offset);
  // In the picture the prism lies above the target (it must go back) and to
  // its left (it must go right): the target is at about 5 o'clock.
  EXPECT_NEAR(on.picture_f, on.front_back, 1e-12);
  EXPECT_NEAR(on.picture_l, -on.offset, 1e-12);
  EXPECT_EQ(on.hour, 5);
  // Height: a target 0.25 m above the shot says up; without a target height there is none.
  Stake_Geometry g = Station_Setup();
  g.target_h = 10.25;
  const auto up = Compute_Stake_Guidance(g, Reading_At(9.6, 0.3), NoHeight, true);
  ASSERT_TRUE(up);
  EXPECT_TRUE(up->up);
  EXPECT_NEAR(up->up_down, 0.25, 1e-9);
  g.target_h = NoHeight;
  EXPECT_FALSE(Compute_Stake_Guidance(g, Reading_At(9.6, 0.3), NoHeight, true)->has_height);
  // A re-display keeps the shot height it is given.
  EXPECT_DOUBLE_EQ(Compute_Stake_Guidance(Station_Setup(), Reading_At(9.6, 0.3), 7.5, false)->shot_h, 7.5);
  // A re-display before any measured height gives no height guidance.
  EXPECT_FALSE(Compute_Stake_Guidance(Station_Setup(), Reading_At(9.6, 0.3), NoHeight, false)->has_height);
  // No zenith or no distance: no guidance.
  EXPECT_FALSE(Compute_Stake_Guidance(Station_Setup(), {0, 0, 10}, NoHeight, true));
  EXPECT_FALSE(Compute_Stake_Guidance(Station_Setup(), {0, 90, 0}, NoHeight, true));
}

// The shot point both guidances share: the height from the zenith and the
// two heights, the horizontal distance to the millimetre, no height without
// a station height, the kept height on a re-display.
TEST(Stake_Guide, ShotPointOfAReading) {
  const Double z = 80 * Pi / 180;
  struct Case {
    const char* what;
    Double station_h;
    Stake_Reading reading;
    Double kept_h;
    bool renew;
    Double h, horizontal;
  } cases[] = {
      {"inclined sight", 10, {0, 80, 10}, NoHeight, true, 10 + std::cos(z) * 10 + 1.5 - 1.2,
       Round_Decimals(std::sin(z) * 10, 3)},
      {"station without height", NoHeight, {0, 80, 10}, NoHeight, true, NoHeight, Round_Decimals(std::sin(z) * 10, 3)},
      {"re-display keeps the height", 10, {0, 80, 10}, 7.25, false, 7.25, Round_Decimals(std::sin(z) * 10, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sight_Setup g;
    g.station_h = c.station_h;
    g.backsight_x = 100;
    g.ih = 1.5;
    g.fh = 1.2;
    const std::optional<Shot_Point> p = Compute_Shot_Point(g, c.reading, c.kept_h, c.renew);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->h, c.h, 1e-9);
    EXPECT_DOUBLE_EQ(p->horizontal_distance, c.horizontal);
    EXPECT_NEAR(p->x, c.horizontal, 1e-9);   // due north along the backsight
    EXPECT_NEAR(p->y, 0, 1e-9);
  }
  EXPECT_FALSE(Compute_Shot_Point(Sight_Setup{}, {0, 90, 0}, NoHeight, true));
}

TEST(Stake_Guide, CircleNotZeroedOnTheBacksightAndDirectionReadings) {
  // The circle read 30° on the backsight: a reading of 30° points at it.
  Stake_Geometry g = Station_Setup();
  g.backsight_reading = Convert_Dms_To_Rad(30);
  const auto on_line = Compute_Stake_Guidance(g, {30, 90, 10}, NoHeight, true);
  ASSERT_TRUE(on_line);
  EXPECT_NEAR(on_line->offset, 0, 1e-6);
  // An instrument that reads direction angles: 90° is due east.
  g = Station_Setup();
  g.direction_reading = true;
  g.backsight_reading = Convert_Dms_To_Rad(45);   // not used
  const auto east = Compute_Stake_Guidance(g, {90, 90, 10}, NoHeight, true);
  ASSERT_TRUE(east);
  EXPECT_NEAR(east->shot_y, 10, 1e-9);
  EXPECT_NEAR(east->shot_x, 0, 1e-9);
}

TEST(Stake_Guide, ScaleStepAndClockHour) {
  struct Case {
    Double f, l, step;
  };
  for (const Case& c : {Case{0, 0, 0.05}, Case{0.04, 0, 0.05}, Case{0.05, 0, 0.1}, Case{0.099, 0, 0.1},
                        Case{0.1, 0, 0.2}, Case{0.25, 0, 0.3}, Case{0.36, 0, 0.5}, Case{2.4, 0.5, 2.6}})
    EXPECT_NEAR(Guide_Plot_Size(c.f, c.l), c.step, 1e-9) << c.f << "," << c.l;
  struct Hour {
    Double f, l;
    int hour;
  };
  // The prism below the target: the target is at 12; 14° off is still 12, 15° is 1.
  const Double r = 1;
  auto at = [&](Double degrees) {   // the prism placed so that the target lies at `degrees`
    const Double a = degrees * Pi / 180;
    return Hour{-r * std::cos(a), -r * std::sin(a), 0};
  };
  for (auto [deg, hour] : std::vector<std::pair<Double, int>>{
           {0, 12}, {14, 12}, {15, 1}, {44, 1}, {45, 2}, {180, 6}, {270, 9}, {344, 11}, {345, 12}, {359, 12}}) {
    const Hour h = at(deg);
    EXPECT_EQ(Guide_Clock_Hour(h.f, h.l), hour) << deg;
  }
  EXPECT_EQ(Guide_Clock_Hour(0, 0), 12);   // on the target
  EXPECT_EQ(Guide_Clock_Hour(2.4, 0.5), 6);
}

TEST(Stake_Guide, VoiceUnits) {
  struct Case {
    Long mm;
    int unit, number;
  };
  const Case cases[] = {{0, 1, 0},     {9, 1, 9},     {10, 2, 1},      {12, 2, 1},      {15, 2, 2},
                        {94, 2, 9},    {95, 2, 10},   {99, 2, 10},     {100, 3, 10},    {149, 3, 10},
                        {150, 3, 20},  {949, 3, 90},  {950, 4, 1},     {970, 4, 1},     {999, 4, 1},
                        {1000, 4, 1},  {2452, 4, 2},  {2500, 4, 3},    {10000, 4, 10},  {10001, 4, 10},
                        {14999, 4, 10}, {15000, 4, 20}, {123456, 4, 120}};
  for (const Case& c : cases) {
    EXPECT_EQ(Voice_Unit_Kind(c.mm), c.unit) << c.mm;
    EXPECT_EQ(Voice_Number(c.mm), c.number) << c.mm;
  }
}

TEST(Stake_Guide, PromptsOfTheGuidanceExamples) {
  struct Case {
    const char* what;
    Double x, y;
    int kind;
    QStringList words;
    int sound;
  };
  const Double side = std::sqrt(7.6 * 7.6 - 0.25);
  const Case cases[] = {
      {"0.003 forward is reached", 10.003, 0, 0, {}, 0},
      {"0.004 forward is not", 10.004, 0, 4, {"maee", "K4", "mm"}, 11},
      {"12 mm right of the line", 10, 0.012, 1, {"migi", "K1", "cm"}, 11},
      {"12 mm left, 2 mm back", 9.998, -0.012, 2, {"hidari", "K1", "cm"}, 10},
      {"F 2.4 and L 0.5", side, -0.5, 5, {"K6", "jihoukou", "K2", "m"}, 10},
      {"0.970 m back", 9.03, 0, 3, {"usiro", "K1", "m"}, 10},
  };
  for (const Case& c : cases) {
    const Stake_Guidance g = Guide(c.x, c.y);
    const Stake_Prompt p = Choose_Stake_Prompt(g, 3);
    EXPECT_EQ(p.kind, c.kind) << c.what;
    EXPECT_EQ(Stake_Words(p.kind, p.hour, p.unit, p.number), c.words) << c.what;
    EXPECT_EQ(p.sound, c.sound) << c.what;
  }
  // The F 2.4 / L 0.5 case lies where the picture puts it.
  const Stake_Guidance g = Guide(side, -0.5);
  EXPECT_NEAR(g.picture_f, 2.4, 1e-3);
  EXPECT_NEAR(g.picture_l, 0.5, 1e-3);
  // A range of 0 means 3 mm; the height does not count.
  EXPECT_EQ(Choose_Stake_Prompt(Guide(10.003, 0), 0).kind, 0);
  EXPECT_EQ(Choose_Stake_Prompt(Guide(10.003, 0), 2).kind, 4);
  // A reading thousands of kilometres past the target (wild coordinates)
  // is still forward, as far as a Long of millimetres reaches.
  const Stake_Prompt far = Choose_Stake_Prompt(Guide(5e6, 0), 3);
  EXPECT_EQ(far.kind, 4);
  EXPECT_EQ(far.number, 2147480);
  // Nine o'clock has its own file.
  EXPECT_EQ(Stake_Words(5, 9, 2, 30), (QStringList{"K9J", "jihoukou", "K30", "cm"}));
}

TEST_F(Sound_Settings, DetailedAndSimpleGuidanceAskTheSoundService) {
  const Stake_Prompt right = Choose_Stake_Prompt(Guide(10, 0.012), 3);
  const Stake_Prompt reached = Choose_Stake_Prompt(Guide(10.001, 0), 3);
  Play_Stake_Prompt(right);
  Play_Stake_Prompt(reached);
  EXPECT_EQ(Asked(), (QStringList{"KWav/migi", "KWav/K1", "KWav/cm", "KWav/SokusetuOK~"}));
  // Simple guidance: the forward sound, and "Beep2" when reached.
  sounds.played.clear();
  StakeDetailVoice = 0;
  Play_Stake_Prompt(right);
  Play_Stake_Prompt(reached);
  EXPECT_EQ(Asked(), (QStringList{"Beep/Maee~", "KWav/Beep2~"}));
  // Batter boards with RTK make no forward/back sound.
  sounds.played.clear();
  WorkMode = ModeBatter;
  BatterUseRtk = 1;
  Play_Stake_Beep(11);
  BatterUseRtk = 0;
  EXPECT_TRUE(sounds.played.empty());
  // Without the voice guide the words stay silent and a sound effect is the plain beep.
  WorkMode = ModeStake;
  VoiceGuideOn = 0;
  StakeDetailVoice = 1;
  Play_Stake_Prompt(right);
  EXPECT_TRUE(sounds.played.empty());
}

TEST_F(Sound_Settings, TrackingThinsPromptsAndSounds) {
  TsModel = 15;   // the one-man instrument measures continuously
  ASSERT_TRUE(Stake_Guide_Tracking());
  const Stake_Prompt right = Choose_Stake_Prompt(Guide(10, 0.012), 3);
  QStringList spoken;
  for (int reading = 1; reading <= 11; ++reading) {
    sounds.played.clear();
    Play_Stake_Prompt(right);
    if (!sounds.played.empty()) spoken << QString::number(reading);
  }
  EXPECT_EQ(spoken, (QStringList{"1", "6", "11"}));   // one prompt in five readings
  // The reached prompt plays "Beep2" each time and starts the count again.
  sounds.played.clear();
  VoiceGuideCount = 3;
  Play_Stake_Prompt(Choose_Stake_Prompt(Guide(10, 0), 3));
  EXPECT_EQ(Asked(), (QStringList{"KWav/Beep2~"}));
  EXPECT_EQ(VoiceGuideCount, 0);
  StakeDetailVoice = 0;
  QStringList sounded;
  for (int reading = 1; reading <= 7; ++reading) {
    sounds.played.clear();
    Play_Stake_Prompt(right);
    if (!sounds.played.empty()) sounded << QString::number(reading);
  }
  EXPECT_EQ(sounded, (QStringList{"1", "4", "7"}));   // one sound in three
  // The motorised Topcon tracks only in its continuous mode; the TPS1200 unless its stake-out tracking is set.
  TsModel = 17;
  TsTrackMode = 1;
  EXPECT_FALSE(Stake_Guide_Tracking());
  TsTrackMode = 2;
  EXPECT_TRUE(Stake_Guide_Tracking());
  TsTrackMode = 0;
  TsModel = 27;
  EXPECT_FALSE(Stake_Guide_Tracking());
  TrackModeStakeout = 0;
  EXPECT_TRUE(Stake_Guide_Tracking());
}

TEST(Batter_Guide, ProfileOfTheDesignLine) {
  // A at 10.000, B 20 m east at 12.000; the prism 5 m from A along the line at 10.300.
  const Batter_Line line{0, 0, 10, 0, 20, 12};
  const Batter_Guidance g = Compute_Batter_Guidance(line, 0, 5, 10.3);
  EXPECT_NEAR(g.s, 5, 1e-9);
  EXPECT_NEAR(g.t, 3, 1e-9);
  EXPECT_NEAR(g.along, 2, 1e-9);
  EXPECT_NEAR(g.design_h, 10.5, 1e-9);
  EXPECT_EQ(Format_Decimals(g.up_down, 3), QStringLiteral("0.200"));
  EXPECT_TRUE(g.up);
  EXPECT_TRUE(g.forward_blue);
  EXPECT_EQ(Format_Decimals(g.slope_length, 3), QStringLiteral("3.015"));
  EXPECT_EQ(Batter_Grade_Text(line, true), QStringLiteral("10.00 %"));
  EXPECT_EQ(Batter_Grade_Text(line, false), QStringLiteral("1: 10.00"));
  // 1 m to the south of the line: beside it, on the left of A->B.
  const Batter_Guidance beside = Compute_Batter_Guidance(line, -1, 5, 10.3);
  EXPECT_NEAR(beside.offset, 1, 1e-9);
  EXPECT_FALSE(beside.left_of_line);
  EXPECT_TRUE(Compute_Batter_Guidance(line, 1, 5, 10.3).left_of_line);
  // Beyond A on the side away from B the distance along the line is negative.
  EXPECT_NEAR(Compute_Batter_Guidance(line, 0, -4, 9).s, -4, 1e-9);
  // A level line: t is the length A-B and there is no slope length.
  const Batter_Line level{0, 0, 10, 0, 20, 10};
  const Batter_Guidance flat = Compute_Batter_Guidance(level, 0, 5, 10.3);
  EXPECT_NEAR(flat.t, 20, 1e-9);
  EXPECT_DOUBLE_EQ(flat.slope_length, 0);
  EXPECT_FALSE(flat.up);
  EXPECT_EQ(Batter_Grade_Text(level, true), QStringLiteral("0.00 %"));
  EXPECT_EQ(Batter_Grade_Text(level, false), QString());
  // A and B at one plan position: no grade, no slope length.
  const Batter_Line same{0, 0, 10, 0, 0, 12};
  EXPECT_EQ(Batter_Grade_Text(same, true), QString());
  EXPECT_DOUBLE_EQ(Compute_Batter_Guidance(same, 0, 5, 10.3).slope_length, 0);
}

// The picture's primitives, in order.
struct Recording_Canvas final : Guide_Canvas {
  struct Item {
    char kind;   // L line, C circle, T text
    Double a, b, c, d;
    Long colour;
    QString text;
  };
  std::vector<Item> items;
  void Clear() override { items.clear(); }
  void Line(Double x1, Double y1, Double x2, Double y2, Long colour, int) override {
    items.push_back({'L', x1, y1, x2, y2, colour, {}});
  }
  void Circle(Double cx, Double cy, Double r, Long colour, int) override { items.push_back({'C', cx, cy, r, 0, colour, {}}); }
  void Text(Double x, Double y, const QString& text, Long colour, int, bool) override {
    items.push_back({'T', x, y, 0, 0, colour, text});
  }
  bool Has_Text(const QString& t) const {
    return std::any_of(items.begin(), items.end(), [&](const Item& i) { return i.kind == 'T' && i.text == t; });
  }
  bool Has_Line(Double x1, Double y1, Double x2, Double y2) const {
    return std::any_of(items.begin(), items.end(), [&](const Item& i) {
      return i.kind == 'L' && std::fabs(i.a - x1) < 1e-9 && std::fabs(i.b - y1) < 1e-9 && std::fabs(i.c - x2) < 1e-9 &&
             std::fabs(i.d - y2) < 1e-9;
    });
  }
};

TEST(Stake_Picture, Geometry) {
  // A 600 x 400 picture at 100 pixels per metre and a step of 1 m; the
  // prism 0.5 m below and 0.3 m left of the target (f < 0, l < 0).
  Stake_Picture p;
  p.width = 600;
  p.height = 400;
  p.scale_width = 600;
  p.pix_per_meter = 100;
  p.step = 1;
  p.f = -0.5;
  p.l = -0.3;
  p.distance = std::hypot(0.5, 0.3);
  p.mirror = false;
  p.x = 1234.5;
  Recording_Canvas c;
  Draw_Stake_Picture(c, p);
  // The close box and its diagonals.
  EXPECT_TRUE(c.Has_Line(550, 2, 505 + 90, 47));
  EXPECT_TRUE(c.Has_Line(595, 2, 550, 47));
  // Prism (red) and target (blue) dots, and the scale circle of the step.
  ASSERT_GE(c.items.size(), 9u);
  const auto& prism = c.items[6];
  EXPECT_EQ(prism.kind, 'C');
  EXPECT_EQ(prism.colour, 0x0000FF);
  EXPECT_DOUBLE_EQ(prism.a, 300 - 30);
  EXPECT_DOUBLE_EQ(prism.b, 200 + 50);
  EXPECT_EQ(c.items[7].colour, 0xFF0000);
  EXPECT_DOUBLE_EQ(c.items[7].a, 300);
  EXPECT_DOUBLE_EQ(c.items[7].b, 200);
  // The arrow from the prism to the target.
  EXPECT_TRUE(c.Has_Line(270, 250, 300, 200));
  EXPECT_TRUE(std::any_of(c.items.begin(), c.items.end(),
                          [](const auto& i) { return i.kind == 'C' && i.c == 100 && i.colour == 0; }));
  // Forward/back arrow in the right margin, head at the top (move up);
  // left/right arrow from the left edge to the circle (move right).
  const Double column = 300 + 100 + (300 - 100) * 0.5;
  EXPECT_TRUE(c.Has_Line(column, 270, column, 130));
  EXPECT_TRUE(c.Has_Line(5, 150, 200, 150));
  EXPECT_TRUE(c.Has_Text(QStringLiteral("0.500")));
  EXPECT_TRUE(c.Has_Text(QStringLiteral("0.300")));
  EXPECT_TRUE(c.Has_Text(QStringLiteral("1")));   // the target at 1 o'clock from the prism
  EXPECT_TRUE(c.Has_Text(QStringLiteral(" 時方向へ0.583m")));
  EXPECT_TRUE(c.Has_Text(QStringLiteral("半径: 1 m")));
  EXPECT_TRUE(c.Has_Text(QStringLiteral("目標方向")));
  EXPECT_TRUE(c.Has_Text(QStringLiteral("  1234.500 m")));
  // On the target at the smallest step: the dots coincide, 12 o'clock, no distances.
  p.f = p.l = 0;
  p.step = 0.05;
  p.mirror = true;
  Draw_Stake_Picture(c, p);
  EXPECT_TRUE(c.Has_Text(QStringLiteral("12")));
  EXPECT_TRUE(c.Has_Text(QStringLiteral("半径: 0.05 m")));
  EXPECT_TRUE(c.Has_Text(QStringLiteral("器械方向")));
  // With a route but the prism beside every element: no bottom lines.
  p.route = true;
  Draw_Stake_Picture(c, p);
  EXPECT_FALSE(c.Has_Text(QStringLiteral("Ｘ　: ")));
  EXPECT_FALSE(c.Has_Text(QStringLiteral("幅　: ")));
  // The close box's tap area.
  EXPECT_TRUE(Is_Guide_Close_Tap(551, 49, 600));
  EXPECT_FALSE(Is_Guide_Close_Tap(550, 49, 600));
  EXPECT_FALSE(Is_Guide_Close_Tap(551, 50, 600));
}

}  // namespace
}  // namespace brolvex
