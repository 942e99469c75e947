#include "platform/FileSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <dirent.h>
#include <mutex>

#include "platform/Cp932.h"
#include "platform/Log_Append.h"
#include "platform/Paths.h"

namespace brolvex {
namespace {

File_Save_Service* save_service = nullptr;
Folder_Save* open_save = nullptr;   // the innermost open folder save
std::atomic<std::uint64_t> folder_syncs{0};

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Makes the entries of the open folder (a rename, a new file, a removal)
// lasting. Folders that cannot be synced (some network file systems) are
// taken as they are.
void Sync_Open_Folder(int dir) {
  ::fsync(dir);
  ++folder_syncs;
}

void Sync_Folder(const QString& folder) {
  const int fd = ::open(Native(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  Sync_Open_Folder(fd);
  ::close(fd);
}

QString Folder_Of(const QString& path) { return QFileInfo(path).absolutePath(); }

// Creates the temporary file at path for writing, with the mode of `like`
// when that file exists, else the usual one for a new file; -1 when it
// cannot be created. The name is one no other save uses: anything already
// there (a link put in its place) makes the save fail, never written through.
int Open_For_Save(const QByteArray& name, const QString& like) {
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat old {};
  if (!like.isEmpty() && ::stat(Native(like).constData(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
  return fd;
}

bool Write_All(int fd, const char* p, qsizetype left) {
  while (left > 0) {
    const ssize_t n = ::write(fd, p, size_t(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= n;
  }
  return true;
}

// Syncs the file, checks that it holds `size` bytes and closes it; on any
// failure (ok false on entry included) the file (`name` in the folder open
// as `dir`, else the working one) is removed and false given.
bool Sync_And_Close(int fd, const QByteArray& name, qsizetype size, bool ok, int dir = AT_FDCWD) {
  // A full disk may only show here, when the data reach the disk.
  if (ok && ::fsync(fd) != 0) ok = false;
  struct stat now {};
  if (ok && (::fstat(fd, &now) != 0 || now.st_size != size)) ok = false;
  if (::close(fd) != 0) ok = false;
  if (!ok) ::unlinkat(dir, name.constData(), 0);
  return ok;
}

// Closes an open file or folder however the access ends.
struct Open_File {
  int fd;
  ~Open_File() {
    if (fd >= 0) ::close(fd);
  }
};

// The identity of a file a save made, to know it again at the switch.
struct File_Identity {
  bool known = false;
  std::uint64_t dev = 0, ino = 0;
  bool Is(const struct stat& st) const { return S_ISREG(st.st_mode) && st.st_dev == dev && st.st_ino == ino; }
};

// Writes the bytes into the new file `name` of the open folder, created
// afresh (O_EXCL, O_NOFOLLOW: whatever stands there, a link put in its place
// included, fails the write and is never written through), with the mode of
// the plain file `like` there when it exists; synced and checked as
// Sync_And_Close does. `made` receives the new file's identity. False, with
// nothing left behind, on any failure.
bool Write_New_In_Folder(int dir, const QByteArray& name, const QByteArray& like, const QByteArray& bytes,
                         File_Identity* made = nullptr) {
  const int fd = ::openat(dir, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstatat(dir, like.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
    ::fchmod(fd, st.st_mode & 07777);
  if (made && ::fstat(fd, &st) == 0) *made = {true, std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
  return Sync_And_Close(fd, name, bytes.size(), Write_All(fd, bytes.constData(), bytes.size()), dir);
}

// Writes the bytes into the file at path (created or emptied), then syncs it
// and checks that the file holds exactly them. The mode is that of `like`
// when that file exists, else the usual one for a new file. On any failure
// the file is removed and false returned.
bool Write_Synced(const QString& path, const QByteArray& bytes, const QString& like) {
  if (save_service) return save_service->Save(path, bytes);
  const QByteArray name = Native(path);
  const int fd = Open_For_Save(name, like);
  if (fd < 0) return false;
  return Sync_And_Close(fd, name, bytes.size(), Write_All(fd, bytes.constData(), bytes.size()));
}

// A name beside path that no other save of this program uses now.
QString Temporary_Beside(const QString& path) {
  static std::atomic<unsigned> counter{0};
  return path + QLatin1String(TemporaryFileMark) + QString::number(::getpid()) + QLatin1Char('-') +
         QString::number(counter++);
}

// Puts the synced temporary file in the place of the old one and makes that
// lasting; on failure the temporary file is removed.
bool Rename_Over(const QString& temp, const QString& path) {
  if (::rename(Native(temp).constData(), Native(path).constData()) != 0) {
    ::unlink(Native(temp).constData());
    return false;
  }
  Sync_Folder(Folder_Of(path));
  return true;
}

// The plain atomic save: a synced temporary file renamed over the old one.
bool Replace_File(const QString& path, const QByteArray& bytes) {
  if (save_service) return save_service->Save(path, bytes);
  const QString temp = Temporary_Beside(path);
  if (!Write_Synced(temp, bytes, path)) return false;
  return Rename_Over(temp, path);
}

QString With_Slash(QString folder) {
  folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

QString Absolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Only the innermost open save takes files.
Folder_Save* Save_Holding(const QString& path) {
  return open_save && open_save->Holds(path) ? open_save : nullptr;
}

// ---- The journal ---------------------------------------------------------------------

constexpr char JournalHead[] = "BrolvexPC folder save 1";
constexpr char JournalEnd[] = "end";

struct Journal_Step {
  QString relative;
  bool remove = false;
  // The staged file the save itself made (not in the journal): the switch
  // moves in that file only.
  File_Identity staged;
};

QByteArray Journal_Bytes(const std::vector<Journal_Step>& steps) {
  QByteArray out = QByteArray(JournalHead) + '\n';
  for (const Journal_Step& s : steps)
    out += (s.remove ? "D " : "W ") + QUrl::toPercentEncoding(s.relative, "/") + '\n';
  out += QByteArray(JournalEnd) + '\n';
  return out;
}

// The steps of a whole journal; nothing when it is not one. What each step
// names is judged when it is done (Open_Step_Folder).
std::optional<std::vector<Journal_Step>> Parse_Journal(const QByteArray& bytes) {
  const QList<QByteArray> lines = bytes.split('\n');
  // head, steps, end, and the empty piece after the last line break
  if (lines.size() < 3 || lines.front() != JournalHead || lines.back() != QByteArray() ||
      lines[lines.size() - 2] != JournalEnd)
    return std::nullopt;
  std::vector<Journal_Step> steps;
  for (qsizetype i = 1; i + 2 < lines.size(); ++i) {
    const QByteArray& l = lines[i];
    if (l.size() < 3 || (l[0] != 'W' && l[0] != 'D') || l[1] != ' ') return std::nullopt;
    steps.push_back({QString::fromUtf8(QByteArray::fromPercentEncoding(l.mid(2))), l[0] == 'D', {}});
  }
  return steps;
}

// True when the entry `name` of the open folder is a plain file, or is not
// there (gone is what a done step leaves); a link, even to a plain file, is not.
bool Plain_Or_Gone(int dir, const QByteArray& name) {
  struct stat st {};
  if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

// Open_Step_Folder's answers besides an open folder.
constexpr int StepRefused = -1;   // the name may not be acted on
constexpr int StepGone = -2;      // a folder on its way is not there: nor is the file
constexpr int StepNotFolder = -3; // a part on its way is a plain file, not a folder (and not a link)

// How Open_Step_Folder walks. A journal names its files exactly; the site's
// writers' names are matched without regard to case (an exact entry wins,
// else the first by name), and they may have the folders on
// the way made. `found` receives the path as it stands on disk.
struct Walk_Options {
  bool no_case = false;
  bool make = false;
  QString* found = nullptr;
};

// The entry of the open folder that `name` names: itself when it is there
// (or when no case-blind look-up is wanted), else the first by name that
// matches it ignoring case, else itself.
QByteArray Entry_Of(int dir, const QString& name, bool no_case) {
  const QByteArray exact = Native(name);
  struct stat st {};
  if (!no_case || ::fstatat(dir, exact.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
    return exact;
  const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* d = fd < 0 ? nullptr : ::fdopendir(fd);
  if (!d) {
    if (fd >= 0) ::close(fd);
    return exact;
  }
  QString best;
  QByteArray best_raw;
  while (const dirent* e = ::readdir(d)) {
    const QString n = QFile::decodeName(e->d_name);
    if (n.compare(name, Qt::CaseInsensitive) == 0 && (best_raw.isEmpty() || n < best)) {
      best = n;
      best_raw = e->d_name;
    }
  }
  ::closedir(d);
  return best_raw.isEmpty() ? exact : best_raw;
}

// The folder that holds the file a save names by `relative` (below root, "/"
// between its parts), opened without following a link at any part below
// root, with the file's own name in `leaf`. StepRefused when the name leaves
// the folder (a "..", a leading "/"), holds an empty part, "." or a NUL, or
// passes through a link or anything but a folder; StepGone when a folder on
// its way does not exist (and is not to be made); StepNotFolder when a part on
// its way is a plain file. Opening each part from the one before keeps a link
// put in meanwhile from being followed.
int Open_Step_Folder(const QString& root, const QString& relative, QByteArray& leaf, const Walk_Options& how = {}) {
  const QStringList parts = relative.split(QLatin1Char('/'));
  for (const QString& part : parts)
    if (part.isEmpty() || part == u"." || part == u".." || part.contains(QChar(0))) return StepRefused;
  int dir = ::open(Native(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  QString found;
  for (qsizetype i = 0; dir >= 0 && i + 1 < parts.size(); ++i) {
    const QByteArray name = Entry_Of(dir, parts[i], how.no_case);
    int sub = ::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0 && errno == ENOENT && how.make && ::mkdirat(dir, name.constData(), 0777) == 0)
      sub = ::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int error = sub < 0 ? errno : 0;
    // A link on the way also answers "not a folder": told apart from a plain file.
    struct stat st {};
    if (error == ENOTDIR && ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
      error = ELOOP;
    ::close(dir);
    dir = sub;
    errno = error;
    found += QFile::decodeName(name) + QLatin1Char('/');
  }
  if (dir < 0) return errno == ENOENT ? StepGone : errno == ENOTDIR ? StepNotFolder : StepRefused;
  leaf = Entry_Of(dir, parts.back(), how.no_case);
  if (how.found) *how.found = found + QFile::decodeName(leaf);
  return dir;
}

// Does one step in its folder: false when it could not be done.
bool Apply_Step(int dir, const QByteArray& leaf, const Journal_Step& step) {
  if (step.remove) return ::unlinkat(dir, leaf.constData(), 0) == 0 || errno == ENOENT;
  const QByteArray staged = leaf + StagedFileSuffix;
  struct stat st {};
  if (::fstatat(dir, staged.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    // Already switched in by an earlier try; in the save's own switch its
    // staged file was taken away.
    return errno == ENOENT && !step.staged.known;
  // Something else put under the staged name (a link) is not switched in.
  if (step.staged.known && !step.staged.Is(st)) return false;
  if (::renameat(dir, staged.constData(), dir, leaf.constData()) != 0) return false;
  // A link put in its place between the look and the rename is not left as
  // the file: it is taken out again (the link only, never what it points to).
  if (::fstatat(dir, leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
    ::unlinkat(dir, leaf.constData(), 0);
    return false;
  }
  return true;
}

// What doing a journal's steps came to.
struct Steps_Done {
  bool ok = true;            // every step that may be done was done
  QStringList refused;       // the names of the steps that may not be done
};

// Does every step; a step that names no plain file of the folder, reached
// through no link (its file or its staged file a link, a folder on its way a
// link), is refused and left undone. Each step is one that may run again: a
// staged file already switched in is not there any more, a removed file is
// gone.
Steps_Done Apply_Steps(const QString& folder, const std::vector<Journal_Step>& steps) {
  Steps_Done done;
  QSet<QString> folders;
  for (const Journal_Step& s : steps) {
    QByteArray leaf;
    const int dir = Open_Step_Folder(folder, s.relative, leaf);
    // Without its folder the file is gone, and so is its staged file.
    if (dir == StepGone) continue;
    const bool plain = dir >= 0 && Plain_Or_Gone(dir, leaf) &&
                       (s.remove || Plain_Or_Gone(dir, leaf + StagedFileSuffix));
    if (!plain) {
      done.refused << s.relative;
    } else {
      folders.insert(Folder_Of(folder + s.relative));
      if (!Apply_Step(dir, leaf, s)) done.ok = false;
    }
    if (dir >= 0) ::close(dir);
  }
  for (const QString& f : folders) Sync_Folder(f);
  return done;
}

bool Is_Save_Leftover(const QString& name) {
  return name.endsWith(QLatin1String(StagedFileSuffix)) || name.contains(QLatin1String(TemporaryFileMark));
}

// The folder and its sub-folders one level down, each with its closing "/";
// a link to a folder is not followed.
QStringList With_Sub_Folders(const QString& folder) {
  QStringList folders{folder};
  for (const QString& sub :
       QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks))
    folders << folder + sub + QLatin1Char('/');
  return folders;
}

// Removes the staged and temporary files of saves that never finished, in
// the folder and its sub-folders one level down.
void Sweep_Leftovers(const QString& folder) {
  for (const QString& f : With_Sub_Folders(folder))
    for (const QString& name : QDir(f).entryList(QDir::Files | QDir::Hidden | QDir::System))
      if (Is_Save_Leftover(name)) QFile::remove(f + name);
}

// True while the process of that id runs (or may: one of another user).
bool Is_Process_Running(qint64 pid) {
  if (pid <= 0 || pid != qint64(pid_t(pid))) return false;
  return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace

void Set_File_Save_Service(File_Save_Service* service) { save_service = service; }

std::uint64_t Folder_Syncs() { return folder_syncs; }

bool Save_File_Atomic(const QString& path, const QByteArray& bytes) {
  if (Folder_Save* s = Save_Holding(path)) return s->Stage(path, &bytes);
  return Replace_File(path, bytes);
}

bool Save_Cp932_Lines(const QString& path, const QStringList& lines) {
  return Save_File_Atomic(path, Join_Cp932_Lines(lines));
}

bool Remove_Saved_File(const QString& path) {
  if (Folder_Save* s = Save_Holding(path)) return s->Stage(path, nullptr);
  if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return true;
  return QFile::remove(path);
}

// ---- Saves written as their bytes are made ------------------------------------------

Streamed_Save::Streamed_Save(const QString& path) : path_(path) {
  // A test's save service and a folder save take the whole file at once.
  if (save_service || Save_Holding(path)) return;
  temp_ = Temporary_Beside(path);
  fd_ = Open_For_Save(Native(temp_), path);
  ok_ = fd_ >= 0;
}

Streamed_Save::~Streamed_Save() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(Native(temp_).constData());
  }
}

bool Streamed_Save::Write(const char* bytes, qsizetype size) {
  if (!ok_ || done_) return false;
  if (fd_ < 0) {
    held_.append(bytes, size);
    return true;
  }
  if (!Write_All(fd_, bytes, size)) return ok_ = false;
  written_ += size;
  return true;
}

bool Streamed_Save::Commit() {
  if (done_) return false;
  done_ = true;
  if (fd_ < 0) return ok_ && Save_File_Atomic(path_, held_);
  const int fd = std::exchange(fd_, -1);
  if (!Sync_And_Close(fd, Native(temp_), written_, ok_)) return false;
  return Rename_Over(temp_, path_);
}

// ---- Folder saves --------------------------------------------------------------------

Folder_Save::Folder_Save(const QString& folder)
    : folder_(With_Slash(Resolve_Path_No_Case(folder))), outer_(open_save) {
  Finish_Folder_Save(folder_);
  open_save = this;
}

Folder_Save::~Folder_Save() {
  if (!done_) Abandon();
  if (open_save == this) open_save = outer_;
}

bool Folder_Save::Holds(const QString& path) const {
  if (done_) return false;
  // The writers resolve their names without regard to case, as the folder was.
  return Absolute(path).startsWith(folder_, Qt::CaseInsensitive);
}

bool Folder_Save::Stage(const QString& path, const QByteArray* bytes) {
  const QString relative = Absolute(path).mid(folder_.size());
  // The staged file is made in the folder of the file, walked to without
  // following a link and reached from then on through its descriptor only:
  // a link put on the way or under the staged name meanwhile is never
  // followed.
  QByteArray leaf;
  const Open_File dir{Open_Step_Folder(folder_, relative, leaf)};
  // Without its folder the file is not there: a removal has nothing to do.
  if (!bytes && dir.fd == StepGone) return true;
  // What its journal could not switch in is not staged either.
  if (dir.fd < 0 || !Plain_Or_Gone(dir.fd, leaf)) {
    ok_ = false;
    return false;
  }
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.relative == relative; });
  if (it == entries_.end()) it = entries_.insert(entries_.end(), Entry{relative});
  // What stands under the staged name (this save's earlier staging of the
  // file, a leftover, a link) goes; the staged file is made afresh.
  const QByteArray staged = leaf + StagedFileSuffix;
  ::unlinkat(dir.fd, staged.constData(), 0);
  it->staged_known = false;
  // A removal replaces what this save staged for the file before.
  it->remove = !bytes;
  if (!bytes) return true;
  bool written = false;
  if (save_service) {
    written = save_service->Save(folder_ + relative + QLatin1String(StagedFileSuffix), *bytes);
  } else {
    File_Identity made;
    written = Write_New_In_Folder(dir.fd, staged, leaf, *bytes, &made);
    it->staged_known = made.known;
    it->staged_dev = made.dev;
    it->staged_ino = made.ino;
  }
  if (!written) ok_ = false;
  return written;
}

void Folder_Save::Abandon() {
  for (const Entry& e : entries_) {
    if (e.remove) continue;
    QByteArray leaf;
    const Open_File dir{Open_Step_Folder(folder_, e.relative, leaf)};
    if (dir.fd < 0) continue;
    const QByteArray staged = leaf + StagedFileSuffix;
    struct stat st {};
    // Only the file this save made goes, never something put in its place.
    const File_Identity made{e.staged_known, e.staged_dev, e.staged_ino};
    if (::fstatat(dir.fd, staged.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && (!made.known || made.Is(st)))
      ::unlinkat(dir.fd, staged.constData(), 0);
  }
  entries_.clear();
  done_ = true;
}

bool Folder_Save::Commit() {
  if (done_) return false;
  if (!ok_) {
    Abandon();
    return false;
  }
  std::vector<Journal_Step> steps;
  QSet<QString> folders;
  for (const Entry& e : entries_) {
    steps.push_back({e.relative, e.remove, {e.staged_known, e.staged_dev, e.staged_ino}});
    folders.insert(Folder_Of(folder_ + e.relative));
  }
  if (steps.empty()) {
    done_ = true;
    return true;
  }
  // The staged files' names reach the disk before the journal that names them.
  for (const QString& f : folders) Sync_Folder(f);
  const QString journal = folder_ + QLatin1String(FolderSaveJournal);
  if (!Replace_File(journal, Journal_Bytes(steps))) {
    Abandon();
    return false;
  }
  // From here on the new save stands: what a kill interrupts is finished later.
  done_ = true;
  entries_.clear();
  const Steps_Done switched = Apply_Steps(folder_, steps);
  if (!switched.ok || !switched.refused.isEmpty()) return false;
  QFile::remove(journal);
  Sync_Folder(folder_);
  return true;
}

bool Finish_Folder_Save(const QString& folder, QStringList* refused) {
  const QString root = With_Slash(folder);
  const QString journal = root + QLatin1String(FolderSaveJournal);
  if (QFileInfo::exists(journal)) {
    QFile f(journal);
    std::optional<std::vector<Journal_Step>> steps;
    if (f.open(QIODevice::ReadOnly)) steps = Parse_Journal(f.read(1 << 20));
    f.close();
    if (steps) {
      const Steps_Done done = Apply_Steps(root, *steps);
      if (refused) *refused = done.refused;
      if (!done.ok) return false;
    }
    QFile::remove(journal);
    Sync_Folder(root);
  }
  Sweep_Leftovers(root);
  return true;
}

void Sweep_Temporary_Files(const QString& folder) {
  if (folder.isEmpty()) return;
  static const QRegularExpression temporary(QRegularExpression::escape(QLatin1String(TemporaryFileMark)) +
                                            QStringLiteral("([0-9]{1,10})-[0-9]+$"));
  for (const QString& f : With_Sub_Folders(With_Slash(folder)))
    for (const QString& name : QDir(f).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
      const QRegularExpressionMatch m = temporary.match(name);
      if (m.hasMatch() && !Is_Process_Running(m.captured(1).toLongLong())) QFile::remove(f + name);
    }
}

// ---- Files of a site -----------------------------------------------------------------

namespace {

std::mutex refused_lock;
QStringList refused_names;

// Keeps the name for the caller's message; always false, the access's answer.
bool Refused(const QString& name) {
  Refuse_Site_File(name);
  return false;
}

// For an entry that may not be acted on: refused when it is a link, else
// only a failure (a folder where a file is meant, a device); false.
bool Refused_If_Link(int dir, const QByteArray& leaf, const QString& name) {
  struct stat st {};
  if (::fstatat(dir, leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) return Refused(name);
  return false;
}

// Where the walk starts and the path below it: the site folder for a name
// below it, the file's own folder for a full path outside it.
struct Site_Name {
  QString root;       // with its closing "/"
  QString relative;
};

// The parts of a name below a folder, "/" between them: doubled "/" and "."
// parts dropped; a ".." is kept, for the walk to refuse.
QString Tidy_Relative(const QString& name) {
  QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  parts.removeAll(QStringLiteral("."));
  return parts.join(QLatin1Char('/'));
}

Site_Name Split_Site_Name(const QString& site, const QString& name) {
  const QString root = With_Slash(site.isEmpty() ? QStringLiteral(".") : site);
  if (!QDir::isAbsolutePath(name)) return {root, Tidy_Relative(name)};
  // A path written as the site folder and a name below it stays below it:
  // its ".." parts are refused, never resolved past the site.
  const QString given = site.endsWith(QLatin1Char('/')) ? site : site + QLatin1Char('/');
  for (const QString& prefix : {root, given})
    if (!site.isEmpty() && name.startsWith(prefix)) return {root, Tidy_Relative(name.mid(prefix.size()))};
  const QString full = Absolute(name);
  if (full.startsWith(root)) return {root, full.mid(root.size())};
  return {With_Slash(Folder_Of(full)), QFileInfo(full).fileName()};
}

// One access to a site name: the folder that holds it, walked case-blind
// (Open_Step_Folder's answers in `fd` when it could not be opened), the
// entry's own name there and its full path on disk. An empty name (the site
// folder itself) walks nowhere.
struct Site_Access {
  Site_Name n;
  QByteArray leaf;
  QString path;
  int fd = StepRefused;

  Site_Access(const QString& site, const QString& name, bool make = false) : n(Split_Site_Name(site, name)) {
    if (n.relative.isEmpty()) return;
    QString below;
    fd = Open_Step_Folder(n.root, n.relative, leaf, {true, make, &below});
    path = n.root + below;
  }
  ~Site_Access() {
    if (fd >= 0) ::close(fd);
  }
  Site_Access(const Site_Access&) = delete;
  Site_Access& operator=(const Site_Access&) = delete;

  // True when the folder is open; a link on the way is refused (and named).
  bool Open() const {
    if (fd == StepRefused && !n.relative.isEmpty()) Refused(n.relative);
    return fd >= 0;
  }
  // For an entry that may not be acted on; false.
  bool Refuse_If_Link() const { return Refused_If_Link(fd, leaf, n.relative); }
};

// The atomic save inside the open folder: a synced temporary file beside
// the old one (created afresh, never through a link), renamed over it.
bool Save_In_Folder(int dir, const QByteArray& leaf, const QByteArray& bytes) {
  const QByteArray temp = Native(Temporary_Beside(QFile::decodeName(leaf)));
  if (!Write_New_In_Folder(dir, temp, leaf, bytes)) return false;
  if (::renameat(dir, temp.constData(), dir, leaf.constData()) != 0) {
    ::unlinkat(dir, temp.constData(), 0);
    return false;
  }
  Sync_Open_Folder(dir);
  return true;
}

// The entries of an open folder, sorted by name; the descriptor is taken.
Site_Entries Entries_Of(int fd) {
  Site_Entries out;
  DIR* d = ::fdopendir(fd);
  if (!d) {
    ::close(fd);
    return out;
  }
  while (const dirent* e = ::readdir(d)) {
    const QByteArray raw(e->d_name);
    if (raw == "." || raw == "..") continue;
    struct stat st {};
    if (::fstatat(::dirfd(d), raw.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const QString name = QFile::decodeName(raw);
    if (S_ISLNK(st.st_mode)) out.links << name;
    else if (S_ISDIR(st.st_mode)) out.folders << name;
    else if (S_ISREG(st.st_mode)) out.files << name;
  }
  ::closedir(d);
  out.files.sort();
  out.folders.sort();
  out.links.sort();
  return out;
}

}  // namespace

void Refuse_Site_File(const QString& name) {
  std::lock_guard lock(refused_lock);
  if (!refused_names.contains(name)) refused_names << name;
}

QStringList Take_Refused_Site_Files() {
  std::lock_guard lock(refused_lock);
  return std::exchange(refused_names, QStringList());
}

bool Site_Save(const QString& site, const QString& name, const QByteArray& bytes) {
  const Site_Access a(site, name);
  if (!a.Open()) return false;
  if (!Plain_Or_Gone(a.fd, a.leaf)) return a.Refuse_If_Link();
  // A folder save stages it (and checks its staged file the same way).
  if (save_service || Save_Holding(a.path)) return Save_File_Atomic(a.path, bytes);
  return Save_In_Folder(a.fd, a.leaf, bytes);
}

bool Site_Save_Lines(const QString& site, const QString& name, const QStringList& lines) {
  return Site_Save(site, name, Join_Cp932_Lines(lines));
}

bool Site_Append(const QString& site, const QString& name, const QByteArray& bytes) {
  const Site_Access a(site, name);
  if (!a.Open()) return false;
  // O_NOFOLLOW: a link, dangling or not, is neither followed nor created through.
  const int fd =
      ::openat(a.fd, a.leaf.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return errno == ELOOP ? Refused(a.n.relative) : false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  return Append_Log_To(fd, a.path, bytes);
}

namespace {

// Removes a plain file, or an empty folder, of the site: true when it is gone.
bool Remove_Site_Entry(const QString& site, const QString& name, bool folder) {
  const Site_Access a(site, name);
  if (a.fd == StepGone) return true;
  if (!a.Open()) return false;
  struct stat st {};
  if (::fstatat(a.fd, a.leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return a.Refuse_If_Link();
  if (folder) return ::unlinkat(a.fd, a.leaf.constData(), AT_REMOVEDIR) == 0;
  if (Save_Holding(a.path)) return Remove_Saved_File(a.path);
  return ::unlinkat(a.fd, a.leaf.constData(), 0) == 0 || errno == ENOENT;
}

}  // namespace

bool Site_Remove(const QString& site, const QString& name) { return Remove_Site_Entry(site, name, false); }

bool Site_Remove_Folder(const QString& site, const QString& name) { return Remove_Site_Entry(site, name, true); }

bool Site_Make_Folder(const QString& site, const QString& name) {
  const Site_Access a(site, name, true);
  // The site folder itself.
  if (a.n.relative.isEmpty()) return QFileInfo(a.n.root).isDir();
  if (!a.Open()) return false;
  ::mkdirat(a.fd, a.leaf.constData(), 0777);
  const int made = ::openat(a.fd, a.leaf.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (made < 0) return a.Refuse_If_Link();
  ::close(made);
  return true;
}

std::optional<QByteArray> Site_Read(const QString& site, const QString& name, qsizetype limit) {
  const Site_Access a(site, name);
  if (!a.Open()) return std::nullopt;
  const int fd = ::openat(a.fd, a.leaf.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP) Refused(a.n.relative);
    return std::nullopt;
  }
  const Open_File file{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit) return std::nullopt;
  QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
  qsizetype got = 0;
  while (got < bytes.size()) {
    const ssize_t r = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += r;
  }
  if (got != bytes.size()) return std::nullopt;
  return bytes;
}

std::optional<Site_Entries> Site_List(const QString& site, const QString& folder) {
  const Site_Access a(site, folder);
  if (a.n.relative.isEmpty()) {
    const int fd = ::open(Native(a.n.root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return Entries_Of(fd);
  }
  if (a.fd == StepGone) return Site_Entries{};
  if (!a.Open()) return std::nullopt;
  const int fd = ::openat(a.fd, a.leaf.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Site_Entries{};
    return a.Refuse_If_Link(), std::nullopt;
  }
  return Entries_Of(fd);
}

}  // namespace brolvex
