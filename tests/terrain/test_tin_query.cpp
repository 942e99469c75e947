/*
 * Checks height and triangle look-ups on the model Make_Tin has just built from the fixture's
 * points, and the inside test on bare corner positions, which needs no model.
 */
#include "terrain/Terrain_Test.h"
#include "terrain/tin/Tin_Build.h"
#include "terrain/tin/Tin_Query.h"

namespace brolvex {
namespace {

using tin_test::Terrain_Test;

class Tin_Query : public Terrain_Test {};

TEST_F(Tin_Query, HeightOnTheTrianglesPlane) {
  Add(0, 0, 10);
  Add(10, 0, 20);
  Add(0, 10, 30);
  ASSERT_EQ(Make_Tin().triangles, 1);
  struct Case {
    Double x, y, h;
  };
  // The plane is H = 10 + X + 2Y, so (2, 3) gives 10 + 2 + 6 = 18; corners and edges count as
  // inside.
  for (const Case& c : {Case{2, 3, 18}, Case{10, 0, 20}, Case{5, 5, 25}, Case{6, 6, -9999}, Case{-0.001, 0, -9999}})
    EXPECT_NEAR(Get_Tin_Height(c.x, c.y), c.h, 1e-9) << c.x << "," << c.y;
  // The query reads the points as they are now.
  PointH[2] = 40;
  // Now H = 10 + 3X + 2Y, so 10 + 6 + 6 = 22 without another Make_Tin.
  EXPECT_NEAR(Get_Tin_Height(2, 3), 22, 1e-9);
  PointH[2] = -9999;
  EXPECT_EQ(Get_Tin_Height(2, 3), -9999);
}

TEST_F(Tin_Query, SharedEdgeBelongsToTheFirstTriangle) {
  Add(0, 0, 0);
  Add(10, 0, 0);
  Add(0, 10, 0);
  Add(10, 10, 5);
  ASSERT_EQ(Make_Tin().triangles, 2);
  // The square's centre lies on the shared diagonal, whichever way the square is split.
  const Long first = Find_Tin_Triangle(5, 5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(Find_Tin_Triangle(20, 20), 0);
}

TEST(Tin_Query_Plain, InsideTriangle) {
  const Plan_Position a{0, 0}, b{10, 0}, c{0, 10};
  EXPECT_EQ(Is_In_Triangle(a, b, c, {1, 1}), -1);
  EXPECT_EQ(Is_In_Triangle(a, b, c, {5, 5}), -1);    // on the edge
  EXPECT_EQ(Is_In_Triangle(a, b, c, {6, 6}), 0);
  EXPECT_EQ(Is_In_Triangle(a, b, {20, 0}, {1, 0}), 0);  // collinear corners
}

}  // namespace
}  // namespace brolvex
