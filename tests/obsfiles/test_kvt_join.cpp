/*
 * Checks the joining of several KVT files into one route file, and the list they are chosen from.
 * The list shows date, kind and number of points for each file with a station, counting the sights
 * of an unfinished log without writing to it. A join takes the names in the order given and mends
 * missing counts in the joined file, so the bytes of an unfinished source are compared before and
 * after. If a source is missing or the save fails, an existing target must keep its content.
 */
#include "Obsfiles_Test_Support.h"
#include "core/Kvt_Records.h"
#include "obsfiles/Kvt_Join.h"
#include "platform/FileSave.h"

namespace brolvex::test {
namespace {

class Join_Test : public Obsfiles_Test {
 protected:
  // A log of one station: a backsight and `sights` sightings; `count` is
  // the pattern's count, the Z record only when `finished`.
  QStringList Log(const QString& title, const QString& date, int sights, int count, bool finished,
                  const QString& pattern_head = QStringLiteral("9911")) {
    Kvt_Header b = Kvt_Header_From_Settings(title, date);
    // The pattern is the head with a count of three digits behind it: 9911 and 3 give 9911003. A
    // count of 0 without a Z record stands for a log that was broken off.
    QStringList lines{Kvt_A_Line(), Kvt_B_Line(b), Kvt_C_Line(Kvt_Conditions_From_Settings()),
                      Kvt_D_Line(Kvt_Station{QStringLiteral("ST"), QStringLiteral("1.45"),
                                             pattern_head + Kvt_Count_Text(count), QStringLiteral(" 9:05"),
                                             QStringLiteral(" 9:05")}),
                      Kvt_E_Line()};
    // The loop includes its upper bound because T0 is the backsight: 11 sights make 12 F records,
    // T0 to T11.
    for (int i = 0; i <= sights; ++i)
      lines << Kvt_F_Line(Kvt_Sight{QStringLiteral("T%1").arg(i), QString(), QStringLiteral("1.6"),
                                    Kvt_Sequence_Code(i + 1), QStringLiteral("0.0000"), QStringLiteral("90.0000"),
                                    {QStringLiteral("1.000")}});
    if (finished) lines << Kvt_Z_Line();
    return lines;
  }
};

TEST_F(Join_Test, ListingCountsUnfinishedLogsAndChangesNoFile) {
  // The files are written out of order, and one has its extension in capitals; the list must still
  // find a.KVT and put it before b.
  Write_Lines(Site(QStringLiteral("b.kvt")), Log(QStringLiteral("b"), QStringLiteral("24/05/06"), 11, 0, false));
  Write_Lines(Site(QStringLiteral("a.KVT")), Log(QStringLiteral("a"), QStringLiteral("24/05/05"), 2, 3, true));
  Write_Lines(Site(QStringLiteral("set.kvt")),
              Log(QStringLiteral("s"), QStringLiteral("24/05/07"), 4, 0, false, QStringLiteral("2212")));
  // This file has a header but no station, so it does not appear in the list.
  Write_Lines(Site(QStringLiteral("empty.kvt")), {Kvt_A_Line(), QStringLiteral("B,t,SET,,,24/05/01,BrolvexPC,06,,,")});
  Write_Lines(Site(QStringLiteral("sixteen_chars_ab.kvt")), Log(QStringLiteral("x"), QStringLiteral("24/05/08"), 1, 2, true));
  const QByteArray before = Bytes(Site(QStringLiteral("b.kvt")));

  const Kvt_Tensuu t = Get_KVT_Tensuu(Site(QStringLiteral("b.kvt")));
  // The pattern says 000, so the 12 comes from counting the F records. needs_repair reports the
  // difference and leaves the file alone.
  EXPECT_EQ(t.count, QStringLiteral("12"));
  EXPECT_EQ(t.kind, QStringLiteral("単回"));
  EXPECT_TRUE(t.needs_repair);
  EXPECT_EQ(t.first_target, QStringLiteral("T0"));
  EXPECT_EQ(t.last_target, QStringLiteral("T11"));

  const auto entries = Kvt_List_Entries(GenbaFolder, QStringLiteral(".kvt"), clock_.Now());
  QStringList texts;
  for (const auto& e : entries) texts << e.text;
  const QString mark(Join_Name_Mark);
  // Name, mark and blanks fill one width, so the dates line up: 14 blanks after a, 12 after set.
  // The name of 16 characters fills the field by itself and leaves no room for the mark.
  EXPECT_EQ(texts, (QStringList{QStringLiteral("a") + mark + QString(14, QLatin1Char(' ')) +
                                    QStringLiteral("  24/05/05 単回 3点"),
                                QStringLiteral("b") + mark + QString(14, QLatin1Char(' ')) +
                                    QStringLiteral("  24/05/06 単回 12点"),
                                QStringLiteral("set") + mark + QString(12, QLatin1Char(' ')) +
                                    QStringLiteral("  24/05/07 対回 5点"),
                                QStringLiteral("sixteen_chars_ab  24/05/08 単回 2点")}));
  // The mark shows where the name ends, which is how the name is taken back out of the list text.
  EXPECT_EQ(Join_Entry_Name(texts[1]), QStringLiteral("b"));
  EXPECT_TRUE(Join_Entry_Name(texts[3]).isEmpty());  // no mark: it cannot be chosen
  EXPECT_EQ(Bytes(Site(QStringLiteral("b.kvt"))), before);
}

TEST_F(Join_Test, JoinInTheChosenOrderMendsCountsInTheJoinedFileOnly) {
  const QStringList a = Log(QStringLiteral("a"), QStringLiteral("24/05/05"), 2, 3, true);
  Write_Lines(Site(QStringLiteral("a.kvt")), a);
  Write_Lines(Site(QStringLiteral("b.kvt")), Log(QStringLiteral("b"), QStringLiteral("24/05/06"), 11, 0, false));
  const QByteArray b_before = Bytes(Site(QStringLiteral("b.kvt")));
  // b is named first although a comes first in the list, so the result shows that the given order
  // counts.
  ASSERT_TRUE(Join_Kvt_Files(GenbaFolder, {QStringLiteral("b"), QStringLiteral("a")}, QStringLiteral(".kvt"),
                             QStringLiteral("ROUTE")));
  const QStringList joined = Lines(Site(QStringLiteral("ROUTE.kvt")));
  QStringList kinds;
  for (const QString& l : joined) kinds << l.left(1);
  // The A record of the second file is dropped, but its B stays, since each file keeps its own
  // date.
  EXPECT_EQ(kinds.join(QString()), QStringLiteral("ABCDE") + QString(12, QLatin1Char('F')) + QStringLiteral("BCDEFFFZ"));
  // The first header gets the route name as its title in place of b; its date is still that of b.
  EXPECT_TRUE(joined[1].startsWith(QStringLiteral("B,ROUTE,SET,123,YAMADA,24/05/06,BrolvexPC,06,,")));
  // The count 000 of b becomes 012 here, for its twelve F records.
  EXPECT_TRUE(joined[3].startsWith(QStringLiteral("D,ST,,1.45,0,9911012,")));
  EXPECT_EQ(joined.count(QStringLiteral("Z,&,")), 1);
  // a has nine lines; without its A and B seven remain, C to Z, and they must close the joined
  // file.
  EXPECT_EQ(joined.mid(joined.size() - 7), a.mid(2));  // a's records after its B, unchanged
  EXPECT_EQ(Bytes(Site(QStringLiteral("b.kvt"))), b_before);

  // A last file without Z gives a joined file without Z; a set observation
  // keeps its count.
  Write_Lines(Site(QStringLiteral("s.kvt")),
              Log(QStringLiteral("s"), QStringLiteral("24/05/07"), 1, 0, false, QStringLiteral("2212")));
  // Whether Z is written depends on the last file: a is finished, but s is not.
  ASSERT_TRUE(Join_Kvt_Files(GenbaFolder, {QStringLiteral("a"), QStringLiteral("s")}, QStringLiteral(".kvt"),
                             QStringLiteral("R2")));
  const QStringList r2 = Lines(Site(QStringLiteral("R2.kvt")));
  EXPECT_NE(r2.last(), QStringLiteral("Z,&,"));
  // The pattern keeps its 000 although s has two F records.
  EXPECT_TRUE(r2.filter(QStringLiteral("D,")).last().contains(QStringLiteral(",2212000,")));
}

// A short record of a file being joined is named once for that file, under
// its name, and travels into the joined file as it stood.
TEST_F(Join_Test, ShortRecordsAreNamedPerFileAndJoinedAsTheyStand) {
  QStringList a = Log(QStringLiteral("a"), QStringLiteral("24/05/05"), 2, 3, true);
  // Index 5 is the place right after E, so the cut record is the sixth line of a.kvt.
  a.insert(5, QStringLiteral("F,CUT,,1.5"));
  Write_Lines(Site(QStringLiteral("a.kvt")), a);
  Write_Lines(Site(QStringLiteral("b.kvt")), Log(QStringLiteral("b"), QStringLiteral("24/05/06"), 1, 0, false));
  ASSERT_TRUE(Join_Kvt_Files(GenbaFolder, {QStringLiteral("b"), QStringLiteral("a")}, QStringLiteral(".kvt"),
                             QStringLiteral("ROUTE")));
  // The line number refers to a.kvt and not to the joined file, where the records of b come first.
  // b has no short record and is not mentioned.
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("項目の足りない行があります。（1行）\r\na.kvt\r\n  6行目 F CUT"
                                                          "\r\n\r\nこれらの行はそのまま結合します。")});
  EXPECT_TRUE(Lines(Site(QStringLiteral("ROUTE.kvt"))).contains(QStringLiteral("F,CUT,,1.5")));
}

TEST_F(Join_Test, AFailedJoinChangesNothing) {
  Write_Lines(Site(QStringLiteral("a.kvt")), Log(QStringLiteral("a"), QStringLiteral("24/05/05"), 2, 3, true));
  // The target exists beforehand, so any write to it by a failed join would show.
  Write_Lines(Site(QStringLiteral("R.kvt")), {QStringLiteral("old")});
  EXPECT_FALSE(Join_Kvt_Files(GenbaFolder, {QStringLiteral("a"), QStringLiteral("missing")}, QStringLiteral(".kvt"),
                              QStringLiteral("R")));
  // Both sources are there now, and the save itself is made to fail after it has begun. The old
  // file can survive this only if it is not overwritten in place.
  Inject_Save_Failure_After(5);
  EXPECT_FALSE(Join_Kvt_Files(GenbaFolder, {QStringLiteral("a"), QStringLiteral("a")}, QStringLiteral(".kvt"),
                              QStringLiteral("R")));
  // The injected failure is global and is switched off again, so that it does not hit later saves.
  Inject_Save_Failure_After(-1);
  EXPECT_EQ(Lines(Site(QStringLiteral("R.kvt"))), QStringList{QStringLiteral("old")});
}

}  // namespace
}  // namespace brolvex::test
