// DXF reading at size: a drawing of 200,000 entities (LINEs with every tenth
// a CIRCLE) and ones of 100,000, 300,000 and 1,000,000 LINEs, each imported
// into the site's background beside the baselines of reading the same bytes
// as text and splitting them into lines, and of splitting the bytes into
// lines alone (each line a view of the bytes); the growth of the process's
// peak memory during the million-line import, run first (the background it
// fills holds 2,000,000 vertices, 32 MB, and 1,000,000 polyline records,
// 24 MB); and the background's redraw at 50,000 polylines of 10 vertices.
// The ratios to the baselines are printed at the end.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "Line_Views.h"
#include "Ratio_Report.h"
#include "cadio/dxf/DxfBackground.h"
#include "cadio/dxf/DxfImport.h"
#include "core/Settings.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanView.h"
#include "platform/Cp932.h"

using namespace brolvex;

namespace {

constexpr Integer Switches[6] = {0, 1, 1, 0, 1, 1};

// `count` entities, every tenth a CIRCLE when `circles`.
QByteArray Make_Dxf(int count, bool circles) {
  QByteArray b = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  b.reserve(qsizetype(count) * 120);
  for (int i = 0; i < count; ++i) {
    const double x = (i % 1000) * 1.25, y = (i / 1000) * 2.5;
    if (circles && i % 10 == 9) {
      b += "  0\r\nCIRCLE\r\n  8\r\n0\r\n 62\r\n3\r\n 10\r\n" + QByteArray::number(x, 'f', 6) + "\r\n 20\r\n" +
           QByteArray::number(y, 'f', 6) + "\r\n 40\r\n0.500000\r\n";
    } else {
      b += "  0\r\nLINE\r\n  8\r\n0\r\n 62\r\n1\r\n 10\r\n" + QByteArray::number(x, 'f', 6) + "\r\n 20\r\n" +
           QByteArray::number(y, 'f', 6) + "\r\n 11\r\n" + QByteArray::number(x + 1, 'f', 6) + "\r\n 21\r\n" +
           QByteArray::number(y + 0.5, 'f', 6) + "\r\n";
    }
  }
  b += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  return b;
}

const QByteArray& Big_Dxf() {
  static const QByteArray bytes = Make_Dxf(200000, true);
  return bytes;
}

const QByteArray& Million_Dxf() {
  static const QByteArray bytes = Make_Dxf(1000000, false);
  return bytes;
}

void Split(const QByteArray& bytes) {
  const QStringList lines = Split_Lines(From_Cp932(bytes));
  benchmark::DoNotOptimize(lines.size());
}

void Import(const QByteArray& bytes) {
  Clear_Dxf_Background();
  DxfUnitFactor = 1;
  DxfImportToBackground = 1;
  benchmark::DoNotOptimize(Import_Dxf_Bytes(bytes, 4, Switches, 1).lost);
}

// The process's peak resident memory so far (VmHWM).
double Peak_Mb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
  return 0;
}

// The background's lists given back whole, so that the next run starts as fresh as its baseline.
void Release_Background() {
  DxfLines = std::vector<DxfLineRec>(2);
  DxfVertices = std::vector<DxfXYRec>(2);
  DxfPoints = std::vector<DxfXYRec>(2);
  Clear_Dxf_Background();
}

// First, while the process's peak is that of the million-line bytes alone.
void BM_Import_Million_Lines(benchmark::State& state) {
  const QByteArray& bytes = Million_Dxf();
  const double before = Peak_Mb();
  for (auto _ : state) Import(bytes);
  state.counters["peak_growth_MB"] = Peak_Mb() - before;
  state.counters["file_MB"] = bytes.size() / 1048576.0;
  Release_Background();
}
BENCHMARK(BM_Import_Million_Lines)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Baseline_Split_Million_Lines(benchmark::State& state) {
  for (auto _ : state) Split(Million_Dxf());
}
BENCHMARK(BM_Baseline_Split_Million_Lines)->Unit(benchmark::kMillisecond)->Iterations(1);

// Reading the bytes and splitting them into lines, nothing decoded or
// copied: each line's end found and the line listed as a view of the bytes,
// in a list made as long as the lines first (counted in one pass), as a
// plain split at its best does.
void Line_Views(const QByteArray& bytes) {
  std::vector<std::string_view> lines;
  const char* at = bytes.constData();
  const char* const end = at + bytes.size();
  lines.reserve(std::size_t(std::count(at, end, '\n')) + 1);
  bench::Append_Line_Views(at, end, lines);
  benchmark::DoNotOptimize(lines.data());
}

void BM_Baseline_Line_Views_Million_Lines(benchmark::State& state) {
  for (auto _ : state) Line_Views(Million_Dxf());
}
BENCHMARK(BM_Baseline_Line_Views_Million_Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same import and line views at 100,000 and 300,000 LINEs, the lists
// given back before each import.
const QByteArray& Lines_Dxf(int count) {
  static const QByteArray small = Make_Dxf(100000, false), middle = Make_Dxf(300000, false);
  return count == 100000 ? small : middle;
}
void BM_Import_Lines(benchmark::State& state) {
  const QByteArray& bytes = Lines_Dxf(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    Release_Background();
    state.ResumeTiming();
    Import(bytes);
  }
  Release_Background();
}
BENCHMARK(BM_Import_Lines)->Unit(benchmark::kMillisecond)->Arg(100000)->Arg(300000)->Iterations(5);
void BM_Baseline_Line_Views(benchmark::State& state) {
  for (auto _ : state) Line_Views(Lines_Dxf(int(state.range(0))));
}
BENCHMARK(BM_Baseline_Line_Views)->Unit(benchmark::kMillisecond)->Arg(100000)->Arg(300000)->Iterations(5);

void BM_Baseline_Split_Lines(benchmark::State& state) {
  for (auto _ : state) Split(Big_Dxf());
}
BENCHMARK(BM_Baseline_Split_Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Baseline_Line_Views_Entities(benchmark::State& state) {
  for (auto _ : state) Line_Views(Big_Dxf());
}
BENCHMARK(BM_Baseline_Line_Views_Entities)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Import_Dxf_Background(benchmark::State& state) {
  for (auto _ : state) Import(Big_Dxf());
  Release_Background();
}
BENCHMARK(BM_Import_Dxf_Background)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Draw_Dxf_Background(benchmark::State& state) {
  Clear_Dxf_Background();
  Set_Dxf_Counts(50000, 500000, 0);
  for (Long i = 1; i <= 50000; ++i) {
    DxfLines[i] = {0x0000FF, 0, 1, (i - 1) * 10 + 1, i * 10, 0};
    for (Long j = 0; j < 10; ++j)
      DxfVertices[(i - 1) * 10 + 1 + j] = {Double(i % 250) * 4 + j * 0.3, Double(i / 250) * 5 + (j % 2)};
  }
  PlanView = Plan_View{};
  PlanView.PlanPicWidth = 1200;
  PlanView.PlanPicHeight = 800;
  PicMain_Picture().Resize(1200, 800);
  Set_View_Window(0, 0, 0, 1000, 1000);
  ShowDxfBackground = 1;
  DxfOriginalColors = 1;
  for (auto _ : state) {
    PicMain_Picture().Clear(0xFFFFFF);
    Draw_Dxf_Background(PicMain_Picture());
  }
}
BENCHMARK(BM_Draw_Dxf_Background)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return bench::Run_With_Ratios(argc, argv,
                                {{"BM_Import_Dxf_Background/iterations:3", "BM_Baseline_Split_Lines/iterations:3"},
                                 {"BM_Import_Dxf_Background/iterations:3", "BM_Baseline_Line_Views_Entities/iterations:3"},
                                 {"BM_Import_Million_Lines/iterations:1", "BM_Baseline_Split_Million_Lines/iterations:1"},
                                 {"BM_Import_Lines/100000/iterations:5", "BM_Baseline_Line_Views/100000/iterations:5"},
                                 {"BM_Import_Lines/300000/iterations:5", "BM_Baseline_Line_Views/300000/iterations:5"},
                                 {"BM_Import_Million_Lines/iterations:1",
                                  "BM_Baseline_Line_Views_Million_Lines/iterations:3"}});
}
