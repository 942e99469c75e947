/*
 * Builds an HTML page that shows the chosen points as icons on a Yahoo! map and saves it in code
 * page 932. The points are gathered first, with the sums of their latitudes and longitudes,
 * because the map's centre has to be written before the first icon. Names and memos are escaped on
 * their way into the script's string literals. The coordinate limit stops the export, while an
 * unsuitable datum only brings a warning.
 */
#include "exchange/Web_Map.h"

#include <QUrl>
#include <cmath>

#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/State.h"
#include "exchange/Gps_Exports.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/User_Settings.h"

namespace brolvex {
namespace {

constexpr Double DegreesPerRadian = 180 / 3.14159265358979;
const QString Q = QStringLiteral("\"");

QString Export_Name(Long i) {
  // In point-number mode the name goes out as its whole number, so "007" is shown as "7".
  return PointNumberMode == 1 ? QString::number(Parse_Integer(PointName[i])) : Trim_Blanks(PointName[i]);
}

}  // namespace

QString Format_Map_Centre_Angle(Double radians) {
  const long long seconds = std::llround(std::fabs(radians * DegreesPerRadian) * 3600.0);
  return QString::asprintf("%s%lld.%02lld.%02lld.000", radians < 0 ? "-" : "", seconds / 3600, seconds / 60 % 60,
                           seconds % 60);
}

QString Escape_Script_Text(const QString& text) {
  QString out;
  // One pass over the source characters, so the backslashes added here are not escaped again. "<"
  // must not stay as it is even inside a string: the HTML parser would end the script at a
  // "</script>" in a memo before the script is read.
  for (QChar c : text) {
    switch (c.unicode()) {
      case '\\': out += QStringLiteral("\\\\"); break;
      case '\'': out += QStringLiteral("\\x27"); break;
      case '"': out += QStringLiteral("\\x22"); break;
      case '<': out += QStringLiteral("\\x3C"); break;
      case '>': out += QStringLiteral("\\x3E"); break;
      case '&': out += QStringLiteral("\\x26"); break;
      case '\r': out += QStringLiteral("\\r"); break;
      case '\n': out += QStringLiteral("\\n"); break;
      default: out += c;
    }
  }
  return out;
}

QString Web_Map_Script_Address() {
  const QSettings s = User_Settings();
  const QString host = s.value(QStringLiteral("WebMap/ScriptHost"), QStringLiteral("https://map.yahooapis.jp")).toString();
  const QString id = s.value(QStringLiteral("WebMap/AppId"), QStringLiteral("Kzmvrdlo")).toString();
  // Percent-encoding keeps a character such as "&" in the id from starting another parameter.
  return host + QStringLiteral("/MapsService/js/V2/?appid=") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QStringList Build_Web_Map_Lines(const Export_Options& options, const QString& script_address) {
  struct Placed {
    Long index;
    Double lat, lon;
  };
  std::vector<Placed> points;
  Double sum_lat = 0, sum_lon = 0;
  For_Each_Exported_Lat_Lon(options, [&](Long i, Double lat, Double lon) {
    points.push_back({i, lat, lon});
    sum_lat += lat;
    sum_lon += lon;
  });
  // With no points the divisor is 1, so the centre becomes 0,0 instead of the result of 0 / 0.
  const Double n = points.empty() ? 1 : Double(points.size());
  const QString datum = DatumName.contains(QStringLiteral("Tokyo")) ? QStringLiteral("TOKYO97") : QStringLiteral("WGS84");
  QStringList out{QStringLiteral("<html>"), QStringLiteral("<head>"),
                  QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"),
                  QStringLiteral("<script type=") + Q + QStringLiteral("text/javascript") + Q,
                  QStringLiteral("src=") + Q + script_address.toHtmlEscaped() + Q + QStringLiteral(">"),
                  QStringLiteral("</script>"),
                  QStringLiteral("<script type=") + Q + QStringLiteral("text/javascript") + Q + QStringLiteral(">"),
                  QStringLiteral("window.onload=function(){"),
                  QStringLiteral("_map = new YahooMapsCtrl(") + Q + QStringLiteral("map") + Q + QStringLiteral(", ") + Q +
                      Format_Map_Centre_Angle(sum_lat / n) + u',' + Format_Map_Centre_Angle(sum_lon / n) + Q +
                      QStringLiteral(", 2,YMapMode.AERO,YDatumType.") + datum + QStringLiteral(");")};
  // Numbers the icons from 1 in writing order, which keeps their ids distinct even when point
  // names repeat.
  int number = 0;
  for (const Placed& p : points) {
    const Long i = p.index;
    const QString info = QStringLiteral("X= ") + Format_Decimals(PointX[i], 3) + QStringLiteral(" Y= ") +
                         Format_Decimals(PointY[i], 3) + QStringLiteral(" H= ") + Format_Decimals(PointH[i], 3) +
                         QStringLiteral(" ﾒﾓ: ") + Trim_Blanks(PointMemo[i]);
    // Icon positions are decimal degrees with 12 places, unlike the centre above, which is in
    // degrees, minutes and seconds.
    out << QStringLiteral("_map.addIcon('Qvn") + QString::number(++number) + QStringLiteral("', '") +
               Format_Decimals(p.lat * DegreesPerRadian, 12) + u',' + Format_Decimals(p.lon * DegreesPerRadian, 12) +
               QStringLiteral("', '") + Escape_Script_Text(info) + QStringLiteral("', 'S1', '") +
               Escape_Script_Text(Export_Name(i)) + QStringLiteral("');");
  }
  out << QStringLiteral("}") << QStringLiteral("</script>") << QStringLiteral("<title>Yahoo!地図</title>")
      << QStringLiteral("</head>") << QStringLiteral("<body>")
      << QStringLiteral("<div id=") + Q + QStringLiteral("map") + Q + QStringLiteral(" style=") + Q +
             QStringLiteral("height: 600px; width: 800px") + Q + QStringLiteral("></div>")
      << QStringLiteral("</body>") << QStringLiteral("</html>");
  return out;
}

bool Write_Web_Map_Page(const QString& path, const Export_Options& options) {
  // The user has already been told here, so the caller gets false without a second message.
  if (!Points_Within_Limit_Or_Told(Points_Chosen_By_Kind(options))) return false;
  // The map takes positions on the world's datum or on the old Tokyo datum.
  if (LocalRotation != 0 || (DatumName != u"GRS80" && !DatumName.contains(QStringLiteral("Tokyo"))))
    Show_Message(QStringLiteral("世界測地系(GRS80)の平面直角座標ではないため、緯度経度は正しい位置になりません。"));
  // Reached after the datum warning too, since that does not stop the export.
  if (Save_Cp932_Lines(path, Build_Web_Map_Lines(options, Web_Map_Script_Address()))) return true;
  Show_Message(QStringLiteral("保存できませんでした。\r\n") + path);
  return false;
}

}  // namespace brolvex
