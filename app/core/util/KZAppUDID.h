#pragma once
// The device identifier: 40 lowercase hexadecimal digits kept in the keychain item "KZAppUDID", so
// it outlives a reinstallation. Made once per device; the log records read the same item.

#include <string>

class KZAppUDID {
 public:
  static constexpr const char* kKeychainIdentifier = "KZAppUDID";
  static constexpr std::size_t kLength = 40;

  // The identifier: from this process's cache, else from the keychain, else a new one that is then
  // saved there. An identifier of another length does not count and is replaced.
  static std::string udid();
  // A new identifier: a random UUID's 16 bytes as hexadecimal, then a random 32-bit number as
  // eight hexadecimal digits.
  static std::string createUDID();
};
