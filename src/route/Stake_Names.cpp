#include "route/Stake_Names.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"

namespace brolvex {
namespace {

// The shift of the numbering in force at a distance: the last break in
// table order that lies below it.
Double Shift_At(Double d) {
  Double shift = 0;
  for (int i = 1; i <= BreakCount; ++i)
    if (d > Round_Decimals(BreakPosition[std::size_t(i)], 4)) shift = BreakShift[std::size_t(i)];
  return shift;
}

}  // namespace

Stake_Width Choose_Stake_Width(Double left_box, Double right_box) {
  Double a = std::fabs(left_box), b = std::fabs(right_box);
  const bool river = RosenIsRiver == 1;
  if (river) std::swap(a, b);
  Stake_Width w;
  w.left = a;
  w.right = b;
  const int decimals = WidthDecimals + 2;
  if (a > 0) {
    w.suffix = (river ? u'R' : u'L') + Format_Decimals(a, decimals);
    w.width = a;
  } else if (b != 0) {
    w.suffix = (river ? u'L' : u'R') + Format_Decimals(b, decimals);
    w.width = b;
  }
  if (!w.suffix.isEmpty()) w.kind = w.suffix.startsWith(u'L') ? 7 : 8;
  return w;
}

Double Bulk_Stake_Step(Double station_pitch, Double plus_pitch) {
  return plus_pitch > 0 && plus_pitch < station_pitch ? plus_pitch : station_pitch;
}

std::vector<Bulk_Station> Bulk_Stake_Stations(Double start, Double end, Double step) {
  std::vector<Bulk_Station> out;
  if (!(step > 0) || !std::isfinite(start) || !std::isfinite(end)) return out;
  out.push_back({start, start});
  // The stretches: from the start to the first break beyond it, from break
  // to break, to the end; a break's own position belongs to the stretch before it.
  std::vector<Double> bounds{start};
  for (int i = 1; i <= BreakCount; ++i) {
    const Double p = Round_Decimals(BreakPosition[std::size_t(i)], 4);
    if (p > start && p < end) bounds.push_back(p);
  }
  std::sort(bounds.begin(), bounds.end());
  bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
  bounds.push_back(end);
  for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
    const Double low = bounds[k], high = bounds[k + 1];
    const Double shift = Shift_At(k == 0 ? start : low + 1e-9);
    // Station values v with low < v + shift <= high (and v + shift < end).
    Double v = std::floor(Round_Decimals((low - shift) / step, 6)) * step;
    for (int guard = 0; guard < 10000000; ++guard) {
      v = Round_Decimals(v + step, 6);
      const Double d = v + shift;
      if (d > high || d >= end) break;
      if (d <= low) continue;
      out.push_back({v, d});
    }
  }
  return out;
}

}  // namespace brolvex
