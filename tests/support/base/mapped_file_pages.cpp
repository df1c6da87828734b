/*
 * Writes a file with a marker at the start of each page, maps it and reads it through, so that
 * later calls can compare resident memory and contents against a known state. The resident size
 * comes from the kernel's own listing in smaps.
 */
#include "tests/support/base/mapped_file_pages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/base/files.h"
#include "platform/base/sandbox.h"

namespace qvtest {

MappedFilePages::MappedFilePages(std::size_t bytes, int protection) : bytes_(bytes) {
  std::string contents(bytes, '\0');
  // The letters repeat after 26 pages: page 27 starts with 'b'.
  for (std::size_t page = 0; page < bytes / kPageBytes; ++page)
    contents[page * kPageBytes] = static_cast<char>('a' + page % 26);
  const std::string path = base::Sandbox::documents() + "/mapped.data";
  base::files::writeAtomically(path, std::string_view(contents));
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // The mapping stays valid after the descriptor is closed, and being private it keeps writes out
  // of the file.
  data_ = static_cast<char*>(::mmap(nullptr, bytes, protection, MAP_PRIVATE, fd, 0));
  ::close(fd);
  // mmap reports failure as a non-null value; the destructor and touch() test for null.
  if (data_ == MAP_FAILED) data_ = nullptr;
  touch();
}

MappedFilePages::~MappedFilePages() {
  if (data_) ::munmap(data_, bytes_);
}

long residentKbOfMapping(const void* start) {
  char prefix[32];
  // A mapping's header line starts with its address range in bare lowercase hex; the dash stops a
  // match on a longer address.
  std::snprintf(prefix, sizeof prefix, "%lx-", reinterpret_cast<unsigned long>(start));
  std::ifstream smaps("/proc/self/smaps");
  bool inMapping = false;
  for (std::string line; std::getline(smaps, line);) {
    if (line.rfind(prefix, 0) == 0) inMapping = true;
    // The first Rss line after the header belongs to this mapping. The number parser skips the
    // padding and stops at the unit.
    if (inMapping && line.rfind("Rss:", 0) == 0) return std::stol(line.substr(4));
  }
  return -1;
}

long MappedFilePages::residentKb() const { return residentKbOfMapping(data_); }

bool MappedFilePages::holdsTheFile() const {
  for (std::size_t page = 0; page < bytes_ / kPageBytes; ++page) {
    if (data_[page * kPageBytes] != static_cast<char>('a' + page % 26)) return false;
  }
  return true;
}

void MappedFilePages::touch() const {
  // Volatile, so the compiler cannot drop the reads.
  volatile char sink = 0;
  for (std::size_t at = 0; data_ && at < bytes_; at += kPageBytes) sink = sink + data_[at];
}

}  // namespace qvtest
