// Station texts both ways, the breaks, and what a chainage box's text means.
#include "Route_Test.h"
#include "core/PointList.h"
#include "route/Chainage_Text.h"

namespace brolvex::test {
namespace {

class Chainage_Text_Test : public Route_Test {
 protected:
  void TearDown() override {
    Clear_Point_List();
    Route_Test::TearDown();
  }
  static void Add_Break(Double position, const QString& text) {
    const int i = ++BreakCount;
    BreakChainageText[i] = text;
    BreakChainage[i] = Parse_Chainage_Text(text);
    BreakPosition[i] = position;
    BreakShift[i] = position - BreakChainage[i];
  }
};

TEST_F(Chainage_Text_Test, FormatsStations) {
  struct Row { Double distance; int decimals; const char* text; };
  const Row rows[] = {{60, 0, "NO.3"},        {65.5, 0, "3+5.50"}, {65, 0, "3+5"},     {79.999996, 0, "NO.4"},
                      {0, 0, "NO.0"},         {-25, 0, "-1-5"},    {-5, 0, "0-5"},     {-40, 0, "NO.-2"},
                      {79.996, 2, "3+19.9960"}, {65.25, 1, "3+5.250"}, {65, 2, "3+5"}};
  for (const Row& r : rows) {
    ChainageDecimals = Integer(r.decimals);
    Double d = r.distance;
    EXPECT_EQ(Format_Chainage_Text(d), QString::fromLatin1(r.text)) << r.distance;
  }
  // A chainage far beyond any integer, as a damaged file can hold, still gives a text.
  ChainageDecimals = 0;
  Double huge = 3.3333e23;
  const QString text = Format_Chainage_Text(huge);
  EXPECT_TRUE(text.contains(QStringLiteral("166665000000000")) && !text.contains(u'e')) << text.toStdString();
  Double d = 1.23456789;
  Format_Chainage_Text(d);
  EXPECT_DOUBLE_EQ(d, 1.234568);   // the caller's value is left rounded to 6 decimals
}

TEST_F(Chainage_Text_Test, ParsesStations) {
  struct Row { const char* text; Double distance; };
  const Row rows[] = {{"NO.3+5.5", 65.5}, {"3+5.5", 65.5}, {"3-5", 55}, {"-3+5", -55}, {"NO.3", 60},
                      {"3", 60},          {"NO.0", 0},     {"0", NoChainage}, {"", NoChainage}, {"abc", NoChainage},
                      {"NO.-2", -40},     {"-1-5", -25},   {"X+5", 5},   {"no.3", 60}};
  for (const Row& r : rows) EXPECT_EQ(Parse_Chainage_Text(QString::fromLatin1(r.text)), r.distance) << r.text;
  // Every text the formatter writes reads back to its distance.
  for (Double d : {65.5, 60.0, -25.0, -5.0, 1234.56, 0.0}) {
    Double v = d;
    EXPECT_DOUBLE_EQ(Parse_Chainage_Text(Format_Chainage_Text(v)), d) << d;
  }
}

TEST_F(Chainage_Text_Test, BreaksShiftTheNumberingBeyondTheirPosition) {
  Add_Break(105, QStringLiteral("NO.5"));
  EXPECT_EQ(BreakShift[1], 5);
  EXPECT_EQ(Format_Break_Chainage(100), QStringLiteral("NO.5"));
  EXPECT_EQ(Format_Break_Chainage(105), QStringLiteral("5+5"));   // at the break the old numbering holds
  EXPECT_EQ(Format_Break_Chainage(125), QStringLiteral("NO.6"));
  EXPECT_DOUBLE_EQ(Calc_Break_Distance(120), 125);
  EXPECT_DOUBLE_EQ(Calc_Break_Distance(104), 104);
  EXPECT_DOUBLE_EQ(Parse_Break_Chainage(QStringLiteral("NO.6")), 125);
  EXPECT_EQ(Parse_Break_Chainage(QStringLiteral("abc")), NoChainage);
}

TEST_F(Chainage_Text_Test, TheLastMatchingBreakWinsInTableOrder) {
  // Entered out of order: break 2 lies below break 1 and is the one that
  // decides beyond 300, though break 1 is nearer.
  Add_Break(300, QStringLiteral("NO.10"));     // shift 100
  Add_Break(100, QStringLiteral("NO.2+10"));   // shift 50
  EXPECT_EQ(Format_Break_Chainage(320), QStringLiteral("13+10"));
  EXPECT_DOUBLE_EQ(Calc_Break_Distance(320), 370);
}

TEST_F(Chainage_Text_Test, ChainageBoxTexts) {
  PointCount = 3;
  PointName[1] = QStringLiteral("C1");
  PointKind[1] = KindCentre;
  PointChainage[1] = 123.4;
  PointName[2] = QStringLiteral("120");
  PointKind[2] = KindTs;
  PointName[3] = QStringLiteral("NO.2");
  PointKind[3] = KindTs;
  Rebuild_Point_Name_Index();
  struct Row { const char* text; Double distance; };
  const Row rows[] = {{"C1", 123.4}, {"NO.3+5", 65}, {"no.3+5", 65}, {"3+5", 65}, {"121", 121},
                      {"120", NoChainage}, {"-5", -5}, {"NO.2", 40}};
  for (const Row& r : rows) EXPECT_EQ(Get_Chainage_From_Text(QString::fromLatin1(r.text)), r.distance) << r.text;
}

}  // namespace
}  // namespace brolvex::test
