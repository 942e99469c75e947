// The plan over a DXF background of a million lines: two generated drawings,
// 1,000,000 separate lines of 1 mm in a 10 m square and 250,000 closed
// outlines of 4 to 8 sides (buildings) spread over 3 km, each imported as the
// DXF load dialog's first OK imports it (background, metres, no fit), and
// the plan's full redraw into a 1600x900 picture with the background shown:
// fitted to all, zoomed to a twentieth of the extent, a pan of 5 % at both,
// and the redraw after a point was added at the same view. The import's time
// and the memory it leaves taken, beside the lists' own size. Baselines in
// the same run: a plain QPainter drawing every polyline into a QImage of the
// same size at the same view. The redraw draws on the plan's threads where
// processors are free; run it under `taskset -c <n>` for one processor. The
// fit-all is also drawn with the redrawing thread kept to one processor,
// and the ratio of the two is the threads' speed-up.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sched.h>
#include <string>
#include <vector>

#include "Busy_Load.h"
#include "Ratio_Report.h"

#include "cadio/DxfReader.h"
#include "cadio/dxf/DxfBackground.h"
#include "cadio/dxf/DxfImport.h"
#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/State.h"
#include "plan/PlanDraw.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanView.h"

using namespace brolvex;

namespace {

constexpr Integer Switches[6] = {0, 1, 1, 0, 1, 1};

QByteArray Number(Double v) { return QByteArray::number(v, 'f', 4); }

// 1000 x 1000 lines of 1 mm, 1 cm apart, each turned a little more.
QByteArray Make_Short_Lines() {
  QByteArray b = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  b.reserve(qsizetype(1000000) * 96);
  for (int i = 0; i < 1000000; ++i) {
    const Double x = (i % 1000) * 0.01, y = (i / 1000) * 0.01, a = i * 0.37;
    b += "  0\r\nLINE\r\n  8\r\n0\r\n 62\r\n" + QByteArray::number(1 + i % 7) + "\r\n 10\r\n" + Number(x) +
         "\r\n 20\r\n" + Number(y) + "\r\n 11\r\n" + Number(x + 0.001 * std::cos(a)) + "\r\n 21\r\n" +
         Number(y + 0.001 * std::sin(a)) + "\r\n";
  }
  b += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  return b;
}

// 250,000 closed outlines of 4 to 8 sides, 6 to 30 m across, at places
// spread over 3 km in no order.
QByteArray Make_Outlines() {
  QByteArray b = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  b.reserve(qsizetype(250000) * 260);
  std::uint64_t seed = 12345;
  auto next = [&] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return Double(seed >> 11) / 9007199254740992.0;
  };
  for (int i = 0; i < 250000; ++i) {
    const Double cx = next() * 3000, cy = next() * 3000, r = 3 + next() * 12, turn = next() * 6.2832;
    const int sides = 4 + int(next() * 5);
    b += "  0\r\nLWPOLYLINE\r\n  8\r\n0\r\n 62\r\n" + QByteArray::number(1 + i % 7) + "\r\n 90\r\n" +
         QByteArray::number(sides) + "\r\n 70\r\n1\r\n";
    for (int k = 0; k < sides; ++k) {
      const Double a = turn + k * 6.2832 / sides;
      b += " 10\r\n" + Number(cx + r * std::cos(a)) + "\r\n 20\r\n" + Number(cy + r * std::sin(a)) + "\r\n";
    }
  }
  b += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  return b;
}

struct Drawing_File {
  const char* name;
  QByteArray (*make)();
};
const Drawing_File Files[] = {{"short_lines", Make_Short_Lines}, {"outlines", Make_Outlines}};

// The process's resident memory now (VmRSS), MB.
double Resident_Mb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double mb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmRSS: %lf", &mb) == 1) break;
  std::fclose(f);
  return mb / 1024;
}

int Loaded = -1;

void Prepare_View() {
  PicMain_Picture().Resize(1600, 900);
  PicMain_Picture().Set_Visible(true);
  PlanView.PlanPicWidth = 1600;
  PlanView.PlanPicHeight = 900;
  ShowDxfBackground = 1;
  DxfOriginalColors = 1;
  ShowGrid = 0;
  PlanBackColor = 0xFFFFFF;
}

// The file imported into an empty background, timed, with the memory it
// leaves taken (its bytes made before).
struct Import_Figures {
  double ms = 0, resident_growth_mb = 0, lists_mb = 0, index_mb = 0;
};
Import_Figures Import(int file) {
  const QByteArray bytes = Files[file].make();
  DxfLines = std::vector<DxfLineRec>(2);
  DxfVertices = std::vector<DxfXYRec>(2);
  DxfPoints = std::vector<DxfXYRec>(2);
  Clear_Dxf_Background();
  Clear_Point_List();
  Calc_Data_Extents(1);
  DxfUnitFactor = 1;
  DxfImportToBackground = 1;
  Import_Figures f;
  const double before = Resident_Mb();
  const auto t0 = std::chrono::steady_clock::now();
  Import_Dxf_Bytes(bytes, 4, Switches, 1);
  f.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  f.resident_growth_mb = Resident_Mb() - before;
  f.lists_mb = (double(DxfLineCount + 2) * sizeof(DxfLineRec) + double(DxfVertexCount + 2) * sizeof(DxfXYRec) +
                double(DxfPointCount + 2) * sizeof(DxfXYRec)) / 1048576;
  f.index_mb = double(Dxf_Background_Index_Bytes()) / 1048576;
  Loaded = file;
  return f;
}

void Load(int file) {
  if (Loaded != file) Import(file);
  Prepare_View();
  Clear_Point_List();
  PicMain_Picture().redraw_memory.reset();
  PicMain_Picture().line_layer.reset();
}

void Fit() {
  Calc_Data_Extents(1);
  Set_View_Window(0, DataMinX, DataMinY, DataMaxX, DataMaxY);
}

// A twentieth of the extent each way, about a point `at` of the way along it.
void Zoom(Double at) {
  const Double w = (DataMaxY - DataMinY) / 20, h = (DataMaxX - DataMinX) / 20;
  const Double x = DataMinX + at * (DataMaxX - DataMinX), y = DataMinY + at * (DataMaxY - DataMinY);
  Set_View_Window(0, x - h / 2, y - w / 2, x + h / 2, y + w / 2);
}

void BM_Import(benchmark::State& state, int file) {
  Import_Figures f;
  for (auto _ : state) f = Import(file);
  state.counters["import_ms"] = f.ms;
  state.counters["resident_growth_MB"] = f.resident_growth_mb;
  state.counters["lists_MB"] = f.lists_mb;
  state.counters["index_MB"] = f.index_mb;
  state.counters["growth_over_lists"] = f.resident_growth_mb / f.lists_mb;
  state.counters["records"] = double(DxfLineCount);
}

// A redraw at a new view each time: two fit-all views a step of scale apart
// in turn, or two zoomed views far apart.
void BM_Fit_All(benchmark::State& state, int file) {
  Load(file);
  Fit();
  const Plan_View a = PlanView;
  Set_View_Window(0, DataMinX - 0.02 * (DataMaxX - DataMinX), DataMinY, DataMaxX, DataMaxY);
  const Plan_View b = PlanView;
  bool turn = false;
  for (auto _ : state) {
    PlanView = (turn = !turn) ? a : b;
    Draw_Plan(-1);
  }
}

// The same with the redrawing thread kept to the processor it runs on, so
// that it draws every band itself: the fit-all on one processor, in the
// same process as the fit-all on the processors this process may use.
void BM_Fit_All_One_Processor(benchmark::State& state, int file) {
  cpu_set_t all, one;
  if (sched_getaffinity(0, sizeof all, &all) != 0) return state.SkipWithError("no affinity");
  CPU_ZERO(&one);
  CPU_SET(std::max(sched_getcpu(), 0), &one);
  if (sched_setaffinity(0, sizeof one, &one) != 0) return state.SkipWithError("not kept to one processor");
  BM_Fit_All(state, file);
  sched_setaffinity(0, sizeof all, &all);
}

void BM_Zoomed(benchmark::State& state, int file) {
  Load(file);
  Fit();
  Zoom(0.3);
  const Plan_View a = PlanView;
  Zoom(0.7);
  const Plan_View b = PlanView;
  bool turn = false;
  for (auto _ : state) {
    PlanView = (turn = !turn) ? a : b;
    Draw_Plan(-1);
  }
}

// A pan of 5 % of the picture's width and height, back and forth, with its
// redraw: a strip of columns and one of rows drawn.
void Pan(benchmark::State& state, int file, bool zoomed) {
  Load(file);
  Fit();
  if (zoomed) Zoom(0.5);
  Draw_Plan(-1);
  bool turn = false;
  for (auto _ : state) {
    turn = !turn;
    Pan_View(turn ? 80 : -80, turn ? 45 : -45);
  }
}
void BM_Pan_Fit_All(benchmark::State& state, int file) { Pan(state, file, false); }
void BM_Pan_Zoomed(benchmark::State& state, int file) { Pan(state, file, true); }

// A point registered at the fitted view: the redraw that follows.
void BM_Point_Added(benchmark::State& state, int file) {
  Load(file);
  Fit();
  Draw_Plan(-1);
  Long i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (PointCount + 1 >= PointSlots) Clear_Point_List();
    i = PointCount + 1;
    PointX[i] = DataMinX + (DataMaxX - DataMinX) * Double(i % 97) / 97;
    PointY[i] = DataMinY + (DataMaxY - DataMinY) * Double(i % 89) / 89;
    PointKind[i] = 1;
    PointName[i] = QStringLiteral("P%1").arg(i);
    PointCount = i;
    state.ResumeTiming();
    Draw_Plan(-1);
  }
  Clear_Point_List();
}

// A redraw at the same view with nothing added (a mark moved, a point edited).
void BM_Same_View(benchmark::State& state, int file) {
  Load(file);
  Fit();
  Draw_Plan(-1);
  for (auto _ : state) {
    PicMain_Picture().redraw_memory.reset();
    Draw_Plan(-1);
  }
}

// Every polyline through a plain QPainter at the view, the polylines of
// each colour together so that each pen is set once.
std::vector<std::vector<Long>> By_Colour() {
  std::vector<std::vector<Long>> groups;
  std::vector<Long> colours;
  for (Long i = 1; i <= DxfLineCount; ++i) {
    const auto at = std::find(colours.begin(), colours.end(), DxfLines[i].Color);
    if (at == colours.end()) {
      colours.push_back(DxfLines[i].Color);
      groups.emplace_back();
    }
    groups[std::size_t(std::find(colours.begin(), colours.end(), DxfLines[i].Color) - colours.begin())].push_back(i);
  }
  return groups;
}

void Paint_Plain(QImage& image, const std::vector<std::vector<Long>>& groups) {
  image.fill(Qt::white);
  QPainter p(&image);
  const Plan_View& v = PlanView;
  std::vector<QPointF> run;
  for (const std::vector<Long>& group : groups) {
    p.setPen(QColor::fromRgb(Plan_Rgb(DxfLines[group.front()].Color)));
    for (Long i : group) {
      const DxfLineRec& r = DxfLines[i];
      run.clear();
      for (Long j = r.FirstVertex; j <= r.LastVertex; ++j) {
        Double row, column;
        World_To_Pixel(v, DxfVertices[j].X, DxfVertices[j].Y, row, column);
        run.emplace_back(column, row);
      }
      p.drawPolyline(run.data(), int(run.size()));
    }
  }
}

void Baseline(benchmark::State& state, int file, bool zoomed) {
  Load(file);
  Fit();
  if (zoomed) Zoom(0.3);
  QImage image(1600, 900, QImage::Format_RGB32);
  const std::vector<std::vector<Long>> groups = By_Colour();
  for (auto _ : state) Paint_Plain(image, groups);
}
void BM_Baseline_QPainter_Fit_All(benchmark::State& state, int file) { Baseline(state, file, false); }
void BM_Baseline_QPainter_Zoomed(benchmark::State& state, int file) { Baseline(state, file, true); }

void Register() {
  for (int f = 0; f < 2; ++f) {
    const std::string n = Files[f].name;
    auto add = [&](const char* what, void (*fn)(benchmark::State&, int)) {
      return benchmark::RegisterBenchmark((std::string(what) + "/" + n).c_str(),
                                          [fn, f](benchmark::State& s) { fn(s, f); })
          ->Unit(benchmark::kMillisecond);
    };
    add("BM_Import", BM_Import)->Iterations(1);
    add("BM_Fit_All", BM_Fit_All);
    add("BM_Fit_All_One_Processor", BM_Fit_All_One_Processor);
    add("BM_Zoomed", BM_Zoomed);
    add("BM_Pan_Fit_All", BM_Pan_Fit_All);
    add("BM_Pan_Zoomed", BM_Pan_Zoomed);
    add("BM_Point_Added", BM_Point_Added)->Iterations(2000);
    add("BM_Same_View", BM_Same_View);
    add("BM_Baseline_QPainter_Fit_All", BM_Baseline_QPainter_Fit_All);
    add("BM_Baseline_QPainter_Zoomed", BM_Baseline_QPainter_Zoomed);
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  Install_Cadio_Services();
  bench::Busy_Load load;
  std::printf("%s at the start\n", bench::Load_Now().c_str());
  Register();
  std::vector<bench::Ratio_Pair> pairs;
  for (const Drawing_File& f : Files) {
    const std::string n = std::string("/") + f.name + "/iterations:2000";
    const std::string s = std::string("/") + f.name;
    pairs.push_back({"BM_Fit_All" + s, "BM_Baseline_QPainter_Fit_All" + s});
    // One processor over the processors this process may use: the threads' speed-up.
    pairs.push_back({"BM_Fit_All_One_Processor" + s, "BM_Fit_All" + s});
    pairs.push_back({"BM_Zoomed" + s, "BM_Baseline_QPainter_Zoomed" + s});
    pairs.push_back({"BM_Pan_Fit_All" + s, "BM_Baseline_QPainter_Fit_All" + s});
    pairs.push_back({"BM_Pan_Zoomed" + s, "BM_Baseline_QPainter_Zoomed" + s});
    pairs.push_back({"BM_Point_Added" + n, "BM_Baseline_QPainter_Fit_All" + s});
    pairs.push_back({"BM_Same_View" + s, "BM_Baseline_QPainter_Fit_All" + s});
  }
  const int result = bench::Run_With_Ratios(argc, argv, pairs);
  std::printf("%s at the end\n", bench::Load_Now().c_str());
  return result;
}
