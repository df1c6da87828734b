#include "sim/simulator/MemoryReport.h"

#include <unistd.h>

#include <algorithm>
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

// The kind of a mapping by its name (the last field of its header line in smaps).
std::string kindOfMapping(const std::string& name, const std::string& program) {
  auto has = [&name](const char* part) { return name.find(part) != std::string::npos; };
  if (name == "[heap]") return "heap";
  if (name.empty() || name.rfind("[anon", 0) == 0 || name == "[stack]") return "anonymous";
  if (!program.empty() && name == program) return "program";
  if (has("libwebkit2gtk") || has("libjavascriptcoregtk")) return "web_engine";
  if (has("libflite")) return "speech_voices";
  if (has("/fonts/")) return "fonts";
  if (has("libgtk-3") || has("libgdk-3")) return "gtk";
  if (has("libicu")) return "icu";
  if (name.rfind("/SYSV", 0) == 0) return "shared_images";
  return "other_files";
}

}  // namespace

std::vector<MemoryPart> residentParts(std::istream& smaps, const std::string& program) {
  std::map<std::string, long> parts;
  std::string kind;
  for (std::string line; std::getline(smaps, line);) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first == "Rss:") {
      long kb = 0;
      fields >> kb;
      parts[kind] += kb;
    } else if (first.find('-') != std::string::npos && first.back() != ':') {
      // A mapping's header: range, permissions, offset, device, inode, then its name if any.
      std::string skipped, name;
      for (int field = 0; field < 4; ++field) fields >> skipped;
      std::getline(fields >> std::ws, name);
      kind = kindOfMapping(name, program);
    }
  }
  std::vector<MemoryPart> sorted;
  for (const auto& [name, kb] : parts) sorted.push_back({name, kb});
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.residentKb > b.residentKb; });
  return sorted;
}

std::string describeResidentParts() {
  std::ifstream smaps("/proc/self/smaps");
  std::error_code ignored;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", ignored).string();
  std::string text = "memory parts:";
  for (const auto& part : residentParts(smaps, program))
    text += " " + part.kind + "=" + std::to_string(part.residentKb);
  return text + "\n";
}

std::vector<ProcessMemory> processTreeMemory() {
  const auto children = childrenByParent();
  std::vector<ProcessMemory> tree{memoryOf(::getpid())};
  for (size_t next = 0; next < tree.size(); ++next) {
    auto [begin, end] = children.equal_range(tree[next].pid);
    for (auto it = begin; it != end; ++it) tree.push_back(memoryOf(it->second));
  }
  return tree;
}

bool isWebEngineProcess(const std::string& name) {
  return name == "qv-web-host" || name.rfind("WebKit", 0) == 0;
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
