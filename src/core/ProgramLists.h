// The small lists every site shares, kept as text files beside the program:
// the datum list Datum.qvn, the instrument request timing TsPara.qvn, the
// user paper sizes Youshi.txt and the phrase lists LevelMemo.txt,
// MemoMemo.txt, MemoMemo1.txt and MemoMemo2.txt. CP932 text, CR LF lines,
// fields split at every comma without quoting.
//
// Where these files and the settings file live: the program folder when the
// program may write there (a copy unpacked by the user), otherwise a folder
// of the user's own (an installed program), which is filled from the program
// folder with every file it does not hold yet.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/Types.h"

namespace brolvex {

// ---- Where the settings live -------------------------------------------------

// The folder of the settings file, the program-folder lists, the per-model
// instrument parameter files (Ts_Set/) and the symbols (Pat/), ending with
// "/": AppFolder when it is writable, else the per-user application data
// folder, seeded from AppFolder.
// The choice is made once per AppFolder value; empty while AppFolder is.
QString Settings_Folder();
// Forgets the choice, so the next call looks again (after AppFolder changes).
void Reset_Settings_Folder();
// The choice itself: `app_folder` when `app_writable`, else `user_folder`
// (created when missing and filled with the settings file, the lists,
// Ts_Set/* and Pat/* from `app_folder` that it lacks; a file the user folder
// holds already is never overwritten). Both folders end with "/". When
// the user folder cannot be made, `app_folder` (read-only, but readable).
QString Choose_Settings_Folder(const QString& app_folder, bool app_writable, const QString& user_folder);
// Told when files could not be copied into the user folder (a full disk):
// the folder follows, then the files, one a line. They are copied at the
// next start.
inline const QString User_Folder_Copy_Failed_Message =
    QStringLiteral("利用者フォルダに次のファイルを複写できませんでした。\n");
// True when a file can be created in the folder.
bool Is_Folder_Writable(const QString& folder);
// The path of a file of the settings folder, its name matched without regard
// to case; the name as given when no such file exists yet.
QString Settings_File(const QString& name);

// The data folder (the folder of the sites) of a user who has chosen none:
// AppFolder when the program may write there, else the folder BrolvexPC in
// the user's home folder, made when missing (a visible folder, which
// surveyors copy to a stick). Ends with "/".
QString Default_Data_Folder();
// The data folder to use for the one the settings hold: that one, unless it
// is empty or is the program folder while the program may not write there
// (what an installed program stored as its default before); then
// Default_Data_Folder().
QString Data_Folder_Or_Default(const QString& stored);

// At start: removes the temporary files that saves killed part-way left in
// the program folder and the settings folder (and one level below them), the
// way the opening of a site sweeps its folder.
void Sweep_Program_Folders();

// The names of the files that live in the settings folder.
inline const QStringList Settings_Folder_Files = {
    QStringLiteral("BrolvexCe.ini"), QStringLiteral("Datum.qvn"),     QStringLiteral("TsPara.qvn"),
    QStringLiteral("Youshi.txt"),    QStringLiteral("LevelMemo.txt"), QStringLiteral("MemoMemo.txt"),
    QStringLiteral("MemoMemo1.txt"), QStringLiteral("MemoMemo2.txt")};
// The folders of the settings folder filled from the program folder's copies:
// the instrument parameter files and the symbols.
inline const QStringList Settings_Folder_Folders = {QStringLiteral("Ts_Set"), QStringLiteral("Pat")};

// ---- Datum list ----------------------------------------------------------------

// Fields 5 to 7 of the chosen datum line; kept, used nowhere else.
inline Double DatumExtra1 = 0, DatumExtra2 = 0, DatumExtra3 = 0;

// Field 1 of every datum line that holds a comma, in file order; nothing when
// the list does not exist.
std::optional<QStringList> Read_Datum_Names();

// Fills CmbDatum of a site dialog with the datum names; a missing list
// leaves the combo box as it is.
template <typename Combo>
void Fill_Datum_Combo(Combo& CmbDatum) {
  const auto names = Read_Datum_Names();
  if (!names) return;
  CmbDatum.clear();
  for (const QString& n : *names) CmbDatum.addItem(n);
}

// Makes entry n (the n-th line with a comma, from 1) the site's datum. GRS80
// first; a missing list or entry leaves GRS80 and DatumName as it was. An
// entry with a semi-major axis that is not positive or an inverse flattening
// of 1 or less (or not a number) cannot make an ellipsoid: it is refused with
// a message and GRS80 stays.
void Load_Datum(Integer n);

// ---- Instrument request timing -------------------------------------------------

// The repeat interval (ms) and the repeat count of an unanswered instrument
// request from TsPara.qvn: 300 and 10 without the file or for a missing line.
// An interval that is 0, negative or no number becomes 300 (0 would stop the
// repeat timer); the count is at least 1.
void Load_Ts_Timing(Integer& interval, Integer& repeats);

// ---- User paper sizes ------------------------------------------------------------

// The names of the user papers: field 1 of the odd-numbered lines that hold
// a comma (each paper has a line per orientation). Nothing without the file.
std::optional<QStringList> Read_Paper_Names();
// Line n (with a comma, from 1) of the user paper file: height = field 2 and
// width = field 3, each left as it was when it is no number. False when the
// file or the line does not exist (both values untouched).
bool Load_Paper_Sizes(Integer n, Single& paper_height, Single& paper_width);
// Adds the user paper names to a paper list (CnbYousi of the drawing dialog)
// after the standard papers it already holds.
template <typename Combo>
void Add_Paper_Names(Combo& CnbYousi) {
  if (const auto names = Read_Paper_Names())
    for (const QString& n : *names) CnbYousi.addItem(n);
}

// ---- Phrase lists ----------------------------------------------------------------

// Every line of a settings-folder file, empty ones included; nothing when
// the file does not exist.
std::optional<QStringList> Read_List_File(const QString& file_name);

// The items of a levelling memo box: an empty item, then every non-empty
// line of LevelMemo.txt. `found` tells whether the file exists.
QStringList Read_Level_Memo(bool& found);

// Fills a list or combo box with the lines of the file; a missing file
// leaves it as it is.
template <typename List>
void Load_List_File(List& list, const QString& file_name) {
  const auto lines = Read_List_File(file_name);
  if (!lines) return;
  list.clear();
  for (const QString& l : *lines) list.addItem(l);
}

// Fills a memo combo box of the levelling form: the empty item first, the
// phrases after it; the empty item is selected when the file exists.
template <typename Combo>
void Load_Level_Memo(Combo& combo) {
  bool found = false;
  const QStringList items = Read_Level_Memo(found);
  combo.clear();
  for (const QString& i : items) combo.addItem(i);
  combo.setCurrentIndex(found ? 0 : -1);
}

}  // namespace brolvex
