// A day of tracking: 8,000 readings at 20 Hz from a scripted Sokkia
// instrument on a pseudo-terminal, through the real observation screen in
// the radial traverse into registered points, the observation log and its
// backup written and the plan redrawn for each. Each reading's latency runs
// from its write to the terminal to the end of its registration; printed are
// the median, the 99th percentile and the worst, and the median of the last
// thousand readings over that of the first thousand, the growth the log's
// length would bring (its baseline: the same run when the log was short).
// Beside each reading the same record is appended to a plain file and waited
// for on the disk, the floor of a log that survives a power cut; its median
// and 99th percentile are printed as the other baselines, and the 99th
// percentile of the machine's own wake-up from a timer followed by the same
// processor time as a reading's median (a floor no redraw can go under on a
// loaded machine), of the same wake-up followed by 2 ms of work, and of the
// same work after a byte written to a pseudo-terminal of its own has been
// read back (the kernel's hand-over of a terminal's bytes, which every
// reading waits for too); then the 99th percentile of that hop and work
// over that of the timer's wake-up and 2 ms, how much of the allowance a
// reading that comes through a terminal takes with nothing but its median
// work. The 99th percentile of the last thousand readings over that of the
// first shows whether the run stays flat. Last,
// how often the screen's thread was preempted during a reading
// (involuntary switches), on average and over the slowest 1%: the
// machine's load shows there, and a thread of the program that takes the
// processor from it on waking. Then the run in windows of a thousand
// readings: each window's median and 99th percentile, and the same of the
// processor time a reading took, the whole process's and the screen
// thread's alone, so that a slower window shows whether the readings did
// more work or the same work more slowly (the processor time grows) or
// waited longer (it does not).
// The site holds 21,999 points in the plan's window before the first
// reading, the station and the backsight among them
// (BROLVEX_TRACKING_SITE_POINTS sets another count besides those two), and
// after the 8,000th 29,999, as many as a site holds: the plan shows some
// 22,000 to 30,000 named points, as on a day's site (the redraw after a
// registration starts from the picture of the points that the one before
// it kept, and draws the added point on it). BROLVEX_TRACKING_SITE_AWAY
// puts them 5 km east, out of the window, so that only the readings' own
// points are drawn.
// BROLVEX_TRACKING_READINGS sets another count of readings, and
// BROLVEX_BENCH_LOAD a load beside the run (see Busy_Load.h).
#include <QElapsedTimer>
#include <QFile>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <vector>

#include "../tests/measurement/Pty_Screen_Test.h"
#include "Busy_Load.h"
#include "books/Books_Install_gui.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "instruments/Serial_Link.h"
#include "measurement/Measure_State.h"
#include "obsfiles/Obsfiles_Install.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanRedraw_Memory.h"

namespace brolvex::obs_test {
namespace {

class Tracking_Run : public Pty_Screen_Test {
 protected:
  void SetUp() override {
    Pty_Screen_Test::SetUp();
    ASSERT_TRUE(site_.isValid());
    Uninstall_All_Services();
    Install_Obsfiles_Services();
    Install_Books_Services();
    GenbaFolder = site_.path() + QLatin1Char('/');
    GenbaName = QStringLiteral("site");
  }
  void TearDown() override {
    if (frmMain* s = Observation_Screen()) Close_Instrument_Link(*s);
    Uninstall_All_Services();
    GenbaFolder.clear();
    Pty_Screen_Test::TearDown();
  }
  QTemporaryDir site_;
};

// The processor time so far, in ms, of the calling thread
// (CLOCK_THREAD_CPUTIME_ID) or of the whole process, every thread of the
// program's (CLOCK_PROCESS_CPUTIME_ID; the load beside a run is other
// processes).
Double Cpu_Ms(clockid_t clock = CLOCK_THREAD_CPUTIME_ID) {
  timespec t{};
  clock_gettime(clock, &t);
  return Double(t.tv_sec) * 1e3 + Double(t.tv_nsec) / 1e6;
}

// `work_ms` of this thread's processor time.
void Work_For_Ms(Double work_ms) {
  const Double start = Cpu_Ms();
  volatile Double sink = 0;
  while (Cpu_Ms() - start < work_ms)
    for (int k = 0; k < 1000; ++k) sink = sink + 1;
}

Double Ms_Since(const timespec& from) {
  timespec end{};
  clock_gettime(CLOCK_MONOTONIC, &end);
  return Double(end.tv_sec - from.tv_sec) * 1e3 + Double(end.tv_nsec - from.tv_nsec) / 1e6;
}

// The machine's own share: from a timer's due time to the end of `work_ms`
// of this thread's processor time, the least a reading woken by the
// terminal and drawn costs on a machine this loaded.
Double Wake_Up_And_Work_Ms(Double work_ms) {
  timespec due{};
  clock_gettime(CLOCK_MONOTONIC, &due);
  due.tv_nsec += 1000000;
  if (due.tv_nsec >= 1000000000) {
    due.tv_nsec -= 1000000000;
    ++due.tv_sec;
  }
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
  Work_For_Ms(work_ms);
  return Ms_Since(due);
}

// The same through a terminal of its own: from a byte written to a
// pseudo-terminal to the end of `work_ms` after this thread, waiting in
// poll, has read it back. The kernel hands a terminal's bytes on through a
// worker thread of its own, which a reading waits for as well; negative
// when no terminal could be opened.
class Terminal_Hop {
 public:
  Terminal_Hop() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const char* name = ptsname(master_);
    slave_ = name ? ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK) : -1;
    if (slave_ < 0) return;
    termios raw{};
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
  }
  ~Terminal_Hop() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  Terminal_Hop(const Terminal_Hop&) = delete;
  Terminal_Hop& operator=(const Terminal_Hop&) = delete;
  Double Ms(Double work_ms) {
    if (slave_ < 0) return -1;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    if (::write(master_, "x", 1) != 1) return -1;
    char byte;
    for (;;) {
      pollfd p{slave_, POLLIN, 0};
      if (::poll(&p, 1, 1000) <= 0) return -1;
      if (::read(slave_, &byte, 1) == 1) break;
    }
    Work_For_Ms(work_ms);
    return Ms_Since(start);
  }

 private:
  int master_ = -1, slave_ = -1;
};

// The involuntary context switches of the calling thread so far.
long Preemptions() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_nivcsw;
}

Double Percentile(std::vector<Double> v, Double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * Double(v.size() - 1) + 0.5))];
}

TEST_F(Tracking_Run, TwentyHertzThroughAPseudoTerminal) {
  const int readings = qEnvironmentVariableIsSet("BROLVEX_TRACKING_READINGS")
                           ? std::max(10, qEnvironmentVariableIntValue("BROLVEX_TRACKING_READINGS"))
                           : 8000;
  const int site_points = qEnvironmentVariableIsSet("BROLVEX_TRACKING_SITE_POINTS")
                              ? std::max(0, qEnvironmentVariableIntValue("BROLVEX_TRACKING_SITE_POINTS"))
                              : 21997;
  // A grid over the plan's window around the station at (100, 100).
  const int columns = 150;
  const Double away = qEnvironmentVariableIsSet("BROLVEX_TRACKING_SITE_AWAY") ? 5000 : 0;
  for (int k = 0; k < site_points; ++k)
    Add_Point(QStringLiteral("P%1").arg(k + 1), away + 62 + (k % columns) * 76.0 / columns,
              62 + (k / columns) * 76.0 / std::max(1, (site_points + columns - 1) / columns), 10);
  ShowPointName = 1;
  frmMain& s = Open_Radial_Setup();
  Type_Enter(s, "txtIH", "1.5");
  Type_Enter(s, "txtFH", "1.6");
  peer.On("\r\n", {"1000000 0900000 0000000 \r\n"}, 1);   // the backsight: 0° at 100 m
  Click(s, "cmdSetuzoku");
  ASSERT_TRUE(Pump_Until(s, [] { return BacksightDone == 1 && TsMeasurePhase == 0; }))
      << messages_.Texts().join("|").toStdString();
  ASSERT_FALSE(WorkFilePath.isEmpty());
  peer.Clear_Rules();
  s.CobTSSet().Set_ListIndex(3);   // a distance setting: each reply fills all three fields
  DistReadingCount = 1;
  s.Plan().Set_View_Window(1, 60, 60, 140, 140);
  std::vector<Double> latency, cpu, screen_cpu, disk, machine, machine_2ms, hop, preempted;
  Terminal_Hop terminal;
  latency.reserve(std::size_t(readings));
  cpu.reserve(std::size_t(readings));
  screen_cpu.reserve(std::size_t(readings));
  disk.reserve(std::size_t(readings));
  machine.reserve(std::size_t(readings));
  machine_2ms.reserve(std::size_t(readings));
  hop.reserve(std::size_t(readings));
  Double work_ms = 0;
  bench::Busy_Load load;
  const std::string load_at_start = bench::Load_Now();
  QElapsedTimer run;
  run.start();
  for (int i = 0; i < readings; ++i) {
    // Every 50 ms, the events handled while waiting.
    while (run.elapsed() < qint64(i) * 50) {
      s.Comm().Wait_For_Input(1);
      QCoreApplication::processEvents();
    }
    // The screen waits for a reading to register, as after its request.
    ReplyAction = 1;
    TsMeasurePhase = 0;
    s.Comm().Set_RThreshold(1);
    const Long before = PointCount;
    // Slope distance (mm), zenith 90°, horizontal angle i degrees.
    const QByteArray reply = QByteArray::number(5000 + i % 997).rightJustified(7, '0') + " 0900000 " +
                             QByteArray::number(i % 360).rightJustified(3, '0') + "0000 \r\n";
    const long preemptions = Preemptions();
    const Double cpu_before = Cpu_Ms(CLOCK_PROCESS_CPUTIME_ID), screen_before = Cpu_Ms();
    QElapsedTimer t;
    t.start();
    peer.Write_Instrument_Side(reply);
    ASSERT_TRUE(Pump_Until(s, [&] { return PointCount == before + 1; }, 5000))
        << "reading " << i << ": " << messages_.Texts().mid(0, 3).join("|").toStdString();
    latency.push_back(Double(t.nsecsElapsed()) / 1e6);
    cpu.push_back(Cpu_Ms(CLOCK_PROCESS_CPUTIME_ID) - cpu_before);
    screen_cpu.push_back(Cpu_Ms() - screen_before);
    preempted.push_back(Double(Preemptions() - preemptions));
    // The disk's share: the same record appended to a plain file and waited
    // for, as the log does for itself and its backup.
    QElapsedTimer d;
    d.start();
    QFile plain(site_.path() + QStringLiteral("/plain.txt"));
    if (plain.open(QIODevice::WriteOnly | QIODevice::Append)) {
      plain.write(reply);
      plain.flush();
      ::fdatasync(plain.handle());
    }
    disk.push_back(Double(d.nsecsElapsed()) / 1e6);
    // The machine's wake-up and the same work as the readings' median so
    // far: taken afresh after each of the first hundred readings, so that
    // the first reading's own cost (the plan's first drawing of the site)
    // does not stand for the work of a hundred, then after every hundredth.
    if (i < 100 || i % 100 == 0) work_ms = Percentile(latency, 0.5);
    machine.push_back(Wake_Up_And_Work_Ms(work_ms));
    machine_2ms.push_back(Wake_Up_And_Work_Ms(2));
    if (const Double ms = terminal.Ms(work_ms); ms >= 0) hop.push_back(ms);
  }
  const std::size_t part = std::min<std::size_t>(1000, latency.size() / 4);
  const std::vector<Double> first(latency.begin(), latency.begin() + std::ptrdiff_t(part));
  const std::vector<Double> last(latency.end() - std::ptrdiff_t(part), latency.end());
  const Double median = Percentile(latency, 0.5), p99 = Percentile(latency, 0.99);
  const Double worst = *std::max_element(latency.begin(), latency.end());
  std::printf("\n%d readings at 20 Hz through a pseudo-terminal into registered points, site of %d points (%.1f s)\n",
              readings, site_points, Double(run.elapsed()) / 1e3);
  std::printf("%s at the start, %s at the end\n", load_at_start.c_str(), bench::Load_Now().c_str());
  std::printf("latency ms: median %.2f, 99th percentile %.2f, worst %.2f\n", median, p99, worst);
  std::printf("%-48s %12s %12s %8s\n", "ours / baseline", "ours ms", "base ms", "ratio");
  std::printf("%-48s %12.4f %12.4f %8.2f\n", "median of the last / of the first readings", Percentile(last, 0.5),
              Percentile(first, 0.5), Percentile(last, 0.5) / Percentile(first, 0.5));
  std::printf("%-48s %12.4f %12.4f %8.2f\n", "median / one plain append waiting for the disk", median,
              Percentile(disk, 0.5), median / Percentile(disk, 0.5));
  std::printf("%-48s %12.4f %12.4f %8.2f\n", "99th percentile / the same of the plain append", p99,
              Percentile(disk, 0.99), p99 / Percentile(disk, 0.99));
  std::printf("%-48s %12.4f %12.4f %8.2f\n", "99th percentile / the machine's wake-up and work", p99,
              Percentile(machine, 0.99), p99 / Percentile(machine, 0.99));
  std::printf("%-48s %12.4f %12.4f %8.2f\n", "99th percentile / the machine's wake-up and 2 ms", p99,
              Percentile(machine_2ms, 0.99), p99 / Percentile(machine_2ms, 0.99));
  if (!hop.empty()) {
    std::printf("%-48s %12.4f %12.4f %8.2f\n", "99th percentile / a terminal's hop and work", p99,
                Percentile(hop, 0.99), p99 / Percentile(hop, 0.99));
    std::printf("%-48s %12.4f %12.4f %8.2f\n", "a terminal's hop and work / wake-up and 2 ms",
                Percentile(hop, 0.99), Percentile(machine_2ms, 0.99), Percentile(hop, 0.99) / Percentile(machine_2ms, 0.99));
  }
  std::printf("%-48s %12.4f %12.4f %8.2f\n", "99th percentile of the last / of the first readings",
              Percentile(last, 0.99), Percentile(first, 0.99), Percentile(last, 0.99) / Percentile(first, 0.99));
  // The run in windows: whether a slower stretch took more processor time
  // or waited longer.
  std::printf("%-16s %10s %10s %14s %14s %14s %14s\n", "readings", "median ms", "p99 ms", "process cpu", "p99",
              "screen cpu", "p99");
  for (std::size_t from = 0; from < latency.size(); from += part) {
    const std::size_t to = std::min(latency.size(), from + part);
    const auto window = [&](const std::vector<Double>& v) {
      return std::vector<Double>(v.begin() + std::ptrdiff_t(from), v.begin() + std::ptrdiff_t(to));
    };
    const std::vector<Double> l = window(latency), c = window(cpu), sc = window(screen_cpu);
    std::printf("%7zu-%-8zu %10.3f %10.3f %14.3f %14.3f %14.3f %14.3f\n", from + 1, to, Percentile(l, 0.5),
                Percentile(l, 0.99), Percentile(c, 0.5), Percentile(c, 0.99), Percentile(sc, 0.5),
                Percentile(sc, 0.99));
  }
  Double preempted_all = 0, preempted_slow = 0;
  int slow = 0;
  for (std::size_t k = 0; k < latency.size(); ++k) {
    preempted_all += preempted[k];
    if (latency[k] >= p99) preempted_slow += preempted[k], ++slow;
  }
  std::printf("screen thread preempted per reading: %.2f on average, %.2f over the slowest 1%%\n",
              preempted_all / Double(latency.size()), preempted_slow / Double(std::max(slow, 1)));
  if (const auto& m = PicMain_Picture().redraw_memory)
    std::printf("redraws that started from the kept picture of the points: %lld\n", static_cast<long long>(m->reuses));
  std::printf("(first and last %zu readings; log %lld bytes)\n", part,
              static_cast<long long>(QFileInfo(WorkFilePath).size()));
  EXPECT_EQ(PointCount, site_points + 2 + readings);
}

}  // namespace
}  // namespace brolvex::obs_test
