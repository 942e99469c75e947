// The set-up files of modes 15 to 18: written, asked before replacing, read
// back by index or by name.
#include <QFile>
#include <QTemporaryDir>

#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/State.h"
#include "route/Stake_Setup_File.h"
#include "support/Recording_Screen.h"
#include "support/Test_Doubles.h"

#include <gtest/gtest.h>

namespace brolvex {
namespace {

class Stake_Setup_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    GenbaFolder = dir_.path() + QLatin1Char('/');
    Clear_Point_List();
    PointCount = 15;
    for (int i = 1; i <= 15; ++i) PointName[std::size_t(i)] = QStringLiteral("Q%1").arg(i);
    PointName[12] = QStringLiteral("A1");
    PointName[15] = QStringLiteral("A2");
    Rebuild_Point_Name_Index();
    LineStakeFromIndex = 12, LineStakeToIndex = 15, LineStakeFromChainage = 100;
    LineStakeLeftWidth = 2.5f, LineStakeRightWidth = 0;
    CurveStakeFromIndex = 12, CurveStakeToIndex = 15, CurveStakeRadius = -150, CurveStakeFromChainage = 100;
    CurveStakeLeftWidth = 2.5f, CurveStakeRightWidth = 0;
    screen_.requested_window = {1, 2, 3, 4};
  }
  void TearDown() override {
    Clear_Point_List();
    GenbaFolder.clear();
    WorkMode = ModeRadial;
    RecordedViewOn = 0;
  }
  QByteArray Bytes(const char* name) {
    QFile f(GenbaFolder + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir_;
  Recording_Screen screen_;
  Scripted_Messages messages_;
};

TEST_F(Stake_Setup_Test, WritesTheExampleAndRecordsThePlanRange) {
  WorkMode = ModeRosenStraight;
  ASSERT_TRUE(Save_Stake_Setup(screen_, QStringLiteral("K1")));
  EXPECT_EQ(Bytes("K1.lin"), QByteArray("12,A1,15,A2, ,100,2.5,0,\r\n1\r\n2\r\n3\r\n4\r\n1\r\n"));
  EXPECT_EQ(RecordedViewOn, 1);
  EXPECT_EQ(RecordedViewMaxY, 4);
  WorkMode = ModeRosenCurveEc;
  ASSERT_TRUE(Save_Stake_Setup(screen_, QStringLiteral("K.2")));   // the name made file-safe
  EXPECT_TRUE(Bytes("K_2.crv").startsWith("12,A1,15,A2,-150,100,2.5,0,\r\n"));
  // A second save under the name asks; No leaves the old file.
  messages_.answers = {AnsNo};
  CurveStakeRadius = 99;
  EXPECT_FALSE(Save_Stake_Setup(screen_, QStringLiteral("K.2")));
  EXPECT_TRUE(Bytes("K_2.crv").startsWith("12,A1,15,A2,-150,"));
  EXPECT_EQ(messages_.boxes.back().text, QStringLiteral("上書きしますか。"));
  // A name with a control character is refused.
  EXPECT_FALSE(Save_Stake_Setup(screen_, QStringLiteral("K\t3")));
}

TEST_F(Stake_Setup_Test, ReadsByIndexOrByNameAndFillsTheFields) {
  WorkMode = ModeRosenCurveIp;
  ASSERT_TRUE(Save_Stake_Setup(screen_, QStringLiteral("C")));
  // The points renumbered: A1 now at 3; the stored index 12 names another point.
  PointName[3] = QStringLiteral("A1");
  PointName[12] = QStringLiteral("Z");
  Rebuild_Point_Name_Index();
  CurveStakeRadius = 0;
  Load_Stake_Setup(screen_, GenbaFolder + QStringLiteral("C.cip"), QStringLiteral("C.cip"));
  EXPECT_EQ(StationIndex, 3);
  EXPECT_EQ(BacksightIndex, 15);
  EXPECT_EQ(CurveStakeRadius, -150);
  EXPECT_EQ(screen_.C(u"txtdh").text, QStringLiteral("C"));
  EXPECT_EQ(screen_.C(u"txtSuihei").text, QStringLiteral("-150.000"));
  EXPECT_EQ(screen_.C(u"txtVerti").text, QStringLiteral("100.000"));
  EXPECT_EQ(screen_.C(u"txtIH").text, QStringLiteral("2.500"));
  // Both names gone: nothing is used, though the plan range is read.
  PointName[3] = QStringLiteral("X");
  PointName[15] = QStringLiteral("Y");
  Rebuild_Point_Name_Index();
  RecordedViewOn = 0;
  EXPECT_FALSE(Read_Stake_Setup_File(GenbaFolder + QStringLiteral("C.cip")));
  EXPECT_EQ(RecordedViewOn, 1);
}

}  // namespace
}  // namespace brolvex
