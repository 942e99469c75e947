// The dialog's receive worker over the families' parsers: one and two
// distance requests, 測距なし, two replies in one event, the short Sokkia
// line, the modem's lines, the 5600DR marker, models without a parser, the
// bounded buffer and text that arrives while a prompt waits; and one station
// measured through a pseudo-terminal.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "core/State.h"
#include "core/Text.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Receive.h"
#include "platform/SerialPort.h"
#include "setobs/Tuikai_Auto_Steps.h"
#include "setobs/Tuikai_Link.h"
#include "setobs/Tuikai_Voice.h"
#include "support/Pty_Peer.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

QByteArray Sokkia_Reply(const char* d, const char* v, const char* h) {
  const QByteArray body = QByteArray(d) + ' ' + v + ' ' + h + ' ';
  return body + Byte_Sum_Hex(body.right(24)) + "\r\n";
}
const QByteArray Pentax = "HHD 0123.45.30 VVD 0090.12.34 SLM 0012.345\r\n";
const QByteArray Gsi = "110001+00000012 21.004+12345318 22.004+09012344 31..00+00012345 \r\n";

class Test_Host final : public Tuikai_Link_Host {
 public:
  SerialPort& Comm() override { return port; }
  Tuikai_State& State() override { return s; }
  void Touroku_Kansoku() override {
    registered << txtSuihei().Text() + "|" + Control(u"txtKyori1").Text() + "|" + Control(u"txtKyori2").Text();
    if (on_register) on_register();
  }
  void Request_Tuikai_Measurement() override { ++requests; }
  void Enable_Measure_Buttons(bool on) override { enabled = on; }
  bool Is_Automatic_Mode() const override { return false; }
  SerialPort port;
  Tuikai_State s;
  QStringList registered;
  int requests = 0;
  bool enabled = false;
  std::function<void()> on_register;
};

class TuikaiLink : public ::testing::Test {
 protected:
  void SetUp() override {
    CommRxBuffer.clear();
    TsReplyCount = 0;
    PinEnabled = 0, PinCarrierLost = 0, TsChecksumOn = 0, TsPendingCommand = 0;
    host.s.DSetCount = 0.5;
  }
  void TearDown() override {
    TsModel = 0;
    CommRxBuffer.clear();
  }
  Scripted_Messages messages;
  Recording_Sounds sounds;
  Test_Host host;
};

TEST_F(TuikaiLink, OneOrTwoRequestsPerSight) {
  TsModel = 0;
  // One distance set of a half-set class: the first reply completes the sight.
  EXPECT_TRUE(Get_Rs232c_Tuikai(host, Sokkia_Reply("0012345", "0901530", "1234500")));
  ASSERT_EQ(host.registered.size(), 1);
  EXPECT_TRUE(host.registered[0].startsWith("123.4500|"));
  EXPECT_EQ(host.requests, 0);

  // Two readings: the first reply asks for the second, which registers.
  host.s.DSetCount = 1;
  host.registered.clear();
  TsReplyCount = 0;
  EXPECT_FALSE(Get_Rs232c_Tuikai(host, Sokkia_Reply("0012345", "0901530", "1234500")));
  EXPECT_EQ(host.requests, 1);
  EXPECT_EQ(host.s.SecondDistanceAsked, 1);
  EXPECT_TRUE(host.registered.isEmpty());
  EXPECT_TRUE(Get_Rs232c_Tuikai(host, Sokkia_Reply("0012347", "0901530", "1234500")));
  ASSERT_EQ(host.registered.size(), 1);
  EXPECT_EQ(host.registered[0].section('|', 2), host.Control(u"txtKyori2").Text());
  EXPECT_FALSE(host.Control(u"txtKyori2").Text().isEmpty());
  EXPECT_EQ(host.requests, 1);

  // 測距なし: one reply, the distance blanked.
  host.registered.clear();
  host.s.SecondDistanceAsked = 0;
  host.s.NoDistanceThisSight = 1;
  host.Control(u"txtKyori2").Set_Text(QString());
  TsReplyCount = 0;
  EXPECT_TRUE(Get_Rs232c_Tuikai(host, Sokkia_Reply("0012345", "0901530", "1234500")));
  ASSERT_EQ(host.registered.size(), 1);
  EXPECT_TRUE(host.registered[0].endsWith("||"));
  EXPECT_EQ(host.requests, 1);

  // Show only (measure, then register by hand): nothing is registered.
  host.registered.clear();
  host.s.TsRegisterMode = 2;
  TsReplyCount = 0;
  EXPECT_TRUE(Get_Rs232c_Tuikai(host, Sokkia_Reply("0012345", "0901530", "1234500")));
  EXPECT_TRUE(host.registered.isEmpty());
  EXPECT_EQ(host.txtSuihei().Text(), "123.4500");
}

TEST_F(TuikaiLink, RepliesByFamily) {
  struct Case {
    int model;
    QByteArray text;
    int registrations;
    const char* horizontal;
  } cases[] = {
      {4, Pentax + Pentax, 2, "123.4530"},  // two replies in one event, in order
      {3, Gsi, 1, "123.4532"},
      {0, "12\r\n" + Sokkia_Reply("0012345", "0901530", "1234500"), 1, "123.4500"},  // the short line only is dropped
      {10, "000 7=123.4500\r\n8=90.1234\r\n9=12.345\r\n", 1, "123.4500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    TsModel = Byte(c.model);
    CommRxBuffer.clear();
    TsReplyCount = 0;
    host.registered.clear();
    host.s.TsRegisterMode = 0;
    Get_Rs232c_Tuikai(host, c.text);
    EXPECT_EQ(host.registered.size(), c.registrations);
    EXPECT_EQ(host.txtSuihei().Text(), c.horizontal);
  }
  // The 5600DR waits for its "9=" line.
  TsModel = 10;
  host.registered.clear();
  EXPECT_FALSE(Get_Rs232c_Tuikai(host, "000 7=123.4500\r\n8=90.1234\r\n"));
  EXPECT_TRUE(host.registered.isEmpty());
  EXPECT_FALSE(CommRxBuffer.isEmpty());
  // A model whose replies are not read here: the buttons come back, the text stays.
  TsModel = 23;
  CommRxBuffer.clear();
  host.enabled = false;
  EXPECT_FALSE(Get_Rs232c_Tuikai(host, "anything\r\n"));
  EXPECT_TRUE(host.enabled);
  EXPECT_EQ(CommRxBuffer, "anything\r\n");
}

TEST_F(TuikaiLink, ModemLinesAndBoundedBuffer) {
  TsModel = 0;
  EXPECT_FALSE(Get_Rs232c_Tuikai(host, "\r\nNO CARRIER\r\n"));
  EXPECT_TRUE(CommRxBuffer.isEmpty());
  EXPECT_EQ(PinCarrierLost, 1);
  PinEnabled = 1;
  TsRequestState = 1;
  VoiceGuideOn = 1;
  EXPECT_FALSE(Get_Rs232c_Tuikai(host, "^\r\n"));
  EXPECT_TRUE(CommRxBuffer.isEmpty());
  EXPECT_EQ(TsRequestState, 0);
  ASSERT_FALSE(sounds.played.empty());
  EXPECT_TRUE(sounds.played.back().path.endsWith("PinMes.wav"));
  EXPECT_EQ(PinCarrierLost, 0);
  PinEnabled = 0;
  VoiceGuideOn = 0;
  Get_Rs232c_Tuikai(host, QByteArray(Rx_Buffer_Cap + 5000, 'x'));
  EXPECT_LE(CommRxBuffer.size(), Rx_Buffer_Cap);
}

TEST_F(TuikaiLink, TextArrivingDuringAPromptWaitsForTheRunningCall) {
  TsModel = 4;
  int nested = 0;
  host.on_register = [&] {
    // A receive event while the registration's prompt plays.
    if (nested++ == 0) { EXPECT_FALSE(Get_Rs232c_Tuikai(host, Pentax)); }
  };
  Get_Rs232c_Tuikai(host, Pentax);
  EXPECT_EQ(host.registered.size(), 2);  // the second reply taken by the first call
  EXPECT_TRUE(CommRxBuffer.isEmpty());
}

TEST_F(TuikaiLink, StationThroughAPseudoTerminal) {
  Pty_Peer peer;
  if (!peer.Is_Open()) GTEST_SKIP() << peer.Error().toStdString();
  TsModel = 4;  // Pentax: replies end in CR LF
  SerialPort::Set_Device_Path(7, peer.Slave_Path());
  host.port.Set_CommPort(7);
  host.port.Set_PortOpen(true);
  ASSERT_TRUE(host.port.PortOpen());
  host.port.Set_RThreshold(1);
  QObject::connect(&host.port, &SerialPort::OnComm, [&] { Get_Rs232c_Tuikai(host, host.port.Input()); });
  peer.On("M", {"HHD 0010.00.00 VVD 0090.00.00 SLM 0010.000\r\n"}, 1);
  peer.On("M", {"HHD 0020.00.", "00 VVD 0089.00.00 SLM 0020.000\r\n"}, 1);  // split over two writes
  for (int sight = 0; sight < 2; ++sight) {
    TsReplyCount = 0;  // a new sight, as the measure command starts it
    host.port.Set_RThreshold(1);
    host.port.Output("M");
    for (int i = 0; i < 200 && host.registered.size() <= sight; ++i) {
      QCoreApplication::processEvents();
      host.port.Wait_For_Input(10);
    }
  }
  host.port.Set_PortOpen(false);
  SerialPort::Set_Device_Path(7, QString());
  ASSERT_EQ(host.registered.size(), 2);
  EXPECT_TRUE(host.registered[0].startsWith("10.0000|10.000"));
  EXPECT_TRUE(host.registered[1].startsWith("20.0000|20.000")) << host.registered[1].toStdString();
}

TEST(TuikaiAutoSteps, SameTargetAtTheStartOfAHalfSet) {
  const struct {
    Byte set, face;
    Integer target;
    Byte repeat;
    bool same;
  } cases[] = {{1, 1, 4, 0, true},  {1, 1, 4, 1, false}, {1, 1, 1, 0, false}, {1, 0, 4, 0, false},
               {2, 1, 1, 1, true},  {2, 1, 4, 0, false}, {2, 0, 4, 0, true},  {2, 0, 1, 0, false},
               {3, 0, 1, 0, true},  {3, 1, 4, 0, true},  {3, 1, 4, 1, false}};
  for (auto c : cases) {
    Tuikai_State s;
    s.SetNo = c.set, s.FaceNo = c.face, s.AutoSetNo = 4;
    EXPECT_EQ(Is_Same_Target(s, c.target, c.repeat), c.same) << int(c.set) << int(c.face) << c.target;
  }
}

TEST_F(TuikaiLink, AutomaticSightTakesOneOrTwoReadings) {
  Manual_Clock clock;
  Set_Clock_Service(&clock);
  std::vector<int> readings;
  auto get = [&](Byte& distance, Integer reading, Integer, Byte) -> Integer {
    readings.push_back(reading);
    (void)distance;
    return -1;
  };
  Byte distance = 1;
  host.s.AutoDistance = true;
  EXPECT_TRUE(Tuikai_Auto_Sokutei(host, Tuikai_Auto_Family::Gpt9000, distance, 2, 0, get));
  EXPECT_EQ(readings, (std::vector<int>{1, 2}));
  readings.clear();
  host.s.AutoDistance = false;
  EXPECT_TRUE(Tuikai_Auto_Sokutei(host, Tuikai_Auto_Family::Leica, distance, 2, 0, get));
  EXPECT_EQ(readings, std::vector<int>{1});
  EXPECT_FALSE(Tuikai_Auto_Sokutei(host, Tuikai_Auto_Family::Leica, distance, 2, 0,
                                   [](Byte&, Integer, Integer, Byte) -> Integer { return 0; }));
  // No "?" within the window: the prism constant is tried three times.
  const std::int64_t start = Tick_Ms();
  EXPECT_FALSE(Lica_Prism_Set(host, "-30", 2, true));
  EXPECT_GE(Tick_Ms() - start, 1500);
  EXPECT_TRUE(Lica_Prism_Set(host, "-30", 2, false));
  Set_Clock_Service(nullptr);
}

}  // namespace
}  // namespace brolvex
