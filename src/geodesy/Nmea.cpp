/*
 * Turns received bytes, log lines and GPX lines into the global GPS fix. Cut_Nmea_Sentence takes a
 * complete sentence out of the buffer, and Parse_Nmea_Sentence refuses a damaged one before it
 * touches the fix and then picks the GGA or GGK parser. Both parsers split the text at its commas,
 * store latitude and longitude in radians, have Gps_Fix_To_Plane convert them, and add the user's
 * offsets last. GpsFixHeight carries the outcome: it starts as No_Position, so an early return
 * counts as a failed sentence. The GPX reader shares the conversion and the plane offsets but has
 * no height.
 */
#include "geodesy/Nmea.h"

#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "geodesy/Geoid.h"
#include "geodesy/GpsState.h"

namespace brolvex {

namespace {

// The sentence markers in the order the assembly tries them.
const char* const Markers[] = {"$GPGGA", "$PTNL,GGK", "$GNGGA"};

// The comma-separated fields of a sentence: field k is the text between comma
// k and comma k + 1 (the marker itself is field 0). A field without its
// closing comma cannot be cut out.
class Sentence_Fields {
 public:
  explicit Sentence_Fields(const QString& s) : s_(s) {
    for (int i = s.indexOf(QLatin1Char(',')); i >= 0; i = s.indexOf(QLatin1Char(','), i + 1)) commas_.push_back(i);
  }
  std::optional<QString> operator[](int k) const {
    // Field k needs comma k + 1 as its end. In "$GPGGA,12,34*00" field 1 is "12", but field 2 has
    // no closing comma and gives nothing. An empty field between two commas is returned as an
    // empty text.
    if (k < 1 || static_cast<int>(commas_.size()) < k + 1) return std::nullopt;
    return s_.mid(commas_[k - 1] + 1, commas_[k] - commas_[k - 1] - 1);
  }
  // Position of comma k (1-based), or -1.
  int Comma(int k) const { return k >= 1 && k <= static_cast<int>(commas_.size()) ? commas_[k - 1] : -1; }

 private:
  QString s_;
  std::vector<int> commas_;
};

// The corrections of the GPS page. A fix without a geoid value has no
// height, so nothing is added to it.
void Apply_Gps_Offsets() {
  // Adds to the values in place, so it must run exactly once after each successful
  // Gps_Fix_To_Plane. A second call would shift the point twice.
  GpsX += GpsOffsetX;
  GpsY += GpsOffsetY;
  if (GpsFixHeight == Gps_Fix_Height::Elevation) GpsH += GpsOffsetH;
}

// Latitude and longitude fields at k and k + 2; both 0 when either is
// missing or zero, which rejects the sentence.
bool Take_Position(const Sentence_Fields& f, int k, QString& latitude_text, QString& longitude_text) {
  // Cleared first so that a missing field cannot leave half of the previous fix behind and pass
  // the test below.
  GpsLat = 0;
  GpsLon = 0;
  if (const auto v = f[k]) {
    latitude_text = *v;
    Nmea_Angle_To_Rad(*v, GpsLat);
  }
  if (const auto v = f[k + 2]) {
    longitude_text = *v;
    Nmea_Angle_To_Rad(*v, GpsLon);
  }
  if (GpsLat != 0 && GpsLon != 0) return true;
  GpsLat = 0;
  GpsLon = 0;
  // A rejected position also drops the station: the ID becomes "0" and the text a blank, which the
  // GGA parser takes into account when the next fix arrives.
  GpsStationId = QStringLiteral("0");
  GpsStationText = QStringLiteral(" ");
  return false;
}

// GGK qualities to GGA codes: 3 fixed, 2 float, 4 DGPS.
Integer Ggk_To_Gga_Quality(Integer q) {
  switch (q) {
    case 3: return 4;
    case 2: return 5;
    case 4: return 2;
    default: return q;
  }
}

// The value of an attribute name="..." (or '...') of a GPX line.
std::optional<QString> Gpx_Attribute(const QString& line, const QString& name) {
  // The name must follow the line start, a space or "<", so "lat" is not found at the end of a
  // longer attribute name. The back reference makes the value end at the same kind of quote that
  // opened it. The name goes into the pattern unescaped, so it must not hold pattern characters.
  const QRegularExpression re(QStringLiteral("(?:^|[\\s<])") + name + QStringLiteral("\\s*=\\s*([\"'])(.*?)\\1"));
  const QRegularExpressionMatch m = re.match(line);
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(2);
}

}  // namespace

Integer Check_Nmea_Checksum(const QString& sentence) {
  const int star = sentence.indexOf(QLatin1Char('*'));
  if (star < 0) return 0;
  const QString given = sentence.mid(star + 1, 2);
  uint x = 0;
  // Skips the first character, taken to be the "$", and stops before the "*". For "$GP*17" this is
  // 0x47 xor 0x50 = 0x17, a match.
  for (const QChar c : sentence.left(star).mid(1)) x ^= c.unicode();
  // Padding keeps a leading zero: a sum of 5 becomes "005" and then "05". A sentence that ends
  // right after the "*" gives fewer than two digits and so fails.
  const QString digits = (QStringLiteral("00") + QString::number(x, 16).toUpper()).right(2);
  return digits == given ? 0 : -1;
}

void Nmea_Angle_To_Rad(const QString& text, Double& angle) {
  const int point = text.indexOf(QLatin1Char('.'));
  if (point < 0) {
    angle = 0;
    return;
  }
  // The two digits before the point are whole minutes and what precedes them is degrees. "3530.5"
  // splits into 35 and 30, giving 35 + 30.5 / 60 = 35.50833 degrees before the change to radians.
  const int minutes_at = point >= 2 ? point - 2 : 0;
  const Double degrees = Parse_Double(text.left(minutes_at));
  const Double minutes = Parse_Double(text.mid(minutes_at, point - minutes_at));
  // Filled or cut to nine digits, so the number counts units of 1e-9 minute whatever the
  // receiver's precision: "5" becomes 500000000, half a minute.
  const Double fraction = Parse_Double((text.mid(point + 1) + QStringLiteral("000000000")).left(9));
  angle = (degrees + minutes / 60 + fraction / 60 * 0.000000001) / 180 * Pi;
}

QString Nmea_Time_Text(const QString& field) {
  // Only the clock is shifted, with no date carried. "153045.678" gives 15 + 9 = 24, wrapped to 0,
  // and the result "0:30:45.67".
  int hour = Parse_Integer(field.left(2)) + 9;
  if (hour >= 24) hour -= 24;
  if (hour < 0) hour += 24;
  const QString minutes = field.mid(2, 2);
  QString seconds = field.mid(4, 5);
  const int point = seconds.indexOf(QLatin1Char('.'));
  seconds = point >= 0 ? seconds.left(point + 3) : seconds.left(2);
  return QString::number(hour) + QLatin1Char(':') + minutes + QLatin1Char(':') + seconds;
}

QString Gps_Quality_Text(Integer quality) {
  switch (quality) {
    case 1: return QStringLiteral("PP");
    case 2: return QStringLiteral("DGPS");
    case 4: return QStringLiteral("RTK FIX");
    case 5: return QStringLiteral("RTK Float");
    default: return QStringLiteral("無効");
  }
}

// Going through an integer drops leading zeros, so an ID of "0007" is shown as "7".
void Set_Gps_Station_Text() { GpsStationText = QString::number(Parse_Integer(GpsStationId)); }

void Parse_Gga_Sentence(const QString& sentence, QString& latitude_text, QString& longitude_text) {
  GpsFixHeight = Gps_Fix_Height::No_Position;
  int start = sentence.indexOf(QLatin1String("$GPGGA"));
  if (start < 0) start = sentence.indexOf(QLatin1String("$GNGGA"));
  const QString s = sentence.mid(start < 0 ? 0 : start);
  const Sentence_Fields f(s);
  if (const auto t = f[1]) GpsTimeText = Nmea_Time_Text(*t);
  // The time text is already updated here, so the clock keeps running while the receiver has no
  // position. Quality, satellites and the rest stay as they were.
  if (!Take_Position(f, 2, latitude_text, longitude_text)) return;
  if (const auto q = f[6]) {
    GpsQuality = Parse_Integer(*q);
    if (GpsQuality == 3 && GpsReceiverKind == 1) GpsQuality = 4;
  }
  if (const auto n = f[7]) GpsSatText = *n;
  if (const auto d = f[8]) GpsDopText = Format_Decimals(Parse_Double(*d), 1);
  Double height = 0, separation = 0;
  if (const auto h = f[9]) height = Parse_Double(*h);
  if (const auto g = f[11]) separation = Parse_Double(*g);
  if (const auto a = f[13]) GpsDiffAge = QString::number(Parse_Integer(*a));
  // The station ID is the last field: up to the checksum, or four characters.
  Integer station = 0;
  // No comma closes this field, so f[14] would give nothing. The text after comma 14 is cut by
  // hand instead.
  if (const int c = f.Comma(14); c >= 0) {
    const QString rest = s.mid(c + 1);
    const int star = rest.indexOf(QLatin1Char('*'));
    station = Parse_Integer(star >= 0 ? rest.left(star) : rest.left(4));
  }
  GpsFixHeight = Gps_Fix_To_Plane(GpsLat, GpsLon, height, separation);
  // Leaves before the station and the offsets are touched, since GpsX and GpsY then still hold an
  // earlier position that already has its offsets.
  if (GpsFixHeight == Gps_Fix_Height::No_Position) return;
  if (station != Parse_Integer(GpsStationId)) {
    GpsStationId = QString::number(station);
    Set_Gps_Station_Text();
  }
  Apply_Gps_Offsets();
  // Needed even when the ID did not change: after a rejected sentence the ID is "0" with a blank
  // text, so a station of 0 skips the block above and only this one puts the number back.
  if (station <= 0) {
    GpsStationId = QStringLiteral("0");
    GpsStationText = QString::number(station);
  }
}

void Parse_Ggk_Sentence(const QString& sentence, QString& latitude_text, QString& longitude_text) {
  GpsFixHeight = Gps_Fix_Height::No_Position;
  const int start = sentence.indexOf(QLatin1String("$PTNL,GGK"));
  const QString s = sentence.mid(start < 0 ? 0 : start);
  // The marker itself contains a comma, which moves every data field one place up: time is field
  // 2, latitude 4 and longitude 6.
  const Sentence_Fields f(s);   // field 1 is "GGK"
  if (const auto t = f[2]) GpsTimeText = Nmea_Time_Text(*t);
  if (!Take_Position(f, 4, latitude_text, longitude_text)) return;
  if (const auto q = f[8]) GpsQuality = Ggk_To_Gga_Quality(Parse_Integer(*q));
  if (const auto n = f[9]) GpsSatText = *n;
  if (const auto d = f[10]) GpsDopText = Format_Decimals(Parse_Double(*d), 1);
  // Ellipsoidal height: the text after "EHT" up to the next comma.
  Double height = 0;
  // The search starts at comma 11, so letters earlier in the sentence cannot match. "EHT123.456,"
  // gives 123.456, and without "EHT" the height stays 0.
  if (const int c = f.Comma(11); c >= 0) {
    const int eht = s.indexOf(QLatin1String("EHT"), c);
    if (eht >= 0) {
      const int from = eht + 3;
      const int comma = s.indexOf(QLatin1Char(','), from);
      height = Parse_Double(comma >= 0 ? s.mid(from, comma - from) : s.mid(from));
    }
  }
  GpsDiffAge = QStringLiteral("0");
  GpsFixHeight = Gps_Fix_To_Plane(GpsLat, GpsLon, height, 0);
  if (GpsFixHeight == Gps_Fix_Height::No_Position) return;
  Apply_Gps_Offsets();
  // No station is read from this sentence, so one left by an earlier GGA fix is cleared.
  GpsStationId = QStringLiteral("0");
  GpsStationText.clear();
}

bool Is_Position_Sentence_Line(const QString& line) {
  return std::any_of(std::begin(Markers), std::end(Markers),
                     [&](const char* marker) { return line.contains(QLatin1String(marker)); });
}

namespace {

bool Is_Printable_Ascii(const QString& text) {
  // The range also excludes tab, CR and LF, so the line end must be removed before a text is
  // tested.
  return std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() > 0x7E; });
}

}  // namespace

bool Is_Nmea_Sentence_Whole(const QString& sentence) {
  if (sentence.size() < NmeaMinLength || sentence.size() > NmeaMaxLength) return false;
  return Is_Printable_Ascii(sentence) && Check_Nmea_Checksum(sentence) == 0;
}

bool Is_Nmea_Log_Line_Readable(const QString& line) {
  if (Is_Position_Sentence_Line(line)) return Is_Nmea_Sentence_Whole(line);
  return Is_Printable_Ascii(line) && Check_Nmea_Checksum(line) == 0;
}

Integer Parse_Nmea_Sentence(const QString& sentence) {
  if (!Is_Nmea_Sentence_Whole(sentence)) return -1;
  QString latitude_text, longitude_text;
  if (sentence.contains(QLatin1String("$GNGGA")) || sentence.contains(QLatin1String("$GPGGA")))
    Parse_Gga_Sentence(sentence, latitude_text, longitude_text);
  else if (sentence.contains(QLatin1String("$PTNL,GGK")))
    Parse_Ggk_Sentence(sentence, latitude_text, longitude_text);
  else
    return -1;
  // A position the zone conversion refused has left GpsX and GpsY as they were.
  if (GpsFixHeight == Gps_Fix_Height::No_Position) return -1;
  return GpsLat != 0 && GpsLon != 0 ? 0 : -1;
}

std::optional<QByteArray> Cut_Nmea_Sentence(QByteArray& buffer) {
  qsizetype start = -1;
  for (const char* marker : Markers) {
    // Markers are tried by rank, not by position: a "$GPGGA" further back wins over a "$GNGGA"
    // before it, and the removal below then drops the earlier text too.
    start = buffer.indexOf(marker);
    if (start >= 0) break;
  }
  if (start < 0) return std::nullopt;
  const qsizetype end = buffer.indexOf("\r\n", start);
  if (end < 0) return std::nullopt;
  QByteArray sentence = buffer.mid(start, end - start);
  buffer.remove(0, end + 2);
  return sentence;
}

void Cap_Nmea_Buffer(QByteArray& buffer) {
  if (buffer.size() <= NmeaBufferLimit) return;
  // Everything before the last "$" goes, including complete sentences, so those must be cut out
  // first. With 5000 bytes and the last "$" at 4900, 100 bytes stay; with it at 4000, the tail is
  // too long for one sentence and the buffer is emptied.
  const qsizetype dollar = buffer.lastIndexOf('$');
  if (dollar >= 0 && buffer.size() - dollar <= NmeaMaxLength)
    buffer.remove(0, dollar);
  else
    buffer.clear();
}

Integer Read_Gpx_LatLon(const QString& line) {
  const auto lat_text = Gpx_Attribute(line, QStringLiteral("lat"));
  const auto lon_text = Gpx_Attribute(line, QStringLiteral("lon"));
  if (!lat_text || !lon_text) return -1;
  bool lat_ok = false, lon_ok = false;
  const Double lat = lat_text->trimmed().toDouble(&lat_ok);
  const Double lon = lon_text->trimmed().toDouble(&lon_ok);
  // Both numbers must be readable before either global is written, so a bad attribute leaves the
  // previous position whole.
  if (!lat_ok || !lon_ok) return -1;
  GpsLat = lat / 180 * Pi;
  GpsLon = lon / 180 * Pi;
  if (Gps_Fix_To_Plane(GpsLat, GpsLon, 0, 0) == Gps_Fix_Height::No_Position) return -1;
  GpsX += GpsOffsetX;
  GpsY += GpsOffsetY;
  GpsH = 0;
  return 0;
}

bool Read_Gpx_Name(const std::function<bool(QString& line)>& next_line, QString& name) {
  name.clear();
  QString line;
  while (next_line(line)) {
    const int open = line.indexOf(QLatin1String("<name>"));
    const int close = line.indexOf(QLatin1String("</name>"));
    // Both tags must be on one line. The 6 is the length of "<name>": in "<name>P1</name>" the
    // tags are at 0 and 8, which leaves two characters, "P1".
    if (open >= 0 && close >= 0) {
      name = line.mid(open + 6, close - open - 6);
      return true;
    }
    // Stops at the end of the current point so that the next point's name is not taken for it. It
    // is tested after the name, so a line holding both still gives the name.
    if (line.contains(QLatin1String("</wpt>")) || line.contains(QLatin1String("</trkpt>"))) return false;
  }
  return false;
}

}  // namespace brolvex
