// The processors a thread of this process may run on and how many of them
// other work leaves free: the thread's affinity, capped by its control
// group's processor quota, less what the rest of the machine ran on those
// processors since the last look (/proc/stat, per processor).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brolvex {

// The processors the quota of a cgroup v2 `cpu.max` ("max 100000",
// "150000 100000") allows, rounded up; 0 for no quota or text that is none.
int Cgroup_Processor_Limit(std::string_view cpu_max);

// The processor quota of the control groups that `groups` (the text of
// /proc/self/cgroup) names and of those above them, the smallest, read from
// the hierarchy mounted at `root` (/sys/fs/cgroup); 0 for none. cgroup v2
// keeps it in cpu.max, v1 in cpu.cfs_quota_us beside cpu.cfs_period_us.
int Cgroup_Quota_In(std::string_view groups, const std::string& root);

// Time the given processors spent, in clock ticks: busy (everything but
// idle and waiting for the disk) and in all, from the text of /proc/stat.
struct Cpu_Ticks {
  unsigned long long busy = 0, total = 0;
};
// `processors` in ascending order.
Cpu_Ticks Sum_Cpu_Ticks(std::string_view proc_stat, const std::vector<int>& processors);

// The processors free for helping threads over an interval: `allowed` less
// the calling thread's own and less the processors' busy time that was not
// this process's (`own_ticks`, its processor time over the interval), to
// the nearest processor; never below 0.
int Free_Processors(int allowed, int quota, const Cpu_Ticks& before, const Cpu_Ticks& now, double own_ticks);

// The processors the calling thread may run on, with the quota of the
// process's control group.
int Processors_Allowed();

// The processors free now for helpers of the calling thread (its own not
// counted), as seen over the time since the last call that looked; a call
// within a few clock ticks of that look gives its answer again. The first
// call has nothing to compare with and gives 0.
int Processors_Free_Now();

}  // namespace brolvex
