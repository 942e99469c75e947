// The route at full size: the inverse width of 29,999 points against a route
// of 50 IPs of mixed forms (simple curves, symmetric and asymmetric clothoid
// pairs, entering-only clothoids and bends), and the bulk registration of its
// centre stakes at a 1 m pitch (some 20 km) into a list of 5,000 points.
// Each is printed with its ratio to a baseline run beside it: the feet of the
// same points on the bare IP polygon, and the same number of points stored by
// hand. Before timing, every foot is checked against the plain search over
// every element; a difference ends the program.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Ratio_Report.h"
#include "core/Geometry.h"
#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/State.h"
#include "route/Ip_File.h"
#include "route/Ip_Kinds.h"
#include "route/Main_Points.h"
#include "route/Route_Foot.h"
#include "route/Route_Registration.h"
#include "route/Route_Stakes.h"
#include "route/Route_State.h"
#include "support/Recording_Screen.h"
#include "support/Test_Doubles.h"

using namespace brolvex;

namespace {

constexpr int IpCountWanted = 50;
constexpr int PointsWanted = 29999;
constexpr Long KeptPoints = 5000;

// A zigzag northwards, legs of 450 m turning 30° left and right in turn; the
// curve forms cycle through the five kinds.
void Build_Route() {
  Clear_Rosen_Data();
  StationPrefix = QStringLiteral("NO.");
  StationPitch = 20;
  PlusStakePitch = 1;
  ChainageDecimals = 0;
  FirstIpNo = 1;
  Double x = 0, y = 0, heading = 0;
  for (int i = 1; i <= IpCountWanted; ++i) {
    IpPointRec p;
    p.Name = Fixed_Text(QStringLiteral("IP%1").arg(i), IpNameLength);
    p.X = x;
    p.Y = y;
    if (i > 1 && i < IpCountWanted) {
      switch (i % 5) {
        case 0: p.R = 300; break;
        case 1: p.R = 300, p.A1 = p.A2 = 150; break;
        case 2: p.R = 250, p.A1 = 120, p.A2 = 160; break;
        case 3: p.R = 350, p.A1 = 140; break;
        default: break;   // a bend
      }
    }
    IpPoint.push_back(p);
    ++IpCount;
    heading = (i % 2 == 0 ? 1 : -1) * 30 * Pi / 180;
    x += 450 * std::cos(heading);
    y += 450 * std::sin(heading);
  }
  Classify_Ip_List();
  Calc_Main_Points();
  if (MainPointCount < IpCountWanted) {
    std::fprintf(stderr, "the route was not built (%d main points)\n", int(MainPointCount));
    std::exit(1);
  }
}

// The points: scattered over a band of 200 m about the route, one in 50 off
// either end (they give no foot).
struct Sample {
  Double x, y;
};
std::vector<Sample> Make_Points() {
  std::vector<Sample> out;
  const Double length = MainPoint[std::size_t(MainPointCount)].Chainage;
  unsigned seed = 12345;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) / 4294967296.0; };
  for (int k = 0; k < PointsWanted; ++k) {
    Double x = 0, y = 0;
    Calc_Stake_Point(nullptr, next() * length, 0, 0, 0);
    x = CurPointX + (next() - 0.5) * 200;
    y = CurPointY + (next() - 0.5) * 200;
    if (k % 50 == 0) x = k % 100 == 0 ? -500 : 30000;
    out.push_back({x, y});
  }
  return out;
}

// The plain search: the foot on every element, the least offset kept (the
// earlier on a tie), that element's foot computed again.
bool Plain_Foot(Double x, Double y, InverseWidthRec& out) {
  InverseWidth.assign(2, InverseWidthRec{});
  InverseWidth[1].X = x;
  InverseWidth[1].Y = y;
  Integer best = 0;
  Double least = 1000000;
  for (Integer j = 1; j <= MainPointCount; ++j)
    if (Calc_Element_Foot(1, j) && std::fabs(InverseWidth[1].Offset) < least) {
      least = std::fabs(InverseWidth[1].Offset);
      best = j;
    }
  if (best == 0) return false;
  const bool ok = Calc_Element_Foot(1, best);
  out = InverseWidth[1];
  return ok;
}

void Check_Against_Plain_Search(const std::vector<Sample>& points) {
  int differ = 0, found = 0;
  for (const Sample& p : points) {
    InverseWidthRec plain;
    const bool a = Plain_Foot(p.x, p.y, plain);
    const bool b = Calc_Route_Foot(QString(), p.x, p.y);
    const InverseWidthRec& r = InverseWidth[1];
    found += b;
    if (a != b || (a && (r.FootX != plain.FootX || r.FootY != plain.FootY || r.Chainage != plain.Chainage ||
                         r.Offset != plain.Offset || r.ChainageText != plain.ChainageText)))
      ++differ;
  }
  std::printf("%d of %d points have a foot; %d differ from the plain search\n", found, int(points.size()), differ);
  if (differ != 0) std::exit(1);
}

const std::vector<Sample>& Points() {
  static const std::vector<Sample> points = [] {
    Build_Route();
    std::vector<Sample> p = Make_Points();
    Check_Against_Plain_Search(p);
    return p;
  }();
  return points;
}

void BM_Inverse_Width_29999_Points(benchmark::State& state) {
  const std::vector<Sample>& points = Points();
  for (auto _ : state) {
    int found = 0;
    for (const Sample& p : points) found += Calc_Route_Foot(QString(), p.x, p.y);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_Inverse_Width_29999_Points)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Baseline_Polygon_Feet(benchmark::State& state) {
  const std::vector<Sample>& points = Points();
  for (auto _ : state) {
    Double total = 0;
    for (const Sample& p : points) {
      Double least = 1e300;
      for (Integer i = 1; i < IpCount; ++i) {
        const IpPointRec &a = IpPoint[std::size_t(i)], &b = IpPoint[std::size_t(i + 1)];
        const Double d = Calc_Foot_Point(p.x, p.y, a.X, a.Y, b.X, b.Y);
        if (d != NoFootDistance && std::fabs(d) < least) least = std::fabs(d);
      }
      total += least;
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_Baseline_Polygon_Feet)->Unit(benchmark::kMillisecond)->Iterations(3);

void Keep_Points() {
  Clear_Point_List();
  for (Long i = 1; i <= KeptPoints; ++i) {
    PointName[std::size_t(i)] = QStringLiteral("K%1").arg(i);
    PointX[std::size_t(i)] = i * 0.1;
    PointY[std::size_t(i)] = -i * 0.2;
    PointH[std::size_t(i)] = 10;
    PointKind[std::size_t(i)] = KindTs;
  }
  PointCount = KeptPoints;
  Rebuild_Point_Name_Index();
}

void BM_Bulk_Centre_Stakes_1m(benchmark::State& state) {
  Points();
  Recording_Screen s;
  Scripted_Messages messages;
  Long added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Keep_Points();
    s.C(u"txtIH").text = QStringLiteral("0.000");
    s.C(u"txtFH").text = QStringLiteral("0.000");
    messages.answers = {AnsYes};
    state.ResumeTiming();
    Register_Rosen_Stakes(s);
    added = PointCount - KeptPoints;
  }
  state.counters["stakes"] = double(added);
  state.counters["points"] = double(PointCount);
}
BENCHMARK(BM_Bulk_Centre_Stakes_1m)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Baseline_Store_Points_By_Hand(benchmark::State& state) {
  Points();
  const Long n = Long(std::floor(MainPoint[std::size_t(MainPointCount)].Chainage)) + 1;
  for (auto _ : state) {
    state.PauseTiming();
    Keep_Points();
    state.ResumeTiming();
    for (Long i = 0; i < n; ++i) Append_Point(KindCentre, QStringLiteral("S%1").arg(i), i * 0.5, i * 0.25, NoHeight, 0, i);
  }
  state.counters["points"] = double(PointCount);
}
BENCHMARK(BM_Baseline_Store_Points_By_Hand)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  AppFolder = dir.path() + QLatin1Char('/');
  GenbaFolder = AppFolder;
  Reset_Settings_Folder();
  Recording_Sounds sounds;
  return bench::Run_With_Ratios(
      argc, argv,
      {{"BM_Inverse_Width_29999_Points/iterations:3", "BM_Baseline_Polygon_Feet/iterations:3"},
       {"BM_Bulk_Centre_Stakes_1m/iterations:3", "BM_Baseline_Store_Points_By_Hand/iterations:3"}});
}
