#include "instruments/Leica_Gsi.h"
#include "instruments/Motor_Turn.h"
#include "instruments/Ts_Cycle.h"
#include "Link_Test_Support.h"
#include "platform/Cp932.h"
#include <QFile>

namespace brolvex::test {
namespace {

const QByteArray Data_Line("21.104+12345318 22.104+09012344 31..00+00012345 \r\n");

struct Gsi_Link : Link_Fixture {
  QString h, v, d;
  void SetUp() override {
    Link_Fixture::SetUp();
    Register_Leica_Gsi_Family();
    TsModel = 3;
    Open_Link();
  }
  void TearDown() override {
    GsiAccessWord.clear();
    Link_Fixture::TearDown();
  }
};

TEST_F(Gsi_Link, CommandTexts) {
  struct { Byte code; const char* value; const char* text; } cases[] = {
      {6, "0000100", "PUT/21.004+00001000 "}, {26, "-30", "PUT/58.016-00000300 "}, {26, "2.5", "PUT/58.016+00000025 "},
      {12, "", "POSIT/S/10/10"}, {17, "123.4500", "POSIT/A/123.4500/"}, {13, "", "SET/158/0"}, {15, "", ""},
      {41, "3", "SET/130/3"}, {5, "", ""}, {10, "", ""}, {99, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Leica_Gsi_Command_Text(host, c.code, c.value), QByteArray(c.text));
  }
  // The access word is a setting, empty unless given.
  GsiAccessWord = "ABCDEFGH";
  EXPECT_EQ(Leica_Gsi_Command_Text(host, 10, {}), "ABCDEFGH");
  TsPendingCommand = 3;
  Send_Leica_Gsi_Command(host, 5, {});
  EXPECT_EQ(TsPendingCommand, 0);
  EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(Gsi_Link, MeasurementEndToEnd) {
  host.comm.Set_RThreshold(1);
  host.modes.items = {"H", "HV", "H90", "HVS"};
  host.modes.index = 3;
  peer.On("SET/161/0\r\n", {QByteArray("?\r\n")});
  peer.On("GET/M/WI21/WI22/WI31\r\n", {Data_Line});
  Request_Ts_Measurement(host);
  ASSERT_TRUE(Pump_Until([&] { return !host.measurements.empty(); }, 5000));
  EXPECT_EQ(host.measurements[0][0], "123.4532");
  EXPECT_EQ(host.measurements[0][1], "90.1234");
  EXPECT_EQ(host.measurements[0][2], "12.345");
}

TEST_F(Gsi_Link, RepliesParsed) {
  TsPendingCommand = 3;
  CommRxBuffer = "21.104+12345318 22.104+09012344 31..06+00123456\r";
  EXPECT_EQ(Parse_Leica_Gsi_Reply(host, 0, h, v, d), -1);
  EXPECT_EQ(d, "12.3456");
  // A gon angle word is not read as degrees.
  TsPendingCommand = 3;
  CommRxBuffer = "21.102+12345318 22.102+09012344 31..00+00012345\r\n";
  EXPECT_EQ(Parse_Leica_Gsi_Reply(host, 0, h, v, d), 0);
  EXPECT_EQ(d, "12.3456");
  EXPECT_EQ(msgs.Texts().size(), 1);
  // Errors and warnings while a request is pending.
  struct { const char* line; const char* message; } cases[] = {
      {"@E112\r\n", "バッテリー電圧低下"}, {"@E139\r\n", "EDM エラー"}, {"@E999\r\n", "エラー @E999"},
      {"@W127\r\n", "通信パラメータの間違い"}, {"@W100\r\n", "エラー @W100"}};
  for (const auto& c : cases) {
    msgs.boxes.clear();
    host.timer.enabled = true;
    CommRxBuffer = c.line;
    EXPECT_EQ(Parse_Leica_Gsi_Reply(host, 0, h, v, d), 0);
    EXPECT_EQ(msgs.Texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(Sent(), "c\r\n");
  }
  TsSetTargetOrHideErrors = 1;
  host.timer.enabled = true;
  CommRxBuffer = "@W127\r\n";
  EXPECT_EQ(Parse_Leica_Gsi_Reply(host, 0, h, v, d), 0);
  EXPECT_TRUE(host.timer.enabled);
  TsSetTargetOrHideErrors = 0;
  // An acknowledgement of the angle start asks for the angles.
  TsPendingCommand = 2;
  CommRxBuffer = "?\r\n";
  EXPECT_EQ(Parse_Leica_Gsi_Reply(host, 0, h, v, d), 2);
  EXPECT_TRUE(Sent().endsWith("GET/M/WI21/WI22\r\n"));
}

TEST_F(Gsi_Link, TargetHeightTakesEightDigits) {
  TsUseStakeoutOrOutput = 1;
  WorkMode = 1;
  Read_Gsi_Target_Height(host, "110001+00000A12 21.104+12345318 87..10+00001600 99\r\n");
  EXPECT_EQ(host.fh.text, "1.600");
  EXPECT_EQ(host.ten.text, "A12");
  TsUseStakeoutOrOutput = 0;
}

TEST_F(Gsi_Link, TargetListAndQuery) {
  QTemporaryDir folder;
  const QString saved = AppFolder;
  AppFolder = folder.path();
  QFile f(folder.path() + "/licatarget.TXT");  // matched without regard to case
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(To_Cp932(QStringLiteral("3,３６０°プリズム\r\nno comma line\r\n 5 ,ノンプリ,extra\r\n")));
  f.close();
  EXPECT_EQ(Load_Leica_Target_List(), (QStringList{QStringLiteral("３６０°プリズム"), QStringLiteral("ノンプリ")}));

  peer.On("CONF/130\r\n", {QByteArray("?\r\n"), QByteArray("0130/0005\r\n")});
  peer.On("SET/161/0\r\n", {QByteArray("?\r\n")});
  peer.On("SET/130/", {QByteArray("?\r\n")});
  Set_Leica_Target_From_List(host, 2);
  EXPECT_TRUE(Sent().startsWith("SET/161/0\r\nSET/130/5\r\nCONF/130\r\n"));
  EXPECT_EQ(LeicaTargetCode, 5);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("現在のターゲット： ノンプリ\r\n")});
  EXPECT_EQ(Leica_Target_Name(3), "360°");
  EXPECT_EQ(Leica_Target_Name(12), " 12");
  AppFolder = saved;
}

TEST_F(Gsi_Link, HorizontalTurnAimsANonprismSearch) {
  StakeoutTurnHorizontalOnly = 1;
  StakeAngleUnit = 0;
  host.modes.items = {"H", "HV", "H90", "HVS", "ﾉﾝﾌﾟﾘ", "ｼｰﾄ", "FAST", "ｻｰﾁ", "ﾉﾝﾌﾟﾘ+"};
  host.ih.text = "1.5", host.fh.text = "1.5", host.kyori.text = "20", host.dh.text = "10";
  LatestVerticalText = "95.0000";
  LatestSlopeDistText = "10.0";
  // The ground on the slope of the last reading, 20 m out: zenith 99°12'38.4".
  struct { int index; Byte search_max; Byte ready; const char* text; } cases[] = {
      {8, 2, 1, "POSIT/A/100.0000/99.1238"},
      {8, 2, 0, "POSIT/A/100.0000/"},  // no zenith to aim at: stays horizontal
      {8, 0, 1, "POSIT/A/100.0000/"},
      {3, 2, 1, "POSIT/A/100.0000/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " " << int(c.search_max) << " " << int(c.ready));
    host.modes.index = c.index;
    NonPrismSearchMax = c.search_max;
    NonPrismZenithReady = c.ready;
    NonPrismSearchOn = 0;
    NonPrismSearchTries = 4;
    const bool aimed = QByteArray(c.text).size() > 17;
    Send_Leica_Gsi_Command(host, 11, "100.0000");
    EXPECT_EQ(Sent(), QByteArray(c.text) + "\r\n");
    EXPECT_EQ(NonPrismSearchOn, aimed ? 1 : 0);
    EXPECT_EQ(NonPrismSearchTries, aimed ? 5 : 4);
  }
  StakeoutTurnHorizontalOnly = 0;
  NonPrismSearchMax = 0;
  NonPrismZenithReady = 0;
}

}  // namespace
}  // namespace brolvex::test
