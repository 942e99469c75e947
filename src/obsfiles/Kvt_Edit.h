// The observation file editor's work on files: the chosen file is copied to
// a working copy in the settings folder ("Dummy.aaa"), its stations listed,
// one station cut out into an extract ("Dummy" + extension) whose field book
// feeds the sketch, an edit applied to the extract and merged back into the
// working copy, and the working copy copied over the chosen file on saving.
// Every rewrite replaces its file in one piece; a failure keeps the old one.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace brolvex {

// ---- Lines.
// One station of the list: its D record's line number (from 1, every line
// counted), its name and the date of the B record before it.
struct Kvt_Edit_Station {
  QString name, date;
  int line_no = 0;
};
struct Kvt_Edit_List {
  std::vector<Kvt_Edit_Station> stations;
  // "単回観測" or "対回観測": the kind of the last station; empty without one.
  QString last_kind;
};
Kvt_Edit_List List_Kvt_Stations(const QStringList& lines);

// The records of the station whose D record is line `line_no`: the last B
// and C lines before it (an empty line for one not seen), the D line and
// every line after it up to the next B, C or D record.
QStringList Station_Extract(const QStringList& lines, int line_no);

// The heights of the first D or F record named `name`: a D gives its
// instrument height (a single blank when it is empty), an F its target height.
struct Point_Heights {
  QString instrument, target;
};
Point_Heights Find_Point_Heights(const QStringList& extract, const QString& name);

// One edit: the point's index in the sketch (1 the station, p the (p - 1)-th
// sight), its old and new name and its heights, from the text
// "index,old,new,IH,FH". A height that is not empty is written with 3
// decimals (text that is no number gives 0.000); an empty one stays empty.
struct Point_Edit {
  int index = 0;
  QString old_name, new_name, instrument_height, target_height;
};
std::optional<Point_Edit> Parse_Point_Edit(const QString& edit_text);

// The extract with the edit applied, from its D record on. Renaming the
// station rewrites its D record; renaming a sight rewrites the F record at
// its place in a single observation and every F record of that name in a set
// observation. `short_records` counts records the edit concerned that were
// too short to rebuild; they are left as they were.
struct Point_Edit_Result {
  QStringList lines;
  int short_records = 0;
};
Point_Edit_Result Apply_Point_Edit_Lines(const QStringList& extract, const Point_Edit& edit, bool is_station);

// The working copy with the station at `line_no` replaced by the extract.
QStringList Merge_Station_Back(const QStringList& work, int line_no, const QStringList& extract);

// ---- Files of the settings folder.
QString Kvt_Edit_Work_Path();       // "Dummy.aaa"
QString Kvt_Edit_Scratch_Path();    // "Dummy.bbb"
QString Kvt_Edit_Extract_Path();    // "Dummy" + ObsFileExt
QString Kvt_Edit_Extract_Base();    // "Dummy": the field book of the extract
QString Kvt_Edit_Book_Base();       // "Dummy1": the field book of the whole working copy

// Copies KvtFilePath to the working copy and lists its stations; nothing,
// after "ファイルがありません。", when the file is missing or cannot be copied.
std::optional<Kvt_Edit_List> Load_Kvt_Stations();
// Writes the extract of the station at `line_no` and makes its field book.
// False when the working copy is missing ("ファイルがありません。") or the
// field book was not made.
bool Make_Station_Extract(int line_no);
// The heights of a point of the extract (both empty when it cannot be read).
Point_Heights Find_Extract_Point_Heights(const QString& name);
// Applies the edit to the extract and merges it into the working copy at
// `line_no`. An empty text changes nothing and gives false. False, with a
// message and the files as they were, when a file is missing or cannot be
// written, and when a record to change is too short to rebuild.
bool Apply_Point_Edit(const QString& edit_text, bool is_station, int line_no);
// Copies the working copy over KvtFilePath: true once copied (then, when
// `announce`, "ＫＶＴファイルを更新しました。"); false after its message.
bool Save_Kvt_Edit(bool announce = true);
// The field book of the working copy shown in the viewer (work mode 58 and
// KvtFilePath set for it meanwhile); nothing without a working copy.
void Show_Kvt_Edit_Field_Book();
// Deletes the working copy.
void Remove_Kvt_Edit_Work();

}  // namespace brolvex
