#pragma once
// The sandbox and main loop an entry point may need, set up once per process in a temporary folder
// that is removed at exit.

namespace qvfuzz {

void openScratchSandbox();

}  // namespace qvfuzz
