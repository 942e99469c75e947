// The GPS measuring mode on the real screen with a receiver on a
// pseudo-terminal: F6 connects the receiver, F5 asks for a point, the next
// fix that arrives through the screen's receive event is registered under
// the panel's name, F6 disconnects; batter boards with the RTK receiver
// switch the receiver and enable the register key.
#include <QLineEdit>
#include <gtest/gtest.h>

#include "../geodesy/test_gps_support.h"
#include "../observation/test_support.h"
#include "Pty_Screen_Test.h"
#include "core/PointList.h"
#include "core/Work_Mode_Constants.h"
#include "geodesy/GpsState.h"
#include "geodesy/frmGPS.h"
#include "instruments/Link_State.h"
#include "measurement/Key_Map.h"
#include "platform/SerialPort.h"
#include "support/Pty_Peer.h"

namespace brolvex::obs_test {
namespace {

class Gps_Screen : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    ASSERT_TRUE(peer.Is_Open());
    gps_test::Reset_Gps_State();
    SerialPort::Set_Device_Path(1, peer.Slave_Path());
  }
  void TearDown() override {
    Unload_frmGPS();
    gps_test::Reset_Gps_State();
    Screen_Test::TearDown();
  }
  template <typename F>
  bool Pump_Until(frmMain& s, F cond, int max_ms = 3000) {
    return Pump_Screen_Until(s, cond, max_ms);
  }
  Pty_Peer peer;
};

TEST_F(Gps_Screen, ConnectRegisterAFixAndDisconnect) {
  frmMain& s = Open(ModeCoordInput);
  WorkMode = ModeGpsMeasure;
  frmGPS& panel = Show_frmGPS(&s);
  panel.findChild<QLineEdit*>(QStringLiteral("txtGpsname"))->setText(QStringLiteral("G1"));
  panel.findChild<QLineEdit*>(QStringLiteral("txtGpsAnt"))->setText(QStringLiteral("1.5"));
  cmdSetuzoku_Main(s, 0);
  ASSERT_EQ(InstrumentOnline, 1) << messages_.Texts().join("|").toStdString();
  EXPECT_EQ(Text(s, "cmdSetuzoku"), QStringLiteral("切断(F6)"));
  EXPECT_TRUE(s.Ctl<QWidget>("cmdTouroku")->isEnabled());

  cmdTouroku_Main(s);
  EXPECT_EQ(GpsRegisterRequest, 1);
  EXPECT_EQ(AntennaHeight, 1.5);
  peer.Send({gps_test::Nmea_Line(gps_test::Gga())});
  ASSERT_TRUE(Pump_Until(s, [] { return PointCount == 1; })) << CommRxBuffer.toStdString();
  EXPECT_EQ(PointName[1], QStringLiteral("G1"));
  EXPECT_EQ(PointKind[1], KindGps);
  EXPECT_NEAR(PointX[1], GpsX, 1e-9);
  EXPECT_EQ(GpsRegisterRequest, 0);
  EXPECT_EQ(panel.Control(u"txtGpsname").Text(), QStringLiteral("G2"));
  // Fixes without a request register nothing.
  peer.Send({gps_test::Nmea_Line(gps_test::Gga(QStringLiteral("012346.67")))});
  peer.Wait_Idle();
  Pump_Until(s, [] { return false; }, 200);
  EXPECT_EQ(PointCount, 1);

  cmdSetuzoku_Main(s, 0);
  EXPECT_EQ(InstrumentOnline, 0);
  EXPECT_EQ(Text(s, "cmdSetuzoku"), QStringLiteral("接続(F6)"));
  EXPECT_FALSE(panel.Control(u"lblmess").Visible());
}

TEST_F(Gps_Screen, BatterBoardsSwitchTheRtkReceiver) {
  frmMain& s = Open(ModeCoordInput);
  WorkMode = ModeBatter;
  BatterUseRtk = 1;
  s.Ctl<QWidget>("CmdTourokuTs")->setEnabled(false);
  cmdSetuzoku_Main(s, 1);
  ASSERT_EQ(InstrumentOnline, 1);
  EXPECT_EQ(Text(s, "cmdSetuzoku"), QStringLiteral("切断(F6)"));
  EXPECT_TRUE(s.Ctl<QWidget>("CmdTourokuTs")->isEnabled());
  EXPECT_EQ(BacksightReading, -1);
  cmdSetuzoku_Main(s, 1);
  EXPECT_EQ(InstrumentOnline, 0);
  EXPECT_FALSE(s.Ctl<QWidget>("CmdTourokuTs")->isEnabled());
}

}  // namespace
}  // namespace brolvex::obs_test
