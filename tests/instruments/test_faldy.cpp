/*
 * Tests how the host talks to Faldy instruments in two dialects, cable (TsModel 8) and radio
 * (TsModel 7). The command tests call the senders directly and compare bytes, pending code and
 * timer; the end-to-end tests script a peer and wait for a finished measurement; the fault checks
 * put a frame in CommRxBuffer and call the parser themselves. Sent() yields what went out since it
 * was last asked, so cases do not see each other's bytes.
 */
#include "instruments/Faldy.h"
#include "instruments/Nikon.h"
#include "instruments/Ts_Cycle.h"
#include "Link_Test_Support.h"
#include "Nikon_Test_Support.h"

namespace brolvex::test {
namespace {

QByteArray Ct(const char* text) { return Nikon_Command_Frame(text, 0); }
QByteArray Tc(const QByteArray& body, bool good_check = true) { return Nikon_Reply_Frame(body, good_check); }

// The literals are split because a hex escape swallows the hex digits after it: unsplit, \x01C
// would be read as 0x1C and \x0fF as 0xFF.
const QByteArray Refusal("\x01" "CT\x0f" "F\x04");
const QByteArray Acknowledge("\x01" "CT\x06=\x04");

struct Faldy_Link : Link_Fixture {
  void SetUp() override {
    Link_Fixture::SetUp();
    Open_Link();
    host.comm.Set_RThreshold(1);
  }
};

TEST_F(Faldy_Link, CommandTables) {
  // Standard: every used code awaits its answer; unused codes send nothing.
  struct { Byte code; QByteArray bytes; } standard[] = {
      {0, Ct("$DON")}, {3, Ct("$MSR")}, {4, Ct("D01")}, {5, Ct("$RHA")}, {9, Ct("R")},
      {10, Acknowledge}, {11, Ct("B010")}, {12, Refusal}, {1, {}}, {6, {}}, {13, {}},
  };
  for (const auto& c : standard) {
    SCOPED_TRACE(int(c.code));
    // 99 is no code of the table, so a value left untouched shows; an unused code such as 6 must
    // bring it to 0.
    TsPendingCommand = 99;
    Send_Faldy_Command(host, c.code);
    EXPECT_EQ(Sent(), c.bytes);
    EXPECT_EQ(TsPendingCommand, c.bytes.isEmpty() ? 0 : c.code);
    // The timer is not reset between cases, so code 1, which follows a code that started it, must
    // stop it.
    EXPECT_EQ(host.timer.enabled, !c.bytes.isEmpty());
  }
  // Radio: only "#G&" awaits an answer; the others leave the pending code.
  struct { Byte code; QByteArray bytes; Byte pending; } radio[] = {
      {3, Ct("#G&"), 3}, {4, Ct("#C0&"), 99}, {9, Ct("#C1&"), 99}, {10, Ct("#D&"), 99}, {0, {}, 0}, {13, {}, 0},
  };
  for (const auto& c : radio) {
    SCOPED_TRACE(int(c.code));
    TsPendingCommand = 99;
    host.timer.enabled = true;
    Send_Faldy_Radio_Command(host, c.code);
    EXPECT_EQ(Sent(), c.bytes);
    EXPECT_EQ(TsPendingCommand, c.pending);
    EXPECT_EQ(host.timer.enabled, c.code == 3);
  }
}

TEST_F(Faldy_Link, StandardMeasurementEndToEnd) {
  TsModel = 8;
  peer.On(Ct("$MSR"), {Tc(" SD 000123456")});
  // The first and last eight digits are the angles: 01234500 gives 123.4500, 00901530 gives
  // 90.1530. The distance came in the frame before, 123456 tenths of a millimetre rounded to
  // 12.346, and must be held until the angles complete the measurement.
  peer.On(Ct("D01"), {Tc("L01234500xxxxxxxx00901530")});
  Request_Ts_Measurement(host);
  ASSERT_TRUE(Pump_Until([&] { return !host.measurements.empty(); }));
  EXPECT_EQ(host.measurements[0][0], "123.4500");
  EXPECT_EQ(host.measurements[0][1], "90.1530");
  EXPECT_EQ(host.measurements[0][2], "12.346");
  EXPECT_EQ(Sent(), Ct("$MSR") + Ct("R") + Ct("D01") + Acknowledge + Ct("B010"));
}

TEST_F(Faldy_Link, StandardFaults) {
  TsModel = 8;
  struct { QByteArray frame; const char* message; } cases[] = {
      {QByteArray("\x01" "TC\x0f" "F\x04\r\n"), "NAK エラーです。1"},
      {Tc(" SD 000123456", false), "BCC エラー S"},
      {Tc("L01234500xxxxxxxx00901530", false), "BCC エラー HV"},
      {Tc("XYZ"), nullptr},
  };
  for (const auto& c : cases) {
    msgs.boxes.clear();
    CommRxBuffer = c.frame;
    host.timer.enabled = true;
    Ts_Reading r;
    EXPECT_EQ((r = Parse_Faldy_Reply(host, CommRxBuffer, 0)).result, 0);
    EXPECT_EQ(Sent(), Refusal);
    EXPECT_EQ(msgs.Texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
  }
  // An acknowledgement changes nothing.
  TsPendingCommand = 3;
  // 3 is the code of $MSR, so its real answer is still awaited and nothing is sent back.
  CommRxBuffer = QByteArray("\x01" "TC\x06=\x04\r\n");
  Ts_Reading r;
  EXPECT_EQ((r = Parse_Faldy_Reply(host, CommRxBuffer, 0)).result, 0);
  EXPECT_EQ(TsPendingCommand, 3);
  EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(Faldy_Link, RadioMeasurementEndToEnd) {
  TsModel = 7;
  // One frame holds three fields of seven digits: 1234500, 0901530 and 0012345, the last in whole
  // millimetres, hence 12.345.
  peer.On(Ct("#G&"), {Tc("#H 123450009015300012345")});
  Request_Ts_Measurement(host);
  ASSERT_TRUE(Pump_Until([&] { return !host.measurements.empty(); }));
  EXPECT_EQ(host.measurements[0][0], "123.4500");
  EXPECT_EQ(host.measurements[0][1], "90.1530");
  EXPECT_EQ(host.measurements[0][2], "12.345");
  EXPECT_EQ(Sent(), Ct("#C1&") + Ct("#G&"));

  CommRxBuffer = Tc("#H 123450009015300012345", false);
  Ts_Reading r;
  EXPECT_EQ((r = Parse_Faldy_Radio_Reply(host, CommRxBuffer, 0)).result, 0);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("BCC エラー F")});
}

TEST_F(Faldy_Link, RadioLinkClosedWithItsEndCommand) {
  TsModel = 7;
  Close_Instrument_Link(host);
  EXPECT_FALSE(host.comm.PortOpen());
  // The port is already shut here, so the command must have gone out before the close.
  ASSERT_TRUE(peer.Wait_For_Received(Ct("#D&")));
  EXPECT_EQ(peer.Received(), Ct("#D&"));
  // The cable model ends without a command.
  TsModel = 8;
  peer.Clear_Received();
  Open_Link();
  Close_Instrument_Link(host);
  Open_Link();
  EXPECT_TRUE(Sent().isEmpty());
}

}  // namespace
}  // namespace brolvex::test
