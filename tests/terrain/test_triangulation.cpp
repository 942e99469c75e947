#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <vector>

#include "terrain/Terrain_State.h"
#include "terrain/tin/Delaunay.h"
#include "terrain/Plain_Triangulation.h"

namespace brolvex {
namespace {

using Triangles = std::vector<std::array<Long, 3>>;

Triangles Live(Long n, std::vector<double> x, std::vector<double> y) {
  Triangulate_Vertices(n, x, y);
  Triangles out;
  for (Long j = 1; j <= TinTriangleCount; ++j) {
    const TinTriangleRec& t = TinTriangle[j];
    EXPECT_EQ(t.Deleted, 0);
    EXPECT_TRUE(t.VertexA < t.VertexB && t.VertexB < t.VertexC);
    EXPECT_LE(t.VertexC, n);
    out.push_back({t.VertexA, t.VertexB, t.VertexC});
  }
  return out;
}

// Lists of (X, Y) from 1.
std::pair<std::vector<double>, std::vector<double>> Lists(std::initializer_list<std::pair<double, double>> pts) {
  std::vector<double> x{0}, y{0};
  for (auto [px, py] : pts) {
    x.push_back(px);
    y.push_back(py);
  }
  return {x, y};
}

TEST(Triangulation, SmallCases) {
  struct Case {
    const char* what;
    std::initializer_list<std::pair<double, double>> points;
    Triangles expected;
  };
  const Case cases[] = {
      {"no vertex", {}, {}},
      {"two vertices", {{0, 0}, {10, 0}}, {}},
      {"a right triangle", {{0, 0}, {10, 0}, {0, 10}}, {{1, 2, 3}}},
      {"a flat triangle reaching a corner", {{0, 0}, {100, 0}, {50, 20}}, {}},
      {"a less flat one", {{0, 0}, {100, 0}, {50, 30}}, {{1, 2, 3}}},
      {"collinear", {{0, 0}, {5, 5}, {10, 10}}, {}},
      {"five points: no flat outline triangle",
       {{0, 0}, {10, 1}, {20, 0}, {9, 12}, {11, 5}},
       {{1, 2, 5}, {1, 4, 5}, {2, 3, 5}, {3, 4, 5}}},
      {"the second of two coincident points is left out",
       {{0, 0}, {10, 0}, {0, 0}, {0, 10}},
       {{1, 2, 4}}},
  };
  for (const Case& c : cases) {
    auto [x, y] = Lists(c.points);
    const Long n = static_cast<Long>(c.points.size());
    EXPECT_EQ(Live(n, x, y), c.expected) << c.what;
  }
}

TEST(Triangulation, EnclosingCornersAreAppended) {
  auto [x, y] = Lists({{0, 0}, {10, 0}, {0, 10}});
  Triangulate_Vertices(3, x, y);
  ASSERT_EQ(x.size(), 7u);
  // Centre (5, 5), r = half of sqrt(200) plus 0.5.
  const double r = std::sqrt(200.0) * 0.5 + 0.5;
  EXPECT_DOUBLE_EQ(x[4], 5 - 2 * r);
  EXPECT_DOUBLE_EQ(y[4], 5);
  EXPECT_DOUBLE_EQ(x[5], 5 + r);
  EXPECT_DOUBLE_EQ(y[6], 5 + std::sqrt(3.0) * r);
}

// The fast triangulation against the plain one, on random points in general
// position: the same live triangles.
TEST(Triangulation, SameTrianglesAsThePlainInsertion) {
  std::mt19937_64 random(20261215);
  for (Long n : {4, 30, 400, 5000}) {
    std::uniform_real_distribution<double> east(12000, 13000), north(-35000, -34000);
    std::vector<double> x{0}, y{0};
    for (Long i = 0; i < n; ++i) {
      x.push_back(north(random));
      y.push_back(east(random));
    }
    Triangles plain = tin_test::Plain_Triangulate(n, x, y);
    std::sort(plain.begin(), plain.end());
    EXPECT_EQ(Live(n, x, y), plain) << n << " points";
  }
}

// On a roundabout surveyed to the millimetre (points on circles, many of
// them almost cocircular) every interior edge has exactly two triangles and
// every outline edge one: no edge is shared by three. (The plain insertion
// with its rounded circle tests gives an edge of six triangles here.)
TEST(Triangulation, NoEdgeOfThreeTrianglesOnNearlyCocircularPoints) {
  std::vector<double> x{0}, y{0};
  for (double radius : {10.0, 12.0, 15.0, 20.0})
    for (int k = 0; k < 72; ++k) {
      const double a = k * 2 * 3.14159265358979 / 72;
      x.push_back(std::round((-34500 + radius * std::cos(a)) * 1000) / 1000);
      y.push_back(std::round((12500 + radius * std::sin(a)) * 1000) / 1000);
    }
  const Long n = static_cast<Long>(x.size()) - 1;
  const Triangles live = Live(n, x, y);
  ASSERT_FALSE(live.empty());
  std::map<std::pair<Long, Long>, int> edges;
  for (const auto& t : live)
    for (auto e : {std::pair{t[0], t[1]}, std::pair{t[0], t[2]}, std::pair{t[1], t[2]}}) ++edges[e];
  for (const auto& [edge, count] : edges) EXPECT_LE(count, 2) << edge.first << "-" << edge.second;
}

// Large lists (up to 100,000 vertices, more than the site list holds), with
// points repeated at the positions of earlier and later ones and a grid of
// cocircular points, give the triangle lists, in their order, that they
// gave before the triangulation was made faster (their hashes were taken
// then).
TEST(Triangulation, LargeListsKeepTheirTriangles) {
  const auto hash = [] {
    unsigned long long h = 1469598103934665603ull;
    auto mix = [&](long v) {
      for (int k = 0; k < 4; ++k) {
        h ^= (v >> (8 * k)) & 0xFF;
        h *= 1099511628211ull;
      }
    };
    mix(TinTriangleCount);
    for (Long j = 1; j <= TinTriangleCount; ++j) {
      mix(TinTriangle[j].VertexA);
      mix(TinTriangle[j].VertexB);
      mix(TinTriangle[j].VertexC);
      mix(TinTriangle[j].Deleted);
    }
    return h;
  };
  struct Case {
    int set;
    Long n;
    Long count;
    unsigned long long hash;
  } const cases[] = {{0, 29999, 59281, 0x6e2c98f0cf665986ull},
                     {1, 29999, 59336, 0x8a9c0e86043a0ecdull},
                     {2, 10000, 19713, 0xc0edd753ff17f65full},
                     {3, 1000, 1935, 0x3a9ebf3e1331c3beull},
                     {4, 100000, 197778, 0x349d1c8e22eeff52ull}};
  for (const Case& c : cases) {
    std::mt19937_64 r(20261216 + c.set);
    std::uniform_real_distribution<double> u(0, 1000);
    std::vector<double> x{0}, y{0};
    for (Long i = 1; i <= c.n; ++i) {
      if (c.set == 1) {
        // A 1 m grid, rows of 173 points.
        x.push_back(-35000 + double((i - 1) / 173));
        y.push_back(12000 + double((i - 1) % 173));
      } else if (i > 10 && i % 97 == 0) {
        const Long j = 1 + Long(u(r) * (i - 1) / 1000);
        x.push_back(x[j]);
        y.push_back(y[j]);
      } else {
        x.push_back(-35000 + u(r));
        y.push_back(12000 + u(r));
      }
    }
    if (c.set == 1) {
      // Point 5 at point 17's place (a later one), 400 at point 2's.
      x[5] = x[17];
      y[5] = y[17];
      x[400] = x[2];
      y[400] = y[2];
    }
    Triangulate_Vertices(c.n, x, y);
    EXPECT_EQ(TinTriangleCount, c.count) << "set " << c.set;
    EXPECT_EQ(hash(), c.hash) << "set " << c.set;
  }
}

}  // namespace
}  // namespace brolvex
