// The terrain triangulation done the slow, plain way, as the reference the
// program's fast triangulation is checked against: Bowyer-Watson insertion
// inside the enclosing triangle, every live triangle's circumcircle tested
// for every new vertex, candidates of the removed triangles' edges, pairs of
// equal candidates dropped, then every triangle touching a corner removed.
// Gives the live triangles, vertices ascending, in creation order.
#pragma once

#include <array>
#include <cmath>
#include <vector>

#include "terrain/tin/Delaunay.h"

namespace brolvex::tin_test {

struct Plain_Triangle {
  int deleted = 0;
  Long a = 0, b = 0, c = 0;
};

inline int Calc_Circumcircle(double xa, double ya, double xb, double yb, double xc, double yc, double& cx,
                             double& cy, double& r) {
  const double d = 2 * ((xc - xa) * (yb - ya) - (yc - ya) * (xb - xa));
  if (d == 0) {
    r = 0;
    return 1;
  }
  const double hb = xb * xb - xa * xa + yb * yb - ya * ya;
  const double hc = xc * xc - xa * xa + yc * yc - ya * ya;
  cy = ((xc - xa) * hb - (xb - xa) * hc) / d;
  if (xb - xa != 0) cx = (hb * 0.5 - (yb - ya) * cy) / (xb - xa);
  else cx = (hc * 0.5 - (yc - ya) * cy) / (xc - xa);
  r = std::sqrt((cx - xa) * (cx - xa) + (cy - ya) * (cy - ya));
  return 0;
}

inline int Is_In_Circle(double px, double py, double cx, double cy, double r) {
  const double s = (px - cx) * (px - cx) + (py - cy) * (py - cy);
  return r * r > s ? 1 : 0;
}

// x, y: 1-based, vertices 1..n; the corners are appended here.
inline std::vector<std::array<Long, 3>> Plain_Triangulate(Long n, std::vector<double> x, std::vector<double> y) {
  x.resize(n + 4);
  y.resize(n + 4);
  double ex[4], ey[4];
  Calc_Enclosing_Triangle(n, x, y, ex, ey);
  for (int k = 1; k <= 3; ++k) {
    x[n + k] = ex[k];
    y[n + k] = ey[k];
  }
  std::vector<Plain_Triangle> tri{{}, {0, n + 1, n + 2, n + 3}};
  std::vector<Plain_Triangle> cand;
  for (Long i = 1; i <= n; ++i) {
    const std::size_t m = tri.size();
    for (std::size_t j = 1; j < m; ++j) {
      Plain_Triangle& t = tri[j];
      if (t.deleted != 0) continue;
      double cx = 0, cy = 0, r = 0;
      if (Calc_Circumcircle(x[t.a], y[t.a], x[t.b], y[t.b], x[t.c], y[t.c], cx, cy, r) != 0) continue;
      if (Is_In_Circle(x[i], y[i], cx, cy, r) != 1) continue;
      // Remove_Tin_Triangle
      t.deleted = -1;
      for (auto [p, q] : {std::pair{t.a, t.b}, std::pair{t.a, t.c}, std::pair{t.b, t.c}}) {
        if (i == p || i == q) continue;
        Long s1 = p, s2 = q, s3 = i;
        Sort_Three(s1, s2, s3);
        cand.push_back({0, s1, s2, s3});
      }
    }
    // Drop_Double_Candidates
    for (std::size_t p = 0; p < cand.size(); ++p)
      for (std::size_t q = p + 1; q < cand.size(); ++q)
        if (cand[p].a == cand[q].a && cand[p].b == cand[q].b && cand[p].c == cand[q].c)
          cand[p].deleted = cand[q].deleted = -1;
    for (const Plain_Triangle& c : cand)
      if (c.deleted == 0) tri.push_back({0, c.a, c.b, c.c});
    cand.clear();
  }
  std::vector<std::array<Long, 3>> live;
  for (std::size_t j = 1; j < tri.size(); ++j) {
    const Plain_Triangle& t = tri[j];
    if (t.deleted != 0 || t.a > n || t.b > n || t.c > n) continue;
    live.push_back({t.a, t.b, t.c});
  }
  return live;
}

}  // namespace brolvex::tin_test
