// NMEA text from GPS receivers: cutting sentences out of the received text,
// the checksum, length and sentence-kind checks, the GGA and Trimble GGK
// parsers that fill the GPS fix state (GpsLat ... GpsH, core/State.h), and
// the two GPX line readers of the GPX import.
//
// Only "$GPGGA", "$GNGGA" and "$PTNL,GGK" are taken. Every position is read
// as north and east (the hemisphere letters are not applied): the plane
// zones all lie there. Qualities are kept as GGA codes whatever the
// sentence: 1 "PP", 2 "DGPS", 4 "RTK FIX", 5 "RTK Float", others "無効".
//
// Texts are taken byte for byte (Latin-1), so a checksum covers the bytes
// that came, and a byte that is not ASCII simply fails it.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "core/Types.h"

namespace brolvex {

// Sentences shorter or longer than this are refused.
inline constexpr int NmeaMinLength = 50;
inline constexpr int NmeaMaxLength = 150;
// The receive buffer is kept below this many bytes (see Cap_Nmea_Buffer).
inline constexpr int NmeaBufferLimit = 4096;

// 0 when the two hexadecimal digits after the first "*" (upper case) are the
// XOR of the characters between "$" and "*", or when there is no "*"; else -1.
Integer Check_Nmea_Checksum(const QString& sentence);

// An NMEA angle field (d..dmm.mmmm) in radians; 0 without a decimal point.
// Nine digits of the fraction of minutes are used.
void Nmea_Angle_To_Rad(const QString& text, Double& angle);

// The UTC time field hhmmss.ss as Japan time "h:mm:ss.ss" (seconds cut
// after two decimals).
QString Nmea_Time_Text(const QString& field);

// The text shown for a stored quality code.
QString Gps_Quality_Text(Integer quality);

// Set GpsStationText to the decimal digits of GpsStationId.
void Set_Gps_Station_Text();

// The parsers fill the fix state; the two outputs receive the raw latitude
// and longitude fields.
void Parse_Gga_Sentence(const QString& sentence, QString& latitude_text, QString& longitude_text);
void Parse_Ggk_Sentence(const QString& sentence, QString& latitude_text, QString& longitude_text);

// Whether a line holds one of the position sentences the parser takes (GGA
// of GPS or of every system, and GGK).
bool Is_Position_Sentence_Line(const QString& line);
// Whether a sentence (without its CR LF) reads as a receiver writes it:
// printable ASCII only, 50 to 150 characters, and a right checksum when it
// has one (some receivers send none). A NUL leaves the exclusive OR
// unchanged, so the checksum alone would not see one put in.
bool Is_Nmea_Sentence_Whole(const QString& sentence);
// Whether a line of a recorded log reads: a position sentence whole, any
// other line printable ASCII, with a right checksum when it has one. A log
// whose last line has no line end was cut there: that line does not read
// either (the readers see to it, as they hold the bytes).
bool Is_Nmea_Log_Line_Readable(const QString& line);
// Checks and parses one sentence (without its CR LF): 0 when a position was
// obtained, -1 otherwise (not whole, another kind, no position, or a
// position the zone conversion cannot take).
Integer Parse_Nmea_Sentence(const QString& sentence);

// One step of the sentence assembly on `buffer`: the first of "$GPGGA",
// "$PTNL,GGK", "$GNGGA" that occurs anywhere marks the start; when its CR LF
// has come, the sentence is cut out and everything up to the CR LF is
// removed from the buffer. Nothing (buffer untouched) when there is no
// marker or the sentence is not complete yet.
std::optional<QByteArray> Cut_Nmea_Sentence(QByteArray& buffer);

// Keeps a buffer that has grown beyond NmeaBufferLimit without giving a
// sentence to the tail that could still begin one: from its last "$" when
// that lies within the last NmeaMaxLength bytes, else nothing.
void Cap_Nmea_Buffer(QByteArray& buffer);

// GPX import. Read_Gpx_LatLon takes the attributes lat="..." and lon="..."
// of a waypoint or track-point line (in either order, decimal degrees) into
// GpsLat, GpsLon and the plane position GpsX, GpsY with the corrections,
// GpsH = 0. 0 when read; -1 when an attribute is missing or not a number,
// or the position cannot be converted.
Integer Read_Gpx_LatLon(const QString& line);
// Reads lines until one holds "<name>...</name>" (the name, true), one holds
// "</wpt>" or "</trkpt>", or the lines end (false). `next_line` gives the
// next line of the open file, false at its end.
bool Read_Gpx_Name(const std::function<bool(QString& line)>& next_line, QString& name);

}  // namespace brolvex
