#include "platform/base/file_changes.h"

#include <sys/stat.h>

#include <atomic>

namespace base::files {
namespace {

std::atomic<std::uint64_t> g_changes{0};

std::int64_t nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

std::uint64_t changeCount() { return g_changes.load(std::memory_order_acquire); }

void countChange() { g_changes.fetch_add(1, std::memory_order_release); }

std::optional<FileStamp> fileStamp(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                   static_cast<std::uint64_t>(info.st_size), nanoseconds(info.st_mtim),
                   nanoseconds(info.st_ctim)};
}

}  // namespace base::files
