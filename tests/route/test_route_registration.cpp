// Route stakes by name and their registration in the point list.
#include <functional>

#include "Route_Test.h"
#include "core/PointList.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "route/Chainage_Text.h"
#include "route/Route_Registration.h"
#include "route/Stake_Names.h"
#include "support/Recording_Screen.h"

namespace brolvex::test {
namespace {

class Route_Registration_Test : public Route_Test {
 protected:
  void SetUp() override {
    Route_Test::SetUp();
    Clear_Point_List();
    WidthDecimals = 0;
    AutoSaveEvery = 200;
  }
  void TearDown() override {
    Clear_Point_List();
    RosenIsRiver = 0;
    Route_Test::TearDown();
  }
  static void Add_Break(Double position, const char* text) {
    const int i = ++BreakCount;
    BreakChainageText[i] = QString::fromLatin1(text);
    BreakChainage[i] = Parse_Chainage_Text(BreakChainageText[i]);
    BreakPosition[i] = position;
    BreakShift[i] = position - BreakChainage[i];
  }
  static QStringList Point_Names() {
    QStringList out;
    for (Long i = 1; i <= PointCount; ++i) out << PointName[std::size_t(i)];
    return out;
  }
};

TEST_F(Route_Registration_Test, WidthChoiceAndNames) {
  struct Row { Byte river; Double a, b; int decimals; const char* suffix; Double left, right; Integer kind; };
  const Row rows[] = {{0, 5, 3, 0, "L5.00", 5, 3, 7}, {1, 5, 3, 0, "R3.00", 3, 5, 8}, {0, 0, -3, 0, "R3.00", 0, 3, 8},
                      {1, 0, 3, 1, "R3.000", 3, 0, 8}, {0, 0, 0, 0, "", 0, 0, 6}};
  for (const Row& r : rows) {
    RosenIsRiver = r.river;
    WidthDecimals = Byte(r.decimals);
    const Stake_Width w = Choose_Stake_Width(r.a, r.b);
    EXPECT_EQ(w.suffix, QString::fromLatin1(r.suffix)) << r.river << r.a << r.b;
    EXPECT_EQ(w.left, r.left);
    EXPECT_EQ(w.right, r.right);
    EXPECT_EQ(w.kind, r.kind) << r.suffix;
  }
  EXPECT_EQ(Bulk_Stake_Step(20, 10), 10);
  EXPECT_EQ(Bulk_Stake_Step(20, 0), 20);
  EXPECT_EQ(Bulk_Stake_Step(20, 20), 20);
}

TEST_F(Route_Registration_Test, BulkStationsPerBreakStretch) {
  // "station value@distance" to 4 decimals.
  auto values = [](const std::vector<Bulk_Station>& v) {
    QStringList out;
    for (const Bulk_Station& s : v) out << General_Number_Text(Round_Decimals(s.value, 4)) + u'@' + General_Number_Text(Round_Decimals(s.distance, 4));
    return out;
  };
  using P = QStringList;
  EXPECT_EQ(values(Bulk_Stake_Stations(5, 65, 20)), (P{"5@5", "20@20", "40@40", "60@60"}));
  // Forward: beyond 105 the numbering restarts at NO.5 (100).
  Add_Break(105, "NO.5");
  EXPECT_EQ(values(Bulk_Stake_Stations(0, 170, 20)),
            (P{"0@0", "20@20", "40@40", "60@60", "80@80", "100@100", "120@125", "140@145", "160@165"}));
  // And forward again further on: from 145 the numbering restarts at NO.9
  // (180); each stretch keeps its own names at its own positions.
  Add_Break(145, "NO.9");
  const auto v = values(Bulk_Stake_Stations(0, 200, 20));
  EXPECT_EQ(v.mid(6), (P{"120@125", "140@145", "200@165", "220@185"}));
}

TEST_F(Route_Registration_Test, TargetNamesAndRegistration) {
  Build({Bp(), {"EP", 300, 0}});
  Recording_Screen s;
  s.C(u"txtKikai").text = QStringLiteral("245");
  ASSERT_TRUE(Calc_Rosen_Stake_Target(s, 1));
  EXPECT_EQ(s.C(u"txtKikai").text, QStringLiteral("245.0000"));
  EXPECT_EQ(s.C(u"txtTen").text, QStringLiteral("12+5"));
  s.C(u"txtIH").text = QStringLiteral("5");
  s.C(u"txtFH").text = QStringLiteral("3");
  s.C(u"txtKikai").text = QStringLiteral("60");
  ASSERT_TRUE(Register_Rosen_Target(s));
  EXPECT_EQ(Point_Names(), QStringList{"NO.3L5.00"});
  EXPECT_EQ(PointKind[1], KindLeftWidth);
  EXPECT_EQ(PointChainage[1], 60);
  EXPECT_NEAR(PointY[1], -5, 1e-9);
  // Off the route: the alarm and nothing registered.
  Recording_Sounds sounds;
  s.C(u"txtKikai").text = QStringLiteral("400");
  EXPECT_FALSE(Register_Rosen_Target(s));
  EXPECT_EQ(PointCount, 1);
  ASSERT_FALSE(sounds.played.empty());
}

// The centre-and-width screen draws the route under its stake, whether the
// plan was redrawn first (Enter) or is being redrawn (the overlay, F7).
TEST_F(Route_Registration_Test, StakeTargetDrawsTheRouteLine) {
  constexpr Long IpLine = 0x000011;
  RosenColors[0] = IpLine;
  Build({Bp(), {"IP1", 300, 0, 200}, Ep40()});
  for (int no_redraw : {0, 1}) {
    Recording_Screen s;
    s.C(u"txtKikai").text = QStringLiteral("100");
    ASSERT_TRUE(Calc_Rosen_Stake_Target(s, no_redraw));
    int route_lines = 0;
    for (const Plan_Call& c : s.Calls_Named(QStringLiteral("Draw_Line_Clipped"))) route_lines += c.colour == IpLine;
    EXPECT_GE(route_lines, 2) << no_redraw;   // the legs of the IP polygon
    EXPECT_EQ(s.Calls_Named(QStringLiteral("Draw_Plan")).size(), no_redraw == 0 ? 1u : 0u);
  }
}

// F7 of the centre-and-width screen on a name that exists: a centre point
// replaces it silently, a width stake only after the usual question.
TEST_F(Route_Registration_Test, WidthStakeAsksBeforeReplacingItsNamesake) {
  Build({Bp(), {"EP", 300, 0}});
  struct Row { const char* left; Integer old_kind; int answer; Integer kind; Double y; int questions; };
  const Row rows[] = {{"0", KindCentre, -1, KindCentre, 0, 0},             // an old centre point NO.3: replaced
                      {"5", KindLeftWidth, AnsNo, KindLeftWidth, 99, 1},   // NO.3L5.00 kept
                      {"5", KindTs, AnsYes, KindLeftWidth, -5, 1}};        // NO.3L5.00 replaced
  for (const Row& r : rows) {
    Clear_Point_List();
    const QString name = QString::fromLatin1(r.left[0] == '0' ? "NO.3" : "NO.3L5.00");
    ++PointCount;
    PointName[1] = name;
    PointX[1] = 1;
    PointY[1] = 99;
    PointKind[1] = r.old_kind;
    Rebuild_Point_Name_Index();
    messages_.boxes.clear();
    messages_.answers.clear();
    if (r.answer != -1) messages_.answers = {r.answer};
    Recording_Screen s;
    s.C(u"txtKikai").text = QStringLiteral("60");
    s.C(u"txtIH").text = QString::fromLatin1(r.left);
    s.C(u"txtFH").text = QStringLiteral("0");
    Register_Rosen_Target(s);
    SCOPED_TRACE(name.toStdString() + " " + std::to_string(r.answer));
    EXPECT_EQ(PointCount, 1);
    EXPECT_EQ(int(messages_.boxes.size()), r.questions);
    EXPECT_EQ(PointKind[1], r.kind);
    EXPECT_NEAR(PointY[1], r.y, 1e-9);
    if (r.y != 99) { EXPECT_EQ(PointChainage[1], 60); }
  }
}

TEST_F(Route_Registration_Test, BulkRunAsksOnceForOtherPointsAndOverwritesRoutePoints) {
  Build({Bp(), {"EP", 65, 0}});
  // NO.1 is a measured point; 2+0... NO.2 an old centre point.
  for (const char* n : {"NO.1", "NO.2", "NO.3"}) {
    ++PointCount;
    PointName[std::size_t(PointCount)] = QString::fromLatin1(n);
    PointKind[std::size_t(PointCount)] = QString::fromLatin1(n) == QStringLiteral("NO.2") ? KindCentre : KindTs;
  }
  Rebuild_Point_Name_Index();
  messages_.answers = {AnsYes, AnsNo};   // the bulk question, then "replace other points?"
  Recording_Screen s;
  Register_Rosen_Stakes(s);
  EXPECT_EQ(Point_Names(), (QStringList{"NO.1", "NO.2", "NO.3", "NO.0"}));
  EXPECT_EQ(PointKind[1], KindTs);         // left as it was
  EXPECT_EQ(PointKind[2], KindCentre);     // replaced silently
  EXPECT_NEAR(PointX[2], 40, 1e-9);
  EXPECT_NEAR(PointChainage[2], 40, 1e-9);
  ASSERT_EQ(messages_.boxes.size(), 3u);   // bulk question, the one question, the count
  EXPECT_EQ(messages_.boxes[2].text, OtherPointsSkippedMessage + QStringLiteral("2"));
}

TEST_F(Route_Registration_Test, MainPointsSkipTheirDoubles) {
  Build({Bp(), {"IP1", 300, 0, 200, 100, 100}, Ep40()});
  messages_.answers = {AnsYes};
  Register_Main_Points();
  EXPECT_EQ(Point_Names(), (QStringList{"BP", "KA1-1", "KE1-1", "SP1", "KE1-2", "KA1-2", "EP"}));
  for (Long i = 1; i <= PointCount; ++i) EXPECT_EQ(PointKind[std::size_t(i)], KindMainPoint);
}

// Each bulk registration asks first: answered No, it registers nothing and
// says nothing more.
TEST_F(Route_Registration_Test, BulkQuestionAnsweredNoRegistersNothing) {
  const struct {
    const char* what;
    std::function<void()> run;
  } runs[] = {
      {"main points", [] { Register_Main_Points(); }},
      {"stakes", [] {
         Recording_Screen s;
         Register_Rosen_Stakes(s);
       }},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.what);
    Build({Bp(), {"IP1", 300, 0, 200, 100, 100}, Ep40()});
    Clear_Point_List();
    messages_.boxes.clear();
    messages_.answers = {AnsNo};
    r.run();
    EXPECT_EQ(PointCount, 0);
    EXPECT_EQ(messages_.boxes.size(), 1u);
  }
}

}  // namespace
}  // namespace brolvex::test
