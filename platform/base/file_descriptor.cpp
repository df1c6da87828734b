/*
 * Keeps one owner per descriptor by handing it over on a move, and repeats read and write calls
 * until the whole span is served, so that callers need not deal with short transfers.
 */
#include "platform/base/file_descriptor.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace base::files {

FileDescriptor::~FileDescriptor() { reset(); }

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) reset(std::exchange(other.fd_, -1));
  return *this;
}

void FileDescriptor::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

bool writeAll(int fd, std::span<const std::uint8_t> data) {
  while (!data.empty()) {
    ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // After 3 of 10 bytes are written, the next pass offers the remaining 7.
    data = data.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

ssize_t readFully(int fd, std::span<std::uint8_t> buffer) {
  std::size_t total = 0;
  while (total < buffer.size()) {
    ssize_t got = ::read(fd, buffer.data() + total, buffer.size() - total);
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    // Zero is the end of the file: 10 bytes asked of a 4-byte file return 4, not a failure.
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(total);
}

}  // namespace base::files
