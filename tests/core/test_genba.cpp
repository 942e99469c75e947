// The site life cycle without windows: the file table's order, open, save,
// the question before giving up a site, the automatic save, save-as, delete,
// the dialog lists and the local-grid edit of another site.
#include "core/Services.h"
#include "core/Genba.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/SiteFilesFormat.h"
#include "core/SettingsFile.h"
#include "core/Text.h"
#include "platform/Cp932.h"
#include "support/Failing_Calls.h"
#include "support/Failing_Disk.h"
#include "support/Full_Disk.h"
#include "support/Linked_Site.h"
#include "test_frm_support.h"

namespace brolvex {
namespace {

using namespace life_test;

class Genba_Test : public Lifecycle_Test {};

std::vector<QString> Files_In(int Site_File_Entry::*step) {
  std::vector<const Site_File_Entry*> rows;
  for (const Site_File_Entry& e : Site_File_Table())
    if (e.*step > 0) rows.push_back(&e);
  std::sort(rows.begin(), rows.end(), [step](auto* a, auto* b) { return a->*step < b->*step; });
  std::vector<QString> files;
  for (auto* e : rows) files.push_back(QString::fromUtf8(e->files));
  return files;
}

TEST(Site_File_Table, OrderOfReadingWritingAndWhatIsMissing) {
  const std::vector<QString> read = {
      "Kanri.qvn",       "Plot.qvn",        "CadLine.qvn",
      "Fcad.qvn, FreeLine.qvn", "Memo.qvn",  "IpData.qvn (with Brake.qvn)",
      "LastName.qvn",    "Memo2/0.bmp or 0.jpg, Mapinfo.dat", "dxf_kanri.qvn, dxf_dat.qvn, dxf_datP.qvn",
      "kigou_kanri.qvn", "Moji_kanri.qvn",  "MarkerDat.qvn",
      "MojiDat.qvn",     "TIN/TIN3Del.txt"};
  // The connection file goes only after the CAD lines are written.
  const std::vector<QString> written = {
      "Plot.qvn",        "Kanri.qvn",       "Fcad.qvn, FreeLine.qvn",
      "CadLine.qvn",     "Memo.qvn",        "SysKikai.qvn",
      "IpData.qvn (with Brake.qvn)",        "LastName.qvn",
      "Memo2/0.bmp or 0.jpg, Mapinfo.dat", "dxf_kanri.qvn, dxf_dat.qvn, dxf_datP.qvn",
      "kigou_kanri.qvn", "Moji_kanri.qvn",  "Brake.qvn",
      "MojiDat.qvn",     "TIN/TIN3Del.txt"};
  EXPECT_EQ(Files_In(&Site_File_Entry::read_step), read);
  EXPECT_EQ(Files_In(&Site_File_Entry::write_step), written);
  const QStringList missing = {
      "Fcad.qvn, FreeLine.qvn (plan view): reader/writer/clear/digest",
      "IpData.qvn (with Brake.qvn) (route alignment): reader/writer/clear/digest",
      "Memo2/0.bmp or 0.jpg, Mapinfo.dat (plan view): reader/writer/digest",
      "dxf_kanri.qvn, dxf_dat.qvn, dxf_datP.qvn (CAD file exchange): reader/writer/clear/digest",
      "kigou_kanri.qvn (drawing output): reader/writer/clear/digest",
      "Moji_kanri.qvn (plan view): reader/writer/clear/digest",
      "MojiDat.qvn (plan view): reader/writer/digest",
      "*.kak (lot arrays) (parcels): clear",
      "no file: working polygon, area pick list (area by coordinates): clear"};
  EXPECT_EQ(Missing_Site_File_Routines(), missing);
}

TEST_F(Genba_Test, SaveClearAndReopenGiveTheSameBytes) {
  Make_Site(QStringLiteral("現場A"), {{"1", 100.5, 200.25, 10}, {"2", -50, 75.125, NoHeight}, {"P3", 1, 2, 3}});
  EXPECT_TRUE(GenbaChanged);
  ASSERT_TRUE(Save_Genba_Data(0));
  EXPECT_FALSE(GenbaChanged);
  EXPECT_EQ(Sounds_Played().back(), 7);
  const QString folder = data + QStringLiteral("現場A");
  const auto saved = Folder_Bytes(folder);
  ASSERT_TRUE(saved.contains(QStringLiteral("Plot.qvn")));

  Clear_Genba_Data();
  EXPECT_EQ(PointCount, 0);
  msgs.pointer_calls.clear();
  ASSERT_TRUE(Open_Genba(QStringLiteral("現場A"), 9, 0));
  // Under the hourglass while the files are read and while the management
  // file is written back; off for the check of what was read, and at the end.
  EXPECT_EQ(msgs.pointer_calls, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(GenbaFolder, folder + QLatin1Char('/'));
  EXPECT_EQ(PointCount, 3);
  EXPECT_EQ(PointName[2], QStringLiteral("2"));
  EXPECT_EQ(Sounds_Played().back(), 5);
  ASSERT_TRUE(Save_Genba_Data(0));
  const auto again = Folder_Bytes(folder);
  EXPECT_EQ(again.keys(), saved.keys());
  for (const QString& f : saved.keys()) EXPECT_EQ(From_Cp932(again.value(f)).toStdString(), From_Cp932(saved.value(f)).toStdString()) << f.toStdString();
}

// A site whose point file was cut short opens with what reads, says so at
// the opening naming the file, and writes nothing until the user saves (the
// opening rewrites the management file of a sound site); the reopen at
// start-up says so too.
TEST_F(Genba_Test, OpenOfADamagedPointFileIsToldAndWritesNothing) {
  Make_Site(QStringLiteral("A"), {{"1", 1, 2, 3}, {"2", 4, 5, 6}, {"3", 7, 8, 9}});
  ASSERT_TRUE(Save_Genba_Data(0));
  const QString folder = data + QStringLiteral("A/");
  QFile plot(folder + QStringLiteral("Plot.qvn"));
  ASSERT_TRUE(plot.open(QIODevice::ReadWrite));
  ASSERT_TRUE(plot.resize(plot.size() / 2));
  plot.close();
  const auto damaged = Folder_Bytes(data + QStringLiteral("A"));
  Clear_Genba_Data();
  msgs.boxes.clear();

  ASSERT_TRUE(Open_Genba(QStringLiteral("A"), 6, 0));
  ASSERT_EQ(msgs.boxes.size(), 1u);
  EXPECT_TRUE(msgs.boxes[0].text.contains(QStringLiteral("Plot.qvn"))) << msgs.boxes[0].text.toStdString();
  EXPECT_LT(LivePointCount, 3);
  EXPECT_EQ(Folder_Bytes(data + QStringLiteral("A")), damaged);

  msgs.boxes.clear();
  AutoStartOn = 1;
  ASSERT_TRUE(Can_Reopen_Last_Genba());
  Reopen_Last_Genba();
  ASSERT_EQ(msgs.boxes.size(), 1u);
  EXPECT_TRUE(msgs.boxes[0].text.contains(QStringLiteral("Plot.qvn")));
  EXPECT_EQ(Folder_Bytes(data + QStringLiteral("A")), damaged);

  // The user's save writes what was read, and the next opening is quiet.
  ASSERT_TRUE(Save_Genba_Data(0));
  msgs.boxes.clear();
  ASSERT_TRUE(Open_Genba(QStringLiteral("A"), 6, 0));
  EXPECT_TRUE(msgs.boxes.empty());
}

TEST_F(Genba_Test, OpenWithoutManagementFileLeavesTheOpenSite) {
  Make_Site(QStringLiteral("A"), {{"1", 1, 2, 3}});
  QDir().mkpath(data + QStringLiteral("B"));
  EXPECT_FALSE(Open_Genba(QStringLiteral("B"), 9, 0));
  EXPECT_EQ(GenbaName, QStringLiteral("A"));
  EXPECT_EQ(PointCount, 1);
  EXPECT_EQ(Sounds_Played().back(), 2);
}

TEST_F(Genba_Test, FailedSaveIsReportedAndKeepsTheChangedFlag) {
  Make_Site(QStringLiteral("A"), {{"1", 1, 2, 3}});
  sounds.played.clear();
  Inject_Save_Failure_After(0);
  EXPECT_FALSE(Save_Genba_Data(0));
  Inject_Save_Failure_After(-1);
  EXPECT_TRUE(GenbaChanged);
  ASSERT_FALSE(msgs.boxes.empty());
  EXPECT_TRUE(msgs.boxes.back().text.startsWith(QStringLiteral("現場データを保存できませんでした。")));
  EXPECT_TRUE(msgs.boxes.back().text.contains(QStringLiteral("Plot.qvn")));
  EXPECT_EQ(Count_Sound(7), 0);
  EXPECT_EQ(Count_Sound(2), 1);
}

// A copy the disk refuses is told with the alarm and the folder it was for.
TEST_F(Genba_Test, ACopyTheDiskRefusesIsTold) {
  Make_Site(QStringLiteral("A"), {{"1", 1, 2, 3}});
  const QString target = data + QStringLiteral("B");
  Failing_Disk disk(Disk_Fault::Full, target + QStringLiteral("/Plot.qvn"));
  msgs.boxes.clear();
  sounds.played.clear();
  disk.Start();
  EXPECT_FALSE(Save_Genba_Copy(target));
  disk.Stop();
  EXPECT_TRUE(msgs.Texts().contains(QStringLiteral("現場データを保存できませんでした。\n") + target));
  EXPECT_GE(Count_Sound(2), 1);
  EXPECT_EQ(GenbaName, QStringLiteral("A"));
}

// A full disk: every file the save could not write is named, and the site's
// files stay as the last save left them, the small management file and the
// large point file alike.
TEST_F(Genba_Test, AFullDiskLeavesTheLastSaveAndSaysWhichFilesFailed) {
  Full_Disk disk(512 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs mount here";
  DataFolder = disk.Folder();
  Make_Site(QStringLiteral("A"), {{"1", 1, 2, 3}});
  ASSERT_TRUE(Save_Genba_Data(0));
  const auto saved = Folder_Bytes(disk.Path("A"));
  for (int i = 0; i < 3000; ++i) {
    CurPointName = QStringLiteral("P%1").arg(i);
    CurPointX = i;
    CurPointY = -i;
    Long index = 0;
    Register_Point(KindTs, index);
  }
  disk.Fill();
  sounds.played.clear();
  msgs.boxes.clear();
  EXPECT_FALSE(Save_Genba_Data(0));
  EXPECT_TRUE(GenbaChanged);
  ASSERT_FALSE(msgs.boxes.empty());
  for (const char* file : {"Plot.qvn", "Kanri.qvn"})
    EXPECT_TRUE(msgs.boxes.back().text.contains(QLatin1String(file))) << file;
  EXPECT_EQ(Folder_Bytes(disk.Path("A")), saved);
  EXPECT_EQ(Count_Sound(2), 1);

  // Opening writes the zone and datum back at once: that failure is shown too.
  msgs.boxes.clear();
  ASSERT_TRUE(Open_Genba(QStringLiteral("A"), 9, 0));
  ASSERT_FALSE(msgs.boxes.empty());
  EXPECT_TRUE(msgs.boxes.front().text.startsWith(QStringLiteral("現場管理ファイルを保存できませんでした。")));
  EXPECT_EQ(Folder_Bytes(disk.Path("A")), saved);

  // and the settings file
  AppFolder = disk.Folder();
  Reset_Settings_Folder();
  disk.Free();
  ASSERT_TRUE(Save_Settings_Ini());
  const QByteArray settings = Read_Bytes(Settings_Ini_Path());
  ASSERT_FALSE(settings.isEmpty());
  disk.Fill();
  msgs.boxes.clear();
  EXPECT_FALSE(Save_Settings_Ini_Reported());
  ASSERT_EQ(msgs.boxes.size(), 1u);
  EXPECT_TRUE(msgs.boxes.front().text.startsWith(QStringLiteral("設定ファイルを保存できませんでした。")));
  EXPECT_EQ(Read_Bytes(Settings_Ini_Path()), settings);
}

// Each call the file layer makes to the system in a whole site save fails
// in turn (an I/O error there, every other call real). After each, and after
// the next opening finished what the save left: a save that failed said so
// and the site holds the last save's bytes, every file; a save that did not
// see the failure (a folder sync, a leftover's removal) holds the new ones.
TEST_F(Genba_Test, EachFailedCallOfASiteSaveIsToldAndKeepsTheLastSaveWhole) {
  QTemporaryDir fast(Fast_Temporary_Template());
  data = fast.path() + QStringLiteral("/");
  DataFolder = data;
  Make_Site(QStringLiteral("A"), {{"1", 1, 2, 3}, {"K1", -10.5, 20.25, 4}});
  TinDeletedCount = 1;
  TinDeletedNo.assign(3, 0);
  TinDeletedNo[1] = 7;
  ASSERT_TRUE(Save_Genba_Data(1));
  const QString site = data + QStringLiteral("A");
  const auto old_site = Folder_Bytes(site);
  // The next save changes the point and management files and removes the
  // TIN file.
  CurPointName = QStringLiteral("K2");
  CurPointX = 5;
  CurPointY = 6;
  CurPointH = 7;
  Long index = 0;
  Register_Point(KindTs, index);
  TinDeletedCount = 0;
  const auto Lay_Down = [&](const QMap<QString, QByteArray>& files) {
    QDir(site).removeRecursively();
    for (auto it = files.begin(); it != files.end(); ++it) Make_File(site + QLatin1Char('/') + it.key(), it.value());
  };
  ASSERT_TRUE(Save_Genba_Data(1));
  const auto new_site = Folder_Bytes(site);
  ASSERT_NE(new_site.value(QStringLiteral("Plot.qvn")), old_site.value(QStringLiteral("Plot.qvn")));
  ASSERT_TRUE(old_site.contains(QStringLiteral("TIN/TIN3Del.txt")) && !new_site.contains(QStringLiteral("TIN/TIN3Del.txt")));
  // The files that differ, for the failure message.
  const auto Differing = [&](const QMap<QString, QByteArray>& want) {
    const auto now = Folder_Bytes(site);
    QStringList names = now.keys() + want.keys(), out;
    names.removeDuplicates();
    for (const QString& f : names)
      if (now.value(f, "<none>") != want.value(f, "<none>")) out << f;
    return out.join(QLatin1Char(' ')).toStdString();
  };
  int failed = 0, unseen = 0;
  for (long n = 1;; ++n) {
    Lay_Down(old_site);
    msgs.boxes.clear();
    bool ok = false;
    long calls = 0;
    std::string call;
    {
      Failing_Calls failing(n);
      ok = Save_Genba_Data(1);
      calls = failing.Calls();
      if (failing.Failed()) call = Call_Name(failing.Failed_Call());
    }
    if (calls < n) break;
    SCOPED_TRACE("call " + std::to_string(n) + " (" + call + ") failed");
    ASSERT_TRUE(Finish_Folder_Save(site));
    if (ok) {
      ++unseen;
      EXPECT_TRUE(msgs.boxes.empty()) << (msgs.boxes.empty() ? std::string() : msgs.boxes.front().text.toStdString() + "|" + msgs.boxes.front().title.toStdString());
      EXPECT_EQ(Differing(new_site), "");
    } else {
      ++failed;
      ASSERT_FALSE(msgs.boxes.empty());
      EXPECT_TRUE(msgs.boxes.back().text.startsWith(QStringLiteral("現場データを保存できませんでした。")));
      EXPECT_EQ(Differing(old_site), "");
    }
    if (HasFailure()) break;
  }
  EXPECT_GT(failed, 20);
  RecordProperty("failed saves", failed);
  RecordProperty("failures not seen", unseen);
}

TEST_F(Genba_Test, AskSaveGenba) {
  struct Case {
    const char* label;
    bool changed;
    int answer;
    int boxes;
    bool saved;
  };
  const Case cases[] = {{"unchanged", false, AnsYes, 0, false},
                        {"changed, No", true, AnsNo, 1, false},
                        {"changed, Yes", true, AnsYes, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Make_Site(QString::fromLatin1(c.label).replace(QLatin1Char(','), QLatin1Char('_')), {{"1", 1, 2, 3}});
    GenbaChanged = c.changed;
    msgs.boxes.clear();
    msgs.answers = {c.answer};
    Ask_Save_Genba();
    EXPECT_EQ(int(msgs.boxes.size()), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(msgs.boxes[0].text, QStringLiteral("現場データを保存しますか?"));
      EXPECT_EQ(msgs.boxes[0].buttons, MsgYesNo);
      EXPECT_EQ(msgs.boxes[0].title, MessageTitle);
      // The voice guide's own question comes before it, the warning without it.
      for (const Byte voice : {Byte(1), Byte(0)}) {
        SCOPED_TRACE(int(voice));
        VoiceGuideOn = voice;
        sounds.played.clear();
        GenbaChanged = true;
        msgs.answers = {AnsNo};
        Ask_Save_Genba();
        ASSERT_FALSE(Sounds_Played().empty());
        EXPECT_EQ(Sounds_Played().front(), voice == 1 ? 14 : 2);
      }
      VoiceGuideOn = 1;
      GenbaChanged = c.changed;
      if (c.saved) {
        msgs.answers = {AnsYes};
        Ask_Save_Genba();
      }
    }
    EXPECT_EQ(QFileInfo::exists(GenbaFolder + QStringLiteral("Plot.qvn")), c.saved);
    EXPECT_EQ(GenbaChanged, c.changed && !c.saved);
  }
}

TEST_F(Genba_Test, AutomaticSaveOnReachingOrPassingTheCount) {
  struct Case {
    const char* label;
    Byte every;
    Byte counter_before;
    int registrations;
    int saves;
  };
  const Case cases[] = {{"every 0 means every registration", 0, 0, 3, 3},
                        {"every 1", 1, 0, 3, 3},
                        {"every 3", 3, 0, 7, 2},
                        {"count already past", 3, 5, 1, 1},
                        {"switched off", 0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Make_Site(QStringLiteral("S%1").arg(int(&c - cases)), {});
    AutoSaveOn = c.registrations > 0 || c.saves > 0 ? 1 : 0;
    AutoSaveEvery = c.every;
    AutoSaveCounter = c.counter_before;
    sounds.played.clear();
    for (int i = 0; i < (c.registrations ? c.registrations : 2); ++i) {
      CurPointName = QStringLiteral("N%1").arg(i + 1);
      CurPointX = i;
      Long index = 0;
      Register_Point(KindTs, index);
    }
    // Each save enters with sound 1 and is silent: no sound 7.
    EXPECT_EQ(Count_Sound(1), c.saves);
    EXPECT_EQ(Count_Sound(7), 0);
    EXPECT_EQ(QFileInfo::exists(GenbaFolder + QStringLiteral("Plot.qvn")), c.saves > 0);
  }
}

TEST_F(Genba_Test, ConnectionFileStaysUntilTheCadLinesAreWritten) {
  const Site_File_Routines none = Site_File_Table()[std::size_t(Site_Data::CadLines)].routines;
  Make_Site(QStringLiteral("A"), {{"1", 1, 2, 3}});
  const QString file = GenbaFolder + QStringLiteral("CadLine.qvn");
  struct Case {
    const char* label;
    std::function<bool()> cad_writer;
    bool kept;
  };
  const Case cases[] = {{"no CAD writer yet", {}, true},
                        {"CAD writer fails", [] { return false; }, true},
                        {"CAD lines written", [] { return true; }, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Make_File(file, "1,1,1\r\n");
    CadLineFileConverted = 1;
    Install_Site_File_Routines(Site_Data::CadLines, {{}, c.cad_writer, {}, {}});
    Save_Genba_Data(1);
    EXPECT_EQ(QFileInfo::exists(file), c.kept);
  }
  Install_Site_File_Routines(Site_Data::CadLines, none);
}

TEST_F(Genba_Test, FilesOfMissingReadersSurviveSaves) {
  Make_Site(QStringLiteral("A"), {{"1", 1, 2, 3}});
  const QByteArray brake = "NO.1,20,20,0,\r\n";
  Make_File(GenbaFolder + QStringLiteral("Brake.qvn"), brake);
  Make_File(GenbaFolder + QStringLiteral("FreeLine.qvn"), "1,1,2,\r\n");
  Make_File(GenbaFolder + QStringLiteral("MarkerDat.qvn"), "1,0,p1,1,2,\r\n");
  ASSERT_TRUE(Open_Genba(QStringLiteral("A"), 9, 0));
  ASSERT_TRUE(Save_Genba_Data(0));
  EXPECT_EQ(Read_Bytes(GenbaFolder + QStringLiteral("Brake.qvn")), brake);
  EXPECT_EQ(Read_Bytes(GenbaFolder + QStringLiteral("FreeLine.qvn")), QByteArray("1,1,2,\r\n"));
  EXPECT_EQ(Read_Bytes(GenbaFolder + QStringLiteral("MarkerDat.qvn")), QByteArray("1,0,p1,1,2,\r\n"));
}

TEST_F(Genba_Test, NewSiteStartValues) {
  LineStakeLeftWidth = 7;
  CurveStakeRightWidth = 5;
  LocalRotation = 1;
  SiteSpareInt1 = SiteSpareInt2 = 4;
  // The extents of the site open before are not the new site's.
  DataMinX = DataMinY = 5;
  DataMaxX = DataMaxY = 6;
  ASSERT_TRUE(Create_Genba(QStringLiteral("N"), 9, 0));
  EXPECT_EQ(DataMinX, -130000);
  EXPECT_EQ(DataMinY, -130000);
  EXPECT_EQ(DataMaxX, 130000);
  EXPECT_EQ(DataMaxY, 130000);
  EXPECT_EQ(SiteSpareInt1, 0);
  EXPECT_EQ(SiteSpareInt2, 0);
  EXPECT_EQ(GenbaFolder, data + QStringLiteral("N/"));
  EXPECT_EQ(GenbaOpen, -1);
  EXPECT_EQ(CoordZone, 9);
  EXPECT_EQ(LineStakeLeftWidth, 2);
  EXPECT_EQ(CurveStakeRightWidth, 0);
  EXPECT_EQ(LocalRotation, 0);
  EXPECT_EQ(Folder_Bytes(data + QStringLiteral("N")).keys(), QStringList{QStringLiteral("Kanri.qvn")});
  // and so are those its management file keeps
  DataMinX = DataMaxY = 0;
  ASSERT_TRUE(Open_Genba(QStringLiteral("N"), 9, 0));
  EXPECT_EQ(DataMinX, -130000);
  EXPECT_EQ(DataMaxY, 130000);
}

TEST_F(Genba_Test, MakeGenbaFolderCreatesTheFolderAndClearsTheSite) {
  Make_Site(QStringLiteral("A"), {{"1", 1, 2, 3}});
  ASSERT_GT(PointCount, 0);
  GenbaFolder = data + QStringLiteral("B");
  Make_Genba_Folder();
  EXPECT_TRUE(QFileInfo(GenbaFolder).isDir());
  EXPECT_EQ(PointCount, 0);
  EXPECT_FALSE(GenbaChanged);
  Make_Genba_Folder();   // the folder being there already is no error
  EXPECT_TRUE(QFileInfo(GenbaFolder).isDir());

  // A folder left without its management file becomes the new site's.
  QDir().mkpath(data + QStringLiteral("C"));
  ASSERT_TRUE(Create_Genba(QStringLiteral("C"), 9, 0));
  EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("C/Kanri.qvn")));
}

TEST_F(Genba_Test, SaveAsCopiesTheFolderAndKeepsTheOpenSiteChanged) {
  Make_Site(QStringLiteral("A"), {{"1", 1, 2, 3}});
  ASSERT_TRUE(Save_Genba_Data(0));
  const QString a = data + QStringLiteral("A/");
  Make_File(a + QStringLiteral("memo/m.txt"));
  Make_File(a + QStringLiteral("横断/r.odn"));
  Make_File(a + QStringLiteral("TIN/TIN3Del.txt"), " 3 \r\n");
  Make_File(a + QStringLiteral("memo/deep/y.txt"));
  const auto before = Folder_Bytes(a);
  CurPointName = QStringLiteral("2");
  CurPointX = 5;
  Long index = 0;
  Register_Point(KindTs, index);
  ASSERT_TRUE(GenbaChanged);

  ASSERT_TRUE(Save_Genba_Copy(data + QStringLiteral("B")));
  const auto copy = Folder_Bytes(data + QStringLiteral("B"));
  for (const char* f : {"memo/m.txt", "横断/r.odn", "Kanri.qvn", "Plot.qvn"})
    EXPECT_TRUE(copy.contains(QString::fromUtf8(f))) << f;
  EXPECT_FALSE(copy.contains(QStringLiteral("memo/deep/y.txt")));
  EXPECT_NE(copy.value(QStringLiteral("Plot.qvn")), before.value(QStringLiteral("Plot.qvn")));
  EXPECT_EQ(Folder_Bytes(a), before);
  EXPECT_EQ(GenbaFolder, a);
  EXPECT_EQ(GenbaName, QStringLiteral("A"));
  EXPECT_TRUE(GenbaChanged);
}

// A site folder from elsewhere holding a link to another folder and a save
// journal whose steps lead through it: opening the site leaves the linked
// folder as it was and says which steps were left undone.
TEST_F(Genba_Test, OpeningASiteWhoseJournalLeadsThroughALinkTouchesNothingOutside) {
  Make_Site(QStringLiteral("A"), {{"1", 1, 2, 3}});
  ASSERT_TRUE(Save_Genba_Data(0));
  const QString a = data + QStringLiteral("A/"), other = tmp.path() + QStringLiteral("/other/");
  for (const char* f : {"victim", "report.txt", "report.txt.brolvex-new", "old.brolvex-new", "x.brolvex-tmp9-1"})
    Make_File(other + QString::fromUtf8(f), f);
  ASSERT_TRUE(QFile::link(other, a + QStringLiteral("link")));
  Make_File(a + QStringLiteral("brolvex-save.journal"),
            "BrolvexPC folder save 1\nD link/victim\nW link/report.txt\nend\n");
  const auto outside = Folder_Bytes(other);
  msgs.boxes.clear();
  sounds.played.clear();
  ASSERT_TRUE(Open_Genba(QStringLiteral("A"), 9, 0));
  EXPECT_EQ(Folder_Bytes(other), outside);
  EXPECT_EQ(PointCount, 1);
  EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("brolvex-save.journal")));
  ASSERT_FALSE(msgs.boxes.empty());
  EXPECT_EQ(msgs.boxes.front().text, Refused_Save_Steps_Message + QStringLiteral("link/victim\nlink/report.txt"));
  EXPECT_EQ(Count_Sound(2), 1);
}

// A site goes with its memo, set-observation and cross-section folders; a
// folder that holds another sub-folder stays with it, and the user is told
// what was kept. Links in it are left as links, never followed.
TEST_F(Genba_Test, DeletingASiteKeepsWhatElseItsFolderHolds) {
  const Outside_Folder outside(tmp.path() + QStringLiteral("/outside/"));
  const QString a = data + QStringLiteral("A/"), b = data + QStringLiteral("B/");
  for (const char* f : {"Kanri.qvn", "Plot.qvn", "memo/x.wav", "対回/TSKanri.qvn", "横断/r.odn"}) {
    Make_File(a + QString::fromUtf8(f));
    Make_File(b + QString::fromUtf8(f));
  }
  for (const char* f : {"TIN/TIN3Del.txt", "Other/deep/z", "対回/R1/ST1.kvt"}) Make_File(b + QString::fromUtf8(f));
  ASSERT_TRUE(outside.Link_File(b + QStringLiteral("B.txt")));
  ASSERT_TRUE(outside.Link_Folder(b + QStringLiteral("memo/sub")));
  const auto before = outside.Snapshot();
  for (const char* bad : {"", "..", ".", "A/TIN", "../data"})
    EXPECT_FALSE(Remove_Genba_Folder(QString::fromUtf8(bad))) << bad;
  EXPECT_TRUE(Remove_Genba_Folder(QStringLiteral("A")));
  EXPECT_FALSE(QFileInfo::exists(a));
  EXPECT_TRUE(msgs.boxes.empty());

  EXPECT_FALSE(Remove_Genba_Folder(QStringLiteral("B")));
  const QStringList left = Folder_Snapshot(b).keys();
  EXPECT_EQ(left, (QStringList{"B.txt", "Other", "Other/deep", "Other/deep/z", "TIN", "TIN/TIN3Del.txt", "memo",
                               "memo/sub", "対回", "対回/R1", "対回/R1/ST1.kvt"}));
  EXPECT_EQ(outside.Snapshot(), before);
  ASSERT_EQ(msgs.boxes.size(), 1u);
  EXPECT_EQ(msgs.boxes[0].text, Kept_Site_Entries_Message + QStringLiteral("B.txt\nOther/deep\nTIN/TIN3Del.txt\n"
                                                                           "memo/sub\n対回/R1"));
  // The site folder itself a link: nothing of it goes.
  ASSERT_TRUE(outside.Link_Folder(data + QStringLiteral("C")));
  EXPECT_FALSE(Remove_Genba_Folder(QStringLiteral("C")));
  EXPECT_EQ(outside.Snapshot(), before);
  // and the user hears why
  ASSERT_EQ(msgs.boxes.size(), 2u);
  EXPECT_EQ(msgs.boxes[1].text, Refused_Site_Files_Message + QStringLiteral("C"));
}

// A site whose TIN folder is a link to a folder outside: every save writes
// the site's own files and leaves out the deleted-triangle file, naming it
// and the link; nothing outside is touched.
TEST_F(Genba_Test, ALinkedFileIsLeftOutAndTheRestOfTheSiteSaved) {
  const Outside_Folder outside(tmp.path() + QStringLiteral("/outside/"));
  Make_Site(QStringLiteral("A"), {{"1", 1, 2, 3}, {"2", 4, 5, 6}});
  const QString a = data + QStringLiteral("A/");
  ASSERT_TRUE(outside.Link_Folder(a + QStringLiteral("TIN")));
  TinDeletedCount = 1;
  TinDeletedNo.assign(3, 0);
  TinDeletedNo[1] = 2;
  const auto before = outside.Snapshot();
  for (int save = 0; save < 2; ++save) {
    SCOPED_TRACE(save);
    msgs.boxes.clear();
    sounds.played.clear();
    EXPECT_TRUE(Save_Genba_Data(0));
    EXPECT_FALSE(GenbaChanged);
    EXPECT_EQ(msgs.Texts(), QStringList{Refused_Site_Files_Message + QStringLiteral("TIN\nTIN/TIN3Del.txt")});
    EXPECT_EQ(Count_Sound(2), 1);
    EXPECT_EQ(outside.Snapshot(), before);
  }
  // A save that fails says so, and names what was left out as well.
  msgs.boxes.clear();
  Inject_Save_Failure_After(0);
  EXPECT_FALSE(Save_Genba_Data(0));
  Inject_Save_Failure_After(-1);
  ASSERT_EQ(msgs.boxes.size(), 2u);
  EXPECT_TRUE(msgs.boxes[0].text.startsWith(QStringLiteral("現場データを保存できませんでした。")));
  EXPECT_EQ(msgs.boxes[1].text, Refused_Site_Files_Message + QStringLiteral("TIN\nTIN/TIN3Del.txt"));
  EXPECT_EQ(outside.Snapshot(), before);
  Clear_Genba_Data();
  ASSERT_TRUE(Open_Genba(QStringLiteral("A"), 9, 0));
  EXPECT_EQ(PointCount, 2);
  EXPECT_TRUE(QFileInfo(a + QStringLiteral("TIN")).isSymLink());
}

// The last site's name from the settings file leads out of the data folder:
// it is neither opened nor written, and the user is told.
TEST_F(Genba_Test, ALastSiteNameOutsideTheDataFolderIsRefused) {
  const QString outside_site = tmp.path() + QStringLiteral("/out/");
  Make_File(outside_site + QStringLiteral("Kanri.qvn"));
  const auto before = Folder_Bytes(outside_site);
  AutoStartOn = 1;
  for (const char* name : {"../out", "../data/../out", "sub/../../out"}) {
    SCOPED_TRACE(name);
    GenbaName = QString::fromUtf8(name);
    msgs.boxes.clear();
    EXPECT_FALSE(Can_Reopen_Last_Genba());
    EXPECT_EQ(msgs.Texts(), QStringList{Site_Name_Outside_Message + GenbaName});
    msgs.boxes.clear();
    EXPECT_FALSE(Open_Genba(GenbaName, 9, 0));
    EXPECT_EQ(msgs.Texts(), QStringList{Site_Name_Outside_Message + GenbaName});
    EXPECT_EQ(Folder_Bytes(outside_site), before);
  }
}

// A name that is not one entry of its folder ("", ".", "..", a path) names no
// site and no site file: nothing is opened, made or deleted where it leads.
TEST_F(Genba_Test, ANameThatIsNotOneFolderEntryIsRefusedEverywhere) {
  Make_Site(QStringLiteral("A"), {{"1", 1, 2, 3}});
  ASSERT_TRUE(Save_Genba_Data(0));
  // The local-grid dialog would write the management file where it found it.
  Services().Show_frmNini.Install([](QWidget*) { Save_Genba_Kanri(); });
  const QString a = data + QStringLiteral("A/");
  const struct {
    const char* name;
    const char* leads_to;   // the folder the name would reach, below tmp
  } cases[] = {
      {"", "data/"},       {" ", "data/"},      {".", "data/"},        {"..", ""},
      {"a/b", "data/a/b/"}, {"a\\b", "data/a\\b/"}, {"A/..", "data/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QString::fromUtf8(c.name);
    const QString target = tmp.path() + QLatin1Char('/') + QString::fromUtf8(c.leads_to);
    // A management file where the name leads: the site would open there.
    Make_File(target + QStringLiteral("Kanri.qvn"), Read_Bytes(a + QStringLiteral("Kanri.qvn")));
    const auto before = Folder_Bytes(tmp.path());
    GenbaName = QStringLiteral("A");
    GenbaFolder = a;
    msgs.boxes.clear();
    EXPECT_FALSE(Open_Genba(name, 9, 0));
    EXPECT_EQ(GenbaName, QStringLiteral("A"));
    EXPECT_EQ(msgs.Texts(), QStringList{Trim_At_Nul(name).isEmpty() ? QStringLiteral("現場を選択してください。")
                                                                     : Site_Name_Outside_Message + name});
    EXPECT_FALSE(Create_Genba(name, 9, 0));
    EXPECT_EQ(GenbaName, QStringLiteral("A"));
    EXPECT_FALSE(Remove_Genba_Folder(name));
    EXPECT_FALSE(Edit_Genba_Local_Grid(name));
    // A site file's name is one entry of the site folder (or its cross sections).
    for (const Byte kind : {Byte(9), Byte(12)}) EXPECT_FALSE(Remove_Site_File(kind, name + QStringLiteral("/Kanri.qvn")));
    EXPECT_EQ(Folder_Bytes(tmp.path()), before);
    QFile::remove(target + QStringLiteral("Kanri.qvn"));
  }
}

// The quick SIMA file collects the points of one site: opening a site or
// making a new one starts it empty, so no point of another site goes into it.
TEST_F(Genba_Test, OpeningOrMakingASiteLeavesNoQuickSimaFileOfTheSiteBefore) {
  Make_Site(QStringLiteral("A"), {{"1", 1, 2, 3}});
  ASSERT_TRUE(Save_Genba_Data(0));
  const struct {
    const char* what;
    std::function<bool()> act;
  } cases[] = {
      {"open", [] { return Open_Genba(QStringLiteral("A"), 9, 0); }},
      {"new", [] { return Create_Genba(QStringLiteral("B"), 9, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Make_File(Quick_Sima_Path(), "A,1,\r\n");
    ASSERT_TRUE(c.act());
    EXPECT_FALSE(QFileInfo::exists(Quick_Sima_Path()));
    EXPECT_TRUE(QFileInfo(QFileInfo(Quick_Sima_Path()).path()).isDir());
  }
}

// The data folder stored in the settings is gone (its stick taken out): a
// new site says so before the folder is made again.
// A new site whose management file cannot be written (a full home) is no
// site: none is open, the menu's caption is the version's and its site
// buttons are off, and the empty folder is gone again.
TEST_F(Genba_Test, ANewSiteWhoseManagementFileFailsLeavesNoSiteOpen) {
  Make_Site(QStringLiteral("A"), {{"1", 1, 2, 3}});
  ASSERT_EQ(GenbaOpen, -1);
  int enabled = 0;
  Services().Enable_Menu_Buttons.Install([&] { ++enabled; });
  Inject_Save_Failure_After(0);
  EXPECT_FALSE(Create_Genba(QStringLiteral("N"), 9, 0));
  Inject_Save_Failure_After(-1);
  Services().Enable_Menu_Buttons.Uninstall();
  EXPECT_EQ(GenbaOpen, 0);
  EXPECT_TRUE(GenbaName.isEmpty());
  EXPECT_EQ(Site_Or_Version_Caption(), Version_Caption());
  EXPECT_EQ(enabled, 1);
  EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("N")));
}

TEST_F(Genba_Test, ANewSiteInADataFolderThatIsGoneSaysSo) {
  DataFolder = tmp.path() + QStringLiteral("/stick/BrolvexPC/");
  msgs.boxes.clear();
  ASSERT_TRUE(Create_Genba(QStringLiteral("N"), 9, 0));
  EXPECT_EQ(msgs.Texts(), QStringList{Data_Folder_Missing_Message + DataFolder});
  EXPECT_TRUE(QFileInfo::exists(DataFolder + QStringLiteral("N/Kanri.qvn")));
  msgs.boxes.clear();
  ASSERT_TRUE(Create_Genba(QStringLiteral("M"), 9, 0));
  EXPECT_TRUE(msgs.boxes.empty());
}

// The cross-section folder a link to a folder outside: its files are not
// listed as the site's, and none of them can be deleted; save-as copies the
// site's own files and leaves out what its links point to, saying which.
TEST_F(Genba_Test, ALinkedCrossSectionFolderIsNeitherListedNorDeletedNorCopied) {
  Make_Site(QStringLiteral("A"), {{"1", 1, 2, 3}});
  ASSERT_TRUE(Save_Genba_Data(0));
  const QString a = data + QStringLiteral("A/");
  const Outside_Folder outside(tmp.path() + QStringLiteral("/outside/"));
  Make_File(outside.path + QStringLiteral("deep/x.odn"), "outside");
  ASSERT_TRUE(outside.Link_Folder(a + QStringLiteral("横断")));
  ASSERT_TRUE(outside.Link_File(a + QStringLiteral("memo/v.odn")));
  const auto before = outside.Snapshot();
  msgs.boxes.clear();
  EXPECT_TRUE(List_Site_Files(12).empty());
  ASSERT_EQ(msgs.boxes.size(), 1u);
  EXPECT_EQ(msgs.boxes[0].text, Refused_Site_Files_Message + QStringLiteral("横断"));
  EXPECT_FALSE(Remove_Site_File(12, QStringLiteral("x.odn")));
  EXPECT_EQ(outside.Snapshot(), before);

  msgs.boxes.clear();
  ASSERT_TRUE(Save_Genba_Copy(data + QStringLiteral("B")));
  const auto copy = Folder_Bytes(data + QStringLiteral("B"));
  EXPECT_TRUE(copy.contains(QStringLiteral("Kanri.qvn")));
  for (const char* f : {"横断/x.odn", "横断", "memo/v.odn"}) EXPECT_FALSE(copy.contains(QString::fromUtf8(f))) << f;
  ASSERT_FALSE(msgs.boxes.empty());
  EXPECT_EQ(msgs.boxes[0].text, Refused_Site_Files_Message + QStringLiteral("横断\nmemo/v.odn"));
  EXPECT_EQ(outside.Snapshot(), before);
}

TEST_F(Genba_Test, SiteRowsLineUpAndKeepTheirFolderNames) {
  // The filler brings a name to 18 bytes (a double-byte character is two); a
  // name of 18 bytes or more keeps the filler of the row before it.
  const struct {
    const char* name;
    int points;
    int filler;
  } sites[] = {{"a _b _c", 12, 11}, {"b", 3, 17}, {"c現場現場現場現場現", 30000, 17}, {"d", 0, 17}};
  for (const auto& s : sites) {
    Make_File(data + QString::fromUtf8(s.name) + QStringLiteral("/Kanri.qvn"),
              QByteArray(" 6 \r\n 0 \r\n ") + QByteArray::number(s.points) + " \r\n");
  }
  QDir().mkpath(data + QStringLiteral("nosite"));
  const std::vector<List_Row> rows = List_Genba_Sites();
  ASSERT_EQ(rows.size(), 4u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const QString name = QString::fromUtf8(sites[i].name);
    EXPECT_EQ(rows[i].text, name + QString(sites[i].filler, QLatin1Char(' ')) + QStringLiteral("_") +
                                QString::number(sites[i].points).rightJustified(5) + QStringLiteral("点"));
    EXPECT_EQ(rows[i].name, name);
  }
}

TEST_F(Genba_Test, FileRowsKeepTheRealFileNames) {
  GenbaFolder = data + QStringLiteral("S/");
  for (const char* f : {"LongLotName12345.kak", "LongLotName12399.KAK", "lot.kak2", "x.txt"})
    Make_File(GenbaFolder + QString::fromUtf8(f));
  Services().Read_Kakuti_Area.Install([](const QString& file, QString& area, QString& height) {
    area = file.startsWith(QLatin1Char('L')) ? QStringLiteral("123.45") : QStringLiteral("6");
    height = QStringLiteral("1.5");
  });
  const std::vector<List_Row> lots = List_Site_Files(3);
  ASSERT_EQ(lots.size(), 3u);
  EXPECT_EQ(lots[0].text, QStringLiteral("LongLotName1_") + QString(10, QLatin1Char(' ')) + QStringLiteral("123.45㎡　AH= 1.5m"));
  EXPECT_EQ(lots[0].text, lots[1].text.left(12) + lots[0].text.mid(12));
  EXPECT_EQ(lots[0].name, QStringLiteral("LongLotName12345.kak"));
  EXPECT_EQ(lots[1].name, QStringLiteral("LongLotName12399.KAK"));
  EXPECT_EQ(lots[2].base, QStringLiteral("lot"));

  // Observation files sort by their date and time; names longer than the
  // column are cut in the text only.
  for (const char* f : {"a_very_long_observation_name.kvt", "b.kvt", "c.kvt"}) Make_File(GenbaFolder + QString::fromUtf8(f));
  Services().Read_Kvt_Summary.Install([](const QString& path, QString& date, QString& time) {
    if (path.endsWith(QStringLiteral("b.kvt"))) date = QStringLiteral("24/05/01"), time = QStringLiteral("08:00");
    if (path.endsWith(QStringLiteral("name.kvt"))) date = QStringLiteral("25/01/01"), time = QStringLiteral("10:00");
  });
  const std::vector<List_Row> kvt = List_Site_Files(9);
  ASSERT_EQ(kvt.size(), 3u);
  EXPECT_EQ(kvt[0].name, QStringLiteral("b.kvt"));
  EXPECT_EQ(kvt[1].name, QStringLiteral("a_very_long_observation_name.kvt"));
  EXPECT_EQ(kvt[1].text, QStringLiteral("a_very_long_observati  25/01/01 10:00"));
  // Without a date: the clock's date and time.
  EXPECT_EQ(kvt[2].text, QStringLiteral("c").leftJustified(21) + QStringLiteral("  26/01/01 09:16"));

  ASSERT_TRUE(Remove_Site_File(9, kvt[1].name));
  EXPECT_FALSE(QFileInfo::exists(GenbaFolder + QStringLiteral("a_very_long_observation_name.kvt")));
  EXPECT_TRUE(QFileInfo::exists(GenbaFolder + QStringLiteral("b.kvt")));
}

TEST_F(Genba_Test, PreviewStopsAfterSixteenRecords) {
  QStringList lines = {QStringLiteral("B,x,x,x,x,26/01/05,")};
  lines << QStringLiteral("D,ST1,x,BS1,x,x,09:30,");
  for (int i = 1; i <= 20; ++i) lines << QStringLiteral("F,P%1,x,memo,x,123.4550,90.0000,12.345,").arg(i);
  Make_File(data + QStringLiteral("p.kvt"), Join_Cp932_Lines(lines));
  const QStringList rows = Kvt_Preview_Rows(data + QStringLiteral("p.kvt"));
  ASSERT_EQ(rows.size(), 16);
  EXPECT_EQ(rows[0], QStringLiteral("ST1      26/01/05 09:30 BS1     "));
  EXPECT_EQ(rows[1], QStringLiteral("P1        123.4550  90.0000   12.345 memo"));
}

// Every line of the management file changed: numbers one up, flags turned
// over, texts marked.
QStringList Changed_Kanri(const QStringList& lines) {
  QStringList out;
  for (int i = 0; i < lines.size(); ++i) {
    const int line = i + 1;
    if (line == 44 || line == 90) {
      out << lines[i];
    } else if (line == 58 || line == 66 || line == 71) {
      out << lines[i] + QStringLiteral("B");
    } else if (line == 12 || (line >= 86 && line <= 88)) {
      out << Format_Value_Line(Parse_Double(lines[i]) == 0 ? 1 : 0);  // flags the reader keeps to 0 or 1
    } else {
      out << Format_Value_Line(Parse_Double(lines[i]) + 1);
    }
  }
  return out;
}

// The local-grid dialog writes another site's management file back with the
// point count it holds, an empty site's 0 too.
TEST_F(Genba_Test, LocalGridOfAnotherSiteKeepsItsPointCount) {
  // No site of that name, or no dialog: nothing to edit.
  EXPECT_FALSE(Edit_Genba_Local_Grid(QStringLiteral("E")));
  Make_Site(QStringLiteral("E"), {});
  ASSERT_TRUE(Save_Genba_Data(0));
  Make_Site(QStringLiteral("T"), {{"1", 1, 2, 3}, {"2", 4, 5, 6}});
  ASSERT_TRUE(Save_Genba_Data(0));
  Make_Site(QStringLiteral("A"), {{"a", 1, 1, 1}});
  EXPECT_FALSE(Edit_Genba_Local_Grid(QStringLiteral("E")));
  EXPECT_EQ(Count_Sound(2), 2);
  Services().Show_frmNini.Install([](QWidget*) { Save_Genba_Kanri(); });
  for (const auto& [site, count] : {std::pair{"E", "0"}, std::pair{"T", "2"}}) {
    SCOPED_TRACE(site);
    ASSERT_TRUE(Edit_Genba_Local_Grid(QString::fromUtf8(site)));
    const QStringList lines = *Read_Cp932_Lines(data + QString::fromUtf8(site) + QStringLiteral("/Kanri.qvn"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[2].trimmed(), QString::fromUtf8(count));
  }
  EXPECT_EQ(PointCount, 1);
}

TEST_F(Genba_Test, LocalGridOfAnotherSiteLeavesTheOpenSiteWhole) {
  Make_Site(QStringLiteral("B"), {{"b1", 1, 1, 1}});
  ASSERT_TRUE(Save_Genba_Data(0));
  Make_Site(QStringLiteral("A"), {{"1", 1.1, 2.2, 3.3}, {"2", 4, 5, 6}});
  ScaleFactor = 0.99993;
  KeptIH = 1.55;
  DataMaxX = 1.0 / 3.0;
  LocalRotation = 2.0 / 7.0;
  StationPrefix = QStringLiteral("No.");
  KikaiNames[1] = QStringLiteral("K1");
  KikaiNameCount = 1;
  const QString b_kanri = data + QStringLiteral("B/Kanri.qvn");
  const QStringList b_lines = Changed_Kanri(*Read_Cp932_Lines(b_kanri));
  ASSERT_TRUE(Save_Cp932_Lines(b_kanri, b_lines));
  const QStringList a_state = Build_Genba_Kanri_Lines(QString());
  const Double ih = KeptIH, third = DataMaxX, rotation = LocalRotation;
  const auto b_before = Folder_Bytes(data + QStringLiteral("B"));

  struct Case {
    const char* label;
    bool dialog_saves;
  };
  for (const Case& c : {Case{"closed without OK", false}, Case{"OK", true}}) {
    SCOPED_TRACE(c.label);
    Services().Show_frmNini.Install([&](QWidget*) {
      EXPECT_EQ(GenbaName, QStringLiteral("B"));
      EXPECT_EQ(PointName[2], QStringLiteral("2"));  // the point list of A, untouched
      LocalX1 = 10, LocalY1 = 20, PublicX1 = 30, PublicY1 = 40;
      LocalRotation = 0.5;
      if (c.dialog_saves) Save_Genba_Kanri();
    });
    ASSERT_TRUE(Edit_Genba_Local_Grid(QStringLiteral("B")));
    EXPECT_EQ(GenbaName, QStringLiteral("A"));
    EXPECT_EQ(GenbaFolder, data + QStringLiteral("A/"));
    EXPECT_EQ(Build_Genba_Kanri_Lines(QString()), a_state);
    EXPECT_EQ(KeptIH, ih);
    EXPECT_EQ(DataMaxX, third);
    EXPECT_EQ(LocalRotation, rotation);
    EXPECT_EQ(KikaiNames[1], QStringLiteral("K1"));
    EXPECT_EQ(PointName[2], QStringLiteral("2"));
    EXPECT_TRUE(GenbaChanged);
  }
  // Only B's management file changed, and in it only the local grid and the date.
  const auto b_after = Folder_Bytes(data + QStringLiteral("B"));
  EXPECT_EQ(b_after.keys(), b_before.keys());
  for (const QString& f : b_after.keys()) {
    if (f != QStringLiteral("Kanri.qvn")) {
      EXPECT_EQ(b_after[f], b_before[f]) << f.toStdString();
    }
  }
  const QStringList written = *Read_Cp932_Lines(b_kanri);
  ASSERT_EQ(written.size(), b_lines.size());
  for (int i = 0; i < written.size(); ++i) {
    const int line = i + 1;
    if (line == 44 || (line >= 46 && line <= 54)) continue;
    EXPECT_EQ(written[i], b_lines[i]) << "line " << line;
  }
  EXPECT_EQ(written[45], Format_Value_Line(10.0));
}

}  // namespace
}  // namespace brolvex
