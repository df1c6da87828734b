// WebKit is loaded on the first call into it, not with the program: linked, its libraries (and the
// hundred more they need) are mapped and relocated before main, which took a quarter of a second
// and 30 MB of every start, though the engine starts only after the first frame. Each function the
// platform calls (library_functions.h) is a stub here that jumps through a slot; a slot starts at
// the loader, which opens the libraries once, fills every slot and goes on into the function
// asked for with the caller's arguments untouched. After the first frame a thread of low priority
// loads them ahead (preloadLibrary), so that the engine's start rarely waits for them.

// Built only when WebKit is not linked (QV_LAZY_WEBKIT).
#ifndef QV_WEBKIT_LINKED

#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/web/webkit/engine.h"
#include "platform/web/webkit/library_functions.h"

namespace {

// The soname of webkit2gtk-4.1, the package the build compiles against; it brings the script
// engine and the HTTP library with it.
constexpr const char* kLibrary = "libwebkit2gtk-4.1.so.0";

}  // namespace

extern "C" {

// The loader the stubs enter while their slot is unfilled (below, in assembly): it keeps the
// argument registers, loads, and jumps through the slot whose address the stub left in r11.
void qv_webkit_enter_loader();

#define QV_WEBKIT_SLOT(name)                                          \
  __attribute__((visibility("hidden"))) void* qv_webkit_slot_##name = \
      (void*)&qv_webkit_enter_loader;
QV_WEBKIT_FUNCTIONS(QV_WEBKIT_SLOT)
#undef QV_WEBKIT_SLOT

__attribute__((visibility("hidden"))) void qv_webkit_load() {
  static std::once_flag loaded;
  std::call_once(loaded, [] {
    // As a linked library would be: resolved whole, and seen by the libraries loaded after it.
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
      std::fprintf(stderr, "web: cannot load %s: %s\n", kLibrary, dlerror());
      std::abort();
    }
    struct Slot {
      const char* name;
      void** slot;
    };
#define QV_WEBKIT_ENTRY(name) Slot{#name, &qv_webkit_slot_##name},
    for (const Slot& entry : {QV_WEBKIT_FUNCTIONS(QV_WEBKIT_ENTRY)}) {
#undef QV_WEBKIT_ENTRY
      void* function = dlsym(library, entry.name);
      if (!function) {
        std::fprintf(stderr, "web: %s lacks %s\n", kLibrary, entry.name);
        std::abort();
      }
      __atomic_store_n(entry.slot, function, __ATOMIC_RELEASE);
    }
  });
}

}  // extern "C"

namespace web::engine {
namespace {

// Nice value of the preloading thread: the main thread keeps nine tenths of a shared core.
constexpr int kPreloadNice = 10;
// The preloading thread while it loads, so that a caller who waits for it can lift its priority.
std::atomic<pid_t> g_preloadThread{0};

}  // namespace

void preloadLibrary() {
  static std::once_flag started;
  std::call_once(started, [] {
    std::thread([] {
      const pid_t self = gettid();
      g_preloadThread = self;
      setpriority(PRIO_PROCESS, static_cast<id_t>(self), kPreloadNice);
      qv_webkit_load();
      g_preloadThread = 0;
    }).detach();
  });
}

void awaitLibrary() {
  // Waiting behind a thread of low priority would make the wait as slow as the machine is busy;
  // where the system lets us raise it again (it may not), the loading goes on at full speed.
  if (const pid_t loader = g_preloadThread) setpriority(PRIO_PROCESS, static_cast<id_t>(loader), 0);
  qv_webkit_load();
}

}  // namespace web::engine

// A stub: the address of its slot in r11 (free at a call: it carries no argument), then on
// through the slot. Hidden, so that the libraries, once loaded, keep calling their own functions.
#define QV_WEBKIT_STUB(name)                                                  \
  asm(".pushsection .text\n.globl " #name "\n.hidden " #name "\n.type " #name \
      ",@function\n.p2align 4\n" #name ":\n  lea qv_webkit_slot_" #name       \
      "(%rip), %r11\n"                                                        \
      "  jmp *(%r11)\n.size " #name ", .-" #name "\n.popsection\n");
QV_WEBKIT_FUNCTIONS(QV_WEBKIT_STUB)
#undef QV_WEBKIT_STUB

// Entered by a stub's jump, so the stack is as the call left it (8 past a 16-byte boundary). The
// registers that may carry arguments (and al, the count of vector ones for a variadic function)
// are kept around the load; eight pushes and 136 bytes bring the stack to a boundary for the call.
asm(R"(
.pushsection .text
.type qv_webkit_enter_loader,@function
.p2align 4
qv_webkit_enter_loader:
  push %r11
  push %rdi
  push %rsi
  push %rdx
  push %rcx
  push %r8
  push %r9
  push %rax
  sub $136, %rsp
  movdqu %xmm0, 0(%rsp)
  movdqu %xmm1, 16(%rsp)
  movdqu %xmm2, 32(%rsp)
  movdqu %xmm3, 48(%rsp)
  movdqu %xmm4, 64(%rsp)
  movdqu %xmm5, 80(%rsp)
  movdqu %xmm6, 96(%rsp)
  movdqu %xmm7, 112(%rsp)
  call qv_webkit_load
  movdqu 0(%rsp), %xmm0
  movdqu 16(%rsp), %xmm1
  movdqu 32(%rsp), %xmm2
  movdqu 48(%rsp), %xmm3
  movdqu 64(%rsp), %xmm4
  movdqu 80(%rsp), %xmm5
  movdqu 96(%rsp), %xmm6
  movdqu 112(%rsp), %xmm7
  add $136, %rsp
  pop %rax
  pop %r9
  pop %r8
  pop %rcx
  pop %rdx
  pop %rsi
  pop %rdi
  pop %r11
  jmp *(%r11)
.size qv_webkit_enter_loader, .-qv_webkit_enter_loader
.popsection
)");

#else

#include "platform/web/webkit/engine.h"

namespace web::engine {

void preloadLibrary() {}
void awaitLibrary() {}

}  // namespace web::engine

#endif  // QV_WEBKIT_LINKED
