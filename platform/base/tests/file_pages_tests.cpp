#include <gtest/gtest.h>
#include <sys/mman.h>

#include "platform/base/dispatch_queue.h"
#include "platform/base/file_pages.h"
#include "tests/support/base/mapped_file_pages.h"
#include "tests/support/base/test_environment.h"

namespace {

using qvtest::MappedFilePages;
constexpr std::size_t kFilePagesPage = MappedFilePages::kPageBytes;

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

// Asked for soon, the release comes from a worker, once for asks made before it starts, and
// again for the next ask after it.
TEST(FilePages, AReleaseAskedForSoonComesFromAWorkerEachTimeAgain) {
  MappedFilePages mapped(2 * base::kReleasedFileMappingMinimumBytes, PROT_READ);
  ASSERT_TRUE(mapped.data());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    mapped.touch();
    ASSERT_GT(mapped.residentKb(), 0);
    base::releaseReadOnlyFilePagesSoon();
    base::releaseReadOnlyFilePagesSoon();
    EXPECT_TRUE(qvtest::runUntil([] { return base::DispatchQueue::blocksUnderWay() == 0; }));
    EXPECT_EQ(mapped.residentKb(), 0);
    EXPECT_TRUE(mapped.holdsTheFile());
  }
}

}  // namespace
