// The peer-link socket on loopback: a display-only link listening on
// 127.0.0.1 (on a port the system gives) and a measuring link or plain
// sockets connecting to it, on the test clock.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTcpSocket>
#include <QThread>
#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/Screen_Control.h"
#include "core/Settings.h"
#include "geodesy/GpsLink.h"
#include "geodesy/GpsState.h"
#include "instruments/Link_State.h"
#include "measurement/Lan_Link.h"
#include "platform/Cp932.h"
#include "platform/Socket_Errors.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

// Records what a link hands over; `on` acts on each message as a handler would.
struct Recorder final : Lan_Receiver {
  std::vector<QString> got;
  std::function<void(const QString&)> on;
  void Dispatch_Lan_Message(const QString& m) override {
    got.push_back(m);
    if (on) on(m);
  }
};

// A loopback port the system gave, bound and never listened on while it
// lives: a connection to it is refused, and no other program (another test
// run beside this one) can take the port meanwhile.
class Closed_Port {
 public:
  Closed_Port() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) == 0)
      port_ = ntohs(a.sin_port);
  }
  ~Closed_Port() {
    if (fd_ >= 0) ::close(fd_);
  }
  Closed_Port(const Closed_Port&) = delete;
  Closed_Port& operator=(const Closed_Port&) = delete;
  quint16 Port() const { return port_; }

 private:
  int fd_;
  quint16 port_ = 0;
};

class Lan_Link_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each pass of a wait moves the test clock 10 ms on and gives the
    // loopback a moment (1 ms) to deliver what was written, so that a
    // loaded machine still delivers within a few passes.
    clock_.on_idle = [] { QThread::msleep(1); };
    Set_Clock_Service(&clock_);
    LanEnabled = 1;
    LanServerAddress = QStringLiteral(" 127.0.0.1 ");
    LanTimeout = 0.5f;
    display_.Set_Role(Lan_Role::Display_Instrument);
    display_.Set_Port(0);
    display_.Set_Receiver(&at_display_);
    measuring_.Set_Role(Lan_Role::Measure_Instrument);
    measuring_.Set_Receiver(&at_measuring_);
    measuring_.Set_Timer1(&timer1_);
  }
  void TearDown() override {
    display_.Shut_Lan_Link();
    measuring_.Shut_Lan_Link();
    Set_Clock_Service(nullptr);
    LanEnabled = 0;
    LanServerAddress.clear();
    LanTimeout = 0;
  }

  // The display side listens; the measuring side is told its port.
  void Listen() {
    display_.Open_Lan_Link();
    ASSERT_EQ(display_.State(), 2);
    measuring_.Set_Port(display_.Local_Port());
  }
  // The display copy's part: acknowledge, wait 100 ms, close and listen again.
  void Display_Acknowledges() {
    at_display_.on = [this](const QString&) {
      display_.Send_Lan_Text(LanAckText);
      display_.Wait_Ms(100);
      display_.Close_Lan_Link();
    };
  }
  // The measuring copy's part: "OK" ends the wait and closes.
  void Measuring_Takes_Ack() {
    at_measuring_.on = [this](const QString& m) {
      if (m.section(u',', 0, 0) == u"OK") {
        measuring_.Set_Ack_Received();
        measuring_.Close_Lan_Link();
      }
    };
  }
  bool Run_Until(const std::function<bool()>& done, int ms = 2000) {
    const std::int64_t end = Tick_Ms() + ms;
    while (!done() && Tick_Ms() < end) Clock().Idle(end - Tick_Ms());
    return done();
  }
  // A plain socket connected to the display link, accepted there.
  std::unique_ptr<QTcpSocket> Raw_Client() {
    auto s = std::make_unique<QTcpSocket>();
    s->connectToHost(QHostAddress::LocalHost, display_.Local_Port());
    Run_Until([&] { return s->state() == QAbstractSocket::ConnectedState && display_.State() == 7; });
    return s;
  }

  Manual_Clock clock_{10};
  Scripted_Messages msgs_;
  Plain_Timer timer1_;
  Lan_Link display_, measuring_;
  Recorder at_display_, at_measuring_;
};

TEST_F(Lan_Link_Test, MessageIsAcknowledgedAndBothSidesCloseAfterTheExchange) {
  Listen();
  Display_Acknowledges();
  Measuring_Takes_Ack();
  const std::int64_t start = Tick_Ms();
  measuring_.Send_Built_Message(QStringLiteral("I,基準点1,"));
  const std::int64_t took = Tick_Ms() - start;
  EXPECT_EQ(at_display_.got, std::vector<QString>{QStringLiteral("I,基準点1,")});
  EXPECT_EQ(at_measuring_.got, std::vector<QString>{QStringLiteral("OK,")});
  // The wait ended 100 ms after the acknowledgement, well before the time-out.
  EXPECT_GE(took, 100);
  EXPECT_LT(took, 450);
  EXPECT_EQ(measuring_.State(), 0);
  Run_Until([&] { return display_.State() == 2; });
  EXPECT_EQ(display_.State(), 2) << "the display side listens again";
  EXPECT_TRUE(msgs_.boxes.empty());
  EXPECT_TRUE(measuring_.Pending_Message().isEmpty());
}

TEST_F(Lan_Link_Test, UnansweredWaitEndsAtTheTimeOutSilently) {
  Listen();
  const std::int64_t start = Tick_Ms();
  measuring_.Send_Built_Message(QStringLiteral("H,2,"));
  const std::int64_t took = Tick_Ms() - start;
  EXPECT_EQ(at_display_.got, std::vector<QString>{QStringLiteral("H,2,")});
  EXPECT_GE(took, 450);
  EXPECT_LE(took, 550);
  EXPECT_EQ(measuring_.State(), 0) << "the measuring device at the instrument closes after the wait";
  EXPECT_TRUE(msgs_.boxes.empty());
}

TEST_F(Lan_Link_Test, RequestFromThePrismKeepsTheConnectionAndStartsTheRetryTimer) {
  Listen();
  measuring_.Set_Role(Lan_Role::Measure_Prism);
  TsSendTime = 0;
  const std::int64_t start = Tick_Ms();
  measuring_.Send_Built_Message(QStringLiteral("SK,"));
  const std::int64_t sent = Tick_Ms();
  Run_Until([&] { return !at_display_.got.empty(); });
  EXPECT_EQ(at_display_.got, std::vector<QString>{QStringLiteral("SK,")});
  EXPECT_EQ(measuring_.State(), 7);
  EXPECT_TRUE(timer1_.enabled);
  EXPECT_GE(TsSendTime, start);
  EXPECT_LE(TsSendTime, sent);
  // The relay comes back on the same connection.
  display_.Send_Built_Message(QStringLiteral("KK,,1.2345,90.0000,12.345,1.500,1.600,"));
  EXPECT_EQ(at_measuring_.got, std::vector<QString>{QStringLiteral("KK,,1.2345,90.0000,12.345,1.500,1.600,")});
}

// At the prism a request's connection waits for the relay of its reading:
// a message the user gives meanwhile (the next name, typed at once) would
// close it, and the reading would be lost on both copies. It follows once
// the relay has come; a further request sends what waits before itself.
TEST_F(Lan_Link_Test, MessageGivenWhileARelayIsAwaitedFollowsIt) {
  Listen();
  measuring_.Set_Role(Lan_Role::Measure_Prism);
  at_display_.on = [this](const QString& m) {
    if (m.startsWith(u"FN")) {
      display_.Send_Lan_Text(LanAckText);
      display_.Wait_Ms(100);
      display_.Close_Lan_Link();
    }
  };
  Measuring_Takes_Ack();
  const QString relay = QStringLiteral("KK,,1.2345,90.0000,12.345,1.500,1.600,");
  using Got = std::vector<QString>;
  measuring_.Send_Built_Message(QStringLiteral("SK,"));
  ASSERT_TRUE(Run_Until([&] { return at_display_.got.size() == 1; }));
  measuring_.Send_Built_Message(QStringLiteral("FN,L1,"));
  EXPECT_EQ(measuring_.State(), 7) << "the request's connection is kept";
  display_.Send_Built_Message(relay);
  EXPECT_EQ(at_measuring_.got, Got{relay});
  ASSERT_TRUE(Run_Until([&] { return at_display_.got.size() == 2; }));
  EXPECT_EQ(at_display_.got, (Got{QStringLiteral("SK,"), QStringLiteral("FN,L1,")}));

  measuring_.Send_Built_Message(QStringLiteral("SK,"));
  ASSERT_TRUE(Run_Until([&] { return at_display_.got.size() == 3; }));
  measuring_.Send_Built_Message(QStringLiteral("FN,L2,"));
  measuring_.Send_Built_Message(QStringLiteral("T,"));
  ASSERT_TRUE(Run_Until([&] { return at_display_.got.size() == 5; }));
  EXPECT_EQ(at_display_.got, (Got{QStringLiteral("SK,"), QStringLiteral("FN,L1,"), QStringLiteral("SK,"),
                                  QStringLiteral("FN,L2,"), QStringLiteral("T,")}));
  EXPECT_TRUE(msgs_.boxes.empty()) << msgs_.Texts().join(u'|').toStdString();
}

TEST_F(Lan_Link_Test, PartnerStoppedGivesThreeTriesThenTheConnectionError) {
  measuring_.Set_Role(Lan_Role::Measure_Prism);
  const Closed_Port closed;
  ASSERT_NE(closed.Port(), 0);
  measuring_.Set_Port(closed.Port());
  TsSendTime = 0;
  timer1_.enabled = true;
  const std::int64_t start = Tick_Ms();
  measuring_.Send_Built_Message(QStringLiteral("SK,"));
  const std::int64_t took = Tick_Ms() - start;
  const QString refused = QStringLiteral("手動で再接続してください。");
  // Three tries, the refusal told once.
  EXPECT_EQ(msgs_.Texts(), (QStringList{refused, QStringLiteral("LAN接続エラー")}));
  EXPECT_GE(took, 3 * 450);
  EXPECT_LE(took, 3 * 550);
  EXPECT_FALSE(timer1_.enabled) << "the request retry timer is not started";
  EXPECT_EQ(TsSendTime, 0);
  EXPECT_EQ(measuring_.State(), 0);
  // Further messages to the partner that has quit add no box of their own
  // until a connection is had again.
  measuring_.Set_Role(Lan_Role::Measure_Instrument);
  for (const char* m : {"I,A,", "B,C,", "IH,1.5,"}) measuring_.Send_Built_Message(QString::fromLatin1(m));
  EXPECT_EQ(msgs_.Texts().count(refused), 1);
  Listen();
  Display_Acknowledges();
  Measuring_Takes_Ack();
  measuring_.Send_Built_Message(QStringLiteral("I,A,"));
  EXPECT_EQ(at_display_.got.size(), 1u);
  measuring_.Set_Port(closed.Port());
  measuring_.Send_Built_Message(QStringLiteral("I,A,"));
  EXPECT_EQ(msgs_.Texts().count(refused), 2) << "told again after a connection";
}

TEST_F(Lan_Link_Test, SendingWithoutConnectionIsRefusedAndBlankTextNeverSent) {
  Listen();
  EXPECT_FALSE(measuring_.Send_Lan_Text(QStringLiteral("I,A,")));
  EXPECT_EQ(msgs_.Texts(), QStringList{QStringLiteral("LAN接続できていません。")});
  EXPECT_FALSE(measuring_.Send_Lan_Text(LanAckText)) << "a failed acknowledgement is silent";
  EXPECT_EQ(msgs_.boxes.size(), 1u);

  auto raw = Raw_Client();
  EXPECT_FALSE(display_.Send_Lan_Text(QStringLiteral("   ")));
  Run_Until([&] { return raw->state() != QAbstractSocket::ConnectedState; });
  EXPECT_EQ(raw->state(), QAbstractSocket::UnconnectedState) << "blanks close the link";
  EXPECT_EQ(raw->readAll(), QByteArray());
  EXPECT_EQ(display_.State(), 2);
}

TEST_F(Lan_Link_Test, ReceivedBytesAreSplitAtEveryTerminatorInOrder) {
  Listen();
  struct Case {
    std::vector<QByteArray> writes;
    std::vector<QString> messages;
  };
  const Case cases[] = {
      {{"I,A,\x01" "B,C,\x01"}, {QStringLiteral("I,A,"), QStringLiteral("B,C,")}},
      {{"FN,x", "y,\x01"}, {QStringLiteral("FN,xy,")}},
      {{To_Cp932(QStringLiteral("I,髙橋①,")) + '\x01'}, {QStringLiteral("I,髙橋①,")}},
      {{"P,5\x01" "T", "3,1.2,\x01" "E,"}, {QStringLiteral("P,5"), QStringLiteral("T3,1.2,")}},
      {{QByteArray(LanMessageLimit, 'a') + '\x01'}, {QString(LanMessageLimit, u'a')}},
      // Four whole messages of 4000 bytes in one write: more than the buffer holds at once.
      {{(QByteArray(4000, 'b') + '\x01').repeated(5)}, std::vector<QString>(5, QString(4000, u'b'))},
  };
  for (const Case& c : cases) {
    at_display_.got.clear();
    auto raw = Raw_Client();
    for (const QByteArray& w : c.writes) {
      raw->write(w);
      raw->flush();
      Run_Until([&] { return at_display_.got.size() >= c.messages.size(); }, 200);
    }
    EXPECT_EQ(at_display_.got, c.messages) << c.writes.front().left(20).toStdString();
    raw->abort();
    Run_Until([&] { return display_.State() == 2; });
  }
}

TEST_F(Lan_Link_Test, OversizedOrMalformedInputIsDroppedWithTheConnectionAndTold) {
  Listen();
  const QByteArray cases[] = {
      QByteArray(LanMessageLimit + 1, 'a'),                 // no terminator within the limit
      QByteArray(LanMessageLimit + 1, 'a') + '\x01',        // a whole message over the limit
      QByteArray("I,\x81\x01"),                              // a lead byte without its second byte
      QByteArray("I,A,\x01I,\xFF\xFF,\x01I,B,\x01"),       // bytes that are no CP932
  };
  for (const QByteArray& bytes : cases) {
    at_display_.got.clear();
    msgs_.boxes.clear();
    auto raw = Raw_Client();
    raw->write(bytes);
    raw->flush();
    Run_Until([&] { return raw->state() != QAbstractSocket::ConnectedState; });
    EXPECT_EQ(raw->state(), QAbstractSocket::UnconnectedState) << bytes.left(8).toStdString();
    // What came before the bad message was handed over, nothing after it.
    if (bytes.startsWith("I,A,")) { EXPECT_EQ(at_display_.got, std::vector<QString>{QStringLiteral("I,A,")}); }
    else EXPECT_TRUE(at_display_.got.empty());
    Run_Until([&] { return display_.State() == 2; });
    EXPECT_EQ(display_.State(), 2) << "listens again";
    // Told once, with the start of what came.
    ASSERT_EQ(msgs_.boxes.size(), 1u) << msgs_.Texts().join(u'|').toStdString();
    const QString& told = msgs_.boxes.front().text;
    EXPECT_TRUE(told.startsWith(LanRefusedText)) << told.toStdString();
    EXPECT_TRUE(told.contains(bytes.startsWith("I,") ? QStringLiteral("受信: I,") : QStringLiteral("受信: aaaa")))
        << told.toStdString();
    EXPECT_LE(told.size(), 160) << "what came is shown shortened";
  }
}

// The box that tells a refused message holds the hand-over while it is open
// (the link already listens again): the next partner's message is handed
// over once the box is closed, not from within it.
TEST_F(Lan_Link_Test, APartnerHeardWhileARefusalIsShownIsHandedOverAfterIt) {
  Listen();
  std::unique_ptr<QTcpSocket> next;
  std::vector<QString> while_shown;
  msgs_.while_open = [&](const QString&) {
    msgs_.while_open = nullptr;
    next = Raw_Client();
    next->write("I,B,\x01");
    next->flush();
    Run_Until([&] { return !at_display_.got.empty(); }, 300);   // the user reads the box
    while_shown = at_display_.got;
  };
  auto bad = Raw_Client();
  bad->write("I,\x81\x01");
  bad->flush();
  Run_Until([&] { return !at_display_.got.empty(); });
  ASSERT_EQ(msgs_.boxes.size(), 1u);
  EXPECT_TRUE(while_shown.empty()) << "handed over while the box was open";
  EXPECT_EQ(at_display_.got, std::vector<QString>{QStringLiteral("I,B,")});
}

// One partner at a time: a further connection waits, its message untouched,
// until the first partner's exchange is closed, and is then taken.
TEST_F(Lan_Link_Test, FurtherConnectionWaitsWhileAPartnerIsConnected) {
  Listen();
  auto first = Raw_Client();
  ASSERT_EQ(display_.State(), 7);
  QTcpSocket third;
  third.connectToHost(QHostAddress::LocalHost, display_.Local_Port());
  Run_Until([&] { return third.state() == QAbstractSocket::ConnectedState; }, 5000);
  third.write("FH,1.5,\x01");
  third.flush();
  // The partner is kept.
  first->write("I,A,\x01");
  first->flush();
  Run_Until([&] { return !at_display_.got.empty(); });
  Run_Until([] { return false; }, 200);
  EXPECT_EQ(at_display_.got, std::vector<QString>{QStringLiteral("I,A,")});
  EXPECT_EQ(first->state(), QAbstractSocket::ConnectedState);
  // Its exchange closed, the waiting one is taken and its message handed over.
  display_.Close_Lan_Link();
  Run_Until([&] { return at_display_.got.size() >= 2; }, 5000);
  EXPECT_EQ(at_display_.got, (std::vector<QString>{QStringLiteral("I,A,"), QStringLiteral("FH,1.5,")}));
  EXPECT_EQ(display_.State(), 7);
}

TEST_F(Lan_Link_Test, PartnerSilentForTenSecondsIsDropped) {
  Listen();
  auto raw = Raw_Client();
  raw->write("I,A");   // begun, never ended
  raw->flush();
  Run_Until([] { return false; }, 100);
  clock_.Advance(LanIdleMs - 200);
  display_.Check_Idle();
  EXPECT_EQ(display_.State(), 7);
  raw->write(",\x01");
  raw->flush();
  Run_Until([&] { return !at_display_.got.empty(); });
  clock_.Advance(LanIdleMs - 200);
  display_.Check_Idle();
  EXPECT_EQ(display_.State(), 7) << "a complete message starts the time again";
  clock_.Advance(300);
  display_.Check_Idle();
  Run_Until([&] { return raw->state() != QAbstractSocket::ConnectedState; });
  EXPECT_EQ(raw->state(), QAbstractSocket::UnconnectedState);
  EXPECT_EQ(display_.State(), 2);

  // The measuring side's own connection waits for its relay as long as the
  // request retry timer lets it.
  measuring_.Set_Role(Lan_Role::Measure_Prism);
  measuring_.Send_Built_Message(QStringLiteral("SK,"));
  ASSERT_EQ(measuring_.State(), 7);
  clock_.Advance(LanIdleMs + 1000);
  measuring_.Check_Idle();
  EXPECT_EQ(measuring_.State(), 7);
}

// The copy at the instrument answers the partner's request on its
// connection once the instrument has: a request answered after more than
// the idle limit keeps its connection until the answer has gone back; a
// connection whose message wants no answer is still dropped as idle.
TEST_F(Lan_Link_Test, RequestBeingAnsweredKeepsItsConnectionPastTheIdleLimit) {
  struct Case { const char* message; bool kept; };
  const Case cases[] = {{"SK,", true}, {"SB,", true}, {"T,L1,", true}, {"I,A,", false}, {"FN,L1,", false}};
  Listen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    at_display_.got.clear();
    auto raw = Raw_Client();
    ASSERT_EQ(display_.State(), 7);
    raw->write(QByteArray(c.message) + '\x01');
    raw->flush();
    ASSERT_TRUE(Run_Until([&] { return !at_display_.got.empty(); }));
    clock_.Advance(LanIdleMs + 1000);
    display_.Check_Idle();
    Run_Until([&] { return raw->state() != QAbstractSocket::ConnectedState; }, 200);
    EXPECT_EQ(raw->state() == QAbstractSocket::ConnectedState, c.kept);
    if (c.kept) {
      // The answer goes back on that connection, which then closes; the
      // next partner's connection is idle-checked again.
      display_.Send_Built_Message(QStringLiteral("E,4,"));
      ASSERT_TRUE(Run_Until([&] { return raw->bytesAvailable() > 0; }));
      EXPECT_EQ(raw->readAll(), QByteArray("E,4,\x01"));
      EXPECT_FALSE(display_.Owes_Answer());
    }
    raw->abort();
    ASSERT_TRUE(Run_Until([&] { return display_.State() == 2; }));
  }
  // A connection that owed an answer and was closed leaves nothing owed on
  // the next one.
  auto raw = Raw_Client();
  EXPECT_FALSE(display_.Owes_Answer());
  clock_.Advance(LanIdleMs + 1000);
  display_.Check_Idle();
  EXPECT_EQ(display_.State(), 2);
}

// A question shown while a message is handled runs the event loop as a
// modal box does: the link reads on, the partner is not taken for idle, and
// what came meanwhile is handed over after that message, in order.
TEST_F(Lan_Link_Test, MessagesThatComeWhileAQuestionIsOpenFollowInOrder) {
  Listen();
  auto raw = Raw_Client();
  std::vector<QString> order;
  at_display_.on = [&](const QString& m) {
    order.push_back(QStringLiteral("begin ") + m);
    if (m == QStringLiteral("SB,")) {
      display_.Hold_Dispatch(true);
      raw->write("I,A,\x01" "FH,1.5,\x01");
      raw->flush();
      Run_Until([] { return false; }, 300);   // the user reads the question
      clock_.Advance(LanIdleMs + 1000);
      display_.Check_Idle();
      EXPECT_EQ(display_.State(), 7) << "a partner waiting for the answer is kept";
      display_.Hold_Dispatch(false);
    }
    order.push_back(QStringLiteral("end ") + m);
  };
  raw->write("SB,\x01");
  raw->flush();
  Run_Until([&] { return at_display_.got.size() >= 3; });
  EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("begin SB,"), QStringLiteral("end SB,"),
                                         QStringLiteral("begin I,A,"), QStringLiteral("end I,A,"),
                                         QStringLiteral("begin FH,1.5,"), QStringLiteral("end FH,1.5,")}));
}

TEST_F(Lan_Link_Test, MessageGivenDuringAnExchangeIsSentAfterIt) {
  Listen();
  Display_Acknowledges();
  at_measuring_.on = [this](const QString& m) {
    if (m.section(u',', 0, 0) != u"OK") return;
    measuring_.Set_Ack_Received();
    measuring_.Close_Lan_Link();
    // A handler that sends while the first exchange still waits.
    if (at_measuring_.got.size() == 1) measuring_.Send_Built_Message(QStringLiteral("B,B1,"));
  };
  measuring_.Send_Built_Message(QStringLiteral("I,A,"));
  EXPECT_EQ(at_display_.got, (std::vector<QString>{QStringLiteral("I,A,"), QStringLiteral("B,B1,")}));
  EXPECT_EQ(at_measuring_.got.size(), 2u);
  EXPECT_TRUE(msgs_.boxes.empty());
}

// Every work-mode entry opens the display side's link again, also the one
// that follows a mode change the partner asked for, whose next message comes
// right after it: a connected partner is kept with what it sends.
TEST_F(Lan_Link_Test, OpeningTheDisplaySideAgainKeepsAConnectedPartner) {
  Listen();
  auto raw = Raw_Client();
  display_.Open_Lan_Link();
  EXPECT_EQ(display_.State(), 7);
  raw->write("AA,S1,B1,1.5,1.6,P1,\x01");
  raw->flush();
  Run_Until([&] { return !at_display_.got.empty(); });
  EXPECT_EQ(at_display_.got, std::vector<QString>{QStringLiteral("AA,S1,B1,1.5,1.6,P1,")});
  EXPECT_EQ(raw->state(), QAbstractSocket::ConnectedState);
  raw->abort();
  Run_Until([&] { return display_.State() == 2; });
  display_.Open_Lan_Link();
  EXPECT_EQ(display_.State(), 2) << "listens again";
}

TEST_F(Lan_Link_Test, DisplayOnlyDeviceSendsOnlyRelays) {
  Listen();
  auto raw = Raw_Client();
  display_.Send_Built_Message(QStringLiteral("I,A,"));
  display_.Set_Role(Lan_Role::Display_Prism);
  display_.Send_Built_Message(QStringLiteral("KK,,1,2,3,4,5,"));
  Run_Until([] { return false; }, 50);
  EXPECT_EQ(raw->readAll(), QByteArray());
  display_.Set_Role(Lan_Role::Display_Instrument);
  display_.Send_Built_Message(QStringLiteral("KT,,1,2,3,4,5,"));
  Run_Until([&] { return raw->bytesAvailable() > 0; });
  EXPECT_EQ(raw->readAll(), QByteArray("KT,,1,2,3,4,5,\x01"));
}

TEST_F(Lan_Link_Test, SwitchedOffLinkDoesNothing) {
  Listen();
  auto raw = Raw_Client();
  LanEnabled = 0;
  raw->write("I,A,\x01");
  raw->flush();
  Run_Until([] { return false; }, 100);
  EXPECT_TRUE(at_display_.got.empty()) << "received text is not dispatched";
  measuring_.Send_Built_Message(QStringLiteral("I,A,"));
  EXPECT_EQ(measuring_.State(), 0);
  const std::int64_t start = Tick_Ms();
  measuring_.Wait_Lan_Ack();
  EXPECT_EQ(Tick_Ms(), start);
  display_.Open_Lan_Link();
  EXPECT_EQ(display_.State(), 0) << "no listener is left while the link is off";
  EXPECT_TRUE(msgs_.boxes.empty());
}

TEST_F(Lan_Link_Test, ListensOnlyOnAnAddressOfThisMachine) {
  LanServerAddress = QStringLiteral("192.0.2.7");
  display_.Open_Lan_Link();
  EXPECT_EQ(display_.State(), 0);
  ASSERT_EQ(msgs_.boxes.size(), 1u);
  EXPECT_TRUE(msgs_.boxes[0].text.contains(QStringLiteral("192.0.2.7")));
  display_.Open_Lan_Link();
  EXPECT_EQ(msgs_.boxes.size(), 1u) << "told once per address, not on every mode entry";
  LanServerAddress = QStringLiteral("localhost");   // a name is no address of this machine either
  display_.Open_Lan_Link();
  EXPECT_EQ(display_.State(), 0);
  EXPECT_EQ(msgs_.boxes.size(), 2u);
  LanServerAddress = QStringLiteral("127.0.0.1");
  display_.Open_Lan_Link();
  EXPECT_EQ(display_.State(), 2);
  EXPECT_EQ(display_.Local_Port() != 0, true);
}

TEST_F(Lan_Link_Test, MeasuringDeviceConnectsOnlyToAnAddress) {
  for (const char* address : {"", "  ", "192.168.1.2.3", "999.1.1.1", "server.local"}) {
    msgs_.boxes.clear();
    LanServerAddress = QString::fromLatin1(address);
    measuring_.Open_Lan_Link();
    EXPECT_EQ(measuring_.State(), 0) << address;
    ASSERT_EQ(msgs_.boxes.size(), 1u) << address;
    EXPECT_TRUE(msgs_.boxes[0].text.startsWith(QStringLiteral("WinSock_Error "))) << address;
  }
}

TEST(Lan_Settings, PortSettingDefaultsToTenThousand) {
  QTemporaryDir store;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
  EXPECT_EQ(Lan_Port(), 10000);
  Set_Lan_Port(10234);
  EXPECT_EQ(Lan_Port(), 10234);
  Lan_Link link;
  EXPECT_EQ(link.Port(), 10234);
  Set_Lan_Port(LanDefaultPort);
  EXPECT_EQ(Lan_Port(), 10000);
  EXPECT_EQ(link.Port(), 10000);
}

TEST(Lan_Settings, TimeOutOutsideItsRangeWaitsOneSecond) {
  const std::pair<Single, int> cases[] = {{0.5f, 500}, {1.5f, 1500}, {3.0f, 3000}, {0, 1000}, {-1, 1000}, {3.5f, 1000}};
  for (const auto& [t, ms] : cases) {
    LanTimeout = t;
    EXPECT_EQ(Lan_Timeout_Ms(), ms) << t;
  }
  LanTimeout = 0;
}

TEST(Lan_Settings, RoleFollowsTheTwoSettings) {
  struct Case {
    Byte measure, mirror;
    Lan_Role role;
    bool display_only, prism;
  };
  const Case cases[] = {
      {1, 0, Lan_Role::Measure_Instrument, false, false},
      {1, 1, Lan_Role::Measure_Prism, false, true},
      {0, 0, Lan_Role::Display_Instrument, true, false},
      {0, 1, Lan_Role::Display_Prism, true, true},
  };
  for (const Case& c : cases) {
    LanMeasureSide = c.measure;
    LanMirrorSide = c.mirror;
    EXPECT_EQ(Current_Lan_Role(), c.role);
    EXPECT_EQ(Is_Display_Only(c.role), c.display_only);
    EXPECT_EQ(Is_At_Prism(c.role), c.prism);
  }
  LanMeasureSide = LanMirrorSide = 0;
}

TEST(Socket_Errors, MessageByWinsockNumber) {
  const std::pair<int, QString> cases[] = {
      {10053, QString()},
      {10054, QString()},
      {10060, QStringLiteral("タイムアウトです。電波状態が良くありません。またはＩＰアドレスを確認してください。")},
      {10061, QStringLiteral("手動で再接続してください。")},
      {10065, QStringLiteral("無線ＬＡＮが見つかりません。")},
      {10048, QStringLiteral("ERROR (10048) Address in use")},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(Socket_Error_Message(number, QStringLiteral("Address in use")), text) << number;
  EXPECT_EQ(Winsock_Error_Number(QAbstractSocket::ConnectionRefusedError), 10061);
  EXPECT_EQ(Winsock_Error_Number(QAbstractSocket::SocketTimeoutError), 10060);
  EXPECT_EQ(Winsock_Error_Number(QAbstractSocket::NetworkError), 10065);
}

// An error on one socket closes that one only.
TEST_F(Lan_Link_Test, ErrorClosesOnlyTheSocketThatFailed) {
  QTemporaryDir store;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
  Listen();
  Set_Gps_Listen_Address(QStringLiteral("127.0.0.1"));
  Set_Gps_Listen_Port(0);
  Gps_Socket gps;
  ASSERT_TRUE(gps.Listen());
  ASSERT_EQ(GpsSocketOpen, -1);

  auto raw = Raw_Client();
  display_.Report_Socket_Error(10060, QStringLiteral("timed out"));
  EXPECT_EQ(GpsSocketOpen, -1);
  EXPECT_TRUE(gps.Listening());
  Run_Until([&] { return raw->state() != QAbstractSocket::ConnectedState; });
  EXPECT_EQ(raw->state(), QAbstractSocket::UnconnectedState);
  EXPECT_EQ(display_.State(), 2) << "the display side listens again";

  // The GPS link's words go to its binding (Lose_Gps_Link), which shows them.
  QString gps_words;
  QObject::connect(&gps, &Gps_Socket::Link_Failed, [&](const QString& words) { gps_words = words; });
  gps.Report_Socket_Error(10050, QStringLiteral("Network is down"));
  EXPECT_EQ(GpsSocketOpen, 0);
  EXPECT_FALSE(gps.Listening());
  EXPECT_EQ(display_.State(), 2);
  EXPECT_EQ(msgs_.Texts(), QStringList{QStringLiteral("タイムアウトです。電波状態が良くありません。またはＩＰアドレスを確認してください。")});
  EXPECT_EQ(gps_words, QStringLiteral("ERROR (10050) Network is down"));
  Set_Gps_Listen_Address(QString());
  Set_Gps_Listen_Port(GpsDefaultListenPort);
}

}  // namespace
}  // namespace brolvex
