/*
 * Turns the terrain volume of a parcel into report text. The boundary points first yield the
 * lowest, mean and rounded reference heights. These values then go with the outer and whole models
 * into the CSV lines and the message, where the result is the whole volume less the outer volume.
 * Heights and names come from shared point arrays by index, so those arrays must still match the
 * models when the text is built.
 */
#include "observation/Volume_Report.h"

#include "core/Numbers.h"
#include "core/State.h"
#include "core/Text.h"

namespace brolvex {

namespace {

const QString Header = QStringLiteral("番号,点名,点名,点名,面積,標高,標高,標高,平均標高,標高差,体積,");

void Triangle_Lines(QStringList& lines, const Volume_Boundary& b, const Volume_Model& m) {
  lines << Header;
  Long number = 0;
  for (const TinTriangleRec& t : m.triangles) {
    // Skipped before the counter moves on, so the printed numbers run without gaps.
    if (t.Deleted != 0) continue;
    ++number;
    const Double ha = PointH[t.PointA], hb = PointH[t.PointB], hc = PointH[t.PointC];
    // The mean uses the heights as printed, at 3 decimals, while the difference uses the unrounded
    // lowest height. With corners 12, 13 and 14, lowest 10 and area 6, the mean is 13, the
    // difference 3 and the row's volume 18.
    const Double mean = (Round_Decimals(ha, 3) + Round_Decimals(hb, 3) + Round_Decimals(hc, 3)) / 3;
    const Double diff = mean - b.lowest;
    QString line = QString::number(number) + QLatin1Char(',');
    for (Long p : {t.PointA, t.PointB, t.PointC}) line += PointName[p] + QLatin1Char(',');
    line += Format_Decimals(t.Area, 7) + QLatin1Char(',');
    for (Double h : {ha, hb, hc}) line += Format_Decimals(h, 3) + QLatin1Char(',');
    line += Format_Decimals(mean, 3) + QLatin1Char(',') + Format_Decimals(diff, 3) + QLatin1Char(',') +
            Format_Decimals(diff * t.Area, 7) + QLatin1Char(',');
    lines << line;
  }
  // The commas move the total under the volume column. It is the model's own volume, not a sum of
  // the rows above.
  lines << QStringLiteral(",,,,,,,,,,") + Format_Decimals(m.volume, 7) + QLatin1Char(',');
}

}  // namespace

// An empty list gives mean 0 but leaves lowest and reference at the starting 999999. Heights
// 12.3456 and 10.1234 give lowest 10.1234, mean 11.2345 and reference 10.123.
Volume_Boundary Boundary_Heights(const std::vector<Long>& points) {
  Volume_Boundary b;
  Double sum = 0, lowest = 999999;
  for (Long p : points) {
    sum += PointH[p];
    if (PointH[p] < lowest) lowest = PointH[p];
  }
  b.lowest = lowest;
  b.mean = points.empty() ? 0 : sum / Double(points.size());
  b.reference = Parse_Double(Format_Decimals(lowest, 3));
  return b;
}

// Since 0 means that none is missing, index 0 cannot be told apart as a result.
Long Boundary_Point_Without_Height(const std::vector<Long>& points) {
  for (Long p : points)
    if (PointH[p] == NoHeight) return p;
  return 0;
}

// The triangle counts come from the models' count fields, not from the rows written.
QStringList Volume_Report_Lines(const Volume_Boundary& b, const Volume_Model& outer, const Volume_Model& whole) {
  QStringList lines;
  lines << QStringLiteral("標高基準値,") + Format_Decimals(b.reference, 3)
        << QStringLiteral("外周平均標高,") + Format_Decimals(b.mean, 3)
        << QStringLiteral("三角形個数,") + QString::number(outer.count)
        << QStringLiteral("外周面積,") + Format_Decimals(outer.area, 7)
        << QStringLiteral("外周体積,") + Format_Decimals(outer.volume, 7);
  Triangle_Lines(lines, b, outer);
  lines << QString() << QString()
        << QStringLiteral("標高基準値,") + Format_Decimals(b.reference, 3)
        << QStringLiteral("外周平均標高,") + Format_Decimals(b.mean, 3)
        << QStringLiteral("三角形個数,") + QString::number(whole.count)
        << QStringLiteral("全体面積,") + Format_Decimals(whole.area, 7)
        << QStringLiteral("外周体積,") + Format_Decimals(outer.volume, 7)
        << QStringLiteral("全体体積,") + Format_Decimals(whole.volume, 7)
        << QStringLiteral("    体積,") + Format_Decimals(whole.volume - outer.volume, 7);
  Triangle_Lines(lines, b, whole);
  return lines;
}

// Volumes are shown to 4 decimals here, against 7 in the report.
QString Volume_Message(const Volume_Boundary& b, const Volume_Model& outer, const Volume_Model& whole) {
  const QStringList lines = {
      QStringLiteral("標高基準値＝ ") + Format_Decimals(b.lowest, 3) + QStringLiteral(" m"),
      QString(),
      QStringLiteral("(外周平均標高＝ ") + Format_Decimals(b.mean, 3) + QStringLiteral(" m)"),
      QString(),
      QStringLiteral("三角形個数＝ ") + QString::number(outer.count) + QStringLiteral(" 個"),
      QStringLiteral("外周面積＝ ") + Format_Decimals(outer.area, 7) + QStringLiteral(" m2"),
      QStringLiteral("三角形個数＝ ") + QString::number(whole.count) + QStringLiteral(" 個"),
      QStringLiteral("全体面積＝ ") + Format_Decimals(whole.area, 7) + QStringLiteral(" m2"),
      QString(),
      QStringLiteral("外周体積＝ ") + Format_Decimals(outer.volume, 4) + QStringLiteral(" m3"),
      QStringLiteral("全体体積＝ ") + Format_Decimals(whole.volume, 4) + QStringLiteral(" m3"),
      QStringLiteral("　　体積＝ ") + Format_Decimals(whole.volume - outer.volume, 4) + QStringLiteral(" m3"),
  };
  return lines.join(QStringLiteral("\r\n"));
}

QString Volume_Report_Name(const QString& parcel) {
  // Sanitising turns separators and dots into "_", so the name stays in
  // the report folder.
  QString name = parcel.trimmed();
  Sanitize_File_Name(name);
  // Trimming only reaches the ends, so a tab inside the name is replaced here, one character for
  // one.
  for (QChar& c : name)
    if (c.category() == QChar::Other_Control) c = QLatin1Char('_');
  return name;
}

}  // namespace brolvex
