// The automatic triangle division, its drawing and the two triangle tables.
#include "area/Sansya.h"

#include "Area_Test_Support.h"
#include "area/Polygon.h"
#include "core/Geometry.h"
#include "geodesy/CogoMath.h"

namespace brolvex {
namespace {

class Sansya_Test : public Area_Site {
 protected:
  Recording_Screen screen;

  void SetUp() override {
    Area_Site::SetUp();
    screen.grid_cols = 13;
    screen.cells.assign(2, std::vector<QString>(13));
    SansyaDone = 0;
    SansyaCount = 0;
    SansyaOutlineCount = 0;
    SansyaSideDecimals = 0;
    SansyaSideTruncate = 0;
    ViewXMin = -100, ViewXMax = 100, ViewYMin = -100, ViewYMax = 100;
  }
  // Points 1..n at the corners, with the height h.
  static void Corners(std::initializer_list<std::pair<Double, Double>> xy, Double h = 10) {
    Long i = 0;
    for (auto [x, y] : xy) {
      ++i;
      PointName[i] = QString::number(i);
      PointX[i] = x, PointY[i] = y, PointH[i] = h;
      PointKind[i] = KindTs;
      SelectedPoint[i] = i;
    }
    PointCount = i;
    SelectedCount = i;
    Rebuild_Point_Name_Index();
  }
  static std::vector<Sansya_Triangle> Triangles() {
    std::vector<Sansya_Triangle> out;
    for (Long t = 1; t <= SansyaCount; ++t) out.push_back({SansyaPointA[t], SansyaPointB[t], SansyaPointC[t]});
    return out;
  }
  QString Cell(int row, int col) const { return row < int(screen.cells.size()) ? screen.cells[row][col] : QString(); }
};

TEST_F(Sansya_Test, ThePentagonGivesItsThreeTriangles) {
  Corners({{0, 0}, {3, 10}, {12, 14}, {20, 6}, {14, -3}});
  Divide_Parcel_Sansya(1);
  EXPECT_EQ(Triangles(), (std::vector<Sansya_Triangle>{{1, 2, 5}, {2, 3, 5}, {4, 3, 5}}));
  EXPECT_EQ(SansyaDone, 1);
  EXPECT_EQ(SansyaOutlineCount, 5);
  EXPECT_EQ(SansyaOutlineNext[5], 1);
  // The same parcel listed the other way round gives the same triangles.
  for (Long i = 1; i <= 5; ++i) SelectedPoint[i] = 6 - i;
  Divide_Parcel_Sansya(1);
  EXPECT_EQ(SansyaCount, 3);
}

TEST_F(Sansya_Test, SmallParcelsAndOtherRequests) {
  Corners({{0, 0}, {0, 10}, {10, 0}});
  Divide_Parcel_Sansya(1);
  EXPECT_EQ(Triangles(), (std::vector<Sansya_Triangle>{{1, 2, 3}}));   // 2-3 is the longest side
  SansyaDone = 7;
  SelectedCount = 2;
  Divide_Parcel_Sansya(1);
  EXPECT_EQ(SansyaOutlineCount, 0);
  EXPECT_EQ(SansyaCount, 1);
  EXPECT_EQ(SansyaDone, 7);
  SelectedCount = 3;
  Divide_Parcel_Sansya(0);
  EXPECT_EQ(SansyaOutlineCount, 0);
  EXPECT_TRUE(messages.pointer_calls.size() == 2u);   // the hourglass only around the one division
}

// Every parcel is covered by n - 2 triangles lying inside it, whatever its shape.
TEST_F(Sansya_Test, ConvexAndReentrantParcelsAreCoveredFromInside) {
  const std::vector<std::vector<std::pair<Double, Double>>> parcels = {
      {{0, 4}, {0, 8}, {4, 12}, {8, 12}, {12, 8}, {12, 4}, {8, 0}, {4, 0}},   // an octagon, sides parallel to diagonals
      {{0, 0}, {0, 20}, {10, 20}, {10, 10}, {20, 10}, {20, 0}},               // an L
      {{0, 0}, {0, 30}, {20, 30}, {20, 20}, {5, 20}, {5, 10}, {20, 10}, {20, 0}},   // a U
      {{0, 0}, {0, 10}, {0, 20}, {10, 20}, {10, 10}, {10, 0}},               // points in the middle of the long sides
  };
  for (const auto& corners : parcels) {
    Clear_Point_List();
    Long i = 0;
    std::vector<Double> px{0}, py{0};
    for (auto [x, y] : corners) {
      ++i;
      PointName[i] = QString::number(i), PointX[i] = x, PointY[i] = y, PointKind[i] = KindTs, SelectedPoint[i] = i;
      px.push_back(x), py.push_back(y);
    }
    px.push_back(px[1]), py.push_back(py[1]);
    PointCount = SelectedCount = i;
    Divide_Parcel_Sansya(1);
    ASSERT_EQ(SansyaCount, i - 2) << "parcel of " << i;
    Double total = 0;
    for (const Sansya_Triangle& t : Triangles()) {
      std::vector<Double> tx{0, PointX[t.first], PointX[t.second], PointX[t.third]};
      std::vector<Double> ty{0, PointY[t.first], PointY[t.second], PointY[t.third]};
      total += std::fabs(Polygon_Double_Area(3, tx, ty)) * 0.5;
      Double cx = 0, cy = 0;
      Calc_Triangle_Centroid(t.first, t.second, t.third, cx, cy);
      EXPECT_FALSE(Is_Outside_Polygon(int(i) + 1, {0, cx}, {0, cy}, 1, py, px)) << "parcel of " << i;
    }
    EXPECT_NEAR(total, std::fabs(Polygon_Double_Area(int(i), px, py)) * 0.5, 1e-9) << "parcel of " << i;
  }
}

TEST_F(Sansya_Test, TrianglesAreNumberedAlongTheParcel) {
  std::vector<Long> parcel{0, 11, 12, 13, 14, 15, 16};
  std::vector<Sansya_Triangle> tri{{}, {12, 13, 14}, {11, 12, 14}, {11, 14, 15}, {11, 15, 16}};
  Number_Sansya_Triangles(parcel, tri);
  EXPECT_EQ(tri, (std::vector<Sansya_Triangle>{{}, {11, 15, 16}, {11, 14, 15}, {11, 12, 14}, {12, 13, 14}}));
}

TEST(Is_Not_Triangle, SidesThatMakeNoTriangle) {
  struct Case {
    Double a, b, c;
    int result;
  } cases[] = {{3, 4, 5, 0}, {3, 4, 7, -1}, {7, 3, 4, -1}, {0, 1, 1, -1}, {1, 1, 1, 0}, {2, 10, 3, -1}};
  for (const Case& c : cases) {
    Double longest = 0;
    EXPECT_EQ(Is_Not_Triangle(c.a, c.b, c.c, longest), c.result) << c.a << " " << c.b << " " << c.c;
  }
}

TEST_F(Sansya_Test, TheDrawingTellsParcelSidesFromDiagonalsAndCirclesTheNumbers) {
  Corners({{0, 0}, {0, 6}, {3, 0}, {0, 4}});
  Double x = 0, y = 0;
  Calc_Triangle_Centroid(1, 2, 3, x, y);
  EXPECT_DOUBLE_EQ(x, 1);
  EXPECT_DOUBLE_EQ(y, 2);
  Calc_Triangle_Incentre(1, 4, 3, x, y);
  EXPECT_DOUBLE_EQ(x, 1);
  EXPECT_DOUBLE_EQ(y, 1);

  struct Case {
    const char* text;
    Double radius, left;
  } cases[] = {{"9", 7, 4}, {"10", 8, 6}, {"100", 12, 6}};
  for (const Case& c : cases) {
    screen.calls.clear();
    Draw_Triangle_Number(screen, 1, 2, QString::fromUtf8(c.text));
    ASSERT_EQ(screen.Call_Names(), (QStringList{"Draw_Text_Beside_Point", "Draw_Point_Circle"})) << c.text;
    EXPECT_EQ(screen.calls[0].values, (std::vector<Double>{1, 2, c.left, 6, 10}));
    EXPECT_DOUBLE_EQ(screen.calls[1].values[2], c.radius);
  }
  screen.calls.clear();
  Draw_Triangle_Number(screen, 100, 2, QStringLiteral("1"));   // on the window's edge
  EXPECT_TRUE(screen.calls.empty());

  // Outline 1-2-3; triangle 2 has a missing vertex and is skipped, triangle 3
  // keeps its number.
  SansyaOutlineCount = 3;
  SansyaOutlinePoint = {0, 1, 2, 3, 0};
  SansyaOutlineNext = {0, 2, 3, 1, 0};
  SansyaCount = 3;
  SansyaPointA = {0, 1, 0, 4, 0};
  SansyaPointB = {0, 2, 2, 2, 0};
  SansyaPointC = {0, 3, 3, 3, 0};
  screen.calls.clear();
  Draw_Sansya_Division(screen);
  const auto lines = screen.Calls_Named(QStringLiteral("Draw_Line_Clipped"));
  ASSERT_EQ(lines.size(), 6u);
  for (int i : {0, 1, 2, 5}) EXPECT_EQ(lines[i].style, 1) << i;   // 1-2, 1-3, 2-3 and again 2-3
  for (int i : {3, 4}) {
    EXPECT_EQ(lines[i].style, 3) << i;   // 4-2 and 4-3 are inner sides
    EXPECT_EQ(lines[i].colour, 0x808000) << i;
  }
  const auto numbers = screen.Calls_Named(QStringLiteral("Draw_Text_Beside_Point"));
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_EQ(numbers[1].text, QStringLiteral("3"));
}

TEST_F(Sansya_Test, ASingleTriangleIsTabledClockwiseWithItsTotals) {
  Corners({{0, 0}, {0, 3}, {4, 0}});
  Calc_Sansya_Table(screen);
  ASSERT_EQ(screen.cells.size(), 3u);
  const QStringList row1{"", "1", "4.00", "5.00", "3.00", "6.000000", "4.00", "5.00", "3.00", "6.000000", "1,3,2", "", ""};
  for (int col = 0; col < 13; ++col) EXPECT_EQ(Cell(1, col), row1[col]) << col;
  EXPECT_EQ(Cell(2, 5), QStringLiteral("6.000000㎡"));
  EXPECT_EQ(Cell(2, 9), QStringLiteral("6.000000㎡"));
  const auto label = screen.Calls_Named(QStringLiteral("Draw_Text_At_Point"));
  ASSERT_EQ(label.size(), 1u);
  EXPECT_EQ(label[0].text, QStringLiteral("6.000000㎡"));
  EXPECT_EQ(label[0].colour, 0xFF0000);
  EXPECT_DOUBLE_EQ(label[0].values[0], 4.0 / 3 - 2);
  EXPECT_TRUE(screen.grid_redraw);

  // A second call only draws again: the grid stays, the label is the same.
  screen.cells[1][1] = QStringLiteral("kept");
  screen.calls.clear();
  Calc_Sansya_Table(screen);
  EXPECT_EQ(Cell(1, 1), QStringLiteral("kept"));
  EXPECT_EQ(screen.Calls_Named(QStringLiteral("Draw_Text_At_Point"))[0].text, QStringLiteral("6.000000㎡"));
}

TEST_F(Sansya_Test, SidesAreCutOrRoundedAndSlopesUseTheHeights) {
  Corners({{0, 0}, {0, 12.3456789}, {5, 0}});
  SansyaSideDecimals = 1;
  struct Case {
    Integer truncate;
    QString side;
  } cases[] = {{1, QStringLiteral("12.345")}, {0, QStringLiteral("12.346")}};
  for (const Case& c : cases) {
    SansyaSideTruncate = c.truncate;
    SansyaDone = 0;
    Calc_Sansya_Table(screen);
    const QStringList plan{Cell(1, 6), Cell(1, 7), Cell(1, 8)};
    EXPECT_TRUE(plan.contains(c.side)) << plan.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(Cell(1, 5), Cell(1, 9));   // one height everywhere: slope and plan agree
  }
  // Three points on one line (sides 3, 4 and 7): no area.
  Corners({{0, 0}, {0, 3}, {0, 7}});
  SansyaDone = 0;
  Calc_Sansya_Table(screen);
  EXPECT_EQ(Cell(1, 9), QStringLiteral("0.000000"));
  EXPECT_EQ(Cell(1, 5), QStringLiteral("0.000000"));
}

TEST_F(Sansya_Test, TheSecondTriangleIsAttachedByItsSideA) {
  Corners({{0, 0}, {0, 10}, {10, 12}, {10, 0}});
  Calc_Sansya_Table(screen);
  ASSERT_EQ(SansyaCount, 2);
  EXPECT_EQ(Cell(2, 11), QStringLiteral("1"));
  int first_side = 0;
  ASSERT_EQ(Find_Shared_Side(1, 2, first_side), 1);   // triangle 2's side a
  EXPECT_EQ(Cell(2, 12), QStringList({"a", "b", "c"})[first_side - 1]);
  EXPECT_EQ(Cell(1, 11), QString());
  EXPECT_EQ(Cell(3, 5).right(1), QStringLiteral("㎡"));
}

TEST_F(Sansya_Test, AMissingHeightStopsTheTableAndItsLabel) {
  Corners({{0, 0}, {0, 10}, {10, 12}, {10, 0}});
  PointH[4] = NoHeight;
  Calc_Sansya_Table(screen);
  ASSERT_GE(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, QStringLiteral("標高値が不正です。4"));
  EXPECT_TRUE(Sansya_Table_Incomplete());
  EXPECT_EQ(Cell(3, 5), QString());   // no totals row
  EXPECT_TRUE(screen.Calls_Named(QStringLiteral("Draw_Text_At_Point")).empty());
  EXPECT_TRUE(screen.grid_redraw);
  // Later redraws draw the division but no label of an unfinished total.
  screen.calls.clear();
  Calc_Sansya_Table(screen);
  EXPECT_TRUE(screen.Calls_Named(QStringLiteral("Draw_Text_At_Point")).empty());
  EXPECT_FALSE(screen.Calls_Named(QStringLiteral("Draw_Line_Clipped")).empty());
}

TEST_F(Sansya_Test, TablesDrawInMinchoAndGiveThePlanItsFontSizeBack) {
  // The font calls around what the tables draw, with the face or size given.
  auto font_steps = [&] {
    QStringList steps;
    for (const Plan_Call& c : screen.calls) {
      if (c.name == QStringLiteral("Set_Font_Name")) steps << c.name + QLatin1Char(' ') + c.text;
      else if (c.name == QStringLiteral("Set_Font_Size")) steps << c.name + QLatin1Char(' ') + QString::number(c.values[0]);
      else if (c.name == QStringLiteral("Draw_Text_At_Point") || c.name == QStringLiteral("Draw_Text_Beside_Point") ||
               c.name == QStringLiteral("Draw_Plan"))
        steps << c.name;
    }
    screen.calls.clear();
    return steps;
  };
  screen.plan_font_size = 13;
  Corners({{0, 0}, {0, 3}, {4, 0}});
  Calc_Sansya_Table(screen);
  EXPECT_EQ(font_steps(), (QStringList{"Set_Font_Name ＭＳ 明朝", "Draw_Text_At_Point", "Draw_Text_Beside_Point",
                                       "Set_Font_Size 13"}));
  // A table stopped at a missing height draws nothing and gives the size back.
  PointH[3] = NoHeight;
  SansyaDone = 0;
  Calc_Sansya_Table(screen);
  EXPECT_EQ(font_steps(), QStringList{"Set_Font_Size 13"});
  // The terrain table redraws the plan in Mincho, unless a height is missing.
  const std::vector<Sansya_Triangle> tin{{1, 2, 3}};
  Calc_Tin_Sansya_Table(screen, tin);
  EXPECT_EQ(font_steps(), QStringList{"Set_Font_Size 13"});
  PointH[3] = 10;
  Calc_Tin_Sansya_Table(screen, tin);
  EXPECT_EQ(font_steps(), (QStringList{"Set_Font_Name ＭＳ 明朝", "Draw_Plan", "Set_Font_Size 13"}));
  // Nothing to table: the plan's font is not touched.
  SelectedCount = 2;
  SansyaDone = 0;
  Calc_Sansya_Table(screen);
  EXPECT_EQ(font_steps(), QStringList{});
}

TEST_F(Sansya_Test, TerrainTrianglesAreTabledNearestFirst) {
  Corners({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {5, 5}});
  SelectedPoint[1] = 3;
  const std::vector<Sansya_Triangle> tin{{1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {4, 1, 5}};
  Calc_Tin_Sansya_Table(screen, tin);
  ASSERT_EQ(screen.cells.size(), 6u);
  // (2, 3, 5) and (3, 4, 5) lie equally near point 3 and keep their order.
  const QStringList first = Cell(1, 10).split(QLatin1Char(','));
  EXPECT_TRUE(first.contains(QStringLiteral("2")) && first.contains(QStringLiteral("3"))) << Cell(1, 10).toStdString();
  // Four sides of 10 m and 7.07 m (cut to 2 decimals): 4 x 24.992449.
  EXPECT_EQ(Cell(5, 9), QStringLiteral("99.969795㎡"));
  EXPECT_EQ(screen.Calls_Named(QStringLiteral("Draw_Plan")).size(), 1u);

  // The middle point without a height: one message per triangle, every row,
  // no slope cells, no totals and no redraw.
  PointH[5] = NoHeight;
  screen.calls.clear();
  Calc_Tin_Sansya_Table(screen, tin);
  EXPECT_EQ(messages.boxes.size(), 4u);
  for (int row = 1; row <= 4; ++row) {
    EXPECT_FALSE(Cell(row, 9).isEmpty()) << row;
    EXPECT_TRUE(Cell(row, 5).isEmpty()) << row;
  }
  EXPECT_EQ(Cell(5, 9), QString());   // the earlier totals do not stay
  EXPECT_TRUE(screen.Calls_Named(QStringLiteral("Draw_Plan")).empty());

  // No triangle: the header and the totals row of zeros.
  Calc_Tin_Sansya_Table(screen, {});
  ASSERT_EQ(screen.cells.size(), 2u);
  EXPECT_EQ(Cell(1, 5), QStringLiteral("0.000000㎡"));
}

}  // namespace
}  // namespace brolvex
