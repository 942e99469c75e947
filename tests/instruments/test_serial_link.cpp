#include <QDir>
#include <QFile>

#include "instruments/Topcon.h"
#include "instruments/Ts_Cycle.h"
#include "Link_Test_Support.h"
#include "core/Services.h"
#include "instruments/Data_Port.h"

namespace brolvex::test {
namespace {

using Serial_Link = Link_Fixture;

TEST_F(Serial_Link, OpeningAppliesTheLinkSettings) {
  TsBaudRate = QStringLiteral(" 9600");  // as the dialog's list holds it
  CommRxBuffer = "old";
  DataReceiveMode = 3;
  peer.Send({"stale"});
  ASSERT_TRUE(peer.Wait_Idle());
  ASSERT_EQ(Open_Ts_Serial_Port(host.comm), -1);
  EXPECT_TRUE(host.comm.PortOpen());
  EXPECT_EQ(host.comm.Settings(), QStringLiteral("9600,N,8,1"));
  EXPECT_EQ(host.comm.RThreshold(), 0);
  EXPECT_TRUE(CommRxBuffer.isEmpty());
  EXPECT_EQ(DataReceiveMode, 0);
  EXPECT_EQ(host.comm.InBufferCount(), 0);  // what waited before the opening is gone
  EXPECT_TRUE(msgs.boxes.empty());

  TsNoContinuousMeasure = 1;
  TsBaudRate = QStringLiteral("14400");
  ASSERT_EQ(Open_Ts_Serial_Port(host.comm), -1);  // an open port is closed and opened again
  EXPECT_EQ(host.comm.RThreshold(), 1);
  EXPECT_EQ(host.comm.Settings(), QStringLiteral("14400,N,8,1"));
}

TEST_F(Serial_Link, OpeningFailuresSayOpenComm) {
  struct Case {
    const char* what;
    int port;
    const char* stop_bits;
  } cases[] = {{"1.5 stop bits", 1, "1.5"}, {"no such device", 2, "1"}};
  SerialPort::Set_Device_Path(2, QStringLiteral("/nonexistent/ttyX"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    msgs.boxes.clear();
    TsCommPort = c.port;
    TsStopBits = QString::fromLatin1(c.stop_bits);
    CommRxBuffer = "old";
    EXPECT_EQ(Open_Ts_Serial_Port(host.comm), 0);
    ASSERT_EQ(msgs.boxes.size(), 1u);
    EXPECT_TRUE(msgs.boxes[0].text.startsWith(QStringLiteral("Open Comm: ")));
    EXPECT_GT(msgs.boxes[0].text.size(), 11);
    EXPECT_TRUE(CommRxBuffer.isEmpty());
    EXPECT_FALSE(host.comm.Has_Error());
  }
}

TEST_F(Serial_Link, OpenTsLinkByRoleAndMode) {
  // Model 23 does not go online.
  TsModel = 23;
  EXPECT_EQ(Open_Ts_Link(host, host.comm, 0), 0);
  EXPECT_FALSE(host.comm.PortOpen());

  // The mirror side of the LAN link opens nothing and keeps InstrumentOnline.
  TsModel = 0;
  LanEnabled = 1;
  LanMirrorSide = 1;
  EXPECT_EQ(Open_Ts_Link(host, host.comm, 0), -1);
  EXPECT_FALSE(host.comm.PortOpen());
  EXPECT_EQ(InstrumentOnline, 0);
  LanEnabled = 0;
  LanMirrorSide = 0;

  // Resuming keeps the settings the port already has.
  host.comm.Set_CommPort(1);
  host.comm.Set_Settings(QStringLiteral("4800,N,8,1"));
  EXPECT_EQ(Open_Ts_Link(host, host.comm, 2), -1);
  EXPECT_TRUE(host.comm.PortOpen());
  EXPECT_EQ(host.comm.Settings(), QStringLiteral("4800,N,8,1"));
  EXPECT_EQ(InstrumentOnline, 1);

  // Outside the measuring work modes the log path is let go; already online: -1 at once.
  WorkFilePath = QStringLiteral("x.kvt");
  WorkMode = 1;
  EXPECT_EQ(Open_Ts_Link(host, host.comm, 0), -1);
  EXPECT_EQ(WorkFilePath, QStringLiteral("x.kvt"));
  WorkMode = 5;
  EXPECT_EQ(Open_Ts_Link(host, host.comm, 0), -1);
  EXPECT_TRUE(WorkFilePath.isEmpty());

  // The P-in card dials instead of opening; model 6 (no motor option) sets
  // up its measuring in the radial traverse.
  InstrumentOnline = 0;
  PinEnabled = 1;
  PinCommPort = 1;
  TsModel = 6;
  WorkMode = 1;
  Script_Pin_Modem(peer);
  Sent();
  EXPECT_EQ(Open_Ts_Link(host, host.comm, 0), -1);
  EXPECT_EQ(CommLinkKind, 1);
  EXPECT_EQ(Sent(), QByteArray("ATQ0\r\nATE0\r\nAT#SY1=TRS\r\nATS15=5\r\nATD0#32\r\nSET/158/0\r\n"));
  EXPECT_EQ(Open_Ts_Port(host.comm, 0), 0);  // data transfer dials only in modes 2 and 3
  EXPECT_TRUE(Sent().isEmpty());
  PinEnabled = 0;
}

// The main menu's data-transfer port CommM is open on a second terminal
// (port 4) and the observation log's finishing row counts its calls.
struct Close_Fixture : Link_Fixture {
  QTemporaryDir dir;
  Pty_Peer data_peer;
  int finished = 0;
  void SetUp() override {
    Link_Fixture::SetUp();
    Services().Finish_Kvt_Log.Install([this] { ++finished; });
    ASSERT_TRUE(data_peer.Is_Open()) << data_peer.Error().toStdString();
    SerialPort::Set_Device_Path(4, data_peer.Slave_Path());
    CommM().Set_CommPort(4);
    CommM().Set_PortOpen(true);
    ASSERT_TRUE(CommM().PortOpen());
  }
  void TearDown() override {
    Services().Finish_Kvt_Log.Uninstall();
    if (CommM().PortOpen()) CommM().Set_PortOpen(false);
    SerialPort::Set_Device_Path(4, QString());
    Link_Fixture::TearDown();
  }
  void Log_Of(const char* name, int bytes) {
    WorkFilePath = dir.path() + QLatin1Char('/') + QLatin1String(name);
    QFile f(WorkFilePath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
    RawLogOpen = 1;
  }
};

TEST_F(Close_Fixture, ClosingWithNothingOpenOnlyResets) {
  InstrumentOnline = 1;
  CommLinkKind = 2;
  Close_Instrument_Link(host);
  EXPECT_EQ(InstrumentOnline, 0);
  EXPECT_EQ(CommLinkKind, 0);
  EXPECT_EQ(RawLogOpen, 0);
  EXPECT_FALSE(CommM().PortOpen());
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(msgs.boxes.empty());
}

TEST_F(Close_Fixture, ShortLogIsDeletedLongKvtLogIsFinished) {
  struct Case {
    const char* name;
    int bytes;
    bool kept;
    int finished;
  } cases[] = {{"ST1.kvt", 49, false, 0}, {"ST1.kvt", 50, true, 1}, {"ST2.txt", 50, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    finished = 0;
    Open_Link();
    Log_Of(c.name, c.bytes);
    Close_Instrument_Link(host);
    EXPECT_FALSE(host.comm.PortOpen());
    EXPECT_EQ(QFile::exists(WorkFilePath), c.kept);
    EXPECT_EQ(finished, c.finished);
    EXPECT_EQ(RawLogOpen, 0);
    QFile::remove(WorkFilePath);
  }
}

TEST_F(Close_Fixture, GpsSocketReceiverClosesOnlyTheSocket) {
  Open_Link();
  GpsReceiverKind = 5;
  host.gps_socket_open = true;
  Close_Instrument_Link(host);
  EXPECT_EQ(host.calls, QStringList{QStringLiteral("Close_Gps_Socket")});
  EXPECT_TRUE(host.comm.PortOpen());
  EXPECT_EQ(InstrumentOnline, 0);
  EXPECT_TRUE(CommM().PortOpen());
}

TEST_F(Close_Fixture, TrackingAndModemAreStoppedBeforeThePortCloses) {
  // The motorised Topcon stops its continuous measurement and its tracking.
  TsModel = 17;
  TsTrackMode = 2;
  Open_Link();
  peer.On(QByteArray("\x03\r\n"), {Ack_Frame()});
  Sent();
  Close_Instrument_Link(host);
  EXPECT_EQ(peer.Received(), Topcon_Frame("N") + Topcon_Frame("T30"));
  peer.Clear_Received();
  peer.Clear_Rules();

  // The P-in modem leaves data mode, and is reset only when it said OK.
  TsModel = 0;
  TsTrackMode = 0;
  PinEnabled = 1;
  Open_Link();
  CommLinkKind = 1;
  peer.On("+++", {"\r\nOK\r\n"});
  peer.On("AT&F\r\n", {"\r\nOK\r\n"});
  Close_Instrument_Link(host);
  EXPECT_EQ(peer.Received(), "+++AT&F\r\n");
  EXPECT_EQ(CommLinkKind, 0);
  peer.Clear_Received();
  peer.Clear_Rules();

  Open_Link();
  CommLinkKind = 1;
  const auto before = Tick_Ms();
  Close_Instrument_Link(host);
  EXPECT_EQ(peer.Received(), "+++");
  EXPECT_GE(Tick_Ms() - before, 2200);  // 200 ms, then 2000 ms for an OK that never came
}

// The short waits read the port themselves, on the test clock.
TEST_F(Serial_Link, SendLineWaitAckResendsOnNakUntilThreeSeconds) {
  Open_Link();
  peer.On("\r\n", {"\x15"});
  const auto start = Tick_Ms();
  EXPECT_EQ(Send_Line_Wait_Ack(host.comm, "P1,100.000,200.000"), 0);
  EXPECT_GE(Tick_Ms() - start, 3000);
  EXPECT_LT(Tick_Ms() - start, 3200);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("ACK/NAK エラーです。")});
  EXPECT_GE(peer.Received().count("P1,100.000,200.000\r\n"), 2);

  Settle();
  peer.Clear_Rules();
  peer.On("\r\n", {"\x15"}, 1);
  peer.On("\r\n", {"\x06"});
  msgs.boxes.clear();
  EXPECT_EQ(Send_Line_Wait_Ack(host.comm, "P2"), -1);
  EXPECT_EQ(Sent(), "P2\r\nP2\r\n");
  EXPECT_TRUE(msgs.boxes.empty());
}

TEST_F(Serial_Link, WaitsAndTheirResults) {
  Open_Link();
  struct Case {
    const char* what;
    std::function<Integer()> run;
    QByteArray answer;   // the device's answer to any line, empty = silent
    Integer result;
    int min_ms, max_ms;  // elapsed on the test clock
  } cases[] = {
      {"ACK line", [&] { return Send_Ts_Line_Wait_Ack(host.comm, "PT1"); }, "\x06", -1, 0, 1900},
      {"NAK line ends early", [&] { return Send_Ts_Line_Wait_Ack(host.comm, "PT1"); }, "\x15\r", 0, 0, 1900},
      {"silent line", [&] { return Send_Ts_Line_Wait_Ack(host.comm, "PT1"); }, {}, 0, 2000, 2100},
      {"reply with CR", [&] { return Wait_For_Reply(host.comm, "xyz", 500); }, "ab\r", -1, 0, 450},
      {"expected text", [&] { return Wait_For_Reply(host.comm, "xyz", 500); }, "..xyz", -1, 0, 450},
      {"empty expected", [&] { return Wait_For_Reply(host.comm, "", 500); }, {}, -1, 0, 0},
      {"no reply", [&] { return Wait_For_Reply(host.comm, "xyz", 500); }, {}, 0, 500, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    peer.Clear_Rules();
    if (!c.answer.isEmpty()) {
      peer.On("\r\n", {c.answer});
      if (QByteArray(c.what).startsWith("reply") || QByteArray(c.what).startsWith("expected")) peer.Send({c.answer});
    }
    const auto start = Tick_Ms();
    EXPECT_EQ(c.run(), c.result);
    EXPECT_GE(Tick_Ms() - start, c.min_ms);
    EXPECT_LE(Tick_Ms() - start, c.max_ms);
    Settle();
  }
  EXPECT_EQ(host.comm.RThreshold(), 1);  // the instrument-port wait turns receive events back on
}

TEST_F(Serial_Link, SendAndWaitTextReturnsWhatWasRead) {
  Open_Link();
  peer.On("+++", {"\r\nOK\r\n"});
  QByteArray expected = "OK";
  EXPECT_EQ(Send_And_Wait_Text(host.comm, "+++", 1, expected), -1);
  EXPECT_EQ(expected, "\r\nOK\r\n");
  EXPECT_EQ(peer.Received(), "+++");

  expected = "OK";
  const auto start = Tick_Ms();
  EXPECT_EQ(Send_And_Wait_Text(host.comm, "ATD", 2, expected), 0);
  EXPECT_GE(Tick_Ms() - start, 8000);
  EXPECT_TRUE(expected.isEmpty());
  expected = "OK";
  EXPECT_EQ(Send_And_Wait_Text(host.comm, "x", 0, expected), -1);
  EXPECT_EQ(Send_And_Wait_Text(host.comm, "x", 5, expected), 0);
}

TEST_F(Serial_Link, DelayedFlushWaitsHalfTheTimeOutWithEventsOff) {
  Open_Link();
  TsTimeoutSeconds = 6;
  host.comm.Set_RThreshold(1);
  int events = 0;
  QObject::connect(&host.comm, &SerialPort::OnComm, [&] { ++events; });
  clock.on_idle = [&] {
    if (events == 0 && peer.Received().isEmpty()) peer.Send({"late reply"});
  };
  host.comm.Output("go");
  const auto start = Tick_Ms();
  Delay_Flush_Ts_Port(host.comm);
  clock.on_idle = nullptr;
  EXPECT_EQ(Tick_Ms() - start, 3000);
  EXPECT_EQ(host.comm.RThreshold(), 1);
  EXPECT_EQ(host.comm.InBufferCount(), 0);
}

TEST_F(Serial_Link, RequestOnTheMirrorSideAndAfterALostCarrier) {
  // The mirror side of the LAN link only signals: the instrument side measures.
  LanEnabled = 1;
  LanMirrorSide = 1;
  InstrumentOnline = 1;
  Request_Ts_Measurement(host);
  EXPECT_EQ(TsRequestState, 1);
  EXPECT_EQ(Sounds_Played(), QStringList{QStringLiteral("beep.wav")});
  EXPECT_FALSE(host.timer.enabled);
  EXPECT_TRUE(msgs.boxes.empty());
  LanEnabled = 0;
  LanMirrorSide = 0;

  // The P-in carrier was lost: the request asks to dial again first. No
  // sends nothing, and is the user's own refusal, told as such (a partner's
  // request carried out here is refused in words); Yes dials, and the
  // request goes out once the card connects, while a failed dial takes the
  // link offline.
  enum class Redial { Declined, Connected, Failed };
  const struct {
    Redial redial;
    const char* what;
    int answer;
    Integer card_port;  // 1 the scripted modem, 2 a port that does not open
  } redials[] = {
      {Redial::Declined, "declined", AnsNo, 1},
      {Redial::Connected, "dialled", AnsYes, 1},
      {Redial::Failed, "dial failed", AnsYes, 2},
  };
  Script_Pin_Modem(peer);
  SerialPort::Set_Device_Path(2, QStringLiteral("/nonexistent/ttyX"));
  for (const auto& c : redials) {
    SCOPED_TRACE(c.what);
    if (!host.comm.PortOpen()) Open_Link();
    InstrumentOnline = 1;
    PinEnabled = 1;
    CommLinkKind = 1;
    PinCarrierLost = 1;
    PinCommPort = c.card_port;
    TsRequestState = 0;
    host.timer.enabled = false;
    msgs.boxes.clear();
    msgs.answers = {c.answer};
    Sent();
    const std::uint64_t told = Messages_Shown();
    Request_Ts_Measurement(host);
    ASSERT_GE(msgs.boxes.size(), 1u);
    EXPECT_EQ(msgs.boxes[0].text, QStringLiteral("P-in システムが切断しています。\r\n再接続しますか。"));
    EXPECT_EQ(msgs.boxes[0].buttons, MsgYesNo);
    const QByteArray sent = host.comm.PortOpen() ? Sent() : QByteArray();
    switch (c.redial) {
      case Redial::Declined:
        EXPECT_EQ(sent, QByteArray());
        EXPECT_EQ(msgs.boxes.size(), 1u);
        EXPECT_EQ(Messages_Shown() - told, 1u);
        break;
      case Redial::Connected: {
        ASSERT_EQ(msgs.boxes.size(), 2u);
        EXPECT_EQ(msgs.boxes[1].text, QStringLiteral("P-in システム、接続しました。"));
        // The dial, then the request itself.
        const qsizetype dialled = sent.indexOf("#32\r\n");
        ASSERT_GE(dialled, 0) << sent.toStdString();
        EXPECT_TRUE(sent.startsWith("ATQ0\r\n")) << sent.toStdString();
        EXPECT_FALSE(sent.mid(dialled + 5).isEmpty()) << sent.toStdString();
        break;
      }
      case Redial::Failed:
        EXPECT_TRUE(msgs.boxes.back().text.startsWith(QStringLiteral("Open Comm: ")));
        break;
    }
    EXPECT_EQ(TsRequestState, c.redial == Redial::Connected ? 1 : 0);
    EXPECT_EQ(host.timer.enabled, c.redial == Redial::Connected);
    EXPECT_EQ(InstrumentOnline, c.redial == Redial::Failed ? 0 : 1);
    EXPECT_EQ(PinCarrierLost, c.redial == Redial::Declined ? 1 : 0);  // a dial starts afresh
  }
  host.timer.enabled = false;
  SerialPort::Set_Device_Path(2, QString());
}

// Resuming on a port whose present settings do not open falls back to the
// link settings, silently: the first error is trapped.
TEST_F(Serial_Link, ResumingFallsBackToTheLinkSettings) {
  SerialPort::Set_Device_Path(2, QStringLiteral("/nonexistent/ttyX"));
  host.comm.Set_CommPort(2);
  TsCommPort = 1;
  EXPECT_EQ(Open_Ts_Link(host, host.comm, 2), -1);
  EXPECT_TRUE(host.comm.PortOpen());
  EXPECT_EQ(host.comm.CommPort(), 1);
  EXPECT_EQ(InstrumentOnline, 1);
  EXPECT_TRUE(msgs.boxes.empty());
}

// A port that fails when it is emptied before a request takes the link
// offline: nothing is sent, no sound, no timer, no pending request.
TEST_F(Serial_Link, RequestOnAFailingPortGoesOffline) {
  InstrumentOnline = 1;  // online, but the port was never opened
  CommRxBuffer = "old";
  Request_Ts_Measurement(host);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("シリアルポート　エラーです。")});
  EXPECT_EQ(InstrumentOnline, 0);
  EXPECT_EQ(TsRequestState, 0);
  EXPECT_TRUE(Sounds_Played().isEmpty());
  EXPECT_FALSE(host.timer.enabled);
  EXPECT_TRUE(CommRxBuffer.isEmpty());
}

}  // namespace
}  // namespace brolvex::test
