/*
 * Splits the picked parcel into triangles and leaves them in the shared triangle state that the
 * table and the drawing read. Divide_Parcel_Sansya copies the parcel, has Triangulate_Parcel lay
 * diagonals and read off the triangles, repeats Improve_Sansya_Sweep to exchange diagonals, then
 * numbers and stores the result. Vertices are indices into PointX and PointY, and the parcel,
 * triangle and numbered edge lists leave slot 0 unused. SansyaDone is set last, once the state is
 * filled.
 */
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "area/Area_State.h"
#include "area/Polygon.h"
#include "area/Sansya.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/State.h"
#include "plan/PlanState.h"
#include "platform/Messages.h"

namespace brolvex {

namespace {

struct Candidate {
  Long start, end;
  Double length;
};

// Round((low + high) / 2) with halves to the even number.
int Middle(int low, int high) { return int(std::nearbyint((low + high) / 2.0)); }

// The quicksort of the candidates and of the numbering keys: ascending, equal
// entries left where exactly this procedure leaves them.
template <class T, class Less>
void Quick_Sort(std::vector<T>& v, int low, int high, Less less) {
  // The pivot is a copy, because the swaps below may move the element it came from. Halves go to
  // the even number, so the range 1..4 takes entry 2 and 3..4 takes entry 4; another rounding
  // could change the order of equal entries.
  const T pivot = v[Middle(low, high)];
  int i = low, j = high;
  for (;;) {
    while (less(v[i], pivot)) ++i;
    while (less(pivot, v[j])) --j;
    if (i >= j) break;
    std::swap(v[i], v[j]);
    ++i;
    --j;
  }
  if (low < i - 1) Quick_Sort(v, low, i - 1, less);
  if (j + 1 < high) Quick_Sort(v, j + 1, high, less);
}

// The candidate diagonals low..high in ascending order of length; of equal
// lengths the one this quicksort puts first is tried first.
void Sort_Diagonals_By_Length(std::vector<Candidate>& candidates, int low, int high) {
  Quick_Sort(candidates, low, high, [](const Candidate& a, const Candidate& b) { return a.length < b.length; });
}

bool Same_Position(Long a, Long b) {
  // Points are compared by place, not by index, so two site points that round to the same 3
  // decimals count as one corner.
  return Round_Decimals(PointX[a], 3) == Round_Decimals(PointX[b], 3) &&
         Round_Decimals(PointY[a], 3) == Round_Decimals(PointY[b], 3);
}

Double Distance(Long a, Long b) { return Calc_Distance(PointX[a], PointY[a], PointX[b], PointY[b]); }

bool Has_Twin_Edge(const std::vector<Sansya_Edge>& edges, const std::vector<bool>& done, std::size_t e) {
  for (std::size_t k = 1; k < edges.size(); ++k) {
    if (k == e || done[k]) continue;
    if ((edges[k].start == edges[e].start && edges[k].end == edges[e].end) ||
        (edges[k].start == edges[e].end && edges[k].end == edges[e].start))
      return true;
  }
  return false;
}

std::vector<std::size_t> List_Edges_At_Point(const std::vector<Sansya_Edge>& edges, const std::vector<bool>& done,
                                             std::size_t e, Long v) {
  std::vector<std::size_t> out;
  for (std::size_t k = 1; k < edges.size(); ++k)
    if (k != e && !done[k] && (edges[k].start == v || edges[k].end == v)) out.push_back(k);
  return out;
}

// The four outer edges as a closed chain of corners K1..K4 (slot 0 unused);
// fewer corners when they do not close.
std::vector<Long> Order_Quad_Edges(const std::vector<Sansya_Edge>& outer) {
  std::vector<Long> corners{0, outer[0].start};
  std::vector<bool> taken(outer.size(), false);
  taken[0] = true;
  Long current = outer[0].end;
  std::size_t last = 0;
  while (current != corners[1] && corners.size() < 5) {
    corners.push_back(current);
    bool found = false;
    // The search starts after the edge last used and wraps round. Outer edges 1-2, 2-3, 1-4, 3-4
    // are followed from 2 to 3, then past 1-4 to 3-4, and back over 1-4, which gives the corners
    // 1, 2, 3, 4.
    for (std::size_t step = 1; step <= outer.size() && !found; ++step) {
      const std::size_t k = (last + step) % outer.size();
      if (taken[k]) continue;
      if (outer[k].start == current || outer[k].end == current) {
        taken[k] = true;
        last = k;
        current = outer[k].start == current ? outer[k].end : outer[k].start;
        found = true;
      }
    }
    if (!found) break;
  }
  return corners;
}

// New triangles t and u of the quadrilateral of two triangles with a shared side.
void Retriangulate_Quad(Sansya_Triangle& t, Sansya_Triangle& u, const std::vector<Sansya_Edge>& outer) {
  const std::vector<Long> k = Order_Quad_Edges(outer);
  // Slot 0 plus four corners make five entries. Without a full chain both triangles stay as they
  // were.
  if (k.size() != 5) return;
  const std::vector<Sansya_Edge> chain{{k[1], k[2]}, {k[2], k[3]}, {k[3], k[4]}, {k[4], k[1]}};
  auto inadmissible = [&](Long p, Long q) { return Crosses_Any_Edge(chain, p, q) || Is_Midpoint_Outside(chain, p, q); };
  bool use_24;
  // A diagonal is ruled out when it crosses an outer side or its midpoint is not inside, as can
  // happen in a quadrilateral with a reflex corner. If 1-3 is ruled out, 2-4 is taken without a
  // test of its own.
  if (inadmissible(k[1], k[3])) {
    use_24 = true;
  } else if (inadmissible(k[2], k[4])) {
    use_24 = false;
  } else {
    // The first two triangles belong to diagonal 1-3, the last two to diagonal 2-4. Whichever
    // diagonal owns the triangle with the least value h is rejected. The strict comparison keeps
    // the earlier triangle on a tie, so a tie between the diagonals selects 2-4.
    const Long tris[4][3] = {{k[1], k[2], k[3]}, {k[1], k[3], k[4]}, {k[1], k[2], k[4]}, {k[2], k[3], k[4]}};
    Double least = 999999;
    int kept = 0;
    for (int i = 0; i < 4; ++i) {
      Long b = 0, c = 0;
      const Long a = Order_By_Longest_Side(tris[i][0], tris[i][1], tris[i][2], b, c);
      const Double h = Calc_Foot_Point(PointX[a], PointY[a], PointX[b], PointY[b], PointX[c], PointY[c]);
      if (h < least) least = h, kept = i + 1;
    }
    use_24 = kept == 1 || kept == 2;
  }
  if (use_24) {
    u = {k[1], k[2], k[4]};
    t = {k[2], k[3], k[4]};
  } else {
    u = {k[1], k[2], k[3]};
    t = {k[1], k[3], k[4]};
  }
}

Sansya_Triangle Longest_Side_Order(const Sansya_Triangle& t) {
  Sansya_Triangle o;
  o.first = Order_By_Longest_Side(t.first, t.second, t.third, o.second, o.third);
  return o;
}

}  // namespace

bool Is_Midpoint_Outside(const std::vector<Sansya_Edge>& sides, Long p, Long q) {
  std::vector<Polygon_Edge> edges;
  for (const Sansya_Edge& s : sides)
    edges.push_back({PointX[s.start], PointY[s.start], PointX[s.end], PointY[s.end]});
  return Is_Outside_Edges((PointX[p] + PointX[q]) * 0.5, (PointY[p] + PointY[q]) * 0.5, edges, true);
}

bool Crosses_Any_Edge(const std::vector<Sansya_Edge>& edges, Long p, Long q) {
  for (const Sansya_Edge& e : edges) {
    Double x = 0, y = 0;
    if (Calc_Line_Intersection(1, PointX[e.start], PointY[e.start], PointX[e.end], PointY[e.end], PointX[p],
                               PointY[p], PointX[q], PointY[q], x, y))
      continue;
    // Segments meeting at a common corner do not count as crossing; otherwise a diagonal would be
    // refused by the sides at its own ends.
    if (Same_Position(e.start, p) || Same_Position(e.start, q) || Same_Position(e.end, p) || Same_Position(e.end, q))
      continue;
    return true;
  }
  return false;
}

std::vector<Sansya_Triangle> Build_Triangles_From_Edges(const std::vector<Sansya_Edge>& edges) {
  std::vector<Sansya_Triangle> out{{}};
  std::vector<bool> done(edges.size(), false);
  for (std::size_t e = 1; e < edges.size(); ++e) {
    if (done[e] || Has_Twin_Edge(edges, done, e)) continue;
    const Long s = edges[e].start, t = edges[e].end;
    // The base edge s-t is closed by one edge from s and one from t that meet at x. With edges
    // 1-2, 2-3, 3-4, 4-1 and 1-3, the first yields triangle 1, 2, 3 and the third yields 3, 4, 1.
    const auto at_start = List_Edges_At_Point(edges, done, e, s);
    const auto at_end = List_Edges_At_Point(edges, done, e, t);
    for (std::size_t a : at_start) {
      const Long x = edges[a].start == s ? edges[a].end : edges[a].start;
      for (std::size_t b : at_end) {
        if (edges[b].start == x || edges[b].end == x) {
          out.push_back({s, t, x});
          break;
        }
      }
    }
    // A finished base edge drops out of the later searches, so its triangles are not found again
    // from their other sides.
    done[e] = true;
  }
  return out;
}

std::vector<Sansya_Triangle> Triangulate_Parcel(const std::vector<Long>& parcel) {
  const int n = int(parcel.size()) - 1;
  std::vector<Long> p = parcel;
  p.push_back(p[1]);
  SansyaOutlineCount = n;
  SansyaOutlinePoint.assign(n + 2, 0);
  SansyaOutlineNext.assign(n + 2, 0);
  std::vector<Sansya_Edge> edges{{}}, sides;
  for (int k = 1; k <= n; ++k) {
    edges.push_back({p[k], p[k + 1]});
    sides.push_back({p[k], p[k + 1]});
    SansyaOutlinePoint[k] = p[k];
    SansyaOutlineNext[k] = p[k + 1];
  }
  std::vector<Candidate> candidates{{0, 0, 0}};
  auto consider = [&](int i, int j) {
    if (!Is_Midpoint_Outside(sides, p[i], p[j])) candidates.push_back({p[i], p[j], Distance(p[i], p[j])});
  };
  // Point 1 stops at n - 1 because 1-n is the closing side. For n = 5 the pairs considered are
  // 1-3, 1-4, 2-4, 2-5 and 3-5.
  for (int j = 3; j <= n - 1; ++j) consider(1, j);
  for (int i = 2; i <= n - 1; ++i)
    for (int j = i + 2; j <= n; ++j) consider(i, j);
  const int count = int(candidates.size()) - 1;
  if (n > 3 && count > 0) Sort_Diagonals_By_Length(candidates, 1, count);
  for (int c = 1; c <= count; ++c) {
    // The list is rebuilt for each candidate so that diagonals just accepted block the longer ones
    // that follow. Slot 0 is left out, as it holds no real edge.
    const std::vector<Sansya_Edge> taken(edges.begin() + 1, edges.end());
    if (!Crosses_Any_Edge(taken, candidates[c].start, candidates[c].end))
      edges.push_back({candidates[c].start, candidates[c].end});
  }
  return Build_Triangles_From_Edges(edges);
}

bool Improve_Sansya_Sweep(std::vector<Sansya_Triangle>& tri) {
  const int m = int(tri.size()) - 1;
  bool changed = false;
  auto sides_of = [](const Sansya_Triangle& t) {
    return std::vector<Sansya_Edge>{{t.first, t.second}, {t.first, t.third}, {t.second, t.third}};
  };
  for (int t = 1; t <= m; ++t) {
    for (int u = 1; u <= m; ++u) {
      if (u == t) continue;
      // The sides are read anew for each pair, since an earlier u in this sweep may have changed
      // triangle t.
      const auto st = sides_of(tri[t]), su = sides_of(tri[u]);
      int l = -1, k = -1;
      for (int i = 0; i < 3 && l < 0; ++i)
        for (int j = 0; j < 3 && l < 0; ++j)
          if ((st[i].start == su[j].start && st[i].end == su[j].end) ||
              (st[i].start == su[j].end && st[i].end == su[j].start))
            l = i, k = j;
      if (l < 0) continue;
      std::vector<Sansya_Edge> outer;
      for (int i = 0; i < 3; ++i)
        if (i != l) outer.push_back(st[i]);
      for (int j = 0; j < 3; ++j)
        if (j != k) outer.push_back(su[j]);
      const Sansya_Triangle old = Longest_Side_Order(tri[t]);
      Retriangulate_Quad(tri[t], tri[u], outer);
      tri[t] = Longest_Side_Order(tri[t]);
      tri[u] = Longest_Side_Order(tri[u]);
      // The two triangles may come back exchanged between t and u, so a change is counted only
      // when neither equals the old t, compared vertex by vertex in order.
      if (!(old == tri[t]) && !(old == tri[u])) changed = true;
    }
  }
  return changed;
}

int Is_Not_Triangle(Double a, Double b, Double c, Double& longest) {
  // A zero side returns before longest is assigned, so the caller's value stays.
  if (a == 0 || b == 0 || c == 0) return -1;
  longest = std::max({0.0, a, b, c});
  const Double l = Round_Decimals(longest, 3);
  // The sum must be strictly greater than the longest side: 3, 4, 5 passes, while 3, 4, 7 is flat
  // and gives -1.
  if (Round_Decimals(a, 3) == l) return b + c > a ? 0 : -1;
  if (Round_Decimals(b, 3) == l) return a + c > b ? 0 : -1;
  if (Round_Decimals(c, 3) == l) return a + b > c ? 0 : -1;
  return -1;
}

int Count_Bad_Triangles(const std::vector<Sansya_Triangle>& tri) {
  int bad = 0;
  for (std::size_t i = 1; i < tri.size(); ++i) {
    const Sansya_Triangle& t = tri[i];
    Double longest = 0;
    if (Is_Not_Triangle(Round_Decimals(Distance(t.second, t.third), 3), Round_Decimals(Distance(t.first, t.third), 3),
                        Round_Decimals(Distance(t.first, t.second), 3), longest) == -1)
      ++bad;
  }
  return bad;
}

Long Order_By_Longest_Side(Long p, Long q, Long r, Long& second, Long& third) {
  const Double d1 = Distance(q, r), d2 = Distance(p, r), d3 = Distance(p, q);
  Long apex = p;
  second = q, third = r;
  // On equal lengths the later test wins, so an equilateral triangle gets r as its apex, with p
  // and q as the other two.
  if (d2 >= d1 && d2 >= d3) apex = q, second = p, third = r;
  if (d3 >= d1 && d3 >= d2) apex = r, second = p, third = q;
  return apex;
}

void Number_Sansya_Triangles(const std::vector<Long>& parcel, std::vector<Sansya_Triangle>& tri) {
  const int n = int(parcel.size()) - 1;
  const int m = int(tri.size()) - 1;
  auto position = [&](Long v) {
    int found = 0;
    for (int k = 1; k <= n; ++k)
      if (parcel[k] == v) found = k;
    return found;
  };
  std::vector<QString> keys(m + 1);
  for (int i = 1; i <= m; ++i) {
    int pos[3] = {position(tri[i].first), position(tri[i].second), position(tri[i].third)};
    std::sort(pos, pos + 3);
    // Four padded digits make text order agree with number order up to position 9999: positions
    // 12, 3 and 7 give 000300070012.
    for (int p : pos) keys[i] += QStringLiteral("%1").arg(p, 4, 10, QLatin1Char('0'));
  }
  if (m >= 1) Quick_Sort(keys, 1, m, [](const QString& a, const QString& b) { return a < b; });
  for (int i = 1; i <= m;) {
    int j = i;
    while (j + 1 <= m && keys[j + 1].left(4) == keys[i].left(4)) ++j;
    // Triangles with the same lowest position are put in descending order, so 1-2-3 and 1-3-4 come
    // out as 1-3-4, then 1-2-3.
    std::reverse(keys.begin() + i, keys.begin() + j + 1);
    i = j + 1;
  }
  for (int i = 1; i <= m; ++i)
    tri[i] = {parcel[keys[i].mid(0, 4).toInt()], parcel[keys[i].mid(4, 4).toInt()], parcel[keys[i].mid(8, 4).toInt()]};
}

void Divide_Parcel_Sansya(int request) {
  // Calc_Sansya_Table gives up while this count is below 3; Triangulate_Parcel sets it to the
  // number of points.
  SansyaOutlineCount = 0;
  if (request != 1) return;
  const Long n = SelectedCount;
  if (n < 3) return;
  std::vector<Long> parcel(SelectedPoint.begin(), SelectedPoint.begin() + n + 1);
  parcel[0] = 0;
  Set_Hourglass(1);
  std::vector<Sansya_Triangle> tri = Triangulate_Parcel(parcel);
  const int m = int(tri.size()) - 1;
  for (int sweeps = 0;;) {
    const bool changed = Improve_Sansya_Sweep(tri);
    bool stop = !changed && Count_Bad_Triangles(tri) <= 0;
    ++sweeps;
    // The limit ends the loop even if sweeps keep changing triangles or bad ones remain. With m =
    // 4, sweep 2 may still continue but sweep 3 is the last.
    if (m * 0.5 < sweeps) stop = true;
    if (stop) break;
  }
  Number_Sansya_Triangles(parcel, tri);
  SansyaCount = m;
  SansyaPointA.assign(m + 2, 0);
  SansyaPointB.assign(m + 2, 0);
  SansyaPointC.assign(m + 2, 0);
  // Numbering rebuilt the vertices in parcel order, so the apex opposite the longest side has to
  // be put first again here.
  for (int j = 1; j <= m; ++j)
    SansyaPointA[j] = Order_By_Longest_Side(tri[j].first, tri[j].second, tri[j].third, SansyaPointB[j], SansyaPointC[j]);
  SansyaDone = 1;
  Set_Hourglass(0);
}

}  // namespace brolvex
