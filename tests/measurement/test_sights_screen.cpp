// The two sights of the resection and boundary-point modes on the real
// screen against a scripted Sokkia instrument on a pseudo-terminal: F5
// sights point A, F6 point B; each reply gives its sight record, the
// heights found from the known points and the reduced distances, and the
// included angle between the sights.
#include <QAbstractButton>
#include <gtest/gtest.h>

#include "Pty_Screen_Test.h"
#include "core/ManagementFile.h"
#include "core/Work_Mode_Constants.h"
#include "geodesy/CogoState.h"
#include "instruments/Link_State.h"
#include "measurement/Measure_State.h"
#include "observation/Observation_State.h"
#include "plan/frmLine.h"

namespace brolvex::obs_test {
namespace {

class Sights_Screen : public Pty_Screen_Test {};

TEST_F(Sights_Screen, FirstAndSecondSightByMode) {
  // A 10 m north of the instrument at height 10, B 10 m east at height 11;
  // both sights level and 10 m long, B 90 degrees clockwise from A.
  const QByteArray sight_a = "0010000 0900000 0000000 \r\n", sight_b = "0010000 0900000 0900000 \r\n";
  for (Integer mode : {ModeResectionCircles, ModeResectionRadial, ModeBoundary}) {
    SCOPED_TRACE(mode);
    test::Reset_Link_State();
    SerialPort::Set_Device_Path(1, peer.Slave_Path());
    peer.Clear_Rules();
    PointCount = 0;
    Add_Point("A", 110, 100, 10);
    Add_Point("B", 100, 110, 11);
    frmMain& s = Open(mode);
    Type_Enter(s, "txtKikai", "A");
    Type_Enter(s, "txtBs", "B");
    Type_Enter(s, "txtIH", "1.5");
    Type_Enter(s, "txtFH", "1.2");
    StationIndex = 1;
    BacksightIndex = 2;
    BacksightReading = 1;   // radial resection takes A's reading as the backsight's
    peer.On("\x11\r\n", {sight_a}, 1);
    Click(s, "cmdTouroku");
    ASSERT_TRUE(Pump_Until(s, [] { return !KvtRecord.isEmpty() && TsMeasurePhase == 0; }))
        << messages_.Texts().join("|").toStdString() << " sent " << peer.Received().toHex().toStdString();
    EXPECT_TRUE(KvtRecord.startsWith(QStringLiteral("F,A,,1.200,r9001,0.0000,90.0000,10.000,")))
        << KvtRecord.toStdString();
    EXPECT_TRUE(s.Ctl<QWidget>("cmdSetuzoku")->isEnabled());
    if (mode == ModeBoundary) {
      EXPECT_EQ(ObsHorizontalText, QStringLiteral("0.0000"));
      EXPECT_DOUBLE_EQ(ObsSlopeDist, 10);
    } else {
      // Station height from A: 10 - (0 + 1.5 - 1.2).
      EXPECT_NEAR(HeightFromPointA, 9.7, 1e-9);
      EXPECT_EQ(Text(s, "txtSuihei"), QStringLiteral("10.000"));
      EXPECT_DOUBLE_EQ(BacksightReading, mode == ModeResectionRadial ? 0 : 1);
    }
    peer.Clear_Rules();
    peer.On("\x11\r\n", {sight_b}, 1);
    Click(s, "cmdSetuzoku");
    ASSERT_TRUE(Pump_Until(s, [] { return !KvtRecord2.isEmpty() && TsMeasurePhase == 0; }))
        << messages_.Texts().join("|").toStdString();
    EXPECT_TRUE(KvtRecord2.startsWith(QStringLiteral("F,B,,1.200,r9002,90.0000,90.0000,10.000,")))
        << KvtRecord2.toStdString();
    if (mode == ModeBoundary) {
      EXPECT_EQ(Obs2HorizontalText, QStringLiteral("90.0000"));
      EXPECT_DOUBLE_EQ(Obs2SlopeDist, 10);
    } else {
      EXPECT_NEAR(HeightFromPointB, 10.7, 1e-9);
      EXPECT_EQ(Text(s, "txtVerti"), QStringLiteral("10.000"));
      EXPECT_EQ(Text(s, "txtKyori"), QStringLiteral("90.0000"));
    }
    MainFormBusy = 1;
    delete &s;
    MainFormBusy = 0;
    QCoreApplication::processEvents();
  }
}

// The line tool with TS-CAD on asks the instrument for its angle on F7:
// the reading's horizontal angle goes into the tool's angle box, and the
// request ends there.
TEST_F(Sights_Screen, LineToolTakesTheInstrumentsHorizontalAngle) {
  frmMain& s = Open(ModeLineEdit);
  frmLine* panel = Show_frmLine(&s);
  ASSERT_NE(panel, nullptr);
  panel->CmdCadTS_Click();   // the mode starts with TS-CAD on: off, then on with the link
  BacksightReading = -1;
  panel->CmdCadTS_Click();
  ASSERT_EQ(InstrumentOnline, 1) << messages_.Texts().join("|").toStdString();
  peer.On(QByteArray("\0\r\n", 3), {"0012345 0901530 1234500 00\r\n"}, 1);   // the first request
  Click(s, "CmdTourokuTs");
  ASSERT_TRUE(Pump_Until(s, [&] { return Text(s, "txtCadSuihei") == QStringLiteral("123.4500"); }))
      << Text(s, "txtCadSuihei").toStdString() << " sent " << peer.Received().toHex().toStdString();
  EXPECT_EQ(TsRequestState, 0);
  EXPECT_EQ(TsMeasurePhase, 0);
}

// F7 registers the resected point P; only the radial resection hands it on
// as the kept set-up of the radial traverse: P the station, A its backsight,
// the heights typed. The intersection of two circles keeps the set-up it had.
TEST_F(Sights_Screen, RegisterKeepsTheSetUpOnlyInTheRadialResection) {
  for (Integer mode : {ModeResectionCircles, ModeResectionRadial}) {
    SCOPED_TRACE(mode);
    PointCount = 0;
    Add_Point("A", 110, 100, 10);
    Add_Point("B", 100, 110, 11);
    KeptStationIndex = 7;
    KeptBacksightIndex = 8;
    KeptIH = 2.5f;
    KeptFH = 2.5f;
    frmMain& s = Open(mode);
    Type_Enter(s, "txtKikai", "A");
    Type_Enter(s, "txtBs", "B");
    Type_Enter(s, "txtIH", "1.5");
    Type_Enter(s, "txtFH", "1.2");
    Type_Enter(s, "txtSuihei", "10");
    Type_Enter(s, "txtVerti", "10");
    Type_Enter(s, "txtKyori", "90.0000");
    Type_Enter(s, "txtTen", "P1");
    ASSERT_TRUE(s.Ctl<QWidget>("CmdTourokuTs")->isEnabled());
    Click(s, "CmdTourokuTs");
    ASSERT_EQ(PointCount, 3) << messages_.Texts().join("|").toStdString();
    EXPECT_EQ(PointName[3].trimmed(), QStringLiteral("P1"));
    if (mode == ModeResectionRadial) {
      EXPECT_NEAR(PointX[3], 100, 1e-6);
      EXPECT_NEAR(PointY[3], 100, 1e-6);
      EXPECT_EQ(KeptStationIndex, 3);
      EXPECT_EQ(KeptBacksightIndex, 1);
      EXPECT_FLOAT_EQ(KeptIH, 1.5f);
      EXPECT_FLOAT_EQ(KeptFH, 1.2f);
    } else {
      EXPECT_EQ(KeptStationIndex, 7);
      EXPECT_EQ(KeptBacksightIndex, 8);
      EXPECT_FLOAT_EQ(KeptIH, 2.5f);
      EXPECT_FLOAT_EQ(KeptFH, 2.5f);
    }
    MainFormBusy = 1;
    delete &s;
    MainFormBusy = 0;
    QCoreApplication::processEvents();
  }
}

}  // namespace
}  // namespace brolvex::obs_test
