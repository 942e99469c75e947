// The DXF background's import at 100,000, 300,000 and 1,000,000 LINEs of up
// to 2 m at random places over a kilometre, in no order (a drawing whose
// order says nothing of its places), with the index of the background that
// the import builds; beside the baseline of reading the same bytes and
// splitting them into lines (each line a view of the bytes, the list
// reserved), and the index's build alone after the lists changed; then the
// import again into its cleared lists beside the split into its list of
// before, where neither takes fresh pages. The ratios to the baselines and
// the fresh pages each run takes (`faults`) are printed.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Line_Views.h"
#include "Ratio_Report.h"
#include "cadio/dxf/DxfBackground.h"
#include "cadio/dxf/DxfImport.h"
#include "core/Settings.h"

using namespace brolvex;

namespace {

constexpr Integer Switches[6] = {0, 1, 1, 0, 1, 1};
constexpr int Sizes[] = {100000, 300000, 1000000};

QByteArray Number(double v) { return QByteArray::number(v, 'f', 4); }

QByteArray Make_Random_Lines(int count) {
  QByteArray b = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  b.reserve(qsizetype(count) * 100);
  std::uint64_t seed = 99;
  auto next = [&] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return double(seed >> 11) / 9007199254740992.0;
  };
  for (int i = 0; i < count; ++i) {
    const double x = next() * 1000, y = next() * 1000, dx = next() * 2 - 1, dy = next() * 2 - 1;
    b += "  0\r\nLINE\r\n  8\r\n0\r\n 62\r\n" + QByteArray::number(1 + i % 7) + "\r\n 10\r\n" + Number(x) +
         "\r\n 20\r\n" + Number(y) + "\r\n 11\r\n" + Number(x + dx) + "\r\n 21\r\n" + Number(y + dy) + "\r\n";
  }
  b += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  return b;
}

const QByteArray& Random_Lines(int count) {
  static const QByteArray small = Make_Random_Lines(Sizes[0]), middle = Make_Random_Lines(Sizes[1]),
                          large = Make_Random_Lines(Sizes[2]);
  return count == Sizes[0] ? small : count == Sizes[1] ? middle : large;
}

// The background's lists given back whole, so that each import starts as
// fresh as its baseline.
void Release_Background() {
  DxfLines = std::vector<DxfLineRec>(2);
  DxfVertices = std::vector<DxfXYRec>(2);
  DxfPoints = std::vector<DxfXYRec>(2);
  Clear_Dxf_Background();
}

// The process's minor page faults so far: the fresh pages a run takes.
double Minor_Faults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_minflt);
}

void Import(const QByteArray& bytes) {
  DxfUnitFactor = 1;
  DxfImportToBackground = 1;
  benchmark::DoNotOptimize(Import_Dxf_Bytes(bytes, 4, Switches, 1).lost);
  benchmark::DoNotOptimize(Dxf_Background_Index_Bytes());
}

// The import each run after `ready` readied the background, with the
// fresh pages a run took.
template <class Ready>
void Time_Imports(benchmark::State& state, Ready ready) {
  const QByteArray& bytes = Random_Lines(int(state.range(0)));
  const double faults = Minor_Faults();
  for (auto _ : state) {
    state.PauseTiming();
    ready();
    state.ResumeTiming();
    Import(bytes);
  }
  state.counters["faults"] = benchmark::Counter(Minor_Faults() - faults, benchmark::Counter::kAvgIterations);
  Release_Background();
}

void BM_Import_Random_Lines(benchmark::State& state) { Time_Imports(state, Release_Background); }
BENCHMARK(BM_Import_Random_Lines)->Unit(benchmark::kMillisecond)->Arg(Sizes[0])->Arg(Sizes[1])->Arg(Sizes[2])->Iterations(3);

// The same import into a background cleared as the DXF load dialog clears
// it, the lists keeping their storage: an import again in the same process,
// beside the split that keeps its list (both on pages they took before).
void BM_Import_Random_Lines_Again(benchmark::State& state) {
  Release_Background();
  Import(Random_Lines(int(state.range(0))));
  Time_Imports(state, Clear_Dxf_Background);
}
BENCHMARK(BM_Import_Random_Lines_Again)->Unit(benchmark::kMillisecond)->Arg(Sizes[0])->Arg(Sizes[1])->Arg(Sizes[2])->Iterations(3);

// The index alone, built again after a change of the lists.
void BM_Index_Random_Lines(benchmark::State& state) {
  Release_Background();
  Import(Random_Lines(int(state.range(0))));
  const double faults = Minor_Faults();
  for (auto _ : state) {
    Dxf_Background_Changed();
    benchmark::DoNotOptimize(Dxf_Background_Index_Bytes());
  }
  state.counters["faults"] = benchmark::Counter(Minor_Faults() - faults, benchmark::Counter::kAvgIterations);
  Release_Background();
}
BENCHMARK(BM_Index_Random_Lines)->Unit(benchmark::kMillisecond)->Arg(Sizes[0])->Arg(Sizes[1])->Arg(Sizes[2])->Iterations(3);

// Reading the bytes and splitting them into lines, the least an import
// does, into `lines` (emptied first, reserved for them).
void Split_Views(const QByteArray& bytes, std::size_t count, std::vector<std::string_view>& lines) {
  lines.clear();
  lines.reserve(count * 16 + 8);
  bench::Append_Line_Views(bytes.constData(), bytes.constData() + bytes.size(), lines);
  benchmark::DoNotOptimize(lines.data());
}

// The split into a list of its own each run.
void BM_Baseline_Line_Views(benchmark::State& state) {
  const QByteArray& bytes = Random_Lines(int(state.range(0)));
  const double faults = Minor_Faults();
  for (auto _ : state) {
    std::vector<std::string_view> lines;
    Split_Views(bytes, std::size_t(state.range(0)), lines);
  }
  state.counters["faults"] = benchmark::Counter(Minor_Faults() - faults, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Baseline_Line_Views)->Unit(benchmark::kMillisecond)->Arg(Sizes[0])->Arg(Sizes[1])->Arg(Sizes[2])->Iterations(3);

// The split into the list it made before.
void BM_Baseline_Line_Views_Again(benchmark::State& state) {
  const QByteArray& bytes = Random_Lines(int(state.range(0)));
  std::vector<std::string_view> lines;
  Split_Views(bytes, std::size_t(state.range(0)), lines);
  const double faults = Minor_Faults();
  for (auto _ : state) Split_Views(bytes, std::size_t(state.range(0)), lines);
  state.counters["faults"] = benchmark::Counter(Minor_Faults() - faults, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Baseline_Line_Views_Again)->Unit(benchmark::kMillisecond)->Arg(Sizes[0])->Arg(Sizes[1])->Arg(Sizes[2])->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::vector<bench::Ratio_Pair> pairs;
  for (int n : Sizes) {
    std::string s = "/";
    s += std::to_string(n);
    s += "/iterations:3";
    pairs.push_back({"BM_Import_Random_Lines" + s, "BM_Baseline_Line_Views" + s});
    pairs.push_back({"BM_Index_Random_Lines" + s, "BM_Baseline_Line_Views" + s});
    pairs.push_back({"BM_Import_Random_Lines_Again" + s, "BM_Baseline_Line_Views_Again" + s});
  }
  return bench::Run_With_Ratios(argc, argv, pairs);
}
