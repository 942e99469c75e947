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
#include "platform/System_Calls.h"

namespace brolvex {
namespace {

File_Save_Service* save_service = nullptr;
Folder_Save* open_save = nullptr;   // the innermost open folder save
std::atomic<std::uint64_t> folder_syncs{0};

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Closes an open file or folder however the access ends.
struct Open_File {
  int fd;
  explicit Open_File(int f) : fd(f) {}
  ~Open_File() {
    if (fd >= 0) sys::Close(fd);
  }
  Open_File(const Open_File&) = delete;
  Open_File& operator=(const Open_File&) = delete;
};

// Makes the entries of the open folder (a rename, a new file, a removal)
// lasting. Folders that cannot be synced (some network file systems) are
// taken as they are.
void Sync_Open_Folder(int dir) {
  sys::Sync(dir);
  ++folder_syncs;
}

// The folder at path ("" is the working one), opened; -1 when it cannot be.
int Open_Folder(const QString& folder) {
  return sys::Open(AT_FDCWD, Native(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                   O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void Sync_Folder(const QString& folder) {
  const Open_File dir{Open_Folder(folder)};
  if (dir.fd >= 0) Sync_Open_Folder(dir.fd);
}

QString Folder_Of(const QString& path) { return QFileInfo(path).absolutePath(); }
QByteArray Leaf_Of(const QString& path) { return Native(QFileInfo(path).fileName()); }

bool Write_All(int fd, const char* p, qsizetype left) {
  while (left > 0) {
    const ssize_t n = sys::Write(fd, p, size_t(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= n;
  }
  return true;
}

// Syncs the file, checks that it holds `size` bytes and closes it; on any
// failure (ok false on entry included) the file (`name` in the open folder
// `dir`) is removed and false given.
bool Sync_And_Close(int fd, const QByteArray& name, qsizetype size, bool ok, int dir) {
  // A full disk may only show here, when the data reach the disk.
  if (ok && sys::Sync(fd) != 0) ok = false;
  struct stat now {};
  if (ok && (sys::Look(fd, &now) != 0 || now.st_size != size)) ok = false;
  if (sys::Close(fd) != 0) ok = false;
  if (!ok) sys::Remove(dir, name.constData());
  return ok;
}

// The identity of a file a save made, to know it again at the switch.
struct File_Identity {
  bool known = false;
  std::uint64_t dev = 0, ino = 0;
  bool Is(const struct stat& st) const { return S_ISREG(st.st_mode) && st.st_dev == dev && st.st_ino == ino; }
};

File_Identity Identity_Of(const struct stat& st) { return {true, std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)}; }

// Creates the new file `name` of the open folder for writing, afresh
// (O_EXCL, O_NOFOLLOW: whatever stands there, a link put in its place
// included, fails it and is never written through), with the mode of the
// plain file `like` there when it exists. `made` receives its identity; -1,
// with nothing left behind, when it cannot be made.
int Create_In_Folder(int dir, const QByteArray& name, const QByteArray& like, File_Identity& made) {
  const int fd = sys::Open(dir, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat st {};
  if (!like.isEmpty() && sys::Look_At(dir, like.constData(), &st) == 0 && S_ISREG(st.st_mode))
    sys::Change_Mode(fd, st.st_mode & 07777);
  if (sys::Look(fd, &st) != 0) {
    sys::Close(fd);
    sys::Remove(dir, name.constData());
    return -1;
  }
  made = Identity_Of(st);
  return fd;
}

// Writes the bytes into the new file `name` of the open folder, made as
// Create_In_Folder makes it, synced and checked as Sync_And_Close does.
// False, with nothing left behind, on any failure.
bool Write_New_In_Folder(int dir, const QByteArray& name, const QByteArray& like, const QByteArray& bytes,
                         File_Identity& made) {
  const int fd = Create_In_Folder(dir, name, like, made);
  if (fd < 0) return false;
  return Sync_And_Close(fd, name, bytes.size(), Write_All(fd, bytes.constData(), bytes.size()), dir);
}

// A name beside `name` that no other save of this program uses now.
QByteArray Temporary_Beside(const QByteArray& name) {
  static std::atomic<unsigned> counter{0};
  return name + TemporaryFileMark + QByteArray::number(::getpid()) + '-' + QByteArray::number(counter++);
}

// ---- Switching a file into its place -------------------------------------------------

// What putting a file in its place came to.
enum class Switched { Done, Gone, Refused, Failed };

// One file put in its place, with what is needed to undo it: the old file
// under a second name of its own until the switch is made lasting or undone.
struct Switch {
  Switched result = Switched::Failed;
  QByteArray kept;          // the old file's second name; empty when there was none
  File_Identity in;         // the file that went in
};

// Gives the entry `to` of the open folder a second name of its own (a hard
// link; where the file system has none, FAT say, the entry is moved there
// and its place stays empty until the switch). False when it cannot.
bool Keep_Old(int dir, const QByteArray& to, Switch& s) {
  s.kept = Temporary_Beside(to);
  if (sys::Link(dir, to.constData(), dir, s.kept.constData()) == 0 ||
      sys::Rename(dir, to.constData(), dir, s.kept.constData()) == 0)
    return true;
  s.kept.clear();
  return false;
}

// Undoes a switch or a removal: the old file back in its place by its second
// name (whatever went in goes by that), or, where there was no old file, the
// file that went in taken out again when it is still that file, or a link.
// True when the place holds what it held before.
bool Undo_Switch(int dir, const QByteArray& to, Switch& s) {
  if (!s.kept.isEmpty()) {
    if (sys::Rename(dir, s.kept.constData(), dir, to.constData()) != 0) return false;
    // A rename between two names of one file leaves both: the second goes.
    sys::Remove(dir, s.kept.constData());
    s.kept.clear();
    return true;
  }
  struct stat st {};
  if (sys::Look_At(dir, to.constData(), &st) != 0) return errno == ENOENT;
  if (!S_ISLNK(st.st_mode) && !s.in.Is(st)) return false;
  return sys::Remove(dir, to.constData()) == 0;
}

// Drops the old file's second name once the switch stands.
void Drop_Kept(int dir, Switch& s) {
  if (!s.kept.isEmpty()) sys::Remove(dir, s.kept.constData());
  s.kept.clear();
}

// Puts the file `from` of the open folder in the place of `to`, only when it
// is a plain file and, when `meant` is known, that very file (Refused
// otherwise; Gone when nothing is there). The old file keeps a second name
// (Keep_Old) across the rename, and the file then found in its place is
// compared with the one looked at before it: when something else was put
// under `from` in between (a link), the old file is put back by its second
// name. So nothing but the file meant ever stays in the old one's place, and
// the old one is never removed by a switch that fails. The second name of a
// switch done stays, for the caller to drop or to undo it by.
Switch Switch_In(int dir, const QByteArray& from, const QByteArray& to, const File_Identity& meant) {
  Switch s;
  struct stat st {};
  if (sys::Look_At(dir, from.constData(), &st) != 0) {
    s.result = errno == ENOENT ? Switched::Gone : Switched::Failed;
    return s;
  }
  if (!S_ISREG(st.st_mode) || (meant.known && !meant.Is(st))) {
    s.result = Switched::Refused;
    return s;
  }
  s.in = Identity_Of(st);
  struct stat old {};
  if (sys::Look_At(dir, to.constData(), &old) == 0) {
    // A link in the file's place is neither written through nor replaced:
    // the file it leads to may be anyone's, and the user asked for this name.
    if (S_ISLNK(old.st_mode)) {
      s.result = Switched::Refused;
      errno = ELOOP;
      return s;
    }
    // A folder is never moved aside for a file.
    if (S_ISDIR(old.st_mode) || !Keep_Old(dir, to, s)) return s;
  } else if (errno != ENOENT) {
    return s;
  }
  if (sys::Rename(dir, from.constData(), dir, to.constData()) != 0) {
    // The old file is back under its own name (a second name of it goes).
    if (!s.kept.isEmpty()) Undo_Switch(dir, to, s);
    return s;
  }
  const bool looked = sys::Look_At(dir, to.constData(), &st) == 0;
  if (looked && s.in.Is(st)) {
    s.result = Switched::Done;
    return s;
  }
  // Something else went in (or what went in cannot be told): the old file
  // goes back.
  Undo_Switch(dir, to, s);
  s.result = looked ? Switched::Refused : Switched::Failed;
  return s;
}

// The atomic save inside the open folder: a synced temporary file beside
// the old one (created afresh, never through a link), switched in over it.
bool Save_In_Folder(int dir, const QByteArray& leaf, const QByteArray& bytes) {
  const QByteArray temp = Temporary_Beside(leaf);
  File_Identity made;
  if (!Write_New_In_Folder(dir, temp, leaf, bytes, made)) return false;
  Switch s = Switch_In(dir, temp, leaf, made);
  if (s.result != Switched::Done) {
    // Only the file this save made goes, never something put in its place.
    struct stat st {};
    if (sys::Look_At(dir, temp.constData(), &st) == 0 && made.Is(st)) sys::Remove(dir, temp.constData());
    return false;
  }
  Drop_Kept(dir, s);
  Sync_Open_Folder(dir);
  return true;
}

// The plain atomic save: a synced temporary file switched in over the old one.
bool Replace_File(const QString& path, const QByteArray& bytes) {
  if (save_service) return save_service->Save(path, bytes);
  const Open_File dir{Open_Folder(Folder_Of(path))};
  return dir.fd >= 0 && Save_In_Folder(dir.fd, Leaf_Of(path), bytes);
}

// The bytes of the plain file `name` of the open folder, at most `limit` of
// them, opened without following a link or waiting on a FIFO; `error`
// receives the reason when there are none (ELOOP for a link, EFBIG for a
// file past the limit, EINVAL for anything but a plain file, EIO for a file
// that changed its size while it was read).
// The plain file `name` of the open folder, opened for reading as
// Read_In_Folder opens it: its descriptor (the caller closes it) and its
// size, or -1 with `error` set.
int Open_In_Folder(int dir, const QByteArray& name, qsizetype limit, qsizetype* size, int* error) {
  const auto fail = [&](int e, int fd) {
    if (fd >= 0) sys::Close(fd);
    if (error) *error = e;
    return -1;
  };
  const int fd = sys::Open(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(errno, -1);
  struct stat st {};
  if (sys::Look(fd, &st) != 0) return fail(errno, fd);
  if (!S_ISREG(st.st_mode)) return fail(EINVAL, fd);
  if (st.st_size > limit) return fail(EFBIG, fd);
  *size = qsizetype(st.st_size);
  return fd;
}

std::optional<QByteArray> Read_In_Folder(int dir, const QByteArray& name, qsizetype limit, int* error = nullptr) {
  const auto fail = [&](int e) {
    if (error) *error = e;
    return std::optional<QByteArray>();
  };
  qsizetype size = 0;
  const Open_File file{Open_In_Folder(dir, name, limit, &size, error)};
  if (file.fd < 0) return std::nullopt;
  QByteArray bytes(size, Qt::Uninitialized);
  qsizetype got = 0;
  while (got < bytes.size()) {
    const ssize_t r = sys::Read(file.fd, bytes.data() + got, size_t(bytes.size() - got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return fail(errno);
    if (r == 0) break;
    got += r;
  }
  // A file that shrank or grew while it was read is not taken as whole.
  char more = 0;
  if (got != bytes.size() || sys::Read(file.fd, &more, 1) != 0) return fail(EIO);
  return bytes;
}

// The entries of an open folder, sorted by name; the descriptor is taken.
Site_Entries Entries_Of(int fd) {
  Site_Entries out;
  DIR* d = sys::List(fd);
  if (!d) return out;
  while (const dirent* e = ::readdir(d)) {
    const QByteArray raw(e->d_name);
    if (raw == "." || raw == "..") continue;
    struct stat st {};
    if (sys::Look_At(::dirfd(d), raw.constData(), &st) != 0) continue;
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

// The entries of the open folder `dir`, which stays open.
Site_Entries Entries_In(int dir) {
  const int fd = sys::Open(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd < 0 ? Site_Entries{} : Entries_Of(fd);
}

// Removes the plain files and links of the open folder, and of its folders
// one level down (reached through no link), whose names `leftover` accepts.
template <typename Leftover>
void Remove_Leftovers(int dir, const Leftover& leftover, int depth = 1) {
  const Site_Entries entries = Entries_In(dir);
  for (const QStringList* names : {&entries.files, &entries.links})
    for (const QString& name : *names)
      if (leftover(name)) sys::Remove(dir, Native(name).constData());
  if (depth == 0) return;
  for (const QString& name : entries.folders) {
    const Open_File sub{sys::Open(dir, Native(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    if (sub.fd >= 0) Remove_Leftovers(sub.fd, leftover, depth - 1);
  }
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
constexpr qsizetype JournalLimit = 1 << 20;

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

// Takes the journal of the open folder away. Where it cannot be removed it
// is emptied (a journal that is not whole names no step), so that it never
// names steps again that were undone.
bool Drop_Journal(int dir) {
  if (sys::Remove(dir, FolderSaveJournal) == 0 || errno == ENOENT) return true;
  return Save_In_Folder(dir, FolderSaveJournal, QByteArray());
}

// True when the entry `name` of the open folder is a plain file, or is not
// there (gone is what a done step leaves); a link, even to a plain file, is not.
bool Plain_Or_Gone(int dir, const QByteArray& name) {
  struct stat st {};
  if (sys::Look_At(dir, name.constData(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

// Open_Step_Folder's answers besides an open folder.
constexpr int StepRefused = -1;   // the name may not be acted on
constexpr int StepGone = -2;      // a folder on its way is not there: nor is the file
constexpr int StepNotFolder = -3; // a part on its way is a plain file, not a folder (and not a link)
constexpr int StepFailed = -4;    // a folder on its way could not be opened (an I/O error, no access)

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
  if (!no_case || sys::Look_At(dir, exact.constData(), &st) == 0 || errno != ENOENT) return exact;
  const int fd = sys::Open(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* d = fd < 0 ? nullptr : sys::List(fd);
  if (!d) return exact;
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
// its way is a plain file; StepFailed when a folder could not be opened. Opening each part from the one before keeps a link
// put in meanwhile from being followed.
int Open_Step_Folder(const QString& root, const QString& relative, QByteArray& leaf, const Walk_Options& how = {}) {
  const QStringList parts = relative.split(QLatin1Char('/'));
  for (const QString& part : parts)
    if (part.isEmpty() || part == u"." || part == u".." || part.contains(QChar(0))) return StepRefused;
  int dir = Open_Folder(root);
  QString found;
  for (qsizetype i = 0; dir >= 0 && i + 1 < parts.size(); ++i) {
    const QByteArray name = Entry_Of(dir, parts[i], how.no_case);
    int sub = sys::Open(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0 && errno == ENOENT && how.make && sys::Make_Folder(dir, name.constData(), 0777) == 0)
      sub = sys::Open(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int error = sub < 0 ? errno : 0;
    // A link on the way also answers "not a folder": told apart from a plain file.
    struct stat st {};
    if (error == ENOTDIR && sys::Look_At(dir, name.constData(), &st) == 0 && S_ISLNK(st.st_mode)) error = ELOOP;
    sys::Close(dir);
    dir = sub;
    errno = error;
    found += QFile::decodeName(name) + QLatin1Char('/');
  }
  // Only a link on the way (or a name that leaves the folder) is a refusal;
  // an error of the disk is a failure.
  if (dir < 0) return errno == ENOENT ? StepGone : errno == ENOTDIR ? StepNotFolder : errno == ELOOP ? StepRefused : StepFailed;
  leaf = Entry_Of(dir, parts.back(), how.no_case);
  if (how.found) *how.found = found + QFile::decodeName(leaf);
  return dir;
}

// One step of a journal being done: its folder, its file and the switch.
struct Step_Work {
  int dir = -1;
  QByteArray leaf;
  Switch done;
  Step_Work() = default;
  Step_Work(const Step_Work&) = delete;
  Step_Work(Step_Work&& o) noexcept : dir(std::exchange(o.dir, -1)), leaf(std::move(o.leaf)), done(std::move(o.done)) {}
  ~Step_Work() {
    if (dir >= 0) sys::Close(dir);
  }
};

// Does one step in its open folder. A removal moves the file to a second
// name (Keep_Old), dropped once the whole save stands.
Switched Apply_Step(Step_Work& w, const Journal_Step& step) {
  if (!step.remove) {
    w.done = Switch_In(w.dir, w.leaf + StagedFileSuffix, w.leaf, step.staged);
    return w.done.result;
  }
  struct stat st {};
  if (sys::Look_At(w.dir, w.leaf.constData(), &st) != 0)
    return w.done.result = errno == ENOENT ? Switched::Gone : Switched::Failed;
  if (!S_ISREG(st.st_mode)) return w.done.result = Switched::Refused;
  w.done.in = Identity_Of(st);
  w.done.kept = Temporary_Beside(w.leaf);
  if (sys::Rename(w.dir, w.leaf.constData(), w.dir, w.done.kept.constData()) != 0) {
    w.done.kept.clear();
    return w.done.result = Switched::Failed;
  }
  return w.done.result = Switched::Done;
}

// What doing a journal's steps came to.
struct Steps_Done {
  bool ok = true;            // every step that may be done was done
  bool undone = true;        // after a failure of a whole switch: every step done was undone
  QStringList refused;       // the names of the steps that may not be done
};

// Does every step; a step that names no plain file of the folder, reached
// through no link (its file or its staged file a link, a folder on its way a
// link), is refused and left undone. Each step is one that may run again: a
// staged file already switched in is not there any more, a removed file is
// gone. In a save's own switch (`whole`), the first step that fails or is
// refused undoes every step done before it and removes the staged files
// of the rest: the folder keeps the old save whole.
Steps_Done Apply_Steps(const QString& folder, const std::vector<Journal_Step>& steps, bool whole) {
  Steps_Done out;
  std::vector<Step_Work> work;
  QSet<QString> folders;
  std::size_t done = 0;
  for (; done < steps.size(); ++done) {
    const Journal_Step& s = steps[done];
    Step_Work w;
    w.dir = Open_Step_Folder(folder, s.relative, w.leaf);
    // Without its folder the file is gone, and so is its staged file: a
    // removal is done, a switch was done before (or, in the save's own
    // switch, its staged file was taken away).
    if (w.dir == StepGone) {
      w.dir = -1;
      if (whole && !s.remove) out.ok = false;
      work.push_back(std::move(w));
      if (!out.ok) break;
      continue;
    }
    // An entry that cannot be looked at is a failure (the step is tried
    // again), one that is no plain file a refusal.
    bool unknown = w.dir == StepFailed;
    const auto plain_or_gone = [&](const QByteArray& name) {
      struct stat st {};
      if (sys::Look_At(w.dir, name.constData(), &st) == 0) return S_ISREG(st.st_mode);
      unknown = errno != ENOENT;
      return !unknown;
    };
    const bool plain = w.dir >= 0 && plain_or_gone(w.leaf) && (s.remove || plain_or_gone(w.leaf + StagedFileSuffix));
    const Switched r = plain ? Apply_Step(w, s) : unknown ? Switched::Failed : Switched::Refused;
    if (r == Switched::Refused) out.refused << s.relative;
    // Already switched in by an earlier try; in the save's own switch its
    // staged file was taken away.
    if (r == Switched::Failed || (r == Switched::Gone && whole && !s.remove)) out.ok = false;
    if (plain) folders.insert(Folder_Of(folder + s.relative));
    work.push_back(std::move(w));
    if (whole && (!out.ok || !out.refused.isEmpty())) break;
  }
  if (whole && (!out.ok || !out.refused.isEmpty())) {
    for (std::size_t i = work.size(); i-- > 0;)
      if (work[i].done.result == Switched::Done && !Undo_Switch(work[i].dir, work[i].leaf, work[i].done))
        out.undone = false;
    // The staged files of the steps not reached, this save's own only.
    if (out.undone)
      for (std::size_t i = done; i < steps.size(); ++i) {
        QByteArray leaf;
        const Open_File dir{Open_Step_Folder(folder, steps[i].relative, leaf)};
        const QByteArray staged = leaf + StagedFileSuffix;
        struct stat st {};
        if (dir.fd >= 0 && !steps[i].remove && sys::Look_At(dir.fd, staged.constData(), &st) == 0 &&
            steps[i].staged.Is(st))
          sys::Remove(dir.fd, staged.constData());
      }
  } else {
    for (Step_Work& w : work)
      if (w.done.result == Switched::Done) Drop_Kept(w.dir, w.done);
  }
  work.clear();
  for (const QString& f : folders) Sync_Folder(f);
  return out;
}

bool Is_Save_Leftover(const QString& name) {
  return name.endsWith(QLatin1String(StagedFileSuffix)) || name.contains(QLatin1String(TemporaryFileMark));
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
  const Open_File dir{Open_Folder(Folder_Of(path))};
  if (dir.fd < 0) return errno == ENOENT;
  return sys::Remove(dir.fd, Leaf_Of(path).constData()) == 0 || errno == ENOENT;
}

// ---- Saves written as their bytes are made ------------------------------------------

Streamed_Save::Streamed_Save(const QString& path) : path_(path) {
  // A test's save service and a folder save take the whole file at once.
  if (save_service || Save_Holding(path)) return;
  dir_ = Open_Folder(Folder_Of(path));
  leaf_ = Leaf_Of(path);
  temp_ = Temporary_Beside(leaf_);
  File_Identity made;
  if (dir_ >= 0) fd_ = Create_In_Folder(dir_, temp_, leaf_, made);
  made_dev_ = made.dev;
  made_ino_ = made.ino;
  ok_ = fd_ >= 0;
}

Streamed_Save::~Streamed_Save() {
  if (fd_ >= 0) {
    sys::Close(fd_);
    sys::Remove(dir_, temp_.constData());
  }
  if (dir_ >= 0) sys::Close(dir_);
}

bool Streamed_Save::Write(const char* bytes, qsizetype size) {
  if (!ok_ || done_) return false;
  if (temp_.isEmpty()) {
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
  if (temp_.isEmpty()) return ok_ && Save_File_Atomic(path_, held_);
  if (fd_ < 0) return false;
  const int fd = std::exchange(fd_, -1);
  if (!Sync_And_Close(fd, temp_, written_, ok_, dir_)) return false;
  const File_Identity made{true, made_dev_, made_ino_};
  Switch s = Switch_In(dir_, temp_, leaf_, made);
  if (s.result != Switched::Done) {
    struct stat st {};
    if (sys::Look_At(dir_, temp_.constData(), &st) == 0 && made.Is(st)) sys::Remove(dir_, temp_.constData());
    return false;
  }
  Drop_Kept(dir_, s);
  Sync_Open_Folder(dir_);
  return true;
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
  sys::Remove(dir.fd, staged.constData());
  it->staged = it->staged_known = false;
  // A removal replaces what this save staged for the file before.
  it->remove = !bytes;
  if (!bytes) return true;
  bool written = false;
  if (save_service) {
    written = save_service->Save(folder_ + relative + QLatin1String(StagedFileSuffix), *bytes);
  } else {
    File_Identity made;
    written = Write_New_In_Folder(dir.fd, staged, leaf, *bytes, made);
    it->staged_known = made.known;
    it->staged_dev = made.dev;
    it->staged_ino = made.ino;
  }
  it->staged = written;
  if (!written) ok_ = false;
  return written;
}

void Folder_Save::Abandon() {
  for (const Entry& e : entries_) {
    if (e.remove || !e.staged) continue;
    QByteArray leaf;
    const Open_File dir{Open_Step_Folder(folder_, e.relative, leaf)};
    if (dir.fd < 0) continue;
    const QByteArray staged = leaf + StagedFileSuffix;
    struct stat st {};
    // Only the file this save made goes, never something put in its place
    // (a save service's file is known by its name only).
    const File_Identity made{e.staged_known, e.staged_dev, e.staged_ino};
    if (sys::Look_At(dir.fd, staged.constData(), &st) == 0 && (!made.known || made.Is(st)))
      sys::Remove(dir.fd, staged.constData());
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
  const Open_File root{Open_Folder(folder_)};
  if (root.fd < 0 || !Save_In_Folder(root.fd, FolderSaveJournal, Journal_Bytes(steps))) {
    Abandon();
    return false;
  }
  // From here on the new save stands: what a kill interrupts is finished
  // later. A step that fails here undoes the others, and the journal goes.
  done_ = true;
  entries_.clear();
  const Steps_Done switched = Apply_Steps(folder_, steps, true);
  const bool ok = switched.ok && switched.refused.isEmpty();
  // A switch that could not be undone keeps its journal, for the next
  // opening to finish.
  if (ok || switched.undone) Drop_Journal(root.fd);
  Sync_Open_Folder(root.fd);
  return ok;
}

bool Finish_Folder_Save(const QString& folder, QStringList* refused) {
  const QString root = With_Slash(folder);
  const Open_File dir{Open_Folder(root)};
  // Nothing there, nothing to finish.
  if (dir.fd < 0) return errno == ENOENT;
  struct stat st {};
  if (sys::Look_At(dir.fd, FolderSaveJournal, &st) == 0) {
    int error = 0;
    const std::optional<QByteArray> bytes = Read_In_Folder(dir.fd, FolderSaveJournal, JournalLimit, &error);
    // A journal that could not be read stays for the next try; one that is
    // not a plain file (a link) is no journal of this program's.
    if (!bytes && error != ELOOP && error != EINVAL && error != EFBIG) return false;
    if (bytes)
      if (const auto steps = Parse_Journal(*bytes)) {
        const Steps_Done done = Apply_Steps(root, *steps, false);
        if (refused) *refused = done.refused;
        if (!done.ok) return false;
      }
    if (!Drop_Journal(dir.fd)) return false;
    Sync_Open_Folder(dir.fd);
  } else if (errno != ENOENT) {
    return false;
  }
  Remove_Leftovers(dir.fd, Is_Save_Leftover);
  return true;
}

void Sweep_Temporary_Files(const QString& folder) {
  if (folder.isEmpty()) return;
  static const QRegularExpression temporary(QRegularExpression::escape(QLatin1String(TemporaryFileMark)) +
                                            QStringLiteral("([0-9]{1,10})-[0-9]+$"));
  const Open_File dir{Open_Folder(With_Slash(folder))};
  if (dir.fd < 0) return;
  Remove_Leftovers(dir.fd, [](const QString& name) {
    const QRegularExpressionMatch m = temporary.match(name);
    return m.hasMatch() && !Is_Process_Running(m.captured(1).toLongLong());
  });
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
  if (sys::Look_At(dir, leaf.constData(), &st) == 0 && S_ISLNK(st.st_mode)) return Refused(name);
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
    if (fd >= 0) sys::Close(fd);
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
      sys::Open(a.fd, a.leaf.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return errno == ELOOP ? Refused(a.n.relative) : false;
  struct stat st {};
  if (sys::Look(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    sys::Close(fd);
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
  if (sys::Look_At(a.fd, a.leaf.constData(), &st) != 0) return errno == ENOENT;
  if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return a.Refuse_If_Link();
  if (folder) return sys::Remove(a.fd, a.leaf.constData(), AT_REMOVEDIR) == 0;
  if (Save_Holding(a.path)) return Remove_Saved_File(a.path);
  return sys::Remove(a.fd, a.leaf.constData()) == 0 || errno == ENOENT;
}

}  // namespace

bool Site_Remove(const QString& site, const QString& name) { return Remove_Site_Entry(site, name, false); }

bool Site_Remove_Folder(const QString& site, const QString& name) { return Remove_Site_Entry(site, name, true); }

bool Site_Make_Folder(const QString& site, const QString& name) {
  const Site_Access a(site, name, true);
  // The site folder itself.
  if (a.n.relative.isEmpty()) return QFileInfo(a.n.root).isDir();
  if (!a.Open()) return false;
  sys::Make_Folder(a.fd, a.leaf.constData(), 0777);
  const int made = sys::Open(a.fd, a.leaf.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (made < 0) return a.Refuse_If_Link();
  sys::Close(made);
  return true;
}

std::optional<QByteArray> Site_Read(const QString& site, const QString& name, qsizetype limit) {
  const Site_Access a(site, name);
  if (!a.Open()) return std::nullopt;
  int error = 0;
  std::optional<QByteArray> bytes = Read_In_Folder(a.fd, a.leaf, limit, &error);
  if (!bytes && error == ELOOP) Refused(a.n.relative);
  return bytes;
}

std::optional<QByteArray> Read_Plain_File(const QString& path, qsizetype limit, int* error) {
  const Open_File dir{Open_Folder(Folder_Of(path))};
  if (dir.fd < 0) {
    if (error) *error = errno;
    return std::nullopt;
  }
  return Read_In_Folder(dir.fd, Leaf_Of(path), limit, error);
}

int Open_Plain_File(const QString& path, qsizetype limit, int* error) {
  const Open_File dir{Open_Folder(Folder_Of(path))};
  if (dir.fd < 0) {
    if (error) *error = errno;
    return -1;
  }
  qsizetype size = 0;
  return Open_In_Folder(dir.fd, Leaf_Of(path), limit, &size, error);
}

std::optional<Site_Entries> Site_List(const QString& site, const QString& folder) {
  const Site_Access a(site, folder);
  if (a.n.relative.isEmpty()) {
    const int fd = Open_Folder(a.n.root);
    if (fd < 0) return std::nullopt;
    return Entries_Of(fd);
  }
  if (a.fd == StepGone) return Site_Entries{};
  if (!a.Open()) return std::nullopt;
  const int fd = sys::Open(a.fd, a.leaf.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Site_Entries{};
    return a.Refuse_If_Link(), std::nullopt;
  }
  return Entries_Of(fd);
}

}  // namespace brolvex
