// One sighting appended to the observation log (and its backup) when the log
// is empty and when it already holds a long day's 8,000 sightings: the cost
// must not grow with the log. The baseline appends the same line to a plain
// file and waits for the disk, the least a log that survives a power cut
// does (the log does so for itself and for its backup). Last, the two logs
// take turns in one loop, so that a load that changes during the run falls
// on both alike: each turn appends 200 sightings to each, and the medians of
// the turns' times, on the clock and on the processor, are compared.
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

#include "core/Kvt_Records.h"
#include "core/State.h"
#include "instruments/Kvt_Log.h"
#include "instruments/Link_State.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"

#include "Busy_Load.h"
#include "Ratio_Report.h"

using namespace brolvex;

namespace {

QString Sight_Line(int n) {
  return Close_Kvt_Line(QStringLiteral("F,P%1,,1.600,r%2,123.4500,90.1530,12.345,12.346,12.345,991,").arg(n).arg(n % 1000));
}

// A log already holding `lines` sightings, its backup equal to it.
void Start_Log(const QTemporaryDir& dir, int lines) {
  WorkFilePath = dir.path() + QStringLiteral("/ST.kvt");
  QFile::remove(WorkFilePath);
  QFile::remove(dir.path() + QStringLiteral("/ST.kvb"));
  QByteArray bytes;
  for (int n = 1; n <= lines; ++n) bytes += To_Cp932(Sight_Line(n)) + "\r\n";
  Save_File_Atomic(WorkFilePath, bytes);
  Append_Kvt_Log(Sight_Line(0));
}

void BM_Append_Kvt_Log(benchmark::State& state) {
  QTemporaryDir dir;
  Start_Log(dir, static_cast<int>(state.range(0)));
  int n = 0;
  for (auto _ : state) Append_Kvt_Log(Sight_Line(++n));
  WorkFilePath.clear();
}
BENCHMARK(BM_Append_Kvt_Log)->Arg(0)->Arg(8000)->Unit(benchmark::kMicrosecond);

void BM_Append_Line_Baseline(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/plain.txt");
  int n = 0;
  for (auto _ : state) {
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Append);
    file.write(To_Cp932(Sight_Line(++n)) + "\r\n");
    file.flush();
    ::fdatasync(file.handle());
  }
}
BENCHMARK(BM_Append_Line_Baseline)->Unit(benchmark::kMicrosecond);

double Now_Ms(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The logs begun empty and with 8,000 sightings, appended to in turns.
void Report_Turns() {
  QTemporaryDir empty_dir, long_dir;
  struct Side {
    QString log, backup_log;
    qint64 backup_size = -1;
    std::vector<double> wall, cpu;
  } sides[2];
  for (int k = 0; k < 2; ++k) {
    Start_Log(k == 0 ? empty_dir : long_dir, k == 0 ? 0 : 8000);
    sides[k].log = WorkFilePath;
    sides[k].backup_log = KvtBackupLog;
    sides[k].backup_size = KvtBackupSize;
  }
  int n = 0;
  for (int turn = 0; turn < 31; ++turn)
    for (Side& side : sides) {
      WorkFilePath = side.log;
      KvtBackupLog = side.backup_log;
      KvtBackupSize = side.backup_size;
      const double w = Now_Ms(CLOCK_MONOTONIC), c = Now_Ms(CLOCK_THREAD_CPUTIME_ID);
      for (int k = 0; k < 200; ++k) Append_Kvt_Log(Sight_Line(++n));
      side.wall.push_back((Now_Ms(CLOCK_MONOTONIC) - w) / 200);
      side.cpu.push_back((Now_Ms(CLOCK_THREAD_CPUTIME_ID) - c) / 200);
      side.backup_log = KvtBackupLog;
      side.backup_size = KvtBackupSize;
    }
  WorkFilePath.clear();
  std::printf("\n%-48s %12s %12s %8s   (medians of 31 turns of 200 appends)\n", "8,000 sightings / empty, in turns",
              "ours ms", "base ms", "ratio");
  const double long_wall = Median(sides[1].wall), empty_wall = Median(sides[0].wall);
  const double long_cpu = Median(sides[1].cpu), empty_cpu = Median(sides[0].cpu);
  std::printf("%-48s %12.4f %12.4f %8.2f\n", "on the clock", long_wall, empty_wall, long_wall / empty_wall);
  std::printf("%-48s %12.4f %12.4f %8.2f\n", "on the processor", long_cpu, empty_cpu, long_cpu / empty_cpu);
}

}  // namespace

int main(int argc, char** argv) {
  bench::Busy_Load load;
  std::printf("%s at the start\n", bench::Load_Now().c_str());
  const int result = bench::Run_With_Ratios(argc, argv,
                                            {{"BM_Append_Kvt_Log/8000", "BM_Append_Kvt_Log/0"},
                                             {"BM_Append_Kvt_Log/0", "BM_Append_Line_Baseline"},
                                             {"BM_Append_Kvt_Log/8000", "BM_Append_Line_Baseline"}});
  Report_Turns();
  std::printf("%s at the end\n", bench::Load_Now().c_str());
  return result;
}
