#include "sim/simulator/MemoryReport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace sim {
namespace {

// The value in kB of the first line of /proc/<pid>/<file> that starts with `key`.
long kilobytes(pid_t pid, const char* file, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
  }
  return 0;
}

ProcessMemory memoryOf(pid_t pid) {
  ProcessMemory memory;
  memory.pid = pid;
  std::ifstream(("/proc/" + std::to_string(pid) + "/comm")) >> memory.name;
  memory.residentKb = kilobytes(pid, "status", "VmRSS:");
  memory.proportionalKb = kilobytes(pid, "smaps_rollup", "Pss:");
  return memory;
}

// Parent of every running process.
std::multimap<pid_t, pid_t> childrenByParent() {
  std::multimap<pid_t, pid_t> children;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
    const std::string name = entry.path().filename();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The command name is in parentheses and may hold spaces: the fields go on after the last ')'.
    const auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(text.substr(close + 1));
    std::string state;
    pid_t parent = 0;
    fields >> state >> parent;
    children.emplace(parent, static_cast<pid_t>(std::atol(name.c_str())));
  }
  return children;
}

}  // namespace

std::vector<ProcessMemory> processTreeMemory() {
  const auto children = childrenByParent();
  std::vector<ProcessMemory> tree{memoryOf(::getpid())};
  for (size_t next = 0; next < tree.size(); ++next) {
    auto [begin, end] = children.equal_range(tree[next].pid);
    for (auto it = begin; it != end; ++it) tree.push_back(memoryOf(it->second));
  }
  return tree;
}

std::string describeMemory(const std::vector<ProcessMemory>& processes) {
  std::string text;
  for (const auto& process : processes) {
    text += "memory: " + process.name + " pid=" + std::to_string(process.pid) +
            " rss_kb=" + std::to_string(process.residentKb) +
            " pss_kb=" + std::to_string(process.proportionalKb) + "\n";
  }
  return text;
}

}  // namespace sim
