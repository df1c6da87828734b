/*
 * Reads memory figures from /proc and the allocator and writes them as key=value text. For the
 * process tree, a snapshot of parent links is walked from this process down, and each process
 * found is measured by rollupMemory. describeMemory prints the result and parseMemoryLine reads it
 * back, both driven by kMemoryFields so that their keys and order agree. A finer split, of this
 * process alone, sums its mappings by kind.
 */
#include "sim/simulator/MemoryReport.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/net/image_cache.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/renderer.h"

namespace sim {
namespace {

ProcessMemory memoryOf(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  // A process that has ended, or whose file cannot be read, leaves the stream empty and every size
  // at 0.
  ProcessMemory memory = rollupMemory(rollup);
  memory.pid = pid;
  // Extraction stops at a space, so the name stays one word, as parseMemoryLine needs to split a
  // line.
  std::ifstream(("/proc/" + std::to_string(pid) + "/comm")) >> memory.name;
  return memory;
}

// The fields of a memory line, by their keys, in the order they are written.
struct MemoryField {
  const char* key;
  long ProcessMemory::*value;
};
constexpr MemoryField kMemoryFields[] = {{"rss_kb", &ProcessMemory::residentKb},
                                         {"pss_kb", &ProcessMemory::proportionalKb},
                                         {"anon_kb", &ProcessMemory::anonymousKb},
                                         {"shared_clean_kb", &ProcessMemory::sharedCleanKb},
                                         {"dirty_kb", &ProcessMemory::dirtyKb}};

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
    // No parenthesis can mean that the file could not be read, as when the process ended after it
    // was listed.
    if (close == std::string::npos) continue;
    // For "77 (a b) S 12 …" this leaves " S 12 …", so state is S, parent is 12, and the map gains
    // 77 under 12.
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
  // The first match decides, so the order matters: a program whose own path contains libgtk-3
  // still counts as program.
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

// Shared_Dirty and Private_Dirty are added up: 40 kB and 1200 kB give a dirtyKb of 1240. The other
// sizes each come from one line.
ProcessMemory rollupMemory(std::istream& smapsRollup) {
  ProcessMemory memory;
  for (std::string line; std::getline(smapsRollup, line);) {
    std::istringstream fields(line);
    std::string key;
    long kb = 0;
    // The rollup's header line is skipped here, as its second word, the permissions, is no number.
    // Keys are compared whole with their colon, so Pss_Anon: does not overwrite Pss:.
    if (!(fields >> key >> kb)) continue;
    if (key == "Rss:")
      memory.residentKb = kb;
    else if (key == "Pss:")
      memory.proportionalKb = kb;
    else if (key == "Anonymous:")
      memory.anonymousKb = kb;
    else if (key == "Shared_Clean:")
      memory.sharedCleanKb = kb;
    else if (key == "Shared_Dirty:" || key == "Private_Dirty:")
      memory.dirtyKb += kb;
  }
  return memory;
}

std::vector<MemoryPart> residentParts(std::istream& smaps, const std::string& program) {
  std::map<std::string, long> parts;
  // The kind set by the latest header; the Rss line that follows it is charged to this kind.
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
      // The range is already in first, so four more fields lead up to the name. An unnamed mapping
      // leaves name empty, which counts as anonymous.
      for (int field = 0; field < 4; ++field) fields >> skipped;
      std::getline(fields >> std::ws, name);
      kind = kindOfMapping(name, program);
    }
  }
  std::vector<MemoryPart> sorted;
  for (const auto& [name, kb] : parts) sorted.push_back({name, kb});
  // The map yields kinds in alphabetical order, and the stable sort keeps that order between equal
  // sizes.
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

std::string describeHeldMemory() {
  const struct mallinfo2 heap = mallinfo2();
  const std::size_t kept = ui::keptPixelBytes();
  const auto kb = [](std::size_t bytes) { return std::to_string(bytes / 1024); };
  // In use: small blocks of the arenas and blocks mapped on their own.
  return "memory held: heap_in_use=" + kb(heap.uordblks + heap.hblkhd) +
         " heap_free=" + kb(heap.fordblks) + " kept_pixels=" + kb(kept) +
         " scaled_images=" + kb(ui::GraphicsContext::scaledImageBytes()) +
         " image_cache=" + kb(net::ImageCache::shared().memoryBytes()) + "\n";
}

std::vector<ProcessMemory> processTreeMemory() {
  const auto children = childrenByParent();
  std::vector<ProcessMemory> tree{memoryOf(::getpid())};
  // tree is also the queue: children are appended while it is walked, so parents come before their
  // children. Indexing is needed, as push_back may move the elements.
  for (size_t next = 0; next < tree.size(); ++next) {
    auto [begin, end] = children.equal_range(tree[next].pid);
    for (auto it = begin; it != end; ++it) tree.push_back(memoryOf(it->second));
  }
  return tree;
}

bool isWebEngineProcess(const std::string& name) {
  // Linux cuts a command name to 15 characters, so WebKitNetworkProcess reads WebKitNetworkPr; the
  // prefix test still matches.
  return name == "qv-web-host" || name.rfind("WebKit", 0) == 0;
}

std::string describeMemory(const std::vector<ProcessMemory>& processes) {
  std::string text;
  for (const auto& process : processes) {
    text += "memory: " + process.name + " pid=" + std::to_string(process.pid);
    for (const auto& field : kMemoryFields)
      text += " " + std::string(field.key) + "=" + std::to_string(process.*field.value);
    text += "\n";
  }
  return text;
}

std::optional<ProcessMemory> parseMemoryLine(const std::string& text) {
  std::istringstream words(text);
  ProcessMemory memory;
  std::string pid;
  if (!(words >> memory.name >> pid) || pid.rfind("pid=", 0) != 0) return std::nullopt;
  memory.pid = static_cast<pid_t>(std::atol(pid.c_str() + 4));
  for (const auto& field : kMemoryFields) {
    std::string word;
    const std::string key = std::string(field.key) + "=";
    // Each key must stand in its place in kMemoryFields; a missing or misplaced one rejects the
    // line. atol turns a value without digits into 0.
    if (!(words >> word) || word.rfind(key, 0) != 0) return std::nullopt;
    memory.*field.value = std::atol(word.c_str() + key.size());
  }
  return memory;
}

}  // namespace sim
