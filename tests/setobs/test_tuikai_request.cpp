// The dialog's own measure request and stop, model by model, as the bytes a
// scripted instrument on a pseudo-terminal receives; the refusal of a model
// the dialog cannot measure with, the SRX model whose distance mode is
// refused, and the reply timer's time-outs.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "core/Widget_Control_gui.h"
#include "core/State.h"
#include "instruments/Faldy.h"
#include "instruments/Link_State.h"
#include "instruments/Nikon.h"
#include "instruments/Topcon.h"
#include "instruments/Topcon_Motor.h"
#include "platform/SerialPort.h"
#include "setobs/Tuikai_Voice.h"
#include "setobs/frmTuikai.h"
#include "support/Pty_Peer.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

const QByteArray Ack = "\x06";
const QByteArray TopconAckFrame = "\x06" "006\x03";

QByteArray Nikon(Byte code) {
  QByteArray f = Nikon_Command_Text(code);
  Frame_Nikon_Command(f, 1);
  return f;
}

class TuikaiRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!peer.Is_Open()) GTEST_SKIP() << peer.Error().toStdString();
    Set_Clock_Service(&clock);
    clock.on_idle = [this] {
      if (form.Comm().PortOpen()) form.Comm().Wait_For_Input(20);
    };
    TsChecksumOn = 0, TsWaitMs = 0, TsTimeoutIndex = 0, TopconCrLf = 1, PinEnabled = 0, CommLinkKind = 0;
    TsMaxRetries = 10, TopconTimerInterval = 300, TuikaiVoiceGuide = 1;
    SerialPort::Set_Device_Path(9, peer.Slave_Path());
    form.Comm().Set_CommPort(9);
    form.Comm().Set_PortOpen(true);
    ASSERT_TRUE(form.Comm().PortOpen());
    InstrumentOnline = 1;
    Tuikai_State& s = form.State();
    s.CommOpen = true;
    s.SetCircle = 0;  // past the first sight's circle
  }
  void TearDown() override {
    if (!peer.Is_Open()) return;
    form.Comm().Set_PortOpen(false);
    SerialPort::Set_Device_Path(9, QString());
    Set_Clock_Service(nullptr);
    TsModel = 0, InstrumentOnline = 0, TopconCrLf = 0;
  }
  // What the instrument has received once it has been quiet for a while;
  // given what it should receive, once that has come (a busy machine may
  // still have it on its way after the quiet).
  QByteArray Received(const QByteArray& expected = {}) {
    if (!expected.isEmpty()) { EXPECT_TRUE(peer.Wait_For_Received(expected)); }
    for (int i = 0; i < 3; ++i) {
      Wait_Ms(1);
      peer.Wait_Idle();
    }
    const QByteArray got = peer.Received();
    peer.Clear_Received();
    return got;
  }
  bool Enabled(const char* name) { return form.findChild<QWidget*>(QLatin1String(name))->isEnabled(); }

  Pty_Peer peer;
  // Steps of 100 ms: the waits of a silent instrument pass quickly.
  Manual_Clock clock{100};
  Scripted_Messages messages;
  Recording_Sounds sounds;
  frmTuikai form;
};

TEST_F(TuikaiRequest, RequestAndStopByModel) {
  const QByteArray topcon = TopconAckFrame + "\r\nZ34093\x03\r\n";
  const QByteArray motor_zero = Topcon_Frame(Topcon_Motor_Text(6, 0, 0));
  const struct Case {
    int model;
    QByteArray request, stop;
    Byte wait_state;
  } cases[] = {
      {0, "Xa\r\n\x11\r\n", "\x12\r\n", 0},
      {24, "Xa\r\n\x11\r\n", "\x12\r\n", 0},
      {25, "Xa\r\n\x11\r\n", "\x12\r\n", 0},
      {14, "Xb\r\n\x11\r\n", "\x12\r\n", 0},
      {18, "\x11\r\n", "\x12\r\n", 0},
      {1, topcon, TopconAckFrame + "\r\n" + TopconAckFrame + "\r\n", 2},
      {16, motor_zero + topcon, TopconAckFrame + "\r\n" + TopconAckFrame + "\r\n", 2},
      {17, motor_zero + topcon, TopconAckFrame + "\r\n" + TopconAckFrame + "\r\n", 2},
      {2, Nikon(1), Nikon(0), 0},
      {21, Nikon(1), Nikon(0), 0},
      {26, Nikon(1), Nikon(0), 0},
      {9, Nikon(3), "", 0},
      {3, "SET/161/0\r\n", "c\r\n", 0},
      {6, "SET/161/0\r\n", "c\r\n", 0},
      {5, "u\r\n", "c\r\n", 0},
      {4, "a", "h", 0},
      {11, "a", "", 0},
      {12, "a", "", 0},
      {13, "a", "", 0},
      {7, Faldy_Radio_Command_Bytes(9) + Faldy_Radio_Command_Bytes(3), "", 0},
      {8, Faldy_Command_Bytes(3), "", 0},
      {10, "TG\r\nRG\r\n", "", 0},
  };
  // The distance-mode commands are acknowledged, the Topcon motor's frame answered.
  peer.On("Xa\r\n", {Ack});
  peer.On("Xb\r\n", {Ack});
  peer.On(motor_zero, {TopconAckFrame + "\r\n"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    TsModel = Byte(c.model);
    TsWaitState = 9;
    form.Request_Tuikai_Measurement();
    EXPECT_EQ(Received(c.request), c.request);
    EXPECT_EQ(TsWaitState, c.wait_state);
    EXPECT_TRUE(form.Timer1().Enabled());
    EXPECT_FALSE(Enabled("CmdTourokuTs"));
    form.Timer1().Set_Enabled(false);
    form.Stop_Tuikai_Measurement();
    EXPECT_EQ(Received(c.stop), c.stop);
    form.Enable_Measure_Buttons(true);
  }
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(" / ").toStdString();

  // TopconCrLf 0: the ACK frames go without their line end, the request keeps it.
  TopconCrLf = 0;
  TsModel = 1;
  form.Request_Tuikai_Measurement();
  EXPECT_EQ(Received(TopconAckFrame + "Z34093\x03\r\n"), TopconAckFrame + "Z34093\x03\r\n");
  form.Stop_Tuikai_Measurement();
  EXPECT_EQ(Received(TopconAckFrame + TopconAckFrame), TopconAckFrame + TopconAckFrame);
  EXPECT_EQ(TopconLastRequest, "Z34093");
}

TEST_F(TuikaiRequest, RefusedModelsAndARefusedDistanceMode) {
  // Models the dialog has no request for: nothing is sent, nothing is locked.
  for (int model : {15, 19, 20, 22, 23, 27}) {
    SCOPED_TRACE(model);
    TsModel = Byte(model);
    messages.boxes.clear();
    form.Request_Tuikai_Measurement();
    EXPECT_EQ(Received(), "");
    EXPECT_EQ(messages.Texts(), QStringList{"現在のＴＳでは使用できません。"});
    EXPECT_TRUE(Enabled("CmdTourokuTs"));
    EXPECT_FALSE(form.Timer1().Enabled());
  }
  // The motorised Sokkia refusing its distance mode is reset with "*R": no
  // request pending, the buttons back on.
  TsModel = 25;
  messages.boxes.clear();
  form.Request_Tuikai_Measurement();
  EXPECT_EQ(Received("Xa\r\n*R\r\n"), "Xa\r\n*R\r\n");
  EXPECT_EQ(TsRequestState, 0);
  EXPECT_FALSE(form.Timer1().Enabled());
  EXPECT_TRUE(Enabled("CmdTourokuTs"));
}

TEST_F(TuikaiRequest, ReplyTimerTimeOuts) {
  // A plain reply times out TsTimeoutIndex + 4 seconds after the send; a
  // Topcon hand-shake above TsMaxRetries ticks.
  const struct {
    int model;
    int ticks_before, advance_ms;
    const char* message;
  } cases[] = {
      {4, 3, 1000, "タイムアウトエラーです。 4"},
      {1, 10, 300, "タイムアウトエラーです。 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    TsModel = Byte(c.model);
    messages.boxes.clear();
    form.Request_Tuikai_Measurement();
    Received();
    for (int i = 0; i < c.ticks_before; ++i) {
      clock.Advance(c.advance_ms);
      form.Timer1_Timer();
      EXPECT_TRUE(form.Timer1().Enabled()) << i;
    }
    EXPECT_TRUE(messages.Texts().isEmpty());
    clock.Advance(c.advance_ms);
    form.Timer1_Timer();
    EXPECT_EQ(messages.Texts(), QStringList{c.message});
    EXPECT_FALSE(form.Timer1().Enabled());
    EXPECT_EQ(TsWaitState, 0);
    EXPECT_TRUE(Enabled("CmdTourokuTs"));
    EXPECT_TRUE(Enabled("cmdKansokuTS"));
    EXPECT_FALSE(Enabled("cmdKanTouroku"));
    ASSERT_FALSE(sounds.played.empty());
    EXPECT_TRUE(sounds.played.back().path.endsWith("Beep_N/TimeOut.wav"));
    Received();
  }
}

// The receive events kept on after a request (the setting for it): a reply
// that comes after the dialog's request has timed out (told) and before the
// next 測定 is used for nothing (no reading shown, nothing more said,
// nothing sent back), and the next request shows only its own reading. On
// each way the dialog takes a family's replies.
TEST_F(TuikaiRequest, ALateReplyIsUsedForNothingAndTheNextRequestReadsItsOwn) {
  const QByteArray nikon_ack("\x01" "TC\x06=\x04\r\n");
  const auto tc = [](const QByteArray& body) {
    const QByteArray checked = QByteArray("TC\x02") + body + "\x03";
    return "\x01" + checked + Calc_Nikon_Bcc(checked) + "\x04\r\n";
  };
  const auto nikon = [](const char* text) {
    QByteArray f(text);
    Frame_Nikon_Command(f, 1);
    return f;
  };
  struct Rule {
    QByteArray trigger;
    std::vector<QByteArray> answer;
  };
  const struct Case {
    const char* family;
    int model;
    std::vector<QByteArray> late;   // a reading at 200°
    std::vector<Rule> own;
    const char* horizontal;
  } cases[] = {
      {"Sokkia", 0, {"0020000 0901530 2000000 00\r\n"},
       {{"Xa\r\n", {Ack}}, {"\x11\r\n", {"0012345 0901530 1234500 00\r\n"}}}, "123.4500"},
      {"Nikon", 2, {tc(" SD 000200000"), tc(" VA 009015300"), tc(" HA 020000000")},
       {{nikon("$DON"), {nikon_ack}},
        {nikon("!AVE01"), {nikon_ack}},
        {nikon("$MSR"), {nikon_ack, tc("MEASURED")}},
        {nikon("?SDS"), {tc(" SD 000123456")}},
        {nikon("?VAN"), {tc(" VA 009015300")}},
        {nikon("?HAN"), {tc(" HA 012345000")}}},
       "123.4500"},
      {"5600DR", 10, {"000 7=200.0000\r\n8=90.1234\r\n9=20.000\r\n"},
       {{"RG\r\n", {"000 7=123.4500\r\n8=90.1234\r\n9=12.345\r\n"}}}, "123.4500"},
      {"Leica GSI", 3, {"21.104+20000000 22.104+09012344 31..00+00020000 \r\n"},
       {{"SET/161/0\r\n", {"21.104+12345318 22.104+09012344 31..00+00012345 \r\n"}}}, "123.4532"},
      {"Pentax", 4, {"HHD 0200.00.00 VVD 0090.12.34 SLM 0020.000\r\n"},
       {{"a", {"HHD 0123.45.30 VVD 0090.12.34 SLM 0012.345\r\n"}}}, "123.4530"},
  };
  const QByteArray marker("\xfe\xfd\xfe", 3);
  // Lets the receive events take all the instrument has sent.
  const auto take_all = [this] {
    EXPECT_TRUE(peer.Wait_Idle());
    for (int i = 0; i < 200 && form.Comm().Wait_For_Input(5); ++i) QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  };
  const auto shown = [this] { return widget::Text(form.findChild<QWidget*>("txtSuihei")).trimmed(); };
  TsNoContinuousMeasure = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    TsModel = Byte(c.model);
    peer.Clear_Rules();
    messages.boxes.clear();
    for (const char* b : {"txtSuihei", "txtVerti", "txtKyori1", "txtKyori2"})
      widget::Set_Text(form.findChild<QWidget*>(b), QString());
    form.State().TsRegisterMode = 2;   // measured, not registered
    TsReplyCount = 0;
    form.Comm().Set_RThreshold(1);
    form.Request_Tuikai_Measurement();
    for (int i = 0; i < 100 && form.Timer1().Enabled(); ++i) {
      clock.Advance(1000);
      form.Timer1_Timer();
    }
    ASSERT_FALSE(form.Timer1().Enabled());
    const QStringList told = messages.Texts();
    ASSERT_EQ(told, QStringList{"タイムアウトエラーです。 4"});
    ASSERT_EQ(form.Comm().RThreshold(), 1);
    form.Comm().Output(marker);
    Received(marker);

    peer.Send(c.late);
    take_all();
    EXPECT_EQ(shown(), QString()) << "the late reply was shown";
    EXPECT_EQ(messages.Texts(), told);
    form.Comm().Output(marker);
    EXPECT_EQ(Received(marker), marker) << "the late reply was answered";

    for (const Rule& r : c.own) peer.On(r.trigger, r.answer);
    for (const char* b : {"txtSuihei", "txtVerti", "txtKyori1", "txtKyori2"})
      widget::Set_Text(form.findChild<QWidget*>(b), QString());
    TsReplyCount = 0;
    form.Request_Tuikai_Measurement();
    for (int i = 0; i < 200 && shown().isEmpty(); ++i) take_all();
    EXPECT_EQ(shown(), QString::fromLatin1(c.horizontal));
    EXPECT_EQ(messages.Texts(), told);
    form.Timer1().Set_Enabled(false);
    Received();
    form.Enable_Measure_Buttons(true);
  }
  TsNoContinuousMeasure = 0;
}

}  // namespace
}  // namespace brolvex
