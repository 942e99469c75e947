// A site save killed at a random moment: the save runs in a process of its
// own (tests/support/site_saver), which is killed part-way; the site folder,
// once opening has finished or undone what the save left, must hold every
// file of one save, the old one or the new one, never a mix.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <thread>

#include "platform/FileSave.h"
#include "support/Hang_Fuse.h"

namespace brolvex {
namespace {

using Snapshot = QMap<QString, QByteArray>;

Snapshot Folder_Files(const QString& folder) {
  Snapshot out;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) out.insert(QDir(folder).relativeFilePath(path), f.readAll());
  }
  return out;
}

void Lay_Down(const QString& folder, const Snapshot& files) {
  QDir(folder).removeRecursively();
  for (auto it = files.begin(); it != files.end(); ++it) {
    const QString path = folder + QLatin1Char('/') + it.key();
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(it.value());
  }
}

// What differs between two snapshots, for the failure message.
std::string Differences(const Snapshot& a, const Snapshot& b) {
  QStringList names = a.keys() + b.keys();
  names.removeDuplicates();
  QStringList out;
  for (const QString& n : names)
    if (a.value(n, "<none>") != b.value(n, "<none>")) out << n;
  return out.join(QLatin1Char(' ')).toStdString();
}

struct Saver {
  QProcess process;
  // Starts a save of variant into folder and waits for it to begin.
  bool Start(const QString& folder, const char* variant) {
    process.start(QStringLiteral(BROLVEX_BIN_DIR "/site_saver"), {folder, QString::fromLatin1(variant)});
    if (!process.waitForStarted(Hang_Fuse_Ms)) return false;
    while (!process.canReadLine())
      if (!process.waitForReadyRead(Hang_Fuse_Ms)) return false;
    return process.readLine().trimmed() == "saving";
  }
  // Waits for the end of the save: its time in microseconds, or -1 when it failed.
  qint64 Finish() {
    if (!process.waitForFinished(Hang_Fuse_Ms) || process.exitCode() != 0) return -1;
    const QByteArray line = process.readAll().trimmed();
    return line.startsWith("saved ") ? line.mid(6).toLongLong() : -1;
  }
};

TEST(Site_Save_Kill, AKilledSaveLeavesTheOldSaveOrTheNewOneWhole) {
  QTemporaryDir tmp;
  const QString old_site = tmp.path() + QStringLiteral("/old"), new_site = tmp.path() + QStringLiteral("/new");
  const QString site = tmp.path() + QStringLiteral("/site");
  QDir().mkpath(old_site);
  Saver a;
  ASSERT_TRUE(a.Start(old_site, "A"));
  ASSERT_GE(a.Finish(), 0);
  const Snapshot before = Folder_Files(old_site);
  Lay_Down(new_site, before);
  Saver b;
  ASSERT_TRUE(b.Start(new_site, "B"));
  const qint64 save_us = b.Finish();
  ASSERT_GE(save_us, 0);
  const Snapshot after = Folder_Files(new_site);
  // Every file differs, and each save has files the other one lacks.
  for (const char* name : {"Plot.qvn", "Kanri.qvn", "Fcad.qvn", "FreeLine.qvn", "Memo.qvn", "LastName.qvn"})
    ASSERT_NE(before.value(name), after.value(name)) << name;
  ASSERT_TRUE(before.contains("CadLine.qvn") && !after.contains("CadLine.qvn"));
  ASSERT_TRUE(before.contains("TIN/TIN3Del.txt") && !after.contains("TIN/TIN3Del.txt"));
  ASSERT_TRUE(!before.contains("Moji_kanri.qvn") && after.contains("Moji_kanri.qvn"));

  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  // Kills spread over the save's whole time and a little past it.
  std::uniform_int_distribution<qint64> moment(0, save_us + save_us / 4);
  int olds = 0, news = 0;
  QElapsedTimer spent;
  spent.start();
  for (int run = 0; run < 40 && spent.elapsed() < 6000; ++run) {
    Lay_Down(site, before);
    Saver s;
    ASSERT_TRUE(s.Start(site, "B"));
    const qint64 at = moment(random);
    std::this_thread::sleep_for(std::chrono::microseconds(at));
    s.process.kill();
    s.process.waitForFinished(Hang_Fuse_Ms);
    ASSERT_TRUE(Finish_Folder_Save(site));
    const Snapshot left = Folder_Files(site);
    if (left == before) ++olds;
    else if (left == after) ++news;
    else
      FAIL() << "killed after " << at << " us (seed " << seed << "): a mix of the two saves; differs from the old in "
             << Differences(before, left) << "; from the new in " << Differences(after, left);
  }
  std::printf("kills: %d left the old save, %d the new one (save %lld us)\n", olds, news,
              static_cast<long long>(save_us));
}

}  // namespace
}  // namespace brolvex
