// SIMA coordinate files: the shared reader of SIMA, SD (.crd) and Kvt
// coordinate files, the whole-site writer (points, CAD points, lots, lines),
// the writer of selected points and the cross-section writer.
//
// Text in code page 932, CR LF, comma-separated records each ended by a
// comma; record kinds are told by their first characters, case-sensitive.
#pragma once

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

#include "core/Text.h"
#include "core/Types.h"
#include <optional>

#include "exchange/Exchange_State.h"

namespace brolvex {

class Main_Screen;

// What a coordinate file holds, as the data panel's operation codes name it.
enum class Coordinate_File_Kind { Sima = 1, Sd = 6, Kvt = 7 };

struct Sima_Read_Result {
  bool opened = false;     // false: no such file, nothing changed
  Long points_read = 0;    // point records read
  bool full = false;       // the point list filled up and reading stopped
  Integer lots_written = 0;
  Integer lines_added = 0;
  std::vector<Long> named_skips;   // line numbers (from 1) of point records whose coordinates were refused
  std::vector<Long> far_skips;     // those of them refused for a coordinate beyond MaxCoordinate
  QStringList short_lots;          // lots left unwritten: a boundary point of theirs is not in the list
  QStringList repeated_lots;       // lots written without the points their boundary gave twice in a row
  bool other_code_page = false;    // the file is not in CP932 (UTF-8): its texts do not read
};

// Why a coordinate reader skipped lines, for its closing message.
struct Skipped_Lines {
  std::vector<Long> all;
  std::vector<Long> too_far;   // a part of `all`
  QStringList short_lots;
  bool other_code_page = false;
};

// A line of a coordinate file that holds a control character (a NUL, a
// tab, DEL; Has_Control_Character of core/Text.h) is damaged: no record of
// these formats holds one, so such a line gives no point.
// A coordinate field of a record from outside: nothing for an empty field,
// text that is no number, or a number Is_Usable_Coordinate refuses, which
// sets `too_far`.
std::optional<Double> Record_Coordinate(const QString& text, bool& too_far);

// What a coordinate reader tells once the file is read: the capacity message
// when the list filled, else "<n> 点読み込みました。" and, where lines were
// skipped, their numbers by why: no point record, or a coordinate too far;
// the lots left unwritten, and a file that is not in CP932.
void Tell_Points_Read(Long points_read, const Skipped_Lines& skipped, bool full);
inline const QString Not_Points_Text = QStringLiteral("読み込めなかった行（点の形でない）： ");
inline const QString Too_Far_Text = QStringLiteral("読み込めなかった行（座標が大きすぎる）： ");
inline const QString Short_Lots_Text = QStringLiteral("境界点がなく書き込まなかった画地： ");
inline const QString Other_Code_Page_Text =
    QStringLiteral("ファイルがシフトJIS（CP932）ではありません。文字は正しく読み込めません。");

// Reads the file into the open site: points are matched by name against the
// points present before the load (and overwritten), all others appended;
// lots become lot files through Save_Kakuti_File, lines CAD lines. A point
// record whose X, Y or H is no number or one Parse_Coordinate refuses is
// skipped. Tells the result with Tell_Points_Read.
Sima_Read_Result Read_Sima_File(const QString& path, Coordinate_File_Kind kind);
// The same on lines already read, without the closing message.
Sima_Read_Result Read_Sima_Lines(const QStringList& lines, Coordinate_File_Kind kind);

// The text lines of the whole site (the file's lines without CR LF).
QStringList Build_Sima_Lines(bool open_lots, const Export_Options& options, bool extended);
// Writes them atomically; false (old file kept) when the file cannot be written.
bool Save_Sima_File(const QString& path, bool open_lots, const Export_Options& options, bool extended);
// The listed points, in list order, with their list indices as numbers.
QStringList Build_Sima_Selected_Lines(std::span<const Long> indices);
bool Save_Sima_Selected(const QString& path, std::span<const Long> indices);
// The quick save of the observation screen: every kind, lots and lines.
bool Save_Quick_Sima(const QString& path);

// One row of the inverse-width table: column texts 1 to 6 as shown.
struct Oudan_Row {
  QString name, station, chainage, height, centre_mark, width;
};
// Kind 1 the SIMA cross-section form, any other the CSV form.
QStringList Build_Oudan_Lines(const std::vector<Oudan_Row>& rows, int kind);
bool Save_Oudan_File(const QString& path, const std::vector<Oudan_Row>& rows, int kind);
// The screen's inverse-width table to KvtFilePath: ".sim" the SIMA form,
// ".csv" the CSV form, any other name nothing.
void Save_Oudan_Data(Main_Screen& screen);

// The shared header lines: "G00,01,<site>[:]," and the three Z00 lines.
QStringList Sima_Header_Lines(bool whole_site);

}  // namespace brolvex
