// The processors a thread may use and how many of them the rest of the
// machine leaves free: the quota's text, the ticks of the processors kept to,
// and the count over an interval.
#include "platform/Processor_Count.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sched.h>

using namespace brolvex;

TEST(Processor_Count, QuotaOfTheControlGroup) {
  const struct {
    const char* text;
    int processors;
  } cases[] = {{"max 100000\n", 0},     {"150000 100000\n", 2}, {"300000 100000", 3},
               {"100000 100000\n", 1},  {"50000 100000\n", 1},  {"", 0},
               {"garbage", 0},          {"-1 100000", 0},       {"200000 0", 0}};
  for (const auto& c : cases) EXPECT_EQ(Cgroup_Processor_Limit(c.text), c.processors) << c.text;
}

// The quota of the process's control groups, the least of the group's own
// and those above it, on either version's hierarchy.
TEST(Processor_Count, QuotaOfTheGroupAndThoseAboveIt) {
  QTemporaryDir dir;
  const std::string root = QFile::encodeName(dir.path()).toStdString();
  const auto put = [&](const std::string& path, const std::string& text) {
    const QString file = QFile::decodeName(QByteArray::fromStdString(root + path));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), qint64(text.size()));
  };
  put("/app/job/cpu.max", "max 100000\n");
  put("/app/cpu.max", "250000 100000\n");
  put("/tight/inner/cpu.max", "150000 100000\n");
  put("/tight/cpu.max", "400000 100000\n");
  put("/cpu,cpuacct/old/cpu.cfs_quota_us", "300000\n");
  put("/cpu,cpuacct/old/cpu.cfs_period_us", "100000\n");
  put("/cpu/free/cpu.cfs_quota_us", "-1\n");
  put("/cpu/free/cpu.cfs_period_us", "100000\n");
  const struct {
    const char* groups;
    int processors;
  } cases[] = {
      {"0::/app/job\n", 3},                        // the limit of the group above
      {"0::/tight/inner\n", 2},                    // its own, the smaller
      {"0::/\n", 0},                               // the top group, none
      {"0::/elsewhere\n", 0},
      {"4:cpu,cpuacct:/old\n", 3},                 // version 1
      {"4:cpu:/free\n", 0},                        // version 1 without a quota
      {"5:memory:/old\n", 0},                      // no processor controller
      {"5:memory:/old\n4:cpu,cpuacct:/old\n", 3}, // the processor line among others
      {"4:cpuacct,cpu:/old", 3},                    // controllers in any order, no line end
      {"garbage\n", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Cgroup_Quota_In(c.groups, root), c.processors) << c.groups;
}

TEST(Processor_Count, TicksOfTheProcessorsKeptToOnly) {
  // user nice system idle iowait irq softirq steal guest guest_nice
  const char* stat =
      "cpu  900 0 90 9000 90 0 9 9 0 0\n"
      "cpu0 100 1 10 1000 10 0 1 1 0 0\n"
      "cpu1 200 2 20 2000 20 0 2 2 0 0\n"
      "cpu2 300 3 30 3000 30 0 3 3 0 0\n"
      "cpu10 400 4 40 4000 40 0 4 4 0 0\n"
      "intr 12345 0 0\n"
      "procs_running 17\n";
  const Cpu_Ticks one_and_ten = Sum_Cpu_Ticks(stat, {1, 10});
  EXPECT_EQ(one_and_ten.busy, 226u + 452u);   // all but idle and iowait
  EXPECT_EQ(one_and_ten.total, 2246u + 4492u);
  const Cpu_Ticks none = Sum_Cpu_Ticks(stat, {5});
  EXPECT_EQ(none.total, 0u);
}

// The processors free over an interval of 100 ticks on each of the allowed:
// the busy ticks of the others count against them, this process's own do not.
TEST(Processor_Count, FreeProcessorsAreTheAllowedLessTheOthersWork) {
  const struct {
    int allowed, quota;
    unsigned long long busy;   // over the interval, on the allowed together
    double own;                // this process's share of it
    int free;                  // for helpers, the caller's processor not counted
  } cases[] = {
      {3, 0, 0, 0, 2},       // three idle processors of a machine busy elsewhere
      {3, 0, 250, 250, 2},   // busy with this process's own drawing
      {3, 0, 110, 0, 1},     // one taken by another task
      {3, 0, 300, 0, 0},     // all taken
      {3, 0, 180, 60, 1},
      {1, 0, 0, 0, 0},       // one processor: no helper
      {16, 2, 0, 0, 1},      // a quota of two processors over sixteen
      {4, 0, 20, 0, 3},      // a little noise is not a processor
  };
  for (const auto& c : cases) {
    const Cpu_Ticks before{1000, 5000};
    const Cpu_Ticks after{1000 + c.busy, 5000 + 100ull * unsigned(c.allowed)};
    EXPECT_EQ(Free_Processors(c.allowed, c.quota, before, after, c.own), c.free)
        << c.allowed << " " << c.busy << " " << c.own;
  }
  // Ticks that did not move tell nothing: no helper.
  EXPECT_EQ(Free_Processors(3, 0, {10, 50}, {10, 50}, 0), 0);
}

TEST(Processor_Count, AThreadKeptToOneProcessorHasNoneFree) {
  cpu_set_t all, one;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  CPU_ZERO(&one);
  CPU_SET(std::max(sched_getcpu(), 0), &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const int allowed = Processors_Allowed(), free = Processors_Free_Now();
  sched_setaffinity(0, sizeof all, &all);
  EXPECT_EQ(allowed, 1);
  EXPECT_EQ(free, 0);
}
