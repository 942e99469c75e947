// The observation log's life after the instrument link has written it: the
// closing rewrite when the link closes (counts, end time, Z record, the .kvc
// copy) and the resume of the day's last station set-up from the copy
// KVT_Qvn.kvt and the coordinates KVT_Qvn.dat of the settings folder.
// Appending records and the .kvb copy are the link's (instruments/Kvt_Log.h).
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/Types.h"

namespace brolvex {

// The log's lines as the closing rewrite leaves them: every D record with
// the F count of its own group and the end time, then "Z,&,".
QStringList Finish_Kvt_Lines(const QStringList& lines, const QString& end_time);

// Rewrites the log at WorkFilePath when the link closes, in work modes 1
// and 2 only: first a copy to the .kvc beside it, then the finished lines
// in one atomic save. False, with a message and the log as it was, when
// the log cannot be read or written; true otherwise (other modes included).
bool Finish_Kvt_Log();

// The set-up kept in KVT_Qvn.kvt: its station and backsight (the first F
// record after the last D record), their heights, the backsight's
// horizontal reading text, and the number of F records of that group.
struct Last_Station_Setup {
  QString station, instrument_height, backsight, target_height, horizontal;
  Long station_index = 0, backsight_index = 0;
  int sights = 0;
};

// The set-up to resume, when every condition holds: the copy exists, the
// point list is not empty, the work mode is 1 or 2, the copy's date is
// `today`, both names are registered points and KVT_Qvn.dat holds their X
// and Y to 3 decimals. Nothing otherwise.
std::optional<Last_Station_Setup> Read_Last_Station_Setup(const QDate& today);

// Resumes the set-up: the kept and current station and backsight, their
// heights and the backsight reading, BacksightDone and InstrumentOnline 1;
// a new log named after the station starts as a copy of KVT_Qvn.kvt, and
// the sight numbering goes on after the copied group's F records. False
// when no new log could be made. The screen fills its fields and lays
// itself out again afterwards.
bool Resume_Station_Setup(const Last_Station_Setup& setup);

}  // namespace brolvex
