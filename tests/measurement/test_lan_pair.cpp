// Two copies of the peer link on the loopback address, each with its own
// screen, in both working pairs: what one copy types, measures or changes
// reaches the other and acts there, every exchange is acknowledged, and the
// requests of a measuring copy at the prism come back as relayed readings.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/Services.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Cycle.h"
#include "measurement/Lan_Link.h"
#include "measurement/Lan_Messages.h"
#include "measurement/Measure_State.h"
#include "plan/PlanRedraw.h"
#include "support/Hang_Fuse.h"
#include "support/Recording_Screen.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

// A recording screen whose mode list notes whether the partner had its
// acknowledgement when the mode changed, and whose measure and register keys
// can answer like an instrument: the reading comes back a moment later.
// Keys that answer so, or that `ask` an instrument that never answers,
// leave a reading asked (the reply timer runs for it).
class Pair_Screen final : public Recording_Screen {
 public:
  struct Mode_List final : Screen_Control {
    std::function<void(int)> on_index;
    int index = -1;
    QString Text() const override { return {}; }
    void Set_Text(const QString&) override {}
    int ListIndex() const override { return index; }
    void Set_ListIndex(int i) override {
      index = i;
      if (on_index) on_index(i);
    }
  } combo1;
  std::function<void()> on_measure_key;
  bool ask = false;
  // The copy's own link, when the cycle on this screen should reach it.
  Screen_Peer* link_peer = nullptr;

  Screen_Peer& Peer() override { return link_peer ? *link_peer : Recording_Screen::Peer(); }
  Screen_Control& Control(QStringView name) override {
    if (name == u"Combo1") return combo1;
    return Recording_Screen::Control(name);
  }
  void cmdTouroku_Click() override {
    Recording_Screen::cmdTouroku_Click();
    Answer_Later();
  }
  void CmdTourokuTs_Click() override {
    Recording_Screen::CmdTourokuTs_Click();
    Answer_Later();
  }
  void Answer_Later() {
    if (ask || on_measure_key) timer.Set_Enabled(true);
    if (on_measure_key) QTimer::singleShot(0, on_measure_key);
  }
};

template <typename F>
bool Pump_Until(F cond, int passes = 2000) {
  for (int i = 0; i < passes && !cond(); ++i) Clock().Idle(1);
  return cond();
}

class Lan_Pair : public ::testing::Test {
 protected:
  void SetUp() override {
    Set_Clock_Service(&clock);
    Uninstall_All_Services();
    LanEnabled = 1;
    LanServerAddress = QStringLiteral("127.0.0.1");
    LanTimeout = 0.5f;
    WorkMode = ModeRadial;
    TsMeasurePhase = 0;
    ReplyAction = 0;
    MainFormBusy = 0;
  }
  void TearDown() override {
    instrument_link.Shut_Lan_Link();
    prism_link.Shut_Lan_Link();
    LanEnabled = 0;
    Uninstall_All_Services();
    Set_Clock_Service(nullptr);
  }
  // The display-only copy listens on a free port; the measuring one connects to it.
  void Pair(Lan_Role instrument, Lan_Role prism) {
    instrument_link.Set_Role(instrument);
    prism_link.Set_Role(prism);
    Lan_Link& server = Is_Display_Only(instrument) ? instrument_link : prism_link;
    Lan_Link& client = Is_Display_Only(instrument) ? prism_link : instrument_link;
    // The listener takes the port the system gives and keeps it for the
    // whole test (it listens again on it after every exchange); the other
    // link is told it.
    server.Set_Port(0);
    server.Open_Lan_Link();
    ASSERT_EQ(server.State(), 2);
    ASSERT_NE(server.Local_Port(), 0);
    client.Set_Port(server.Local_Port());
    LanMeasureSide = Is_Display_Only(instrument) ? 0 : 1;
  }

  Manual_Clock clock{2};
  Scripted_Messages messages;
  Recording_Sounds sounds;
  Pair_Screen instrument_screen, prism_screen;
  Lan_Link instrument_link, prism_link;
  Lan_Peer instrument_peer{instrument_screen, instrument_link};
  Lan_Peer prism_peer{prism_screen, prism_link};
};

TEST_F(Lan_Pair, InstrumentMeasuresAndThePrismCopyFollows) {
  Pair(Lan_Role::Measure_Instrument, Lan_Role::Display_Prism);
  // A field entry: the prism copy fills the field and runs its Enter logic;
  // its "OK," ends the sender's wait long before the time-out.
  const auto start = Tick_Ms();
  instrument_peer.Send_Lan_Message(2, QStringLiteral("S1"));
  EXPECT_EQ(prism_screen.C(u"txtKikai").text, QStringLiteral("S1"));
  ASSERT_EQ(prism_screen.Calls_Named(QStringLiteral("Process_Field_Enter")).size(), 1u);
  EXPECT_TRUE(instrument_link.Ack_Received());
  EXPECT_LT(Tick_Ms() - start, 400);
  EXPECT_EQ(instrument_link.State(), 0);   // one connection per message

  // A mode change is acknowledged before the prism copy changes its mode.
  bool acked_first = false;
  prism_screen.combo1.on_index = [&](int) { acked_first = instrument_link.Ack_Received(); };
  WorkMode = ModeExtensionOffset;
  instrument_peer.Send_Lan_Message(13, QString());
  EXPECT_EQ(prism_screen.combo1.index, ModeExtensionOffset - 1);
  EXPECT_TRUE(acked_first);
  WorkMode = ModeRadial;

  // The instrument's time-out is told at the prism copy as well.
  instrument_peer.Send_Lan_Message(1, QStringLiteral("4"));
  EXPECT_TRUE(instrument_link.Ack_Received());
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("タイムアウトエラーです。 4")});

  // A measurement at the instrument reaches the prism copy with the heights.
  instrument_screen.C(u"txtIH").text = QStringLiteral("1.45");
  instrument_screen.C(u"txtFH").text = QStringLiteral("1.60");
  instrument_peer.Send_Lan_Message(12, QStringLiteral(",123.4500,90.1530,12.346"));
  ASSERT_EQ(prism_screen.measurements.size(), 1u);
  EXPECT_EQ(prism_screen.measurements[0], (std::array<QString, 3>{"123.4500", "90.1530", "12.346"}));
  EXPECT_EQ(prism_screen.C(u"txtIH").text, QStringLiteral("1.45"));
  EXPECT_EQ(prism_screen.C(u"txtFH").text, QStringLiteral("1.60"));
  EXPECT_EQ(ReplyAction, 1);

  // A CAD line drawn at the instrument.
  std::vector<Long> line;
  Services().Add_Cad_Line.Install([&](Integer, Long from, Long to, Long colour, Integer style, Double, Double,
                                      Double) -> Integer {
    line = {from, to, colour, style};
    return 1;
  });
  instrument_peer.Send_Lan_Message(9, QStringLiteral("3,4,255,1,"));
  EXPECT_EQ(line, (std::vector<Long>{3, 4, 255, 1}));
  EXPECT_EQ(prism_screen.Calls_Named(QStringLiteral("Draw_Plan")).size(), 1u);
  // Nothing goes back from the prism copy: its own sends are filtered.
  prism_peer.Send_Lan_Message(2, QStringLiteral("X"));
  EXPECT_TRUE(instrument_screen.C(u"txtKikai").text.isEmpty());
}

TEST_F(Lan_Pair, PrismRequestsMeasureOnTheInstrumentCopyAndGetTheReadingBack) {
  Pair(Lan_Role::Display_Instrument, Lan_Role::Measure_Prism);
  prism_link.Set_Timer1(&prism_screen.timer);
  instrument_screen.C(u"txtIH").text = QStringLiteral("1.45");
  instrument_screen.C(u"txtFH").text = QStringLiteral("1.55");
  // The instrument copy answers its measure and register keys with a reading
  // it relays on the connection the request came on.
  Byte relay_code = 11;
  instrument_screen.on_measure_key = [&] {
    instrument_peer.Send_Lan_Message(relay_code, QStringLiteral(",10.2030,89.5959,25.125"));
  };
  struct Case {
    Byte code;
    const char* key;
    Byte relay;
    Byte phase;
  };
  for (const Case& c : {Case{21, "cmdTouroku_Click", 11, 2}, Case{14, "CmdTourokuTs_Click", 12, 0}}) {
    instrument_screen.routine_calls.clear();
    prism_screen.measurements.clear();
    relay_code = c.relay;
    TsMeasurePhase = 9;
    prism_peer.Send_Lan_Message(c.code, QString());
    ASSERT_TRUE(Pump_Until([&] { return !prism_screen.measurements.empty(); })) << c.key;
    EXPECT_EQ(instrument_screen.routine_calls, QStringList{c.key});
    EXPECT_EQ(prism_screen.measurements[0], (std::array<QString, 3>{"10.2030", "89.5959", "25.125"}));
    EXPECT_EQ(TsMeasurePhase, c.phase);
    EXPECT_FALSE(prism_screen.timer.enabled);   // the request retry timer stops at the relay
    // The measuring copy at the prism keeps its own heights.
    EXPECT_TRUE(prism_screen.C(u"txtIH").text.isEmpty());
    ASSERT_TRUE(Pump_Until([&] { return prism_link.State() == 0 && instrument_link.State() == 2; }))
        << prism_link.State() << " " << instrument_link.State();
  }
  // Field entries travel from the prism to the instrument copy too.
  prism_peer.Send_Lan_Message(3, QStringLiteral("B1"));
  EXPECT_EQ(instrument_screen.C(u"txtBs").text, QStringLiteral("B1"));
  // A point name typed at the prism, acknowledged by the instrument copy.
  prism_peer.Send_Lan_Message(6, QStringLiteral("P7"));
  EXPECT_EQ(instrument_screen.C(u"txtTen").text, QStringLiteral("P7"));
  EXPECT_TRUE(prism_link.Ack_Received());
}


// The partner closes the connection of an exchange as soon as its last
// "OK," comes and opens the next one at once. This copy's own wait after
// that "OK," may not be over yet (a busy machine runs it late), so the next
// connection is taken while the first exchange still waits, and the next
// message comes after that wait. The end of the first exchange leaves the
// next connection and its message alone: after a field entry, and after a
// request whose reading was relayed back.
TEST_F(Lan_Pair, NextConnectionTakenWhileAnExchangeStillWaitsKeepsItsMessage) {
  Pair(Lan_Role::Display_Instrument, Lan_Role::Measure_Prism);
  const quint16 port = instrument_link.Local_Port();
  instrument_screen.on_measure_key = [&] {
    instrument_peer.Send_Lan_Message(11, QStringLiteral(",10.2030,89.5959,25.125"));
  };
  // Events only: the clock of the copy stands still meanwhile.
  const auto events_until = [](const std::function<bool()>& done) {
    QElapsedTimer fuse;
    fuse.start();
    while (!done() && fuse.elapsed() < Hang_Fuse_Ms) QCoreApplication::processEvents();
    return done();
  };
  struct Case {
    QByteArray first;
    QString bs;
    QStringList keys;
  };
  const Case cases[] = {
      {"B,B1,\x01", QStringLiteral("B1"), {}},
      {"SK,\x01", QString(), {QStringLiteral("cmdTouroku_Click")}},
  };
  for (const Case& c : cases) {
    instrument_screen.routine_calls.clear();
    instrument_screen.C(u"txtBs").text.clear();
    instrument_screen.C(u"txtFH").text.clear();
    QTcpSocket first, next;
    QByteArray got;
    bool answered = false, opened = false;
    clock.on_idle = [&] {
      if (opened) return;
      got += first.readAll();
      // The partner at the prism acknowledges a relayed reading.
      if (got.startsWith("KK,") && !answered) {
        answered = true;
        first.write("OK,\x01");
        first.flush();
      }
      if (!got.endsWith("OK,\x01")) return;
      opened = true;
      first.disconnectFromHost();
      ASSERT_TRUE(events_until([&] { return instrument_link.State() == 2; }));
      next.connectToHost(QHostAddress::LocalHost, port);
      ASSERT_TRUE(events_until(
          [&] { return next.state() == QAbstractSocket::ConnectedState && instrument_link.State() == 7; }));
    };
    first.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(Pump_Until([&] { return first.state() == QAbstractSocket::ConnectedState; }));
    first.write(c.first);
    first.flush();
    ASSERT_TRUE(Pump_Until([&] { return opened; })) << got.toStdString();
    EXPECT_EQ(instrument_screen.C(u"txtBs").text, c.bs);
    EXPECT_EQ(instrument_screen.routine_calls, c.keys);

    next.write("FH,1.60,\x01");
    next.flush();
    QByteArray answer;
    Pump_Until([&] {
      answer += next.readAll();
      return answer.contains('\x01') || next.state() != QAbstractSocket::ConnectedState;
    });
    EXPECT_EQ(instrument_screen.C(u"txtFH").text, QStringLiteral("1.60")) << c.first.toStdString();
    EXPECT_EQ(answer, QByteArray("OK,\x01")) << c.first.toStdString();
    clock.on_idle = nullptr;
    ASSERT_TRUE(Pump_Until([&] { return instrument_link.State() == 2; })) << instrument_link.State();
  }
}

// A reading the prism asked for in one work mode that comes back once the
// prism copy is in another (one whose change its partner is not told of) is
// acknowledged but not used; the user still waiting on it is told.
TEST_F(Lan_Pair, RelayAskedForInOneModeIsNotUsedInAnother) {
  Pair(Lan_Role::Display_Instrument, Lan_Role::Measure_Prism);
  prism_link.Set_Timer1(&prism_screen.timer);
  const QString told = QStringLiteral("作業モードが変わったため、この測定値は使用しません。");
  const auto restore = qScopeGuard([] {
    WorkMode = ModeRadial;
    TsRequestState = 0;
  });
  struct Case {
    Integer relay_mode;
    Byte waiting;
    bool used;
  };
  for (const Case& c : {Case{ModeStake, 0, false}, Case{ModeStake, 1, false}, Case{ModeRadial, 1, true}}) {
    messages.boxes.clear();
    prism_screen.measurements.clear();
    WorkMode = ModeRadial;
    bool relayed = false;
    // The mode has changed at the prism by the time the reading is relayed.
    instrument_screen.on_measure_key = [&] {
      WorkMode = c.relay_mode;
      TsRequestState = c.waiting;
      instrument_peer.Send_Lan_Message(11, QStringLiteral(",10.2030,89.5959,25.125"));
      relayed = true;
    };
    prism_peer.Send_Lan_Message(21, QString());
    ASSERT_TRUE(Pump_Until([&] { return relayed; }));
    EXPECT_TRUE(instrument_link.Ack_Received()) << "the instrument copy's exchange ends with its answer";
    EXPECT_EQ(prism_screen.measurements.size(), c.used ? 1u : 0u) << c.relay_mode;
    EXPECT_EQ(messages.Texts(), !c.used && c.waiting ? QStringList{told} : QStringList{}) << c.relay_mode;
    EXPECT_EQ(TsRequestState, 0);
    EXPECT_FALSE(prism_screen.timer.enabled);
    ASSERT_TRUE(Pump_Until([&] { return prism_link.State() == 0 && instrument_link.State() == 2; }));
  }
}

// The copy at the instrument never answers the prism's F5 (its link up, its
// program hung): the prism copy waits for the answer up to the fuse, then
// says once that the link does not carry the exchange, ends the request, and
// its F5 asks again.
TEST_F(Lan_Pair, PartnerThatNeverAnswersEndsTheRequestAtTheFuse) {
  Pair(Lan_Role::Display_Instrument, Lan_Role::Measure_Prism);
  prism_link.Set_Timer1(&prism_screen.timer);
  prism_screen.link_peer = &prism_peer;
  const auto restore = qScopeGuard([] {
    TsRequestState = 0;
    TsReplyLate = 0;
    BacksightDone = 0;
  });
  BacksightDone = 1;
  TsRequestState = 1;
  TsWaitState = 0;
  instrument_screen.ask = true;
  prism_peer.Send_Lan_Message(21, QString());
  ASSERT_TRUE(Pump_Until([&] { return instrument_screen.routine_calls.contains(u"cmdTouroku_Click"); }));
  // Hung there: its own reply watch never runs either.
  instrument_screen.timer.Set_Enabled(false);
  ASSERT_TRUE(prism_screen.timer.enabled);
  // Far past the instrument's own longest wait, short of the fuse: still waiting.
  clock.Advance(PartnerAnswerFuseMs - 1000);
  Check_Ts_Timeout(prism_screen);
  EXPECT_TRUE(prism_screen.timer.enabled);
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();
  EXPECT_EQ(TsRequestState, 1);
  clock.Advance(1000);
  Check_Ts_Timeout(prism_screen);
  EXPECT_EQ(messages.Texts(), QStringList{LanSilentText});
  EXPECT_FALSE(prism_screen.timer.enabled);
  EXPECT_EQ(TsRequestState, 0);
  EXPECT_EQ(TsReplyLate, 1);
  EXPECT_TRUE(prism_screen.cmdTouroku().Enabled());
  EXPECT_FALSE(prism_peer.Awaits_Partner_Answer());
  // F5 asks the instrument copy again.
  instrument_screen.routine_calls.clear();
  prism_peer.Send_Lan_Message(21, QString());
  ASSERT_TRUE(Pump_Until([&] { return instrument_screen.routine_calls.contains(u"cmdTouroku_Click"); }));
  EXPECT_TRUE(prism_peer.Awaits_Partner_Answer());
  EXPECT_EQ(messages.Texts(), QStringList{LanSilentText});
}

}  // namespace
}  // namespace brolvex
