// Helmert and two-point transform: the fit, the summary as shown, and the
// mode's refusals, point choice and registration.
#include <gtest/gtest.h>

#include <cmath>

#include "core/PointList.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Work_Mode_Handler.h"
#include "geodesy/Cogo_Mode_Handlers.h"
#include "geodesy/GeodesyState.h"
#include "geodesy/Helmert.h"
#include "support/Recording_Screen.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

// Checks the Helmert transform at three depths: the fit and its residuals on plain pairs, the
// question text built from a fit, and the whole mode from grid and picked points to registered
// points. The fit tests get their data as arguments, while the mode tests work through global
// state (point list, selection, name affix) that the fixture fills before each test and empties
// after it. A mode run reads the pairs, fits, transforms, asks, and registers on Yes. Scripted
// answers take the user's place and a recording screen keeps the drawing calls.
constexpr Double Deg = Pi / 180;

// Three pairs: a turn of 90 degrees and a shift, with the third target 0.3 m
// off in X. The expected values come from a general least-squares solution.
const std::vector<Helmert_Pair> ThreePairs = {
    {0, 0, 1000, 2000}, {100, 0, 1000, 2100}, {0, 100, 900.3, 2000}};

TEST(HelmertFit, ExamplesOfTwoAndThreePairs) {
  struct Case {
    const char* what;
    std::vector<Helmert_Pair> pairs;
    int scale_fixed;
    Double scale, rotation_deg;
    Double px, py, qx, qy;   // a point and where it goes
  };
  // Each pair reads source x, y, then target x, y. In the fixed-scale row the source centre (50,
  // 0) goes to the target centre (100, 0), so x = 100 lands at 100 + (100 - 50) * 1 = 150, while
  // the scale reported by the fit is still 2. In the row before, where the scale is applied, the
  // same point reaches 200.
  const Case cases[] = {
      {"pure shift", {{0, 0, 10, 20}, {100, 0, 110, 20}}, 0, 1, 0, 50, 50, 60, 70},
      {"quarter turn", {{0, 0, 0, 0}, {100, 0, 0, 100}}, 0, 1, 90, 50, 0, 0, 50},
      {"scale 2", {{0, 0, 0, 0}, {100, 0, 200, 0}}, 0, 2, 0, 100, 0, 200, 0},
      {"scale 2 fixed at 1.0: only shifted and turned", {{0, 0, 0, 0}, {100, 0, 200, 0}}, 1, 2, 0, 100, 0, 150, 0},
      {"half turn", {{0, 0, 0, 0}, {100, 0, -100, 0}}, 0, 1, 180, 0, 10, 0, -10},
      {"three pairs, least squares", ThreePairs, 0, 0.998500282, 90.043036381, 50, 50, 950.1125, 2049.9625},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto fit = Fit_Helmert(c.pairs, c.scale_fixed);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->scale, c.scale, 1e-9);
    // The expected angle is written to nine decimals of a degree, so it can be off by 5e-10
    // degrees, about 8.7e-12 rad. A tolerance much tighter than 1e-11 could fail on that rounding
    // alone.
    EXPECT_NEAR(fit->rotation, c.rotation_deg * Deg, 1e-11);
    Double x = 0, y = 0;
    Apply_Helmert(*fit, c.px, c.py, x, y);
    EXPECT_NEAR(x, c.qx, 1e-9);
    EXPECT_NEAR(y, c.qy, 1e-9);
  }
}

TEST(HelmertFit, ResidualsOfThreePairs) {
  const auto fit = Fit_Helmert(ThreePairs, 0);
  ASSERT_TRUE(fit);
  // RMS divides by n * n = 9, the standard deviation by 2n - 4 = 2.
  EXPECT_NEAR(fit->rms_x, 0.035355339, 1e-9);
  EXPECT_NEAR(fit->rms_y, 0.035355339, 1e-9);
  ASSERT_TRUE(fit->has_sigma);
  // The squared residuals add up to 0.01125 on each axis, hence sqrt(0.01125 / 9) = 0.035355 for
  // both RMS values. The two axes together give 0.0225, and sqrt(0.0225 / 2) = 0.106066.
  EXPECT_NEAR(fit->sigma, 0.106066017, 1e-9);

  // Two pairs determine shift, turn and scale exactly. 2n - 4 is then 0 and there is nothing to
  // divide by, so the fit succeeds but reports no standard deviation.
  const auto two = Fit_Helmert(std::vector<Helmert_Pair>{{0, 0, 5, 5}, {10, 0, 15, 5}}, 0);
  ASSERT_TRUE(two);
  EXPECT_FALSE(two->has_sigma);
}

// Scale and rotation need sources that lie apart. Two sources at (5, 5), or a single pair, give an
// empty result, even though the two targets of the first call are 10 m apart.
TEST(HelmertFit, NoFitWithoutTwoDistinctSources) {
  EXPECT_FALSE(Fit_Helmert(std::vector<Helmert_Pair>{{5, 5, 0, 0}, {5, 5, 10, 0}}, 0));
  EXPECT_FALSE(Fit_Helmert(std::vector<Helmert_Pair>{{0, 0, 1, 1}}, 0));
}

// HelmertSigma is a global that a run writes only when its fit has a standard deviation. The exact
// fit of two pairs leaves the 0.5 put in here, and the three-pair run replaces it, so after a
// two-pair run the global still describes an earlier one.
TEST(HelmertFit, SigmaOfAFitOfTwoPairsKeepsTheLastValue) {
  HelmertSigma = 0.5;
  std::vector<Double> x{1}, y{1}, ox(1), oy(1);
  ASSERT_TRUE(Helmert_Transform_Points(0, std::vector<Helmert_Pair>{{0, 0, 0, 0}, {10, 0, 10, 0}}, x, y, ox, oy));
  EXPECT_EQ(HelmertSigma, 0.5);
  ASSERT_TRUE(Helmert_Transform_Points(0, ThreePairs, x, y, ox, oy));
  EXPECT_NEAR(HelmertSigma, 0.106066017, 1e-9);
}

TEST(HelmertSummary, TextAsShown) {
  const auto three = *Fit_Helmert(ThreePairs, 0);
  // The rotation is shown as degrees, then minutes and seconds after the point, not as decimal
  // degrees: 90.043036 has 0.043036 * 60 = 2.582 minutes, which is 2 minutes 34.9 seconds, so the
  // text reads 90.0235.
  EXPECT_EQ(Helmert_Question_Text(Helmert_Summary_Text(three, 3, 0), 0),
            QString::fromUtf8("標準偏差          = 0.106m\r\n"
                              "平均二乗誤差 Ｘ = 0.035m\r\n"
                              "平均二乗誤差 Ｙ = 0.035m\r\n"
                              "距離比率          = 0.998500\r\n"
                              "回転角             = 90.0235\r\n"
                              "\r\n"
                              "登録しますか。"));
  // With the scale fixed the fitted scale is still shown, with the note.
  const auto fixed = *Fit_Helmert(std::vector<Helmert_Pair>{{0, 0, 0, 0}, {100, 0, 200, 0}}, 1);
  // With two pairs the lines for the standard deviation and both RMS values drop out. The last
  // argument of the summary adds the note about 1.0; the scale in the fit stays 2 and could not
  // tell that it was fixed.
  EXPECT_EQ(Helmert_Question_Text(Helmert_Summary_Text(fixed, 2, 1), 0),
            QString::fromUtf8("距離比率          = 2.000000\r\n"
                              "回転角             = 0.0000\r\n"
                              "計算に使用する距離比率は 1.0 です。\r\n"
                              "\r\n"
                              "登録しますか。"));
  const auto two = *Fit_Helmert(std::vector<Helmert_Pair>{{0, 0, 10, 20}, {100, 0, 110, 20}}, 0);
  EXPECT_EQ(Helmert_Question_Text(Helmert_Summary_Text(two, 2, 0), 0),
            QString::fromUtf8("距離比率          = 1.000000\r\n"
                              "回転角             = 0.0000\r\n"
                              "\r\n"
                              "登録しますか。"));
  // The second argument is the number of names that would be overwritten. 0 leaves the line out,
  // and 4 puts it between the blank line and the question.
  EXPECT_EQ(Helmert_Question_Text(Helmert_Summary_Text(two, 2, 0), 4),
            QString::fromUtf8("距離比率          = 1.000000\r\n"
                              "回転角             = 0.0000\r\n"
                              "\r\n"
                              "同名の点が 4 点あり、上書きされます。\r\n"
                              "登録しますか。"));
}

// A site of ten points: 1..4 are the pair points (1 -> 3 and 2 -> 4 turn
// the site a quarter turn about the origin), 5..10 the rest, 7 deleted.
class HelmertMode : public testing::Test {
 public:
  // The list is cleared first so that the points get the indexes 1 to 10 in the order of the
  // table. Pairs, picks and expected values in the tests below refer to points by these numbers.
  void SetUp() override {
    Clear_Point_List();
    WorkMode = 56;
    const struct { const char* name; Double x, y, h; } pts[] = {
        {"A1", 0, 0, 1},     {"A2", 100, 0, 2},   {"B1", 0, 0, 3},     {"B2", 0, 100, 4},
        {"5", 10, 0, 5.5},   {"6", 20, 0, NoHeight}, {"7", 30, 0, 7}, {"8", 0, 10, 8},
        {"9", 0, 20, 9},     {"10", 0, 30, 10},
    };
    for (const auto& p : pts) ASSERT_TRUE(Append_Point(1, p.name, p.x, p.y, p.h, 0, 0));
    // Deleting only changes the kind. The row keeps its place, so PointCount stays 10 and the
    // indexes after 7 do not shift.
    PointKind[7] = KindDeleted;
    SelectedCount = 0;
    StakeNameAffix = "K";
    StakeNameAffixAfter = 1;
    screen_.C(u"CheckTrv").value = 0;
    // Comes after the points are appended, because Set_Pairs copies their names out of the list.
    Set_Pairs({{1, 3}, {2, 4}});
  }
  void TearDown() override {
    Clear_Point_List();
    SelectedCount = 0;
    StakeNameAffix.clear();
    StakeNameAffixAfter = 0;
    WorkMode = 1;
  }
  // Grid1 as the mode keeps it: one pair per row, then an empty row.
  void Set_Pairs(const std::vector<std::pair<int, int>>& rows) {
    // Pairs sit in rows and columns counted from 1, so row 0 and column 0 stay blank. Two rows
    // more than there are pairs make room for row 0 and the empty last row.
    screen_.cells.assign(rows.size() + 2, std::vector<QString>(5));
    for (size_t r = 0; r < rows.size(); ++r) {
      screen_.cells[r + 1][1] = PointName[rows[r].first];
      screen_.cells[r + 1][2] = PointName[rows[r].second];
      screen_.cells[r + 1][3] = QString::number(rows[r].first);
      screen_.cells[r + 1][4] = QString::number(rows[r].second);
    }
  }
  // Replaces the earlier pick and fills the slots from 1 up. The indexes are not checked, which
  // lets a test pick point 40 in a list of ten.
  void Pick(std::initializer_list<Long> points) {
    SelectedCount = 0;
    for (Long i : points) SelectedPoint[++SelectedCount] = i;
  }
  Recording_Screen screen_;
  // This object and sounds_ are not passed to the code under test; their existence alone makes
  // message boxes and sounds arrive here.
  Scripted_Messages msgs_;
  Recording_Sounds sounds_;
};

TEST_F(HelmertMode, RefusesIncompleteInputInWords) {
  Install_Cogo_Mode_Handlers();
  // The setters reach the fixture through a HelmertMode&, which C++ allows a derived test class
  // only for public members, so the fixture's members must not become protected.
  struct Case { const char* what; std::function<void(HelmertMode&)> set; const char* words; };
  const char* const pairs = "基準点の組を２組以上入力してください。";
  // The cases share one fixture without a reset. The first relies on the empty selection from
  // SetUp and must stay first; the later ones set both pick and pairs themselves. In the one-spot
  // case the sources 1 and 3 are different points, both at (0, 0).
  const Case cases[] = {
      {"nothing picked and all unticked", [](HelmertMode&) {}, "変換する点を選択してください。"},
      {"column 3 in three rows, column 4 in two",
       [](HelmertMode& t) {
         t.Pick({5});
         t.Set_Pairs({{1, 3}, {2, 4}, {5, 6}});
         // Leaves three source indexes against two targets. Two rows are still complete, yet the
         // input is refused.
         t.screen_.cells[3][4].clear();
       },
       pairs},
      {"one pair", [](HelmertMode& t) { t.Pick({5}); t.Set_Pairs({{1, 3}}); }, pairs},
      {"source points on one spot", [](HelmertMode& t) { t.Pick({5}); t.Set_Pairs({{1, 3}, {3, 4}}); },
       "変換係数を計算できません。基準点の組を確認してください。"},
      {"an index outside the list", [](HelmertMode& t) { t.Pick({5}); t.Set_Pairs({{1, 3}, {2, 40}}); },
       "基準点の組に登録されていない点があります。"},
      {"a picked point outside the list", [](HelmertMode& t) { t.Pick({5, 40}); t.Set_Pairs({{1, 3}, {2, 4}}); },
       "変換する点に登録されていない点があります。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    msgs_.boxes.clear();
    sounds_.played.clear();
    c.set(*this);
    // The mode's F6, as the key runs it.
    Work_Mode_Handler_Of(WorkMode)->f6(screen_, 0);
    EXPECT_TRUE(screen_.grid_redraw);
    EXPECT_EQ(msgs_.Texts(), QStringList{QString::fromUtf8(c.words)});
    EXPECT_EQ(sounds_.played.size(), 1u);
    // The count above is checked with EXPECT and does not stop the test, so the empty() check
    // keeps [0] from reading an empty list.
    EXPECT_TRUE(!sounds_.played.empty() && sounds_.played[0].path.endsWith(QStringLiteral("Beep/Alarm.wav")));
    EXPECT_EQ(PointCount, 10);
  }
  // The handlers are installed globally. The checks in the loop are EXPECTs, so a failing case
  // still gets here.
  Uninstall_All_Work_Mode_Handlers();
}

TEST_F(HelmertMode, AllTransformsEveryOtherLivePointAndRegistersUnderAffixedNames) {
  screen_.C(u"CheckTrv").value = 1;
  msgs_.answers = {AnsYes};
  // Starts away from 0 so that the reset by the run can be seen.
  KirokuboCallCount = 5;
  ASSERT_TRUE(Calc_Helmert_Transform(screen_, 0));
  EXPECT_EQ(HelmertPairCount, 2);
  // Ten points less the four in pairs and the deleted 7 leave 5, 6, 8, 9 and 10.
  EXPECT_EQ(HelmertTargetCount, 5);
  EXPECT_EQ(SelectedCount, 5);
  EXPECT_EQ(screen_.C(u"CheckTrv").value, 0) << "全て is unticked after the run";
  EXPECT_EQ(KirokuboCallCount, 0);
  ASSERT_EQ(msgs_.boxes.size(), 1u);
  EXPECT_EQ(msgs_.boxes[0].buttons & 7, MsgYesNo);
  EXPECT_EQ(msgs_.boxes[0].title, "BrolvexPC  ");
  EXPECT_TRUE(msgs_.boxes[0].text.endsWith("\r\n\r\n登録しますか。"));

  // Must stop the test on failure, because the loop reads up to index 15.
  ASSERT_EQ(PointCount, 15);
  const struct { const char* name; Double x, y, h; } expected[] = {
      {"5K", 0, 10, 5.5}, {"6K", 0, 20, NoHeight}, {"8K", -10, 0, 8}, {"9K", -20, 0, 9}, {"10K", -30, 0, 10}};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(expected[k].name);
    const Long i = 11 + k;
    EXPECT_EQ(PointName[i], expected[k].name);
    EXPECT_NEAR(PointX[i], expected[k].x, 1e-9);
    EXPECT_NEAR(PointY[i], expected[k].y, 1e-9);
    // Compared exactly: the transform is plane only, and the height, NoHeight included, is carried
    // over unchanged.
    EXPECT_EQ(PointH[i], expected[k].h);
    EXPECT_EQ(PointKind[i], KindIntersection);
  }
  EXPECT_EQ(PointX[5], 10) << "the source points stay";
}

TEST_F(HelmertMode, AnswerNoRegistersNothing) {
  Pick({5, 8});
  msgs_.answers = {AnsNo};
  KirokuboCallCount = 5;
  // No is a normal end of the run, so the result is still true and the counter is reset as after a
  // Yes.
  EXPECT_TRUE(Calc_Helmert_Transform(screen_, 1));
  EXPECT_EQ(PointCount, 10);
  EXPECT_EQ(KirokuboCallCount, 0);
  EXPECT_TRUE(msgs_.boxes[0].text.contains("計算に使用する距離比率は 1.0 です。\r\n"));
}

// The existing 5K sits at index 11. Point 5 overwrites that row and 8K is appended at 12, so two
// results raise the count only from 11 to 12.
TEST_F(HelmertMode, NamesThatExistAreCountedInTheQuestionAndOverwritten) {
  ASSERT_TRUE(Append_Point(1, "5K", 1, 1, 1, 0, 0));
  Pick({5, 8});
  msgs_.answers = {AnsYes};
  ASSERT_TRUE(Calc_Helmert_Transform(screen_, 0));
  EXPECT_TRUE(msgs_.boxes[0].text.endsWith("\r\n\r\n同名の点が 1 点あり、上書きされます。\r\n登録しますか。"));
  EXPECT_EQ(PointCount, 12);
  EXPECT_NEAR(PointY[11], 10, 1e-9);
  EXPECT_EQ(PointKind[11], KindIntersection);
  EXPECT_EQ(PointName[12], "8K");
}

TEST_F(HelmertMode, WithoutAnAffixTheTransformedPointsReplaceTheirSources) {
  StakeNameAffix = " ";
  Pick({5, 8});
  // No has to come first. Had it registered anything, the Yes run would turn the points a second
  // time and point 5 would end at (-10, 0) instead of (0, 10).
  for (int answer : {AnsNo, AnsYes}) {
    SCOPED_TRACE(answer == AnsYes ? "yes" : "no");
    msgs_.boxes.clear();
    msgs_.answers = {answer};
    EXPECT_TRUE(Calc_Helmert_Transform(screen_, 0));
    ASSERT_EQ(msgs_.boxes.size(), 1u);
    EXPECT_EQ(msgs_.boxes[0].buttons & 7, MsgYesNo);
    EXPECT_TRUE(msgs_.boxes[0].text.endsWith("\r\n\r\n同名の点が 2 点あり、上書きされます。\r\n登録しますか。"));
    EXPECT_EQ(PointCount, 10);
  }
  // Yes: both points moved a quarter turn in place, under their own names.
  const struct { Long i; const char* name; Double x, y; } moved[] = {{5, "5", 0, 10}, {8, "8", -10, 0}};
  for (const auto& p : moved) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(PointName[p.i], p.name);
    EXPECT_NEAR(PointX[p.i], p.x, 1e-9);
    EXPECT_NEAR(PointY[p.i], p.y, 1e-9);
    EXPECT_EQ(PointKind[p.i], KindIntersection);
  }
  EXPECT_EQ(PointH[5], 5.5);
}

TEST_F(HelmertMode, OverlayDrawsPairLinesAndMarksThePickedPoints) {
  Pick({5, 9});
  screen_.cells[2][4] = "0";   // a row without a target index is skipped
  Draw_Helmert_Pairs(screen_, 0);
  EXPECT_EQ(screen_.Call_Names().first(), "Draw_Plan");
  const auto lines = screen_.Calls_Named("Draw_Line_Clipped");
  ASSERT_EQ(lines.size(), 1u);
  // The line left is the pair 1 -> 3, and both of its points lie at the origin, hence four zeros.
  EXPECT_EQ(lines[0].values, (std::vector<Double>{0, 0, 0, 0}));
  EXPECT_EQ(lines[0].colour, ColorBlue);
  EXPECT_EQ(lines[0].width, 1);
  const auto marks = screen_.Calls_Named("Draw_Current_Point");
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].text, "5");
  EXPECT_EQ(marks[1].colour, ColorRed);
  // Marking a point also makes it the current one, so the globals end on the last point picked.
  EXPECT_EQ(CurPointName, "9");
  EXPECT_EQ(CurPointY, 20);
  EXPECT_TRUE(screen_.grid_redraw);

  // The earlier calls are dropped first, since the Draw_Plan of the first run would otherwise be
  // found again. With 1 as second argument the plan is not redrawn.
  screen_.calls.clear();
  Draw_Helmert_Pairs(screen_, 1);
  EXPECT_TRUE(screen_.Calls_Named("Draw_Plan").empty());
}

}  // namespace
}  // namespace brolvex
