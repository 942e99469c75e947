/*
 * Writes the site's points as waypoint records or simulated GGA sentences, and turns a recorded
 * GPS log into SIMA lines or a text table. Both point exports go through
 * For_Each_Exported_Lat_Lon, so the same options give the same points in the same order. In the
 * log direction the NMEA and GPX readers leave a fix in shared globals such as GpsX, GpsY and
 * GpsH, and its record must be written before the next line is parsed. The Build functions return
 * lines, while the Save functions supply clock, random numbers and file bytes and report failures
 * to the user.
 */
#include "exchange/Gps_Exports.h"

#include <QDir>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/SiteFiles.h"
#include "core/State.h"
#include "exchange/Sima_File.h"
#include "geodesy/Geoid.h"
#include "geodesy/GpsDisplay.h"
#include "geodesy/Nmea.h"
#include "geodesy/PlaneRect.h"
#include "platform/Read_Limits.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Progress.h"
#include "platform/Messages.h"

namespace brolvex {
namespace {

constexpr Double DegreesPerRadian = 180 / 3.14159265358979;

// Passes copies of the coordinates, so the stored point stays as it is whatever the conversion
// does with its arguments. False means the point has no position, and lat and lon are then not to
// be used.
bool Lat_Lon(Long i, Double& lat, Double& lon) {
  Double x = PointX[i], y = PointY[i], scale = 0, convergence = 0;
  return Convert_BL_XY(1, CoordZone, lat, lon, x, y, scale, convergence);
}

// Kinds outside 0 to 4 share colour 11, so a kind added later still exports.
QString Pot_Colour(Integer kind) {
  switch (kind) {
    case 0: return QStringLiteral("/color=0");
    case 1: return QStringLiteral("/color=9");
    case 2: return QStringLiteral("/color=12");
    case 3: return QStringLiteral("/color=10");
    case 4: return QStringLiteral("/color=13");
    default: return QStringLiteral("/color=11");
  }
}

// Reports its own failure, so callers pass the result on without a second message.
bool Save_Lines(const QString& path, const QStringList& lines) {
  if (Save_Cp932_Lines(path, lines)) return true;
  Show_Message(QStringLiteral("保存できませんでした。\r\n") + path);
  return false;
}

}  // namespace

void For_Each_Exported_Lat_Lon(const Export_Options& options, const std::function<void(Long, Double, Double)>& take) {
  Reset_Progress();
  for (Long i = 1; i <= PointCount; ++i) {
    // Deleted points are passed over before the progress count; points that the options leave out
    // are still counted.
    if (PointKind[i] == KindDeleted) continue;
    Show_Progress_Count(i);
    Double lat = 0, lon = 0;
    // The selection is tested first, so unselected points are not converted. A point that fails to
    // convert is left out without a message.
    if (!Is_Point_Kind_Selected(i, options) || !Lat_Lon(i, lat, lon)) continue;
    take(i, lat, lon);
  }
}

QString Format_Pot_LatLon(Double radians) {
  // The angle is rounded once, to whole hundredths of a second, and integer division does the
  // rest, so no part can show 60. 35.66253 degrees gives 12838511 hundredths: 35 degrees, 39
  // minutes, 45 seconds and 11 hundredths, written 035'39'45'11.
  const long long hundredths = std::llround(std::fabs(radians * DegreesPerRadian) * 360000.0);
  const long long d = hundredths / 360000, m = hundredths / 6000 % 60, s = hundredths / 100 % 60, c = hundredths % 100;
  return QString::asprintf("%s%03lld'%02lld'%02lld'%02lld", radians < 0 ? "-" : "", d, m, s, c);
}

QString Format_Nmea_LatLon(Double radians) {
  const long long units = std::llround(std::fabs(radians * DegreesPerRadian) * 60.0 * 1e7);   // 1e-7 minutes
  // A degree holds 600000000 units. 35.66253 degrees is 21397518000 units: 35 degrees with
  // 397518000 left, which is 39 minutes and 7518000 units, so 35 * 100 + 39 gives 3539.7518000.
  const long long d = units / 600000000LL, minutes = units % 600000000LL;
  return QString::asprintf("%03lld.%07lld", d * 100 + minutes / 10000000LL, minutes % 10000000LL);
}

// The body is passed without its "$" and "*", which the checksum does not cover.
QString Nmea_Checksum(const QString& body) {
  int x = 0;
  for (QChar c : body) x ^= c.unicode() & 0xFF;
  return QString::asprintf("%02X", x);
}

QStringList Build_Pot_Lines(const Export_Options& options, const QDateTime& now) {
  static const char* const Months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  // The month comes from the fixed table, so it stays English whatever the system language. `now`
  // must be a valid date: month() gives 0 for an invalid one, and the index would be -1.
  const QString date = now.toString(QStringLiteral("dd")) + u'-' + QLatin1String(Months[now.date().month() - 1]) +
                       u'-' + now.toString(QStringLiteral("yy"));
  const QString time = now.toString(QStringLiteral("HH:mm:ss"));
  QStringList out{QStringLiteral("DAT=WGS84/WGS84/0.000/0.00000000/0/0/0")};
  // Date and time were formatted once above, so the records of one file share one stamp.
  For_Each_Exported_Lat_Lon(options, [&](Long i, Double lat, Double lon) {
    // A point without height is written with its stored -9999, a number the
    // reader takes.
    const QString alt = Format_Decimals(PointH[i], 3);
    out << QStringLiteral("ORD=POI/tex=") + PointName[i].trimmed() + QStringLiteral("/ido=") + Format_Pot_LatLon(lat) +
               QStringLiteral("/kei=") + Format_Pot_LatLon(lon) + Pot_Colour(PointKind[i]) + QStringLiteral("/alt=") +
               alt + QStringLiteral("/pda=") + date + QStringLiteral("/pti=") + time;
  });
  return out;
}

QStringList Build_Nmea_Lines(const Export_Options& options, const std::function<int()>& draw) {
  QStringList out;
  int second = 2 * 3600 + 32 * 60;   // 02:32:00, one second per sentence, carried
  For_Each_Exported_Lat_Lon(options, [&](Long, Double lat, Double lon) {
    // The clock wraps at midnight: it starts at second 9120, so after 77280 sentences it passes
    // from 23:59:59 to 00:00:00.
    const int t = second++ % 86400;
    // The altitude is simulated, not taken from the point: draws of 0 to 30 give 72.300 to 72.330.
    const QString body = QString::asprintf("GPGGA,%02d%02d%02d.00,", t / 3600, t / 60 % 60, t % 60) +
                         Format_Nmea_LatLon(lat) + QStringLiteral(",N,") + Format_Nmea_LatLon(lon) +
                         QStringLiteral(",E,4,08,1.2,") + Format_Decimals(72.3 + draw() * 0.001, 3) +
                         QStringLiteral(",M,,M,0,0001");
    out << u'$' + body + u'*' + Nmea_Checksum(body);
  });
  return out;
}

// The positions are those of the site's points: one beyond the coordinate
// limit gives no position on the earth and is refused, named.
bool Save_Pot_File(const QString& path, const Export_Options& options) {
  // Checked before anything is written, so a refusal leaves an existing file as it was.
  if (!Points_Within_Limit_Or_Told(Points_Chosen_By_Kind(options))) return false;
  return Save_Lines(path, Build_Pot_Lines(options, Clock().Now()));
}

bool Save_Nmea_File(const QString& path, const Export_Options& options) {
  if (!Points_Within_Limit_Or_Told(Points_Chosen_By_Kind(options))) return false;
  // bounded(31) excludes its upper end, which gives the 0 to 30 that `draw` promises.
  return Save_Lines(path, Build_Nmea_Lines(options, [] { return int(QRandomGenerator::global()->bounded(31)); }));
}

QStringList Build_Gps_Log_Lines(const QStringList& input, bool nmea, bool table, std::vector<Long>* unread) {
  QStringList out;
  if (table)
    out << QStringLiteral("データム： ") + DatumName + u',' << QStringLiteral("座標系  ： ") + QString::number(CoordZone) + u','
        << QStringLiteral("時間,Ｘ座標,Ｙ座標,高さ,測位,衛星数,ＤＯＰ,遅れ,基地局名,");
  else
    out << Sima_Header_Lines(true) << QStringLiteral("A00,");
  // Counts the fixes written, not the lines read, so the record numbers run without gaps over
  // lines left out.
  Long n = 0;
  for (qsizetype k = 0; k < input.size(); ++k) {
    const QString& line = input[k];
    QString name;
    const auto not_read = [&] {
      if (unread) unread->push_back(Long(k + 1));
    };
    if (nmea) {
      // A line failing here is reported as unread. The two tests below drop readable lines without
      // a report: other sentences, and fixes that do not parse or are of refused quality.
      if (!Is_Nmea_Log_Line_Readable(line.trimmed())) {
        not_read();
        continue;
      }
      if (!Is_Position_Sentence_Line(line)) continue;
      // The order matters: the quality check takes no argument and judges what the parse has just
      // stored.
      if (Parse_Nmea_Sentence(line.trimmed()) != 0 || Check_Gps_Fix_Quality() != 0) continue;
    } else {
      const bool point_tag = line.contains(u"<wpt") || line.contains(u"<trkpt");
      // A line without a point tag is still taken when it holds both lon= and lat=; it then counts
      // as whole, with no search for a closing tag.
      if (!point_tag && (!line.contains(u"lon=") || !line.contains(u"lat="))) continue;
      if (Read_Gpx_LatLon(line) != 0) {
        not_read();
        continue;
      }
      // The point ends where its tag closes itself or its closing tag
      // stands; a point the file ends inside of, or whose name is cut, was
      // cut there and is left out.
      const qsizetype tag_end = line.indexOf(u'>');
      // True for a tag such as <wpt ... />, whose first ">" follows a "/". Testing tag_end >= 1
      // keeps the index in range when the ">" is missing or stands first.
      const bool closed_at_once = tag_end >= 1 && line[tag_end - 1] == u'/';
      qsizetype last = k;
      bool whole = closed_at_once || !point_tag;
      // The earlier of two finds, or -1 when neither text stands in the line.
      const auto first_of = [](const QString& l, const char16_t* a, const char16_t* b) {
        const qsizetype i = l.indexOf(a), j = l.indexOf(b);
        return i < 0 ? j : j < 0 ? i : std::min(i, j);
      };
      // Looks ahead from the point's own line without moving k, so the lines passed here come up
      // again in the outer loop, where those without a position are skipped.
      for (; !whole && last < input.size(); ++last) {
        const QString& l = input[last];
        // One name tag without the other on a line counts as a cut name, so a name spread over two
        // lines makes the point unread.
        if (l.contains(u"<name>") != l.contains(u"</name>")) break;
        const qsizetype close = first_of(l, u"</wpt>", u"</trkpt>");
        // Another point begun first: this one was cut before its end.
        const qsizetype next_point = last > k ? first_of(l, u"<wpt", u"<trkpt") : -1;
        // On one line "</wpt><wpt" closes this point first and is accepted; "<wpt" ahead of any
        // closing tag is not. The point's own line is exempt, as its own tag would match.
        if (next_point >= 0 && (close < 0 || next_point < close)) break;
        whole = close >= 0;
      }
      if (!whole) {
        not_read();
        continue;
      }
      qsizetype next = k;
      // The name may stand on the point's own line; a point closed on its
      // own line has none.
      bool first = true;
      // The name reader pulls its lines through this callback: first the rest of the point's line
      // after its tag, then the following lines, counted in `next` so that k stays put.
      if (!closed_at_once) Read_Gpx_Name(
          [&](QString& l) {
            if (first) {
              first = false;
              l = line.mid(line.indexOf(u'>') + 1);
              return true;
            }
            if (++next >= input.size()) return false;
            l = input[next];
            return true;
          },
          name);
      // A comma of the name would split its record.
      name.replace(u',', u'_');
    }
    ++n;
    Show_Progress_Count(n);
    if (table) {
      // The leading comma ends the time column, which GPX leaves empty. The five commas after the
      // height then keep a GPX row at the same nine columns as an NMEA row.
      const QString fix = QStringLiteral(",") + Format_Decimals(GpsX, 3) + u',' + Format_Decimals(GpsY, 3) + u',' +
                          Format_Decimals(GpsH, 3) + u',';
      if (nmea)
        out << GpsTimeText + fix + Gps_Quality_Text(GpsQuality) + u',' + GpsSatText + u',' + GpsDopText + u',' +
                   QString::number(Parse_Integer(GpsDiffAge)) + u',' + GpsStationText;
      else
        out << fix + QStringLiteral(",,,,");
    } else {
      // A fix without a name, which includes those from NMEA, uses its number as its name.
      const QString number = QString::number(n);
      out << QStringLiteral("A01,") + number + u',' + (name.isEmpty() ? number : name) + u',' +
                 General_Number_Text(GpsX) + u',' + General_Number_Text(GpsY) + u',' + General_Number_Text(GpsH) + u',';
    }
  }
  if (!table) out << QStringLiteral("A99,");
  return out;
}

bool Save_Gps_Log_Table(const QString& input_path, const QString& output_path) {
  const bool table = output_path.toUpper().contains(QStringLiteral(".TXT"));
  const bool nmea = input_path.toUpper().contains(QStringLiteral(".NME"));
  // Must come before the log is built, as the geoid is set up here for the heights of the fixes.
  Init_Geoid();
  QString why;
  const std::optional<QByteArray> bytes = Read_Outside_File(input_path, Read_Kind::Gps_Log, &why);
  if (!bytes) {
    Show_Message(QStringLiteral("ファイルを開けません。\r\n") + why);
    return false;
  }
  // NMEA is plain ASCII; GPX is XML in UTF-8.
  const QStringList input = Split_Lines(nmea ? QString::fromLatin1(*bytes) : QString::fromUtf8(*bytes));
  std::vector<Long> unread;
  const bool saved = Save_Lines(output_path, Build_Gps_Log_Lines(input, nmea, table, &unread));
  // A last line without its line end was cut there; so was a GPX file that
  // ends before its closing tag.
  const bool cut = nmea ? !bytes->isEmpty() && !bytes->endsWith('\n')
                        : std::none_of(input.begin(), input.end(), [](const QString& l) { return l.contains(u"</gpx>"); });
  // A last line already listed as unread is not added a second time.
  if (cut && (unread.empty() || unread.back() != input.size())) unread.push_back(Long(input.size()));
  if (!unread.empty()) Show_Message(Unread_Lines_Of_File(QDir::toNativeSeparators(input_path), unread));
  return saved;
}

}  // namespace brolvex
