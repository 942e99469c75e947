#include "books/Set_Reduction.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Numbers.h"

namespace brolvex {
namespace {

// ddd.mmss of an angle in radians, rounded to whole seconds.
Double Dms_Seconds(Double radians) { return Convert_To_Dms(0, Round_Angle_Unit(radians, 1)); }

Double Four_Decimals(Double x) { return Parse_Double(Format_Decimals(x, 4)); }

std::optional<int> Target_Number(const QString& sequence) {
  bool ok = false;
  const int n = (sequence + QStringLiteral("   ")).mid(2, 3).trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return n;
}

}  // namespace

Set_Pattern Parse_Set_Pattern(const QString& pattern) {
  Set_Pattern p;
  p.horizontal = Parse_Integer(pattern.mid(0, 1));
  p.vertical = Parse_Integer(pattern.mid(1, 1));
  p.distance = Parse_Integer(pattern.mid(2, 1));
  p.targets = Parse_Integer(pattern.mid(4, 3));
  return p;
}

int Angle_Seconds(Double x) {
  const QString t = Format_Dms_Fixed(Dms_Seconds(x));
  return Parse_Integer(t.mid(4, 2)) * 60 + Parse_Integer(t.mid(6, 2));
}

int Signed_Angle_Seconds(Double x) {
  const int s = Angle_Seconds(std::fabs(x));
  return x < 0 ? -s : s;
}

Set_Reduction Reduce_Sets(const QString& pattern, const std::vector<Kvt_Sight>& input) {
  Set_Reduction r;
  r.pattern = Parse_Set_Pattern(pattern);
  const int nH = r.pattern.horizontal, nT = r.pattern.targets;
  const int n = static_cast<int>(input.size());
  r.count_ok = nT > 0 && nH > 0 && n == r.pattern.Sight_Count();
  if (!r.count_ok) return r;

  r.sights.resize(n);
  r.targets.resize(nT);
  std::vector<Double> h(n), v(n), r1(n), r2(n);
  for (int k = 0; k < n; ++k) {
    const Kvt_Sight& f = input[k];
    const std::optional<int> number = Target_Number(f.sequence);
    if (!number) {
      r.sequence_ok = false;
      r.sights.clear();
      r.targets.clear();
      return r;
    }
    Set_Sight_Values& s = r.sights[k];
    s.target = *number;
    h[k] = Parse_Double(f.horizontal);
    v[k] = Parse_Double(f.vertical);
    r1[k] = Parse_Double(f.distances[0]);
    r2[k] = Parse_Double(f.distances[1]);
    if (r1[k] != 0 && r2[k] != 0) s.reading_difference = r1[k] - r2[k];
    const int taken = (r1[k] != 0) + (r2[k] != 0);
    s.mean_reading = taken ? (r1[k] + r2[k]) / taken : 0;
    if (s.target < 1 || s.target > nT) {
      // A number that names no target of the pattern: the sight belongs to
      // no target and is never anyone's partner.
      s.stray = true;
      r.stray_sights.push_back(k);
      continue;
    }
    Set_Target_Values& t = r.targets[s.target - 1];
    t.name = f.target;
    if (k < nT) t.memo = f.memo;
  }
  for (int t = 0; t < nT; ++t) r.targets[t].target_height = Parse_Double(input[t].target_height);

  // The later sight of the set holding index `a` that carries the same target.
  auto partner = [&](int a) -> std::optional<int> {
    if (r.sights[a].stray) return std::nullopt;
    const int end = (a / (2 * nT) + 1) * 2 * nT;
    for (int k = a + 1; k < end; ++k)
      if (r.sights[k].target == r.sights[a].target) return k;
    return std::nullopt;
  };

  // Reduced directions: each half set to its own reference sight, the first
  // sight of a first half and the last sight of a second half.
  std::vector<Double> red(n);  // radians
  for (int k = 0; k < n; ++k) {
    const int set = k / (2 * nT), first = set * 2 * nT;
    const int ref = k < first + nT ? first : first + 2 * nT - 1;
    Double d = Dms_Seconds(Normalize_Angle(Convert_Dms_To_Rad(h[k]) - Convert_Dms_To_Rad(h[ref])));
    // Directions just clockwise of the reference go above 360, next to the
    // other faces' values just below it.
    if (d < 0.05) d += 360;
    red[k] = Convert_Dms_To_Rad(d);
  }
  // All faces of one target on the same side of the wrap: the rule above
  // splits a target whose faces lie either side of 0°05′ (or of 0°), and its
  // mean would come out half a circle off. Each face is taken within half a
  // circle of the target's first face, then the whole target is lifted by a
  // circle if that left a face below zero.
  for (int t = 1; t <= nT; ++t) {
    std::vector<int> faces;
    for (int k = 0; k < n; ++k)
      if (r.sights[k].target == t) faces.push_back(k);
    if (faces.empty()) continue;
    const Double ref = red[faces.front()];
    Double lowest = ref;
    for (int k : faces) {
      while (red[k] - ref > Pi) red[k] -= 2 * Pi;
      while (ref - red[k] > Pi) red[k] += 2 * Pi;
      lowest = std::min(lowest, red[k]);
    }
    if (lowest < 0)
      for (int k : faces) red[k] += 2 * Pi;
  }
  for (int k = 0; k < n; ++k) r.sights[k].reduced = Four_Decimals(Convert_To_Dms(1, red[k]));

  // Double angles and face differences per set; a target missing from a
  // half set ends the reduction for it and the targets after it.
  for (int t = 2; t <= nT; ++t) {
    std::vector<std::pair<int, int>> faces;  // (first, partner) per set
    bool complete = true;
    for (int s = 0; s < nH && complete; ++s) {
      const int a = 2 * nT * s + t - 1;
      const std::optional<int> p = partner(a);
      if (!p) complete = false;
      else faces.emplace_back(a, *p);
    }
    if (!complete) break;
    Double smallest = red[faces.front().first];
    for (auto [a, p] : faces) smallest = std::min({smallest, red[a], red[p]});
    const Double base = Convert_Dms_To_Rad(Parse_Double(Format_Dms_Fixed(Dms_Seconds(smallest)).left(6)));
    int hi_double = 0, lo_double = 0, hi_diff = 0, lo_diff = 0;
    for (int s = 0; s < nH; ++s) {
      const auto [a, p] = faces[s];
      Set_Sight_Values& sv = r.sights[a];
      sv.has_set = true;
      sv.double_angle = Angle_Seconds((red[a] - base) + (red[p] - base));
      // Odd sets begin on face right, even sets on face left.
      sv.face_difference = Signed_Angle_Seconds(s % 2 == 0 ? red[a] - red[p] : red[p] - red[a]);
      if (s == 0 || sv.double_angle > hi_double) hi_double = sv.double_angle;
      if (s == 0 || sv.double_angle < lo_double) lo_double = sv.double_angle;
      if (s == 0 || sv.face_difference > hi_diff) hi_diff = sv.face_difference;
      if (s == 0 || sv.face_difference < lo_diff) lo_diff = sv.face_difference;
    }
    Set_Target_Values& tv = r.targets[t - 1];
    if (nH >= 2) {
      tv.double_angle_spread = std::abs(hi_double - lo_double);
      tv.difference_spread = std::abs(hi_diff - lo_diff);
    }
    Double sum = 0;
    int count = 0;
    for (int k = t - 1; k < n; ++k)
      if (r.sights[k].target == t) {
        sum += red[k];
        ++count;
      }
    tv.has_mean = true;
    tv.mean_direction = Four_Decimals(Dms_Seconds(Normalize_Angle(sum / count)));
  }
  if (nT >= 1) r.targets[0].has_mean = true;

  // Vertical sums r + l, of set 1 and, with two vertical sets, of set 2.
  std::vector<Double> sums;
  for (int s = 0; s < std::min(r.pattern.vertical >= 2 ? 2 : 1, nH); ++s) {
    bool complete = true;
    for (int t = 0; t < nT; ++t) {
      const int a = 2 * nT * s + t;
      const std::optional<int> p = partner(a);
      if (!p) {
        complete = false;
        break;
      }
      const Double sum = Convert_Dms_To_Rad(v[a]) + Convert_Dms_To_Rad(v[*p]);
      if (s == 0) r.targets[t].vertical_sum = sum;
      sums.push_back(sum);
    }
    if (!complete) break;
  }
  if (r.pattern.vertical >= 1 && !sums.empty()) {
    const auto [lo, hi] = std::minmax_element(sums.begin(), sums.end());
    r.altitude_constant_spread = Angle_Seconds(*hi - *lo);
  }

  // Distances and the vertical angles of set 1.
  for (int t = 0; t < nT; ++t) {
    const std::optional<int> p = partner(t);
    if (!p) break;
    Set_Target_Values& tv = r.targets[t];
    const Double mt = r.sights[t].mean_reading, mp = r.sights[*p].mean_reading;
    if (r.pattern.distance == 1) {
      tv.mean_distance = Round_Decimals(mt, 3);
    } else if (r.pattern.distance >= 2) {
      tv.mean_distance = Round_Decimals((mt + mp) / 2, 3);
      const Double faces = Round_Decimals(Round_Decimals(mt, 3) - Round_Decimals(mp, 3), 3);
      tv.distance_difference = static_cast<int>(Round_Decimals(std::fabs(faces * 1000), 0));
    }
    const Double two_z = Normalize_Angle(Convert_Dms_To_Rad(v[t]) - Convert_Dms_To_Rad(v[*p]));
    tv.has_vertical = true;
    tv.two_z = Dms_Seconds(two_z);
    tv.zenith_half = Dms_Seconds(Normalize_Angle(two_z / 2));
    tv.altitude = Four_Decimals(Dms_Seconds(Pi / 2 - Convert_Dms_To_Rad(tv.zenith_half)));
    const Double a = Convert_Dms_To_Rad(std::fabs(tv.altitude));
    tv.zenith = Dms_Seconds(tv.altitude >= 0 ? Pi / 2 - a : a + Pi / 2);
  }
  return r;
}

}  // namespace brolvex
