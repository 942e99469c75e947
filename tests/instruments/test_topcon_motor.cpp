#include <cmath>
#include <numbers>

#include "core/Numbers.h"
#include "instruments/Topcon_Motor.h"
#include "Link_Test_Support.h"
#include "Motor_Test_Support.h"

namespace brolvex::test {
namespace {

struct Topcon_Motor_Link : Link_Fixture {
  void SetUp() override {
    Link_Fixture::SetUp();
    TsModel = 16;
    Open_Link();
    Set_Up_Turn_Site();
  }
  void TearDown() override {
    Clear_Turn_Site();
    Link_Fixture::TearDown();
  }
};

TEST(Topcon_Motor_Text, FieldsOfTheCommands) {
  PrismConstantMm = -30;
  EXPECT_EQ(Topcon_Motor_Text(18, 0, 0), QByteArray("PMS-300"));
  EXPECT_EQ(Topcon_Motor_Text(20, -5, 0), QByteArray("TVH+000-005"));
  EXPECT_EQ(Format_Topcon_Angle_Field(90), QByteArray("+0900000"));
  EXPECT_EQ(Format_Topcon_Angle_Field(123.4530), QByteArray("+1234530"));
  TsModel = 16;
  EXPECT_EQ(Topcon_Turn_Text(30, std::nullopt, 90), QByteArray("TLA+*******+0900000d"));
  EXPECT_EQ(Topcon_Turn_Text(5, 95.1, 90), QByteArray("TCA+0951000+0900000d"));
  TsModel = 17;
  EXPECT_EQ(Topcon_Turn_Text(30, std::nullopt, 90), QByteArray("TCA+*******+0900000d"));
  PrismConstantMm = 0;
  TsModel = 0;
}

TEST_F(Topcon_Motor_Link, CommandResultsByReply) {
  const QByteArray answer("\x06\x03\r\n");
  struct Case {
    const char* what;
    int code;
    std::vector<QByteArray> reply;  // after the frame's answer; empty: the frame is not answered
    Integer result;
    QByteArray acked;               // what follows the frame(s) on the line
    int frames;
    int naks = 0;                   // NAK answers before the reply
    Double constant = 0;            // PrismConstantMm after it (0 before)
  } cases[] = {
      {"status ready", 9, {answer, "TMS0000\r\n"}, -1, TopconAckCrLf, 1},
      {"status busy", 9, {answer, "TMS0001\r\n"}, 2, TopconAckCrLf, 1},
      {"status error", 9, {answer, "TMS8004\r\n"}, 0, TopconAckCrLf, 1},
      {"status in pieces", 9, {answer, "TMS00", "00\r\n"}, -1, TopconAckCrLf, 1},
      {"status missing", 9, {answer}, 2, "", 1},
      {"prism constant in pieces", 17, {answer, "PMR-3", "00\x03\r\n"}, -1, TopconAckCrLf, 1, 0, -30},
      // A constant that does not read, or none at all, is no constant: the one before stays.
      {"prism constant garbled", 17, {answer, "PMR-3x0\x03\r\n"}, 0, TopconAckCrLf, 1},
      {"prism constant cut", 17, {answer, "PMR-3\x03\r\n"}, 0, TopconAckCrLf, 1},
      {"prism constant missing", 17, {answer}, 2, "", 1},
      {"face change failed", 12, {answer, "TMS0003\r\n"}, 0, TopconAckCrLf, 1},
      {"motion end missing", 12, {answer}, 0, "", 1},
      {"answer only", 0, {answer}, -1, "", 1},
      {"never answered", 0, {}, 0, "", 3},
      // A NAK (a frame the instrument took with a bad check) is no answer: the frame goes again.
      {"refused once, then done", 12, {answer, "TMS0000\r\n"}, -1, TopconAckCrLf, 2, 1},
      {"refused every time", 0, {}, 0, "", 3, 3},
      {"no command", 2, {}, 0, "", 0},
      {"past the table", 29, {}, 0, "", 0},
  };
  peer.Set_Gap_Ms(15);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    peer.Clear_Rules();
    const QByteArray frame = Topcon_Frame(Topcon_Motor_Text(c.code, 0, 0));
    if (c.naks > 0) peer.On(frame, {QByteArray("\x15" "021\x03\r\n")}, c.naks);
    if (!c.reply.empty()) peer.On(frame, c.reply, 1);
    PrismConstantMm = 0;
    TsWaitState = 1;
    host.timer.Set_Enabled(true);
    EXPECT_EQ(Send_Topcon_Motor_Command(host, c.code), c.result);
    ASSERT_TRUE(peer.Wait_Idle());
    EXPECT_NEAR(PrismConstantMm, c.constant, 1e-9);
    QByteArray expected;
    for (int i = 0; i < c.frames; ++i) expected += frame;
    EXPECT_EQ(Sent(), expected + c.acked);
    EXPECT_EQ(host.comm.RThreshold(), 1);
    EXPECT_EQ(TsWaitState, 0);
    EXPECT_FALSE(host.timer.Enabled());
  }
  PrismConstantMm = 0;
  host.comm.Set_PortOpen(false);
  EXPECT_EQ(Send_Topcon_Motor_Command(host, 9), 0);
}

TEST_F(Topcon_Motor_Link, ReadyPollsAndTextRetry) {
  peer.On(Topcon_Frame("TMS"), {"\x06\x03\r\n", "TMS0001\r\n"});
  SearchStopRequest = 1;
  const auto start = Tick_Ms();
  EXPECT_EQ(Wait_Topcon_Ready(host), 0);
  EXPECT_GE(Tick_Ms() - start, 10 * 2000);
  EXPECT_EQ(peer.Received().count(Topcon_Frame("TMS")), 10);
  EXPECT_EQ(SearchStopRequest, 0);
  EXPECT_EQ(Sounds_Played().size(), 2);  // the looping search sound and its end
  // An unanswered text is sent three times, and the ACK still follows.
  peer.Clear_Rules();
  Sent();
  TopconCrLf = 1;
  Send_Topcon_Text_Retry(host.comm, "Z64088\x03", 1);
  EXPECT_EQ(Sent(), QByteArray("Z64088\x03Z64088\x03Z64088\x03") + TopconAckCrLf);
  TopconCrLf = 0;
}

TEST_F(Topcon_Motor_Link, TurnToPointWithAndWithoutZenith) {
  peer.On("Z10", {"\x06\x03\r\n"});
  peer.On("d", {"\x06\x03\r\n", "TMS0000\r\n"});
  // Picked point: horizontally only.
  Turn_Topcon_To_Point(host, 0, 0, 20, NoHeight, 30, 0);
  EXPECT_EQ(Sent(), Topcon_Frame("Z10") + Topcon_Frame("TLA+*******+0900000d") + TopconAckCrLf);
  EXPECT_TRUE(msgs.Texts().isEmpty());
  // Stake-out target with heights: the zenith rounded to 5 s.
  host.ih.text = QStringLiteral("1.5");
  host.fh.text = QStringLiteral("1.6");
  Turn_Topcon_To_Point(host, 1, 0, 20, 12, 5, 0);
  const Double z = Convert_To_Dms(0, Round_Angle_Unit(std::numbers::pi / 2 - std::atan(2.1 / 20), 5));
  EXPECT_EQ(Sent(), Topcon_Frame("Z10") + Topcon_Frame("TCA" + Format_Topcon_Angle_Field(z) + "+0900000d") + TopconAckCrLf);
  // A zenith beyond 140 degrees is not sent.
  Turn_Topcon_To_Point(host, 1, 0, 20, -30, 5, 0);
  EXPECT_EQ(Sent(), Topcon_Frame("Z10") + Topcon_Frame("TCA+*******+0900000d") + TopconAckCrLf);
  // A circle that read 30 degrees on the backsight; no kept reading (-1) counts as 0.
  BacksightReading = std::numbers::pi / 6;
  Turn_Topcon_To_Point(host, 0, 0, 20, NoHeight, 30, 0);
  EXPECT_EQ(Sent(), Topcon_Frame("Z10") + Topcon_Frame("TLA+*******+1200000d") + TopconAckCrLf);
  BacksightReading = -1;
  Turn_Topcon_To_Point(host, 0, 0, 20, NoHeight, 30, 0);
  EXPECT_EQ(Sent(), Topcon_Frame("Z10") + Topcon_Frame("TLA+*******+0900000d") + TopconAckCrLf);
  // A failed turn is shown.
  peer.Clear_Rules();
  peer.On("Z10", {"\x06\x03\r\n"});
  peer.On("d", {"\x06\x03\r\n", "TMS0003\r\n"});
  Turn_Topcon_To_Point(host, 0, 0, 20, NoHeight, 30, 0);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("旋回 エラー GPT")});
  // Without a backsight nothing goes out.
  Sent();
  BacksightIndex = 0;
  Turn_Topcon_To_Point(host, 0, 0, 20, NoHeight, 30, 0);
  EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(Topcon_Motor_Link, NonPrismZenith) {
  Set_Nonprism_Fields(host, "95.0000");
  EXPECT_EQ(Calc_Nonprism_Zenith(host), 90);  // not ready
  NonPrismZenithReady = 1;
  const Double m = 10 * std::cos(Convert_Dms_To_Rad(95));
  const Double g = 20 * m / 10;
  EXPECT_NEAR(Calc_Nonprism_Zenith(host), std::numbers::pi / 2 - std::atan((g - 1.5) / 20), 1e-12);
  EXPECT_EQ(NonPrismZenithReady, 0);
  NonPrismZenithReady = 1;
  host.ih.text.clear();
  EXPECT_EQ(Calc_Nonprism_Zenith(host), 90);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("器械高(IH)を入力してください。")});
}

}  // namespace
}  // namespace brolvex::test
