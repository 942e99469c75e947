// The inverse-width screen and the stake-out screen's route option.
#include "Route_Test.h"
#include "core/PointList.h"
#include "route/Inverse_Width.h"
#include "support/Recording_Screen.h"

namespace brolvex::test {
namespace {

class Inverse_Width_Test : public Route_Test {
 protected:
  void SetUp() override {
    Route_Test::SetUp();
    Clear_Point_List();
    Build({Bp(), {"EP", 100, 0}});
    for (const auto& [name, x, y] : {std::tuple{"P1", 30.0, 0.002}, std::tuple{"P2", 30.0, -0.002},
                                     std::tuple{"P3", 150.0, 0.0}, std::tuple{"C", 40.0, 0.0}, std::tuple{"S", 40.0, 5.0}}) {
      ++PointCount;
      PointName[std::size_t(PointCount)] = QString::fromLatin1(name);
      PointX[std::size_t(PointCount)] = x;
      PointY[std::size_t(PointCount)] = y;
      PointH[std::size_t(PointCount)] = 10;
    }
    Rebuild_Point_Name_Index();
    CrossSectionCenterIndex = 0;
    Target2Index = 0;
  }
  void TearDown() override {
    Clear_Point_List();
    StationIndex = TargetIndex = Target2Index = 0;
    Route_Test::TearDown();
  }
  Recording_Screen s_;
};

TEST_F(Inverse_Width_Test, SignedWidthOnTheScreenAndSideOnTheStakeOut) {
  struct Row { Long point; Byte river; const char* width; };
  for (const Row& r : {Row{1, 0, "0.00"}, Row{2, 0, "-0.00"}, Row{1, 1, "-0.00"}}) {
    RosenIsRiver = r.river;
    StationIndex = r.point;
    ASSERT_TRUE(Calc_Inverse_Width(s_, 1, 0));
    EXPECT_EQ(s_.C(u"txtKyori").text, QStringLiteral("30.00"));
    EXPECT_EQ(s_.C(u"txtTen").text, QStringLiteral("1+10"));
    EXPECT_EQ(s_.C(u"txtSuihei").text, QStringLiteral("30.000"));
    EXPECT_EQ(CurPointName, QStringLiteral("1+10"));
    EXPECT_EQ(InverseWidth[1].Offset > 0, r.point == 1 && r.river == 0) << r.point << r.river;
  }
  RosenIsRiver = 0;
  TargetIndex = 5;   // S, 5 m right
  ASSERT_TRUE(Calc_Inverse_Width(s_, 1, 1));
  EXPECT_EQ(s_.C(u"txtSuihei").text, QStringLiteral("40.00"));
  EXPECT_EQ(s_.C(u"txtIH").text, QStringLiteral("5.00"));
  EXPECT_EQ(s_.C(u"Label4").text, QStringLiteral("右"));
}

// Without a foot the boxes are emptied; the refusal is told for the user's
// entry (no_redraw 0), not again on each redraw of the plan.
TEST_F(Inverse_Width_Test, NoFootEmptiesTheBoxesAndSaysSoOnce) {
  Recording_Sounds sounds;
  StationIndex = 1;
  ASSERT_TRUE(Calc_Inverse_Width(s_, 1, 0));
  StationIndex = 3;   // beyond EP
  EXPECT_FALSE(Calc_Inverse_Width(s_, 0, 0));
  EXPECT_EQ(s_.C(u"txtKyori").text, QString());
  EXPECT_EQ(s_.C(u"txtSuihei").text, QString());
  EXPECT_EQ(sounds.played.size(), 1u);
  EXPECT_EQ(messages_.Texts(), QStringList{NoRouteFootMessage});
  EXPECT_FALSE(Calc_Inverse_Width(s_, 1, 0));
  EXPECT_EQ(sounds.played.size(), 1u);
  EXPECT_EQ(messages_.Texts().size(), 1);
}

TEST_F(Inverse_Width_Test, CrossSectionListsTheCentreThenSidePoints) {
  s_.C(u"CheckTrv").value = 1;
  s_.grid_cols = 7;
  s_.cells.assign(2, std::vector<QString>(7));
  // A side point before any centre point is refused.
  StationIndex = 5;
  EXPECT_FALSE(Calc_Inverse_Width(s_, 1, 0));
  EXPECT_EQ(messages_.Texts(), QStringList{NoCrossSectionCentreMessage});
  StationIndex = 4;   // C, on the centre line
  ASSERT_TRUE(Calc_Inverse_Width(s_, 1, 0));
  StationIndex = 5;   // S, 5 m right of C
  ASSERT_TRUE(Calc_Inverse_Width(s_, 1, 0));
  ASSERT_EQ(s_.cells.size(), 4u);
  EXPECT_EQ(s_.cells[1][1], QStringLiteral("C"));
  EXPECT_EQ(s_.cells[1][5], QStringLiteral("S"));
  EXPECT_EQ(s_.cells[1][3], QStringLiteral("40.00"));
  const std::pair<Long, Long> cyan_black{0xFFFF00, 0x000000};   // the centre's name, readable
  EXPECT_EQ((s_.cell_colors[{1, 1}]), cyan_black);
  EXPECT_EQ(s_.cells[2][1], QStringLiteral("S"));
  EXPECT_EQ(s_.cells[2][3], QStringLiteral("5.00"));
  EXPECT_EQ(s_.cells[2][4], QStringLiteral("10.000"));
  // The same point again lists nothing.
  ASSERT_TRUE(Calc_Inverse_Width(s_, 1, 0));
  EXPECT_EQ(s_.cells.size(), 4u);
  EXPECT_EQ(s_.grid_top_row, 1);   // every row in sight
  // A list longer than the grid shows scrolls to keep its newest row in sight.
  s_.grid_visible_rows = 3;
  StationIndex = 4;
  ASSERT_TRUE(Calc_Inverse_Width(s_, 1, 0));
  ASSERT_EQ(s_.cells.size(), 5u);
  EXPECT_EQ(s_.grid_top_row, 2);
}

}  // namespace
}  // namespace brolvex::test
