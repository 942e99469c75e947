// A load beside a benchmark, and the machine's load as uptime gives it.
// BROLVEX_BENCH_LOAD=<n> (or "cores", one for each processor this process
// may run on) starts n busy children for the run; each walks a buffer of
// 32 MB, reading and writing it, so that the load takes memory traffic and
// the caches as a build does, not only the processors. They end with the
// benchmark (or with it killed: each is told to die with its parent).
#pragma once

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace brolvex::bench {

// The 1-minute load average and the tasks running now, from /proc/loadavg.
inline std::string Load_Now() {
  char text[128] = {};
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (!std::fgets(text, sizeof text, f)) text[0] = 0;
    std::fclose(f);
  }
  double one = 0;
  int running = 0, tasks = 0;
  if (std::sscanf(text, "%lf %*f %*f %d/%d", &one, &running, &tasks) != 3) return "load unknown";
  char out[96];
  std::snprintf(out, sizeof out, "load %.2f (%d running)", one, running);
  return out;
}

class Busy_Load {
 public:
  Busy_Load() {
    const char* wanted = std::getenv("BROLVEX_BENCH_LOAD");
    if (!wanted || !*wanted) return;
    int n = std::atoi(wanted);
    if (std::strcmp(wanted, "cores") == 0) {
      cpu_set_t set;
      n = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    }
    n = std::clamp(n, 0, 256);
    if (n == 0) return;
    // The children run in a session of their own, as a build started from
    // another terminal does: the scheduler weighs them as one group of
    // tasks beside the benchmark's, not as threads of the benchmark.
    const pid_t parent = getpid();
    leader_ = fork();
    if (leader_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(0);
      setsid();
      const pid_t leader = getpid();
      for (int k = 1; k < n; ++k)
        if (fork() == 0) {
          prctl(PR_SET_PDEATHSIG, SIGKILL);
          if (getppid() != leader) _exit(0);
          Walk();
        }
      Walk();
    }
    if (leader_ > 0) std::printf("beside %d busy processes walking 32 MB each\n", n);
  }
  ~Busy_Load() {
    if (leader_ <= 0) return;
    kill(-leader_, SIGKILL);
    kill(leader_, SIGKILL);
    waitpid(leader_, nullptr, 0);
  }
  Busy_Load(const Busy_Load&) = delete;
  Busy_Load& operator=(const Busy_Load&) = delete;

 private:
  [[noreturn]] static void Walk() {
    const std::size_t words = (32u << 20) / sizeof(unsigned long);
    std::vector<unsigned long> buffer(words, 1);
    for (unsigned long round = 0;; ++round)
      for (std::size_t i = 0; i < words; i += 8) buffer[i] = buffer[i] * 33 + round;
  }
  pid_t leader_ = -1;
};

}  // namespace brolvex::bench
