// The digital-level port against a scripted level on a pseudo-terminal.
#include <gtest/gtest.h>

#include "Link_Test_Support.h"
#include "instruments/Level_Link.h"
#include "instruments/Level_Models.h"
#include "instruments/Serial_Link.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "support/Level_Faults.h"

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

// Per level model, the bytes on the line: the start and the request when the
// port opens, the request alone while it stays open, and the cancel when
// the reading runs out of time.
TEST_F(Level, EachModelSendsItsStartRequestAndCancel) {
  const QByteArray ack("\x06" "006\x03"), ack_line = ack + "\r\n";
  // What the level answers to its start: the acknowledgement where the table
  // says the start is answered, else nothing.
  const auto answer_to_start = [](int model) {
    return Find_Level_Model(model).start_answered ? Ack_Frame() : QByteArray();
  };
  const struct { int model; QByteArray start, request, cancel, start_answer; } rows[] = {
      {0, "", "", "", answer_to_start(0)},
      {1, "SET/468/0\r\n", "GET/M/11/32/330\r\n", "c\r\n", answer_to_start(1)},
      {2, "SET/468/0\r\n", "GET/M/11/32/330\r\n", "c\r\n", answer_to_start(2)},
      {3, "LXa\r\n", "LM\r\n", "LT\r\n", answer_to_start(3)},
      {4, "ZB1041\x03\r\n" + ack, "C067\x03\r\n", "N078\x03\r\n" + ack_line + ack_line, answer_to_start(4)},
      {5, "", "GET/M/WI11/WI32/WI330\r\n", "", answer_to_start(5)},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("level model " + std::to_string(r.model));
    LevelModel = Byte(r.model);
    if (!r.start_answer.isEmpty()) peer.On(Find_Level_Model(r.model).start, {r.start_answer}, 1);
    EXPECT_TRUE(Request_Level_Measurement(host.comm, Asked_Request::Level_Backsight));
    EXPECT_EQ(Sent(), r.start + r.request);
    EXPECT_TRUE(Request_Level_Measurement(host.comm, Asked_Request::Level_Backsight));
    EXPECT_EQ(Sent(), r.request);
    TsWaitState = 101;
    TsSendTime = Tick_Ms();
    clock.Advance(4000);
    Check_Ts_Timeout(host);
    EXPECT_EQ(Sent(), r.cancel);
    EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("タイムアウトエラーです。 5")});
    msgs.boxes.clear();
    host.comm.Set_PortOpen(false);
    InstrumentOnline = 0;
  }
}

// A level whose start is answered (the row says so) and that does not answer
// it is told at once: no request goes out, none is awaited, and the port is
// closed so that the next request opens and starts the level again.
TEST_F(Level, AStartTheLevelLeavesUnansweredIsToldAtOnce) {
  const std::vector<int> models = test::Level_Models_Answering_Their_Start();
  ASSERT_FALSE(models.empty());
  for (const int code : models) {
    const Level_Model_Row& row = Find_Level_Model(code);
    SCOPED_TRACE("level model " + std::to_string(code));
    LevelModel = Byte(code);
    const std::int64_t asked = Tick_Ms();
    sounds.played.clear();
    EXPECT_FALSE(Request_Level_Measurement(host.comm, Asked_Request::Level_Backsight));
    EXPECT_LE(Tick_Ms() - asked, 2000);
    EXPECT_EQ(msgs.Texts(), QStringList{LevelStartUnansweredText});
    EXPECT_EQ(sounds.played.size(), 1u) << "the failure's sound beside its words";
    EXPECT_FALSE(host.comm.PortOpen());
    EXPECT_EQ(InstrumentOnline, 0);
    // What the program wrote before it closed the port: the start, no request.
    peer.Write_Program_Side("\xfe\xfd\xfe");
    ASSERT_TRUE(peer.Wait_For_Received("\xfe\xfd\xfe"));
    EXPECT_TRUE(peer.Received().startsWith(row.start));
    EXPECT_FALSE(peer.Received().contains(row.request)) << "a reading was asked of a level that did not start";
    msgs.boxes.clear();
    peer.Clear_Rules();
    peer.Clear_Received();
    peer.On(row.start, {Ack_Frame()}, 1);
    EXPECT_TRUE(Request_Level_Measurement(host.comm, Asked_Request::Level_Backsight));
    const QByteArray again = Sent();
    EXPECT_TRUE(again.startsWith(row.start)) << again.toStdString();
    EXPECT_TRUE(again.endsWith(row.request)) << again.toStdString();
    EXPECT_EQ(InstrumentOnline, 1);
    EXPECT_TRUE(msgs.boxes.empty());
    host.comm.Set_PortOpen(false);
    InstrumentOnline = 0;
  }
}

TEST_F(Level, FirstRequestOpensWithTheStartCommandLaterOnesSendOnlyTheRequest) {
  LevelModel = 3;
  EXPECT_TRUE(Request_Level_Measurement(host.comm, Asked_Request::Level_Backsight));
  EXPECT_EQ(Sent(), QByteArray("LXa\r\nLM\r\n"));
  EXPECT_EQ(InstrumentOnline, 1);
  EXPECT_EQ(CommLinkKind, 2);
  EXPECT_EQ(host.comm.RThreshold(), 1);
  CommRxBuffer = "old";
  Request_Level_Measurement(host.comm, Asked_Request::Level_Backsight);
  EXPECT_EQ(Sent(), QByteArray("LM\r\n"));
  EXPECT_TRUE(CommRxBuffer.isEmpty());
}

TEST_F(Level, NoLevelOpensThePortAndSendsNothing) {
  LevelModel = 0;
  Request_Level_Measurement(host.comm, Asked_Request::Level_Backsight);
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
  EXPECT_FALSE(Request_Level_Measurement(host.comm, Asked_Request::Level_Backsight));
  ASSERT_EQ(msgs.boxes.size(), 1u);
  EXPECT_TRUE(msgs.boxes[0].text.startsWith(QStringLiteral("Open Comm: ")));
  EXPECT_EQ(InstrumentOnline, 0);
  EXPECT_EQ(CommLinkKind, 0);
  SerialPort::Set_Device_Path(3, QString());
}

// The one port control carries the total station's link or the level's,
// each on its own settings: whichever opened it last, the other opens it
// again with its own before it sends anything, and the level is started
// again.
TEST_F(Level, TheTotalStationAndTheLevelEachOpenThePortWithTheirOwnSettings) {
  LevelModel = 3;  // SDL30: a start, not answered
  LevelBaud = QStringLiteral("4800");
  const QString level_settings = QStringLiteral("4800,N,8,1");
  const QByteArray started_reading = QByteArray(Find_Level_Model(3).start) + Find_Level_Model(3).request;
  enum class Opener { Ts_Link, Ts_Link_Resumed, Ts_Port, Level };
  const auto open = [&](Opener o) {
    switch (o) {
      case Opener::Ts_Link: return Open_Ts_Link(host, host.comm, 0) == -1;
      case Opener::Ts_Link_Resumed:
        // Resuming after the port was closed: the port's present settings would be the level's.
        host.comm.Set_PortOpen(false);
        return Open_Ts_Link(host, host.comm, 2) == -1;
      case Opener::Ts_Port: return Open_Ts_Port(host.comm, 2) == -1;
      case Opener::Level: return Request_Level_Measurement(host.comm, Asked_Request::Level_Backsight);
    }
    return false;
  };
  const struct {
    const char* name;
    Opener before, now;
  } rows[] = {
      {"the level after the link", Opener::Ts_Link, Opener::Level},
      {"the level after the port", Opener::Ts_Port, Opener::Level},
      {"the link after the level", Opener::Level, Opener::Ts_Link},
      {"the link resumed after the level", Opener::Level, Opener::Ts_Link_Resumed},
      {"the port after the level", Opener::Level, Opener::Ts_Port},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(open(r.before)) << msgs.Texts().join(u'|').toStdString();
    Sent();
    ASSERT_TRUE(open(r.now)) << msgs.Texts().join(u'|').toStdString();
    EXPECT_EQ(InstrumentOnline, 1);
    if (r.now == Opener::Level) {
      EXPECT_EQ(host.comm.Settings(), level_settings);
      EXPECT_EQ(CommLinkKind, 2);
      EXPECT_EQ(Sent(), started_reading) << "the level was not started on its own port";
    } else {
      EXPECT_EQ(host.comm.Settings(), Ts_Settings_Text());
      EXPECT_EQ(CommLinkKind, 0);
      EXPECT_EQ(Sent(), QByteArray());
      // And the level after it opens and starts again.
      EXPECT_TRUE(open(Opener::Level));
      EXPECT_EQ(host.comm.Settings(), level_settings);
      EXPECT_EQ(Sent(), started_reading);
    }
    EXPECT_EQ(msgs.Texts(), QStringList());
    host.comm.Set_PortOpen(false);
    InstrumentOnline = 0;
    CommLinkKind = 0;
  }
  // A level that does not take its start, on the port the link had open:
  // the link is over with the port closed, and its next key opens it again.
  LevelModel = Byte(test::Level_Models_Answering_Their_Start().front());
  ASSERT_TRUE(open(Opener::Ts_Link));
  EXPECT_FALSE(open(Opener::Level));
  EXPECT_EQ(msgs.Texts(), QStringList{LevelStartUnansweredText});
  EXPECT_FALSE(host.comm.PortOpen());
  EXPECT_EQ(InstrumentOnline, 0) << "the link is taken as open on a closed port";
  EXPECT_EQ(CommLinkKind, 0);
  ASSERT_TRUE(open(Opener::Ts_Link));
  EXPECT_TRUE(host.comm.PortOpen());
  EXPECT_EQ(host.comm.Settings(), Ts_Settings_Text());
}

}  // namespace
