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

TEST_F(Angle_Set_Link, MissingAcknowledgementIsLeftForTheCaller) {
  TsModel = 22;  // Theo-Re "SN", never acknowledged here
  TsRequestState = 0;
  Set_Ts_Horizontal_Angle(host, host.comm, 0);
  EXPECT_EQ(TsRequestState, 2);
  EXPECT_EQ(Sent(), QByteArray("SN\r\nSN\r\n"));  // before the step and as the step
  EXPECT_TRUE(msgs.Texts().isEmpty());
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
}

}  // namespace
}  // namespace brolvex::test
