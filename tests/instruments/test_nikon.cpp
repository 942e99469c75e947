/*
 * Checks the Nikon framing, its check character, and the reply parser that drives a measurement.
 * The framing tests compare bytes directly, while the link tests run against a scripted instrument
 * or put a frame in CommRxBuffer and call the parser themselves. Both kinds then look at what was
 * sent and at shared globals such as TsPendingCommand and TsModel. Sent() also empties its record,
 * so a call whose result is ignored marks where the next check begins.
 */
#include "instruments/Nikon.h"
#include "instruments/Ts_Cycle.h"
#include "Link_Test_Support.h"
#include "Nikon_Test_Support.h"

namespace brolvex::test {
namespace {

QByteArray Ct(const char* text) { return Nikon_Command_Frame(text, 1); }
QByteArray Tc(const QByteArray& body, bool good_check = true) { return Nikon_Reply_Frame(body, good_check); }

TEST(Nikon_Frame, ChecksAndFrames) {
  // The sum of the bytes mod 64, plus 32: 67+84+6 = 157, mod 64 = 29, +32 = 61 "=". Being a plain
  // sum, it is the same for "TC" and "CT".
  EXPECT_EQ(Calc_Nikon_Bcc("CT\x06"), "=");
  EXPECT_EQ(Calc_Nikon_Bcc("CT\x0f"), "F");
  EXPECT_EQ(Calc_Nikon_Bcc("TC\x06"), "=");
  // "CT" STX "$MSR" ETX: 67+84+2+36+77+83+82+3 = 434; 434 mod 64 = 50; +32 = 82 "R".
  EXPECT_EQ(Ct("$MSR"), QByteArray("\x01" "CT\x02$MSR\x03R\x04\r\n"));
  QByteArray plain("$DON");
  Frame_Nikon_Command(plain, 0);
  EXPECT_FALSE(plain.endsWith("\r\n"));
  EXPECT_EQ(Check_Nikon_Bcc(Tc(" SD 000123456")), -1);
  EXPECT_EQ(Check_Nikon_Bcc(Tc(" SD 000123456", false)), 0);
  EXPECT_EQ(Check_Nikon_Bcc("TC\x02 SD\x03x"), 0);  // no SOH
  EXPECT_EQ(Nikon_Command_Text(6), "!HAN0000010");
  EXPECT_EQ(Nikon_Command_Text(16), "");
}

struct Nikon_Link : Link_Fixture {
  void SetUp() override {
    Link_Fixture::SetUp();
    TsModel = 2;
    Open_Link();
    host.comm.Set_RThreshold(1);
  }
  // The data digits carry fixed decimals: 000123456 is 12.3456 and shows as 12.346, 009015300 is
  // 90.1530, and 012345000 is 123.4500. "$MSR" gets two answers, the acknowledgement and then the
  // data frame that lets the sequence go on.
  void Script_Instrument() {
    peer.On(Ct("$DON"), {QByteArray("\x01" "TC\x06=\x04\r\n")});
    peer.On(Ct("!AVE01"), {QByteArray("\x01" "TC\x06=\x04\r\n")});
    peer.On(Ct("$MSR"), {QByteArray("\x01" "TC\x06=\x04\r\n"), Tc("MEASURED")});
    peer.On(Ct("?SDS"), {Tc(" SD 000123456")});
    peer.On(Ct("?VAN"), {Tc(" VA 009015300")});
    peer.On(Ct("?HAN"), {Tc(" HA 012345000")});
  }
};

TEST_F(Nikon_Link, MeasurementEndToEndPerModel) {
  for (Byte model : {Byte(2), Byte(21), Byte(26)}) {
    SCOPED_TRACE(model);
    TsModel = model;
    // Rules, results and sent bytes are all reset on each pass, so that nothing left by the
    // previous model can satisfy the checks.
    peer.Clear_Rules();
    Script_Instrument();
    host.measurements.clear();
    host.comm.Set_RThreshold(1);
    Sent();
    Request_Ts_Measurement(host);
    ASSERT_TRUE(Pump_Until([&] { return !host.measurements.empty(); }));
    EXPECT_EQ(host.measurements[0][0], "123.4500");
    EXPECT_EQ(host.measurements[0][1], "90.1530");
    EXPECT_EQ(host.measurements[0][2], "12.346");
    const QByteArray sent = Sent();
    // The end of the measurement: "$DON" again on model 21, "$ADV" otherwise.
    EXPECT_TRUE(sent.endsWith(model == 21 ? Ct("$DON") : Ct("$ADV"))) << sent.toStdString();
    EXPECT_TRUE(sent.contains(QByteArray("\x01" "CT\x06=\x04\r\n")));
  }
}

// With the port still read after a measurement, the GF's answer to the
// closing "$DON" ends it: nothing more is asked.
TEST_F(Nikon_Link, TheAnswerToTheClosingCommandStartsNothingMore) {
  // A failed ASSERT returns from the test at once; the destructor still clears the flag for the
  // tests that follow.
  struct Restore {
    ~Restore() { TsNoContinuousMeasure = 0; }
  } restore;
  TsModel = 21;
  TsNoContinuousMeasure = 1;
  Script_Instrument();
  Request_Ts_Measurement(host);
  ASSERT_TRUE(Pump_Until([&] { return !host.measurements.empty(); }));
  ASSERT_TRUE(Sent().endsWith(Ct("$DON")));
  // Without this wait the next check could pass merely because the answer had not been read yet.
  ASSERT_TRUE(Pump_Until_Taken());
  EXPECT_EQ(Sent(), QByteArray());
  EXPECT_EQ(host.measurements.size(), 1u);
}

// The first two bad frames each send "?SDS" again. The third sends the refusal frame (0x0F with
// check "F"), clears the pending command and shows one message; the distance is never stored.
TEST_F(Nikon_Link, BadCheckResendsTwiceThenGivesUp) {
  TsPendingCommand = 7;
  Send_Nikon_Command(host, 7);
  Sent();
  for (int i = 0; i < 3; ++i) {
    CommRxBuffer = Tc(" SD 000123456", false);
    Ts_Reading r;
    EXPECT_EQ((r = Parse_Nikon_Reply(host, CommRxBuffer, 0)).result, 0);
  }
  const QByteArray sent = Sent();
  EXPECT_EQ(sent, Ct("?SDS") + Ct("?SDS") + QByteArray("\x01" "CT\x0f" "F\x04\r\n"));
  EXPECT_EQ(TsPendingCommand, 0);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("データエラーです。")});
  EXPECT_TRUE(TsSlopeDistText.isEmpty());
}

// A refusal from the instrument and a frame with a wrong check share one path: two resends, then
// giving up.
TEST_F(Nikon_Link, RefusalsAndBadChecksOfEveryDataFrame) {
  const QByteArray refusal("\x01" "TC\x0f" "F\x04\r\n");
  struct { Byte pending; QByteArray frame; const char* resent; } cases[] = {
      {1, refusal, "$DON"},
      {8, Tc(" VA 009015300", false), "?VAN"},
      {9, Tc(" HA 012345000", false), "?HAN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resent);
    msgs.boxes.clear();
    BacksightDone = 1;
    host.f5.enabled = false;
    Send_Nikon_Command(host, c.pending);
    Sent();
    for (int i = 0; i < 3; ++i) {
      CommRxBuffer = c.frame;
      Ts_Reading r;
      EXPECT_EQ((r = Parse_Nikon_Reply(host, CommRxBuffer, 0)).result, 0);
    }
    EXPECT_EQ(Sent(), Ct(c.resent) + Ct(c.resent) + QByteArray("\x01" "CT\x0f" "F\x04\r\n"));
    EXPECT_EQ(TsPendingCommand, 0);
    // The count must return to 0, or the next command would start with its resends already used
    // up.
    EXPECT_EQ(TsResendCount, 0);
    EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("データエラーです。")});
    EXPECT_TRUE(host.f5.enabled);  // the register button is free again
  }
  BacksightDone = 0;
}

TEST_F(Nikon_Link, AcknowledgementsAndIncompleteLines) {
  Ts_Reading r;
  // An acknowledgement with nothing pending only stops the reply timer.
  host.timer.enabled = true;
  TsPendingCommand = 0;
  CommRxBuffer = QByteArray("\x01" "TC\x06=\x04\r\n");
  EXPECT_EQ((r = Parse_Nikon_Reply(host, CommRxBuffer, 0)).result, 0);
  EXPECT_FALSE(host.timer.enabled);
  EXPECT_TRUE(Sent().isEmpty());
  // A line without CR LF stays in the buffer.
  CommRxBuffer = QByteArray("\x01" "TC\x02 SD 0001");
  EXPECT_EQ((r = Parse_Nikon_Reply(host, CommRxBuffer, 0)).result, 0);
  // SOH, "TC" and STX are 4 bytes and " SD 0001" is 8, so all 12 are still there for the rest of
  // the line to join.
  EXPECT_EQ(CommRxBuffer.size(), 12);
  // A code of 16 sends nothing and clears the pending command.
  TsPendingCommand = 3;
  Send_Nikon_Command(host, 16);
  EXPECT_EQ(TsPendingCommand, 0);
  EXPECT_TRUE(Sent().isEmpty());
}

// The distance comes first and only asks for the angles with "D01", hence result 0. The angle
// frame completes the reading, so it returns -1 after an acknowledgement and "B010". Angles here
// have 8 digits: 01234500 gives 123.4500.
TEST_F(Nikon_Link, FlexTakesAngleFrameWithoutCheck) {
  TsModel = 9;
  Ts_Reading r;
  CommRxBuffer = Tc(" SD 000123456");
  EXPECT_EQ((r = Parse_Flex_Reply(host, CommRxBuffer, 0)).result, 0);
  EXPECT_EQ(TsSlopeDistText, "12.346");
  EXPECT_EQ(Sent(), Ct("D01"));
  // Horizontal at L+1 (the "0" of "L0"), vertical at L+17; no check is read.
  CommRxBuffer = Tc("L01234500xxxxxxxx00901530", false);
  EXPECT_EQ((r = Parse_Flex_Reply(host, CommRxBuffer, 0)).result, -1);
  EXPECT_EQ(TsHorizontalText, "123.4500");
  EXPECT_EQ(TsVerticalText, "90.1530");
  EXPECT_EQ(Sent(), QByteArray("\x01" "CT\x06=\x04\r\n") + Ct("B010"));
}

}  // namespace
}  // namespace brolvex::test
