/*
 * Checks the root, then each entry the recursive walk yields, and lists those whose mode bits are
 * too wide.
 */
#include "tests/support/base/file_modes.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace qvtest {

std::vector<std::string> entriesOpenToOthers(const std::string& root) {
  namespace fs = std::filesystem;
  std::vector<std::string> open;
  auto check = [&](const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) return;
    // Keeps the setuid, setgid and sticky bits, so a folder with mode 01700 is listed too.
    const mode_t mode = info.st_mode & 07777;
    // A file with 0640 leaves 040 under the mask and is listed; 0700 leaves nothing and passes.
    const bool isPrivate = S_ISDIR(info.st_mode) ? mode == 0700 : (mode & 077) == 0;
    if (isPrivate) return;
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mode));
    const std::string relative = fs::relative(path, root).string();
    open.push_back(relative + " " + octal);
  };
  // The iterator yields only what lies below the root.
  check(root);
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    check(it->path());
  }
  std::sort(open.begin(), open.end());
  return open;
}

}  // namespace qvtest
