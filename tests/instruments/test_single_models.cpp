/*
 * Feeds reply lines in the formats of several surveying instruments to their parsers and checks
 * the angle and distance texts, the result (-1 for a reading, 0 for none), the bytes sent back and
 * the messages shown. Some tests put a line straight into CommRxBuffer and call one parser; others
 * script the peer, call Request_Ts_Measurement and pump events until the host holds a measurement.
 * Some parsers hand the texts back in Ts_Reading while others leave them in the Ts...Text globals,
 * so state left by one step can matter to the next.
 */
#include "instruments/Single_Models.h"
#include "instruments/Ts_Cycle.h"
#include "Link_Test_Support.h"

namespace brolvex::test {
namespace {

// Opens the link before each test, because the parsers write their answers to it and the checks
// read those back through Sent().
struct Single_Models : Link_Fixture {
  Ts_Reading r;
  void SetUp() override {
    Link_Fixture::SetUp();
    Open_Link();
  }
};

TEST_F(Single_Models, PentaxReplies) {
  const QByteArray good("HHD 0123.45.30 VVD 0090.12.34 SLM 0012.345\r\n");
  CommRxBuffer = good + "rest";
  // The last argument is the index of the CR, hence the size less 2. The line is used up with its
  // CR LF, and bytes already received after it stay in the buffer.
  EXPECT_EQ((r = Parse_Pentax_Reply(host, CommRxBuffer, static_cast<int>(good.size()) - 2)).result, -1);
  EXPECT_EQ(r.horizontal_text, "123.4530");
  EXPECT_EQ(r.vertical_text, "90.1234");
  EXPECT_EQ(r.distance_text, "12.345");
  EXPECT_EQ(CommRxBuffer, "rest");
  EXPECT_EQ(Sent(), "h");

  // The first rows are short codes that carry no reading; the others are readings with a missing,
  // cut or wrongly tagged field, and these are still answered with "h".
  struct { QByteArray reply; const char* sent; Integer result; } cases[] = {
      {"xxi\r\n", "", 0},
      {"xxj\r\n", "", 0},
      {"xxm\r\n", "p70", 0},
      // A missing field is a failure, never the previous reading.
      {"HHD 0123.45.30 VVD\r\n", "h", 0},
      {"HHD 0123.45.30 VVD 0090.12.34 SLM 0012\r\n", "h", 0},
      {"HHD 0123.45.30 VHD 0090.12.34\r\n", "h", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.toStdString());
    CommRxBuffer = c.reply;
    EXPECT_EQ((r = Parse_Pentax_Reply(host, CommRxBuffer, static_cast<int>(c.reply.size()) - 2)).result, c.result);
    EXPECT_EQ(Sent(), QByteArray(c.sent));
    EXPECT_TRUE(r.distance_text.isEmpty());
  }
  // The boxes are not cleared between the rows, so this also proves that the whole run raised just
  // one message.
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("高度角を水平９０度に設定してください。")});
}

TEST_F(Single_Models, WildLinesAcknowledged) {
  TsMeasureRequested = 1;
  // Angles are degrees, minutes, seconds and tenths run together, and the tenths are rounded:
  // 12345318 is 123° 45' 31.8", giving 123.4532. The distance counts millimetres, so 00012345
  // gives 12.345.
  CommRxBuffer = "110001+00000012 21.004+12345318 22.004+09012344 31..00+00012345 \r\n";
  EXPECT_EQ((r = Parse_Wild_Reply(host, CommRxBuffer, 0)).result, -1);
  EXPECT_EQ(r.horizontal_text, "123.4532");
  EXPECT_EQ(r.vertical_text, "90.1234");
  EXPECT_EQ(r.distance_text, "12.345");
  EXPECT_EQ(Sent(), "?\r\n");
  // Angles only; 59.6 seconds carry into the minutes.
  TsMeasureRequested = 0;
  // A lone CR is enough to end the line.
  CommRxBuffer = "21.004+12345596 22.004+09000000 \r";
  EXPECT_EQ((r = Parse_Wild_Reply(host, CommRxBuffer, 0)).result, -1);
  EXPECT_EQ(r.horizontal_text, "123.4600");
  EXPECT_EQ(r.vertical_text, "90.0000");
  // The carry runs through seconds, minutes and degrees: 359° 59' 59.6" becomes 360.0000 and is
  // not wrapped to 0.
  EXPECT_EQ(Wild_Angle_Text("35959596"), "360.0000");
  // A wrong word is a failure with sound 2 and words, still acknowledged.
  CommRxBuffer = "22.003+12345596 21.003+09000000\r\n";
  EXPECT_EQ((r = Parse_Wild_Reply(host, CommRxBuffer, 0)).result, 0);
  // Sent() returns what went out since its last call, so the angles-only reply above accounts for
  // the first of these two acknowledgements.
  EXPECT_EQ(Sent(), "?\r\n?\r\n");
  EXPECT_EQ(Sounds_Played().size(), 1);
  // GSI16 words are read; gon and a word not understood give no reading.
  CommRxBuffer = "*21.004+0000000012345596 22.004+0000000009000000 \r\n";
  EXPECT_EQ((r = Parse_Wild_Reply(host, CommRxBuffer, 0)).result, -1);
  EXPECT_EQ(r.horizontal_text, "123.4600");
  // The first row has the wrong angle unit. The others have the wrong number of digits: seven in a
  // plain line, then eight in a line whose leading "*" calls for sixteen.
  struct { const char* line; bool unit_message; } refused[] = {
      {"21.002+13755555 22.002+10000000\r\n", true},
      {"21.004+1234559 22.004+09000000\r\n", false},
      {"*21.004+12345596 22.004+0000000009000000\r\n", false},
  };
  // With angles only requested, the absent distance word cannot be what causes the refusal.
  TsMeasureRequested = 0;
  for (const auto& c : refused) {
    SCOPED_TRACE(c.line);
    msgs.boxes.clear();
    sounds.played.clear();
    CommRxBuffer = c.line;
    EXPECT_EQ((r = Parse_Wild_Reply(host, CommRxBuffer, 0)).result, 0);
    EXPECT_TRUE(r.horizontal_text.isEmpty());
    EXPECT_EQ(Sounds_Played(), QStringList{"Alarm.wav"});
    // Said in words either way: the unit to set, or that the reply is no reading.
    EXPECT_EQ(msgs.Texts(), c.unit_message ? QStringList{"角度の単位を度分秒（360°）に設定してください。"} : QStringList{TsDataErrorText});
  }
  // No distance from feet.
  TsMeasureRequested = 1;
  CommRxBuffer = "110001+00000012 21.004+12345318 22.004+09012344 31..01+00040502\r\n";
  EXPECT_EQ((r = Parse_Wild_Reply(host, CommRxBuffer, 0)).result, 0);
  EXPECT_TRUE(r.distance_text.isEmpty());
}

TEST_F(Single_Models, Dr5600CommandsAndReply) {
  Send_5600dr_Command(host, 5, QString());
  EXPECT_EQ(Sent(), "\r\n");
  TsPendingCommand = 4;
  // Code 11 only clears the pending command; nothing goes to the instrument.
  Send_5600dr_Command(host, 11, QString());
  EXPECT_EQ(TsPendingCommand, 0);
  EXPECT_TRUE(Sent().isEmpty());
  StationIndex = 0;
  // Without a station no zenith can be worked out, so the "WG,26" line is left out and only the
  // horizontal angle is sent before the turn.
  Send_5600dr_Command(host, 10, "123.4500");
  EXPECT_EQ(Sent(), "WG,27=123.4500\r\nWS=PH05V10\r\n");
  // With both heights known: dh = 11 - 10 + target 2 - instrument 1 over 2 m gives zenith 45°.
  const Double kept_h1 = PointH[1], kept_h2 = PointH[2];
  StationIndex = 1; TargetIndex = 2;
  PointH[1] = 10; PointH[2] = 11;
  KeptFH = 2; KeptIH = 1;
  host.kyori.text = "2";
  Send_5600dr_Command(host, 10, "123.4500");
  EXPECT_EQ(Sent(), "WG,27=123.4500\r\nWG,26=45.0000\r\nWS=PH05V10\r\n");
  StationIndex = TargetIndex = 0;
  KeptFH = KeptIH = 0;
  // The heights are globals that outlive this test, so they are put back for whatever runs next.
  PointH[1] = kept_h1; PointH[2] = kept_h2;

  CommRxBuffer = "000 7=123.4500\r\n8=90.1234\r\n9=12.345\r\n";
  EXPECT_EQ((r = Parse_5600dr_Reply(host, CommRxBuffer, 0)).result, -1);
  EXPECT_EQ(TsHorizontalText, "123.4500");
  EXPECT_EQ(TsVerticalText, "90.1234");
  EXPECT_EQ(TsSlopeDistText, "12.345");
  // The reply starts with 5 where the good one starts with 0, and that digit is the error number
  // shown.
  CommRxBuffer = "5007=1\r\n";
  EXPECT_EQ((r = Parse_5600dr_Reply(host, CommRxBuffer, 0)).result, 0);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("5600DR エラー ErrorNo= 5")});
}

TEST_F(Single_Models, LineFamiliesEndToEnd) {
  host.comm.Set_RThreshold(1);
  // LTS-300: distance line, then angle line; mode entry 3 sends "SKMDW0" first.
  TsModel = 19;
  host.modes.items = {"a", "b", "c", "精密", "高速"};
  host.modes.index = 3;
  // The distance and the angles arrive as separate lines, and the cycle has to join them into one
  // measurement.
  peer.On("REC\r\n", {QByteArray("DS 0012.3456\r\n"), QByteArray("VZ 09012 HR12345\r\n")});
  Request_Ts_Measurement(host);
  ASSERT_TRUE(Pump_Until([&] { return !host.measurements.empty(); }));
  // Five digits hold no seconds, so 12345 is filled up to 123.4500. The distance below is cut, not
  // rounded: 0012.3456 gives 12.345.
  EXPECT_EQ(host.measurements[0][0], "123.4500");
  EXPECT_EQ(host.measurements[0][1], "90.1200");
  EXPECT_EQ(host.measurements[0][2], "12.345");
  EXPECT_TRUE(Sent().endsWith("SKMDW0\r\nREC\r\n"));

  // Theo-Re.
  CommRxBuffer = "VZ 0901234 HR1234530\r\n";
  EXPECT_EQ((r = Parse_Teore_Reply(host, CommRxBuffer, 0)).result, -1);
  EXPECT_EQ(TsVerticalText, "90.1234");
  EXPECT_EQ(TsHorizontalText, "123.4530");
  CommRxBuffer = "E-12\r\n";
  EXPECT_EQ((r = Parse_Teore_Reply(host, CommRxBuffer, 0)).result, 0);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("テオ・レ　エラー： E-12")});
  // A field cut short by the end of the line keeps its previous text.
  TsHorizontalText = "old";
  // HR has five digits where this parser needs seven. The result is still -1, so success alone
  // does not prove that both angles are new.
  CommRxBuffer = "VZ 0901235 HR12345\r\n";
  EXPECT_EQ((r = Parse_Teore_Reply(host, CommRxBuffer, 0)).result, -1);
  EXPECT_EQ(TsVerticalText, "90.1235");
  EXPECT_EQ(TsHorizontalText, "old");
  CommRxBuffer = "VZ 090\r\n";
  EXPECT_EQ((r = Parse_Lts300_Reply(host, CommRxBuffer, 0)).result, 0);
  // This is still the text from the Theo-Re line above; the failed parse must not touch the shared
  // global.
  EXPECT_EQ(TsVerticalText, "90.1235");
}

TEST_F(Single_Models, SimulatorPerModel) {
  host.comm.Set_RThreshold(1);
  host.modes.items = {"H", "HV", "H90", "x", "y", "z"};
  host.modes.index = 3;
  struct Case {
    Byte model;
    QByteArray trigger;
    std::vector<QByteArray> reply;
    const char* h;
    const char* v;
    const char* d;
  } cases[] = {
      {4, "a", {QByteArray("HHD 0123.45.30 VVD 0090.12.34 SLM 0012.345\r\n")}, "123.4530", "90.1234", "12.345"},
      {5, "u\r\n", {QByteArray("110001+00000012 21.004+12345318 22.004+09012344 31..00+00012345\r\n")},
       "123.4532", "90.1234", "12.345"},
      {22, "RW\r\n", {QByteArray("DS 0012.3456\r\n"), QByteArray("VZ 0901234 HR1234530\r\n")}, "123.4530",
       "90.1234", "12.345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    TsModel = c.model;
    peer.Clear_Rules();
    peer.On(c.trigger, c.reply);
    host.measurements.clear();
    // A finished measurement can leave the threshold at 0, which would stop receive events, so it
    // is armed again for each model.
    host.comm.Set_RThreshold(1);
    Request_Ts_Measurement(host);
    ASSERT_TRUE(Pump_Until([&] { return !host.measurements.empty(); }));
    EXPECT_EQ(host.measurements[0][0], c.h);
    EXPECT_EQ(host.measurements[0][1], c.v);
    EXPECT_EQ(host.measurements[0][2], c.d);
    Sent();
  }
}

// Builds a sentence with its checksum, the XOR of the characters between "$" and "*" as two hex
// digits. For "AB", 41 xor 42 is 3, written "03", so the padding matters.
QByteArray Nmea(const QByteArray& body) {
  int x = 0;
  for (char c : body) x ^= static_cast<unsigned char>(c);
  return "$" + body + "*" + QByteArray::number(x, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

TEST_F(Single_Models, Nts300Sentences) {
  // These angles are decimal degrees: 0.758833° is 45.53', and 0.53' is 31.8", giving 123.4532.
  // The distance is rounded here, 12.3456 to 12.346.
  const QByteArray good = Nmea("PMDLA,1,2,3,123.758833,x,90.209444,y,12.3456");
  CommRxBuffer = good;
  EXPECT_EQ((r = Parse_Nts300_Reply(host, CommRxBuffer, 0)).result, -1);
  EXPECT_EQ(TsHorizontalText, "123.4532");
  EXPECT_EQ(TsVerticalText, "90.1234");
  EXPECT_EQ(TsSlopeDistText, "12.346");
  // A bad sentence, or a line of another kind, is used up with its
  // terminator, and the next one is read on the next call.
  QByteArray bad = good;
  // Overwrites a comma but keeps the old checksum, so the sum no longer matches.
  bad[10] = '9';
  // The last sentence has a correct checksum but an empty distance, so it is refused for its
  // content.
  for (const QByteArray& first : {bad, QByteArray("$GPGGA,1\r\n"), Nmea("PMDLA,1,2,3,1,x,2,y,")}) {
    CommRxBuffer = first + good;
    EXPECT_EQ((r = Parse_Nts300_Reply(host, CommRxBuffer, 0)).result, 0);
    EXPECT_EQ(CommRxBuffer, good);
    EXPECT_EQ((r = Parse_Nts300_Reply(host, CommRxBuffer, 0)).result, -1);
  }
}

}  // namespace
}  // namespace brolvex::test
