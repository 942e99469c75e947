// The six traverse kinds end to end on a recording screen: a field book
// observed on a known layout with injected errors (+10" at one angle, +5 mm
// on one distance, a target height written 0.01 m short) computed from F5's
// run; the adjusted points were worked out independently by hand-checked
// textbook adjustment, to the millimetre and the second.
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "core/SiteFiles.h"

#include "Traverse_Test.h"
#include "platform/Cp932.h"
#include "traverse/Traverse_Run.h"
#include "traverse/Traverse_Sheet.h"
#include "traverse/Summary_File.h"

namespace brolvex::test {
namespace {

struct Expected_Point {
  const char* station;
  const char* target;
  Double x, y, h;
  const char* direction;
};

struct Kind_Case {
  const char* label;
  Integer mode;
  const char* fixture;
  const char* kikai;
  const char* bs;
  const char* suihei;
  const char* verti;
  std::vector<Expected_Point> points;
  const char* message;   // the closing message
};

const Kind_Case KindCases[] = {
    {"radiation", 43, "radial.kek", "S", "B", "", "",
     {{"S", "R1", 1100.000, 1200.000, 12.300, "45°00′00″"}, {"S", "R2", 960.000, 1120.000, 9.400, "153°26′06″"}},
     "路線の作成を完了しました。"},
    {"open", 44, "open.kek", "S", "B", "", "",
     {{"S", "P1", 1060.000, 1180.000, 11.500, "53°07′48″"},
      {"P1", "R1", 1100.001, 1200.000, 12.300, "26°33′54″"},
      {"P1", "P2", 1040.000, 1290.001, 12.000, "100°18′17″"},
      {"P2", "R2", 960.000, 1120.000, 9.400, "244°47′56″"}},
     "路線の作成を完了しました。"},
    {"connecting", 45, "link.kek", "S", "B", "E", "F",
     {{"S", "R2", 960.000, 1120.000, 9.400, "153°26′06″"},
      {"S", "P1", 1060.002, 1179.998, 11.507, "53°07′45″"},
      {"P1", "R1", 1100.003, 1199.998, 12.307, "26°33′51″"},
      {"P1", "P2", 1040.002, 1289.996, 12.003, "100°18′22″"},
      {"P2", "R2", 1040.002, 1289.996, 12.003, "244°48′01″"},
      {"P2", "E", 1000.000, 1380.000, 11.000, "113°57′47″"}},
     " 測角誤差= 10秒\r\n\r\n 実測精度= 1/ 54853\r\n\r\n 閉合差Ｈ= 0.010m"},
    {"two-point", 46, "twopoint.kek", "S", "", "E", "",
     {{"S", "P1", 1060.003, 1179.996, 11.500, "53°07′39″"},
      {"P1", "R1", 1100.005, 1199.995, 12.300, "26°33′45″"},
      {"P1", "P2", 1040.003, 1289.996, 12.000, "100°18′18″"},
      {"P2", "E", 1000.000, 1380.000, 11.000, "113°57′46″"}},
     " 実測精度= 1/ 103433\r\n\r\n 閉合差Ｈ= 0.000m"},
    {"closed", 47, "closed.kek", "S", "B", "P3", "",
     {{"S", "R2", 960.000, 1120.000, 9.400, "153°26′06″"},
      {"S", "P1", 1060.002, 1180.000, 11.498, "53°07′45″"},
      {"P1", "P2", 1040.001, 1290.001, 11.995, "100°18′22″"},
      {"P2", "P3", 959.999, 1199.999, 10.392, "228°22′01″"},
      {"P3", "S", 1000.000, 1100.000, 10.000, "291°48′05″"}},
     " 測角誤差= 10秒\r\n\r\n 実測精度= 1/ 68705\r\n\r\n 閉合差Ｈ= 0.010m"},
    {"three-point", 65, "threepoint.kek", "S", "B", "E", "",
     {{"S", "P1", 1060.004, 1179.999, 11.507, "53°07′48″"},
      {"P1", "P2", 1040.003, 1289.998, 12.003, "100°18′27″"},
      {"P2", "E", 1000.000, 1380.000, 11.000, "113°57′55″"}},
     " 実測精度= 1/ 25086\r\n\r\n 閉合差Ｈ= 0.010m"},
};

class Traverse_Kinds : public Traverse_Test {};

TEST_F(Traverse_Kinds, AdjustTheFixturesToTheIndependentResults) {
  Add_Point(QStringLiteral("P3"), 960, 1200, 10.4);
  for (const Kind_Case& c : KindCases) {
    SCOPED_TRACE(c.label);
    messages_.boxes.clear();
    const QString kek = Prepare(c.mode, c.fixture, QString::fromUtf8(c.kikai), QString::fromUtf8(c.bs),
                                QString::fromUtf8(c.suihei), QString::fromUtf8(c.verti));
    ASSERT_TRUE(Build_Traverse_Route(screen_, kek)) << messages_.Texts().join(u'|').toStdString();
    ASSERT_EQ(messages_.Texts(), QStringList{QString::fromUtf8(c.message)});
    for (const Expected_Point& p : c.points) {
      SCOPED_TRACE(std::string(p.station) + " -> " + p.target);
      const auto row = Row_Of(QString::fromUtf8(p.station), QString::fromUtf8(p.target));
      ASSERT_TRUE(row.has_value());
      EXPECT_NEAR(Cell(*row, 11).toDouble(), p.x, 0.0015);
      EXPECT_NEAR(Cell(*row, 12).toDouble(), p.y, 0.0015);
      EXPECT_NEAR(Cell(*row, 13).toDouble(), p.h, 0.0015);
      EXPECT_EQ(Cell(*row, 7), QString::fromUtf8(p.direction));
    }
    EXPECT_FALSE(screen_.Calls_Named(QStringLiteral("Draw_Plan")).empty());
  }
}

// The corrections of the connecting traverse: -10" spread -3, -2, -3, -2 over
// the four stations (the foresight row takes the last), the millimetre
// shares in route order, and the summary row.
TEST_F(Traverse_Kinds, ConnectingCorrectionsAndSummaryRow) {
  const QString kek = Prepare(45, "link.kek", QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("E"),
                              QStringLiteral("F"));
  ASSERT_TRUE(Build_Traverse_Route(screen_, kek));
  const int s = *Row_Of(QStringLiteral("S"), QStringLiteral("P1"));
  const int p1 = *Row_Of(QStringLiteral("P1"), QStringLiteral("P2"));
  const int p2 = *Row_Of(QStringLiteral("P2"), QStringLiteral("E"));
  const int fs = *Row_Of(QStringLiteral("E"), QStringLiteral("F"));
  EXPECT_EQ((QStringList{Cell(s, 6), Cell(p1, 6), Cell(p2, 6), Cell(fs, 6)}),
            (QStringList{"-3", "-2", "-3", "-2"}));
  EXPECT_EQ((QStringList{Cell(s, 8), Cell(s, 9), Cell(s, 10)}), (QStringList{"1", "-1", "-3"}));
  EXPECT_EQ((QStringList{Cell(p1, 8), Cell(p1, 9), Cell(p1, 10)}), (QStringList{"2", "-2", "-4"}));
  EXPECT_EQ((QStringList{Cell(p2, 8), Cell(p2, 9), Cell(p2, 10)}), (QStringList{"1", "-1", "-3"}));
  EXPECT_TRUE(Cell(fs, 11).isEmpty());
  const int sum = Last_Row();
  EXPECT_EQ((QStringList{Cell(sum, 3), Cell(sum, 4), Cell(sum, 5), Cell(sum, 6), Cell(sum, 8), Cell(sum, 9),
                         Cell(sum, 10), Cell(sum, 11), Cell(sum, 12)}),
            (QStringList{"距離合計", "310.298", "測角誤差", "10", "-0.004", "0.004", "0.010", "実測精度", "1/ 54853"}));
}

// The end point sighted also as a side sight from an earlier station counts
// once: the corrections stay -3, -2, -3, -2 and add up to the misclosure.
// The user's vertical-angle correction setting is left as it was.
TEST_F(Traverse_Kinds, EndPointAlsoSightedAsASideSightCountsOnce) {
  const QString kek = Prepare(45, "link.kek", QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("E"),
                              QStringLiteral("F"));
  QStringList lines = *Read_Cp932_Lines(kek);
  lines.insert(lines.indexOf(QRegularExpression(QStringLiteral("^F,R1,"))) + 1,
               QStringLiteral("F,E,,1.500,,190.0000,90.0000,215.000,,,000,.,"));
  ASSERT_TRUE(Save_Cp932_Lines(kek, lines));
  VertAngleCorrect = 1;
  ASSERT_TRUE(Build_Traverse_Route(screen_, kek));
  EXPECT_EQ(VertAngleCorrect, 1);
  EXPECT_TRUE(Read("R1_結合.csv").startsWith(To_Cp932(QStringLiteral("結合,,縮尺、投影補正　無し,,,高低角補正　無し\r\n"))));
  QStringList corrections;
  for (int r = 1; r < Last_Row(); ++r)
    if (!Cell(r, 6).isEmpty()) corrections << Cell(r, 6);
  EXPECT_EQ(corrections, (QStringList{"-3", "-2", "-3", "-2"}));
  EXPECT_EQ(Cell(Last_Row(), 6), QStringLiteral("10"));
  VertAngleCorrect = 0;
}

// A known end point without height: positions only. The new points get no
// height, no height misclosure is formed, and the sheet leaves the heights blank.
TEST_F(Traverse_Kinds, KnownPointWithoutHeightGivesPositionsOnly) {
  PointH[Find_Point_By_Name(QStringLiteral("E"), 0)] = NoHeight;
  const QString kek = Prepare(45, "link.kek", QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("E"),
                              QStringLiteral("F"));
  ASSERT_TRUE(Build_Traverse_Route(screen_, kek));
  EXPECT_EQ(messages_.Texts().back(), QStringLiteral(" 測角誤差= 10秒\r\n\r\n 実測精度= 1/ 54853\r\n\r\n 閉合差Ｈ= m"));
  const int p1 = *Row_Of(QStringLiteral("S"), QStringLiteral("P1"));
  EXPECT_NEAR(Cell(p1, 11).toDouble(), 1060.002, 0.0015);
  EXPECT_EQ(Cell(p1, 13).toDouble(), NoHeight);
  EXPECT_TRUE(Cell(p1, 10).isEmpty());
  EXPECT_TRUE(Cell(Last_Row(), 10).isEmpty());
  Traverse_Sheet_Options o;
  o.kind = KindConnecting;
  o.heights = true;
  const QStringList sheet = Traverse_Sheet_Lines(screen_.Grid1(), o, *Read_Takaku_Keisan(), QDateTime());
  EXPECT_EQ(sheet[7].mid(105, 9), QString(9, u' '));      // P1's height
  EXPECT_EQ(sheet[7].size(), 127);
}

// Short lines, fields that are no numbers, a huge distance and lines of no
// record kind: none is read as 0 or empty; each is named by its line, and
// the run ends with a result or a message, never a crash. The one whole
// line (line 5, a sight named in double-byte characters) is not named.
TEST_F(Traverse_Kinds, BadFieldBookLinesAreNamedAndLeftOut) {
  const QByteArray book =
      "D\r\nF,\r\nD,S\r\nF,B,,x,,abc,zz,-5\r\nF,\x91\xaa\x93\x5f\x82\x60,,1.5,,90,90,25.000,,,000,.,\r\n"
      "F,P1,,,,45.3,,12.5\r\nD,P1,,\r\nF,S\r\nF,P1,,1.5,,90,90,1e400,,,000,.,\r\nE,,\r\n,,,,\r\nD,,,,\r\n";
  for (Integer mode : {43, 44, 45, 46, 47, 65}) {
    WorkMode = mode;
    const QString kek = Prepare(mode, "open.kek", QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("E"),
                                QStringLiteral("F"));
    Write("R1.kek", book);
    messages_.boxes.clear();
    const bool ok = Build_Traverse_Route(screen_, kek);
    EXPECT_TRUE(ok || !messages_.Texts().isEmpty()) << mode;
    EXPECT_TRUE(messages_.Texts().contains(
        Unread_Lines_Of_File(QDir::toNativeSeparators(kek), {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12})))
        << mode << " " << messages_.Texts().join(u'|').toStdString();
  }
}

}  // namespace
}  // namespace brolvex::test

namespace brolvex::test {
namespace {

// The three-point traverse's row into the end point shows the known point
// exactly, not the adjusted target a rounding of the misclosure apart. The
// end point's own row (a side sight) is turned from the leg into it, or,
// with the directions from the coordinates, from the adjusted line P2 -> E
// (113°57′48″ to the second, worked out by hand from the adjusted points).
TEST_F(Traverse_Kinds, ThreePointRowIntoTheEndIsTheKnownPointAndSideSightsFollowTheAdjustedLine) {
  struct Case {
    Byte from_coords;
    const char* at_e;   // column 7 of the end point's own row
  };
  for (const Case c : {Case{0, "293°57′55″"}, Case{1, "293°57′48″"}}) {
    SCOPED_TRACE(int(c.from_coords));
    DirectionFromCoords = c.from_coords;
    const QString kek = Prepare(65, "threepoint.kek", QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("E"));
    ASSERT_TRUE(Build_Traverse_Route(screen_, kek));
    const int into_e = *Row_Of(QStringLiteral("P2"), QStringLiteral("E"));
    EXPECT_EQ((QStringList{Cell(into_e, 11), Cell(into_e, 12), Cell(into_e, 13)}), (QStringList{"1000", "1380", "11"}));
    const int at_e = *Row_Of(QStringLiteral("E"), QString());
    EXPECT_EQ(Cell(at_e, 7), QString::fromUtf8(c.at_e));
    // the station carried on to E's block stays the adjusted target
    EXPECT_NE(Cell(at_e, 11), QStringLiteral("1000"));
  }
  DirectionFromCoords = 0;
}

}  // namespace
}  // namespace brolvex::test
