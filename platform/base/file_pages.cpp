#include "platform/base/file_pages.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/dispatch_queue.h"

namespace base {
namespace {

// One mapping of /proc/self/smaps, as far as the release asks of it.
struct FilePagesMapping {
  std::uintptr_t start = 0, end = 0;
  std::string range;
  unsigned long inode = 0;
  std::string file;  // "device inode"
  bool readOnlyFile = false;
  bool executable = false;
  // Readable and executable, never writable: a program's or library's code.
  bool codeFile = false;
  long residentKb = 0;
  // Pages that are no clean copy of the file: copied on write, or written (shared memory).
  long ownPagesKb = 0;

  std::size_t length() const { return end - start; }
};

// A header line: "start-end perms offset device inode [name]".
bool readMappingHeader(const std::string& line, FilePagesMapping& mapping) {
  std::istringstream fields(line);
  std::string range, permissions, offset, device;
  unsigned long inode = 0;
  if (!(fields >> range >> permissions >> offset >> device >> inode)) return false;
  const auto dash = range.find('-');
  if (dash == std::string::npos || permissions.size() < 3) return false;
  mapping = {};
  mapping.range = range;
  mapping.inode = inode;
  mapping.file = device + " " + std::to_string(inode);
  mapping.executable = permissions[2] == 'x';
  mapping.start = std::stoull(range.substr(0, dash), nullptr, 16);
  mapping.end = std::stoull(range.substr(dash + 1), nullptr, 16);
  std::string name;
  std::getline(fields >> std::ws, name);
  // A file of a file system (not "[heap]" or "[vvar]"), neither written nor executed.
  const bool fileReadable = inode != 0 && !name.empty() && name.front() == '/' &&
                            permissions[0] == 'r' && permissions[1] == '-';
  mapping.readOnlyFile = fileReadable && permissions[2] == '-';
  mapping.codeFile = fileReadable && permissions[2] == 'x';
  return true;
}

// The files of which some mapping is executable: programs and libraries.
std::set<std::string> filesRun(const std::string& smaps) {
  std::set<std::string> run;
  std::istringstream lines(smaps);
  FilePagesMapping mapping;
  for (std::string line; std::getline(lines, line);) {
    // A field's line starts with its key ("Rss:"), a mapping's with its range.
    const std::string first = line.substr(0, line.find(' '));
    if (!first.empty() && first.back() != ':' && readMappingHeader(line, mapping) &&
        mapping.executable && mapping.inode != 0)
      run.insert(mapping.file);
  }
  return run;
}

bool isReleasable(const FilePagesMapping& mapping, std::size_t minimumBytes,
                  const std::set<std::string>& kept, ReleasedFiles files) {
  const bool released =
      mapping.readOnlyFile || (files == ReleasedFiles::AllAndCode && mapping.codeFile);
  return released && mapping.ownPagesKb == 0 && mapping.residentKb > 0 &&
         mapping.length() >= minimumBytes && !kept.contains(mapping.file);
}

std::size_t releaseMappingPages(const FilePagesMapping& mapping) {
  // Another thread may have unmapped the file since the list was read (a font closed) and mapped
  // something else there, which the release would wipe: the range must still map the same file.
  struct stat mapped {};
  if (stat(("/proc/self/map_files/" + mapping.range).c_str(), &mapped) != 0 ||
      mapped.st_ino != mapping.inode)
    return 0;
  // Unmapped, not dropped: other processes may map the same pages, and a page only this one
  // mapped becomes the first thing the system reclaims.
  if (madvise(reinterpret_cast<void*>(mapping.start), mapping.length(), MADV_DONTNEED) != 0)
    return 0;
  return static_cast<std::size_t>(mapping.residentKb) * 1024;
}

// One release at a time, so that one asked for soon either comes before another (the memory
// warning's) or sees that it came: begun late on a busy machine, it would drop what was read
// after the other, which the screen reads again.
std::mutex g_releasing;
// Releases begun that take what a release asked for soon takes, and their count when it was last
// asked for: a release begun after the ask already dropped every page the ask meant.
std::atomic<std::uint64_t> g_releasesBegun{0};
std::atomic<std::uint64_t> g_releasesBegunAtLastAsk{0};

std::size_t releaseWhileHolding(std::size_t minimumBytes, ReleasedFiles files,
                                std::size_t minimumResidentBytes) {
  if (minimumBytes <= kReleasedFileMappingMinimumBytes) ++g_releasesBegun;
  // Read whole before any release, so that the list does not change under the reading.
  std::ifstream file("/proc/self/smaps");
  std::stringstream read;
  read << file.rdbuf();
  const std::string smaps = read.str();
  const std::set<std::string> kept =
      files == ReleasedFiles::DataOnly ? filesRun(smaps) : std::set<std::string>{};
  std::istringstream text(smaps);
  std::vector<FilePagesMapping> releasable;
  std::size_t residentBytes = 0;
  FilePagesMapping mapping;
  bool inMapping = false;
  auto endMapping = [&] {
    if (!inMapping || !isReleasable(mapping, minimumBytes, kept, files)) return;
    releasable.push_back(mapping);
    residentBytes += static_cast<std::size_t>(mapping.residentKb) * 1024;
  };
  for (std::string line; std::getline(text, line);) {
    std::istringstream fields(line);
    std::string key;
    long kb = 0;
    fields >> key;
    if (key.empty()) continue;
    if (key.back() != ':') {
      endMapping();
      inMapping = readMappingHeader(line, mapping);
    } else if (inMapping && (fields >> kb)) {
      if (key == "Rss:")
        mapping.residentKb = kb;
      else if (key == "Anonymous:" || key == "Shared_Dirty:" || key == "Private_Dirty:")
        mapping.ownPagesKb += kb;
    }
  }
  endMapping();
  if (residentBytes < minimumResidentBytes) return 0;
  std::size_t released = 0;
  for (const auto& each : releasable) released += releaseMappingPages(each);
  return released;
}

}  // namespace

std::size_t releaseReadOnlyFilePages(std::size_t minimumBytes, ReleasedFiles files) {
  const std::lock_guard releasing(g_releasing);
  return releaseWhileHolding(minimumBytes, files, 0);
}

void releaseReadOnlyFilePagesSoon(std::size_t minimumResidentBytes) {
  static std::atomic<bool> waiting{false};
  // The asks a worker answers are answered as the least demanding of them.
  static std::atomic<std::size_t> askedMinimum{SIZE_MAX};
  g_releasesBegunAtLastAsk = g_releasesBegun.load();
  for (std::size_t asked = askedMinimum.load();
       minimumResidentBytes < asked &&
       !askedMinimum.compare_exchange_weak(asked, minimumResidentBytes);) {
  }
  if (waiting.exchange(true)) return;
  DispatchQueue::global(DispatchQueue::Priority::Background).async([] {
    waiting = false;
    // An ask made since the line above starts a worker of its own, which may find none left.
    const std::size_t minimum = askedMinimum.exchange(SIZE_MAX);
    if (minimum == SIZE_MAX) return;
    // A worker that comes late (a busy machine) would otherwise drop what the screen shown since
    // has read, to be read again for its next frame.
    const std::lock_guard releasing(g_releasing);
    if (g_releasesBegun.load() != g_releasesBegunAtLastAsk.load()) return;
    releaseWhileHolding(kReleasedFileMappingMinimumBytes, ReleasedFiles::DataOnly, minimum);
  });
}

}  // namespace base
