#include <cmath>

#include "test_cogo_support.h"

#include "core/Work_Mode_Handler.h"
#include "geodesy/Cogo_Mode_Handlers.h"

using namespace brolvex;
using namespace brolvex::cogo_test;

namespace {

class CornerCut : public Cogo_Test {
 protected:
  void SetUp() override {
    Cogo_Test::SetUp();
    WorkMode = ModeCornerCut;
    // The corner B at the origin; A north of it, the other points around it.
    Load_Points({{"A", 10, 0}, {"B", 0, 0}, {"East", 0, 10}, {"South", -10, 0}, {"West", 0, -10},
                 {"OnBA", 5, 0}});
    Set(u"txtTen", "K1");
    Set(u"txtdh", "K2");
  }
};

TEST_F(CornerCut, CutPointsByCornerAngle) {
  struct Case {
    const char* c;
    const char* length;
    Double d;            // corner to each cut point
    Double ba_x, ba_y;   // cut point on B->A (the current point)
    Double bc_x, bc_y;   // cut point on B->C (the second point)
  };
  const Double h = 4 / std::sqrt(2.0);
  const Case cases[] = {
      {"East", "4", h, h, 0, 0, h},          // 90 degrees
      {"South", "4", 2, 2, 0, -2, 0},        // a straight line through B: L / 2 each way
      {"West", "4", h, h, 0, 0, -h},         // 270 degrees clockwise: folded to 90
  };
  for (const auto& c : cases) {
    Give("A", "B", c.c);
    Set(u"txtVerti", c.length);
    CurPointName = QStringLiteral("kept");
    EXPECT_TRUE(Calc_Corner_Cut(screen, 0)) << c.c;
    EXPECT_NEAR(CurPointX, c.ba_x, 1e-9) << c.c;
    EXPECT_NEAR(CurPointY, c.ba_y, 1e-9) << c.c;
    EXPECT_NEAR(CurPoint2X, c.bc_x, 1e-9) << c.c;
    EXPECT_NEAR(CurPoint2Y, c.bc_y, 1e-9) << c.c;
    EXPECT_EQ(CurPointH, NoHeight);
    EXPECT_EQ(Get(u"txtKyori"), Format_Decimals(c.d, 3)) << c.c;
    EXPECT_EQ(Get(u"txtVerti"), QStringLiteral("4.000"));
    EXPECT_EQ(CurPointName, QStringLiteral("kept"));
  }
}

TEST_F(CornerCut, FigureMarksBothNamedPointsAndTheCutLine) {
  Give("A", "B", "East");
  Set(u"txtVerti", "4");
  ASSERT_TRUE(Calc_Corner_Cut(screen, 0));
  EXPECT_EQ(screen.Call_Names(), (QStringList{"Draw_Plan", "Draw_Line_Clipped", "Draw_Line_Clipped",
                                              "Draw_Current_Point", "Draw_Current_Point",
                                              "Draw_Line_Clipped"}));
  const auto marks = screen.Calls_Named("Draw_Current_Point");
  EXPECT_EQ(marks[0].text, QStringLiteral("K2"));   // on B->C, named from txtdh
  EXPECT_EQ(marks[1].text, QStringLiteral("K1"));   // on B->A, named from txtTen
  const auto lines = screen.Calls_Named("Draw_Line_Clipped");
  EXPECT_EQ(lines[0].colour, ColorRed);
  EXPECT_EQ(lines[2].colour, ColorBlue);
  EXPECT_EQ(lines[2].width, 2);
}

TEST_F(CornerCut, NoAngleOrNoLengthGivesNoCut) {
  // C on the ray B->A: the angle is 0; only the two sides are drawn.
  Give("A", "B", "OnBA");
  Set(u"txtVerti", "4");
  EXPECT_FALSE(Calc_Corner_Cut(screen, 1));
  EXPECT_EQ(screen.Call_Names(), (QStringList{"Draw_Line_Clipped", "Draw_Line_Clipped"}));

  // Without C only A-B is drawn, the length is still rewritten.
  screen.calls.clear();
  Give("A", "B");
  Set(u"txtVerti", "4.5");
  EXPECT_FALSE(Calc_Corner_Cut(screen, 1));
  EXPECT_EQ(screen.Call_Names(), (QStringList{"Draw_Line_Clipped"}));
  EXPECT_EQ(Get(u"txtVerti"), QStringLiteral("4.500"));

  Give("A", "B", "East");
  Set(u"txtVerti", "0");
  EXPECT_FALSE(Calc_Corner_Cut(screen, 1));
  EXPECT_EQ(Get(u"txtVerti"), QStringLiteral("0"));

  screen.calls.clear();
  Give(nullptr, "B", "East");
  EXPECT_FALSE(Calc_Corner_Cut(screen, 0));
  EXPECT_TRUE(screen.calls.empty());
}

TEST_F(CornerCut, AnEmptyNameSoundsButTheCutStands) {
  Give("A", "B", "East");
  Set(u"txtVerti", "4");
  Set(u"txtdh", "  ");
  EXPECT_TRUE(Calc_Corner_Cut(screen, 1));
  EXPECT_EQ(Sounds_Played(), (std::vector<int>{17}));
  ASSERT_EQ(screen.Calls_Named("Draw_Current_Point").size(), 1u);
  EXPECT_EQ(screen.Calls_Named("Draw_Current_Point")[0].text, QStringLiteral("K1"));
}

// The plan's redraw draws the mode's figure again on every zoom or pan: the
// cut and its named point, without the nameless point's sound each time.
TEST_F(CornerCut, RedrawDrawsTheCutWithoutTheNamelessSound) {
  Install_Cogo_Mode_Handlers();
  Give("A", "B", "East");
  Set(u"txtVerti", "4");
  Set(u"txtdh", "");
  const Work_Mode_Handler* handler = Work_Mode_Handler_Of(ModeCornerCut);
  ASSERT_TRUE(handler && handler->plan_overlay);
  for (int redraw = 0; redraw < 2; ++redraw) handler->plan_overlay(screen);
  EXPECT_TRUE(Sounds_Played().empty());
  ASSERT_EQ(screen.Calls_Named("Draw_Current_Point").size(), 2u);
  EXPECT_EQ(screen.Calls_Named("Draw_Current_Point")[1].text, QStringLiteral("K1"));
  Uninstall_All_Work_Mode_Handlers();
}

TEST_F(CornerCut, RegisterStoresOnlyNamedCutPoints) {
  struct Case {
    const char* ten;
    const char* dh;
    bool result;
    QStringList stored;        // names appended, in order
    std::vector<int> sounds;
  };
  const Case cases[] = {
      {"K1", "K2", true, {"K1", "K2"}, {6}},
      {"K1", "", true, {"K1"}, {17, 6}},   // 17 for the nameless point, 6 for the stored one
      {"", "K2", true, {"K2"}, {17, 6}},
      {"", " ", false, {}, {17, 17, 2}},   // and told: nothing stored
  };
  for (const auto& c : cases) {
    Load_Points({{"A", 10, 0}, {"B", 0, 0}, {"East", 0, 10}});
    sounds.played.clear();
    Give("A", "B", "East");
    Set(u"txtVerti", "4");
    Set(u"txtTen", c.ten);
    Set(u"txtdh", c.dh);
    EXPECT_EQ(Register_Corner_Cut(screen), c.result) << c.ten << "/" << c.dh;
    QStringList stored;
    for (Long i = 4; i <= PointCount; ++i) {
      stored << PointName[i];
      EXPECT_EQ(PointH[i], NoHeight);
      EXPECT_EQ(PointKind[i], KindIntersection);
    }
    EXPECT_EQ(stored, c.stored) << c.ten << "/" << c.dh;
    EXPECT_EQ(Sounds_Played(), c.sounds) << c.ten << "/" << c.dh;
  }
  // The cut point on B->A under txtTen, the one on B->C under txtdh.
  Load_Points({{"A", 10, 0}, {"B", 0, 0}, {"East", 0, 10}});
  Give("A", "B", "East");
  Set(u"txtTen", "K1");
  Set(u"txtdh", "K2");
  ASSERT_TRUE(Register_Corner_Cut(screen));
  EXPECT_NEAR(PointX[4], 4 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(PointY[4], 0, 1e-9);
  EXPECT_NEAR(PointX[5], 0, 1e-9);
  EXPECT_NEAR(PointY[5], 4 / std::sqrt(2.0), 1e-9);
}

TEST_F(CornerCut, RegisterRefusesACutThatCannotBeComputedInWords) {
  struct Case {
    const char *a, *b, *c, *length, *ten, *dh;
    const char* words;
  };
  const Case cases[] = {
      {"A", "B", nullptr, "4", "K1", "K2", "隅切りする角の３点を入力してください。"},
      {nullptr, "B", "East", "4", "K1", "K2", "隅切りする角の３点を入力してください。"},
      {"A", "B", "East", "0", "K1", "K2", "隅切り長を入力してください。"},
      {"A", "B", "OnBA", "4", "K1", "K2", "隅の角度が０のため隅切りできません。"},
      {"A", "B", "East", "4", "", "", "点名を入力してください。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    messages.boxes.clear();
    sounds.played.clear();
    Give(c.a, c.b, c.c);
    Set(u"txtVerti", c.length);
    Set(u"txtTen", c.ten);
    Set(u"txtdh", c.dh);
    EXPECT_FALSE(Register_Corner_Cut(screen));
    EXPECT_EQ(PointCount, 6);
    ASSERT_FALSE(Sounds_Played().empty());
    EXPECT_EQ(Sounds_Played().back(), 2);
    EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.words)});
  }
}

}  // namespace
