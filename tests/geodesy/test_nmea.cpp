// NMEA sentences to the GPS fix state: checksum, length and kind checks,
// GGA and GGK fields, the sentence assembly and the GPX line readers.
#include <QStringList>
#include <cmath>

#include "core/Numbers.h"
#include "geodesy/GpsDisplay.h"
#include "geodesy/GpsLink.h"
#include "geodesy/Nmea.h"
#include "geodesy/PlaneRect.h"
#include "test_gps_support.h"

namespace brolvex::gps_test {
namespace {

// Checks the way from received bytes to the global GPS fix state. Receive_Nmea_Data gathers the
// pieces in a buffer from which finished sentences are cut, and the parser checks checksum, length
// and kind before it writes time, position, quality, station and height. Many tests call the
// parser or the cutter directly, and the reception tests cover what the parser alone does not do,
// such as keeping the last fix. The GPX readers are checked on single lines and share the plane
// conversion and the corrections. Settings like antenna height and receiver kind must be in place
// before a sentence is parsed.
constexpr Double Rho = Pi / 180;

// Latitude and longitude of the Gga() sentences, radians by the NMEA rule.
Double Gga_Lat() { return (35 + 39 / 60.0 + 123456780 / 60.0 * 1e-9) / 180 * Pi; }
// The minutes 44.56789012 enter as 44 and the nine-digit fraction 567890120 * 1e-9, the way the
// parser takes them apart.
Double Gga_Lon() { return (139 + 44 / 60.0 + 567890120 / 60.0 * 1e-9) / 180 * Pi; }

// The expected position comes from Convert_BL_XY itself. So this shows that the fix was converted
// and the corrections dx and dy were added once; it does not check the figures of the projection.
void Expect_Plane_Of(Double lat, Double lon, Double dx = 0, Double dy = 0) {
  Double x = 0, y = 0, m = 0, g = 0;
  ASSERT_TRUE(Convert_BL_XY(0, 9, lat, lon, x, y, m, g));
  EXPECT_NEAR(GpsX, x + dx, 1e-9);
  EXPECT_NEAR(GpsY, y + dy, 1e-9);
}

// A GGA sentence of exactly n characters: the altitude 4 padded with zeros.
QString Gga_Of_Length(int n) {
  // The altitude runs 4, 4., 4.0, 4.00 and so on: one character more each turn and the same value,
  // so the loop stops exactly on n. The length asked for must not be below that of the unpadded
  // sentence.
  const QString head = QStringLiteral("GPGGA,0123,3539.1,N,13944.5,E,1,8,1,4");
  const QString tail = QStringLiteral(",M,3,M,,");
  QString alt;
  while (Nmea(head + alt + tail).size() < n) alt = alt.isEmpty() ? QStringLiteral(".") : alt + QLatin1Char('0');
  return Nmea(head + alt + tail);
}

using Nmea_Test = Gps_Test;

TEST_F(Nmea_Test, ChecksumAndLengthDecideAcceptance) {
  const QString good = Gga();
  ASSERT_EQ(Check_Nmea_Checksum(good), 0);
  const int star = good.indexOf('*');
  // A sentence whose checksum has a letter in it, to try lower case.
  auto lettered_sum = [](const QString& s) { const QString d = s.mid(s.indexOf('*') + 1); return d != d.toLower(); };
  QString lettered;
  // The last field feeds the checksum, so counting it up finds a sentence whose checksum contains
  // A to F. With digits alone toLower() would change nothing and the lower-case row would test the
  // valid sentence again.
  for (int n = 0; !lettered_sum(lettered = Gga(QStringLiteral("012345.67"), 4, QString::number(n))); ++n) {}
  const int lstar = lettered.indexOf('*');
  for (int n : {49, 50, 150, 151}) ASSERT_EQ(Gga_Of_Length(n).size(), n);
  // check and parse are kept apart because a sentence can pass its checksum and still be refused:
  // with 49 or 151 characters, or of another kind, it gives 0 and then -1. A missing checksum
  // passes both, while a damaged one fails both.
  struct Case { const char* what; QString sentence; Integer check; Integer parse; };
  const Case cases[] = {
      {"right checksum", good, 0, 0},
      {"lower-case checksum digits", lettered.left(lstar + 1) + lettered.mid(lstar + 1).toLower(), -1, -1},
      {"no checksum at all", good.left(star), 0, 0},
      {"wrong checksum", good.left(star + 1) + QStringLiteral("00"), -1, -1},
      {"one digit only", good.left(star + 2), -1, -1},
      {"49 characters", Gga_Of_Length(49), 0, -1},
      {"50 characters", Gga_Of_Length(50), 0, 0},
      {"150 characters", Gga_Of_Length(150), 0, 0},
      {"151 characters", Gga_Of_Length(151), 0, -1},
      {"another sentence kind", Nmea(QStringLiteral("GPRMC,012345.67,A,3539.12345678,N,13944.56789012,E,0.1,12.3,010126,,")), 0, -1},
      {"GLONASS-only GGA is not taken", Nmea(QStringLiteral("GLGGA,012345.67,3539.12345678,N,13944.56789012,E,1,12,0.84,40.123,M,36.789,M,,")), 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Check_Nmea_Checksum(c.sentence), c.check);
    EXPECT_EQ(Parse_Nmea_Sentence(c.sentence), c.parse);
  }
}

TEST_F(Nmea_Test, AnglesAndJapanTime) {
  struct Angle { const char* text; Double degrees; };
  // Degrees and minutes are run together: 3539.12 means 35 degrees and 39.12 minutes. The tenth
  // fraction digit of the first row would add 1e-10 minutes, about 1.7e-12 degrees, which is just
  // outside the tolerance, so it really must be dropped.
  const Angle angles[] = {
      {"3539.1234567891", 35 + 39.123456789 / 60},   // nine fraction digits are used
      {"13944.5", 139 + 44.5 / 60},
      {"0000.0000", 0},
      {"3539", 0},   // no decimal point
      {"", 0},
  };
  for (const auto& a : angles) {
    // Starts at 7 so that an unreadable text has to write the 0 and not merely leave the variable
    // alone.
    Double r = 7;
    Nmea_Angle_To_Rad(QString::fromLatin1(a.text), r);
    EXPECT_NEAR(r / Pi * 180, a.degrees, 1e-12) << a.text;
  }
  struct Time { const char* utc; const char* japan; };
  // Japan time is UTC plus 9 hours, wrapped at midnight: 15:30 gives 24:30, shown as 0:30. The
  // hour has no leading zero, and the fraction is cut after two digits, not rounded: .5678 becomes
  // .56.
  const Time times[] = {{"153012.345", "0:30:12.34"}, {"010203", "10:02:03"}, {"235959.1", "8:59:59.1"},
                        {"000000.00", "9:00:00.00"}, {"120000.5678", "21:00:00.56"}};
  for (const auto& t : times) EXPECT_EQ(Nmea_Time_Text(QString::fromLatin1(t.utc)), QString::fromLatin1(t.japan)) << t.utc;
}

TEST_F(Nmea_Test, GgaFillsTheFixStateWithCorrections) {
  AntennaHeight = 1.5;
  GpsOffsetX = 1;
  GpsOffsetY = -2;
  // 0.25 is exact in a float, so the height below can be compared to 1e-9.
  GpsOffsetH = 0.25f;
  ASSERT_EQ(Parse_Nmea_Sentence(Gga(QStringLiteral("153012.345"))), 0);
  EXPECT_EQ(GpsTimeText, "0:30:12.34");
  EXPECT_DOUBLE_EQ(GpsLat, Gga_Lat());
  EXPECT_DOUBLE_EQ(GpsLon, Gga_Lon());
  EXPECT_EQ(GpsQuality, 4);
  EXPECT_EQ(GpsSatText, "12");
  EXPECT_EQ(GpsDopText, "0.8");
  EXPECT_EQ(GpsDiffAge, "2");
  EXPECT_EQ(GpsStationText, "133");
  Expect_Plane_Of(Gga_Lat(), Gga_Lon(), 1, -2);
  // 40.123 less the antenna height 1.5 plus the height correction 0.25 gives 38.873. The
  // separation of 36.789 in the sentence plays no part for this kind.
  EXPECT_NEAR(GpsH, 40.123 - 1.5 + 0.25, 1e-9) << "receiver kind 2: the received altitude";
  EXPECT_EQ(Gps_Status_Line(), "0:30:12.34  RTK FIX N12 D0.8 T2");
}

TEST_F(Nmea_Test, StationTextAndRejectedPositions) {
  struct Step { const char* what; QString sentence; Integer result; const char* station_text; };
  const QString empty_lat = Nmea(QStringLiteral("GPGGA,012345.67,,N,13944.56789012,E,1,12,0.84,40.123,M,36.789,M,,0133"));
  const QString zero_lat = Nmea(QStringLiteral("GPGGA,012345.67,0000.0000,N,13944.56789012,E,1,12,0.84,40.123,M,36.789,M,,0133"));
  // The steps run in order on the same state. The station loses its leading zeros and an empty
  // field becomes "0"; a rejected position leaves a blank, and GGK clears the text, so a station
  // seen earlier cannot linger.
  const Step steps[] = {
      {"station 0133", Gga(QStringLiteral("012345.67"), 4, QStringLiteral("0133")), 0, "133"},
      {"empty station field", Gga(QStringLiteral("012346.67"), 4, QString()), 0, "0"},
      {"empty latitude", empty_lat, -1, " "},
      {"latitude 0000.0000", zero_lat, -1, " "},
      {"GGK has no station", Nmea(QStringLiteral("PTNL,GGK,102939.00,010126,3539.12345678,N,13944.56789012,E,3,09,1.9,EHT80.123,M")), 0, ""},
      {"station again after GGK", Gga(QStringLiteral("012347.67"), 4, QStringLiteral("0002")), 0, "2"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(Parse_Nmea_Sentence(s.sentence), s.result);
    EXPECT_EQ(GpsStationText, QString::fromUtf8(s.station_text));
  }
  // A rejected sentence has still written its time.
  EXPECT_EQ(Parse_Nmea_Sentence(Nmea(QStringLiteral("GPGGA,101010.00,,N,13944.56789012,E,0,00,99.9,40.123,M,36.789,M,,"))), -1);
  // 10:10:10 UTC plus 9 hours. This holds for the parser called directly; Receive_Nmea_Data,
  // tested further down, keeps the time of the last fix instead.
  EXPECT_EQ(GpsTimeText, "19:10:10.00");
  EXPECT_EQ(GpsLat, 0);
}

TEST_F(Nmea_Test, QualityCodesOfBothSentenceKinds) {
  struct Case { int sentence_kind; int received; Byte receiver; Integer stored; const char* text; };
  // In these rows a GGA code is stored as received, except that 3 from receiver kind 1 becomes 4.
  // GGK numbers its qualities differently and is translated: 3 to 4, 2 to 5 and 4 to 2, while 0, 1
  // and 5 stay. A code without a name is still stored but shown as 無効.
  const Case cases[] = {
      {0, 1, 0, 1, "PP"},        {0, 2, 0, 2, "DGPS"},       {0, 4, 0, 4, "RTK FIX"},
      {0, 5, 0, 5, "RTK Float"}, {0, 3, 0, 3, "無効"},        {0, 3, 1, 4, "RTK FIX"},
      {0, 6, 0, 6, "無効"},       {1, 3, 2, 4, "RTK FIX"},    {1, 2, 2, 5, "RTK Float"},
      {1, 4, 2, 2, "DGPS"},      {1, 1, 2, 1, "PP"},          {1, 5, 2, 5, "RTK Float"},
      {1, 0, 2, 0, "無効"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.sentence_kind ? "GGK " : "GGA ") << c.received << " kind " << int(c.receiver));
    // Set before parsing, because the kind takes part in translating the code.
    GpsReceiverKind = c.receiver;
    const QString s = c.sentence_kind == 0
                          ? Gga(QStringLiteral("012345.67"), c.received)
                          : Nmea(QStringLiteral("PTNL,GGK,102939.00,010126,3539.12345678,N,13944.56789012,E,%1,09,1.9,EHT80.123,M").arg(c.received));
    ASSERT_EQ(Parse_Nmea_Sentence(s), 0);
    EXPECT_EQ(GpsQuality, c.stored);
    EXPECT_EQ(Gps_Quality_Text(GpsQuality), QString::fromUtf8(c.text));
  }
}

TEST_F(Nmea_Test, GgkTakesTheEllipsoidalHeight) {
  AntennaHeight = 2;
  // An old age is planted here: GGK carries none, so the parser has to replace it with "0".
  GpsDiffAge = QStringLiteral("9");
  ASSERT_EQ(Parse_Nmea_Sentence(Nmea(QStringLiteral(
                "PTNL,GGK,102939.00,010126,3539.12345678,N,13944.56789012,E,3,09,1.94,EHT80.123,M"))), 0);
  EXPECT_EQ(GpsTimeText, "19:29:39.00");
  EXPECT_EQ(GpsSatText, "09");
  EXPECT_EQ(GpsDopText, "1.9");
  EXPECT_EQ(GpsDiffAge, "0");
  // 80.123 less the antenna height 2 gives 78.123.
  EXPECT_NEAR(GpsH, 80.123 - 2, 1e-9);
  Expect_Plane_Of(Gga_Lat(), Gga_Lon());
  // Without "EHT" the height is 0.
  ASSERT_EQ(Parse_Nmea_Sentence(Nmea(QStringLiteral(
                "PTNL,GGK,102939.00,010126,3539.12345678,N,13944.56789012,E,3,09,1.94,80.123,M"))), 0);
  // The missing mark does not reject the sentence. The height counts as 0 and the antenna height
  // is still taken off: 0 - 2 = -2.
  EXPECT_NEAR(GpsH, -2, 1e-9);
}

// The height each receiver kind gives for the GGA altitude 40.123 with the
// separation 36.789, under a geoid of 36.5 m everywhere.
TEST_F(Nmea_Test, HeightByReceiverKind) {
  GeoidGrid.assign(GeoidRows + 1, GeoidRow{});
  // One value in every cell makes the result independent of where the fix lies in the grid.
  for (auto& row : GeoidGrid) row.value.fill(36.5f);
  AntennaHeight = 1.5;
  struct Case { Byte kind; Byte geoid_state; Double h; const char* caption; };
  // Kinds 0 and 5 give 40.123 + 36.789 - 1.5 - 36.5 = 38.912, and kinds 1, 3 and 4 give 40.123 -
  // 1.5 = 38.623. The 0.289 between them shows which way was taken. Without the geoid model in use
  // the caption is D instead of H.
  const Case cases[] = {
      {0, 2, 40.123 + 36.789 - 1.5 - 36.5, " H="},   // ellipsoidal height less the geoid
      {5, 2, 40.123 + 36.789 - 1.5 - 36.5, " H="},
      {4, 2, 40.123 - 1.5, " H="},                   // the altitude is the elevation
      {1, 0, 40.123 - 1.5, " D="},
      {3, 0, 40.123 - 1.5, " D="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    GpsReceiverKind = c.kind;
    GeoidState = c.geoid_state;
    ASSERT_EQ(Parse_Nmea_Sentence(Gga()), 0);
    EXPECT_EQ(GpsFixHeight, Gps_Fix_Height::Elevation);
    EXPECT_NEAR(GpsH, c.h, 1e-9);
    EXPECT_TRUE(Gps_Position_Line().contains(QString::fromLatin1(c.caption) + Format_Decimals(GpsH, 3)));
  }
}

// The geoid model is in use but has no value here: the fix keeps its plane
// position, its height is no height, and the height correction is not added.
TEST_F(Nmea_Test, FixWithoutGeoidValueHasNoHeight) {
  GeoidGrid.assign(GeoidRows + 1, GeoidRow{});
  for (auto& row : GeoidGrid) row.value.fill(GeoidNoData);
  GeoidState = 2;
  GpsReceiverKind = 0;
  // Not 0, so that adding it would move GpsH away from NoHeight and show up in the exact
  // comparison below.
  GpsOffsetH = 0.5f;
  AntennaHeight = 1.5;
  ASSERT_EQ(Parse_Nmea_Sentence(Gga()), 0);
  EXPECT_EQ(GpsFixHeight, Gps_Fix_Height::No_Geoid_Value);
  EXPECT_EQ(GpsH, NoHeight);
  Expect_Plane_Of(Gga_Lat(), Gga_Lon());
  EXPECT_EQ(Gps_Position_Line(), QStringLiteral("X=%1 Y=%2 H=ジオイド値なし").arg(Format_Decimals(GpsX, 3), Format_Decimals(GpsY, 3)));
  EXPECT_TRUE(Gps_Status_Line().endsWith(" (ジオ)"));
}

// A position the zone conversion cannot take (here a damaged datum) is
// refused; the last position stays as it was, the corrections not added again.
TEST_F(Nmea_Test, PositionTheConversionRefusesIsRejected) {
  // With a correction of 1 and an old X of 5, adding it again to the old position would show as 6.
  GpsOffsetX = 1;
  GpsX = 5;
  GpsY = 6;
  DatumA = 0;
  EXPECT_EQ(Parse_Nmea_Sentence(Gga()), -1);
  EXPECT_EQ(GpsX, 5);
  EXPECT_EQ(GpsY, 6);
}

TEST_F(Nmea_Test, AssemblyByMarkerPriority) {
  struct Case { const char* what; QByteArray buffer; QStringList sentences; QByteArray left; };
  const QByteArray gn = Gga(QStringLiteral("000001.00"), 4, QStringLiteral("0133"), QStringLiteral("GN")).toLatin1() + "\r\n";
  const QByteArray gp = Gga(QStringLiteral("000002.00")).toLatin1() + "\r\n";
  const QByteArray ggk = Nmea_Line(QStringLiteral("PTNL,GGK,000003.00,010126,3539.1,N,13944.5,E,3,09,1.9,EHT80.1,M"));
  const QByteArray rmc = Nmea_Line(QStringLiteral("GPRMC,000004.00,A,3539.1,N,13944.5,E,0.1,,010126,,"));
  // The cutter looks for GPGGA before the other kinds wherever it stands, and text in front of the
  // sentence it cuts is dropped. That is why a GNGGA or GGK ahead of a GPGGA is lost, while one
  // behind it is found on the next call. Until CR LF has arrived nothing is removed, not even the
  // foreign sentence in front.
  const Case cases[] = {
      {"GNGGA before GPGGA: only GPGGA", gn + gp, {QString::fromLatin1(gp.chopped(2))}, ""},
      {"GPGGA before GNGGA: both", gp + gn, {QString::fromLatin1(gp.chopped(2)), QString::fromLatin1(gn.chopped(2))}, ""},
      {"GGK before GPGGA: only GPGGA", ggk + rmc + gp, {QString::fromLatin1(gp.chopped(2))}, ""},
      {"other kinds are passed over", rmc + ggk + rmc, {QString::fromLatin1(ggk.chopped(2))}, rmc},
      {"no CR LF yet: waits", rmc + gp.chopped(2), {}, rmc + gp.chopped(2)},
      {"LF alone ends nothing", gp.chopped(2) + "\n", {}, gp.chopped(2) + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Works on a copy because each cut shortens the buffer. The loop ends at the first call that
    // finds no finished sentence, and what is left then is compared too.
    QByteArray buffer = c.buffer;
    QStringList got;
    while (const auto s = Cut_Nmea_Sentence(buffer)) got << QString::fromLatin1(*s);
    EXPECT_EQ(got, c.sentences);
    EXPECT_EQ(buffer, c.left);
  }
}

// A receiver that has lost its fix still sends its time, and a GGA of no
// position: what the last fix said (its time, its reference station, which
// a point registered now is logged with) stays as it was.
TEST_F(Nmea_Test, ReceptionOfASentenceWithoutAPositionKeepsTheLastFixsTimeAndStation) {
  Receive_Nmea_Data(screen_, panel_, Gga(QStringLiteral("000002.00"), 4, QStringLiteral("0133")).toLatin1() + "\r\n");
  ASSERT_EQ(GpsTimeText, "9:00:02.00");
  ASSERT_EQ(GpsStationText, "133");
  // One sentence has empty fields, the other zeros and a station of its own, 0007. Parsed directly
  // they would overwrite time and station, so reception has to protect both.
  for (const char* sentence : {"GPGGA,000003.00,,,,,0,00,99.99,,M,,M,,",
                               "GPGGA,000004.00,0000.00000,N,00000.00000,E,0,00,99.99,,M,,M,,0007"}) {
    SCOPED_TRACE(sentence);
    Receive_Nmea_Data(screen_, panel_, Nmea(QString::fromLatin1(sentence)).toLatin1() + "\r\n");
    EXPECT_EQ(GpsTimeText, "9:00:02.00");
    EXPECT_EQ(GpsStationText, "133");
  }
}

TEST_F(Nmea_Test, ReceptionCompletesASentenceAcrossPiecesAndCapsTheBuffer) {
  const QByteArray gp = Gga(QStringLiteral("000002.00")).toLatin1() + "\r\n";
  // The first 30 bytes hold no line end, so nothing may be shown yet. The second piece completes
  // the sentence and must leave the buffer empty.
  Receive_Nmea_Data(screen_, panel_, gp.left(30));
  EXPECT_TRUE(panel_.status1.empty());
  Receive_Nmea_Data(screen_, panel_, gp.mid(30));
  ASSERT_EQ(panel_.status1.size(), 1u);
  EXPECT_EQ(GpsTimeText, "9:00:02.00");
  EXPECT_TRUE(CommRxBuffer.isEmpty());

  // Text without any taken sentence is not kept beyond the limit: only the
  // tail that may still begin a sentence stays.
  QByteArray rmc = Nmea_Line(QStringLiteral("GPRMC,000004.00,A,3539.1,N,13944.5,E,0.1,,010126,,"));
  QByteArray junk;
  while (junk.size() <= NmeaBufferLimit) junk += rmc;
  // The junk is longer than the limit and holds no kind that is taken. $GPG is kept because it may
  // be the start of $GPGGA.
  Receive_Nmea_Data(screen_, panel_, junk + "$GPG");
  EXPECT_EQ(CommRxBuffer, "$GPG");
  // Leaves out the four characters already waiting in the buffer. The sentence is whole only if
  // exactly $GPG was kept.
  Receive_Nmea_Data(screen_, panel_, gp.mid(4));
  EXPECT_EQ(panel_.status1.size(), 2u) << "the kept tail began the next sentence";
  // This filler has no $ in it, so no tail could begin a sentence and nothing is kept.
  Receive_Nmea_Data(screen_, panel_, QByteArray(NmeaBufferLimit + 1, '\x7f'));
  EXPECT_TRUE(CommRxBuffer.isEmpty());
}

TEST_F(Nmea_Test, GpxLinesByAttributeName) {
  GpsOffsetX = 1;
  GpsOffsetY = 2;
  struct Case { const char* line; Integer result; Double lat, lon; };
  // Attributes are found by whole name, in either order, with single or double quotes and with
  // blanks around the equals sign. xlat must not be read as lat. A missing or unreadable value
  // refuses the line.
  const Case cases[] = {
      {R"(<wpt lat="35.5" lon="139.7">)", 0, 35.5, 139.7},
      {R"(  <wpt lon="139.7" lat="35.5">)", 0, 35.5, 139.7},
      {R"(<trkpt lat='35.5' lon='139.7'/>)", 0, 35.5, 139.7},
      {R"(<trkpt lat = "35.5"  lon = "139.7" ></trkpt>)", 0, 35.5, 139.7},
      {R"(<wpt xlat="1" lat="35.5" lon="139.7">)", 0, 35.5, 139.7},
      {R"(<wpt lat="35.5">)", -1, 0, 0},
      {R"(<wpt lat="abc" lon="139.7">)", -1, 0, 0},
      {R"(<name>A</name>)", -1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    GpsLat = GpsLon = 0;
    // Starts at 9 so that the 0 expected below has to be written by the reader. The height of a
    // point is not taken from this line.
    GpsH = 9;
    ASSERT_EQ(Read_Gpx_LatLon(QString::fromUtf8(c.line)), c.result);
    // For a refused line only the result is checked, not what the position globals hold
    // afterwards.
    if (c.result != 0) continue;
    EXPECT_NEAR(GpsLat, c.lat * Rho, 1e-15);
    EXPECT_NEAR(GpsLon, c.lon * Rho, 1e-15);
    Expect_Plane_Of(c.lat * Rho, c.lon * Rho, 1, 2);
    EXPECT_EQ(GpsH, 0);
  }
}

TEST_F(Nmea_Test, GpxNameOfTheCurrentPoint) {
  struct Case { QStringList lines; bool found; const char* name; int read; };
  // read is the number of lines taken from the source. The search stops at the closing tag of the
  // point, so in the second case "next", which belongs to the following point, stays unread. A
  // name split over two lines is not found.
  const Case cases[] = {
      {{"<ele>3</ele>", "<name>No.1</name>", "<time/>"}, true, "No.1", 2},
      {{"<ele>3</ele>", "</wpt>", "<name>next</name>"}, false, "", 2},
      {{"<trkpt>", "</trkpt>"}, false, "", 2},
      {{"<name>", "A</name>"}, false, "", 2},
  };
  for (const auto& c : cases) {
    int at = 0;
    // Starts with an old name, which has to be emptied when none is found; otherwise a point
    // without a name would get that of the one before.
    QString name = QStringLiteral("old");
    // Hands over one line per call and returns false when there are no more, which ends the search
    // in the last case.
    const bool found = Read_Gpx_Name([&](QString& line) {
      if (at >= c.lines.size()) return false;
      line = c.lines[at++];
      return true;
    }, name);
    EXPECT_EQ(found, c.found) << c.lines.join('|').toStdString();
    EXPECT_EQ(name, QString::fromUtf8(c.name));
    EXPECT_EQ(at, c.read);
  }
}

}  // namespace
}  // namespace brolvex::gps_test
