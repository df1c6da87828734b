#include <gtest/gtest.h>
#include <sys/mman.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <utility>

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

// The largest mapping, read-only and holding only copies of its file, of a program or library
// this process runs (ICU's data, a program's constants): start and length, or a null start.
std::pair<const char*, std::size_t> runFilesReadOnlyPart() {
  std::ifstream file("/proc/self/smaps");
  std::stringstream text;
  text << file.rdbuf();
  const std::string smaps = text.str();
  // Calls `header` with each mapping's fields and `field` with each key and its kB.
  const auto each = [&smaps](const auto& header, const auto& field) {
    std::istringstream lines(smaps);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream fields(line);
      std::string first, permissions, offset, device, inode, name;
      if (!(fields >> first)) continue;
      long kb = 0;
      if (first.back() == ':') {
        fields >> kb;
        field(first, kb);
      } else {
        fields >> permissions >> offset >> device >> inode >> name;
        header(first, permissions, name);
      }
    }
  };
  std::set<std::string> run;
  each(
      [&run](const std::string&, const std::string& permissions, const std::string& name) {
        if (permissions[2] == 'x') run.insert(name);
      },
      [](const std::string&, long) {});
  std::pair<const char*, std::size_t> largest{nullptr, 0}, mapping{nullptr, 0};
  bool candidate = false;
  each(
      [&](const std::string& range, const std::string& permissions, const std::string& name) {
        const auto dash = range.find('-');
        const auto start = std::stoull(range.substr(0, dash), nullptr, 16);
        mapping = {reinterpret_cast<const char*>(start),
                   std::stoull(range.substr(dash + 1), nullptr, 16) - start};
        candidate = permissions == "r--p" && name.starts_with('/') && run.contains(name);
      },
      [&](const std::string& key, long kb) {
        if ((key == "Anonymous:" || key == "Private_Dirty:") && kb > 0) candidate = false;
        if (key == "VmFlags:" && candidate && mapping.second > largest.second) largest = mapping;
      });
  return largest;
}

// Only data files for a release of data: a program's or library's read-only part (its file also
// mapped to run) keeps its pages, which its code reads again with nearly every frame.
TEST(FilePages, AReleaseOfDataLeavesWhatProgramsRun) {
  const auto [part, length] = runFilesReadOnlyPart();
  if (length < base::kReleasedFileMappingMinimumBytes)
    GTEST_SKIP() << "no program or library with a read-only part big enough to be released";
  const auto touchPart = [part, length] {
    volatile char sink = 0;
    for (std::size_t at = 0; at < length; at += kFilePagesPage) sink = sink + part[at];
  };
  MappedFilePages data(2 * base::kReleasedFileMappingMinimumBytes, PROT_READ);
  touchPart();
  const long partKb = qvtest::residentKbOfMapping(part);
  ASSERT_GE(partKb, static_cast<long>(length / 1024));

  base::releaseReadOnlyFilePages(base::kReleasedFileMappingMinimumBytes,
                                 base::ReleasedFiles::DataOnly);
  EXPECT_EQ(data.residentKb(), 0);
  EXPECT_EQ(qvtest::residentKbOfMapping(part), partKb);

  data.touch();
  base::releaseReadOnlyFilePages();
  EXPECT_EQ(data.residentKb(), 0);
  EXPECT_EQ(qvtest::residentKbOfMapping(part), 0) << "released with everything else";
  touchPart();
}

// Code (a file mapped to run, never written) keeps its pages through a release of data, and goes
// only when code is asked for; it still reads as the file after, as the program's own code, also
// released here, goes on running.
TEST(FilePages, CodeGoesOnlyWithAReleaseOfCodeAndReadsAsTheFileAfter) {
  constexpr std::size_t kBig = 2 * base::kReleasedFileMappingMinimumBytes;
  MappedFilePages code(kBig, PROT_READ | PROT_EXEC);
  if (!code.data()) GTEST_SKIP() << "files here cannot be mapped to run";
  MappedFilePages written(kBig, PROT_READ | PROT_WRITE | PROT_EXEC);
  ASSERT_TRUE(written.data());
  written.data()[kFilePagesPage] = '!';
  written.touch();
  const long codeKb = code.residentKb();
  const long writtenKb = written.residentKb();
  ASSERT_GE(codeKb, static_cast<long>(kBig / 1024));

  for (const auto files : {base::ReleasedFiles::DataOnly, base::ReleasedFiles::All}) {
    base::releaseReadOnlyFilePages(base::kReleasedFileMappingMinimumBytes, files);
    EXPECT_EQ(code.residentKb(), codeKb);
  }
  const std::size_t released = base::releaseReadOnlyFilePages(
      base::kReleasedFileMappingMinimumBytes, base::ReleasedFiles::AllAndCode);
  EXPECT_EQ(code.residentKb(), 0);
  EXPECT_GE(released, kBig);
  EXPECT_EQ(written.residentKb(), writtenKb) << "written pages are no copy of the file";
  EXPECT_TRUE(code.holdsTheFile());
  EXPECT_EQ(written.data()[kFilePagesPage], '!');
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
    EXPECT_TRUE(qvtest::finishWork());
    EXPECT_EQ(mapped.residentKb(), 0);
    EXPECT_TRUE(mapped.holdsTheFile());
  }
}

// With a minimum the release waits until the mappings it would release hold that much together;
// asks made before a worker starts are answered as the least demanding of them.
TEST(FilePages, AReleaseAskedForSoonWithAMinimumWaitsUntilThePagesHoldIt) {
  MappedFilePages mapped(2 * base::kReleasedFileMappingMinimumBytes, PROT_READ);
  ASSERT_TRUE(mapped.data());
  constexpr std::size_t kMoreThanAnyMachineMaps = std::size_t{1} << 50;
  mapped.touch();
  base::releaseReadOnlyFilePagesSoon(kMoreThanAnyMachineMaps);
  EXPECT_TRUE(qvtest::finishWork());
  EXPECT_GT(mapped.residentKb(), 0);

  base::releaseReadOnlyFilePagesSoon(kMoreThanAnyMachineMaps);
  base::releaseReadOnlyFilePagesSoon(base::kReleasedFileMappingMinimumBytes);
  EXPECT_TRUE(qvtest::finishWork());
  EXPECT_EQ(mapped.residentKb(), 0);
  EXPECT_TRUE(mapped.holdsTheFile());
}

// A worker that comes late to an ask which a release begun since has answered (a memory
// warning's) leaves the pages read meanwhile: they are what the screen shows now.
TEST(FilePages, AReleaseAskedForSoonThatAnotherAnsweredMeanwhileDropsNothingLater) {
  MappedFilePages mapped(2 * base::kReleasedFileMappingMinimumBytes, PROT_READ);
  ASSERT_TRUE(mapped.data());
  // Every worker of low priority busy, and more waiting: background work waits behind them.
  std::promise<void> busy;
  const std::shared_future<void> freed = busy.get_future().share();
  constexpr int kMoreThanTheWorkers = 16;
  for (int worker = 0; worker < kMoreThanTheWorkers; ++worker)
    base::DispatchQueue::global(base::DispatchQueue::Priority::Low).async([freed] { freed.wait(); });

  mapped.touch();
  base::releaseReadOnlyFilePagesSoon();  // a screen closed
  EXPECT_GT(base::releaseReadOnlyFilePages(), 0u);
  mapped.touch();  // the next frame
  busy.set_value();
  EXPECT_TRUE(qvtest::finishWork());
  EXPECT_GT(mapped.residentKb(), 0);

  base::releaseReadOnlyFilePagesSoon();
  EXPECT_TRUE(qvtest::finishWork());
  EXPECT_EQ(mapped.residentKb(), 0) << "an ask after that release is answered";
}

}  // namespace
