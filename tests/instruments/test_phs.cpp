// The P-in card's dial against a scripted modem on a pseudo-terminal.
#include <gtest/gtest.h>

#include "core/Services.h"
#include "Link_Test_Support.h"
#include "core/Genba.h"
#include "core/Sound.h"
#include "instruments/Phs_Link.h"
#include "instruments/frmSystem2.h"

using namespace brolvex;
using namespace brolvex::test;

namespace {

// The dial settings are globals, so each test starts from port 1, card type 0 and no number.
struct Phs : Link_Fixture {
  void SetUp() override {
    Link_Fixture::SetUp();
    PinCommPort = 1;
    PinCardType = 0;
    PinDialNumber = 0;
    PinDialText.clear();
  }
  void TearDown() override {
    PinDialText.clear();
    Services().Close_CommM.Uninstall();
    Services().Show_frmSystem2.Uninstall();
    Link_Fixture::TearDown();
  }
  void Script_Modem(const QByteArray& dial_answer = "\r\nCONNECT 9600\r\n") { Script_Pin_Modem(peer, dial_answer); }
  // What the program sent up to and including `last`, after the port was closed.
  QByteArray Sent_Through(const QByteArray& last) {
    // The bytes cross the pseudo-terminal on their own time, so the copy waits until `last` has
    // arrived. Pass the final command expected, or the copy may miss what follows it.
    EXPECT_TRUE(peer.Wait_For_Received(last));
    const QByteArray all = peer.Received();
    peer.Clear_Received();
    return all;
  }
};

// The typed text wins over the number, which keeps the leading zero: "0123" is dialled, not 123.
// TsNoContinuousMeasure = 1 leaves receive events on (RThreshold 1); the next test has it at 0 and
// gets 0.
TEST_F(Phs, DialsTheTypedNumberAndConnects) {
  Script_Modem();
  PinDialText = QStringLiteral("0123");
  PinDialNumber = 123;
  TsNoContinuousMeasure = 1;
  VoiceGuideOn = 1;
  ASSERT_EQ(Dial_Pin_Link(host.comm), -1) << msgs.Texts().join('|').toStdString();
  EXPECT_EQ(Sent(), QByteArray("ATQ0\r\nATE0\r\nAT#SY1=TRS\r\nATS15=5\r\nATD0123#32\r\n"));
  EXPECT_TRUE(host.comm.PortOpen());
  EXPECT_EQ(host.comm.RThreshold(), 1);
  EXPECT_EQ(host.comm.Handshaking(), 2);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("P-in システム、接続しました。")});
  // The file name is looked up in the sound table, so the test holds whichever file stands for
  // sound 23.
  QString beep23;
  for (const Sound_Row& r : Sound_Table())
    if (r.number == 23) beep23 = QString::fromUtf8(r.file).section(QLatin1Char('/'), -1);
  EXPECT_EQ(Sounds_Played(), QStringList{beep23});
  VoiceGuideOn = 0;
  EXPECT_EQ(PinCarrierLost, 0);
}

// Card type 1 sets register S12 where type 0 sets S15; the value 5 and the other commands stay the
// same.
TEST_F(Phs, CardModelChoosesTheRegisterAndAnEmptyNumberDialsZero) {
  Script_Modem();
  PinCardType = 1;
  TsNoContinuousMeasure = 0;
  ASSERT_EQ(Dial_Pin_Link(host.comm), -1);
  EXPECT_EQ(Sent(), QByteArray("ATQ0\r\nATE0\r\nAT#SY1=TRS\r\nATS12=5\r\nATD0#32\r\n"));
  EXPECT_EQ(host.comm.RThreshold(), 0);
}

// The kept text may come from the settings file: only digits reach the modem.
TEST_F(Phs, DialCommandCarriesOnlyDigits) {
  // Text with any character other than 0 to 9 is dropped whole and the number used instead:
  // "5\r\nATH" with number 0 dials 0, not 5. The full-width digit shows that a Unicode digit test
  // would not be enough here.
  const struct { const char* text; Integer number; QByteArray command; } rows[] = {
      {"0042", 42, "ATD0042#32"},
      {"", 17, "ATD17#32"},
      {"12;H", 12, "ATD12#32"},
      {"5\r\nATH", 0, "ATD0#32"},
      {"\xef\xbc\x91", 0, "ATD0#32"},   // a full-width digit
  };
  for (const auto& r : rows) {
    PinDialText = QString::fromUtf8(r.text);
    PinDialNumber = r.number;
    EXPECT_EQ(Pin_Dial_Command(), r.command) << r.text;
  }
}

// "ATQ0" and "ATE0" get no answer here, yet the dial goes on. The rule on "#32\r\n" matches the
// end of the dial command, whatever the number.
TEST_F(Phs, SilentQuietAndEchoCommandsDoNotStopTheDial) {
  for (const char* c : {"AT#SY1=TRS\r\n", "ATS15=5\r\n"}) peer.On(c, {"OK\r\n"});
  peer.On("#32\r\n", {"CONNECT\r\n"});
  EXPECT_EQ(Dial_Pin_Link(host.comm), -1);
}

TEST_F(Phs, NoCarrierFailsAfterTheFullWaitClosesThePortAndARedialStartsAfresh) {
  Script_Modem("\r\nNO CARRIER\r\n");
  // Set beforehand to show that a dial clears it even when it fails.
  PinCarrierLost = 1;
  const std::int64_t start = clock.Tick_Ms();
  EXPECT_EQ(Dial_Pin_Link(host.comm), 0);
  // "NO CARRIER" does not cut the wait short: the dial still takes at least 8000 ms on the test
  // clock.
  EXPECT_GE(clock.Tick_Ms() - start, 8000);
  EXPECT_FALSE(host.comm.PortOpen());
  EXPECT_EQ(PinCarrierLost, 0);
  ASSERT_EQ(msgs.boxes.size(), 1u);
  EXPECT_EQ(msgs.boxes[0].text, QStringLiteral("P-inシステム、接続に失敗しました。"));
  EXPECT_EQ(msgs.boxes[0].buttons, MsgIconStop);

  // The old rules must go first, or the scripted "NO CARRIER" could answer the second dial too.
  peer.Clear_Rules();
  peer.Clear_Received();
  Script_Modem();
  EXPECT_EQ(Dial_Pin_Link(host.comm), -1);
  EXPECT_TRUE(Sent().startsWith("ATQ0\r\n"));
}

TEST_F(Phs, PortThatDoesNotOpenDialsNothing) {
  SerialPort::Set_Device_Path(2, QStringLiteral("/nonexistent/tty"));
  PinCommPort = 2;
  EXPECT_EQ(Dial_Pin_Link(host.comm), 0);
  ASSERT_EQ(msgs.boxes.size(), 1u);
  EXPECT_TRUE(msgs.boxes[0].text.startsWith(QStringLiteral("Open Comm: ")));
  // The device path belongs to the SerialPort class, not to one port object, so it is put back for
  // later tests.
  SerialPort::Set_Device_Path(2, QString());
}

// With PinEnabled set, opening the instrument port dials through the modem and records link kind
// 1. Closing sends "+++", which carries no CR LF, then "AT&F", and only then is the port closed.
TEST_F(Phs, LinkOpensThroughTheInstalledDialAndHangsUpOnClose) {
  Install_Link_Dialogs();
  Script_Modem();
  peer.On("+++", {"\r\nOK\r\n"});
  peer.On("AT&F\r\n", {"\r\nOK\r\n"});
  PinEnabled = 1;
  ASSERT_EQ(Open_Ts_Port(host.comm, 2), -1);
  EXPECT_EQ(CommLinkKind, 1);
  // Drops the dial commands, so that the check after closing sees the hang-up alone.
  Sent();
  Close_Instrument_Link(host);
  EXPECT_EQ(Sent_Through("AT&F\r\n"), QByteArray("+++AT&F\r\n"));
  EXPECT_FALSE(host.comm.PortOpen());
}

// The final "AT&W" has no scripted answer, and the setup still succeeds and closes the port.
TEST_F(Phs, AdapterSetupSendsTheLineRegisterOfTheTsSettings) {
  for (const char* c : {"ATQ0\r\n", "ATS0=1\r\n", "ATS93=209\r\n", "AT&K0\r\n", "AT\\Q0\r\n", "ATQ1\r\n"})
    peer.On(c, {"OK\r\n"});
  EXPECT_EQ(Adapter_Line_Command(), QByteArray("ATS93=209"));
  EXPECT_EQ(Run_Adapter_Setup(host.comm), -1);
  EXPECT_EQ(Sent_Through("AT&W\r\n"), QByteArray("ATQ0\r\nATS0=1\r\nATS93=209\r\nAT&K0\r\nAT\\Q0\r\nATQ1\r\nAT&W\r\n"));
  EXPECT_FALSE(host.comm.PortOpen());
  TsParity = QStringLiteral("E");
  TsBaudRate = QStringLiteral("38400");
  // The register value follows the parity and baud rate settings: with "E" and 38400 it changes
  // from 209 to 111.
  EXPECT_EQ(Adapter_Line_Command(), QByteArray("ATS93=111"));
}

}  // namespace
