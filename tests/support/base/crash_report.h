#pragma once
// A test program that crashes says in which test and where: ctest shows only what reached its pipe,
// and a crash loses whatever stdout still held.

namespace qvtest {

// Builds with AddressSanitizer keep its own report of a crash.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kCrashReportHandlesSignals = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kCrashReportHandlesSignals = false;
#else
inline constexpr bool kCrashReportHandlesSignals = true;
#endif
#else
inline constexpr bool kCrashReportHandlesSignals = true;
#endif

// Line-buffers stdout, and on a fatal signal writes the running test's name and a backtrace to
// stderr before the program dies of that signal (when kCrashReportHandlesSignals).
void installCrashReport();

}  // namespace qvtest
