#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <csignal>
#include <sys/wait.h>
#include <sched.h>
#include <unistd.h>

#include "core/Genba.h"
#include "core/PointList.h"
#include "core/ProgramLists.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Kvt_Log.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "Link_Test_Support.h"
#include "support/Linked_Site.h"

namespace brolvex::test {
namespace {

QByteArray Fixture(const char* name) {
  return Read_File_Bytes(QStringLiteral(BROLVEX_FIXTURES "/instruments/") + QLatin1String(name)).value_or("missing");
}

// An observation at 9:05:03 on 1 January 2026 in zone 6, on the mirror side
// of the LAN link (no port is needed for the log), in a temporary site
// folder where the log is named after the station.
struct Kvt_Log_Fixture : Link_Fixture {
  QTemporaryDir site, app;
  QString saved_app = AppFolder, saved_site = GenbaFolder;
  void SetUp() override {
    Link_Fixture::SetUp();
    clock.Set_Wall(QDateTime(QDate(2026, 1, 1), QTime(9, 5, 3)).addMSecs(-clock.Tick_Ms()));
    AppFolder = app.path() + QLatin1Char('/');
    Reset_Settings_Folder();
    LanEnabled = 1;
    LanMirrorSide = 1;
    WorkMode = 1;
    InstrumentNumber = QStringLiteral("123456");
    ObsObserver = QStringLiteral("YAMADA");
    ObsWeather = 0;
    ObsWind = 1;
    ObsTemperature = QStringLiteral("15");
    ObsPressure = QStringLiteral("1013");
    ObsPpm = QStringLiteral("0");
    GenbaFolder = site.path() + QLatin1Char('/');
    Clear_Point_List();
    host.ih.text = QStringLiteral("1.450");
    host.fh.text = QStringLiteral("1.600");
    ObsHorizontalText = QStringLiteral("0.0000");
    ObsVerticalText = QStringLiteral("90.1530");
  }
  void TearDown() override {
    Clear_Point_List();
    AppFolder = saved_app;
    GenbaFolder = saved_site;
    Reset_Settings_Folder();
    Link_Fixture::TearDown();
  }
  void Readings(int count, int taken, double value) {
    DistReadingCount = static_cast<Byte>(count);
    DistReadingsTaken = static_cast<Integer>(taken);
    for (int i = 1; i <= taken; ++i) DistReadings[i] = value;
  }
};

TEST_F(Kvt_Log_Fixture, SetUpRecordsAndSideFilesByteForByte) {
  ASSERT_TRUE(Append_Point(1, QStringLiteral("ST/1"), 100, 200, 10, 0, 0));
  ASSERT_TRUE(Append_Point(1, QStringLiteral("BS1"), 150.5, 250.25, 10, 0, 0));
  host.kikai.text = QStringLiteral(" ST/1 ");
  host.bs.text = QStringLiteral("BS1");
  EXPECT_EQ(Start_Ts_Observation(host), -1);
  // The station name becomes a file name only once it is one.
  EXPECT_EQ(WorkFilePath, site.path() + QStringLiteral("/ST_1.kvt"));
  EXPECT_EQ(RawLogOpen, 1);
  EXPECT_EQ(TsName, QStringLiteral("SET"));
  EXPECT_EQ(TsMeasurePhase, 1);
  EXPECT_EQ(BacksightDone, 0);
  EXPECT_EQ(InstrumentOnline, 1);

  Readings(3, 3, 12.345);
  Write_Kvt_Station_Records(host);
  const QByteArray log = Read_File_Bytes(WorkFilePath).value_or("");
  EXPECT_EQ(log, Fixture("kvt_station.kvt"));
  EXPECT_EQ(Read_File_Bytes(site.path() + QStringLiteral("/ST_1.kvb")).value_or(""), log);
  EXPECT_EQ(Read_File_Bytes(Settings_File(QStringLiteral("KVT_Qvn.kvt"))).value_or(""), log);
  EXPECT_EQ(Read_File_Bytes(Settings_File(QStringLiteral("KVT_Qvn.dat"))).value_or(""), Fixture("kvt_station.dat"));
  EXPECT_EQ(KvtSightNumber, 1);
}

TEST_F(Kvt_Log_Fixture, DoubleByteNamesLeaveTheCheckCharacterOut) {
  CoordZone = 12;
  ObsObserver = QStringLiteral("山田");
  host.kikai.text = QStringLiteral("器械点");
  host.bs.text = QStringLiteral("基準点");
  EXPECT_EQ(Start_Ts_Observation(host), -1);
  Readings(1, 1, 12.345);
  KvtSightNumber = 7;
  Write_Kvt_Station_Records(host);
  EXPECT_EQ(Read_File_Bytes(WorkFilePath).value_or(""), Fixture("kvt_fullwidth.kvt"));
  // The points are not registered: no coordinates file, the sight number kept.
  EXPECT_FALSE(QFile::exists(Settings_File(QStringLiteral("KVT_Qvn.dat"))));
  EXPECT_EQ(KvtSightNumber, 7);
}

// The resection block: the empty second sight is not written, and the
// pattern counts the one sight that is.
TEST_F(Kvt_Log_Fixture, ResectionBlockWritesOnlyTheSightsTaken) {
  TsName = QStringLiteral("SET");
  WorkMode = 10;
  WorkFilePath = site.path() + QStringLiteral("/NEW1.kvt");
  host.kikai.text = QStringLiteral("NEW1");
  host.bs.text = QStringLiteral("P2");
  KvtRecord = QStringLiteral("F,P1,,1.500,r9000,10.0000,90.0000,12.345,,,,000,");
  KvtRecord2.clear();
  BacksightReading = 1.5;
  Readings(1, 1, 12.345);
  Write_Kvt_Resection_Records(host, QStringLiteral(" NEW1 "));
  EXPECT_EQ(Read_File_Bytes(WorkFilePath).value_or(""), Fixture("kvt_resection.kvt"));
  EXPECT_EQ(BacksightReading, 1.5);  // kept in the resection itself
  EXPECT_EQ(KvtSightNumber, 1);

  // Both sights: the pattern says two, with one reading per sight whatever
  // the readings setting of the observation.
  QFile::remove(WorkFilePath);
  WorkMode = 62;
  Readings(3, 1, 12.345);
  KvtRecord2 = QStringLiteral("F,P2,,1.500,r9000,20.0000,90.0000,22.345,,,,000,");
  Write_Kvt_Resection_Records(host, QStringLiteral("NEW1"));
  const QStringList lines = Split_Lines(From_Cp932(Read_File_Bytes(WorkFilePath).value_or("")));
  ASSERT_EQ(lines.size(), 7);
  EXPECT_TRUE(lines[3].startsWith(QStringLiteral("D,NEW1,,1.450,0,9911002,")));
  EXPECT_TRUE(lines[6].startsWith(KvtRecord2));
  EXPECT_EQ(BacksightReading, 0);
}

// The n-th sighting line a writer appends; every line differs from the others.
QString Sight_Line(int n) {
  return Close_Kvt_Line(QStringLiteral("F,P%1,,1.600,r%2,123.4500,90.1530,12.345,").arg(n).arg(9000 + n));
}

QByteArray Sight_Lines(int first, int count) {
  QByteArray bytes;
  for (int n = first; n < first + count; ++n) bytes += To_Cp932(Sight_Line(n)) + "\r\n";
  return bytes;
}

// The caller learns whether the line went into the log (a stake is marked
// only when it did): a log without a name, or one that is a link, takes
// nothing; a log of another extension, which has no backup, takes it.
TEST_F(Kvt_Log_Fixture, AppendSaysWhetherTheLineWasWritten) {
  const Outside_Folder outside(app.path() + QStringLiteral("/outside/"));
  const struct {
    const char* name;
    bool link;
    bool written;
  } cases[] = {{"", false, false}, {"ST.kvt", false, true}, {"ST.txt", false, true}, {"LK.kvt", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = *c.name ? site.path() + QLatin1Char('/') + QString::fromUtf8(c.name) : QString();
    if (c.link) {
      ASSERT_TRUE(outside.Link_Nowhere(path));
    }
    WorkFilePath = path;
    msgs.boxes.clear();
    EXPECT_EQ(Append_Kvt_Log(Sight_Line(1)), c.written);
    if (c.written) {
      EXPECT_EQ(Read_File_Bytes(path).value_or(""), Sight_Lines(1, 1));
    }
    EXPECT_EQ(msgs.boxes.size(), c.link ? 1u : 0u);
  }
  WorkFilePath.clear();
}

// The backup follows the log line by line, and becomes a whole copy again
// wherever it no longer matches it: removed, or left by an earlier log.
TEST_F(Kvt_Log_Fixture, BackupEqualsTheLogAfterEveryAppend) {
  const QString backup = site.path() + QStringLiteral("/ST.kvb");
  WorkFilePath = site.path() + QStringLiteral("/ST.kvt");
  Save_File_Atomic(backup, "left by an earlier log\r\n");
  for (int n = 1; n <= 3; ++n) Append_Kvt_Log(Sight_Line(n));
  EXPECT_EQ(Read_File_Bytes(backup).value_or(""), Sight_Lines(1, 3));
  QFile::remove(backup);
  Append_Kvt_Log(Sight_Line(4));
  EXPECT_EQ(Read_File_Bytes(backup).value_or(""), Sight_Lines(1, 4));
  // A log that grew behind the program's back is copied whole.
  QFile log(WorkFilePath);
  ASSERT_TRUE(log.open(QIODevice::Append));
  log.write(Sight_Lines(5, 1));
  log.close();
  Append_Kvt_Log(Sight_Line(6));
  EXPECT_EQ(Read_File_Bytes(backup).value_or(""), Read_File_Bytes(WorkFilePath).value_or("-"));
  EXPECT_EQ(Read_File_Bytes(backup).value_or(""), Sight_Lines(1, 6));
}

// The number of whole lines a file killed in mid-write holds: its first
// sight lines, then at most the start of the next where the kill cut that
// line's write short. The system cuts a write only between pages, so a
// piece of a line may end only a file whose size is a whole number of pages.
int Whole_Sight_Lines(const QByteArray& file, int round) {
  const qsizetype end = file.lastIndexOf("\r\n") + 2;
  const QByteArray whole = end >= 2 ? file.left(end) : QByteArray();
  const int lines = static_cast<int>(whole.count("\r\n"));
  EXPECT_EQ(whole, Sight_Lines(1, lines)) << "round " << round;
  const QByteArray cut = file.mid(whole.size());
  if (!cut.isEmpty()) {
    EXPECT_TRUE(Sight_Lines(lines + 1, 1).startsWith(cut)) << "round " << round << ": " << cut.toStdString();
    EXPECT_EQ(file.size() % sysconf(_SC_PAGESIZE), 0) << "round " << round << ": a line cut at " << file.size();
  }
  return lines;
}

// A writer killed at any moment leaves the log as its first whole lines and
// the backup as the same lines or one fewer.
TEST_F(Kvt_Log_Fixture, LogAndBackupStayWholeWhenTheWriterIsKilled) {
  for (int round = 0; round < 4; ++round) {
    WorkFilePath = site.path() + QStringLiteral("/K%1.kvt").arg(round);
    const QString backup = Kvt_Copy_Path(WorkFilePath, QStringLiteral(".kvb"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int n = 1; n < 1000000; ++n) Append_Kvt_Log(Sight_Line(n));
      _exit(0);
    }
    // Kill it some way into its run: once the log has passed a size drawn
    // at random, so that the kill falls at any point of its loop. A child
    // that stops writing (or ends) before then fails the test within a
    // minute instead of holding it.
    const qint64 target = 4000 + QRandomGenerator::global()->bounded(40000);
    int status = 0;
    bool ended = false;
    QElapsedTimer waited;
    waited.start();
    while (QFileInfo(WorkFilePath).size() < target && !ended && waited.elapsed() < 60000) {
      ended = waitpid(child, &status, WNOHANG) == child;
      if (!ended) sched_yield();
    }
    if (!ended) {
      const bool started = QFileInfo(WorkFilePath).size() >= target;
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ASSERT_TRUE(started) << "round " << round << ": the writer wrote " << QFileInfo(WorkFilePath).size()
                           << " of " << target << " bytes in " << waited.elapsed() << " ms";
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer ended before it was killed";

    const int lines = Whole_Sight_Lines(Read_File_Bytes(WorkFilePath).value_or(""), round);
    ASSERT_GT(lines, 0);
    const int copied = Whole_Sight_Lines(Read_File_Bytes(backup).value_or(""), round);
    EXPECT_TRUE(copied == lines || copied == lines - 1) << copied << " of " << lines;
  }
}

TEST_F(Kvt_Log_Fixture, RecordFieldsThatFollowTheClockAndTheZone) {
  struct Case {
    QTime time;
    const char* hhmm;
  } times[] = {{QTime(9, 5, 3), " 9:05"}, {QTime(14, 3, 25), "14:03"}, {QTime(0, 0, 0), " 0:00"}};
  for (const Case& c : times) {
    clock.Set_Wall(QDateTime(QDate(2026, 1, 1), c.time).addMSecs(-clock.Tick_Ms()));
    EXPECT_EQ(Kvt_Time_Text(), QString::fromLatin1(c.hhmm));
  }
  CoordZone = 6;
  EXPECT_TRUE(Kvt_B_Line().contains(QStringLiteral(",BrolvexPC,06,,")));
  CoordZone = 19;
  EXPECT_TRUE(Kvt_B_Line().contains(QStringLiteral(",BrolvexPC,19,,")));
  EXPECT_EQ(Kvt_Pattern(1, 0), QStringLiteral("9911000"));
  EXPECT_EQ(Kvt_Pattern(4, 2), QStringLiteral("9914002"));
}

TEST_F(Kvt_Log_Fixture, NoLogWhereItCannotBeMadeAndNoObservationWithoutTheLink) {
  // The site folder is gone: the observation starts without a log, and says so.
  GenbaFolder = site.path() + QStringLiteral("/gone/");
  WorkFilePath = site.path() + QStringLiteral("/old.kvt");
  host.kikai.text = QStringLiteral("ST1");
  EXPECT_EQ(Start_Ts_Observation(host), -1);
  EXPECT_TRUE(WorkFilePath.isEmpty());
  EXPECT_EQ(RawLogOpen, 0);
  EXPECT_TRUE(QDir(site.path()).isEmpty());
  ASSERT_EQ(msgs.boxes.size(), 1u);
  EXPECT_TRUE(msgs.boxes[0].text.startsWith(QStringLiteral("ログファイルを作成できません。\r\n")));

  // Off the mirror side the link must open: model 23 never does.
  LanEnabled = 0;
  LanMirrorSide = 0;
  TsModel = 23;
  EXPECT_EQ(Start_Ts_Observation(host), 0);
  EXPECT_EQ(InstrumentOnline, 0);
}

// The field book's log is the route's (txtBs), which every station of the
// route adds to: its first station makes it, with the records A to C first,
// and a station log of another mode under the station's name is left alone.
TEST_F(Kvt_Log_Fixture, FieldBookLogIsNamedAfterTheRoute) {
  const QByteArray radial = "A,01,Z,\r\n";   // the radial log of station T1
  ASSERT_TRUE(Site_Save(GenbaFolder, GenbaFolder + QStringLiteral("T1.kvt"), radial));
  WorkMode = ModeFieldBook;
  host.bs.text = QStringLiteral("R1");
  const QString route_log = site.path() + QStringLiteral("/R1.kvt");
  QByteArray before;
  for (const char* station : {"T1", "T2"}) {
    SCOPED_TRACE(station);
    host.kikai.text = QString::fromLatin1(station);
    ASSERT_EQ(Start_Ts_Observation(host), -1);
    EXPECT_EQ(WorkFilePath, route_log);
    const QByteArray log = Read_File_Bytes(route_log).value_or("");
    EXPECT_TRUE(log.startsWith(before));   // added to, nothing of it lost
    EXPECT_TRUE(log.mid(before.size()).startsWith("A,01,Z,\r\nB,")) << log.toStdString();
    before = log;
  }
  EXPECT_EQ(Read_File_Bytes(GenbaFolder + QStringLiteral("T1.kvt")).value_or(""), radial);
  EXPECT_FALSE(QFile::exists(site.path() + QStringLiteral("/T1_1.kvt")));
}

// The log, or its backup, a link to a file outside the site (or to one not
// there): nothing is appended to the outside file or created where the link
// points, and the user is told which file was refused.
TEST_F(Kvt_Log_Fixture, ALogOrBackupThatIsALinkIsNotWrittenThrough) {
  const Outside_Folder outside(app.path() + QStringLiteral("/outside/"));
  const struct {
    const char* link;
    bool dangling;
  } cases[] = {{"ST.kvt", false}, {"ST.kvt", true}, {"ST.kvb", false}, {"ST.kvb", true}};
  WorkFilePath = site.path() + QStringLiteral("/ST.kvt");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.link) + (c.dangling ? " dangling" : ""));
    QFile::remove(site.path() + QStringLiteral("/ST.kvt"));
    QFile::remove(site.path() + QStringLiteral("/ST.kvb"));
    const QString link = site.path() + QLatin1Char('/') + QString::fromUtf8(c.link);
    ASSERT_TRUE(c.dangling ? outside.Link_Nowhere(link) : outside.Link_File(link));
    const auto before = outside.Snapshot();
    msgs.boxes.clear();
    Append_Kvt_Log(Sight_Line(1));
    EXPECT_EQ(outside.Snapshot(), before);
    ASSERT_EQ(msgs.boxes.size(), 1u);
    EXPECT_EQ(msgs.boxes[0].text, Refused_Site_Files_Message + QString::fromUtf8(c.link));
  }
}

}  // namespace
}  // namespace brolvex::test
