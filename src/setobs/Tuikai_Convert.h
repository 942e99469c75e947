// Two rewrites of set-observation files into the shape the set reduction of
// the field book expects:
//  - a 正反反正 station (each direction on both faces in turn) becomes one
//    set, face r forward and face l backward, in <name>_a.kvt;
//  - a TSS file's second-set distances move onto the first set's face l
//    records, in <name>_Tss.kvt.
// Records are kept as split fields; a rebuilt record gets a new check
// character.
#pragma once

#include <QString>
#include <QStringList>

namespace brolvex {

// The record again from its fields up to the last one before the check
// character (the end time of a D record, the "000" of an F record).
QString Rebuild_Record(const QStringList& fields, int last_field);

// Regroups a 正反反正 station in place; false, records untouched, after
// "対回データ数が合いません。" when face r and face l do not pair up.
bool Regroup_Seihan_Set(QString& d_record, QStringList& f_records);
// Writes the converted file beside the source; its path, empty when
// nothing could be written.
QString Convert_Seihan_Kvt(const QString& source);
QStringList Convert_Seihan_Lines(const QStringList& lines);

// Moves the distances of set 2 onto set 1's face l; false, untouched, after
// "対回データエラー" when the records do not number h × n × 2.
bool Regroup_Tss_Set(const QString& d_record, QStringList& f_records);
// Reads <folder><name>.kvt and writes <folder><name>_Tss.kvt.
bool Convert_Tss_To_Kvt(const QString& folder, const QString& name);
QStringList Convert_Tss_Lines(const QStringList& lines);

}  // namespace brolvex
