/*
 * Makes the angle and station-tag texts of the result grids; the start and the end of a tag both
 * come from Tag_Time_Text, so they share one format.
 */
#include "observation/Result_Grids.h"

#include "core/Numbers.h"

namespace brolvex {

QString Dms_Dash_Text(const QString& ddd_mmss) { return Format_Dms_Dashed(ddd_mmss).trimmed(); }

QString Inverse_Angle_Text(Double radians) {
  Double angle = radians;
  Round_Angle_Setting(angle);
  return Dms_Dash_Text(Format_Decimals(Convert_To_Dms(0, angle), 4).trimmed());
}

QString Tag_Time_Text(const QTime& time) { return time.toString(QStringLiteral("H:mm:ss")); }

QString Station_Tag(const QDateTime& now) {
  const QString t = Tag_Time_Text(now.time());
  return QLatin1Char('*') + now.date().toString(QStringLiteral("yy/MM/dd")) + QLatin1Char(' ') + t +
         QLatin1Char('_') + t;
}

QString Tag_With_End_Time(const QString& tag, const QTime& time) {
  // Dates hold slashes and times colons, so the first underscore ends the start time: "*24/05/01
  // 9:05:07_9:05:07" keeps its left part.
  const int bar = int(tag.indexOf(QLatin1Char('_')));
  if (bar < 0) return tag;
  return tag.left(bar + 1) + Tag_Time_Text(time);
}

}  // namespace brolvex
