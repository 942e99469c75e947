#include "instruments/Mode_Lists.h"
#include "instruments/Ts_Models.h"
#include "Link_Test_Support.h"
#include "core/Services.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Srx.h"
#include "platform/Cp932.h"
#include <QFile>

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

// F6 pops up the mode list in stake-out on these models; the one-man list
// (its own width and default entry) is that of the GPT-800 code.
TEST(Mode_Entries, ModelsWithTheStakeoutPopupAndTheOneManList) {
  QList<int> popup, one_man;
  for (int model = 0; model < 28; ++model) {
    if (Ts_Mode_Set_Of(model).stakeout_popup) popup << model;
    if (Ts_Mode_Set_Of(model).one_man) one_man << model;
  }
  EXPECT_EQ(popup, (QList<int>{0, 1, 3, 6, 14, 16, 17, 19, 22, 24, 25, 26, 27}));
  EXPECT_EQ(one_man, QList<int>{15});
  EXPECT_EQ(Ts_Mode_Default_Index(15, 2), 3);
  EXPECT_FALSE(Ts_Mode_Set_Of(28).stakeout_popup);   // a code outside the list: the plain list
}

struct Mode_Link : Link_Fixture {
  QTemporaryDir folder;
  QString saved_app_folder;
  void SetUp() override {
    Link_Fixture::SetUp();
    NonPrismHeightKept = 0;
    KeptPrismHeight = 0;
    Reset_Options();
    saved_app_folder = AppFolder;
    AppFolder = folder.path() + "/";
  }
  void TearDown() override {
    Reset_Options();
    AppFolder = saved_app_folder;
    Link_Fixture::TearDown();
  }
  static void Reset_Options() {
    LeicaMotorOption = 0;
    LeicaIsTps1100 = 0;
    KeepTrackingStakeout = 0;
    TsSetTargetOrHideErrors = 0;
    LeicaTargetCode = -1;
    VoiceGuideCount = 0;
    SearchAutoClose = 0;
    Services().Write_Kirokubo_Note.Uninstall();
  }
  Plain_Control& popup() { return dynamic_cast<Plain_Control&>(host.ctlList1()); }
  Plain_Control& f6() { return dynamic_cast<Plain_Control&>(host.cmdSetuzoku()); }
  Plain_Control& control(Screen_Control& c) { return dynamic_cast<Plain_Control&>(c); }
  void Write_App_File(const QString& name, const QString& text) {
    QFile f(folder.path() + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(To_Cp932(text));
  }
  QStringList Lan_Indices() const {
    QStringList out;
    for (const QString& c : host.calls)
      if (c.startsWith("Send_Lan_Message 7 ")) out << c.section(' ', 2);
    return out;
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


TEST_F(Mode_Link, Gpt800SequenceStopsAtTheFirstFailure) {
  TsModel = 15;
  WorkMode = 1;
  Open_Link();
  peer.On("N078", {Ack_Frame()});  // the distance mode is never acknowledged
  Fill_Ts_Mode_List(host);
  const QByteArray sent = Sent();
  EXPECT_TRUE(sent.startsWith("N078\x03\r\nZB24030\x03\r\n")) << sent.constData();
  EXPECT_FALSE(sent.contains("F115"));
  EXPECT_TRUE(host.f5.text.isEmpty());
  EXPECT_EQ(CancelFlag, 0);
}

// In these work modes the screen's list takes no choices: only the
// highlight moves, nothing is sent, the peer is not told.
TEST_F(Mode_Link, ChoiceIgnoredInWorkModesWithoutModes) {
  TsModel = 15;
  Open_Link();
  peer.On("N078", {Ack_Frame()});
  for (Integer work_mode : {5, 6, 59, 60}) {
    SCOPED_TRACE(work_mode);
    WorkMode = work_mode;
    host.calls.clear();
    Select_Ts_Mode(host, 2);
    EXPECT_EQ(host.modes.index, 2);
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_TRUE(Lan_Indices().isEmpty());
  }
}

TEST_F(Mode_Link, Gpt800LayoutByWorkMode) {
  TsModel = 15;
  struct { Integer work_mode; int width; bool power_shown; } cases[] = {{1, 900, true}, {2, 1000, false}, {61, 1000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.work_mode);
    WorkMode = c.work_mode;
    control(host.LblPower()).visible = false;
    popup().items = {"old"};
    Fill_Ts_Mode_List(host);
    EXPECT_EQ(host.modes.width, c.width);
    EXPECT_EQ(host.LblPower().Visible(), c.power_shown);
    EXPECT_EQ(host.modes.index, 3);
    // The one-man instrument has no stake-out pop-up: emptied in stake-out,
    // left alone elsewhere.
    EXPECT_EQ(popup().items.isEmpty(), c.work_mode != 1);
  }
  // The port is closed: the choice sends nothing, tracking does not start.
  EXPECT_FALSE(host.comm.PortOpen());
  EXPECT_TRUE(host.f5.text.isEmpty());
}

TEST_F(Mode_Link, StakeoutFillNetEffectAndPopupClick) {
  TsModel = 17;
  WorkMode = 2;
  control(host.CmdMemo()).visible = false;
  Fill_Ts_Mode_List(host);
  // CobTSSet's default entry 1 is applied, then the pop-up's entry 0
  // chooses entry 3 and captions F6 with it.
  EXPECT_EQ(Lan_Indices(), (QStringList{"1", "3"}));
  EXPECT_EQ(host.modes.index, 3);
  EXPECT_EQ(host.modes.List(9), "N ｺｰｽ+");
  EXPECT_EQ(popup().items.size(), 9);
  EXPECT_EQ(popup().List(6), "Nｺｰｽ+");
  EXPECT_EQ(popup().index, 0);
  EXPECT_EQ(popup().height, 9 * 18);
  EXPECT_FALSE(popup().visible);
  EXPECT_EQ(f6().text, "ﾌｧｲﾝ (F6)");
  EXPECT_EQ(host.CmdMemo().Text(), "振向(F8)");
  EXPECT_TRUE(host.CmdMemo().Visible());
  popup().visible = true;
  Select_Stakeout_Mode(host, 5);
  EXPECT_EQ(host.modes.index, 8);
  EXPECT_EQ(host.modes.List(8), "NL ｺｰｽ");
  EXPECT_EQ(f6().text, "NL ｺｰｽ (F6)");
  EXPECT_FALSE(popup().visible);
  // Outside stake-out the pop-up is not touched.
  WorkMode = 1;
  popup().items = {"kept"};
  Fill_Stakeout_Mode_List(host, host.ctlList1());
  EXPECT_EQ(popup().items, QStringList{"kept"});
}

TEST_F(Mode_Link, ShowAndResetPopup) {
  TsModel = 3;
  WorkMode = 2;
  Fill_Ts_Mode_List(host);
  f6().left = 1500, f6().top = 6000, f6().width = 1200, f6().height = 450;
  f6().enabled = false;
  struct { Byte backsight; Integer work_mode; int model; Integer result; } cases[] = {
      {0, 2, 3, 0}, {1, 1, 3, 0}, {1, 2, 15, 0}, {1, 2, 2, 0}, {1, 61, 3, -1}, {1, 2, 3, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.backsight) << " " << c.work_mode << " " << c.model);
    BacksightDone = c.backsight;
    WorkMode = c.work_mode;
    TsModel = c.model;
    popup().visible = false;
    EXPECT_EQ(Show_Ts_Mode_List(host), c.result);
    EXPECT_EQ(popup().visible, c.result == -1);
  }
  // Placed in pixels under the button, twice its width.
  EXPECT_EQ(popup().left, 100);
  EXPECT_EQ(popup().top, 400 + 30 + 130);
  EXPECT_EQ(popup().width, 165);
  EXPECT_TRUE(f6().enabled);

  Select_Stakeout_Mode(host, 2);
  EXPECT_EQ(f6().text, "ｼｰﾄ (F6)");
  EXPECT_EQ(host.modes.index, 5);
  f6().enabled = false;
  Reset_Ts_Mode_Button(host);
  EXPECT_EQ(host.modes.index, 3);
  EXPECT_EQ(popup().index, 0);
  EXPECT_EQ(f6().text, "HVS (F6)");
  EXPECT_EQ(f6().back_color, 0x80FFFF);
  EXPECT_TRUE(f6().enabled);
}

TEST_F(Mode_Link, SrxChoiceOpensAndClosesTheLink) {
  TsModel = 25;
  WorkMode = 1;
  Fill_Ts_Mode_List(host);
  // An entry up to 8 goes on with the port closed.
  Select_Ts_Mode(host, 6);
  EXPECT_FALSE(host.comm.PortOpen());
  EXPECT_EQ(InstrumentOnline, 0);

  struct { Byte target_option; QStringList messages; bool sent; } cases[] = {
      {1, {"ターゲットをプリズム －３０ｍｍにします。", "プリズム -30mm 径58mm に設定しました。"}, true},
      {0, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.target_option));
    TsSetTargetOrHideErrors = c.target_option;
    msgs.boxes.clear();
    peer.Clear_Received();
    peer.On("*/PG", {"\x06"});
    peer.On("*PG\r\n", {"*PG 0,-30,58\r\n"});
    Select_Ts_Mode(host, 13);  // ﾌﾟﾘｽﾞﾑ -30
    EXPECT_EQ(msgs.Texts(), c.messages);
    EXPECT_EQ(host.modes.index, 3);
    EXPECT_FALSE(host.comm.PortOpen());
    EXPECT_EQ(InstrumentOnline, 0);
    EXPECT_EQ(peer.Received().startsWith("*/PG 0,-30,58"), c.sent);
  }
  // A port that does not open moves the choice to "HV".
  SerialPort::Set_Device_Path(1, folder.path() + "/no-such-port");
  msgs.boxes.clear();
  Select_Ts_Mode(host, 9);
  EXPECT_EQ(host.modes.index, 1);
  EXPECT_EQ(msgs.Texts().size(), 1);
  EXPECT_TRUE(msgs.Texts().value(0).startsWith("Open Comm: "));
}

TEST_F(Mode_Link, SrxTrackingChoices) {
  TsModel = 25;
  WorkMode = 1;
  BacksightDone = 1;
  Open_Link();
  Fill_Ts_Mode_List(host);
  Sent();
  peer.On("*ST0\r\n", {"\x06"});
  peer.On("*R\r\n", {"\x06"});
  peer.On("*/PA", {"\x06"});
  peer.On("*TBON", {"\x06", "OK\r\n"});
  peer.On("Xb\r\n", {"\x06"});
  peer.On("*ST2\r\n", {"*ST2\r\n"});
  TsTrackMode = 2;
  VoiceGuideCount = 5;
  Select_Ts_Mode(host, 9);  // 追尾開始: the running tracking is stopped first
  const QByteArray sent = Sent();
  EXPECT_TRUE(sent.startsWith("*ST0\r\n*ST0\r\n*R\r\n*/PA")) << sent.constData();
  EXPECT_TRUE(sent.contains("*TBON")) << sent.constData();
  EXPECT_EQ(TsTrackMode, 1);
  EXPECT_EQ(VoiceGuideCount, 0);
  EXPECT_EQ(host.modes.index, 3);
  EXPECT_TRUE(host.comm.PortOpen());  // a link the choice did not open stays open
  Select_Ts_Mode(host, 10);  // 追尾測距
  EXPECT_TRUE(Sent().contains("Xb\r\n"));
  EXPECT_EQ(TsTrackMode, 2);
  EXPECT_EQ(host.f5.text, "停止");
  Select_Ts_Mode(host, 11);  // 追尾停止
  EXPECT_TRUE(Sent().startsWith("*ST0\r\n"));
  EXPECT_EQ(TsTrackMode, 0);
  EXPECT_EQ(host.modes.index, 3);
}

// Tracking chosen while the link is closed opens it and keeps it while the
// tracking runs: its readings and its stop go over that port. A stop that
// cannot be sent (the port closed meanwhile) still ends the tracking state,
// so F5 measures again.
TEST_F(Mode_Link, SrxTrackingKeepsTheLinkItOpened) {
  TsModel = 25;
  WorkMode = 1;
  BacksightDone = 1;
  Fill_Ts_Mode_List(host);
  peer.On("*ST0\r\n", {"\x06"});
  peer.On("*R\r\n", {"\x06"});
  peer.On("*/PA", {"\x06"});
  peer.On("*TBON", {"\x06", "OK\r\n"});
  peer.On("Xb\r\n", {"\x06"});
  peer.On("*ST2\r\n", {"*ST2\r\n"});
  struct Case {
    int index;
    Byte track_mode;
  } const cases[] = {{10, 2}, {9, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ASSERT_FALSE(host.comm.PortOpen());
    TsTrackMode = 0;
    Select_Ts_Mode(host, c.index);
    EXPECT_EQ(TsTrackMode, c.track_mode);
    EXPECT_TRUE(host.comm.PortOpen());
    EXPECT_EQ(InstrumentOnline, 1);
    EXPECT_EQ(host.modes.index, 3);
    // The port lost under the running tracking: the stop ends the state.
    host.comm.Set_PortOpen(false);
    InstrumentOnline = 0;
    Control_Srx_Tracking(host, 0);
    EXPECT_EQ(TsTrackMode, 0);
  }
  // 追尾停止 on a closed link opens it for the stop and closes it again.
  TsTrackMode = 2;
  Select_Ts_Mode(host, 11);
  EXPECT_EQ(TsTrackMode, 0);
  EXPECT_FALSE(host.comm.PortOpen());
  EXPECT_EQ(InstrumentOnline, 0);
}

TEST_F(Mode_Link, NonprismEntriesByModel) {
  struct { int model; Integer work_mode; int index; const char* height; } cases[] = {
      {26, 1, 4, "0.000"}, {26, 1, 5, "1.600"},  {25, 2, 6, "0.000"}, {25, 2, 17, "1.600"},
      {22, 42, 4, "0.000"}, {27, 1, 8, "0.000"}, {16, 1, 9, "0.000"}, {16, 1, 4, "1.600"},
      {3, 61, 4, "1.600"},  {1, 2, 4, "1.600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << " " << c.work_mode << " " << c.index);
    TsModel = c.model;
    WorkMode = c.work_mode;
    host.fh.text = "1.600";
    Fill_Ts_Mode_List(host);
    Select_Ts_Mode(host, c.index);
    EXPECT_EQ(host.fh.text, c.height);
    Fill_Ts_Mode_List(host);
    EXPECT_EQ(host.fh.text, "1.600");
  }
}

TEST_F(Mode_Link, LeicaTargetKeptWhileNonprism) {
  TsModel = 3;
  WorkMode = 1;
  Open_Link();
  Fill_Ts_Mode_List(host);
  EXPECT_TRUE(Sent().isEmpty());
  peer.On("CONF/130\r\n", {QByteArray("?\r\n"), QByteArray("0130/0003\r\n")});
  peer.On("SET/161/0\r\n", {QByteArray("?\r\n")});
  peer.On("SET/130/", {QByteArray("?\r\n")});
  host.fh.text = "1.600";
  Select_Ts_Mode(host, 4);
  EXPECT_EQ(Sent(), "CONF/130\r\n");
  EXPECT_EQ(LeicaTargetCode, 3);
  // Every non-prism choice reads the type again.
  Select_Ts_Mode(host, 5);
  EXPECT_EQ(Sent(), "CONF/130\r\n");
  EXPECT_EQ(host.fh.text, "0.000");
  Select_Ts_Mode(host, 3);
  EXPECT_EQ(host.fh.text, "1.600");
  EXPECT_EQ(Sent(), "SET/161/0\r\nSET/130/3\r\nCONF/130\r\n");
  EXPECT_EQ(msgs.Texts(), QStringList{"現在のターゲット： 360°\r\n"});
}

TEST_F(Mode_Link, LeicaTargetListEntries) {
  Write_App_File("LicaTarget.txt", "1,標準\r\n3,３６０°\r\nno comma\r\n5,ノンプリ\r\n7,ミニ\r\n10,MPR122\r\n");
  TsModel = 3;
  WorkMode = 2;
  Open_Link();
  Fill_Ts_Mode_List(host);
  EXPECT_EQ(host.modes.items.mid(7), (QStringList{"標準", "３６０°", "ノンプリ", "ミニ", "MPR122"}));
  EXPECT_EQ(popup().items.mid(4), host.modes.items.mid(7));
  Sent();
  peer.On("CONF/130\r\n", {QByteArray("?\r\n"), QByteArray("0130/0001\r\n")});
  peer.On("SET/161/0\r\n", {QByteArray("?\r\n")});
  peer.On("SET/130/", {QByteArray("?\r\n")});
  const char* codes[] = {"1", "3", "5", "7", "10"};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    Select_Ts_Mode(host, 7 + k);
    EXPECT_EQ(Sent(), QByteArray("SET/161/0\r\nSET/130/") + codes[k] + "\r\nCONF/130\r\n");
    EXPECT_EQ(host.modes.index, 3);
  }
  // From the pop-up: a target is a one-shot choice, so F6 shows the first entry again.
  Select_Stakeout_Mode(host, 5);
  EXPECT_EQ(Sent(), "SET/161/0\r\nSET/130/3\r\nCONF/130\r\n");
  EXPECT_EQ(host.modes.index, 3);
  EXPECT_EQ(popup().index, 0);
  EXPECT_EQ(f6().text, "HVS (F6)");
}

// A motorised model changed for one that cannot turn (TS条件 25 → 0) in a
// mode that turns: F8 is the memo key again; for every model of the table.
TEST_F(Mode_Link, F8TurnsOnlyWithAModelThatTurns) {
  WorkMode = 1;
  for (const Ts_Model_Row& row : Ts_Model_Table()) {
    SCOPED_TRACE(int(row.code));
    control(host.CmdMemo()).text = QStringLiteral("振向(F8)");
    TsModel = Byte(row.code);
    Fill_Ts_Mode_List(host);
    EXPECT_EQ(host.CmdMemo().Text(), Is_Motorised_Model(row.code) ? QStringLiteral("振向(F8)") : QStringLiteral("ﾒﾓ(F8)"));
  }
  TsModel = 0;
}

TEST_F(Mode_Link, Tps1100SetUpAndSearch) {
  TsModel = 6;
  WorkMode = 1;
  Open_Link();
  Fill_Ts_Mode_List(host);
  EXPECT_EQ(Sent(), "SET/158/0\r\n");  // auto-collimation off; no auto-tracking on this instrument
  EXPECT_FALSE(control(host.CmdMemo()).text == "振向(F8)");
  LeicaMotorOption = 1;
  // The search waits for the lock verdict, which the instrument gives as locked.
  peer.On("CONF/177\r\n", {"0177/0001\r\n"});
  msgs.boxes.clear();
  Select_Ts_Mode(host, 7);  // ｻｰﾁ
  EXPECT_EQ(Sent(), "POSIT/S/10/10\r\nCONF/177\r\n");
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("ミラーをロックしました。")});
  EXPECT_EQ(host.modes.index, 3);
  LeicaMotorOption = 0;
}

TEST_F(Mode_Link, Tps1200SearchAndPrism) {
  TsModel = 27;
  WorkMode = 1;
  Write_App_File("TPS1200Pr.txt", "0,ﾌﾟﾘｽﾞﾑ  ,  0\r\n20,ﾐﾆ    ,-30\r\n");
  Fill_Ts_Mode_List(host);
  EXPECT_EQ(host.modes.items.mid(9), (QStringList{"ﾌﾟﾘｽﾞﾑ    0", "ﾐﾆ    -30"}));
  Open_Link();
  peer.On("\r\n", {"%R1P,0,0:0\r\n"});
  struct { Byte power_search; Byte own_range; QByteArray sent; } cases[] = {
      {1, 1, "%R1Q,9048:1\r\n%R1Q,9052:\r\n"},
      {1, 0, "%R1Q,9052:\r\n"},
      {0, 1, "%R1Q,9041:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.power_search) << int(c.own_range));
    LeicaMotorOption = c.power_search;
    KeepTrackingStakeout = c.own_range;
    Select_Ts_Mode(host, 7);
    ASSERT_TRUE(peer.Wait_Idle());
    const QByteArray sent = Sent();
    EXPECT_TRUE(sent.startsWith(c.sent)) << sent.constData();
    EXPECT_EQ(sent.endsWith("\r\n%R1Q,17020:0\r\n"), c.power_search == 0) << sent.constData();
    EXPECT_EQ(host.modes.index, 3);
  }
  Select_Ts_Mode(host, 10);  // the second prism
  ASSERT_TRUE(peer.Wait_Idle());
  EXPECT_TRUE(Sent().startsWith("%R1Q,2024:-0.03\r\n"));
  EXPECT_EQ(host.modes.index, 3);
}

TEST_F(Mode_Link, TopconTrackingStartAndStop) {
  TsModel = 17;
  WorkMode = 2;
  Open_Link();
  Fill_Ts_Mode_List(host);
  Sent();
  peer.On(Topcon_Frame("T34"), {"\x06\x03\r\n"});
  peer.On(Topcon_Frame("T30"), {"\x06\x03\r\n"});
  popup().visible = true;
  Select_Stakeout_Mode(host, 7);  // 追尾開始
  EXPECT_EQ(Sent(), Topcon_Frame("T34"));
  EXPECT_EQ(TsTrackMode, 1);
  EXPECT_EQ(host.modes.index, 3);
  EXPECT_EQ(popup().index, 0);
  EXPECT_EQ(f6().text, "ﾌｧｲﾝ (F6)");
  EXPECT_FALSE(popup().visible);
  Select_Ts_Mode(host, 11);  // 追尾停止
  EXPECT_EQ(Sent(), Topcon_Frame("T30"));
  EXPECT_EQ(TsTrackMode, 0);
  EXPECT_EQ(host.modes.index, 3);
  // Every choice ends tracking; a start without an answer stays on its entry.
  TsTrackMode = 1;
  Select_Ts_Mode(host, 4);
  EXPECT_EQ(TsTrackMode, 0);
  peer.Clear_Rules();
  Select_Ts_Mode(host, 10);
  EXPECT_EQ(TsTrackMode, 0);
  EXPECT_EQ(host.modes.index, 10);
}

}  // namespace
}  // namespace brolvex::test
