#include <QRegularExpression>
#include "instruments/Leica_Gsi.h"
#include "instruments/Motor_Turn.h"
#include "instruments/Ts_Cycle.h"
#include "Link_Test_Support.h"
#include "platform/Cp932.h"
#include <QFile>

namespace brolvex::test {
namespace {

const QByteArray Data_Line("21.104+12345318 22.104+09012344 31..00+00012345 \r\n");

struct Gsi_Link : Link_Fixture {
  Ts_Reading r;
  void SetUp() override {
    Link_Fixture::SetUp();
    Install_Leica_Target_List_Service();
    TsModel = 3;
    Open_Link();
  }
  void TearDown() override {
    GsiAccessWord = DefaultGsiAccessWord;
    Link_Fixture::TearDown();
  }
};

TEST_F(Gsi_Link, CommandTexts) {
  struct { Byte code; const char* value; const char* text; } cases[] = {
      {6, "0000100", "PUT/21.004+00001000 "}, {26, "-30", "PUT/58.016-00000300 "}, {26, "2.5", "PUT/58.016+00000025 "},
      {12, "", "POSIT/S/10/10"}, {17, "123.4500", "POSIT/A/123.4500/"}, {13, "", "SET/158/0"}, {15, "", ""},
      {41, "3", "SET/130/3"}, {5, "", ""}, {99, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Leica_Gsi_Command_Text(host, c.code, c.value), QByteArray(c.text));
  }
  // The access word: eight capital letters built in, a setting may replace it.
  EXPECT_TRUE(QRegularExpression("^[A-Z]{8}$").match(QString::fromLatin1(Leica_Gsi_Command_Text(host, 10, {}))).hasMatch());
  GsiAccessWord = "ABCDEFGH";
  EXPECT_EQ(Leica_Gsi_Command_Text(host, 10, {}), "ABCDEFGH");
  TsPendingCommand = 3;
  Send_Leica_Gsi_Command(host, 5, {});
  EXPECT_EQ(TsPendingCommand, 0);
  EXPECT_TRUE(Sent().isEmpty());
}

// A switch waits for the instrument's acknowledgement: only a whole line
// "?" takes it. An error or warning line, a "?" inside other text, a line
// cut short and silence do not; an answer waiting from before is none.
TEST_F(Gsi_Link, ASwitchIsTakenOnlyByAWholeAcknowledgementLine) {
  Idle_Catches_Up();
  struct {
    std::vector<QByteArray> answer;
    bool taken;
  } cases[] = {
      {{"?\r\n"}, true},
      {{"0177/0001\r\n", "?\r\n"}, true},  // another line first: passed over
      {{"X?\r\n"}, false},
      {{"?\r"}, false},
      {{"?\n"}, false},
      {{"@E139\r\n", "?\r\n"}, false},
      {{"@W127\r\n"}, false},
      {{}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.empty() ? QByteArray("silent").toStdString() : c.answer.front().toStdString());
    peer.Clear_Rules();
    if (!c.answer.empty()) peer.On("SET/35/1\r\n", c.answer);
    const std::int64_t started = Tick_Ms();
    EXPECT_EQ(Send_Gsi_Command_Taken(host, 19), c.taken);
    EXPECT_LE(Tick_Ms() - started, GsiAckMs + 100);
    EXPECT_EQ(Sent(), "SET/35/1\r\n");
  }
  // An acknowledgement left on the port from before.
  peer.Clear_Rules();
  peer.Send({"?\r\n"});
  {
    SerialPort::Direct_Read hold(host.comm);
    ASSERT_TRUE(Pump_Until([&] { return host.comm.Wait_For_Input(5); }));
  }
  EXPECT_FALSE(Send_Gsi_Command_Taken(host, 20));
  // A code that sends nothing here has nothing to be taken.
  EXPECT_TRUE(Send_Gsi_Command_Taken(host, 15));
  EXPECT_EQ(Sent(), "SET/35/0\r\n");
}

TEST_F(Gsi_Link, MeasurementEndToEnd) {
  host.comm.Set_RThreshold(1);
  host.modes.items = {"H", "HV", "H90", "HVS"};
  host.modes.index = 3;
  peer.On("SET/161/0\r\n", {QByteArray("?\r\n")});
  peer.On("GET/M/WI21/WI22/WI31\r\n", {Data_Line});
  Request_Ts_Measurement(host);
  ASSERT_TRUE(Pump_Until([&] { return !host.measurements.empty(); }));
  EXPECT_EQ(host.measurements[0][0], "123.4532");
  EXPECT_EQ(host.measurements[0][1], "90.1234");
  EXPECT_EQ(host.measurements[0][2], "12.345");
}

TEST_F(Gsi_Link, RepliesParsed) {
  TsPendingCommand = 3;
  CommRxBuffer = "21.104+12345318 22.104+09012344 31..06+00123456\r";
  EXPECT_EQ((r = Parse_Leica_Gsi_Reply(host, CommRxBuffer, 0)).result, -1);
  EXPECT_EQ(r.distance_text, "12.3456");
  // A gon angle word is not read as degrees.
  TsPendingCommand = 3;
  CommRxBuffer = "21.102+12345318 22.102+09012344 31..00+00012345\r\n";
  EXPECT_EQ((r = Parse_Leica_Gsi_Reply(host, CommRxBuffer, 0)).result, 0);
  EXPECT_TRUE(r.distance_text.isEmpty());
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("角度の単位を度分秒（360°）に設定してください。")});
  // Errors and warnings while a request is pending.
  struct { const char* line; const char* message; } cases[] = {
      {"@E112\r\n", "バッテリー電圧低下"}, {"@E139\r\n", "EDM エラー"}, {"@E999\r\n", "エラー @E999"},
      {"@W127\r\n", "通信パラメータの間違い"}, {"@W100\r\n", "エラー @W100"}};
  for (const auto& c : cases) {
    msgs.boxes.clear();
    host.timer.enabled = true;
    CommRxBuffer = c.line;
    EXPECT_EQ((r = Parse_Leica_Gsi_Reply(host, CommRxBuffer, 0)).result, 0);
    EXPECT_EQ(msgs.Texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(Sent(), "c\r\n");
  }
  TsSetTargetOrHideErrors = 1;
  host.timer.enabled = true;
  CommRxBuffer = "@W127\r\n";
  EXPECT_EQ((r = Parse_Leica_Gsi_Reply(host, CommRxBuffer, 0)).result, 0);
  EXPECT_TRUE(host.timer.enabled);
  TsSetTargetOrHideErrors = 0;
  // An acknowledgement of the angle start asks for the angles.
  TsPendingCommand = 2;
  CommRxBuffer = "?\r\n";
  EXPECT_EQ((r = Parse_Leica_Gsi_Reply(host, CommRxBuffer, 0)).result, 2);
  EXPECT_TRUE(Sent().endsWith("GET/M/WI21/WI22\r\n"));
  // The acknowledgement of a distance mode pauses before the measurement
  // request; the angle start's does not. Either request is awaited afresh.
  struct { Byte pending; const char* request; bool pause; Byte next; } acks[] = {
      {1, "GET/M/WI21/WI22/WI31\r\n", true, 3}, {27, "GET/M/WI21/WI22/WI31\r\n", true, 3},
      {2, "GET/M/WI21/WI22\r\n", false, 4}};
  for (const auto& a : acks) {
    SCOPED_TRACE(int(a.pending));
    TsPendingCommand = a.pending;
    TsResendCount = 2;
    host.timer.enabled = false;
    CommRxBuffer = "?\r\n";
    const std::int64_t start = Tick_Ms();
    EXPECT_EQ((r = Parse_Leica_Gsi_Reply(host, CommRxBuffer, 0)).result, 2);
    EXPECT_EQ(Tick_Ms() - start >= TsWaitMs, a.pause);
    EXPECT_EQ(Sent(), a.request);
    EXPECT_EQ(TsPendingCommand, a.next);
    EXPECT_EQ(TsResendCount, 0);
    EXPECT_TRUE(host.timer.enabled);
  }
}

TEST_F(Gsi_Link, ErrorsWhileNothingIsAwaitedAreDropped) {
  for (const char* line : {"@E112\r\n", "@W127\r\n", "@W100\r\n"}) {
    SCOPED_TRACE(line);
    host.timer.enabled = false;
    CommRxBuffer = line;
    EXPECT_EQ((r = Parse_Leica_Gsi_Reply(host, CommRxBuffer, 0)).result, 0);
    EXPECT_TRUE(msgs.Texts().isEmpty());
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_FALSE(host.timer.enabled);
  }
  // An acknowledgement of a command that awaits nothing is used up silently.
  TsPendingCommand = 0;
  CommRxBuffer = "?\r\n";
  EXPECT_EQ((r = Parse_Leica_Gsi_Reply(host, CommRxBuffer, 0)).result, 2);
  EXPECT_TRUE(Sent().isEmpty());
  EXPECT_TRUE(CommRxBuffer.isEmpty());
}

TEST_F(Gsi_Link, DataLinesByPendingRequest) {
  // "" marks an out text the parser must leave as it was; nullptr, one
  // a failed line may have filled (only a complete reply's texts are used).
  struct {
    Byte pending;
    const char* line;
    Integer result;
    const char* h;
    const char* v;
    const char* d;
    size_t beeps;
  } cases[] = {
      {3, Data_Line.constData(), -1, "123.4532", "90.1234", "12.345", 0},
      {4, Data_Line.constData(), -1, "123.4532", "90.1234", "", 0},
      {3, "21.104+35959596 22.104+09012344 31..00+00012345\r\n", -1, "0.0000", "90.1234", "12.345", 0},
      {3, "21.104+12345318 22.104+09012344\r\n", 0, nullptr, nullptr, "", 1},
      {3, "21.104+12345318 31..00+00012345\r\n", 0, nullptr, nullptr, "", 1},
      {4, "21.104+12345318 31..00+00012345\r\n", 0, nullptr, nullptr, "", 1},
      {3, "31..00+00012345\r\n", 0, "", "", "", 0},  // no word 21: no reading, the request waits on
      {4, "31..00+00012345\r\n", 0, "", "", "", 1},
      {3, "21.104+1234 22.104+09012344 31..00+00012345\r\n", 0, nullptr, nullptr, "", 1},  // cut-off word
      {4, "21.104+12345318 22.104\r\n", 0, nullptr, nullptr, "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.pending) << " " << c.line);
    sounds.played.clear();
    TsReplyCount = 0;
    TsPendingCommand = c.pending;
    host.timer.enabled = true;
    CommRxBuffer = c.line;
    EXPECT_EQ((r = Parse_Leica_Gsi_Reply(host, CommRxBuffer, 0)).result, c.result);
    if (c.h) {
      EXPECT_EQ(r.horizontal_text, c.h);
    }
    if (c.v) {
      EXPECT_EQ(r.vertical_text, c.v);
    }
    EXPECT_EQ(r.distance_text, c.d);
    EXPECT_EQ(r.has_distance, c.d[0] != 0);
    EXPECT_EQ(sounds.played.size(), c.beeps);
    // All words are in degrees: a line that cannot be read is told as damaged.
    const QString line = QString::fromLatin1(c.line).trimmed();
    EXPECT_EQ(msgs.Texts(), c.beeps ? QStringList{GsiDataErrorText + line} : QStringList{});
    msgs.boxes.clear();
    EXPECT_EQ(TsReplyCount, c.result == -1 ? 1 : 0);
    EXPECT_EQ(host.timer.enabled, c.result != -1 && c.beeps == 0);
    EXPECT_TRUE(CommRxBuffer.isEmpty());
  }
}

// A GSI16 line ("*" at the start, sixteen data digits per word) reads as
// the GSI8 line of the same values; a word the parser does not know gives
// no reading.
TEST_F(Gsi_Link, Gsi16WordsAndWordsNotUnderstood) {
  const auto recorded = Read_File_Bytes(QStringLiteral(BROLVEX_FIXTURES "/instruments/gsi16_measurement.gsi"));
  ASSERT_TRUE(recorded);
  for (Byte pending : {3, 4}) {
    SCOPED_TRACE(int(pending));
    TsPendingCommand = pending;
    CommRxBuffer = *recorded;
    EXPECT_EQ((r = Parse_Leica_Gsi_Reply(host, CommRxBuffer, 0)).result, -1);
    EXPECT_EQ(r.horizontal_text, "35.4510");
    EXPECT_EQ(r.vertical_text, "91.1751");
    EXPECT_EQ(r.distance_text, pending == 3 ? "13.825" : "");
    EXPECT_DOUBLE_EQ(r.horizontal, 35.451);
    EXPECT_DOUBLE_EQ(r.slope_distance, pending == 3 ? 13.825 : 0);
  }
  EXPECT_TRUE(sounds.played.empty());

  struct { const char* what; const char* line; bool unit_message; } cases[] = {
      {"a GSI16 word one digit short", "*21.024+000000000354510 22.024+0000000009117510 31...0+0000000000013825\r\n", false},
      {"a GSI8 word one digit long", "21.104+123453180 22.104+09012344 31..00+00012345\r\n", false},
      {"a letter among the digits", "21.104+1234S318 22.104+09012344 31..00+00012345\r\n", false},
      {"no sign", "21.104012345318 22.104+09012344 31..00+00012345\r\n", false},
      {"a distance in feet", "*21.024+0000000003545100 22.024+0000000009117510 31...1+0000000000045358\r\n", false},
      {"a distance word cut off", "21.104+12345318 22.104+09012344 31..00+000123\r\n", false},
      {"gon in a GSI16 word", "*21.022+0000000003977777 22.022+0000000010130000 31...0+0000000000013825\r\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    msgs.boxes.clear();
    sounds.played.clear();
    TsReplyCount = 0;
    TsPendingCommand = 3;
    CommRxBuffer = c.line;
    EXPECT_EQ((r = Parse_Leica_Gsi_Reply(host, CommRxBuffer, 0)).result, 0);
    EXPECT_TRUE(r.distance_text.isEmpty());
    EXPECT_EQ(TsReplyCount, 0);
    EXPECT_EQ(Sounds_Played(), QStringList{"Alarm.wav"});
    const QString line = QString::fromLatin1(c.line).trimmed();
    EXPECT_EQ(msgs.Texts(), c.unit_message ? QStringList{"角度の単位を度分秒（360°）に設定してください。"}
                                           : QStringList{GsiDataErrorText + line});
  }
}

TEST_F(Gsi_Link, TargetHeightTakesEightDigits) {
  TsUseStakeoutOrOutput = 1;
  WorkMode = 1;
  Read_Gsi_Target_Height(host, "110001+00000A12 21.104+12345318 87..10+00001600 99\r\n");
  EXPECT_EQ(host.fh.text, "1.600");
  EXPECT_EQ(host.ten.text, "A12");
  TsUseStakeoutOrOutput = 0;
}

TEST_F(Gsi_Link, TargetListAndQuery) {
  QTemporaryDir folder;
  const QString saved = AppFolder;
  AppFolder = folder.path();
  QFile f(folder.path() + "/licatarget.TXT");  // matched without regard to case
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(To_Cp932(QStringLiteral("3,３６０°プリズム\r\nno comma line\r\n 5 ,ノンプリ,extra\r\n")));
  f.close();
  EXPECT_EQ(Load_Leica_Target_List(), (QStringList{QStringLiteral("３６０°プリズム"), QStringLiteral("ノンプリ")}));

  Idle_Catches_Up();
  peer.On("CONF/130\r\n", {QByteArray("?\r\n"), QByteArray("0130/0005\r\n")});
  peer.On("SET/161/0\r\n", {QByteArray("?\r\n")});
  peer.On("SET/130/", {QByteArray("?\r\n")});
  Set_Leica_Target_From_List(host, 2);
  EXPECT_TRUE(Sent().startsWith("SET/161/0\r\nSET/130/5\r\nCONF/130\r\n"));
  EXPECT_EQ(LeicaTargetCode, 5);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("現在のターゲット： ノンプリ\r\n")});
  EXPECT_EQ(Leica_Target_Name(3), "360°");
  EXPECT_EQ(Leica_Target_Name(12), " 12");
  AppFolder = saved;
}

TEST_F(Gsi_Link, TargetFromListWithoutTheEntry) {
  QTemporaryDir folder;
  const QString saved = AppFolder;
  AppFolder = folder.path();
  Idle_Catches_Up();
  peer.On("CONF/130\r\n", {QByteArray("?\r\n"), QByteArray("0130/0003\r\n")});
  // No file: nothing at all.
  Set_Leica_Target_From_List(host, 1);
  EXPECT_TRUE(Sent().isEmpty());
  EXPECT_TRUE(msgs.Texts().isEmpty());
  // A file without that entry sets nothing but still shows the instrument's type.
  QFile f(folder.path() + "/LicaTarget.txt");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("no comma line\r\n");
  f.close();
  Set_Leica_Target_From_List(host, 1);
  EXPECT_EQ(Sent(), "CONF/130\r\n");
  EXPECT_EQ(LeicaTargetCode, 3);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("現在のターゲット： 360°\r\n")});
  // So does an entry whose code holds no digit: nothing of it reaches the instrument.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("x,mark\r\n");
  f.close();
  msgs.boxes.clear();
  Set_Leica_Target_From_List(host, 1);
  EXPECT_EQ(Sent(), "CONF/130\r\n");
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("現在のターゲット： 360°\r\n")});
  AppFolder = saved;
}

// The instrument's error answer ends a target request at once, not at the
// end of its wait, and is told.
TEST_F(Gsi_Link, AnErrorAnswerEndsATargetRequestAtOnce) {
  QTemporaryDir folder;
  const QString saved = AppFolder;
  AppFolder = folder.path();
  QFile f(folder.path() + "/LicaTarget.txt");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("3,round\r\n");
  f.close();
  Idle_Catches_Up();
  struct Case {
    const char* what;
    const char* answer;
    void (*ask)(InstrumentHost&);
    QString told;
  } cases[] = {
      {"setting", "@W427\r\n", [](InstrumentHost& h) { Set_Leica_Target_From_List(h, 1); },
       QStringLiteral("ターゲットの設定に失敗しました。")},
      {"query", "@E139\r\n", [](InstrumentHost& h) { Show_Leica_Target_Type(h); },
       QStringLiteral("ターゲットデータの取得に失敗しました。")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    peer.Clear_Rules();
    peer.On("\r\n", {QByteArray(c.answer)});
    msgs.boxes.clear();
    const std::int64_t start = Tick_Ms();
    c.ask(host);
    EXPECT_LT(Tick_Ms() - start, 500);
    EXPECT_EQ(msgs.Texts(), QStringList{c.told});
    Sent();
  }
  AppFolder = saved;
}

TEST_F(Gsi_Link, Tps1100MotorSetUp) {
  Idle_Catches_Up();
  peer.On("\n", {"?\r\n"});  // each switch acknowledged
  TsModel = 6;
  LeicaIsTps1100 = 1;
  GsiAccessWord = "ABCDEFGH";
  struct {
    Byte motor;
    Integer mode;
    Integer work;
    Byte radial;
    Byte stakeout;
    const char* sent;
  } cases[] = {
      {0, 0, 1, 0, 0, "SET/178/0\r\nSET/179/0\r\n"},
      {1, 0, 1, 0, 2, "ABCDEFGH\r\nSET/178/0\r\nSET/179/1\r\n"},
      {1, 3, 1, 1, 2, "SET/161/0\r\nSET/179/0\r\nSET/178/1\r\n"},
      {1, 2, 1, 1, 2, "ABCDEFGH\r\nSET/179/0\r\nSET/178/0\r\n"},
      {1, 4, 1, 2, 0, "SET/178/0\r\nSET/179/0\r\n"},
      {1, 4, 2, 2, 0, "SET/178/0\r\nSET/179/1\r\n"},  // stake-out takes its own setting
      {1, 0, 3, 0, 0, ""},                                // not a work mode with the motor
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.motor) << " " << c.mode << " " << c.work);
    LeicaMotorOption = c.motor;
    WorkMode = c.work;
    TrackModeRadial = c.radial;
    TrackModeStakeout = c.stakeout;
    // Every switch acknowledged, or none to send: the set-up is taken.
    EXPECT_TRUE(Set_Tps1100_Mode(host, host.comm, c.mode));
    EXPECT_EQ(Sent(), c.sent);
  }
  TsModel = 3;
  Set_Tps1100_Mode(host, host.comm, 0);
  EXPECT_TRUE(Sent().isEmpty());
  LeicaIsTps1100 = 0, LeicaMotorOption = 0, WorkMode = 0, TrackModeRadial = 0, TrackModeStakeout = 0;
}

TEST_F(Gsi_Link, LockWaitVerdicts) {
  WorkMode = 1;
  struct {
    Byte radial;
    std::vector<QByteArray> answers;  // one per "CONF/177", in order
    const char* message;
    int requests;
    size_t sounds = 1;
  } cases[] = {
      {0, {"0177/0000\r\n"}, "ロストしました。", 1},
      {1, {"0177/0000\r\n"}, "ミラーをロックしました。", 1},
      {0, {"0177/0001\r\n"}, "ミラーをロックしました。", 1},
      {0, {"0177/0002\r\n", "0177/0001\r\n"}, "ミラーをロックしました。", 2},
      // The time limit ends the wait, told in words.
      {0, {}, "通信を確認してください。", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requests);
    peer.Clear_Rules();
    for (const QByteArray& a : c.answers) peer.On("CONF/177\r\n", {a}, 1);
    msgs.boxes.clear();
    sounds.played.clear();
    TrackModeRadial = c.radial;
    const std::int64_t start = Tick_Ms();
    Wait_Leica_Lock(host, 20);
    EXPECT_EQ(msgs.Texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(sounds.played.size(), c.sounds);
    EXPECT_EQ(Sent().count("CONF/177\r\n"), c.requests);
    EXPECT_FALSE(host.lbl_max.visible);
    EXPECT_EQ(host.lbl_max.text, QStringLiteral("　測　定　中"));
    EXPECT_EQ(host.comm.RThreshold(), 1);
    if (c.answers.empty()) {
      EXPECT_LE(Tick_Ms() - start, 20000 + TsWaitMs + 1000);
    }
  }
  // Still searching when the time runs out: no lock, and told so.
  peer.Clear_Rules();
  peer.On("CONF/177\r\n", {QByteArray("0177/0002\r\n")});
  msgs.boxes.clear();
  Idle_Catches_Up();
  const std::int64_t start = Tick_Ms();
  Wait_Leica_Lock(host, 5);
  clock.on_idle = nullptr;
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("通信を確認してください。")});
  EXPECT_GE(Sent().count("CONF/177\r\n"), 2);
  EXPECT_LE(Tick_Ms() - start, 5000 + TsWaitMs + 2000);
  Settle();
  // The search command asks for the verdict at once.
  peer.Clear_Rules();
  peer.On("CONF/177\r\n", {QByteArray("0177/0001\r\n")});
  Send_Leica_Gsi_Command(host, 12, {});
  EXPECT_EQ(Sent(), "POSIT/S/10/10\r\nCONF/177\r\n");
  EXPECT_EQ(TsPendingCommand, 0);
  EXPECT_FALSE(host.timer.enabled);
  TrackModeRadial = 0;
  WorkMode = 0;
}

TEST_F(Gsi_Link, TurnZenithFromTheHeights) {
  StakeoutTurnHorizontalOnly = 0;
  StakeAngleUnit = 0;
  StationIndex = 1;
  PointH[1] = 10;
  PointH[2] = 12;
  PointH[3] = -9999;
  // dh = 12 - 10 + 1.5 - 1.5 = 2 over 20 m: zenith 84°17'21.9" rounds to 84°17'22".
  struct { Long target; Double ih; const char* kyori; const char* text; } cases[] = {
      {2, 1.5, "20", "POSIT/A/100.0000/84.1722"},
      {MaxPoints + 1, 1.5, "20", "POSIT/A/100.0000/"},  // a target by coordinates has no height
      {3, 1.5, "20", "POSIT/A/100.0000/"},
      {2, 0, "20", "POSIT/A/100.0000/"},
      {2, 1.5, "0", "POSIT/A/100.0000/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    TargetIndex = c.target;
    KeptIH = KeptFH = c.ih;
    host.kyori.text = c.kyori;
    Send_Leica_Gsi_Command(host, 11, "100.0000");
    EXPECT_EQ(Sent(), QByteArray(c.text) + "\r\n");
  }
  StationIndex = TargetIndex = 0;
  KeptIH = KeptFH = 0;
  PointH[1] = PointH[2] = PointH[3] = 0;
}

TEST_F(Gsi_Link, HorizontalTurnAimsANonprismSearch) {
  StakeoutTurnHorizontalOnly = 1;
  StakeAngleUnit = 0;
  host.modes.items = {"H", "HV", "H90", "HVS", "ﾉﾝﾌﾟﾘ", "ｼｰﾄ", "FAST", "ｻｰﾁ", "ﾉﾝﾌﾟﾘ+"};
  host.ih.text = "1.5", host.fh.text = "1.5", host.kyori.text = "20", host.dh.text = "10";
  LatestVerticalText = "95.0000";
  LatestSlopeDistText = "10.0";
  // The ground on the slope of the last reading, 20 m out: zenith 99°12'38.4".
  struct { int index; Byte search_max; Byte ready; const char* text; } cases[] = {
      {8, 2, 1, "POSIT/A/100.0000/99.1238"},
      {8, 2, 0, "POSIT/A/100.0000/"},  // no zenith to aim at: stays horizontal
      {8, 0, 1, "POSIT/A/100.0000/"},
      {3, 2, 1, "POSIT/A/100.0000/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " " << int(c.search_max) << " " << int(c.ready));
    host.modes.index = c.index;
    NonPrismSearchMax = c.search_max;
    NonPrismZenithReady = c.ready;
    NonPrismSearchOn = 0;
    NonPrismSearchTries = 4;
    const bool aimed = QByteArray(c.text).size() > 17;
    Send_Leica_Gsi_Command(host, 11, "100.0000");
    EXPECT_EQ(Sent(), QByteArray(c.text) + "\r\n");
    EXPECT_EQ(NonPrismSearchOn, aimed ? 1 : 0);
    EXPECT_EQ(NonPrismSearchTries, aimed ? 5 : 4);
  }
  StakeoutTurnHorizontalOnly = 0;
  NonPrismSearchMax = 0;
  NonPrismZenithReady = 0;
}

}  // namespace
}  // namespace brolvex::test
