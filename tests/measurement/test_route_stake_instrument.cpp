// Stake-out of a route stake end to end against a scripted Sokkia on a
// pseudo-terminal: "路線" ticked, a station text and a left width typed, the
// target named and set out; F6 reads the backsight, F5 a shot that the
// guidance and the route position (what the picture shows) report against
// the target; F7 stores the staked point with its inverse width in the record
// book.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cmath>
#include <tuple>
#include <gtest/gtest.h>

#include "Bent_Route.h"
#include "Pty_Screen_Test.h"
#include "books/Record_Book.h"
#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/State.h"
#include "instruments/Link_State.h"
#include "measurement/Measure_State.h"
#include "platform/Cp932.h"
#include "instruments/Upload.h"
#include "route/Ip_File.h"
#include "route/Ip_Kinds.h"
#include "route/Main_Points.h"
#include "route/Route_Install.h"
#include "route/Route_State.h"

namespace brolvex::obs_test {
namespace {

class Route_Stake_Instrument : public Pty_Screen_Test {
 protected:
  void SetUp() override {
    Pty_Screen_Test::SetUp();
    ASSERT_TRUE(site_.isValid());
    GenbaFolder = site_.path() + QLatin1Char('/');
    GenbaName = QStringLiteral("route");
    GuideMirrorOn = 1;
    GuideDetailOn = 0;
    TsTrackMode = 0;
    KeptStationIndex = KeptBacksightIndex = 0;
    kept_ = {SaveKirokubo, KirokuboByDate, StakeRegisterPoint};
    SaveKirokubo = 1;
    KirokuboByDate = 0;
    StakeRegisterPoint = 1;
    StationPrefix = QStringLiteral("NO.");
    StationPitch = 20;
    PlusStakePitch = 20;
    ChainageDecimals = 0;
    WidthDecimals = 0;
    RosenIsRiver = 0;
    BreakCount = 0;
    Install_Route_Services();
    // The record book, as the program installs it.
    Services().Write_Kirokubo.Install([](const QString& name, Double x, Double y, Double h) {
      if (Main_Screen* screen = Current_Main_Screen()) Write_Kirokubo(*screen, name, x, y, h);
    });
    Lay_Bent_Route();
  }
  void TearDown() override {
    if (frmMain* s = Observation_Screen()) Close_Instrument_Link(*s);
    StakeActive = 0;
    std::tie(SaveKirokubo, KirokuboByDate, StakeRegisterPoint) = kept_;
    Clear_Rosen_Data();
    Uninstall_All_Services();
    GenbaFolder.clear();
    GenbaName.clear();
    StationPitch = 0;
    RadialDisplay = 0;
    Pty_Screen_Test::TearDown();
  }
  QString Record_Book() const {
    QFile f(GenbaFolder + GenbaName + QStringLiteral(".txt"));
    return f.open(QIODevice::ReadOnly) ? From_Cp932(f.readAll()) : QString();
  }
  QTemporaryDir site_;
  std::tuple<Byte, Byte, Byte> kept_{};
};

TEST_F(Route_Stake_Instrument, RouteStakeIsSetOutFromThePtyStation) {
  frmMain& s = Open_Stake_Setup();   // station S1 (0, 0), backsight B1 (100, 0), both at 10
  Type_Enter(s, "txtFH", "1.5");
  Type_Enter(s, "txtIH", "1.5");
  auto* route = s.Ctl<QCheckBox>("ChkSenkei");
  ASSERT_TRUE(route->isVisible());   // the site has a route
  route->click();
  ASSERT_EQ(Text(s, "Label4"), QStringLiteral("左"));
  // NO.2 is 40 m along; 5 m to its left is (40, 15): 42.720 m away.
  Type_Enter(s, "txtSuihei", "NO.2");
  Type_Enter(s, "txtIH", "5");
  EXPECT_EQ(TargetIndex, StakeTargetByCoords);
  EXPECT_EQ(CurPointName, QStringLiteral("NO.2L5.00"));
  EXPECT_NEAR(StakeTargetX, 40, 1e-9);
  EXPECT_NEAR(StakeTargetY, 15, 1e-9);
  EXPECT_EQ(Text(s, "txtKyori"), QStringLiteral("42.720"));
  EXPECT_EQ(Text(s, "txtVerti"), QStringLiteral("20.3322"));   // 20°33'22" right of the backsight

  // F6: the backsight reads 0° at 100 m.
  peer.On("\r\n", {"1000000 0900000 0000000 \r\n"}, 1);
  Click(s, "cmdSetuzoku");
  ASSERT_TRUE(Pump_Until(s, [] { return BacksightDone == 1 && TsMeasurePhase == 0; }))
      << "sent " << peer.Received().toHex().toStdString() << " msgs " << messages_.Texts().join("|").toStdString();
  // F5: a level shot of 40 m on the target's direction: 2.720 m short, on line,
  // and no height to guide (a route target has none).
  peer.Clear_Rules();
  peer.On("\x11\r\n", {"0040000 0900000 0203322 \r\n"}, 1);
  Click(s, "cmdTouroku");
  ASSERT_TRUE(Pump_Until(s, [&] { return !Text(s, "TxtGBF").isEmpty() && TsRequestState == 0; }))
      << "sent " << peer.Received().toHex().toStdString() << " msgs " << messages_.Texts().join("|").toStdString();
  EXPECT_EQ(Text(s, "TxtGBF"), QStringLiteral("2.720 m"));
  EXPECT_EQ(Text(s, "lblGmae"), QStringLiteral("後へ"));   // as the prism holder, facing the instrument, sees it
  EXPECT_EQ(Text(s, "TxtGRL"), QStringLiteral("0.000 m"));
  EXPECT_TRUE(Text(s, "TxtGUD").isEmpty());
  // The prism on the route, as the picture's bottom lines give it: its foot
  // lies 2.55 m before the target's chainage, 5.95 m left of the centre line.
  QString text;
  Double offset = 0, foot = 0, fx = 0, fy = 0;
  ASSERT_TRUE(Services().Route_Inverse_Width(text, offset, foot, fx, fy));
  const Double shot = (20 + 33 / 60.0 + 22 / 3600.0) * Pi / 180;
  const Double px = 40 * std::cos(shot), py = 40 * std::sin(shot);
  EXPECT_NEAR(foot, px, 1e-6);
  EXPECT_NEAR(foot - 40, -2.55, 0.005);
  EXPECT_NEAR(offset, py - 20, 1e-6);
  EXPECT_EQ(text.trimmed(), QStringLiteral("1+17.45"));
  s.Ctl<QCheckBox>("ChkSyousai")->click();   // the picture draws from the same reading
  EXPECT_TRUE(Shown(s, "picGtr"));

  // F7: the staked shot is stored and the record book gets its route position.
  peer.Clear_Rules();
  const Long before = PointCount;
  Click(s, "CmdTourokuTs");
  ASSERT_EQ(PointCount, before + 1);
  EXPECT_EQ(PointName[PointCount], QStringLiteral("NO.2L5.00"));   // the stake's name, not the chainage typed
  EXPECT_NEAR(PointX[PointCount], px, 0.001);   // where the prism stood
  EXPECT_EQ(CurPointName, QStringLiteral("NO.2L5.00"));
  const QString book = Record_Book();
  EXPECT_TRUE(book.contains(QStringLiteral("杭打ち（ＴＳ）"))) << book.toStdString();
  EXPECT_TRUE(book.contains(QStringLiteral("左　　：5.000"))) << book.toStdString();
  EXPECT_TRUE(book.contains(QStringLiteral("----- 路線逆幅 情報 -----"))) << book.toStdString();
  EXPECT_TRUE(book.contains(QStringLiteral("ＮＯ　　： 1+17.45"))) << book.toStdString();
}

// Radial traverse with the fields showing the route position (観測条件's
// display 2): F5 shows the shot's chainage, signed offset and height against
// the route; a shot whose foot lies on no element empties the chainage and
// offset; F7 registers the point where the shot put it.
TEST_F(Route_Stake_Instrument, RadialShotShowsItsRouteStation) {
  RadialDisplay = 2;
  Add_Point("S1", 37.45, 30, 10);
  Add_Point("B1", 137.45, 30, 10);   // due north of the station
  frmMain& s = Open_With_Station(ModeRadial);
  EXPECT_EQ(Text(s, "Label1"), QStringLiteral("ＮＯ"));
  EXPECT_EQ(Text(s, "Label2"), QStringLiteral("幅"));
  Type_Enter(s, "txtIH", "1.5");
  Type_Enter(s, "txtFH", "1.5");
  peer.On("\r\n", {"1000000 0900000 0000000 \r\n"}, 1);
  Click(s, "cmdSetuzoku");
  ASSERT_TRUE(Pump_Until(s, [] { return BacksightDone == 1 && TsMeasurePhase == 0; }))
      << "sent " << peer.Received().toHex().toStdString() << " msgs " << messages_.Texts().join("|").toStdString();
  struct Shot {
    const char* what;
    const char* reply;
    Double x;
    const char* chainage;
    const char* offset;
    const char* height;
  } shots[] = {
      // 10 m east, level: (37.45, 40), 20 m right of the centre line at 1+17.45.
      {"beside the route", "0010000 0900000 0900000 \r\n", 37.45, "1+17.45", "20.00", "10.000"},
      // 100 m south: (-62.55, 30), before the route begins; the height field is left alone.
      {"before the beginning", "0100000 0900000 1800000 \r\n", -62.55, "", "", ""},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.what);
    peer.Clear_Rules();
    peer.On("\x11\r\n", {shot.reply}, 1);
    s.Ctl<QLineEdit>("txtKyori")->clear();
    Click(s, "cmdTouroku");
    ASSERT_TRUE(Pump_Until(s, [&] { return std::fabs(CurPointX - shot.x) < 1e-6 && TsRequestState == 0; }))
        << "sent " << peer.Received().toHex().toStdString() << " msgs " << messages_.Texts().join("|").toStdString();
    EXPECT_EQ(Text(s, "txtSuihei"), QString::fromLatin1(shot.chainage));
    EXPECT_EQ(Text(s, "txtVerti"), QString::fromLatin1(shot.offset));
    EXPECT_EQ(Text(s, "txtKyori"), QString::fromLatin1(shot.height));
  }
  // The first shot again, registered by F7: the point lies where it was shot.
  peer.Clear_Rules();
  peer.On("\x11\r\n", {"0010000 0900000 0900000 \r\n"}, 1);
  Click(s, "cmdTouroku");
  ASSERT_TRUE(Pump_Until(s, [&] { return std::fabs(CurPointX - 37.45) < 1e-6 && TsRequestState == 0; }));
  ASSERT_EQ(Text(s, "txtSuihei"), QStringLiteral("1+17.45"));
  const Long before = PointCount;
  Click(s, "CmdTourokuTs");
  ASSERT_EQ(PointCount, before + 1) << messages_.Texts().join("|").toStdString();
  EXPECT_NEAR(PointX[PointCount], 37.45, 1e-6);
  EXPECT_NEAR(PointY[PointCount], 40, 1e-6);
  EXPECT_NEAR(PointH[PointCount], 10, 1e-6);
}

}  // namespace
}  // namespace brolvex::obs_test
