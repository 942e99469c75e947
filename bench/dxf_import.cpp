// DXF reading at size: a drawing of 200,000 entities (LINEs with every tenth
// a CIRCLE) imported into the site's background, beside the baseline of only
// splitting the same bytes into lines; and the background's redraw at 50,000
// polylines of 10 vertices. main prints the import's ratio to the baseline.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>

#include "cadio/dxf/DxfBackground.h"
#include "cadio/dxf/DxfImport.h"
#include "core/Settings.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanView.h"
#include "platform/Cp932.h"

using namespace brolvex;

namespace {

constexpr int Entities = 200000;
constexpr Integer Switches[6] = {0, 1, 1, 0, 1, 1};

const QByteArray& Big_Dxf() {
  static const QByteArray bytes = [] {
    QByteArray b = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    b.reserve(Entities * 120);
    for (int i = 0; i < Entities; ++i) {
      const double x = (i % 1000) * 1.25, y = (i / 1000) * 2.5;
      if (i % 10 == 9) {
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
  }();
  return bytes;
}

void Baseline() {
  const QStringList lines = Split_Lines(From_Cp932(Big_Dxf()));
  benchmark::DoNotOptimize(lines.size());
}

void Import() {
  Clear_Dxf_Background();
  DxfUnitFactor = 1;
  DxfImportToBackground = 1;
  benchmark::DoNotOptimize(Import_Dxf_Bytes(Big_Dxf(), 4, Switches, 1).lost);
}

void BM_Baseline_Split_Lines(benchmark::State& state) {
  for (auto _ : state) Baseline();
}
BENCHMARK(BM_Baseline_Split_Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Import_Dxf_Background(benchmark::State& state) {
  for (auto _ : state) Import();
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

double Seconds(void (*run)()) {
  QElapsedTimer t;
  t.start();
  run();
  return t.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double base = Seconds(Baseline), import = Seconds(Import);
  std::printf("DXF import of %d entities: %.3f s, %.1f times the bare line split (%.3f s)\n", Entities, import,
              import / base, base);
  return 0;
}
