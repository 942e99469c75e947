/*
 * Checks the radial inverse sheet and the coordinate table by reading back the texts and lines
 * left in the plot list, and the number of pages from a printed PDF file. SetUp fills the global
 * point table in a fixed order, so S, B, T1 and T0 get the indexes 1 to 4 that the station,
 * backsight and target selections refer to. The tests change those globals and build a page from
 * them. A cell is found again by its place on the paper, through Row, and by its order within the
 * row. After the targets are picked, Count_Radial_Inverse_Pages runs before the page is built.
 */
#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

#include "Program_Folder_Test.h"
#include "books/Coordinate_List.h"
#include "books/Radial_Inverse.h"
#include "books/Radial_Inverse_gui.h"
#include "core/PlotList.h"
#include "core/Settings.h"
#include "core/State.h"
#include "platform/Printer_gui.h"

namespace brolvex::test {
namespace {

constexpr Double Deg = 3.14159265358979323846 / 180;

class Radial_Inverse_Test : public Program_Folder_Test {
 protected:
  void SetUp() override {
    Program_Folder_Test::SetUp();
    // Add numbers the points from this count, so the reset and the order of the calls below decide
    // which index a point gets.
    PointCount = 0;
    Add("S", 1000, 1000, 10);
    // The backsight at 12°34′56″, 50 m; a target at 30°00′07″, 100 m.
    Add("B", 1000 + 50 * std::cos(Dms(12, 34, 56)), 1000 + 50 * std::sin(Dms(12, 34, 56)), 10);
    Add("T1", 1000 + 100 * std::cos(Dms(30, 0, 7)), 1000 + 100 * std::sin(Dms(30, 0, 7)), 10);
    Add("T0", 1000, 1000, 10);  // on the station
    StationIndex = 1;
    BacksightIndex = 2;
    Pick({3, 4});
    StakeDistCorrect = 0;
    StakeAngleUnit = 0;
    Set_Paper_Size(0);
    ReportFirstPage = 1;
    pdf_ = AppFolder + QStringLiteral("sheet.pdf");
    Set_Print_To_File(pdf_);
  }
  // The print target, the selections and the stake settings are globals that outlive the test. The
  // base class comes last, the reverse of SetUp.
  void TearDown() override {
    Set_Print_To_File(QString());
    SelectedCount = 0;
    StationIndex = BacksightIndex = 0;
    StakeDistCorrect = 0;
    StakeAngleUnit = 0;
    Program_Folder_Test::TearDown();
  }
  // Gives radians, measured from the X axis towards Y, as the cosine on X and the sine on Y in
  // SetUp use it: 12°34′56″ is 12.58222° times Deg.
  static Double Dms(int d, int m, int s) { return (d + m / 60.0 + s / 3600.0) * Deg; }
  static void Add(const QString& name, Double x, Double y, Double h) {
    ++PointCount;
    PointName[PointCount] = name;
    PointX[PointCount] = x, PointY[PointCount] = y, PointH[PointCount] = h;
  }
  // SelectedPoint counts from 1, so the first pick goes to index 1. One point may be picked many
  // times, which is how the page test fills its rows.
  static void Pick(const std::vector<Long>& points) {
    SelectedCount = Long(points.size());
    for (size_t k = 0; k < points.size(); ++k) SelectedPoint[k + 1] = points[k];
  }
  // Counts the page objects in the raw bytes of the file. The [^s] keeps out /Pages, the node
  // above them, and -1 tells an unreadable file from one without pages.
  int Pdf_Pages() {
    QFile f(pdf_);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
  }
  // A text's X lies its own height above the lower edge of its row, so X less Height gives that
  // edge for any text size. The texts come in the order of the plot list, and the tests rely on it
  // as the column order.
  static QStringList Row(Double x) {
    QStringList t;
    for (Integer i = 1; i <= PlotTextCount; ++i)
      if (std::abs(PlotText[i].X - PlotText[i].Height - x) < 1e-4) t << PlotText[i].Text;
    return t;
  }
  static bool Has_Text(const QString& text) {
    for (Integer i = 1; i <= PlotTextCount; ++i)
      if (PlotText[i].Text == text) return true;
    return false;
  }
  // Lower edges of the rows (T = 247).
  static constexpr Double StationRow = 247 - 14, BacksightRow = 247 - 19;
  // Row 1 has its lower edge at 247 - 25 - 5 + 1 = 218 and row 38 at 33.
  static Double Target_Row(int r) { return 247 - 25 - 5 * r + 1; }

  QString pdf_;
};

TEST_F(Radial_Inverse_Test, ThirtyEightTargetsAPageAndNoSheetWithoutAStation) {
  // 38 targets fill one page, the 39th opens a second, and a sheet without targets is still one
  // page.
  for (const auto& [targets, pages] : {std::pair{38, 1}, std::pair{39, 2}, std::pair{0, 1}}) {
    std::vector<Long> picks(targets, 3);
    Pick(picks);
    QFile::remove(pdf_);
    EXPECT_TRUE(Print_Radial_Inverse());
    EXPECT_EQ(Pdf_Pages(), pages) << targets;
    EXPECT_EQ(ReportPageCount, pages);
  }
  // The last page stays in the plot list: page 2 of 39 has one target row.
  EXPECT_EQ(Row(Target_Row(1)).size(), 0u);  // the last print had no targets
  Pick(std::vector<Long>(39, 3));
  Count_Radial_Inverse_Pages();
  Build_Radial_Inverse_Page(2, 1.5);
  EXPECT_EQ(Row(Target_Row(1)).first(), QStringLiteral("T1"));
  EXPECT_TRUE(Row(Target_Row(2)).isEmpty());
  EXPECT_EQ(Row(18), QStringList{QStringLiteral("- 2 -")});

  StationIndex = 0;
  QFile::remove(pdf_);
  // Index 0 means no station: the print stops with the message before a file is made.
  EXPECT_FALSE(Print_Radial_Inverse());
  EXPECT_FALSE(QFile::exists(pdf_));
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("器械点名を入力してください。")});
}

TEST_F(Radial_Inverse_Test, StationBacksightAndTargetRows) {
  StakeAngleUnit = 2;  // 10 seconds
  Count_Radial_Inverse_Pages();
  Build_Radial_Inverse_Page(1, 1.5);
  EXPECT_EQ(Row(StationRow), (QStringList{QStringLiteral("S"), QStringLiteral("1000.000"), QStringLiteral("1000.000")}));
  // The backsight's direction keeps whole seconds; the targets' angles are
  // multiples of the 10-second display unit.
  EXPECT_EQ(Row(BacksightRow).mid(3), (QStringList{QStringLiteral("50.000"), QStringLiteral("12°34′56″")}));
  // mid(3) passes over the name and the two coordinates. The included angle is rounded by itself:
  // 30-00-07 less 12-34-56 is 17-25-11, shown as 17-25-10, while the printed directions would
  // differ by 17-25-14.
  EXPECT_EQ(Row(Target_Row(1)).mid(3),
            (QStringList{QStringLiteral("100.000"), QStringLiteral("30°00′10″"), QStringLiteral("17°25′10″")}));
  // A target on the station: distance 0, direction 0.
  EXPECT_EQ(Row(Target_Row(2)).mid(3, 2), (QStringList{QStringLiteral("0.000"), QStringLiteral("0°00′00″")}));
  // Frame: station block 4 + 5 + 2, table 4 + 5 + 37 row rules.
  EXPECT_EQ(PlotLineCount, 11 + 46);
  // The numbers end at one right edge: X starts (13 - n) digit widths after 57.
  for (Integer i = 1; i <= PlotTextCount; ++i)
    if (PlotText[i].Text == QStringLiteral("100.000")) {
      EXPECT_FLOAT_EQ(PlotText[i].Y, 109 + 4 * 1.5);
    }

  // Without a backsight: no backsight row and no included angle, heads all the same.
  BacksightIndex = 0;
  // Built straight after the page above. The backsight row is gone from the plot list, so the
  // builder starts the list anew by itself.
  Build_Radial_Inverse_Page(1, 1.5);
  EXPECT_TRUE(Row(BacksightRow).isEmpty());
  // Name, X, Y, distance and direction remain; the sixth cell, the included angle, has no text.
  EXPECT_EQ(Row(Target_Row(1)).size(), 5);
  EXPECT_TRUE(Has_Text(QStringLiteral("夾  角")));
}

TEST_F(Radial_Inverse_Test, DistanceReductionFollowsTheSetting) {
  struct {
    Byte correct;
    const char* line;
    const char* head;
  } cases[] = {{0, "距離補正計算 無し　　平面距離", "平面距離"}, {1, "距離補正計算 有り　　現地水平距離", "水平距離"}};
  for (const auto& c : cases) {
    StakeDistCorrect = c.correct;
    Count_Radial_Inverse_Pages();
    Build_Radial_Inverse_Page(1, 1.5);
    EXPECT_TRUE(Has_Text(QString::fromUtf8(c.line))) << c.line;
    EXPECT_TRUE(Has_Text(QString::fromUtf8(c.head))) << c.head;
    const QString d = Row(Target_Row(1)).value(3);
    // Compares two truth values: with setting 0 the distance must print as 100.000, with 1 it must
    // not.
    EXPECT_EQ(d == QStringLiteral("100.000"), c.correct == 0) << d.toStdString();  // 1: reduced to the ground
  }
}

TEST_F(Radial_Inverse_Test, CoordinateTableOfADrawing) {
  // Index 0 in the middle asks for an empty row, and point 3 loses its height, so one table shows
  // a full row, an empty row and a row with an empty height cell.
  TablePointIndex = {1, 0, 3};
  PointH[3] = NoHeight;
  for (Byte heights : {Byte(0), Byte(1)}) {
    ZuDrawHeight = heights;
    // The table is added to the list as it stands; without this the second pass would count the
    // lines of the first.
    Clear_Plot_List();
    Plot_Coord_Table(1, 3, 20, 1.5);
    // The height column adds 16 to the width of 64.
    const Double top = 297 - 65, width = heights ? 80 : 64;
    // Frame 4, column rules 2 or 3, heading rule, 2 row rules and the extent record.
    EXPECT_EQ(PlotLineCount, 4 + (heights ? 3 : 2) + 1 + 2 + 1);
    const PlotLineRec& extent = PlotLine[PlotLineCount];
    EXPECT_EQ(extent.Shape, 3);
    // The heading takes 7 and three rows of 5 take 15, so the table ends at 232 - 22 = 210.
    EXPECT_DOUBLE_EQ(extent.X1, top - 7 - 15);
    EXPECT_DOUBLE_EQ(extent.Y2, 20 + width);
    EXPECT_EQ(Row(top - 5).size(), heights ? 4 : 3);
    EXPECT_EQ(Row(top - 11), heights ? (QStringList{QStringLiteral("S"), QStringLiteral("1000.000"),
                                                    QStringLiteral("1000.000"), QStringLiteral("10.000")})
                                     : (QStringList{QStringLiteral("S"), QStringLiteral("1000.000"),
                                                    QStringLiteral("1000.000")}));
    EXPECT_TRUE(Row(top - 16).isEmpty());     // index 0: an empty row
    EXPECT_EQ(Row(top - 21).size(), 3);       // no height: empty height cell
  }
  // TearDown of this class does not reset these globals, so the test does it. PointH[3] needs no
  // reset here, since SetUp writes the heights again.
  ZuDrawHeight = 0;
  TablePointIndex.clear();
  Clear_Plot_List();
}

}  // namespace
}  // namespace brolvex::test
