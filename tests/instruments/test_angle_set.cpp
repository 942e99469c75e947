#include "instruments/Angle_Set.h"
#include "instruments/Nikon.h"
#include "Link_Test_Support.h"

namespace brolvex::test {
namespace {

struct Angle_Set_Link : Link_Fixture {
  void SetUp() override {
    Link_Fixture::SetUp();
    Open_Link();
    TsWaitMs = 10;
  }
};

TEST(Angle_Presets, Texts) {
  EXPECT_EQ(Angle_Preset(0).signed_text, "+0000000");
  EXPECT_EQ(Angle_Preset(120).seven_digits, "1200100");
  EXPECT_EQ(Angle_Preset(270).dms_text, "270.0100");
  EXPECT_EQ(Angle_Preset(1).dms_text, "0.0100");
  EXPECT_TRUE(Angle_Preset(7).dms_text.isEmpty());
}

TEST_F(Angle_Set_Link, TopconAndNikonZeroSet) {
  TsModel = 1;
  peer.On("J074", {Ack_Frame()});
  peer.On("J+0000000d", {Ack_Frame()});
  Set_Ts_Horizontal_Angle(host, host.comm, 0);
  EXPECT_EQ(Sent(), QByteArray("J074\x03\r\nJ+0000000d053\x03\r\n"));
  EXPECT_EQ(host.comm.RThreshold(), 1);
  EXPECT_EQ(Sounds_Played().size(), 1);

  TsModel = 2;
  peer.On("!HAN", {QByteArray("\x06")});
  TsRequestState = 0;
  Set_Ts_Horizontal_Angle(host, host.comm, 120);
  QByteArray frame("!HAN1200100");
  Frame_Nikon_Command(frame, 1);
  EXPECT_EQ(Sent(), frame);
  EXPECT_EQ(TsRequestState, 0);
}

// A set from a tracking entry on the GPT9000 aims first; an aim that does not
// end ready stops before the angle is set.
TEST_F(Angle_Set_Link, Gpt9000AimsBeforeTheSet) {
  struct Case {
    const char* status;
    Byte aimed;
    QStringList messages;
    Byte state;
  } cases[] = {
      {"TMS0000", 1, {}, 0},
      {"TMS8004", 0, {QStringLiteral("自動視準 エラー GPT")}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    TsModel = 16;
    TrackingSelected = -1;
    Gpt9000AimDone = 0;
    TsRequestState = 0;
    msgs.boxes.clear();
    peer.Clear_Rules();
    for (const QByteArray& frame : {QByteArray("Z10091\x03\r\n"), Topcon_Frame("AIM"), QByteArray("J074\x03\r\n"),
                                    Topcon_Frame("J+0000000d")})
      peer.On(frame, {Ack_Frame()});
    peer.On(Topcon_Frame("TMS"), {Ack_Frame() + Topcon_Frame(c.status)});
    Set_Ts_Horizontal_Angle(host, host.comm, 0);
    const QByteArray sent = Sent();
    EXPECT_TRUE(sent.startsWith("Z10091\x03\r\n" + Topcon_Frame("AIM"))) << sent.toStdString();
    EXPECT_EQ(sent.endsWith("J074\x03\r\nJ+0000000d053\x03\r\n"), c.aimed == 1) << sent.toStdString();
    EXPECT_EQ(Gpt9000AimDone, c.aimed);
    EXPECT_EQ(TsRequestState, c.state);
    EXPECT_EQ(msgs.Texts(), c.messages);
  }
  TrackingSelected = 0;
}

// The senders of these models take the instrument's ACK themselves, so the
// closing wait finds none: the sender's answer decides, and a set the
// instrument did not acknowledge fails and is told.
TEST_F(Angle_Set_Link, AcknowledgementOfTheSet) {
  struct Case {
    Byte model;
    const char* trigger;
    bool answers;
    QByteArray sent;
    Byte state;
  } cases[] = {
      {22, "SN\r\n", true, "SN\r\nSN\r\n", 0},  // before the step and as the step
      {22, "SN\r\n", false, "SN\r\nSN\r\n", 2},
      {0, "/Dc", true, "/Dc 0.0000\r\n", 0},
      {0, "/Dc", false, "/Dc 0.0000\r\n", 2},
      {25, "/Dc", true, "/Dc 0.0000\r\n", 0},
      // The motorised Sokkia refusing the set is stopped and reported.
      {25, "/Dc", false, "/Dc 0.0000\r\n*R\r\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    TsModel = c.model;
    peer.Clear_Rules();
    if (c.answers) peer.On(c.trigger, {QByteArray("\x06")});
    TsRequestState = 0;
    msgs.boxes.clear();
    Set_Ts_Horizontal_Angle(host, host.comm, 0);
    EXPECT_EQ(TsRequestState, c.state);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(host.comm.RThreshold(), 1);
    // Whichever side took the answer, a set without one is told.
    EXPECT_EQ(msgs.Texts(), c.state == 2 ? QStringList{AngleSetUnacknowledgedText} : QStringList{});
  }
}

// A Nikon set is acknowledged only by the final wait (the acknowledged
// case is above): without the ACK the caller is left the failed request and
// the surveyor is told.
TEST_F(Angle_Set_Link, UnacknowledgedSetIsToldAndLeftForTheCaller) {
  TsModel = 2;
  TsRequestState = 0;
  Set_Ts_Horizontal_Angle(host, host.comm, 0);
  EXPECT_EQ(TsRequestState, 2);
  EXPECT_TRUE(Sent().contains("!HAN"));
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("ゼロセットに器械が応答しません。")});
}

TEST_F(Angle_Set_Link, ModelsWithoutAngleSetSendNothing) {
  for (Byte model : {7, 8, 9, 10, 18, 19, 20}) {
    TsModel = model;
    host.comm.Set_RThreshold(0);
    Set_Ts_Horizontal_Angle(host, host.comm, 0);
    EXPECT_EQ(host.comm.RThreshold(), 0);
  }
  EXPECT_TRUE(Sent().isEmpty());
  TsModel = 4;
  Set_Ts_Horizontal_Angle(host, host.comm, 0);
  EXPECT_EQ(Sent(), QByteArray("01030\r\n"));
  // The PTS family is asked with "l" and answers "m" before "p=0".
  TsModel = 11;
  peer.On("l", {QByteArray("m\r\n")});
  Set_Ts_Horizontal_Angle(host, host.comm, 0);
  EXPECT_EQ(Sent(), QByteArray("lp=0"));
  // Without the prompt the zero command is not sent.
  peer.Clear_Rules();
  TsModel = 12;
  Set_Ts_Horizontal_Angle(host, host.comm, 0);
  EXPECT_EQ(Sent(), QByteArray("l"));
  EXPECT_EQ(host.comm.RThreshold(), 1);
}

}  // namespace
}  // namespace brolvex::test
