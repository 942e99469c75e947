// A site folder from elsewhere: sub-folders and files of the site made links
// to a folder and files outside it (and links that lead nowhere), and a
// snapshot of everything outside, to show that nothing there was created,
// replaced, appended to or removed.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

namespace brolvex {

// Every entry below the folder (links as links, with their targets) and the
// bytes of its plain files.
inline QMap<QString, QByteArray> Folder_Snapshot(const QString& folder) {
  QMap<QString, QByteArray> out;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info(path);
    QByteArray bytes = info.isSymLink() ? "-> " + info.symLinkTarget().toUtf8() : QByteArray();
    QFile f(path);
    if (!info.isSymLink() && info.isFile() && f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    out.insert(QDir(folder).relativeFilePath(path), bytes);
  }
  return out;
}

// The outside folder `outside` (with its closing "/") holds "victim.txt"
// and the folder "deep" with "victim.txt"; links made into a site point there.
struct Outside_Folder {
  QString path;

  explicit Outside_Folder(const QString& outside) : path(outside) {
    QDir().mkpath(path + QStringLiteral("deep"));
    for (const char* name : {"victim.txt", "deep/victim.txt"}) {
      QFile f(path + QString::fromUtf8(name));
      if (f.open(QIODevice::WriteOnly)) f.write("outside\r\n");
    }
  }
  // `entry` of the site made a link to the outside folder "deep".
  bool Link_Folder(const QString& entry) const { return Link(path + QStringLiteral("deep"), entry); }
  // `entry` made a link to the outside file "victim.txt".
  bool Link_File(const QString& entry) const { return Link(path + QStringLiteral("victim.txt"), entry); }
  // `entry` made a link to a file of the outside folder that is not there.
  bool Link_Nowhere(const QString& entry) const { return Link(path + QStringLiteral("made.txt"), entry); }
  QMap<QString, QByteArray> Snapshot() const { return Folder_Snapshot(path); }

 private:
  static bool Link(const QString& target, const QString& entry) {
    QDir().mkpath(QFileInfo(entry).absolutePath());
    return QFile::link(target, entry);
  }
};

}  // namespace brolvex
