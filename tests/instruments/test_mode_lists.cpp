#include "instruments/Mode_Lists.h"
#include "Link_Test_Support.h"

namespace brolvex::test {
namespace {

TEST(Mode_Entries, PerModel) {
  struct { int model; int count; int index; const char* text; } cases[] = {
      {15, 4, 3, "ﾌｧｲﾝ1mm"}, {0, 6, 5, "連続"}, {1, 5, 4, "ｺｰｽ"}, {2, 4, 3, "HVS"},
      {16, 10, 9, "N ｺｰｽ+"}, {17, 12, 11, "追尾停止"}, {22, 6, 5, "ｼｰﾄ"}, {26, 6, 5, "ﾚﾌｼｰﾄ"},
      {25, 22, 21, "360°   0"}, {25, 22, 17, "ﾉﾝﾌﾟﾘ"}, {6, 9, 8, "ﾉﾝﾌﾟﾘ+"}, {19, 5, 3, "精密"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    const QStringList e = Ts_Mode_Entries(c.model, false);
    EXPECT_EQ(e.size(), c.count);
    EXPECT_EQ(e.value(c.index), QString::fromUtf8(c.text));
  }
  EXPECT_TRUE(Ts_Mode_Entries(15, true).isEmpty());
  EXPECT_EQ(Ts_Mode_Entries(16, true).value(6), "Nｺｰｽ+");
  EXPECT_EQ(Ts_Mode_Entries(16, true).value(5), Ts_Mode_Entries(16, false).value(8));
  EXPECT_EQ(Ts_Mode_Entries(25, true).last(), "360°    0");
  // Target names from a file lose CR, LF and commas.
  EXPECT_EQ(Ts_Mode_Entries(3, false, {"Prism,GPR1\r\n"}).value(7), "PrismGPR1");
  EXPECT_EQ(Srx_Target_Of(13)->code, 38);
  EXPECT_EQ(Ts_Mode_Default_Index(3, 2), 1);
  EXPECT_EQ(Ts_Mode_Default_Index(3, 1), 3);
}

struct Mode_Link : Link_Fixture {
  void SetUp() override {
    Link_Fixture::SetUp();
    NonPrismHeightKept = 0;
    KeptPrismHeight = 0;
  }
};

TEST_F(Mode_Link, NonprismHeightSetAsideAndRestored) {
  TsModel = 3;
  WorkMode = 1;
  Fill_Ts_Mode_List(host);
  host.fh.text = "1.600";
  Select_Ts_Mode(host, 4);  // ﾉﾝﾌﾟﾘ
  EXPECT_EQ(host.fh.text, "0.000");
  Select_Ts_Mode(host, 5);  // ｼｰﾄ
  EXPECT_EQ(host.fh.text, "0.000");
  EXPECT_DOUBLE_EQ(KeptPrismHeight, 1.6);
  Select_Ts_Mode(host, 3);  // HVS
  EXPECT_EQ(host.fh.text, "1.600");
  // Refilling the list gives a set-aside height back.
  Select_Ts_Mode(host, 4);
  Fill_Ts_Mode_List(host);
  EXPECT_EQ(host.fh.text, "1.600");
  EXPECT_EQ(NonPrismHeightKept, 0);
  // Batter boards never set it aside.
  WorkMode = 61;
  Select_Ts_Mode(host, 4);
  EXPECT_EQ(host.fh.text, "1.600");
}

TEST_F(Mode_Link, Gpt800ChoiceRunsEvenWhenUnchanged) {
  TsModel = 15;
  WorkMode = 1;
  Open_Link();
  peer.On("N078", {Ack_Frame()});
  peer.On("ZB2", {Ack_Frame()});
  peer.On("F115", {Ack_Frame()});
  Fill_Ts_Mode_List(host);
  EXPECT_EQ(host.modes.index, 3);
  EXPECT_EQ(Sent(), QByteArray("N078\x03\r\nZB24030\x03\r\nF115115\x03\r\n"));
  EXPECT_EQ(host.f5.text, "停止(F5)");
  Select_Ts_Mode(host, 3);  // the same entry again
  EXPECT_EQ(Sent(), QByteArray("N078\x03\r\nZB24030\x03\r\nF115115\x03\r\n"));
  Select_Ts_Mode(host, 1);
  EXPECT_EQ(Sent(), QByteArray("N078\x03\r\nZB21027\x03\r\nF115115\x03\r\n"));
  EXPECT_TRUE(host.calls.contains("Send_Lan_Message 7 1"));
}

}  // namespace
}  // namespace brolvex::test
