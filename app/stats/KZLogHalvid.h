#pragma once
// The device identifier of the log records: 40 lowercase hexadecimal digits kept in the keychain
// item "KZAppUDID", made once per device and cached for the process (per sandbox).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class KZLogHalvid {
 public:
  static constexpr const char* kKeychainIdentifier = "KZAppUDID";
  static constexpr std::size_t kLength = 40;

  // The cached identifier; else the keychain's; else a new one, which is saved. Only an identifier
  // of exactly 40 characters counts.
  static std::string value();
  // A new identifier: a UUID's 16 bytes and a random 32-bit number, in hexadecimal.
  static std::string createUDID();
  // The identifier of a UUID's bytes and a random number: each byte as two lowercase hexadecimal
  // digits, then the number modulo 4294967295 as eight.
  static std::string udidFromUUID(const std::array<std::uint8_t, 16>& uuid, std::uint32_t random);
  // The identifier a device-identifier package kept in user defaults; this system has none.
  static std::optional<std::string> localHalvid();
};
