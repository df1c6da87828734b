#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// The sanitizer's allocator stands in for glibc's, whose settings these check.
#if defined(__SANITIZE_ADDRESS__)
#define QV_SKIP_UNDER_SANITIZER() GTEST_SKIP() << "glibc's allocator is not in use"
#else
#define QV_SKIP_UNDER_SANITIZER() (void)0
#endif

// Arenas the allocator has made, as its own report lists them.
int allocatorArenas() {
  char* text = nullptr;
  size_t size = 0;
  FILE* report = open_memstream(&text, &size);
  malloc_info(0, report);
  std::fclose(report);
  const std::string xml(text, size);
  std::free(text);
  int arenas = 0;
  for (auto at = xml.find("<heap nr="); at != std::string::npos; at = xml.find("<heap nr=", at + 1))
    ++arenas;
  return arenas;
}

// A picture-sized block freed and asked for again is mapped afresh each time, so the system has
// its pages back in between; the allocator's own habit would keep the second in its heap.
TEST(Allocator, LargeBlocksAreMappedOnTheirOwnEvenAfterOneWasFreed) {
  QV_SKIP_UNDER_SANITIZER();
  constexpr size_t kPicture = 4 * 1024 * 1024;
  for (int round = 0; round < 2; ++round) {
    const size_t mappedBefore = mallinfo2().hblkhd;
    void* block = std::malloc(kPicture);
    ASSERT_TRUE(block);
    EXPECT_GE(mallinfo2().hblkhd, mappedBefore + kPicture) << "round " << round;
    std::free(block);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore) << "round " << round;
  }
}

TEST(Allocator, WorkerThreadsShareOneArena) {
  QV_SKIP_UNDER_SANITIZER();
  std::vector<std::thread> workers;
  for (int i = 0; i < 6; ++i) {
    workers.emplace_back([] {
      std::vector<void*> blocks;
      for (int n = 0; n < 64; ++n) blocks.push_back(std::malloc(512));
      for (void* block : blocks) std::free(block);
    });
  }
  for (auto& worker : workers) worker.join();
  EXPECT_LE(allocatorArenas(), 2);
}

}  // namespace
