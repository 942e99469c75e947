// The centre-point and main-point sheets: what they list, their fixed
// columns in CP932, the golden files of a route with a forward and a
// backward break, and what happens without a route or with a failed write.
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <random>

#include "Route_Test.h"
#include "core/ProgramLists.h"
#include "core/Services.h"
#include "platform/Cp932.h"
#include "route/Chainage_Text.h"
#include "route/Route_Sheets.h"

namespace brolvex::test {
namespace {

class Route_Sheet_Test : public Route_Test {
 protected:
  void SetUp() override {
    Route_Test::SetUp();
    ASSERT_TRUE(dir_.isValid());
    saved_app_ = AppFolder;
    AppFolder = dir_.path() + QLatin1Char('/');
    Reset_Settings_Folder();
    Services().Show_frmText.Install([this] { shown_ << WorkFilePath; });
  }
  void TearDown() override {
    Services().Show_frmText.Uninstall();
    Inject_Save_Failure_After(-1);
    AppFolder = saved_app_;
    Reset_Settings_Folder();
    WorkFilePath.clear();
    Route_Test::TearDown();
  }
  static void Add_Break(Double position, const char* text) {
    const int i = ++BreakCount;
    BreakChainageText[i] = QString::fromLatin1(text);
    BreakChainage[i] = Parse_Chainage_Text(BreakChainageText[i]);
    BreakPosition[i] = position;
    BreakShift[i] = position - BreakChainage[i];
  }
  // A simple curve, a symmetric clothoid curve and a bend, with a break
  // that repeats 5 m of numbering and one that skips 40 m.
  static void Build_Sheet_Route() {
    Build({{"BP", 0, 0}, {"IP1", 300, 0, 150}, {"IP2", 500, 300, 200, 80, 80}, {"IP3", 500, 700}, {"EP", 800, 900}});
    Add_Break(105, "NO.5");
    Add_Break(400, "NO.22");
    Recalc_Main_Points();
  }
  static QByteArray File_Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static QByteArray Fixture(const char* name) {
    return File_Bytes(QStringLiteral(BROLVEX_FIXTURES "/route/") + QLatin1String(name));
  }
  // The 追加距離 column of a centre-sheet line.
  static Double Chainage_Of(const QString& line) { return line.mid(34, 12).trimmed().toDouble(); }

  QTemporaryDir dir_;
  QString saved_app_;
  QStringList shown_;
  Recording_Sounds sounds_;
};

TEST_F(Route_Sheet_Test, CenterSheetStationsByStartAndPitch) {
  struct Row {
    Double start;
    Double plus;
    std::vector<Double> first;
  };
  const Row rows[] = {
      {0, 0, {0, 20, 40, 60}},
      {30, 0, {30, 40, 60, 80}},
      {5, 0, {5, 20, 40, 60}},
      {-40, 0, {-40, -20, 0, 20}},
      {0, 5, {0, 5, 10, 15}},
      {0, 25, {0, 20, 40, 60}},
  };
  for (const Row& r : rows) {
    RosenStartDistance = r.start;
    PlusStakePitch = r.plus;
    Build({Bp(), {"IP1", 300, 0, 150}, Ep40()});
    const QStringList lines = Center_Sheet_Lines();
    ASSERT_GT(lines.size(), 6) << r.start;
    std::vector<Double> first;
    for (int i = 2; i < 6; ++i) first.push_back(Chainage_Of(lines[i]));
    EXPECT_EQ(first, r.first) << r.start << " " << r.plus;
    // Sorted, every main point after BP listed once, nothing at or beyond EP but EP.
    Double last = -1e9;
    for (int i = 2; i < lines.size(); ++i) {
      EXPECT_LE(last, Chainage_Of(lines[i])) << lines[i].toStdString();
      last = Chainage_Of(lines[i]);
    }
    EXPECT_EQ(lines.last().left(10).trimmed(), QStringLiteral("EP"));
    EXPECT_NEAR(last, Mp(MainPointCount).Chainage, 0.005);
    for (const char* name : {"BC1", "SP1", "EC1"})
      EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^%1 ").arg(QLatin1String(name)))).size(), 1) << name;
  }
}

TEST_F(Route_Sheet_Test, CenterSheetLineLayout) {
  Build({Bp(), {"IP1", 300, 0, 150}, Ep40()});
  const QStringList lines = Center_Sheet_Lines();
  ASSERT_GT(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("中 心 点 座 標 計 算 書"));
  EXPECT_EQ(lines[1].size(), 71);
  // Full lines of 115 characters; the last has no chord.
  for (int i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), i + 1 == lines.size() ? 100 : 115) << i;
  // The first station: BP's own line, named by its station text.
  EXPECT_EQ(lines[2].left(10), QStringLiteral("NO.0      "));
  EXPECT_EQ(lines[2].mid(11, 14), QStringLiteral("NO.0          "));
  EXPECT_EQ(lines[2].mid(25, 9), QStringLiteral("    20.00"));
  EXPECT_EQ(lines[2].mid(34, 12), QStringLiteral("        0.00"));
  EXPECT_EQ(lines[2].mid(46, 15), QStringLiteral("           0.00"));
  EXPECT_EQ(lines[2].mid(91, 9), QStringLiteral("    20.00"));   // the chord to NO.1
  // A pitch line that falls on a main point comes first, 単距離 0.
  RosenStartDistance = 0;
  Clear_Rosen_Data();
  Build({Bp(), {"IP1", 100, 0}, {"EP", 100, 100}});
  const QStringList bend = Center_Sheet_Lines();
  const int at = int(bend.indexOf(QRegularExpression(QStringLiteral("IP1 .*"))));
  ASSERT_GT(at, 2);
  EXPECT_EQ(bend[at - 1].left(10).trimmed(), QStringLiteral("NO.5"));
  EXPECT_EQ(bend[at - 1].mid(25, 9).trimmed(), QStringLiteral("0.00"));
}

TEST_F(Route_Sheet_Test, StableSortMatchesTheBubbleSort) {
  std::mt19937 random(7);
  std::vector<StakeResultRec> list(200);
  for (std::size_t i = 0; i < list.size(); ++i) {
    list[i].Chainage = Double(random() % 20);
    list[i].Name = QString::number(i);
  }
  std::vector<StakeResultRec> bubble = list;
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (std::size_t i = 0; i + 1 < bubble.size(); ++i)
      if (bubble[i].Chainage > bubble[i + 1].Chainage) {
        std::swap(bubble[i], bubble[i + 1]);
        swapped = true;
      }
  }
  Sort_Stake_List(int(list.size()), list);
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].Name, bubble[i].Name);
}

TEST_F(Route_Sheet_Test, SheetCells) {
  EXPECT_EQ(Format_Sheet_Cell(1234.5678, 2), QStringLiteral("    1234.57"));
  EXPECT_EQ(Format_Sheet_Cell(1234.5678, 3), QStringLiteral("   1234.568"));
  EXPECT_EQ(Format_Sheet_Cell(-98765432.5, 4), QStringLiteral("765432.5000"));   // the leading digits cut
  EXPECT_EQ(Format_Sheet_Cell(1.5, 6), QStringLiteral("      1.500000"));
  EXPECT_EQ(Format_Sheet_Cell(1.5, 5), QString());
}

TEST_F(Route_Sheet_Test, GoldenSheetsOfARouteWithBreaks) {
  Build_Sheet_Route();
  Write_Center_Sheet();
  EXPECT_EQ(shown_, QStringList{Route_Sheet_Path()});
  EXPECT_EQ(File_Bytes(Route_Sheet_Path()), Fixture("center_sheet.txt"));
  Write_Main_Point_Sheet();
  EXPECT_EQ(File_Bytes(Route_Sheet_Path()), Fixture("main_point_sheet.txt"));
  EXPECT_EQ(shown_.size(), 2);
  EXPECT_EQ(messages_.Texts(), QStringList());
}

TEST_F(Route_Sheet_Test, MainPointBlocksByCurveForm) {
  FirstIpNo = 5;
  Build({Bp(), {"IP1", 300, 0, 200, 80, 80}, Ep40()});
  QStringList lines = Main_Point_Sheet_Lines();
  ASSERT_GT(lines.size(), 20);
  EXPECT_EQ(lines[0], QStringLiteral("主 要 点 計 算 書"));
  EXPECT_TRUE(lines[6].startsWith(QStringLiteral("ＩＰ5    クロソイド基本型 対称")));
  EXPECT_EQ(lines[7].size(), 114);
  EXPECT_EQ(lines[9], QString(17 + 8, QLatin1Char(' ')) + QStringLiteral("80.00"));   // A2 alone
  EXPECT_EQ(lines[13], QString());   // no second XM row for equal parameters
  QStringList names;
  for (int i = 16; i < lines.size() && !lines[i].isEmpty(); ++i) names << lines[i].left(20).trimmed();
  EXPECT_EQ(names, (QStringList{"KA5-1", "KE5-1", "SP5", "KE5-2", "KA5-2"}));
  EXPECT_TRUE(lines[lines.size() - 4].startsWith(QStringLiteral(u"ＥＰ\u3000 ")));

  // Only the leaving clothoid: a blank A column, BC and EC listed.
  Build({Bp(), {"IP1", 300, 0, 200, 0, 60}, Ep40()});
  lines = Main_Point_Sheet_Lines();
  EXPECT_EQ(lines[8].mid(17, 13), QString(13, QLatin1Char(' ')));
  EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^(BC5|EC5) "))).size() == 2);
  // A bend point and a simple curve.
  Build({Bp(), {"IP1", 300, 0}, {"IP2", 500, 200, 100}, {"EP", 500, 500}});
  lines = Main_Point_Sheet_Lines();
  EXPECT_EQ(lines.filter(QStringLiteral("    折れ点")).size(), 1);
  EXPECT_EQ(lines.filter(QStringLiteral("    単曲線")).size(), 1);
  EXPECT_TRUE(lines.filter(QStringLiteral("    単曲線")).first().startsWith(QStringLiteral("ＩＰ6")));
}

TEST_F(Route_Sheet_Test, NoRouteOrAFailedWrite) {
  // No route: refused in words, no file, no viewer.
  Write_Center_Sheet();
  Write_Main_Point_Sheet();
  EXPECT_EQ(sounds_.played.size(), 2u);
  EXPECT_EQ(messages_.Texts(), (QStringList{NoRouteMessage, NoRouteMessage}));
  EXPECT_FALSE(QFile::exists(Route_Sheet_Path()));
  EXPECT_TRUE(shown_.isEmpty());
  messages_.boxes.clear();
  // A write that fails is reported and leaves the last sheet whole.
  Build({Bp(), {"IP1", 300, 0, 150}, Ep40()});
  Write_Main_Point_Sheet();
  const QByteArray before = File_Bytes(Route_Sheet_Path());
  Inject_Save_Failure_After(10);
  Write_Center_Sheet();
  EXPECT_EQ(File_Bytes(Route_Sheet_Path()), before);
  ASSERT_EQ(messages_.Texts().size(), 1);
  EXPECT_TRUE(messages_.Texts()[0].startsWith(QStringLiteral("作業ファイルを書き込めません。")));
  EXPECT_EQ(shown_.size(), 1);
}

// A direction a hair short of a full turn is rounded once and carried: the
// sheets show 0°, never 360°.
TEST_F(Route_Sheet_Test, AnglesJustShortOfAFullTurnReadAsZero) {
  struct Row {
    int decimals;   // ChainageDecimals: the centre sheet shows seconds with 2 decimals at 2
    const char16_t* centre;
  } rows[] = {{0, u"0°00′00″"}, {2, u"0°00′00.00"}};
  for (const Row& r : rows) {
    ChainageDecimals = Integer(r.decimals);
    // Due north less 1e-9 rad (0.0002″) west: the tangent angle is 2π - 1e-9.
    Build({Bp(), {"IP1", 500, -5e-7}, {"EP", 1000, -1e-6}});
    const QStringList centre = Center_Sheet_Lines();
    ASSERT_GT(centre.size(), 3) << r.decimals;
    EXPECT_TRUE(centre.filter(QStringLiteral("360°")).isEmpty()) << r.decimals;
    EXPECT_FALSE(centre.filter(QString::fromUtf16(r.centre)).isEmpty()) << r.decimals;
    const QStringList main = Main_Point_Sheet_Lines();
    ASSERT_FALSE(main.isEmpty());
    EXPECT_TRUE(main.filter(QStringLiteral("360°")).isEmpty()) << main.join(u'\n').toStdString();
  }
  // Due north exactly: the tangent at BC1, computed back along the curve,
  // lands a rounding error below 2π.
  ChainageDecimals = 0;
  Build({Bp(), {"IP1", 300, 0, 150}, {"EP", 500, 200}});
  const QStringList bc = Main_Point_Sheet_Lines().filter(QRegularExpression(QStringLiteral("^BC1 ")));
  ASSERT_EQ(bc.size(), 1);
  EXPECT_TRUE(bc[0].endsWith(QStringLiteral(" 0°00′00.00"))) << bc[0].toStdString();
  EXPECT_EQ(Format_Sheet_Cell(2 * 3.14159265358979323846 - 1e-9, 1).trimmed(), QStringLiteral("0°00′00″"));
}

}  // namespace
}  // namespace brolvex::test
