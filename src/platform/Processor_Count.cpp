/*
 * Works out how many processors the process may use and how many stand idle, from the affinity
 * mask, the cgroup quota files and the tick counters of /proc/stat. Processors_Free_Now keeps its
 * previous sample in static variables under a mutex and hands the change since then to
 * Free_Processors. The affinity is asked for on each call, while the two public entry points each
 * read the quota once and keep it for the life of the process.
 */
#include "platform/Processor_Count.h"

#include <fcntl.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>
#include <string>

namespace brolvex {
namespace {

// A whole file of /proc or /sys; empty when it cannot be read.
std::string Read_Small_File(const std::string& path) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  // Files of /proc report no useful size beforehand, so reading goes on until nothing more comes;
  // an error midway keeps the text read so far.
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, std::size_t(n));
  }
  ::close(fd);
  return text;
}

// The word is a view into the caller's text. A newline ends it and is not consumed, so further
// calls on that line give empty words, which Parse_Whole refuses.
std::string_view Next_Word(std::string_view& s) {
  std::size_t a = 0;
  while (a < s.size() && (s[a] == ' ' || s[a] == '\t')) ++a;
  std::size_t b = a;
  while (b < s.size() && s[b] != ' ' && s[b] != '\t' && s[b] != '\n') ++b;
  const std::string_view word = s.substr(a, b - a);
  s.remove_prefix(b);
  return word;
}

// The number must fill the whole text: "12a", "150000\n" and a value too large for long long all
// fail.
bool Parse_Whole(std::string_view s, long long& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

}  // namespace

int Cgroup_Quota_In(std::string_view groups, const std::string& root) {
  int least = 0;
  auto take = [&](int limit) {
    // Zero stands for no quota and must not become the minimum.
    if (limit > 0 && (least == 0 || limit < least)) least = limit;
  };
  std::string_view rest = groups;
  while (!rest.empty()) {
    const std::size_t eol = rest.find('\n');
    const std::string_view line = rest.substr(0, eol);
    rest.remove_prefix(eol == std::string_view::npos ? rest.size() : eol + 1);
    // Only the first two colons split a line such as "4:cpu,cpuacct:/a/b", so the path may hold
    // colons. An empty middle field, as in "0::/a/b", marks cgroup v2.
    const std::size_t c1 = line.find(':'), c2 = c1 == std::string_view::npos ? c1 : line.find(':', c1 + 1);
    if (c2 == std::string_view::npos) continue;
    const std::string_view controllers = line.substr(c1 + 1, c2 - c1 - 1);
    std::string path(line.substr(c2 + 1));
    bool v1_cpu = false;
    for (std::string_view list = controllers; !list.empty();) {
      const std::size_t comma = list.find(',');
      // Whole names are compared, so "cpuset" or "cpuacct" alone does not pass for "cpu".
      v1_cpu |= list.substr(0, comma) == "cpu";
      list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    }
    if (!controllers.empty() && !v1_cpu) continue;
    // The group itself and each one above it.
    for (;;) {
      if (controllers.empty()) {
        take(Cgroup_Processor_Limit(Read_Small_File(root + path + "/cpu.max")));
      } else {
        for (const char* mount : {"/cpu", "/cpu,cpuacct"}) {
          std::string quota = Read_Small_File(root + mount + path + "/cpu.cfs_quota_us");
          const std::string period = Read_Small_File(root + mount + path + "/cpu.cfs_period_us");
          while (!quota.empty() && quota.back() == '\n') quota.pop_back();
          long long q = 0;
          // An unlimited v1 group holds -1 and is skipped. Other values are joined in the order of
          // cpu.max, so that both versions share one rounding.
          if (Parse_Whole(quota, q) && q > 0) take(Cgroup_Processor_Limit(quota + " " + period));
        }
      }
      if (path.empty() || path == "/") break;
      const std::size_t slash = path.rfind('/');
      // "/a/b" becomes "/a" and then "/", which is still read before the loop ends.
      path = slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
    }
  }
  return least;
}

namespace {

// The quota of the process's control group and of those above it.
int Cgroup_Quota() { return Cgroup_Quota_In(Read_Small_File("/proc/self/cgroup"), "/sys/fs/cgroup"); }

// Ascending, as the binary search in Sum_Cpu_Ticks needs; empty when the call fails.
std::vector<int> Affinity() {
  std::vector<int> processors;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return processors;
  for (int k = 0; k < CPU_SETSIZE; ++k)
    if (CPU_ISSET(k, &set)) processors.push_back(k);
  return processors;
}

double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace

int Cgroup_Processor_Limit(std::string_view cpu_max) {
  const std::string_view quota = Next_Word(cpu_max), period = Next_Word(cpu_max);
  long long q = 0, p = 0;
  if (!Parse_Whole(quota, q) || !Parse_Whole(period, p) || q <= 0 || p <= 0) return 0;
  // "150000 100000" gives (150000 + 99999) / 100000 = 2. The cap keeps a huge quota within int.
  return int(std::min<long long>((q + p - 1) / p, 1 << 20));
}

Cpu_Ticks Sum_Cpu_Ticks(std::string_view proc_stat, const std::vector<int>& processors) {
  Cpu_Ticks sum;
  while (!proc_stat.empty()) {
    const std::size_t eol = proc_stat.find('\n');
    std::string_view line = proc_stat.substr(0, eol);
    proc_stat.remove_prefix(eol == std::string_view::npos ? proc_stat.size() : eol + 1);
    // "cpu3 user nice system idle iowait irq softirq steal guest guest_nice";
    // the guests are counted in user and nice already.
    if (line.size() < 4 || line.substr(0, 3) != "cpu" || line[3] < '0' || line[3] > '9') continue;
    const std::string_view name = Next_Word(line);
    long long number = -1;
    if (!Parse_Whole(name.substr(3), number) ||
        !std::binary_search(processors.begin(), processors.end(), int(number)))
      continue;
    // Stopping after eight fields leaves out the guest times. Fields 3 and 4, idle and iowait,
    // count toward the total only.
    for (int field = 0; field < 8; ++field) {
      long long ticks = 0;
      if (!Parse_Whole(Next_Word(line), ticks) || ticks < 0) break;
      sum.total += static_cast<unsigned long long>(ticks);
      if (field != 3 && field != 4) sum.busy += static_cast<unsigned long long>(ticks);
    }
  }
  return sum;
}

int Free_Processors(int allowed, int quota, const Cpu_Ticks& before, const Cpu_Ticks& now, double own_ticks) {
  // Keeps the unsigned differences below from wrapping and the divisor above zero.
  if (allowed <= 1 || now.total <= before.total || now.busy < before.busy) return 0;
  const double per_processor = double(now.total - before.total) / allowed;
  // With 4 allowed, 400 ticks in all, 220 busy and 100 of our own, others took 120 / 100 = 1.2
  // processors. 4 - 1.2 rounds to 3, less the caller's own leaves 2; a quota of 2 would leave 1.
  // Our own time comes from a different clock and may exceed the busy ticks, hence the floor at
  // zero.
  const double others = std::max(0.0, double(now.busy - before.busy) - own_ticks) / per_processor;
  const int usable = quota > 0 ? std::min(allowed, quota) : allowed;
  const int not_taken = std::min(usable, int(std::lround(double(allowed) - others)));
  return std::max(0, not_taken - 1);
}

int Processors_Allowed() {
  const int affinity = int(Affinity().size());
  static const int quota = Cgroup_Quota();
  // At least 1, even when the affinity could not be read.
  return std::max(1, quota > 0 ? std::min(affinity, quota) : affinity);
}

int Processors_Free_Now() {
  // Clock ticks come every 10 ms or so: a shorter look sees mostly noise.
  constexpr double LeastLook = 0.05;
  static std::mutex mutex;
  static std::vector<int> processors;
  static Cpu_Ticks ticks;
  static double wall = -1, cpu = 0;
  static const int quota = Cgroup_Quota();
  static int free = 0;
  const std::lock_guard<std::mutex> lock(mutex);
  const std::vector<int> now_on = Affinity();
  if (now_on.size() <= 1) return 0;
  const double wall_now = Seconds(CLOCK_MONOTONIC);
  const bool same_set = now_on == processors;
  if (same_set && wall >= 0 && wall_now - wall < LeastLook) return free;
  const Cpu_Ticks ticks_now = Sum_Cpu_Ticks(Read_Small_File("/proc/stat"), now_on);
  const double cpu_now = Seconds(CLOCK_PROCESS_CPUTIME_ID);
  const double tick_hz = double(sysconf(_SC_CLK_TCK));
  // Tick sums over different sets of processors cannot be compared, so a changed affinity starts a
  // new interval.
  if (!same_set || wall < 0) {
    free = 0;
  } else {
    free = Free_Processors(int(now_on.size()), quota, ticks, ticks_now, (cpu_now - cpu) * tick_hz);
  }
  // The early return above leaves the sample alone, so frequent calls still let the interval grow
  // to LeastLook.
  processors = now_on;
  ticks = ticks_now;
  wall = wall_now;
  cpu = cpu_now;
  return free;
}

}  // namespace brolvex
