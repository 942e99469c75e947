// A console reporter that keeps each benchmark's real time per iteration, and
// the printing of pairs (ours, baseline) as ratios of those times, measured
// in the same run.
#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace brolvex::bench {

class Ratio_Reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.iterations > 0 && !r.error_occurred) seconds[r.benchmark_name()] = r.real_accumulated_time / double(r.iterations);
  }
};

struct Ratio_Pair {
  std::string ours, baseline;
};

// One line per pair whose two runs both took place; a pair with a missing
// run (a baseline library not installed, a filter) is left out.
inline void Print_Ratios(const Ratio_Reporter& reporter, const std::vector<Ratio_Pair>& pairs) {
  std::printf("\n%-48s %12s %12s %8s\n", "ours / baseline", "ours ms", "base ms", "ratio");
  for (const Ratio_Pair& p : pairs) {
    const auto o = reporter.seconds.find(p.ours);
    const auto b = reporter.seconds.find(p.baseline);
    if (o == reporter.seconds.end() || b == reporter.seconds.end() || b->second <= 0) continue;
    std::printf("%-48s %12.4f %12.4f %8.2f\n", (p.ours + " / " + p.baseline).c_str(), o->second * 1e3,
                b->second * 1e3, o->second / b->second);
  }
}

// Runs every benchmark and prints the pairs.
inline int Run_With_Ratios(int argc, char** argv, const std::vector<Ratio_Pair>& pairs) {
  benchmark::Initialize(&argc, argv);
  Ratio_Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  Print_Ratios(reporter, pairs);
  benchmark::Shutdown();
  return 0;
}

}  // namespace brolvex::bench
