#include "test_cogo_support.h"

using namespace brolvex;
using namespace brolvex::cogo_test;

namespace {

class Inverse : public Cogo_Test {
 protected:
  void SetUp() override {
    Cogo_Test::SetUp();
    Load_Points({{"O", 0, 0, 10}, {"NE", 100, 100, 12.5}, {"W", 0, -50}, {"N", 100, 0}, {"E", 0, 100},
                 {"Almost", 100, -0.000193925}, {"Odd", 12.3459, 0}, {"F1", 0, 100000},
                 {"F2", 1000.0006, 100000}});
  }
};

TEST_F(Inverse, DistanceAndDirection) {
  struct Case {
    const char* a;
    const char* b;
    const char* distance;
    const char* direction;
    const char* dh;
  };
  const Case cases[] = {
      {"O", "NE", "141.421", "45.0000", "2.500"},
      {"O", "W", "50.000", "270.0000", ""},          // B without height
      {"O", "Almost", "100.000", "0.0000", ""},      // 359 59 59.6 rounds up to a full circle
      {"NE", "O", "141.421", "225.0000", "-2.500"},
  };
  WorkMode = ModeDistanceDirection;
  for (const auto& c : cases) {
    Give(c.a, c.b);
    Calc_Distance_Direction(screen, 0);
    EXPECT_EQ(Get(u"txtSuihei"), QString::fromUtf8(c.distance)) << c.b;
    EXPECT_EQ(Get(u"txtVerti"), QString::fromUtf8(c.direction)) << c.b;
    EXPECT_EQ(Get(u"txtKyori"), QString::fromUtf8(c.dh)) << c.b;
  }
  // The fields are filled before the plan is redrawn and labelled.
  EXPECT_EQ(screen.calls.back().name, QStringLiteral("Draw_Plan_Texts"));
  const auto labels = screen.Calls_Named("Place_Text_Along_Line");
  ASSERT_GE(labels.size(), 2u);
  EXPECT_EQ(labels[labels.size() - 2].values[0], 0);
  EXPECT_EQ(labels[labels.size() - 2].colour, ColorRed);
  EXPECT_EQ(labels.back().values[0], 1);
  EXPECT_EQ(labels.back().colour, ColorBlue);
  EXPECT_EQ(labels.back().text, QStringLiteral("225.0000"));
}

TEST_F(Inverse, StAngleAndDistances) {
  struct Case {
    const char* a;
    const char* c;
    const char* angle;
  };
  const Case cases[] = {{"N", "E", "90.0000"}, {"E", "N", "270.0000"}, {"N", "NE", "45.0000"}};
  WorkMode = ModeStCalc;
  for (const auto& c : cases) {
    screen.calls.clear();
    Give(c.a, "O", c.c);
    Calc_ST_Angle_Distance(screen, 0);
    EXPECT_EQ(Get(u"txtKyori"), QStringLiteral("100.000"));
    EXPECT_EQ(Get(u"txtVerti"), QString::fromUtf8(c.angle)) << c.a << c.c;
  }
  const auto arc = screen.Calls_Named("Draw_Arc_Between_Points");
  ASSERT_EQ(arc.size(), 1u);
  // About B from the direction of C to that of A, 5 x 10 pixels.
  EXPECT_EQ(arc[0].values, (std::vector<Double>{100, 100, 0, 0, 100, 0, 5}));
  EXPECT_EQ(arc[0].colour, ColorMagenta);
  const auto angle = screen.Calls_Named("Place_Angle_Text");
  ASSERT_EQ(angle.size(), 1u);
  EXPECT_EQ(angle[0].values[0], 1);   // at the vertex O, towards C
  EXPECT_EQ(angle[0].values[1], 2);
  EXPECT_NEAR(angle[0].values[2], Pi / 4, 1e-12);
  EXPECT_EQ(angle[0].text, QStringLiteral("45.0000"));
  EXPECT_EQ(Get(u"txtTen"), QStringLiteral("141.421"));

  // Without C only A-B is drawn and labelled; the other fields keep their texts.
  screen.calls.clear();
  Give("N", "O");
  Set(u"txtTen", "old");
  Set(u"txtVerti", "old");
  Calc_ST_Angle_Distance(screen, 1);
  EXPECT_EQ(screen.Call_Names(), (QStringList{"Draw_Line_Clipped", "Place_Text_Along_Line", "Draw_Plan_Texts"}));
  EXPECT_EQ(Get(u"txtTen"), QStringLiteral("old"));
  EXPECT_EQ(Get(u"txtVerti"), QStringLiteral("old"));

  screen.calls.clear();
  Give(nullptr, "O", "N");
  Calc_ST_Angle_Distance(screen, 0);
  EXPECT_TRUE(screen.calls.empty());
}

TEST_F(Inverse, TruncatedAndSphericalDistances) {
  DistTruncate = 1;
  Give("O", "Odd");
  Calc_Distance_Direction(screen, 1);
  EXPECT_EQ(Get(u"txtSuihei"), QStringLiteral("12.345"));

  // 1000.0006 m at Y = 100 km (scale factor 1.000023): distance and
  // direction divides the millimetre distance, the ST calculation the full one.
  ShowSphericalDist = 1;
  Give("F1", "F2");
  Calc_Distance_Direction(screen, 1);
  EXPECT_EQ(Get(u"txtSuihei"), QStringLiteral("999.978"));
  Calc_ST_Angle_Distance(screen, 1);
  EXPECT_EQ(Get(u"txtKyori"), QStringLiteral("999.977"));
}

}  // namespace
