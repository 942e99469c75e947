// The sight table: one row per route station pairing the leg's forward
// sight (station k to k+1) with its reverse sight (k+1 back to k), with the
// zenith angle, slope distance and height difference used for the leg.
//
// Row: flag ("0", or "-1" without a forward distance), station, target,
// forward slope distance and vertical reading, reverse slope distance and
// vertical reading, i1, f2, i2, f1, zenith (ddd.mmss, whole seconds), slope
// distance, height difference; every field followed by ",". The
// computations append the five distance-reduction fields to the rows they
// use. The last station's row is "-1,station,i1,0.000,0.000,0.000,90.0000,0.000,i1,".
#pragma once

#include <QString>
#include <QStringList>

#include "core/Types.h"

namespace brolvex {

// Elevation angle in radians from a zenith reading (ddd.mmss); a reading
// above 180 is a face-right reading.
Double Elevation_From_Zenith(Double zenith_dms);
// The mean of the positive slope-distance readings in fields 7 to 10 of an
// F line, rounded to millimetres; 0 without one.
Double Mean_Slope_Distance(const QStringList& f_fields);

// The lines of the route that belong to the leg from station k (1-based):
// station k's group and station k+1's group.
QStringList Get_Station_Block(int k, const QStringList& stations, const QStringList& lines);

// Rebuilds SightTable from the route's lines (Dummy.txt).
void Make_Sight_Table(const QStringList& route);

// The first sight-table row (1-based index) of that station and target, 0
// when there is none; flag -1 first, then the row's flag; the height
// difference only when the flag is not -1.
int Find_Sight_Line(const QString& station, const QString& target, Integer& flag, Double& height_difference);

}  // namespace brolvex
