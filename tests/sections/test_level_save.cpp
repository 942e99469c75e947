// The full levelling book's questions and files on a real site folder, the
// failed save, and the heights written back into the point list.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/Test_Doubles.h"
#include "core/PointList.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "sections/Level_Save.h"

namespace brolvex {
namespace {

// Runs the book save on a small grid with scripted answers to its message boxes, then compares the
// boxes shown, the files in a temporary folder and the point list. Run_Level_Book_Save takes the
// start height, the closing height, the route name and the mode. The answers are used up in the
// order of the boxes, so each list must follow the expected texts. The point list is global and is
// cleared before and after each test.
class Level_Save : public ::testing::Test {
 protected:
  QTemporaryDir site;
  Scripted_Messages messages;
  // Ends in a slash, because file names are simply appended to it.
  QString folder;
  Text_Grid grid{LevelCols, 1};

  // The backsights add up to 1.234 + 1.111 = 2.345 and the foresights to 0.987 + 1.500 = 2.487.
  // From 10.000 the line thus closes at 9.858. The last row is left empty.
  void SetUp() override {
    folder = site.path() + QLatin1Char('/');
    Clear_Point_List();
    grid.Add_Row({QString(), "1", "1.234"});
    grid.Add_Row({QString(), "2", "1.111", "0.987"});
    grid.Add_Row({QString(), "3", "", "1.500"});
    grid.Add_Row();
  }
  void TearDown() override { Clear_Point_List(); }
  // The order of the calls fixes the index in PointH, which starts at 1 here, and a name may be
  // added twice.
  static void Add_Point(const QString& name, Double h) {
    Append_Point(KindTs, name, 0, 0, h, 0, 0);
  }
  // A file that cannot be read gives the text "missing", so a comparison fails plainly instead of
  // reading an empty optional.
  QByteArray File(const QString& name) { return Read_File_Bytes(folder + name).value_or("missing"); }
};

TEST_F(Level_Save, SavesRouteAndReportThenRewritesHeights) {
  Add_Point("3", 1);
  Add_Point("1", 1);
  Add_Point("3", 2);
  GenbaChanged = false;
  // The closing height 9.860 against the computed 9.858 gives the 0.002 m in the first question.
  // No answers are scripted, and both questions are then taken as agreed. The dot and the slash of
  // A.B/1 become underscores in the file names.
  const auto outcome = Run_Level_Book_Save(grid, {"10.000", "9.860", "A.B/1", ModeSuijyun}, folder, QDate(2024, 5, 1));
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(messages.Texts(), (QStringList{"誤差= 0.002m\r\n\r\nデータを保存しますか？。", "座標点の標高を書き換えますか？。",
                                           "1 点書き換えました。"}));
  EXPECT_TRUE(File("A_B_1.LVL").startsWith("10.000,9.860,2024/05/01,3,,,,\r\n2.345,2.487,2,0.002,"));
  EXPECT_TRUE(From_Cp932(File("A_B_1.TXT")).contains(QStringLiteral("路線名：A_B_1")));
  // Point 3 gets 9.86, the given closing height, not the unadjusted 9.858.
  EXPECT_DOUBLE_EQ(PointH[1], 9.86);  // the first point of that name only
  EXPECT_DOUBLE_EQ(PointH[2], 1);     // the starting point is never written
  EXPECT_DOUBLE_EQ(PointH[3], 2);
  EXPECT_TRUE(GenbaChanged);   // closing the site asks to save the heights
}

TEST_F(Level_Save, AnswersAndNamesThatWriteNothing) {
  // With no closing height the first question carries no error line. A No to it ends everything,
  // while a blank name or a refused overwrite still leads on to the question about the heights.
  struct Case { const char* name; std::deque<int> answers; QStringList texts; };
  const Case cases[] = {
      {"R", {AnsNo}, {"データを保存しますか？。"}},
      {"  ", {AnsYes, AnsOk, AnsNo}, {"データを保存しますか？。", "路線名を入力してください。", "座標点の標高を書き換えますか？。"}},
      {"old", {AnsYes, AnsNo, AnsNo}, {"データを保存しますか？。", "上書きしますか？。", "座標点の標高を書き換えますか？。"}},
  };
  ASSERT_TRUE(Save_File_Atomic(folder + "old.lvl", "route"));    // a route of that name, in another case
  ASSERT_TRUE(Save_File_Atomic(folder + "old.txt", "report"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.boxes.clear();
    messages.answers = c.answers;
    const auto outcome = Run_Level_Book_Save(grid, {"10.000", "", c.name, ModeSuijyun}, folder, QDate(2024, 5, 1));
    // The run counts as done even when nothing was saved, so callers must look at both flags.
    EXPECT_TRUE(outcome.ran);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(messages.Texts(), c.texts);
  }
  EXPECT_EQ(File("old.txt"), "report");
  EXPECT_FALSE(QFile::exists(folder + "R.LVL"));
  // The existing route was found as old.lvl, and refusing must not leave a second file with the
  // capital extension beside it.
  EXPECT_FALSE(QFile::exists(folder + "old.LVL"));
  EXPECT_EQ(File("old.lvl"), "route");
}

// The question is about the route file; the report of the name (shared by
// the two levelling modes) is replaced without one.
TEST_F(Level_Save, OnlyAnExistingRouteFileAsksToOverwrite) {
  struct Case { const char* existing; Integer mode; std::deque<int> answers; QStringList texts; };
  const Case cases[] = {
      {"R.TXT", ModeSuijyun, {AnsYes, AnsNo}, {"データを保存しますか？。", "座標点の標高を書き換えますか？。"}},
      // the other mode's route
      {"R.LVL", ModeJyudanLevel, {AnsYes, AnsNo}, {"データを保存しますか？。", "座標点の標高を書き換えますか？。"}},
      {"R.JVL", ModeJyudanLevel, {AnsYes, AnsYes, AnsNo},
       {"データを保存しますか？。", "上書きしますか？。", "座標点の標高を書き換えますか？。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.existing);
    // Each case must start with its one existing file only, as the case before it has written a
    // route and a report.
    for (const char* f : {"R.TXT", "R.LVL", "R.JVL"}) QFile::remove(folder + f);
    ASSERT_TRUE(Save_File_Atomic(folder + c.existing, "old"));
    messages.boxes.clear();
    messages.answers = c.answers;
    const auto outcome = Run_Level_Book_Save(grid, {"10.000", "", "R", c.mode}, folder, QDate(2024, 5, 1));
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(messages.Texts(), c.texts);
    // The report now has the new content even where R.TXT held "old" and no question was asked.
    EXPECT_TRUE(From_Cp932(File("R.TXT")).contains(QStringLiteral("路線名：R")));
  }
}

TEST_F(Level_Save, FailedSaveIsReportedAndKeepsTheOldFile) {
  // Stands in for a disk that refuses every write.
  struct Failing_Save : File_Save_Service {
    bool Save(const QString&, const QByteArray&) override { return false; }
  } failing;
  ASSERT_TRUE(Save_File_Atomic(folder + "R.JVL", "old route"));
  Set_File_Save_Service(&failing);
  // One answer for each box: save, overwrite, acknowledge the failure, leave the heights alone.
  messages.answers = {AnsYes, AnsYes, AnsOk, AnsNo};
  const auto outcome = Run_Level_Book_Save(grid, {"10.000", "", "R", ModeJyudanLevel}, folder, QDate(2024, 5, 1));
  // The service is a local object, so it must be taken out before the test returns.
  Set_File_Save_Service(nullptr);
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(messages.Texts(), (QStringList{"データを保存しますか？。", "上書きしますか？。", LevelNotSavedMessage,
                                           "座標点の標高を書き換えますか？。"}));
  EXPECT_EQ(File("R.JVL"), "old route");
}

}  // namespace
}  // namespace brolvex
