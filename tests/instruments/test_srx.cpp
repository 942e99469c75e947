#include "core/Services.h"
#include "instruments/Srx.h"
#include "Link_Test_Support.h"
#include "Motor_Test_Support.h"

namespace brolvex::test {
namespace {

struct Srx_Link : Link_Fixture {
  QStringList record_book;
  void SetUp() override {
    Link_Fixture::SetUp();
    TsModel = 25;
    Open_Link();
    Services().Write_Kirokubo_Note.Install([this](Integer kind, const QString& text) {
      record_book << QStringLiteral("%1 %2").arg(kind).arg(text);
    });
  }
  void TearDown() override {
    Services().Write_Kirokubo_Note.Uninstall();
    Link_Fixture::TearDown();
  }
};

TEST_F(Srx_Link, CommandLinesAndTheirSums) {
  struct Case {
    int code;
    Byte checksum_on;
    const char* parameter;
    QByteArray line;
  } cases[] = {
      {38, 1, "", "*/PG 0,-30,58,C1"},
      {38, 0, "", "*/PG 0,-30,58"},
      {40, 1, "", "*/PH 0,6D"},                 // sum 365
      {26, 1, "5", "/C 5"},                     // never with a sum
      {27, 1, "", "/B ,,,,,,0,,,,,,"},
      {28, 0, "", "*/PA 0,0,10.0000,10.0000"},
      {57, 0, "1,0,", "*/PA 1,0,10.0000,10.0000"},
      {17, 0, "123", "*SJ123000"},
      {0, 1, "", QByteArray(1, '\0')},
      {63, 1, "", ""},
  };
  for (const Case& c : cases) {
    TsChecksumOn = c.checksum_on;
    EXPECT_EQ(Srx_Command_Line(c.code, QString::fromLatin1(c.parameter)), c.line) << c.code;
  }
}

TEST_F(Srx_Link, RepliesByReplyMode) {
  struct Case {
    const char* what;
    int code;
    std::vector<QByteArray> answer;   // empty: silent
    Integer result;
    int min_ms, max_ms;  // elapsed on the test clock; an answer comes before the time-out
  } cases[] = {
      {"ACK", 10, {"\x06"}, -1, 0, 1900},
      {"ENQ refuses", 10, {"\x05"}, 0, 0, 1900},
      {"silent distance mode", 10, {}, 0, 2000, 2200},
      {"echo", 4, {"*ST2\r\n"}, -1, 0, 1900},
      {"a silent echo is taken at its time limit", 4, {}, -1, 2000, 2200},
      {"NAK refuses the echo", 4, {"\x15"}, 0, 0, 1900},
      {"turn acknowledged and ended", 14, {"\x06", "OK\r\n"}, -1, 0, 19000},
      {"turn acknowledged, never ended", 14, {"\x06"}, 0, 20000, 20300},
      {"turn ended in the read of its ACK", 14, {"\x06OK\r\n"}, -1, 0, 1900},
      {"past the table", 63, {}, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    peer.Clear_Rules();
    if (!c.answer.empty()) peer.On("\r\n", c.answer, 1);
    const auto start = Tick_Ms();
    EXPECT_EQ(Send_Srx_Command(host, c.code, QStringLiteral("0")), c.result);
    EXPECT_GE(Tick_Ms() - start, c.min_ms);
    EXPECT_LE(Tick_Ms() - start, c.max_ms);
    EXPECT_EQ(host.comm.RThreshold(), 1);
    ASSERT_TRUE(peer.Wait_Idle());
    Sent();
    host.comm.Set_InBufferCount(0);
  }
  host.comm.Set_PortOpen(false);
  EXPECT_EQ(Send_Srx_Command(host, 10), 0);
}

TEST_F(Srx_Link, TargetIsReadBackReportedAndRecorded) {
  struct Case {
    int code;
    std::vector<QByteArray> target_reply;  // in pieces as they arrive
    QString message;
    bool recorded;
  } cases[] = {
      {38, {"*PG 0,-30,58\r\n"}, QStringLiteral("プリズム -30mm 径58mm に設定しました。"), true},
      {39, {"*PG 0,-30,58\r\n"}, QStringLiteral("ターゲットの設定に失敗しました。"), false},
      {51, {"xx*PG 1,0,20\r\n"}, QStringLiteral("シート 0mm 径20mm です。"), true},
      // A line end before the target line does not end the reply half-way.
      {55, {"OK\r\n*PG 0,-1", "7,24\r\n"}, QStringLiteral("プリズム -17mm 径24mm に設定しました。"), true},
      // A target line without its fields tells nothing of the target.
      {51, {"*PG 0\r\n"}, QStringLiteral("ターゲットデータの取得に失敗しました。"), false},
      {38, {"*PG 0\r\n"}, QStringLiteral("ターゲットの設定に失敗しました。"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    peer.Clear_Rules();
    peer.On("*/PG", {"\x06"});
    peer.On("*PG\r\n", c.target_reply);
    msgs.boxes.clear();
    record_book.clear();
    WorkMode = 2;
    EXPECT_EQ(Send_Srx_Command(host, c.code), -1);
    EXPECT_EQ(msgs.Texts(), QStringList{c.message});
    EXPECT_EQ(record_book, c.recorded ? QStringList{QStringLiteral("998 ") + c.message} : QStringList());
    EXPECT_EQ(WorkMode, 2);
    EXPECT_TRUE(CommRxBuffer.isEmpty());
  }
  // A refused target command is reported without a read-back.
  peer.Clear_Rules();
  peer.On("*/PG", {"\x05"});
  msgs.boxes.clear();
  Sent();
  EXPECT_EQ(Send_Srx_Command(host, 36), 0);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("ターゲットの設定に失敗しました。")});
  EXPECT_EQ(Sent(), "*/PG 2,0,0\r\n");
}

TEST_F(Srx_Link, TrackingStatusLines) {
  TsTrackMode = 2;
  TrackingPaused = 0;
  WorkMode = 1;
  host.suihei.text = QStringLiteral("x");
  struct Case {
    QByteArray received;
    QByteArray left_in_buffer;
    bool cleared_fields;
  } cases[] = {
      {"no status here\r\n", "", false},                                   // emptied, nothing else
      {"*ST2 4,0,1,2,", "*ST2 4,0,1,2,", false},                           // waits for its line end
      {"*ST2 4,0,1,2,3\r\n", "", true},                                    // searching: no reading
      {"*ST2 5,0,E,2,3\r\n", "", true},                                    // an error line
      {"*ST2 5,0," + QByteArray(60, '1') + "\r\n*ST2 ", "*ST2 ", false},   // too long: dropped, the rest kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.received.toStdString());
    CommRxBuffer.clear();
    host.suihei.text = QStringLiteral("x");
    Parse_Srx_Tracking_Reply(host, c.received);
    EXPECT_EQ(CommRxBuffer, c.left_in_buffer);
    EXPECT_EQ(host.suihei.text.isEmpty(), c.cleared_fields);
  }

  // Tracking lost: the stop sequence, and the user is told.
  peer.On("*ST0\r\n", {"\x06"});
  peer.On("*R\r\n", {"\x06"});
  CommRxBuffer.clear();
  Sent();
  Parse_Srx_Tracking_Reply(host, "*ST2 3,0,1,2,3\r\n");
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("追尾が停止しました。")});
  EXPECT_EQ(Sent(), "*ST0\r\n*ST0\r\n*R\r\n");
  EXPECT_EQ(TsTrackMode, 0);
  EXPECT_EQ(TrackingPaused, -1);

  // A second "*ST0" that is not acknowledged leaves the tracking state.
  peer.Clear_Rules();
  peer.On("*ST0\r\n", {"\x06"}, 1);
  TsTrackMode = 2;
  Control_Srx_Tracking(host, 0);
  EXPECT_EQ(TsTrackMode, 2);
}

TEST(Srx_Angle, TurnFieldDigits) {
  struct Case {
    Double dms;
    const char* digits;
  } cases[] = {{123.4530, "1234530"}, {5, "0050000"}, {90, "0900000"}, {359.59595, "3595960"}};
  for (const Case& c : cases) EXPECT_EQ(Format_Srx_Angle(c.dms, 4), QByteArray(c.digits)) << c.dms;
}

struct Srx_Turn : Srx_Link {
  void SetUp() override {
    Srx_Link::SetUp();
    Set_Up_Turn_Site();
  }
  void TearDown() override {
    Clear_Turn_Site();
    Srx_Link::TearDown();
  }
};

TEST_F(Srx_Turn, PickedPointKeepsTheElevation) {
  peer.On("*/PA", {"\x06"});
  peer.On(QByteArray("\0\r\n", 3), {"0012345 0901530 1234500 80\r\n"});
  peer.On("*DHA", {"\x06", "OK\r\n"});
  Turn_Srx_To_Point(host, 0, 0, 20, NoHeight, 0);
  const QByteArray sent = Sent();
  EXPECT_TRUE(sent.startsWith("*/PA 0,0,10.0000,10.0000\r\n")) << sent.toStdString();
  EXPECT_TRUE(sent.contains("*DHA0900000VA0901")) << sent.toStdString();
  EXPECT_FALSE(sent.contains("*R\r\n"));
  EXPECT_EQ(Sounds_Played().size(), 2);
}

// An elevation read that gives no angle (a silence, a line too short to be
// a reading) turns nothing and says so.
TEST_F(Srx_Turn, FailedElevationReadDoesNotTurn) {
  const struct {
    const char* what;
    std::vector<QByteArray> reply;
    int min_ms, max_ms;   // on the test clock
  } cases[] = {
      {"silent", {}, 5000, 60000},
      {"a short line", {"0012345 09\r\n"}, 0, 4999},
  };
  Idle_Catches_Up();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    peer.Clear_Rules();
    msgs.boxes.clear();
    peer.On("*/PA", {"\x06"});
    if (!c.reply.empty()) peer.On(QByteArray("\0\r\n", 3), c.reply);
    const auto start = Tick_Ms();
    Turn_Srx_To_Point(host, 0, 0, 20, NoHeight, 0);
    EXPECT_GE(Tick_Ms() - start, c.min_ms);
    EXPECT_LE(Tick_Ms() - start, c.max_ms);
    const QByteArray sent = Sent();
    EXPECT_FALSE(sent.contains("*DHA")) << sent.toStdString();
    EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("通信エラーです。")});
  }
}

TEST_F(Srx_Turn, StakeTargetWithZenithAndUnfinishedTurn) {
  host.ih.text = QStringLiteral("1.5");
  host.fh.text = QStringLiteral("1.6");
  peer.On("*/PA", {"\x06"});
  peer.On("*DHA", {"\x06"});  // never "OK": stopped after 20 s
  peer.On("*R\r\n", {"\x06"});
  Turn_Srx_To_Point(host, 1, 0, 20, 12, 0);
  const QByteArray sent = Sent();
  EXPECT_TRUE(sent.contains("*DHA0900000VA084")) << sent.toStdString();
  EXPECT_TRUE(sent.endsWith("*R\r\n")) << sent.toStdString();
}

TEST_F(Srx_Turn, VerticalFieldOfAStakeTurn) {
  Set_Nonprism_Fields(host, "90.0000");
  struct Case {
    const char* what;
    Double target_h;      // -30 puts the zenith beyond 140 degrees
    Byte horizontal_only, nonprism_ready;
    int mode_index;       // 8 with the non-prism search on
    const char* vertical; // start of the vertical field
    bool read_vertical;   // the present elevation was asked for
    Byte search_on;
  } cases[] = {
      {"zenith beyond 140: present elevation", -30, 0, 0, 0, "VA0901", true, 0},
      {"zenith beyond 140, search without a zenith: level", -30, 0, 0, 8, "VA0900000", false, 0},
      {"zenith beyond 140, search zenith", -30, 0, 1, 8, "VA094", false, 1},
      {"horizontal only: present elevation", 12, 1, 0, 0, "VA0901", true, 0},
  };
  NonPrismSearchMax = 3;
  peer.On("*/PA", {"\x06"});
  peer.On(QByteArray("\0\r\n", 3), {"0012345 0901530 1234500 80\r\n"});
  peer.On("*DHA", {"\x06", "OK\r\n"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StakeoutTurnHorizontalOnly = c.horizontal_only;
    NonPrismZenithReady = c.nonprism_ready;
    NonPrismSearchOn = 0;
    host.modes.index = c.mode_index;
    Turn_Srx_To_Point(host, 1, 0, 20, c.target_h, 1);
    const QByteArray sent = Sent();
    EXPECT_TRUE(sent.contains("*DHA0900000" + QByteArray(c.vertical))) << sent.toStdString();
    EXPECT_EQ(sent.contains(QByteArray("\0\r\n", 3)), c.read_vertical) << sent.toStdString();
    EXPECT_EQ(NonPrismSearchOn, c.search_on);
  }
}

TEST_F(Srx_Link, TrackingOnlyOnceTakenAndMeasurementWithoutEcho) {
  // Tracking is on only once the instrument has taken its settings and its
  // start; a refusal of either is told and leaves it off.
  peer.On("*/PA", {"\x05"});
  peer.On("*TBON", {"\x06", "OK\r\n"});
  Control_Srx_Tracking(host, 2);
  EXPECT_EQ(TsTrackMode, 0);
  EXPECT_FALSE(Sent().contains("*TBON"));
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("自動視準設定 エラー SRX")});
  peer.Clear_Rules();
  msgs.boxes.clear();
  peer.On("*/PA", {"\x06"});
  peer.On("*TBON", {"\x05"});
  Control_Srx_Tracking(host, 2);
  EXPECT_EQ(TsTrackMode, 0);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("追尾開始 エラー SRX")});
  peer.Clear_Rules();
  msgs.boxes.clear();
  peer.On("*/PA", {"\x06"});
  peer.On("*TBON", {"\x06", "OK\r\n"});
  Control_Srx_Tracking(host, 2);
  EXPECT_EQ(TsTrackMode, 1);
  EXPECT_TRUE(Sent().contains("*TBON"));
  EXPECT_TRUE(msgs.Texts().isEmpty());
  // Tracking measurement: "Xb" accepted, then "*ST2", which this instrument
  // does not echo; the status lines are awaited all the same.
  peer.Clear_Rules();
  peer.On("*/PA", {"\x06"});
  BacksightDone = 1;
  WorkMode = 1;
  peer.On("Xb\r\n", {"\x06"});
  Control_Srx_Tracking(host, 1);
  EXPECT_EQ(TsTrackMode, 2);
  EXPECT_EQ(TrackingPaused, 0);
  EXPECT_EQ(host.comm.RThreshold(), 1);
  // A refused "Xb" leaves the state as it was, and is told.
  TsTrackMode = 1;
  peer.Clear_Rules();
  peer.On("*/PA", {"\x06"});
  peer.On("Xb\r\n", {"\x05"});
  msgs.boxes.clear();
  Control_Srx_Tracking(host, 1);
  EXPECT_EQ(TsTrackMode, 1);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("追尾開始 エラー SRX")});
}

}  // namespace
}  // namespace brolvex::test
