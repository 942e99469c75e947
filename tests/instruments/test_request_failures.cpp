// Every request of every model of the model table against an instrument
// that fails it: silent, answering garbage, a NAK or an error code, cutting
// its reply, answering only after the wait, or unplugged in the middle. In
// every case the request ends within its deadline, the surveyor is told in
// words, the last shot's guidance is not left on the screen as current and
// no reading is taken, not even a late one.
#include <QCoreApplication>
#include <algorithm>

#include "instruments/Angle_Set.h"
#include "instruments/Link_State.h"
#include "instruments/Topcon.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "Link_Test_Support.h"
#include "Nikon_Test_Support.h"

namespace brolvex::test {
namespace {

enum class Failure { Silent, Garbage, Nak, Cut, Late, Gone };

const char* Name(Failure f) {
  switch (f) {
    case Failure::Silent: return "silent";
    case Failure::Garbage: return "garbage";
    case Failure::Nak: return "NAK";
    case Failure::Cut: return "cut mid-reply";
    case Failure::Late: return "slow past its wait";
    case Failure::Gone: return "unplugged";
  }
  return "";
}

// A Sokkia reading (12.345 m, 90°15′30″, 123°45′00″): a late one must not be taken.
const QByteArray Sokkia_Reading("0012345 0901530 1234500 00\r\n");

// What the failing instrument answers to each line the program sends.
QByteArray Answer_Of(Failure f) {
  switch (f) {
    case Failure::Garbage: return "\x7f#GARBAGE?GARBAGE?GARBAGE?GARBAGE%\r\n";
    case Failure::Nak: return "\x15" "E104\r\n";
    case Failure::Cut: return "0012345 0901";
    default: return {};
  }
}

// The models that measure on request. The one-man instrument (15) runs its
// own flow, the NTS-300 (20) measures on its own key and 23 has no link:
// none of them asks the instrument for a reading.
bool Asks(const Ts_Model_Row& row) { return !row.request.empty(); }

struct Request_Failures : Link_Fixture {
  // The previous shot's guidance, as the stake-out shows it.
  void Show_Guidance() {
    host.grl.Set_Text(QStringLiteral("0.354 m"));
    host.gbf.Set_Text(QStringLiteral("0.075 m"));
    host.gud.Set_Text(QStringLiteral("0.050 m"));
    host.C(u"lblGH").Set_Text(QStringLiteral("右へ"));
    host.C(u"lblGmae").Set_Text(QStringLiteral("後へ"));
    host.C(u"lblGsita").Set_Text(QStringLiteral("下へ"));
  }
  bool Guidance_Cleared() {
    return host.grl.Text().isEmpty() && host.gbf.Text().isEmpty() && host.gud.Text().isEmpty() &&
           host.C(u"lblGH").Text().isEmpty() && host.C(u"lblGmae").Text().isEmpty() &&
           host.C(u"lblGsita").Text().isEmpty();
  }
  // A stake-out shot about to be asked of model `model` on `device`, in the
  // first distance mode, with the previous shot's guidance on the screen.
  void Begin_Request(Pty_Peer& device, Byte model) {
    SerialPort::Set_Device_Path(1, device.Slave_Path());
    TsModel = model;
    WorkMode = ModeStake;
    BacksightDone = 1;
    TsTimeoutIndex = 0;
    Open_Link();
    host.modes.index = 3;
    Show_Guidance();
    msgs.boxes.clear();
    host.measurements.clear();
  }
  // The request has ended without a reading: nothing of the last shot is
  // shown as current and the keys act again.
  void Expect_Ended_Without_A_Reading() {
    EXPECT_TRUE(host.measurements.empty()) << "a reading was taken";
    EXPECT_TRUE(Guidance_Cleared());
    EXPECT_EQ(TsRequestState, 0);
    EXPECT_TRUE(host.f5.enabled) << "F5 stays disabled";
  }
  // The cell's device is put away: the port closed, the link as at the start.
  void End_Cell() {
    if (host.comm.PortOpen()) host.comm.Set_PortOpen(false);
    Reset_Link_State();
    SerialPort::Set_Device_Path(1, peer.Slave_Path());
  }
  // Lets the receive events take what came, without writing to the device
  // (it may be gone). What the failing device sends may come at any pass:
  // every outcome is checked by what was said at the end.
  void Let_Events_Run() {
    for (int i = 0; i < 3; ++i) {
      host.comm.Wait_For_Input(1);
      QCoreApplication::processEvents();
    }
  }
  // Ticks the reply timer as the host's Timer1 does, on the test clock,
  // until the request has ended or `deadline_ms` of test time are past.
  // Runs before each tick of Run_To_End when set: an instrument acting on
  // what the program has done so far.
  std::function<void()> before_tick;
  std::int64_t Run_To_End(std::int64_t started, std::int64_t deadline_ms) {
    while (host.timer.enabled && clock.Tick_Ms() - started <= deadline_ms) {
      if (before_tick) before_tick();
      Let_Events_Run();
      clock.Advance(std::max(host.timer.interval, 1));
      if (host.timer.enabled) Check_Ts_Timeout(host);
    }
    return clock.Tick_Ms() - started;
  }
};

TEST_F(Request_Failures, EveryModelEndsItsRequestInWords) {
  const Failure failures[] = {Failure::Silent, Failure::Garbage, Failure::Nak,
                              Failure::Cut,    Failure::Late,    Failure::Gone};
  int cells = 0;
  for (const Ts_Model_Row& row : Ts_Model_Table()) {
    if (!Asks(row)) continue;
    for (const Failure f : failures) {
      SCOPED_TRACE(std::string("model ") + std::to_string(row.code) + ", " + Name(f));
      Pty_Peer device;
      ASSERT_TRUE(device.Is_Open());
      Begin_Request(device, row.code);
      const QByteArray answer = Answer_Of(f);
      if (!answer.isEmpty()) {
        device.On("\n", {answer});
        device.On("\x03", {answer});
        device.On("a", {answer});  // the Pentax request has no terminator
      }
      const std::int64_t started = clock.Tick_Ms();
      // Unplugged during the request's first wait, or right after it.
      if (f == Failure::Gone) clock.on_idle = [&] { device.Unplug(); };
      Request_Ts_Measurement(host);
      clock.on_idle = nullptr;
      if (f == Failure::Gone) device.Unplug();
      // The longest wait of any model: its set-up commands' waits, then the
      // reply time-out or the Topcon retries.
      const std::int64_t deadline = 30000;
      const std::int64_t took = Run_To_End(started, deadline);
      EXPECT_FALSE(host.timer.enabled);
      EXPECT_LE(took, deadline);
      const QStringList said = msgs.Texts();
      EXPECT_FALSE(said.isEmpty()) << "nothing was said";
      if (f == Failure::Gone) {
        EXPECT_TRUE(said.contains(TsPortLostText)) << said.join(u'|').toStdString();
        EXPECT_FALSE(host.comm.PortOpen());
        EXPECT_EQ(InstrumentOnline, 0);
      } else if (f == Failure::Silent || f == Failure::Late || f == Failure::Cut) {
        EXPECT_TRUE(said.filter(QStringLiteral("タイムアウトエラーです。 ")).size() == 1) << said.join(u'|').toStdString();
      }
      if (f == Failure::Late) {
        device.Send({Sokkia_Reading});
        ASSERT_TRUE(device.Wait_Idle());
        Let_Events_Run();
      }
      Expect_Ended_Without_A_Reading();
      ++cells;
      End_Cell();
    }
  }
  EXPECT_EQ(cells, 25 * 6);
}

// Each protocol's own answer that a request failed: an error code in a
// reading's field (Sokkia), frames whose check value is wrong until the
// retries are used up (Topcon), refusals until the resends are used up
// (Nikon), an error line (GSI, 5600DR, Theo-Re, GeoCOM), a vertical angle
// the instrument reads in another mode (Pentax). Each ends the
// request there, in the family's words, within its deadline: no time-out
// is told after it, the keys act again, and nothing stale stays shown.
TEST_F(Request_Failures, EachProtocolsErrorAnswerEndsItsRequestInItsWords) {
  if (TopconAck.isEmpty()) Init_Ts_Frame_Strings();
  const QByteArray bad_frame = Topcon_Frame("?+00012345m0901530+1234500d").replace("\x03", "9\x03");
  struct Case {
    std::vector<Byte> models;
    const char* trigger;  // the request's line
    std::vector<QByteArray> answer;
    const char* words;
  } cases[] = {
      // The set-up commands of the motorised model are acknowledged.
      {{0, 14, 18, 24, 25}, "\x11", {"00E1040 0901530 1234500 00\r\n"}, "斜距離の測定データエラー ="},
      {{1, 16, 17}, "\n", {Ack_Frame()}, "データエラーです。"},
      {{2, 21, 26}, "\n", {NikonTcNak}, "データエラーです。"},
      {{3, 6}, "\n", {"@E139\r\n"}, "EDM エラー"},
      {{4, 11, 12, 13}, "a", {"VHD 0000.01.00 HHD 0090.15.30 SLM 0012.345\r\n"}, "高度角を水平９０度に設定してください。"},
      {{10}, "\n", {"E12 7=0.0100\r\n8=90.1530\r\n9=12.345\r\n"}, "5600DR エラー ErrorNo= "},
      {{22}, "\n", {"E-12\r\n"}, "テオ・レ　エラー： E-12"},
      {{27}, "\n", {"%R1P,0,0:1283\r\n"}, "TPS1200エラー No= "},
  };
  int cells = 0;
  for (const Case& c : cases) {
    for (const Byte model : c.models) {
      SCOPED_TRACE(std::string("model ") + std::to_string(model));
      Pty_Peer device;
      ASSERT_TRUE(device.Is_Open());
      Begin_Request(device, model);
      device.On(c.trigger, c.answer);
      if (Ts_Model_Of(model).family == &Sokkia_Family) device.On("\r\n", {"\x06"});
      Gpt9000AimDone = 1;  // aimed already: the request measures at once
      // The Topcon frame after the hand-shake, wrong each time it comes: the
      // instrument sends it again, unacknowledged, once the program has
      // taken the last one (frames that came together would read as one).
      int resends = 0, taken = 0;
      if (Ts_Model_Of(model).family == &Topcon_Family) {
        device.On("C067", {Ack_Frame()}, 1);
        resends = TsMaxRetries + 1;
        before_tick = [&] {
          // The first once the hand-shake is done, each next one once the
          // program has counted the last.
          if (resends == 0 || TsWaitState != 0 || !device.Received().contains("C067") || TsWaitRetries < taken)
            return;
          --resends;
          ++taken;
          device.Send({bad_frame});
          EXPECT_TRUE(device.Wait_Idle());
        };
      }
      // The test clock moves on only once the instrument has answered all
      // it was sent and the program has taken the answers (and sent nothing
      // more): its error answer, or its refusal of a resend, is not outrun
      // by a time-out that only a test clock can bring so soon.
      std::function<void()> instrument = std::move(before_tick);
      before_tick = [&] {
        if (instrument) instrument();
        for (qsizetype seen = -1; seen != device.Received().size();) {
          EXPECT_TRUE(device.Wait_Caught_Up());
          seen = device.Received().size();
          Let_Events_Run();
          EXPECT_TRUE(device.Wait_Caught_Up());
        }
      };
      const std::int64_t started = clock.Tick_Ms();
      Request_Ts_Measurement(host);
      const std::int64_t took = Run_To_End(started, 30000);
      before_tick = nullptr;
      EXPECT_FALSE(host.timer.enabled);
      EXPECT_LE(took, 30000);
      const QStringList said = msgs.Texts();
      EXPECT_FALSE(said.filter(QString::fromUtf8(c.words)).isEmpty()) << said.join(u'|').toStdString();
      EXPECT_TRUE(said.filter(QStringLiteral("タイムアウトエラーです。")).isEmpty()) << said.join(u'|').toStdString();
      Expect_Ended_Without_A_Reading();
      ++cells;
      End_Cell();
    }
  }
  EXPECT_EQ(cells, 20);
}

// Requests that pause between two of their commands, the reply timer off or
// on: the non-prism modes of the Nikon model (its target, then "$DON"), the
// FALDY radio link ("#C1&", then "#G&", at the start "#C0&", then "#G&"),
// the TPS1200 (its measuring program, then the measurement), the Sokkia
// models (their wait before the distance mode and DC1) and the auto-aim of
// the GPT9000 ("Z10091", then the aim). A refusal or an error that comes
// inside the pause, or the device unplugged there, ends the request there,
// in its own words and once: the command after the pause is not sent, no
// time-out is told after the deadline, and a reading that comes afterwards
// is not taken.
TEST_F(Request_Failures, ARefusalInsideTheRequestsPauseEndsItOnce) {
  const QByteArray geocom_ok("%R1P,0,0:0\r\n");
  // A Sokkia reading whose distance field holds the instrument's error code.
  const QByteArray sokkia_error("00E1040 0901530 1234500 00\r\n");
  const std::string sokkia_words = "斜距離の測定データエラー =" + sokkia_error.toStdString();
  const std::string lost = TsPortLostText.toStdString();
  struct Case {
    Byte model;
    int mode;                // the mode index of CobTSSet
    const char* before;      // the command before the pause
    std::vector<std::pair<const char*, QByteArray>> answers;  // the instrument's rules
    QByteArray in_pause;     // sent once the program pauses
    const char* after;       // the command after the pause, never sent
    QByteArray late;         // a reading after the end, not taken
    const char* words;
    bool start = false;      // the start of measuring pauses, not the request
    bool unplug = false;     // the device is unplugged in the pause instead
  } cases[] = {
      {26, 3, "!TGTP", {{"!TGTP", NikonTcNak}}, {}, "$DON", Nikon_Reply_Frame(" HA 020000000"), "データエラーです。"},
      {26, 4, "!TGTN", {{"!TGTN", NikonTcNak}}, {}, "$DON", Nikon_Reply_Frame(" HA 020000000"), "データエラーです。"},
      {26, 5, "!TGTR", {{"!TGTR", NikonTcNak}}, {}, "$DON", Nikon_Reply_Frame(" HA 020000000"), "データエラーです。"},
      {7, 3, "#C1&", {{"#C1&", Nikon_Reply_Frame("#H 123450009015300012345", false)}}, {}, "#G&",
       Nikon_Reply_Frame("#H 123450009015300012345"), "BCC エラー F"},
      {27, 3, "%R1Q,17019:0",
       {{"%R1Q,2020:", geocom_ok}, {"%R1Q,17019:", geocom_ok}, {"%R1Q,17017:6", geocom_ok}},
       "%R1P,0,0:1283\r\n", "%R1Q,17017:2", "%R1P,0,0:0,3.14159,1.5708,12.345\r\n", "TPS1200エラー No= 1283"},
      {7, 0, "#C0&", {{"#C0&", Nikon_Reply_Frame("#H 123450009015300012345", false)}}, {}, "#G&",
       Nikon_Reply_Frame("#H 123450009015300012345"), "BCC エラー F", true},
      {0, 3, "", {}, sokkia_error, "\x11", Sokkia_Reading, sokkia_words.c_str()},
      {14, 3, "", {}, sokkia_error, "\x11", Sokkia_Reading, sokkia_words.c_str()},
      {24, 3, "", {}, sokkia_error, "\x11", Sokkia_Reading, sokkia_words.c_str()},
      {25, 3, "", {}, sokkia_error, "\x11", Sokkia_Reading, sokkia_words.c_str()},
      {0, 3, "", {}, {}, "\x11", {}, lost.c_str(), false, true},
      {25, 3, "", {}, {}, "\x11", {}, lost.c_str(), false, true},
      {7, 0, "#C0&", {}, {}, "#G&", {}, lost.c_str(), true, true},
      {16, 3, "Z10091", {{"ZB0", Ack_Frame()}, {"Z10091", Ack_Frame()}}, {}, "AIM", {}, lost.c_str(), false, true},
      {26, 3, "!TGTP", {}, {}, "$DON", {}, lost.c_str(), false, true},
      {27, 3, "%R1Q,17019:0", {{"%R1Q,2020:", geocom_ok}, {"%R1Q,17019:", geocom_ok}}, {}, "%R1Q,17017:2", {},
       lost.c_str(), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("model ") + std::to_string(c.model) + ", mode " + std::to_string(c.mode) +
                 (c.start ? ", start" : "") + (c.unplug ? ", unplugged" : ""));
    Pty_Peer device;
    ASSERT_TRUE(device.Is_Open());
    Begin_Request(device, c.model);
    host.modes.index = c.mode;
    for (const auto& [trigger, answer] : c.answers) device.On(trigger, {answer});
    // The first pass of a wait in which the program reads its port by the
    // receive event again (a command taking its own answer reads it itself)
    // is the pause: there the instrument has the command before it, answers,
    // and the program takes the answers (and their resends) until it has
    // said why the request failed.
    bool paused = false;
    Peer_Catch_Up instrument{device, Idle_Marker};
    clock.on_idle = [&] {
      if (paused || host.comm.RThreshold() != 1) return;
      paused = true;
      EXPECT_TRUE(device.Wait_For_Received(c.before));
      // The pause comes before the command after it: receive events are on
      // there, not only once the request has gone on.
      instrument(host.comm);
      EXPECT_FALSE(instrument.Sent().contains(c.after)) << "the pause had the receive events off";
      if (c.unplug) device.Unplug();
      else if (!c.in_pause.isEmpty()) device.Send({c.in_pause});
      EXPECT_TRUE(Pump_Until([&] { return !msgs.Texts().isEmpty(); }));
    };
    const std::int64_t started = clock.Tick_Ms();
    if (c.start) Send_Ts_Initial_Request(host);
    else Request_Ts_Measurement(host);
    clock.on_idle = nullptr;
    EXPECT_TRUE(paused) << "the request did not pause after " << c.before;
    Run_To_End(started, 30000);
    clock.Advance(30000);
    EXPECT_FALSE(host.timer.enabled);
    if (c.unplug) {
      // The link is offline with its port closed: the next key opens it.
      EXPECT_FALSE(host.comm.PortOpen());
      EXPECT_EQ(InstrumentOnline, 0);
    } else {
      // Everything the program wrote comes before the marker.
      device.Write_Program_Side(Idle_Marker);
      ASSERT_TRUE(device.Wait_For_Received(Idle_Marker));
      EXPECT_FALSE(device.Received().contains(c.after)) << device.Received().toStdString();
      device.Send({c.late});
      ASSERT_TRUE(device.Wait_Idle());
    }
    Let_Events_Run();
    EXPECT_EQ(msgs.Texts(), QStringList{QString::fromUtf8(c.words)}) << msgs.Texts().join(u'|').toStdString();
    Expect_Ended_Without_A_Reading();
    End_Cell();
  }
}

// A port whose device went away is opened again by the next request's key,
// and a reading that comes then is taken.
TEST_F(Request_Failures, TheNextKeyOpensALostPortAgain) {
  TsModel = 0;
  BacksightDone = 1;
  Open_Link();
  Pty_Peer* first = &peer;
  Request_Ts_Measurement(host);
  first->Unplug();
  Run_To_End(clock.Tick_Ms(), 10000);
  ASSERT_EQ(msgs.Texts(), QStringList{TsPortLostText});
  EXPECT_FALSE(host.comm.PortOpen());
  // The cable back in (a new device at port 1): the key's opening succeeds.
  Pty_Peer again;
  SerialPort::Set_Device_Path(1, again.Slave_Path());
  again.On("\x11\r\n", {Sokkia_Reading});
  ASSERT_EQ(Open_Ts_Link(host, host.comm, 0), -1);
  EXPECT_FALSE(host.comm.Device_Lost());
  Request_Ts_Measurement(host);
  ASSERT_TRUE(again.Wait_For_Received("\x11\r\n"));
  ASSERT_TRUE(again.Wait_Idle());
  ASSERT_TRUE(Pump_Until([&] { return !host.measurements.empty(); }));
  EXPECT_EQ(host.measurements[0][0], QStringLiteral("123.4500"));
  host.comm.Set_PortOpen(false);
}

// A device unplugged between two requests with no event run since (the
// program was busy, or the port's notice has not come) and a device at the
// port again: the next key does not take the link as open, it opens the
// port again, on every model that asks its instrument.
TEST_F(Request_Failures, AKeyAfterAnUnseenUnplugOpensThePortAgain) {
  for (const Ts_Model_Row& row : Ts_Model_Table()) {
    if (!Asks(row)) continue;
    SCOPED_TRACE(std::string("model ") + std::to_string(row.code));
    Pty_Peer first;
    ASSERT_TRUE(first.Is_Open());
    Begin_Request(first, row.code);
    ASSERT_EQ(InstrumentOnline, 1);
    first.Unplug();
    Pty_Peer again;
    ASSERT_TRUE(again.Is_Open());
    SerialPort::Set_Device_Path(1, again.Slave_Path());
    EXPECT_EQ(Open_Ts_Link(host, host.comm, 0), -1);
    EXPECT_TRUE(host.comm.PortOpen());
    EXPECT_FALSE(host.comm.Device_Lost());
    EXPECT_EQ(InstrumentOnline, 1);
    // The port is the new device's: what the program sends reaches it.
    host.comm.Output("\r\n");
    EXPECT_TRUE(again.Wait_For_Received("\r\n"));
    End_Cell();
  }
}

// A device that goes away while nothing is asked (a GPS receiver whose
// fixes come by receive events alone, while it averages) is told from the
// port's event, once, and the port stops watching the hung-up device.
TEST_F(Request_Failures, ADeviceGoneBetweenRequestsIsToldByTheReceiveEvent) {
  Open_Link();
  host.comm.Set_RThreshold(1);
  peer.Send({"$GPGGA,partial"});
  ASSERT_TRUE(peer.Wait_Idle());
  peer.Unplug();
  EXPECT_TRUE(Pump_Until([&] { return !msgs.Texts().isEmpty(); }, 3000));
  Let_Events_Run();
  EXPECT_EQ(msgs.Texts(), QStringList{TsPortLostText});
  EXPECT_FALSE(host.comm.PortOpen());
  EXPECT_TRUE(host.comm.Device_Lost());
  EXPECT_EQ(InstrumentOnline, 0);
}

// A zero set the instrument does not acknowledge is told, and the request
// is marked failed (state 2, which the backsight reads), on every model
// whose protocol acknowledges the setting.
TEST_F(Request_Failures, UnacknowledgedZeroSetIsToldOnEveryFamily) {
  int cells = 0;
  for (const Ts_Model_Row& row : Ts_Model_Table()) {
    // Models without an acknowledged setting: none at all, a fixed command
    // without an answer (4), nothing to send (13, 15, 23).
    if (row.angle_set != Ts_Angle_Set::Family && row.angle_set != Ts_Angle_Set::Fixed_P0 &&
        row.angle_set != Ts_Angle_Set::Teore)
      continue;
    SCOPED_TRACE(std::string("model ") + std::to_string(row.code));
    TsModel = row.code;
    Open_Link();
    msgs.boxes.clear();
    TsRequestState = 0;
    Set_Ts_Horizontal_Angle(host, host.comm, 0);
    const QStringList said = msgs.Texts();
    // The GeoCOM sender tells its own time-outs.
    const bool told = said.contains(AngleSetUnacknowledgedText) ||
                      said.filter(QStringLiteral("TPS1200 Cmd タイムアウト")).size() > 0;
    EXPECT_TRUE(told) << said.join(u'|').toStdString();
    EXPECT_EQ(TsRequestState, 2);
    ++cells;
    host.comm.Set_PortOpen(false);
    Reset_Link_State();
  }
  EXPECT_EQ(cells, 17);
}

// A model whose zero set sends nothing (13, the one-man instrument 15, 23
// without a link), or sends a command no instrument answers (4), waits for
// no answer and says nothing of one, with the instrument silent: the
// request is not marked failed.
TEST_F(Request_Failures, AZeroSetThatAsksNothingWaitsForNoAnswer) {
  std::vector<int> quiet;
  for (const Ts_Model_Row& row : Ts_Model_Table()) {
    const bool family_set = row.angle_set == Ts_Angle_Set::Family || row.angle_set == Ts_Angle_Set::Nothing;
    if (!(row.angle_set == Ts_Angle_Set::Fixed_01030 || row.angle_set == Ts_Angle_Set::Clear_Only ||
          (family_set && !row.family->set_angle)))
      continue;
    SCOPED_TRACE(std::string("model ") + std::to_string(row.code));
    quiet.push_back(row.code);
    TsModel = row.code;
    Open_Link();
    peer.Clear_Rules();
    msgs.boxes.clear();
    TsRequestState = 0;
    const std::int64_t started = clock.Tick_Ms();
    Set_Ts_Horizontal_Angle(host, host.comm, 0);
    // Only the closing wait of every set: no wait for an acknowledgement.
    EXPECT_LT(clock.Tick_Ms() - started, TsWaitMs + 300) << "waited for an answer";
    EXPECT_EQ(msgs.Texts(), QStringList{});
    EXPECT_EQ(TsRequestState, 0);
    host.comm.Set_PortOpen(false);
    Reset_Link_State();
  }
  EXPECT_EQ(quiet, (std::vector<int>{4, 13, 15, 23}));
}

// The set's answer on every model that sets the circle, against an
// instrument that is silent, answers garbage, a NAK with an error code, or
// cuts its answer short: none of them is an acknowledgement. Each is told
// in words, fails the request (state 2) and takes no reading, within the
// set's waits.
TEST_F(Request_Failures, ZeroSetIsTakenOnlyOnItsAcknowledgement) {
  const Failure failures[] = {Failure::Silent, Failure::Garbage, Failure::Nak, Failure::Cut};
  int cells = 0;
  for (const Ts_Model_Row& row : Ts_Model_Table()) {
    if (row.angle_set != Ts_Angle_Set::Family && row.angle_set != Ts_Angle_Set::Fixed_P0 &&
        row.angle_set != Ts_Angle_Set::Teore)
      continue;
    for (const Failure f : failures) {
      SCOPED_TRACE(std::string("model ") + std::to_string(row.code) + ", " + Name(f));
      TsModel = row.code;
      Open_Link();
      peer.Clear_Rules();
      const QByteArray answer = Answer_Of(f);
      if (!answer.isEmpty()) {
        peer.On("\n", {answer});
        peer.On("l", {answer});  // the Pentax prompt request has no line end
      }
      msgs.boxes.clear();
      host.measurements.clear();
      TsRequestState = 0;
      const std::int64_t started = clock.Tick_Ms();
      Set_Ts_Horizontal_Angle(host, host.comm, 0);
      // The longest of the sets' waits: the motorised Sokkia's SRX set and
      // its stop after a refusal.
      EXPECT_LE(clock.Tick_Ms() - started, 15000);
      const QStringList said = msgs.Texts();
      // The GeoCOM sender tells its own time-outs.
      const bool told = said.contains(AngleSetUnacknowledgedText) ||
                        said.filter(QStringLiteral("TPS1200 Cmd タイムアウト")).size() > 0;
      EXPECT_TRUE(told) << said.join(u'|').toStdString();
      EXPECT_EQ(TsRequestState, 2);
      EXPECT_TRUE(host.measurements.empty()) << "a reading was taken";
      ++cells;
      ASSERT_TRUE(peer.Wait_Idle());
      host.comm.Set_PortOpen(false);
      Reset_Link_State();
    }
  }
  EXPECT_EQ(cells, 17 * 4);
}

// What each protocol answers to a set it takes, and to one it refuses: the
// acknowledgement sets the circle without a word; a refusal is told with the
// instrument's code and fails the request.
TEST_F(Request_Failures, ZeroSetAcknowledgedOrRefusedByEachProtocol) {
  if (TopconNak.isEmpty()) Init_Ts_Frame_Strings();
  struct Case {
    Byte model;
    QByteArray ack;      // the answer to every line of the set
    QByteArray refusal;  // empty: the protocol has no refusal of its own here
    const char* code;
  } cases[] = {
      {1, Ack_Frame(), TopconNak + "\r\n", "NAK"},
      {16, Ack_Frame(), TopconNak + "\r\n", "NAK"},
      {17, Ack_Frame(), TopconNak + "\r\n", "NAK"},
      {2, NikonTcAck, NikonTcNak, "NAK"},
      {21, NikonTcAck, NikonTcNak, "NAK"},
      {26, NikonTcAck, NikonTcNak, "NAK"},
      {3, "?\r\n", "@E112\r\n", "@E112"},
      {6, "?\r\n", "@W127\r\n", "@W127"},
      {5, "?\r\n", "@E139\r\n", "@E139"},
      {22, "\x06", "E-12\r\n", "E-12"},
      {0, "\x06", {}, ""},
      {14, "\x06", {}, ""},
      {24, "\x06", {}, ""},
      {25, "\x06", {}, ""},
      {27, "%R1P,0,0:0\r\n", {}, ""},
      {11, "m\r\n", {}, ""},
      {12, "m\r\n", {}, ""},
  };
  for (const Case& c : cases) {
    for (const bool refuse : {false, true}) {
      if (refuse && c.refusal.isEmpty()) continue;
      SCOPED_TRACE(std::string("model ") + std::to_string(c.model) + (refuse ? ", refused" : ", acknowledged"));
      TsModel = c.model;
      Open_Link();
      peer.Clear_Rules();
      peer.On("\n", {refuse ? c.refusal : c.ack});
      peer.On("l", {c.ack});
      msgs.boxes.clear();
      host.measurements.clear();
      TsRequestState = 0;
      Set_Ts_Horizontal_Angle(host, host.comm, 0);
      EXPECT_EQ(msgs.Texts(), refuse ? QStringList{Angle_Set_Refused_Text(QString::fromLatin1(c.code))} : QStringList{});
      EXPECT_EQ(TsRequestState, refuse ? 2 : 0);
      EXPECT_TRUE(host.measurements.empty());
      ASSERT_TRUE(peer.Wait_Idle());
      host.comm.Set_PortOpen(false);
      Reset_Link_State();
    }
  }
}

// A reply that comes after its request has ended without it (timed out,
// told) and before the next key, while the receive events are on (the
// setting that keeps them on after a request), is used for nothing: no
// reading is shown or registered, nothing more is said, nothing goes back to
// the instrument and the request stays ended. The next request reads only
// its own reply. On every family of the model table that asks its
// instrument, the late reply in the family's own framing.
TEST_F(Request_Failures, ALateReplyIsUsedForNothingAndTheNextRequestReadsItsOwn) {
  const QByteArray nikon_ack("\x01" "TC\x06=\x04\r\n");
  const auto nikon = [](const char* text, int mode) { return Nikon_Command_Frame(text, mode); };
  struct Rule {
    QByteArray trigger;
    std::vector<QByteArray> answer;
  };
  struct Family_Case {
    const char* family;
    std::vector<Byte> models;
    int mode_index;
    QStringList modes;               // the measurement list, where the request reads it
    std::vector<QByteArray> late;    // a reading at 200°
    std::vector<Rule> own;           // the instrument answering the next request
    const char* horizontal;          // the next request's own reading
  } cases[] = {
      {"Sokkia", {0, 14, 18, 24}, 3, {}, {"0020000 0901530 2000000 00\r\n"},
       {{"Xa\r\n", {"\x06"}}, {"Xb\r\n", {"\x06"}}, {"\x11\r\n", {Sokkia_Reading}}}, "123.4500"},
      {"Sokkia motorised", {25}, 3, {}, {"0020000 0901530 2000000 00\r\n"},
       {{"*/PA", {"\x06"}}, {"Xa\r\n", {"\x06"}}, {"\x11\r\n", {Sokkia_Reading}}}, "123.4500"},
      {"Topcon", {1, 16, 17}, 0, {}, {Topcon_Frame("?+00020000m0901530+2000000d")},
       {{"Z32", {Ack_Frame()}}, {"C067", {Ack_Frame(), Topcon_Frame("?+00012345m0901530+1234500d")}}}, "123.4500"},
      {"Nikon", {2, 21, 26}, 0, {},
       {Nikon_Reply_Frame(" SD 000200000"), Nikon_Reply_Frame(" VA 009015300"), Nikon_Reply_Frame(" HA 020000000")},
       {{nikon("$DON", 1), {nikon_ack}},
        {nikon("!AVE01", 1), {nikon_ack}},
        {nikon("$MSR", 1), {nikon_ack, Nikon_Reply_Frame("MEASURED")}},
        {nikon("?SDS", 1), {Nikon_Reply_Frame(" SD 000123456")}},
        {nikon("?VAN", 1), {Nikon_Reply_Frame(" VA 009015300")}},
        {nikon("?HAN", 1), {Nikon_Reply_Frame(" HA 012345000")}}},
       "123.4500"},
      {"Leica GSI", {3, 6}, 3, {"H", "HV", "H90", "HVS"}, {"21.104+20000000 22.104+09012344 31..00+00020000 \r\n"},
       {{"SET/", {"?\r\n"}}, {"GET/M/WI21/WI22/WI31\r\n", {"21.104+12345318 22.104+09012344 31..00+00012345 \r\n"}}},
       "123.4532"},
      {"Pentax", {4, 11, 12, 13}, 3, {"H", "HV", "H90", "x", "y", "z"},
       {"HHD 0200.00.00 VVD 0090.12.34 SLM 0020.000\r\n"},
       {{"a", {"HHD 0123.45.30 VVD 0090.12.34 SLM 0012.345\r\n"}}}, "123.4530"},
      {"Wild", {5}, 3, {"H", "HV", "H90", "x", "y", "z"},
       {"110001+00000012 21.004+20000000 22.004+09012344 31..00+00020000\r\n"},
       {{"u\r\n", {"110001+00000012 21.004+12345318 22.004+09012344 31..00+00012345\r\n"}}}, "123.4532"},
      {"FALDY radio", {7}, 0, {}, {Nikon_Reply_Frame("#H 200000009015300020000")},
       {{nikon("#G&", 0), {Nikon_Reply_Frame("#H 123450009015300012345")}}}, "123.4500"},
      {"FALDY", {8}, 0, {}, {Nikon_Reply_Frame(" SD 000200000"), Nikon_Reply_Frame("L02000000xxxxxxxx00901530")},
       {{nikon("$MSR", 0), {Nikon_Reply_Frame(" SD 000123456")}},
        {nikon("D01", 0), {Nikon_Reply_Frame("L01234500xxxxxxxx00901530")}}},
       "123.4500"},
      {"Flex", {9}, 0, {}, {Nikon_Reply_Frame(" SD 000200000"), Nikon_Reply_Frame("L02000000xxxxxxxx00901530")},
       {{nikon("$MSR", 1), {Nikon_Reply_Frame(" SD 000123456")}},
        {nikon("D01", 1), {Nikon_Reply_Frame("L01234500xxxxxxxx00901530")}}},
       "123.4500"},
      {"5600DR", {10}, 0, {}, {"000 7=200.0000\r\n8=90.1234\r\n9=20.000\r\n"},
       {{"RG\r\n", {"000 7=123.4500\r\n8=90.1234\r\n9=12.345\r\n"}}}, "123.4500"},
      {"LTS-300", {19}, 3, {"a", "b", "c", "精密", "高速"}, {"DS 0020.0000\r\n", "VZ 09012 HR20000\r\n"},
       {{"REC\r\n", {"DS 0012.3456\r\n", "VZ 09012 HR12345\r\n"}}}, "123.4500"},
      {"Theo-Re", {22}, 0, {}, {"DS 0020.0000\r\n", "VZ 0901234 HR2000000\r\n"},
       {{"RW\r\n", {"DS 0012.3456\r\n", "VZ 0901234 HR1234530\r\n"}}}, "123.4530"},
      {"GeoCOM", {27}, 0, {}, {"%R1P,0,0:0,3.4906585039887,1.5707963267949,20.0000,2\r\n"},
       {{"%R1Q,2020:", {"%R1P,0,0:0\r\n"}},
        {"%R1Q,17019:", {"%R1P,0,0:0\r\n"}},
        {"%R1Q,17017:2", {"%R1P,0,0:0,1.5707963267949,1.5707963267949,12.3456,2\r\n"}}},
       "90.0000"},
  };
  static const QByteArray marker("\xfe\xfd\xfe", 3);
  std::vector<int> covered;
  for (const Family_Case& c : cases) {
    for (const Byte model : c.models) {
      SCOPED_TRACE(std::string(c.family) + ", model " + std::to_string(model));
      covered.push_back(model);
      Pty_Peer device;
      ASSERT_TRUE(device.Is_Open());
      // Receive events stay on after a request.
      TsNoContinuousMeasure = 1;
      Begin_Request(device, model);
      host.modes.index = c.mode_index;
      if (!c.modes.isEmpty()) host.modes.items = c.modes;
      // The request asks a silent instrument and ends in its time-out.
      Request_Ts_Measurement(host);
      Run_To_End(clock.Tick_Ms(), 30000);
      ASSERT_FALSE(host.timer.enabled);
      const QStringList told = msgs.Texts();
      ASSERT_FALSE(told.isEmpty()) << "the failed request was not told";
      EXPECT_EQ(host.comm.RThreshold(), 1);
      // What the program sent up to here reaches the instrument before it is forgotten.
      host.comm.Output(marker);
      ASSERT_TRUE(device.Wait_For_Received(marker));
      device.Clear_Received();

      // The instrument's answer comes late, before the next key.
      device.Send(c.late);
      ASSERT_TRUE(device.Wait_Idle());
      EXPECT_TRUE(Pump_Until([&] { return !host.comm.Wait_For_Input(0); }));
      Let_Events_Run();
      EXPECT_TRUE(host.measurements.empty()) << "the late reply was taken";
      EXPECT_EQ(msgs.Texts(), told);
      EXPECT_FALSE(host.timer.enabled);
      EXPECT_EQ(TsRequestState, 0);
      EXPECT_TRUE(Guidance_Cleared());
      host.comm.Output(marker);
      ASSERT_TRUE(device.Wait_For_Received(marker));
      EXPECT_EQ(device.Received(), marker) << "the late reply was answered";
      device.Clear_Received();

      // The next request, answered at once: its own reading, and only it.
      // (The instrument's script starts afresh: the lines of the request
      // that timed out stay unanswered.)
      device.Clear_Rules();
      for (const Rule& r : c.own) device.On(r.trigger, r.answer);
      Request_Ts_Measurement(host);
      EXPECT_TRUE(Pump_Until([&] { return !host.measurements.empty(); }));
      Let_Events_Run();
      QStringList taken;
      for (const auto& m : host.measurements) taken << m[0];
      EXPECT_EQ(taken, QStringList{QString::fromLatin1(c.horizontal)}) << device.Received().toStdString();
      EXPECT_EQ(msgs.Texts(), told);
      End_Cell();
    }
  }
  std::vector<int> asking;
  for (const Ts_Model_Row& row : Ts_Model_Table())
    if (Asks(row)) asking.push_back(row.code);
  std::sort(covered.begin(), covered.end());
  EXPECT_EQ(covered, asking) << "a family that asks its instrument is left out";
}

// An error answer that comes when nothing is asked (the last request has
// ended with its reading, receive events on) is no refusal of a request:
// the reading taken and what it shows stay, and the keys act.
TEST_F(Request_Failures, AnErrorAnswerWithNothingAskedLeavesTheLastReading) {
  struct Case {
    Byte model;
    int mode_index;
    QStringList modes;  // the measurement list, where the request reads it
    std::vector<std::pair<const char*, std::vector<QByteArray>>> own;  // the request answered
    QByteArray stray;
  } cases[] = {
      {3, 3, {"H", "HV", "H90", "HVS"}, {{"SET/", {"?\r\n"}}, {"GET/M/WI21/WI22/WI31\r\n", {"21.104+12345318 22.104+09012344 31..00+00012345 \r\n"}}},
       "@E139\r\n"},
      {10, 0, {}, {{"RG\r\n", {"000 7=123.4500\r\n8=90.1234\r\n9=12.345\r\n"}}}, "E12 7=0.0100\r\n8=90.1530\r\n9=12.345\r\n"},
      {22, 0, {}, {{"RW\r\n", {"DS 0012.3456\r\n", "VZ 0901234 HR1234530\r\n"}}}, "E-12\r\n"},
      {27, 0, {},
       {{"%R1Q,2020:", {"%R1P,0,0:0\r\n"}},
        {"%R1Q,17019:", {"%R1P,0,0:0\r\n"}},
        {"%R1Q,17017:2", {"%R1P,0,0:0,1.5707963267949,1.5707963267949,12.3456,2\r\n"}}},
       "%R1P,0,0:1283\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("model ") + std::to_string(c.model));
    Pty_Peer device;
    ASSERT_TRUE(device.Is_Open());
    TsNoContinuousMeasure = 1;
    Begin_Request(device, c.model);
    host.modes.index = c.mode_index;
    if (!c.modes.isEmpty()) host.modes.items = c.modes;
    for (const auto& [trigger, answer] : c.own) device.On(trigger, answer);
    Request_Ts_Measurement(host);
    ASSERT_TRUE(Pump_Until([&] { return !host.measurements.empty(); })) << device.Received().toStdString();
    Let_Events_Run();
    ASSERT_FALSE(host.timer.enabled);
    ASSERT_EQ(host.comm.RThreshold(), 1);
    // The reading's guidance is on the screen.
    Show_Guidance();
    device.Send({c.stray});
    ASSERT_TRUE(device.Wait_Idle());
    EXPECT_TRUE(Pump_Until([&] { return !host.comm.Wait_For_Input(0); }));
    Let_Events_Run();
    EXPECT_EQ(host.measurements.size(), 1u);
    EXPECT_FALSE(Guidance_Cleared()) << "the last reading's guidance was taken away";
    EXPECT_EQ(host.grl.Text(), QStringLiteral("0.354 m"));
    EXPECT_TRUE(host.f5.enabled);
    EXPECT_FALSE(host.timer.enabled);
    End_Cell();
  }
}

// A request made (by a timer, a repeat, the partner) on a port whose device
// is known gone, before the port's own event has told it: told at once,
// nothing asked, and the link taken as offline, so the next key opens it.
TEST_F(Request_Failures, ARequestOnAPortKnownLostIsToldAndAsksNothing) {
  TsModel = 0;
  BacksightDone = 1;
  Open_Link();
  peer.Unplug();
  ASSERT_TRUE(host.comm.Check_Device_Lost());
  ASSERT_EQ(InstrumentOnline, 1) << "no event has told the loss yet";
  Request_Ts_Measurement(host);
  EXPECT_EQ(msgs.Texts(), QStringList{TsPortLostText});
  EXPECT_EQ(InstrumentOnline, 0);
  EXPECT_EQ(TsRequestState, 0);
  EXPECT_FALSE(host.Timer1().Enabled());
}

}  // namespace
}  // namespace brolvex::test
