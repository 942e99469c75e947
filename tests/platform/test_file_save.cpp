#include "platform/FileSave.h"

#include "platform/Cp932.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QSet>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstring>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "support/Failing_Calls.h"
#include "support/Full_Disk.h"
#include "support/Hang_Fuse.h"
#include "support/Linked_Site.h"

using namespace brolvex;

namespace {

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Fails the writing of the files whose names end in `name`, writes the rest.
struct Failing_Name final : File_Save_Service {
  QString name;
  bool Save(const QString& path, const QByteArray& bytes) override {
    if (path.contains(name)) return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  }
};

}  // namespace

// On a full file system a small file is only a buffer away from its write:
// the error shows at the sync. Either way the save fails and the old file stays.
TEST(FileSave, AFullDiskFailsTheSaveAndKeepsTheOldFile) {
  Full_Disk disk(256 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs mount here";
  struct Case {
    const char* name;
    int old_size, new_size;
  } cases[] = {{"small.qvn", 40, 200}, {"Kanri.qvn", 300, 300}, {"large.qvn", 20000, 120000}};
  for (const Case& c : cases) Write(disk.Path(c.name), QByteArray(c.old_size, 'o'));
  disk.Fill();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Save_File_Atomic(disk.Path(c.name), QByteArray(c.new_size, 'n')));
    EXPECT_EQ(Read(disk.Path(c.name)), QByteArray(c.old_size, 'o'));
  }
  // Written in pieces, a large file fails at a piece or at the commit.
  {
    Streamed_Save save(disk.Path(QStringLiteral("large.qvn")));
    for (int i = 0; i < 30; ++i) save.Write(QByteArray(4000, 'n').constData(), 4000);
    EXPECT_FALSE(save.Commit());
  }
  EXPECT_EQ(Read(disk.Path(QStringLiteral("large.qvn"))), QByteArray(20000, 'o'));
  EXPECT_EQ(Entries(disk.Folder()).size(), std::size(cases) + 1) << Entries(disk.Folder()).join(' ').toStdString();
  disk.Free();
  for (const Case& c : cases) {
    EXPECT_TRUE(Save_File_Atomic(disk.Path(c.name), QByteArray(c.new_size, 'n')));
    EXPECT_EQ(Read(disk.Path(c.name)), QByteArray(c.new_size, 'n'));
  }
}

// A link standing where a save puts its file (an export's file, a file of
// the program's own) is neither written through nor replaced, whichever
// way the save goes: the save fails, the link stays, the file it leads to
// keeps its bytes, and nothing is left beside.
TEST(FileSave, ALinkWhereTheFileGoesIsNeitherFollowedNorReplaced) {
  QTemporaryDir dir, outside;
  const QString path = dir.filePath(QStringLiteral("out.txt"));
  const QString target = outside.filePath(QStringLiteral("theirs"));
  const struct {
    const char* what;
    std::function<bool()> save;
  } saves[] = {
      {"whole", [&] { return Save_File_Atomic(path, "mine"); }},
      {"lines", [&] { return Save_Cp932_Lines(path, {QStringLiteral("mine")}); }},
      {"streamed",
       [&] {
         Streamed_Save s(path);
         return s.Write("mine", 4) && s.Commit();
       }},
      {"a site's writer given a path outside its site",
       [&] { return Site_Save(outside.path() + QStringLiteral("/site/"), path, "mine"); }},
  };
  for (const auto& s : saves) {
    SCOPED_TRACE(s.what);
    for (const bool dangling : {false, true}) {
      QFile::remove(path);
      QFile::remove(target);
      if (!dangling) Write(target, "theirs");
      ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
      EXPECT_FALSE(s.save());
      EXPECT_TRUE(QFileInfo(path).isSymLink());
      EXPECT_EQ(Read(target), dangling ? QByteArray("<missing>") : QByteArray("theirs"));
      EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("out.txt")});
    }
  }
  Take_Refused_Site_Files();
}

// The pieces land in order, and only at the commit; a save dropped before
// its commit leaves the old file and nothing beside it. In a folder save the
// file waits for the folder's commit; a save service gets the whole file.
TEST(FileSave, AStreamedSaveReplacesTheFileOnlyAtItsCommit) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Plot.qvn"));
  Write(path, "old");
  const auto save_pieces = [&](Streamed_Save& save) {
    for (const char* piece : {"one,", "", "two,", "three\r\n"}) EXPECT_TRUE(save.Write(piece, qsizetype(strlen(piece))));
  };
  {
    Streamed_Save save(path);
    save_pieces(save);
    EXPECT_EQ(Read(path), "old");
  }
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("Plot.qvn")});
  {
    Streamed_Save save(path);
    save_pieces(save);
    EXPECT_TRUE(save.Commit());
    EXPECT_FALSE(save.Commit());
    EXPECT_FALSE(save.Write("x", 1));
  }
  EXPECT_EQ(Read(path), "one,two,three\r\n");
  EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("Plot.qvn")});
  {
    Folder_Save folder(dir.path());
    Streamed_Save save(path);
    EXPECT_TRUE(save.Write("new", 3));
    EXPECT_TRUE(save.Commit());
    // Committed once, within the folder save too: nothing more is taken.
    EXPECT_FALSE(save.Write("er", 2));
    EXPECT_FALSE(save.Commit());
    EXPECT_EQ(Read(path), "one,two,three\r\n");
    EXPECT_TRUE(folder.Commit());
  }
  EXPECT_EQ(Read(path), "new");
  Failing_Name failing;
  failing.name = QStringLiteral("Plot.qvn");
  Set_File_Save_Service(&failing);
  {
    Streamed_Save save(path);
    EXPECT_TRUE(save.Write("lost", 4));
    EXPECT_FALSE(save.Commit());
  }
  Set_File_Save_Service(nullptr);
  EXPECT_EQ(Read(path), "new");
}

TEST(FileSave, AFolderSaveSwitchesAllFilesInAtItsCommitAndKeepsThemOtherwise) {
  QTemporaryDir dir;
  const QString f = dir.path() + QStringLiteral("/");
  QDir().mkpath(f + "TIN");
  Write(f + "a.qvn", "old a");
  Write(f + "gone.qvn", "old gone");
  {
    Folder_Save save(f);
    EXPECT_TRUE(Save_File_Atomic(f + "a.qvn", "new a"));
    EXPECT_TRUE(Save_File_Atomic(f + "TIN/t.txt", "new t"));
    EXPECT_TRUE(Remove_Saved_File(f + "gone.qvn"));
    // nothing seen before the commit
    EXPECT_EQ(Read(f + "a.qvn"), "old a");
    EXPECT_EQ(Read(f + "gone.qvn"), "old gone");
    EXPECT_FALSE(QFile::exists(f + "TIN/t.txt"));
    ASSERT_TRUE(save.Commit());
  }
  EXPECT_EQ(Read(f + "a.qvn"), "new a");
  EXPECT_EQ(Read(f + "TIN/t.txt"), "new t");
  EXPECT_EQ(Entries(f), QStringList{"a.qvn"});
  EXPECT_EQ(Entries(f + "TIN"), QStringList{"t.txt"});

  // One file that cannot be written: no file of the save lands.
  Failing_Name failing;
  failing.name = "b.qvn";
  {
    Folder_Save save(f);
    Set_File_Save_Service(&failing);
    EXPECT_TRUE(Save_File_Atomic(f + "a.qvn", "newer a"));
    EXPECT_FALSE(Save_File_Atomic(f + "b.qvn", "b"));
    EXPECT_TRUE(Remove_Saved_File(f + "TIN/t.txt"));
    Set_File_Save_Service(nullptr);
    EXPECT_FALSE(save.Ok());
    EXPECT_FALSE(save.Commit());
  }
  EXPECT_EQ(Read(f + "a.qvn"), "new a");
  EXPECT_EQ(Read(f + "TIN/t.txt"), "new t");
  EXPECT_EQ(Entries(f), QStringList{"a.qvn"});

  // Files outside the folder are saved at once.
  QTemporaryDir other;
  {
    Folder_Save save(f);
    EXPECT_TRUE(Save_File_Atomic(other.path() + "/x.txt", "x"));
    EXPECT_EQ(Read(other.path() + "/x.txt"), "x");
  }
}

TEST(FileSave, FinishingAFolderSweepsAwayWhatASaveLeftBeforeItsSwitch) {
  QTemporaryDir dir;
  const QString f = dir.path() + QStringLiteral("/");
  QDir().mkpath(f + "Memo2");
  Write(f + "Plot.qvn", "old");
  Write(f + QString("Plot.qvn") + StagedFileSuffix, "half of a new");
  Write(f + QString("Memo2/0.bmp") + StagedFileSuffix, "new");
  Write(f + QString("Kanri.qvn") + TemporaryFileMark + "77-1", "partial");
  // Two levels down is no site file's folder: a user's file there stays.
  QDir().mkpath(f + "Memo2/deeper");
  Write(f + QString("Memo2/deeper/mine") + StagedFileSuffix, "mine");
  EXPECT_TRUE(Finish_Folder_Save(f));
  EXPECT_EQ(Entries(f), QStringList{"Plot.qvn"});
  EXPECT_TRUE(Entries(f + "Memo2").isEmpty());
  EXPECT_EQ(Read(f + QString("Memo2/deeper/mine") + StagedFileSuffix), "mine");
  QDir(f + "Memo2/deeper").removeRecursively();
  EXPECT_EQ(Read(f + "Plot.qvn"), "old");
  // and a journal that is not a whole one is no switch
  Write(f + "new.qvn" + StagedFileSuffix, "new");
  Write(f + FolderSaveJournal, "BrolvexPC folder save 1\nW new.qvn\n");
  EXPECT_TRUE(Finish_Folder_Save(f));
  EXPECT_EQ(Entries(f), QStringList{"Plot.qvn"});
}

// A site folder from elsewhere (an archive keeps links) may hold a journal
// whose steps lead through a link: those steps are refused and named, the
// others done, and nothing outside the folder is touched, neither by the
// steps nor by the sweep. A save does not stage through a link either.
TEST(FileSave, AJournalStepThroughALinkIsRefusedAndTouchesNothingOutside) {
  QTemporaryDir dir;
  const QString f = dir.path() + QStringLiteral("/site/"), other = dir.path() + QStringLiteral("/other/");
  QDir().mkpath(f + "TIN");
  QDir().mkpath(other);
  Write(other + "victim", "victim");
  Write(other + "report.txt", "report");
  Write(other + "report.txt" + StagedFileSuffix, "replaced");
  Write(other + QString("left") + StagedFileSuffix, "left");
  Write(other + QString("kept") + TemporaryFileMark + "1-1", "kept");
  Write(other + "outside.qvn", "outside");
  ASSERT_TRUE(QFile::link(other, f + "link"));
  ASSERT_TRUE(QFile::link(other + "outside.qvn", f + "alias.qvn"));
  ASSERT_TRUE(QFile::link(other + "outside.qvn", f + "a.qvn" + StagedFileSuffix));
  Write(f + "gone.qvn", "gone");
  Write(f + "TIN/t.txt" + StagedFileSuffix, "new t");
  const auto outside = [&] {
    QStringList all;
    for (const QString& name : Entries(other)) all << name + "=" + Read(other + name);
    return all;
  };
  const QStringList before = outside();
  Write(f + FolderSaveJournal,
        "BrolvexPC folder save 1\nD link/victim\nW link/report.txt\nD link%2Foutside.qvn\nD alias.qvn\n"
        "W a.qvn\nD ..%2Fother%2Fvictim\nD /tmp/x\nD a//b\nD gone.qvn\nW TIN/t.txt\nend\n");
  QStringList refused;
  EXPECT_TRUE(Finish_Folder_Save(f, &refused));
  EXPECT_EQ(refused, (QStringList{"link/victim", "link/report.txt", "link/outside.qvn", "alias.qvn", "a.qvn",
                                  "../other/victim", "/tmp/x", "a//b"}));
  EXPECT_EQ(outside(), before);
  // the steps inside the folder are done, and the journal is gone
  EXPECT_FALSE(QFileInfo::exists(f + "gone.qvn"));
  EXPECT_EQ(Read(f + "TIN/t.txt"), "new t");
  EXPECT_FALSE(QFileInfo::exists(f + FolderSaveJournal));

  {
    Folder_Save save(f);
    EXPECT_FALSE(Save_File_Atomic(f + "link/report.txt", "through the link"));
    EXPECT_FALSE(Remove_Saved_File(f + "link/victim"));
    EXPECT_FALSE(Save_File_Atomic(f + "alias.qvn", "over the link"));
    EXPECT_FALSE(save.Commit());
  }
  EXPECT_EQ(outside(), before);
  EXPECT_TRUE(QFileInfo(f + "alias.qvn").isSymLink());
}

namespace {

class Site_Files : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString site = dir.path() + QStringLiteral("/site/");
  Outside_Folder outside{dir.path() + QStringLiteral("/outside/")};

  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(site + QStringLiteral("memo")));
    Take_Refused_Site_Files();
  }
};

}  // namespace

// Every access through a link (a linked sub-folder on the way, a file that
// is a link to a file outside, a link that leads nowhere) is refused, names
// the file, and leaves everything outside the site as it was; nothing is
// created where a dangling link points.
TEST_F(Site_Files, EveryAccessThroughALinkIsRefused) {
  ASSERT_TRUE(outside.Link_Folder(site + QStringLiteral("対回")));
  ASSERT_TRUE(outside.Link_Folder(site + QStringLiteral("memo/sub")));
  ASSERT_TRUE(outside.Link_File(site + QStringLiteral("A.txt")));
  ASSERT_TRUE(outside.Link_Nowhere(site + QStringLiteral("made.txt")));
  const auto before = outside.Snapshot();
  using Access = std::function<bool(const QString&)>;
  const struct {
    const char* what;
    Access access;
  } accesses[] = {
      {"save", [&](const QString& n) { return Site_Save(site, n, "new\r\n"); }},
      {"save lines", [&](const QString& n) { return Site_Save_Lines(site, n, {QStringLiteral("new")}); }},
      {"append", [&](const QString& n) { return Site_Append(site, n, "more\r\n"); }},
      {"remove", [&](const QString& n) { return Site_Remove(site, n); }},
      {"read", [&](const QString& n) { return Site_Read(site, n, 1 << 20).has_value(); }},
  };
  const char* names[] = {"対回/victim.txt", "対回/R1/ST1.kvt", "memo/sub/victim.txt", "A.txt", "a.TXT",
                         "made.txt", "対回"};
  for (const auto& a : accesses)
    for (const char* name : names) {
      SCOPED_TRACE(std::string(a.what) + " " + name);
      const QString n = QString::fromUtf8(name);
      EXPECT_FALSE(a.access(n));
      // A full path below the site is walked from the site the same way.
      EXPECT_FALSE(a.access(site + n));
      EXPECT_EQ(Take_Refused_Site_Files(), QStringList{n});
      EXPECT_EQ(outside.Snapshot(), before);
    }
  // Folders: a link is neither made into nor listed nor removed.
  for (const char* name : {"対回", "対回/R1", "memo/sub"}) {
    SCOPED_TRACE(name);
    const QString n = QString::fromUtf8(name);
    EXPECT_FALSE(Site_Make_Folder(site, n));
    EXPECT_FALSE(Site_List(site, n).has_value());
    EXPECT_FALSE(Site_Remove_Folder(site, n));
    EXPECT_EQ(Take_Refused_Site_Files(), QStringList{n});
  }
  EXPECT_EQ(outside.Snapshot(), before);
  EXPECT_TRUE(QFileInfo(site + QStringLiteral("対回")).isSymLink());
  EXPECT_TRUE(QFileInfo(site + QStringLiteral("A.txt")).isSymLink());
}

// Plain files and folders of the site: saved, appended to, found whatever
// their letter case, listed (links apart), removed.
TEST_F(Site_Files, PlainFilesAreWrittenAndFoundWithoutRegardToCase) {
  ASSERT_TRUE(Site_Make_Folder(site, QStringLiteral("対回/R1")));
  EXPECT_TRUE(Site_Make_Folder(site, QStringLiteral("対回/R1")));
  EXPECT_TRUE(Site_Save(site, QStringLiteral("対回/R1/ST1.kvt"), "A,01,Z,\r\n"));
  EXPECT_TRUE(Site_Append(site, QStringLiteral("対回/r1/st1.KVT"), "E,0,-,\r\n"));
  EXPECT_EQ(Read(site + QStringLiteral("対回/R1/ST1.kvt")), "A,01,Z,\r\nE,0,-,\r\n");
  EXPECT_TRUE(Site_Append(site, site + QStringLiteral("Day_ログ.txt"), "1\r\n"));
  EXPECT_TRUE(Site_Append(site, QStringLiteral("Day_ログ.txt"), "2\r\n"));
  EXPECT_EQ(Read(site + QStringLiteral("Day_ログ.txt")), "1\r\n2\r\n");
  QDir().mkpath(site + QStringLiteral("MEMO2"));
  Write(site + QStringLiteral("MEMO2/A.bmp"), "old");
  EXPECT_TRUE(Site_Save(site, QStringLiteral("memo2/a.bmp"), "new"));
  EXPECT_EQ(Read(site + QStringLiteral("MEMO2/A.bmp")), "new");
  EXPECT_EQ(Site_Read(site, QStringLiteral("Memo2/a.BMP"), 3), QByteArray("new"));
  EXPECT_FALSE(Site_Read(site, QStringLiteral("memo2/a.bmp"), 2)) << "larger than the limit";
  ASSERT_TRUE(outside.Link_File(site + QStringLiteral("MEMO2/l.wav")));
  const auto memo = Site_List(site, QStringLiteral("memo2"));
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->files, QStringList{QStringLiteral("A.bmp")});
  EXPECT_EQ(memo->links, QStringList{QStringLiteral("l.wav")});
  const auto top = Site_List(site, QString());
  ASSERT_TRUE(top);
  EXPECT_EQ(top->folders, (QStringList{QStringLiteral("MEMO2"), QStringLiteral("memo"), QStringLiteral("対回")}));
  EXPECT_EQ(top->files, QStringList{QStringLiteral("Day_ログ.txt")});
  EXPECT_TRUE(Site_List(site, QStringLiteral("横断"))->files.isEmpty()) << "a folder not there holds nothing";
  EXPECT_TRUE(Site_Remove(site, QStringLiteral("MEMO2/A.bmp")));
  EXPECT_TRUE(Site_Remove(site, QStringLiteral("MEMO2/A.bmp"))) << "gone already";
  EXPECT_FALSE(Site_Remove_Folder(site, QStringLiteral("MEMO2"))) << "the link is still in it";
  EXPECT_TRUE(Site_Remove_Folder(site, QStringLiteral("memo")));
  EXPECT_FALSE(QFileInfo::exists(site + QStringLiteral("memo")));
  EXPECT_FALSE(Site_Remove_Folder(site, QStringLiteral("対回"))) << "not empty";
  for (const char* bad : {"../outside/victim.txt", "memo/../../outside/victim.txt", ""})
    EXPECT_FALSE(Site_Save(site, QString::fromUtf8(bad), "x")) << bad;
  EXPECT_EQ(Read(outside.path + QStringLiteral("victim.txt")), "outside\r\n");
  // The temporary file of a save is never left behind.
  EXPECT_EQ(QDir(site + QStringLiteral("MEMO2")).entryList(QDir::Files | QDir::System | QDir::Hidden),
            QStringList{QStringLiteral("l.wav")});
}

// Inside a folder save of the site, saves and removals wait for its commit.
TEST_F(Site_Files, AFolderSaveStagesTheSiteFiles) {
  QDir().mkpath(site + QStringLiteral("TIN"));
  Write(site + QStringLiteral("TIN/TIN3Del.txt"), "old");
  Write(site + QStringLiteral("Brake.qvn"), "old");
  {
    Folder_Save save(site);
    EXPECT_TRUE(Site_Save(site, QStringLiteral("tin/tin3del.txt"), "new"));
    EXPECT_TRUE(Site_Remove(site, QStringLiteral("Brake.qvn")));
    EXPECT_EQ(Read(site + QStringLiteral("TIN/TIN3Del.txt")), "old");
    EXPECT_TRUE(QFileInfo::exists(site + QStringLiteral("Brake.qvn")));
    EXPECT_TRUE(save.Commit());
  }
  EXPECT_EQ(Read(site + QStringLiteral("TIN/TIN3Del.txt")), "new");
  EXPECT_FALSE(QFileInfo::exists(site + QStringLiteral("Brake.qvn")));
}

namespace {

// The site of the switch tests: three files saved together and one removed
// by the same save.
const char* const SavedFiles[] = {"Plot.qvn", "Kanri.qvn", "LastName.qvn"};
constexpr char RemovedFile[] = "Brake.qvn";

using Site_State = QMap<QString, QByteArray>;

// The site's files as a save leaves them: every file with these bytes.
Site_State Site_Of(const QByteArray& bytes, bool with_removed) {
  Site_State out;
  for (const char* f : SavedFiles) out.insert(QString::fromLatin1(f), bytes + " " + f + "\r\n");
  if (with_removed) out.insert(QString::fromLatin1(RemovedFile), "brake\r\n");
  return out;
}

// The new save of the switch test also makes a file the old one lacks,
// switched in first.
constexpr char NewFile[] = "Fcad.qvn";
Site_State New_Site() {
  Site_State out = Site_Of("new", false);
  out.insert(QString::fromLatin1(NewFile), "new fcad\r\n");
  return out;
}

void Lay_Down(const QString& site, const Site_State& files) {
  QDir(site).removeRecursively();
  QDir().mkpath(site);
  for (auto it = files.begin(); it != files.end(); ++it) Write(site + it.key(), it.value());
}

// The site's files now; a link shows as such (never read through). Without
// `leftovers`, the names a save uses beside the files are left out.
Site_State Site_Now(const QString& site, bool leftovers = true) {
  Site_State out;
  for (const QString& name : Entries(site)) {
    if (!leftovers && (name.endsWith(QLatin1String(StagedFileSuffix)) || name.contains(QLatin1String(TemporaryFileMark))))
      continue;
    const QFileInfo info(site + name);
    out.insert(name, info.isSymLink() ? QByteArray("<link>") : Read(site + name));
  }
  return out;
}

std::string Text(const Site_State& s) {
  std::string out;
  for (auto it = s.begin(); it != s.end(); ++it) out += it.key().toStdString() + "=" + it.value().trimmed().toStdString() + " ";
  return out;
}

// One folder save of the whole site: the three files with `bytes`, the
// fourth removed. `around_commit` is set up just before the commit.
template <typename Around>
bool Save_Site(const QString& site, const QByteArray& bytes, const Around& around_commit) {
  Folder_Save save(site);
  Site_State files = Site_Of(bytes, false);
  if (bytes == "new") files = New_Site();
  for (auto it = files.begin(); it != files.end(); ++it)
    if (!Site_Save(site, it.key(), it.value())) return false;
  if (!Site_Remove(site, QString::fromLatin1(RemovedFile))) return false;
  [[maybe_unused]] const auto live = around_commit();
  return save.Commit();
}

// Puts `what` under the name `at` at once, whatever stands there (as
// "ln -sf" does: made beside, renamed over).
void Put_Under(const QByteArray& at, const QByteArray& beside, const std::function<void(const char*)>& make) {
  ::unlink(beside.constData());
  make(beside.constData());
  ::rename(beside.constData(), at.constData());
}

}  // namespace

// Another process puts a link to a file outside the site (or a plain file of
// its own) under the staged name of one site file, at each call in turn of
// the save's switch, and leaves it there or takes it away again at the next
// call. Whatever the step: nothing outside is touched, no site file is ever
// missing or a link, and the site holds the old save whole (the save failed
// and said so) or the new one whole (it succeeded), never a mix.
TEST_F(Site_Files, SomethingPutUnderAStagedNameAtAnyStepOfTheSwitchNeverReplacesTheOldSave) {
  // Its own site and outside folder, where syncs are quick.
  QTemporaryDir fast(Fast_Temporary_Template());
  const QString site = fast.path() + QStringLiteral("/site/");
  Outside_Folder outside{fast.path() + QStringLiteral("/outside/")};
  const QByteArray victim = QFile::encodeName(outside.path + QStringLiteral("victim.txt"));
  const QByteArray beside = QFile::encodeName(fast.path() + QStringLiteral("/beside"));
  const auto before = outside.Snapshot();
  const Site_State old_site = Site_Of("old", true), new_site = New_Site();
  const struct {
    const char* what;
    std::function<void(const char*)> make;
    bool taken_away;   // at the next call
  } intruders[] = {
      {"a link to a file outside", [&](const char* at) { ASSERT_EQ(::symlink(victim.constData(), at), 0); }, false},
      {"a link flickered", [&](const char* at) { ASSERT_EQ(::symlink(victim.constData(), at), 0); }, true},
      {"a plain file", [&](const char* at) { Write(QFile::decodeName(at), "intruder\r\n"); }, false},
  };
  int failed = 0, succeeded = 0;
  for (const char* target : SavedFiles)
    for (const auto& intruder : intruders)
      for (long step = 1;; ++step) {
        SCOPED_TRACE(std::string(target) + ", " + intruder.what + ", at call " + std::to_string(step));
        Lay_Down(site, old_site);
        const QByteArray staged = QFile::encodeName(site + QLatin1String(target) + StagedFileSuffix);
        long calls = 0;
        const bool ok = Save_Site(site, "new", [&] {
          auto hook = std::make_unique<Failing_Calls>();
          hook->before = [&, step](long n, System_Call, int, const char*) {
            if (n == step) Put_Under(staged, beside, intruder.make);
            if (n == step + 1 && intruder.taken_away) ::unlink(staged.constData());
            calls = n;
          };
          return hook;
        });
        // The reopening finishes or sweeps what the save left.
        EXPECT_TRUE(Finish_Folder_Save(site));
        EXPECT_EQ(outside.Snapshot(), before);
        const Site_State now = Site_Now(site);
        EXPECT_EQ(Text(now), Text(ok ? new_site : old_site)) << (ok ? "reported saved" : "reported failed");
        (ok ? succeeded : failed)++;
        if (calls < step || ::testing::Test::HasFailure()) break;
      }
  EXPECT_GT(failed, 0);
  EXPECT_GT(succeeded, 0);
}

// Each call of a folder save of the site (three files written, one of them
// new, a fourth removed) fails in turn. A save that fails keeps the old
// files, unless a switch it had begun could not be undone: then its journal
// stays and the reopening finishes the new save. Before that reopening no
// more than the one entry the failed call itself could not take away (a
// staged file, the old file's second name) is left beside the site's files.
TEST_F(Site_Files, EachFailedCallOfAFolderSaveKeepsTheOldSiteOrLeavesItsJournal) {
  QTemporaryDir fast(Fast_Temporary_Template());
  const QString site = fast.path() + QStringLiteral("/site/");
  const QString journal = QString::fromLatin1(FolderSaveJournal);
  const Site_State old_site = Site_Of("old", true), new_site = New_Site();
  int failed = 0;
  for (long n = 1;; ++n) {
    Lay_Down(site, old_site);
    bool ok = false;
    long calls = 0;
    std::string call;
    {
      Failing_Calls failing(n);
      ok = Save_Site(site, "new", [] { return 0; });
      calls = failing.Calls();
      // Nor does a failure lead the save to a descriptor it did not open.
      EXPECT_FALSE(failing.Used_A_Standard_Descriptor());
      if (failing.Failed()) call = Call_Name(failing.Failed_Call());
    }
    if (calls < n) break;
    SCOPED_TRACE("call " + std::to_string(n) + " (" + call + ") failed");
    const bool journal_left = QFileInfo(site + journal).size() > 0;
    Site_State all = Site_Now(site), files = Site_Now(site, false);
    all.remove(journal);
    files.remove(journal);
    if (!journal_left) {
      EXPECT_EQ(Text(files), Text(ok ? new_site : old_site)) << (ok ? "reported saved" : "reported failed");
      EXPECT_LE(all.size() - files.size(), 1) << Text(all);
    }
    EXPECT_TRUE(Finish_Folder_Save(site));
    EXPECT_EQ(Text(Site_Now(site)), Text(ok || journal_left ? new_site : old_site));
    if (!ok) ++failed;
    if (HasFailure()) break;
  }
  EXPECT_GT(failed, 20);
}

// The same race run for real: another thread flickers the staged name of a
// site file as a link to a file outside the site while the site is saved
// over and over, for each of three files in turn. Each flicker replaces
// whatever stands under the name (as "ln -sf" does) and then takes the link
// away again. The link is never written through nor switched in; after each
// save every file of the site is there, and all hold the bytes of the last
// save that reported success. BROLVEX_RACE_SECONDS sets how long each file
// is raced (a long run by hand: minutes).
TEST_F(Site_Files, ALinkFlickeringUnderAStagedNameIsNeverFollowed) {
  const double seconds = std::getenv("BROLVEX_RACE_SECONDS") ? std::atof(std::getenv("BROLVEX_RACE_SECONDS")) : 1.5;
  const QByteArray ready = QFile::encodeName(dir.path() + QStringLiteral("/ready-link"));
  const QByteArray target = QFile::encodeName(outside.path + QStringLiteral("victim.txt"));
  const auto before = outside.Snapshot();
  for (const char* raced : SavedFiles) {
    SCOPED_TRACE(raced);
    Site_State last = Site_Of("old", false);
    Lay_Down(site, last);
    const QByteArray staged = QFile::encodeName(site + QLatin1String(raced) + StagedFileSuffix);
    std::atomic<bool> stop{false};
    std::atomic<long> flickers{0};
    std::thread racer([&] {
      while (!stop) {
        ::unlink(ready.constData());
        if (::symlink(target.constData(), ready.constData()) != 0) continue;
        if (::rename(ready.constData(), staged.constData()) == 0) ::unlink(staged.constData());
        ++flickers;
      }
    });
    QElapsedTimer bound;
    bound.start();
    int saves = 0, succeeded = 0;
    std::string seen;
    for (; seen.empty() && bound.elapsed() < qint64(seconds * 1000); ++saves) {
      const QByteArray bytes = "save " + QByteArray::number(saves);
      const bool ok = Save_Site(site, bytes, [] { return 0; });
      if (ok) {
        last = Site_Of(bytes, false);
        ++succeeded;
      }
      const Site_State now = Site_Now(site, false);
      if (outside.Snapshot() != before) seen = "the outside file was written";
      else if (Text(now) != Text(last)) seen = std::string(ok ? "saved: " : "failed: ") + Text(now);
    }
    stop = true;
    racer.join();
    Take_Refused_Site_Files();
    EXPECT_EQ(seen, "") << "after " << saves << " saves, " << succeeded << " succeeded";
    EXPECT_GT(flickers.load(), 0);
    RecordProperty(std::string(raced) + " saves", saves);
    RecordProperty(std::string(raced) + " succeeded", succeeded);
  }
  EXPECT_EQ(outside.Snapshot(), before);
}

// Every new file a save writes (the temporary file of a single save or of
// a streamed one, the staged file of a folder save, the journal's temporary
// file) is made afresh: a file another process puts under that name just
// before the open fails the save and is neither written into nor taken as
// the save's, and the old file stays.
TEST_F(Site_Files, ASaveNeverWritesIntoAFilePutUnderTheNameOfItsNewFile) {
  const QString file = site + QStringLiteral("Plot.qvn");
  using Save = std::function<bool()>;
  const struct {
    const char* what;
    const char* name_has;   // the new file's name
    Save save;
  } saves[] = {
      {"a site file", TemporaryFileMark, [&] { return Site_Save(site, QStringLiteral("Plot.qvn"), "new\r\n"); }},
      {"a file by its path", TemporaryFileMark, [&] { return Save_File_Atomic(file, "new\r\n"); }},
      {"a streamed save", TemporaryFileMark,
       [&] {
         Streamed_Save s(file);
         return s.Write("new\r\n", 5) && s.Commit();
       }},
      {"a folder save's staged file", StagedFileSuffix,
       [&] {
         Folder_Save f(site);
         return Site_Save(site, QStringLiteral("Plot.qvn"), "new\r\n") && f.Commit();
       }},
      {"a folder save's journal", "journal" /* its temporary file */,
       [&] {
         Folder_Save f(site);
         return Site_Save(site, QStringLiteral("Plot.qvn"), "new\r\n") && f.Commit();
       }},
  };
  for (const auto& s : saves) {
    SCOPED_TRACE(s.what);
    Write(file, "old\r\n");
    QString put;
    {
      Failing_Calls calls;
      calls.before = [&](long, System_Call call, int dir, const char* name) {
        const QByteArray n(name);
        if (call != System_Call::Open || !put.isEmpty() || !n.contains(s.name_has)) return;
        if (std::strcmp(s.name_has, "journal") == 0 && !n.contains(TemporaryFileMark)) return;
        // The other process's file, made there by its own path.
        const int fd = ::openat(dir, name, O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << name;
        ASSERT_EQ(::write(fd, "theirs\r\n", 8), 8);
        ::close(fd);
        put = QFile::decodeName(name);
      };
      EXPECT_FALSE(s.save());
    }
    ASSERT_FALSE(put.isEmpty()) << "no new file was opened";
    EXPECT_EQ(Read(file), "old\r\n");
    EXPECT_EQ(Read(site + put), "theirs\r\n");
    QFile::remove(site + put);
    EXPECT_TRUE(Finish_Folder_Save(site));
  }
}

// Inside a folder save, what stands under a staged name before the file is
// staged (a leftover, this save's own earlier staging of the file) goes
// first, so the file is staged again; a save that fails takes away only the
// staged files it made itself, never a file put in the place of one.
TEST_F(Site_Files, AFolderSaveStagesAfreshAndTakesAwayOnlyItsOwnStagedFiles) {
  const QString plot = site + QStringLiteral("Plot.qvn"), kanri = site + QStringLiteral("Kanri.qvn");
  const QString staged_plot = plot + QLatin1String(StagedFileSuffix);
  const QString staged_kanri = kanri + QLatin1String(StagedFileSuffix);
  Write(plot, "old plot");
  Write(kanri, "old kanri");
  {
    Folder_Save save(site);
    Write(staged_plot, "left by another save");
    EXPECT_TRUE(Site_Save(site, QStringLiteral("Plot.qvn"), "first"));
    EXPECT_TRUE(Site_Save(site, QStringLiteral("Plot.qvn"), "second"));
    EXPECT_TRUE(save.Commit());
  }
  EXPECT_EQ(Read(plot), "second");
  Write(site + QStringLiteral("TIN"), "a plain file where a folder should be");
  {
    Folder_Save save(site);
    EXPECT_TRUE(Site_Save(site, QStringLiteral("Plot.qvn"), "lost plot"));
    EXPECT_TRUE(Site_Save(site, QStringLiteral("Kanri.qvn"), "lost kanri"));
    Write(site + QStringLiteral("theirs"), "theirs");
    ASSERT_TRUE(QFile::rename(site + QStringLiteral("theirs"), site + QStringLiteral("theirs2")));
    QFile::remove(staged_plot);
    ASSERT_TRUE(QFile::rename(site + QStringLiteral("theirs2"), staged_plot));
    EXPECT_FALSE(Save_File_Atomic(site + QStringLiteral("TIN/TIN3Del.txt"), "new"));
    EXPECT_FALSE(save.Commit());
    EXPECT_EQ(Read(staged_plot), "theirs") << "not the save's own staged file";
    EXPECT_FALSE(QFileInfo::exists(staged_kanri));
  }
  EXPECT_EQ(Read(plot), "second");
  EXPECT_EQ(Read(kanri), "old kanri");
}

// A journal that cannot be read (an error of the disk) is neither taken as
// not whole nor removed: the opening says the folder is not finished, and
// the next opening finishes the save.
TEST_F(Site_Files, AJournalThatCannotBeReadStaysForTheNextOpening) {
  Write(site + QStringLiteral("Plot.qvn"), "old");
  Write(site + QStringLiteral("Plot.qvn") + StagedFileSuffix, "new");
  Write(site + FolderSaveJournal, "BrolvexPC folder save 1\nW Plot.qvn\nend\n");
  // The read of the journal fails.
  {
    struct Failing_Read final : System_Call_Hook {
      int Before(System_Call call, int, const char*) override { return call == System_Call::Read ? EIO : 0; }
    } failing;
    Set_System_Call_Hook(&failing);
    EXPECT_FALSE(Finish_Folder_Save(site));
    Set_System_Call_Hook(nullptr);
  }
  EXPECT_TRUE(QFileInfo::exists(site + FolderSaveJournal));
  EXPECT_EQ(Read(site + QStringLiteral("Plot.qvn")), "old");
  EXPECT_TRUE(Finish_Folder_Save(site));
  EXPECT_EQ(Read(site + QStringLiteral("Plot.qvn")), "new");
  EXPECT_FALSE(QFileInfo::exists(site + FolderSaveJournal));
}

// Every save makes its rename lasting: the folder that holds the renamed
// file is synced after the rename, in each kind of save, and the switch of
// an interrupted folder save finished later syncs each folder it changed.
TEST_F(Site_Files, EverySaveSyncsTheFolderOfItsRename) {
  const QString plain = dir.path() + QStringLiteral("/plain.qvn");
  using Save = std::function<bool()>;
  const struct {
    const char* what;
    Save save;
  } saves[] = {
      {"a new file", [&] { return Save_File_Atomic(plain, "new"); }},
      {"a file replaced", [&] { return Save_File_Atomic(plain, "newer"); }},
      {"a streamed save",
       [&] {
         Streamed_Save s(plain);
         return s.Write("streamed", 8) && s.Commit();
       }},
      {"a site file", [&] { return Site_Save(site, QStringLiteral("memo/m.qvn"), "memo"); }},
  };
  for (const auto& s : saves) {
    SCOPED_TRACE(s.what);
    const std::uint64_t before = Folder_Syncs();
    EXPECT_TRUE(s.save());
    EXPECT_GE(Folder_Syncs() - before, 1u);
  }
  // A kill after the journal stood: finishing renames TIN's staged file
  // (its folder synced) and removes the journal (the site folder synced).
  QDir().mkpath(site + QStringLiteral("TIN"));
  Write(site + QStringLiteral("TIN/t.txt") + StagedFileSuffix, "new t");
  Write(site + FolderSaveJournal, "BrolvexPC folder save 1\nW TIN/t.txt\nend\n");
  const std::uint64_t before = Folder_Syncs();
  EXPECT_TRUE(Finish_Folder_Save(site));
  EXPECT_EQ(Read(site + QStringLiteral("TIN/t.txt")), "new t");
  EXPECT_GE(Folder_Syncs() - before, 2u);
}

// Every whole-file read (a site's file, an imported file) reads a plain
// file only: a FIFO is refused at once (never waited on), a device is not
// read without end, a file larger than the read's limit (a sparse one of
// gigabytes among them) is refused before anything is read, and a link is
// refused without being followed. A plain file reads whole.
TEST_F(Site_Files, EveryWholeFileReadTakesAPlainFileWithinItsLimitOnly) {
  using Reader = std::function<bool(const QString& name)>;
  const qsizetype site_limit = 1 << 20;
  const struct {
    const char* what;
    qsizetype limit;
    Reader read;
  } readers[] = {
      {"Read_File_Bytes", FileReadLimit, [&](const QString& n) { return Read_File_Bytes(site + n).has_value(); }},
      {"Read_Cp932_Lines", FileReadLimit, [&](const QString& n) { return Read_Cp932_Lines(site + n).has_value(); }},
      {"Read_Plain_File", site_limit, [&](const QString& n) { return Read_Plain_File(site + n, site_limit).has_value(); }},
      {"Site_Read", site_limit, [&](const QString& n) { return Site_Read(site, n, site_limit).has_value(); }},
  };
  Write(site + QStringLiteral("plain.qvn"), "1,P1,0,0,\r\n");
  ASSERT_EQ(::mkfifo(QFile::encodeName(site + QStringLiteral("fifo.qvn")).constData(), 0644), 0);
  ASSERT_TRUE(outside.Link_File(site + QStringLiteral("link.qvn")));
  // A character device of /dev/zero's kind, where this user may make one.
  const bool device = ::mknod(QFile::encodeName(site + QStringLiteral("zero.qvn")).constData(), S_IFCHR | 0644,
                              makedev(1, 5)) == 0;
  for (const auto& r : readers) {
    SCOPED_TRACE(r.what);
    const QString large = QStringLiteral("large.qvn");
    {
      QFile f(site + large);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      ASSERT_TRUE(f.resize(r.limit + 1)) << "a sparse file one byte past the limit";
    }
    QElapsedTimer took;
    took.start();
    EXPECT_TRUE(r.read(QStringLiteral("plain.qvn")));
    EXPECT_FALSE(r.read(QStringLiteral("fifo.qvn")));
    EXPECT_FALSE(r.read(QStringLiteral("link.qvn")));
    EXPECT_FALSE(r.read(large));
    if (device) {
      EXPECT_FALSE(r.read(QStringLiteral("zero.qvn")));
    }
    EXPECT_FALSE(r.read(QStringLiteral("missing.qvn")));
    EXPECT_LT(took.elapsed(), Hang_Fuse_Ms);
  }
  int error = 0;
  EXPECT_FALSE(Read_Plain_File(site + QStringLiteral("fifo.qvn"), site_limit, &error));
  EXPECT_EQ(error, EINVAL);
  EXPECT_FALSE(Read_Plain_File(site + QStringLiteral("link.qvn"), site_limit, &error));
  EXPECT_EQ(error, ELOOP);
  EXPECT_FALSE(Read_Plain_File(site + QStringLiteral("large.qvn"), site_limit, &error));
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(Read_Plain_File(site + QStringLiteral("plain.qvn"), 11), QByteArray("1,P1,0,0,\r\n")) << "at the limit";
  Take_Refused_Site_Files();
}

// A save keeps the access mode of the file it replaces (a file kept private
// stays private), whichever way it is saved.
TEST_F(Site_Files, ASaveKeepsTheModeOfTheFileItReplaces) {
  const QString file = site + QStringLiteral("Plot.qvn");
  using Save = std::function<bool()>;
  const struct {
    const char* what;
    Save save;
  } saves[] = {
      {"a site file", [&] { return Site_Save(site, QStringLiteral("Plot.qvn"), "new\r\n"); }},
      {"a file by its path", [&] { return Save_File_Atomic(file, "new\r\n"); }},
      {"a streamed save",
       [&] {
         Streamed_Save s(file);
         return s.Write("new\r\n", 5) && s.Commit();
       }},
      {"a folder save",
       [&] {
         Folder_Save f(site);
         return Site_Save(site, QStringLiteral("Plot.qvn"), "new\r\n") && f.Commit();
       }},
  };
  for (const auto& s : saves) {
    SCOPED_TRACE(s.what);
    Write(file, "old\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    EXPECT_TRUE(s.save());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Read(file), "new\r\n");
  }
}

// A file whose size changes while it is read (another program writing it)
// is not taken as whole: grown or cut between the look and the read, it
// reads as nothing.
TEST_F(Site_Files, AFileThatChangesWhileItIsReadIsNotTakenAsWhole) {
  const QString file = site + QStringLiteral("Plot.qvn");
  const struct {
    const char* what;
    const char* to;   // the file's bytes once the read begins
  } changes[] = {{"grown", "1,P1,0,0,\r\n2,P2,0,0,\r\n"}, {"cut", "1,P1"}};
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    Write(file, "1,P1,0,0,\r\n");
    int error = 0;
    std::optional<QByteArray> got;
    {
      Failing_Calls calls;
      bool changed = false;
      calls.before = [&](long, System_Call call, int, const char*) {
        if (call != System_Call::Read || changed) return;
        changed = true;
        Write(file, c.to);
      };
      got = Read_Plain_File(file, 1 << 20, &error);
    }
    EXPECT_FALSE(got.has_value());
    EXPECT_EQ(error, EIO);
  }
  EXPECT_EQ(Read_Plain_File(file, 1 << 20), QByteArray("1,P1"));
}

// Removing a file by its path: gone already, or its folder not there, is
// done; a folder that cannot be opened (an error of the disk) is a failure,
// and the file stays.
TEST_F(Site_Files, RemovingAFileByItsPathTellsAFailureFromAFileAlreadyGone) {
  const QString file = site + QStringLiteral("memo/a.qvn");
  Write(file, "a");
  EXPECT_TRUE(Remove_Saved_File(site + QStringLiteral("no folder/a.qvn")));
  EXPECT_TRUE(Remove_Saved_File(site + QStringLiteral("memo/missing.qvn")));
  {
    Failing_Calls calls(1);
    EXPECT_FALSE(Remove_Saved_File(file));
  }
  EXPECT_TRUE(QFileInfo::exists(file));
  EXPECT_TRUE(Remove_Saved_File(file));
  EXPECT_FALSE(QFileInfo::exists(file));
}

// Finishing a journal whose file's folder is gone (removed since), or whose
// staged file an earlier try already switched in: those steps have nothing
// left to do; the others are done and the journal goes.
TEST_F(Site_Files, FinishingAJournalSkipsAStepWhoseFolderIsGone) {
  Write(site + QStringLiteral("a.qvn"), "old");
  Write(site + QStringLiteral("a.qvn") + StagedFileSuffix, "new");
  // done.qvn was switched in by an earlier try: its staged file is gone.
  Write(site + QStringLiteral("done.qvn"), "new done");
  Write(site + FolderSaveJournal,
        "BrolvexPC folder save 1\nW Gone/x.txt\nW done.qvn\nW a.qvn\nD Gone/y.txt\nend\n");
  EXPECT_TRUE(Finish_Folder_Save(site));
  EXPECT_EQ(Read(site + QStringLiteral("done.qvn")), "new done");
  EXPECT_EQ(Read(site + QStringLiteral("a.qvn")), "new");
  EXPECT_FALSE(QFileInfo::exists(site + FolderSaveJournal));
}

// Each call of a single save (of a site file, of a file by its path, of a
// streamed save) fails in turn: a save that fails keeps the old bytes and
// leaves nothing beside the file; one that did not see the failure (a
// folder sync, the removal of the old file's second name) wrote the new
// bytes.
TEST_F(Site_Files, EachFailedCallOfASingleSaveKeepsTheOldFileAndLeavesNothingBeside) {
  QTemporaryDir fast(Fast_Temporary_Template());
  const QString folder = fast.path() + QStringLiteral("/");
  const QString file = folder + QStringLiteral("Plot.qvn");
  using Save = std::function<bool()>;
  const struct {
    const char* what;
    Save save;
  } saves[] = {
      {"a site file", [&] { return Site_Save(folder, QStringLiteral("Plot.qvn"), "new\r\n"); }},
      {"a file by its path", [&] { return Save_File_Atomic(file, "new\r\n"); }},
      {"a streamed save",
       [&] {
         Streamed_Save s(file);
         return s.Write("new\r\n", 5) && s.Commit();
       }},
  };
  for (const auto& s : saves)
    for (long n = 1;; ++n) {
      SCOPED_TRACE(std::string(s.what) + ", call " + std::to_string(n));
      Write(file, "old\r\n");
      bool ok = false;
      long calls = 0;
      {
        Failing_Calls failing(n);
        ok = s.save();
        calls = failing.Calls();
        // Nor does a failure lead the save to a descriptor it did not open.
        EXPECT_FALSE(failing.Used_A_Standard_Descriptor());
      }
      if (calls < n) break;
      EXPECT_EQ(Read(file), ok ? "new\r\n" : "old\r\n");
      // A second name of the old file whose removal failed stays for the
      // sweep (of the site's opening, of the next start).
      if (!ok) {
        EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("Plot.qvn")});
      }
      for (const QString& left : Entries(folder))
        if (left.contains(QLatin1String(TemporaryFileMark))) QFile::remove(folder + left);
      if (HasFailure()) break;
    }
}

// The temporary files of saves killed part-way go at the next start, but
// only those of a process that no longer runs (another copy of the program
// may be saving), one folder level down at most; every other file stays.
TEST_F(Site_Files, SweepingTemporaryFilesTakesOnlyThoseOfProcessesGone) {
  const QString running = QString::number(::getpid());
  const QStringList kept = {QStringLiteral("Plot.qvn"), QStringLiteral("Plot.qvn") + TemporaryFileMark + running + "-1",
                            QStringLiteral("notes.txt")};
  for (const QString& name : kept) Write(site + name, "x");
  // pid 0 never names a running process
  Write(site + QStringLiteral("Kanri.qvn") + TemporaryFileMark + "0-3", "x");
  Write(site + QStringLiteral("memo/m.qvn") + TemporaryFileMark + "0-4", "x");
  Sweep_Temporary_Files(site);
  EXPECT_EQ(Entries(site), (QStringList{kept[0], kept[1], kept[2]}));
  EXPECT_TRUE(Entries(site + QStringLiteral("memo")).isEmpty());
}

// No save, read, listing or finishing leaves a descriptor open, whether it
// succeeds, fails or is dropped. A descriptor is known by its number and
// what it leads to: one of the process's own that closes meanwhile is no
// concern, and a leaked one that takes its number still shows.
TEST_F(Site_Files, NoAccessLeavesADescriptorOpen) {
  const auto open_descriptors = [] {
    QSet<QString> open;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
      // The listing's own descriptor is gone by the time it is looked at.
      const QString target = QFileInfo(fds.filePath(fd)).symLinkTarget();
      if (!target.isEmpty()) open.insert(fd + QStringLiteral(" -> ") + target);
    }
    return open;
  };
  if (!QFileInfo(QStringLiteral("/proc/self/fd")).isDir()) GTEST_SKIP() << "no /proc here";
  Write(site + QStringLiteral("memo/a.qvn"), "a");
  // A FIFO with a reader: appending to it opens it, finds no plain file and refuses.
  const QByteArray fifo = QFile::encodeName(site + QStringLiteral("memo/pipe"));
  ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
  const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const auto before = open_descriptors();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Site_Save(site, QStringLiteral("memo/a.qvn"), "b"));
    EXPECT_TRUE(Site_Read(site, QStringLiteral("MEMO/A.qvn"), 10).has_value());
    EXPECT_TRUE(Site_List(site, QStringLiteral("memo")).has_value());
    { Streamed_Save dropped(site + QStringLiteral("memo/a.qvn")); dropped.Write("c", 1); }
    {
      Streamed_Save s(site + QStringLiteral("memo/a.qvn"));
      EXPECT_TRUE(s.Write("d", 1) && s.Commit());
    }
    {
      Folder_Save f(site);
      EXPECT_TRUE(Site_Save(site, QStringLiteral("memo/a.qvn"), "e") && f.Commit());
    }
    EXPECT_TRUE(Finish_Folder_Save(site));
    EXPECT_FALSE(Site_Append(site, QStringLiteral("memo/pipe"), "x"));
  }
  const QSet<QString> left = open_descriptors() - before;
  EXPECT_TRUE(left.isEmpty()) << QStringList(left.begin(), left.end()).join(u", ").toStdString();
  ::close(reader);
}
