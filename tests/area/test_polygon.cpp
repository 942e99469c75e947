// The point-in-polygon test, the parcel's area with its outline, the
// neighbour test and the hatching.
#include "area/Polygon.h"

#include "Area_Test_Support.h"

namespace brolvex {
namespace {

// A ring of (X, Y) corners, closed by repeating the first.
struct Ring {
  // Index 0 is padding: corners sit at 1..n, the layout the polygon functions are given.
  std::vector<Double> x{0}, y{0};
  Ring(std::initializer_list<std::pair<Double, Double>> corners) {
    for (auto [cx, cy] : corners) x.push_back(cx), y.push_back(cy);
    // Closing reads x[1], so a ring needs at least one corner.
    x.push_back(x[1]);
    y.push_back(y[1]);
  }
  // The closing corner counts too, the padding does not: the four-corner square holds 6 elements
  // and gives 5.
  int n() const { return int(x.size()) - 1; }
  // The ring's y goes in before its x, although the tested point goes in x first; swapping either
  // pair would mirror one against the other.
  bool Outside(Double px, Double py) const { return Is_Outside_Polygon(n(), {0, px}, {0, py}, 1, y, x); }
};

TEST(Is_Outside_Polygon, SquareDiamondAndLargePolygons) {
  const Ring square{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  const Ring repeated{{0, 0}, {0, 10}, {0, 10}, {10, 10}, {10, 0}};   // an edge of zero length
  const Ring diamond{{0, 5}, {5, 10}, {10, 5}, {5, 0}};
  const Ring large{{0, 0}, {0, 5000}, {5000, 5000}, {5000, 0}};
  struct Case {
    const Ring* ring;
    Double x, y;
    bool outside;
  } cases[] = {
      {&square, 5, 5, false}, {&square, 15, 5, true}, {&square, -5, 5, true},
      // Boundary points, vertices included, are inside.
      {&square, 0, 5, false}, {&square, 10, 5, false}, {&square, 5, 0, false}, {&square, 5, 10, false},
      {&square, 0, 0, false}, {&square, 10, 10.00001, true},
      {&repeated, 5, 5, false}, {&repeated, 15, 5, true}, {&repeated, 0, 5, false},
      // Rays through vertices: through the boundary at (5, 0) and (5, 10),
      // only touching at (10, 5) and (0, 5).
      {&diamond, 5, -3, true}, {&diamond, 5, 3, false}, {&diamond, 10, -5, true}, {&diamond, 0, -1, true},
      {&diamond, 9.9, 5, false},
      // The ray has no length limit.
      {&large, 2500, 2500, false}, {&large, 2500, -1, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.ring->Outside(c.x, c.y), c.outside) << c.x << "," << c.y << " of a ring of " << c.ring->n();
}

TEST(Is_Outside_Polygon, TheTwoPointModeNeedsBothInside) {
  const Ring square{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  // The count 2 tests (5, 5) and (6, 6) together. The next two calls move one point out at a time,
  // to (16, 6) and then (15, 5), and either is enough for true.
  EXPECT_FALSE(Is_Outside_Polygon(square.n(), {0, 5, 6}, {0, 5, 6}, 2, square.y, square.x));
  EXPECT_TRUE(Is_Outside_Polygon(square.n(), {0, 5, 16}, {0, 5, 6}, 2, square.y, square.x));
  EXPECT_TRUE(Is_Outside_Polygon(square.n(), {0, 15, 6}, {0, 5, 6}, 2, square.y, square.x));
}

class Parcel_Area : public Area_Site {};

TEST_F(Parcel_Area, AreaAndOutlineUnderTheCoordinatePolicy) {
  Put_Points({{1, "1", 0, 0, 0}, {2, "2", 0, 10, 0}, {3, "3", 10, 10, 0}, {4, "4", 100.1239, 0, 0}});
  Recording_Screen screen;
  Select({1, 2, 3});
  // The flag 0 redraws the plan before the outline; the calls with 1 below draw the outline alone.
  // Legs of 10 and 10 give 50.
  EXPECT_DOUBLE_EQ(Calc_Kakuti_Area(screen, 0), 50);
  EXPECT_EQ(screen.Call_Names(),
            (QStringList{"Draw_Plan", "Draw_Line_Clipped", "Draw_Line_Clipped", "Draw_Line_Clipped"}));
  // The third line closes the outline, from point 3 back to point 1.
  EXPECT_EQ(screen.Calls_Named(QStringLiteral("Draw_Line_Clipped"))[2].values, (std::vector<Double>{10, 10, 0, 0}));
  EXPECT_EQ(screen.calls[1].colour, ColorRed);
  EXPECT_EQ(screen.calls[1].width, 2);
  // The corners the other way round, clockwise on the map: the same area.
  Select({3, 2, 1});
  EXPECT_DOUBLE_EQ(Calc_Kakuti_Area(screen, 1), 50);

  // With this at 0, the x of 100.1239 comes out with three decimals: cut to 100.123 or rounded to
  // 100.124.
  CoordFullDigits = 0;
  struct Case {
    Byte truncate;
    Double x;
  } cases[] = {{1, 100.123}, {0, 100.124}};
  for (const Case& c : cases) {
    CoordTruncate = c.truncate;
    screen.calls.clear();
    // Point 4 goes first so that its x is the first value of the first line. Two points still give
    // two lines, out and back.
    Select({4, 2});
    EXPECT_EQ(Calc_Kakuti_Area(screen, 1), 0);   // two points have no area
    ASSERT_EQ(screen.Call_Names(), (QStringList{"Draw_Line_Clipped", "Draw_Line_Clipped"}));
    EXPECT_DOUBLE_EQ(screen.calls[0].values[0], c.x);
  }
  Select({1});
  EXPECT_EQ(Calc_Kakuti_Area(screen, 0), 0);
}

TEST_F(Parcel_Area, NeighboursOnTheBoundary) {
  // The selection is a closed ring 5-8-9-12, so 12 and 5 are neighbours across its end. Direction
  // is 1 when b follows a and -1 when b comes before it.
  Select({5, 8, 9, 12});
  struct Case {
    Long a, b;
    bool edge;
    Integer direction;
  } cases[] = {{12, 5, true, 1}, {8, 5, true, -1}, {5, 9, false, 7}, {9, 8, true, -1}, {5, 5, false, 7}};
  for (const Case& c : cases) {
    // 7 is no valid direction, so finding it unchanged proves that a failed search leaves the
    // argument alone.
    Integer direction = 7;
    EXPECT_EQ(Find_Kakuti_Edge(c.a, c.b, direction), c.edge) << c.a << "-" << c.b;
    EXPECT_EQ(direction, c.direction) << c.a << "-" << c.b;
  }
}

TEST_F(Parcel_Area, FillingRedrawsOnlyWhenAskedAndPassesItsStyle) {
  Recording_Screen screen;
  const std::vector<Double> x{0, 0, 0, 10}, y{0, 0, 10, 10};
  // Here 1 asks for the redraw and 0 does not, the reverse of the flag of Calc_Kakuti_Area.
  Fill_Polygon(screen, 0, 3, x, y, FillUpwardDiagonal, 0xFFB4B4);
  Fill_Polygon(screen, 1, 3, x, y, FillSolid, 0xFFB4B4);
  EXPECT_EQ(screen.Call_Names(), (QStringList{"Fill_Polygon", "Draw_Plan", "Fill_Polygon"}));
  // The corners arrive as x, y pairs without the padding and without a closing corner.
  EXPECT_EQ(screen.calls[0].values, (std::vector<Double>{0, 0, 0, 10, 10, 10}));
  EXPECT_EQ(screen.calls[0].style, FillUpwardDiagonal);
  EXPECT_EQ(screen.calls[2].style, FillSolid);
  EXPECT_EQ(screen.Calls_Named(QStringLiteral("Draw_Plan"))[0].values, (std::vector<Double>{-1}));
}

}  // namespace
}  // namespace brolvex
