// The raw logs of the site folder kept while an instrument is connected:
// the GPS log <hhmmss>.nme with one accepted NMEA sentence per line, the
// total station's day log <yymmdd>K.kvt and its log per station <name>.kvt.
// A log is appended line by line, so no file stays open between two lines;
// RawLogOpen tells that WorkFilePath names the log in use.
//
// A new GPS or day log begins with "%H,<yyyy/mm/dd>,0,". A log that holds
// fewer than 50 bytes (the header, no position) is deleted when it is given
// up. The day log is only ever appended to once it exists.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "core/Types.h"

namespace brolvex {

// Below this many bytes a log is deleted when it is closed.
inline constexpr qint64 RawLogMinBytes = 50;

// Opens a raw log of kind 1 (GPS), 2 (total station, per day) or 0 (total
// station, per station: `name`, made a valid file name) and sets
// WorkFilePath and RawLogOpen. Does nothing while no link is open. A log
// that cannot be created is reported and the link goes on without one.
void Open_Raw_Log_File(Integer kind, const QString& name);

// Gives the open log up: RawLogOpen = 0, and the file is deleted when it
// holds fewer than 50 bytes. Errors are ignored.
void Close_Raw_Log_File();

// Appends one line and CR LF to the open log. A log that cannot be written
// is reported once and given up.
void Append_Raw_Log_Line(const QByteArray& line);

// The first line of a new GPS or day log for the date of `now`.
QByteArray Raw_Log_Header(const QDateTime& now);

}  // namespace brolvex
