/*
 * Points the process at a scratch folder of its own and registers that folder's removal for a
 * normal exit.
 */
#include "tests/fuzz/scratch_sandbox.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"

namespace qvfuzz {
namespace {

std::filesystem::path& scratch() {
  // Never destroyed, so the exit handler can still read the path.
  static auto* path = new std::filesystem::path();
  return *path;
}

}  // namespace

void openScratchSandbox() {
  base::RunLoop::main();  // the fuzzing thread is the main thread
  // The process id keeps fuzzers running side by side apart.
  scratch() = std::filesystem::temp_directory_path() / ("qv-fuzz-" + std::to_string(::getpid()));
  base::Sandbox::open(scratch().string());
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(scratch(), ignored);
  });
}

}  // namespace qvfuzz
