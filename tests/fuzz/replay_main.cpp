// Replays every seed and saved reproducer through its entry point, built with the normal compiler:
// a crash fixed once stays fixed. Usage: fuzz_replay <folder with corpus/ and crashes/>.
// A target without seeds is an error, so every entry point is exercised.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/scratch_sandbox.h"

namespace fs = std::filesystem;

namespace qvfuzz {

std::map<std::string, Body>& targets() {
  static std::map<std::string, Body> registered;
  return registered;
}

bool registerTarget(const char* name, Body body) {
  targets()[name] = body;
  return true;
}

}  // namespace qvfuzz

namespace {

std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file()) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<std::uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder with corpus/ and crashes/>\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  qvfuzz::openScratchSandbox();
  int failures = 0;
  std::size_t inputs = 0;
  for (const auto& [name, body] : qvfuzz::targets()) {
    const auto seeds = filesIn(root / "corpus" / name);
    if (seeds.empty()) {
      std::fprintf(stderr, "%s: no seeds in corpus/%s\n", name.c_str(), name.c_str());
      ++failures;
    }
    auto all = seeds;
    const auto crashes = filesIn(root / "crashes" / name);
    all.insert(all.end(), crashes.begin(), crashes.end());
    for (const auto& file : all) {
      const auto bytes = readAll(file);
      body(qvfuzz::Input(bytes.data(), bytes.size()));
      ++inputs;
    }
  }
  std::printf("replayed %zu inputs through %zu entry points\n", inputs, qvfuzz::targets().size());
  return failures == 0 ? 0 : 1;
}
