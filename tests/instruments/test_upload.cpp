/*
 * Checks the lines sent to the instrument for the station set-up, a stake-out target and the
 * stake-out values. The fixture opens a simulated link and fills three points; each test lets the
 * peer acknowledge all, some or none of the lines, then compares the exact bytes. Sent() hands
 * over what has gone out since its last call, so each comparison covers only the latest step.
 */
#include "instruments/Upload.h"
#include "Link_Test_Support.h"

namespace brolvex::test {
namespace {

const QByteArray ACK("\x06");

struct Upload_Link : Link_Fixture {
  void SetUp() override {
    Link_Fixture::SetUp();
    TsModel = 0;
    TsUseStakeoutOrOutput = 1;
    Open_Link();
    StationIndex = 1;
    BacksightIndex = 2;
    PointX[1] = 100; PointY[1] = 200; PointH[1] = 10;
    PointX[2] = 200; PointY[2] = 200; PointH[2] = 12.5;
    // Point 3 has no height, which the point table marks with -9999.
    PointX[3] = -5.25; PointY[3] = 7; PointH[3] = -9999;
  }
  // Indexes and the checksum switch are globals, so they are put back to 0 to keep one test from
  // changing the next.
  void TearDown() override {
    StationIndex = BacksightIndex = TargetIndex = 0;
    TsChecksumOn = 0;
    Link_Fixture::TearDown();
  }
};

TEST(Upload_Lines, WithAndWithoutSum) {
  EXPECT_EQ(Upload_Coordinate_Line("/Da", 100, 200, 10), "/Da 100.000,200.000,10.000");
  // The byte values of the line plus the comma before the sum add up to 1334, which is 536 in
  // hexadecimal; its last two digits are the 36.
  EXPECT_EQ(Upload_Line_With_Sum("/Da 100.000,200.000,10.000"), "/Da 100.000,200.000,10.000,36");
}

TEST_F(Upload_Link, SetUpSendsStationBacksightDirection) {
  peer.On("\r\n", {ACK});
  EXPECT_EQ(Send_Ts_Point_Data(host, 0), -1);
  // Due north: direction 0.
  EXPECT_EQ(Sent(), QByteArray("/Da 100.000,200.000,10.000\r\n/Dd 200.000,200.000,12.500\r\n/Dc 0.0000\r\n"));
  EXPECT_TRUE(msgs.Texts().isEmpty());

  TsChecksumOn = 1;
  EXPECT_EQ(Send_Ts_Point_Data(host, 0), -1);
  EXPECT_TRUE(Sent().startsWith("/Da 100.000,200.000,10.000,36\r\n"));

  // 45°00'51.6" rounded to the 20-second unit carries into the minutes.
  TsChecksumOn = 0;
  // TearDown does not restore this unit, so the test keeps the old value and puts it back itself.
  const Byte kept_unit = StakeAngleUnit;
  StakeAngleUnit = 3;
  // Now the backsight lies 100 along X and 100.05 along Y, just past 45 degrees. 51.6 seconds is
  // nearer to 60 than to 40, and the result must read 45.0100, not 45.0060.
  PointY[2] = 300.05;
  EXPECT_EQ(Send_Ts_Point_Data(host, 0), -1);
  EXPECT_TRUE(Sent().endsWith("/Dc 45.0100\r\n"));
  StakeAngleUnit = kept_unit;
}

TEST_F(Upload_Link, PlanOnlySetUpSendsTheMissingHeights) {
  // Station and backsight without height: the set-up still goes out, its
  // heights as -9999.000.
  peer.On("\r\n", {ACK});
  PointH[1] = PointH[2] = -9999;
  EXPECT_EQ(Send_Ts_Point_Data(host, 0), -1);
  EXPECT_EQ(Sent(), QByteArray("/Da 100.000,200.000,-9999.000\r\n/Dd 200.000,200.000,-9999.000\r\n/Dc 0.0000\r\n"));
  EXPECT_TRUE(msgs.Texts().isEmpty());
}

TEST_F(Upload_Link, UnacknowledgedBacksightStopsSetUp) {
  // The rule answers only the station line, and only once, so the backsight line runs into the
  // time-out and the direction line must not follow.
  peer.On("/Da", {ACK}, 1);
  EXPECT_EQ(Send_Ts_Point_Data(host, 0), 0);
  const QByteArray sent = Sent();
  EXPECT_TRUE(sent.contains("/Dd"));
  EXPECT_FALSE(sent.contains("/Dc"));
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("タイムアウトエラーです。")});
}

TEST_F(Upload_Link, TargetLines) {
  peer.On("\r\n", {ACK});
  // With this index the coordinates come from StakeTargetX and StakeTargetY instead of the point
  // table, and the height goes out as 0.000.
  TargetIndex = 30001;
  StakeTargetX = 1.5; StakeTargetY = -2;
  EXPECT_EQ(Send_Ts_Point_Data(host, 2), -1);
  EXPECT_EQ(Sent(), QByteArray("/Df 1.500,-2.000,0.000\r\n"));
  // A point without height goes with its -9999.
  TargetIndex = 3;
  EXPECT_EQ(Send_Ts_Point_Data(host, 2), -1);
  EXPECT_EQ(Sent(), QByteArray("/Df -5.250,7.000,-9999.000\r\n"));
  EXPECT_TRUE(msgs.Texts().isEmpty());
  // Nothing without a target or without the link.
  TargetIndex = 0;
  EXPECT_EQ(Send_Ts_Point_Data(host, 2), 0);
  InstrumentOnline = 0;
  // A valid target again, so that only the closed link can be the reason for the refusal.
  TargetIndex = 2;
  EXPECT_EQ(Send_Ts_Point_Data(host, 2), 0);
  EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(Upload_Link, StakeoutValuesLine) {
  // The result is 0 although the line goes out, so here it does not signal failure. Empty fields
  // keep their commas, which holds each value at its position.
  EXPECT_EQ(Send_Stakeout_Values(host), 0);
  EXPECT_EQ(Sent(), QByteArray("^^^,,,,\r\n"));
  host.suihei.text = "12.3456"; host.verti.text = "90.0000"; host.kyori.text = "25.432";
  Send_Stakeout_Values(host);
  EXPECT_EQ(Sent(), QByteArray("^^^,12.3456,90.0000,25.432,\r\n"));
  // The texts go out in the program's code page, as everything on the port.
  host.suihei.text = QStringLiteral("右"); host.verti.text.clear(); host.kyori.text.clear();
  Send_Stakeout_Values(host);
  // The one character becomes the two bytes 89 45 of code page 932.
  EXPECT_EQ(Sent(), QByteArray("^^^,\x89\x45,,,\r\n"));
}

}  // namespace
}  // namespace brolvex::test
