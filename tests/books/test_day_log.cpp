#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "books/Day_Log.h"
#include "books/frmKirokubo.h"
#include "core/Genba.h"
#include "core/ManagementFile.h"
#include "core/Settings.h"
#include "core/State.h"
#include "instruments/Link_State.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "support/Full_Disk.h"
#include "support/Linked_Site.h"
#include "support/Test_Doubles.h"

namespace brolvex::test {
namespace {

class Day_Log_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    clock_.Set_Wall(QDateTime(QDate(2024, 1, 15), QTime(9, 0, 0)));  // shows 09:16:40
    Set_Clock_Service(&clock_);
    GenbaFolder = dir_.path() + QLatin1Char('/');
    GenbaName = QStringLiteral("site");
    KirokuboFileCount = KirokuboFileIndex = 0;
    KirokuboByDate = 1;
  }
  void TearDown() override {
    Set_Clock_Service(nullptr);
    KirokuboByDate = 0;
  }
  void Day(const char* name, int lines) {
    QStringList l;
    for (int i = 1; i <= lines; ++i) l << QStringLiteral("%1 %2").arg(QString::fromLatin1(name)).arg(i);
    ASSERT_TRUE(Save_Cp932_Lines(GenbaFolder + QString::fromLatin1(name), l));
  }
  QTemporaryDir dir_;
  Manual_Clock clock_;
  Recording_Sounds sounds_;
};

TEST_F(Day_Log_Test, RegistrationTrace) {
  BacksightDone = 0, RawLogOpen = 1, KvtSightNumber = 4;
  Write_Day_Log(QStringLiteral("P1"), 0);
  BacksightDone = 1;
  Write_Day_Log(QStringLiteral("P2"), 0);
  Write_Day_Log(QStringLiteral("F,P2,,1.5,r9005,10.0000,90.0000,12.345,,,,,"), 1);
  BacksightDone = 0, RawLogOpen = 0, KvtSightNumber = 0;
  const QStringList log = Read_Cp932_Lines(GenbaFolder + QStringLiteral("24_01_15_ログ.txt")).value_or(QStringList());
  EXPECT_EQ(log, (QStringList{QStringLiteral("ログ    2024/01/15  9:16:40"), QStringLiteral("0  1   P1  5"),
                              QStringLiteral("ログ    2024/01/15  9:16:40"), QStringLiteral("1  1   P2  5"),
                              QStringLiteral("F,P2,,1.5,r9005,10.0000,90.0000,12.345,,,,,"), QString(60, QLatin1Char('-'))}));
}

// A disk that fills during the day: the append it refuses is reported with
// the log's path, and what was written before stays.
TEST_F(Day_Log_Test, AppendTheDiskRefusesIsReported) {
  Full_Disk disk(64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small file system here";
  Scripted_Messages messages;
  GenbaFolder = disk.Folder();
  const QString log = GenbaFolder + QStringLiteral("24_01_15_ログ.txt");
  Write_Day_Log(QStringLiteral("P1"), 0);
  ASSERT_TRUE(messages.boxes.empty());
  disk.Fill();
  const QString record = QStringLiteral("F,P1,,1.5,r9005,10.0000,90.0000,12.345,,,,,");
  // The log's last block still takes a few records; one of the next 100 meets the full disk.
  int written = 0;
  while (messages.boxes.empty() && written < 100) {
    Write_Day_Log(record, 1);
    ++written;
  }
  ASSERT_EQ(messages.Texts(), QStringList{QStringLiteral("ログファイルに書き込めません。\r\n") + log}) << written;
  const QStringList lines = Read_Cp932_Lines(log).value_or(QStringList());
  ASSERT_GE(lines.size(), 2 + 2 * (written - 1));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("0  ")));
  for (int k = 0; k < written - 1; ++k) EXPECT_EQ(lines[2 + 2 * k], record) << k;
  disk.Free();
}

TEST_F(Day_Log_Test, BrowserStepsThroughTheDays) {
  Day("24_01_10_.txt", 21);
  Day("24_01_12_.txt", 20);
  Day("24_01_15_ログ.txt", 3);  // the day log is no record book
  // Opening shows today's (missing) book: empty, buttons and label kept.
  Kirokubo_View v = Disp_Kirokubo_File(0);
  EXPECT_TRUE(v.per_day && v.frame_shown);
  EXPECT_EQ(v.label, QStringLiteral("24_01_15"));
  EXPECT_TRUE(v.lines.isEmpty());
  // Back from today: the day before, scrolled to its last 20 lines.
  v = Step_Kirokubo_File(-1);
  EXPECT_EQ(KirokuboFileList, (QStringList{QStringLiteral("24_01_10_.TXT"), QStringLiteral("24_01_12_.TXT"),
                                           QStringLiteral("24_01_15_.TXT")}));
  EXPECT_EQ(v.label, QStringLiteral("24_01_12"));
  EXPECT_EQ(v.top_index, 0);  // 20 lines: not scrolled
  v = Step_Kirokubo_File(-1);
  EXPECT_EQ(v.top_index, 1);  // 21 lines reached going back
  v = Step_Kirokubo_File(-1);  // the first day stays
  EXPECT_EQ(v.label, QStringLiteral("24_01_10"));
  v = Step_Kirokubo_File(1);
  v = Step_Kirokubo_File(-1);
  EXPECT_EQ(v.top_index, 1);
  Step_Kirokubo_File(1);
  Step_Kirokubo_File(1);
  v = Step_Kirokubo_File(1);  // the last day stays
  EXPECT_EQ(v.label, QStringLiteral("24_01_15"));
  // Per site: the site's book, the day list forgotten; missing, the frame hides.
  KirokuboByDate = 0;
  v = Disp_Kirokubo_File(0);
  EXPECT_FALSE(v.frame_shown);
  EXPECT_EQ(KirokuboFileCount, 0);
  EXPECT_EQ(KirokuboFile, QStringLiteral("site.txt"));
}

TEST_F(Day_Log_Test, BrowserFormShowsTheBook) {
  Day("24_01_14_.txt", 25);
  frmKirokubo form;
  EXPECT_EQ(form.List3->count(), 0);
  form.findChild<QPushButton*>(QStringLiteral("CmdMOdoru"))->click();
  EXPECT_EQ(form.List3->count(), 25);
  EXPECT_EQ(form.List3->item(0)->text(), QStringLiteral("24_01_14_.txt 1"));
  EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("CmdSusumu"))->isVisibleTo(&form));
}

// The browser opened on a site whose book is missing says so, with the file.
TEST_F(Day_Log_Test, BrowserOnAMissingSiteBookSaysSo) {
  Scripted_Messages messages;
  KirokuboByDate = 0;
  frmKirokubo form;
  EXPECT_FALSE(form.findChild<QWidget*>(QStringLiteral("Frame7"))->isVisibleTo(&form));
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("記録簿がありません。\n") + GenbaFolder + QStringLiteral("site.txt")});
  ASSERT_EQ(sounds_.played.size(), 1u);
  EXPECT_TRUE(sounds_.played[0].path.endsWith(QStringLiteral("Beep/Alarm.wav")));
}

// The day log a link (to a file outside the site, or to one not there): no
// line is appended to the outside file and none is created where the link
// points; the user is told which file was refused.
TEST_F(Day_Log_Test, ADayLogThatIsALinkIsNotAppendedTo) {
  Scripted_Messages messages;
  const Outside_Folder outside(dir_.path() + QStringLiteral("/outside/"));
  const QString log = GenbaFolder + QStringLiteral("24_01_15_ログ.txt");
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling);
    QFile::remove(log);
    ASSERT_TRUE(dangling ? outside.Link_Nowhere(log) : outside.Link_File(log));
    const auto before = outside.Snapshot();
    messages.boxes.clear();
    Write_Day_Log(QStringLiteral("P1"), 0);
    EXPECT_EQ(outside.Snapshot(), before);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, Refused_Site_Files_Message + QStringLiteral("24_01_15_ログ.txt"));
  }
}

}  // namespace
}  // namespace brolvex::test
