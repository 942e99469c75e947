// The texts of the result grids' rows: the included angle of the inverse
// radial table as d-mm-ss, and the station tag of the field-book grid
// ("*yy/mm/dd start_end") with its end time moved on.
#pragma once

#include <QDateTime>
#include <QString>

#include "core/Types.h"
// ObsGridRow, the row of the station tag, is the measuring flow's.
#include "measurement/Measure_State.h"

namespace brolvex {

// The sight distance the level returned with its last reading.
inline Double LevelDistance = 0;

// "45.3015" -> "45-30-15", "5.0320" -> "5-03-20": the field book's dashed
// angle (Format_Dms_Dashed) without its padding.
QString Dms_Dash_Text(const QString& ddd_mmss);
// An included angle in radians as the inverse radial table shows it: rounded
// to the angle display unit, as ddd.mmss with 4 decimals, then dashed.
QString Inverse_Angle_Text(Double radians);

// The time of day as the tag writes it ("9:05:07"); never holds "_".
QString Tag_Time_Text(const QTime& time);
// "*yy/mm/dd " + start time + "_" + the same time as end time.
QString Station_Tag(const QDateTime& now);
// The tag with the text after its first "_" replaced by the time; a text
// without "_" comes back unchanged.
QString Tag_With_End_Time(const QString& tag, const QTime& time);

}  // namespace brolvex
