// Parcels (画地) and the parcel file: one file GenbaFolder + name + ".kak" per
// parcel, CP932 text with CR LF, every record closed by ",":
//
//   D00,0,<name>,<closure 1 closed / 2 open>,
//   D01,0,<label X>,<label Y>,          mean of the vertices, up to 15 digits
//   D02,0,<area>,<mean height>,         7 and 3 decimals; no height from the division
//   B01,<point index>,<point name>,     one per vertex, no closing repeat
//
// A vertex is matched back to the point list by its index when that point is
// live and still bears the name, else by the name alone; a vertex whose name
// is gone is dropped. The parcel lists (core/Genba.h) hold every parcel of
// the site for the plan; the current parcel is SelectedPoint with KakutiType.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/Main_Screen.h"
#include "core/Types.h"

namespace brolvex {

// The file name a parcel name is stored under: refused (nothing) when the name
// holds a comma or a control character, else Sanitize_File_Name of it (no
// separator, so no path outside the site folder); nothing when that is empty.
std::optional<QString> Kakuti_File_Name(const QString& name);

// The six kinds of line of the parcel file for the points `vertices` (point
// indices, boundary order): the label, area and mean height computed as the
// writers do. `with_height` false leaves the D02 height field out (the
// division's files). The area is that of the vertices under the area
// coordinate policy; the mean height averages the points that have a height
// and is empty when none has.
struct Kakuti_Content {
  QStringList lines;
  Double area = 0;       // half the double area, the double area rounded to 6 decimals
  Double raw_area = 0;   // half the double area, unrounded
};
Kakuti_Content Make_Kakuti_Content(const QString& name, Byte closure, const std::vector<Long>& vertices,
                                   bool with_height);

// The current selection SelectedPoint(1..SelectedCount), closure KakutiType,
// as the parcel `name`; true when the file was written. Nothing is written
// for fewer than 2 points or a refused name. Busy flag 1 (the user's F7):
// hourglass, a question before an existing file is overwritten, and the
// parcel lists reloaded afterwards when ShowLots is 1. Saving also makes the
// parcel's centroid the current result point and marks it on the screen.
bool Save_Kakuti_File(const QString& name, int busy_flag);
// A closed parcel of the named points under `parcel`; `area` gets its
// unrounded area. False (nothing written) for fewer than 3 names, a name not
// in the point list, a refused parcel name or a failed write.
bool Save_Division_Kakuti(const QStringList& names, const QString& parcel, Double& area);

// Empties the parcel lists.
void Clear_Kakuti_Lists();
// Rebuilds the parcel lists from every parcel file of the site.
void Load_All_Kakuti();
// Appends the parcels of one file's lines to the parcel lists.
// The names of the lots whose immediate repeats were dropped go to
// `repeated` when it is given.
void Parse_Kakuti_Lines(const QStringList& lines, QStringList* repeated = nullptr);
// The same for one file, telling the user of a lot whose repeats were dropped.
void Parse_Kakuti_File(const QString& path);

// The words for a lot whose repeats were dropped, read from `file`.
QString Repeated_Points_Text(const QString& lot, const QString& file);
// The parcel of the file as the current selection; its name and closure
// (1 closed, 2 for anything else). False when the file cannot be read.
bool Load_Kakuti_Boundary(const QString& path, QString& name, Byte& closure);
// Opens the parcel on the observation screen as the current parcel of the
// area by coordinates.
void Open_Kakuti(Main_Screen& form, const QString& path);
// Fields 2 and 3 of the first D02 record of GenbaFolder + file, as stored.
// False (both empty) when the file or the record is missing.
bool Read_Kakuti_Area(const QString& file, QString& area, QString& height);
// The parcel (1..KakutiCount) whose label strictly inside the visible window
// (ViewXMin ... ViewYMax) lies nearest to (x, y), the first of equal ones,
// when it is closer than 20 pixels (ViewScale metres each; sound 1); else 0.
Integer Find_Kakuti_Label(Double x, Double y);

}  // namespace brolvex
