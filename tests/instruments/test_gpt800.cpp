#include "instruments/Gpt800.h"
#include "instruments/Topcon.h"
#include "instruments/Ts_Cycle.h"
#include "Link_Test_Support.h"

namespace brolvex::test {
namespace {

const QByteArray ETX("\x03");

// A tracking frame: slope distance (9) at 3, vertical (8) at 13, horizontal
// (8) at 22, "?" marker at 41, validity at 55; then the XOR check and ETX.
QByteArray Tracking_Frame(const char* dist, char marker, char valid) {
  QByteArray f(60, '0');
  f[0] = 'Q';
  f.replace(2, 9, dist);
  f.replace(12, 8, "09015300");
  f.replace(21, 8, "12345000");
  f[40] = marker;
  f[54] = valid;
  return Topcon_Frame(f);
}

QByteArray Angle_Frame(char valid) {
  QByteArray f(40, '0');
  f[0] = 'Q';
  f.replace(1, 8, "09000000");
  f.replace(10, 8, "18030150");
  f[33] = valid;
  return Topcon_Frame(f);
}

TEST(Gpt800_Frames, CommandTextsAndChecks) {
  EXPECT_EQ(Gpt800LinkRequest, QByteArray("\x02O81\x03"));
  EXPECT_EQ(Gpt800Ack, QByteArray("\x02\x06" "08\x03"));
  EXPECT_EQ(Gpt800_Frame("N"), QByteArray("N078\x03\r\n"));
  EXPECT_EQ(Gpt800_Frame("C32"), QByteArray("C32066\x03\r\n"));
  TrackingIndicatorOn = 1;
  SearchRangeHDeg = 10;
  SearchRangeVDeg = 10;
  EXPECT_EQ(Gpt800_Tracking_Setup_Text(), "ZSE14+21*000101000100010002000402d");
  EXPECT_EQ(Gpt800_Frame(Gpt800_Tracking_Setup_Text()).mid(34, 3), "043");
  struct { Integer pc; const char* text; const char* check; } prisms[] = {
      {0, "ZP1+00", nullptr}, {-30, "ZP1-30", nullptr}, {-7, "ZP1-07", "017"}, {5, "ZP1+05", nullptr},
      {130, "ZP1+30", nullptr}};
  for (const auto& p : prisms) {
    Gpt800PrismConstant = p.pc;
    EXPECT_EQ(Gpt800_Prism_Constant_Text(), p.text);
    if (p.check) {
      EXPECT_EQ(Gpt800_Frame(p.text).mid(6, 3), p.check);
    }
  }
  Gpt800PrismConstant = 0;
  TrackingIndicatorOn = 0;
}

struct Gpt800_Link : Link_Fixture {
  void SetUp() override {
    Link_Fixture::SetUp();
    TsModel = 15;
    Open_Link();
    host.modes.items = {"SET", "ｺｰｽ 1mm", "ｺｰｽ10mm", "ﾌｧｲﾝ1mm"};
  }
};

TEST_F(Gpt800_Link, CommandsAcknowledged) {
  QByteArray reply;
  peer.On("N078", {Ack_Frame()});
  EXPECT_EQ(Send_Gpt800_Command(host, 3, QString(), reply), -1);
  EXPECT_EQ(Sent(), QByteArray("N078\x03\r\n"));
  EXPECT_TRUE(reply.isEmpty());  // the bare acknowledgement is not handed on
  EXPECT_EQ(host.comm.RThreshold(), 1);

  host.modes.index = 3;
  peer.On("ZB24", {Ack_Frame()});
  EXPECT_EQ(Send_Gpt800_Command(host, 12, QString(), reply), -1);
  EXPECT_EQ(Sent(), QByteArray("ZB24030\x03\r\n"));

  // Code 0 sends nothing; codes above 15 neither.
  EXPECT_EQ(Send_Gpt800_Command(host, 0, QString(), reply), 0);
  EXPECT_EQ(Send_Gpt800_Command(host, 16, QString(), reply), 0);
  EXPECT_TRUE(Sent().isEmpty());
  EXPECT_TRUE(msgs.Texts().isEmpty());
}

TEST_F(Gpt800_Link, AckInThirdAttemptAndFailures) {
  QByteArray reply;
  int frames = 0;
  clock.on_idle = [&] {
    const int now = peer.Received().count("T34");
    if (now != frames) {
      frames = now;
      if (frames == 3) peer.Send({Ack_Frame()});
    }
  };
  EXPECT_EQ(Send_Gpt800_Command(host, 2, QString(), reply), -1);
  EXPECT_EQ(frames, 3);
  EXPECT_TRUE(msgs.Texts().isEmpty());
  clock.on_idle = nullptr;
  Sent();

  // No answer: sound 2 and the message; the tracking set-up stays silent.
  EXPECT_EQ(Send_Gpt800_Command(host, 4, QString(), reply), 0);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("ゼロセット エラー GPT8000")});
  EXPECT_EQ(Sounds_Played().size(), 1);
  EXPECT_EQ(Send_Gpt800_Command(host, 1, QString(), reply), -1);
  EXPECT_EQ(msgs.Texts().size(), 1);

  // An acknowledgement that comes after its command has ended is no answer
  // to the next command.
  peer.Send({Ack_Frame()});
  ASSERT_TRUE(peer.Wait_Idle());
  EXPECT_EQ(Send_Gpt800_Command(host, 3, QString(), reply), 0);
  EXPECT_EQ(msgs.Texts().value(1), QStringLiteral("ＳＴＯＰ エラー GPT8000"));
}

// Every command of the one-man instrument that meets a pulled cable says
// so, once, in the port's words; the command's own words are for an
// instrument that does not answer (the tracking set-up, often left
// unacknowledged, says nothing then).
TEST_F(Gpt800_Link, EveryCommandTellsAPulledCableAsSuch) {
  const struct {
    Byte code;
    const char* unanswered;  // nullptr: taken as done
  } cases[] = {{3, "ＳＴＯＰ エラー GPT8000"}, {7, "角度測定 エラー GPT8000"}, {11, "プリズム定数 エラー GPT8000"}, {1, nullptr}};
  host.comm.Set_PortOpen(false);
  for (const auto& c : cases) {
    for (const bool unplugged : {false, true}) {
      SCOPED_TRACE(std::to_string(c.code) + (unplugged ? " unplugged" : " silent"));
      Pty_Peer device;
      ASSERT_TRUE(device.Is_Open());
      SerialPort::Set_Device_Path(1, device.Slave_Path());
      Open_Link();
      msgs.boxes.clear();
      clock.on_idle = [&] {
        if (unplugged) device.Unplug();
      };
      QByteArray reply;
      const Integer result = Send_Gpt800_Command(host, c.code, QString(), reply);
      clock.on_idle = nullptr;
      QStringList told;
      if (unplugged) told << TsPortLostText;
      else if (c.unanswered) told << QString::fromUtf8(c.unanswered);
      EXPECT_EQ(msgs.Texts(), told);
      EXPECT_EQ(result, !unplugged && !c.unanswered ? -1 : 0);
      if (unplugged) {
        EXPECT_EQ(InstrumentOnline, 0);
      }
      if (host.comm.PortOpen()) host.comm.Set_PortOpen(false);
      Reset_Link_State();
      TsModel = 15;
    }
  }
  SerialPort::Set_Device_Path(1, peer.Slave_Path());
}

TEST_F(Gpt800_Link, AngleRequestWaitsForFrameAfterQ) {
  QByteArray reply;
  // An ETX before any "Q" is noise; the angle frame after it ends the wait.
  // The two pieces come well apart, so the noise is read on its own.
  peer.Set_Gap_Ms(100);
  peer.On("C32066", {QByteArray("\x15" "021\x03\r\n"), Angle_Frame('1')});
  EXPECT_EQ(Send_Gpt800_Command(host, 7, QString(), reply), -1);
  EXPECT_TRUE(reply.startsWith('Q')) << reply.toStdString();
  EXPECT_EQ(TsWaitState, 0);

  TsWaitState = 7;
  CommRxBuffer = Angle_Frame('1');
  Integer etx = 0;
  const Ts_Reading angles = Parse_Gpt800_Reply(host, CommRxBuffer, etx);
  EXPECT_EQ(angles.result, -1);
  EXPECT_EQ(angles.vertical_text, "90.0000");
  EXPECT_EQ(angles.horizontal_text, "180.3015");
  EXPECT_DOUBLE_EQ(angles.horizontal, 180.3015);
  EXPECT_FALSE(angles.has_distance);
  EXPECT_EQ(TsWaitState, 0);
}

TEST_F(Gpt800_Link, TrackingFramesParsed) {
  Integer etx = 0;
  WorkMode = 2;
  CommRxBuffer = Tracking_Frame("000123456", '0', '1') + Tracking_Frame("000200000", '0', '1');
  Ts_Reading r = Parse_Gpt800_Reply(host, CommRxBuffer, etx);
  EXPECT_EQ(r.result, -1);
  EXPECT_EQ(r.distance_text, "12.346");
  EXPECT_EQ(r.vertical_text, "90.1530");
  EXPECT_EQ(r.horizontal_text, "123.4500");
  EXPECT_DOUBLE_EQ(r.slope_distance, 12.346);
  EXPECT_EQ(etx, 63);
  r = Parse_Gpt800_Reply(host, CommRxBuffer, etx);
  EXPECT_EQ(r.result, -1);
  EXPECT_EQ(r.distance_text, "20.000");
  EXPECT_TRUE(CommRxBuffer.isEmpty());

  struct { QByteArray frame; const char* why; } invalid[] = {
      {Tracking_Frame("000123456", '?', '1'), "? at 41"},
      {Tracking_Frame("0001*3456", '0', '1'), "* in distance"},
      {Tracking_Frame("000123456", '0', '0'), "validity 0"},
  };
  // The prism lost, alone and in each pair's copy at the instrument: only
  // the copy measuring there has a display-only partner shown its readings
  // as they come, and tells it (a reading without figures); the other
  // answers requests, which a reading without figures would answer wrongly.
  const struct {
    const char* who;
    Byte lan, measure_side, mirror_side;
    bool relayed;
  } copies[] = {
      {"alone", 0, 0, 0, false},
      {"measuring at the instrument", 1, 1, 0, true},
      {"display-only at the instrument", 1, 0, 0, false},
  };
  // The stake-out's point name goes with the reading; the radial traverse
  // books its shots, and its observation's fields go, the point name stays.
  const struct {
    Integer mode;
    bool name_goes;
  } modes[] = {{ModeStake, true}, {ModeRadial, false}};
  for (const auto& c : invalid) {
    for (const auto& copy : copies) {
      for (const auto& m : modes) {
        SCOPED_TRACE(::testing::Message() << c.why << ", " << copy.who << ", mode " << m.mode);
        WorkMode = m.mode;
        LanEnabled = copy.lan;
        LanMeasureSide = copy.measure_side;
        LanMirrorSide = copy.mirror_side;
        host.calls.clear();
        host.ten.text = "x";
        host.Control(u"txtSuihei").Set_Text(QStringLiteral("90.0000"));
        host.Control(u"txtKyori").Set_Text(QStringLiteral("12.346"));
        host.Control(u"TxtGBF").Set_Text(QStringLiteral("0.400 m"));   // the stake's guidance of the last reading
        CommRxBuffer = c.frame;
        EXPECT_EQ(Parse_Gpt800_Reply(host, CommRxBuffer, etx).result, 0);
        EXPECT_EQ(host.ten.text.isEmpty(), m.name_goes);
        EXPECT_EQ(host.Control(u"txtSuihei").Text().isEmpty(), !m.name_goes);
        EXPECT_EQ(host.Control(u"txtKyori").Text().isEmpty(), !m.name_goes);
        EXPECT_EQ(host.Control(u"TxtGBF").Text(), QString());
        EXPECT_EQ(host.calls.filter(QStringLiteral("Send_Lan_Message")),
                  copy.relayed ? QStringList{QStringLiteral("Send_Lan_Message 11 ,,,")} : QStringList{});
      }
    }
  }
  WorkMode = ModeStake;
  LanEnabled = LanMeasureSide = LanMirrorSide = 0;
  // A "Q" without ETX yet: the buffer is emptied.
  CommRxBuffer = "Q0001";
  EXPECT_EQ(Parse_Gpt800_Reply(host, CommRxBuffer, etx).result, 0);
  EXPECT_TRUE(CommRxBuffer.isEmpty());
  // A bad check: dropped with sound 2.
  QByteArray bad = Tracking_Frame("000123456", '0', '1');
  bad[5] = '9';
  CommRxBuffer = bad;
  EXPECT_EQ(Parse_Gpt800_Reply(host, CommRxBuffer, etx).result, 0);
  EXPECT_EQ(Sounds_Played().size(), 1);
}

TEST_F(Gpt800_Link, HandShakeRepeatsAndAcknowledges) {
  TurnWaitSeconds = 20;
  int requests = 0;
  clock.on_idle = [&] {
    requests = peer.Received().count(Gpt800LinkRequest);
    if (requests == 3) {
      peer.Send({Gpt800FrameO1179});
      requests = 100;
    }
  };
  peer.On(Gpt800Ack, {Gpt800FrameO1280}, 1);
  EXPECT_EQ(Establish_Gpt800_Link(host, 1), -1);
  clock.on_idle = nullptr;
  const QByteArray sent = Sent();
  EXPECT_GE(sent.count(Gpt800LinkRequest), 3);
  EXPECT_GE(sent.count(Gpt800Ack), 2);
  // The status frames end in CR LF like every frame the computer sends.
  EXPECT_EQ(sent.count(QByteArray(Gpt800LinkRequest) + "\r\n"), sent.count(Gpt800LinkRequest));
  EXPECT_EQ(sent.count(QByteArray(Gpt800Ack) + "\r\n"), sent.count(Gpt800Ack));
  EXPECT_TRUE(msgs.Texts().isEmpty());

  // No answer at all: both stages are not reached; stage 1 times out.
  TurnWaitSeconds = 1;
  EXPECT_EQ(Establish_Gpt800_Link(host, 1), 0);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("接続できていません。")});
}

// The first stage ends on "O1078"/"O0077" (also when a status frame that
// keeps it waiting comes in the same read); the second stage sends the
// retry request and either gets the link or times out with its own message.
TEST_F(Gpt800_Link, SecondHandShakeStage) {
  TurnWaitSeconds = 2;
  struct {
    QByteArray first_answer;
    bool retry_answered;
    Integer result;
    QStringList texts;
    int sounds;
  } cases[] = {
      {QByteArray(Gpt800FrameO1078) + Gpt800FrameO1179, true, -1, {}, 0},
      {Gpt800FrameO0077, false, 0, {QStringLiteral("確立できませんでした。")}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    peer.Clear_Rules();
    msgs.boxes.clear();
    sounds.played.clear();
    peer.On(Gpt800LinkRequest, {c.first_answer}, 1);
    if (c.retry_answered) peer.On(Gpt800LinkRetry, {Gpt800FrameO1280}, 1);
    EXPECT_EQ(Establish_Gpt800_Link(host, 1), c.result);
    EXPECT_TRUE(Sent().contains(Gpt800LinkRetry));
    EXPECT_EQ(msgs.Texts(), c.texts);
    EXPECT_EQ(Sounds_Played().size(), c.sounds);
  }
}

TEST_F(Gpt800_Link, PowerModeQuery) {
  Plain_Control label;
  Byte mode = 9;
  peer.On("I1072", {QByteArray("\x02" "BI2174\x03")}, 1);
  Query_Gpt800_Power_Mode(host, mode, &label);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(label.text, "L O");
  EXPECT_EQ(Sent(), QByteArray("\x02I1072\x03\r\n") + QByteArray(Gpt800Ack) + "\r\n");
}

}  // namespace
}  // namespace brolvex::test
