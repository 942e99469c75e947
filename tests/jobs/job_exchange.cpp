// Exchange: a surveyor types the points of a site, writes the site as SIMA
// and as KML from the data-management panel, sends the SIMA file to a
// computer on the serial line, opens a new site and reads the SIMA file back,
// and turns a GPS track (GPX) into SIMA points of that site.
#include <QFile>
#include <QRegularExpression>
#include <cmath>

#include "core/State.h"
#include "platform/Cp932.h"
#include "platform/SerialPort.h"
#include "support/Pty_Peer.h"
#include "support/jobs/Job_Steps.h"

namespace brolvex::job {
namespace {

struct Typed_Point {
  const char* name;
  double x, y, h;
};

// Zone IX: the first point is the zone's origin, 36°N 139°50'E.
const Typed_Point Points[] = {
    {"K1", 0.0, 0.0, 12.345},
    {"K2", 125.5, -40.25, 13.5},
    {"K3", -310.125, 220.75, 9.875},
};

Long Point_Index(const QString& name) {
  for (Long i = 1; i <= PointCount; ++i)
    if (PointName[i] == name && PointKind[i] != KindDeleted) return i;
  return 0;
}

class Exchange_Job : public Job {
 protected:
  void Type_Point(const Typed_Point& p) {
    Type_Enter(QStringLiteral("txtKikai"), QString::fromLatin1(p.name));
    Type_Enter(QStringLiteral("txtSuihei"), QString::number(p.x, 'f', 3));
    Type_Enter(QStringLiteral("txtKyori"), QString::number(p.y, 'f', 3));
    Type_Enter(QStringLiteral("txtTen"), QString::number(p.h, 'f', 3));
    Press(Qt::Key_F5);
  }
  // Back to the menu from the observation screen, saving the site.
  void Leave_To_Menu() {
    messages.default_answer = AnsYes;
    Menu(QStringLiteral("mnuFileEnd"));
    ASSERT_TRUE(Wait_Until([] { return Window(QStringLiteral("frmMenu")) != nullptr; }));
    messages.default_answer = AnsNo;
  }
  static QByteArray Bytes(const QString& path) { return Read_File_Bytes(path).value_or(QByteArray()); }
};

TEST_F(Exchange_Job, SiteToSimaKmlAndTheSerialLineAndBackWithAGpsTrack) {
  Pty_Peer computer;
  ASSERT_TRUE(computer.Is_Open()) << computer.Error().toStdString();
  SerialPort::Set_Device_Path(1, computer.Slave_Path());

  // ---- The points typed in 座標入力.
  New_Site(QStringLiteral("交換元"));
  ASSERT_FALSE(Site_Folder().isEmpty());
  Observation_Screen_From_Menu();
  for (const Typed_Point& p : Points) Type_Point(p);
  ASSERT_EQ(PointCount, 3) << messages.Texts().join(QLatin1Char('|')).toStdString();
  Leave_To_Menu();

  // ---- データ管理 > SIMA保存 into the site folder.
  const QString sima = Site_Folder() + QStringLiteral("site.sim");
  Click(QStringLiteral("CmdSima"));
  Click(QStringLiteral("CmdSimaSave"));
  files.answers.push_back(sima);
  Click(QStringLiteral("cmdTsNameOK"));
  const QByteArray written = Bytes(sima);
  ASSERT_FALSE(written.isEmpty());
  const QStringList lines = From_Cp932(written).split(QStringLiteral("\r\n"));
  EXPECT_EQ(written.count("\r\n"), written.count('\n')) << "every line ends in CR LF";
  EXPECT_EQ(lines[0], QStringLiteral("G00,01,交換元:,"));
  EXPECT_TRUE(lines.contains(QStringLiteral("Z00,座標系  ： 9,")));
  EXPECT_TRUE(lines.contains(QStringLiteral("A01,1,K1,0,0,12.345,")));
  EXPECT_TRUE(lines.contains(QStringLiteral("A01,2,K2,125.5,-40.25,13.5,")));
  EXPECT_TRUE(lines.contains(QStringLiteral("A01,3,K3,-310.125,220.75,9.875,")));
  EXPECT_TRUE(lines.contains(QStringLiteral("A99,")));

  // ---- GoogleEarth kml, read by GDAL.
  const QString kml = Scratch(QStringLiteral("site.kml"));
  Click(QStringLiteral("CmdTopcon"));
  files.answers.push_back(kml);
  Click(QStringLiteral("cmdTsNameOK"));
  ASSERT_TRUE(QFile::exists(kml)) << messages.Texts().join(QLatin1Char('|')).toStdString();
  const Reader_Result ogr = Run_Reader(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), kml});
  ASSERT_EQ(ogr.exit_code, 0) << ogr.err.toStdString();
  const QString features = QString::fromUtf8(ogr.out);
  for (const Typed_Point& p : Points) EXPECT_TRUE(features.contains(QLatin1String(p.name))) << p.name;
  // K1 stands on the origin of zone IX: longitude 139°50', latitude 36°,
  // at its height.
  const QRegularExpression point(QStringLiteral("POINT Z \\(([-\\d.]+) ([-\\d.]+) ([-\\d.]+)\\)"));
  bool origin = false;
  for (auto m = point.globalMatch(features); m.hasNext();) {
    const auto p = m.next();
    origin |= std::abs(p.captured(1).toDouble() - (139 + 50 / 60.0)) < 1e-9 &&
              std::abs(p.captured(2).toDouble() - 36) < 1e-9 && p.captured(3) == u"12.345";
  }
  EXPECT_TRUE(origin) << features.toStdString();

  // ---- データ通信 > PCへ送信: the SIMA file goes out line by line.
  Click(QStringLiteral("cmdKanriEnd"));
  Click(QStringLiteral("CmdData"));
  Click(QStringLiteral("CmdsimaSousin"));
  Type(QStringLiteral("txtFname"), QStringLiteral("site"));
  Click(QStringLiteral("cmdOK"));
  ASSERT_TRUE(computer.Wait_For_Received("A99,\r\n", 60000));
  EXPECT_EQ(computer.Received(), written.trimmed() + "\r\n");
  EXPECT_TRUE(messages.Texts().contains(QStringLiteral("送信しました。受信完了を確認してください。")));
  Click(QStringLiteral("cmdTusinEnd"));

  // ---- A new site reads the SIMA file back: the same points.
  New_Site(QStringLiteral("交換先"));
  ASSERT_TRUE(Site_Folder().contains(QStringLiteral("交換先")));
  EXPECT_EQ(PointCount, 0);
  Click(QStringLiteral("CmdSima"));
  files.answers.push_back(sima);
  Click(QStringLiteral("cmdSimaLoad"));
  EXPECT_TRUE(messages.Texts().contains(QStringLiteral("3 点読み込みました。")));
  ASSERT_EQ(PointCount, 3);
  for (const Typed_Point& p : Points) {
    const Long i = Point_Index(QString::fromLatin1(p.name));
    ASSERT_GT(i, 0) << p.name;
    EXPECT_DOUBLE_EQ(PointX[i], p.x) << p.name;
    EXPECT_DOUBLE_EQ(PointY[i], p.y) << p.name;
    EXPECT_DOUBLE_EQ(PointH[i], p.h) << p.name;
  }

  // ---- GPSﾛｸﾞSIMA from a GPX track, then read into the site.
  const QString gpx = Scratch(QStringLiteral("track.gpx"));
  {
    QFile f(gpx);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n"
            "<wpt lat=\"36.000000000\" lon=\"139.833333333\"><name>G1</name></wpt>\r\n"
            "<wpt lat=\"36.001000000\" lon=\"139.833333333\"><name>G2</name></wpt>\r\n"
            "</gpx>\r\n");
  }
  const QString gps_sima = Scratch(QStringLiteral("gps.sim"));
  files.answers.push_back(gpx);
  files.answers.push_back(gps_sima);
  Click(QStringLiteral("CmdGPSSima"));
  ASSERT_TRUE(QFile::exists(gps_sima)) << messages.Texts().join(QLatin1Char('|')).toStdString();
  files.answers.push_back(gps_sima);
  Click(QStringLiteral("cmdSimaLoad"));
  ASSERT_EQ(PointCount, 5) << From_Cp932(Bytes(gps_sima)).toStdString();
  // Zone IX's origin, and 0.001° of latitude north of it on its meridian:
  // the GRS80 meridian arc from 36° to 36.001°, 110.95901 m, times the
  // scale factor 0.9999 of the plane coordinates on the zone's meridian.
  const Long g1 = PointCount - 1, g2 = PointCount;
  EXPECT_NEAR(PointX[g1], 0.0, 0.002);
  EXPECT_NEAR(PointY[g1], 0.0, 0.002);
  EXPECT_NEAR(PointX[g2], 110.95901 * 0.9999, 0.002);
  EXPECT_NEAR(PointY[g2], 0.0, 0.002);
}

}  // namespace
}  // namespace brolvex::job
