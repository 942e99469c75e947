#include <random>

#include "geodesy/CogoModes.h"
#include "terrain/Terrain_Test.h"
#include "terrain/tin/Tin_Volume.h"

namespace brolvex {
namespace {

using tin_test::Terrain_Test;

class Tin_Volume : public Terrain_Test {
 protected:
  // Adds the points (X, Y, H) and gives their indices.
  std::vector<Long> Points(std::initializer_list<std::array<Double, 3>> pts) {
    std::vector<Long> out;
    for (const auto& p : pts) out.push_back(Add(p[0], p[1], p[2]));
    return out;
  }
  static Double Polygon_Area(const std::vector<Long>& b) {
    std::vector<Double> x{0}, y{0};
    for (Long p : b) {
      x.push_back(PointX[p]);
      y.push_back(PointY[p]);
    }
    return std::abs(Calc_Polygon_Double_Area(0, static_cast<int>(b.size()), x, y)) / 2;
  }
};

TEST_F(Tin_Volume, LShapedBoundary) {
  const std::vector<Long> b = Points({{0, 0, 1}, {1, 21, 2}, {9, 22, 3}, {10, 9, 4}, {22, 8, 5}, {23, 1, 6}});
  const Tin_Volume_Result r = Calc_Tin_Volume(1, 1, b, QStringLiteral("L"));
  EXPECT_TRUE(r.refusal.isEmpty());
  EXPECT_EQ(r.count, 4);
  EXPECT_NEAR(r.area, 293, 1e-9);
  EXPECT_NEAR(r.volume, 667.666667, 1e-6);
  std::vector<Double> areas;
  for (const TinTriangleRec& t : r.triangles) areas.push_back(t.Area);
  std::sort(areas.begin(), areas.end());
  EXPECT_EQ(areas, (std::vector<Double>{41.5, 52.5, 98.5, 100.5}));
  // Nothing is drawn or written with the boundary alone.
  EXPECT_TRUE(screen_.Calls_Named(QStringLiteral("Draw_Line_Clipped")).empty());
  EXPECT_FALSE(QDir(GenbaFolder + QStringLiteral("体積")).exists());
  // Picked backwards or from another corner: the same triangles.
  const Tin_Volume_Result back = Calc_Tin_Volume(1, 1, {b[3], b[2], b[1], b[0], b[5], b[4]}, QString());
  EXPECT_NEAR(back.area, 293, 1e-9);
  EXPECT_NEAR(back.volume, 667.666667, 1e-6);
}

TEST_F(Tin_Volume, BoundaryEdgeWithAPointInside) {
  const std::vector<Long> p = Points({{0, 0, 1}, {10, 1, 2}, {20, 0, 3}, {9, 12, 4}, {11, 5, 5}});
  const std::vector<Long> boundary = {p[0], p[2], p[3]};
  const Tin_Volume_Result outer = Calc_Tin_Volume(1, 1, boundary, QStringLiteral("A1"));
  EXPECT_EQ(outer.count, 1);
  EXPECT_NEAR(outer.area, 120, 1e-9);
  EXPECT_NEAR(outer.volume, 200, 1e-9);
  const Tin_Volume_Result whole = Calc_Tin_Volume(1, 0, boundary, QStringLiteral("A1"));
  EXPECT_EQ(whole.count, 5);
  EXPECT_NEAR(whole.area, 120, 1e-9);
  EXPECT_NEAR(whole.volume, 271.333333, 1e-6);
  EXPECT_NEAR(whole.volume - outer.volume, 71.333333, 1e-6);
  std::vector<Double> areas;
  for (const TinTriangleRec& t : whole.triangles) areas.push_back(t.Area);
  std::sort(areas.begin(), areas.end());
  EXPECT_EQ(areas, (std::vector<Double>{10, 19.5, 20.5, 26.5, 43.5}));
  // The model is drawn and written, the surface named after the parcel.
  EXPECT_EQ(screen_.Calls_Named(QStringLiteral("Draw_Line_Clipped")).size(), 15u);
  const QByteArray xml = Site_File(QStringLiteral("体積/LandXML_A1.xml"));
  EXPECT_EQ(xml.count("<F>"), 5);
  EXPECT_EQ(xml.count("<P id="), 5);
  EXPECT_FALSE(xml.contains("CoordinateSystem"));
  EXPECT_TRUE(xml.contains("</Units>\r\n<Project name="));
  EXPECT_FALSE(Site_File(QStringLiteral("体積/TIN3D.txt")).isEmpty());
}

// The triangles cover the boundary exactly, whatever its shape: the U whose
// notch the unconstrained model fills, and random star-shaped parcels.
TEST_F(Tin_Volume, TrianglesCoverTheBoundary) {
  const std::vector<Long> u =
      Points({{0, 0, 1}, {1, 31, 1}, {11, 30, 1}, {10, 21, 1}, {3, 20, 1}, {2, 11, 1}, {11, 10, 1}, {12, 1, 1}});
  EXPECT_NEAR(Calc_Tin_Volume(1, 1, u, QString()).area, 230, 1e-9);
  std::mt19937 random(47);
  std::uniform_real_distribution<double> radius(20, 100), noise(-0.5, 0.5);
  for (int trial = 0; trial < 20; ++trial) {
    PointCount = 0;
    std::vector<Long> b;
    const int n = 5 + trial * 3;
    for (int k = 0; k < n; ++k) {
      const double a = (k + noise(random) * 0.8) * 2 * 3.14159265358979 / n, r = radius(random);
      b.push_back(Add(-35000 + r * std::cos(a), 12000 + r * std::sin(a), 10 + noise(random)));
    }
    for (int k = 0; k < 200; ++k) Add(-35000 + noise(random) * 200, 12000 + noise(random) * 200, 11);
    const Tin_Volume_Result r = Calc_Tin_Volume(10, 0, b, QStringLiteral("S"));
    ASSERT_TRUE(r.refusal.isEmpty()) << trial;
    EXPECT_NEAR(r.area, Polygon_Area(b), 1e-6 * Polygon_Area(b)) << trial;
  }
}

TEST_F(Tin_Volume, WhichPointsAreInside) {
  const std::vector<Long> b = Points({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}});
  const Long on_edge_a = Add(10, 5, 1), on_edge_b = Add(0, 5, 1), deleted = Add(5, 5, 1, 99), excluded = Add(3, 3, 1),
             outside = Add(20, 5, 1);
  TinDeletedNo = {0, static_cast<Integer>(excluded), 0};
  TinDeletedCount = 1;
  Tin_Vertices v;
  const Tin_Volume_Result r = Calc_Tin_Volume(0, 0, b, QStringLiteral("Q"), &v);
  EXPECT_NEAR(r.area, 100, 1e-9);
  std::vector<Long> vertices(v.VertexPoint.begin() + 1, v.VertexPoint.end());
  // The boundary in picking order, then the points on its edges (inside by
  // rule); the deleted, the excluded and the outside point are no vertices.
  EXPECT_EQ(vertices, (std::vector<Long>{b[0], b[1], b[2], b[3], on_edge_a, on_edge_b}));
  (void)deleted;
  (void)outside;
}

TEST_F(Tin_Volume, Refusals) {
  const std::vector<Long> b = Points({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}});
  const Long low = Add(5, 5, -9999);
  PointName[low] = QStringLiteral("N7");
  Tin_Volume_Result r = Calc_Tin_Volume(0, 0, b, QStringLiteral("Q"));
  EXPECT_EQ(r.refusal, QStringLiteral("標高のない点があります。\r\nN7"));
  // Without the points inside the boundary the point does not matter.
  EXPECT_TRUE(Calc_Tin_Volume(0, 1, b, QStringLiteral("Q")).refusal.isEmpty());
  // A boundary whose edges cross.
  r = Calc_Tin_Volume(0, 1, {b[0], b[2], b[1], b[3]}, QStringLiteral("Q"));
  EXPECT_EQ(r.refusal, QStringLiteral("境界線が交差しています。"));
  // Repeated picks and points at one place add no edge.
  const Long twin = Add(10, 10, 0);
  r = Calc_Tin_Volume(0, 1, {b[0], b[1], b[1], b[2], twin, b[3], b[0]}, QStringLiteral("Q"));
  EXPECT_TRUE(r.refusal.isEmpty());
  EXPECT_NEAR(r.area, 100, 1e-9);
  EXPECT_EQ(Calc_Tin_Volume(0, 1, {b[0], b[1], b[1]}, QString()).refusal, QStringLiteral("計算できません。"));
  // A parcel name cannot lead the surface out of the volume folder.
  Calc_Tin_Volume(0, 2, b, QStringLiteral("../x"));
  EXPECT_FALSE(QFile::exists(GenbaFolder + QStringLiteral("x.xml")));
  EXPECT_TRUE(QFile::exists(GenbaFolder + QStringLiteral("体積/LandXML____x.xml")));
}

}  // namespace
}  // namespace brolvex
