// The automatic route through a field book: repeated set-ups, branches asked
// (picked and cancelled) or taken by the rule, the kinds' own ends and the
// failures, each on a small field book of its own.
#include <QFile>
#include <gtest/gtest.h>

#include "Traverse_Test.h"
#include "platform/Cp932.h"
#include "traverse/Route_Builder.h"

namespace brolvex::test {
namespace {

QString D(const char* station) { return QStringLiteral("D,%1,,1.500,").arg(QLatin1String(station)); }
QString F(const char* target, const char* reading = "0.0000") {
  return QStringLiteral("F,%1,,1.500,,%2,90.0000,50.000,,,000,.,").arg(QLatin1String(target), QLatin1String(reading));
}

class Route_Builder_Test : public Traverse_Test {
 protected:
  Route_Result Build(Byte kind, const QStringList& book, const char* end = "", const char* fore = "",
                     Byte radial = 1) {
    Route_Request q;
    q.kind = kind;
    q.start = QStringLiteral("S");
    q.backsight = kind == KindTwoPoint ? QString() : QStringLiteral("B");
    q.end = QLatin1String(end);
    q.foresight = QLatin1String(fore);
    q.radial = radial;
    return Build_Route(Parse_Field_Book(book), q);
  }
  QStringList Stations(const Route_Result& r) {
    QStringList s;
    for (const QString& l : r.lines)
      if (l.startsWith(u'D')) s << l.section(u',', 1, 1);
    return s;
  }
};

TEST_F(Route_Builder_Test, RepeatedSetUpTakesTheGroupThatSightsThePreviousStation) {
  // P1 set up twice: the first group does not sight S, the second does.
  const QStringList book = {D("S"), F("B"), F("P1"), D("P1"), F("X"), F("Q"), D("P1"), F("S"), F("R1"),
                            F("P2"), D("P2"), F("P1")};
  const Route_Result r = Build(KindOpen, book);
  ASSERT_TRUE(r.built);
  EXPECT_EQ(r.lines, (QStringList{D("S"), F("B"), F("P1"), D("P1"), F("S"), F("R1"), F("P2"), D("P2"), F("P1"),
                                  QString()}));
  // Dummy.txt holds the route as built; Dummy2.txt the last group.
  EXPECT_EQ(Read_Cp932_Lines(AppFolder + "Dummy.txt"), r.lines);
  EXPECT_EQ(Read_Cp932_Lines(AppFolder + "Dummy2.txt"), (QStringList{F("P1")}));
}

TEST_F(Route_Builder_Test, BranchIsAskedAndCancelFails) {
  const QStringList book = {D("S"), F("B"), F("P1"), F("P2"), D("P1"), F("S"), D("P2"), F("S")};
  branches_.answers = {2};
  Route_Result r = Build(KindOpen, book);
  ASSERT_TRUE(r.built);
  EXPECT_EQ(branches_.captions, QStringList{QStringLiteral("『 S 』 からの分岐")});
  EXPECT_EQ(branches_.offered.front(), (QStringList{"P1", "P2"}));
  EXPECT_EQ(Stations(r), (QStringList{"S", "P2"}));

  branches_.answers = {0};
  r = Build(KindOpen, book);
  EXPECT_FALSE(r.built);
  EXPECT_EQ(messages_.Texts().back(), QStringLiteral("路線が作成出来ませんでした。"));
}

TEST_F(Route_Builder_Test, ConnectingTakesTheEndAtABranchWithoutAsking) {
  const QStringList book = {D("S"), F("B"), F("P1"), F("E"), D("P1"), F("S"), D("E"), F("S"), F("F")};
  const Route_Result r = Build(KindConnecting, book, "E", "F");
  ASSERT_TRUE(r.built);
  EXPECT_TRUE(branches_.captions.isEmpty());
  EXPECT_EQ(Stations(r), (QStringList{"S", "E"}));
  EXPECT_EQ(r.lines.back(), F("F"));   // the closing sight to the foresight last
}

TEST_F(Route_Builder_Test, TwoPointStartsWithTheDummyBacksightAndNoSideSights) {
  const QStringList book = {D("S"), F("P1"), D("S"), F("R9"), F("P1"), D("P1"), F("S"), F("E"), D("E"), F("P1")};
  const Route_Result r = Build(KindTwoPoint, book, "E");
  ASSERT_TRUE(r.built);
  // The last group of the start station; its side sight R9 is left out.
  EXPECT_EQ(r.lines.mid(0, 3), (QStringList{D("S"), DummyBacksightLine, F("P1")}));
  EXPECT_EQ(Stations(r), (QStringList{"S", "P1", "E"}));
}

TEST_F(Route_Builder_Test, ClosedSkipsTheEndAtTheStartAndClosesOnTheStart) {
  const QStringList book = {D("S"), F("B"), F("P3"), F("P1"), D("P1"), F("S"), F("P2"), D("P2"), F("P1"), F("P3"),
                            D("P3"), F("P2"), F("S")};
  const Route_Result r = Build(KindClosed, book, "P3", "", 0);
  ASSERT_TRUE(r.built);
  EXPECT_TRUE(branches_.captions.isEmpty());
  EXPECT_EQ(Stations(r), (QStringList{"S", "P1", "P2", "P3"}));
  // The start's sight to the end stays in its group, whatever the flag.
  EXPECT_EQ(r.lines.mid(0, 4), (QStringList{D("S"), F("B"), F("P3"), F("P1")}));
  EXPECT_EQ(r.lines.back(), F("S"));
}

TEST_F(Route_Builder_Test, RadialPointsFlagOffKeepsOnlyTheRouteSights) {
  const QStringList book = {D("S"), F("B"), F("R1"), F("P1"), D("P1"), F("S"), F("R2")};
  const Route_Result r = Build(KindOpen, book, "", "", 0);
  ASSERT_TRUE(r.built);
  EXPECT_EQ(r.lines, (QStringList{D("S"), F("B"), F("P1"), D("P1"), F("S"), QString()}));
}

TEST_F(Route_Builder_Test, FailuresAreReported) {
  struct Case {
    const char* label;
    Byte kind;
    QStringList book;
    const char* end;
    const char* message;
  } cases[] = {
      {"no start set-up", KindOpen, {D("P1"), F("S")}, "", "観測データに始点の器械点がありません。"},
      {"no end set-up", KindConnecting, {D("S"), F("B"), F("P1")}, "E", "観測データに終点の器械点がありません。"},
      {"start not sighting its backsight", KindOpen, {D("S"), F("X"), F("P1")}, "", "路線が作成出来ませんでした。"},
      {"connecting stops short", KindConnecting, {D("S"), F("B"), F("P1"), D("P1"), F("S"), D("E"), F("P1")}, "E",
       "路線が作成出来ませんでした。"},
      // Closed and three-point routes must reach their end as well.
      {"three-point stops short", KindThreePoint, {D("S"), F("B"), F("P1"), D("P1"), F("S"), D("E"), F("Q")}, "E",
       "路線が作成出来ませんでした。"},
      {"closed stops short", KindClosed, {D("S"), F("B"), F("P1"), D("P1"), F("S"), D("P3"), F("Q")}, "P3",
       "路線が作成出来ませんでした。"},
  };
  for (const Case& c : cases) {
    messages_.boxes.clear();
    sounds_.played.clear();
    const Route_Result r = Build(c.kind, c.book, c.end, "F");
    EXPECT_FALSE(r.built) << c.label;
    EXPECT_EQ(messages_.Texts(), QStringList{QString::fromUtf8(c.message)}) << c.label;
    EXPECT_FALSE(sounds_.played.empty()) << c.label;
  }
}

// A station record that does not read is left out with its sights, which
// would otherwise join the station before it; a sight that does not read
// alone. Blanks inside a name or a memo are text like any other.
TEST_F(Route_Builder_Test, ARecordThatDoesNotReadIsLeftOutWithTheSightsOfItsStation) {
  const QString spaced = QStringLiteral("F,P 1,杭 A,1.500,,90.0000,90.0000,50.000,,,000,.,");
  const Traverse_Book book = Parse_Field_Book(
      {D("S"), F("B"), spaced, QStringLiteral("D,P 1,,1.5x,"), F("S"), F("P2"), D("P2"),
       QStringLiteral("F,P 1,,1.500,,0.0000,90.0000,50.000,,"),             // cut short
       QStringLiteral("F,P3,,1.500,,0.0000,90.0000,,50.000,,,000,.,"),      // a separator too many
       F("P 1"), QStringLiteral("X,P3,,1.500,"), F("P2")});                   // a station record without its kind
  EXPECT_EQ(book.unread_lines, (std::vector<Long>{4, 8, 9, 11}));
  QStringList kept;
  for (const Book_Line& l : book.lines) kept << l.text;
  EXPECT_EQ(kept, (QStringList{D("S"), F("B"), spaced, D("P2"), F("P 1")}));
  EXPECT_EQ(book.station_line, (std::vector<int>{0, 3}));
}

}  // namespace
}  // namespace brolvex::test
