// Stakes on a single straight, simple curve or clothoid (modes 15 to 18).
#include <cmath>

#include "core/Geometry.h"
#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/State.h"
#include "route/Element_Stakes.h"
#include "support/Recording_Screen.h"
#include "support/Test_Doubles.h"

#include <gtest/gtest.h>

namespace brolvex {
namespace {

class Element_Stakes_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    StationPitch = 20;
    ChainageDecimals = 0;
    WidthDecimals = 0;
    RosenIsRiver = 0;
    VoiceGuideOn = 1;   // every numbered sound under its own file
    Clear_Point_List();
  }
  void TearDown() override {
    Clear_Point_List();
    StationPitch = 0;
    VoiceGuideOn = 0;
    WorkMode = ModeRadial;
  }
  // Two points and the fields of a mode.
  void Set_Up_Points(Integer mode, Double x2, Double y2,
             std::initializer_list<std::pair<const char16_t*, const char*>> fields) {
    WorkMode = mode;
    PointCount = 2;
    PointName[1] = QStringLiteral("A");
    PointX[1] = 0, PointY[1] = 0;
    PointName[2] = QStringLiteral("B");
    PointX[2] = x2, PointY[2] = y2;
    Rebuild_Point_Name_Index();
    StationIndex = 1;
    BacksightIndex = 2;
    for (const auto& [name, text] : fields) screen_.C(name).text = QString::fromLatin1(text);
  }
  Recording_Screen screen_;
  Recording_Sounds sounds_;
  Scripted_Messages messages_;
};

TEST_F(Element_Stakes_Test, LineStakesAndTheirSides) {
  struct Row { const char* ih; const char* fh; const char* s; Double x, y; bool result; };
  const Row rows[] = {{"0", "0", "50", 40, 0, true},  {"2", "3", "50", 40, -2, true}, {"0", "-3", "50", 40, -3, true},
                      {"0", "0", "5", -5, 0, true},   {"0", "0", "0", -10, 0, false}};
  for (const Row& r : rows) {
    Set_Up_Points(ModeRosenStraight, 100, 0, {{u"txtSuihei", "10"}, {u"txtKyori", r.s}, {u"txtIH", r.ih}, {u"txtFH", r.fh},
                                      {u"txtTen", "P"}});
    EXPECT_EQ(Calc_Line_Stake(screen_, 1), r.result) << r.ih << " " << r.fh << " " << r.s;
    EXPECT_NEAR(CurPointX, r.x, 1e-9);
    EXPECT_NEAR(CurPointY, r.y, 1e-9);
  }
  EXPECT_EQ(LineStakeFromChainage, 10);
  // Without a name: the name prompt and no stake to register.
  screen_.C(u"txtTen").text.clear();
  screen_.C(u"txtKyori").text = QStringLiteral("50");
  EXPECT_FALSE(Calc_Line_Stake(screen_, 1));
  EXPECT_EQ(sounds_.played.size(), 1u);
}

TEST_F(Element_Stakes_Test, CurvesByEcAndByIp) {
  // BC (0,0), IP (100,0): a right-hand curve of R = 100 from BC northwards.
  struct Row { Integer mode; const char* r; const char* ih; Double distance_from_centre; };
  const Row rows[] = {{ModeRosenCurveIp, "100", "2", 102}, {ModeRosenCurveIp, "-100", "2", 98},
                      {ModeRosenCurveIp, "100", "0", 100}};
  for (const Row& r : rows) {
    Set_Up_Points(r.mode, 100, 0, {{u"txtSuihei", r.r}, {u"txtVerti", "0"}, {u"txtKyori", "50"}, {u"txtIH", r.ih},
                           {u"txtFH", "0"}, {u"txtTen", "P"}});
    ASSERT_TRUE(Calc_Curve_Stake(screen_, 1)) << r.r;
    const Double cy = std::atof(r.r) > 0 ? 100 : -100;
    EXPECT_NEAR(Calc_Distance(0, cy, CurPointX, CurPointY), r.distance_from_centre, 1e-9) << r.r << " " << r.ih;
  }
  // By the EC: a quarter circle from (0,0) to (100,100); a negative target
  // is the curve length plus its magnitude.
  Set_Up_Points(ModeRosenCurveEc, 100, 100, {{u"txtSuihei", "100"}, {u"txtVerti", "0"}, {u"txtKyori", "-5"}, {u"txtIH", "0"},
                                      {u"txtFH", "0"}, {u"txtTen", ""}});
  Calc_Curve_Stake(screen_, 1);
  EXPECT_EQ(screen_.C(u"txtKyori").text, QStringLiteral("162.080"));
  EXPECT_EQ(screen_.C(u"txtTen").text, QStringLiteral("8+2.08"));
  // -100 on a curve 35.5 m long (R 100, chord 200 sin 0.1775) reads 135.500.
  Set_Up_Points(ModeRosenCurveEc, 200 * std::sin(0.1775), 0,
        {{u"txtSuihei", "100"}, {u"txtVerti", "0"}, {u"txtKyori", "-100"}, {u"txtIH", "0"}, {u"txtFH", "0"}, {u"txtTen", ""}});
  Calc_Curve_Stake(screen_, 1);
  EXPECT_EQ(screen_.C(u"txtKyori").text, QStringLiteral("135.500"));
  // A chord longer than the diameter: no stake; a redraw of the plan says
  // nothing (the refusal was told when the entry was made).
  sounds_.played.clear();
  Set_Up_Points(ModeRosenCurveEc, 300, 0, {{u"txtSuihei", "100"}, {u"txtKyori", "10"}, {u"txtTen", "P"}});
  EXPECT_FALSE(Calc_Curve_Stake(screen_, 1));
  EXPECT_TRUE(sounds_.played.empty());
  EXPECT_TRUE(messages_.boxes.empty());
  // Equal points are refused.
  BacksightIndex = 1;
  EXPECT_FALSE(Calc_Curve_Stake(screen_, 1));
}

TEST_F(Element_Stakes_Test, ClothoidFromKaAndPastItsReach) {
  // A = sqrt(25000), 100 m from KA: the series point 99.6007 along, 6.6476 across (right).
  Set_Up_Points(ModeRosenClothoid, 100, 0, {{u"txtSuihei", "158.113883"}, {u"txtVerti", "0"}, {u"txtKyori", "100"},
                                    {u"txtIH", "0"}, {u"txtFH", "0"}, {u"txtTen", "P"}});
  ASSERT_TRUE(Calc_Clothoid_Stake(screen_, 1));
  EXPECT_NEAR(CurPointX, 99.600740, 1e-5);
  EXPECT_NEAR(CurPointY, 6.647643, 1e-5);
  EXPECT_NEAR(ClothoidStakeParameter, 158.113883, 1e-9);
  // Measured back (S below S0) a left width lands on the right-hand normal.
  Set_Up_Points(ModeRosenClothoid, 100, 0, {{u"txtSuihei", "100"}, {u"txtVerti", "100"}, {u"txtKyori", "80"},
                                    {u"txtIH", "2"}, {u"txtTen", "P"}});
  ASSERT_TRUE(Calc_Clothoid_Stake(screen_, 1));
  EXPECT_GT(CurPointY, CurPoint2Y - 1e-9);
  // Beyond a tangent angle of pi: no stake, and nothing said on a redraw.
  sounds_.played.clear();
  Set_Up_Points(ModeRosenClothoid, 100, 0, {{u"txtSuihei", "10"}, {u"txtVerti", "0"}, {u"txtKyori", "100"}, {u"txtIH", "0"}});
  EXPECT_FALSE(Calc_Clothoid_Stake(screen_, 1));
  EXPECT_TRUE(sounds_.played.empty());
  EXPECT_TRUE(messages_.boxes.empty());
}

TEST_F(Element_Stakes_Test, ProposedNames) {
  struct Row { Double d, ih, fh; Byte river; const char* name; };
  const Row rows[] = {{45.5, 3.5, 0, 0, "2+5.50L3.50"}, {40, 0, 0, 0, "2+0"},     {39.999, 0, 0, 0, "1+20.00"},
                      {-5, 0, 0, 0, "-1+15.00"},       {40, -2, -3, 0, "2+0R-3.00"}, {40, 2, 3, 1, "2+0R3.00"}};
  for (const Row& r : rows) {
    RosenIsRiver = r.river;
    EXPECT_EQ(Stake_Name(r.d, r.ih, r.fh), QString::fromLatin1(r.name)) << r.d;
  }
}

}  // namespace
}  // namespace brolvex
