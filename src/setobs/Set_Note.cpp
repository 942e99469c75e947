#include "setobs/Set_Note.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/Numbers.h"
#include "platform/Cp932.h"
#include "platform/Paths.h"
#include "setobs/Tuikai_Voice.h"

namespace brolvex {
namespace {

struct Fault {};

// 1-based arrays that fault past their end, as the reduction's pairing
// searches rely on running off the recorded sets.
template <typename T>
struct Records {
  std::vector<T> v;
  explicit Records(int n = 0) : v(std::max(n, 0) + 1) {}
  T& operator()(int i) {
    if (i < 1 || i >= int(v.size())) throw Fault{};
    return v[i];
  }
  int Size() const { return int(v.size()) - 1; }
};

Double Rad(Double dms) { return Convert_Dms_To_Rad(dms); }

// ddd.mmss of an angle in radians rounded to whole seconds.
Double Dms(Double a) { return Convert_To_Dms(0, Round_Angle_Unit(a, 1)); }

int Checked_Int(Double x) {
  if (!(std::fabs(x) <= 32767)) throw Fault{};
  return int(x);
}

int Digit(const QString& pattern, int index) { return Parse_Integer(pattern.mid(index, 1)); }

}  // namespace

int Whole_Seconds(Double radians) {
  const int v = int(Round_Decimals(std::fabs(radians) / Pi * 180 * 3600, 0));
  return radians < 0 ? -v : v;
}

bool Calc_Data_Note(Byte one_set_only, const QString& path, Set_Note& note) {
  if (!File_Exists(path)) return false;
  const std::optional<QStringList> lines = Read_Cp932_Lines(Resolve_Path_No_Case(path));
  if (!lines) return false;
  return Calc_Data_Note_Lines(one_set_only, *lines, note);
}

bool Calc_Data_Note_Lines(Byte one_set_only, const QStringList& lines, Set_Note& note) {
  note = Set_Note{};
  try {
    int h = 0, v = 0, d = 0, n = 0, k = 0;
    bool have_d = false;
    Records<Double> H, V, D1, D2;
    Records<int> T;
    for (const QString& line : lines) {
      const QChar kind = line.isEmpty() ? QChar() : line.at(0);
      if (kind != QLatin1Char('D') && kind != QLatin1Char('F')) continue;
      const QStringList f = line.split(QLatin1Char(','));
      auto field = [&](int i) { return i < f.size() ? f[i] : QString(); };
      if (kind == QLatin1Char('D')) {
        if (note.DirCount > 0) break;
        const QString pattern = field(5);
        h = Digit(pattern, 0), v = Digit(pattern, 1), d = Digit(pattern, 2);
        n = Parse_Integer(pattern.mid(4, 3));
        note.DirCount = n;
        if (one_set_only == 1) h = v = d = 1;
        if (h == 9) {
          PlayBeep_Note(77, 1);
          return false;
        }
        if (h <= 0 || n <= 0 || h * n * 2 > 6 * 999) throw Fault{};
        H = V = D1 = D2 = Records<Double>(h * n * 2);
        T = Records<int>(h * n * 2);
        note.DirName.assign(n + 1, QString());
        note.DirKousa.assign(n + 1, 0);
        note.DirBaikakuSa.assign(n + 1, 0);
        note.DirKyoriSa.assign(n + 1, 0);
        have_d = true;
        continue;
      }
      if (!have_d) throw Fault{};
      // A check of the first set reads only set 1 of a longer file.
      if (one_set_only == 1 && k >= T.Size()) continue;
      ++k;
      H(k) = Parse_Double(field(5));
      V(k) = Parse_Double(field(6));
      bool ok = false;
      const Double number = field(4).mid(2, 3).trimmed().toDouble(&ok);
      if (!ok) throw Fault{};
      T(k) = int(number);
      if (T(k) < 1 || T(k) > n) throw Fault{};
      note.DirName[T(k)] = field(1);
      D1(k) = Parse_Double(field(7));
      D2(k) = Parse_Double(field(8));
    }
    note.HorizontalSets = h;
    note.DistanceSets = d;
    if (!have_d) return true;

    // Directions reduced to the first target of their half set; target 1
    // becomes 360.0000 and a direction just right of it stays above 360.
    Double R = 0;
    for (int i = 1; i <= k; ++i) {
      if (i == 1) R = H(1);
      else if (i == n + 1) R = H(2 * n);
      else if (i == 2 * n + 1) R = H(2 * n + 1);
      else if (i == 3 * n + 1) R = H(4 * n);
      else if (i == 4 * n + 1) R = H(4 * n + 1);
      else if (i == 5 * n + 1) R = H(6 * n);
      Double reduced = Dms(Normalize_Angle(Rad(H(i)) - Rad(R)));
      if (reduced < 0.05) reduced += 360;
      H(i) = reduced;
    }

    auto partner = [&](int from, int to, int target) {
      for (int j = from; j <= to; ++j)
        if (T(j) == target) return j;
      return 0;
    };

    for (int c = 2; c <= n; ++c) {
      std::vector<std::pair<Double, Double>> faces;  // (正, 反) per set, radians
      int j = partner(c + 1, 2 * n - 1, T(c));
      if (!j) break;
      faces.emplace_back(Rad(H(c)), Rad(H(j)));
      bool complete = true;
      if (h >= 2) {
        const int e = c + 2 * n;
        j = partner(e + 1, e + 2 * n, T(e));
        if (!j) complete = false;
        else faces.emplace_back(Rad(H(j)), Rad(H(e)));
      }
      if (complete && h >= 3) {
        const int e = c + 4 * n;
        j = partner(e + 1, e + 4 * n, T(e));
        if (!j) complete = false;
        else faces.emplace_back(Rad(H(e)), Rad(H(j)));
      }
      if (!complete) break;
      Double smallest = faces.front().first;
      for (auto [r, l] : faces) smallest = std::min({smallest, r, l});
      // The smallest reading cut to whole minutes (kept above 360 where the
      // reduction lifted it, so both faces stay on one side of the base).
      const Double base = std::floor(Whole_Seconds(smallest) / 60.0) * 60 / 3600 / 180 * Pi;
      // The extremes start from the first set's values: 倍角 and 較差 keep
      // their whole degrees, so no fixed bound lies outside every value.
      int hi_double = 0, lo_double = 0, hi_diff = 0, lo_diff = 0;
      int first_diff = 0;
      for (size_t s = 0; s < faces.size(); ++s) {
        const auto [r, l] = faces[s];
        // A target whose faces fall either side of the 0°05′ lift is a
        // circle apart: the sum is taken modulo a circle, the difference
        // within half a circle.
        const int double_angle = Whole_Seconds(std::fmod((r - base) + (l - base), TwoPi));
        Double difference = (r - base) - (l - base);
        if (difference > Pi) difference -= TwoPi;
        if (difference <= -Pi) difference += TwoPi;
        const int diff = Whole_Seconds(difference);
        if (s == 0) {
          first_diff = diff;
          hi_double = lo_double = double_angle, hi_diff = lo_diff = diff;
        }
        hi_double = std::max(hi_double, double_angle), lo_double = std::min(lo_double, double_angle);
        hi_diff = std::max(hi_diff, diff), lo_diff = std::min(lo_diff, diff);
      }
      note.DirKousa[c] = first_diff;
      if (h >= 2) {
        note.DirBaikakuSa[c] = hi_double - lo_double;
        note.DirKousa[c] = hi_diff - lo_diff;
      }
    }

    // 高度定数差: the spread of the zenith sums r + l.
    std::vector<Double> S;
    if (v >= 1)
      for (int t = 1; t <= n; ++t) {
        const int j = partner(t + 1, 2 * n, T(t));
        if (!j) break;
        S.push_back(Rad(V(t)) + Rad(V(j)));
      }
    if (v >= 2)
      for (int t = 1; t <= n; ++t) {
        const int e = t + 2 * n;
        const int j = partner(e + 1, e + 2 * n + 1, T(e));
        if (!j) break;
        S.push_back(Rad(V(j)) + Rad(V(e)));
      }
    note.KoudoSa = 0;
    if (!S.empty()) {
      const auto [lo, hi] = std::minmax_element(S.begin(), S.end());
      note.KoudoSa = Whole_Seconds(*hi - *lo);
    }

    // Distances: within the set, or between the face means of set 1.
    Records<Double> delta(2 * n), mean(2 * n);
    int m = 0;
    if (d >= 1)
      for (int i = 1; i <= n; ++i) {
        ++m;
        delta(m) = (D1(i) == 0 || D2(i) == 0) ? 0 : D1(i) - D2(i);
        mean(m) = Round_Decimals((D1(i) + D2(i)) * 0.5, 3);
      }
    if (d >= 2)
      for (int i = n + 1; i <= 2 * n; ++i) {
        ++m;
        mean(m) = Round_Decimals((D1(i) + D2(i)) * 0.5, 3);
      }
    if (d == 1)
      for (int i = 1; i <= n; ++i) note.DirKyoriSa[i] = std::abs(Checked_Int(Round_Decimals(delta(i) * 1000, 0)));
    if (d >= 2)
      for (int e = 1; e <= n; ++e) {
        const int j = partner(e + 1, 2 * n, T(e));
        if (!j) break;
        note.DirKyoriSa[e] =
            std::abs(Checked_Int(Round_Decimals(Round_Decimals(mean(e) - mean(j), 3) * 1000, 0)));
      }
    return true;
  } catch (const Fault&) {
    return false;
  }
}

}  // namespace brolvex
