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

#include "platform/base/file_descriptor.h"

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

// Tells whether anything may have happened to one file since the last check: written in place,
// replaced, moved, removed or created, by this process or another, however fine the file system's
// times. Ask before reading: a change during the read shows at the next check.
//
// Outside the main loop a check reads the watch's events (one system call without a path look-up).
// Within a turn of the main loop the events are read at the first check only, and again when this
// process changed files through files.h since: a change made through the helpers shows at once, one
// made otherwise (another process, a plain stream) at the first check of a later turn. So a reader
// may ask before every statement of a handler at the cost of a counter comparison.
class FileWatch {
 public:
  explicit FileWatch(std::string path);

  // True at the first call, after any event for the file or its folder, when events were lost, and
  // whenever the folder cannot be watched (it is missing, or watches ran out).
  bool changedSinceLastCheck();

  const std::string& path() const { return path_; }

 private:
  bool watchFolder();
  bool drainEvents();

  std::string path_, folder_, name_;
  FileDescriptor inotify_;
  int folderWatch_ = -1;
  // The main loop's turn and changeCount() at the last read of the events; no turn outside it.
  std::optional<std::uint64_t> readInTurn_;
  std::uint64_t readAtChanges_ = 0;
};

}  // namespace base::files
