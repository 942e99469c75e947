// One million latitude/longitude -> plane conversions and one million plane ->
// latitude/longitude conversions in zone 9, through the program's entry
// Convert_BL_XY (with scale factor and convergence), through the series
// alone, and, the baseline, through PROJ's transverse Mercator on the same
// points (proj_trans_generic on arrays, no text I/O). Without PROJ the
// baseline pair is left out.
#include <benchmark/benchmark.h>

#include <vector>

#ifdef BROLVEX_HAVE_PROJ
#include <proj.h>
#endif

#include "Ratio_Report.h"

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
    for (int k = 0; k < PointTotal; ++k)
      benchmark::DoNotOptimize(Plane_Rect_Forward(ell, Zone, p.lat[k], p.lon[k], false));
  }
  state.SetItemsProcessed(state.iterations() * PointTotal);
}

void BM_Plane_Rect_Inverse(benchmark::State& state) {
  const Points& p = Grid();
  const auto ell = *Make_Plane_Rect_Ellipsoid(DatumA, DatumInvF);
  for (auto _ : state) {
    for (int k = 0; k < PointTotal; ++k) benchmark::DoNotOptimize(Plane_Rect_Inverse(ell, Zone, p.x[k], p.y[k], false));
  }
  state.SetItemsProcessed(state.iterations() * PointTotal);
}

BENCHMARK(BM_Convert_BL_XY_Forward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert_BL_XY_Inverse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plane_Rect_Forward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plane_Rect_Inverse)->Unit(benchmark::kMillisecond);

#ifdef BROLVEX_HAVE_PROJ
// Zone 9 as a PROJ conversion on GRS80; PROJ takes radians in and gives
// easting, northing out.
struct Proj_Zone {
  PJ_CONTEXT* ctx = proj_context_create();
  PJ* pj = proj_create(ctx, "+proj=tmerc +lat_0=36 +lon_0=139.83333333333333 +k=0.9999 +x_0=0 +y_0=0 "
                            "+ellps=GRS80 +units=m");
  ~Proj_Zone() {
    proj_destroy(pj);
    proj_context_destroy(ctx);
  }
};

void Proj_Run(benchmark::State& state, PJ_DIRECTION direction) {
  const Points& p = Grid();
  Proj_Zone zone;
  if (!zone.pj) {
    state.SkipWithError("PROJ refused the zone");
    return;
  }
  std::vector<Double> u(PointTotal), v(PointTotal);
  for (auto _ : state) {
    state.PauseTiming();
    // Forward: longitude, latitude in; inverse: easting (Y), northing (X) in.
    u = direction == PJ_FWD ? p.lon : p.y;
    v = direction == PJ_FWD ? p.lat : p.x;
    state.ResumeTiming();
    proj_trans_generic(zone.pj, direction, u.data(), sizeof(Double), PointTotal, v.data(), sizeof(Double),
                       PointTotal, nullptr, 0, 0, nullptr, 0, 0);
    benchmark::DoNotOptimize(u.data());
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * PointTotal);
}

void BM_Proj_Forward(benchmark::State& state) { Proj_Run(state, PJ_FWD); }
void BM_Proj_Inverse(benchmark::State& state) { Proj_Run(state, PJ_INV); }
BENCHMARK(BM_Proj_Forward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Proj_Inverse)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
#ifndef BROLVEX_HAVE_PROJ
  std::printf("PROJ is not installed: the baseline pair is left out.\n");
#endif
  return brolvex::bench::Run_With_Ratios(argc, argv,
                                         {{"BM_Convert_BL_XY_Forward", "BM_Proj_Forward"},
                                          {"BM_Convert_BL_XY_Inverse", "BM_Proj_Inverse"},
                                          {"BM_Plane_Rect_Forward", "BM_Proj_Forward"},
                                          {"BM_Plane_Rect_Inverse", "BM_Proj_Inverse"}});
}
