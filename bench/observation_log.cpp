// One sighting appended to the observation log (and its backup) when the log
// is empty and when it already holds a long day's 8,000 sightings: the cost
// must not grow with the log. The baseline appends the same line to a plain
// file and waits for the disk, the least a log that survives a power cut
// does (the log does so for itself and for its backup).
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "core/Kvt_Records.h"
#include "core/State.h"
#include "instruments/Kvt_Log.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"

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

}  // namespace

int main(int argc, char** argv) {
  return bench::Run_With_Ratios(argc, argv,
                                {{"BM_Append_Kvt_Log/8000", "BM_Append_Kvt_Log/0"},
                                 {"BM_Append_Kvt_Log/0", "BM_Append_Line_Baseline"},
                                 {"BM_Append_Kvt_Log/8000", "BM_Append_Line_Baseline"}});
}
