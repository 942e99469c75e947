/*
 * Finds files whose names differ from the disk only in case, and answers questions about them.
 * Resolve_Path_No_Case does the matching one component at a time, and the other functions run
 * their path through it before asking the disk.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Cp932.h"
#include "platform/FileSave.h"

#include <unistd.h>

namespace brolvex {
namespace {

// The entry of `dir` named `name` ignoring case; empty when none.
QString Match_Entry(const QString& dir, const QString& name) {
  const QStringList entries =
      QDir(dir.isEmpty() ? QStringLiteral(".") : dir)
          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
  return {};
}

}  // namespace

QString Resolve_Path_No_Case(const QString& path) {
  // An exact path skips the folder listings.
  if (path.isEmpty() || QFileInfo::exists(path)) return path;
  const QStringList parts = path.split(QLatin1Char('/'));
  QString done = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
  bool on_disk = true;  // everything in `done` exists
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    if (part.isEmpty()) continue;  // leading, doubled or trailing "/"
    QString name = part;
    // The listing leaves out "." and "..", so they are passed through unmatched.
    if (on_disk && part != QLatin1String(".") && part != QLatin1String("..") &&
        !QFileInfo::exists(done + part)) {
      const QString found = Match_Entry(done, part);
      // With "beep" on disk, "Beep/New.WAV" becomes "beep/New.WAV": the last part has no match and
      // stays as given.
      if (found.isEmpty()) on_disk = false;
      else name = found;
    }
    done += name;
    // The separator follows every part but the last; "a/" splits into "a" and an empty part, so
    // its slash survives.
    if (i + 1 < parts.size()) done += QLatin1Char('/');
  }
  return done;
}

QString Find_File_No_Case(const QString& folder, const QString& name) {
  if (name.isEmpty()) return {};
  QString path = folder;
  if (!path.isEmpty() && !path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  path = Resolve_Path_No_Case(path + name);
  return QFileInfo::exists(path) ? path : QString();
}

bool File_Exists(const QString& path) {
  const QString p = Trim_Blanks(path);
  // A closing "/" names a folder, so it is refused before the disk is asked.
  if (p.isEmpty() || p.endsWith(QLatin1Char('/'))) return false;
  const QFileInfo info(Resolve_Path_No_Case(p));
  return info.isFile() && !info.fileName().startsWith(QLatin1Char('.'));
}

bool Path_Taken(const QString& path) {
  const QString p = Trim_Blanks(path);
  if (p.isEmpty()) return false;
  const QFileInfo info(Resolve_Path_No_Case(p));
  // exists() follows links and is false for a dangling one, hence the second test.
  return info.exists() || info.isSymLink();
}

bool Is_File_Readable(const QString& path) {
  if (path.isEmpty()) return false;
  // Opened as a read opens it: a FIFO is not waited on.
  const int fd = Open_Plain_File(Resolve_Path_No_Case(path), FileReadLimit);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace brolvex
