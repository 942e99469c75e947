#include "books/Field_Book.h"

#include <algorithm>
#include <cmath>

#include "books/Kek_File.h"
#include "core/Numbers.h"

namespace brolvex {
namespace {

QString L(const QString& x, int n) { return (x + QString(n, QLatin1Char(' '))).left(n); }
QString R(const QString& x, int n) { return (QString(n, QLatin1Char(' ')) + x).right(n); }
QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }
QString Dash(const QString& x) { return Format_Dms_Dashed(x); }
QString Fmt(Double x, int n) { return Format_Decimals(x, n); }

}  // namespace

void Get_Weather_Wind_Text(const QString& weather_code, const QString& wind_code, QString& weather, QString& wind) {
  static const QStringList Weathers{QStringLiteral("晴れ"), QStringLiteral("曇り"), QStringLiteral("雨・小雨"),
                                    QStringLiteral("雪")};
  static const QStringList Winds{QStringLiteral("無風"), QStringLiteral("軟風"), QStringLiteral("和風"),
                                 QStringLiteral("疾風"), QStringLiteral("強風")};
  auto pick = [](const QStringList& names, const QString& code) {
    bool ok = false;
    const int i = code.trimmed().toInt(&ok);
    return ok && i >= 1 && i <= names.size() ? names[i - 1] : QString();
  };
  weather = pick(Weathers, weather_code);
  wind = pick(Winds, wind_code);
}

QStringList Field_Book_Heading(bool is_set, const Kvt_Group& g) {
  const Kvt_Header& b = g.header;
  const Kvt_Station& d = g.station;
  auto c = [&](int i) { return g.conditions.value(i); };
  QString weather, wind;
  Get_Weather_Wind_Text(c(1), c(2), weather, wind);
  QStringList t;
  t << QString();
  t << (g.e_value == 1 ? QStringLiteral("再測") + Blanks(29) : Blanks(33)) + QStringLiteral("観　測　手　簿");
  t << QStringLiteral(" ");
  t << QStringLiteral("測点：") + L(d.name, 16) + QStringLiteral("　（　　　 　　　　）") + Blanks(23) +
           QStringLiteral("観測年月日　") + b.date;
  t << Blanks(66) + QStringLiteral("天候　") + weather.trimmed() + QStringLiteral("　風　") + wind;
  t << QStringLiteral("偏　　心 　B=P=C") + Blanks(50) + QStringLiteral("観測者　") + b.observer;
  t << QStringLiteral("測 器 名 　") + L(b.instrument, 16) + QStringLiteral("      器械番号　 ") + L(b.number, 10);
  t << QStringLiteral("器 械 高 　") + L(d.instrument_height + QStringLiteral(" m"), 16) +
           QStringLiteral("      器械定数　");
  t << QStringLiteral("気 　 温 　") + L(c(3) + QStringLiteral(" ℃"), 10) + QStringLiteral("           気 　 圧   ") +
           L(c(4) + QStringLiteral(" hPa"), 10) + QStringLiteral("            気象補正　") + c(5) +
           QStringLiteral(" ppm");
  t << QStringLiteral("開始時刻 　") + L(d.start, 16) + QStringLiteral("      終了時刻　 ") + d.end;
  t << QStringLiteral(" ");
  if (!is_set) {
    t << QStringLiteral("番号　視　準　点　　　水　平　角 　　結　果　鉛　直　角　斜距離平均　(1)　(2)  (3)  (4)  "
                        "較差  水平距離　 目標高　　メモ");
  } else {
    t << QStringLiteral("目　 望　番　　視　準　点　　　　水　　平　　角         倍　  較 　倍   観")
      << QStringLiteral("　　 遠　　　　　　　　　　　　　　　　　　　　 　　　　           角   測")
      << QStringLiteral("盛　 鏡　号　　名称・番号　　　 観測角　　　　結　果　　角    差   差   差  　平均値")
      << QStringLiteral("　　　　　　　　　　　　　　(°　′　″)　(°　′　″)　　　          　 　(°　′　″)　");
  }
  t << QStringLiteral(" ");
  return t;
}

Field_Book_Block Single_Observation_Block(const Kvt_Group& g, bool continuation) {
  Field_Book_Block out;
  out.text = Field_Book_Heading(false, g);
  if (!continuation) {
    out.kek << Kek_Kind_Record(false) << Kek_Station_Record(g.station.name, g.station.instrument_height);
  }
  const Double first = g.sights.empty() ? 0 : Convert_Dms_To_Rad(Parse_Double(g.sights.front().horizontal));
  for (size_t k = 0; k < g.sights.size(); ++k) {
    const Kvt_Sight& f = g.sights[k];
    const QString number = (f.sequence + QStringLiteral("   ")).mid(2, 3);
    QString direction, h;
    if (k == 0) {
      direction = QStringLiteral("  ") + Dash(f.horizontal) + QStringLiteral("     0-00-00   ");
      h = QStringLiteral("0.0000");
    } else {
      const Double reduced = Convert_To_Dms(
          0, Round_Angle_Unit(Normalize_Angle(Convert_Dms_To_Rad(Parse_Double(f.horizontal)) - first), 1));
      h = Fmt(reduced, 4);
      direction = QStringLiteral("  ") + Dash(f.horizontal) + QStringLiteral("   ") + Dash(h) + QStringLiteral("   ");
    }
    QString distance_part = Blanks(47), distance;
    if (Parse_Double(f.distances[0]) != 0) {
      QString columns;
      int n = 0;
      Double sum = 0, largest = 0, smallest = 0;
      for (const QString& text : f.distances) {
        const Double reading = Parse_Double(text);
        if (reading == 0) {
          columns += Blanks(6);
          continue;
        }
        columns += QStringLiteral("  ") + R(Fmt(reading, 3), 4);
        largest = n == 0 ? reading : std::max(largest, reading);
        smallest = n == 0 ? reading : std::min(smallest, reading);
        sum += reading;
        ++n;
      }
      const Double mean = sum / n;
      const Double horizontal =
          std::fabs(std::sin(Convert_Dms_To_Rad(Parse_Double(f.vertical))) * Round_Decimals(mean, 3));
      distance_part = QStringLiteral("  ") + R(Fmt(mean, 3), 8) + columns +
                      (n >= 2 ? R(Fmt((largest - smallest) * 1000, 0), 3) + QLatin1Char(' ') : Blanks(4)) +
                      QLatin1Char(' ') + R(Fmt(horizontal, 3), 8);
      distance = Fmt(Round_Decimals(mean, 3), 3);
    }
    out.text << number + QLatin1Char(' ') + L(f.target, 16) + direction + Dash(f.vertical) + distance_part +
                    QStringLiteral("     ") + Fmt(Parse_Double(f.target_height), 3) + QStringLiteral("  ") + f.memo;
    if (k > 0 || !continuation)
      out.kek << Kek_Sight_Record(f.target, f.memo, f.target_height, h, f.vertical, distance);
  }
  out.text << QString() << QString() << QString();
  return out;
}

}  // namespace brolvex
