#include "tests/support/base/crash_report.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(CrashReportTest, AFatalSignalNamesTheRunningTestAndItsStack) {
  if (!qvtest::kCrashReportHandlesSignals) GTEST_SKIP() << "the sanitizer reports crashes itself";
  // Forked without a fresh start, so the child knows which test it is in.
  GTEST_FLAG_SET(death_test_style, "fast");
  for (int signal : {SIGSEGV, SIGABRT}) {
    EXPECT_DEATH(std::raise(signal),
                 "in CrashReportTest\\.AFatalSignalNamesTheRunningTestAndItsStack, on this stack:\n"
                 ".*platform_tests\\(");
  }
}

}  // namespace
