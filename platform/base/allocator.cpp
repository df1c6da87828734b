// The process's allocator, set up before any thread starts as a phone application needs it: a
// screen's pictures are megabytes each and come and go with the screen, so each large block is
// mapped on its own and given back to the system when freed (glibc would otherwise raise its
// mapping threshold after the first such free and keep later pictures in a heap that only grows);
// and the few worker threads share one allocation arena beside the main thread's, rather than
// each keeping an arena of its own with its free pages.

#include <malloc.h>

namespace base {
namespace {

constexpr int kLargeBlockBytes = 256 * 1024;
constexpr int kArenas = 2;

[[maybe_unused]] const bool allocatorSetUp = [] {
  return mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes) == 1 && mallopt(M_ARENA_MAX, kArenas) == 1;
}();

}  // namespace
}  // namespace base
