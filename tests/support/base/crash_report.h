#pragma once
// A test program that crashes says in which test and where: ctest shows only what reached its pipe,
// and a crash loses whatever stdout still held.

namespace qvtest {

// Line-buffers stdout, and on a fatal signal writes the running test's name and a backtrace to
// stderr before the program dies of that signal. Builds with AddressSanitizer keep its own report.
void installCrashReport();

}  // namespace qvtest
