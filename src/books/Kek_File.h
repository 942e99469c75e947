// The field book data file (<base>.kek): per station set-up a kind record
// ("0," single observations, "1," sets), the station record and one sight
// record per sight or per target, and the tidy that keeps only stations a
// traverse can use.
#pragma once

#include <QString>
#include <QStringList>

namespace brolvex {

QString Kek_Kind_Record(bool is_set);
// "D," + station + ",," + instrument height + ","
QString Kek_Station_Record(const QString& station, const QString& instrument_height);
// "F,target,memo,height,,direction,zenith,distance,,,000,.,"; an empty
// distance gives the short shape "...,zenith,,,,,000,.," whose values still
// stand at fields 1 to 7.
QString Kek_Sight_Record(const QString& target, const QString& memo, const QString& height,
                         const QString& direction, const QString& zenith, const QString& distance);

// The remark that stands where the observation file had a record too short
// to read: "*," + line number + "," + record kind + "," + point + ",". Its
// first character is no record kind, so readers that take records by their
// first character pass over it.
QString Kek_Remark_Record(int line, QChar kind, const QString& point);

// The lines of a data file with every group removed that has fewer than two
// sights, or a sight after its first without a mean distance, or (being a
// station record alone) no sights; the last group stays as written, and so
// does a first group whose one sight has a mean distance when its station
// has no other set-up in the file (the start of a traverse between two
// known points, which sights only the next station). Blank lines are dropped.
QStringList Tidy_Kek_Lines(const QStringList& lines);
// Rewrites the data file with its tidied lines through a temporary file, so
// that a reader never sees a partial file; false, and the file left as it
// was, when it cannot be read or written.
bool Tidy_Kek_File(const QString& kek_path);

}  // namespace brolvex
