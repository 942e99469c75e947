/*
 * Checks case-blind path lookups against real files: whether a file exists, how a path is spelled
 * on disk, and whether a file can be read. The fixture builds a new folder tree for each test, and
 * the tests ask for its entries in other spellings. Expected paths carry the spelling on disk, so
 * a lookup that merely echoed its input would fail.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brolvex;

namespace {

// A site copied from a case-blind file system: Genba1/Ten.TXT, Genba1/横断/R1.odn.
struct Site_Fixture : ::testing::Test {
  QTemporaryDir tmp;
  QString root;
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    // The closing slash lets tests append relative names directly.
    root = tmp.path() + QStringLiteral("/");
    // Folders come before the files, since opening a file for writing does not create its parent
    // folder.
    QDir(root).mkpath(QStringLiteral("Genba1/横断"));
    QDir(root).mkpath(QStringLiteral("Genba1/Folder.qvn"));
    Touch(QStringLiteral("Genba1/Ten.TXT"));
    Touch(QStringLiteral("Genba1/横断/R1.odn"));
    Touch(QStringLiteral("Genba1/.hidden"));
  }
  void Touch(const QString& rel) {
    QFile f(root + rel);
    // A failed assertion leaves only this helper; SetUp carries on with its next line.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x\r\n");
  }
};

}  // namespace

TEST_F(Site_Fixture, FileExistsFindsNormalFilesWhateverTheCase) {
  struct Case { QString path; bool exists; };
  const Case cases[] = {
      {root + "Genba1/Ten.TXT", true},
      {root + "genba1/ten.txt", true},
      {"  " + root + "GENBA1/TEN.txt  ", true},   // blanks around are removed
      {root + "Genba1/横断/r1.ODN", true},
      {root + "Genba1/Folder.qvn", false},          // a folder
      {root + "Genba1/", false},
      {root + "Genba1/.hidden", false},
      {root + "Genba1/Ten.TXT/x", false},
      {root + "Missing/Ten.TXT", false},
      {"/no-such-drive/Ten.TXT", false},
      {"", false},
      {"   ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(File_Exists(c.path), c.exists) << c.path.toStdString();
}

TEST_F(Site_Fixture, ResolveMatchesEachComponentIgnoringCase) {
  EXPECT_EQ(Resolve_Path_No_Case(root + "GENBA1/横断/r1.odn"), root + "Genba1/横断/R1.odn");
  // A missing tail is kept as given, after the part that exists.
  EXPECT_EQ(Resolve_Path_No_Case(root + "genba1/new/A.txt"), root + "Genba1/new/A.txt");
  // A closing slash survives the lookup.
  EXPECT_EQ(Resolve_Path_No_Case(root + "genba1/"), root + "Genba1/");
  EXPECT_EQ(Find_File_No_Case(root + "GENBA1", "ten.txt"), root + "Genba1/Ten.TXT");
  // The name may itself hold a subfolder, matched the same way.
  EXPECT_EQ(Find_File_No_Case(root + "genba1/", "横断/R1.ODN"), root + "Genba1/横断/R1.odn");
  EXPECT_EQ(Find_File_No_Case(root + "genba1/", "none.txt"), QString());
}

TEST_F(Site_Fixture, AnExactMatchWinsOverOneInAnotherCase) {
  // Needs a case-sensitive file system: there this is a second file beside Ten.TXT, elsewhere it
  // would reopen the same one.
  Touch(QStringLiteral("Genba1/ten.txt"));
  EXPECT_EQ(Resolve_Path_No_Case(root + "Genba1/ten.txt"), root + "Genba1/ten.txt");
  EXPECT_EQ(Resolve_Path_No_Case(root + "Genba1/Ten.TXT"), root + "Genba1/Ten.TXT");
}

TEST_F(Site_Fixture, ReadableFile) {
  EXPECT_TRUE(Is_File_Readable(root + "genba1/TEN.TXT"));
  EXPECT_FALSE(Is_File_Readable(root + "Genba1/none.txt"));
  EXPECT_FALSE(Is_File_Readable(QString()));
}
