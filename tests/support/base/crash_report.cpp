/*
 * A test listener keeps the running test's name in a static buffer, and the signal handler prints
 * it with the stack straight to the stderr descriptor, then lets the signal kill the program.
 */
#include "tests/support/base/crash_report.h"

#include <execinfo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace qvtest {
namespace {

// Written at each test's start and read by the handler, which may not allocate.
char g_runningTest[512] = "(before the first test)";

class RunningTestName : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& test) override {
    // Cuts a name longer than 511 characters instead of overrunning the buffer.
    std::snprintf(g_runningTest, sizeof g_runningTest, "%s.%s", test.test_suite_name(),
                  test.name());
  }
};

void write(const char* text) {
  // One call may take only part of the text, so the loop goes on from where it stopped.
  for (size_t left = std::strlen(text); left > 0;) {
    const ssize_t n = ::write(STDERR_FILENO, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

void report(int signal) {
  write("\n*** ");
  write(strsignal(signal));
  write(" in ");
  write(g_runningTest);
  write(", on this stack:\n");
  void* frames[64];
  // Writes to the descriptor without calling malloc, unlike backtrace_symbols.
  backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
  // With the default action back, the raise below ends the program by this signal instead of
  // entering the handler again.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void installCrashReport() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  ::testing::UnitTest::GetInstance()->listeners().Append(new RunningTestName());
  if (!kCrashReportHandlesSignals) return;
  void* warmUp[1];
  backtrace(warmUp, 1);  // loads libgcc's unwinder now, not inside the handler
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, report);
}

}  // namespace qvtest
