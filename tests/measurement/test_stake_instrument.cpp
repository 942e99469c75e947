// Stake-out end to end against a scripted motorised instrument (the
// Sokkia/Topcon SRX) on a pseudo-terminal: the resumed stake-out opens the
// link, a new target turns the instrument to it, a stream of readings is
// guided as it arrives (and turns the instrument after each), a re-display
// turns nothing, and F7 records the staked point with its staked kind.
#include <QAbstractButton>
#include <QCheckBox>
#include <gtest/gtest.h>

#include "../instruments/Link_Test_Support.h"
#include "../observation/test_support.h"
#include "Pty_Screen_Test.h"
#include "core/ManagementFile.h"
#include "core/Settings.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "measurement/Key_Map.h"
#include "measurement/Measure_State.h"
#include "support/Pty_Peer.h"

namespace brolvex::obs_test {
namespace {

class Stake_Instrument : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    GuideMirrorOn = 1;   // directions as the prism holder sees them
    GuideDetailOn = 0;
    ASSERT_TRUE(peer.Is_Open());
    SerialPort::Set_Device_Path(1, peer.Slave_Path());
    test::Reset_Link_State();
    TsModel = 25;
    TsCommPort = 1;
    TsTrackMode = 0;
    KeptStationIndex = KeptBacksightIndex = 0;
  }
  void TearDown() override {
    test::Reset_Link_State();
    StakeActive = 0;
    TsModel = 0;
    Screen_Test::TearDown();
  }
  template <typename F>
  bool Pump_Until(frmMain& s, F cond, int max_ms = 3000) {
    return Pump_Screen_Until(s, cond, max_ms);
  }
  Pty_Peer peer;
};

TEST_F(Stake_Instrument, TurnGuideAndRecordTheStakedPoint) {
  Add_Point("S1", 0, 0, 10);
  Add_Point("B1", 100, 0, 10);
  Add_Point("T1", 10, 0, 10.25);
  frmMain& s = Open(ModeStake);
  Type_Enter(s, "txtKikai", "S1");
  Type_Enter(s, "txtBs", "B1");
  // The kept stake-out goes on: the link opens, shots are stake-out shots.
  BacksightReading = 0;
  bool resumed = false;
  Keizoku(s, 2, 1, resumed);
  ASSERT_TRUE(resumed);
  ASSERT_EQ(InstrumentOnline, 1);
  ASSERT_EQ(StakeActive, 1);
  Type_Enter(s, "txtIH", "1.5");
  Type_Enter(s, "txtFH", "1.5");
  // The instrument acknowledges the turn commands.
  peer.On("*/PA", {"\x06"});
  peer.On("*DHA", {"\x06", "OK\r\n"});
  peer.Clear_Received();
  // No reading yet: the new target turns the instrument towards it.
  Type_Enter(s, "txtSuihei", "T1");
  EXPECT_EQ(Text(s, "txtKyori"), QStringLiteral("10.000"));
  EXPECT_TRUE(peer.Received().contains("*DHA")) << peer.Received().toStdString();
  // A stream of readings: 0.4 m short, then on the target.
  peer.Clear_Received();
  peer.Send({"0009600 0900000 0000000 \r\n"});
  ASSERT_TRUE(Pump_Until(s, [&] { return Text(s, "TxtGBF") == QStringLiteral("0.400 m"); }))
      << Text(s, "TxtGBF").toStdString() << " buf " << CommRxBuffer.toStdString();
  EXPECT_EQ(Text(s, "lblGmae"), QStringLiteral("後へ"));
  EXPECT_EQ(Text(s, "TxtGUD"), QStringLiteral("0.250 m"));
  // The guided reading turned the instrument back onto the target.
  EXPECT_TRUE(peer.Wait_For_Received("*DHA"));
  peer.Send({"0010000 0900000 0000000 \r\n"});
  ASSERT_TRUE(Pump_Until(s, [&] { return Text(s, "TxtGBF") == QStringLiteral("0.000 m"); }));
  EXPECT_TRUE(peer.Wait_For_Received("*DHA"));
  // A re-display of the last reading (the mirror box) turns nothing.
  Pump_Until(s, [] { return false; }, 100);
  peer.Clear_Received();
  s.Ctl<QCheckBox>("ChkMirror")->setChecked(false);
  Pump_Until(s, [] { return false; }, 100);
  EXPECT_FALSE(peer.Received().contains("*/PA")) << peer.Received().toStdString();
  s.Ctl<QCheckBox>("ChkMirror")->setChecked(true);
  // F7 records the staked target with its staked kind.
  ASSERT_EQ(Text(s, "CmdTourokuTs"), QStringLiteral("登録(F7)"));
  const Long before = PointCount;
  s.Ctl<QAbstractButton>("CmdTourokuTs")->click();
  EXPECT_EQ(PointKind[3], KindTs + 21);
  EXPECT_EQ(PointCount, before);   // the target itself is marked, no new point
}

}  // namespace
}  // namespace brolvex::obs_test
