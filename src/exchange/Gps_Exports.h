// The site's points for hand-held GPS units and replay: the waypoint file
// (.pot) and a simulated NMEA log (.nme) of one GGA sentence per point.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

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

QStringList Build_Pot_Lines(const Export_Options& options, const QDateTime& now);
// `draw` gives the whole number 0 to 30 of each sentence's altitude offset.
QStringList Build_Nmea_Lines(const Export_Options& options, const std::function<int()>& draw);

// Both write atomically; false (reported) when the file cannot be written.
bool Save_Pot_File(const QString& path, const Export_Options& options);
bool Save_Nmea_File(const QString& path, const Export_Options& options);

}  // namespace brolvex
