// libFuzzer's set-up hook for every fuzz_<name> program.

#include "tests/fuzz/scratch_sandbox.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qvfuzz::openScratchSandbox();
  return 0;
}
