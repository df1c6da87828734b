// The process's allocator, set up before any thread starts as a phone application needs it: a
// screen's pictures are megabytes each and come and go with the screen, so each large block is
// mapped on its own and given back to the system when freed (glibc would otherwise raise its
// mapping threshold after the first such free and keep later pictures in a heap that only grows);
// and the few worker threads share one allocation arena beside the main thread's, rather than
// each keeping an arena of its own with its free pages. A few megabytes freed at the top of the
// heap stay for the next burst of small blocks (a list's thousand records), instead of going back
// to the system only to be faulted in again page by page; a memory warning trims them.

#include <malloc.h>

namespace base {
namespace {

constexpr int kLargeBlockBytes = 256 * 1024;
constexpr int kArenas = 2;
constexpr int kKeptTopBytes = 4 * 1024 * 1024;

[[maybe_unused]] const bool allocatorSetUp = [] {
  return mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes) == 1 && mallopt(M_ARENA_MAX, kArenas) == 1 &&
         mallopt(M_TRIM_THRESHOLD, kKeptTopBytes) == 1;
}();

}  // namespace
}  // namespace base
