#include "instruments/Topcon.h"
#include "instruments/Ts_Cycle.h"
#include "Link_Test_Support.h"
#include "platform/Cp932.h"

namespace brolvex::test {
namespace {

const QByteArray Z10("Z10091\x03\r\n");
const QByteArray Z32("Z32091\x03\r\n");
const QByteArray C067("C067\x03\r\n");
const QByteArray Nak("\x15" "021\x03\r\n");

// The angle frame answering the start: zenith, "+", horizontal angle.
const QByteArray Angle_Frame = Topcon_Frame("0901530+1234500");
// The distance frame: "?" ten places before the "m", the slope distance in
// mm before it, zenith after it, one character, the horizontal angle.
const QByteArray Distance_Frame = Topcon_Frame("?+00012345m0901530+1234500d");

QByteArray Acks(int n) {
  QByteArray a;
  for (int i = 0; i < n; ++i) a += Ack_Frame();
  return a;
}

struct Topcon_Link : Link_Fixture {
  void SetUp() override {
    Link_Fixture::SetUp();
    TsModel = 1;
    TopconTimerInterval = 300;
    TsMaxRetries = 10;
    Open_Link();
    host.modes.index = 0;
  }
  // The instrument acknowledges the start and the request, and answers the
  // hand-shakes with the given data.
  void Script(std::vector<QByteArray> after_start, std::vector<QByteArray> after_request) {
    peer.On(Z10, {Ack_Frame()});
    peer.On(Z32, {Ack_Frame()});
    peer.On(C067, std::move(after_start), 1);
    peer.On(C067, std::move(after_request), 1);
  }
};

TEST_F(Topcon_Link, StartAndMeasurementEndToEnd) {
  struct Case {
    const char* what;
    std::vector<QByteArray> after_start, after_request;
  } cases[] = {
      {"separate writes", {Ack_Frame(), Angle_Frame}, {Ack_Frame(), Distance_Frame}},
      {"two frames in one write", {Ack_Frame() + Angle_Frame}, {Ack_Frame() + Distance_Frame}},
      {"frames split, CR LF apart from the ETX",
       {Ack_Frame().left(2), Ack_Frame().mid(2), Angle_Frame.left(9), Angle_Frame.mid(9)},
       {Ack_Frame(), Distance_Frame.left(12), Distance_Frame.mid(12, Distance_Frame.size() - 14),
        QByteArray("\r\n")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    peer.Clear_Rules();
    Script(c.after_start, c.after_request);
    host.measurements.clear();
    Sent();

    Send_Ts_Initial_Request(host);
    EXPECT_EQ(TsWaitState, 1);
    EXPECT_EQ(host.timer.interval, 300);
    ASSERT_TRUE(Pump_Until([&] { return host.measurements.size() == 1; }));
    EXPECT_EQ(host.measurements[0], (std::array<QString, 3>{"123.4500", "90.1530", "0.000"}));
    EXPECT_EQ(TsMeasureRequested, 1);
    // The hand-shake, then the angle frame taken with two pairs of ACK frames.
    EXPECT_EQ(Sent(), Ack_Frame() + Z10 + C067 + Acks(4));

    Request_Ts_Measurement(host);
    EXPECT_EQ(TsWaitState, 2);
    ASSERT_TRUE(Pump_Until([&] { return host.measurements.size() == 2; }));
    EXPECT_EQ(host.measurements[1], (std::array<QString, 3>{"123.4500", "90.1530", "12.345"}));
    EXPECT_EQ(Sent(), Ack_Frame() + Z32 + C067 + Acks(4));
    EXPECT_EQ(TsWaitState, 0);
    EXPECT_EQ(TsRequestState, 0);
    EXPECT_FALSE(host.timer.enabled);
    EXPECT_FALSE(host.lbl_max.visible);
    EXPECT_TRUE(msgs.boxes.empty());
  }
}

// A frame with a wrong check is not acknowledged; the instrument's next,
// good frame is taken. More wrong frames than TsMaxRetries end the exchange.
// The instrument sends a frame again only when its own wait for the
// acknowledgement has run out, long after the program took the wrong one:
// the peer sends each repeat once the program has counted the one before.
TEST_F(Topcon_Link, BadCheckIsNotAcknowledged) {
  QByteArray bad = Distance_Frame;
  bad[bad.indexOf('\x03') - 1] = bad[bad.indexOf('\x03') - 1] == '0' ? '1' : '0';
  Script({Ack_Frame(), Angle_Frame}, {Ack_Frame(), bad});
  Send_Ts_Initial_Request(host);
  ASSERT_TRUE(Pump_Until([&] { return host.measurements.size() == 1; }));
  Sent();
  Request_Ts_Measurement(host);
  ASSERT_TRUE(Pump_Until([] { return TsWaitRetries == 1; }));
  peer.Send({Distance_Frame});
  ASSERT_TRUE(Pump_Until([&] { return host.measurements.size() == 2; }));
  EXPECT_EQ(host.measurements[1][2], QStringLiteral("12.345"));
  EXPECT_EQ(Sent(), Ack_Frame() + Z32 + C067 + Acks(4));
  EXPECT_TRUE(msgs.boxes.empty());

  TsMaxRetries = 2;
  BacksightDone = 1;
  peer.Clear_Rules();
  peer.On(Z32, {Ack_Frame()});
  peer.On(C067, {Ack_Frame(), bad});
  Request_Ts_Measurement(host);
  for (int taken = 1; taken <= TsMaxRetries; ++taken) {
    ASSERT_TRUE(Pump_Until([&] { return TsWaitRetries == taken; })) << taken;
    peer.Send({bad});
  }
  ASSERT_TRUE(Pump_Until([&] { return !msgs.boxes.empty(); }));
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("データエラーです。")});
  EXPECT_EQ(host.measurements.size(), 2u);
  EXPECT_EQ(Sent(), Ack_Frame() + Z32 + C067 + Acks(2));
  EXPECT_TRUE(host.f5.enabled);
  EXPECT_EQ(TsWaitRetries, 0);
  // The data error has ended the request: no time-out is told after it.
  EXPECT_FALSE(host.timer.enabled);
  EXPECT_EQ(TsRequestState, 0);
}

// Unanswered frames: each tick counts, from the third tick the frame is sent
// again (the hand-shake from the fourth), and the tick after TsMaxRetries
// reports the time-out with the reason of the frame.
TEST_F(Topcon_Link, RetriesAndTimeOutReasons) {
  struct Case {
    const char* what;
    bool request;            // a measurement request, else the start
    bool nak;                // the instrument answers NAK instead of keeping silent
    bool ack_request;        // the request is acknowledged, the hand-shake is not
    QByteArray resent;
    int first_resend_tick;
    int reason;
  } cases[] = {
      {"start unanswered", false, false, false, Z10, 3, 1},
      {"request refused", true, true, false, Z32, 3, 2},
      {"hand-shake unanswered", true, false, true, C067, 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    peer.Clear_Rules();
    if (c.nak) {
      peer.On(Z32, {Nak});
    }
    if (c.ack_request) {
      peer.On(Z32, {Ack_Frame()});
    }
    msgs.boxes.clear();
    if (c.request) {
      Request_Ts_Measurement(host);
      if (c.ack_request) {
        ASSERT_TRUE(Pump_Until([] { return TsWaitState == 3; }));
      }
    } else {
      Send_Ts_Initial_Request(host);
    }
    if (c.nak) { ASSERT_TRUE(Pump_Until_Taken()); }
    Sent();
    for (int tick = 1; tick <= TsMaxRetries; ++tick) {
      clock.Advance(300);
      Check_Ts_Timeout(host);
      EXPECT_TRUE(host.timer.enabled) << tick;
      EXPECT_EQ(Sent(), tick >= c.first_resend_tick ? c.resent : QByteArray()) << tick;
      Pump_Until([] { return false; }, 5);
    }
    EXPECT_TRUE(msgs.boxes.empty());
    clock.Advance(300);
    Check_Ts_Timeout(host);
    EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("タイムアウトエラーです。 %1").arg(c.reason)});
    EXPECT_FALSE(host.timer.enabled);
    EXPECT_EQ(TsWaitState, 0);
    EXPECT_EQ(TsRequestState, 0);
  }
}

// A frame with a good check that is not the awaited data frame keeps the
// reply timer armed, so the request still ends by its time-out.
TEST_F(Topcon_Link, GoodFrameWithoutDataKeepsTheTimerArmed) {
  struct Case {
    Byte measure_requested;
    QByteArray frame;
    QStringList messages;
    bool armed;
  } cases[] = {
      {1, Topcon_Frame("0901530+1234500"), {}, true},          // no "m"
      {0, Topcon_Frame("ABCDEFGHIJKLMN"), {}, true},           // no "+"
      {0, Topcon_Frame("ABC+1234500xyz"), {}, true},           // "+" too early
      {1, Topcon_Frame("x+00012345m0901530+1234500d"), {QStringLiteral("ＴＳを斜距離モードに変更してください。")}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame.toStdString());
    msgs.boxes.clear();
    TsWaitState = 0;
    TsMeasureRequested = c.measure_requested;
    host.timer.enabled = true;
    Sent();
    CommRxBuffer = c.frame;
    Ts_Reading r;
    EXPECT_EQ((r = Parse_Topcon_Reply(host, CommRxBuffer, static_cast<int>(c.frame.indexOf('\x03')))).result, 0);
    EXPECT_EQ(host.timer.enabled, c.armed);
    EXPECT_EQ(msgs.Texts(), c.messages);
    EXPECT_TRUE(r.distance_text.isEmpty());
  }
  TsMeasureRequested = 1;
  CommRxBuffer = Topcon_Frame("0901530+1234500");
  TsSendTime = Tick_Ms();
  Ts_Reading r;
  r = Parse_Topcon_Reply(host, CommRxBuffer, 0);
  clock.Advance(4000);
  Check_Ts_Timeout(host);
  EXPECT_EQ(msgs.Texts().back(), QStringLiteral("タイムアウトエラーです。 4"));
}

// Replies whose angles are not degrees (the unit letter after the angle
// fields, here gon) are refused with the word and sound of the unit check
// and give no reading; their frames are still acknowledged.
TEST_F(Topcon_Link, AnglesInAnotherUnitAreRefused) {
  const auto recorded = Read_File_Bytes(QStringLiteral(BROLVEX_FIXTURES "/instruments/topcon_gon.txt"));
  ASSERT_TRUE(recorded);
  const QList<QByteArray> lines = recorded->split('\n');
  ASSERT_GE(lines.size(), 2);
  struct { Byte measure_requested; QByteArray frame; } cases[] = {
      {1, Topcon_Frame(lines[0].trimmed())},   // distance frame
      {0, Topcon_Frame(lines[1].trimmed())},   // angle frame
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame.toStdString());
    msgs.boxes.clear();
    sounds.played.clear();
    TsWaitState = 0;
    TsReplyCount = 0;
    TsMeasureRequested = c.measure_requested;
    CommRxBuffer = c.frame;
    const Ts_Reading r = Parse_Topcon_Reply(host, CommRxBuffer, static_cast<int>(c.frame.indexOf('\x03')));
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE((r.horizontal_text + r.vertical_text + r.distance_text).isEmpty());
    EXPECT_EQ(TsReplyCount, 0);
    EXPECT_EQ(TsMeasureRequested, c.measure_requested);
    EXPECT_EQ(msgs.Texts(), QStringList{"角度の単位を度分秒（360°）に設定してください。"});
    EXPECT_EQ(Sounds_Played(), QStringList{"Alarm.wav"});
    EXPECT_EQ(Sent(), Acks(2));
  }
  // The same replies in degrees are read.
  TsMeasureRequested = 1;
  CommRxBuffer = Topcon_Frame("?+00043575m0970930+1317260d");
  const Ts_Reading r = Parse_Topcon_Reply(host, CommRxBuffer, 0);
  EXPECT_EQ(r.result, -1);
  EXPECT_EQ(r.horizontal_text + " " + r.vertical_text + " " + r.distance_text, "131.7260 97.0930 43.575");
  EXPECT_DOUBLE_EQ(r.horizontal, 131.726);
  EXPECT_DOUBLE_EQ(r.vertical, 97.093);
  EXPECT_DOUBLE_EQ(r.slope_distance, 43.575);
  EXPECT_TRUE(r.has_distance);
  EXPECT_EQ(msgs.Texts().size(), 1);
}

TEST_F(Topcon_Link, StatusFramesAndStrayFrames) {
  struct Case {
    Byte wait_state;
    QByteArray frame;
    QByteArray answer;
    Byte wait_state_after;
  } cases[] = {
      {0, Ack_Frame(), {}, 0},                          // an acknowledgement while data is awaited
      {0, Topcon_Frame("TMS0000"), Ack_Frame(), 0},     // a status answer is acknowledged
      {0, "short\x03\r\n", {}, 0},                      // below 10 characters
      {1, Angle_Frame, {}, 1},                          // no acknowledgement during the hand-shake
      {1, Ack_Frame(), C067, 3},
      {2, Ack_Frame(), C067, 3},
      {3, Ack_Frame(), {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame.toStdString());
    TsWaitState = c.wait_state;
    Sent();
    CommRxBuffer = c.frame;
    Ts_Reading r;
    EXPECT_EQ((r = Parse_Topcon_Reply(host, CommRxBuffer, static_cast<int>(c.frame.indexOf("\r\n")))).result, 0);
    EXPECT_EQ(Sent(), c.answer);
    EXPECT_EQ(TsWaitState, c.wait_state_after);
  }
}

}  // namespace
}  // namespace brolvex::test

namespace brolvex::test {
namespace {

// The GPT9000 aims by itself before measuring in the prism modes; an aim
// that does not end ready sends no request.
TEST_F(Topcon_Link, AutoCollimationBeforeTheRequest) {
  struct Case {
    const char* status;
    QStringList messages;
    QByteArray request;
  } cases[] = {
      {"TMS0000", {}, Ack_Frame() + QByteArray("Z34093\x03\r\n")},
      {"TMS8004", {QStringLiteral("自動視準 エラー GPT")}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    TsModel = 16;
    VoiceGuideOn = 1;
    host.modes.index = 3;
    Gpt9000AimDone = 0;
    msgs.boxes.clear();
    peer.Clear_Rules();
    // The three frames before the status query are answered; the request
    // itself is not, so its state is still that of a request sent.
    peer.On("\x03\r\n", {Ack_Frame()}, 3);
    // The frame's answer and the status reply, in one write.
    peer.On(Topcon_Frame("TMS"), {Ack_Frame() + Topcon_Frame(c.status)});
    Sent();
    Request_Ts_Measurement(host);
    const QByteArray sent = Sent();
    const QByteArray head = Topcon_Frame("ZB0") + Z10 + Topcon_Frame("AIM") + Topcon_Frame("TMS") + Ack_Frame();
    EXPECT_TRUE(sent.startsWith(head)) << sent.toStdString();
    EXPECT_EQ(sent.mid(head.size()), c.request);
    EXPECT_EQ(msgs.Texts(), c.messages);
    EXPECT_EQ(Gpt9000AimDone, 0);
    EXPECT_EQ(TsRequestState, c.request.isEmpty() ? 0 : 1);
    EXPECT_EQ(host.timer.enabled, !c.request.isEmpty());
    // The search sound loops while the instrument aims.
    EXPECT_EQ(Sounds_Played().mid(1), (QStringList{QStringLiteral("LSerch.WAV"), QString()}));
    sounds.played.clear();
    host.timer.enabled = false;
    // The instrument goes quiet; its answers still on the way are let through and dropped.
    peer.Clear_Rules();
    Settle();
    TsWaitState = 0;
  }
  VoiceGuideOn = 0;
}

}  // namespace
}  // namespace brolvex::test
