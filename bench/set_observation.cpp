// The set-observation dialog: its plan redrawn with a full site (30,000
// points and 31,999 CAD lines) and an automatic run of 3 sets on 10 targets
// against an SRX instrument on a pseudo-terminal that takes its time to
// answer (60 ms for a turn, a face change or a reading).
//
// The run reports, besides its time, the share of a core the GUI thread used
// while it waited (cpu_share, target under 0.05) and the time from Esc to the
// end of a run stopped half-way (esc_ms, target under 100).
//
// Baselines in the same run: the same figures drawn by a plain QPainter on an
// image of the plan's size, and the same command and reply exchanges of the
// run written and read back by blocking waits on the port, nothing else.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <time.h>

#include <cmath>

#include "Ratio_Report.h"

#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Settings.h"
#include "core/State.h"
#include "instruments/Link_State.h"
#include "plan/CadStore.h"
#include "plan/PlanView.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "setobs/Tuikai_Auto.h"
#include "setobs/frmTuikai.h"
#include "support/Pty_Peer.h"
#include "support/Test_Doubles.h"

using namespace brolvex;

namespace {

// ---- The plan.

constexpr Long SitePoints = 30000;
constexpr Integer SiteLines = 31999;

void Fill_Full_Site() {
  Clear_Point_List();
  Clear_Cad_Lines();
  for (Long i = 1; i <= SitePoints; ++i) {
    PointKind[i] = Integer(i % 12);
    PointName[i] = QStringLiteral("T%1").arg(i);
    PointX[i] = Double(i / 200) * 20 + 4 * std::sin(Double(i));
    PointY[i] = Double(i % 200) * 25 + 4 * std::cos(Double(i) * 0.7);
  }
  PointCount = SitePoints;
  Rebuild_Point_Name_Index();
  for (Integer k = 1; k <= SiteLines; ++k) {
    const Integer a = Integer(1 + (Long(k) * 13) % (SitePoints - 1));
    Add_Cad_Line(1, a, Integer(a + 1), CadPalette[k % 7], Byte(1 + k % 5), 0, 0, 0);
  }
  ShowLineData = 1, ShowPointName = 1, LabelFontSize = 9, PlanBackColor = 0xFFFFFF;
  Calc_Data_Extents(0);
}

void BM_Draw_Plan_Tuikai(benchmark::State& state) {
  Fill_Full_Site();
  frmTuikai form;
  form.show();
  form.Zoom_All_Tuikai();
  for (auto _ : state) form.Draw_Plan_Tuikai(-1);
}
BENCHMARK(BM_Draw_Plan_Tuikai)->Unit(benchmark::kMillisecond);

void BM_Baseline_QPainter_Plan(benchmark::State& state) {
  Fill_Full_Site();
  frmTuikai form;
  form.show();
  form.Zoom_All_Tuikai();
  const QWidget* plan = form.findChild<QWidget*>(QStringLiteral("PicMain"));
  QImage image(plan->size(), QImage::Format_RGB32);
  const Plan_View& v = PlanView;
  auto at = [&](Double x, Double y) {
    Double row, column;
    World_To_Pixel(v, x, y, row, column);
    return QPointF(column, row);
  };
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter p(&image);
    for (Long i = 1; i <= PointCount; ++i) {
      if (!Is_Inside_View(v, PointX[i], PointY[i])) continue;
      p.setPen(QColor::fromRgb(Plan_Rgb(PlotColors[PointKind[i]])));
      p.drawEllipse(at(PointX[i], PointY[i]), 3, 3);
    }
    for (Integer i = 1; i <= CadLineCount; ++i) {
      Double x1, y1, x2, y2;
      if (!Cad_End_Position(CadLineFrom[i], x1, y1) || !Cad_End_Position(CadLineTo[i], x2, y2)) continue;
      p.setPen(QColor::fromRgb(Plan_Rgb(CadLineColor[i])));
      p.drawLine(at(x1, y1), at(x2, y2));
    }
  }
}
BENCHMARK(BM_Baseline_QPainter_Plan)->Unit(benchmark::kMillisecond);

// ---- The automatic run.

constexpr int Targets = 10;

class Run_Host final : public Tuikai_Link_Host {
 public:
  SerialPort& Comm() override { return port; }
  Tuikai_State& State() override { return s; }
  void Touroku_Kansoku() override {}
  void Request_Tuikai_Measurement() override {}
  void Enable_Measure_Buttons(bool) override {}
  bool Is_Automatic_Mode() const override { return true; }
  bool Judge_Set_And_Ask() override { return true; }
  void Set_Circle_Preset(Integer circle, Byte) override { s.SetCircle = circle; }
  SerialPort port;
  Tuikai_State s;
};

// The instrument: ACK at once, "OK" and readings 60 ms later; with
// `quick_face` the face change answers at once (the Esc benchmark times the
// program, not the closing face change).
void Slow_Srx(Pty_Peer& peer, bool quick_face = false) {
  peer.Set_Gap_Ms(60);
  if (quick_face) peer.On("*DHF", {"\x06OK\r\n"});
  for (const char* c : {"*DHA", "*SJ000000", "*DHF"}) peer.On(c, {"\x06", "OK\r\n"});
  for (const char* c : {"*/PA", "/Dc", "Xa"}) peer.On(c, {"\x06"});
  peer.On("\x11\r\n", {"", "00123456 0901530 1234530 00\r\n"});
  peer.On(QByteArray("\0\r\n", 3), {"", "00000000 0901530 1234530 00\r\n"});
}

void Station(Run_Host& host) {
  TsModel = 25, TsChecksumOn = 0, TsWaitMs = 0, TsTimeoutIndex = 2, TurnWaitSeconds = 10;
  Tuikai_State& s = host.s;
  s = Tuikai_State();
  s.HSetCount = 3, s.DSetCount = 0.5, s.SetProgram = 0;
  s.CommOpen = true;
  s.Start_Station();
  for (int k = 1; k <= Targets; ++k) {
    s.Add_Direction(QStringLiteral("T%1").arg(k), 1.5f, 0);
    s.SightH.push_back(k * 33.1020), s.SightV.push_back(90.1000);
    s.TargetDistanceFlag.push_back(1), s.TargetPrism.push_back(QStringLiteral("-30"));
  }
  s.SightCount = Targets;
}

double Thread_Cpu_Seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Run_Setup {
  Pty_Peer peer;
  Scripted_Messages messages;
  Recording_Sounds sounds;
  Run_Host host;
  bool Open() {
    if (!peer.Is_Open()) return false;
    SerialPort::Set_Device_Path(9, peer.Slave_Path());
    host.port.Set_CommPort(9);
    host.port.Set_PortOpen(true);
    return host.port.PortOpen();
  }
  ~Run_Setup() {
    host.port.Set_PortOpen(false);
    SerialPort::Set_Device_Path(9, QString());
  }
};

void BM_Auto_Run_3_Sets_10_Targets(benchmark::State& state) {
  Run_Setup r;
  if (!r.Open()) return state.SkipWithError("no pseudo-terminal");
  Slow_Srx(r.peer);
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    Station(r.host);
    const double c0 = Thread_Cpu_Seconds();
    const std::int64_t t0 = Tick_Ms();
    if (Run_Srx_Auto_Sets(r.host) != -1) state.SkipWithError("the run did not end normally");
    wall += double(Tick_Ms() - t0) * 1e-3;
    cpu += Thread_Cpu_Seconds() - c0;
  }
  state.counters["cpu_share"] = wall > 0 ? cpu / wall : 0;
}
BENCHMARK(BM_Auto_Run_3_Sets_10_Targets)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_Esc_Stops_The_Run(benchmark::State& state) {
  Run_Setup r;
  if (!r.Open()) return state.SkipWithError("no pseudo-terminal");
  Slow_Srx(r.peer, true);
  double worst_ms = 0;
  for (auto _ : state) {
    Station(r.host);
    std::int64_t pressed = 0;
    // Esc some way into the run, while the instrument is busy.
    QTimer::singleShot(700, [&] {
      pressed = Tick_Ms();
      Abort_Auto_Run(r.host);
    });
    Run_Srx_Auto_Sets(r.host);
    if (pressed == 0) return state.SkipWithError("the run ended before Esc");
    worst_ms = std::max(worst_ms, double(Tick_Ms() - pressed));
    r.peer.Wait_Idle();
    r.host.port.Input();
  }
  state.counters["esc_ms"] = worst_ms;
}
BENCHMARK(BM_Esc_Stops_The_Run)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The least the run's exchanges take: every command the run sent, written
// again and its answer read with a blocking wait.
void BM_Baseline_Blocking_Exchanges(benchmark::State& state) {
  Run_Setup r;
  if (!r.Open()) return state.SkipWithError("no pseudo-terminal");
  Slow_Srx(r.peer);
  Station(r.host);
  Run_Srx_Auto_Sets(r.host);
  r.peer.Wait_Idle();
  QList<QByteArray> commands = r.peer.Received().split('\n');
  commands.removeAll(QByteArray());
  r.host.port.Input();
  for (auto _ : state) {
    for (const QByteArray& c : commands) {
      r.peer.Clear_Received();
      r.host.port.Output(c + '\n');
      const bool answered = c.startsWith("*DHA") || c.startsWith("*SJ") || c.startsWith("*DHF") ||
                            c.startsWith("*/PA") || c.startsWith("/Dc") || c.startsWith("Xa") ||
                            c.startsWith("\x11") || c.startsWith(QByteArray(1, '\0'));
      if (!answered) continue;
      const bool waits_for_line = !(c.startsWith("*/PA") || c.startsWith("/Dc") || c.startsWith("Xa"));
      QByteArray got;
      const std::int64_t end = Tick_Ms() + 2000;
      while (Tick_Ms() < end && !(waits_for_line ? got.contains('\n') : got.contains('\x06'))) {
        r.host.port.Wait_For_Input(50);
        got += r.host.port.Input();
      }
    }
  }
}
BENCHMARK(BM_Baseline_Blocking_Exchanges)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return bench::Run_With_Ratios(argc, argv,
                                {{"BM_Draw_Plan_Tuikai", "BM_Baseline_QPainter_Plan"},
                                 {"BM_Auto_Run_3_Sets_10_Targets/iterations:2/real_time",
                                  "BM_Baseline_Blocking_Exchanges/iterations:2/real_time"}});
}
