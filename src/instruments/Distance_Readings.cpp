/*
 * Handles readings that arrive unasked and collects the repeated distances of one sight. An
 * unasked reading goes to the stake-out guidance or to the work mode's handler and, if taken, on
 * to the LAN partner. Repeated distances fill DistReadings from slot 1, with DistReadingsTaken as
 * the position; each one either leads to the next request, stops on too large a spread, or
 * completes the sight with the mean.
 */
#include "instruments/Distance_Readings.h"

#include <algorithm>
#include <cmath>

#include "core/Kvt_Records.h"
#include "core/Numbers.h"
#include "core/PointNames.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/InstrumentHost.h"
#include "core/Work_Mode_Handler.h"
#include "core/Work_Modes.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {

QString Tracking_Shot_Record(InstrumentHost& host, const QString& name, const QString& h, const QString& v,
                             const QString& d) {
  return Kvt_F_Text(Kvt_Sight{name, QString(), host.txtFH().Text(), Kvt_Sequence_Code(0), h, v, {d, {}, {}, {}}});
}

// Sets the distance text and its numeric value together, so that the two stay in step.
void Keep_Last_Reading(const QString& h, const QString& v, const QString& d) {
  TsHorizontalText = h;
  TsVerticalText = v;
  TsSlopeDistText = d;
  ObsSlopeDist = Parse_Double(d);
}

bool Take_Tracking_Reading(InstrumentHost& host, Ts_Reading& reading) {
  QString d = reading.distance_text;
  const qsizetype cr = d.indexOf(QLatin1Char('\r'));
  if (cr >= 0) d.truncate(cr);
  reading.Set_Distance(d);
  // An active stake-out comes before the work mode's own handler, which then does not see the
  // reading.
  if (StakeActive == 1) {
    KvtRecord = Tracking_Shot_Record(host, Add_Name_Affix(host.txtSuihei().Text()), reading.horizontal_text,
                                     reading.vertical_text, d);
    Keep_Last_Reading(reading.horizontal_text, reading.vertical_text, d);
    host.Set_Stake_Target(0);
    host.Guide_Stake(reading, 0, 1);
    return true;
  }
  // A mode without a handler refuses the reading, and the caller then does not relay it.
  const auto take = Current_Mode_Handler().tracking_reading;
  return take && take(host, reading);
}

void Handle_Tracking_Measurement(InstrumentHost& host, const Ts_Reading& tracked) {
  // A working copy, because taking the reading cuts its distance text at the CR; the relay below
  // sends the shortened text.
  Ts_Reading reading = tracked;
  if (!Take_Tracking_Reading(host, reading)) return;
  host.Peer().Send_Lan_Message(11, QLatin1Char(',') + reading.horizontal_text + QLatin1Char(',') +
                                       reading.vertical_text + QLatin1Char(',') + reading.distance_text);
}

Integer Accumulate_Distance_Readings(InstrumentHost& host, Ts_Reading& reading) {
  const QString& horizontal = reading.horizontal_text;
  const QString& vertical = reading.vertical_text;
  // These are references into `reading`, not copies: after Set_Distance, `distance` shows the new
  // text, which is how the mean reaches the text box at the end.
  const QString& distance = reading.distance_text;
  const int count = Dist_Reading_Count();
  // The position stops at the count: with a count of 3 it runs 1, 2, 3, 3, and a further reading
  // overwrites the last slot. A completed sight leaves it at the count, so it must be reset before
  // the next sight starts.
  DistReadingsTaken = std::min<Integer>(static_cast<Integer>(DistReadingsTaken + 1), static_cast<Integer>(count));
  if (DistReadingsTaken < 1) DistReadingsTaken = 1;
  if (DistReadingsTaken == 1) {
    if (!(Current_Work_Mode().Has(Mode_Trait::Point_Display) && RadialDisplay != 0)) {
      host.txtSuihei().Set_Text(horizontal);
      host.txtVerti().Set_Text(vertical);
      host.txtKyori().Set_Text(distance);
    }
    // Only the first reading sets the observed angles; later ones add nothing but their distance.
    ObsHorizontalText = LatestHorizontalText = horizontal;
    ObsVerticalText = LatestVerticalText = vertical;
  }
  if (TsMeasurePhase == 1 && host.CobTSSet().ListIndex() < 3) {
    // An angle-only backsight ("H", "HV", "H90"): no distance.
    ObsSlopeDist = 0;
    host.txtKyori().Set_Text(QString());
    // Back to 0, so that the next reading counts as the first of its sight.
    DistReadingsTaken = 0;
    reading.Set_Distance(QString());
    for (int i = 1; i <= count; ++i) DistReadings[i] = 0;
    return -1;
  }
  ObsSlopeDist = reading.slope_distance;
  if (RadialDisplay == 0) host.txtKyori().Set_Text(distance);
  DistReadings[DistReadingsTaken] = ObsSlopeDist;
  if (const auto show = Current_Mode_Handler().distance_reading) show(host);

  if (DistReadingsTaken < count) {
    if (LanEnabled == 1 && LanMeasureSide == 0) return 0;  // the measuring copy asks the instrument
    // The spread is checked after each reading, so a bad sight stops here instead of asking for
    // the remaining ones.
    if (Check_Distance_Spread() == 1) {
      host.cmdTouroku().Set_Enabled(true);
      return 0;
    }
    Wait_Ms(TsWaitMs);
    const bool sokkia_continuous = Is_Ts_Group(Ts_Model_Code(), Group_Sokkia) && Ts_Model_Code() != 18 &&
                                   host.CobTSSet().ListIndex() == 5;
    if (sokkia_continuous) host.Comm().Set_RThreshold(1);  // the instrument sends the readings by itself
    else Request_Ts_Measurement(host);
    return 0;
  }
  if (Check_Distance_Spread() == 1) {
    host.cmdTouroku().Set_Enabled(true);
    return 0;
  }
  // At this point every slot from 1 to count is filled. Readings of 12.340, 12.342 and 12.344 give
  // 12.342; a single reading keeps the text it came with.
  if (count > 1) {
    // The sight's distance is the mean of its readings.
    double sum = 0;
    for (int i = 1; i <= count; ++i) sum += DistReadings[i];
    reading.Set_Distance(Format_Decimals(sum / count, 3));
    if (RadialDisplay == 0) host.txtKyori().Set_Text(distance);
  }
  // Taken again because Set_Distance may have replaced the last reading's distance with the mean.
  ObsSlopeDist = reading.slope_distance;
  return -1;
}

Integer Check_Distance_Spread() {
  const int count = Dist_Reading_Count();
  // A spread needs at least two readings, so a count of 1 or a first reading passes without a
  // check.
  if (DistCheck5mm != 1 || count <= 1 || DistReadingsTaken <= 1) return 0;
  double smallest = 9999, largest = 0;
  const int taken = std::min<int>(DistReadingsTaken, count);
  for (int i = 1; i <= taken; ++i) {
    smallest = std::min(smallest, DistReadings[i]);
    largest = std::max(largest, DistReadings[i]);
  }
  // Rounding to whole millimetres first keeps binary fractions from tipping the comparison: 12.345
  // and 12.350 differ by 0.005 and pass, 12.345 and 12.351 by 0.006 and fail.
  const double spread = std::fabs(Round_Decimals(largest - smallest, 3));
  if (spread < 0.006) return 0;
  Tell_Refusal(QStringLiteral("距離の較差が ５ｍｍ以上(") + QString::number(std::lround(spread * 1000)) +
               QStringLiteral("mm)です、再測してください。"));
  return 1;
}

}  // namespace brolvex
