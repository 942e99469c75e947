// The automatic sets of the three motorised families against a scripted
// instrument on a pseudo-terminal: a station of four targets observed in 1,
// 2 and 3 sets (visit orders, turn commands, presets, face changes), the
// failures of a run as rows of one table, and the readers of the replies.
#include <QCoreApplication>
#include <algorithm>
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "core/State.h"
#include "instruments/Link_State.h"
#include "instruments/Topcon.h"
#include "instruments/Ts_Models.h"
#include "platform/SerialPort.h"
#include "setobs/Tuikai_Auto.h"
#include "setobs/Tuikai_Voice.h"
#include "support/Peer_Catch_Up.h"
#include "support/Pty_Peer.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

constexpr int SrxModel = 25, LeicaModel = 6, GptModel = 16;

struct Visit {
  int set, face, target;
  bool operator==(const Visit&) const = default;
};

class Auto_Host final : public Tuikai_Link_Host {
 public:
  SerialPort& Comm() override { return port; }
  Tuikai_State& State() override { return s; }
  void Touroku_Kansoku() override { ++registered; }
  void Request_Tuikai_Measurement() override {}
  void Enable_Measure_Buttons(bool) override {}
  bool Is_Automatic_Mode() const override { return true; }
  bool Is_Semi_Automatic() const override { return semi; }
  void Record_Tuikai_Sight() override {
    visits.push_back({s.SetNo, s.FaceNo, s.DirectionNo});
    if (on_record) on_record();
  }
  bool Judge_Set_And_Ask() override {
    ++judged;
    return true;
  }
  bool Set_Circle_Preset(Integer circle, Byte) override {
    s.SetCircle = circle;
    presets.push_back(circle);
    return circle != refused_preset;
  }
  int refused_preset = -1;  // the preset the instrument does not take
  SerialPort port;
  Tuikai_State s;
  bool semi = false;
  int registered = 0, judged = 0;
  std::vector<Visit> visits;
  std::vector<int> presets;
  std::function<void()> on_record;
};

class TuikaiAuto : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!peer.Is_Open()) GTEST_SKIP() << peer.Error().toStdString();
    messages.default_answer = AnsNo;  // no re-measuring unless a test asks
    Set_Clock_Service(&clock);
    // Each step of the test clock gives the instrument on the far end up to
    // 50 ms of real time to answer, so a loaded machine does not turn a late
    // reply into a time-out and a repeated command.
    clock.on_idle = [this] {
      if (host.port.PortOpen()) host.port.Wait_For_Input(50);
    };
    TsChecksumOn = 0, TsWaitMs = 0, TsTimeoutIndex = 0, TurnWaitSeconds = 0;
    SerialPort::Set_Device_Path(9, peer.Slave_Path());
    host.port.Set_CommPort(9);
    host.port.Set_PortOpen(true);
    ASSERT_TRUE(host.port.PortOpen());
  }
  void TearDown() override {
    if (!peer.Is_Open()) return;
    host.port.Set_PortOpen(false);
    SerialPort::Set_Device_Path(9, QString());
    Set_Clock_Service(nullptr);
    TsModel = 0;
    CommRxBuffer.clear();
  }
  // Four targets sighted on face left of set 1, every one with a distance.
  void Station(int model, Single sets) {
    TsModel = Byte(model);
    Tuikai_State& s = host.s;
    s.HSetCount = sets, s.DSetCount = 0.5;
    s.SetProgram = sets == 3 ? 0 : sets == 2 ? 2 : 4;
    s.CommOpen = true;
    s.Start_Station();
    const Double h[] = {0.0100, 45.1020, 90.2030, 180.3040}, v[] = {88.3015, 90.1000, 91.0000, 89.5000};
    for (int k = 1; k <= 4; ++k) {
      s.Add_Direction(QStringLiteral("T%1").arg(k), 1.5f, 0);
      s.SightH.push_back(h[k - 1]), s.SightV.push_back(v[k - 1]);
      s.TargetDistanceFlag.push_back(1), s.TargetPrism.push_back(QStringLiteral("-30"));
    }
    s.SightCount = 4;
  }
  void Srx_Instrument() {
    for (const char* c : {"*DHA", "*SJ000000", "*DHF"}) peer.On(c, {"\x06", "OK\r\n"});
    for (const char* c : {"*/PA", "/Dc", "Xa"}) peer.On(c, {"\x06"});
    peer.On("\x11\r\n", {"00123456 0901530 1234530 00\r\n"});
    peer.On(QByteArray("\0\r\n", 3), {"00000000 0901530 1234530 00\r\n"});
  }
  void Leica_Instrument() {
    for (const char* c : {"POSIT/A/", "CFACE", "SET/16"}) peer.On(c, {"?\r\n"});
    peer.On("WI31", {"21.324+18001000 22.324+27129450 31..00+00123456 \r\n"});
    peer.On("WI22\r\n", {"21.324+18001000 22.324+27129450 \r\n"});
  }
  void Gpt_Instrument() {
    // Every frame is acknowledged; a turn, a face change or a status request
    // then reports the instrument ready.
    for (const char* c : {"TLA", "TCA", "TOV", "TMS"}) peer.On(c, {"\x06" "006\x03TMS0000\r\n"});
    for (const char* c : {"ZB0", "AIM", "PMS", "Z10091", "Z34093"}) peer.On(c, {"\x06" "006\x03\r\n"});
    // The angle frame, then the distance frame: each request takes the one it
    // asked for (the parser drops what it does not want).
    peer.Set_Gap_Ms(40);
    peer.On("C067", {Topcon_Frame("0901530+1234500"), Topcon_Frame("?+00012345m0901530+1234500d")});
  }
  int Count(const QByteArray& needle) const { return int(Sent().count(needle)); }
  // What the program sent, without the test's sync markers.
  QByteArray Sent() const { return catch_up.Sent(); }
  // Lets the instrument catch up with what the program sent; gives the last
  // line the program sent.
  QByteArray Catch_Up() { return catch_up(host.port); }

  Pty_Peer peer;
  Peer_Catch_Up catch_up{peer};
  Manual_Clock clock{200};
  Scripted_Messages messages;
  Recording_Sounds sounds;
  Auto_Host host;
};

std::vector<Visit> Half(int set, int face, bool reverse) {
  std::vector<Visit> v;
  for (int i = 1; i <= 4; ++i) v.push_back({set, face, reverse ? 5 - i : i});
  return v;
}
std::vector<Visit> Order(std::initializer_list<std::vector<Visit>> halves) {
  std::vector<Visit> all;
  for (const auto& h : halves) all.insert(all.end(), h.begin(), h.end());
  return all;
}

TEST_F(TuikaiAuto, SrxStationInOneTwoAndThreeSets) {
  const struct {
    Single sets;
    std::vector<Visit> order;
    std::vector<int> presets;
    int face_changes, judged;
    const char* turn;  // one turn command the run must send
  } cases[] = {
      {1, Order({Half(1, 1, true)}), {}, 2, 0, "*DHA1800100VA2712945\r\n"},
      {2, Order({Half(1, 1, true), Half(2, 1, false), Half(2, 0, true)}), {270}, 2, 1, "*DHA3151020VA2695000\r\n"},
      {3, Order({Half(1, 1, true), Half(2, 1, false), Half(2, 0, true), Half(3, 0, false), Half(3, 1, true)}),
       {240, 120}, 4, 1, "*DHA2851020VA2695000\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sets);
    host.visits.clear(), host.presets.clear(), host.judged = 0;
    peer.Clear_Rules(), peer.Clear_Received();
    Srx_Instrument();
    Station(SrxModel, c.sets);
    messages.boxes.clear();
    EXPECT_EQ(Run_Srx_Auto_Sets(host), -1);
    EXPECT_EQ(host.visits, c.order);
    EXPECT_EQ(host.presets, c.presets);
    EXPECT_EQ(Count("*DHF\r\n"), c.face_changes);
    EXPECT_EQ(host.judged, c.judged);
    // The first target of each half-set is where the last one ended: no turn.
    EXPECT_EQ(Count("*DHA"), 3 * int(c.order.size() / 4));
    EXPECT_EQ(Count(c.turn), 1) << peer.Received().toStdString();
    EXPECT_EQ(Count("*SJ000000"), Count("*DHA") + (c.sets > 1 ? (c.sets > 2 ? 2 : 1) : 0));
    ASSERT_FALSE(messages.boxes.empty());
    EXPECT_EQ(messages.boxes.back().text, "対回観測が終了しました。");
  }
  // Set 1 face right measures a distance at the targets that had one; the
  // later sets measure angles only.
  EXPECT_EQ(Count("\x11\r\n"), 4);
  EXPECT_EQ(Count(QByteArray("\0\r\n", 3)), 16);
}

TEST_F(TuikaiAuto, LeicaAndGpt9000Stations) {
  // TPS1100, one set: POSIT turns, CFACE to face right and back.
  Leica_Instrument();
  Station(LeicaModel, 1);
  EXPECT_EQ(Run_Leica_Auto_Sets(host), -1);
  EXPECT_EQ(host.visits, Half(1, 1, true));
  EXPECT_EQ(Count("POSIT/A/180.0100/271.2945\r\n"), 1);
  EXPECT_EQ(Count("CFACE\r\n"), 2);
  EXPECT_EQ(host.txtSuihei().Text(), "180.0100");
  EXPECT_EQ(host.Control(u"txtKyori1").Text(), "123.456");

  // GPT9000, three sets in 全自動対回: 30″ turns, automatic face changes, the
  // set-3 preset twice.
  host.visits.clear();
  peer.Clear_Rules(), peer.Clear_Received();
  Gpt_Instrument();
  Station(GptModel, 3);
  EXPECT_EQ(Run_Gpt9000_Auto_Sets(host), -1);
  EXPECT_EQ(host.visits.size(), 20u);
  EXPECT_EQ(host.presets, (std::vector<int>{240, 120, 120}));
  EXPECT_GT(Count("TLA"), 0);
  EXPECT_EQ(Count("TCA"), 0);
  EXPECT_EQ(Count("TOV5"), 2);
  EXPECT_EQ(Count("TOV4"), 1);
  EXPECT_EQ(Count("TOV0"), 1);  // back to face left after 3R
  EXPECT_EQ(Count("Z34093\x03\r\n"), 4);
  EXPECT_EQ(Count("C067\x03\r\n"), 20);

  // 半自動対回: 5″ turns and the plain face changes.
  host.visits.clear();
  host.semi = true;
  peer.Clear_Received();
  Station(GptModel, 2);
  EXPECT_EQ(Run_Gpt9000_Auto_Sets(host), -1);
  EXPECT_EQ(Count("TLA"), 0);
  EXPECT_EQ(Count("TCA"), 9);
  EXPECT_EQ(Count("TOV1"), 1);
  EXPECT_EQ(Count("TOV0"), 1);
}

// Each family's half-set as the run calls it: a stop left from before is
// cleared, the targets are visited in order, -1 when it ran through; Esc
// during it gives 0. The link's wrapper gives the same as true or false.
TEST_F(TuikaiAuto, EachFamilysHalfSetClearsTheStopAndGivesItsResult) {
  const struct {
    int model;
    Integer (*half_set)(Tuikai_Link_Host&, Byte&, Byte, Byte, Double, Integer);
    bool (*wrapper)(Tuikai_Link_Host&, Byte&, Byte, Byte, Double, Integer);
  } cases[] = {
      {SrxModel, Run_Srx_Half_Set, Call_SRX_Auto},
      {LeicaModel, Run_Leica_Half_Set, Call_Lica_Auto},
      {GptModel, Run_Gpt9000_Half_Set, Call_GPT9000AC_Auto},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    peer.Clear_Rules(), peer.Clear_Received();
    if (c.model == SrxModel) Srx_Instrument();
    if (c.model == LeicaModel) Leica_Instrument();
    if (c.model == GptModel) Gpt_Instrument();
    for (const bool escape : {false, true}) {
      Station(c.model, 2);
      host.s.AutoSetNo = host.s.DirectionCount;   // as the run sets it
      host.visits.clear();
      host.on_record = [this, escape] {
        if (escape && host.visits.size() == 2) Abort_Auto_Run(host);
      };
      host.s.AbortRequested = true;
      Byte distance = 0;
      EXPECT_EQ(c.half_set(host, distance, 0, 0, 0, -1), escape ? 0 : -1);
      EXPECT_EQ(host.visits.size(), escape ? 2u : 4u);
      if (!escape) {
        EXPECT_EQ(host.visits, Half(1, 0, false));
        host.s.AbortRequested = true;
        host.visits.clear();
        EXPECT_TRUE(c.wrapper(host, distance, 1, 0, 0, -1));
        EXPECT_EQ(host.visits, Half(1, 0, true));
      }
    }
  }
  host.on_record = nullptr;
}

TEST_F(TuikaiAuto, FailuresEndTheRun) {
  enum Fault { Turns, Timeout, Escape, Face, HalfSet, Escape_In_Turn, Escape_In_Measurement };
  const struct {
    Fault fault;
    int visits;
    const char* message;  // the first message of the run
    int face_changes;
  } cases[] = {
      {Turns, 1, "指定角回転エラー", 2},     // 4 needs no turn; 3 fails three times; back to face left
      {Timeout, 0, "タイムアウトエラー。", 2},  // then No to the re-measure question
      // Esc as the second sight is recorded: the third target is turned to,
      // not measured.
      {Escape, 2, nullptr, 2},
      {Face, 0, "反転失敗。", 1},
      {HalfSet, 0, "半対回では、自動対回はできません。", 0},
      // Esc while a turn waits for its "OK", which never comes: the failed
      // turn is not tried again.
      {Escape_In_Turn, 1, nullptr, 2},
      // Esc while the second sight waits for its reading: the reading is
      // taken and recorded, then the third target is turned to.
      {Escape_In_Measurement, 2, nullptr, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.fault));
    peer.Clear_Rules(), peer.Clear_Received();
    host.visits.clear(), host.on_record = nullptr;
    messages.boxes.clear(), messages.answers = {AnsNo};
    Srx_Instrument();
    peer.Clear_Rules();
    if (c.fault == Escape_In_Turn) peer.On("*DHA", {"\x06"});
    else if (c.fault != Turns) peer.On("*DHA", {"\x06", "OK\r\n"});
    if (c.fault != Face) peer.On("*DHF", {"\x06", "OK\r\n"});
    for (const char* cmd : {"*SJ000000"}) peer.On(cmd, {"\x06", "OK\r\n"});
    peer.On("*/PA", {"\x06"});
    if (c.fault != Timeout && c.fault != Escape_In_Measurement) {
      peer.On("\x11\r\n", {"00123456 0901530 1234530 00\r\n"});
      peer.On(QByteArray("\0\r\n", 3), {"00000000 0901530 1234530 00\r\n"});
    }
    Station(SrxModel, c.fault == HalfSet ? 0.5f : 2);
    // The wait the instrument leaves unanswered goes by in large steps; the
    // waits for what it does answer run on small ones, however late the
    // answer comes.
    std::vector<QByteArray> silent;
    if (c.fault == Turns) silent = {"*DHA"};
    if (c.fault == Timeout) silent = {"\x11\r\n", QByteArray("\0\r\n", 3)};
    if (c.fault == Face) silent = {"*DHF"};
    clock.on_idle = [this, silent] {
      const QByteArray last = Catch_Up();
      host.port.Wait_For_Input(2);
      if (std::any_of(silent.begin(), silent.end(), [&](const QByteArray& s) { return last.contains(s); }))
        clock.Advance(1800);
    };
    if (c.fault == Escape)
      host.on_record = [this] {
        if (host.visits.size() == 2) Abort_Auto_Run(host);
      };
    bool escaped = false;
    if (c.fault == Escape_In_Turn)
      clock.on_idle = [&] {
        Catch_Up();
        host.port.Wait_For_Input(2);
        if (!escaped && Sent().contains("*DHA")) {
          escaped = true;
          Abort_Auto_Run(host);
        }
      };
    // The readings of set 1 face right are answered here, each once it was
    // asked for; Esc comes just before the second one.
    qsizetype readings = 0;
    if (c.fault == Escape_In_Measurement)
      clock.on_idle = [&] {
        catch_up(host.port, [&] {
          const qsizetype asked = Sent().count("\x11\r\n");
          if (asked == readings) return false;
          readings = asked;
          if (host.visits.size() == 1) Abort_Auto_Run(host);
          peer.Send({"00123456 0901530 1234530 00\r\n"});
          return true;
        });
        host.port.Wait_For_Input(2);
      };
    EXPECT_EQ(Run_Srx_Auto_Sets(host), 0);
    EXPECT_EQ(int(host.visits.size()), c.visits);
    EXPECT_EQ(Count("*DHF\r\n"), c.face_changes);
    if (c.message) {
      ASSERT_FALSE(messages.boxes.empty());
      EXPECT_EQ(messages.boxes[0].text, c.message);
    }
    if (c.fault == Timeout) {
      ASSERT_EQ(messages.boxes.size(), 2u);
      EXPECT_EQ(messages.boxes[1].text, "測定エラーです、再測しますか。");
      EXPECT_EQ(Count("c\r\n"), 1);
    }
    if (c.fault == Escape || c.fault == Escape_In_Turn || c.fault == Escape_In_Measurement) {
      // Nothing is stopped half way: the instrument finishes what it was doing.
      EXPECT_EQ(Count("*R\r\n"), 0);
      EXPECT_EQ(Count("*DHA"), c.fault == Escape_In_Turn ? 1 : 2);  // targets 3 and 2; 4 needs no turn
    }
    if (c.fault == Escape_In_Measurement) {
      ASSERT_EQ(host.visits.size(), 2u);
      EXPECT_EQ(host.visits[1], (Visit{1, 1, 3}));
      EXPECT_EQ(Count("\x11\r\n"), 2);
    }
    if (c.fault == HalfSet) { EXPECT_TRUE(Sent().isEmpty()); }
  }
  clock.on_idle = nullptr;  // it holds the last case's locals
}

// A preset the instrument did not take ends the sequence that needed it,
// on every family, wherever the sequence presets: at its start and at the
// first target of a later set. Nothing is measured on the unset circle.
TEST_F(TuikaiAuto, APresetTheInstrumentDidNotTakeEndsTheSequence) {
  const struct {
    int model;
    Integer (*start)(Tuikai_Link_Host&);
    Integer (*run)(Tuikai_Link_Host&);
  } families[] = {
      {SrxModel, Start_Srx_Auto_Sets, Run_Srx_Auto_Sets},
      {LeicaModel, Start_Leica_Auto_Sets, Run_Leica_Auto_Sets},
      {GptModel, Start_Gpt9000_Auto_Sets, Run_Gpt9000_Auto_Sets},
  };
  // Three sets preset 240 and then 120, two sets 270.
  const struct {
    Single sets;
    int refused;
    size_t visits_before;  // the sights recorded before the refused preset
  } runs[] = {{2, 270, 4}, {3, 240, 4}, {3, 120, 12}};
  for (const auto& f : families) {
    SCOPED_TRACE(f.model);
    peer.Clear_Rules(), peer.Clear_Received();
    if (f.model == SrxModel) Srx_Instrument();
    if (f.model == LeicaModel) Leica_Instrument();
    if (f.model == GptModel) Gpt_Instrument();
    // The start's preset (0) of the observer's first sight: the sight is
    // not measured (a measured sight registers here).
    Station(f.model, 2);
    host.s.TsRegisterMode = 1;
    host.registered = 0, host.presets.clear(), host.refused_preset = 0;
    f.start(host);
    EXPECT_EQ(host.presets, std::vector<int>{0});
    EXPECT_EQ(host.registered, 0);
    for (const auto& r : runs) {
      SCOPED_TRACE(r.refused);
      Station(f.model, r.sets);
      host.visits.clear(), host.presets.clear(), host.refused_preset = r.refused;
      messages.boxes.clear();
      EXPECT_EQ(f.run(host), 0);
      ASSERT_FALSE(host.presets.empty());
      EXPECT_EQ(host.presets.back(), r.refused);
      EXPECT_EQ(host.visits.size(), r.visits_before);
      for (const auto& b : messages.boxes) EXPECT_NE(b.text, "対回観測が終了しました。");
    }
  }
  host.refused_preset = -1;
}

TEST_F(TuikaiAuto, FirstSightsOfSetOneFillTheTargetTable) {
  Srx_Instrument();
  Station(SrxModel, 2);
  host.s.TsRegisterMode = 1;
  host.Control(u"Check1").Set_Value(0);
  EXPECT_EQ(Start_Srx_Auto_Sets(host), -1);
  EXPECT_EQ(host.presets, std::vector<int>{0});
  EXPECT_EQ(host.registered, 1);
  EXPECT_EQ(host.s.SightCount, 1);
  ASSERT_GE(host.s.SightH.size(), 2u);
  EXPECT_DOUBLE_EQ(host.s.SightH[1], 123.4530);
  EXPECT_DOUBLE_EQ(host.s.SightV[1], 90.1530);
  EXPECT_EQ(host.s.TargetDistanceFlag[1], 1);
  EXPECT_EQ(Count("*/PA 0,0,10.0000,10.0000"), 1);
  EXPECT_EQ(Count("Xa\r\n"), 1);
  // 測距なし: angles only.
  host.Control(u"Check1").Set_Value(1);
  peer.Clear_Received();
  EXPECT_EQ(Start_Srx_Auto_Sets(host), -1);
  EXPECT_EQ(Count(QByteArray("\0\r\n", 3)), 1);
  EXPECT_EQ(Count("\x11"), 0);
  EXPECT_EQ(host.s.TargetDistanceFlag[1], 0);
}

TEST_F(TuikaiAuto, LeicaLineWithoutAReadingEndsTheWait) {
  // The TPS1100 answers the angle request with a complete line that is no
  // reading: the measurement fails at once with sounds 2 and 1 and no
  // message, long before the reply time-out of 4 s.
  Station(LeicaModel, 1);
  peer.On("SET/16", {"?\r\n"});
  peer.On("WI22\r\n", {"11....+00000A01 87..10+00001234 \r\n"});
  clock.on_idle = [this] {
    Catch_Up();
    host.port.Wait_For_Input(2);
  };
  Byte ch = 0;
  const std::int64_t start = clock.Tick_Ms();
  EXPECT_EQ(Measure_Leica_Sight(host, ch, 1, 1), 0);
  EXPECT_LT(clock.Tick_Ms() - start, 2000);
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_EQ(Count("c\r\n"), 0);
  ASSERT_GE(sounds.played.size(), 2u);
  EXPECT_TRUE(sounds.played[sounds.played.size() - 2].path.endsWith("Beep/Alarm.wav"));
  EXPECT_TRUE(sounds.played.back().path.endsWith("Beep/beep.wav"));
  EXPECT_EQ(host.s.SightCount, 4);  // nothing stored
}

TEST(TuikaiAutoReaders, SrxAndGsiReplies) {
  const struct {
    bool leica;
    QByteArray bytes;
    Tuikai_Reply reply;
    bool arrived;
    Double h, v, d;
  } cases[] = {
      {false, "00123456 0901530 1234530 00\r\n", Tuikai_Reply::Reading, true, 123.4530, 90.1530, 123.456},
      {false, "\x06\r\n00001000 0900000 0000000 00\r\n", Tuikai_Reply::Reading, true, 0, 90, 1},
      {false, "\x06\r\n", Tuikai_Reply::Wait, false, 0, 0, 0},
      {false, "12 ab 3 4\r\n", Tuikai_Reply::Wait, true, 0, 0, 0},   // garbled: no reading
      {false, "1 2 3\r\n", Tuikai_Reply::Wait, true, 0, 0, 0},       // short
      {false, "00123456 0901530", Tuikai_Reply::Wait, false, 0, 0, 0},
      {true, "21.324+18001000 22.324+27129450 31..00+00123456 \r\n", Tuikai_Reply::Reading, true, 180.01, 271.2945,
       123.456},
      {true, "xx21.324+18001000 22.324+27129450 31..06+00123456 \r", Tuikai_Reply::Reading, true, 180.01, 271.2945,
       12.3456},
      {true, "@W127\r\n", Tuikai_Reply::Wait, false, 0, 0, 0},  // a line end within 30 characters: still waiting
      {true, "@W139 ..........................................\r\n", Tuikai_Reply::Error, false, 0, 0, 0},
      // A complete line with no readable 21. word ends the wait without a reading.
      {true, "21.324+1800 22.324+27129450 31..00+00123456 \r\n", Tuikai_Reply::Not_A_Reading, true, 0, 0, 0},
      {true, "11....+00000A01 87..10+00001234 \r\n", Tuikai_Reply::Not_A_Reading, true, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.toStdString());
    QByteArray buffer = c.bytes;
    Tuikai_Reading r;
    bool arrived = false;
    const Tuikai_Reply got = c.leica ? Read_Leica_Reply(buffer, r, arrived) : Read_Srx_Reply(buffer, r, arrived);
    EXPECT_EQ(got, c.reply);
    EXPECT_EQ(arrived, c.arrived);
    if (got != Tuikai_Reply::Reading) continue;
    EXPECT_NEAR(r.h, c.h, 1e-9);
    EXPECT_NEAR(r.v, c.v, 1e-9);
    EXPECT_NEAR(r.d, c.d, 1e-9);
  }
  QByteArray noise(600, 'x');
  Tuikai_Reading r;
  bool arrived = false;
  Read_Srx_Reply(noise, r, arrived);
  EXPECT_TRUE(noise.isEmpty());

  for (const auto& [text, ok] : std::vector<std::pair<QString, bool>>{
           {"-30", true}, {"0", true}, {" 12.5 ", true}, {"100", false}, {"-30;PUT", false}, {"", false}, {"nan", false}})
    EXPECT_EQ(Is_Prism_Constant_Ok(text, 99.9), ok) << text.toStdString();
}

}  // namespace
}  // namespace brolvex
