#include "tests/support/base/crash_report.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCrashReportInstalled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kCrashReportInstalled = false;
#else
constexpr bool kCrashReportInstalled = true;
#endif
#else
constexpr bool kCrashReportInstalled = true;
#endif

TEST(CrashReportTest, AFatalSignalNamesTheRunningTestAndItsStack) {
  if (!kCrashReportInstalled) GTEST_SKIP() << "the sanitizer reports crashes itself";
  // Forked without a fresh start, so the child knows which test it is in.
  GTEST_FLAG_SET(death_test_style, "fast");
  for (int signal : {SIGSEGV, SIGABRT}) {
    EXPECT_DEATH(std::raise(signal),
                 "in CrashReportTest\\.AFatalSignalNamesTheRunningTestAndItsStack, on this stack:\n"
                 ".*test_support_base_tests\\(");
  }
}

}  // namespace
