/*
 * Runs the TPS1200's GeoCOM driver against a scripted serial peer and checks the exact request
 * bytes, the parsed replies, the messages shown and how long a silent instrument is waited for.
 * The table tests call the text functions without a link; the others script answers with peer.On,
 * call the driver, then compare Sent(), msgs.Texts() and the global Ts state. Sent() also empties
 * what it returns, so a bare call discards one step's bytes before the next. Settings and the
 * pending command are globals, so the cases set what they depend on before the call.
 */
#include <QFile>
#include <cmath>
#include <numbers>

#include "core/Services.h"
#include "instruments/Angle_Set.h"
#include "instruments/GeoCom.h"
#include "instruments/Search_Panel.h"
#include "core/Numbers.h"
#include "platform/Cp932.h"
#include "Link_Test_Support.h"
#include "Motor_Test_Support.h"

namespace brolvex::test {
namespace {

// Opens the link as model 27, under which the driver speaks GeoCOM; the tracking test changes the
// model to 6 and expects nothing to be sent. The turn site is cleared before the base fixture is
// torn down.
struct GeoCom_Link : Link_Fixture {
  void SetUp() override {
    Link_Fixture::SetUp();
    TsModel = 27;
    Open_Link();
    Set_Up_Turn_Site();
  }
  void TearDown() override {
    Clear_Turn_Site();
    // A test may have registered a panel that is a local of its body. It is already destroyed
    // here, so the global pointer must be dropped before anything uses it.
    Set_Shown_Search_Panel(nullptr);
    Link_Fixture::TearDown();
  }
};

TEST(GeoCom_Table, RequestTextsAndWaitModes) {
  SearchRangeHDeg = 10, SearchRangeVDeg = 10;
  // Both ranges are 10 degrees, so one radian text, about 0.1745, serves all the range fields
  // expected below.
  const QString r10 = General_Number_Text(10 * std::numbers::pi / 180);
  struct Case {
    Byte code;
    // How the text is used depends on the code. For 6 it is an angle in degrees, so 90.0000 goes
    // out as pi/2 in radians, 1.5707963267949; for 34 and 41 the pair is passed on unchanged.
    const char* text;
    QString request;
    // Selects how the sender waits for the reply: 0 leaves it to the receive cycle, as code 1
    // does, while 5 gives code 42 its 20 seconds.
    Byte mode;
  } cases[] = {
      {1, "", "%R1Q,17017:2", 0},
      {6, "90.0000", "%R1Q,2113:1.5707963267949", 1},
      {34, "1.5,1.2", "%R1Q,9027:1.5,1.2,0,0,0", 6},
      {12, "", "%R1Q,9037:" + r10 + "," + r10 + ",0", 5},
      {41, "1.5,1.2", "%R1Q,9043:1.5,1.2," + r10 + "," + r10 + ",1", 1},
      {36, "3", "%R1Q,2008:3,1", 1},
      {42, "", "%R1Q,9052:", 5},
      {47, "", "%R1Q,17031:", 3},
  };
  for (const Case& c : cases) {
    QByteArray request;
    // No case expects 99, so a mode that the function leaves unwritten fails the comparison.
    Byte mode = 99;
    ASSERT_TRUE(GeoCom_Request(c.code, QString::fromLatin1(c.text), request, mode)) << int(c.code);
    EXPECT_EQ(request, c.request.toLatin1()) << int(c.code);
    EXPECT_EQ(mode, c.mode) << int(c.code);
  }
  QByteArray request;
  Byte mode = 0;
  // Codes without a GeoCOM request must be refused, so that the sender has nothing to put on the
  // line.
  for (Byte none : {0, 3, 4, 8, 18, 23, 25, 53}) EXPECT_FALSE(GeoCom_Request(none, QString(), request, mode));
}

TEST(GeoCom_Table, ErrorTexts) {
  EXPECT_EQ(Tps1200_Error_Text(8710, 40), QStringLiteral("TPS1200 ターゲットが検出されません。  cmd=40"));
  EXPECT_EQ(Tps1200_Error_Text(5, 12), QStringLiteral("TPS1200 モーター駆動が利用できません（TCA がありません。)  cmd=12"));
  // 1283 has no wording of its own, so the bare number is shown instead, still followed by the
  // command code.
  EXPECT_EQ(Tps1200_Error_Text(1283, 7), QStringLiteral("TPS1200 エラーＮＯ 1283  cmd=7"));
}

TEST_F(GeoCom_Link, CycleParserTakesOnlyMeasurementReplies) {
  // After the return code 0 come the horizontal and vertical angles in radians and the distance.
  // pi/2 becomes 90.0000, and 12.3456 is rounded to three decimals, 12.346.
  const QByteArray reply = "%R1P,0,0:0,1.5707963267949,1.5707963267949,12.3456,2\r\n";
  struct Case {
    // -1 means a reading was taken, 0 that there is none. Pending codes 1 and 38 take angles and
    // distance, 2 takes the angles only, and 5 and 13 do not accept a measurement even from a
    // well-formed reply.
    Byte pending;
    Integer result;
    const char* distance;
  } cases[] = {{1, -1, "12.346"}, {38, -1, "12.346"}, {2, -1, ""}, {5, 0, ""}, {13, 0, ""}};
  for (const Case& c : cases) {
    TsPendingCommand = c.pending;
    TsReplyCount = 0;
    // The parser must remove one line up to its CR LF and keep what follows, also when it ignores
    // the reply; otherwise the start of the next reply would be lost.
    CommRxBuffer = reply + "rest";
    const Ts_Reading r = Parse_Tps1200_Reply(host, CommRxBuffer, 0);
    EXPECT_EQ(r.result, c.result) << int(c.pending);
    EXPECT_EQ(r.distance_text, QString::fromLatin1(c.distance)) << int(c.pending);
    EXPECT_EQ(CommRxBuffer, QByteArray("rest"));
    EXPECT_EQ(r.has_distance, c.distance[0] != 0) << int(c.pending);
    if (c.result == -1) {
      EXPECT_EQ(r.horizontal_text, QStringLiteral("90.0000"));
      EXPECT_EQ(r.vertical_text, QStringLiteral("90.0000"));
      EXPECT_DOUBLE_EQ(r.vertical, 90.0);
      EXPECT_EQ(TsReplyCount, 1);
    } else {
      EXPECT_TRUE(r.horizontal_text.isEmpty());
      EXPECT_EQ(TsReplyCount, 0);
    }
  }
  // An error reply stops the measurement and names the return code.
  peer.On("%R1Q,17017:6\r\n", {"%R1P,0,0:0\r\n"});
  // The peer's rule for the stop request stays in force for the odd replies below, the first of
  // which sends it too.
  TsPendingCommand = 1;
  CommRxBuffer = "%R1P,0,0:8710\r\n";
  EXPECT_EQ(Parse_Tps1200_Reply(host, CommRxBuffer, 0).result, 0);
  EXPECT_EQ(Sent(), QByteArray("%R1Q,17017:6\r\n"));
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("TPS1200エラー No= 8710")});
  // A return code beyond 16 bits is still an error; one that is no number is
  // not a reply at all, never a success with stale or odd values.
  struct Odd {
    const char* line;
    const char* sent;
    const char* message;
  } odd[] = {{"%R1P,0,0:40000,1.5,1.5,12\r\n", "%R1Q,17017:6\r\n", "TPS1200エラー No= 40000"},
             {"%R1P,0,0:x1,1.5,1.5,12\r\n", "", nullptr}};
  // 40000 is above 32767, the largest signed 16-bit value; narrowed to 16 bits it would turn into
  // -25536 and the message would name the wrong code.
  for (const Odd& o : odd) {
    SCOPED_TRACE(o.line);
    msgs.boxes.clear();
    TsPendingCommand = 1;
    TsReplyCount = 0;
    CommRxBuffer = o.line;
    const Ts_Reading other = Parse_Tps1200_Reply(host, CommRxBuffer, 0);
    EXPECT_EQ(other.result, 0);
    ASSERT_TRUE(peer.Wait_Idle());
    EXPECT_EQ(Sent(), QByteArray(o.sent));
    EXPECT_EQ(msgs.Texts(), o.message ? QStringList{QString::fromUtf8(o.message)} : QStringList());
    EXPECT_TRUE((other.horizontal_text + other.distance_text).isEmpty());
    EXPECT_EQ(TsReplyCount, 0);
  }
}

TEST_F(GeoCom_Link, SynchronousWaitsSearchesAndLimits) {
  struct Case {
    const char* what;
    Byte code;
    const char* answer;  // nullptr: silent
    int min_ms, max_ms;
    QString message;
    // Told means the command has shown its own message, Untold that it failed silently and the
    // caller must speak, Done that it succeeded or had nothing to send.
    GeoCom_End end;
  } cases[] = {
      {"search not found", 40, "%R1P,0,0:8710\r\n", 0, 1000, Tps1200_Error_Text(8710, 40), GeoCom_End::Told},
      {"search times out", 40, nullptr, 10000, 10300, QStringLiteral("TPS1200 Cmd タイムアウト  40"), GeoCom_End::Told},
      {"PowerSearch waits 20 s", 42, nullptr, 20000, 20300, QStringLiteral("TPS1200 Cmd タイムアウト  42"),
       GeoCom_End::Told},
      {"search locked", 42, "%R1P,0,0:0\r\n", 0, 1000, QStringLiteral("ミラーをロックしました。"), GeoCom_End::Done},
      {"guide light", 19, "%R1P,0,0:0\r\n", 0, 1000, QString(), GeoCom_End::Done},
      {"guide light answered with no GeoCOM reply", 19, "E104 ?\r\n", 0, 1000, QString(), GeoCom_End::Untold},
      {"silent lock in mode 6", 16, nullptr, 2000, 2300, QString(), GeoCom_End::Untold},
      {"lock refused in mode 6", 16, "%R1P,0,0:8714\r\n", 0, 1000, QString(), GeoCom_End::Untold},
      {"lock in mode 6", 16, "%R1P,0,0:0\r\n", 0, 1000, QString(), GeoCom_End::Done},
  };
  // The lock commands depend on this option; the end of this test clears it and expects them to
  // send nothing.
  TsAutoTrackModel = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A silent case is silent only because the previous case's answers are removed here.
    peer.Clear_Rules();
    msgs.boxes.clear();
    if (c.answer) peer.On("\r\n", {c.answer}, 1);
    const auto start = Tick_Ms();
    EXPECT_EQ(Send_GeoCom_Command(host, c.code, QString()), c.end);
    EXPECT_GE(Tick_Ms() - start, c.min_ms);
    EXPECT_LE(Tick_Ms() - start, c.max_ms);
    EXPECT_EQ(msgs.Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    // However the command ended, nothing may stay pending and the receive threshold must be back
    // at 1, or later data would not reach the receive handler.
    EXPECT_EQ(TsPendingCommand, 0);
    EXPECT_EQ(host.comm.RThreshold(), 1);
    ASSERT_TRUE(peer.Wait_Idle());
    Sent();
  }
  // With the panel closing on a lock, the lock message is not shown.
  Panel_Search shown;
  Set_Shown_Search_Panel(&shown);
  // With this set, a lock is reported to the shown panel, which counts it, instead of in a message
  // box.
  SearchAutoClose = 1;
  msgs.boxes.clear();
  peer.On("%R1Q,17020:0\r\n", {"%R1P,0,0:0\r\n"}, 1);
  EXPECT_EQ(Send_GeoCom_Command(host, 40, QString()), GeoCom_End::Done);
  EXPECT_EQ(shown.LockReported, 1);
  EXPECT_TRUE(msgs.Texts().isEmpty());
  // Lock commands without the lock option send nothing.
  Sent();
  TsAutoTrackModel = 0;
  // A stale pending code shows that a command which sends nothing still clears it.
  TsPendingCommand = 9;
  EXPECT_EQ(Send_GeoCom_Command(host, 15, QString()), GeoCom_End::Done);
  EXPECT_EQ(Send_GeoCom_Command(host, 3, QString()), GeoCom_End::Done);
  EXPECT_EQ(TsPendingCommand, 0);
  EXPECT_TRUE(Sent().isEmpty());
}

// The zero set of the circle (36, then 6) fails when either command does:
// an error code and a time-out are told by the command, an answer that is
// no GeoCOM reply by the angle setting; a failed set marks the request
// failed (state 2), which the backsight reads.
TEST_F(GeoCom_Link, ZeroSetFailsWhenEitherCommandDoes) {
  const char* ok = "%R1P,0,0:0\r\n";
  struct Case {
    const char* what;
    const char* mode_answer;    // to 36; nullptr: silent
    const char* circle_answer;  // to 6
    // A failure is told just once: by the command, or by the angle setting when the command ended
    // Untold.
    QStringList said;
    Byte state;
  } cases[] = {
      {"both answered", ok, ok, {}, 0},
      {"the set refused", ok, "%R1P,0,0:2\r\n", {Tps1200_Error_Text(2, 6)}, 2},
      {"the set unanswered", ok, nullptr, {QStringLiteral("TPS1200 Cmd タイムアウト  6")}, 2},
      {"the mode refused", "%R1P,0,0:2\r\n", ok, {Tps1200_Error_Text(2, 36)}, 2},
      {"no GeoCOM reply to the set", ok, "?GARBAGE?\r\n", {AngleSetUnacknowledgedText}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    peer.Clear_Rules();
    msgs.boxes.clear();
    if (c.mode_answer) peer.On("%R1Q,2008:", {c.mode_answer}, 1);
    if (c.circle_answer) peer.On("%R1Q,2113:", {c.circle_answer}, 1);
    // Without this reset, the 2 left by one failing case would let the next pass without the
    // driver setting it.
    TsRequestState = 0;
    Set_Ts_Horizontal_Angle(host, host.comm, 0);
    EXPECT_EQ(msgs.Texts(), c.said);
    EXPECT_EQ(TsRequestState, c.state);
    ASSERT_TRUE(peer.Wait_Idle());
    Sent();
  }
}

TEST_F(GeoCom_Link, TrackingSetUpByWorkMode) {
  struct Case {
    Integer work_mode;
    Byte flag, radial, stakeout, no_motor;
    // The order counts, since all the bytes are compared as one string. With flag 0 the full
    // sequence ends in 18007:1 and 9013; NoMotorSetting shortens it to 18007:0 and 18005:0 in
    // modes 1 and 61, but not in the mode 2 row.
    const char* requests;  // the request lines, "|" between them
  } cases[] = {
      {5, 1, 0, 0, 0, "18005:0|18007:0"},
      {1, 0, 0, 0, 0, "6001:2|18005:0|18007:1|9013:"},
      {1, 0, 0, 0, 1, "6001:2|18007:0|18005:0"},
      {2, 0, 1, 0, 1, "6001:2|18005:0|18007:1|9013:"},  // the exception is the radial setting's only
      {2, 1, 0, 1, 0, "18007:0|18005:1"},
      {61, 0, 0, 1, 1, "6001:2|18007:0|18005:0"},
      {42, 1, 2, 0, 0, "18005:0|18007:0"},
  };
  TsAutoTrackModel = 1;
  // Answers every request line, so no step of the sequence ends in a time-out and its message.
  peer.On("\r\n", {"%R1P,0,0:0\r\n"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requests);
    WorkMode = c.work_mode;
    TrackModeRadial = c.radial, TrackModeStakeout = c.stakeout, NoMotorSetting = c.no_motor;
    Set_Tps1200_Tracking_Mode(host, c.flag);
    ASSERT_TRUE(peer.Wait_Idle());
    QByteArray expected;
    for (const QByteArray& r : QByteArray(c.requests).split('|')) expected += "%R1Q," + r + "\r\n";
    EXPECT_EQ(Sent(), expected);
  }
  EXPECT_TRUE(msgs.Texts().isEmpty());
  TsModel = 6;
  Set_Tps1200_Tracking_Mode(host, 0);
  EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(GeoCom_Link, CycleRequestArmsTheTimer) {
  Send_GeoCom_Command(host, 1, QString());
  EXPECT_EQ(Sent(), QByteArray("%R1Q,17017:2\r\n"));
  EXPECT_EQ(TsPendingCommand, 1);
  EXPECT_TRUE(host.timer.Enabled());
  // The times are equal because the cycle request returns without waiting; the reply is left to
  // the timer and the receive handler.
  EXPECT_EQ(TsSendTime, Tick_Ms());
  // With the port closed nothing is sent and nothing changes.
  host.Comm().Set_PortOpen(false);
  Send_GeoCom_Command(host, 7, QString());
  EXPECT_EQ(TsPendingCommand, 1);
  EXPECT_TRUE(host.timer.Enabled());
  Open_Link();
  // Still empty after reopening: the refused command was dropped, not kept for later.
  EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(GeoCom_Link, TurnToPointKeepsElevationAndOffersSearch) {
  peer.On("%R1Q,2107:1\r\n", {"%R1P,0,0:0,0.5,1.5707963267949\r\n"});
  peer.On("%R1Q,9027:", {"%R1P,0,0:0\r\n"});
  peer.On("%R1Q,9037:", {"%R1P,0,0:0\r\n"});
  msgs.answers = {AnsNo};
  // The target (0, 20) lies at 90 degrees, hence pi/2 as the horizontal angle. The vertical angle
  // repeats the one just read, and the 0.5 read as horizontal does not enter the request.
  Turn_Leica_To_Point(host, 0, 20);
  QByteArray sent = Sent();
  EXPECT_EQ(sent, "%R1Q,2107:1\r\n%R1Q,9027:1.5707963267949,1.5707963267949,0,0,0\r\n");
  ASSERT_EQ(msgs.boxes.size(), 1u);
  EXPECT_EQ(msgs.boxes[0].text, QStringLiteral("サーチを実行しますか。"));
  // A circle that read 30 degrees on the backsight turns to 120 degrees.
  BacksightReading = std::numbers::pi / 6;
  msgs.answers = {AnsYes};
  Turn_Leica_To_Point(host, 0, 20);
  sent = Sent();
  // 30 + 90 = 120 degrees is 2.094395102 radians; only the leading digits are matched, leaving the
  // rounding of the last ones open.
  EXPECT_TRUE(sent.contains("%R1Q,9027:2.094395102")) << sent.toStdString() << msgs.Texts().join("|").toStdString();
  EXPECT_TRUE(sent.contains("%R1Q,9037:"));
  // Without an answer to the angle read the turn is not sent.
  peer.Clear_Rules();
  msgs.answers = {AnsOk, AnsNo};
  msgs.boxes.clear();
  Turn_Leica_To_Point(host, 0, 20);
  EXPECT_EQ(Sent(), QByteArray("%R1Q,2107:1\r\n"));
  EXPECT_EQ(msgs.Texts().first(), QStringLiteral("通信エラーです。"));
}

TEST_F(GeoCom_Link, StakeTurnZenithFromHeights) {
  KeptIH = 1.5, KeptFH = 1.6;
  host.kyori.text = QStringLiteral("20");
  peer.On("%R1Q,9027:", {"%R1P,0,0:0\r\n"});
  Send_GeoCom_Command(host, 11, QStringLiteral("90.0000"));
  Double z = std::numbers::pi / 2 - std::atan(2.1 / 20);
  // Changes z in place, from radians to rounded degrees, which is why the next line converts back.
  // Here atan(2.1 / 20) is about 5.994 degrees, so z is about 84.006.
  Round_Angle_Setting(z);
  EXPECT_EQ(Sent(), "%R1Q,9027:1.5707963267949," + General_Number_Text(z * std::numbers::pi / 180).toLatin1() +
                        ",0,0,0\r\n");
  // Without a distance, or without both heights, the present vertical angle is kept.
  peer.On("%R1Q,2107:1\r\n", {"%R1P,0,0:0,0.5,1.5707963267949\r\n"});
  struct Case {
    const char* kyori;
    // Both heights at 0 count as not entered. An empty or zero distance gives no slope to compute,
    // as the height difference is divided by it.
    Double ih, fh;
  } cases[] = {{"", 1.5, 1.6}, {"0", 1.5, 1.6}, {"20", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kyori);
    host.kyori.text = QString::fromLatin1(c.kyori);
    KeptIH = c.ih, KeptFH = c.fh;
    Send_GeoCom_Command(host, 11, QStringLiteral("90.0000"));
    EXPECT_EQ(Sent(), "%R1Q,2107:1\r\n%R1Q,9027:1.5707963267949,1.5707963267949,0,0,0\r\n");
  }
  // A station index outside the point list counts as a station without height.
  const Long station = StationIndex;
  StationIndex = PointSlots + 10;
  host.kyori.text = QStringLiteral("20");
  KeptIH = 1.5, KeptFH = 1.6;
  Send_GeoCom_Command(host, 11, QStringLiteral("90.0000"));
  EXPECT_EQ(Sent(), "%R1Q,2107:1\r\n%R1Q,9027:1.5707963267949,1.5707963267949,0,0,0\r\n");
  StationIndex = station;
  KeptIH = 0, KeptFH = 0;
}

TEST_F(GeoCom_Link, PrismListChoiceAndReadBack) {
  QTemporaryDir dir;
  AppFolder = dir.path() + "/";
  QFile f(dir.path() + "/tps1200pr.TXT");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // An entry shown is the second and third fields joined as they stand, so two spaces from each
  // make the four before the 0. The comment line is skipped and takes no entry number.
  f.write(To_Cp932(QStringLiteral("; comment\r\n0,ﾌﾟﾘｽﾞﾑ  ,  0\r\n20,ﾐﾆ    ,-30\r\n9,USER,5\r\n")));
  f.close();
  EXPECT_EQ(Load_Tps1200_Prism_List(),
            (QStringList{QStringLiteral("ﾌﾟﾘｽﾞﾑ    0"), QStringLiteral("ﾐﾆ    -30"), QStringLiteral("USER5")}));
  QStringList book;
  Services().Write_Kirokubo_Note.Install([&](Integer kind, const QString& t) { book << QString::number(kind) + " " + t; });
  peer.On("%R1Q,2024:", {"%R1P,0,0:0\r\n"});
  peer.On("%R1Q,17031:", {"%R1P,0,0:0,20,MINI\r\n"});
  peer.On("%R1Q,2126:", {"%R1P,0,0:0,3.5,-0.03\r\n"});
  // Entries count from 1, so this is type 20. Its constant of -30 mm is sent in metres as -0.03,
  // and the value read back is shown in millimetres again.
  Select_Tps1200_Prism(host, 2);
  EXPECT_EQ(Sent(), "%R1Q,2024:-0.03\r\n%R1Q,17031:\r\n%R1Q,2126:\r\n");
  const QString shown = QStringLiteral("プリズムタイプ： 20  名称： MINI\r\n\r\nPPM： 3.5  定数： -30.0 です。");
  EXPECT_EQ(msgs.Texts(), QStringList{shown});
  EXPECT_EQ(book, QStringList{"997 " + shown});
  // The other prism types: by type and name (9), by type alone (others).
  struct Choice {
    Integer entry;
    const char* request;
  } choices[] = {{1, "%R1Q,17008:0\r\n"}, {3, "%R1Q,17030:9,USER\r\n"}};
  peer.On("%R1Q,17008:", {"%R1P,0,0:0\r\n"});
  peer.On("%R1Q,17030:", {"%R1P,0,0:0\r\n"});
  for (const Choice& c : choices) {
    Select_Tps1200_Prism(host, c.entry);
    EXPECT_EQ(Sent(), QByteArray(c.request) + "%R1Q,17031:\r\n%R1Q,2126:\r\n") << c.entry;
  }
  // The prism in use: its own caption, the ppm kept for the conditions, the
  // buffer emptied.
  msgs.boxes.clear();
  CommRxBuffer = "stale";
  ObsPpm.clear();
  Send_GeoCom_Command(host, 47, QString());
  EXPECT_EQ(Sent(), "%R1Q,17031:\r\n%R1Q,2126:\r\n");
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("現在のプリズムタイプ： 20  名称： MINI\r\n\r\nPPM： 3.5  定数： -30.0 です。")});
  EXPECT_EQ(ObsPpm, QStringLiteral("3.5"));
  EXPECT_TRUE(CommRxBuffer.isEmpty());
  EXPECT_EQ(TsPendingCommand, 0);
  // The installed function refers to the local book, so it must be removed before this test
  // returns.
  Services().Write_Kirokubo_Note.Uninstall();
  AppFolder.clear();
}

}  // namespace
}  // namespace brolvex::test
