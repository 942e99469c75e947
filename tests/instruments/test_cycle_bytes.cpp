// What the measuring cycle sends to each of the 28 models: the bytes on the
// line (fixed bytes and the family commands named by family and code), and
// the request state left behind, at start, per request and at stop.
#include <QFile>
#include <map>

#include "core/ProgramLists.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "Link_Test_Support.h"
#include "Nikon_Test_Support.h"

namespace brolvex::test {
namespace {

const QByteArray Nul("\0\r\n", 3);
const QByteArray Dc1("\x11\r\n");
const QByteArray Dc2("\x12\r\n");
const QByteArray Z10 = QByteArray("Z10091\x03\r\n");
const QByteArray Z32 = QByteArray("Z32091\x03\r\n");
const QByteArray Z34 = QByteArray("Z34093\x03\r\n");
const QByteArray Ack = QByteArray("\x06" "006\x03\r\n");
const QByteArray Srx28("*/PA 0,0,10.0000,10.0000\r\n");

// The bytes each family command of the cycle puts on the line.
QByteArray Wire(const QString& command) {
  static const std::map<QString, QByteArray> wire = {
      {"Nikon 0", Nikon_Command_Frame("$DON", 1)},   {"Nikon 1", Nikon_Command_Frame("$DON", 1)},
      {"Nikon 3", Nikon_Command_Frame("$MSR", 1)},   {"Nikon 8", Nikon_Command_Frame("?VAN", 1)},
      {"Nikon 10", Nikon_Command_Frame("$ADV", 1)},  {"Nikon 11", Nikon_Command_Frame("D01", 1)},
      {"Nikon 14", Nikon_Command_Frame("!TGTN", 1)},
      {"FALDY 3", Nikon_Command_Frame("$MSR", 0)},   {"FALDY 4", Nikon_Command_Frame("D01", 0)},
      {"FALDY radio 3", Nikon_Command_Frame("#G&", 0)}, {"FALDY radio 4", Nikon_Command_Frame("#C0&", 0)},
      {"FALDY radio 9", Nikon_Command_Frame("#C1&", 0)},
      {"GSI 1", "SET/161/0\r\n"},   {"GSI 2", "SET/160/0\r\n"},  {"GSI 7", "c\r\n"},
      {"GSI 9", "SET/161/7\r\n"},   {"GSI 18", "SET/161/10\r\n"}, {"GSI 27", "SET/161/1\r\n"},
      {"5600DR 3", "TG\r\n"},       {"5600DR 4", "RG\r\n"},
      {"LTS-300 0", "A\r\n"},       {"LTS-300 1", "REC\r\n"},     {"LTS-300 2", "SKMDW0\r\n"},
      {"LTS-300 3", "SKMDW2\r\n"},
      {"Theo-Re 0", "RA\r\n"},      {"Theo-Re 1", "RW\r\n"},      {"Theo-Re 4", "SO0\r\n"},
      {"Theo-Re 6", "SM1\r\n"},
      {"GeoCOM 1", "%R1Q,17017:2\r\n"},  {"GeoCOM 2", "%R1Q,2107:1\r\n"},   {"GeoCOM 5", "%R1Q,17019:0\r\n"},
      {"GeoCOM 7", "%R1Q,17017:6\r\n"},  {"GeoCOM 27", "%R1Q,17019:1\r\n"}, {"GeoCOM 36 1", "%R1Q,2008:1,1\r\n"},
      {"GeoCOM 37 1", "%R1Q,2020:1\r\n"}, {"GeoCOM 37 2", "%R1Q,2020:2\r\n"}, {"GeoCOM 38", "%R1Q,2108:3000,1\r\n"},
  };
  const auto it = wire.find(command);
  EXPECT_NE(it, wire.end()) << command.toStdString();
  return it == wire.end() ? QByteArray() : it->second;
}

struct Phase {
  QByteArray bytes;
  QStringList commands;
  // Everything on the line: the fixed bytes, then the commands.
  QByteArray Line() const {
    QByteArray all = bytes;
    for (const QString& c : commands) all += Wire(c);
    return all;
  }
};
struct Model_Case {
  int code;
  Phase start, request, stop;
  Byte wait_state;        // after the request
  int interval;           // Timer1 after the request
  Byte measure_requested; // after the request
  bool armed;             // Timer1 on after the request
};

QStringList L(std::initializer_list<const char*> items) {
  QStringList l;
  for (const char* i : items) l << QString::fromUtf8(i);
  return l;
}

// Work mode 2, mode index 0, TsWaitMs 300; the reply-timer interval of the
// Topcon frames is 300 ms.
const Model_Case Cases[] = {
    {0, {Nul, {}}, {Dc1, {}}, {Dc2, {}}, 0, 1000, 0, true},
    {1, {Ack + Z10, {}}, {Ack + Z32, {}}, {Ack + Ack, {}}, 2, 300, 1, true},
    {2, {{}, L({"Nikon 8"})}, {{}, L({"Nikon 1"})}, {{}, L({"Nikon 0", "Nikon 10"})}, 0, 1000, 0, true},
    {3, {{}, L({"GSI 2"})}, {{}, L({"GSI 1"})}, {{}, L({"GSI 7"})}, 0, 1000, 1, true},
    {4, {"e", {}}, {"a", {}}, {"02019\r\n", {}}, 0, 1000, 1, true},
    {5, {"p\r\n", {}}, {"u\r\n", {}}, {{}, L({"GSI 7"})}, 0, 1000, 1, true},
    {6, {{}, L({"GSI 2"})}, {{}, L({"GSI 1"})}, {{}, L({"GSI 7"})}, 0, 1000, 1, true},
    {7, {{}, L({"FALDY radio 4", "FALDY radio 3"})}, {{}, L({"FALDY radio 9", "FALDY radio 3"})}, {}, 0, 1000, 1, true},
    {8, {{}, L({"FALDY 4"})}, {{}, L({"FALDY 3"})}, {}, 0, 1000, 1, true},
    {9, {{}, L({"Nikon 11"})}, {{}, L({"Nikon 3"})}, {}, 0, 1000, 0, true},
    {10, {{}, L({"5600DR 4"})}, {{}, L({"5600DR 3", "5600DR 4"})}, {}, 0, 1000, 1, true},
    {11, {"e", {}}, {"a", {}}, {"h", {}}, 0, 1000, 1, true},
    {12, {"e", {}}, {"a", {}}, {"h", {}}, 0, 1000, 1, true},
    {13, {"e", {}}, {"a", {}}, {"h", {}}, 0, 1000, 1, true},
    {14, {Nul, {}}, {Dc1, {}}, {Dc2, {}}, 0, 1000, 0, true},
    {15, {}, {}, {}, 0, 1000, 0, true},
    {16, {Ack + Z10, {}}, {Ack + Z32, {}}, {Ack + Ack, {}}, 2, 300, 1, true},
    {17, {Ack + Z10, {}}, {Ack + Z32, {}}, {Ack + Ack, {}}, 2, 300, 1, true},
    {18, {Nul, {}}, {Dc1, {}}, {Dc2, {}}, 0, 1000, 0, true},
    {19, {{}, L({"LTS-300 0"})}, {{}, L({"LTS-300 1"})}, {}, 0, 1000, 0, true},
    {20, {}, {}, {}, 0, 1000, 0, true},
    {21, {{}, L({"Nikon 8"})}, {{}, L({"Nikon 1"})}, {{}, L({"Nikon 0", "Nikon 0"})}, 0, 1000, 0, true},
    {22, {{}, L({"Theo-Re 6", "Theo-Re 0"})}, {{}, L({"Theo-Re 1"})}, {}, 0, 1000, 0, true},
    {23, {}, {}, {}, 0, 1000, 0, true},
    {24, {Nul, {}}, {Dc1, {}}, {Dc2, {}}, 0, 1000, 0, true},
    // Model 25 measures only with a distance mode: index 0 sets up the
    // search and stops the motor instead of asking, and arms nothing.
    {25, {Nul, {}}, {Srx28 + "*R\r\n", {}}, {Dc2, {}}, 0, 1000, 0, false},
    {26, {{}, L({"Nikon 8"})}, {{}, L({"Nikon 1"})}, {{}, L({"Nikon 0", "Nikon 10"})}, 0, 1000, 0, true},
    {27, {{}, L({"GeoCOM 2"})}, {{}, L({"GeoCOM 37 2", "GeoCOM 5", "GeoCOM 1"})}, {{}, L({"GeoCOM 7"})}, 0, 1000, 1, true},
};
static_assert(std::size(Cases) == Ts_Model_Count);

struct Cycle_Bytes : Link_Fixture {
  void SetUp() override {
    Link_Fixture::SetUp();
    // The GeoCOM settings that wait for their answer are answered.
    for (const char* c : {"%R1Q,2020:", "%R1Q,17019:", "%R1Q,2008:", "%R1Q,17017:6"}) peer.On(c, {"%R1P,0,0:0\r\n"});
    // The motorised Sokkia acknowledges its commands.
    peer.On("*/PA", {"\x06"});
    peer.On("*R\r\n", {"\x06"});
    peer.On("Xa\r\n", {"\x06"});
    peer.On("Xb\r\n", {"\x06"});
    peer.On("Xc\r\n", {"\x06"});
    peer.On("Xe\r\n", {"\x06"});
    // The Topcon motor commands are answered.
    peer.On("ZB", {Ack});
  }
};

TEST_F(Cycle_Bytes, EveryModelSendsItsStartRequestAndStop) {
  for (const Model_Case& c : Cases) {
    SCOPED_TRACE(c.code);
    TsModel = static_cast<Byte>(c.code);
    TopconTimerInterval = 300;
    host.timer.interval = 1000;
    Open_Link();
    host.modes.index = 0;
    Sent();

    Send_Ts_Initial_Request(host);
    EXPECT_EQ(Sent(), c.start.Line()) << "start";
    EXPECT_TRUE(host.timer.enabled);
    EXPECT_EQ(TsWaitRetries, 0);

    host.timer.enabled = false;
    Request_Ts_Measurement(host);
    EXPECT_EQ(Sent(), c.request.Line()) << "request";
    EXPECT_EQ(TsWaitState, c.wait_state);
    EXPECT_EQ(host.timer.interval, c.interval);
    EXPECT_EQ(TsMeasureRequested, c.measure_requested);
    EXPECT_EQ(host.timer.enabled, c.armed);
    EXPECT_EQ(TsRequestState, c.armed ? 1 : 0);

    Stop_Ts_Measurement(host);
    EXPECT_EQ(Sent(), c.stop.Line()) << "stop";
    host.comm.Set_PortOpen(false);
    Reset_Link_State();
  }
}

// The Nikon-type stop pauses between its two commands: the instrument
// takes the second only half a second after the first, whether or not the
// request it stops is still under way.
TEST_F(Cycle_Bytes, TheNikonStopPausesBetweenItsCommands) {
  for (const int model : {2, 21, 26}) {
    for (const Byte late : {Byte{0}, Byte{1}}) {
      SCOPED_TRACE(std::to_string(model) + (late ? ", after its request ended" : ", request under way"));
      TsModel = static_cast<Byte>(model);
      Open_Link();
      Sent();
      TsReplyLate = late;
      const std::int64_t before = clock.Tick_Ms();
      Stop_Ts_Measurement(host);
      EXPECT_GE(clock.Tick_Ms() - before, 500);
      EXPECT_EQ(Sent(), Cases[model].stop.Line());
      host.comm.Set_PortOpen(false);
      Reset_Link_State();
    }
  }
}

// Requests whose commands depend on the measurement mode and the work mode.
TEST_F(Cycle_Bytes, RequestsByModeIndex) {
  struct Mode_Case {
    int code;
    int mode_index;
    Integer work_mode;
    QByteArray bytes;
    QStringList commands;
    QByteArray last_request;  // TopconLastRequest afterwards (Topcon rows)
    Byte backsight_phase = 0;  // TsMeasurePhase: 1 the backsight after connecting
    Byte bs_no_aim = 0;        // SrxBsNoAutoAim "BS:自視Off"
  } cases[] = {
      {0, 3, 2, "Xa\r\n" + Dc1, {}, {}},
      {0, 4, 2, "Xc\r\n" + Dc1, {}, {}},
      {0, 5, 2, "Xb\r\n" + Dc1, {}, {}},
      {14, 3, 2, "Xb\r\n" + Dc1, {}, {}},
      {14, 4, 2, "Xe\r\n" + Dc1, {}, {}},
      {25, 3, 2, "*/PA 0,0,10.0000,10.0000\r\nXa\r\n" + Dc1, {}, {}},
      // The backsight after connecting sets up the tracking unless "BS:自視Off".
      {25, 3, 2, "*/PA 0,0,10.0000,10.0000\r\nXa\r\n" + Dc1, {}, {}, 1, 0},
      {25, 3, 2, "Xa\r\n" + Dc1, {}, {}, 1, 1},
      // Work modes 1 and 42 with an angle-only mode start measuring instead.
      {0, 2, 1, Nul, {}, {}},
      {1, 1, 42, Ack + Z10, {}, {}},
      {1, 3, 2, Ack + Z34, {}, "Z34093"},
      {1, 4, 2, Ack + Z32, {}, "Z32091"},
      {16, 5, 2, Topcon_Frame("ZB1") + Ack + Z34, {}, "Z34093"},
      {17, 8, 2, Topcon_Frame("ZB2") + Ack + Z32, {}, "Z32091"},
      {26, 4, 2, {}, L({"Nikon 14", "Nikon 1"}), {}},
      {19, 3, 2, {}, L({"LTS-300 2", "LTS-300 1"}), {}},
      {19, 4, 2, {}, L({"LTS-300 3", "LTS-300 1"}), {}},
      {22, 5, 2, {}, L({"Theo-Re 4", "Theo-Re 1"}), {}},
      {3, 4, 2, {}, L({"GSI 9"}), {}},
      {3, 5, 61, {}, L({"GSI 18"}), {}},
      {6, 6, 1, {}, L({"GSI 27"}), {}},
      {3, 4, 5, {}, L({"GSI 1"}), {}},
      {27, 5, 2, {}, L({"GeoCOM 37 2", "GeoCOM 37 1", "GeoCOM 36 1", "GeoCOM 38"}), {}},
      {27, 6, 62, {}, L({"GeoCOM 37 2", "GeoCOM 27", "GeoCOM 1"}), {}},
      {27, 4, 5, {}, L({"GeoCOM 5", "GeoCOM 1"}), {}},
  };
  for (const Mode_Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("model %1 mode %2 work %3").arg(c.code).arg(c.mode_index).arg(c.work_mode).toStdString());
    TsModel = static_cast<Byte>(c.code);
    WorkMode = c.work_mode;
    Gpt9000AimDone = 1;  // model 16 has aimed already
    Open_Link();
    host.modes.index = c.mode_index;
    TsMeasurePhase = c.backsight_phase;
    SrxBsNoAutoAim = c.bs_no_aim;
    Sent();
    Request_Ts_Measurement(host);
    EXPECT_EQ(Sent(), (Phase{c.bytes, c.commands}.Line()));
    TsMeasurePhase = 0;
    if (!c.last_request.isEmpty()) {
      EXPECT_EQ(TopconLastRequest, c.last_request);
    }
    host.comm.Set_PortOpen(false);
    Reset_Link_State();
  }
}

// The Topcon request frames carry their checks; a frame of a command is
// the command, its XOR as three digits, ETX, CR LF.
TEST(Topcon_Frames, ChecksOfTheFixedTexts) {
  struct Case {
    const char* command;
    Integer bcc;
    const char* frame;
  } cases[] = {{"Z10", 91, "Z10091\x03\r\n"}, {"C", 67, "C067\x03\r\n"}, {"J", 74, "J074\x03\r\n"},
               {"Z32", 91, "Z32091\x03\r\n"}, {"Z34", 93, "Z34093\x03\r\n"}, {"", 0, "000\x03\r\n"}};
  for (const Case& c : cases) {
    Integer bcc = -1;
    Calc_Xor_Bcc(c.command, bcc);
    EXPECT_EQ(bcc, c.bcc) << c.command;
    EXPECT_EQ(Topcon_Frame(c.command), QByteArray(c.frame)) << c.command;
  }
  EXPECT_EQ(Check_Topcon_Bcc("Z10091\x03"), -1);
  EXPECT_EQ(Check_Topcon_Bcc("Z10092\x03"), 0);
  EXPECT_EQ(Check_Topcon_Bcc("Z10091"), 0);  // no ETX
  EXPECT_EQ(Check_Topcon_Bcc("\x06" "006\x03"), -1);
}

}  // namespace
}  // namespace brolvex::test

namespace brolvex::test {
namespace {

// Time-outs of the plain reply and of a level reading, by the tick of Timer1.
TEST_F(Cycle_Bytes, PlainAndLevelTimeOuts) {
  struct Case {
    const char* what;
    int model;
    Byte wait_state;
    Byte level_model;
    Integer work_mode;
    QByteArray sent_at_time_out;
    int reason;
  } cases[] = {
      {"Pentax reply", 11, 0, 0, 2, "h", 4},
      {"Pentax ITS reply", 4, 0, 0, 2, "02019\r\n", 4},
      {"SDL30 level", 0, 100, 3, 3, "LT\r\n", 5},
      {"DL-103 level", 0, 100, 4, 12, QByteArray("N078\x03\r\n") + Ack + Ack, 5},
      {"level reading of the cross-section form", 0, 101, 5, 12, {}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TsModel = static_cast<Byte>(c.model);
    WorkMode = c.work_mode;
    LevelModel = c.level_model;
    TsTimeoutIndex = 1;     // 5 s
    LevelTimeoutIndex = 2;  // 6 s
    Open_Link();
    host.lan_connected = true;
    host.calls.clear();
    for (Plain_Control* b : {&host.lv_bs, &host.lv_fs, &host.dlv_bs, &host.dlv_fs}) b->enabled = false;
    msgs.boxes.clear();
    TsWaitState = c.wait_state;
    TsSendTime = Tick_Ms();
    Sent();
    clock.Advance(c.reason == 4 ? 4999 : 5999);
    Check_Ts_Timeout(host);
    EXPECT_TRUE(host.timer.enabled);
    EXPECT_EQ(Sent(), QByteArray());
    clock.Advance(1);
    Check_Ts_Timeout(host);
    EXPECT_EQ(Sent(), c.sent_at_time_out);
    EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("タイムアウトエラーです。 %1").arg(c.reason)});
    // Before the box the partner is told, on the open connection (a
    // relay's, whose exchange then closes it).
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("Send_Lan_Message 1 %1").arg(c.reason)}));
    EXPECT_FALSE(host.timer.enabled);
    const bool screen_buttons = c.wait_state == 100 && c.work_mode == 3;
    const bool form_buttons = c.wait_state == 100 && c.work_mode != 3;
    EXPECT_EQ(host.lv_bs.enabled && host.lv_fs.enabled, screen_buttons);
    EXPECT_EQ(host.dlv_bs.enabled && host.dlv_fs.enabled, form_buttons);
    host.comm.Set_PortOpen(false);
    Reset_Link_State();
  }
  // Wait states of other protocols keep the timer without a time-out.
  Open_Link();
  TsWaitState = 7;
  clock.Advance(100000);
  Check_Ts_Timeout(host);
  EXPECT_TRUE(host.timer.enabled);
}

// What a time-out leaves behind: the request state reset, the buffer and
// the port emptied, F5 back only after the backsight, and receive events
// off, or as they were when they stay on between measurements.
TEST_F(Cycle_Bytes, TimeOutResetsTheRequestAndTheReceiveEvents) {
  struct Case {
    Byte no_continuous;
    Byte backsight;
    int threshold_after;
    bool f5_after;
  } cases[] = {{0, 1, 0, true}, {1, 0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.no_continuous);
    TsModel = 11;
    WorkMode = 2;
    TsTimeoutIndex = 1;
    TsNoContinuousMeasure = c.no_continuous;
    BacksightDone = c.backsight;
    Open_Link();
    host.comm.Set_RThreshold(1);
    host.f5.enabled = false;
    host.lbl_max.visible = false;
    host.timer.enabled = true;
    CommRxBuffer = "partial";
    TsWaitState = 0;
    TsRequestState = 1;
    TsWaitRetries = 3;
    TsMeasurePhase = 2;
    TsSendTime = Tick_Ms();
    clock.Advance(5000);
    Check_Ts_Timeout(host);
    EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("タイムアウトエラーです。 4")});
    EXPECT_EQ(host.comm.RThreshold(), c.threshold_after);
    EXPECT_EQ(host.f5.enabled, c.f5_after);
    EXPECT_FALSE(host.timer.enabled);
    EXPECT_FALSE(host.lbl_max.visible);
    EXPECT_TRUE(CommRxBuffer.isEmpty());
    EXPECT_EQ(TsRequestState, 0);
    EXPECT_EQ(TsWaitRetries, 0);
    EXPECT_EQ(TsMeasurePhase, 0);
    msgs.boxes.clear();
    host.comm.Set_PortOpen(false);
    Reset_Link_State();
  }
}

// The reply-timer interval and retry limit come from TsPara.qvn when the
// observation screen sets the link up.
TEST_F(Cycle_Bytes, LinkTimingFromTheTimingFile) {
  QTemporaryDir app;
  const QString kept = AppFolder;
  AppFolder = app.path() + QLatin1Char('/');
  Reset_Settings_Folder();
  TsTimeoutIndex = 6;
  Init_Ts_Link_Timing();
  EXPECT_EQ(TopconTimerInterval, 300);
  EXPECT_EQ(TsMaxRetries, 10);
  EXPECT_EQ(TsTimeoutSeconds, 10);
  QFile f(AppFolder + QStringLiteral("TsPara.qvn"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("250\r\n7\r\n");
  f.close();
  Init_Ts_Link_Timing();
  EXPECT_EQ(TopconTimerInterval, 250);
  EXPECT_EQ(TsMaxRetries, 7);
  EXPECT_EQ(TopconAckCrLf, Ack);
  AppFolder = kept;
  Reset_Settings_Folder();
}

}  // namespace
}  // namespace brolvex::test
