/*
 * Closes the observation log and brings back the last station set-up from its copy in the settings
 * folder. Read_Last_Station_Setup only gathers and checks; Resume_Station_Setup then takes its
 * result, sets the shared station and link state and starts a new log from the same copy. The copy
 * must therefore stay unchanged between the two calls, or the sight number no longer fits the log.
 */
#include "obsfiles/Observation_Log.h"

#include "core/Kvt_Records.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/ProgramLists.h"
#include "core/State.h"
#include "geodesy/GpsLog.h"
#include "instruments/Link_State.h"
#include "obsfiles/Kvt_File.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace brolvex {
namespace {

QString Log_Error(const QString& path) {
  return QStringLiteral("ログファイルに書き込めません。") + QStringLiteral("\r\n") + path;
}


// Line n (from 0) of KVT_Qvn.dat matches the point's coordinates.
bool Coordinates_Match(const QStringList& lines, int n, Long index) {
  if (n >= lines.size()) return false;
  const QStringList f = lines.at(n).split(QLatin1Char(','));
  // The coordinates are compared as text with exactly 3 decimals: a point at 12.3456 matches
  // "12.346", while "12.35" does not match a point at 12.35.
  return f.size() >= 3 && f.at(1) == Format_Decimals(PointX[index], 3) && f.at(2) == Format_Decimals(PointY[index], 3);
}

}  // namespace

QStringList Finish_Kvt_Lines(const QStringList& lines, const QString& end_time) {
  return Rewrite_Group_Counts(lines, end_time, false);
}

bool Finish_Kvt_Log() {
  if (WorkMode != ModeRadial && WorkMode != ModeStake) return true;
  Set_Hourglass(1);
  const QString path = Resolve_Path_No_Case(WorkFilePath);
  const auto bytes = Read_File_Bytes(path);
  bool ok = bytes.has_value();
  if (ok) {
    const QString copy = Kvt_Copy_Path(path, QStringLiteral(".kvc"));
    // The copy takes the bytes as they were read, before any count is changed. If it fails, the
    // log is not rewritten; an empty copy path only skips the copy.
    if (!copy.isEmpty()) ok = Site_Save(GenbaFolder, copy, *bytes);
  }
  if (ok) ok = Save_Kvt_Lines(path, Finish_Kvt_Lines(Split_Lines(From_Cp932(*bytes)), Kvt_Time_Text()));
  Set_Hourglass(0);
  if (!ok) Show_Message(Log_Error(path));
  return ok;
}

std::optional<Last_Station_Setup> Read_Last_Station_Setup(const QDate& today) {
  const QString copy = Settings_File(QStringLiteral("KVT_Qvn.kvt"));
  if (!File_Exists(copy) || PointCount == 0 || (WorkMode != ModeRadial && WorkMode != ModeStake)) return std::nullopt;
  const auto lines = Read_Kvt_Lines(copy);
  if (!lines) return std::nullopt;
  Last_Station_Setup s;
  QString date;
  bool station_seen = false, sight_found = false;
  for (const QString& line : *lines) {
    const QStringList f = Split_Kvt_Line(line);
    if (line.startsWith(QLatin1String("B,"))) {
      date = Kvt_Field(f, 5).trimmed();
    } else if (line.startsWith(QLatin1String("D,"))) {
      s.station = Kvt_Field(f, 1).trimmed();
      s.instrument_height = Kvt_Field(f, 3).trimmed();
      // Each D record starts the search afresh, so the last group in the file wins. If that group
      // has no F record there is nothing to resume, even when earlier groups had sights.
      station_seen = true;
      sight_found = false;
      s.sights = 0;
    } else if (line.startsWith(QLatin1String("F,")) && station_seen) {
      if (!sight_found) {
        s.backsight = Kvt_Field(f, 1).trimmed();
        s.horizontal = Kvt_Field(f, 5).trimmed();
        s.target_height = Kvt_Field(f, 3).trimmed();
        sight_found = true;
      }
      ++s.sights;
    }
  }
  // The date is compared as text, so 5 March 2024 must stand as "24/03/05".
  if (date != today.toString(QStringLiteral("yy/MM/dd")) || !sight_found) return std::nullopt;
  s.station_index = Find_Point_By_Name(s.station, 0);
  s.backsight_index = Find_Point_By_Name(s.backsight, 0);
  if (s.station_index <= 0 || s.backsight_index <= 0) return std::nullopt;
  const auto dat = Read_Cp932_Lines(Settings_File(QStringLiteral("KVT_Qvn.dat")));
  if (!dat || !Coordinates_Match(*dat, 0, s.station_index) || !Coordinates_Match(*dat, 1, s.backsight_index))
    return std::nullopt;
  return s;
}

bool Resume_Station_Setup(const Last_Station_Setup& s) {
  StationIndex = s.station_index;
  BacksightIndex = s.backsight_index;
  KeptStationIndex = Integer(s.station_index);
  KeptBacksightIndex = Integer(s.backsight_index);
  // A height that cannot be read as a number becomes 0.
  KeptIH = Parse_Single(s.instrument_height).value_or(0);
  KeptFH = Parse_Single(s.target_height).value_or(0);
  BacksightReading = Convert_Dms_To_Rad(Parse_Double(s.horizontal));
  BacksightDone = 1;
  InstrumentOnline = 1;
  // Cleared before the new log is opened, so that a 1 afterwards can only come from this opening.
  RawLogOpen = 0;
  // Without a log of its own the set-up is not resumed: the link stays down.
  const auto give_up = [] {
    // Only the three flags are taken back; the station, backsight, heights and reading set above
    // stay.
    BacksightDone = 0;
    InstrumentOnline = 0;
    RawLogOpen = 0;
    return false;
  };
  Open_Raw_Log_File(0, s.station);
  if (RawLogOpen != 1 || WorkFilePath.isEmpty()) return give_up();
  const auto bytes = Read_File_Bytes(Settings_File(QStringLiteral("KVT_Qvn.kvt")));
  // The new log's content is replaced by the whole copy, earlier groups included.
  if (!bytes || !Site_Save(GenbaFolder, WorkFilePath, *bytes)) {
    Show_Message(Log_Error(WorkFilePath));
    return give_up();
  }
  // The copied group already holds its backsight and sightings: the next
  // sighting takes the number after them.
  KvtSightNumber = Integer(s.sights);
  return true;
}

}  // namespace brolvex
