/*
 * Runs the Site_ calls on real files in a temporary directory holding two sibling folders, the
 * site and one outside it. Links in the site lead to the outside folder, so a call that followed
 * one would show up as a change there. Names are given relative to the site or as full paths below
 * it. Refused names gather in a list kept outside the fixture, and taking the list empties it, so
 * it is taken before a test starts and again after the accesses being checked.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "platform/FileSave.h"
#include "support/Linked_Site.h"

using namespace brolvex;

namespace {

// The marker keeps a file that can't be opened apart from an empty one.
QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Missing parent folders are made first. A failed ASSERT here leaves only this helper, and the
// calling test goes on.
void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

class Site_Files : public ::testing::Test {
 protected:
  // Must stay the first member: site and outside build their paths from it, and members are
  // initialised in declaration order.
  QTemporaryDir dir;
  QString site = dir.path() + QStringLiteral("/site/");
  Outside_Folder outside{dir.path() + QStringLiteral("/outside/")};

  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(site + QStringLiteral("memo")));
    // Drops names that an earlier test in the same process may have left in the list.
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
  // The names reach a link as a folder on the way, as the file itself, in another letter case
  // (a.TXT for A.txt), and as the bare folder link.
  const char* names[] = {"対回/victim.txt", "対回/R1/ST1.kvt", "memo/sub/victim.txt", "A.txt", "a.TXT",
                         "made.txt", "対回"};
  for (const auto& a : accesses)
    for (const char* name : names) {
      SCOPED_TRACE(std::string(a.what) + " " + name);
      const QString n = QString::fromUtf8(name);
      EXPECT_FALSE(a.access(n));
      // A full path below the site is walked from the site the same way.
      EXPECT_FALSE(a.access(site + n));
      // Two refusals, by relative name and by full path, leave one entry: the relative name,
      // spelled as asked for.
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
  // The links themselves must survive too, since a removal could delete the link without touching
  // its target.
  EXPECT_TRUE(QFileInfo(site + QStringLiteral("対回")).isSymLink());
  EXPECT_TRUE(QFileInfo(site + QStringLiteral("A.txt")).isSymLink());
}

// Plain files and folders of the site: saved, appended to, found whatever
// their letter case, listed (links apart), removed.
TEST_F(Site_Files, PlainFilesAreWrittenAndFoundWithoutRegardToCase) {
  ASSERT_TRUE(Site_Make_Folder(site, QStringLiteral("対回/R1")));
  // Making a folder that is already there counts as success.
  EXPECT_TRUE(Site_Make_Folder(site, QStringLiteral("対回/R1")));
  EXPECT_TRUE(Site_Save(site, QStringLiteral("対回/R1/ST1.kvt"), "A,01,Z,\r\n"));
  // Had the other spelling made a second file, ST1.kvt would hold only its first line.
  EXPECT_TRUE(Site_Append(site, QStringLiteral("対回/r1/st1.KVT"), "E,0,-,\r\n"));
  EXPECT_EQ(Read(site + QStringLiteral("対回/R1/ST1.kvt")), "A,01,Z,\r\nE,0,-,\r\n");
  EXPECT_TRUE(Site_Append(site, site + QStringLiteral("Day_ログ.txt"), "1\r\n"));
  EXPECT_TRUE(Site_Append(site, QStringLiteral("Day_ログ.txt"), "2\r\n"));
  EXPECT_EQ(Read(site + QStringLiteral("Day_ログ.txt")), "1\r\n2\r\n");
  Write(site + QStringLiteral("MEMO2/A.bmp"), "old");
  EXPECT_TRUE(Site_Save(site, QStringLiteral("memo2/a.bmp"), "new"));
  EXPECT_EQ(Read(site + QStringLiteral("MEMO2/A.bmp")), "new");
  // The limit is inclusive: three bytes pass a limit of 3 and fail a limit of 2.
  EXPECT_EQ(Site_Read(site, QStringLiteral("Memo2/a.BMP"), 3), QByteArray("new"));
  EXPECT_FALSE(Site_Read(site, QStringLiteral("memo2/a.bmp"), 2)) << "larger than the limit";
  ASSERT_TRUE(outside.Link_File(site + QStringLiteral("MEMO2/l.wav")));
  const auto memo = Site_List(site, QStringLiteral("memo2"));
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->files, QStringList{QStringLiteral("A.bmp")});
  EXPECT_EQ(memo->links, QStringList{QStringLiteral("l.wav")});
  const auto top = Site_List(site, QString());
  ASSERT_TRUE(top);
  // Order counts in this comparison: capitals sort before small letters, so MEMO2 comes before
  // memo.
  EXPECT_EQ(top->folders, (QStringList{QStringLiteral("MEMO2"), QStringLiteral("memo"), QStringLiteral("対回")}));
  EXPECT_EQ(top->files, QStringList{QStringLiteral("Day_ログ.txt")});
  // An absent folder still gives a listing, an empty one, whereas a folder reached through a link
  // gives none.
  EXPECT_TRUE(Site_List(site, QStringLiteral("横断"))->files.isEmpty()) << "a folder not there holds nothing";
  EXPECT_TRUE(Site_Remove(site, QStringLiteral("MEMO2/A.bmp")));
  EXPECT_TRUE(Site_Remove(site, QStringLiteral("MEMO2/A.bmp"))) << "gone already";
  EXPECT_FALSE(Site_Remove_Folder(site, QStringLiteral("MEMO2"))) << "the link is still in it";
  EXPECT_TRUE(Site_Remove_Folder(site, QStringLiteral("memo")));
  EXPECT_FALSE(QFileInfo::exists(site + QStringLiteral("memo")));
  EXPECT_FALSE(Site_Remove_Folder(site, QStringLiteral("対回"))) << "not empty";
  // The second name starts in a real folder of the site and then climbs out of it.
  for (const char* bad : {"../outside/victim.txt", "memo/../../outside/victim.txt", ""})
    EXPECT_FALSE(Site_Save(site, QString::fromUtf8(bad), "x")) << bad;
  EXPECT_EQ(Read(outside.path + QStringLiteral("victim.txt")), "outside\r\n");
  // The temporary file of a save is never left behind.
  EXPECT_EQ(QDir(site + QStringLiteral("MEMO2")).entryList(QDir::Files | QDir::System | QDir::Hidden),
            QStringList{QStringLiteral("l.wav")});
}

// Inside a folder save of the site, saves and removals wait for its commit.
TEST_F(Site_Files, AFolderSaveStagesTheSiteFiles) {
  Write(site + QStringLiteral("TIN/TIN3Del.txt"), "old");
  Write(site + QStringLiteral("Brake.qvn"), "old");
  {
    Folder_Save save(site);
    // The save object is not passed in; the call joins the open folder save by itself. True here
    // means staged, as the old bytes read below show.
    EXPECT_TRUE(Site_Save(site, QStringLiteral("tin/tin3del.txt"), "new"));
    EXPECT_TRUE(Site_Remove(site, QStringLiteral("Brake.qvn")));
    EXPECT_EQ(Read(site + QStringLiteral("TIN/TIN3Del.txt")), "old");
    EXPECT_TRUE(QFileInfo::exists(site + QStringLiteral("Brake.qvn")));
    EXPECT_TRUE(save.Commit());
  }
  EXPECT_EQ(Read(site + QStringLiteral("TIN/TIN3Del.txt")), "new");
  EXPECT_FALSE(QFileInfo::exists(site + QStringLiteral("Brake.qvn")));
}
