#pragma once
// The application's sandbox: one folder holding Documents/, Library/Caches/,
// Library/Preferences/, tmp/ and a private keychain folder that survives a wipe of the caches.
// It is its user's alone: opening it makes its folders 0700 and takes every permission of group
// and others off what it holds, and the platform's writers make new files and folders so.

#include <optional>
#include <string>

namespace base {

class Sandbox {
 public:
  static constexpr const char* kEnvironmentVariable = "QV_SANDBOX";

  // Chooses the root: `root` when given, else $QV_SANDBOX, else ~/.local/share/quorvane-dealer;
  // creates the folders that are missing. May be called again (tests do, once per test).
  static void open(std::optional<std::string> root = std::nullopt);

  static std::string root();
  // Counts open() calls, so shared objects that cache files of the sandbox can tell they must
  // reload (each test opens a fresh sandbox).
  static unsigned generation();
  static std::string documents();
  static std::string library();
  static std::string caches();
  static std::string preferences();
  static std::string tmp();
  // Owner-only (0700); not under Library/Caches.
  static std::string keychain();
};

}  // namespace base
