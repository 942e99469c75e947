/*
 * Follows an observation log from its appended records to its finished form, and from the last
 * saved set-up to a new log. Finishing fills in the sight count and end time of each D record,
 * adds the Z record and keeps a copy of the log as it was. Resuming reads the saved set-up,
 * compares it with the day and the point list, and then opens a copy as the current log.
 * WorkFilePath and WorkMode are globals that steer these calls, so the tests set them first.
 */
#include "Obsfiles_Test_Support.h"
#include "core/Kvt_Records.h"
#include "core/ManagementFile.h"
#include "core/ProgramLists.h"
#include "obsfiles/Kvt_File.h"
#include "obsfiles/Observation_Log.h"
#include "platform/FileSave.h"

namespace brolvex::test {
namespace {

class Observation_Log_Test : public Obsfiles_Test {
 protected:
  // A log as the link appends it: header, the set-up of each station (count
  // "000") with its backsight, then `sights[i]` more sightings.
  QStringList Log(const std::vector<int>& sights, const QString& date = QStringLiteral("24/05/06")) {
    QStringList lines{Kvt_A_Line(), Kvt_B_Line(Kvt_Header_From_Settings(QStringLiteral("9:05:03"), date)),
                      Kvt_C_Line(Kvt_Conditions_From_Settings())};
    for (size_t s = 0; s < sights.size(); ++s) {
      const QString station = QStringLiteral("ST%1").arg(s + 1);
      // Count 000 and equal start and end times are the state of a group not yet finished;
      // Finish_Kvt_Log has to replace the count and the end time.
      lines << Kvt_D_Line(Kvt_Station{station, QStringLiteral("1.450"), Kvt_Pattern(1, 0), QStringLiteral(" 9:05"),
                                      QStringLiteral(" 9:05")})
            << Kvt_E_Line();
      // The loop includes its upper bound because sight 0 is the backsight: Log({12}) writes 13
      // sights for its station.
      for (int i = 0; i <= sights[s]; ++i)
        lines << Kvt_F_Line(Kvt_Sight{i == 0 ? QStringLiteral("BS") : QStringLiteral("P%1").arg(i), QString(),
                                      QStringLiteral("1.600"), Kvt_Sequence_Code(i + 1), QStringLiteral("0.0000"),
                                      QStringLiteral("90.0000"), {QStringLiteral("12.345")}});
    }
    return lines;
  }
  // The milliseconds already ticked are taken off, so that the clock reads h:m once it adds them
  // again.
  void At(int h, int m) { clock_.Set_Wall(QDateTime(QDate(2024, 5, 6), QTime(h, m)).addMSecs(-clock_.Tick_Ms())); }
};

TEST_F(Observation_Log_Test, FinishCountsEachGroupAndClosesTheLog) {
  const QStringList appended = Log({12});
  WorkFilePath = Site(QStringLiteral("ST1.kvt"));
  Write_Lines(WorkFilePath, appended);
  At(10, 31);
  ASSERT_TRUE(Finish_Kvt_Log());
  const QStringList done = Lines(WorkFilePath);
  ASSERT_EQ(done.size(), appended.size() + 1);
  // Index 3 is the D record, after A, B and C. Twelve sightings and the backsight make 13, hence
  // 9911013, and the end time is the clock's 10:31.
  EXPECT_EQ(done[3], Kvt_D_Line(Kvt_Station{QStringLiteral("ST1"), QStringLiteral("1.450"), QStringLiteral("9911013"),
                                            QStringLiteral(" 9:05"), QStringLiteral("10:31")}));
  EXPECT_EQ(done.last(), QStringLiteral("Z,&,"));
  // The .kvc copy is the log as appended, without its Z record.
  EXPECT_EQ(Lines(Site(QStringLiteral("ST1.kvc"))), appended);

  // Two set-ups: each D record counts its own group.
  WorkFilePath = Site(QStringLiteral("TWO.kvt"));
  Write_Lines(WorkFilePath, Log({2, 4}));
  ASSERT_TRUE(Finish_Kvt_Log());
  QStringList counts;
  for (const QString& line : Lines(WorkFilePath))
    if (line.startsWith(QLatin1String("D,"))) counts << line.section(QLatin1Char(','), 5, 5);
  EXPECT_EQ(counts, (QStringList{QStringLiteral("9911003"), QStringLiteral("9911005")}));
}

TEST_F(Observation_Log_Test, FinishLeavesOtherModesAndKeepsTheLogWhenTheSaveFails) {
  WorkFilePath = Site(QStringLiteral("ST1.kvt"));
  Write_Lines(WorkFilePath, Log({3}));
  const QByteArray before = Bytes(WorkFilePath);
  // In mode 42 there is nothing to finish. The call still reports success, but it neither changes
  // the log nor makes a .kvc copy.
  WorkMode = 42;
  EXPECT_TRUE(Finish_Kvt_Log());
  EXPECT_EQ(Bytes(WorkFilePath), before);
  EXPECT_FALSE(QFile::exists(Site(QStringLiteral("ST1.kvc"))));

  WorkMode = 2;
  Inject_Save_Failure_After(10);
  EXPECT_FALSE(Finish_Kvt_Log());
  Inject_Save_Failure_After(-1);
  EXPECT_EQ(Bytes(WorkFilePath), before);
  ASSERT_FALSE(messages_.boxes.empty());
  EXPECT_TRUE(messages_.boxes.back().text.startsWith(QStringLiteral("ログファイルに書き込めません。")));
  // The wait cursor has to be reset on the failure path as well.
  EXPECT_FALSE(messages_.hourglass);
}

class Resume_Test : public Observation_Log_Test {
 protected:
  void SetUp() override {
    Observation_Log_Test::SetUp();
    // The order of the two calls gives ST1 index 1 and BS index 2, which the resume test expects.
    // The .dat file holds the same coordinates to three decimals; a difference there refuses the
    // resume.
    ASSERT_TRUE(Append_Point(1, QStringLiteral("ST1"), 100, 200, 10, 0, 0));
    ASSERT_TRUE(Append_Point(1, QStringLiteral("BS"), 150.5, 250.25, 10, 0, 0));
    Write_Lines(Settings_File(QStringLiteral("KVT_Qvn.kvt")), Log({2}));
    Write_Lines(Settings_File(QStringLiteral("KVT_Qvn.dat")),
                {QStringLiteral("ST1,100.000,200.000"), QStringLiteral("BS,150.500,250.250")});
  }
  // This must be the date that Log() puts into the B record by default.
  const QDate today{2024, 5, 6};
};

TEST_F(Resume_Test, TheDaysSetUpStartsANewLogThatNumbersOn) {
  const auto setup = Read_Last_Station_Setup(today);
  ASSERT_TRUE(setup);
  EXPECT_EQ(setup->station, QStringLiteral("ST1"));
  EXPECT_EQ(setup->backsight, QStringLiteral("BS"));
  EXPECT_EQ(setup->instrument_height, QStringLiteral("1.450"));
  EXPECT_EQ(setup->target_height, QStringLiteral("1.600"));
  EXPECT_EQ(setup->sights, 3);

  // The morning's log of the station still exists: the new one takes "_1".
  Write_Lines(Site(QStringLiteral("ST1.kvt")), {Kvt_A_Line()});
  ASSERT_TRUE(Resume_Station_Setup(*setup));
  EXPECT_EQ(QFileInfo(WorkFilePath).fileName(), QStringLiteral("ST1_1.kvt"));
  // The new log begins as an exact copy of the saved set-up, so further sights can simply be
  // appended to it.
  EXPECT_EQ(Bytes(WorkFilePath), Bytes(Settings_File(QStringLiteral("KVT_Qvn.kvt"))));
  EXPECT_EQ(StationIndex, 1);
  EXPECT_EQ(BacksightIndex, 2);
  EXPECT_EQ(KeptStationIndex, 1);
  EXPECT_FLOAT_EQ(KeptIH, 1.45f);
  EXPECT_FLOAT_EQ(KeptFH, 1.6f);
  EXPECT_EQ(BacksightDone, 1);
  EXPECT_EQ(RawLogOpen, 1);
  // The copied group holds the backsight and two sightings; the next is 004.
  EXPECT_EQ(KvtSightNumber, 3);
}

TEST_F(Resume_Test, NoResumeOfAnotherDayAMovedPointOrAnotherMode) {
  // Each refusal has a single cause: the coordinate and the mode are put back before the next
  // check, so an earlier change cannot hide a later one.
  EXPECT_FALSE(Read_Last_Station_Setup(today.addDays(1)));
  PointX[1] = 100.0004;  // the same to 3 decimals
  EXPECT_TRUE(Read_Last_Station_Setup(today));
  PointX[1] = 100.001;
  EXPECT_FALSE(Read_Last_Station_Setup(today));
  PointX[1] = 100;
  WorkMode = 42;
  EXPECT_FALSE(Read_Last_Station_Setup(today));
  WorkMode = 2;
  QFile::remove(Settings_File(QStringLiteral("KVT_Qvn.dat")));
  EXPECT_FALSE(Read_Last_Station_Setup(today));
}

}  // namespace
}  // namespace brolvex::test

namespace brolvex::test {
namespace {

// The set-up records the instrument link writes (its recorded output) read
// back as one station group, and finished with the backsight's count.
TEST_F(Observation_Log_Test, TheLinksRecordsReadBackAndFinish) {
  const QString path = QStringLiteral(BROLVEX_FIXTURES "/instruments/kvt_station.kvt");
  // The station name keeps its "/" inside the record, although a file name could not hold it. The
  // one distance is in the third slot, so the empty slots before it must be kept in place.
  const auto file = Read_Kvt_File(path);
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->short_records.empty());
  ASSERT_EQ(file->groups.size(), 1u);
  EXPECT_EQ(file->groups[0].station.name, QStringLiteral("ST/1"));
  ASSERT_EQ(file->groups[0].sights.size(), 1u);
  EXPECT_EQ(file->groups[0].sights[0].distances[2], QStringLiteral("12.345"));
  // This works on the lines in memory and leaves the fixture file alone. One sight gives the count
  // 001.
  const QStringList done = Finish_Kvt_Lines(*Read_Kvt_Lines(path), QStringLiteral("10:00"));
  EXPECT_TRUE(done[3].startsWith(QStringLiteral("D,ST/1,,1.450,0,9913001, 9:05,10:00,")));
  EXPECT_EQ(done.last(), QStringLiteral("Z,&,"));
}

}  // namespace
}  // namespace brolvex::test
