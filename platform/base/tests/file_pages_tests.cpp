#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/file_pages.h"
#include "platform/base/files.h"
#include "platform/base/sandbox.h"

namespace {

constexpr std::size_t kFilePagesPage = 4096;

// Resident kB of the mapping that starts at `start`, from this process's smaps.
long residentKbOfMapping(const void* start) {
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "%lx-", reinterpret_cast<unsigned long>(start));
  std::ifstream smaps("/proc/self/smaps");
  bool inMapping = false;
  for (std::string line; std::getline(smaps, line);) {
    if (line.rfind(prefix, 0) == 0) inMapping = true;
    if (inMapping && line.rfind("Rss:", 0) == 0) return std::stol(line.substr(4));
  }
  return -1;
}

// A file of `bytes` whose every page starts with its own number, mapped and read through.
class MappedFilePages {
 public:
  MappedFilePages(std::size_t bytes, int protection) : bytes_(bytes) {
    std::string contents(bytes, '\0');
    for (std::size_t page = 0; page < bytes / kFilePagesPage; ++page)
      contents[page * kFilePagesPage] = static_cast<char>('a' + page % 26);
    const std::string path = base::Sandbox::documents() + "/mapped.data";
    base::files::writeAtomically(path, std::string_view(contents));
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    data_ = static_cast<char*>(::mmap(nullptr, bytes, protection, MAP_PRIVATE, fd, 0));
    ::close(fd);
    if (data_ == MAP_FAILED) data_ = nullptr;
    touch();
  }
  ~MappedFilePages() {
    if (data_) ::munmap(data_, bytes_);
  }

  char* data() const { return data_; }
  long residentKb() const { return residentKbOfMapping(data_); }
  // Whether every page reads as written into the file.
  bool holdsTheFile() const {
    for (std::size_t page = 0; page < bytes_ / kFilePagesPage; ++page) {
      if (data_[page * kFilePagesPage] != static_cast<char>('a' + page % 26)) return false;
    }
    return true;
  }
  void touch() const {
    volatile char sink = 0;
    for (std::size_t at = 0; data_ && at < bytes_; at += kFilePagesPage) sink = sink + data_[at];
  }

 private:
  std::size_t bytes_;
  char* data_ = nullptr;
};

// Pages that only copy a file go, and come back as the file when read; a mapping too small or
// holding pages of its own (written, copied on write) keeps them: releasing those would lose
// what was written.
TEST(FilePages, ReleasesOnlyBigReadOnlyMappingsAndTheyStillReadAsTheFile) {
  struct Case {
    const char* name;
    std::size_t bytes;
    int protection;
    bool writes;
    bool readOnlyAfterWrite;  // as a library's data once relocated
    bool released;
  };
  constexpr std::size_t kBig = 2 * base::kReleasedFileMappingMinimumBytes;
  const Case cases[] = {
      {"big, read-only", kBig, PROT_READ, false, false, true},
      {"small, read-only", base::kReleasedFileMappingMinimumBytes / 2, PROT_READ, false, false,
       false},
      {"big, writable, unwritten", kBig, PROT_READ | PROT_WRITE, false, false, false},
      {"big, written", kBig, PROT_READ | PROT_WRITE, true, false, false},
      {"big, written, then read-only", kBig, PROT_READ | PROT_WRITE, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MappedFilePages mapped(c.bytes, c.protection);
    ASSERT_TRUE(mapped.data());
    if (c.writes) {
      // A write may unmap the file's other pages (a large page split): read them in again.
      mapped.data()[kFilePagesPage] = '!';
      mapped.touch();
      if (c.readOnlyAfterWrite) {
        ASSERT_EQ(::mprotect(mapped.data(), c.bytes, PROT_READ), 0);
      }
    }
    const long before = mapped.residentKb();
    ASSERT_GE(before, static_cast<long>(c.bytes / 1024));

    const std::size_t released = base::releaseReadOnlyFilePages();

    if (c.released) {
      EXPECT_EQ(mapped.residentKb(), 0);
      EXPECT_GE(released, c.bytes);
    } else {
      EXPECT_EQ(mapped.residentKb(), before);
    }
    if (c.writes) {
      EXPECT_EQ(mapped.data()[kFilePagesPage], '!');
    } else {
      EXPECT_TRUE(mapped.holdsTheFile());
    }
  }
}

}  // namespace
