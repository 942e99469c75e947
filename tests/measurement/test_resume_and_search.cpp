// Driving the instrument outside the measuring keys, on the real screen
// against a scripted instrument on a pseudo-terminal: resuming an
// interrupted observation, turning to a plan position (and the tap that
// asks for it), the turn-and-search command of the file menu.
#include <QAbstractButton>
#include <QComboBox>
#include <gtest/gtest.h>
#include <memory>

#include "Pty_Screen_Test.h"
#include "core/Forms_gui.h"
#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Gpt800_OneMan.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Cycle.h"
#include "measurement/Key_Map.h"
#include "measurement/Measure_State.h"
#include "plan/PlanState.h"
#include "plan/PlanTap.h"

namespace brolvex::obs_test {
namespace {

class Resume_And_Search : public Pty_Screen_Test {
 protected:
  void SetUp() override {
    Pty_Screen_Test::SetUp();
    Gpt800Step = 0;
    KeptTsSetIndex = 0;
    PlanTool = 0;
    Services().Send_Lan_Setup.Install([this] { lan_setups++; });
  }
  void TearDown() override {
    Services().Send_Lan_Setup.Uninstall();
    Set_Modal_Driver({});
    Gpt800Step = 0;
    KeptTsSetIndex = 0;
    PlanTool = 0;
    Pty_Screen_Test::TearDown();
  }
  // The screen with a station S1 at (100,100) and backsight B1 due north,
  // kept as the set-up to resume.
  frmMain& Site(Integer mode) {
    PointCount = 0;
    Add_Point("S1", 100, 100, 10);
    Add_Point("B1", 200, 100, 10);
    Add_Point("T1", 100, 120, 10);
    frmMain& s = Open(mode);
    KeptStationIndex = 1;
    KeptBacksightIndex = 2;
    KeptIH = 1.5;
    KeptFH = 1.2;
    lan_setups = 0;
    return s;
  }
  static bool Enabled(frmMain& s, const char* name) { return s.Ctl<QWidget>(name)->isEnabled(); }
  // Opens the instrument port as the link leaves it. The device is named
  // again first: the screen rewrites the settings store as it closes.
  // A terminal number that another program's test has just used may still
  // be locked for a moment: the opening is tried again for up to 2 s.
  bool Open_Port(frmMain& s) {
    SerialPort::Set_Device_Path(1, peer.Slave_Path());
    s.Comm().Set_CommPort(1);
    for (int tries = 0; tries < 40 && !s.Comm().PortOpen(); ++tries) {
      s.Comm().Clear_Error();
      s.Comm().Set_PortOpen(true);
      if (!s.Comm().PortOpen()) Pump_Until(s, [] { return false; }, 50);
    }
    InstrumentOnline = 1;
    return s.Comm().PortOpen();
  }
  // Closes the port, then the screen without its save question.
  static void Close_Screen(frmMain& s) {
    if (s.Comm().PortOpen()) s.Comm().Set_PortOpen(false);
    MainFormBusy = 1;
    delete &s;
    MainFormBusy = 0;
    QCoreApplication::processEvents();
  }
  int lan_setups = 0;
};

// Resuming puts the kept set-up back, treats the backsight as done and arms
// the keys; the measurement setting and the keys follow the mode and model.
TEST_F(Resume_And_Search, ResumeByModeModelAndPeerRole) {
  struct Case {
    const char* what;
    Integer mode;
    Byte model;
    int kind, port_flag;
    Byte lan, mirror;
    Byte kept_setting;
    bool port_open_after;
    int setting;          // CobTSSet afterwards; -1: not looked at
  } cases[] = {
      {"radial, link reopened, no kept setting: entry 3", ModeRadial, 0, 1, 1, 0, 0, 0, true, 3},
      {"radial, the kept setting", ModeRadial, 0, 1, 0, 0, 0, 2, false, 2},
      {"radial, a kept setting beyond the list: entry 3", ModeRadial, 0, 1, 0, 0, 0, 60, false, 3},
      {"mirror side of the peer link: no port although asked", ModeRadial, 0, 1, 1, 1, 1, 0, false, 3},
      {"instrument side of the peer link: the port although not asked", ModeRadial, 0, 1, 0, 1, 0, 0, true, 3},
      {"stake-out with the one-man instrument", ModeStake, 15, 2, 0, 0, 0, 0, false, -1},
      {"stake-out with a motorised instrument and no route", ModeStake, 25, 2, 0, 0, 0, 0, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Reset_Link_State();
    TsModel = c.model;
    LanEnabled = c.lan;
    LanMirrorSide = c.mirror;
    LanMeasureSide = 1;
    KeptTsSetIndex = c.kept_setting;
    frmMain& s = Site(c.mode);
    if (c.port_open_after) {   // the link opens the terminal once it is free
      ASSERT_TRUE(Open_Port(s)) << s.Comm().Error_Text().toStdString();
      s.Comm().Set_PortOpen(false);
      InstrumentOnline = 0;
    }
    bool resumed = false;
    Keizoku(s, c.kind, c.port_flag, resumed);
    ASSERT_TRUE(resumed) << messages_.Texts().join("|").toStdString();
    EXPECT_EQ(s.Comm().PortOpen(), c.port_open_after);
    EXPECT_EQ(InstrumentOnline, 1);
    EXPECT_EQ(BacksightDone, 1);
    EXPECT_EQ(RawLogOpen, 1);
    EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("S1"));
    EXPECT_EQ(Text(s, "txtBs"), QStringLiteral("B1"));
    EXPECT_EQ(Text(s, "txtIH"), QStringLiteral("1.500"));
    EXPECT_EQ(Text(s, "txtFH"), QStringLiteral("1.200"));
    EXPECT_TRUE(Enabled(s, "cmdTouroku"));
    EXPECT_TRUE(Enabled(s, "CmdTourokuTs"));
    EXPECT_EQ(lan_setups, 1);
    if (c.setting >= 0) { EXPECT_EQ(s.CobTSSet().ListIndex(), c.setting); }
    if (c.mode == ModeStake) {
      EXPECT_EQ(StakeActive, 1);
      EXPECT_EQ(Text(s, "CmdTourokuTs"), QStringLiteral("登録(F7)"));
      EXPECT_TRUE(Enabled(s, "CmdF11"));
    } else {
      EXPECT_EQ(StakeActive, 0);
    }
    if (c.model == 15) {
      // The next F6 restarts tracking; F5 resumes it.
      EXPECT_EQ(Text(s, "cmdSetuzoku"), QStringLiteral("振向(F6)"));
      EXPECT_TRUE(Enabled(s, "cmdSetuzoku"));
      EXPECT_EQ(Text(s, "cmdTouroku"), QStringLiteral("再開(F5)"));
      EXPECT_EQ(Gpt800Step, 2);
      EXPECT_EQ(TrackingPaused, -1);
      EXPECT_EQ(s.Comm().RThreshold(), 0);
    } else {
      EXPECT_EQ(Gpt800Step, 0);
      if (c.mode == ModeRadial) { EXPECT_FALSE(Enabled(s, "cmdSetuzoku")); }
    }
    if (c.model == 25) { EXPECT_TRUE(Enabled(s, "CheckLP")); }
    Close_Screen(s);
  }
}

// A link that cannot be reopened leaves the keys as the mode entry left them.
TEST_F(Resume_And_Search, ResumeWhoseLinkCannotBeOpenedArmsNothing) {
  SerialPort::Set_Device_Path(1, QStringLiteral("/nonexistent/tty-of-no-instrument"));
  frmMain& s = Site(ModeRadial);
  const bool f5 = Enabled(s, "cmdTouroku");
  bool resumed = false;
  Keizoku(s, 1, 1, resumed);
  EXPECT_FALSE(resumed);
  EXPECT_EQ(BacksightReading, -1);
  EXPECT_EQ(BacksightDone, 0);
  EXPECT_EQ(InstrumentOnline, 0);
  EXPECT_EQ(RawLogOpen, 0);
  EXPECT_EQ(Enabled(s, "cmdTouroku"), f5);
  EXPECT_EQ(lan_setups, 0);
}

// The turn goes out in the model's motor protocol, horizontally only; every
// turn ends the tap tool and the label. A link closed since the tap was
// armed, or whose cable has been pulled since (no event has told it yet),
// turns nothing, says why and leaves the tool armed, on every motor protocol.
TEST_F(Resume_And_Search, TurnToAPointByMotorProtocol) {
  enum class Link { Open, Closed, Pulled };
  const QStringList not_connected{QStringLiteral("器械が接続されていません。")};
  const QStringList pulled{TsPortLostText};
  struct Case {
    const char* what;
    Byte model;
    Link link;
    std::vector<QByteArray> sent;   // in order; none: nothing goes out
    QStringList boxes;
  } cases[] = {
      {"Topcon tracking model", 17, Link::Open, {"Z10", "TCA+*******+0900000d"}, {}},
      {"TPS1200", 27, Link::Open, {"%R1Q,2107:1\r\n", "%R1Q,9027:1.5707963267949,"}, {"サーチを実行しますか。"}},
      {"SRX", 25, Link::Open, {"*/PA", "*DHA0900000"}, {}},
      {"no motor", 2, Link::Open, {}, {}},
      {"closed, Topcon aiming", 16, Link::Closed, {}, not_connected},
      {"closed, Topcon tracking", 17, Link::Closed, {}, not_connected},
      {"closed, SRX", 25, Link::Closed, {}, not_connected},
      {"closed, TPS1200", 27, Link::Closed, {}, not_connected},
      {"pulled, Topcon aiming", 16, Link::Pulled, {}, pulled},
      {"pulled, Topcon tracking", 17, Link::Pulled, {}, pulled},
      {"pulled, SRX", 25, Link::Pulled, {}, pulled},
      {"pulled, TPS1200", 27, Link::Pulled, {}, pulled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Reset_Link_State();
    TsModel = c.model;
    // A pulled cable takes its terminal with it: that row has one of its own.
    std::unique_ptr<Pty_Peer> own;
    Pty_Peer* device = &peer;
    if (c.link == Link::Pulled) {
      own = std::make_unique<Pty_Peer>();
      ASSERT_TRUE(own->Is_Open());
      device = own.get();
    }
    device->Clear_Rules();
    device->On("Z10", {"\x06\x03\r\n"});
    device->On("0d", {"\x06\x03\r\n", "TMS0000\r\n"});
    device->On("%R1Q,", {"%R1P,0,0:0,0,1.5707963267949\r\n"});
    device->On("*/PA", {"\x06"});
    device->On(QByteArray("\0\r\n", 3), {"0012345 0901530 1234500 80\r\n"});
    device->On("*DHA", {"\x06", "OK\r\n"});
    frmMain& s = Site(ModeRadial);
    StationIndex = 1;
    BacksightIndex = 2;
    BacksightReading = 0;
    if (c.link != Link::Closed) {
      SerialPort::Set_Device_Path(1, device->Slave_Path());
      s.Comm().Set_CommPort(1);
      s.Comm().Set_PortOpen(true);
      ASSERT_TRUE(s.Comm().PortOpen()) << s.Comm().Error_Text().toStdString();
      InstrumentOnline = 1;
    }
    if (c.link == Link::Pulled) device->Unplug();
    device->Clear_Received();
    messages_.boxes.clear();
    messages_.answers = {AnsNo};   // no search after the GeoCOM turn
    PlanTool = 31;
    s.LblMax().Set_Text(QStringLiteral("振り向き点"));
    s.LblMax().Set_Visible(true);
    // T1, due east of the station: 90 degrees clockwise from the backsight.
    Turn_Ts_To_Point(s, 100, 120);
    if (!c.sent.empty()) { EXPECT_TRUE(device->Wait_For_Received(c.sent.back())) << device->Received().toStdString(); }
    if (c.link != Link::Pulled) { ASSERT_TRUE(device->Wait_Idle()); }
    // The port's own notice of a pulled cable, if it comes, says nothing more.
    Pump_Until(s, [] { return false; }, 50);
    const QByteArray sent = device->Received();
    if (c.sent.empty()) { EXPECT_TRUE(sent.isEmpty()) << sent.toStdString(); }
    qsizetype at = 0;
    for (const QByteArray& line : c.sent) {
      at = sent.indexOf(line, at);
      EXPECT_GE(at, 0) << line.toStdString() << " in " << sent.toStdString();
    }
    EXPECT_EQ(messages_.Texts(), c.boxes);
    if (c.link == Link::Open) {
      EXPECT_EQ(PlanTool, 0);
      EXPECT_FALSE(Shown(s, "LblMax"));
      EXPECT_EQ(Text(s, "LblMax"), QStringLiteral("　測　定　中"));
      EXPECT_EQ(widget::Back_Color(s.Ctl<QWidget>("CmdMemo")), ColorButtonFace);
    } else {
      EXPECT_EQ(PlanTool, 31);
      EXPECT_EQ(Text(s, "LblMax"), QStringLiteral("振り向き点"));
      EXPECT_EQ(InstrumentOnline, 0) << "the next F8 does not open the link again";
    }
    Close_Screen(s);
  }
}

// With tool 31 a tap on the plan turns the instrument to the point tapped
// nearest (T1, due east of the station: 90 degrees from the backsight).
TEST_F(Resume_And_Search, TapWithTheTurnToolTurnsToTheNearestPoint) {
  Install_Measurement_Services();
  TsModel = 17;
  peer.On("Z10", {"\x06\x03\r\n"});
  peer.On("0d", {"\x06\x03\r\n", "TMS0000\r\n"});
  frmMain& s = Site(ModeRadial);
  StationIndex = 1;
  BacksightIndex = 2;
  ASSERT_TRUE(Open_Port(s)) << s.Comm().Error_Text().toStdString();
  PlanTool = 31;
  // The plan shows 0-300 m at 0.1 m a pixel; the tap is 2 pixels off T1.
  ViewXMin = 0, ViewXMax = 300, ViewYMin = 0, ViewYMax = 300;
  ViewScale = 0.1;
  PickRadius = 10;
  Double x = 100.2, y = 119.9;
  Plan_Tap(x, y, 0, 0);
  // The horizontal turn of the tracking model, 90 degrees from the backsight.
  ASSERT_TRUE(peer.Wait_For_Received("TCA+*******+0900000d")) << peer.Received().toStdString();
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join("|").toStdString();
  EXPECT_EQ(PlanTool, 0);
  Services().Turn_Ts_To_Point.Uninstall();
}

// The search command: refused without a motor; after a backsight with the
// plan shown it offers the tap-to-turn; otherwise (and always in stake-out)
// the Leica motors get their preparing commands and the panel opens; the
// TPS1200 goes back to tracking afterwards unless the panel was cancelled.
TEST_F(Resume_And_Search, SearchCommandByModelModeAndAnswer) {
  struct Case {
    const char* what;
    Byte model;
    Integer mode;
    Byte backsight;
    int answer;            // to the tap question; 0: none asked
    int cancel;            // CancelFlag the panel leaves
    QStringList boxes;
    bool panel;
    std::vector<QByteArray> sent;   // in order
    bool tracking_after;
  } cases[] = {
      {"no motor", 2, ModeRadial, 1, 0, 0, {"現在のＴＳでは使用できません。"}, false, {}, false},
      {"tap to turn", 27, ModeRadial, 1, AnsYes, 0, {"画面タップで旋回しますか。"}, false, {}, false},
      {"the panel after No", 27, ModeRadial, 1, AnsNo, 0, {"画面タップで旋回しますか。"}, true,
       {"%R1Q,18005:0\r\n", "%R1Q,18007:0\r\n", "%R1Q,17017:6\r\n"}, true},
      {"no backsight: no question", 27, ModeRadial, 0, 0, 0, {}, true, {"%R1Q,18005:0\r\n"}, true},
      {"stake-out: no question", 27, ModeStake, 1, 0, 0, {}, true, {"%R1Q,18005:0\r\n"}, true},
      {"cancelled panel: no tracking", 27, ModeStake, 1, 0, -1, {}, true, {"%R1Q,18005:0\r\n"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Reset_Link_State();
    TsModel = c.model;
    TsWaitMs = 0;
    TsAutoTrackModel = 1;   // the TPS1200 with its lock
    peer.Clear_Rules();
    peer.On("\r\n", {"%R1P,0,0:0\r\n"});
    frmMain& s = Site(c.mode);
    BacksightDone = c.backsight;
    ASSERT_TRUE(Open_Port(s)) << s.Comm().Error_Text().toStdString();
    s.Ctl<QWidget>("PicMain")->setVisible(true);
    messages_.boxes.clear();
    if (c.answer != 0) messages_.answers = {c.answer};
    bool panel = false;
    QByteArray before_panel;
    Set_Modal_Driver([&](Form_Dialog& f) {
      panel = f.objectName() == QStringLiteral("frmSerch");
      if (!c.sent.empty()) { EXPECT_TRUE(peer.Wait_For_Received(c.sent.back())); }
      EXPECT_TRUE(peer.Wait_Idle());
      before_panel = peer.Received();
      peer.Clear_Received();
      CancelFlag = c.cancel;
    });
    peer.Clear_Received();
    Start_Ts_Search(s);
    Set_Modal_Driver({});
    TsAutoTrackModel = 0;
    EXPECT_EQ(messages_.Texts(), c.boxes);
    if (c.answer != 0) { EXPECT_EQ(messages_.boxes[0].title, QStringLiteral("BrolvexPC  ")); }
    EXPECT_EQ(panel, c.panel);
    qsizetype at = 0;
    for (const QByteArray& line : c.sent) {
      at = before_panel.indexOf(line, at);
      EXPECT_GE(at, 0) << line.toStdString() << " in " << before_panel.toStdString();
    }
    ASSERT_TRUE(peer.Wait_Idle());
    // The TPS1200's tracking set-up ends with the lock-in.
    EXPECT_EQ(peer.Received().contains("%R1Q,9013:"), c.tracking_after) << peer.Received().toStdString();
    if (c.answer == AnsYes) {
      EXPECT_EQ(PlanTool, 31);
      EXPECT_TRUE(Shown(s, "LblMax"));
      EXPECT_EQ(Text(s, "LblMax"), QStringLiteral("振り向き点"));
    } else {
      EXPECT_EQ(PlanTool, 0);
    }
    Close_Screen(s);
  }
}

}  // namespace
}  // namespace brolvex::obs_test
