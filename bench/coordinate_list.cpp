// The coordinate list of a full site (29,999 points) filled into Grid1 of the
// observation screen, offscreen: the whole set-up, from the empty grid to
// the grid shown with its rows.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "core/PointList.h"
#include "core/State.h"
#include "observation/Observation_State.h"
#include "observation/Result_Grids_gui.h"
#include "observation/frmMain.h"

using namespace brolvex;

namespace {

void BM_Init_Zahyo_Grid(benchmark::State& state) {
  for (Long i = 1; i <= 29999; ++i) {
    PointKind[i] = KindTs;
    PointName[i] = QStringLiteral("P%1").arg(i);
    PointX[i] = -12345.678 + i * 0.37;
    PointY[i] = 23456.789 - i * 0.11;
    PointH[i] = i % 7 == 0 ? -9999 : 10 + (i % 97) * 0.1;
  }
  PointCount = 29999;
  frmMain screen;
  screen.resize(1024, 768);
  screen.show();
  for (auto _ : state) Init_Zahyo_Grid(&screen);
  MainFormBusy = 1;
}
BENCHMARK(BM_Init_Zahyo_Grid)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
