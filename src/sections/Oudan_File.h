// One cross section a file: <site folder>横断/<section>.odn, CP932, CR LF,
// every record ended by a comma. An A record (observation header), a B
// record (section header), then an L record per observed row of the left
// side grid and an R record per row of the right side grid.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/Types.h"
#include "sections/Text_Grid.h"

namespace brolvex {

// Columns of the side grids Grid1 (left) and Grid2 (right).
enum Oudan_Column : int {
  OudanColDirection = 1, OudanColMethod = 2, OudanColKind = 3, OudanColName = 4, OudanColHorizontal = 5,
  OudanColVertical = 6, OudanColSlope = 7, OudanColIh = 8, OudanColFh = 9, OudanColMemo = 10,
  OudanColOffset = 11, OudanColElevation = 12, OudanCols = 13
};

// Escape side of the section header: the B record's field 7.
enum Oudan_Escape : int { EscapeNone = 0, EscapeLeft = 1, EscapeRight = 2 };

struct Oudan_Observation_Header {
  QString date;
  Byte weather = 0;
  Byte wind = 0;
  QString instrument;
  QString number;
  QString observer;
};

// The section header as the user typed it.
struct Oudan_Section_Header {
  QString name;  // untrimmed, as in the B record
  QString chainage;
  QString stake_height;
  QString ground_height;
  QString escape_distance;
  QString escape_height;
  int escape_side = EscapeNone;
};

QStringList Oudan_File_Lines(const Oudan_Observation_Header& obs, const Oudan_Section_Header& section,
                             const Text_Grid& left, const Text_Grid& right);

// The file name of a section: the trimmed name made safe, then ".odn".
QString Oudan_File_Name(const QString& section_name);

// A file read back. Rows hold columns 0 to 12 (column 0 empty).
struct Oudan_File_Data {
  std::optional<Oudan_Observation_Header> obs;
  std::optional<Oudan_Section_Header> section;  // escape_side -1: stored value unknown
  std::vector<QStringList> left;
  std::vector<QStringList> right;
  bool left_ends_in_level_tp = false;
  bool right_ends_in_level_tp = false;
  // False when a record had to be mended (a short row, a bad number): saving
  // over such a file would lose what could not be read.
  bool whole = true;
};
Oudan_File_Data Parse_Oudan_File(const QStringList& lines);
// Nothing when the file cannot be read.
std::optional<Oudan_File_Data> Read_Oudan_File(const QString& path);

// The section files of a folder: names ending in .odn in any letter case, as
// the file system spells them, in character-code order.
QStringList List_Oudan_Files(const QString& folder);

}  // namespace brolvex
