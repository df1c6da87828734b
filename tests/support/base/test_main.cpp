#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/run_loop.h"
#include "tests/support/base/crash_report.h"

namespace qvtest {
void installPerTestSetup();
}

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  base::RunLoop::main();  // the thread that runs the tests is the main thread
  qvtest::installCrashReport();
  qvtest::installPerTestSetup();
  return RUN_ALL_TESTS();
}
