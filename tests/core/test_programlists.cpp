#include "core/ProgramLists.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/State.h"
#include "platform/Cp932.h"
#include "Program_Folder_Test.h"
#include "support/Full_Disk.h"
#include "support/Test_Doubles.h"

using namespace brolvex;
using brolvex::test::Program_Folder_Test;

namespace {

// Stands in for a combo or list box: the calls the fillers make.
struct Fake_Box {
  QStringList items{QStringLiteral("kept")};
  int current = 0;
  void clear() { items.clear(); current = -1; }
  void addItem(const QString& s) {
    items.append(s);
    if (current < 0) current = 0;
  }
  void setCurrentIndex(int i) { current = i; }
};

class ProgramLists : public Program_Folder_Test {
 protected:
  void SetUp() override {
    Program_Folder_Test::SetUp();
    DatumName = QStringLiteral("before");
  }
  // A list of the program folder, in code page 932.
  void Write(const QString& name, const QString& text) { Program_Folder_Test::Write(name, To_Cp932(text)); }
};

const QString TwoDatums = QStringLiteral(
    "GRS80,a,6378137,298.257222101,1,2,3,\r\n"
    "no comma here\r\n"
    "ベッセル,b,6377397.155,299.152813\r\n");

}  // namespace

TEST_F(ProgramLists, DatumEntriesAreCountedOverLinesWithAComma) {
  Write(QStringLiteral("Datum.qvn"), TwoDatums);
  struct Case { Integer n; QString name; Double a, inv_f, extra1; };
  const Case cases[] = {
      {1, QStringLiteral("GRS80"), 6378137, 298.257222101, 1},
      {2, QStringLiteral("ベッセル"), 6377397.155, 299.152813, 0},  // four fields: extras 0
      {3, QStringLiteral("before"), 6378137, 298.257222101, 0},    // no such entry: GRS80, name kept
      {0, QStringLiteral("before"), 6378137, 298.257222101, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    DatumName = QStringLiteral("before");
    DatumA = DatumInvF = 1;
    DatumExtra1 = 9;
    Load_Datum(c.n);
    EXPECT_EQ(DatumName, c.name);
    EXPECT_EQ(DatumA, c.a);
    EXPECT_EQ(DatumInvF, c.inv_f);
    EXPECT_EQ(DatumExtra1, c.extra1);
  }
  EXPECT_TRUE(messages_.boxes.empty());
}

TEST_F(ProgramLists, WithoutADatumListTheDatumIsGrs80) {
  DatumA = 1;
  Load_Datum(1);
  EXPECT_EQ(DatumA, 6378137.0);
  EXPECT_EQ(DatumInvF, 298.257222101);
  EXPECT_EQ(DatumName, QStringLiteral("before"));
  Fake_Box box;
  Fill_Datum_Combo(box);
  EXPECT_EQ(box.items, QStringList{QStringLiteral("kept")});
}

TEST_F(ProgramLists, DamagedDatumEntryFallsBackToGrs80WithAMessage) {
  Write(QStringLiteral("Datum.qvn"), QStringLiteral("zero,x,0,298\r\nflat,x,6378137,1\r\ntext,x,abc,def\r\nempty,x,,\r\n"));
  for (Integer n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    messages_.boxes.clear();
    DatumA = 1;
    Load_Datum(n);
    EXPECT_EQ(DatumA, 6378137.0);
    EXPECT_EQ(DatumInvF, 298.257222101);
    EXPECT_EQ(DatumName, QStringLiteral("before"));
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_TRUE(messages_.boxes[0].text.contains(QStringLiteral("GRS80")));
  }
  // A line that ends before field 3 is no damage: the GRS80 values stay set.
  Write(QStringLiteral("Datum.qvn"), QStringLiteral("short,\r\n"));
  messages_.boxes.clear();
  Load_Datum(1);
  EXPECT_EQ(DatumName, QStringLiteral("short"));
  EXPECT_EQ(DatumA, 6378137.0);
  EXPECT_TRUE(messages_.boxes.empty());
}

TEST_F(ProgramLists, DatumComboListsTheNames) {
  Write(QStringLiteral("datum.QVN"), TwoDatums);  // names match without case
  Fake_Box box;
  Fill_Datum_Combo(box);
  EXPECT_EQ(box.items, (QStringList{QStringLiteral("GRS80"), QStringLiteral("ベッセル")}));
}

TEST_F(ProgramLists, RequestTimingDefaultsAndRepairs) {
  struct Case { const char* file; Integer interval, repeats; };
  const Case cases[] = {
      {nullptr, 300, 10},      // no file
      {"", 300, 10},           // empty file
      {"200\r\n", 200, 10},    // second line missing
      {" 150 \r\n 4 \r\n", 150, 4},
      {"0\r\n0\r\n", 300, 1},  // an interval of 0 would stop the repeat timer
      {"abc\r\nxyz\r\n", 300, 1},
      {"-5\r\n-2\r\n", 300, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "(none)");
    QFile::remove(AppFolder + "TsPara.qvn");
    if (c.file) Write(QStringLiteral("TsPara.qvn"), QString::fromLatin1(c.file));
    Integer interval = 500, repeats = 10;
    Load_Ts_Timing(interval, repeats);
    EXPECT_EQ(interval, c.interval);
    EXPECT_EQ(repeats, c.repeats);
  }
}

TEST_F(ProgramLists, UserPapers) {
  Single h = -1, w = -1;
  EXPECT_FALSE(Read_Paper_Names());
  EXPECT_FALSE(Load_Paper_Sizes(1, h, w));
  Write(QStringLiteral("Youshi.txt"), QStringLiteral("A,100,200\r\nA,200,100\r\nB,150,300\r\nB,300,x\r\n"));
  Fake_Box papers;
  Add_Paper_Names(papers);
  EXPECT_EQ(papers.items, (QStringList{QStringLiteral("kept"), QStringLiteral("A"), QStringLiteral("B")}));
  EXPECT_TRUE(Load_Paper_Sizes(2, h, w));
  EXPECT_EQ(h, 200.0f);
  EXPECT_EQ(w, 100.0f);
  EXPECT_TRUE(Load_Paper_Sizes(4, h, w));  // a field that is no number is left as it was
  EXPECT_EQ(h, 300.0f);
  EXPECT_EQ(w, 100.0f);
  EXPECT_FALSE(Load_Paper_Sizes(5, h, w));
}

TEST_F(ProgramLists, PhraseLists) {
  Fake_Box memo;
  Load_Level_Memo(memo);  // no file: only the empty item, nothing selected
  EXPECT_EQ(memo.items, QStringList{QString()});
  EXPECT_EQ(memo.current, -1);

  Write(QStringLiteral("LevelMemo.txt"), QStringLiteral("地盤\r\n\r\n天端\r\n"));
  Load_Level_Memo(memo);
  EXPECT_EQ(memo.items, (QStringList{QString(), QStringLiteral("地盤"), QStringLiteral("天端")}));
  EXPECT_EQ(memo.current, 0);

  Fake_Box list;
  Load_List_File(list, QStringLiteral("MemoMemo1.txt"));  // missing: the list keeps its items
  EXPECT_EQ(list.items, QStringList{QStringLiteral("kept")});
  Write(QStringLiteral("MemoMemo1.txt"), QStringLiteral(" 杭 \r\n\r\n鋲\r\n"));
  Load_List_File(list, QStringLiteral("MemoMemo1.txt"));  // every line exactly as read
  EXPECT_EQ(list.items, (QStringList{QStringLiteral(" 杭 "), QString(), QStringLiteral("鋲")}));
}

TEST_F(ProgramLists, UnwritableProgramFolderUsesASeededUserFolder) {
  QTemporaryDir user_root;
  const QString app = AppFolder;
  const QString user = user_root.path() + QStringLiteral("/BrolvexPC/");
  Write(QStringLiteral("Datum.qvn"), TwoDatums);
  Write(QStringLiteral("BROLVEXCE.INI"), QStringLiteral("9600\r\n"));
  QDir(app).mkdir(QStringLiteral("Ts_Set"));
  Write(QStringLiteral("Ts_Set/Ts_Para_005.txt"), QStringLiteral(" 1 \r\n"));
  Write(QStringLiteral("PAT/杭.pat"), QStringLiteral("杭,4\r\n"));
  Write(QStringLiteral("PAT/鋲.pat"), QStringLiteral("鋲,4\r\n"));

  EXPECT_EQ(Choose_Settings_Folder(app, true, user), app);
  EXPECT_FALSE(QDir(user).exists());

  EXPECT_EQ(Choose_Settings_Folder(app, false, user), user);
  EXPECT_TRUE(QFile::exists(user + "Datum.qvn"));
  EXPECT_TRUE(QFile::exists(user + "BROLVEXCE.INI"));
  EXPECT_TRUE(QFile::exists(user + "Ts_Set/Ts_Para_005.txt"));
  // The user's folder names the symbols' folder as the program does.
  EXPECT_TRUE(QFile::exists(user + "Pat/杭.pat"));

  // A file the user folder already holds is not replaced; one it lacks is
  // added at the next start.
  for (const QString& mine : {QStringLiteral("Datum.qvn"), QStringLiteral("Pat/杭.pat")}) {
    QFile f(user + mine);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("mine,x,1,2\r\n");
  }
  QFile::remove(user + "Pat/鋲.pat");
  Choose_Settings_Folder(app, false, user);
  for (const QString& mine : {QStringLiteral("Datum.qvn"), QStringLiteral("Pat/杭.pat")}) {
    QFile f(user + mine);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("mine,x,1,2\r\n")) << mine.toStdString();
  }
  EXPECT_TRUE(QFile::exists(user + "Pat/鋲.pat"));

  // The writable program folder of the fixture is its own settings folder.
  EXPECT_EQ(Settings_Folder(), app);
  EXPECT_TRUE(Is_Folder_Writable(app));
  EXPECT_FALSE(Is_Folder_Writable(app + "missing/"));
}

// A home on a full disk: the files that do not fit are named to the user,
// none is left cut short, and the next start copies them.
TEST_F(ProgramLists, AFullHomeNamesWhatCouldNotBeCopiedIntoTheUserFolder) {
  Full_Disk disk(256 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs mount here";
  Scripted_Messages& messages = messages_;
  const QString app = AppFolder, user = disk.Path(QStringLiteral("BrolvexPC/"));
  Write(QStringLiteral("Datum.qvn"), TwoDatums);
  Write(QStringLiteral("Ts_Set/Ts_Para_005.txt"), QString(4000, QLatin1Char('1')));
  ASSERT_TRUE(QDir().mkpath(user));
  disk.Fill();
  EXPECT_EQ(Choose_Settings_Folder(app, false, user), user);
  EXPECT_EQ(messages.Texts(), QStringList{User_Folder_Copy_Failed_Message + user + "\nDatum.qvn\nTs_Set/Ts_Para_005.txt"});
  EXPECT_FALSE(QFileInfo::exists(user + "Datum.qvn"));
  EXPECT_FALSE(QFileInfo::exists(user + "Ts_Set/Ts_Para_005.txt"));
  disk.Free();
  messages.boxes.clear();
  EXPECT_EQ(Choose_Settings_Folder(app, false, user), user);
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_EQ(QFileInfo(user + "Ts_Set/Ts_Para_005.txt").size(), 4000);
}

// The sites' folder of a user who has chosen none: the program folder where
// the program may write there, else BrolvexPC in the user's home, made at
// once; a folder the user chose is kept.
TEST_F(ProgramLists, TheDataFolderOfAnUnwritableProgramFolderIsTheUsersOwn) {
  QTemporaryDir home;
  const QByteArray saved_home = qgetenv("HOME"), saved_data = qgetenv("XDG_DATA_HOME");
  qputenv("HOME", QFile::encodeName(home.path()));
  qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share")));
  const QString writable = AppFolder, chosen = home.path() + QStringLiteral("/現場/");
  const QString own = home.path() + QStringLiteral("/BrolvexPC/");
  // A program folder that cannot be written: one the program cannot make files in.
  const QString installed = home.path() + QStringLiteral("/usr/lib/brolvexpc/");
  const struct {
    QString app, stored, expected;
  } cases[] = {
      {writable, {}, writable},   {writable, writable, writable},   {writable, chosen, chosen},
      {installed, {}, own},       {installed, installed, own},      {installed, chosen, chosen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.app + " " + c.stored).toStdString());
    AppFolder = c.app;
    Reset_Settings_Folder();
    EXPECT_EQ(Data_Folder_Or_Default(c.stored), c.expected);
    EXPECT_TRUE(QFileInfo(c.expected).isDir() || c.expected == chosen);
  }
  AppFolder = writable;
  Reset_Settings_Folder();
  qputenv("HOME", saved_home);
  if (saved_data.isNull()) qunsetenv("XDG_DATA_HOME");
  else qputenv("XDG_DATA_HOME", saved_data);
}

// Our own program-folder files: CP932 with CR LF, and read as they should.
TEST_F(ProgramLists, ShippedListsReadAsTheyShould) {
  const QString resources = QStringLiteral(BROLVEX_FIXTURES "/../../resources/");
  for (const QString& name : Settings_Folder_Files) {
    if (name == QStringLiteral("BrolvexCe.ini")) continue;  // written by the program
    SCOPED_TRACE(name.toStdString());
    QFile f(resources + name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(To_Cp932(From_Cp932(bytes)), bytes);
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\r'));
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n"));
    ASSERT_TRUE(QFile::copy(resources + name, AppFolder + name));
  }
  DatumName.clear();
  Load_Datum(1);
  EXPECT_EQ(DatumName, QStringLiteral("GRS80"));
  EXPECT_EQ(DatumA, 6378137.0);
  EXPECT_EQ(DatumInvF, 298.257222101);
  EXPECT_TRUE(messages_.boxes.empty());
  Integer interval = 0, repeats = 0;
  Load_Ts_Timing(interval, repeats);
  EXPECT_EQ(interval, 300);
  EXPECT_EQ(repeats, 10);
}

// A save killed part-way leaves its temporary file beside the file; the start
// removes those of processes that are gone, in the program folder and one
// level below it, and leaves those of a copy still running, other names and
// what a link to a folder leads to.
TEST_F(ProgramLists, TheStartSweepsWhatKilledSavesLeft) {
  const QString gone = QStringLiteral(".brolvex-tmp2147483647-");   // no process has that id
  const QString running = QStringLiteral(".brolvex-tmp%1-").arg(QCoreApplication::applicationPid());
  QTemporaryDir outside;
  Program_Folder_Test::Write(QStringLiteral("Datum.qvn"), "datum");
  const QStringList swept = {"BrolvexCe.ini" + gone + "0", "Ts_Set/Ts_Para_005.txt" + gone + "12"};
  const QStringList kept = {"Datum.qvn", "Datum.qvn" + running + "1", "notes.brolvex-tmp", "a/b/c.txt" + gone + "1",
                            "Youshi.txt" + gone};
  for (const QString& name : swept + kept) Program_Folder_Test::Write(name, "x");
  QFile outside_file(outside.filePath("x.txt" + gone + "1"));
  ASSERT_TRUE(outside_file.open(QIODevice::WriteOnly));
  outside_file.close();
  ASSERT_TRUE(QFile::link(outside.path(), AppFolder + "linked"));
  Sweep_Program_Folders();
  for (const QString& name : swept) EXPECT_FALSE(QFile::exists(AppFolder + name)) << name.toStdString();
  for (const QString& name : kept) EXPECT_TRUE(QFile::exists(AppFolder + name)) << name.toStdString();
  EXPECT_TRUE(outside_file.exists());
}
