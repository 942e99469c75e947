// The traverse summary file TakakuKeisan.txt in the program folder: twelve
// lines, CR LF, with what the route table does not hold (the known names,
// the start point, the start direction, the number of route rows and the
// kind's closing values). The calculation sheet reads it back.
//
//   1-3 names, 4-6 X, Y, H of the start, 7 start direction (radians),
//   8 route rows, 9 and 10 kind values, 11 closure distance, 12 kind value.
// Numbers are written in their general form, a blank before one that is
// not negative.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/Types.h"

namespace brolvex {

struct Traverse_Summary {
  QString name1, name2, name3;
  Double x = 0, y = 0, h = 0, direction = 0;
  Long rows = 0;
  Double value1 = 0, value2 = 0, closure = 0, value3 = 0;
};

QString Summary_File_Path();
QStringList Summary_Lines(const Traverse_Summary& s);
// Replaces the file whole (a safe save); false when it could not be written.
bool Write_Takaku_Keisan(const Traverse_Summary& s);
// Missing lines read as empty names and zeros; nothing without the file.
Traverse_Summary Parse_Takaku_Keisan(const QStringList& lines);
std::optional<Traverse_Summary> Read_Takaku_Keisan();

// The sight CSV <observation file>_<kind word>.csv beside the observation
// file KvtFilePath (its base without extension): two heading lines and the
// collected rows, those with the flag -1 left out.
QString Sight_Csv_Path(Byte kind);
QStringList Sight_Csv_Lines(Byte kind, const QStringList& rows);
bool Save_Sight_Table_Csv(Byte kind, const QStringList& rows);

}  // namespace brolvex
