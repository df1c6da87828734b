#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "sim/simulator/MemoryReport.h"

namespace {

// Each mapping's resident size goes to its kind, a kind's mappings add up, largest first.
TEST(MemoryReport, SortsResidentMemoryByKindOfMapping) {
  std::istringstream smaps(
      "55c0a000-55c0b000 r-xp 00000000 fe:01 123 /opt/qv/qv-sim\n"
      "Size: 4 kB\nRss: 300 kB\nPss: 300 kB\n"
      "55c0c000-55c0d000 rw-p 00000000 00:00 0 [heap]\n"
      "Rss: 5000 kB\n"
      "7f00-7f01 r--p 00000000 fe:01 7 /usr/lib/x86_64-linux-gnu/libwebkit2gtk-4.1.so.0.19.9\n"
      "Rss: 2400 kB\n"
      "7f02-7f03 r--p 00000000 fe:01 8 /usr/lib/x86_64-linux-gnu/libjavascriptcoregtk-4.1.so.0\n"
      "Rss: 1200 kB\n"
      "7f04-7f05 r--p 00000000 fe:01 9 /usr/lib/x86_64-linux-gnu/libflite_cmu_us_awb.so.1\n"
      "Rss: 900 kB\n"
      "7f06-7f07 r--p 00000000 fe:01 10 /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc\n"
      "Rss: 800 kB\n"
      "7f08-7f09 rw-p 00000000 00:00 0 \n"
      "Rss: 700 kB\n"
      "7f0a-7f0b rw-s 00000000 00:01 11 /SYSV00000000 (deleted)\n"
      "Rss: 600 kB\n"
      "7f0c-7f0d r--p 00000000 fe:01 12 /usr/lib/x86_64-linux-gnu/libc.so.6\n"
      "Rss: 100 kB\n"
      "VmFlags: rd mr mw me\n");
  const auto parts = sim::residentParts(smaps, "/opt/qv/qv-sim");
  std::vector<std::pair<std::string, long>> got;
  for (const auto& part : parts) got.emplace_back(part.kind, part.residentKb);
  const std::vector<std::pair<std::string, long>> expected{
      {"heap", 5000},     {"web_engine", 3600},   {"speech_voices", 900}, {"fonts", 800},
      {"anonymous", 700}, {"shared_images", 600}, {"program", 300},       {"other_files", 100}};
  EXPECT_EQ(got, expected);
}

// The sizes come from their own lines of smaps_rollup: dirty pages add up over shared and private,
// and the lines around them (a swapped or a clean private size) are not taken for them.
TEST(MemoryReport, ReadsTheSizesOfAProcessFromItsRollup) {
  std::istringstream rollup(
      "55c0a000-7ffd3000 ---p 00000000 00:00 0 [rollup]\n"
      "Rss: 150000 kB\nPss: 120000 kB\nPss_Anon: 60000 kB\nShared_Clean: 70000 kB\n"
      "Shared_Dirty: 3000 kB\nPrivate_Clean: 10000 kB\nPrivate_Dirty: 67000 kB\n"
      "Anonymous: 64000 kB\nSwap: 900 kB\nSwapPss: 900 kB\n");
  const auto memory = sim::rollupMemory(rollup);
  EXPECT_EQ(memory.residentKb, 150000);
  EXPECT_EQ(memory.proportionalKb, 120000);
  EXPECT_EQ(memory.anonymousKb, 64000);
  EXPECT_EQ(memory.sharedCleanKb, 70000);
  EXPECT_EQ(memory.dirtyKb, 70000);
}

// What a report says is what a benchmark reads back from it, field by field; a line of another
// shape is no process at all rather than one with sizes shifted into the wrong fields.
TEST(MemoryReport, AProcessLineReadsBackAsWrittenAndOtherLinesAsNone) {
  const sim::ProcessMemory written{.pid = 4242,
                                   .name = "qv-sim",
                                   .residentKb = 150000,
                                   .proportionalKb = 120000,
                                   .anonymousKb = 64000,
                                   .sharedCleanKb = 70000,
                                   .dirtyKb = 71000};
  const std::string line = sim::describeMemory({written});
  ASSERT_EQ(line.rfind("memory: ", 0), 0u);
  const auto read = sim::parseMemoryLine(line.substr(8));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->name, "qv-sim");
  EXPECT_EQ(read->pid, 4242);
  EXPECT_EQ(std::vector<long>({read->residentKb, read->proportionalKb, read->anonymousKb,
                               read->sharedCleanKb, read->dirtyKb}),
            std::vector<long>({150000, 120000, 64000, 70000, 71000}));

  for (const char* other : {"", "qv-sim", "qv-sim pid=1 rss_kb=5 pss_kb=4",
                            "qv-sim pid=1 pss_kb=4 rss_kb=5 anon_kb=1 shared_clean_kb=1 dirty_kb=1",
                            "parts: heap=5000 fonts=800"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(sim::parseMemoryLine(other));
  }
}

}  // namespace
