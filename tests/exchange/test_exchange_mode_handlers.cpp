// The keys of the coordinate modes 59 and 60 as their handler records give
// them, and F6 of the traverse modes, which opens an observation file's set-up.
#include <QFile>
#include <gtest/gtest.h>

#include "Exchange_Test_Support.h"
#include "core/Main_Screen.h"
#include "core/Work_Mode_Handler.h"
#include "exchange/Exchange_Mode_Handlers.h"
#include "plan/PlanState.h"
#include "support/Recording_Screen.h"

namespace brolvex::test {
namespace {

class Exchange_Modes : public Exchange_Test {
 protected:
  void SetUp() override {
    Exchange_Test::SetUp();
    Uninstall_All_Work_Mode_Handlers();
    Install_Exchange_Mode_Handlers();
  }
  void TearDown() override {
    Uninstall_All_Work_Mode_Handlers();
    KvtFilePath.clear();
    WorkMode = 1;
    Exchange_Test::TearDown();
  }
  const Work_Mode_Handler& In_Mode(Integer mode) {
    WorkMode = mode;
    return Current_Mode_Handler();
  }
  Recording_Screen screen;
  Scripted_File_Dialogs dialogs;
};

TEST_F(Exchange_Modes, F5CyclesHowThePointsToSendAreChosen) {
  const Work_Mode_Handler& send = In_Mode(ModeCoordSend);
  ASSERT_NE(send.f5, nullptr);
  const char* cycle[] = {"範囲(F5)", "一点(F5)", "全点(F5)", "範囲(F5)"};
  screen.C(u"cmdTouroku").Set_Text(QString::fromUtf8(cycle[0]));
  for (int i = 1; i < 4; ++i) {
    SelectedCount = 3;
    EXPECT_TRUE(send.f5(screen));
    EXPECT_EQ(screen.C(u"cmdTouroku").Text(), QString::fromUtf8(cycle[i]));
    EXPECT_EQ(SelectedCount, 0);
  }
  // Another caption leaves the choice alone.
  screen.C(u"cmdTouroku").Set_Text(QStringLiteral("送信(F5)"));
  SelectedCount = 3;
  send.f5(screen);
  EXPECT_EQ(screen.C(u"cmdTouroku").Text(), QStringLiteral("送信(F5)"));
  EXPECT_EQ(SelectedCount, 3);
}

// F7 asks for the file; Cancel ends the key, a chosen file is written
// (mode 59) or read (mode 60) by its extension.
TEST_F(Exchange_Modes, F7SavesOrReadsTheChosenCoordinateFile) {
  Add("P1", 10, 20, 3);
  Add("P2", 30, 40, 5);
  screen.C(u"cmdTouroku").Set_Text(QStringLiteral("全点(F5)"));
  const QString out = Path("out.kvt");
  const QString filter = QStringLiteral("*.sim|*.SIM|*.kvt|*.KVT|*.crd|*.CRD|*.csv|*.CSV");

  const Work_Mode_Handler& send = In_Mode(ModeCoordSend);
  dialogs.answers = {std::nullopt, out};
  EXPECT_TRUE(send.f7(screen));
  EXPECT_FALSE(QFile::exists(out));
  EXPECT_TRUE(KvtFilePath.isEmpty());
  EXPECT_TRUE(send.f7(screen));
  EXPECT_EQ(KvtFilePath, out);
  EXPECT_TRUE(Lines_Of("out.kvt").value(2).startsWith("G,P2,30,40,5,"));

  ASSERT_TRUE(Save_File_Atomic(Path("in.csv"), "N1,1,2,3,\r\n"));
  const Work_Mode_Handler& receive = In_Mode(ModeCoordReceive);
  dialogs.answers = {std::nullopt, Path("in.csv")};
  EXPECT_TRUE(receive.f7(screen));
  EXPECT_EQ(PointCount, 2);
  EXPECT_TRUE(receive.f7(screen));
  EXPECT_EQ(PointName[PointCount], "N1");

  ASSERT_EQ(dialogs.requests.size(), 4u);
  for (const File_Dialog_Request& r : dialogs.requests) EXPECT_EQ(r.filter, filter);
  EXPECT_EQ(dialogs.requests[0].action, DialogSave);
  EXPECT_EQ(dialogs.requests[2].action, DialogOpen);
}

// The send mode opens on the range choice: F7 with no range drawn yet, or
// with one holding no point, writes nothing and says so.
TEST_F(Exchange_Modes, F7WithNothingChosenSaysSo) {
  Add("P1", 10, 20, 3);
  screen.C(u"cmdTouroku").Set_Text(QStringLiteral("範囲(F5)"));
  const QString out = Path("out.sim");
  const Work_Mode_Handler& send = In_Mode(ModeCoordSend);
  PolygonX = {0, 100, 100, 200};
  PolygonY = {0, 100, 200, 200};
  for (Long corners : {0, 3}) {
    SCOPED_TRACE(corners);
    SelectedCount = corners;
    messages_.boxes.clear();
    dialogs.answers = {out};
    EXPECT_TRUE(send.f7(screen));
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("保存する点が選択されていません。")});
  }
  SelectedCount = 0;
  PolygonX.assign(2, 0);
  PolygonY.assign(2, 0);
}

// F6 of the six traverse modes asks for an observation file; Cancel leaves
// the fields as they are.
TEST_F(Exchange_Modes, F6OfTheTraverseModesOpensAnObservationFile) {
  for (Integer mode : {ModeTraverseRadial, ModeTraverseOpen, ModeTraverseLink, ModeTraverseTwoPoint,
                       ModeTraverseClosed, ModeTraverseThreePoint}) {
    SCOPED_TRACE(mode);
    const Work_Mode_Handler& traverse = In_Mode(mode);
    ASSERT_NE(traverse.f6, nullptr);
    dialogs.requests.clear();
    screen.C(u"txtKikai").Set_Text(QStringLiteral("S"));
    traverse.f6(screen, 0);
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].filter, QStringLiteral("*.kvt|*.KVT|*.o1k|*.O1K"));
    EXPECT_EQ(screen.C(u"txtKikai").Text(), QStringLiteral("S"));
  }
}

// A chosen file fills the station, the sights and the file's name (the
// second sight only in the closed traverse); the observation file is kept
// by its name without the extension, and the pointer is back at the end.
TEST_F(Exchange_Modes, F6FillsTheFieldsFromTheChosenObservationFile) {
  ASSERT_TRUE(Save_File_Atomic(Path("obs1.kvt"), "A,01,Z,\r\nD,ST1,1,2,3,4,0900,\r\nF,BS1,\r\nF,FS1,\r\n"));
  const struct {
    Integer mode;
    const char* second;
  } cases[] = {{ModeTraverseOpen, ""}, {ModeTraverseClosed, "FS1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const Work_Mode_Handler& traverse = In_Mode(c.mode);
    screen.C(u"txtSuihei").Set_Text(QString());
    screen.C(u"cmdTouroku").Set_Enabled(false);
    dialogs.answers = {Path("obs1.kvt")};
    traverse.f6(screen, 0);
    EXPECT_EQ(KvtFilePath, Path("obs1"));
    EXPECT_EQ(KvtFileName, QStringLiteral("obs1.kvt"));
    EXPECT_EQ(screen.C(u"txtKikai").Text(), QStringLiteral("ST1"));
    EXPECT_EQ(screen.C(u"txtBs").Text(), QStringLiteral("BS1"));
    EXPECT_EQ(screen.C(u"txtTen").Text(), QStringLiteral("obs1"));
    EXPECT_EQ(screen.C(u"txtSuihei").Text(), QString::fromLatin1(c.second));
    EXPECT_TRUE(screen.C(u"cmdTouroku").enabled);
    EXPECT_FALSE(messages_.hourglass);
  }
}

}  // namespace
}  // namespace brolvex::test
