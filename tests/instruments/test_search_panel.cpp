#include "instruments/GeoCom.h"
#include "instruments/Search_Panel.h"
#include "Link_Test_Support.h"

namespace brolvex::test {
namespace {

TEST(Search_Panel_Jog, TextsAndSpeedBars) {
  struct Case {
    Jog_Family family;
    int direction, speed;
    const char *h, *v;
  } cases[] = {
      {Jog_Family::Srx, 1, 7, "+07", "+00"},   {Jog_Family::Srx, 2, 7, "+00", "+07"},
      {Jog_Family::Srx_X, 3, 3, "+0", "-300"}, {Jog_Family::Srx_X, 0, 3, "-300", "+0"},
      {Jog_Family::Tps1200, 2, 20, "0.00", "0.20"}, {Jog_Family::Tps1200, 1, 20, "0.20", "0.00"},
      {Jog_Family::Tps1200, 3, 5, "0.00", "-0.05"},
  };
  for (const Case& c : cases) {
    QString h, v;
    Jog_Text_Parts(c.family, c.direction, c.speed, h, v);
    EXPECT_EQ(h, QLatin1String(c.h)) << c.direction;
    EXPECT_EQ(v, QLatin1String(c.v)) << c.direction;
  }
  struct Bar {
    Jog_Family family;
    Byte kept;
    int max, value;
  } bars[] = {{Jog_Family::Topcon, 0, 126, 65}, {Jog_Family::Srx_X, 0, 294, 100}, {Jog_Family::Srx, 0, 16, 12},
              {Jog_Family::Tps1200, 0, 79, 20}, {Jog_Family::Tps1200, 1, 79, 20}, {Jog_Family::Srx, 9, 16, 9}};
  for (const Bar& b : bars) {
    const Jog_Speed_Bar bar = Jog_Speed_Bar_Of(b.family, b.kept);
    EXPECT_EQ(bar.max, b.max);
    EXPECT_EQ(bar.value, b.value);
  }
}

TEST(Search_Panel_Settings, ByteValuesAreClampedOrRefused) {
  Scripted_Messages msgs;
  EXPECT_EQ(Turn_Speed_To_Store(294), 255);
  EXPECT_EQ(Turn_Speed_To_Store(100), 100);
  EXPECT_EQ(Turn_Wait_To_Store(QStringLiteral("20")), std::optional<Byte>(20));
  EXPECT_TRUE(msgs.boxes.empty());
  EXPECT_FALSE(Turn_Wait_To_Store(QStringLiteral("1000")).has_value());
  EXPECT_FALSE(Turn_Wait_To_Store(QStringLiteral("x")).has_value());
  EXPECT_EQ(msgs.boxes.size(), 2u);
}

struct Jog_Link : Link_Fixture {
  void SetUp() override {
    Link_Fixture::SetUp();
    Open_Link();
  }
  void TearDown() override {
    clock.on_idle = nullptr;
    Link_Fixture::TearDown();
  }
};

TEST_F(Jog_Link, ReleaseDuringTheStartStopsAfterIt) {
  TsModel = 27;
  TsWaitMs = 300;
  peer.On("\r\n", {"%R1P,0,0:0\r\n"});
  Jog_Control jog;
  bool released = false;
  clock.on_idle = [&] {
    if (jog.Starting() && !released) {
      released = true;
      jog.Stop(host);  // the button is let go while the start is still going out
    }
  };
  jog.Start(host, 2, 20, false);
  clock.on_idle = nullptr;
  EXPECT_TRUE(released);
  EXPECT_EQ(Sent(), QByteArray("%R1Q,6001:1\r\n%R1Q,6004:0.00,0.20\r\n%R1Q,6002:0\r\n"));
  EXPECT_EQ(jog.ActiveJogIndex(), -1);
}

TEST_F(Jog_Link, TopconAndSrxJogWithMirrorSide) {
  TsModel = 16;
  peer.On("\x03\r\n", {"\x06\x03\r\n"});
  Jog_Control jog;
  jog.Start(host, 1, 5, true);  // right on the mirror side runs left
  EXPECT_EQ(jog.ActiveJogIndex(), 1);
  jog.Stop(host);
  EXPECT_EQ(Sent(), Topcon_Frame("TVH+000-005") + Topcon_Frame("TVH+000+000"));
  peer.Clear_Rules();
  TsModel = 25;
  peer.On("\r\n", {"\x06"});
  jog.Start(host, 1, 7, false);
  jog.Stop(host);
  EXPECT_EQ(Sent(), QByteArray("*JH+07V+00\r\n*R\r\n"));
}

}  // namespace
}  // namespace brolvex::test

namespace brolvex::test {
namespace {

struct Panel_Link : Jog_Link {
  Panel_Search panel;
  int closed = 0;
  void SetUp() override {
    Jog_Link::SetUp();
    panel.close_panel = [this] { ++closed; };
  }
  void TearDown() override {
    Search_Panel_Auto_Close = nullptr;
    SearchAutoClose = 0;
    Jog_Link::TearDown();
  }
};

TEST_F(Panel_Link, TopconSearchWaitsForReadyAndReportsTheLock) {
  TsModel = 16;
  const QByteArray ack("\x06\x03\r\n");
  peer.On(Topcon_Frame("PMS+000"), {ack});
  peer.On(Topcon_Frame("Z10"), {ack});
  peer.On(Topcon_Frame("AIM"), {ack});
  peer.On(Topcon_Frame("TMS"), {ack, "TMS0001\x03\r\n"}, 1);
  peer.On(Topcon_Frame("TMS"), {ack, "TMS0000\x03\r\n"});
  panel.range_h = QStringLiteral("0");
  panel.range_v = QStringLiteral("20");
  panel.Search(host);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("ミラーをロックしました。")});
  EXPECT_EQ(SearchStopRequest, 0);
  EXPECT_EQ(panel.PanelBusy, 0);
  EXPECT_FALSE(host.lbl_max.visible);
  const QByteArray sent = Sent();
  EXPECT_EQ(sent.count(Topcon_Frame("TMS")), 2);
  // Never ready: the auto-aim error and the stop ("T30").
  peer.Clear_Rules();
  peer.On(Topcon_Frame("PMS+000"), {ack});
  peer.On(Topcon_Frame("Z10"), {ack});
  peer.On(Topcon_Frame("AIM"), {ack});
  peer.On(Topcon_Frame("TMS"), {ack, "TMS0001\x03\r\n"});
  peer.On(Topcon_Frame("T30"), {ack});
  msgs.boxes.clear();
  panel.Search(host);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("自動視準 エラー GPT")});
  EXPECT_TRUE(Sent().endsWith(Topcon_Frame("T30")));
}

TEST_F(Panel_Link, SrxSearchLockAndRefusal) {
  TsModel = 25;
  peer.On("*/PA", {"\x06"});
  peer.On("*SJ000000", {"\x06", "OK\r\n"}, 1);
  SearchAutoClose = 1;
  panel.Search(host);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(msgs.Texts().isEmpty());
  Sent();
  peer.On("*SJ000000", {"\x05"});
  peer.On("*R\r\n", {"\x06"});
  panel.Search(host);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("自動視準 エラー SRX")});
  EXPECT_TRUE(Sent().endsWith("*R\r\n"));
}

TEST_F(Panel_Link, GeoComSearchClosesOnLockAndStops) {
  TsModel = 27;
  TsAutoTrackModel = 1;
  SearchAutoClose = 1;
  Search_Panel_Auto_Close = [this] {
    panel.cmdOK_Click1200();
    return true;
  };
  peer.On("\r\n", {"%R1P,0,0:0\r\n"});
  panel.range_h = QStringLiteral("12.5");
  panel.range_v = QStringLiteral("8");
  panel.Search(host);
  EXPECT_EQ(SearchRangeHDeg, 12);
  EXPECT_EQ(closed, 1);
  const QByteArray sent = Sent();
  EXPECT_TRUE(sent.startsWith("%R1Q,18005:0\r\n%R1Q,18007:1\r\n%R1Q,9041:")) << sent.toStdString();
  EXPECT_TRUE(sent.endsWith("%R1Q,17020:0\r\n"));
  panel.Stop(host);
  EXPECT_EQ(Sent(), QByteArray("%R1Q,17017:6\r\n%R1Q,6002:0\r\n"));
  EXPECT_EQ(host.comm.RThreshold(), 0);
}

}  // namespace
}  // namespace brolvex::test

namespace brolvex::test {
namespace {

TEST_F(Panel_Link, SrxTrackingBoxes) {
  TsModel = 25;
  peer.On("*R\r\n", {"\x06"});
  peer.On("*/PA", {"\x06"});
  peer.On("*TBON", {"\x06", "OK\r\n"}, 1);
  panel.Apply_Srx_Tracking(host, 1, 1);
  EXPECT_EQ(Sent(), QByteArray("*R\r\n*/PA 2,1,10.0000,10.0000\r\n*TBON\r\n"));
  EXPECT_EQ(TsTrackMode, 1);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("追尾開始 しました。")});
  // Tracking start refused: the state stays off and the stop follows.
  msgs.boxes.clear();
  panel.Apply_Srx_Tracking(host, 1, 0);
  EXPECT_EQ(TsTrackMode, 0);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("追尾開始 エラー SRX")});
  EXPECT_EQ(Sent(), QByteArray("*R\r\n*/PA 1,1,10.0000,10.0000\r\n*TBON\r\n*R\r\n"));
}

TEST_F(Panel_Link, TopconTrackingBox) {
  TsModel = 17;
  peer.On("\x03\r\n", {"\x06\x03\r\n"});
  panel.Apply_Topcon_Tracking(host, 1);
  EXPECT_EQ(TsTrackMode, 1);
  EXPECT_EQ(Sent(), Topcon_Frame("T30") + Topcon_Frame("T34"));
}

}  // namespace
}  // namespace brolvex::test

#include "geodesy/Test_Calc_Screen.h"
#include "Motor_Test_Support.h"

namespace brolvex::test {
namespace {

TEST(Search_Panel_Aim, LineIsRedrawnWithTheNotXorPen) {
  Set_Up_Turn_Site();
  Test_Calc_Screen plan;
  Aim_Line aim;
  aim.Draw(plan, 90);
  aim.Draw(plan, 180);
  ASSERT_EQ(plan.calls.size(), 3u);
  for (const Plan_Call& c : plan.calls) {
    EXPECT_EQ(c.name, QStringLiteral("Draw_Line_Clipped"));
    EXPECT_EQ(c.draw_mode, DrawModeNotXor);
    EXPECT_EQ(c.colour, 0xFF0000);
  }
  EXPECT_NEAR(plan.calls[0].values[3], 20, 1e-9);  // east of the station
  EXPECT_EQ(plan.calls[1].values, plan.calls[0].values);  // the old line drawn again erases it
  EXPECT_NEAR(plan.calls[2].values[2], -20, 1e-9);  // south
  EXPECT_EQ(plan.draw_mode, DrawModeCopyPen);
  Clear_Turn_Site();
}

}  // namespace
}  // namespace brolvex::test
