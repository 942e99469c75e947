/*
 * Feeds one small record book through three paths: conversion to KVT lines and a KVT file,
 * registration of its points in the global point list, and the window that offers both. The tests
 * share Book(), so their numbers hang together: seven entries make seven sights, and five
 * registrations once the two backsight entries at 0, 0 are left out. Files go under Site(), and
 * what the user is told is read back from messages_.
 */
#include "Obsfiles_Test_Support.h"
#include "core/Kvt_Records.h"
#include "core/Services.h"
#include "obsfiles/Kirokubo_Kvt.h"
#include "obsfiles/frmkirokuKVT.h"
#include "support/Test_Doubles.h"

namespace brolvex::test {
namespace {

// One radial-traverse entry of the record book.
QStringList Entry(const QString& time, const QString& station, const QString& backsight, const QString& target,
                  double x, double y, const QString& th = QStringLiteral("1.600")) {
  // Ten lines make one entry. Heights, angles and distances are fixed apart from the target
  // height, so the expected F records can be written out below. Coordinates are printed with three
  // decimals: 1.5 becomes 1.500.
  return {QStringLiteral("放射トラバース    2024/05/06  ") + time,
          QStringLiteral("器械点：") + station + QStringLiteral("    後視点：") + backsight,
          QStringLiteral("器械高：1.450"),
          QStringLiteral("視準点：") + target + QStringLiteral("    視準高：") + th,
          QStringLiteral("メ　モ： 杭"),
          QStringLiteral("水平角：10.2030    鉛直角：90.0000"),
          QStringLiteral("斜距離　：12.345  水平距離：12.300"),
          QStringLiteral("Ｘ＝ ") + QString::number(x, 'f', 3) + QStringLiteral("  Ｙ＝ ") + QString::number(y, 'f', 3),
          QStringLiteral("標高：10.000　　高低差：0.000"),
          QString(60, QLatin1Char('-'))};
}

// Set-ups A to B (the backsight and three points) and C to A (the
// backsight and two points).
QStringList Book() {
  // The title belongs to no entry; with seven entries of ten lines the book has 71 lines.
  QStringList b{QStringLiteral("記録簿")};
  // P1 is sighted from A at 1, 1 and again from C at 1.5, 1.5, so a test can tell which entry
  // wins. P3 has a height of ten characters, too long for its KVT field.
  b << Entry(QStringLiteral("9:05:12"), "A", "B", "B", 0, 0) << Entry(QStringLiteral("10:00:00"), "A", "B", "P1", 1, 1)
    << Entry(QStringLiteral("10:20:00"), "A", "B", "P2", 2, 2)
    << Entry(QStringLiteral("10:51:00"), "A", "B", "P3", 3, 3, QStringLiteral("1.50000000"))
    << Entry(QStringLiteral("11:00:00"), "C", "A", "A", 0, 0) << Entry(QStringLiteral("11:10:00"), "C", "A", "P1", 1.5, 1.5)
    << Entry(QStringLiteral("11:20:00"), "C", "A", "P4", 4, 4);
  return b;
}

using Kirokubo_Test = Obsfiles_Test;

TEST_F(Kirokubo_Test, ConversionGivesOneGroupPerSetUp) {
  const Kirokubo_Kvt_Result r = Kirokubo_To_Kvt_Lines(Book());
  EXPECT_EQ(r.sights, 7);
  QString kinds;
  for (const QString& l : r.lines) kinds += l.left(1);
  // A and B stand once at the head, while C, D and E are repeated when the station changes: four F
  // records for A, three for C, then Z, 16 lines in all.
  EXPECT_EQ(kinds, QStringLiteral("ABCDEFFFFCDEFFFZ"));
  // The header takes the time of the first entry, seconds included, and the date without its
  // century: 2024/05/06 becomes 24/05/06.
  EXPECT_EQ(r.lines[1], Kvt_B_Line(Kvt_Header{QStringLiteral("9:05:12"), QStringLiteral("SET"), QString(), QString(),
                                              QStringLiteral("24/05/06"), QStringLiteral("Brolvex"), QString()}));
  EXPECT_EQ(r.lines[2], QStringLiteral("C,1,1,0.0,,,1,8,"));
  // The D times follow the format's rule; the end is the last entry's time.
  EXPECT_EQ(r.lines[3], Kvt_D_Line(Kvt_Station{QStringLiteral("A"), QStringLiteral("1.450"), QStringLiteral("9911004"),
                                               QStringLiteral(" 9:05"), QStringLiteral("10:51")}));
  // The pattern ends in the number of sights of its own set-up: 003 here, 004 for station A.
  EXPECT_EQ(r.lines[10], Kvt_D_Line(Kvt_Station{QStringLiteral("C"), QStringLiteral("1.450"), QStringLiteral("9911003"),
                                                QStringLiteral("11:00"), QStringLiteral("11:20")}));
  EXPECT_EQ(r.lines[5], QStringLiteral("F,B,杭,1.600,r9001,10.2030,90.0000,12.345,,,,000,,"));
  EXPECT_TRUE(r.lines[8].startsWith(QStringLiteral("F,P3,杭,1.5000,r9004,")));  // a height cut to 6 characters
  // Sequence codes restart at each station: P4 is the book's seventh entry but the third sight
  // from C, hence r9003.
  EXPECT_TRUE(r.lines[14].startsWith(QStringLiteral("F,P4,杭,1.600,r9003,")));

  const QString book = Site(QStringLiteral("book.txt"));
  Write_Lines(book, Book());
  EXPECT_EQ(Convert_Kirokubo_To_Kvt(book, Site(QStringLiteral("book.kvt"))), 7);
  EXPECT_EQ(Lines(Site(QStringLiteral("book.kvt"))), r.lines);
  EXPECT_EQ(messages_.boxes.back().text, QStringLiteral("作成点数: 7"));
  // A book that is not there gives a false result and must not leave an output file behind.
  EXPECT_FALSE(Convert_Kirokubo_To_Kvt(Site(QStringLiteral("none.txt")), Site(QStringLiteral("x.kvt"))));
  EXPECT_FALSE(QFile::exists(Site(QStringLiteral("x.kvt"))));
}

TEST_F(Kirokubo_Test, PointsSkipBacksightsWithoutCoordinatesAndCountOnlyRegistrations) {
  // B already has coordinates, which its entry at 0, 0 would wipe out if it were registered. P1
  // holds other values, so registration has to overwrite an existing point.
  ASSERT_TRUE(Append_Point(0, QStringLiteral("B"), 50, 60, 5, 0, 0));
  ASSERT_TRUE(Append_Point(0, QStringLiteral("P1"), 9, 9, 9, 1.2, 3));
  int journalled = 0;
  Services().Write_Kirokubo.Install([&](const QString&, Double, Double, Double) { ++journalled; });
  // Cleared after the two points are put in, so that the true checked below comes from the
  // registration.
  GenbaChanged = false;
  EXPECT_EQ(Register_Kirokubo_Lines(Book()), 5);  // P1 twice, P2, P3, P4
  EXPECT_TRUE(Services().Write_Kirokubo.Installed()) << "the journal is back for later registrations";
  Services().Write_Kirokubo.Uninstall();
  EXPECT_EQ(journalled, 0);
  EXPECT_TRUE(GenbaChanged);   // the points are the site's: the close asks to save them
  EXPECT_EQ(PointX[1], 50);  // the backsight keeps its coordinates
  // B and P1 were there before, so P2, P3 and P4 are the points added; the five registrations
  // above count P1 twice instead.
  EXPECT_EQ(PointCount, 5);
  EXPECT_EQ(PointX[2], 1.5);  // the later entry of P1 wins
  EXPECT_EQ(PointKind[2], 1);
  EXPECT_EQ(PointStakeHeight[2], 0);
  EXPECT_EQ(PointMemo[2], QStringLiteral("杭"));
  EXPECT_EQ(PointName[5], QStringLiteral("P4"));
  EXPECT_EQ(PointH[5], 10);

  // A full list registers nothing more and counts nothing.
  MaxPoints = int(PointCount) + 1;
  QStringList more = Entry(QStringLiteral("12:00:00"), "C", "A", "P9", 9, 9);
  EXPECT_EQ(Register_Kirokubo_Lines(more), 0);
  // The small limit is lifted first, so that the next 0 comes from a book without entries and not
  // from a full list.
  MaxPoints = 30000;
  const QString book = Site(QStringLiteral("empty.txt"));
  Write_Lines(book, {QStringLiteral("記録簿")});
  EXPECT_EQ(Register_Kirokubo_Points(book), 0);
  EXPECT_EQ(messages_.boxes.back().text, QStringLiteral("作成点数: 0"));
}

TEST_F(Kirokubo_Test, WindowOpensABookAndSavesByTheChosenName) {
  Scripted_File_Dialogs dialogs;
  Recording_Sounds sounds;
  const QString book = Site(QStringLiteral("day.txt"));
  Write_Lines(book, Book());
  frmkirokuKVT form;
  form.Form_Load();
  form.mnuFileSaveAs_Click();  // no record book yet
  EXPECT_TRUE(dialogs.requests.empty());
  EXPECT_EQ(sounds.played.size(), 1u);

  // The answers are used up in order, so they must match the clicks below: open, save as KVT, save
  // the points.
  dialogs.answers = {book, Site(QStringLiteral("out.kvt")), Site(QStringLiteral("points.sim"))};
  form.tbToolBar_ButtonClick(QStringLiteral("開く"));
  EXPECT_EQ(Control<QListWidget>(&form, QStringLiteral("List1"))->count(), Book().size());
  form.tbToolBar_ButtonClick(QStringLiteral("保存"));
  // The proposed name is the path of the opened book with its extension changed to .kvt.
  EXPECT_EQ(dialogs.requests.back().initial_name, Site(QStringLiteral("day.kvt")));
  EXPECT_EQ(Lines(Site(QStringLiteral("out.kvt"))).size(), 16);
  form.mnuFileSaveAs_Click();
  EXPECT_FALSE(QFile::exists(Site(QStringLiteral("points.sim"))));
  EXPECT_EQ(PointCount, 4);  // P1 to P4: the backsight entries at 0, 0 are left out
  // The dot in the folder name is not taken for an extension; .kvt is added at the end.
  EXPECT_EQ(Proposed_Kvt_Name(QStringLiteral("/s.d/book")), QStringLiteral("/s.d/book.kvt"));
}

}  // namespace
}  // namespace brolvex::test
