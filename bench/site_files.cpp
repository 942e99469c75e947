// Opening and saving a full point file (29,999 points, about 2 MB) and
// registering 29,999 points with the duplicate-name check. The parse and the
// open are set against decoding the same bytes into lines, the least any
// reader does; the build and the save against encoding the same text into
// those bytes, the least any writer does. The save also writes the file and
// waits for the disk, as a save that survives a power cut must, so it is set
// against that too: the same text encoded and saved through the same
// atomic write. The name index is filed at the first look-up after an open.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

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

void Fill_Full_List() {
  Clear_Point_List();
  for (Long i = 1; i <= FullList; ++i) {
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
  PointCount = FullList;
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

}  // namespace

int main(int argc, char** argv) {
  return bench::Run_With_Ratios(argc, argv,
                                {{"BM_Parse_Plot_Bytes", "BM_Decode_Lines_From_Memory"},
                                 {"BM_Load_Plot_File", "BM_Decode_Lines_From_Memory"},
                                 {"BM_Build_Plot_Bytes", "BM_Encode_Text_To_Memory"},
                                 {"BM_Save_Plot_File", "BM_Encode_Text_To_Memory"},
                                 {"BM_Save_Plot_File", "BM_Encode_And_Save_Atomic"}});
}
