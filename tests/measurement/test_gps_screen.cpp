// The GPS measuring mode on the real screen with a receiver on a
// pseudo-terminal: F6 connects the receiver, F5 asks for a point, the next
// fix that arrives through the screen's receive event is registered under
// the panel's name, F6 disconnects; batter boards with the RTK receiver
// switch the receiver and enable the register key.
#include <QLineEdit>
#include <gtest/gtest.h>

#include "../geodesy/test_cogo_support.h"
#include "../geodesy/test_gps_support.h"
#include "../observation/test_support.h"
#include "Pty_Screen_Test.h"
#include "core/PointList.h"
#include "core/Work_Mode_Constants.h"
#include "geodesy/GpsLink.h"
#include "geodesy/GpsState.h"
#include "geodesy/frmGPS.h"
#include "instruments/Link_State.h"
#include "measurement/Key_Map.h"
#include "platform/SerialPort.h"
#include "support/Pty_Peer.h"
#include "support/Hang_Fuse.h"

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
  bool Pump_Until(frmMain& s, F cond, int max_ms = Hang_Fuse_Ms) {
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
  EXPECT_TRUE(peer.Wait_Idle());
  Pump_Until(s, [] { return false; }, 200);
  EXPECT_EQ(PointCount, 1);

  cmdSetuzoku_Main(s, 0);
  EXPECT_EQ(InstrumentOnline, 0);
  EXPECT_EQ(Text(s, "cmdSetuzoku"), QStringLiteral("接続(F6)"));
  EXPECT_FALSE(panel.Control(u"lblmess").Visible());
}

// The receiver's cable pulled while a point is averaged on the real screen:
// the screen's own receive event tells the receiver's words (not the
// instrument's), the averaging stops with nothing registered, no fix is
// live, and the next F6 connects again.
TEST_F(Gps_Screen, APulledCableIsToldInTheReceiversWordsAndF6ConnectsAgain) {
  frmMain& s = Open(ModeCoordInput);
  WorkMode = ModeGpsMeasure;
  GpsAverageTimes = 3;
  frmGPS& panel = Show_frmGPS(&s);
  cmdSetuzoku_Main(s, 0);
  ASSERT_EQ(InstrumentOnline, 1) << messages_.Texts().join("|").toStdString();
  cmdTouroku_Main(s);
  peer.Send({gps_test::Nmea_Line(gps_test::Gga())});
  ASSERT_TRUE(Pump_Until(s, [] { return GpsAverageCount == 1; }));
  messages_.boxes.clear();
  peer.Unplug();
  ASSERT_TRUE(Pump_Until(s, [&] { return !messages_.boxes.empty(); }));
  Pump_Until(s, [] { return false; }, 100);
  EXPECT_EQ(messages_.Texts(), QStringList{GpsReceiverLostText});
  EXPECT_EQ(GpsRegisterRequest, 0);
  EXPECT_EQ(PointCount, 0);
  EXPECT_EQ(Gps_Fix_Missing(), QStringLiteral("GPSが接続されていません。接続(F6)してください。"));
  EXPECT_EQ(Text(s, "cmdSetuzoku"), QStringLiteral("接続(F6)"));
  EXPECT_TRUE(panel.Control(u"GpsCheck").Visible());

  Pty_Peer again;
  ASSERT_TRUE(again.Is_Open());
  SerialPort::Set_Device_Path(1, again.Slave_Path());
  messages_.boxes.clear();
  cmdSetuzoku_Main(s, 0);
  ASSERT_EQ(InstrumentOnline, 1) << messages_.Texts().join("|").toStdString();
  again.Send({gps_test::Nmea_Line(gps_test::Gga(QStringLiteral("020000.00")))});
  EXPECT_TRUE(Pump_Until(s, [] { return Gps_Fix_Missing().isEmpty(); }));
  cmdSetuzoku_Main(s, 0);
  SerialPort::Set_Device_Path(1, peer.Slave_Path());
  GpsAverageTimes = 0;
}

// F6 of the GPS measuring mode and of batter boards with the RTK receiver is
// one connect/disconnect: a row per mode, each connected and disconnected
// again, with the state each mode resets and the key each mode enables.
TEST_F(Gps_Screen, F6ConnectsAndDisconnectsTheReceiverInBothGpsModes) {
  struct Row {
    Integer mode;
    const char* register_key;   // enabled by connecting
    bool key_off_on_close;      // and disabled by disconnecting
    bool resets_rtk_state;      // reading, replay file, horizontal text, request
    bool resets_track;          // GPS track marks
    bool restores_panel;        // lblmess hidden, plan back, check boxes shown
  };
  const Row rows[] = {
      {ModeGpsMeasure, "cmdTouroku", false, false, true, true},
      {ModeBatter, "CmdTourokuTs", true, true, false, false},
  };
  VoiceGuideOn = 1;   // each numbered sound under its own file
  frmMain& s = Open(ModeCoordInput);
  frmGPS& panel = Show_frmGPS(&s);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    WorkMode = r.mode;
    BatterUseRtk = r.mode == ModeBatter ? 1 : 0;
    for (int press = 0; press < 2; ++press) {
      SCOPED_TRACE(press == 0 ? "connect" : "disconnect");
      const bool connect = press == 0;
      GpsTrackCount = 5;
      TsHorizontalText = QStringLiteral("12.3456");
      WorkFilePath = QStringLiteral("/tmp/log.nme");
      BacksightReading = 1;
      GpsRegisterRequest = 1;
      s.Ctl<QWidget>(r.register_key)->setEnabled(!connect);
      panel.Control(u"lblmess").Set_Text(QStringLiteral("x"));
      panel.Control(u"lblmess").Set_Visible(true);
      panel.Control(u"GpsCheck").Set_Visible(false);
      if (!connect) s.Ctl<QWidget>("picGtr")->show();
      sounds_.played.clear();
      cmdSetuzoku_Main(s, r.mode == ModeBatter ? 1 : 0);
      ASSERT_EQ(InstrumentOnline, connect ? 1 : 0) << messages_.Texts().join("|").toStdString();
      EXPECT_EQ(Text(s, "cmdSetuzoku"), connect ? QStringLiteral("切断(F6)") : QStringLiteral("接続(F6)"));
      EXPECT_EQ(cogo_test::Sound_Numbers(sounds_), std::vector<int>{connect ? 23 : 22});
      EXPECT_EQ(s.Ctl<QWidget>(r.register_key)->isEnabled(), connect || !r.key_off_on_close);
      EXPECT_EQ(BacksightReading, r.resets_rtk_state ? -1 : 1);
      EXPECT_EQ(WorkFilePath.isEmpty(), r.resets_rtk_state);
      EXPECT_EQ(TsHorizontalText.isEmpty(), r.resets_rtk_state);
      EXPECT_EQ(GpsRegisterRequest, r.resets_rtk_state ? 0 : 1);
      EXPECT_EQ(GpsTrackCount, r.resets_track ? 0 : 5);
      // The GPS measuring mode empties its message; batter boards leave the panel.
      EXPECT_EQ(panel.Control(u"lblmess").Text().isEmpty(), r.mode == ModeGpsMeasure);
      if (!connect) {
        EXPECT_EQ(panel.Control(u"lblmess").Visible(), !r.restores_panel);
        EXPECT_EQ(panel.Control(u"GpsCheck").Visible(), r.restores_panel);
        EXPECT_EQ(Shown(s, "picGtr"), !r.restores_panel);
        if (r.restores_panel) { EXPECT_TRUE(Shown(s, "PicMain")); }
      }
      s.Ctl<QWidget>("picGtr")->hide();
    }
  }
  BatterUseRtk = 0;
  VoiceGuideOn = 0;
}

}  // namespace
}  // namespace brolvex::obs_test
