/*
 * Builds a KML document from a template and the exported points, then writes it as UTF-8.
 * Build_Kml_Text assembles the text through the same point loop as the GPS exports, and
 * Write_Kml_File does the checks, the conversion and the messages.
 */
#include "exchange/Kml_File.h"

#include <QFileInfo>

#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/State.h"
#include "core/Text.h"
#include "exchange/Gps_Exports.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"

namespace brolvex {
namespace {

constexpr Double DegreesPerRadian = 180 / 3.14159265358979;

// toHtmlEscaped leaves the apostrophe alone. It is replaced afterwards, so that the "&" of
// "&apos;" is not escaped again.
QString Xml(const QString& text) { return text.toHtmlEscaped().replace(u'\'', QStringLiteral("&apos;")); }

// In number mode the name goes through Parse_Integer, so its value is written rather than its
// text.
QString Export_Name(Long i) {
  return PointNumberMode == 1 ? QString::number(Parse_Integer(PointName[i])) : Trim_Blanks(PointName[i]);
}

}  // namespace

QString Build_Kml_Text(const QStringList& template_lines, const QString& document_name,
                       const Export_Options& options) {
  QString text;
  // No line end is added between the template's lines.
  for (const QString& line : template_lines)
    text += line.contains(u"qvn.kml") ? QStringLiteral("<name>") + Xml(document_name) + QStringLiteral("</name>") : line;
  For_Each_Exported_Lat_Lon(options, [&](Long i, Double lat, Double lon) {
    const QString h = Format_Decimals(PointH[i], 3);
    // A point without height has no altitude: only longitude and latitude.
    const QString altitude = PointH[i] == NoHeight ? QString() : QStringLiteral(",") + h;
    // KML wants longitude before latitude, in degrees, while the loop hands over latitude first,
    // in radians.
    text += QStringLiteral("<Placemark><name>") + Xml(Export_Name(i)) + QStringLiteral("</name><description>Ｘ＝") +
            Format_Decimals(PointX[i], 3) + QStringLiteral("\r\nＹ＝") + Format_Decimals(PointY[i], 3) +
            QStringLiteral("\r\nＨ＝") + h + QStringLiteral("\r\nメモ:　") + Xml(Trim_Blanks(PointMemo[i])) +
            QStringLiteral("</description><styleUrl>#msn_ylw-pushpin</styleUrl><Point><coordinates>") +
            Format_Decimals(lon * DegreesPerRadian, 12) + u',' + Format_Decimals(lat * DegreesPerRadian, 12) +
            altitude + QStringLiteral("</coordinates></Point></Placemark>");
  });
  return text + QStringLiteral("</Document></kml>");
}

bool Write_Kml_File(const QString& path, const Export_Options& options) {
  const auto template_lines = Read_Cp932_Lines(AppFolder + QStringLiteral("kml.txt"));
  if (!template_lines) return false;
  if (!Points_Within_Limit_Or_Told(Points_Chosen_By_Kind(options))) return false;
  // A warning, not a refusal: the file is still written afterwards.
  if (DatumName != u"GRS80" || LocalRotation != 0)
    Show_Message(QStringLiteral("世界測地系(GRS80)の平面直角座標ではないため、緯度経度は正しい位置になりません。"));
  QByteArray bytes;
  // A result of 0 is the failure, so an unconverted text does not replace an existing file.
  if (Convert_To_Utf8(Build_Kml_Text(*template_lines, QFileInfo(path).fileName(), options), bytes) == 0) {
    Show_Message(QStringLiteral("UTF-8 への変換に失敗しました。"));
    return false;
  }
  if (!Save_File_Atomic(path, bytes)) {
    Show_Message(QStringLiteral("保存できませんでした。\r\n") + path);
    return false;
  }
  return true;
}

}  // namespace brolvex
