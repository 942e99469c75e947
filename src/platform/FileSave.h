// Safe saving: a file is written to a temporary file in its own folder,
// flushed to the disk and checked (every byte written, the size on disk the
// size meant), and renamed over the old one only then, so a failed or
// interrupted save leaves the previous file intact, never a truncated or
// empty one, and reports the failure. A full disk shows at the write or at
// the sync; either fails the save.
//
// Several files that belong together (a site's files, the two field books)
// are saved as one whole through a Folder_Save: while one is open, the saves
// and removals of files in its folder are only staged beside the old files
// ("<name>.brolvex-new"); its commit writes a journal naming them, then
// switches them in and removes the journal. A kill before the journal stands
// leaves the old files (the staged ones are swept away by the next
// Finish_Folder_Save); a kill after it is finished by the next
// Finish_Folder_Save, which the opening of a folder's data runs first.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace brolvex {

// Writes the bytes to path atomically; false (old file kept) on any failure.
// A link standing at path is refused: neither followed nor replaced.
// Inside an open Folder_Save of a folder that holds the path, staged instead.
bool Save_File_Atomic(const QString& path, const QByteArray& bytes);
// The same for CP932 lines, each ended by CR LF.
bool Save_Cp932_Lines(const QString& path, const QStringList& lines);
// Removes a file that a save replaces by nothing: true when it is gone (or
// was never there). Inside an open Folder_Save the removal waits for its commit.
bool Remove_Saved_File(const QString& path);

// A save whose bytes are handed over in pieces as they are made, with every
// guarantee of Save_File_Atomic: the pieces go to a temporary file beside
// the path as they come (a large file is never held whole), and the commit syncs it,
// checks its size and renames it over the old file. Without a commit, or
// after any failure, the old file stays as it was. Inside an open
// Folder_Save, or with a save service set, the pieces are kept and the
// commit hands the whole file to Save_File_Atomic.
class Streamed_Save {
 public:
  explicit Streamed_Save(const QString& path);
  ~Streamed_Save();
  Streamed_Save(const Streamed_Save&) = delete;
  Streamed_Save& operator=(const Streamed_Save&) = delete;

  // False once a piece could not be written (the commit then fails too).
  bool Write(const char* bytes, qsizetype size);
  // True when the file now holds every piece, in order; once only.
  bool Commit();

 private:
  QString path_;
  int dir_ = -1;        // the file's folder, open
  QByteArray leaf_, temp_;  // the file's name there and its temporary file's
  std::uint64_t made_dev_ = 0, made_ino_ = 0;  // the temporary file's identity
  QByteArray held_;     // the pieces, when they are not written at once
  int fd_ = -1;
  qsizetype written_ = 0;
  bool ok_ = true;
  bool done_ = false;
};

// One save of several files of a folder (and its sub-folders) as a whole.
// Folder saves nest; a file belongs to the innermost one whose folder holds it.
class Folder_Save {
 public:
  // `folder` with or without its closing "/". An earlier save left unfinished
  // there is finished first.
  explicit Folder_Save(const QString& folder);
  // Without a commit that succeeded: every staged file is removed and the
  // folder stays as it was.
  ~Folder_Save();
  Folder_Save(const Folder_Save&) = delete;
  Folder_Save& operator=(const Folder_Save&) = delete;

  // Switches every staged file in together. False, with the folder as it was,
  // when a file could not be staged or the journal could not be written; false
  // too when a switch step failed after the journal stood (the next
  // Finish_Folder_Save completes it).
  bool Commit();
  // Drops what was staged; the folder stays as it was.
  void Abandon();
  // False once a staged save failed.
  bool Ok() const { return ok_; }

  // Internal: the staging of one save or removal; false when it failed.
  bool Stage(const QString& path, const QByteArray* bytes);
  bool Holds(const QString& path) const;

 private:
  struct Entry {
    QString relative;   // below the folder, with "/"
    bool remove = false;
    // The staged file this save made, known again at the switch by its
    // device and inode: nothing put in its place is switched in.
    bool staged = false;        // this save made a staged file (known or not)
    bool staged_known = false;
    std::uint64_t staged_dev = 0, staged_ino = 0;
  };
  QString folder_;      // with its closing "/"
  std::vector<Entry> entries_;
  Folder_Save* outer_ = nullptr;
  bool ok_ = true;
  bool done_ = false;
};

// Completes a folder save whose switch a kill interrupted, or sweeps away the
// staged files of one that never reached its switch. True when the folder
// then holds one whole save (a journal whose steps could not all be done
// stays for the next try: false). A step acts only on a plain file of the
// folder or of a folder below it, reached through no link, and never through
// a link to the file or to its staged file: a journal from elsewhere (a site
// folder unpacked from an archive) cannot reach outside the folder. The
// steps refused so go into `refused` (their names below the folder), for
// the caller to tell the user; they are never done. The sweep follows no
// link either.
bool Finish_Folder_Save(const QString& folder, QStringList* refused = nullptr);

// Removes the temporary files that single-file saves killed part-way left
// in the folder and in its sub-folders one level down ("<file>.brolvex-tmp"
// with the process id and a count): only those of a process that no longer
// runs, so that another copy of the program keeps its save in progress.
// Links to folders are not followed.
void Sweep_Temporary_Files(const QString& folder);

// ---- Files of a site ------------------------------------------------------------------
//
// Every file the program creates, replaces, appends to or removes inside a
// site folder, and every site sub-folder it lists or makes, is reached
// through these. `name` is the path below the site folder `site` ("memo/3.bmp",
// "/" between its parts); a full path that lies below the site is taken as
// the same. The path is walked from the site folder one folder at a time
// (openat, O_NOFOLLOW), each part matched without regard to case (an exact
// entry wins), so a link anywhere on the way is never followed; a link there,
// or a file that is itself a link, refuses the access: nothing is touched,
// false comes back and the name (below the site) is kept for
// Take_Refused_Site_Files, for the caller to tell the user. A full path
// outside the site is walked from its own folder: only its file is guarded.
// Inside an open Folder_Save of the site, saves and removals are staged as
// Save_File_Atomic and Remove_Saved_File stage them.

// The atomic save of Save_File_Atomic, in the folder reached as above.
bool Site_Save(const QString& site, const QString& name, const QByteArray& bytes);
// The same for CP932 lines, each ended by CR LF.
bool Site_Save_Lines(const QString& site, const QString& name, const QStringList& lines);
// Appends with one write, as Append_Log_Bytes does; a missing file is created.
bool Site_Append(const QString& site, const QString& name, const QByteArray& bytes);
// Removes a plain file: true when it is gone (or was never there).
bool Site_Remove(const QString& site, const QString& name);
// Removes an empty folder of the site: true when it is gone.
bool Site_Remove_Folder(const QString& site, const QString& name);
// Makes the folder and the folders on its way that are missing; true when it
// then stands as a folder reached through no link.
bool Site_Make_Folder(const QString& site, const QString& name);
// The bytes of a plain file of the site, at most `limit` of them; nothing
// when it is missing, a link, larger or unreadable.
std::optional<QByteArray> Site_Read(const QString& site, const QString& name, qsizetype limit);
// The bytes of the plain file at `path` (a site's file or an imported one),
// at most `limit` of them. Its own name is opened without following a link
// and without waiting on a FIFO, and only a plain file of at most `limit`
// bytes, looked at through the open file, is read (a device is never read
// without end, a huge or sparse file never taken into memory). Nothing when
// it is missing, refused or unreadable; `error` receives why: ENOENT, ELOOP
// (a link), EINVAL (not a plain file), EFBIG (larger than `limit`), EIO (its
// size changed while it was read) or the system's error.
std::optional<QByteArray> Read_Plain_File(const QString& path, qsizetype limit, int* error = nullptr);
// The plain file at `path` opened for reading a little at a time, with the checks
// of Read_Plain_File (its size at the opening within `limit`): its
// descriptor, which the caller closes, or -1 with `error` set as there.
int Open_Plain_File(const QString& path, qsizetype limit, int* error = nullptr);
// The most any whole-file read takes.
inline constexpr qsizetype FileReadLimit = qsizetype(256) << 20;
// What a site folder holds, by name: its plain files, its folders and its
// links (to anything, dangling too), each sorted; nothing when the folder
// is reached through a link (refused) or cannot be opened; empty lists when
// it does not exist.
struct Site_Entries {
  QStringList files, folders, links;
};
std::optional<Site_Entries> Site_List(const QString& site, const QString& folder);
// The names refused since the last call (each once), below their site.
QStringList Take_Refused_Site_Files();
// Keeps a name as refused, for an access a caller itself refuses (a link
// it will not copy).
void Refuse_Site_File(const QString& name);

// The names a save uses beside the real files; listings leave them out.
inline constexpr char StagedFileSuffix[] = ".brolvex-new";
inline constexpr char TemporaryFileMark[] = ".brolvex-tmp";
inline constexpr char FolderSaveJournal[] = "brolvex-save.journal";

// Where the bytes of every save go. Without a service set, the bytes are
// written to the disk as above; a service set here (tests use one to make a
// save fail part-way) writes them instead, and its answer is the write's. In
// a folder save it is given the staged file's path.
class File_Save_Service {
 public:
  virtual ~File_Save_Service() = default;
  virtual bool Save(const QString& path, const QByteArray& bytes) = 0;
};
void Set_File_Save_Service(File_Save_Service* service);

// How many times the saves have synced a folder so far: a rename, a new or a
// removed file is lasting only once its folder is synced (tests count them).
std::uint64_t Folder_Syncs();

}  // namespace brolvex
