// The traverse at full size: a field book of 2,000 set-ups of 10 sights
// with a 300-station open route through it, from F5 to the closing message;
// F7 registering 2,000 route rows into a list of 28,000 points; the overlay
// of 5,000 side sights. Each is printed with its ratio to a baseline run
// beside it: reading the field book's lines, storing the same 2,000 points
// by hand, and recording 5,000 bare line calls.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>

#include "core/Genba.h"
#include "core/PointList.h"
#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "support/Recording_Screen.h"
#include "support/Test_Doubles.h"
#include "traverse/Traverse_Common.h"
#include "traverse/Summary_File.h"
#include "traverse/Traverse_Run.h"
#include "plan/PlanFacet.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanView.h"

using namespace brolvex;

namespace {

// Set by main to its own temporary folder before the benchmarks run, and not owned here.
// Make_Field_Book and Prepare_Screen use it without a null check.
QTemporaryDir* folder = nullptr;

// One sight line. The three values are filled in by a single arg call, so a percent sign in a
// target name is not taken for a place marker. F("B", 0, 50) gives
// "F,B,,1.500,,0.0000,90.0000,50.000,,,000,.,".
QString F(const QString& target, double reading, double distance) {
  return QStringLiteral("F,%1,,1.500,,%2,90.0000,%3,,,000,.,")
      .arg(target, QString::number(reading, 'f', 4), QString::number(distance, 'f', 3));
}

// Route stations T1..T300 due east, 50 m apart, each sighting back, eight
// side points and on; 1,700 set-ups of other stations fill the book.
QString Make_Field_Book() {
  QStringList lines;
  // T1 sights back to B, as there is no station before it, and T300 has no onward sight. That
  // makes 2,999 sights here and 17,000 below, which with the 2,000 set-up lines is 21,999 lines.
  for (int k = 1; k <= 300; ++k) {
    lines << QStringLiteral("D,T%1,,1.500,").arg(k);
    lines << F(k == 1 ? QStringLiteral("B") : QStringLiteral("T%1").arg(k - 1), 0, 50);
    for (int j = 1; j <= 8; ++j) lines << F(QStringLiteral("R%1_%2").arg(k).arg(j), 20.0 * j, 10 + j);
    // A reading of 180 against the back sight's 0 carries the route straight on, 50 m at a time.
    if (k < 300) lines << F(QStringLiteral("T%1").arg(k + 1), 180, 50);
  }
  for (int k = 1; k <= 1700; ++k) {
    lines << QStringLiteral("D,X%1,,1.500,").arg(k);
    for (int j = 1; j <= 10; ++j) lines << F(QStringLiteral("Y%1_%2").arg(k).arg(j), 30.0 * j, 20);
  }
  const QString path = folder->path() + QStringLiteral("/big.kek");
  Save_Cp932_Lines(path, lines);
  return path;
}

// Fills slots from 1, then turns slots 1 and 2 into B and T1, so Q1A and Q2A are not in the list.
// The name index is rebuilt last, after the names and the count are final.
void Set_Known_Points() {
  Clear_Point_List();
  for (Long i = 1; i <= 28000; ++i) {
    PointName[i] = QStringLiteral("Q%1A").arg(i);
    PointX[i] = i * 0.1;
    PointY[i] = i * 0.2;
    PointH[i] = 10;
    PointKind[i] = KindTs;
  }
  PointCount = 28000;
  PointName[1] = QStringLiteral("B"), PointX[1] = 0, PointY[1] = -50;
  PointName[2] = QStringLiteral("T1"), PointX[2] = 0, PointY[2] = 0;
  Rebuild_Point_Name_Index();
}

// The station and back sight named here are points 2 and 1 of Set_Known_Points and the first
// set-up of the field book. The path has the same stem as the book, without its extension.
void Prepare_Screen(Recording_Screen& s) {
  s.C(u"txtKikai").text = QStringLiteral("T1");
  s.C(u"txtBs").text = QStringLiteral("B");
  s.C(u"chkKakuti").value = 1;
  WorkMode = ModeTraverseOpen;
  KvtFilePath = folder->path() + QStringLiteral("/big");
}

void BM_Baseline_Read_Field_Book(benchmark::State& state) {
  const QString path = Make_Field_Book();
  for (auto _ : state) benchmark::DoNotOptimize(Read_Cp932_Lines(path));
}
BENCHMARK(BM_Baseline_Read_Field_Book)->Unit(benchmark::kMillisecond);

void BM_F5_Open_Traverse_300_Stations(benchmark::State& state) {
  const QString path = Make_Field_Book();
  Set_Known_Points();
  Scripted_Messages messages;
  Recording_Screen s;
  Main_Screen_Registration registered(s);
  Prepare_Screen(s);
  for (auto _ : state) {
    if (!Build_Traverse_Route(s, path)) state.SkipWithError("the route was not built");
  }
  // Row 0 is not counted.
  state.counters["rows"] = static_cast<double>(s.cells.size() - 1);
}
// The fixed count becomes part of the benchmark's name as "/iterations:3". The pairs in Finalize
// spell that out, so a change here has to be made there too, or the ratio is silently left out.
BENCHMARK(BM_F5_Open_Traverse_300_Stations)->Unit(benchmark::kMillisecond)->Iterations(3);

// 2,000 route rows of new points (every tenth an existing name).
void Fill_Registration_Table(Recording_Screen& s) {
  s.grid_cols = RouteTableCols;
  s.cells.assign(2001, std::vector<QString>(RouteTableCols));
  for (int r = 1; r <= 2000; ++r) {
    auto& c = s.cells[r];
    c[1] = r % 10 == 1 ? QStringLiteral("T%1").arg(r) : QString();
    // Q10A, Q20A up to Q2000A are in the known list, so 200 rows meet an existing name and 1,800
    // bring a new one.
    c[2] = r % 10 == 0 ? QStringLiteral("Q%1A").arg(r) : QStringLiteral("N%1").arg(r);
    c[4] = QStringLiteral("10.000");
    c[11] = QString::number(r * 1.5);
    c[12] = QString::number(r * 2.5);
    c[13] = QStringLiteral("10");
  }
}

void BM_Baseline_Store_2000_Points(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // Each pass needs the list as it was, since the names stored by the pass before would
    // otherwise already exist.
    Set_Known_Points();
    OverwriteAll = 1;
    state.ResumeTiming();
    for (int r = 1; r <= 2000; ++r) {
      // Names, coordinates and height are those of Fill_Registration_Table, so that both runs
      // register the same points.
      CurPointName = r % 10 == 0 ? QStringLiteral("Q%1A").arg(r) : QStringLiteral("N%1").arg(r);
      CurPointX = r * 1.5, CurPointY = r * 2.5, CurPointH = 10;
      Long index = 0;
      Register_Point(KindTs, index);
    }
    OverwriteAll = 0;
  }
}
BENCHMARK(BM_Baseline_Store_2000_Points)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_F7_Register_2000_Rows(benchmark::State& state) {
  Scripted_Messages messages;
  messages.default_answer = AnsYes;
  Recording_Screen s;
  Main_Screen_Registration registered(s);
  Prepare_Screen(s);
  AutoSaveOn = 0;
  Traverse_Summary summary;
  summary.name1 = QStringLiteral("T1");
  summary.rows = 2000;
  for (auto _ : state) {
    state.PauseTiming();
    // Points, table, summary file and flag are all renewed outside the timing, so each pass starts
    // from the same state.
    Set_Known_Points();
    Fill_Registration_Table(s);
    Write_Takaku_Keisan(summary);
    TraverseResultValid = true;
    state.ResumeTiming();
    Register_Traverse_Results(s);
  }
}
BENCHMARK(BM_F7_Register_2000_Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

// The screen with the real plan picture behind it.
class Plan_Screen final : public Recording_Screen {
 public:
  Screen_Plan& Plan() override { return plan; }
  PicMain_Plan plan;
};

// One station and 5,000 side sights spread over the window.
void Fill_Side_Sights(Recording_Screen& s) {
  s.grid_cols = RouteTableCols;
  s.cells.assign(5001, std::vector<QString>(RouteTableCols));
  for (int r = 1; r <= 5000; ++r) {
    auto& c = s.cells[r];
    if (r == 1) c[1] = QStringLiteral("T1");
    c[2] = QStringLiteral("R%1").arg(r);
    c[4] = QStringLiteral("10.000");
    // The ends lie on a circle of 200 about the origin, inside the window of 300 either way that
    // Prepare_Plan sets. BM_Baseline_5000_Lines draws to the same ends.
    c[11] = QString::number(200 * std::cos(r * 0.01));
    c[12] = QString::number(200 * std::sin(r * 0.01));
  }
}

void Prepare_Plan() {
  PicMain_Picture().Resize(1600, 900);
  PicMain_Picture().Set_Visible(true);
  // The same size as given to the picture above; change the two together.
  PlanView.PlanPicWidth = 1600;
  PlanView.PlanPicHeight = 900;
  Set_View_Window(0, -300, -300, 300, 300);
}

void BM_Baseline_5000_Lines(benchmark::State& state) {
  Plan_Screen s;
  Prepare_Plan();
  for (auto _ : state)
    for (int r = 1; r <= 5000; ++r)
      s.plan.Draw_Line_Clipped(0, 0, 200 * std::cos(r * 0.01), 200 * std::sin(r * 0.01), ColorBlue, 1, StyleSolid);
}
BENCHMARK(BM_Baseline_5000_Lines)->Unit(benchmark::kMillisecond);

void BM_Overlay_5000_Side_Sights(benchmark::State& state) {
  Set_Known_Points();
  Plan_Screen s;
  Prepare_Plan();
  Fill_Side_Sights(s);
  WorkMode = ModeTraverseRadial;
  // Slots 2 and 1 are T1 and B as Set_Known_Points leaves them.
  StationIndex = 2;
  BacksightIndex = 1;
  for (auto _ : state) Draw_Traverse_From_Grid(s, 1);
}
BENCHMARK(BM_Overlay_5000_Side_Sights)->Unit(benchmark::kMillisecond);

// Prints each run's time, then each measured run's ratio to its baseline.
class Ratio_Reporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // Keyed by the full name, with any "/iterations:3". The time is in the benchmark's own unit,
    // so a ratio holds only while both of a pair use milliseconds.
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const std::pair<const char*, const char*> pairs[] = {
        {"BM_F5_Open_Traverse_300_Stations/iterations:3", "BM_Baseline_Read_Field_Book"},
        {"BM_F7_Register_2000_Rows/iterations:3", "BM_Baseline_Store_2000_Points/iterations:3"},
        {"BM_Overlay_5000_Side_Sights", "BM_Baseline_5000_Lines"}};
    for (auto [run, base] : pairs) {
      // A filter on the command line may leave out either run of a pair. The counts are tested
      // first because times_[base] would insert a missing name.
      if (!times_.count(run) || !times_.count(base) || times_[base] <= 0) continue;
      std::printf("%-48s %8.2f x %s\n", run, times_[run] / times_[base], base);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // Has to come before the QApplication, which picks its platform when constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  folder = &dir;
  AppFolder = dir.path() + QLatin1Char('/');
  Reset_Settings_Folder();
  Recording_Sounds sounds;
  benchmark::Initialize(&argc, argv);
  Ratio_Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return 0;
}
