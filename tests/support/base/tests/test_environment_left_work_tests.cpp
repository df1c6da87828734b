#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/base/dispatch_queue.h"
#include "platform/base/sandbox.h"
#include "tests/support/base/test_environment.h"

namespace qvtest {
namespace {

std::atomic<bool> g_slowWorkDone{false};

// The two tests run in this order: the first leaves a worker that takes longer than a loaded
// machine's slow worker did, and writes into the sandbox it finds when it ends; the second must
// start after it, in a sandbox of its own without the file.
TEST(LeftWorkTest, ATestLeavesSlowWorkBehind) {
  base::DispatchQueue::global(base::DispatchQueue::Priority::Low).async([] {
    std::this_thread::sleep_for(std::chrono::seconds(6));  // stands for slow work
    std::ofstream(base::Sandbox::root() + "/left.txt") << "late";
    g_slowWorkDone = true;
  });
}

TEST(LeftWorkTest, TheNextTestStartsOnceThatWorkHasRunInItsOwnSandbox) {
  EXPECT_TRUE(g_slowWorkDone);
  EXPECT_EQ(base::DispatchQueue::blocksUnderWay(), 0u);
  EXPECT_FALSE(std::filesystem::exists(sandboxRoot() + "/left.txt"));
}

}  // namespace
}  // namespace qvtest
