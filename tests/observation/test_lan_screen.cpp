// The observation screen's peer-link socket Winsock1: a display-only copy
// listens while its screen is in use, on the address of the settings; a
// measuring copy never listens; the listener goes with the screen. Its GPS
// socket Winsock2 closes with the instrument link.
#include <QAction>
#include <QPointer>
#include <QScopeGuard>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <memory>
#include <gtest/gtest.h>

#include "core/Services.h"
#include "core/Settings.h"
#include "core/Work_Mode_Constants.h"
#include "core/frmMenu.h"
#include "geodesy/GpsLink.h"
#include "geodesy/GpsState.h"
#include "instruments/Gpt800_OneMan.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "instruments/Ts_Cycle.h"
#include "measurement/Gps_Keys.h"
#include "measurement/Key_Map.h"
#include "measurement/Lan_Link.h"
#include "measurement/frmLan.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

class Lan_Screen_Test : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    Set_Clock_Service(&clock_);
    Install_Lan_Services();
    Set_Lan_Port(0);   // any free port
    LanServerAddress = QStringLiteral("127.0.0.1");
    LanTimeout = 0.5f;
  }
  void TearDown() override {
    Screen_Test::TearDown();
    LanEnabled = LanMeasureSide = LanMirrorSide = 0;
    LanServerAddress.clear();
    Set_Lan_Port(LanDefaultPort);
    Set_Clock_Service(nullptr);
  }
  Manual_Clock clock_{10};
};

TEST_F(Lan_Screen_Test, DisplayOnlyCopyListensWhileTheScreenIsInUse) {
  struct Case {
    Byte enabled, measure;
    int state;
  };
  const Case cases[] = {{1, 0, 2}, {1, 1, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    LanEnabled = c.enabled;
    LanMeasureSide = c.measure;
    frmMain& s = Open(25);
    Lan_Link* link = Winsock1_Of(&s);
    ASSERT_TRUE(link);
    s.Combo_Set(1);
    EXPECT_EQ(link->State(), c.state) << int(c.enabled) << int(c.measure);
    MainFormBusy = 0;
    s.Leave_Observation_Screen();
    EXPECT_EQ(link->State(), 0) << "no listener once the screen is left";
    delete Observation_Screen();
    MainFormBusy = 0;
  }
  // Only the measuring copy sends (its mode changes), and no partner listens for it.
  for (const auto& box : messages_.boxes) EXPECT_EQ(box.text, QStringLiteral("手動で再接続してください。"));
}

// Closing the instrument link of a screen whose GPS receiver is on the
// network closes the screen's GPS socket (Winsock2), as its peer facet says
// the socket is open.
TEST_F(Lan_Screen_Test, ClosingTheLinkClosesTheScreensGpsSocket) {
  QTemporaryDir store;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
  Set_Gps_Listen_Address(QStringLiteral("127.0.0.1"));
  Set_Gps_Listen_Port(0);
  GpsReceiverKind = 5;
  frmMain& s = Open(ModeGpsMeasure);
  Gps_Socket& socket = Gps_Socket_Of(s);
  Listen_Gps_Socket(socket);
  ASSERT_TRUE(socket.Listening());
  InstrumentOnline = 1;
  EXPECT_TRUE(s.Peer().Gps_Socket_Open());
  Close_Instrument_Link(s);
  EXPECT_FALSE(socket.Listening());
  EXPECT_EQ(GpsSocketOpen, 0);
  EXPECT_EQ(InstrumentOnline, 0);
  EXPECT_FALSE(s.Peer().Gps_Socket_Open());
  GpsReceiverKind = 0;
  Set_Gps_Listen_Address(QString());
  Set_Gps_Listen_Port(GpsDefaultListenPort);
}

// The partner at the prism changes the work mode while the display-only copy
// at the instrument waits for the instrument's reply to the partner's
// request: the request ends with the change, so a tick of the reply timer
// that falls due in the change's waits tells no time-out, and a reply that
// comes after it is not used in the new mode.
TEST_F(Lan_Screen_Test, ModeChangeEndsTheRequestUnderWayWithoutATimeout) {
  LanEnabled = 1;
  LanMeasureSide = 0;
  LanMirrorSide = 0;
  frmMain& s = Open(ModeRadial);
  messages_.boxes.clear();
  TsRequestState = 1;
  TsReplyLate = 0;
  TsWaitState = 0;
  TsSendTime = Tick_Ms();
  s.Timer1().Set_Enabled(true);
  bool ticked = false;
  clock_.on_idle = [&] {
    if (ticked || !s.Timer1().Enabled()) return;
    ticked = true;
    clock_.Advance(5000);
    Check_Ts_Timeout(s);
  };
  s.Combo_Set(ModeStake);
  clock_.on_idle = nullptr;
  EXPECT_FALSE(ticked) << messages_.Texts().join(u'|').toStdString();
  EXPECT_FALSE(messages_.Texts().join(u'|').contains(QStringLiteral("タイムアウトエラー"))) << messages_.Texts().join(u'|').toStdString();
  EXPECT_FALSE(s.Timer1().Enabled());
  EXPECT_EQ(TsRequestState, 0);
  EXPECT_EQ(TsReplyLate, 1);
  MainFormBusy = 0;
  s.Leave_Observation_Screen();
}


// The measuring copy at the prism asks its partner at the instrument for
// every reading: F5, F6 and F7 send the request, and whatever else the key
// does, the copy then waits for the partner's answer. A partner that never
// answers (its program hung), one whose instrument is silent and that tells
// its time-out late, and a link that drops each end the request in words
// within its deadline; a backsight relayed back ends the wait, and no
// time-out comes after it. The partner here is a bare socket that reads
// what it is sent and answers as the case says.
TEST_F(Lan_Screen_Test, PrismKeysWaitForThePartnersAnswerAndEndInWords) {
  enum class Answer { None, Late_Timeout, Dropped, Backsight };
  struct Key {
    const char* name;
    Integer mode;
    Byte model;
    void (*press)(frmMain&);
    const char* request;
    bool shot_shown = false;   // a shot stands in the fields: F7 registers it
  };
  const auto f5 = [](frmMain& s) { cmdTouroku_Main(s); };
  const auto f6 = [](frmMain& s) { cmdSetuzoku_Main(s, 0); };
  const auto f7 = [](frmMain& s) { CmdTourokuTs_Main(s); };
  const Key keys[] = {
      {"one-man F6 in radial", ModeRadial, 15, f6, "SB,"},
      {"one-man F6 in stake-out", ModeStake, 15, f6, "SB,"},
      {"one-man F5 in radial", ModeRadial, 15, f5, "SK,"},
      {"F6 in radial", ModeRadial, 0, f6, "SB,"},
      {"F5 in radial", ModeRadial, 0, f5, "SK,"},
      {"F7 in radial", ModeRadial, 0, f7, "T,"},
      {"F7 in stake-out", ModeStake, 0, f7, "T,"},
      {"F7 in the field book registering the shot shown", ModeFieldBook, 0, f7, "T,", true},
  };
  struct Ending {
    Answer answer;
    QString told;       // all the prism copy says, once; empty: nothing
    std::int64_t by_ms; // how long after the request was sent it has ended
  };
  const QString timeout = QStringLiteral("タイムアウトエラーです。 4");
  const Ending endings[] = {
      {Answer::None, LanSilentText, PartnerAnswerFuseMs + 2000},
      {Answer::Late_Timeout, timeout, 10000},
      {Answer::Dropped, timeout, 10000},
  };
  const auto restore = qScopeGuard([] {
    TsModel = 0;
    Gpt800Step = 0;
    BacksightDone = 0;
    TsRequestState = 0;
    TsReplyLate = 0;
    TsMeasurePhase = 0;
    InstrumentOnline = 0;
  });
  // The bare partner: it takes every connection and keeps what came on each.
  QTcpServer partner;
  ASSERT_TRUE(partner.listen(QHostAddress::LocalHost, 0));
  std::vector<std::unique_ptr<QTcpSocket>> sockets;
  std::vector<QByteArray> received;
  const auto take = [&] {
    while (QTcpSocket* c = partner.nextPendingConnection()) {
      sockets.emplace_back(c);
      received.emplace_back();
    }
    for (size_t i = 0; i < sockets.size(); ++i)
      if (sockets[i]->isOpen()) received[i] += sockets[i]->readAll();
  };
  // The connection the request came on.
  const auto request_socket = [&](const char* request) -> QTcpSocket* {
    take();
    for (size_t i = 0; i < sockets.size(); ++i)
      if (received[i].startsWith(request)) return sockets[i].get();
    return nullptr;
  };
  const auto run = [&](const Key& k, Answer answer, const QString& told, std::int64_t by_ms) {
    const std::string cell = std::string(k.name) + " / answer " + std::to_string(int(answer));
    SCOPED_TRACE(cell);
    TsModel = k.model;
    Gpt800Step = 0;
    TsRequestState = 0;
    LanEnabled = 1;
    LanMeasureSide = 1;
    LanMirrorSide = 1;
    frmMain& s = Open(k.mode);
    Lan_Link* link = Winsock1_Of(&s);
    ASSERT_TRUE(link);
    link->Set_Port(partner.serverPort());
    // F5 and F7 measure once the backsight is taken.
    BacksightDone = k.press == f6 ? 0 : 1;
    if (k.shot_shown) {
      s.txtTen().Set_Text(QStringLiteral("P1"));
      s.txtSuihei().Set_Text(QStringLiteral("10.0000"));
    }
    messages_.boxes.clear();
    sockets.clear();
    received.clear();
    // The reply timer ticks in every wait at its interval, as on the screen;
    // a partner that relayed a reading closes its connection once it has
    // the acknowledgement.
    QTcpSocket* close_after_ack = nullptr;
    std::int64_t next_tick = Tick_Ms() + s.Timer1().Interval();
    clock_.on_idle = [&] {
      take();
      for (size_t i = 0; i < sockets.size(); ++i)
        if (sockets[i].get() == close_after_ack && received[i].contains("OK,")) {
          close_after_ack->disconnectFromHost();
          close_after_ack = nullptr;
        }
      if (s.Timer1().Enabled() && Tick_Ms() >= next_tick) {
        next_tick = Tick_Ms() + s.Timer1().Interval();
        Check_Ts_Timeout(s);
      }
    };
    const auto wait_ms = [&](std::int64_t ms) {
      for (const std::int64_t end = Tick_Ms() + ms; Tick_Ms() < end;) Clock().Idle(end - Tick_Ms());
    };
    k.press(s);
    QTcpSocket* on = nullptr;
    for (int i = 0; i < 2000 && !(on = request_socket(k.request)); ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(on) << "no request reached the partner: " << messages_.Texts().join(u'|').toStdString();
    const std::int64_t asked = Tick_Ms();
    EXPECT_TRUE(s.Timer1().Enabled()) << "the key leaves the partner's answer unawaited";
    EXPECT_TRUE(s.Peer().Awaits_Partner_Answer());
    // The one-man sequence runs at the instrument: the prism copy opens no
    // instrument link of its own.
    if (k.model == 15) {
      EXPECT_EQ(InstrumentOnline, 0);
    }
    // Past the instrument's own longest wait: still waiting, nothing said.
    wait_ms(6000);
    EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join(u'|').toStdString();
    // The answer comes 300 ms before the timer's next tick, which then falls
    // within what the copy does with it (the acknowledgement's wait).
    std::int64_t to_tick = next_tick - Tick_Ms();
    if (to_tick < 300) to_tick += s.Timer1().Interval();
    wait_ms(to_tick - 300);
    switch (answer) {
      case Answer::None: break;
      case Answer::Late_Timeout: on->write("E,4,\x01"); break;
      case Answer::Dropped: on->abort(); break;
      case Answer::Backsight:
        on->write("KB,,0.0000,90.0000,,1.500,1.500,\x01");
        close_after_ack = on;
        break;
    }
    if (on->isOpen()) on->flush();
    for (int i = 0; i < 200 && (s.Timer1().Enabled() || s.Peer().Awaits_Partner_Answer()); ++i) wait_ms(1000);
    EXPECT_FALSE(s.Timer1().Enabled());
    EXPECT_FALSE(s.Peer().Awaits_Partner_Answer());
    EXPECT_LE(Tick_Ms() - asked, by_ms);
    EXPECT_EQ(TsRequestState, 0);
    // Said once, and nothing more later.
    EXPECT_EQ(messages_.Texts().join(u'|').toStdString(), told.toStdString());
    wait_ms(10000);
    EXPECT_EQ(messages_.Texts().join(u'|').toStdString(), told.toStdString());
    clock_.on_idle = nullptr;
    MainFormBusy = 1;
    delete &s;
    MainFormBusy = 0;
  };
  for (const Key& k : keys)
    for (const Ending& e : endings) run(k, e.answer, e.told, e.by_ms);
  // The one-man backsight relayed back: taken, and no time-out follows it.
  run(keys[0], Answer::Backsight, QString(), 10000);
  EXPECT_EQ(BacksightDone, 1);
  EXPECT_EQ(Gpt800Step, 2);

  // Keys that ask the partner nothing: the prism copy's F6 in the inverse
  // radial traverse arms no watch, and the one-man F6 of the measuring copy
  // at the instrument runs the sequence there (with no instrument on its
  // port it says so).
  struct Own_Key {
    Integer mode;
    Byte model;
    Byte mirror_side;
    bool says_why;
  };
  for (const Own_Key& k : {Own_Key{ModeInverseRadial, 0, 1, false}, Own_Key{ModeRadial, 15, 0, true}}) {
    SCOPED_TRACE(k.mode);
    TsModel = k.model;
    LanMirrorSide = k.mirror_side;
    frmMain& s = Open(k.mode);
    Winsock1_Of(&s)->Set_Port(partner.serverPort());
    messages_.boxes.clear();
    cmdSetuzoku_Main(s, 0);
    EXPECT_FALSE(s.Timer1().Enabled());
    EXPECT_EQ(!messages_.Texts().isEmpty(), k.says_why) << messages_.Texts().join(u'|').toStdString();
    MainFormBusy = 1;
    delete &s;
    MainFormBusy = 0;
  }
}

// The user leaves the screen (its menu's 終了) while a routine of its link
// waits: the measuring copy at the prism acknowledging the relayed reading
// or the failure that answers its request, the display-only copy at the
// instrument acknowledging the partner's change of work mode, and the
// prism's request whose connection the partner does not take. The leave is
// done at once; the screen lives until the routine that waited has
// returned, which then takes nothing (no reading, no mode, no further try,
// no time-out armed) and says nothing; then the screen goes.
TEST_F(Lan_Screen_Test, LeavingWhileTheLinkWaitsEndsTheExchangeOnALiveScreen) {
  struct Case {
    const char* name;
    bool measures;         // the copy at the prism measuring, or the one at the instrument showing
    const char* answer;    // what the partner sends (to the request, or on its own)
    bool listens = true;   // whether the partner takes the request's connection
  };
  const Case cases[] = {
      {"relayed reading", true, "KK,,10.0000,90.0000,10.000,1.500,1.500,\x01"},
      {"failure of the request", true, "E,4,\x01"},
      {"change of work mode", false, "P,2,\x01"},
      {"connection not taken", true, nullptr, false},
  };
  const auto restore = qScopeGuard([] {
    TsRequestState = 0;
    TsMeasurePhase = 0;
    BacksightDone = 0;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTcpServer partner;
    ASSERT_TRUE(partner.listen(QHostAddress::LocalHost, 0));
    const quint16 port = partner.serverPort();
    // Nothing listens on the partner's port: every try of the connection fails.
    if (!c.listens) partner.close();
    LanEnabled = 1;
    LanMeasureSide = c.measures ? 1 : 0;
    LanMirrorSide = c.measures ? 1 : 0;
    frmMain& s = Open(ModeRadial);
    Lan_Link* link = Winsock1_Of(&s);
    if (c.measures) link->Set_Port(port);
    BacksightDone = 1;
    QPointer<frmMain> alive(&s);
    QAction* leave = s.findChild<QAction*>(QStringLiteral("mnuFileEnd"));
    ASSERT_NE(leave, nullptr);
    frmMenu* menu = Menu_Form();
    const bool menu_shown = menu && menu->isVisible();
    messages_.boxes.clear();
    std::unique_ptr<QTcpSocket> on;
    QByteArray got;
    bool left = false, gone_in_wait = false;
    int connections = 0;
    // The display-only copy is sent the partner's message on a connection
    // of the partner's; the measuring copy's request is answered on its own.
    if (!c.measures) {
      on = std::make_unique<QTcpSocket>();
      on->connectToHost(QHostAddress::LocalHost, link->Local_Port());
      ASSERT_TRUE(on->waitForConnected(5000));
      on->write(c.answer);
      on->flush();
      connections = 1;
    }
    // The user's leave comes within a wait of the link's own: the handling
    // of a message waits within the test's wait, the key's connection
    // within the key.
    const int depth = c.listens ? 2 : 1;
    clock_.on_idle = [&] {
      if (c.measures && c.listens) {
        if (!on && partner.hasPendingConnections()) {
          on.reset(partner.nextPendingConnection());
          ++connections;
        }
        if (on && on->bytesAvailable() > 0) {
          got += on->readAll();
          if (got == "SK,\x01") {
            on->write(c.answer);
            on->flush();
          }
        }
      } else if (on && on->bytesAvailable() > 0) {
        got += on->readAll();
      }
      if (!left && Waits_Under_Way() >= depth && alive && MainFormBusy == 0) {
        left = true;
        QTimer::singleShot(0, leave, &QAction::trigger);
      } else if (left && Waits_Under_Way() >= depth && !alive) {
        gone_in_wait = true;
      }
    };
    if (c.measures) cmdTouroku_Main(s);
    for (int i = 0; i < 400 && !(left && !(alive && alive->isVisible())); ++i) Clock().Idle(10);
    clock_.on_idle = nullptr;
    EXPECT_TRUE(left);
    EXPECT_FALSE(gone_in_wait) << "the screen went while its routine waited";
    ASSERT_TRUE(alive);
    EXPECT_EQ(MainFormBusy, 1);
    EXPECT_FALSE(alive->isVisible());
    EXPECT_FALSE(alive->Timer1().Enabled());
    EXPECT_EQ(Text(*alive, "txtSuihei"), QString()) << "the relayed reading was taken on a screen left";
    EXPECT_EQ(WorkMode, ModeRadial) << "the partner's mode was entered on a screen left";
    EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join(u'|').toStdString();
    EXPECT_EQ(Winsock1_Of(alive)->State(), 0) << "the link is open after the leave";
    // The message was acknowledged; the leave came in the wait that followed.
    if (c.listens) {
      EXPECT_EQ(connections, 1);
      EXPECT_TRUE(got.contains("OK")) << got.toStdString();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    if (menu && !menu_shown) menu->hide();
    WorkMode = ModeRadial;
    MainFormBusy = 0;
  }
}

}  // namespace
}  // namespace brolvex::obs_test
