/*
 * Drives the .kvt writers and readers through the fixture's site folder, clock and scripted
 * message boxes. Field book rows become record lines and then a file; the readers turn such lines
 * back into grid rows, or pick a short summary from a file. Several tests feed the writer's output
 * to the reader and compare. The fixture's answers and the save failure switch are shared state,
 * so a test sets them just before the save they are meant for.
 */
#include <array>

#include "Obsfiles_Test_Support.h"
#include "core/Kvt_Records.h"
#include "core/SiteFilesFormat.h"
#include "obsfiles/Kvt_File.h"
#include "obsfiles/Kvt_Readers.h"
#include "obsfiles/Kvt_Writers.h"
#include "platform/FileSave.h"

namespace brolvex::test {
namespace {

// A grid row: station, target, horizontal, vertical, IH, FH, tag, S1, memo.
Field_Book_Row Row(const char* station, const char* target, const char* tag, const char* s1 = "12.345",
                   const char* memo = "") {
  // The columns are used from 1. The distance text goes into both col[5] and col[9], and the
  // angles and heights are the same in each row, so expected records differ only by what a test
  // passes in.
  Field_Book_Row r;
  r.col[1] = QString::fromUtf8(station);
  r.col[2] = QString::fromUtf8(target);
  r.col[3] = QStringLiteral("10.2030");
  r.col[4] = QStringLiteral("90.0000");
  r.col[5] = QString::fromUtf8(s1);
  r.col[6] = QStringLiteral("1.450");
  r.col[7] = QStringLiteral("1.600");
  r.col[8] = QString::fromUtf8(tag);
  r.col[9] = QString::fromUtf8(s1);
  r.col[13] = QString::fromUtf8(memo);
  return r;
}

// The first letter of a record is its kind, so the joined letters show the order of a whole file
// at a glance.
QStringList Kinds(const QStringList& lines) {
  QStringList k;
  for (const QString& l : lines) k << l.left(1);
  return k;
}

using Writers_Test = Obsfiles_Test;

TEST_F(Writers_Test, FieldBookOfOneStationByteForByte) {
  const std::vector<Field_Book_Row> rows{Row("ST1", "BS", "*24/05/06 10:06_10:31"), Row("ST1", "P1", "P1"),
                                         Row("ST1", "P2", "P2")};
  ASSERT_TRUE(Save_Kvt_From_Rows(QStringLiteral("路線/1"), rows));
  // The file name has "_" for the "/"; the B record keeps the typed name.
  const QString path = Site(QStringLiteral("路線_1.kvt"));
  // The B record has an empty check character because of its double-byte route name; the other
  // lines are single-byte and have one. P2 is one higher than P1 in its name and one higher in its
  // sequence code, so the check moves by two, from Q to S.
  const QStringList expected{
      QStringLiteral("A,01,Z,"),
      QStringLiteral("B,路線/1,SET,123,YAMADA,24/05/06,BrolvexPC,06,,,"),
      QStringLiteral("C,1,1,15.0,1013,0,1,#,"),
      QStringLiteral("D,ST1,,1.450,0,9911003,10:06,10:31,+,"),
      QStringLiteral("E,0,-,"),
      QStringLiteral("F,BS,,1.600,r9001,10.2030,90.0000,12.345,,,,000,$,"),
      QStringLiteral("F,P1,,1.600,r9002,10.2030,90.0000,12.345,,,,000,Q,"),
      QStringLiteral("F,P2,,1.600,r9003,10.2030,90.0000,12.345,,,,000,S,"),
      QStringLiteral("Z,&,"),
  };
  EXPECT_EQ(Lines(path), expected);
  // As many line ends as records means that the last record, Z, is terminated too.
  EXPECT_EQ(Bytes(path).count("\r\n"), expected.size());
}

TEST_F(Writers_Test, GroupsTagsAndTimes) {
  // Two groups of one station, the second opened by its tag; a kana station.
  const std::vector<Field_Book_Row> rows{Row("ST1", "BS", "*24/05/06 9:05:12_9:30:00"), Row("ST1", "P1", "P1"),
                                         Row("ST1", "BS", "*24/05/07  9:05_ 9:30"), Row("器械", "P3", "")};
  const QStringList lines = Field_Book_Kvt_Lines(QStringLiteral("R"), rows, clock_.Now());
  // Each group repeats C, D and E before its sights: first two sights, then one after the new tag,
  // then one after the change of station. A, B and Z appear once for the file.
  EXPECT_EQ(Kinds(lines).join(QString()), QStringLiteral("ABCDEFFCDEFCDEFZ"));
  QStringList d;
  for (const QString& l : lines)
    if (l.startsWith(QLatin1String("D,"))) d << l;
  // The first tag has seconds, so 9:05:12 is written as the padded " 9:05". The second tag is
  // already padded, and its times lose the space, as in the Kvt_D_Time table.
  ASSERT_EQ(d.size(), 3);
  EXPECT_TRUE(d[0].startsWith(QStringLiteral("D,ST1,,1.450,0,9911002, 9:05, 9:30,")));
  EXPECT_TRUE(d[1].startsWith(QStringLiteral("D,ST1,,1.450,0,9911001,9:05,9:30,")));
  // No tag: today's date is in the B record only, the clock's time here.
  EXPECT_EQ(d[2], QStringLiteral("D,器械,,1.450,0,9911001, 9:05, 9:05,,"));
  // The sequence code starts again at r9001 in each group. This sight also has a check character
  // although its station is in kanji, because the station name stands only in the D record.
  EXPECT_TRUE(lines.last(2).first().startsWith(QStringLiteral("F,P3,,1.600,r9001,")));
  EXPECT_FALSE(lines.last(2).first().endsWith(QStringLiteral(",,")));
}

TEST_F(Writers_Test, RefusalsAndAFailedSaveKeepTheOldFile) {
  Scripted_Messages& msgs = messages_;
  // Both refusals come before anything is written, which the missing R.kvt confirms.
  EXPECT_FALSE(Save_Kvt_From_Rows(QStringLiteral("  "), {Row("ST1", "P1", "")}));
  EXPECT_EQ(msgs.boxes.back().text, QStringLiteral("路線名を入力してください。"));
  EXPECT_FALSE(Save_Kvt_From_Rows(QStringLiteral("R"), {Row("ST1", "P1", "", "1", "a,b")}));
  EXPECT_EQ(msgs.boxes.back().text, Unsafe_Record_Text_Message);
  EXPECT_FALSE(QFile::exists(Site(QStringLiteral("R.kvt"))));

  ASSERT_TRUE(Save_Kvt_From_Rows(QStringLiteral("R"), {Row("ST1", "P1", "")}));
  // These bytes are the reference for both attempts below. The later rows name P9 instead of P1,
  // so even a partly replaced file would differ.
  const QByteArray first = Bytes(Site(QStringLiteral("R.kvt")));
  msgs.answers = {AnsNo};
  EXPECT_FALSE(Save_Kvt_From_Rows(QStringLiteral("R"), {Row("ST1", "P9", "")}));
  EXPECT_EQ(msgs.boxes.back().text, QStringLiteral("上書きしますか。"));
  msgs.answers = {AnsYes};
  // The user agrees to overwrite, and then the save breaks off. The old file must survive that, so
  // it may be replaced only once the new content is complete. The -1 afterwards turns the failure
  // off again.
  Inject_Save_Failure_After(20);
  EXPECT_FALSE(Save_Kvt_From_Rows(QStringLiteral("R"), {Row("ST1", "P9", "")}));
  Inject_Save_Failure_After(-1);
  EXPECT_EQ(Bytes(Site(QStringLiteral("R.kvt"))), first);
  EXPECT_TRUE(msgs.boxes.back().text.startsWith(QStringLiteral("保存できませんでした。")));
}

TEST_F(Writers_Test, PointExportSkipsDeletedAndUnchosenKinds) {
  ASSERT_TRUE(Append_Point(0, QStringLiteral("K1"), 1234.5, -200.1254, -9999, 0, 0));
  ASSERT_TRUE(Append_Point(0, QStringLiteral("K2"), 1, 2, 3, 0, 0));
  ASSERT_TRUE(Append_Point(1, QStringLiteral("T1"), 5, 6, 7.25, 0, 0));
  // Point numbers start at 1, so this marks K2 as deleted while its other data stay in the list.
  PointKind[2] = 99;
  // The first entry is 0, and yet the points appended with 0 and with 1 are both exported below.
  const std::array<Integer, 7> all{0, 1, 1, 1, 1, 1, 1};
  const std::array<Integer, 7> none{};
  const QDate day(2024, 5, 6);
  // An empty job name leaves out the B record, while JOB below brings it in. Coordinates are
  // rounded to three decimals without trailing zeros: -200.1254 becomes -200.125 and 5 stays 5.
  EXPECT_EQ(Points_Kvt_Lines(QString(), all, day),
            (QStringList{QStringLiteral("A,01,Z,"), QStringLiteral("G,K1,1234.5,-200.125,-9999,B,"),
                         QStringLiteral("G,T1,5,6,7.25,?,"), QStringLiteral("Z,&,")}));
  EXPECT_EQ(Kinds(Points_Kvt_Lines(QStringLiteral("JOB"), none, day)).join(QString()), QStringLiteral("ABZ"));
  ASSERT_TRUE(Save_Points_As_Kvt(Site(QStringLiteral("pts.kvt")), QString(), all));
  EXPECT_EQ(Lines(Site(QStringLiteral("pts.kvt"))).size(), 4);
}

using Readers_Test = Obsfiles_Test;

TEST_F(Readers_Test, GridRowsOfAFileAndBack) {
  const std::vector<Field_Book_Row> rows{Row("ST1", "BS", "*24/05/06  9:05_10:31", "123.456"),
                                         Row("ST1", "P1", "P1", "", "杭"), Row("ST2", "P2", "*24/05/06 11:00_11:10")};
  QStringList lines = Field_Book_Kvt_Lines(QStringLiteral("R"), rows, clock_.Now());
  // A second reading of 0 counts for nothing.
  lines[5].replace(QStringLiteral("123.456,,"), QStringLiteral("123.456,0,"));
  const Kvt_Grid_Load load = Kvt_Grid_Rows(lines, 42);
  ASSERT_EQ(load.rows.size(), 3u);
  const auto& r0 = load.rows[0].col;
  // The D record holds times but no date, so the date in the rebuilt tag comes from the B record.
  EXPECT_EQ(r0[8], QStringLiteral("*24/05/06 9:05_10:31"));
  EXPECT_EQ(r0[5], QStringLiteral("123.456"));
  EXPECT_EQ(r0[9], QStringLiteral("123.456"));
  EXPECT_TRUE(r0[10].isEmpty());
  const auto& r1 = load.rows[1].col;
  EXPECT_EQ(r1[8], QStringLiteral("P1"));
  // A sight without a reading shows 0.000 here and not an empty cell.
  EXPECT_EQ(r1[5], QStringLiteral("0.000"));
  EXPECT_EQ(r1[13], QStringLiteral("杭"));
  EXPECT_EQ(r1[1], QStringLiteral("ST1"));
  EXPECT_EQ(load.rows[2].col[1], QStringLiteral("ST2"));
  // Saved again, the rows give the same file.
  EXPECT_EQ(Field_Book_Kvt_Lines(QStringLiteral("R"), load.rows, clock_.Now()).mid(6),
            Field_Book_Kvt_Lines(QStringLiteral("R"), rows, clock_.Now()).mid(6));
}

TEST_F(Readers_Test, SetObservationsShortRecordsAndTheWarning) {
  const QStringList lines{QStringLiteral("D,ST1,,1.45,0,9911001, 9:05, 9:05,,"),
                          QStringLiteral("F,P1,,1.6,r9001,0,90,1,,,,000,,"), QStringLiteral("F,CUT,,1.6,"),
                          QStringLiteral("D,ST2,,1.45,0,2212003, 9:05, 9:05,,"),
                          QStringLiteral("F,P2,,1.6,r1001,0,90,1,,,,000,,")};
  // The pattern 2212003 of ST2 marks a set observation. Mode 42 stops there and keeps the row read
  // so far; mode 58 below reads on and gets both rows. The short record is reported in either
  // case.
  Kvt_Grid_Load in42 = Kvt_Grid_Rows(lines, 42);
  EXPECT_TRUE(in42.set_observation_stop);
  EXPECT_EQ(in42.rows.size(), 1u);
  ASSERT_EQ(in42.short_records.size(), 1u);
  EXPECT_EQ(in42.short_records[0].line, 3);
  Kvt_Grid_Load in58 = Kvt_Grid_Rows(lines, 58);
  EXPECT_FALSE(in58.set_observation_stop);
  EXPECT_EQ(in58.rows.size(), 2u);
  // An empty list must not open a box, so callers can pass their result on without testing it
  // first.
  Warn_Short_Records(Site(QStringLiteral("s.kvt")), {});
  EXPECT_TRUE(messages_.boxes.empty());
  Warn_Short_Records(Site(QStringLiteral("s.kvt")), in58.short_records);
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("項目の足りない行を読み飛ばしました。（1行）\r\ns.kvt\r\n  3行目 F CUT")});
}

TEST_F(Readers_Test, SummaryReadsUpToTheSecondSight) {
  const QString path = Site(QStringLiteral("s.kvt"));
  Write_Lines(path, {QStringLiteral("A,01,Z,"), QStringLiteral("B,t,SET,,,24/05/06,BrolvexPC,06,,,"),
                     QStringLiteral("D,ST1,,1.45,0,9911001, 9:05, 9:05,,"), QStringLiteral("F,P1 ,,1.6,r9001,0,90,1,,,,000,,"),
                     QStringLiteral("D,ST2,,1.45,0,9911001,10:00,10:00,,"), QStringLiteral("F,P2,,1.6,r9001,0,90,1,,,,000,,"),
                     QStringLiteral("F,P3,,1.6,r9002,0,90,1,,,,000,,")});
  QString date = QStringLiteral("keep"), station, t1, t2, start;
  // Reading ends at the second sight of the file, not of a group: P1 belongs to ST1 and P2 to ST2.
  // Station and start time are those of the latest D record by then, and P3 is not looked at. The
  // space after P1 is trimmed.
  Read_Kvt_Summary(path, date, station, t1, t2, start);
  EXPECT_EQ(date, QStringLiteral("24/05/06"));
  EXPECT_EQ(station, QStringLiteral("ST2"));
  EXPECT_EQ(t1, QStringLiteral("P1"));
  EXPECT_EQ(t2, QStringLiteral("P2"));
  EXPECT_EQ(start, QStringLiteral("10:00"));
  QString untouched = QStringLiteral("keep");
  // A file that does not exist leaves the caller's date as it was.
  Read_Kvt_Summary(Site(QStringLiteral("none.kvt")), untouched, station, t1, t2, start);
  EXPECT_EQ(untouched, QStringLiteral("keep"));
}

}  // namespace
}  // namespace brolvex::test
