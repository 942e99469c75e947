// Opening and saving a full point file (29,999 points, about 2 MB) and
// registering 29,999 points with the duplicate-name check. The parse and the
// open are set against decoding the same bytes into lines, the least any
// reader does; the build and the save against encoding the same text into
// those bytes, the least any writer does. The save also writes the file and
// waits for the disk, as a save that survives a power cut must, so it is set
// against that too: the same text encoded and saved through the same
// atomic write. The name index is filed at the first look-up after an open.
// Last, the build and the save at 1,000, 10,000 and 29,999 points in turns
// with their baselines, each side starting from the same swept caches.
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <sys/vfs.h>
#include <vector>

#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/SiteFiles.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"

#include "Ratio_Report.h"

using namespace brolvex;

namespace {

constexpr Long FullList = 29999;

void Fill_Full_List(Long n = FullList) {
  Clear_Point_List();
  for (Long i = 1; i <= n; ++i) {
    PointKind[i] = static_cast<Integer>(i % 10 == 0 ? KindDeleted : i % 4);
    PointName[i] = QStringLiteral("P%1").arg(i);
    // Computed coordinates carry all 15 significant digits, as measured ones do.
    PointX[i] = -12345.678 + 500 * std::sin(i * 0.001);
    PointY[i] = 5432.1 + 500 * std::cos(i * 0.0013);
    PointH[i] = i % 7 == 0 ? NoHeight : 12.345 + std::sqrt(i * 0.01);
    PointMemo[i] = i % 50 == 0 ? QStringLiteral("境界杭") : QString();
    PointStakeHeight[i] = 0;
    PointChainage[i] = i % 3 == 0 ? i * 20.0 : 0;
  }
  PointCount = n;
  Rebuild_Point_Name_Index();
}

struct Full_File {
  QTemporaryDir dir;
  QByteArray bytes;
  Full_File() {
    Fill_Full_List();
    bytes = Build_Plot_Bytes();
    GenbaFolder = dir.path() + QStringLiteral("/");
    Save_Plot_File();
  }
};

Full_File& File() {
  static Full_File f;
  return f;
}

void BM_Decode_Lines_From_Memory(benchmark::State& state) {
  const QByteArray& bytes = File().bytes;
  for (auto _ : state) {
    QStringList lines = Split_Lines(From_Cp932(bytes));
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Decode_Lines_From_Memory)->Unit(benchmark::kMillisecond);

void BM_Encode_Text_To_Memory(benchmark::State& state) {
  const QString text = From_Cp932(File().bytes);
  for (auto _ : state) benchmark::DoNotOptimize(To_Cp932(text));
  state.SetBytesProcessed(state.iterations() * File().bytes.size());
}
BENCHMARK(BM_Encode_Text_To_Memory)->Unit(benchmark::kMillisecond);

void BM_Build_Plot_Bytes(benchmark::State& state) {
  Full_File& f = File();
  Fill_Full_List();
  for (auto _ : state) benchmark::DoNotOptimize(Build_Plot_Bytes());
  state.SetBytesProcessed(state.iterations() * f.bytes.size());
}
BENCHMARK(BM_Build_Plot_Bytes)->Unit(benchmark::kMillisecond);

void BM_Parse_Plot_Bytes(benchmark::State& state) {
  const QByteArray& bytes = File().bytes;
  for (auto _ : state) benchmark::DoNotOptimize(Parse_Plot_Bytes(bytes));
  state.SetBytesProcessed(state.iterations() * bytes.size());
  state.counters["points"] = PointCount;
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_Parse_Plot_Bytes)->Unit(benchmark::kMillisecond);

void BM_Load_Plot_File(benchmark::State& state) {
  GenbaFolder = File().dir.path() + QStringLiteral("/");
  for (auto _ : state) benchmark::DoNotOptimize(Load_Plot_File());
  state.SetBytesProcessed(state.iterations() * File().bytes.size());
}
BENCHMARK(BM_Load_Plot_File)->Unit(benchmark::kMillisecond);

void BM_Save_Plot_File(benchmark::State& state) {
  Full_File& f = File();
  GenbaFolder = f.dir.path() + QStringLiteral("/");
  Fill_Full_List();
  for (auto _ : state) benchmark::DoNotOptimize(Save_Plot_File());
  state.SetBytesProcessed(state.iterations() * f.bytes.size());
}
BENCHMARK(BM_Save_Plot_File)->Unit(benchmark::kMillisecond);

// The least a save that survives a power cut does: the same text encoded
// and written through the same atomic save (written, synced, renamed, the
// folder synced).
void BM_Encode_And_Save_Atomic(benchmark::State& state) {
  Full_File& f = File();
  const QString text = From_Cp932(f.bytes);
  const QString path = f.dir.path() + QStringLiteral("/baseline.qvn");
  for (auto _ : state)
    if (!Save_File_Atomic(path, To_Cp932(text))) state.SkipWithError("the baseline save failed");
  state.SetBytesProcessed(state.iterations() * f.bytes.size());
}
BENCHMARK(BM_Encode_And_Save_Atomic)->Unit(benchmark::kMillisecond);

// The first look-up after an open (of a name no point bears) files the
// names of the site's points.
void BM_First_Look_Up_After_Open(benchmark::State& state) {
  GenbaFolder = File().dir.path() + QStringLiteral("/");
  for (auto _ : state) {
    state.PauseTiming();
    Load_Plot_File();
    state.ResumeTiming();
    benchmark::DoNotOptimize(Get_Next_Point_Name(QStringLiteral("Q1")));
  }
}
BENCHMARK(BM_First_Look_Up_After_Open)->Unit(benchmark::kMillisecond);

// Every registration looks its name up and proposes the next one.
void BM_Register_Full_List(benchmark::State& state) {
  WorkMode = 2;
  for (auto _ : state) {
    state.PauseTiming();
    Clear_Point_List();
    LastNameCount = 0;
    state.ResumeTiming();
    CurPointName = QStringLiteral("1");
    for (Long i = 1; i <= FullList; ++i) {
      CurPointX = i;
      CurPointY = -i;
      CurPointH = 1;
      Long index = 0;
      Register_Point(1, index);
    }
    if (PointCount != FullList) state.SkipWithError("not every point was registered");
  }
  state.SetItemsProcessed(state.iterations() * FullList);
}
BENCHMARK(BM_Register_Full_List)->Unit(benchmark::kMillisecond);

// ---- The build and the save at 1,000, 10,000 and 29,999 points, each turn
// running ours and its baseline one after the other, so that the machine's
// load falls on both alike: the medians of the turns and of their ratios.
// Each side starts from the same state of the caches, a sweep over more
// memory than they hold, so that ours reads the point list and the baseline
// its text alike from memory. Beside the time on the clock, the processor
// time of the thread, which the other programs' share of the machine does
// not lengthen (a save's wait for the disk is not in it).

double Now_Ms(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void Sweep_Caches() {
  static std::vector<char> memory(std::size_t(64) << 20);
  for (std::size_t i = 0; i < memory.size(); i += 64) memory[i] = char(memory[i] + 1);
  benchmark::ClobberMemory();
}

struct Turns {
  std::vector<double> ours, baseline, ratio;
  void Add(double o, double b) {
    ours.push_back(o);
    baseline.push_back(b);
    ratio.push_back(o / b);
  }
};

template <typename Ours, typename Baseline>
void Paired(const char* what, Long points, int turns, Ours ours, Baseline baseline) {
  Turns clock, cpu;
  for (int k = 0; k < turns + 1; ++k) {
    Sweep_Caches();
    const double c0 = Now_Ms(CLOCK_THREAD_CPUTIME_ID), t0 = Now_Ms(CLOCK_MONOTONIC);
    ours();
    const double t1 = Now_Ms(CLOCK_MONOTONIC), c1 = Now_Ms(CLOCK_THREAD_CPUTIME_ID);
    Sweep_Caches();
    const double c2 = Now_Ms(CLOCK_THREAD_CPUTIME_ID), t2 = Now_Ms(CLOCK_MONOTONIC);
    baseline();
    const double t3 = Now_Ms(CLOCK_MONOTONIC), c3 = Now_Ms(CLOCK_THREAD_CPUTIME_ID);
    if (k == 0) continue;   // the first turn warms both
    clock.Add(t1 - t0, t3 - t2);
    cpu.Add(c1 - c0, c3 - c2);
  }
  const auto lowest = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
  const auto highest = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
  std::printf("%-32s %6ld %9.4f %9.4f %6.2f (%.2f to %.2f) %9.4f %9.4f %6.2f (%.2f to %.2f)\n", what,
              static_cast<long>(points), Median(clock.ours), Median(clock.baseline), Median(clock.ratio),
              lowest(clock.ratio), highest(clock.ratio), Median(cpu.ours), Median(cpu.baseline), Median(cpu.ratio),
              lowest(cpu.ratio), highest(cpu.ratio));
}

void Paired_Report() {
  QTemporaryDir dir;
  GenbaFolder = dir.path() + QStringLiteral("/");
  struct statfs fs {};
  const bool ext4 = statfs(QFile::encodeName(dir.path()).constData(), &fs) == 0 && fs.f_type == 0xEF53;
  std::printf("\nPaired turns (site folder %s, %s; each side after a sweep of the caches)\n", qPrintable(dir.path()),
              ext4 ? "on ext4" : "not on ext4");
  std::printf("%-32s %6s %9s %9s %6s %15s %9s %9s %6s\n", "ours / baseline, medians", "points", "ours ms", "base ms",
              "ratio", "", "ours cpu", "base cpu", "ratio");
  const QString baseline_path = dir.path() + QStringLiteral("/baseline.qvn");
  for (const Long n : {Long(1000), Long(10000), FullList}) {
    Fill_Full_List(n);
    const QString text = From_Cp932(Build_Plot_Bytes());
    const int turns = n >= 10000 ? 41 : 101;
    Paired("build / encode", n, turns, [] { benchmark::DoNotOptimize(Build_Plot_Bytes()); },
           [&] { benchmark::DoNotOptimize(To_Cp932(text)); });
    Paired("save / encode and atomic write", n, turns, [] { Save_Plot_File(); },
           [&] { Save_File_Atomic(baseline_path, To_Cp932(text)); });
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool filtered = false;
  for (int k = 1; k < argc; ++k) filtered |= std::string(argv[k]).rfind("--benchmark_filter", 0) == 0;
  const int result = bench::Run_With_Ratios(argc, argv,
                                            {{"BM_Parse_Plot_Bytes", "BM_Decode_Lines_From_Memory"},
                                             {"BM_Load_Plot_File", "BM_Decode_Lines_From_Memory"},
                                             {"BM_Build_Plot_Bytes", "BM_Encode_Text_To_Memory"},
                                             {"BM_Save_Plot_File", "BM_Encode_Text_To_Memory"},
                                             {"BM_Save_Plot_File", "BM_Encode_And_Save_Atomic"}});
  if (!filtered) Paired_Report();
  return result;
}
