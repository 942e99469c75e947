/*
 * Turns a station set-up and one reading into a coordinate point, and writes sights as
 * comma-separated F records. Angles arrive mostly as ddd.mmss numbers and are worked on in
 * radians. The record builders share one column layout, which lets the stake-out builder rework a
 * finished sight record by field position. The duplicate test is the exception to working on
 * arguments: it reads the global point list.
 */
#include "measurement/Radial.h"

#include <QStringList>
#include <cmath>

#include "core/CheckChar.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Reductions.h"
#include "core/State.h"
#include "core/Text.h"

namespace brolvex {
namespace {

const QString Comma = QStringLiteral(",");

bool Is_Single_Byte(const QString& text) { return Count_Text_Bytes(text) == text.trimmed().size(); }

}  // namespace

std::optional<Radial_Result> Radial_Point(const Radial_Setup& setup, const Radial_Shot& shot) {
  if (shot.zenith_dms <= 0 || shot.slope <= 0) return std::nullopt;
  Radial_Result r;
  Double to_backsight = Calc_Direction_Angle(setup.xs, setup.ys, setup.xb, setup.yb);
  // A negative backsight reading counts as zero. With the backsight at 90°, a reading of 10° on it
  // and 55° on the point, the direction is 90 + 55 - 10 = 135°.
  const Double reading = setup.backsight_reading < 0 ? 0 : setup.backsight_reading;
  if (setup.round_direction)
    to_backsight = Convert_Dms_To_Rad(Convert_To_Dms(0, Round_Angle_Unit(to_backsight, 1)));
  r.direction = Normalize_Angle(to_backsight + Convert_Dms_To_Rad(shot.horizontal_dms) - reading);
  const Double z = Convert_Dms_To_Rad(shot.zenith_dms);
  r.height_difference = shot.slope * std::cos(z) + setup.ih - setup.fh;
  // The sine is negative for a zenith angle past 180°, hence the absolute value. The millimetre
  // rounding comes first, so the reduction and the coordinates both start from the rounded
  // distance.
  r.horizontal = Round_Decimals(std::fabs(shot.slope * std::sin(z)), 3);
  // A provisional end point from the unreduced distance, needed because the reduction takes the
  // coordinates and heights of both ends.
  const Double px = setup.xs + r.horizontal * std::cos(r.direction);
  const Double py = setup.ys + r.horizontal * std::sin(r.direction);
  r.h = (setup.ih != 0 || setup.fh != 0) && setup.hs != NoHeight ? setup.hs + r.height_difference : NoHeight;
  r.plane = Reduce_Distance(DistRadial, r.horizontal, setup.xs, setup.ys, setup.hs, px, py, r.h, setup.ih, setup.fh);
  r.x = setup.xs + r.plane * std::cos(r.direction);
  r.y = setup.ys + r.plane * std::sin(r.direction);
  return r;
}

Double Height_From_Sight(Double point_h, Double zenith_dms, Double slope, Double ih, Double fh) {
  const Double z = Convert_Dms_To_Rad(zenith_dms);
  // A level sight (zenith 90°) to a point at 10.000 with IH 1.5 and FH 1.2 gives 10 - 0.3 = 9.700.
  return Round_Decimals(point_h - (slope * std::cos(z) + ih - fh), 3);
}

Double Included_Angle_Dms(Double first_reading, Double second_reading) {
  // Normalising first carries the difference across north: from 350° to 10° is 20°, not -340°.
  return Convert_To_Dms(0, Round_Angle_Unit(Normalize_Angle(second_reading - first_reading), 1));
}

bool Backsight_Reads_Zero(Double reading_rad) {
  // Compared in tenths of a second so that 0°00'06" itself counts.
  const long tenths = std::lround(Convert_To_Dms(1, reading_rad) * 100000);
  // The scaled value has tenths of a second in its last digit: 60 is 0°00'06" and 35959540 is
  // 359°59'54", so both sides of north are covered.
  return tenths <= 60 || tenths >= 35959540;
}

Integer Check_Duplicate_Shot() {
  // The last point sits at index PointCount itself. It is compared with each of the two before it,
  // never those two with each other, and a deleted one among them ends the test with 0.
  const Long n = PointCount;
  if (n < 4) return 0;
  if (PointKind[n - 1] == KindDeleted) return 0;
  const Double d1 = Calc_Distance(PointX[n], PointY[n], PointX[n - 1], PointY[n - 1]);
  if (PointKind[n - 2] == KindDeleted) return 0;
  const Double d2 = Calc_Distance(PointX[n], PointY[n], PointX[n - 2], PointY[n - 2]);
  // The rounded distances compare as millimetres: 0.020 is within the 2 cm.
  const auto within = [](Double d) { return std::lround(Round_Decimals(d, 3) * 1000) <= 20; };
  return within(d1) && within(d2) ? 1 : 0;
}

QString Sight_F_Record(const QString& name, const QString& target_height, const QString& tag,
                       const QString& horizontal, const QString& vertical, const QString& distance) {
  return QStringLiteral("F,") + name + QStringLiteral(",,") + target_height + Comma + tag + Comma + horizontal +
         Comma + vertical + Comma + distance + QStringLiteral(",,,,000,");
}

QString Point_F_Record(const QString& name, const QString& memo, const QString& target_height, int sight_number,
                       const QString& horizontal, const QString& vertical, const Double* readings, int taken) {
  QString text = QStringLiteral("F,") + name + Comma + memo + Comma + target_height + Comma +
                 QStringLiteral("r9") + QStringLiteral("%1").arg(sight_number % 1000, 3, 10, QLatin1Char('0')) +
                 Comma + horizontal + Comma + vertical + Comma;
  // Readings are taken from index 1, so the array needs `taken` + 1 entries, up to five. Two
  // readings give "12.345,12.346,,," and keep the later columns in place.
  const int n = std::clamp(taken, 0, 4);
  for (int i = 1; i <= n; ++i) text += Format_Decimals(readings[i], 3) + Comma;
  for (int i = n; i < 4; ++i) text += Comma;
  text += QStringLiteral("000,");
  // The check character covers the text up to and including the comma after "000", so it has to be
  // added last.
  if (Is_Single_Byte(name) && Is_Single_Byte(memo)) text += Calc_Check_Char(text);
  return text + Comma;
}

QString Stake_F_Record(const QString& shot_record, const QString& name, const QString& memo, int sight_number,
                       std::optional<Double> route_fh) {
  QString record = shot_record;
  const qsizetype tag = record.indexOf(QStringLiteral("r9000"));
  if (tag >= 0)
    record.replace(tag, 5, QStringLiteral("r9") + QStringLiteral("%1").arg(sight_number % 1000, 3, 10, QLatin1Char('0')));
  QStringList f = record.split(Comma);
  if (route_fh && f.size() > 3) f[3] = Format_Decimals(*route_fh, 3);
  // The new name and memo go in after the split, so a comma inside them cannot shift the fields
  // picked by position.
  QString text = f.value(0) + Comma + name + Comma + memo + Comma;
  // Leaves out the last field. In a record from Sight_F_Record that is the empty one after "000,",
  // whose place the check character takes.
  for (qsizetype i = 3; i + 1 < f.size(); ++i) text += f[i] + Comma;
  const QString check = Is_Single_Byte(name) && Is_Single_Byte(memo) ? Calc_Check_Char(text) : QString();
  return text + check + Comma;
}

}  // namespace brolvex
