/*
 * Turns the route's comma-separated D and F lines into the sight table and answers look-ups by
 * station and target. Make_Sight_Table takes the station list from the D lines, has
 * Get_Station_Block cut out the lines for each station, and reduces them to one text row in
 * SightTable. Each new pair is also entered in sight_index, through which Find_Sight_Line reaches
 * its row, so the rows must keep their places until the next rebuild.
 */
#include "traverse/Sight_Reduction.h"

#include <QHash>
#include <cmath>

#include "core/Numbers.h"
#include "traverse/Traverse_Common.h"

namespace brolvex {

namespace {
// Station and target of every row, first row of each pair, for the look-ups.
QHash<QString, int> sight_index;
// The separator keeps names from running together: "1" with "23" and "12" with "3" would otherwise
// give the same key.
QString Pair_Key(const QString& station, const QString& target) {
  return station + QChar(0x1F) + target;
}
}  // namespace

Double Elevation_From_Zenith(Double v) {
  // A reading of 280 degrees gives 280 - 270 = +10, the same elevation as a reading of 80, 90 - 80
  // = +10.
  if (v > 180) return Convert_Dms_To_Rad(v) - Pi * 1.5;
  return Pi * 0.5 - Convert_Dms_To_Rad(v);
}

Double Mean_Slope_Distance(const QStringList& f) {
  Double sum = 0;
  int count = 0;
  for (int i = 7; i <= 10; ++i) {
    const Double d = Parse_Double(Field_Of(f, i));
    if (d > 0) {
      sum += d;
      ++count;
    }
  }
  // The sum is divided by the readings used, not by 4: 10.002, 10.004, 0, 0 gives 10.003.
  return count > 0 ? Round_Decimals(sum / count, 3) : 0;
}

QStringList Get_Station_Block(int k, const QStringList& stations, const QStringList& lines) {
  QStringList block;
  const int m = static_cast<int>(stations.size());
  bool inside = false;
  for (const QString& line : lines) {
    if (line.startsWith(QLatin1Char('D'))) {
      const QString name = Name_Of(line.split(QLatin1Char(',')), 1);
      if (name == stations[k - 1]) {
        inside = true;
      } else if (k + 2 <= m && inside && name == stations[k + 1]) {
        // stations[k + 1] is station k+2, whose D line ends the block. The last two stations have
        // none, so the size test guards the index and their blocks run to the last line.
        break;
      }
    }
    if (inside) block << line;
  }
  return block;
}

void Make_Sight_Table(const QStringList& route) {
  SightTable.clear();
  sight_index.clear();
  QStringList stations;
  for (const QString& line : route)
    if (line.startsWith(QLatin1Char('D'))) stations << Name_Of(line.split(QLatin1Char(',')), 1);
  const int m = static_cast<int>(stations.size());
  for (int k = 1; k <= m; ++k) {
    const QString& sk = stations[k - 1];
    const QString next = k < m ? stations[k] : QString();
    Double i1 = 0, i2 = 0, f1 = 0, f2 = 0, e_forward = 0, sd_forward = 0;
    QString row;
    // 1 after station k's D line, 2 after the next station's. A sight to station k counts as the
    // reverse sight only in state 2.
    int state = 0;
    for (const QString& line : Get_Station_Block(k, stations, route)) {
      const QStringList f = line.split(QLatin1Char(','));
      const QString name = Name_Of(f, 1);
      if (line.startsWith(QLatin1Char('D'))) {
        if (name == sk) {
          state = 1;
          i1 = Parse_Double(Field_Of(f, 3));
          row = sk;
        } else if (k < m && name == next) {
          state = 2;
          i2 = Parse_Double(Field_Of(f, 3));
        }
      } else if (line.startsWith(QLatin1Char('F'))) {
        if (k < m && name == next) {
          row = sk + QLatin1Char(',') + next;
          f2 = Parse_Double(Field_Of(f, 3));
          e_forward = Elevation_From_Zenith(Parse_Double(Field_Of(f, 6)));
          sd_forward = Mean_Slope_Distance(f);
          row += QLatin1Char(',') + Format_Decimals(sd_forward, 3) + QLatin1Char(',') + Field_Of(f, 6);
        } else if (state == 2 && name == sk) {
          f1 = Parse_Double(Field_Of(f, 3));
          row += QLatin1Char(',') + Format_Decimals(Mean_Slope_Distance(f), 3) + QLatin1Char(',') + Field_Of(f, 6);
        }
      }
    }
    row += QLatin1Char(',') + Format_Decimals(i1, 3) + QLatin1Char(',') + Format_Decimals(f2, 3) +
           QLatin1Char(',') + Format_Decimals(i2, 3) + QLatin1Char(',') + Format_Decimals(f1, 3);
    row.prepend(sd_forward != 0 ? QStringLiteral("0,") : QStringLiteral("-1,"));
    // A level sight over 50 m with i1 1.500 and f2 1.300 gives 0 + 1.500 - 1.300 = 0.200.
    const Double dh = std::sin(e_forward) * sd_forward + i1 - f2;
    // Going back from the elevation brings both faces to one form: a reading of 280 degrees is
    // written as 80.0000.
    const Double zenith = Convert_To_Dms(0, Round_Angle_Unit(Pi * 0.5 - e_forward, 1));
    row += QLatin1Char(',') + Format_Decimals(zenith, 4) + QLatin1Char(',') + Format_Decimals(sd_forward, 3) +
           QLatin1Char(',') + Format_Decimals(dh, 3) + QLatin1Char(',');
    SightTable.push_back(row);
    const QStringList fields = row.split(QLatin1Char(','));
    const QString key = Pair_Key(Field_Of(fields, 1), Field_Of(fields, 2));
    // The size is taken after the push, so the stored number is 1-based and 0 stays free to mean
    // "not found".
    if (!sight_index.contains(key)) sight_index.insert(key, static_cast<int>(SightTable.size()));
  }
}

int Find_Sight_Line(const QString& station, const QString& target, Integer& flag, Double& height_difference) {
  flag = -1;
  const auto it = sight_index.constFind(Pair_Key(station, target));
  if (it == sight_index.constEnd()) return 0;
  const QStringList f = SightTable[*it - 1].split(QLatin1Char(','));
  flag = Parse_Integer(Field_Of(f, 0));
  if (flag != -1) height_difference = Parse_Double(Field_Of(f, 13));
  return *it;
}

}  // namespace brolvex
