// The hosts' receive routine: reply terminators per model, the modem and
// partner-device lines, the remote keys, and the routing of the receive event.
#include "instruments/Gpt800.h"
#include "instruments/Ts_Cycle.h"
#include "Link_Test_Support.h"

namespace brolvex::test {
namespace {

struct Receive : Link_Fixture {
  void SetUp() override {
    Link_Fixture::SetUp();
    Open_Link();
  }
};

TEST_F(Receive, ModemPartnerAndRemoteKeyLines) {
  struct Case {
    int model;
    Byte stake_info;
    QByteArray text;
    QStringList calls;
    Byte carrier_lost;
    QStringList sounds;
  } cases[] = {
      {0, 0, "\r\nNO CARRIER\r\n", {}, 1, {}},
      {1, 1, "^\r\n", {}, 0, {QStringLiteral("PinMes.wav")}},
      {0, 0, "*RCA\r\n", {QStringLiteral("cmdTouroku_Click")}, 0, {}},
      {25, 0, "*RCB\r\n", {QStringLiteral("CmdTourokuTs_Click")}, 0, {}},
  };
  VoiceGuideOn = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    TsModel = static_cast<Byte>(c.model);
    BtSendStakeInfo = c.stake_info;
    PinCarrierLost = 0;
    TsRequestState = 1;
    host.calls.clear();
    sounds.played.clear();
    Assemble_Ts_Reply(host, c.text);
    EXPECT_TRUE(CommRxBuffer.isEmpty());
    EXPECT_EQ(host.calls, c.calls);
    EXPECT_EQ(PinCarrierLost, c.carrier_lost);
    EXPECT_EQ(Sounds_Played(), c.sounds);
    EXPECT_TRUE(host.measurements.empty());
  }
  VoiceGuideOn = 0;
  // The remote keys belong to models 0 and 25 only: elsewhere the line is
  // a reply, too short to read, dropped without a word to the instrument
  // (a DC2 would end a measurement under way).
  TsModel = 14;
  host.calls.clear();
  Sent();
  Assemble_Ts_Reply(host, "*RCA\r\n");
  EXPECT_TRUE(host.calls.isEmpty());
  EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(Receive, TerminatorsByModel) {
  struct Case {
    int model;
    Byte pending;
    QByteArray text;
    int terminator;   // -1: no reply complete yet
  } cases[] = {
      {0, 0, "abc\r\ndef", 3},
      {0, 0, "abc\r", -1},           // CR alone ends no Sokkia reply
      {3, 0, "abc\r", 3},            // but a GSI one
      {27, 0, "abc\rx", 3},
      {1, 0, "abc\x03", 3},          // a Topcon frame before its CR LF
      {0, 0, "abc\x03", -1},
      {10, 0, "abc\r\n9=1\r\n", 8},  // the 5600DR waits for its "9="
      {10, 4, "9=1\r\n8=2\r\n", 8},  // or for "8=" after its command 4
      {10, 0, "abc\r\n", -1},
  };
  for (const Case& c : cases) {
    TsModel = static_cast<Byte>(c.model);
    TsPendingCommand = c.pending;
    EXPECT_EQ(Find_Ts_Terminator(c.text), c.terminator) << c.model << " " << c.text.toStdString();
  }
}

// Replies of a family whose parser is still to come are used up, one at a
// time; a buffer without any terminator is capped.
TEST_F(Receive, UnreadRepliesAreUsedUpAndTheBufferIsCapped) {
  TsModel = 2;
  TsRequestState = 1;
  Assemble_Ts_Reply(host, "\x01TC\x06=\x04\r\nrest");
  EXPECT_EQ(CommRxBuffer, "rest");
  EXPECT_EQ(TsRequestState, 0);
  EXPECT_TRUE(host.measurements.empty());

  TsModel = 0;
  CommRxBuffer.clear();
  QByteArray noise(Rx_Buffer_Cap + 1000, 'x');
  noise[noise.size() - 1] = 'y';
  Assemble_Ts_Reply(host, noise);
  EXPECT_EQ(CommRxBuffer.size(), Rx_Buffer_Cap);
  EXPECT_EQ(CommRxBuffer.back(), 'y');
}

// The dispatcher by the parser's result: a reading (-1, flag 0), an
// acknowledgement (2) and an answer that carries no reading (0), each
// giving -1 with flag 1 (the next one is looked for), an error
// the parser reported (it ends the request: 0, the reply timer off; among
// tracked readings it is dropped, and the watch for the next reading goes
// on). The TPS1200's own GSI block, while stake-out tracks
// and F7 is enabled, is read as GSI, gives the target height of its word 87
// to txtFH and is answered with GSI 8; otherwise the GeoCOM parser reads it.
TEST_F(Receive, DispatcherMapsTheParsersResults) {
  const QByteArray data("21.104+12345318 22.104+09012344 31..00+00012345 \r\n");
  const QByteArray block("110001+00000A12 21.104+12345318 22.104+09012344 31..00+00012345 87..10+00001600 \r\n");
  TsUseStakeoutOrOutput = 1;
  struct Case {
    const char* what;
    int model;
    Byte pending;
    Byte stake_tracking;
    QByteArray reply;
    Integer result;
    Byte flag;
    const char* distance;
    QByteArray sent;  // the parser's follow-up; the GSI block is answered with "?"
    bool ends;        // the request has ended
    bool tracking = false;  // the reply timer watches tracked readings, no request
  } cases[] = {
      {"GSI reading", 3, 3, 0, data, -1, 0, "12.345", {}, false},
      {"GSI acknowledgement", 3, 2, 0, "?\r\n", -1, 1, "", "GET/M/WI21/WI22\r\n", false},
      {"GSI error", 6, 3, 0, "@E112\r\n", 0, 0, "", "c\r\n", true},
      {"GSI error among tracked readings", 6, 3, 0, "@E112\r\n", 0, 0, "", "c\r\n", false, true},
      {"TPS1200 GSI block", 27, 0, 1, block, -1, 0, "12.345", "?\r\n", false},
      {"TPS1200 GeoCOM reply", 27, 0, 0, "%R1P,0,0:0\r\n", -1, 1, "", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TsModel = static_cast<Byte>(c.model);
    TsPendingCommand = c.pending;
    TrackModeStakeout = c.stake_tracking;
    host.f7.enabled = true;
    host.timer.enabled = true;
    TsReplyLate = 0;  // each case is a request of its own
    TsRequestState = c.tracking ? 0 : 1;
    TsWaitState = c.tracking ? TsWaitTracking : 0;
    host.ten.text.clear();
    host.fh.text.clear();
    Sent();
    CommRxBuffer = c.reply;
    const Ts_Reading r = Parse_Ts_Reply(host, CommRxBuffer, static_cast<int>(c.reply.indexOf('\r')), 0);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.flag, c.flag);
    if (c.ends) {
      EXPECT_FALSE(host.timer.enabled);
      EXPECT_EQ(TsRequestState, 0);
    }
    if (c.tracking) {
      EXPECT_TRUE(host.timer.enabled);
      EXPECT_EQ(TsWaitState, TsWaitTracking);
    }
    EXPECT_EQ(r.distance_text, QString::fromLatin1(c.distance));
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(host.fh.text, c.stake_tracking == 1 ? QStringLiteral("1.600") : QString());
    EXPECT_TRUE(CommRxBuffer.isEmpty());
  }
}

// Two lines read in one receive, the first an answer that is no reading
// (the GSI acknowledgement "?" of the distance mode, of the angle request or
// of an earlier command, a line of noise; a loaded machine reads them
// together): the reading behind it is read now. No further bytes need come
// to fetch it, and no time-out follows a reply that came.
TEST_F(Receive, AReadingBehindAnAnswerThatIsNoneInOneReceiveIsRead) {
  const QByteArray data("21.104+09000000 22.104+09000000 31..00+00030000 \r\n");
  const QByteArray angles("21.104+09000000 22.104+09000000 \r\n");
  struct Case {
    const char* what;
    int model;
    Byte pending;
    QByteArray received;
    QByteArray sent;       // what the first line makes the parser ask next
    const char* distance;  // of the reading handed on
  } cases[] = {
      {"acknowledged distance mode", 3, 1, "?\r\n" + data, "GET/M/WI21/WI22/WI31\r\n", "30.000"},
      {"acknowledged angle request", 6, 2, "?\r\n" + angles, "GET/M/WI21/WI22\r\n", ""},
      {"late acknowledgement", 3, 3, "?\r\n" + data, {}, "30.000"},
      {"garbage with a question mark", 6, 3, "\x7f#GARBAGE?GARBAGE%\r\n" + data, {}, "30.000"},
      {"noise", 3, 3, "#NOISE%\r\n" + data, {}, "30.000"},
  };
  TsWaitMs = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TsModel = static_cast<Byte>(c.model);
    TsPendingCommand = c.pending;
    TsReplyLate = 0;
    TsRequestState = 1;
    host.timer.enabled = true;
    host.measurements.clear();
    CommRxBuffer.clear();
    Sent();
    Assemble_Ts_Reply(host, c.received);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(host.measurements.size(), 1u);
    if (host.measurements.size() != 1) continue;
    EXPECT_EQ(host.measurements[0][0], QStringLiteral("90.0000"));
    EXPECT_EQ(host.measurements[0][2], QString::fromLatin1(c.distance));
    EXPECT_FALSE(host.timer.enabled);
    EXPECT_EQ(TsRequestState, 0);
    EXPECT_TRUE(CommRxBuffer.isEmpty());
    EXPECT_TRUE(msgs.Texts().isEmpty()) << msgs.Texts().join(u'|').toStdString();
  }
}

TEST_F(Receive, TheReceiveEventRoutesByModelAndMode) {
  // The one-man instrument in the field work modes has its own receiver: a
  // status frame that keeps it waiting is acknowledged with a link request.
  TsModel = 15;
  WorkMode = 1;
  TrackingPaused = 0;
  host.comm.Set_RThreshold(1);
  Sent();
  peer.Send({Gpt800FrameO1179});
  ASSERT_TRUE(Pump_Until([&] { return peer.Received().contains(QByteArray(Gpt800LinkRequest) + "\r\n"); }));
  EXPECT_EQ(Sent(), QByteArray(Gpt800Ack) + "\r\n" + QByteArray(Gpt800LinkRequest) + "\r\n");
  EXPECT_TRUE(CommRxBuffer.isEmpty());
  TrackingPaused = -1;

  // The motorised Sokkia's tracking status lines feed the guidance.
  TsModel = 25;
  WorkMode = 2;
  StakeActive = 1;
  TsTrackMode = 2;
  TrackingPaused = 0;
  host.suihei.text = QStringLiteral("K1");
  peer.Send({"*ST2 5,0,123.4500,90.1530,", "12.345\r\n"});
  ASSERT_TRUE(Pump_Until([&] { return host.calls.size() >= 2; }));
  EXPECT_EQ(host.calls[1], QStringLiteral("Guide_Stake 123.4500 90.1530 12.345 0 1"));
  EXPECT_TRUE(host.measurements.empty());
}

}  // namespace
}  // namespace brolvex::test
