/*
 * Checks the station found from sights to two known points A and B, by the radial method (two
 * distances and the angle between them) and by crossing two circles, together with its height and
 * the height report. WorkMode selects the method, the sights are typed into screen fields, and the
 * heights carried over from A and B come in through globals. The result is read from the current
 * point, the return value, the check field txtdh and the sounds.
 */
#include "test_cogo_support.h"

using namespace brolvex;
using namespace brolvex::cogo_test;

namespace {

class Resection : public Cogo_Test {
 protected:
  void SetUp() override {
    Cogo_Test::SetUp();
    Load_Points({{"A", 100, 0}, {"B", 0, 100}});
    Give("A", "B");
    Set(u"txtTen", "K1");
    // "old" is a marker that shows whether the check value was written at all.
    Set(u"txtdh", "old");
  }
  void Sights(const char* d_a, const char* d_b, const char* angle) {
    Set(u"txtSuihei", d_a);
    Set(u"txtVerti", d_b);
    Set(u"txtKyori", angle);
  }
};

TEST_F(Resection, StationBothWays) {
  struct Case {
    Integer mode;
    const char* d_a;
    const char* d_b;
    const char* angle;
    Double x, y;
    const char* check;   // txtdh afterwards
  };
  // The angle runs clockwise from A to B: seen from (100, 100), A is at 270 degrees and B at 180,
  // so 180 - 270 + 360 = 270. 89.5959 is one second short of 90 degrees; the angle at A grows by
  // half a second, which moves the station 100 x 2.424e-6 = 0.000242 m west.
  const Case cases[] = {
      {ModeResectionRadial, "100", "100", "90", 0, 0, "0.000"},
      {ModeResectionRadial, "100", "100", "270", 100, 100, "0.000"},   // B seen beyond a half turn
      {ModeResectionRadial, "100", "100", "89.5959", 0, -0.00024240684, "0.000"},
      {ModeResectionCircles, "100", "100", "90", 0, 0, "0.000"},       // right of A->B
      {ModeResectionCircles, "-100", "-100", "90", 100, 100, "0.000"}, // left; |dB| is used
      {ModeResectionCircles, "100", "100", "", 0, 0, "old"},           // no angle: no check
  };
  for (const auto& c : cases) {
    WorkMode = c.mode;
    Set(u"txtdh", "old");
    Sights(c.d_a, c.d_b, c.angle);
    EXPECT_TRUE(Calc_Resection(screen, 0, 0)) << c.mode << c.d_a << c.angle;
    EXPECT_NEAR(CurPointX, c.x, 1e-6) << c.mode << c.d_a << c.angle;
    EXPECT_NEAR(CurPointY, c.y, 1e-6) << c.mode << c.d_a << c.angle;
    EXPECT_EQ(Get(u"txtdh"), QString::fromUtf8(c.check)) << c.mode << c.angle;
    EXPECT_EQ(CurPointName, QStringLiteral("K1"));
  }
}

TEST_F(Resection, StationHeights) {
  struct Case {
    Integer mode;
    Double from_a, from_b;
    Double h;
  };
  // The circles take the mean, (12.345 + 12.351) / 2 = 12.348, and need both heights for it.
  const Case cases[] = {
      {ModeResectionCircles, 12.345, 12.351, 12.348},
      {ModeResectionCircles, 12.3, NoHeight, NoHeight},   // only the sight to A measured
      {ModeResectionRadial, 12.345, 12.351, 12.345},      // the radial method takes A's
  };
  Sights("100", "100", "90");
  for (const auto& c : cases) {
    WorkMode = c.mode;
    HeightFromPointA = c.from_a;
    HeightFromPointB = c.from_b;
    ASSERT_TRUE(Calc_Resection(screen, 1, 0));
    EXPECT_NEAR(CurPointH, c.h, 1e-9) << c.mode << c.from_b;
  }
}

TEST_F(Resection, NoStation) {
  struct Case {
    Integer mode;
    const char* d_a;
    const char* d_b;
    const char* angle;
  };
  // A and B are 141.421 m apart, more than 50 + 50.
  const Case cases[] = {
      {ModeResectionCircles, "50", "50", "90"},    // the circles do not meet
      {ModeResectionCircles, "0", "100", "90"},
      {ModeResectionCircles, "100", "0", "90"},
      {ModeResectionRadial, "100", "100", "0"},
      {ModeResectionRadial, "100", "100", "-90"},  // no triangle from a negative angle
  };
  for (const auto& c : cases) {
    WorkMode = c.mode;
    Sights(c.d_a, c.d_b, c.angle);
    EXPECT_FALSE(Calc_Resection(screen, 0, 0)) << c.mode << c.d_a << c.d_b << c.angle;
  }
  // Circles that do not meet leave the cleared point, with the mean height
  // of the two sights already set.
  EXPECT_TRUE(sounds.played.empty());
  WorkMode = ModeResectionCircles;
  HeightFromPointA = 12.345;
  HeightFromPointB = 12.351;
  Sights("50", "50", "90");
  // (0, 0) is also a valid station in StationBothWays, so only the return value tells failure from
  // success.
  Calc_Resection(screen, 0, 0);
  EXPECT_EQ(CurPointX, 0);
  EXPECT_EQ(CurPointY, 0);
  EXPECT_NEAR(CurPointH, 12.348, 1e-9);

  // A typed angle of 60 minutes sounds the alarm of the angle check.
  Sights("100", "100", "90.6");
  EXPECT_FALSE(Calc_Resection(screen, 0, 0));
  EXPECT_EQ(Sounds_Played(), (std::vector<int>{13}));
}

TEST_F(Resection, HeightReport) {
  struct Case {
    Integer mode;
    const char* last;
  };
  const Case cases[] = {{ModeResectionCircles, "  平均"}, {ModeResectionRadial, "  Ａ点"}};
  for (const auto& c : cases) {
    messages.boxes.clear();
    WorkMode = c.mode;
    HeightFromPointA = 12.345;
    HeightFromPointB = 12.351;
    // The report prints this value as it stands in both modes; only the closing word depends on
    // the mode.
    CurPointH = 12.348;
    Show_Resection_Heights();
    EXPECT_EQ(messages.Texts(),
              (QStringList{QStringLiteral("Ａ点から＝ 12.345\r\nＢ点から＝ 12.351\r\n"
                                          "較差\u3000 \u3000＝ 0.006\r\n採用標高＝ 12.348") +
                           QString::fromUtf8(c.last) + QStringLiteral("\r\n")}));
  }
  messages.boxes.clear();
  // With one height missing there is nothing to compare, and no box appears.
  HeightFromPointB = NoHeight;
  Show_Resection_Heights();
  EXPECT_TRUE(messages.boxes.empty());
}

}  // namespace
