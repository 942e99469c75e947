// One million latitude/longitude -> plane conversions and one million plane ->
// latitude/longitude conversions in zone 9, through the program's entry
// Convert_BL_XY (which derives the ellipsoid quantities from the datum on
// every call) and through the series with the ellipsoid prepared once.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/State.h"
#include "geodesy/PlaneRect.h"

namespace {

using namespace brolvex;

constexpr int PointTotal = 1000000;
constexpr Integer Zone = 9;

struct Points {
  std::vector<Double> lat, lon, x, y;
};

// A 1000 x 1000 grid from 30 N to 45 N and 1.5 degrees either side of the
// zone's meridian (about 140 km at the equator-most row).
const Points& Grid() {
  static const Points pts = [] {
    Points p;
    const auto ell = *Make_Plane_Rect_Ellipsoid(DatumA, DatumInvF);
    const auto o = Plane_Rect_Zone_Origin(Zone);
    const Double rho = Pi / 180;
    for (int i = 0; i < 1000; ++i)
      for (int j = 0; j < 1000; ++j) {
        const Double lat = (30 + 15.0 * i / 999) * rho;
        const Double lon = o.lon0 + (-1.5 + 3.0 * j / 999) * rho;
        const auto q = *Plane_Rect_Forward(ell, Zone, lat, lon);
        p.lat.push_back(lat);
        p.lon.push_back(lon);
        p.x.push_back(q.x);
        p.y.push_back(q.y);
      }
    return p;
  }();
  return pts;
}

void BM_Convert_BL_XY_Forward(benchmark::State& state) {
  const Points& p = Grid();
  for (auto _ : state) {
    for (int k = 0; k < PointTotal; ++k) {
      Double lat = p.lat[k], lon = p.lon[k], x = 0, y = 0, m = 0, g = 0;
      Convert_BL_XY(0, Zone, lat, lon, x, y, m, g);
      benchmark::DoNotOptimize(x);
      benchmark::DoNotOptimize(y);
    }
  }
  state.SetItemsProcessed(state.iterations() * PointTotal);
}

void BM_Convert_BL_XY_Inverse(benchmark::State& state) {
  const Points& p = Grid();
  for (auto _ : state) {
    for (int k = 0; k < PointTotal; ++k) {
      Double lat = 0, lon = 0, x = p.x[k], y = p.y[k], m = 0, g = 0;
      Convert_BL_XY(1, Zone, lat, lon, x, y, m, g);
      benchmark::DoNotOptimize(lat);
      benchmark::DoNotOptimize(lon);
    }
  }
  state.SetItemsProcessed(state.iterations() * PointTotal);
}

void BM_Plane_Rect_Forward(benchmark::State& state) {
  const Points& p = Grid();
  const auto ell = *Make_Plane_Rect_Ellipsoid(DatumA, DatumInvF);
  for (auto _ : state) {
    for (int k = 0; k < PointTotal; ++k) benchmark::DoNotOptimize(Plane_Rect_Forward(ell, Zone, p.lat[k], p.lon[k]));
  }
  state.SetItemsProcessed(state.iterations() * PointTotal);
}

void BM_Plane_Rect_Inverse(benchmark::State& state) {
  const Points& p = Grid();
  const auto ell = *Make_Plane_Rect_Ellipsoid(DatumA, DatumInvF);
  for (auto _ : state) {
    for (int k = 0; k < PointTotal; ++k) benchmark::DoNotOptimize(Plane_Rect_Inverse(ell, Zone, p.x[k], p.y[k]));
  }
  state.SetItemsProcessed(state.iterations() * PointTotal);
}

BENCHMARK(BM_Convert_BL_XY_Forward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert_BL_XY_Inverse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plane_Rect_Forward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plane_Rect_Inverse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
