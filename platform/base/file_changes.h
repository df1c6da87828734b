#pragma once
// Telling cheaply whether what was read from a file may still be used: a count of the changes this
// process made through the file helpers, and a stamp of what a change by anyone alters.
//
//   const auto before = base::files::changeCount();   // taken before reading
//   ... read and keep ...
//   if (base::files::changeCount() != before) ...     // read again

#include <cstdint>
#include <optional>
#include <string>

namespace base::files {

// Grows after every change this process makes through files.h (atomic writes, moves, removals),
// whether it succeeded or not. A reader that keeps what it read, with the count it saw before
// reading, may keep using it while the count stays the same.
std::uint64_t changeCount();
// Called by the file helpers once a change has happened (or failed), never before.
void countChange();

// What a write, replacement or removal by anyone changes: the file's device, inode, size and
// modification and change times. Times are only as fine as the file system keeps them, so a
// reader pairs the stamp with changeCount() for this process's own changes.
struct FileStamp {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modified = 0, changed = 0;  // nanoseconds since 1970
  bool operator==(const FileStamp&) const = default;
};
// Nothing when no regular file is there.
std::optional<FileStamp> fileStamp(const std::string& path);

}  // namespace base::files
