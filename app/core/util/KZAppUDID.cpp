/*
 * Finds or makes the device identifier, trying memory first, then the keychain, then new random
 * digits that are saved for later runs. Length is the only test an identifier must pass, and the
 * memory copy is dropped when the sandbox changes.
 */
#include "app/core/util/KZAppUDID.h"

#include <cstdio>
#include <random>

#include "app/core/storage/KZKeychain.h"
#include "platform/base/sandbox.h"
#include "platform/base/value.h"

namespace {

struct Cache {
  std::string identifier;
  unsigned sandboxGeneration = 0;
};

Cache& udidCache() {
  static Cache cache;
  // Another sandbox is another device's keychain.
  if (cache.sandboxGeneration != base::Sandbox::generation())
    cache = {{}, base::Sandbox::generation()};
  return cache;
}

bool counts(const std::string& identifier) { return identifier.size() == KZAppUDID::kLength; }

}  // namespace

std::string KZAppUDID::udid() {
  Cache& cached = udidCache();
  if (counts(cached.identifier)) return cached.identifier;

  KZKeychain item(kKeychainIdentifier);
  auto stored = item.load();
  // A missing item or one that is not a string becomes an empty text, which fails the length check
  // below and leads to a new identifier.
  cached.identifier = stored && stored->is_string() ? stored->get<std::string>() : std::string();
  if (counts(cached.identifier)) return cached.identifier;

  cached.identifier = createUDID();
  item.save(cached.identifier);
  return cached.identifier;
}

std::string KZAppUDID::createUDID() {
  std::random_device random;
  std::uniform_int_distribution<unsigned> byte(0, 255);
  unsigned char uuid[16];
  for (auto& b : uuid) b = static_cast<unsigned char>(byte(random));
  uuid[6] = static_cast<unsigned char>((uuid[6] & 0x0f) | 0x40);  // version 4
  uuid[8] = static_cast<unsigned char>((uuid[8] & 0x3f) | 0x80);  // RFC 4122 variant

  std::string identifier;
  identifier.reserve(kLength);
  // Room for eight digits and the closing zero, as the tail needs; each byte uses only two.
  char digits[9];
  for (unsigned char b : uuid) {
    std::snprintf(digits, sizeof digits, "%02x", b);
    identifier += digits;
  }
  // The remainder lies between 0 and 4294967294, so the tail is never "ffffffff".
  std::uint32_t tail = static_cast<std::uint32_t>(random()) % 4294967295u;
  std::snprintf(digits, sizeof digits, "%08x", tail);
  identifier += digits;
  return identifier;
}
