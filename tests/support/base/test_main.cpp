/*
 * Narrows the run to one folder's tests when asked, then sets up the main loop and the listeners
 * before any test starts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/base/run_loop.h"
#include "tests/support/base/crash_report.h"
#include "tests/support/base/test_selection.h"

namespace qvtest {
void installPerTestSetup();
}

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  // Follows the GoogleMock set-up, which has by then parsed the filter flag and registered
  // parameterized tests.
  std::string folder = qvtest::takeTestsInArgument(argc, argv);
  if (!folder.empty()) {
    std::string problem = qvtest::selectTestsIn(folder);
    if (!problem.empty()) {
      std::fprintf(stderr, "--tests_in=%s: %s\n", folder.c_str(), problem.c_str());
      return 1;
    }
  }
  base::RunLoop::main();  // the thread that runs the tests is the main thread
  // Listeners hear a test's start in the order added, so a crash while its sandbox is set up
  // already carries its name.
  qvtest::installCrashReport();
  qvtest::installPerTestSetup();
  return RUN_ALL_TESTS();
}
