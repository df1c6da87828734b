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

}  // namespace
