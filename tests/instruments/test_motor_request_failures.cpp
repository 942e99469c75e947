// The requests of the turn and search panel on every motorised model of
// the model table: the turn to the panel's angles, the read of the
// instrument's angles, the search and lock, and the start of tracking (from the panel and from the measurement-mode
// list), against an instrument that is silent, answers garbage, answers
// with an error, is unplugged in the middle, or answers only once the
// request has ended. In every
// case the request ends within its deadline on the test clock, the surveyor
// is told in words, the panel's "サ ー チ 中" / "旋回 中" notice does not stay
// up, the panel takes keys again, and an answer that comes late is not
// taken for the request.
#include <algorithm>

#include <QCoreApplication>

#include "core/Ts_Mode_Lists.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Link_State.h"
#include "instruments/Mode_Lists.h"
#include "instruments/Search_Panel.h"
#include "instruments/Srx.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "measurement/Field_Mode_Handlers.h"
#include "Link_Test_Support.h"

namespace brolvex::test {
namespace {

// Stopped: no fault, tracking stopped by the user (F5) with the instrument answering.
enum class Fault { Silent, Garbage, Error, Gone, Late, Stopped };
// Track: the panel's tracking box; List_Track: a tracking entry of the
// measurement-mode list.
// Read: the panel's read of the instrument's angles (its absolute page).
enum class Kind { Turn, Search, Track, List_Track, Read };

const char* Name(Fault f) {
  switch (f) {
    case Fault::Silent: return "silent";
    case Fault::Garbage: return "garbage";
    case Fault::Error: return "error answer";
    case Fault::Gone: return "unplugged";
    case Fault::Late: return "answers late";
    case Fault::Stopped: return "stopped by the user";
  }
  return "";
}
const char* Name(Kind k) {
  switch (k) {
    case Kind::Turn: return "turn";
    case Kind::Search: return "search";
    case Kind::Track: return "tracking start";
    case Kind::List_Track: return "tracking entry";
    case Kind::Read: return "angle read";
  }
  return "";
}

// The error answer of each motor protocol, to every line the program sends.
QByteArray Error_Answer(Ts_Motor m) {
  switch (m) {
    case Ts_Motor::Topcon_Aim:
    case Ts_Motor::Topcon_Tracking: return "\x15\x03\r\n";
    case Ts_Motor::Srx: return "\x15";
    case Ts_Motor::Tps1200: return "%R1P,0,0:1283\r\n";
    case Ts_Motor::Tps1100: return "@E139\r\n";
    case Ts_Motor::None: break;
  }
  return {};
}

// What the instrument would have answered to every command of a request,
// had it answered in time: the acknowledgement and the motion's end, the
// GeoCOM success, the GSI "?" and the lock.
QByteArray Good_Answer(Ts_Motor m) {
  switch (m) {
    case Ts_Motor::Topcon_Aim:
    case Ts_Motor::Topcon_Tracking: return Ack_Frame() + Topcon_Frame("TMS0000") + "\r\n";
    case Ts_Motor::Srx: return "\x06OK\r\n";
    case Ts_Motor::Tps1200: return "%R1P,0,0:0\r\n";
    case Ts_Motor::Tps1100: return "?\r\n0177/0001\r\n";
    case Ts_Motor::None: break;
  }
  return {};
}

// The words of a request that succeeded: never said for one that failed.
const char* const Success_Words[] = {"ミラーをロックしました。", "追尾開始 しました。"};

// The tracking box of the panel is shown for these protocols only.
bool Tracks_On_The_Panel(Ts_Motor m) { return m == Ts_Motor::Topcon_Tracking || m == Ts_Motor::Srx; }

// The words that begin the message of a failed request, by motor protocol
// and kind, and how many messages it may take: the GeoCOM search tells the
// command that failed (its search mode or the search) with its code, and an
// answer that is no GeoCOM reply in the panel's words; the GSI search tells
// a search mode not acknowledged in those words too; the Topcon search
// first sets the prism constant and ends there, in its words, when the
// instrument does not confirm it.
struct Words {
  Ts_Motor motor;
  Kind kind;
  const char* words;
  const char* or_words = nullptr;
  int most = 1;
};
const Words Told[] = {
    {Ts_Motor::Topcon_Aim, Kind::Turn, "旋回 エラー GPT"},
    {Ts_Motor::Topcon_Tracking, Kind::Turn, "旋回 エラー GPT"},
    {Ts_Motor::Srx, Kind::Turn, "指定角回転エラー"},
    {Ts_Motor::Tps1200, Kind::Turn, "旋回観測エラー", "TPS1200 "},
    {Ts_Motor::Tps1100, Kind::Turn, "旋回観測エラー"},
    {Ts_Motor::Topcon_Aim, Kind::Search, "自動視準 エラー GPT", "プリズム定数 設定エラー"},
    {Ts_Motor::Topcon_Tracking, Kind::Search, "自動視準 エラー GPT", "プリズム定数 設定エラー"},
    {Ts_Motor::Srx, Kind::Search, "自動視準設定 エラー SRX"},
    {Ts_Motor::Tps1200, Kind::Search, "TPS1200 ", "通信エラーです。"},
    {Ts_Motor::Tps1100, Kind::Search, "通信を確認してください。", "通信エラーです。"},
    {Ts_Motor::Topcon_Tracking, Kind::Track, "追尾開始 エラー GPT"},
    {Ts_Motor::Srx, Kind::Track, "自動視準設定 エラー SRX"},
    {Ts_Motor::Topcon_Tracking, Kind::List_Track, "追尾開始 エラー GPT"},
    {Ts_Motor::Srx, Kind::List_Track, "自動視準設定 エラー SRX"},
    {Ts_Motor::Topcon_Aim, Kind::Read, "通信エラーです、終了してください。"},
    {Ts_Motor::Topcon_Tracking, Kind::Read, "通信エラーです、終了してください。"},
    {Ts_Motor::Srx, Kind::Read, "通信エラーです、終了してください。"},
    // A refused GeoCOM reading is told by its parser, and so is the stop
    // the parser sends after it.
    {Ts_Motor::Tps1200, Kind::Read, "通信エラーです、終了してください。", "TPS1200", 2},
    {Ts_Motor::Tps1100, Kind::Read, "通信エラーです、終了してください。"},
};
const Words* Words_Of(Ts_Motor m, Kind k) {
  for (const Words& w : Told)
    if (w.motor == m && w.kind == k) return &w;
  return nullptr;
}
bool Names_The_Request(const Words& w, const QString& said) {
  return said.startsWith(QString::fromUtf8(w.words)) || (w.or_words && said.startsWith(QString::fromUtf8(w.or_words)));
}

struct Panel_Form : Search_Form {
  Plain_Controls controls;
  int closed = 0;
  Screen_Control& Control(QStringView name) override { return controls.Get(name); }
  void Close_Panel() override { ++closed; }
  void Resend_Laser_Pointer() override {}
  bool Jog_Running() const override { return false; }
};

// One request of the table: its kind, and for a tracking entry of the list
// the entry's index.
struct Request {
  Kind kind;
  int entry = -1;
};

struct Motor_Request_Failures : Link_Fixture {
  void TearDown() override {
    clock.on_idle = nullptr;
    LeicaMotorOption = 0;
    LeicaIsTps1100 = 0;
    SearchAutoClose = 0;
    SearchStopRequest = 0;
    Link_Fixture::TearDown();
  }
  // One cell of a table: the model's instrument on its own pseudo-terminal,
  // the link open to it, and the fault's answer to every line it is sent
  // (none for silence and for a device to be unplugged).
  void Open_Faulty_Instrument(Pty_Peer& device, const Ts_Model_Row& row, Fault f) {
    ASSERT_TRUE(device.Is_Open());
    SerialPort::Set_Device_Path(1, device.Slave_Path());
    TsModel = row.code;
    LeicaMotorOption = 1;
    LeicaIsTps1100 = row.motor == Ts_Motor::Tps1100 ? 1 : 0;
    Open_Link();
    const QByteArray answer = f == Fault::Garbage ? QByteArray("\x7f#GARBAGE?GARBAGE%\r\n")
                              : f == Fault::Error ? Error_Answer(row.motor)
                                                  : QByteArray();
    if (!answer.isEmpty()) device.On("\n", {answer});
  }
  // The test clock runs on while the program waits; an instrument to be
  // unplugged goes at the first wait.
  void Run_Clock(Pty_Peer& device, Fault f) {
    clock.on_idle = [&device, f, this] {
      if (f == Fault::Gone) device.Unplug();
      clock.Advance(100);
    };
  }
  // The test clock runs on while the program waits for an instrument that
  // answers: each wait first gives the answer real time to come through the
  // terminal (a loaded machine hands it over late), so the program's
  // deadline is never spent before the instrument could answer.
  void Run_Clock_Answered() {
    clock.on_idle = [this] {
      if (host.comm.PortOpen()) host.comm.Wait_For_Input(20);
      clock.Advance(20);
    };
  }
  // Ends a cell: the port closed and the link as at the start.
  void Close_Instrument() {
    clock.on_idle = nullptr;
    if (host.comm.PortOpen()) host.comm.Set_PortOpen(false);
    Reset_Link_State();
    host.lbl_max.visible = false;
    SerialPort::Set_Device_Path(1, peer.Slave_Path());
  }
  void Run(const Request& r, Panel_Search& panel, Ts_Motor m) {
    switch (r.kind) {
      case Kind::Turn: panel.Turn_To_Panel_Angles(host, 1); break;
      case Kind::Search: panel.Search(host); break;
      case Kind::Track:
        if (m == Ts_Motor::Srx) panel.Apply_Srx_Tracking(host, 1, 0);
        else panel.Apply_Topcon_Tracking(host, 1);
        break;
      case Kind::List_Track: Apply_Ts_Mode_Selection(host, r.entry); break;
      case Kind::Read: panel.Init_Panel_Instrument(host, 1); break;
    }
  }
  // The requests of a motor model: the panel's, and each tracking entry of
  // its measurement-mode list.
  static std::vector<Request> Requests_Of(const Ts_Model_Row& row) {
    std::vector<Request> all{{Kind::Turn}, {Kind::Search}, {Kind::Read}};
    if (Tracks_On_The_Panel(row.motor)) all.push_back({Kind::Track});
    for (const int entry : Tracking_Entries(row.code)) all.push_back({Kind::List_Track, entry});
    return all;
  }
};

TEST_F(Motor_Request_Failures, EveryMotorRequestEndsInWords) {
  const Fault faults[] = {Fault::Silent, Fault::Garbage, Fault::Error, Fault::Gone, Fault::Late};
  int rows = 0, list_entries = 0;
  for (const Ts_Model_Row& row : Ts_Model_Table()) {
    if (row.motor == Ts_Motor::None) continue;
    ++rows;
    for (const Request& r : Requests_Of(row)) {
      if (r.kind == Kind::List_Track) ++list_entries;
      for (const Fault f : faults) {
        SCOPED_TRACE(std::string("model ") + std::to_string(row.code) + ", " + Name(r.kind) +
                     (r.entry >= 0 ? " " + std::to_string(r.entry) : std::string()) + ", " + Name(f));
        // A tracking entry that measures while tracking is offered once the
        // backsight is done and a stake is chosen.
        BacksightDone = 1;
        host.suihei.Set_Text(QStringLiteral("P1"));
        Pty_Peer device;
        Open_Faulty_Instrument(device, row, f);
        if (HasFatalFailure()) return;
        Panel_Form form;
        form.controls.Get(u"LblH").Set_Text(QStringLiteral("200.0000"));
        form.controls.Get(u"LblV").Set_Text(QStringLiteral("90.0000"));
        Panel_Search panel;
        panel.form = &form;
        panel.range_h = QStringLiteral("10");
        panel.range_v = QStringLiteral("10");
        // A late answer comes once the request has ended in words; the same
        // request made again, the instrument silent, must not take it.
        const int runs = f == Fault::Late ? 2 : 1;
        for (int run = 0; run < runs; ++run) {
          SCOPED_TRACE(run == 0 ? "the request" : "the request after the late answer");
          if (run == 1) {
            SerialPort::Direct_Read hold(host.comm);
            device.Send({Good_Answer(row.motor)});
            Pump_Until([&] { return host.comm.Wait_For_Input(5); });
          }
          msgs.boxes.clear();
          Run_Clock(device, f);
          const std::int64_t started = clock.Tick_Ms();
          Run(r, panel, row.motor);
          clock.on_idle = nullptr;
          const std::int64_t took = clock.Tick_Ms() - started;
          const QStringList said = msgs.Texts();
          const std::string shown = said.join(u'|').toStdString();
          // The longest wait: the Topcon search's three tries of each frame,
          // its ready polls and the stop.
          EXPECT_LE(took, 35000);
          EXPECT_FALSE(said.isEmpty()) << "nothing was said";
          // Each message names the request that failed, or (unplugged) the
          // lost device, told once by the port; one request, one message.
          const Words* w = Words_Of(row.motor, r.kind);
          ASSERT_NE(w, nullptr);
          int request_words = 0;
          for (const QString& one : said) {
            if (f == Fault::Gone && one == TsPortLostText) continue;
            EXPECT_TRUE(Names_The_Request(*w, one)) << shown;
            ++request_words;
          }
          EXPECT_LE(said.count(TsPortLostText), 1) << shown;
          EXPECT_LE(request_words + said.count(TsPortLostText), w->most) << shown;
          for (const char* success : Success_Words) EXPECT_FALSE(said.contains(QString::fromUtf8(success))) << shown;
          // Nothing stays up as if the instrument still turned or searched,
          // tracking is not taken as on, and the panel takes keys again.
          EXPECT_FALSE(host.lbl_max.visible);
          EXPECT_EQ(TsTrackMode, 0);
          EXPECT_EQ(panel.PanelBusy, 0);
          EXPECT_EQ(form.controls.Get(u"LblH").back_color, -1);
        }
        Close_Instrument();
      }
    }
  }
  EXPECT_EQ(rows, 5);
  // 17's "追尾開始"; 25's "追尾開始" and "追尾測距".
  EXPECT_EQ(list_entries, 3);
}

// A reading of the instrument's continuous measurement while it tracks, by
// motor protocol; empty where the protocol has none.
QByteArray Tracking_Reading(Ts_Motor m) {
  return m == Ts_Motor::Srx ? QByteArray("*ST2 5,0,1234500,0901530,0012345\r\n") : QByteArray();
}

// Continuous measurement while tracking, started from the model's tracking
// entry of the measurement-mode list: readings come, each shown as the
// stake's guidance and kept to register; then the instrument is silent,
// answers garbage or is unplugged. Within the request's time-out the
// tracking ends in words, once; tracking is off and F5 measures again; the
// last reading is neither shown as current nor left to register; a reading
// that comes after the end is not taken. A registration that holds the
// readings back longer than the time-out is no silence, and tracking the
// user stops ends without a word.
TEST_F(Motor_Request_Failures, TrackingReadingsThatStopEndTrackingInWords) {
  Install_Field_Mode_Handlers();   // the stake-out's reading fields
  const Fault faults[] = {Fault::Silent, Fault::Garbage, Fault::Gone, Fault::Stopped};
  int members = 0;
  for (const Ts_Model_Row& row : Ts_Model_Table()) {
    if (row.motor == Ts_Motor::None) continue;
    for (const int entry : Tracking_Entries(row.code)) {
      for (const Fault f : faults) {
        SCOPED_TRACE(std::string("model ") + std::to_string(row.code) + ", entry " + std::to_string(entry) + ", " +
                     Name(f));
        Pty_Peer device;
        ASSERT_TRUE(device.Is_Open());
        SerialPort::Set_Device_Path(1, device.Slave_Path());
        TsModel = row.code;
        BacksightDone = 1;
        StakeActive = 1;
        host.suihei.Set_Text(QStringLiteral("P1"));
        Open_Link();
        device.On("\n", {Good_Answer(row.motor)});
        Run_Clock_Answered();
        Apply_Ts_Mode_Selection(host, entry);
        // Tracking that measures on its own; plain tracking (its readings
        // asked per shot) is on once answered, and no member.
        if (TsTrackMode != 2) {
          EXPECT_EQ(TsTrackMode, 1) << msgs.Texts().join(u'|').toStdString();
          host.comm.Set_PortOpen(false);
          Reset_Link_State();
          SerialPort::Set_Device_Path(1, peer.Slave_Path());
          continue;
        }
        if (f == Fault::Silent) ++members;
        device.Clear_Rules();
        msgs.boxes.clear();
        host.calls.clear();
        // As the screen's timer would: every second of test time, a tick.
        auto second = [&] {
          clock.Advance(1000);
          QCoreApplication::processEvents();
          if (host.timer.enabled) Check_Ts_Timeout(host);
        };
        // Six readings a second apart: more than the time-out in all, so
        // each reading must renew the watch.
        for (int i = 0; i < 6; ++i) {
          const qsizetype shown = host.calls.size();
          device.Send({Tracking_Reading(row.motor)});
          ASSERT_TRUE(Pump_Until([&] { return host.calls.size() > shown; })) << "reading " << i << " not taken";
          second();
        }
        ASSERT_EQ(TsTrackMode, 2) << msgs.Texts().join(u'|').toStdString();
        ASSERT_TRUE(msgs.Texts().isEmpty()) << msgs.Texts().join(u'|').toStdString();
        ASSERT_FALSE(KvtRecord.isEmpty());
        EXPECT_EQ(host.f5.Text(), QStringLiteral("停止"));
        // F7 while tracking holds the readings back while it registers.
        TrackingPaused = -1;
        for (int i = 0; i < 2 * (TsTimeoutIndex + 4); ++i) second();
        TrackingPaused = 0;
        ASSERT_EQ(TsTrackMode, 2) << msgs.Texts().join(u'|').toStdString();
        ASSERT_TRUE(msgs.Texts().isEmpty()) << msgs.Texts().join(u'|').toStdString();
        if (f == Fault::Stopped) {
          // The stop of F5 while tracking measures (the SRX's, the one
          // protocol whose tracking measures on its own).
          ASSERT_EQ(row.motor, Ts_Motor::Srx);
          device.On("\n", {Good_Answer(row.motor)});
          Control_Srx_Tracking(host, 0);
          for (int i = 0; i < 10; ++i) second();
          EXPECT_EQ(TsTrackMode, 0);
          EXPECT_TRUE(msgs.Texts().isEmpty()) << msgs.Texts().join(u'|').toStdString();
          EXPECT_FALSE(host.timer.enabled);
          clock.on_idle = nullptr;
          host.comm.Set_PortOpen(false);
          Reset_Link_State();
          SerialPort::Set_Device_Path(1, peer.Slave_Path());
          continue;
        }
        // What the screen shows of the last reading.
        host.C(u"txtTen").Set_Text(QStringLiteral("12.345"));
        host.grl.Set_Text(QStringLiteral("右へ 0.354"));
        const std::int64_t last = clock.Tick_Ms();
        if (f == Fault::Gone) device.Unplug();
        for (int i = 0; i < 10 && TsTrackMode != 0; ++i) {
          if (f == Fault::Garbage) device.Send({"\x7f#GARBAGE?GARBAGE%\r\n"});
          second();
          if (f == Fault::Gone) Pump_Until([&] { return TsTrackMode == 0; }, 200);
        }
        const QStringList said = msgs.Texts();
        const std::string shown = said.join(u'|').toStdString();
        EXPECT_EQ(TsTrackMode, 0) << shown;
        EXPECT_LE(clock.Tick_Ms() - last, (TsTimeoutIndex + 4) * 1000 + 1000);
        EXPECT_EQ(said, QStringList{f == Fault::Gone ? TsPortLostText : QStringLiteral("タイムアウトエラーです。 4")});
        EXPECT_TRUE(KvtRecord.isEmpty());
        EXPECT_EQ(host.C(u"txtTen").Text(), QString());
        EXPECT_EQ(host.grl.Text(), QString());
        EXPECT_FALSE(host.timer.enabled);
        EXPECT_FALSE(host.lbl_max.visible);
        EXPECT_EQ(host.f5.Text(), QStringLiteral("測定(F5)"));
        // A reading that comes after the end, even handed to the receive
        // handler, is not taken.
        if (f != Fault::Gone) {
          const qsizetype calls = host.calls.size();
          device.Send({Tracking_Reading(row.motor)});
          {
            SerialPort::Direct_Read hold(host.comm);
            ASSERT_TRUE(Pump_Until([&] { return host.comm.Wait_For_Input(5); }));
          }
          On_Ts_Comm(host);
          EXPECT_EQ(host.calls.size(), calls) << host.calls.join(u'|').toStdString();
          EXPECT_TRUE(KvtRecord.isEmpty());
          EXPECT_EQ(TsTrackMode, 0);
          EXPECT_EQ(msgs.Texts().size(), 1) << msgs.Texts().join(u'|').toStdString();
        }
        clock.on_idle = nullptr;
        if (host.comm.PortOpen()) host.comm.Set_PortOpen(false);
        Reset_Link_State();
        host.lbl_max.visible = false;
        SerialPort::Set_Device_Path(1, peer.Slave_Path());
      }
    }
  }
  // 25's "追尾測距".
  EXPECT_EQ(members, 1);
}

}  // namespace
}  // namespace brolvex::test

namespace brolvex::test {
namespace {

// The panel's light and pointer switches of every motor family, from the
// box and (the guide light when "GL" is ticked) at the panel's loading: a
// switch the instrument does not take is told once, the box the user ticked
// shows what the instrument still has, and the same switch works once the
// instrument answers (the GSI instrument acknowledges with "?").
TEST_F(Motor_Request_Failures, ALightOrPointerSwitchNotTakenIsToldAndItsBoxGoesBack) {
  struct Switch {
    const char* box;
    void (*apply)(Panel_Search&, InstrumentHost&);
    const char* words;
    bool at_loading = false;  // sent only when ticked, and the loading's own requests may tell too
  };
  const Switch guide{"Check1", [](Panel_Search& p, InstrumentHost& h) { p.Apply_Guide_Light(h); },
                     "ガイドライトの切り替えに失敗しました。"};
  const Switch guide_at_loading{"Check1", [](Panel_Search& p, InstrumentHost& h) { p.Init_Panel_Instrument(h, 0); },
                                "ガイドライトの切り替えに失敗しました。", true};
  const Switch topcon_pointer{"Check2", [](Panel_Search& p, InstrumentHost& h) { p.Apply_Laser_Pointer(h); },
                              "レーザーポインタの切り替えに失敗しました。"};
  const Switch geocom_pointer{"Check4", [](Panel_Search& p, InstrumentHost& h) { p.Apply_GeoCom_Laser_Pointer(h); },
                              "レーザーポインタの切り替えに失敗しました。"};
  const Switch srx_light{"Option2", [](Panel_Search& p, InstrumentHost& h) { p.Apply_Srx_Guide_Light(h); },
                         "ガイドライトの切り替えに失敗しました。"};
  const Fault faults[] = {Fault::Silent, Fault::Garbage, Fault::Error, Fault::Gone};
  int cells = 0;
  for (const Ts_Model_Row& row : Ts_Model_Table()) {
    std::vector<Switch> switches;
    switch (row.motor) {
      case Ts_Motor::Topcon_Aim:
      case Ts_Motor::Topcon_Tracking: switches = {guide, guide_at_loading, topcon_pointer}; break;
      case Ts_Motor::Tps1200: switches = {guide, guide_at_loading, geocom_pointer}; break;
      case Ts_Motor::Tps1100: switches = {guide, guide_at_loading}; break;
      case Ts_Motor::Srx: switches = {srx_light}; break;
      case Ts_Motor::None: break;
    }
    for (const Switch& sw : switches) {
      const bool box = QByteArray(sw.box).startsWith("Check");
      for (const int value : {1, 0}) {
        if (sw.at_loading && value == 0) continue;
        for (const Fault f : faults) {
          SCOPED_TRACE(std::string("model ") + std::to_string(row.code) + ", " + sw.box + " " +
                       std::to_string(value) + (sw.at_loading ? " at loading" : "") + ", " + Name(f));
          ++cells;
          Pty_Peer device;
          Open_Faulty_Instrument(device, row, f);
          if (HasFatalFailure()) return;
          Panel_Form form;
          Panel_Search panel;
          panel.form = &form;
          form.controls.Get(QString::fromLatin1(sw.box)).Set_Value(box ? value : (value == 1 ? 0 : 2));
          Run_Clock(device, f);
          msgs.boxes.clear();
          sw.apply(panel, host);
          clock.on_idle = nullptr;
          const QStringList said = msgs.Texts();
          const std::string shown = said.join(u'|').toStdString();
          const QString words = QString::fromUtf8(sw.words);
          // The switch's words, the lost device's, or the GeoCOM command's own.
          auto of_the_switch = [&](const QString& one) {
            return one == words || one == TsPortLostText ||
                   (row.motor == Ts_Motor::Tps1200 && one.startsWith(QStringLiteral("TPS1200 ")));
          };
          // Told once; at the loading the loading's own requests may tell too.
          EXPECT_EQ(std::count_if(said.begin(), said.end(), of_the_switch), 1) << shown;
          if (!sw.at_loading) {
            EXPECT_EQ(said.size(), 1) << shown;
          }
          // The ticked box shows what the instrument has: the other state.
          if (box) {
            EXPECT_EQ(form.controls.Get(QString::fromLatin1(sw.box)).Value(), 1 - value);
          }
          if (f != Fault::Gone) {
            device.Clear_Rules();
            device.On("\n", {Good_Answer(row.motor)});
            form.controls.Get(QString::fromLatin1(sw.box)).Set_Value(box ? value : (value == 1 ? 0 : 2));
            msgs.boxes.clear();
            Run_Clock_Answered();
            sw.apply(panel, host);
            clock.on_idle = nullptr;
            if (sw.at_loading) {
              EXPECT_FALSE(msgs.Texts().contains(words)) << msgs.Texts().join(u'|').toStdString();
            } else {
              EXPECT_TRUE(msgs.Texts().isEmpty()) << msgs.Texts().join(u'|').toStdString();
            }
            if (box) {
              EXPECT_EQ(form.controls.Get(QString::fromLatin1(sw.box)).Value(), value);
            }
          }
          Close_Instrument();
        }
      }
    }
  }
  // 16, 17 and 27: three switches, 6 two, 25 one; each on and off, but the
  // loading's only on.
  EXPECT_EQ(cells, (3 * (2 + 1 + 2) + 2 + 1 + 2) * 4);
}

}  // namespace
}  // namespace brolvex::test

namespace brolvex::test {
namespace {

// The GSI motor models' set-up switches (at the link's opening, the search's
// start and the mode list; before a measurement of the backsight) and the panel's
// stop: each switch waits for the instrument's "?". One not taken (silent,
// garbage, an error or warning line, unplugged) is told once, in the words
// the search uses or the lost device's, and nothing after it goes out; an
// instrument that answers takes them all, without a word.
TEST_F(Motor_Request_Failures, AGsiSetUpOrStopNotTakenIsToldOnceAndEndsThere) {
  struct Command {
    const char* name;
    bool (*run)(Panel_Search&, InstrumentHost&);
    Byte radial;        // the radial mode's tracking setting
    const char* first;  // what goes out up to the first switch that waits
    const char* all;    // everything, when each is taken
    bool judged = true; // its result says whether all was taken
  };
  const Command commands[] = {
      {"set-up", [](Panel_Search&, InstrumentHost& h) { return Set_Tps1100_Mode(h, h.Comm(), 0); }, 0,
       "ABCDEFGH\r\n", "ABCDEFGH\r\nSET/178/0\r\nSET/179/1\r\n"},
      {"set-up before the backsight", [](Panel_Search&, InstrumentHost& h) { return Set_Tps1100_Mode(h, h.Comm(), 2); },
       1, "ABCDEFGH\r\n", "ABCDEFGH\r\nSET/179/0\r\nSET/178/0\r\n"},
      {"panel stop",
       [](Panel_Search& p, InstrumentHost& h) {
         p.Stop(h);
         return true;
       },
       0, "SET/178/0\r\n", "SET/178/0\r\nSET/179/0\r\nc\r\n", false},
  };
  const Fault faults[] = {Fault::Silent, Fault::Garbage, Fault::Error, Fault::Gone};
  const Integer saved_work = WorkMode;
  const Byte saved_radial = TrackModeRadial;
  GsiAccessWord = "ABCDEFGH";
  int models = 0;
  for (const Ts_Model_Row& row : Ts_Model_Table()) {
    if (row.motor != Ts_Motor::Tps1100) continue;
    ++models;
    for (const Command& c : commands) {
      for (const Fault f : faults) {
        SCOPED_TRACE(std::string("model ") + std::to_string(row.code) + ", " + c.name + ", " + Name(f));
        Pty_Peer device;
        Open_Faulty_Instrument(device, row, f);
        if (HasFatalFailure()) break;
        WorkMode = 1;  // the radial mode, which tracks
        TrackModeRadial = c.radial;
        Panel_Search panel;
        msgs.boxes.clear();
        Run_Clock(device, f);
        const bool taken = c.run(panel, host);
        clock.on_idle = nullptr;
        const QStringList said = msgs.Texts();
        EXPECT_EQ(said, QStringList{f == Fault::Gone ? TsPortLostText : GsiNotTakenText}) << said.join(u'|').toStdString();
        if (c.judged) {
          EXPECT_FALSE(taken);
        }
        if (f != Fault::Gone) {
          // Nothing went out after the switch that was not taken.
          const QByteArray marker("\xfe\xfd\xfe", 3);
          host.comm.Output(marker);
          ASSERT_TRUE(device.Wait_For_Received(marker));
          EXPECT_EQ(device.Received(), QByteArray(c.first) + marker);
          device.Clear_Received();
          // The same switches, the instrument answering each.
          device.Clear_Rules();
          device.On("\n", {"?\r\n"});
          msgs.boxes.clear();
          Run_Clock_Answered();
          EXPECT_TRUE(c.run(panel, host));
          clock.on_idle = nullptr;
          EXPECT_TRUE(msgs.Texts().isEmpty()) << msgs.Texts().join(u'|').toStdString();
          host.comm.Output(marker);
          ASSERT_TRUE(device.Wait_For_Received(marker));
          EXPECT_EQ(device.Received(), QByteArray(c.all) + marker);
        }
        Close_Instrument();
      }
    }
  }
  GsiAccessWord = DefaultGsiAccessWord;
  WorkMode = saved_work;
  TrackModeRadial = saved_radial;
  EXPECT_EQ(models, 1);
}

}  // namespace
}  // namespace brolvex::test
