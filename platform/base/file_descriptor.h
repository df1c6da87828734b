#pragma once
// An owner for a POSIX file descriptor, and reads and writes that go on until they are done.
// Calls a signal interrupts (EINTR) are retried; other failures leave errno as the call set it.

#include <sys/types.h>

#include <cstdint>
#include <span>

namespace base::files {

// Closes the descriptor it holds when it goes or is given another; -1 holds none.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  // Closes the descriptor held, if any, and holds `fd` instead.
  void reset(int fd = -1);
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Writes all of `data`, through short writes; false at the first failure.
bool writeAll(int fd, std::span<const std::uint8_t> data);
// Reads until `buffer` is full or the file ends; the count read, or -1 at the first failure.
ssize_t readFully(int fd, std::span<std::uint8_t> buffer);

}  // namespace base::files
