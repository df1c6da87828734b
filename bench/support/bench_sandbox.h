#pragma once
// Throw-away folders for benchmarks, removed when they go out of scope (a folder kept for the
// whole program is a static one, removed at exit), so no run leaves sandboxes behind; and a
// sandbox with a manual clock for one benchmark: animations end when the clock is moved, not
// after their real duration.

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"

namespace benchsupport {

// A new empty folder "<temp>/<prefix>-XXXXXX", removed with everything in it at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix = "qv-bench") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    // Queues of the log agent may still write into it; what is left goes with the temp folder.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The application's sandbox opened in a scratch folder of its own. When it goes while open, the
// one opened before it that still lives is open again: left open on the removed folder, the
// sandbox would be made again there by the next benchmark's first write (benchmarks of a program
// run interleaved), and left behind.
class ScratchSandbox {
 public:
  explicit ScratchSandbox(const std::string& prefix = "qv-bench") : folder_(prefix) {
    living().push_back(this);
    enter();
  }
  ~ScratchSandbox() {
    auto& others = living();
    std::erase(others, this);
    if (base::Sandbox::root() != folder_.string()) return;
    if (!others.empty()) others.back()->enter();
  }
  ScratchSandbox(const ScratchSandbox&) = delete;
  ScratchSandbox& operator=(const ScratchSandbox&) = delete;

  // Opens it again (another benchmark of the program may have opened its own since).
  void enter() const { base::Sandbox::open(folder_.string()); }
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  // Never destroyed: sandboxes kept in statics go at exit after it would.
  static std::vector<const ScratchSandbox*>& living() {
    static auto* sandboxes = new std::vector<const ScratchSandbox*>();
    return *sandboxes;
  }

  ScratchFolder folder_;
};

class BenchSandbox {
 public:
  BenchSandbox() { base::Clock::install(clock_); }
  ~BenchSandbox() {
    base::RunLoop::main().runUntilIdle();
    base::Clock::install(nullptr);
  }
  BenchSandbox(const BenchSandbox&) = delete;
  BenchSandbox& operator=(const BenchSandbox&) = delete;

  void advance(double seconds) {
    clock_->advance(seconds);
    base::RunLoop::main().runUntilIdle();
  }

 private:
  ScratchSandbox sandbox_;
  std::shared_ptr<base::ManualClock> clock_ = std::make_shared<base::ManualClock>();
};

}  // namespace benchsupport
