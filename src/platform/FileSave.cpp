#include "platform/FileSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Cp932.h"
#include "platform/Paths.h"

namespace brolvex {
namespace {

File_Save_Service* save_service = nullptr;
Folder_Save* open_save = nullptr;   // the innermost open folder save

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Makes the folder's entries (a rename, a new file) lasting. Folders that
// cannot be synced (some network file systems) are taken as they are.
void Sync_Folder(const QString& folder) {
  const int fd = ::open(Native(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

QString Folder_Of(const QString& path) { return QFileInfo(path).absolutePath(); }

// Opens (creates or empties) the file at path for writing, with the mode of
// `like` when that file exists, else the usual one for a new file; -1 when
// it cannot be opened.
int Open_For_Save(const QByteArray& name, const QString& like) {
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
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
// failure (ok false on entry included) the file is removed and false given.
bool Sync_And_Close(int fd, const QByteArray& name, qsizetype size, bool ok) {
  // A full disk may only show here, when the data reach the disk.
  if (ok && ::fsync(fd) != 0) ok = false;
  struct stat now {};
  if (ok && (::fstat(fd, &now) != 0 || now.st_size != size)) ok = false;
  if (::close(fd) != 0) ok = false;
  if (!ok) ::unlink(name.constData());
  return ok;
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
};

QByteArray Journal_Bytes(const std::vector<Journal_Step>& steps) {
  QByteArray out = QByteArray(JournalHead) + '\n';
  for (const Journal_Step& s : steps)
    out += (s.remove ? "D " : "W ") + QUrl::toPercentEncoding(s.relative, "/") + '\n';
  out += QByteArray(JournalEnd) + '\n';
  return out;
}

// The steps of a whole journal; nothing when it is not one.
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
    const QString relative = QString::fromUtf8(QByteArray::fromPercentEncoding(l.mid(2)));
    // A journal names files below its folder only.
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')) ||
        relative.split(QLatin1Char('/')).contains(QStringLiteral("..")))
      return std::nullopt;
    steps.push_back({relative, l[0] == 'D'});
  }
  return steps;
}

// Does every step; true when all could be done. Each step is one that may
// run again: a staged file already switched in is not there any more, a
// removed file is gone.
bool Apply_Steps(const QString& folder, const std::vector<Journal_Step>& steps) {
  bool ok = true;
  QSet<QString> folders;
  for (const Journal_Step& s : steps) {
    const QString path = folder + s.relative;
    folders.insert(Folder_Of(path));
    if (s.remove) {
      if (QFileInfo::exists(path) && ::unlink(Native(path).constData()) != 0 && errno != ENOENT) ok = false;
      continue;
    }
    const QString staged = path + QLatin1String(StagedFileSuffix);
    if (!QFileInfo::exists(staged)) continue;
    if (::rename(Native(staged).constData(), Native(path).constData()) != 0) ok = false;
  }
  for (const QString& f : folders) Sync_Folder(f);
  return ok;
}

bool Is_Save_Leftover(const QString& name) {
  return name.endsWith(QLatin1String(StagedFileSuffix)) || name.contains(QLatin1String(TemporaryFileMark));
}

// Removes the staged and temporary files of saves that never finished, in
// the folder and its sub-folders one level down.
void Sweep_Leftovers(const QString& folder) {
  QStringList folders{folder};
  for (const QString& sub : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
    folders << folder + sub + QLatin1Char('/');
  for (const QString& f : folders)
    for (const QString& name : QDir(f).entryList(QDir::Files | QDir::Hidden | QDir::System))
      if (Is_Save_Leftover(name)) QFile::remove(f + name);
}

}  // namespace

void Set_File_Save_Service(File_Save_Service* service) { save_service = service; }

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
  const QString full = folder_ + relative;
  const QString staged = full + QLatin1String(StagedFileSuffix);
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.relative == relative; });
  if (it == entries_.end()) it = entries_.insert(entries_.end(), Entry{relative, false});
  if (!bytes) {
    // A removal replaces what this save staged for the file before.
    it->remove = true;
    QFile::remove(staged);
    return true;
  }
  it->remove = false;
  if (!Write_Synced(staged, *bytes, full)) {
    ok_ = false;
    return false;
  }
  return true;
}

void Folder_Save::Abandon() {
  for (const Entry& e : entries_)
    if (!e.remove) QFile::remove(folder_ + e.relative + QLatin1String(StagedFileSuffix));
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
    steps.push_back({e.relative, e.remove});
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
  if (!Apply_Steps(folder_, steps)) return false;
  QFile::remove(journal);
  Sync_Folder(folder_);
  return true;
}

bool Finish_Folder_Save(const QString& folder) {
  const QString root = With_Slash(folder);
  const QString journal = root + QLatin1String(FolderSaveJournal);
  if (QFileInfo::exists(journal)) {
    QFile f(journal);
    std::optional<std::vector<Journal_Step>> steps;
    if (f.open(QIODevice::ReadOnly)) steps = Parse_Journal(f.read(1 << 20));
    f.close();
    if (steps && !Apply_Steps(root, *steps)) return false;
    QFile::remove(journal);
    Sync_Folder(root);
  }
  Sweep_Leftovers(root);
  return true;
}

}  // namespace brolvex
