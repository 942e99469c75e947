// The digital-level port against a scripted level on a pseudo-terminal.
#include <gtest/gtest.h>

#include "Link_Test_Support.h"
#include "instruments/Level_Link.h"

using namespace brolvex;
using namespace brolvex::test;

namespace {

struct Level : Link_Fixture {
  void SetUp() override {
    Link_Fixture::SetUp();
    LevelComPort = 1;
    LevelBaud = QStringLiteral("9600");
    LevelParity = QStringLiteral("N");
    LevelDataBits = QStringLiteral("8");
    LevelStopBits = QStringLiteral("1");
    LevelFlow = 0;
  }
};

TEST_F(Level, CommandsPerModel) {
  const struct { int model; QByteArray start, request; } rows[] = {
      {0, "", ""},
      {1, "SET/468/0\r\n", "GET/M/11/32/330\r\n"},
      {2, "SET/468/0\r\n", "GET/M/11/32/330\r\n"},
      {3, "LXa\r\n", "LM\r\n"},
      {4, "ZB1041\x03\r\n", "C067\x03\r\n"},
      {5, "", "GET/M/WI11/WI32/WI330\r\n"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Level_Start_Command(r.model), r.start) << r.model;
    EXPECT_EQ(Level_Request_Command(r.model), r.request) << r.model;
  }
}

TEST_F(Level, FirstRequestOpensWithTheStartCommandLaterOnesSendOnlyTheRequest) {
  LevelModel = 3;
  Request_Level_Measurement(host.comm);
  EXPECT_EQ(Sent(), QByteArray("LXa\r\nLM\r\n"));
  EXPECT_EQ(InstrumentOnline, 1);
  EXPECT_EQ(CommLinkKind, 2);
  EXPECT_EQ(host.comm.RThreshold(), 1);
  CommRxBuffer = "old";
  Request_Level_Measurement(host.comm);
  EXPECT_EQ(Sent(), QByteArray("LM\r\n"));
  EXPECT_TRUE(CommRxBuffer.isEmpty());
}

TEST_F(Level, NoLevelOpensThePortAndSendsNothing) {
  LevelModel = 0;
  Request_Level_Measurement(host.comm);
  EXPECT_TRUE(host.comm.PortOpen());
  EXPECT_EQ(Sent(), QByteArray());
}

TEST_F(Level, Dl103StartFrameIsAcknowledged) {
  LevelModel = 4;
  peer.On("ZB1041\x03\r\n", {Ack_Frame()});
  ASSERT_EQ(Open_Level_Port(host.comm), -1);
  const QByteArray sent = Sent();
  EXPECT_TRUE(sent.startsWith("ZB1041\x03\r\n")) << sent.toStdString();
  EXPECT_TRUE(sent.contains("\x06" "006\x03")) << sent.toStdString();
  EXPECT_EQ(host.comm.RThreshold(), 1);
}

TEST_F(Level, WrongPortReportsAndLeavesTheLinkState) {
  SerialPort::Set_Device_Path(3, QStringLiteral("/nonexistent/tty"));
  LevelComPort = 3;
  LevelModel = 3;
  CommLinkKind = 0;
  Request_Level_Measurement(host.comm);
  ASSERT_EQ(msgs.boxes.size(), 1u);
  EXPECT_TRUE(msgs.boxes[0].text.startsWith(QStringLiteral("Open Comm: ")));
  EXPECT_EQ(InstrumentOnline, 0);
  EXPECT_EQ(CommLinkKind, 0);
  SerialPort::Set_Device_Path(3, QString());
}

}  // namespace
