// Waypoint and simulated NMEA exports and their angle texts.
#include <gtest/gtest.h>

#include <QFile>

#include "Exchange_Test_Support.h"
#include "exchange/Gps_Exports.h"

namespace brolvex::test {
namespace {

constexpr Double RadiansPerDegree = 3.14159265358979 / 180;

TEST(Gps_Angle_Texts, PotAndNmeaFormsCarryRoundedParts) {
  struct Case {
    Double degrees;
    const char* pot;
    const char* nmea;
  } cases[] = {
      {35 + 39 / 60.0 + 45.12 / 3600, "035'39'45'12", "3539.7520000"},
      {35.66253, "035'39'45'11", "3539.7518000"},
      {139 + 59 / 60.0 + 59.999 / 3600, "140'00'00'00", "13959.9999833"},
      {35 + 59.99999999 / 60, "036'00'00'00", "3600.0000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format_Pot_LatLon(c.degrees * RadiansPerDegree), c.pot) << c.degrees;
    EXPECT_EQ(Format_Nmea_LatLon(c.degrees * RadiansPerDegree), c.nmea) << c.degrees;
  }
  EXPECT_EQ(Nmea_Checksum("GPGGA,1"), QString::asprintf("%02X", 'G' ^ 'P' ^ 'G' ^ 'G' ^ 'A' ^ ',' ^ '1'));
}

class Gps_Exports : public Exchange_Test {};

TEST_F(Gps_Exports, WaypointLinesByKindAndDate) {
  CoordZone = 9;
  Add("A", 0, 0, 12.5, KindGps);
  Add("B", 0, 0, NoHeight, KindLeftWidth);
  const QStringList lines = Build_Pot_Lines(AllExportOptions, QDateTime(QDate(2022, 2, 3), QTime(14, 5, 6)));
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], "DAT=WGS84/WGS84/0.000/0.00000000/0/0/0");
  EXPECT_EQ(lines[1], "ORD=POI/tex=A/ido=036'00'00'00/kei=139'50'00'00/color=12/alt=12.500/pda=03-FEB-22/pti=14:05:06");
  EXPECT_TRUE(lines[2].contains("/color=11/alt=-9999.000/pda=")) << lines[2].toStdString();
}

TEST_F(Gps_Exports, NmeaSentencesCountSecondsWithCarry) {
  CoordZone = 9;
  for (int i = 0; i < 61; ++i) Add(QStringLiteral("P%1").arg(i), 0, 0, 0);
  const QStringList lines = Build_Nmea_Lines(AllExportOptions, [] { return 30; });
  ASSERT_EQ(lines.size(), 61);
  const QString body = "GPGGA,023200.00,3600.0000000,N,13950.0000000,E,4,08,1.2,72.330,M,,M,0,0001";
  EXPECT_EQ(lines[0], "$" + body + "*" + Nmea_Checksum(body));
  EXPECT_TRUE(lines[60].startsWith("$GPGGA,023300.00,"));
}

}  // namespace
}  // namespace brolvex::test

namespace brolvex::test {
namespace {

// A log made by the simulated NMEA export comes back as the same positions;
// a fix below the accepted quality gives no row.
TEST_F(Gps_Exports, GpsLogTableAndSimaFromNmeaAndGpx) {
  CoordZone = 9;
  GpsQualityLimit = 2;   // fixed only
  Add("A", -1000, 2000, 5);
  Add("B", 1500, -300, 5);
  QStringList log = Build_Nmea_Lines(AllExportOptions, [] { return 0; });
  ASSERT_EQ(log.size(), 2);
  QString body = log[1].mid(1, log[1].indexOf(u'*') - 1).replace(QStringLiteral(",E,4,"), QStringLiteral(",E,1,"));
  log[1] = u'$' + body + u'*' + Nmea_Checksum(body);
  log.prepend(QStringLiteral("$GPRMC,not a position"));
  // The fix again with a NUL in it: its checksum does not change, it is no sentence a receiver sends.
  log.append(log[1].left(20) + QChar(0) + log[1].mid(20));

  std::vector<Long> unread;
  const QStringList table = Build_Gps_Log_Lines(log, true, true, &unread);
  EXPECT_EQ(unread, std::vector<Long>{4}) << "the line that did not read, by its number";
  ASSERT_EQ(table.size(), 4);
  EXPECT_EQ(table[2], QStringLiteral("時間,Ｘ座標,Ｙ座標,高さ,測位,衛星数,ＤＯＰ,遅れ,基地局名,"));
  const QStringList row = table[3].split(u',');
  ASSERT_EQ(row.size(), 9);
  EXPECT_NEAR(row[1].toDouble(), -1000, 0.002);
  EXPECT_NEAR(row[2].toDouble(), 2000, 0.002);
  EXPECT_EQ(row[4], QStringLiteral("RTK FIX"));
  EXPECT_EQ(row[5], QStringLiteral("08"));

  const QStringList gpx = {QStringLiteral("<gpx>"), QStringLiteral("<wpt lat=\"35.66\" lon=\"139.74\">"),
                           QStringLiteral("<name>WP,1</name></wpt>"), QStringLiteral("<trkpt lat=\"35.661\" lon=\"139.741\">"),
                           QStringLiteral("</trkpt>"), QStringLiteral("<wpt lat=\"x\" lon=\"139.7\"/>"), QStringLiteral("</gpx>")};
  unread.clear();
  const QStringList sima = Build_Gps_Log_Lines(gpx, false, false, &unread);
  EXPECT_EQ(unread, std::vector<Long>{6}) << "a point whose latitude is no number";
  ASSERT_EQ(sima.size(), 8);   // G00, three Z00, A00, two points, A99
  EXPECT_TRUE(sima[5].startsWith(QStringLiteral("A01,1,WP_1,"))) << sima[5].toStdString();
  EXPECT_TRUE(sima[6].startsWith(QStringLiteral("A01,2,2,"))) << sima[6].toStdString();
  EXPECT_EQ(sima.last(), QStringLiteral("A99,"));
  GpsQualityLimit = 0;
}

// A GPX point that does not read whole is left out and named by its line:
// its position missing, its name or its closing tag cut off. Another point
// after it still reads.
TEST_F(Gps_Exports, GpxPointsThatDoNotReadWholeAreNamedByTheirLine) {
  CoordZone = 9;
  const QString after = QStringLiteral("<wpt lat=\"35.661\" lon=\"139.741\"><name>P9</name></wpt>");
  const struct {
    const char* what;
    QStringList point;
  } cases[] = {
      {"no longitude", {QStringLiteral("<wpt lat=\"35.66\"><name>P1</name></wpt>")}},
      {"no position", {QStringLiteral("<trkpt>"), QStringLiteral("</trkpt>")}},
      {"the name cut", {QStringLiteral("<wpt lat=\"35.66\" lon=\"139.74\">"), QStringLiteral("<name>P")}},
      {"the closing tag cut", {QStringLiteral("<wpt lat=\"35.66\" lon=\"139.74\">"), QStringLiteral("<name>P1</name>")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QStringList gpx = QStringList{QStringLiteral("<gpx>")} + c.point + QStringList{after, QStringLiteral("</gpx>")};
    std::vector<Long> unread;
    const QStringList sima = Build_Gps_Log_Lines(gpx, false, false, &unread);
    EXPECT_EQ(unread, std::vector<Long>{2});
    ASSERT_EQ(sima.size(), 7);   // G00, three Z00, A00, the point after it, A99
    EXPECT_TRUE(sima[5].startsWith(QStringLiteral("A01,1,P9,"))) << sima[5].toStdString();
  }
}

// A log whose last line has no line end was cut while it was written: that
// line is named with the lines that did not read, once.
TEST_F(Gps_Exports, ALogCutInItsLastLineIsToldOnce) {
  CoordZone = 9;
  Add("A", -1000, 2000, 5);
  Add("B", 1500, -300, 5);
  const QStringList fixes = Build_Nmea_Lines(AllExportOptions, [] { return 0; });
  ASSERT_EQ(fixes.size(), 2);
  const QByteArray a = fixes[0].toLatin1(), b = fixes[1].toLatin1(), broken = "$GPGGA,0232";
  const struct {
    const char* what;
    QByteArray bytes;
    const char* unread;   // the lines named, or none
  } cases[] = {
      {"whole", a + "\r\n" + b + "\r\n", nullptr},
      {"last line without its end", a + "\r\n" + b, "2"},
      {"a broken line, then the last without its end", broken + "\r\n" + a + "\r\n" + b, "1, 3"},
      {"the last line broken off", a + "\r\n" + broken, "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile in(Path("in.nme"));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
    in.write(c.bytes);
    in.close();
    messages_.boxes.clear();
    EXPECT_TRUE(Save_Gps_Log_Table(Path("in.nme"), Path("log.txt")));
    // (The geoid's absence may be told first; only the lines' words count here.)
    EXPECT_EQ(messages_.Texts().filter(QStringLiteral(" の読めない行： ")), c.unread ? QStringList{Path("in.nme") + QStringLiteral(" の読めない行： ") + QLatin1String(c.unread)}
                                          : QStringList{});
  }
}

}  // namespace
}  // namespace brolvex::test
