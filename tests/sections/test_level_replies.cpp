// The digital levels' replies: per model the words of a reading, the errors
// and what is sent back, and the framing of lines that arrive in pieces.
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "core/State.h"
#include "instruments/Link_State.h"
#include "platform/Cp932.h"
#include "sections/Level_Replies.h"

namespace brolvex {
namespace {

struct Recording_Port : Level_Reply_Port {
  QStringList log;
  void Stop_Timer() override { log << "stop"; }
  void End_Refused() override { log << "refused"; }
  void Send(const QByteArray& b) override { log << "send " + QString::fromLatin1(b.toPercentEncoding()); }
  void Acknowledge_Twice() override { log << "ack"; }
  void Flush_Input() override { log << "flush"; }
  void Sound(int n) override { log << QStringLiteral("sound %1").arg(n); }
  void Message(const QString& t) override { log << "msg " + t; }
};

class Level_Replies : public ::testing::Test {
 protected:
  void SetUp() override {
    CommRxBuffer.clear();
    TsRequestState = 0;
    TsReplyLate = 0;
    LevelModel = 1;
  }
  void TearDown() override {
    CommRxBuffer.clear();
    TsRequestState = 0;
    TsReplyLate = 0;
    LevelModel = 0;
  }
  Recording_Port port;
};

TEST_F(Level_Replies, ParsesEachModelsLine) {
  struct Case { int model; const char* line; Level_Outcome outcome; Double distance; Double reading;
                const char* actions; };
  const char* unreadable = "flush|refused|sound 2|msg レベルから正しく読めないデータが届きました。もう一度測定してください。";
  const char* ack_unreadable = "ack|flush|refused|sound 2|msg レベルから正しく読めないデータが届きました。もう一度測定してください。";
  const Case cases[] = {
      {1, "110001+00000A01 32...0+00012345 330..6+00012345", Level_Outcome::Reading, 12.345, 1.2345, ""},
      {2, "110001+00000A01 32...0+00012345 330..8+00123450", Level_Outcome::Reading, 12.345, 1.2345, ""},
      {5, "110001+00000A01 32...0+00012345 330..0+00001234", Level_Outcome::Reading, 12.345, 1.234, ""},
      {1, "110001+00000A01 32...0+00012345 330..1+00012345", Level_Outcome::Nothing, 0, 0, ""},  // feet
      {1, "110001+00000A01 32...0+000 330..6+00012345", Level_Outcome::Nothing, 0, 0, ""},  // short word
      {1, "110001+00000A01 31...0+00012345 330..6+00012345", Level_Outcome::Nothing, 0, 0, ""},
      {1, "110001+00000A01 32...0+00012345", Level_Outcome::End_Event, 0, 0, ""},
      {1, "110001 @E158 x", Level_Outcome::Error, 0, 0, "send c%0D%0A|refused|msg エラー @E158"},
      {1, "?", Level_Outcome::End_Event, 0, 0, ""},
      {3, "xx LM 1.2345,25.678", Level_Outcome::Reading, 25.678, 1.2345, ""},
      {3, "LM E102", Level_Outcome::Error, 0, 0,
       "send LT%0D%0A|refused|sound 2|msg レベルの測定エラーです（E102）。もう一度測定してください。"},
      {3, "LM 1.2345", Level_Outcome::End_Event, 0, 0, ""},
      {3, "1.2345,25.678", Level_Outcome::Nothing, 0, 0, ""},
      {4, "DL1, 1.234500  25.678058\x03", Level_Outcome::Reading, 25.678, 1.2345, "ack"},
      {4, "DL1, 1.234500  25.678059", Level_Outcome::Error, 0, 0,
       "ack|flush|refused|sound 2|msg レベルから正しく読めないデータが届きました。もう一度測定してください。"},
      {4, "DL1,1", Level_Outcome::Error, 0, 0,
       "ack|flush|refused|sound 2|msg レベルから正しく読めないデータが届きました。もう一度測定してください。"},
      {4, "DLE", Level_Outcome::Error, 0, 0,
       "send N078%03%0D%0A|ack|refused|sound 2|msg レベルの測定エラーです（DLE）。もう一度測定してください。"},
      {0, "LM 1.2345,25.678", Level_Outcome::Nothing, 0, 0, ""},
      // A figure that does not read is no reading (it was taken as 0, or as
      // its digits before the fault): every figure of every reply form.
      {1, "110001+00000A01 32...0+0001x345 330..6+00012345", Level_Outcome::Error, 0, 0, unreadable},
      {2, "110001+00000A01 32...0+00012345 330..8+0012O450", Level_Outcome::Error, 0, 0, unreadable},
      {5, "110001+00000A01 32...0+00012345 330..0+0000-234", Level_Outcome::Error, 0, 0, unreadable},
      {3, "LM 1.2x45,25.678", Level_Outcome::Error, 0, 0, unreadable},
      {3, "LM ,25.678", Level_Outcome::Error, 0, 0, unreadable},
      {3, "LM 1.2345,", Level_Outcome::Error, 0, 0, unreadable},
      {3, "LM 1.2345,25.6.8", Level_Outcome::Error, 0, 0, unreadable},
      {4, "DL1, 1.2#4500  25.678042\x03", Level_Outcome::Error, 0, 0, ack_unreadable},
      {4, "DL1, 1.234500  25.67@066\x03", Level_Outcome::Error, 0, 0, ack_unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Level_Line line = Find_Level_Model(c.model).parse(QByteArray(c.line));
    EXPECT_EQ(line.outcome, c.outcome);
    EXPECT_NEAR(line.distance, c.distance, 1e-9);
    EXPECT_NEAR(line.reading, c.reading, 1e-9);
    Recording_Port actions;
    Act_On_Level_Line(actions, Find_Level_Model(c.model), line);
    EXPECT_EQ(actions.log.join('|'), QString::fromUtf8(c.actions));
  }
  EXPECT_STREQ(Find_Level_Model(99).list_text, "なし");
}

TEST_F(Level_Replies, GsiLineSplitAtCrWaitsForTheRest) {
  Double distance = -1, reading = -1;
  EXPECT_EQ(Parse_Level_Reply(port, "110001+00000A01 32...0+00012345 ", distance, reading), 0);
  EXPECT_EQ(distance, -1);
  EXPECT_TRUE(port.log.isEmpty());  // a partial reply leaves the time-out watch running
  EXPECT_EQ(Parse_Level_Reply(port, "330..6+00012345\r", distance, reading), -1);
  EXPECT_NEAR(distance, 12.345, 1e-9);
  EXPECT_NEAR(reading, 1.2345, 1e-9);
  EXPECT_EQ(TsRequestState, 1);
  EXPECT_EQ(port.log, QStringList{"stop"});
  // The late LF is thrown away with everything while the reading is pending.
  EXPECT_EQ(Parse_Level_Reply(port, "\n", distance, reading), 0);
  EXPECT_TRUE(CommRxBuffer.isEmpty());
}

TEST_F(Level_Replies, RecordedSessionGivesOneReadingPerRequest) {
  const QByteArray session = *Read_File_Bytes(QStringLiteral(BROLVEX_FIXTURES "/sections/na2000_session.txt"));
  Double distance = 0, reading = 0;
  EXPECT_EQ(Parse_Level_Reply(port, session, distance, reading), -1);
  EXPECT_NEAR(reading, 1.2345, 1e-9);
  // The second line (a warning) and the third stay for the next event, which discards them.
  EXPECT_TRUE(CommRxBuffer.startsWith("110002"));

  // Section lines: every reading is applied, the warning in between is reported.
  TsRequestState = 0;
  CommRxBuffer.clear();
  port.log.clear();
  std::vector<std::pair<Double, Double>> applied;
  Take_Section_Level_Lines(port, session, [&](Double d, Double r) { applied.emplace_back(d, r); });
  ASSERT_EQ(applied.size(), 2u);
  EXPECT_NEAR(applied[1].first, 20.0, 1e-9);
  EXPECT_NEAR(applied[1].second, 1.5, 1e-9);
  // Each reading stops the watch; the warning between them is only told.
  EXPECT_EQ(port.log, (QStringList{"stop", "send c%0D%0A", "msg エラー @W427", "stop"}));
  EXPECT_TRUE(CommRxBuffer.isEmpty());
}

// The reply time-out watch runs from the request until a line ends it: a
// frame split across receives, a line that is no reading or a malformed one
// leave it running, so the request still ends at its time; an error reply
// or a frame failing its check ends the request, in both the levelling and
// the section handling.
TEST_F(Level_Replies, TheWatchRunsUntilALineEndsTheRequest) {
  struct Timer_Port : Recording_Port {
    bool running = true;
    void Stop_Timer() override { running = false; }
    void End_Refused() override { running = false; }
  };
  struct Case { int model; std::vector<QByteArray> pieces; bool running; };
  const Case cases[] = {
      {1, {"110001+00000A01 32...0+0001"}, true},                        // GSI split
      {1, {"110001+00000A01 32...0+0001", "2345 330..6+00012"}, true},
      {1, {"110001+00000A01 31...0+00012345 330..6+00012345\r\n"}, true},  // no reading word
      {1, {"110001+00000A01 32...0+00012345\r\n"}, true},                  // malformed: ends the receive
      {1, {"110001 @W427\r\n"}, true},                                    // a warning is only told
      {1, {"110001 @E158 x\r\n"}, false},                                 // an error ends the request
      {3, {"xx LM 1.23"}, true},                                         // SDL30 split
      {3, {"xx LM 1.2345,25.678"}, true},
      {3, {"no reading here\r\n"}, true},
      {3, {"LM E102\r\n"}, false},
      {4, {"DL1, 1.2345"}, true},                                        // DL-103 split
      {4, {"DL1, 1.234500  25.678059\r\n"}, false},                     // bad check: an error
      {4, {"DLE\r\n"}, false},
  };
  for (const Case& c : cases) {
    for (bool section : {false, true}) {
      SCOPED_TRACE(c.pieces.back().toStdString() + (section ? " section" : " levelling"));
      CommRxBuffer.clear();
      TsRequestState = 0;
      LevelModel = Byte(c.model);
      Timer_Port timer;
      Double distance = 0, reading = 0;
      int readings = 0;
      for (const QByteArray& piece : c.pieces) {
        if (section)
          Take_Section_Level_Lines(timer, piece, [&](Double, Double) { ++readings; });
        else
          readings -= Parse_Level_Reply(timer, piece, distance, reading);
      }
      EXPECT_EQ(readings, 0);
      EXPECT_EQ(timer.running, c.running);
    }
  }
}

TEST_F(Level_Replies, SectionErrorEndsTheRequestAndBufferStaysBounded) {
  LevelModel = 4;
  std::vector<std::pair<Double, Double>> applied;
  Take_Section_Level_Lines(port, "DLE\r\nDL1, 1.234500  25.678058\x03",
                           [&](Double d, Double r) { applied.emplace_back(d, r); });
  EXPECT_TRUE(applied.empty());
  EXPECT_EQ(TsRequestState, 1);

  TsRequestState = 0;
  CommRxBuffer.clear();
  Double d = 0, r = 0;
  for (int i = 0; i < 100; ++i) Parse_Level_Reply(port, QByteArray(100, 'x'), d, r);
  EXPECT_LE(CommRxBuffer.size(), LevelBufferLimit);
}

}  // namespace
}  // namespace brolvex
