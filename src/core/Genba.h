// The life of a site ("現場"): a folder DataFolder + GenbaName + "/" holding
// every file of one work site. One site is open at a time; its data lives in
// the shared variables while it is open and reaches the folder only on save.
//
// Which file is read at open, written at save and emptied at a clear is kept
// in one table, Site_File_Table(), one row per site file, read by one loop
// for each of the three jobs. Rows whose routines belong to subsystems built
// later start without them: their files are then neither read nor written
// (what is on disk stays as it is), and Missing_Site_File_Routines() names
// them. Those subsystems install their routines with Install_Site_File_Routines.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/Types.h"

class QWidget;

namespace brolvex {

// ---- Site state besides State.h --------------------------------------------------

inline Integer GenbaOpen = 0;            // -1 while a site is open, 0 at start
inline Byte AutoSaveCounter = 0;         // registrations since the last automatic save
inline Integer KirokuboFileCount = 0;    // record-book files of the session
inline Integer KirokuboFileIndex = 0;
// The operation the data panels of the main menu run (0 none; 4, 5, 10 and
// 11 use the menu's serial port).
inline Byte DataOperation = 0;
// Lots shown on the plan: the vertex total and the lot count. The lot arrays
// belong to the parcel subsystem.
inline Long KakutiVertexTotal = 0;
inline Integer KakutiCount = 0;
// All lot vertices one lot after another (point indices, 1 to
// KakutiVertexTotal) and, at each lot's first vertex, its vertex count with
// the closing repeat (0 elsewhere); per lot its name and label position.
inline std::vector<Long> KakutiVertex(1), KakutiRunLength(1);
inline std::vector<QString> KakutiName(1);
inline std::vector<Double> KakutiLabelX(1), KakutiLabelY(1);
// The drawing sheet's orientation and rotation, set again at every menu activation.
inline Integer PaperOrientation = 2;     // 2 landscape
inline Double ZuRotation = Pi * 0.5;
inline Byte ZuRotateSet = 0;

// Calculation condition "多角、放射、方向角の1秒丸め": kept for the session
// only (not in the settings file), 0 at every start.
inline Byte RoundDirection1Sec = 0;

inline const QString ProductText = QStringLiteral("BrolvexPC  ");
inline const QString VersionText = QStringLiteral("Ver 2.64.8");

// The two window captions of the main menu.
QString Version_Caption();                  // "BrolvexPC  Ver 2.64.8"
QString Site_Caption();                     // "BrolvexPC  [site]"
// The site caption while a site name is kept, else the version caption.
QString Site_Or_Version_Caption();
// The version caption unless a site is open and named.
QString Menu_Caption();

// ---- The site file table ----------------------------------------------------------

enum class Site_Data : int {
  Kanri, Plot, CadLineFile, CadLines, Memo, Route, LastName, Background, DxfBackground,
  SymbolLines, PlanTexts, Markers, LengthLabels, TinDeleted, SysKikai, Brake, Lots,
  AreaWork, Count
};

// A digest of site data in memory: what a row's writer would write, fed in
// as bytes or values, so two digests differ when the files would.
class Site_Digest {
 public:
  void Add_Bytes(const void* bytes, std::size_t size);
  void Add(const QByteArray& bytes);
  void Add(const QString& text);
  void Add(const QStringList& lines);
  void Add(std::int64_t value);
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 0x9e3779b97f4a7c15ULL;
};

struct Site_File_Routines {
  std::function<void()> load;    // reads the file(s) into memory
  std::function<bool()> save;    // writes them; false when the writing failed
  std::function<void()> clear;   // empties the data in memory
  // Feeds what the writer would write now, without changing anything: the
  // changed flag (GenbaChanged) compares it with what it fed at the last
  // save, read or clear.
  std::function<void(Site_Digest&)> digest;
};

struct Site_File_Entry {
  Site_Data id;
  const char* files;       // in the site folder
  int read_step;           // place in the order of reading at open; 0: not read there
  int write_step;          // place in the order of writing at save; 0: not written
  Site_Data read_by;       // the row whose reader brings this data in
  bool clears;             // whether a clear of the site data empties it
  // Whether a change of its data marks the site changed (a digest routine
  // is then due): not for the series of recent names, which every pick and
  // set-up moves on.
  bool watched;
  const char* supplier;    // who supplies the routines
  Site_File_Routines routines;
};

// Every row, one per Site_Data value.
std::span<const Site_File_Entry> Site_File_Table();
// Installs the routines of a row; an empty routine is not available.
void Install_Site_File_Routines(Site_Data id, Site_File_Routines routines);
// "files (supplier): reader/writer/clear" for every routine of a row that
// has a reading, writing or clearing step and no routine for it yet.
QStringList Missing_Site_File_Routines();

// The digest of the site data the save writes: every watched row whose
// writer the save runs (core/State.h's GenbaChanged compares it).
std::uint64_t Site_Data_Digest();

// Reads the site files in the order of the table (the open sequence).
void Read_Site_Files();
// Runs one row's reader or clear, when it is there.
void Load_Site_Data(Site_Data id);
void Clear_Site_Data(Site_Data id);

// ---- Open, save, clear ---------------------------------------------------------------

// Clears all site data in memory; GenbaChanged = 0.
void Clear_Genba_Data();
// Creates the folder GenbaFolder names (a failure is not reported: the
// caller's later writes show it) and clears all site data.
void Make_Genba_Folder();

// Told at the opening of a site whose folder holds a save a kill interrupted
// when steps of it would act through a link (or outside the folder) and
// were left undone; the names of those files follow, one a line.
inline const QString Refused_Save_Steps_Message =
    QStringLiteral("中断された保存の続きで、次のファイルは現場フォルダ内の通常のファイルではないため処理しませんでした。\n");

// Told when a file of the site was not written, appended to or removed
// because it, or a folder on its way, is a link (or not a plain file): the
// names follow, one a line.
inline const QString Refused_Site_Files_Message =
    QStringLiteral("次のファイルは現場フォルダ内の通常のファイルではない(リンクを含む)ため、書き込みも削除もしませんでした。\n");
// Tells the user (sound 2 and the message above) of the site files refused
// since the last call; false when there were none.
bool Tell_Refused_Site_Files();
// For a writer's answer: when it failed, tells the refused files (if any)
// as above; gives the answer back.
bool Tell_If_Refused(bool done);

// Opens the site of that folder name from the site dialog: every site file,
// then the zone and datum chosen in the dialog (nothing chosen: the
// management file's datum stays), which are written back into the management
// file at once. False (sound 2, the open site untouched) without a management file.
bool Open_Genba(const QString& name, Integer zone, std::optional<Byte> datum_index);

// The automatic reopen of the last site at start: true when GenbaName is
// set, the automatic start is on and the site's management file exists;
// then the site is read with its own zone and datum and nothing is written.
// A name that leaves the data folder ("../x") is refused with the message
// below (sound 2), never opened.
bool Can_Reopen_Last_Genba();
inline const QString Site_Name_Outside_Message =
    QStringLiteral("前回の現場名がデータフォルダの外を指しているため、開きませんでした。\n");
void Reopen_Last_Genba();

// Saves every file of the open site (nothing without one). Silent 0 plays the
// save sound at the end. A writer that fails is reported with its files, the
// changed flag stays set and no save sound plays; false then. A file the
// site reaches through a link (Refused_Site_Files_Message) is left out and
// named with the link, and the site's own files are saved without it.
bool Save_Genba_Data(Byte silent);
// Sound 1, the save, the observation field's focus and the save message to a
// linked peer: the entry of the save commands, the peer, the automatic save
// and save-as.
bool Save_Genba_Notify(Byte silent);
// Asks "現場データを保存しますか?" when the site data changed since the last
// save and saves on Yes.
void Ask_Save_Genba();
// After each counted registration: with the automatic save on, counts it and
// saves the site silently once the count reaches or passes AutoSaveEvery (0:
// every registration). CurPointName is kept around the save.
void Count_Auto_Save();

// ---- New site and save-as ---------------------------------------------------------

inline constexpr int MaxNewSiteName = 12;   // characters of a new site's name
inline constexpr int MaxSaveAsName = 21;    // characters of a save-as name

// True when an entry of that name is in the folder, letter case ignored.
bool Folder_Entry_Exists(const QString& folder, const QString& name);
// Creates the site (folder and management file) with its zone and datum and
// opens it empty. False when the name is not one folder name or the
// management file could not be written. A data folder that is not there any
// more is made again, after the message below names it.
bool Create_Genba(const QString& name, Integer zone, std::optional<Byte> datum_index);
inline const QString Data_Folder_Missing_Message =
    QStringLiteral("データフォルダが見つからないため、新しく作成します。\n");
// Copies every plain file (not the folders) of the folder `sub` of the site
// `source` ("" for its own files) into the same folder of `target`, made
// when missing, replacing files of the same name. A link there, or `sub`
// itself a link, is not copied and goes among the refused site files.
bool Copy_Folder_Files(const QString& source, const QString& target, const QString& sub);
// The names of the folders directly inside `folder` (not links to folders).
QStringList Sub_Folder_Names(const QString& folder);
// The folder that holds the open site's folder, without "/" at its end.
QString Genba_Parent_Folder();
// Copies the open site's folder (its files and one level of sub-folders) to
// `target` and saves the data in memory into the copy. The open site stays
// the old one, its changed flag as it was. False when a copy or save failed.
bool Save_Genba_Copy(const QString& target);

// ---- Site dialog lists ----------------------------------------------------------------

// One row of a site-dialog list: the text shown and the real folder or file
// name it stands for, which open and delete use.
struct List_Row {
  QString text;
  QString name;  // the folder or file name on disk
  QString base;  // the file name before its extension (sites: the folder name)
  QString key;   // sort key of observation-file rows
};

struct Dialog_Kind_Info {
  Byte kind;
  QString caption;
  QString extension;   // with its "."; empty for sites
};
// Caption and extension of a dialog kind; nothing for a kind not in use.
std::optional<Dialog_Kind_Info> Genba_Dialog_Kind(Byte kind);
// The folder a kind lists (GenbaFolder, its "横断/" for cross sections, DataFolder for sites).
QString Genba_Dialog_Folder(Byte kind);

// The site rows of DataFolder (folders with a readable management file).
std::vector<List_Row> List_Genba_Sites();
// The file rows of a kind; observation files sorted by their date and time.
std::vector<List_Row> List_Site_Files(Byte kind);
// Up to 16 rows of an observation file's contents for the preview.
QStringList Kvt_Preview_Rows(const QString& path);

// Deletes a site: the files of its "memo", "対回" and "横断" and those
// folders, then its own files and its folder. A folder that still holds
// anything else (another sub-folder, a link) stays with what is left, and
// the user is told what (the message below). Links are never followed.
// False when the name is not a plain folder name of DataFolder or the
// folder stays.
// A site folder that is itself a link is refused and named
// (Refused_Site_Files_Message).
bool Remove_Genba_Folder(const QString& name);
inline const QString Kept_Site_Entries_Message =
    QStringLiteral("現場フォルダには次のものが残っているため、フォルダは削除しませんでした。\n");
// Deletes a listed file of a kind.
bool Remove_Site_File(Byte kind, const QString& file_name);

// Opens a listed file of a kind other than 0 and 9 (sound 2 when it is
// missing); `lots_deleted` reloads every lot first.
bool Open_Site_File(Byte kind, const List_Row& row, bool lots_deleted);
// Loads the chosen observation files into the observation screen's table,
// asking whether to append when it already holds rows.
void Load_Selected_Kvt_Files(const std::vector<List_Row>& chosen);

// Lets the local-coordinate dialog edit the management file of the site of
// that folder name. The open site's data stays as it was whichever way the
// dialog is left; only that site's management file is written (by the dialog).
// False (sound 2) when the site has no management file or the dialog is not
// there. The dialog is centred on `genba`, the site dialog.
bool Edit_Genba_Local_Grid(const QString& name, QWidget* genba = nullptr);

// ---- Start-up ---------------------------------------------------------------------------

// The start values of the menu's load: serial sets, zone, mode, heights.
void Set_Start_Values();
// The quick SIMA file Quick_Sima/Quick.sim, in the settings folder (the
// program folder when it is writable, else the user's folder).
QString Quick_Sima_Path();
// Makes the folder of the quick SIMA file when it is missing; false when it
// cannot be made.
bool Make_Quick_Sima_Folder();
// Makes the quick SIMA folder when missing and deletes its Quick.sim.
void Reset_Quick_Sima();

}  // namespace brolvex
