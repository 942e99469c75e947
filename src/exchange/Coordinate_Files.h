// The coordinate files besides SIMA: CSV (name, X, Y, H, memo), SD (.crd,
// framed by STX and ETX) and Kvt coordinate files (G records with their
// check character), the observation screen's point selection for an export,
// and the load and save of modes 60 and 59 chosen by the file's extension.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <vector>

#include "core/Types.h"
#include "exchange/Exchange_State.h"

namespace brolvex {

class Main_Screen;

struct Csv_Read_Result {
  bool opened = false;
  Long points_read = 0;
  Long lines_skipped = 0;          // lines that gave no point, blank ones included
  std::vector<Long> named_skips;   // the line numbers (from 1) of those that hold text
  std::vector<Long> far_skips;     // those of them refused for a coordinate beyond MaxCoordinate
  bool full = false;               // the point list filled up
  bool other_code_page = false;    // the file is not in CP932 (UTF-8): its names do not read
};
// Reads name, X, Y, H, memo lines into the open site: names present before
// the load are overwritten (kind and memo kept), others appended; a blank
// name becomes "*1", "*2" ... A line without X and Y, or whose X, Y or H is
// no number or one Parse_Coordinate refuses, is skipped and counted.
Csv_Read_Result Read_Csv_Lines(const QStringList& lines);
// The same from a file, telling the count read and the lines skipped as the
// SIMA reader does.
Csv_Read_Result Read_Csv_File(const QString& path);

QStringList Build_Csv_Lines(std::span<const Long> indices);
bool Save_Csv_File(const QString& path, std::span<const Long> indices);

// SD files. The date and time are the system's short texts of `now`.
QStringList Build_Crd_Selected_Lines(std::span<const Long> indices, const QDateTime& now);
QStringList Build_Crd_Lines(const Export_Options& options, const QDateTime& now);
bool Save_Crd_Selected(const QString& path, std::span<const Long> indices);
bool Save_Crd_File(const QString& path, const Export_Options& options);

// One Kvt coordinate line "G,name,X,Y,H,check," (the check empty for a name
// with double-byte characters).
QString Kvt_Coordinate_Line(Long index);
QStringList Build_Kvt_Coordinate_Lines(std::span<const Long> indices);
bool Save_Kvt_Coordinates(const QString& path, std::span<const Long> indices);

// The kind of coordinate file a path names, from its last extension
// (".sim" 1, ".kvt" 7, ".csv" 99, anything else SD, 6).
Byte Coordinate_File_Code(const QString& path);

// The export selection: every live point, those inside the range polygon
// (PolygonX/PolygonY, SelectedCount vertices), or the picked points, as the
// screen's cmdTouroku caption and cmdSetuzoku colour tell.
using Outside_Test = std::function<bool(Double x, Double y, std::span<const Double> px, std::span<const Double> py)>;
std::vector<Long> Get_Selected_Points(Main_Screen& screen, const Outside_Test& outside);
void Draw_Point_Selection(Main_Screen& screen);

// Mode 60: the file read into the site by its extension; false when nothing
// could be read. A file that does not open (not there, no file it can read)
// leaves the site, its lots and the choice as they were.
bool Load_Coordinate_File(Main_Screen* screen, const QString& path);
// Mode 59: the selection written to KvtFilePath by its extension; false
// (sound 2) when nothing is selected or the file could not be written.
bool Save_Selected_Points(Main_Screen& screen, const Outside_Test& outside);

}  // namespace brolvex
