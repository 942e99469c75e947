// Waypoint and simulated NMEA exports and their angle texts.
#include <gtest/gtest.h>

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
  EXPECT_TRUE(lines[2].contains("/color=11/alt=/pda="));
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
