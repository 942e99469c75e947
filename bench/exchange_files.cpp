// Coordinate files at full size: 29,999 SIMA points read into an empty site
// and into a site holding every name (each record then overwrites), and the
// SIMA, CSV, SD and Kvt writers of the whole list. Beside them the baseline:
// splitting the same lines and reading their numbers, with no site at all.
#include <benchmark/benchmark.h>

#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/State.h"
#include "exchange/Coordinate_Files.h"
#include "exchange/Sima_File.h"
#include "plan/CadStore.h"
#include "platform/Messages.h"

using namespace brolvex;

namespace {

constexpr Long Full = 29999;

QStringList Sima_Lines() {
  QStringList lines{"G00,01,bench:,", "A00,"};
  for (Long i = 1; i <= Full; ++i)
    lines << QStringLiteral("A01,%1,P%1,%2,%3,%4,").arg(i).arg(-12345.678 + i * 0.37).arg(23456.789 - i * 0.11).arg(10.5);
  lines << "A99,";
  return lines;
}

std::vector<Long> All_Points() {
  std::vector<Long> all;
  for (Long i = 1; i <= PointCount; ++i) all.push_back(i);
  return all;
}

void BM_Baseline_Split_Lines(benchmark::State& state) {
  const QStringList lines = Sima_Lines();
  for (auto _ : state) {
    Double sum = 0;
    for (const QString& line : lines) {
      const QStringList f = line.split(u',');
      if (f.size() > 5) sum += Parse_Double(f[3]) + Parse_Double(f[4]) + Parse_Double(f[5]);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Baseline_Split_Lines)->Unit(benchmark::kMillisecond);

void BM_Read_Sima_Into_Empty_Site(benchmark::State& state) {
  const QStringList lines = Sima_Lines();
  for (auto _ : state) {
    state.PauseTiming();
    Clear_Point_List();
    state.ResumeTiming();
    if (Read_Sima_Lines(lines, Coordinate_File_Kind::Sima).points_read != Full) state.SkipWithError("points lost");
  }
}
BENCHMARK(BM_Read_Sima_Into_Empty_Site)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Read_Sima_Over_Every_Name(benchmark::State& state) {
  const QStringList lines = Sima_Lines();
  Clear_Point_List();
  Read_Sima_Lines(lines, Coordinate_File_Kind::Sima);
  for (auto _ : state) {
    Read_Sima_Lines(lines, Coordinate_File_Kind::Sima);
    if (PointCount != Full) state.SkipWithError("points appended");
  }
}
BENCHMARK(BM_Read_Sima_Over_Every_Name)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Write_Every_Format(benchmark::State& state) {
  Clear_Point_List();
  Read_Sima_Lines(Sima_Lines(), Coordinate_File_Kind::Sima);
  const std::vector<Long> all = All_Points();
  const QDateTime now(QDate(2026, 1, 1), QTime(0, 0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(Build_Sima_Lines(false, AllExportOptions, true));
    benchmark::DoNotOptimize(Build_Csv_Lines(all));
    benchmark::DoNotOptimize(Build_Crd_Lines(AllExportOptions, now));
    benchmark::DoNotOptimize(Build_Kvt_Coordinate_Lines(all));
  }
}
BENCHMARK(BM_Write_Every_Format)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
