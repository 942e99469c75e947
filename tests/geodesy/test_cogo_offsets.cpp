/*
 * Checks points set off from a line A-B: on its extension, turned from it, shifted beside it, or
 * dropped onto it as the foot of a perpendicular. Both fixtures lay the main line due north from
 * the origin, so the distance along it shows up in X and an offset in Y, west being negative and
 * left. The tests type texts into the screen fields, run one routine and compare the current
 * point, the fields rewritten by it and the recorded drawing calls. Screen fields and calls carry
 * over from case to case unless a test sets or clears them.
 */
#include <cmath>

#include "test_cogo_support.h"

using namespace brolvex;
using namespace brolvex::cogo_test;

namespace {

class ExtensionOffset : public Cogo_Test {
 protected:
  void SetUp() override {
    Cogo_Test::SetUp();
    WorkMode = ModeExtensionOffset;
    // A and B have no heights. HA-HB rises 2 m in 100 m, SA-SB 4 m in 30 m.
    Load_Points({{"A", 0, 0}, {"B", 100, 0}, {"HA", 0, 0, 10}, {"HB", 100, 0, 12},
                 {"SA", 0, 0, 100}, {"SB", 30, 0, 104}, {"Flat", 0, 0}});
    Set(u"txtTen", "P1");
  }
};

TEST_F(ExtensionOffset, VariantsAndOffsets) {
  struct Case {
    const char* variant;
    const char* a;
    const char* b;
    int from_a;          // CheckTrv
    const char* d;       // txtSuihei
    const char* bs;      // direction of "方向"
    const char* verti;   // angle of "夾角"
    const char* left;    // txtIH
    const char* right;   // txtFH
    Double x, y;
  };
  // "距離" measures along A->B from B, or from A when CheckTrv is 1. "夾角" and "方向" start at A even
  // with CheckTrv 0: the angle case goes 10 m at 0 + 90 = 90 degrees to (0, 10), not to (100, 10).
  const Case cases[] = {
      {"距離", "A", "B", 0, "20", "", "", "", "", 120, 0},
      {"距離", "A", "B", 1, "20", "", "", "", "", 20, 0},
      {"距離", "A", "B", 1, "-20", "", "", "", "", -20, 0},
      {"距離", "A", "B", 0, "20", "", "", "3", "", 120, -3},    // left of north is west
      {"距離", "A", "B", 0, "20", "", "", "0", "3", 120, 3},
      {"距離", "A", "B", 0, "20", "", "", "0", "-3", 120, -3},
      {"距離", "A", "B", 0, "0", "", "", "", "", 100, 0},        // the base point itself
      {"夾角", "A", "B", 0, "-10", "", "90", "", "", 0, 10},     // turned clockwise, |d|
      {"方向", "A", nullptr, 0, "10", "45", "", "", "", 10 / std::sqrt(2.0), 10 / std::sqrt(2.0)},
  };
  for (const auto& c : cases) {
    // Every input is set again on each turn, because the fields keep their text from the case
    // before.
    Give(c.a, c.b);
    screen.C(u"CheckTrv").value = c.from_a;
    Set(u"CobTSSet", c.variant);
    Set(u"txtSuihei", c.d);
    Set(u"txtBs", c.bs);
    Set(u"txtVerti", c.verti);
    Set(u"txtIH", c.left);
    Set(u"txtFH", c.right);
    EXPECT_TRUE(Calc_Extension_Offset(screen, 0, 0)) << c.variant << c.d << c.left << c.right;
    EXPECT_NEAR(CurPointX, c.x, 1e-9) << c.variant << c.d << c.left << c.right;
    EXPECT_NEAR(CurPointY, c.y, 1e-9) << c.variant << c.d << c.left << c.right;
    EXPECT_EQ(CurPointH, NoHeight);
    EXPECT_EQ(CurPointName, QStringLiteral("P1"));
  }
  // The typed angles are read, not rewritten.
  EXPECT_EQ(Get(u"txtBs"), QStringLiteral("45"));
}

TEST_F(ExtensionOffset, HeightsAlongTheLine) {
  struct Case {
    int from_a;
    const char* d;
    const char* kyori;
    Double h;
    const char* kyori_after;
  };
  // Without a typed difference the grade decides: 12 + 20 x 2 / 100 = 12.4 beyond B, 10 + 50 x 2 /
  // 100 = 11 from A. A typed one replaces the grade and is added to the base height: 12 + 1.5 =
  // 13.5, 10 - 2 = 8.
  const Case cases[] = {
      {0, "20", "", 12.4, ""},          // the grade of A-B carried beyond B
      {1, "50", "", 11, ""},
      {0, "20", "1.5", 13.5, "1.500"},  // height difference from the base point B
      {1, "20", "-2", 8, "-2.000"},
  };
  Set(u"CobTSSet", "距離");
  for (const auto& c : cases) {
    Give("HA", "HB");
    screen.C(u"CheckTrv").value = c.from_a;
    Set(u"txtSuihei", c.d);
    Set(u"txtKyori", c.kyori);
    ASSERT_TRUE(Calc_Extension_Offset(screen, 1, 0));
    EXPECT_NEAR(CurPointH, c.h, 1e-9) << c.d << c.kyori;
    // A typed difference is written back with three decimals; an empty field stays empty.
    EXPECT_EQ(Get(u"txtKyori"), QString::fromUtf8(c.kyori_after));
  }
  // A base without height gives none; so does a line with one end without height.
  Give("HA", "B");
  // With CheckTrv 0 the base is B, the end without height, and the 10 m of HA does not stand in
  // for it.
  screen.C(u"CheckTrv").value = 0;
  Set(u"txtKyori", "1.5");
  ASSERT_TRUE(Calc_Extension_Offset(screen, 1, 0));
  EXPECT_EQ(CurPointH, NoHeight);
  Set(u"txtKyori", "");
  ASSERT_TRUE(Calc_Extension_Offset(screen, 1, 0));
  EXPECT_EQ(CurPointH, NoHeight);
}

TEST_F(ExtensionOffset, SlopeLineProducedBeyondB) {
  Set(u"CobTSSet", "３Ｄ");
  Give("SA", "SB");
  // This distance runs along the slope, so it is split by the slope length: 5 x 30 / 30.2655 =
  // 4.9561 north and 5 x 4 / 30.2655 = 0.6608 up.
  Set(u"txtSuihei", "5");
  ASSERT_TRUE(Calc_Extension_Offset(screen, 0, 0));
  // S = 30.2655 m: 4.9561 m further north at 104.6608.
  EXPECT_NEAR(CurPointX, 34.9561, 5e-5);
  EXPECT_NEAR(CurPointY, 0, 1e-9);
  EXPECT_NEAR(CurPointH, 104.6608, 5e-5);

  Set(u"txtSuihei", "0");
  ASSERT_TRUE(Calc_Extension_Offset(screen, 0, 0));
  // A zero distance gives B itself, so the comparison can be exact.
  EXPECT_EQ(CurPointX, 30);
  EXPECT_EQ(CurPointH, 104);

  // Without both heights: the message, and only A-B drawn.
  screen.calls.clear();
  Give("A", "SB");
  EXPECT_FALSE(Calc_Extension_Offset(screen, 1, 0));
  EXPECT_EQ(messages.Texts(), (QStringList{QStringLiteral("標高値が無効です。")}));
  EXPECT_EQ(screen.Call_Names(), (QStringList{"Draw_Line_Clipped"}));
}

TEST_F(ExtensionOffset, MissingPointsAndNames) {
  Set(u"CobTSSet", "距離");
  Give("A");
  EXPECT_FALSE(Calc_Extension_Offset(screen, 0, 0));
  EXPECT_TRUE(screen.calls.empty());
  // "方向" needs no B.
  Set(u"CobTSSet", "方向");
  Set(u"txtSuihei", "10");
  EXPECT_TRUE(Calc_Extension_Offset(screen, 0, 0));
  Set(u"txtTen", " ");
  EXPECT_FALSE(Calc_Extension_Offset(screen, 0, 0));
  // Just one sound in the whole test so far: the missing B above was refused silently, the blank
  // name was not.
  EXPECT_EQ(Sounds_Played(), (std::vector<int>{17}));
  // A and B at one place: no grade to carry.
  Set(u"txtTen", "P1");
  Load_Points({{"A", 0, 0, 10}, {"B", 0, 0, 12}});
  // Give turns names into indices of the current list, so it has to follow Load_Points.
  Give("A", "B");
  Set(u"CobTSSet", "距離");
  Set(u"txtKyori", "");
  EXPECT_FALSE(Calc_Extension_Offset(screen, 0, 0));
}

class ParallelPerpendicular : public Cogo_Test {
 protected:
  void SetUp() override {
    Cogo_Test::SetUp();
    // C1 lies west of the line, C2 east and beyond B, C3 on the line itself.
    Load_Points({{"A", 0, 0}, {"B", 10, 0}, {"C1", 5, -3}, {"C2", 15, 3}, {"C3", 4, 0}});
    // For the parallel line txtKyori holds the name of A' and txtTen that of B'.
    Set(u"txtKyori", "PA");
    Set(u"txtTen", "PB");
  }
};

TEST_F(ParallelPerpendicular, ParallelShift) {
  struct Case {
    const char* left;
    const char* right;
    bool result;
    Double y;   // of both shifted ends
  };
  const Case cases[] = {
      {"2", "", true, -2},    // 2 m west, left of the northward line
      {"", "2", true, 2},
      {"0", "-2", true, -2},  // a negative right shift goes left
      {"-1", "0", false, 0},  // no shift
  };
  WorkMode = ModeParallelLine;
  for (const auto& c : cases) {
    // 77 is a marker: when there is no shift, the routine must leave the current point untouched.
    CurPointX = CurPointY = 77;
    Give("A", "B");
    Set(u"txtIH", c.left);
    Set(u"txtFH", c.right);
    EXPECT_EQ(Calc_Parallel_Line(screen, 0, 0), c.result) << c.left << c.right;
    if (!c.result) {
      EXPECT_EQ(CurPointX, 77);
      continue;
    }
    EXPECT_NEAR(CurPointX, 0, 1e-9);
    EXPECT_NEAR(CurPointY, c.y, 1e-9);
    EXPECT_NEAR(CurPoint2X, 10, 1e-9);
    EXPECT_NEAR(CurPoint2Y, c.y, 1e-9);
    EXPECT_EQ(CurPointH, NoHeight);
    EXPECT_EQ(CurPointName, QStringLiteral("PB"));
  }
  // The loop does not clear the calls, so the first two marks come from the first case, A' before
  // B'.
  const auto marks = screen.Calls_Named("Draw_Current_Point");
  ASSERT_GE(marks.size(), 2u);
  EXPECT_EQ(marks[0].text, QStringLiteral("PA"));
  EXPECT_EQ(marks[1].text, QStringLiteral("PB"));

  // B' without a name: computed, marked A' only, refused.
  screen.calls.clear();
  Set(u"txtIH", "2");
  Set(u"txtTen", "");
  EXPECT_FALSE(Calc_Parallel_Line(screen, 0, 0));
  // A' is marked before the missing name of B' stops the routine, so a refusal still leaves one
  // mark and the computed coordinates.
  EXPECT_EQ(screen.Calls_Named("Draw_Current_Point").size(), 1u);
  EXPECT_NEAR(CurPointY, -2, 1e-9);
  EXPECT_EQ(Sounds_Played(), (std::vector<int>{17}));
}

TEST_F(ParallelPerpendicular, FootDistancesAndSide) {
  struct Case {
    const char* c;
    Double fx;
    const char* along;
    const char* off;
    const char* side;
  };
  // The line runs along Y = 0 from the origin, so the foot takes the X of C and the offset is |Y|.
  // The distance along is counted from A and not cut off at B: 15 for C2. An offset of zero counts
  // as right.
  const Case cases[] = {
      {"C1", 5, "5.000", "3.000", "左"},
      {"C2", 15, "15.000", "3.000", "右"},   // beyond B
      {"C3", 4, "4.000", "0.000", "右"},     // on the line
  };
  WorkMode = ModePerpendicular;
  for (const auto& c : cases) {
    screen.calls.clear();
    Give("A", "B", c.c);
    EXPECT_TRUE(Calc_Perpendicular(screen, 0, 0)) << c.c;
    EXPECT_NEAR(CurPointX, c.fx, 1e-9);
    EXPECT_NEAR(CurPointY, 0, 1e-9);
    EXPECT_EQ(Get(u"txtVerti"), QString::fromUtf8(c.along));
    EXPECT_EQ(Get(u"txtKyori"), QString::fromUtf8(c.off));
    EXPECT_EQ(Get(u"Label4"), QString::fromUtf8(c.side));
    EXPECT_TRUE(screen.C(u"Label4").visible);
  }
  // The figure: given line, dashed B-F, both labels drawn as placed, C-F.
  EXPECT_EQ(screen.Call_Names(),
            (QStringList{"Draw_Plan", "Draw_Line_Clipped", "Draw_Line_Clipped", "Place_Text_Along_Line",
                         "Draw_Plan_Texts", "Place_Text_Along_Line", "Draw_Plan_Texts",
                         "Draw_Line_Clipped", "Draw_Current_Point"}));
  const auto dashed = screen.Calls_Named("Draw_Line_Clipped")[1];
  EXPECT_EQ(dashed.style, StyleDashed);
  EXPECT_EQ(dashed.width, 1);
  // These are the calls of the last case, C3: offset 0.000 and the foot at X = 4.
  const auto label = screen.Calls_Named("Place_Text_Along_Line")[1];
  EXPECT_EQ(label.text, QStringLiteral("0.000"));
  EXPECT_EQ(label.values[0], 2);   // kind 2: to the position of the foot
  EXPECT_EQ(label.values[3], 4);
  EXPECT_EQ(screen.Calls_Named("Draw_Plan_Texts")[0].values[2], 9999);
  EXPECT_EQ(screen.edit_text_index, 0);

  // Without C only the given line stands.
  screen.calls.clear();
  Give("A", "B");
  EXPECT_FALSE(Calc_Perpendicular(screen, 1, 0));
  EXPECT_EQ(screen.Call_Names(), (QStringList{"Draw_Line_Clipped"}));
}

}  // namespace
