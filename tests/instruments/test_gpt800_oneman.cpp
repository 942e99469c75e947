#include <functional>
#include <vector>

#include "core/ProgramLists.h"
#include "core/Services.h"
#include "instruments/Gpt800.h"
#include "instruments/Gpt800_OneMan.h"
#include "core/Work_Mode_Handler.h"
#include "instruments/Kvt_Log.h"
#include "instruments/Mode_Lists.h"
#include "instruments/Ts_Cycle.h"
#include "measurement/Field_Mode_Handlers.h"
#include "platform/Cp932.h"
#include "Link_Test_Support.h"

namespace brolvex::test {
namespace {

const QByteArray CrLf("\r\n");
const QByteArray Stop("N078\x03\r\n");
const QByteArray Fine_Mode("ZB24030\x03\r\n");
const QByteArray Sd_Tracking("F115115\x03\r\n");
const QByteArray Standby("T30087\x03\r\n");
const QByteArray Power_Query("\x02I1072\x03\r\n");
const QString Timeout_Told = QStringLiteral("タイムアウトエラーです。 4");
const QString Redial_Asked = QStringLiteral("P-in システムが切断しています。\r\n再接続しますか。");
// Past the watch's deadline (4 s with the first time-out entry) three times over.
constexpr std::int64_t Well_Past_Deadline_Ms = 13000;

// The field modes' handlers take the tracking readings while it lives.
struct Field_Handlers {
  Field_Handlers() { Install_Field_Mode_Handlers(); }
  ~Field_Handlers() { Uninstall_All_Work_Mode_Handlers(); }
  Field_Handlers(const Field_Handlers&) = delete;
  Field_Handlers& operator=(const Field_Handlers&) = delete;
};

// The angle frame of "C32": vertical (8) at 2, horizontal (8) at 11,
// validity at 34; then the XOR check, ETX, CR LF.
QByteArray Angle_Frame(const char* horizontal) {
  QByteArray f(40, '0');
  f[0] = 'Q';
  f.replace(1, 8, "09000000");
  f.replace(10, 8, horizontal);
  f[33] = '1';
  return Topcon_Frame(f);
}

// A valid tracking frame: 12.346 m, zenith 90.1530, horizontal 123.4500;
// with a distance of stars, the frame of an instrument that has lost the prism.
QByteArray Tracking_Frame(const char* distance = "000123456") {
  QByteArray f(60, '0');
  f[0] = 'Q';
  f.replace(2, 9, distance);
  f.replace(12, 8, "09015300");
  f.replace(21, 8, "12345000");
  f[54] = '1';
  return Topcon_Frame(f);
}

// What the radial traverse shows of a tracked reading.
constexpr QStringView Reading_Shown[] = {u"txtSuihei", u"txtVerti", u"txtKyori"};

QStringList Log_Lines() {
  const QByteArray log = Read_File_Bytes(WorkFilePath).value_or(QByteArray());
  QStringList lines = QString::fromLatin1(log).split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  return lines;
}

// The one-man instrument in radial traverse (work mode 1), the log opened
// in a temporary site folder and the record book recorded.
struct OneMan : Link_Fixture {
  QTemporaryDir site, app;
  QString saved_app = AppFolder, saved_site = GenbaFolder;
  QStringList record_book;

  void SetUp() override {
    Link_Fixture::SetUp();
    TsModel = 15;
    WorkMode = 1;
    VoiceGuideOn = 1;  // numbered sounds play their own files
    Gpt800Step = 0;
    BsZeroSet = 0;
    KeepTrackingStakeout = 0;
    TrackingIndicatorOn = 0;
    Gpt800PrismConstant = 0;
    AppFolder = app.path() + QLatin1Char('/');
    Reset_Settings_Folder();
    host.modes.items = {"SET", "ｺｰｽ 1mm", "ｺｰｽ10mm", "ﾌｧｲﾝ1mm"};
    host.modes.index = 3;
    host.kikai.text = QStringLiteral("ST1");
    host.bs.text = QStringLiteral("BS1");
    host.ih.text = QStringLiteral("1.450");
    host.fh.text = QStringLiteral("1.600");
    GenbaFolder = site.path() + QLatin1Char('/');
    Services().Write_Kirokubo.Install([this](const QString& name, Double x, Double y, Double h) {
      record_book << QStringLiteral("%1 %2 %3 %4").arg(name).arg(x).arg(y).arg(h);
    });
  }
  void TearDown() override {
    Services().Write_Kirokubo.Uninstall();
    Gpt800Step = 0;
    BsZeroSet = 0;
    KeepTrackingStakeout = 0;
    VoiceGuideOn = 0;
    AppFolder = saved_app;
    GenbaFolder = saved_site;
    Reset_Settings_Folder();
    Link_Fixture::TearDown();
  }
  // An instrument that acknowledges every command, establishes the link at
  // once and is in HI mode; its angle frame shows `horizontal`.
  void Script_Instrument(const char* horizontal = "00000200") {
    peer.On(Gpt800LinkRequest, {Gpt800FrameO1280});
    for (const char* trigger : {"N078", "ZSE14", "ZP1", "ZB2", "ZB1+", "F125", "F115", "T30"})
      peer.On(trigger, {Ack_Frame()});
    peer.On("C32066", {Angle_Frame(horizontal)});
    peer.On("I1072", {QByteArray("\x02" "BI2073\x03")});
  }
  QByteArray Hand_Shake() const { return Gpt800LinkRequest + CrLf + Gpt800Ack + CrLf; }
  // Lets the test clock run `ms` on, a second at a time, with the reply
  // timer's tick at each second while it is on.
  void Let_Watch_Run(std::int64_t ms) {
    for (std::int64_t t = 0; t < ms; t += 1000) {
      clock.Advance(1000);
      if (host.timer.Enabled()) Check_Ts_Timeout(host);
    }
  }
  // The backsight taken and tracking paused, as F5 leaves it.
  void Pause_At_Turning() {
    Gpt800Step = 2;
    host.f5.text = QStringLiteral("再開(F5)");
    TrackingPaused = -1;
  }
  QStringList Calls_Starting(const QString& prefix) const {
    QStringList found;
    for (const QString& c : host.calls)
      if (c.startsWith(prefix)) found << c;
    return found;
  }
};

TEST_F(OneMan, SessionConnectBacksightWithZeroSetAndRestart) {
  BsZeroSet = 1;
  Script_Instrument("00000200");

  // Step 0: log header, hand-shake, STOP, tracking set-up, prism constant,
  // measuring mode, HV tracking, power query.
  Run_Gpt800_Setup_Step(host);
  EXPECT_EQ(Sent(), Hand_Shake() + Stop + Gpt800_Frame(Gpt800_Tracking_Setup_Text()) + Gpt800_Frame("ZP1+00") +
                        Fine_Mode + QByteArray("F125112\x03\r\n") + Power_Query + Gpt800Ack + CrLf);
  EXPECT_EQ(Gpt800Step, 1);
  EXPECT_EQ(host.cmdSetuzoku().Text(), QStringLiteral("ＢＳ(F6)"));
  EXPECT_EQ(host.LblPower().Text(), QStringLiteral("H I"));
  EXPECT_EQ(TrackingPaused, 0);
  EXPECT_EQ(host.comm.RThreshold(), 1);
  EXPECT_EQ(Log_Lines().size(), 3);  // A, B, C
  EXPECT_EQ(Sounds_Played(), (QStringList{"Sokutei.wav", "Setuzoku.wav"}));
  EXPECT_TRUE(msgs.Texts().isEmpty());
  sounds.played.clear();

  // Step 1: zero set by command; the reading after it is the backsight.
  // Choosing "ﾌｧｲﾝ1mm" restarts slope-distance tracking, so it is not sent twice.
  Run_Gpt800_Setup_Step(host);
  EXPECT_EQ(Sent(), Hand_Shake() + Stop + QByteArray("ZB1+0000000d086\x03\r\n") + QByteArray("C32066\x03\r\n") +
                        Stop + Fine_Mode + Sd_Tracking);
  EXPECT_EQ(Gpt800Step, 2);
  EXPECT_EQ(host.cmdSetuzoku().Text(), QStringLiteral("振向(F6)"));
  EXPECT_EQ(host.f5.text, QStringLiteral("停止(F5)"));
  EXPECT_TRUE(host.f5.enabled && host.f7.enabled);
  EXPECT_EQ(BacksightDone, 1);
  EXPECT_NEAR(BacksightReading, 20.0 / 3600 * Pi / 180, 1e-9);
  EXPECT_EQ(host.suihei.text, QStringLiteral("0.0020"));
  EXPECT_EQ(host.verti.text, QStringLiteral("90.0000"));
  EXPECT_EQ(Calls_Starting("Send_Lan_Message 10"), QStringList{"Send_Lan_Message 10 ,0.0020,90.0000,"});
  EXPECT_EQ(record_book, QStringList{"BS1 0 0 0"});
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("水平角を０セットしました。")});
  const QStringList log = Log_Lines();
  ASSERT_EQ(log.size(), 6);
  EXPECT_TRUE(log[3].startsWith("D,ST1,,1.450,"));
  EXPECT_TRUE(log[5].startsWith("F,BS1,,1.600,r9001,0.0020,90.0000,")) << log[5].toStdString();
  EXPECT_EQ(Sounds_Played(), (QStringList{"BsKaisi.wav", "BsOk.wav"}));
  EXPECT_EQ(TrackingPaused, 0);
  EXPECT_EQ(TsMeasurePhase, 0);

  // Step 2: F6 restarts tracking.
  const int focused = host.kyori.focus_count;
  Restart_Gpt800_Tracking(host);
  EXPECT_EQ(Sent(), Hand_Shake() + Stop + Fine_Mode + Sd_Tracking);
  EXPECT_EQ(Gpt800Step, 2);
  EXPECT_EQ(host.kyori.focus_count, focused + 1);
  EXPECT_EQ(host.comm.RThreshold(), 1);
}

// The instrument takes a command only a pause (TsWaitMs) after the answer
// to the one before it. Every sequence of commands is cut where a pause
// begins: each piece holds one command, so none of them goes out unpaused.
TEST_F(OneMan, EveryCommandAfterTheFirstWaitsForThePause) {
  constexpr int Pause_Ms = 333;  // no other wait on the 100 ms test clock starts at this length
  // The test clock, telling each wait of Pause_Ms as it begins.
  struct Pause_Clock final : Clock_Service {
    Manual_Clock& inner;
    std::function<void()> at_pause;
    explicit Pause_Clock(Manual_Clock& c) : inner(c) {}
    std::int64_t Tick_Ms() override { return inner.Tick_Ms(); }
    void Idle_Pass(std::int64_t remaining_ms) override {
      if (remaining_ms == Pause_Ms) at_pause();
      inner.Idle(remaining_ms);
    }
    QDateTime Now() override { return inner.Now(); }
  } pause_clock{clock};
  std::vector<QByteArray> pieces;
  pause_clock.at_pause = [&] { pieces.push_back(Sent()); };
  const QByteArray setup = Gpt800_Frame(Gpt800_Tracking_Setup_Text()), constant = Gpt800_Frame("ZP1+00");
  const QByteArray zero = "ZB1+0000000d086\x03\r\n", angle = "C32066\x03\r\n";
  const QByteArray hv = "F125112\x03\r\n", after_setup = Power_Query + Gpt800Ack + CrLf;
  const struct {
    const char* name;
    std::function<void()> run;
    std::vector<QByteArray> pieces;  // before the first pause, then after each
    QStringList said;
  } cases[] = {
      {"set-up", [&] { Run_Gpt800_Setup_Step(host); },
       {Hand_Shake(), Stop, setup, constant, Fine_Mode, hv + after_setup}, {}},
      // The mode entry chosen with the backsight restarts tracking: its STOP
      // follows the angle at once, being the first of its own commands.
      {"backsight, the circle zeroed", [&] { Run_Gpt800_Setup_Step(host); },
       {Hand_Shake(), Stop, zero, angle + Stop, Fine_Mode, Sd_Tracking},
       {QStringLiteral("水平角を０セットしました。")}},
      {"F5 pauses", [&] { Toggle_Gpt800_Tracking(host, 1); }, {Stop, Standby}, {}},
      {"F5 resumes", [&] { Toggle_Gpt800_Tracking(host, 1); }, {Hand_Shake(), Stop, Fine_Mode, Sd_Tracking}, {}},
      {"F6 restarts", [&] { Restart_Gpt800_Tracking(host); }, {Hand_Shake(), Stop, Fine_Mode, Sd_Tracking}, {}},
      {"mode entry", [&] { Select_Ts_Mode(host, 3); }, {Stop, Fine_Mode, Sd_Tracking}, {}},
  };
  BsZeroSet = 1;
  TsWaitMs = Pause_Ms;
  Idle_Catches_Up();
  Script_Instrument();
  Set_Clock_Service(&pause_clock);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pieces.clear();
    msgs.boxes.clear();
    c.run();
    pieces.push_back(Sent());
    EXPECT_EQ(pieces, c.pieces);
    EXPECT_EQ(msgs.Texts(), c.said);
  }
  Set_Clock_Service(&clock);
}

// The LAN partner runs a relayed backsight without a port of its own.
TEST_F(OneMan, RelayedBacksightOnPartnerWithoutPort) {
  LanEnabled = 1;
  LanMirrorSide = 1;
  ASSERT_EQ(Start_Ts_Observation(host), -1);
  Take_Gpt800_Backsight(host, QStringLiteral("12.3456"), QStringLiteral("90.0000"), QString());
  Finish_Gpt800_Backsight(host);
  EXPECT_EQ(Gpt800Step, 2);
  EXPECT_FALSE(host.comm.PortOpen());
  EXPECT_FALSE(host.comm.Has_Error()) << host.comm.Error_Text().toStdString();
  EXPECT_EQ(TsHorizontalText, QStringLiteral("12.3456"));
  const QStringList log = Log_Lines();
  ASSERT_EQ(log.size(), 6);
  EXPECT_TRUE(log[5].startsWith("F,BS1,,1.600,r9001,12.3456,90.0000,")) << log[5].toStdString();
  EXPECT_EQ(record_book, QStringList{"BS1 0 0 0"});
}

TEST_F(OneMan, SilentInstrumentLeavesStepZero) {
  TurnWaitSeconds = 1;
  Run_Gpt800_Setup_Step(host);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("接続できていません。")});
  EXPECT_EQ(Gpt800Step, 0);
  EXPECT_EQ(TrackingPaused, -1);
  const QByteArray sent = Sent();
  EXPECT_GE(sent.count(Gpt800LinkRequest), 2);
  EXPECT_EQ(sent.count(Gpt800LinkRequest + CrLf) * (QByteArray(Gpt800LinkRequest).size() + 2), sent.size());  // no command followed
}

// The prism constant of the set-up ("ZP1", after STOP and the tracking
// set-up) waits for the instrument's acknowledgement. When none comes
// (silent, garbage, its NAK, one cut short, one only after the wait, the
// cable pulled as the constant goes out) the set-up stops there in words,
// once: nothing is sent after it, the step stays at connecting, a late
// acknowledgement starts nothing, and the same step then connects.
TEST_F(OneMan, PrismConstantNotAcknowledgedStopsTheSetUpInWords) {
  enum class Fault { Silent, Garbage, Refused, Cut, Late, Unplugged };
  const struct {
    Fault fault;
    const char* name;
    std::vector<QByteArray> answer;  // to "ZP1"
  } cases[] = {
      {Fault::Silent, "silent", {}},
      {Fault::Garbage, "garbage", {"\x7f#GARBAGE?GARBAGE%\r\n"}},
      {Fault::Refused, "refused", {"\x15" "021\x03\r\n"}},
      {Fault::Cut, "cut short", {"\x06" "006"}},
      {Fault::Late, "late", {}},
      {Fault::Unplugged, "unplugged", {}},  // last: the device is gone for good
  };
  Gpt800PrismConstant = -30;
  bool unplug_at_constant = false, unplugged = false;
  clock.on_idle = [&] {
    if (unplugged) return;
    if (unplug_at_constant && peer.Received().contains("ZP1")) {
      peer.Unplug();
      unplugged = true;
      return;
    }
    catch_up(host.comm);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    peer.Clear_Rules();
    peer.On("ZP1", c.answer);  // before the good instrument's rule, so it wins
    Script_Instrument();
    unplug_at_constant = c.fault == Fault::Unplugged;
    Run_Gpt800_Setup_Step(host);
    const QString told = c.fault == Fault::Unplugged ? TsPortLostText : QStringLiteral("プリズム定数 エラー GPT8000");
    EXPECT_EQ(msgs.Texts(), QStringList{told});
    EXPECT_EQ(Gpt800Step, 0);
    if (c.fault == Fault::Unplugged) {
      EXPECT_TRUE(unplugged);
      EXPECT_EQ(InstrumentOnline, 0);
      break;
    }
    const QByteArray sent = Sent();
    EXPECT_EQ(sent.count("ZP1-30"), 3);
    EXPECT_FALSE(sent.contains("F125")) << sent.toStdString();
    msgs.boxes.clear();
    if (c.fault == Fault::Late) {
      peer.Send({Ack_Frame()});
      EXPECT_TRUE(Pump_Until([&] { return peer.Wait_Idle(0); }));
      QCoreApplication::processEvents();
      EXPECT_EQ(Gpt800Step, 0);
      EXPECT_TRUE(msgs.Texts().isEmpty());
    }
    peer.Clear_Rules();
    Script_Instrument();
    Run_Gpt800_Setup_Step(host);
    EXPECT_EQ(Gpt800Step, 1);
    EXPECT_TRUE(msgs.Texts().isEmpty()) << msgs.Texts().join(u'|').toStdString();
    Gpt800Step = 0;
    Sent();  // what this case sent is not the next one's
  }
  Gpt800PrismConstant = 0;
}

// Without the zero set by command the user confirms that the circle was
// zeroed; only then is the backsight taken with a reading of 0.
TEST_F(OneMan, BacksightConfirmation) {
  struct {
    int answer;
    Byte step;
    const char* lan;
    int log_lines;
  } cases[] = {
      {AnsYes, 2, "Send_Lan_Message 10 ,0.0000,90.0000,", 3},
      {AnsNo, 1, nullptr, 0},
  };
  Script_Instrument("12345600");
  Open_Link();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Gpt800Step = 1;
    host.calls.clear();
    msgs.boxes.clear();
    WorkFilePath = site.path() + QStringLiteral("/BS%1.kvt").arg(c.answer);
    msgs.answers = {c.answer};
    Run_Gpt800_Setup_Step(host);
    EXPECT_EQ(msgs.Texts().value(0), QStringLiteral("０セットは済んでいますか？。"));
    EXPECT_EQ(msgs.boxes.at(0).buttons, MsgYesNo);
    EXPECT_EQ(msgs.boxes.at(0).title, MessageTitle);
    EXPECT_EQ(msgs.boxes.size(), 1u);
    EXPECT_EQ(Gpt800Step, c.step);
    EXPECT_EQ(Calls_Starting("Send_Lan_Message 10"), c.lan ? QStringList{c.lan} : QStringList{});
    EXPECT_EQ(Log_Lines().size(), c.log_lines);
    const QByteArray sent = Sent();
    EXPECT_TRUE(sent.startsWith(Hand_Shake() + Stop + QByteArray("C32066\x03\r\n"))) << sent.toStdString();
    EXPECT_FALSE(sent.contains("ZB1+"));
  }
}

TEST_F(OneMan, PauseSendsStandbyUnlessRegisterKeepsTracking) {
  struct {
    Integer always_standby;
    Byte keep_tracking;
    QByteArray sent;
  } cases[] = {
      {1, 1, Stop + Standby},  // F5
      {0, 1, Stop},            // register command with tracking kept
      {0, 0, Stop + Standby},  // register command
  };
  Script_Instrument();
  Open_Link();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent.toStdString());
    KeepTrackingStakeout = c.keep_tracking;
    host.f5.text = QStringLiteral("停止(F5)");
    TrackingPaused = 0;
    host.comm.Set_RThreshold(1);
    Toggle_Gpt800_Tracking(host, c.always_standby);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(host.f5.text, QStringLiteral("再開(F5)"));
    EXPECT_EQ(TrackingPaused, -1);
    EXPECT_EQ(host.comm.RThreshold(), 0);
  }
  EXPECT_EQ(Sounds_Played(), (QStringList{"Setudan.wav", "Setudan.wav", "Setudan.wav"}));

  // Paused: F5 resumes slope-distance tracking.
  Toggle_Gpt800_Tracking(host, 1);
  EXPECT_EQ(Sent(), Hand_Shake() + Stop + Fine_Mode + Sd_Tracking);
  EXPECT_EQ(host.f5.text, QStringLiteral("停止(F5)"));
  EXPECT_EQ(TrackingPaused, 0);

  // The screen of the LAN partner does not drive the instrument.
  LanEnabled = 1;
  LanMeasureSide = 0;
  Toggle_Gpt800_Tracking(host, 1);
  EXPECT_TRUE(Sent().isEmpty());
  EXPECT_EQ(host.f5.text, QStringLiteral("停止(F5)"));
}

// F5's pause or resume on a link that is not open (never opened, or its
// cable pulled and told since) sends nothing and says why: in words of its
// own on the cable, with the redial question over the P-in card.
TEST_F(OneMan, PauseOrResumeOnALinkNotOpenSaysWhy) {
  const QString redial = QStringLiteral("P-in システムが切断しています。\r\n再接続しますか。");
  struct {
    const char* what;
    bool pulled;
    Byte pin;
    QString said;
  } cases[] = {
      {"never opened", false, 0, QStringLiteral("器械が接続されていません。")},
      {"cable pulled", true, 0, TsPortLostText},
      {"never opened, P-in", false, 1, redial},
      {"card pulled, P-in", true, 1, redial},
  };
  for (const auto& c : cases) {
    for (const char* caption : {"停止(F5)", "再開(F5)"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + caption);
      Pty_Peer device;
      ASSERT_TRUE(device.Is_Open());
      SerialPort::Set_Device_Path(1, device.Slave_Path());
      TsModel = 15;
      WorkMode = 1;
      PinEnabled = c.pin;
      if (c.pulled) {
        Open_Link();
        host.comm.Set_RThreshold(1);
        device.Unplug();
        ASSERT_TRUE(Pump_Until([&] { return !host.comm.PortOpen() && !msgs.Texts().isEmpty(); }));
      }
      msgs.boxes.clear();
      msgs.answers = {AnsNo};
      host.f5.text = QString::fromUtf8(caption);
      TrackingPaused = 0;
      Toggle_Gpt800_Tracking(host, 1);
      EXPECT_EQ(msgs.Texts(), QStringList{c.said});
      EXPECT_TRUE(device.Received().isEmpty()) << device.Received().toStdString();
      // Not redialled, the card's link ends paused.
      EXPECT_EQ(host.f5.text, c.pin == 1 ? QStringLiteral("再開(F5)") : QString::fromUtf8(caption));
      EXPECT_FALSE(host.comm.PortOpen());
      Reset_Link_State();
    }
  }
  SerialPort::Set_Device_Path(1, peer.Slave_Path());
}

TEST_F(OneMan, ReceiveHandlerReadingsStatusFramesAndPause) {
  Install_Field_Mode_Handlers();   // the radial traverse takes the tracking readings
  Open_Link();
  TrackingPaused = 0;
  host.comm.Set_RThreshold(1);

  // A tracking frame, split across two writes, is one reading.
  const QByteArray frame = Tracking_Frame();
  peer.Send({frame.left(20), frame.mid(20)});
  ASSERT_TRUE(Pump_Until([&] { return !Calls_Starting("Send_Lan_Message 11").isEmpty(); }));
  EXPECT_EQ(Calls_Starting("Send_Lan_Message 11"), QStringList{"Send_Lan_Message 11 ,123.4500,90.1530,12.346"});
  EXPECT_TRUE(host.calls.contains("Calc_Radial_Point 1"));
  EXPECT_EQ(host.kyori.text, QStringLiteral("12.346"));

  // A status frame is acknowledged and the link requested again; no reading.
  host.calls.clear();
  peer.Send({Gpt800FrameO1179 + CrLf});
  ASSERT_TRUE(Pump_Until([&] { return peer.Received().contains(Gpt800LinkRequest); }));
  EXPECT_EQ(Sent(), Gpt800Ack + CrLf + Gpt800LinkRequest + CrLf);
  EXPECT_TRUE(host.calls.isEmpty());
  EXPECT_TRUE(CommRxBuffer.isEmpty());

  // While paused, data is dropped, not kept for later: the tail of a frame
  // that arrives after the pause gives no reading.
  TrackingPaused = -1;
  Receive_Gpt800_Data(host, frame.left(30));
  EXPECT_TRUE(CommRxBuffer.isEmpty());
  TrackingPaused = 0;
  Receive_Gpt800_Data(host, frame.mid(30));
  EXPECT_TRUE(host.calls.isEmpty());
  EXPECT_TRUE(CommRxBuffer.isEmpty());
  Uninstall_All_Work_Mode_Handlers();
}

TEST_F(OneMan, PowerLabelClick) {
  struct {
    bool online;
    int answer;
    const char* before;
    QByteArray sent;
    const char* after;
    int boxes;
  } cases[] = {
      // Link closed: opened for the hand-shake, the query and the question, closed again.
      {false, AnsYes, "",
       Gpt800LinkRequest + CrLf + Gpt800Ack + CrLf + Power_Query + Gpt800Ack + CrLf + "\x02I0172\x03\r\n", "LO", 1},
      {false, AnsNo, "", Gpt800LinkRequest + CrLf + Gpt800Ack + CrLf + Power_Query + Gpt800Ack + CrLf, "H I", 1},
      // Link open: switched at once by the caption.
      {true, AnsYes, "LO", QByteArray("\x02I0071\x03\r\n"), "H I", 0},
  };
  Script_Instrument();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after);
    if (c.online) Open_Link();
    peer.Clear_Received();
    msgs.boxes.clear();
    msgs.answers = {c.answer};
    host.LblPower().Set_Text(QString::fromUtf8(c.before));
    Toggle_Gpt800_Power_Mode(host, host.LblPower());
    ASSERT_TRUE(peer.Wait_For_Received(c.sent));
    EXPECT_EQ(peer.Received(), c.sent);
    EXPECT_EQ(host.LblPower().Text(), QString::fromUtf8(c.after));
    EXPECT_EQ(host.comm.PortOpen(), c.online);
    EXPECT_EQ(InstrumentOnline, c.online ? 1 : 0);
    ASSERT_EQ(msgs.boxes.size(), static_cast<size_t>(c.boxes));
    if (c.boxes) {
      EXPECT_EQ(msgs.boxes[0].text, QStringLiteral("現在 HIモードです。LOに切り替えますか。"));
    }
  }
}

// The carrier lost while tracking, or after the set-up before tracking
// began (F5 still measures): not dialled again, F5 reads "再開(F5)" either way.
TEST_F(OneMan, NoCarrierAsksToRedial) {
  struct {
    const char* before;
    int answer;
    Integer dial;
    bool open_after;
    const char* caption;
  } cases[] = {
      {"停止(F5)", AnsNo, 0, false, "再開(F5)"},
      {"停止(F5)", AnsYes, 0, false, "再開(F5)"},  // the dial failed and closed the port
      {"停止(F5)", AnsYes, -1, true, "停止(F5)"},
      {"測定(F5)", AnsNo, 0, false, "再開(F5)"},
      {"測定(F5)", AnsYes, 0, false, "再開(F5)"},
  };
  // The modem connects; a failed dial is a card port that does not open.
  PinEnabled = 1;
  Script_Pin_Modem(peer);
  SerialPort::Set_Device_Path(2, QStringLiteral("/nonexistent/tty"));
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.before << ", dial " << c.dial);
    if (!host.comm.PortOpen()) Open_Link();
    InstrumentOnline = 1;
    PinCommPort = c.dial == -1 ? 1 : 2;
    Sent();
    host.f5.text = QString::fromUtf8(c.before);
    host.comm.Set_RThreshold(0);
    TrackingPaused = 0;
    msgs.boxes.clear();
    msgs.answers = {c.answer};
    Receive_Gpt800_Data(host, "\r\nNO CARRIER\r\n");
    ASSERT_GE(msgs.boxes.size(), 1u);
    EXPECT_EQ(msgs.boxes[0].text, QStringLiteral("P-in システムが切断しています。\r\n再接続しますか。"));
    const bool dialled = c.answer == AnsYes;
    if (dialled && c.dial == -1) { EXPECT_TRUE(Sent().startsWith("ATQ0\r\n")); }
    if (dialled && c.dial == 0) { EXPECT_TRUE(msgs.boxes.back().text.startsWith(QStringLiteral("Open Comm: "))); }
    EXPECT_EQ(msgs.boxes.size(), dialled ? 2u : 1u);  // and the dial's own message
    EXPECT_EQ(host.comm.PortOpen(), c.open_after);
    EXPECT_EQ(host.f5.text, QString::fromUtf8(c.caption));
    EXPECT_EQ(InstrumentOnline, c.dial == -1 ? 1 : 0);
    EXPECT_EQ(host.comm.RThreshold(), c.dial == -1 ? 1 : 0);
    EXPECT_EQ(PinCarrierLost, dialled ? 0 : 1);  // a dial starts afresh
    EXPECT_TRUE(CommRxBuffer.isEmpty());
  }
  SerialPort::Set_Device_Path(2, QString());
}

// Tracking that ends without F5's pause (the watch runs out, a restart by
// F6 or by the mode entry is not acknowledged or finds no link, the P-in
// call drops and is not dialled again, the port goes) ends as a pause:
// F5 reads "再開(F5)", data is no longer read or watched, the last reading
// is gone, its figures no longer shown, nothing more is told later, and one
// F5 restarts tracking. The partner is told the end once, by its cause.
TEST_F(OneMan, TrackingEndedWithoutF5IsRestartedByOneF5) {
  enum class End { Timeout, Restart_Refused, No_Link_At_Restart, Mode_Refused, Carrier_Declined, Redial_Failed,
                   Port_Lost };
  const struct {
    End end;
    const char* name;
    QString told;       // the first words said
    bool over_the_card; // F5 dials the P-in card again before it restarts
    int partner_cause;  // the cause the partner is told
  } cases[] = {
      {End::Timeout, "watch ran out", Timeout_Told, false, 4},
      {End::Restart_Refused, "F6 restart not acknowledged", QStringLiteral("SD 追尾開始 エラー GPT8000"), false,
       TsEndTrackingLost},
      {End::No_Link_At_Restart, "F6 restart without a link", QStringLiteral("接続できていません。"), false,
       TsEndTrackingLost},
      {End::Mode_Refused, "mode entry not acknowledged", QStringLiteral("SD 追尾開始 エラー GPT8000"), false,
       TsEndTrackingLost},
      {End::Carrier_Declined, "carrier dropped, not redialled", Redial_Asked, true, TsEndTrackingLost},
      {End::Redial_Failed, "carrier dropped, redial failed", Redial_Asked, true, TsEndTrackingLost},
      // last: the instrument's device is gone for good
      {End::Port_Lost, "port lost", TsPortLostText, true, TsEndPortLost},
  };
  const Field_Handlers handlers;
  // The P-in card on port 2, with the instrument behind its modem.
  Pty_Peer card;
  ASSERT_TRUE(card.Is_Open());
  Script_Pin_Modem(card);
  card.On(Gpt800LinkRequest, {Gpt800FrameO1280});
  for (const char* trigger : {"N078", "ZB2", "F115", "T30"}) card.On(trigger, {Ack_Frame()});
  Peer_Catch_Up card_catch_up{card, Idle_Marker};
  PinCommPort = 2;
  clock.on_idle = [&] {
    if (!host.comm.PortOpen()) return;
    if (host.comm.CommPort() == 2) card_catch_up(host.comm);
    else catch_up(host.comm);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SerialPort::Set_Device_Path(2, card.Slave_Path());
    PinEnabled = c.over_the_card ? 1 : 0;
    if (host.comm.PortOpen() && host.comm.CommPort() != 1) host.comm.Set_PortOpen(false);
    if (!host.comm.PortOpen()) Open_Link();
    peer.Clear_Rules();
    Script_Instrument();
    Pause_At_Turning();
    Toggle_Gpt800_Tracking(host, 1);
    ASSERT_EQ(host.f5.text, QStringLiteral("停止(F5)"));
    Receive_Gpt800_Data(host, Tracking_Frame());
    ASSERT_EQ(Gpt800ReplyValid, 1);
    for (const QStringView field : Reading_Shown)
      ASSERT_FALSE(host.Control(field).Text().isEmpty()) << field.toString().toStdString();
    Sent();
    msgs.boxes.clear();
    host.calls.clear();

    switch (c.end) {
      case End::Timeout: Let_Watch_Run(Well_Past_Deadline_Ms); break;
      case End::Restart_Refused:
      case End::Mode_Refused:
        peer.Clear_Rules();
        peer.On("F115", {});  // before the good instrument's rule, so it wins
        Script_Instrument();
        if (c.end == End::Restart_Refused) Restart_Gpt800_Tracking(host);
        else Select_Ts_Mode(host, 3);
        break;
      case End::No_Link_At_Restart:
        peer.Clear_Rules();
        TurnWaitSeconds = 1;
        Restart_Gpt800_Tracking(host);
        TurnWaitSeconds = 20;
        break;
      case End::Carrier_Declined:
      case End::Redial_Failed:
        if (c.end == End::Redial_Failed) SerialPort::Set_Device_Path(2, QStringLiteral("/nonexistent/tty"));
        msgs.answers = {c.end == End::Carrier_Declined ? AnsNo : AnsYes};
        Receive_Gpt800_Data(host, "\r\nNO CARRIER\r\n");
        SerialPort::Set_Device_Path(2, card.Slave_Path());
        break;
      case End::Port_Lost:
        peer.Unplug();
        ASSERT_TRUE(Pump_Until([&] { return !host.comm.PortOpen() && !msgs.Texts().isEmpty(); }));
        break;
    }
    EXPECT_EQ(msgs.Texts().value(0), c.told) << msgs.Texts().join(u'|').toStdString();
    EXPECT_EQ(Calls_Starting("Send_Lan_Message 1 "),
              QStringList{QStringLiteral("Send_Lan_Message 1 %1").arg(c.partner_cause)});
    EXPECT_EQ(host.f5.text, QStringLiteral("再開(F5)"));
    EXPECT_EQ(TrackingPaused, -1);
    EXPECT_EQ(Gpt800ReplyValid, 0);
    for (const QStringView field : Reading_Shown)
      EXPECT_EQ(host.Control(field).Text(), QString()) << field.toString().toStdString();
    EXPECT_FALSE(host.timer.Enabled());
    EXPECT_EQ(TsWaitState, 0);
    msgs.boxes.clear();
    Let_Watch_Run(Well_Past_Deadline_Ms);
    EXPECT_TRUE(msgs.Texts().isEmpty()) << msgs.Texts().join(u'|').toStdString();

    if (!c.over_the_card) {
      peer.Clear_Rules();
      Script_Instrument();
      Sent();
    }
    card.Clear_Received();
    msgs.answers = {AnsYes};
    Toggle_Gpt800_Tracking(host, 1);
    const QByteArray restart = Hand_Shake() + Stop + Fine_Mode + Sd_Tracking;
    if (c.over_the_card) {
      EXPECT_TRUE(card.Wait_For_Received(Sd_Tracking));
      EXPECT_TRUE(card_catch_up.Without_Markers(card.Received()).endsWith(restart))
          << card.Received().toStdString();
    } else {
      EXPECT_EQ(Sent(), restart);
    }
    EXPECT_EQ(host.f5.text, QStringLiteral("停止(F5)"));
    EXPECT_EQ(TrackingPaused, 0);
    EXPECT_TRUE(host.timer.Enabled());  // watched again
    Pause_At_Turning();
    End_Tracking_Watch(host);
  }
  clock.on_idle = nullptr;
  SerialPort::Set_Device_Path(2, QString());
}

// F5 after a pause, or the mode entry, while nothing tracks: a restart the
// instrument refuses is said here and leaves the pause as it was; no
// tracking ended, so the partner is told no end.
TEST_F(OneMan, ARestartRefusedFromThePauseTellsThePartnerNoEnd) {
  Open_Link();
  for (const bool by_mode : {false, true}) {
    SCOPED_TRACE(by_mode ? "mode entry" : "F5");
    peer.Clear_Rules();
    peer.On("F115", {});  // before the good instrument's rule, so it wins
    Script_Instrument();
    Pause_At_Turning();
    host.calls.clear();
    msgs.boxes.clear();
    if (by_mode) Select_Ts_Mode(host, 3);
    else Toggle_Gpt800_Tracking(host, 1);
    EXPECT_EQ(msgs.Texts().value(0), QStringLiteral("SD 追尾開始 エラー GPT8000"));
    EXPECT_EQ(host.f5.text, QStringLiteral("再開(F5)"));
    EXPECT_EQ(TrackingPaused, -1);
    EXPECT_EQ(Calls_Starting("Send_Lan_Message 1 "), QStringList{});
  }
}

// The watch of the tracking readings tells a silent instrument after every
// start of tracking (the backsight, F5's resume, F6's restart, a mode
// entry's restart), never while frames keep coming however long tracking
// runs, and never while F5 has paused it (the instrument is silent on purpose).
TEST_F(OneMan, TrackingWatchTellsOnlyASilenceNotMeant) {
  enum class Start { Backsight, F5, F6, Mode_Entry };
  const struct {
    const char* name;
    Start start;
    const char* frames;  // the distance of a frame every 2 s, past the deadline three times over
    bool paused;  // F5 pauses tracking before the silence
    bool told;
    bool garbled = false;  // the frames' check fails: each is refused, none is a sign of the instrument
  } cases[] = {
      {"silent after the backsight", Start::Backsight, nullptr, false, true},
      {"silent after F5's resume", Start::F5, nullptr, false, true},
      {"silent after F6's restart", Start::F6, nullptr, false, true},
      {"silent after a mode entry's restart", Start::Mode_Entry, nullptr, false, true},
      {"readings keep coming, then silent", Start::F5, "000123456", false, true},
      {"prism lost, its frames keep coming, then silent", Start::F5, "*********", false, true},
      {"silent while paused", Start::F5, nullptr, true, false},
      {"garbled frames keep coming", Start::F5, "000123456", false, false, true},
  };
  const Field_Handlers handlers;
  Idle_Catches_Up();
  Script_Instrument();
  Open_Link();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pause_At_Turning();
    switch (c.start) {
      case Start::Backsight: Finish_Gpt800_Backsight(host); break;
      case Start::F5: Toggle_Gpt800_Tracking(host, 1); break;
      case Start::F6: Restart_Gpt800_Tracking(host); break;
      case Start::Mode_Entry: Select_Ts_Mode(host, 3); break;
    }
    ASSERT_EQ(host.f5.text, QStringLiteral("停止(F5)"));
    msgs.boxes.clear();
    if (c.frames) {
      for (std::int64_t t = 0; t < Well_Past_Deadline_Ms; t += 2000) {
        QByteArray frame = Tracking_Frame(c.frames);
        if (c.garbled) frame[frame.indexOf('\x03') - 1] ^= 1;
        Receive_Gpt800_Data(host, frame);
        Let_Watch_Run(2000);
      }
      if (c.garbled) {
        // Each garbled frame is told until the watch runs out, once, while
        // they come; tracking has ended.
        QStringList told = msgs.Texts();
        ASSERT_FALSE(told.isEmpty());
        EXPECT_EQ(told.takeLast(), Timeout_Told) << msgs.Texts().join(u'|').toStdString();
        const qsizetype garbled = told.size();
        EXPECT_GT(garbled, 0);
        EXPECT_EQ(told.count(QStringLiteral("受信したデータが壊れています。もう一度測定してください。")), garbled)
            << msgs.Texts().join(u'|').toStdString();
        EXPECT_EQ(host.f5.text, QStringLiteral("再開(F5)"));
        msgs.boxes.clear();
      } else {
        EXPECT_TRUE(msgs.Texts().isEmpty()) << msgs.Texts().join(u'|').toStdString();
        EXPECT_EQ(host.f5.text, QStringLiteral("停止(F5)"));
      }
    }
    if (c.paused) Toggle_Gpt800_Tracking(host, 1);
    Let_Watch_Run(Well_Past_Deadline_Ms);
    EXPECT_EQ(msgs.Texts(), c.told ? QStringList{Timeout_Told} : QStringList{});
    EXPECT_EQ(host.f5.text, QStringLiteral("再開(F5)"));
    Sent();
  }
}

}  // namespace
}  // namespace brolvex::test
