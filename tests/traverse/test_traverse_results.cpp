// F7 of the traverse modes (the questions, the points stored, the known
// names left alone, the automatic save) and the traverse drawn over the plan.
#include <gtest/gtest.h>

#include "Traverse_Test.h"
#include "core/Services.h"
#include "traverse/Traverse_Run.h"

namespace brolvex::test {
namespace {

// Runs the registration and drawing steps of a traverse against a recording screen and scripted
// message answers, then checks the global point list, flags and boxes left behind. Two tests first
// need Prepare and a successful Build_Traverse_Route to fill the grid; the other two fill the grid
// and set WorkMode and TraverseResultValid by hand. The settings are globals shared between tests,
// so the fixture resets the folder and the automatic save around each one.
class Traverse_Results : public Traverse_Test {
 protected:
  void SetUp() override {
    Traverse_Test::SetUp();
    // The text viewer is replaced by a counter, so no window opens. The handler captures this
    // fixture and must be uninstalled before it goes away.
    Services().Show_frmText.Install([this] { ++sheets_shown_; });
    GenbaFolder = AppFolder + QStringLiteral("site/");
    AutoSaveOn = 0;
  }
  void TearDown() override {
    Services().Show_frmText.Uninstall();
    AutoSaveOn = 0;
    GenbaFolder.clear();
    Traverse_Test::TearDown();
  }
  Long Index_Of(const char* name) { return Find_Point_By_Name(QLatin1String(name), 0); }
  int sheets_shown_ = 0;
};

TEST_F(Traverse_Results, TwoPointRegistersTheNewPointsButNeverTheKnownOnes) {
  const QString kek = Prepare(46, "twopoint.kek", QStringLiteral("S"), QString(), QStringLiteral("E"));
  ASSERT_TRUE(Build_Traverse_Route(screen_, kek));
  // Set after the route is built, so the table row still holds the old coordinate and an overwrite
  // would show up, even with Yes to overwriting all.
  PointX[Index_Of("S")] = 999;   // a known point is never overwritten by its row
  messages_.boxes.clear();
  messages_.answers = {AnsYes, AnsYes, AnsOk, AnsNo};
  Register_Traverse_Results(screen_);
  EXPECT_EQ(messages_.Texts(), (QStringList{"座標を保存しますか？。", "同一点名を全て上書きしますか？。",
                                            "座標を登録しました。", "標高値を表示しますか。"}));
  EXPECT_EQ(PointX[Index_Of("S")], 999);
  EXPECT_EQ(PointX[Index_Of("E")], 1000);
  ASSERT_GT(Index_Of("R1"), 0);
  EXPECT_NEAR(PointX[Index_Of("R1")], 1100.005, 0.0015);
  EXPECT_NEAR(PointX[Index_Of("P1")], 1060.003, 0.0015);
  EXPECT_EQ(PointKind[Index_Of("R1")], KindTs);
  // The Yes to overwriting all lasts for one registration only.
  EXPECT_EQ(OverwriteAll, 0);
  EXPECT_EQ(TraverseSheetHeights, 0);
  // The last No declines the heights, not the sheet itself.
  EXPECT_EQ(sheets_shown_, 1);
}

TEST_F(Traverse_Results, AutomaticSaveCountsTheBatch) {
  // 8 rows below the heading with 3 counted: saved once, count 0; 5 rows: count 4.
  struct Case {
    int rows;
    Byte counter_after;
  } cases[] = {{8, 0}, {5, 4}};
  for (const Case& c : cases) {
    screen_.grid_cols = 22;
    // One row more than the case counts, because row 0 is the heading.
    screen_.cells.assign(c.rows + 1, std::vector<QString>(22));
    WorkMode = 44;
    TraverseResultValid = true;
    AutoSaveOn = 1;
    AutoSaveEvery = 10;
    AutoSaveCounter = 3;
    messages_.answers = {AnsYes, AnsYes};
    messages_.default_answer = AnsNo;
    Register_Traverse_Results(screen_);
    // With 3 counted and a limit of 10, 8 rows reach it (11) and 5 do not (8). The smaller batch
    // then adds one to the count, not five.
    EXPECT_EQ(AutoSaveCounter, c.counter_after) << c.rows;
  }
}

TEST_F(Traverse_Results, AnEmptyTableAsksNothing) {
  WorkMode = 44;
  TraverseResultValid = true;
  screen_.cells.assign(1, std::vector<QString>(22));
  Register_Traverse_Results(screen_);
  EXPECT_TRUE(messages_.Texts().isEmpty());
  EXPECT_EQ(sheets_shown_, 0);
}

TEST_F(Traverse_Results, OverlayDrawsLegsRedAndOtherSightsBlue) {
  const QString kek = Prepare(45, "link.kek", QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("E"),
                              QStringLiteral("F"));
  ASSERT_TRUE(Build_Traverse_Route(screen_, kek));
  ViewXMin = 800, ViewXMax = 1200, ViewYMin = 900, ViewYMax = 1500;
  // Drops the calls recorded while building, leaving only those of the overlay.
  screen_.calls.clear();
  Draw_Traverse_From_Grid(screen_, 1);
  std::vector<std::pair<Long, int>> lines;
  for (const Plan_Call& c : screen_.Calls_Named(QStringLiteral("Draw_Line_Clipped"))) lines.push_back({c.colour, c.width});
  // Station to backsight and end to foresight, then S-R2, S-P1, P1-R1,
  // P1-P2, P2-R2 (no distance: not drawn), P2-E.
  const std::vector<std::pair<Long, int>> expected = {{ColorRed, 2},  {ColorRed, 2}, {ColorBlue, 1}, {ColorRed, 1},
                                                      {ColorBlue, 1}, {ColorRed, 1}, {ColorRed, 1}};
  EXPECT_EQ(lines, expected);
  QStringList names;
  for (const Plan_Call& c : screen_.Calls_Named(QStringLiteral("Draw_Text_At_Point"))) names << c.text;
  // R2 is sighted from two stations and P1 is both target and station, yet each name is written
  // once. B and F get their thick line but no name.
  EXPECT_EQ(names, (QStringList{"S", "R2", "P1", "R1", "P2", "E"}));
  EXPECT_TRUE(screen_.Calls_Named(QStringLiteral("Draw_Plan")).empty());
}

}  // namespace
}  // namespace brolvex::test
