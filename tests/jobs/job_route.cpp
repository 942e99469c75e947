// A route job from a new site to the delivered cross section: the IP points
// typed in, the IP route entered (ＩＰ法設置計算), its main points, the centre
// stakes and width stakes in bulk and one by one (中心点、幅杭計算), a stake
// of a straight (直線(中心点、幅杭)計算) set out from a Sokkia-type instrument
// simulated on a pseudo-terminal, a cross section listed on the route
// (逆幅杭計算 with 断面) and written as SIMA and as CSV.
//
// The route, worked by hand: BP (0, 0), IP1 (200, 0) with R = 100, EP
// (200, 200): north 200 m, a quarter circle to the right, east 200 m.
// TL = R tan 45° = 100, CL = 50 pi = 157.0796; BC1 (100, 0) at 100, SP1
// (170.7107, 29.2893) at 178.5398, EC1 (200, 100) at 257.0796, EP at
// 357.0796. On the arc (centre (100, 100)) the point s beyond BC lies at the
// angle 270° + s/R from the centre: NO.6 (120, s = 20) at (119.8669, 1.9933),
// 5 m to the left (outside) at (120.8603, -2.9070); NO.10 (200) at
// (184.1471, 45.9698); NO.14 (280) on the last straight at (200, 122.9204).
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QFile>
#include <cmath>

#include "core/PointList.h"
#include "core/Settings.h"
#include "core/State.h"
#include "instruments/Link_State.h"
#include "platform/Cp932.h"
#include "platform/SerialPort.h"
#include "support/Pty_Peer.h"
#include "support/jobs/Job_Steps.h"

namespace brolvex::job {
namespace {

class Route_Job : public Job {
 protected:
  // The registered point of that name; fails the job when there is none.
  static Long Point(const QString& name) {
    const Long i = Find_Point_By_Name(name, 0);
    EXPECT_GT(i, 0) << name.toStdString();
    return i;
  }
  static void Expect_At(const QString& name, Double x, Double y, Double tolerance = 0.0001) {
    const Long i = Point(name);
    if (i <= 0) return;
    EXPECT_NEAR(PointX[i], x, tolerance) << name.toStdString();
    EXPECT_NEAR(PointY[i], y, tolerance) << name.toStdString();
  }
  static QByteArray File_Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // A point typed into 座標入力 and registered with F5.
  void Type_Point(const char* name, const char* x, const char* y, const char* h) {
    Type_Enter(QStringLiteral("txtKikai"), QString::fromLatin1(name));
    Type_Enter(QStringLiteral("txtSuihei"), QString::fromLatin1(x));
    Type_Enter(QStringLiteral("txtKyori"), QString::fromLatin1(y));
    Type_Enter(QStringLiteral("txtTen"), QString::fromLatin1(h));
    Click(QStringLiteral("cmdTouroku"));
    Settle();
  }
  // One IP of the entry screen: its point, R, A1, A2, stored with F7.
  void Type_Ip(const char* name, const char* r) {
    Type_Enter(QStringLiteral("txtKikai"), QString::fromLatin1(name));
    Type(QStringLiteral("txtSuihei"), QString::fromLatin1(r));
    Type(QStringLiteral("txtKyori"), QStringLiteral("0"));
    Type(QStringLiteral("txtTen"), QStringLiteral("0"));
    Click(QStringLiteral("cmdTourokuTS"));
    Settle();
  }
  Pty_Peer peer;
};

TEST_F(Route_Job, IpRouteStakesStakeOutAndCrossSection) {
  ASSERT_TRUE(peer.Is_Open());
  New_Site(QStringLiteral("路線現場"));
  Observation_Screen_From_Menu();

  // ---- The IP points, the station and its backsight, typed in.
  Menu(QStringLiteral("mnuAZahyouIN"));
  Type_Point("BP", "0", "0", "10");
  Type_Point("IP1", "200", "0", "10");
  Type_Point("EP", "200", "200", "10");
  Type_Point("S1", "50", "-30", "10");
  Type_Point("B1", "0", "-30", "10");
  ASSERT_EQ(PointCount, 5);

  // ---- The IP route.
  Menu(QStringLiteral("mnuLineIP"));
  EXPECT_EQ(Text(QStringLiteral("txtIH")), QStringLiteral("1"));   // a new first IP
  Type_Ip("BP", "0");
  Type_Ip("IP1", "100");
  Type_Ip("EP", "0");
  EXPECT_EQ(Text(QStringLiteral("txtIH")), QStringLiteral("4"));
  // F11: the main-point sheet, its viewer in front of the observation screen
  // until its ＯＫ.
  bool answered = false;
  QString sheet;
  When_Viewer(QStringLiteral("frmMain"), [&](QWidget&) { sheet = Text(QStringLiteral("Text1")); }, &answered);
  Click(QStringLiteral("CmdF11"));
  EXPECT_TRUE(answered);
  EXPECT_TRUE(sheet.contains(QStringLiteral("IP1"))) << sheet.toStdString();

  // ---- Main points (F5): BP and EP are surveyed points and stay as they are.
  Menu(QStringLiteral("mnuLineCenter"));
  messages.answers = {AnsYes, AnsNo};   // register the main points; not over the other points
  Click(QStringLiteral("cmdTouroku"));
  Expect_At(QStringLiteral("BC1"), 100, 0);
  Expect_At(QStringLiteral("SP1"), 170.7107, 29.2893);
  Expect_At(QStringLiteral("EC1"), 200, 100);
  EXPECT_NEAR(PointChainage[Point(QStringLiteral("EC1"))], 257.0796, 0.0001);
  EXPECT_EQ(PointKind[Point(QStringLiteral("BP"))], 0);   // the typed point kept

  // ---- Centre stakes in bulk (F6), every 20 m from BP: NO.0 to NO.17.
  messages.answers = {AnsYes};
  Click(QStringLiteral("cmdSetuzoku"));
  for (int n = 0; n <= 17; ++n) EXPECT_GT(Find_Point_By_Name(QStringLiteral("NO.%1").arg(n), 0), 0) << n;
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("NO.18"), 0), 0);
  Expect_At(QStringLiteral("NO.6"), 119.8669, 1.9933);
  Expect_At(QStringLiteral("NO.10"), 184.1471, 45.9698);
  Expect_At(QStringLiteral("NO.14"), 200, 122.9204);
  EXPECT_EQ(PointKind[Point(QStringLiteral("NO.6"))], 6);

  // ---- Left width stakes of 5 m in bulk, at the stations and main points.
  Type_Enter(QStringLiteral("txtIH"), QStringLiteral("5"));
  messages.answers = {AnsYes};
  Click(QStringLiteral("cmdSetuzoku"));
  Expect_At(QStringLiteral("NO.6L5.00"), 120.8603, -2.9070);
  Expect_At(QStringLiteral("NO.1L5.00"), 20, -5);
  Expect_At(QStringLiteral("SP1L5.00"), 174.2462, 25.7538);
  EXPECT_EQ(PointKind[Point(QStringLiteral("NO.6L5.00"))], 7);

  // ---- The cross section's stakes at NO.6 with their heights, one by one
  // (F7): the centre replaces the bulk stake silently, the left width stake
  // only after the question, the right one is new.
  const Long count_before = PointCount;
  Type_Enter(QStringLiteral("txtIH"), QStringLiteral("0"));
  Type_Enter(QStringLiteral("txtKikai"), QStringLiteral("120"));
  EXPECT_EQ(Text(QStringLiteral("txtBs")), QStringLiteral("6"));
  EXPECT_EQ(Text(QStringLiteral("txtTen")), QStringLiteral("NO.6"));
  Type(QStringLiteral("txtKyori"), QStringLiteral("10.5"));
  messages.boxes.clear();
  Click(QStringLiteral("cmdTourokuTS"));
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_EQ(PointH[Point(QStringLiteral("NO.6"))], 10.5);

  Type_Enter(QStringLiteral("txtIH"), QStringLiteral("5"));
  EXPECT_EQ(Text(QStringLiteral("txtTen")), QStringLiteral("NO.6L5.00"));
  Type(QStringLiteral("txtKyori"), QStringLiteral("10.2"));
  messages.answers = {AnsYes};
  Click(QStringLiteral("cmdTourokuTS"));
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_TRUE(messages.boxes[0].text.contains(QStringLiteral("上書きしますか"))) << messages.boxes[0].text.toStdString();
  EXPECT_EQ(PointH[Point(QStringLiteral("NO.6L5.00"))], 10.2);
  EXPECT_EQ(PointKind[Point(QStringLiteral("NO.6L5.00"))], 7);

  Type_Enter(QStringLiteral("txtIH"), QStringLiteral("0"));
  Type_Enter(QStringLiteral("txtFH"), QStringLiteral("5"));
  Type(QStringLiteral("txtKikai"), QStringLiteral("120"));
  Type_Enter(QStringLiteral("txtKikai"), QStringLiteral("120"));
  EXPECT_EQ(Text(QStringLiteral("txtTen")), QStringLiteral("NO.6R5.00"));
  Type(QStringLiteral("txtKyori"), QStringLiteral("10.8"));
  Click(QStringLiteral("cmdTourokuTS"));
  EXPECT_EQ(PointCount, count_before + 1);
  Expect_At(QStringLiteral("NO.6R5.00"), 118.8736, 6.8937);
  EXPECT_EQ(PointKind[Point(QStringLiteral("NO.6R5.00"))], 8);

  // F11 and 印刷しますか。 Yes: the centre-point sheet, its viewer in front
  // of the observation screen until its ＯＫ.
  messages.answers = {AnsYes};
  sheet.clear();
  When_Viewer(QStringLiteral("frmMain"), [&](QWidget&) { sheet = Text(QStringLiteral("Text1")); }, &answered);
  Click(QStringLiteral("CmdF11"));
  EXPECT_TRUE(answered);
  EXPECT_TRUE(sheet.startsWith(QStringLiteral("中 心 点 座 標 計 算 書"))) << sheet.toStdString();

  // ---- A stake on the first straight: 30 m from BP towards IP1, 3 m left.
  Menu(QStringLiteral("mnuLineTyokusen"));
  Type_Enter(QStringLiteral("txtKikai"), QStringLiteral("BP"));
  Type_Enter(QStringLiteral("txtBs"), QStringLiteral("IP1"));
  Type_Enter(QStringLiteral("txtSuihei"), QStringLiteral("0"));
  Type_Enter(QStringLiteral("txtIH"), QStringLiteral("3"));
  Type_Enter(QStringLiteral("txtFH"), QStringLiteral("0"));
  Type_Enter(QStringLiteral("txtKyori"), QStringLiteral("30"));
  const QString stake = Text(QStringLiteral("txtTen")).trimmed();
  EXPECT_EQ(stake, QStringLiteral("1+10.00L3.00"));
  Click(QStringLiteral("cmdTourokuTS"));
  Expect_At(stake, 30, -3);

  // ---- Set out from S1 with B1 behind: the instrument on the terminal.
  SerialPort::Set_Device_Path(TsCommPort, peer.Slave_Path());
  Menu(QStringLiteral("mnuCalcKuiuti"));
  Type_Enter(QStringLiteral("txtKikai"), QStringLiteral("S1"));
  Type_Enter(QStringLiteral("txtBs"), QStringLiteral("B1"));
  Type_Enter(QStringLiteral("txtFH"), QStringLiteral("1.5"));
  Type_Enter(QStringLiteral("txtIH"), QStringLiteral("1.5"));
  Type_Enter(QStringLiteral("txtSuihei"), stake);
  // 33.6006 m at 306°31'43.9" right of the backsight (hand figures).
  EXPECT_EQ(Text(QStringLiteral("txtKyori")), QStringLiteral("33.601"));
  EXPECT_EQ(Text(QStringLiteral("txtVerti")), QStringLiteral("306.3144"));
  peer.On("\r\n", {"1000000 0900000 0000000 \r\n"}, 1);   // F6: the backsight, 0° at 100 m
  Click(QStringLiteral("cmdSetuzoku"));
  ASSERT_TRUE(Wait_Until([] { return BacksightDone == 1 && TsMeasurePhase == 0; }))
      << "sent " << peer.Received().toHex().toStdString();
  peer.Clear_Rules();
  peer.On("\x11\r\n", {"0033601 0900000 3063144 \r\n"}, 1);   // F5: the prism on the stake
  Click(QStringLiteral("cmdTouroku"));
  ASSERT_TRUE(Wait_Until([&] { return !Text(QStringLiteral("TxtGBF")).isEmpty() && TsRequestState == 0; }))
      << "sent " << peer.Received().toHex().toStdString();
  EXPECT_EQ(Text(QStringLiteral("TxtGBF")), QStringLiteral("0.000 m"));
  EXPECT_EQ(Text(QStringLiteral("TxtGRL")), QStringLiteral("0.000 m"));
  peer.Clear_Rules();
  const Long before_staked = PointCount;
  messages.answers = {AnsYes};
  Click(QStringLiteral("cmdTourokuTS"));
  Settle();
  ASSERT_GE(PointCount, before_staked);
  const Long staked = Find_Point_By_Name(stake, 0);
  ASSERT_GT(staked, 0);
  EXPECT_NEAR(PointX[staked], 30, 0.001);
  EXPECT_NEAR(PointY[staked], -3, 0.001);

  // ---- A levelling run from BP (10.000) over NO.1 and NO.2 (簡易水準測量),
  // booked with F7 and its heights written back into the stakes.
  bool levelled = false;
  When_Shown(QStringLiteral("frmOudanMain"), [&](Form_Dialog& form) {
    Type_Enter(QStringLiteral("TxtDLvBm1"), QStringLiteral("10"));
    Type_Enter(QStringLiteral("TxtDLvBmRname"), QStringLiteral("R1"));
    Type_Enter(QStringLiteral("TxtDLvBS"), QStringLiteral("1.5"));
    Type_Enter(QStringLiteral("TxtDLvName"), QStringLiteral("NO.1"));
    Type_Enter(QStringLiteral("TxtDLvFS"), QStringLiteral("1.3"));
    Type_Enter(QStringLiteral("TxtDLvBS"), QStringLiteral("1.4"));
    Type_Enter(QStringLiteral("TxtDLvName"), QStringLiteral("NO.2"));
    Type_Enter(QStringLiteral("TxtDLvFS"), QStringLiteral("1.1"));
    messages.boxes.clear();
    messages.answers = {AnsYes, AnsYes, AnsOk};   // save; rewrite the heights; the count
    QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    QApplication::sendEvent(&form, &f7);
    Settle();
    levelled = true;
  });
  Menu(QStringLiteral("mnuFileSave"));   // the site saved: nothing left to ask about
  ASSERT_FALSE(GenbaChanged);
  Menu(QStringLiteral("mnuLineLevel"));
  ASSERT_TRUE(levelled);
  EXPECT_EQ(messages.Texts(), (QStringList{"データを保存しますか？。", "座標点の標高を書き換えますか？。", "2 点書き換えました。"}));
  EXPECT_NEAR(PointH[Point(QStringLiteral("NO.1"))], 10.2, 1e-9);
  EXPECT_NEAR(PointH[Point(QStringLiteral("NO.2"))], 10.5, 1e-9);
  EXPECT_TRUE(GenbaChanged);   // the rewritten heights are asked about when the site closes
  const QByteArray lvl = File_Bytes(Site_Folder() + QStringLiteral("R1.LVL"));
  EXPECT_TRUE(lvl.endsWith("\r\n")) << lvl.toStdString();
  EXPECT_EQ(lvl.count("\r\n"), lvl.count('\n'));

  // ---- The cross section at NO.6 on the route, written as SIMA and CSV.
  Menu(QStringLiteral("mnuLineGhaba"));
  Tick(QStringLiteral("CheckTrv"), true);
  for (const char* name : {"NO.6", "NO.6L5.00", "NO.6R5.00"}) Type_Enter(QStringLiteral("txtKikai"), QString::fromLatin1(name));
  const QString sim = Site_Folder() + QStringLiteral("NO6.SIM"), csv = Site_Folder() + QStringLiteral("NO6.CSV");
  files.answers = {sim, csv};
  Click(QStringLiteral("CmdF11"));
  Click(QStringLiteral("CmdF11"));

  const QByteArray sima = File_Bytes(sim);
  ASSERT_FALSE(sima.isEmpty());
  EXPECT_FALSE(sima.contains("\n\n"));
  EXPECT_EQ(sima.count("\r\n"), sima.count('\n'));   // CR LF throughout
  EXPECT_TRUE(sima.endsWith("\r\n"));
  const QStringList lines = From_Cp932(sima).split(QStringLiteral("\r\n"));
  ASSERT_GE(lines.size(), 10);
  EXPECT_EQ(lines[0], QStringLiteral("G00,01,路線現場,"));
  EXPECT_EQ(lines[1], QStringLiteral("Z00,BrolvexPC  Ver 2.64.8,"));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Z00,データム： "))) << lines[2].toStdString();
  EXPECT_EQ(lines[3], QStringLiteral("Z00,座標系  ： 9,"));
  EXPECT_EQ(lines.mid(4), (QStringList{"Z00,横断データ,", "I00,", "I01,NO.6,120.00,10.500,,", "I02,NO.6L5.00,-5.00,10.200,",
                                        "I02,NO.6R5.00,5.00,10.800,", "I99,", ""}));
  // The name of the site in code page 932, as other programs read it.
  EXPECT_TRUE(sima.startsWith(QByteArray("G00,01,") + To_Cp932(QStringLiteral("路線現場")) + ",\r\n"));
  EXPECT_EQ(File_Bytes(csv), QByteArray("NO.6,NO.6,0.00,10.500,\r\nNO.6L5.00,,-5.00,10.200,\r\nNO.6R5.00,,5.00,10.800,\r\n"));
}

}  // namespace
}  // namespace brolvex::job
