#include "instruments/Distance_Readings.h"
#include "core/Text.h"
#include "instruments/Sokkia.h"
#include "instruments/Ts_Cycle.h"
#include "Link_Test_Support.h"

namespace brolvex::test {
namespace {

const QByteArray Dc1("\x11\r\n");
const QByteArray Dc2("\x12\r\n");

// A blank-separated reply: distance, zenith, horizontal angle (7 digits
// each), the two-hex-digit sum of the 24 characters before it, CR LF.
QByteArray Reply(const char* d, const char* v, const char* h) {
  const QByteArray body = QByteArray(d) + ' ' + v + ' ' + h + ' ';
  return body + Byte_Sum_Hex(body.right(24)) + "\r\n";
}

struct Sokkia_Link : Link_Fixture {
  void SetUp() override {
    Link_Fixture::SetUp();
    TsModel = 0;
    Open_Link();
    host.modes.index = 0;
  }
  // Puts one reply into the receive buffer and parses it as the dispatcher would.
  Ts_Reading Parse(const QByteArray& line) {
    CommRxBuffer = line;
    return Parse_Sokkia_Reply(host, CommRxBuffer, static_cast<int>(line.indexOf("\r\n")));
  }
};

TEST_F(Sokkia_Link, ReplyLayoutsChecksumAndFieldErrors) {
  struct Case {
    int model;
    Byte checksum_on;
    QByteArray line;
    Integer result;
    const char *h, *v, *d;
    QStringList messages;  // each followed by the kept text
  } cases[] = {
      {0, 1, "0012345 0901530 1234500 80\r\n", -1, "123.4500", "90.1530", "12.345", {}},
      // Only the last 28 characters of the line and 7 of each piece count.
      {0, 1, "0000012345 0901530 1234500 80\r\n", -1, "123.4500", "90.1530", "12.345", {}},
      {0, 0, Reply("0123456", "0901530", "1234500"), -1, "123.4500", "90.1530", "123.456", {}},
      {24, 0, Reply("0123456", "0901530", "1234500"), -1, "123.4500", "90.1530", "12.346", {}},
      {0, 1, "0012345 0901530 1234500 81\r\n", 0, "", "", "", {QStringLiteral("チェックサムエラー =")}},
      {0, 0, "0012345 0901530 1234500 81\r\n", -1, "123.4500", "90.1530", "12.345", {}},
      {0, 0, Reply("0012345", "0901530", "E123456"), 0, "", "", "",
       {QStringLiteral("水平角の測定データエラー =")}},
      {0, 0, "E       E       E       00\r\n", 0, "", "", "",
       {QStringLiteral("水平角の測定データエラー ="), QStringLiteral("鉛直角の測定データエラー ="),
        QStringLiteral("斜距離の測定データエラー =")}},
      // A reply without its pieces is rejected like one with empty fields.
      {0, 0, "001234567890123456789012345\r\n", 0, "", "", "",
       {QStringLiteral("水平角の測定データエラー ="), QStringLiteral("鉛直角の測定データエラー =")}},
      // Comma layouts: the pieces as received, the horizontal one cut at its CR.
      {0, 0, "xxEa ,1,2,3,12.345,90.1530,123.4500\r\n", -1, "123.4500", "90.1530", "12.345", {}},
      {0, 0, "Ea,1,2,3,4,12.345,90.1530,123.4500\r\n", -1, "123.4500", "90.1530", "12.345", {}},
      {0, 0, "XYZ12345Ea,1,2,3,4,5,12.345,90.1530,123.4500\r\n", -1, "123.4500", "90.1530", "12.345", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    TsModel = static_cast<Byte>(c.model);
    TsChecksumOn = c.checksum_on;
    msgs.boxes.clear();
    Sent();
    const Byte count_before = TsReplyCount;
    const Ts_Reading r = Parse(c.line);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.horizontal_text, QString::fromUtf8(c.h));
    EXPECT_EQ(r.vertical_text, QString::fromUtf8(c.v));
    EXPECT_EQ(r.distance_text, QString::fromUtf8(c.d));
    ASSERT_EQ(msgs.boxes.size(), c.messages.size());
    for (qsizetype i = 0; i < c.messages.size(); ++i) EXPECT_TRUE(msgs.boxes[i].text.startsWith(c.messages[i]));
    if (!c.messages.isEmpty()) {
      EXPECT_TRUE(msgs.boxes[0].text.endsWith(QStringLiteral("\r\n")));
    }
    // DC2 ends every sight; fields rejected after a good sum get a second one.
    const bool fields_rejected = c.result == 0 && !c.messages[0].startsWith(QStringLiteral("チェックサム"));
    EXPECT_EQ(Sent(), fields_rejected ? Dc2 + Dc2 : Dc2);
    EXPECT_EQ(TsReplyCount, c.result == -1 ? count_before + 1 : count_before);
    EXPECT_FALSE(host.timer.enabled);
  }
}

TEST_F(Sokkia_Link, ChecksumOfSmallSumsHasALeadingZero) {
  EXPECT_EQ(Byte_Sum_Hex(QByteArray("\x05\x05")), QByteArray("0A"));
  EXPECT_EQ(Byte_Sum_Hex(QByteArray()), QByteArray("00"));
  TsChecksumOn = 1;
  EXPECT_EQ(Check_Sokkia_Checksum("no line end"), -1);
  TsChecksumOn = 0;
  EXPECT_EQ(Check_Sokkia_Checksum("no line end"), 0);
}

// A full measurement against the scripted instrument: DC1 is answered with
// the reply, which the receive event hands to the screen; DC2 ends it.
TEST_F(Sokkia_Link, MeasurementEndToEndWholeAndSplit) {
  TsChecksumOn = 1;
  const QByteArray reply = "0012345 0901530 1234500 80\r\n";
  // Whole, split, and with a stray second line in the same write, which
  // must not become a second reading of the sight.
  const std::vector<std::vector<QByteArray>> deliveries = {
      {reply}, {reply.left(3), reply.mid(3, 10), reply.mid(13, 13), reply.mid(26)}, {reply + reply}};
  for (const auto& pieces : deliveries) {
    peer.Clear_Rules();
    peer.On(Dc1, pieces, 1);
    host.measurements.clear();
    Sent();
    Request_Ts_Measurement(host);
    EXPECT_EQ(TsRequestState, 1);
    EXPECT_TRUE(host.timer.enabled);
    EXPECT_FALSE(host.f5.enabled);
    ASSERT_TRUE(Pump_Until([&] { return !host.measurements.empty(); }));
    EXPECT_EQ(host.measurements[0], (std::array<QString, 3>{"123.4500", "90.1530", "12.345"}));
    EXPECT_EQ(Sent(), Dc1 + Dc2);
    EXPECT_EQ(host.measurements.size(), 1u);
    EXPECT_EQ(TsRequestState, 0);
    EXPECT_FALSE(host.timer.enabled);
    EXPECT_FALSE(host.lbl_max.visible);
    EXPECT_EQ(host.comm.RThreshold(), 0);
    EXPECT_TRUE(CommRxBuffer.isEmpty());
    EXPECT_EQ(Sounds_Played(), QStringList{QStringLiteral("beep.wav")});  // sound 19 as the plain beep
    sounds.played.clear();
  }
}

// The continuous mode: the instrument sends reading after reading; two of
// them arrive in one write. DC2 goes out only after the last reading.
TEST_F(Sokkia_Link, ContinuousReadingsTwoInOneWrite) {
  host.modes.index = 5;
  DistReadingCount = 3;
  QString sight_distance;
  Integer sight_result = 0;
  host.on_measurement = [&](const QString&, const QString&, const QString&) {
    Ts_Reading sight = host.readings.back();
    sight_result = Accumulate_Distance_Readings(host, sight);
    sight_distance = sight.distance_text;
  };
  peer.On("Xb\r\n", {"\x06"});
  peer.On(Dc1, {Reply("0012345", "0901530", "1234500") + Reply("0012347", "0901530", "1234500"),
                Reply("0012346", "0901530", "1234500")});
  Request_Ts_Measurement(host);
  ASSERT_TRUE(Pump_Until([&] { return host.measurements.size() == 3; }));
  EXPECT_EQ(sight_result, -1);
  EXPECT_EQ(sight_distance, QStringLiteral("12.346"));
  EXPECT_EQ(host.kyori.text, QStringLiteral("12.346"));
  EXPECT_DOUBLE_EQ(ObsSlopeDist, 12.346);
  EXPECT_EQ(Sent(), "Xb\r\n" + Dc1 + Dc2);
}

TEST_F(Sokkia_Link, BadChecksumRejectsTheReading) {
  TsChecksumOn = 1;
  BacksightDone = 1;
  peer.On(Dc1, {"0012345 0901530 1234500 7F\r\n"});
  Request_Ts_Measurement(host);
  ASSERT_TRUE(Pump_Until([&] { return !msgs.boxes.empty(); }));
  EXPECT_TRUE(host.measurements.empty());
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("チェックサムエラー =0012345 0901530 1234500 7F\r\n")});
  EXPECT_EQ(Sent(), Dc1 + Dc2);
  EXPECT_TRUE(host.f5.enabled);
  EXPECT_EQ(TsRequestState, 0);
  EXPECT_TRUE(CommRxBuffer.isEmpty());
}

// A silent instrument: the tick waits TsTimeoutSeconds on the monotonic
// clock, then stops the instrument and reports reason 4.
TEST_F(Sokkia_Link, SilenceEndsInTheTimeOut) {
  BacksightDone = 1;
  TsTimeoutIndex = 2;  // 6 s
  Request_Ts_Measurement(host);
  Sent();
  clock.Advance(5999);
  Check_Ts_Timeout(host);
  EXPECT_TRUE(host.timer.enabled);
  EXPECT_TRUE(host.lbl_max.visible);
  EXPECT_TRUE(msgs.boxes.empty());
  clock.Advance(1);
  sounds.played.clear();
  Check_Ts_Timeout(host);
  EXPECT_EQ(Sent(), Dc2);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("タイムアウトエラーです。 4")});
  EXPECT_EQ(Sounds_Played(), QStringList{QStringLiteral("beep.wav")});  // sound 25 without the voice guide
  EXPECT_FALSE(host.timer.enabled);
  EXPECT_FALSE(host.lbl_max.visible);
  EXPECT_TRUE(host.f5.enabled);
  EXPECT_EQ(TsRequestState, 0);
  EXPECT_EQ(host.comm.RThreshold(), 0);
}

// A line too short for a reading is dropped: nothing goes to the
// instrument (its measurement may still come), F5 comes back, and the
// armed timer still ends the request.
TEST_F(Sokkia_Link, ShortReplyIsDroppedAndTheTimerStillEndsTheRequest) {
  BacksightDone = 1;
  peer.On(Dc1, {"E035\r\n"});
  Request_Ts_Measurement(host);
  ASSERT_TRUE(Pump_Until([&] { return host.f5.enabled; }));
  EXPECT_TRUE(host.measurements.empty());
  EXPECT_TRUE(msgs.boxes.empty());
  EXPECT_EQ(Sent(), Dc1);
  EXPECT_TRUE(host.timer.enabled);
  clock.Advance(4000);
  Check_Ts_Timeout(host);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("タイムアウトエラーです。 4")});
}

// The motorised model measures only when its distance mode was accepted: a
// refusal (ENQ) stops the motor with "*R" instead of asking.
TEST_F(Sokkia_Link, RefusedDistanceModeEndsTheRequestOfTheMotorisedModel) {
  TsModel = 25;
  NoMotorSetting = 1;
  host.modes.index = 3;
  peer.On("Xa\r\n", {"\x05"});
  peer.On("*R\r\n", {"\x06"});
  host.grl.text = QStringLiteral("0.354 m");
  Request_Ts_Measurement(host);
  EXPECT_EQ(Sent(), "Xa\r\n*R\r\n");
  EXPECT_EQ(TsRequestState, 0);
  EXPECT_FALSE(host.timer.enabled);
  // Told as a request without a reply, and the last shot's guidance goes.
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("タイムアウトエラーです。 4")});
  EXPECT_TRUE(host.grl.text.isEmpty());
}

// The one-way model sends DC1 without a wait or a distance-mode command;
// the P-in link to a partner card asks with "z".
TEST_F(Sokkia_Link, OneWayModelAndPartnerCardRequests) {
  TsModel = 18;
  host.modes.index = 3;
  const std::int64_t before = Tick_Ms();
  Request_Ts_Measurement(host);
  EXPECT_EQ(Tick_Ms(), before);
  EXPECT_EQ(Sent(), Dc1);
  PinEnabled = 1;
  CommLinkKind = 1;
  PinPartnerIsCard = 1;
  Request_Ts_Measurement(host);
  EXPECT_EQ(Sent(), "z\r\n");
}

}  // namespace
}  // namespace brolvex::test
