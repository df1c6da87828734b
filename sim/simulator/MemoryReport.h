#pragma once
// What the simulator's process and the processes it started (the web engine's helpers, the
// console's) hold in memory, read from /proc: resident size and proportional set size, so that
// memory the processes share is counted once across them.

#include <sys/types.h>

#include <string>
#include <vector>

namespace sim {

struct ProcessMemory {
  pid_t pid = 0;
  std::string name;
  long residentKb = 0;
  long proportionalKb = 0;
};

// This process first, then every process below it.
std::vector<ProcessMemory> processTreeMemory();

// One line per process: "memory: <name> pid=<pid> rss_kb=<n> pss_kb=<n>".
std::string describeMemory(const std::vector<ProcessMemory>& processes);

}  // namespace sim
