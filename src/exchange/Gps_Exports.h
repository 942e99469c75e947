// The site's points for hand-held GPS units and replay: the waypoint file
// (.pot) and a simulated NMEA log (.nme) of one GGA sentence per point.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "exchange/Exchange_State.h"

namespace brolvex {

// 035'39'45'12: degrees (three digits), minutes, whole seconds and
// hundredths, rounded once so that 59.995 seconds carries into the minute.
QString Format_Pot_LatLon(Double radians);
// ddmm.mmmmmmm (at least three digits before the point): 35.66253 degrees
// give 3539.7518000; a minute rounded up to 60 carries into the degrees.
QString Format_Nmea_LatLon(Double radians);
// The exclusive OR of the sentence body's characters, two upper-case hex digits.
QString Nmea_Checksum(const QString& body);

// Calls `take` with each live point the options choose that has a latitude
// and longitude (radians) in the site's zone, in list order, counting every
// live point on the progress bar (reset first).
void For_Each_Exported_Lat_Lon(const Export_Options& options, const std::function<void(Long, Double, Double)>& take);

QStringList Build_Pot_Lines(const Export_Options& options, const QDateTime& now);
// `draw` gives the whole number 0 to 30 of each sentence's altitude offset.
QStringList Build_Nmea_Lines(const Export_Options& options, const std::function<int()>& draw);

// A recorded GPS log as SIMA points (table false) or as the text table of
// the fixes (time, X, Y, H, quality, satellites, DOP, age, station). NMEA
// logs take the GGA and GGK sentences of accepted quality; GPX files every
// waypoint and track point, named by their name element or their number.
// A position sentence or a point that does not read (cut, a byte lost or
// changed; a GPX point whose closing tag or name is cut off) is left out,
// its line number (from 1) put into `unread` when given.
QStringList Build_Gps_Log_Lines(const QStringList& input, bool nmea, bool table, std::vector<Long>* unread = nullptr);
// The table when the output path holds ".TXT" (any case), else SIMA; the
// input is NMEA when its path holds ".NME", else GPX. Written atomically;
// false (reported) when the log cannot be read or the output written. The
// lines left out as not reading are named to the user with the log's path,
// and so is the last line of a log that was cut (a last NMEA line without its
// line end, a GPX file without its closing tag).
bool Save_Gps_Log_Table(const QString& input_path, const QString& output_path);
// Both write atomically; false (reported) when the file cannot be written.
bool Save_Pot_File(const QString& path, const Export_Options& options);
bool Save_Nmea_File(const QString& path, const Export_Options& options);

}  // namespace brolvex
