/* Loaded into the compilers of the build (LD_PRELOAD, see cmake/HugePages.cmake): asks the kernel
 * to back every large anonymous mapping with huge pages. GCC takes its 1-2 GB heap in such
 * mappings and touches nearly all of it once, so with 4 KB pages a compiled group pays hundreds of
 * thousands of page faults and a TLB miss on most of its pointer chasing. Where transparent huge
 * pages are off, or already on for every mapping, the advice changes nothing. */
#define _GNU_SOURCE
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

enum { kHugePage = 2 << 20 };

/* The system call is made directly: finding the C library's mmap with dlsym could allocate, and
 * so map memory, before the pointer is set. */
void* mmap(void* address, size_t length, int protection, int flags, int file, off_t offset) {
  void* mapped = (void*)syscall(SYS_mmap, address, length, protection, flags, file, offset);
  if (mapped != MAP_FAILED && (flags & MAP_ANONYMOUS) && length >= kHugePage)
    madvise(mapped, length, MADV_HUGEPAGE);
  return mapped;
}

void* mmap64(void*, size_t, int, int, int, off_t) __attribute__((alias("mmap")));
