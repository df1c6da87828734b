#pragma once
// A throw-away sandbox and a manual clock for one benchmark: animations end when the clock is
// moved, not after their real duration.

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/base/clock.h"
#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"

namespace benchsupport {

class BenchSandbox {
 public:
  BenchSandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvbench-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    base::Sandbox::open(root_);
    base::Clock::install(clock_);
  }
  ~BenchSandbox() {
    base::RunLoop::main().runUntilIdle();
    base::Clock::install(nullptr);
    // Queues of the log agent may still write into it; what is left goes with the temp folder.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  BenchSandbox(const BenchSandbox&) = delete;
  BenchSandbox& operator=(const BenchSandbox&) = delete;

  void advance(double seconds) {
    clock_->advance(seconds);
    base::RunLoop::main().runUntilIdle();
  }

 private:
  std::string root_;
  std::shared_ptr<base::ManualClock> clock_ = std::make_shared<base::ManualClock>();
};

}  // namespace benchsupport
