// The observation screen's peer-link socket Winsock1: a display-only copy
// listens while its screen is in use, on the address of the settings; a
// measuring copy never listens; the listener goes with the screen. Its GPS
// socket Winsock2 closes with the instrument link.
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/Services.h"
#include "core/Settings.h"
#include "core/Work_Mode_Constants.h"
#include "geodesy/GpsLink.h"
#include "geodesy/GpsState.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "instruments/Ts_Cycle.h"
#include "measurement/Gps_Keys.h"
#include "measurement/Lan_Link.h"
#include "measurement/frmLan.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

class Lan_Screen_Test : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    Set_Clock_Service(&clock_);
    Install_Lan_Services();
    Set_Lan_Port(0);   // any free port
    LanServerAddress = QStringLiteral("127.0.0.1");
    LanTimeout = 0.5f;
  }
  void TearDown() override {
    Screen_Test::TearDown();
    LanEnabled = LanMeasureSide = LanMirrorSide = 0;
    LanServerAddress.clear();
    Set_Lan_Port(LanDefaultPort);
    Set_Clock_Service(nullptr);
  }
  Manual_Clock clock_{10};
};

TEST_F(Lan_Screen_Test, DisplayOnlyCopyListensWhileTheScreenIsInUse) {
  struct Case {
    Byte enabled, measure;
    int state;
  };
  const Case cases[] = {{1, 0, 2}, {1, 1, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    LanEnabled = c.enabled;
    LanMeasureSide = c.measure;
    frmMain& s = Open(25);
    Lan_Link* link = Winsock1_Of(&s);
    ASSERT_TRUE(link);
    s.Combo_Set(1);
    EXPECT_EQ(link->State(), c.state) << int(c.enabled) << int(c.measure);
    MainFormBusy = 0;
    s.Leave_Observation_Screen();
    EXPECT_EQ(link->State(), 0) << "no listener once the screen is left";
    delete Observation_Screen();
    MainFormBusy = 0;
  }
  // Only the measuring copy sends (its mode changes), and no partner listens for it.
  for (const auto& box : messages_.boxes) EXPECT_EQ(box.text, QStringLiteral("手動で再接続してください。"));
}

// Closing the instrument link of a screen whose GPS receiver is on the
// network closes the screen's GPS socket (Winsock2), as its peer facet says
// the socket is open.
TEST_F(Lan_Screen_Test, ClosingTheLinkClosesTheScreensGpsSocket) {
  QTemporaryDir store;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
  Set_Gps_Listen_Address(QStringLiteral("127.0.0.1"));
  Set_Gps_Listen_Port(0);
  GpsReceiverKind = 5;
  frmMain& s = Open(ModeGpsMeasure);
  Gps_Socket& socket = Gps_Socket_Of(s);
  Listen_Gps_Socket(socket);
  ASSERT_TRUE(socket.Listening());
  InstrumentOnline = 1;
  EXPECT_TRUE(s.Peer().Gps_Socket_Open());
  Close_Instrument_Link(s);
  EXPECT_FALSE(socket.Listening());
  EXPECT_EQ(GpsSocketOpen, 0);
  EXPECT_EQ(InstrumentOnline, 0);
  EXPECT_FALSE(s.Peer().Gps_Socket_Open());
  GpsReceiverKind = 0;
  Set_Gps_Listen_Address(QString());
  Set_Gps_Listen_Port(GpsDefaultListenPort);
}

// The partner at the prism changes the work mode while the display-only copy
// at the instrument waits for the instrument's reply to the partner's
// request: the request ends with the change, so a tick of the reply timer
// that falls due in the change's waits tells no time-out, and a reply that
// comes after it is not used in the new mode.
TEST_F(Lan_Screen_Test, ModeChangeEndsTheRequestUnderWayWithoutATimeout) {
  LanEnabled = 1;
  LanMeasureSide = 0;
  LanMirrorSide = 0;
  frmMain& s = Open(ModeRadial);
  messages_.boxes.clear();
  TsRequestState = 1;
  TsReplyLate = 0;
  TsWaitState = 0;
  TsSendTime = Tick_Ms();
  s.Timer1().Set_Enabled(true);
  bool ticked = false;
  clock_.on_idle = [&] {
    if (ticked || !s.Timer1().Enabled()) return;
    ticked = true;
    clock_.Advance(5000);
    Check_Ts_Timeout(s);
  };
  s.Combo_Set(ModeStake);
  clock_.on_idle = nullptr;
  EXPECT_FALSE(ticked) << messages_.Texts().join(u'|').toStdString();
  EXPECT_FALSE(messages_.Texts().join(u'|').contains(QStringLiteral("タイムアウトエラー"))) << messages_.Texts().join(u'|').toStdString();
  EXPECT_FALSE(s.Timer1().Enabled());
  EXPECT_EQ(TsRequestState, 0);
  EXPECT_EQ(TsReplyLate, 1);
  MainFormBusy = 0;
  s.Leave_Observation_Screen();
}

}  // namespace
}  // namespace brolvex::obs_test
