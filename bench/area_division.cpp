// Area division and triangle division on the observation screen, offscreen.
//
// BM_Preview: one preview of mode 49 on a parcel of 1,000 vertices (the
// division step with its bisection, the outline, the cut and the hatching
// drawn on the plan), as every redraw of the plan makes it.
// BM_Triangle_Table: the automatic triangle division and its table of a
// convex 257-gon (n(n-3)/2 = 32,639 candidate diagonals); its triangles are
// checked against the golden list in tests/fixtures/area.
// BM_Baseline: the shoelace area of the same 1,000 vertices, the unit the
// others are printed against (ratio = time / baseline time, same run).
#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "area/Area_State.h"
#include "area/Division.h"
#include "area/Sansya.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/State.h"
#include "geodesy/CogoMath.h"
#include "geodesy/CogoState.h"
#include "observation/Observation_State.h"
#include "observation/Result_Grids_gui.h"
#include "observation/frmMain.h"
#include "plan/PlanState.h"
#include "plan/PlanView.h"

using namespace brolvex;

namespace {

const std::string Golden = std::string(SOURCE_DIR) + "/tests/fixtures/area/sansya_257.txt";

// Points 1..n on a circle of radius 100 m (a slightly flattened one, so that
// no two diagonals have exactly equal lengths by symmetry alone).
void Circle_Parcel(int n) {
  Clear_Point_List();
  for (int i = 1; i <= n; ++i) {
    const Double a = 2 * Pi * (i - 1) / n;
    PointName[i] = QStringLiteral("P%1").arg(i);
    PointX[i] = 100 * std::cos(a);
    PointY[i] = 80 * std::sin(a);
    PointH[i] = 10 + 0.01 * i;
    PointKind[i] = KindTs;
    SelectedPoint[i] = i;
  }
  PointCount = SelectedCount = n;
  Rebuild_Point_Name_Index();
}

frmMain& Screen() {
  static frmMain* screen = [] {
    auto* s = new frmMain;
    s->resize(1024, 768);
    s->show();
    return s;
  }();
  return *screen;
}

void BM_Baseline(benchmark::State& state) {
  Circle_Parcel(1000);
  std::vector<Double> x(1002), y(1002);
  for (int i = 1; i <= 1000; ++i) x[i] = PointX[i], y[i] = PointY[i];
  x[1001] = x[1], y[1001] = y[1];
  for (auto _ : state) benchmark::DoNotOptimize(Polygon_Double_Area(1000, x, y));
}
BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond);

void BM_Preview(benchmark::State& state) {
  Circle_Parcel(1000);
  frmMain& s = Screen();
  WorkMode = ModeDivideDirection;
  CoordFullDigits = 0;
  s.Control(u"txtBTen1").Set_Text(QStringLiteral("P1"));
  s.Control(u"txtBTen2").Set_Text(QStringLiteral("P251"));
  s.Control(u"txtBKyoukai").Set_Text(QStringLiteral("P1"));
  s.Control(u"Option1").Set_Value(1);
  // The division step runs the method of the work mode's record: the records
  // of modes 49 and 50 as the program installs them.
  Install_Area_Mode_Handlers();
  // One preview before the timing: what is timed must be a division that
  // reaches its area (coordinates cut to mm: the part shows the required
  // area to 2 decimals), not a step that stops early.
  const auto preview = [&] {
    s.Control(u"txtBMenseki").Set_Text(QStringLiteral("12345.67"));
    Calc_Kakuti_Division(s, 1, 0);
  };
  DivisionArea = 0;
  preview();
  if (Format_Decimals_Trunc(DivisionArea, 2) != QStringLiteral("12345.67")) {
    state.SkipWithError("the preview missed its area");
    return;
  }
  for (auto _ : state) preview();
  if (Format_Decimals_Trunc(DivisionArea, 2) != QStringLiteral("12345.67"))
    state.SkipWithError("the preview missed its area");
}
BENCHMARK(BM_Preview)->Unit(benchmark::kMillisecond);

QString Triangle_List() {
  QString out;
  for (Long t = 1; t <= SansyaCount; ++t)
    out += QStringLiteral("%1,%2,%3\n").arg(SansyaPointA[t]).arg(SansyaPointB[t]).arg(SansyaPointC[t]);
  return out;
}

void BM_Triangle_Table(benchmark::State& state) {
  Circle_Parcel(257);
  frmMain& s = Screen();
  WorkMode = ModeCoordArea;
  Init_Sansya_Grid(&s, 0);
  QString list;
  for (auto _ : state) {
    SansyaDone = 0;
    Calc_Sansya_Table(s);
    state.PauseTiming();
    list = Triangle_List();
    state.ResumeTiming();
  }
  QFile golden(QString::fromStdString(Golden));
  if (qEnvironmentVariableIsSet("BROLVEX_WRITE_GOLDEN") && golden.open(QIODevice::WriteOnly)) {
    golden.write(list.toLatin1());
  } else if (!golden.open(QIODevice::ReadOnly) || QString::fromLatin1(golden.readAll()) != list) {
    state.SkipWithError("the triangles differ from the golden list");
  }
  if (SansyaCount != 255) state.SkipWithError("a convex 257-gon must give 255 triangles");
}
BENCHMARK(BM_Triangle_Table)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps each run's time per iteration to print the ratios at the end.
class Ratio_Reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.iterations > 0) seconds[r.benchmark_name()] = r.real_accumulated_time / double(r.iterations);
  }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Ratio_Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double base = reporter.seconds["BM_Baseline"];
  for (const auto& [name, s] : reporter.seconds) {
    if (name == "BM_Baseline" || base <= 0) continue;
    std::printf("%s: %.3f ms, ratio to baseline %.1f\n", name.c_str(), s * 1e3, s / base);
  }
  MainFormBusy = 1;
  return 0;
}
