// The observation-log records the link writes while a total station is
// connected: the header A, B, C when observation starts, the set-up block
// D, E, F when the backsight has been observed, and the whole block of a
// resection's new station. Records are comma-separated, end with a comma,
// and each line is closed by its check character and one more comma (left
// out where the rule of the record says so for double-byte names); lines
// are CP932 with CR LF.
//
// Two side files in the settings folder serve the resume of the last
// set-up: KVT_Qvn.kvt, a copy of the log, and KVT_Qvn.dat, the station and
// backsight names with their coordinates.
#pragma once

#include <QString>

#include "core/Kvt_Records.h"
#include "core/Types.h"

namespace brolvex {

class InstrumentHost;

// ---- Record lines (without CR LF) from the shared state; the format
// itself is core/Kvt_Records.h.
QString Kvt_B_Line();   // also puts "SET" into an empty TsName
QString Kvt_C_Line();
QString Kvt_D_Line(const QString& station, const QString& instrument_height, const QString& pattern,
                   const QString& time);
// The backsight record with the distance readings of the sight.
QString Kvt_F_Line(const QString& backsight, const QString& target_height, const QString& horizontal,
                   const QString& vertical);

// Appends one line and CR LF to the log at WorkFilePath (nothing without a
// path) and, for a .kvt log, copies it to its .kvb backup; false when the
// line was not written (a refused write is told).
bool Append_Kvt_Log(const QString& line);

// A booking the observation log cannot take: the log in use has no file
// (a copy that resumed its partner's observation may keep none of its own).
inline const QString NoObservationLogText = QStringLiteral("観測ログのファイルがないため、記録できません。");
// Whether the log in use can take a booking's line; when it cannot, told,
// and the booking stores nothing, as no shot may stand without its record.
bool Kvt_Log_Takes_Bookings();

// A target or prism the instrument was set to: the text goes into the record
// book under the pseudo work mode `book_mode` (996 Leica target, 997
// TPS1200 prism, 998 SRX target), then a click and a message show it.
void Record_Target_Setting(const QString& text, Integer book_mode);

// The connect step: reopens the link, opens a new log named after the
// station and writes its header. -1 when the link and the log are ready.
Integer Start_Ts_Observation(InstrumentHost& host);
// After the backsight: the D, E and F records and the two side files.
void Write_Kvt_Station_Records(InstrumentHost& host);
// After a resection (work mode 10) or in the measurement between boundary
// points (62): the block A to F of the new station, into the log the caller
// has opened.
void Write_Kvt_Resection_Records(InstrumentHost& host, const QString& station_name);

}  // namespace brolvex
