// The full redraw of a full site into a 1600x900 plan: 29,999 points with
// names on and 31,999 CAD lines, a fifth of them arcs; fitted to all data,
// zoomed in with most data outside the window, and the label worst case (all
// points in view at a scale that draws labels). Also one tap pick over the site.
// Baselines in the same run: the same figures (circles, lines, arcs and, at
// the label scale, names) drawn by a plain QPainter on a QImage of the same
// size, and for the line pick one pass over every line's ends. Last, the
// processor time of the fit-all and the labelled redraw on their threads
// against the same redraws confined to one processor, and the time of
// those.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sched.h>
#include <string>
#include <vector>

#include "Busy_Load.h"
#include "Ratio_Report.h"

#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Settings.h"
#include "core/State.h"
#include "plan/CadStore.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanRedraw_Memory.h"
#include "plan/PlanView.h"

using namespace brolvex;

namespace {

constexpr Long FullList = 29999;

// The site spread over `size` metres east-west (and a little over half of
// that north-south).
void Fill_Site(Double size) {
  Clear_Point_List();
  Clear_Cad_Lines();
  const int columns = 230;
  for (Long i = 1; i <= FullList; ++i) {
    PointKind[i] = static_cast<Integer>(i % 10);
    PointName[i] = QStringLiteral("P%1").arg(i);
    PointX[i] = (i / columns) * size * 0.56 / 130 + 3 * std::sin(i * 0.7);
    PointY[i] = (i % columns) * size / columns + 3 * std::cos(i * 1.3);
    PointH[i] = 10 + (i % 97) * 0.1;
  }
  PointCount = FullList;
  Rebuild_Point_Name_Index();
  for (Long k = 1; k <= 31999; ++k) {
    const Integer a = static_cast<Integer>(1 + (k * 7) % (FullList - 1));
    if (k % 5 == 0) {
      Add_Cad_Line(2, a, 0, CadPalette[k % 7], 1, size / 200, 0.3, 2.4);
    } else {
      Add_Cad_Line(1, a, static_cast<Integer>(a + 1), CadPalette[k % 7], Byte(1 + k % 5), 0, 0, 0);
    }
  }
  ShowPointName = 1;
  ShowLineData = 1;
  LabelFontSize = 9;
  PlanBackColor = 0xFFFFFF;
  for (int i = 0; i < 21; ++i) PlotColors[i] = CadPalette[i % 7];
  Calc_Data_Extents(0);
}

// A full redraw, as after a zoom: the picture's own memory of its last
// redraw, from which a redraw after points were only added starts, is
// dropped first.
void Redraw() {
  PicMain_Picture().redraw_memory.reset();
  Draw_Plan(-1);
}

void Prepare_View() {
  PicMain_Picture().Resize(1600, 900);
  PicMain_Picture().Set_Visible(true);
  PlanView.PlanPicWidth = 1600;
  PlanView.PlanPicHeight = 900;
}

void BM_Redraw_Fit_All(benchmark::State& state) {
  Fill_Site(6000);
  Prepare_View();
  Fit_Plan_View();
  for (auto _ : state) Redraw();
}
BENCHMARK(BM_Redraw_Fit_All)->Unit(benchmark::kMillisecond);

void BM_Redraw_Zoomed_In(benchmark::State& state) {
  Fill_Site(6000);
  Prepare_View();
  // 200 m of a 6 km site: most points and lines lie outside the window.
  Set_View_Window(0, 1000, 2000, 1100, 2200);
  for (auto _ : state) Redraw();
}
BENCHMARK(BM_Redraw_Zoomed_In)->Unit(benchmark::kMillisecond);

void BM_Redraw_Labels_Worst_Case(benchmark::State& state) {
  // The whole site in 780 m: at about 0.5 m per pixel every label is drawn.
  Fill_Site(780);
  Prepare_View();
  Fit_Plan_View();
  if (PlanView.TenPixelLength > 5) state.SkipWithError("labels are not drawn at this scale");
  for (auto _ : state) Redraw();
}
BENCHMARK(BM_Redraw_Labels_Worst_Case)->Unit(benchmark::kMillisecond);

// The figures of the redraw through a plain QPainter, names when `labels`.
void Paint_Plain(QImage& image, bool labels) {
  image.fill(Qt::white);
  QPainter p(&image);
  QFont font = p.font();
  font.setPointSize(LabelFontSize);
  p.setFont(font);
  const Plan_View& v = PlanView;
  auto at = [&](Double x, Double y) {
    Double row, column;
    World_To_Pixel(v, x, y, row, column);
    return QPointF(column, row);
  };
  for (Long i = 1; i <= PointCount; ++i) {
    if (PointKind[i] == KindDeleted || !Is_Inside_View(v, PointX[i], PointY[i])) continue;
    const QPointF q = at(PointX[i], PointY[i]);
    p.setPen(QColor::fromRgb(Plan_Rgb(PlotColors[PointKind[i]])));
    p.drawEllipse(q, 3, 3);
    if (labels) p.drawText(q + QPointF(5, -5), PointName[i]);
  }
  for (Integer i = 1; i <= CadLineCount; ++i) {
    p.setPen(QColor::fromRgb(Plan_Rgb(CadLineColor[i])));
    Double x1, y1, x2, y2;
    if (CadLineKind[i] == 1 && Cad_End_Position(CadLineFrom[i], x1, y1) && Cad_End_Position(CadLineTo[i], x2, y2)) {
      p.drawLine(at(x1, y1), at(x2, y2));
    } else if (CadLineKind[i] == 2 && Cad_End_Position(CadLineFrom[i], x1, y1)) {
      const Double r = CadLineRadius[i] * v.PixPerMeterY;
      const QPointF c = at(x1, y1);
      const Double a = CadLineAngle1[i], e = CadLineAngle2[i];
      const Double sweep = e > a ? e - a : e + 2 * M_PI - a;
      p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), int(a * 180 / M_PI * 16), int(sweep * 180 / M_PI * 16));
    }
  }
}

void BM_Baseline_QPainter_Fit_All(benchmark::State& state) {
  Fill_Site(6000);
  Prepare_View();
  Fit_Plan_View();
  QImage image(1600, 900, QImage::Format_RGB32);
  for (auto _ : state) Paint_Plain(image, false);
}
BENCHMARK(BM_Baseline_QPainter_Fit_All)->Unit(benchmark::kMillisecond);

void BM_Baseline_QPainter_Labels(benchmark::State& state) {
  Fill_Site(780);
  Prepare_View();
  Fit_Plan_View();
  QImage image(1600, 900, QImage::Format_RGB32);
  for (auto _ : state) Paint_Plain(image, true);
}
BENCHMARK(BM_Baseline_QPainter_Labels)->Unit(benchmark::kMillisecond);

// A tap without a tool picks a point; a line tool's tap hit-tests the CAD
// lines. The pick is timed over the first 10,000, 20,000 and all 29,999
// points of the site, beside a plain scan for the nearest of as many.
void BM_Tap_Point_Pick(benchmark::State& state) {
  Fill_Site(780);
  Prepare_View();
  Fit_Plan_View();
  PointCount = Long(state.range(0));
  PickRadius = 10;
  for (auto _ : state) benchmark::DoNotOptimize(Find_Nearest_Point(PointX[5000] + 0.3, PointY[5000]));
  PointCount = FullList;
}
BENCHMARK(BM_Tap_Point_Pick)->Unit(benchmark::kMicrosecond)->Arg(10000)->Arg(20000)->Arg(FullList);

// The least a point pick does: one pass over the points for the nearest by
// squared distance.
void BM_Baseline_Point_Scan(benchmark::State& state) {
  Fill_Site(780);
  const Long n = Long(state.range(0));
  for (auto _ : state) {
    const Double x = PointX[5000] + 0.3, y = PointY[5000];
    Long nearest = 0;
    Double best = 1e300;
    for (Long i = 1; i <= n; ++i) {
      const Double dx = PointX[i] - x, dy = PointY[i] - y, d = dx * dx + dy * dy;
      if (d < best) {
        best = d;
        nearest = i;
      }
    }
    benchmark::DoNotOptimize(nearest);
  }
}
BENCHMARK(BM_Baseline_Point_Scan)->Unit(benchmark::kMicrosecond)->Arg(10000)->Arg(20000)->Arg(FullList);

void BM_Tap_Line_Pick(benchmark::State& state) {
  Fill_Site(780);
  Prepare_View();
  Fit_Plan_View();
  for (auto _ : state) {
    Double x = PointX[15000], y = PointY[15000] + 0.2;
    benchmark::DoNotOptimize(Find_Cad_Line_At(1, x, y));
  }
}
BENCHMARK(BM_Tap_Line_Pick)->Unit(benchmark::kMicrosecond);

// The least a pick over every line does: read each line's ends once, each
// end's position looked up in its list where the loop stands.
void BM_Baseline_Line_Ends_Pass(benchmark::State& state) {
  Fill_Site(780);
  for (auto _ : state) {
    const Double x = PointX[15000], y = PointY[15000] + 0.2;
    const Double *site_x = PointX.data(), *site_y = PointY.data();
    const Double *cad_x = CadPointX.data(), *cad_y = CadPointY.data();
    const Long cad_slots = Long(CadPointX.size());
    auto end_at = [&](Integer end, Double& ex, Double& ey) {
      if (end > 0 && end < PointSlots) {
        ex = site_x[end];
        ey = site_y[end];
        return true;
      }
      if (end < 0 && -Long(end) < cad_slots) {
        ex = cad_x[-Long(end)];
        ey = cad_y[-Long(end)];
        return true;
      }
      return false;
    };
    Double nearest = 1e300;
    for (Integer i = 1; i <= CadLineCount; ++i) {
      Double x1, y1, x2 = 0, y2 = 0;
      if (!end_at(CadLineFrom[i], x1, y1)) continue;
      end_at(CadLineTo[i], x2, y2);
      nearest = std::min({nearest, std::fabs(x1 - x) + std::fabs(y1 - y), std::fabs(x2 - x) + std::fabs(y2 - y)});
    }
    benchmark::DoNotOptimize(nearest);
  }
}
BENCHMARK(BM_Baseline_Line_Ends_Pass)->Unit(benchmark::kMicrosecond);

// ---- Processor time: the redraw on its threads against the same redraw
// with the redrawing thread kept to the processor it runs on (it then draws
// every band itself), the two taking turns in this process.

double Process_Cpu_Ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Wall_Ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Redraw_Times {
  double wall = 0, cpu = 0;   // per redraw, ms
};

Redraw_Times Time_Redraws(int n) {
  Redraw();
  const double w0 = Wall_Ms(), c0 = Process_Cpu_Ms();
  for (int k = 0; k < n; ++k) Redraw();
  return {(Wall_Ms() - w0) / n, (Process_Cpu_Ms() - c0) / n};
}

// The same with this thread kept to the processor it runs on, so that it
// draws every band itself; zeros when it could not be kept there.
Redraw_Times Time_Redraws_On_One_Processor(int n) {
  cpu_set_t all, one;
  if (sched_getaffinity(0, sizeof all, &all) != 0) return {};
  CPU_ZERO(&one);
  CPU_SET(std::max(sched_getcpu(), 0), &one);
  if (sched_setaffinity(0, sizeof one, &one) != 0) return {};
  const Redraw_Times r = Time_Redraws(n);
  sched_setaffinity(0, sizeof all, &all);
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void Report_Processor_Time(const char* what, double one_core_goal_ms) {
  // Each turn's ratio is of two runs a moment apart, so that a change in
  // the machine's load between turns falls on both.
  std::vector<double> threaded_cpu, threaded_wall, one_cpu, one_wall, cpu_ratio;
  for (int turn = 0; turn < 15; ++turn) {
    const Redraw_Times t = Time_Redraws(10);
    const Redraw_Times o = Time_Redraws_On_One_Processor(10);
    if (o.cpu <= 0 || t.cpu <= 0) continue;
    threaded_cpu.push_back(t.cpu);
    threaded_wall.push_back(t.wall);
    one_cpu.push_back(o.cpu);
    one_wall.push_back(o.wall);
    cpu_ratio.push_back(t.cpu / o.cpu);
  }
  if (one_cpu.empty()) return;
  std::printf("%-48s %12.4f %12.4f %8.2f  (goal 1.1; median of the turns' ratios %.2f)\n",
              (std::string(what) + ": processor time threaded / one core").c_str(), Median(threaded_cpu),
              Median(one_cpu), Median(threaded_cpu) / Median(one_cpu), Median(cpu_ratio));
  std::printf("%-48s %12.4f %12.4f %8.2f  (goal under %.0f ms on one core)\n",
              (std::string(what) + ": time on one core / threaded").c_str(), Median(one_wall), Median(threaded_wall),
              Median(one_wall) / Median(threaded_wall), one_core_goal_ms);
}

void Processor_Time_Report() {
  std::printf("\n%-48s %12s %12s %8s   (medians of 15 turns of 10 redraws)\n", "", "ms", "ms", "ratio");
  Fill_Site(6000);
  Prepare_View();
  Fit_Plan_View();
  Report_Processor_Time("fit-all", 8);
  Fill_Site(780);
  Prepare_View();
  Fit_Plan_View();
  Report_Processor_Time("labelled", 16);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  bench::Busy_Load load;
  std::printf("%s at the start\n", bench::Load_Now().c_str());
  // A filtered run (as under a profiler) leaves the turns of processor time out.
  bool filtered = false;
  for (int k = 1; k < argc; ++k) filtered |= std::string(argv[k]).rfind("--benchmark_filter", 0) == 0;
  const int result = bench::Run_With_Ratios(argc, argv,
                                            {{"BM_Redraw_Fit_All", "BM_Baseline_QPainter_Fit_All"},
                                             {"BM_Redraw_Labels_Worst_Case", "BM_Baseline_QPainter_Labels"},
                                             {"BM_Tap_Point_Pick/10000", "BM_Baseline_Point_Scan/10000"},
                                             {"BM_Tap_Point_Pick/20000", "BM_Baseline_Point_Scan/20000"},
                                             {"BM_Tap_Point_Pick/29999", "BM_Baseline_Point_Scan/29999"},
                                             {"BM_Tap_Line_Pick", "BM_Baseline_Line_Ends_Pass"}});
  if (!filtered) Processor_Time_Report();
  std::printf("%s at the end\n", bench::Load_Now().c_str());
  return result;
}
